// A file opened into a text idea's editor window on a small map
// (offscreen): the first byte picks the name's suffix (.html, .txt, .rtf,
// .png), the rest is the file. The run stops on a crash, when a refused
// file changed the text, or when the loaded text does not read back.
#include "editing/docui/ideatexteditmainwidget.h"
#include "editing/docui/ideatexteditwidget.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"

#include <QTextDocument>
#include <QWidget>

#include <cstdlib>
#include <memory>

using namespace Orbel;

namespace {

const char* const suffixes[] = { "html", "txt", "rtf", "png" };

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startWindowServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    const QString name = QStringLiteral("opened.") + QLatin1String(suffixes[std::uint8_t(bytes.at(0)) % 4]);
    const QString file = Fuzz::writeInputFile(name, bytes.mid(1));

    auto document = std::make_unique<Document::DocumentObj>();
    document->createDefaultNodes();
    document->setState(Document::Node::Active);
    Document::IdeaNode* idea =
        Document::createTextIdeaAt(document->documentNode(), 0, UIUtil::Vec2D(0, 0));
    idea->setTitle(QStringLiteral("Essay"));
    {
        QWidget host;
        auto* window = new DocUI::IdeaTextEditMainWidget(idea, nullptr, document.get(), 0, &host,
                                                         QStringLiteral("Essay"), 16);
        window->textEdit()->setPlainText(QStringLiteral("Old text"));
        const QString before = window->textEdit()->toHtml();
        QString content;
        QString error;
        const bool readable = window->readFileContent(file, &content, &error);
        window->loadFile(file);
        Fuzz::closeMessageBoxes();
        if (!readable && window->textEdit()->toHtml() != before)
            std::abort();
        if (readable) {
            QTextDocument readBack;
            readBack.setHtml(window->textEdit()->toHtml());
            if (readBack.toPlainText() != window->textEdit()->document()->toPlainText())
                std::abort();
        }
    }
    document.reset();
    Fuzz::flushDeletes();
    return 0;
}
