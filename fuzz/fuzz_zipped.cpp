// Zipped documents as the program opens them: the file test, then the whole
// read of arbitrary bytes (the archive, the manifest, the parts, the merge
// and the native read of the merged text) into a fresh document. A document
// already open must come out of every read as it was, and a document read
// and saved zipped must read back as the document saved. The same bytes are
// also split as a native text and merged as a part both ways. A seed is a
// small archive, native text or part; libFuzzer's mutations keep most of its
// structure.
#include "format/xmldocxexporter.h"
#include "format/xmldocximporter.h"
#include "format/xmlsplitmerge.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/documentobj.h"

#include <QBuffer>
#include <QDomDocument>

#include <cstdlib>
#include <utility>

using namespace Orbel;
using Orbel::Persistence::XMLDocXExporter;
using Orbel::Persistence::XMLDocXImporter;
using Orbel::UIUtil::XMLSplitMerge;

namespace {

// The split reads a text of the writer's form with a tokeniser of its own
// and leaves any other to Qt's reader; a comment after the declaration
// makes it do so. Both must give the same parts, or fail alike.
void checkSplitReadsAlikeBothWays(const QByteArray& bytes)
{
    // After the declaration, which may follow a byte-order mark, or after
    // the mark alone: nothing may stand before a declaration.
    const qsizetype mark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const bool declared = QByteArrayView(bytes).sliced(mark).startsWith("<?xml");
    const qsizetype declarationEnd = declared ? bytes.indexOf("?>", mark) + 2 : mark;
    if (declared && declarationEnd < 2)
        return;
    QByteArray full = bytes;
    full.insert(declarationEnd, "<!-- read by Qt -->");
    XMLSplitMerge::DocumentPartMap quick;
    XMLSplitMerge::DocumentPartMap reader;
    const bool quickSplit = XMLSplitMerge::split(bytes, quick, -1, false, nullptr);
    const bool readerSplit = XMLSplitMerge::split(full, reader, -1, false, nullptr);
    if (quickSplit != readerSplit || quick != reader)
        std::abort();
}

// The merge reads a part of the writer's form from tag to tag and leaves any
// other to a tokeniser or to Qt's reader; a declaration in single quotes
// sends the part to Qt's reader. Both must give the same text, or fail alike.
void checkMergeReadsPartsAlikeBothWays(const QByteArray& bytes)
{
    if (bytes.startsWith("<?") || bytes.startsWith("\xEF\xBB\xBF"))
        return;
    const auto merged = [](const QByteArray& part, QByteArray* text) {
        XMLSplitMerge::DocumentPartMap parts;
        const auto add = [&parts](const QString& name, const QByteArray& data) {
            parts.insert(name, { name, QStringLiteral("application/xml"), QStringLiteral("utf-8"), data });
        };
        add(QStringLiteral("document.xml"),
            "<SplitDoc version=\"2.0\"><Orbel version=\"1.19\"><Node id=\"r\"><PlaceHolder documentpart=\"a.xml\"/>"
            "</Node></Orbel></SplitDoc>");
        add(QStringLiteral("a.xml"), part);
        add(QStringLiteral("b.xml"), "<Text id=\"b\"/>");
        parts.insert(QStringLiteral("t.html"), { QStringLiteral("t.html"), QStringLiteral("text/html"),
                                                 QStringLiteral("utf-8"), QByteArrayLiteral("<p>rich</p>") });
        QString error;
        const int result = XMLSplitMerge::merge(parts, *text, &error);
        return std::make_pair(result, error.isEmpty());
    };
    QByteArray quick;
    QByteArray reader;
    const auto quickResult = merged("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + bytes, &quick);
    const auto readerResult = merged("<?xml version='1.0' encoding='UTF-8'?>" + bytes, &reader);
    if (quickResult != readerResult || quick != reader)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startDocumentServices();
    Fuzz::openDocumentBeside();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    checkSplitReadsAlikeBothWays(bytes);
    checkMergeReadsPartsAlikeBothWays(bytes);
    {
        QBuffer buffer;
        buffer.setData(bytes);
        XMLDocXImporter::canImportDevice(&buffer);
    }
    {
        XMLDocXImporter importer;
        Fuzz::importIntoNewDocument(importer, bytes, QStringLiteral("fuzz.vlodx"));
    }
    // With the file's ids kept, a zipped save of what was read reads back as
    // the document saved.
    Fuzz::checkSaveReadsBack(
        bytes,
        [](const QByteArray& archive) {
            XMLDocXImporter importer;
            importer.renewIds = false;
            return Fuzz::openInNewDocument(importer, archive, QStringLiteral("fuzz.vlodx"));
        },
        [](Document::DocumentObj* document) {
            XMLDocXExporter exporter;
            exporter.layersEnabled = true;
            QByteArray archive;
            if (!exporter.exportToBuffer(&archive, QStringLiteral("fuzz.vlodx"), document))
                std::abort();
            return archive;
        });
    {
        // The same bytes as the main part of a part set: the merge alone.
        XMLSplitMerge::DocumentPartMap parts;
        parts.insert(QStringLiteral("document.xml"),
                     { QStringLiteral("document.xml"), QStringLiteral("application/xml"), QStringLiteral("utf-8"),
                       bytes });
        QDomDocument merged;
        XMLSplitMerge::merge(parts, merged, nullptr);
    }
    Fuzz::flushDeletes();
    Fuzz::checkDocumentBesideUnchanged();
    return 0;
}
