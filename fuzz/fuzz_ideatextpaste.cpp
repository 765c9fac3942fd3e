// Data pasted into an idea's text editor on a small map (offscreen): the
// first byte picks the formats and how the questions are answered, the
// second the suffix of a pasted file, the rest is split at 0xFF bytes into
// the contents (plain text, HTML, "image/svg", the node clipboard format,
// one file in a temporary folder given as a URI list). The run stops on a
// crash or when the editor's HTML does not read back to the same text.
#include "editing/docui/ideatexteditwidget.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QMimeData>
#include <QTextDocument>
#include <QUrl>

#include <cstdlib>
#include <memory>

using namespace Orbel;

namespace {

const char* const suffixes[] = { "csv", "png", "gif", "svg", "txt", "html" };

// Answers every open question as the bits say, then closes what is left.
void answerQuestions(int bits)
{
    for (int round = 0; round < 3; ++round) {
        bool answered = false;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            if (box->checkBox())
                box->checkBox()->setChecked(bits & 2);
            if (QAbstractButton* button = box->button((bits & 1) ? QMessageBox::Yes : QMessageBox::No)) {
                button->click();
                answered = true;
            }
        }
        QCoreApplication::processEvents();
        if (!answered)
            break;
        bits >>= 2;
    }
    Fuzz::closeMessageBoxes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startMapServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    const int formats = std::uint8_t(bytes.at(0));
    const int choice = std::uint8_t(bytes.at(1));
    const QList<QByteArray> parts = bytes.mid(2).split('\xff');
    int next = 0;
    const auto part = [&parts, &next]() { return next < parts.size() ? parts.at(next++) : QByteArray(); };

    auto document = std::make_unique<Document::DocumentObj>();
    document->createDefaultNodes();
    document->setState(Document::Node::Active);
    Document::LayeredNode* map = document->documentNode();
    Document::IdeaNode* idea = Document::createTextIdeaAt(map, 0, UIUtil::Vec2D(0, 0));
    idea->setTitle(QStringLiteral("Essay"));
    Document::IdeaNode* other = Document::createTextIdeaAt(map, 0, UIUtil::Vec2D(220, 60));
    other->setTitle(QStringLiteral("Other"));
    {
        QWidget host;
        auto* editor = new DocUI::IdeaTextEditWidget(nullptr, document.get(), idea, nullptr, 0, &host,
                                                     document.get(), false);
        editor->setPlainText(QStringLiteral("Some text "));
        editor->moveCursor(QTextCursor::End);
        QMimeData pasted;
        if (formats & 1)
            pasted.setText(QString::fromUtf8(part()));
        if (formats & 2)
            pasted.setHtml(QString::fromUtf8(part()));
        if (formats & 4)
            pasted.setData(QStringLiteral("image/svg"), part());
        if (formats & 8)
            pasted.setData(Document::nodesMimeType(), part());
        if (formats & 16) {
            const QString name = QStringLiteral("pasted.") + QLatin1String(suffixes[choice % std::size(suffixes)]);
            pasted.setUrls({ QUrl::fromLocalFile(Fuzz::writeInputFile(name, part())) });
        }
        editor->insertMimeData(&pasted);
        answerQuestions(formats >> 5);

        QTextDocument readBack;
        readBack.setHtml(editor->toHtml());
        if (readBack.toPlainText() != editor->document()->toPlainText())
            std::abort();
    }
    document.reset();
    Fuzz::flushDeletes();
    return 0;
}
