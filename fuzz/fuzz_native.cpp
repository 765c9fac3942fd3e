// Native documents as the program opens them: the version probe and the
// whole read of arbitrary bytes into a fresh document (DOM, document
// properties and settings, node tree, centring, repair), the quick readers
// of the previews and the file test, and the merge of the bytes into an open
// map, which a refused file leaves as it was. A document already open must
// come out of every failed or successful read as it was, and a document
// read and saved must read back as the document saved: its save again is
// the same text.
#include "format/xmldocimporter.h"
#include "format/xmlstreamdomsource.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/documentobj.h"

#include <QBuffer>
#include <QImage>
#include <QPicture>

#include <cstdlib>

using namespace Orbel;
using Orbel::Persistence::XMLDocImporter;
using Orbel::Persistence::XMLStreamDomSource;

namespace {

// A text the stream's own scanner takes must build what Qt's reader builds
// from it: the scanner may leave more to Qt's reader, never accept more. The
// check that builds nothing refuses what the build refuses, with its fault.
void checkScannerAgreesWithQt(const QByteArray& bytes)
{
    if (!XMLStreamDomSource::streamable(bytes))
        return;
    {
        XMLStreamDomSource built(bytes);
        const bool read = built.finish();
        const XMLStreamDomSource::Check check = XMLStreamDomSource::check(bytes);
        if (check.wellFormed != read || check.scanned != (built.usesOwnScanner() && !built.handedOver()))
            std::abort();
        if (!read
            && (check.errorString != built.errorString() || check.lineNumber != built.lineNumber()
                || check.columnNumber != built.columnNumber()))
            std::abort();
    }
    XMLStreamDomSource own(bytes);
    if (!own.usesOwnScanner())
        return;
    XMLStreamDomSource qt(bytes, false);
    const bool ownRead = own.start() && own.finish();
    const bool qtRead = qt.start() && qt.finish();
    if (ownRead != qtRead || own.document().toString(-1) != qt.document().toString(-1))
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
    checkScannerAgreesWithQt(bytes);
    {
        QBuffer buffer;
        buffer.setData(bytes);
        XMLDocImporter::canImportDevice(&buffer);
        buffer.seek(0);
        // Both previews: the picture is only kept, never played, here.
        const QImage image = XMLDocImporter::readPreviewImage(&buffer);
        buffer.seek(0);
        const QPicture picture = XMLDocImporter::readPreviewPicture(&buffer);
        Q_UNUSED(image)
        Q_UNUSED(picture)
    }
    {
        XMLDocImporter importer;
        Fuzz::importIntoNewDocument(importer, bytes, QStringLiteral("fuzz.vlod"));
    }
    {
        XMLDocImporter importer;
        Fuzz::mergeIntoOpenDocument(importer, bytes, QStringLiteral("fuzz.vlod"));
    }
    // With the file's ids kept, a save of what was read is what the next
    // read of it gives back.
    Fuzz::checkSaveReadsBack(
        bytes,
        [](const QByteArray& text) {
            XMLDocImporter importer;
            importer.renewIds = false;
            return Fuzz::openInNewDocument(importer, text, QStringLiteral("fuzz.vlod"));
        },
        &Fuzz::nativeText);
    Fuzz::flushDeletes();
    Fuzz::checkDocumentBesideUnchanged();
    return 0;
}
