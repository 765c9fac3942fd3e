// Zipped documents as the program opens them: the file test, then the whole
// read of arbitrary bytes (the archive, the manifest, the parts, the merge
// and the native read of the merged text) into a fresh document. A document
// already open must come out of every read as it was. A seed is a small
// archive; libFuzzer's mutations keep most of its structure.
#include "format/xmldocximporter.h"
#include "format/xmlsplitmerge.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"

#include <QBuffer>
#include <QDomDocument>

using namespace Orbel;
using Orbel::Persistence::XMLDocXImporter;
using Orbel::UIUtil::XMLSplitMerge;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startDocumentServices();
    Fuzz::openDocumentBeside();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytesOf(data, size);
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
