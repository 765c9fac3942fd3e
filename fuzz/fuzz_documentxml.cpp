// The document elements read from a document file, a shared document or a
// pasted reference: the document settings with every style and the print
// settings, a bibliographic reference, and a web page read into a reference.
// Each is read, written back and read again.
#include "fuzz/fuzzsupport.h"
#include "model/bibref/bibrefstruct.h"
#include "model/settings/documentsettings.h"

#include <QBuffer>
#include <QDomDocument>
#include <QUrl>
#include <QXmlStreamWriter>

using namespace Orbel;
using Orbel::BibRefLib::BibRefStruct;
using Orbel::Document::DocumentSettings;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytesOf(data, size);

    BibRefStruct fromPage;
    fromPage.setFromWebPage(QUrl(QStringLiteral("https://example.org/page")), QString::fromUtf8(bytes));

    QDomDocument document;
    if (!document.setContent(bytes))
        return 0;
    const QDomElement root = document.documentElement();

    DocumentSettings settings(nullptr, nullptr, nullptr);
    settings.readDom(root, DocumentSettings::AllStyleTypes);
    QByteArray written;
    {
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        settings.writeXml(&writer, DocumentSettings::AllStyleTypes);
    }
    QDomDocument again;
    if (again.setContent(written)) {
        DocumentSettings reread(nullptr, nullptr, nullptr);
        reread.readDom(again.documentElement(), DocumentSettings::AllStyleTypes);
    }

    BibRefStruct reference;
    reference.readXml(root);
    QByteArray referenceText;
    {
        QBuffer buffer(&referenceText);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        reference.writeXml(&writer);
    }
    (void)reference.toHtmlTable(true);
    return 0;
}
