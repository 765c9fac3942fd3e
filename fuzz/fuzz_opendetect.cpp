// Opening a file of unknown type: the importer factory's content detection
// over arbitrary bytes, as a named file and on a device, then the read of
// those bytes through the importer detected into a fresh document. Every
// type the factory knows is a candidate. A document already open must come
// out of every read as it was.
#include "format/docimporter.h"
#include "format/importerfactory.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace Orbel;

namespace {

const QList<int> everyType{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23 };
QTemporaryDir* folder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startDocumentServices();
    Fuzz::openDocumentBeside();
    folder = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    const QString path = folder->filePath(QStringLiteral("input"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return 0;
    }
    const int fileType = Persistence::importerTypeForFile(everyType, path);
    int deviceType = 0;
    {
        QBuffer buffer;
        buffer.setData(bytes);
        deviceType = Persistence::importerTypeForDevice(everyType, &buffer);
        if (buffer.isOpen() && buffer.pos() != 0)
            std::abort(); // the reader after the detection must start at the beginning
    }
    for (const int type : { fileType, deviceType }) {
        if (const std::unique_ptr<Persistence::DocImporter> importer = Persistence::createImporter(type))
            Fuzz::importIntoNewDocument(*importer, bytes, QStringLiteral("fuzz.vlod"));
    }
    Fuzz::flushDeletes();
    Fuzz::checkDocumentBesideUnchanged();
    return 0;
}
