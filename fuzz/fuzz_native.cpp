// Native documents as the program opens them: the version probe and the
// whole read of arbitrary bytes into a fresh document (DOM, document
// properties and settings, node tree, centring, repair), and the quick
// readers of the previews and the file test. A document already open must
// come out of every failed or successful read as it was.
#include "format/xmldocimporter.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"

#include <QBuffer>
#include <QImage>
#include <QPicture>

using namespace Orbel;
using Orbel::Persistence::XMLDocImporter;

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
        XMLDocImporter::canImportDevice(&buffer);
        buffer.seek(0);
        // Both previews: the picture is only kept, never played, here.
        const QImage image = XMLDocImporter::readPreviewImage(&buffer);
        buffer.seek(0);
        const QPicture picture = XMLDocImporter::readPreviewPicture(&buffer);
        Q_UNUSED(image)
        Q_UNUSED(picture)
    }
    for (const bool renewIds : { false, true }) {
        XMLDocImporter importer;
        importer.renewIds = renewIds;
        Fuzz::importIntoNewDocument(importer, bytes, QStringLiteral("fuzz.vlod"));
    }
    Fuzz::flushDeletes();
    Fuzz::checkDocumentBesideUnchanged();
    return 0;
}
