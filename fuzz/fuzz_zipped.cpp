// Zipped documents as the program opens them: the file test, then the whole
// read of arbitrary bytes (the archive, the manifest, the parts, the merge
// and the native read of the merged text) into a fresh document. A document
// already open must come out of every read as it was. The same bytes are
// also split as a native text. A seed is a small archive or native text;
// libFuzzer's mutations keep most of its structure.
#include "format/xmldocximporter.h"
#include "format/xmlsplitmerge.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"

#include <QBuffer>
#include <QDomDocument>

#include <cstdlib>

using namespace Orbel;
using Orbel::Persistence::XMLDocXImporter;
using Orbel::UIUtil::XMLSplitMerge;

namespace {

// The split reads a text of the writer's form with a tokeniser of its own
// and leaves any other to Qt's reader; a comment after the declaration
// makes it do so. Both must give the same parts, or fail alike.
void checkSplitReadsAlikeBothWays(const QByteArray& bytes)
{
    const bool declared = bytes.startsWith("<?xml");
    // After the declaration, or after a byte-order mark that leads the text.
    const qsizetype declarationEnd = declared ? bytes.indexOf("?>") + 2 : bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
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
    {
        QBuffer buffer;
        buffer.setData(bytes);
        XMLDocXImporter::canImportDevice(&buffer);
    }
    {
        XMLDocXImporter importer;
        Fuzz::importIntoNewDocument(importer, bytes, QStringLiteral("fuzz.vlodx"));
    }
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
