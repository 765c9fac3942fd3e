// Internal state of an Archive. Not part of the layer's interface.
#pragma once

#include "platform/archive/archive.h"
#include "platform/archive/archiveio_p.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>

#include <memory>
#include <vector>

struct archive;

namespace Orbel::Archive {

class ArchiveEntry;
class GzipDevice;
class ZipDirectReader;

// While one is held, zips opened on this thread are walked by libarchive
// alone, as before the walk of plain zips: for comparing the two walks.
class LibarchiveWalkOnly
{
public:
    LibarchiveWalkOnly();
    ~LibarchiveWalkOnly();
    LibarchiveWalkOnly(const LibarchiveWalkOnly&) = delete;
    LibarchiveWalkOnly& operator=(const LibarchiveWalkOnly&) = delete;

private:
    bool m_previous;
};

class ArchivePrivate
{
public:
    ArchivePrivate(Archive* q, Archive::Format format, const QString& fileName, QIODevice* device);
    ~ArchivePrivate();

    bool openForReading();
    bool openForWriting();
    bool close();

    bool readEntryData(const ArchiveFileEntry* entry, QByteArray* data);
    bool writeEntry(const QString& path, const QByteArray* data, int permissions,
                    const QDateTime& modified);

    bool fail(const QString& message);

    Archive* q;
    Archive::Format format;
    QString fileName;
    QPointer<QIODevice> device;
    QIODevice::OpenMode mode = QIODevice::NotOpen;
    QString error;

    // The device the archive is read from or written to.
    QIODevice* io = nullptr;
    std::unique_ptr<QIODevice> ownedIo;
    bool closeDeviceOnClose = false;
    qint64 base = 0;

    // A gzip-compressed tar is inflated by GzipDevice, which checks the
    // stream's checksum that libarchive's own gzip filter leaves unchecked.
    bool gzipped = false;

    std::vector<std::unique_ptr<ArchiveEntry>> entries;
    ArchiveDirectory* root = nullptr;

    // Reads file data on demand; kept between reads so that reading files in
    // archive order never goes back to the start.
    struct archive* dataReader = nullptr;
    std::unique_ptr<GzipDevice> dataGzip;
    Detail::DeviceSource dataSource;
    int dataHeaderIndex = -1;

    struct archive* writer = nullptr;
    bool writeFailed = false;
    // zlib's level for deflated entries; 0 for its default.
    int compressionLevel = 0;
    // Whether opening a zip reads each file's data with its header (one pass
    // over the archive for a reader that takes every file), and that data by
    // header index until a read takes it.
    bool readsFilesWhenOpened = false;
    QHash<int, QByteArray> openedData;
    // A zip of the plain kind walked past libarchive: reads its files by
    // header index.
    std::unique_ptr<ZipDirectReader> zipDirect;

private:
    struct archive* newReader() const;
    // Opens a reader on the archive's data from its start: on the device
    // itself or, for a gzipped tar, on a new inflating device kept in *gzip.
    struct archive* openReader(Detail::DeviceSource* source, std::unique_ptr<GzipDevice>* gzip);
    // With files set, reads each kept file's data as well; false, with
    // *filesFailed set, when such a read fails.
    bool scan(bool files, bool* filesFailed);
    // The tree of a plain zip from its central directory, and with files
    // each file's data; false, with nothing kept, for one left to scan().
    bool walkZip(bool files);
    // The data of the entry at the reader's current header, of the declared
    // size; false with the message in *message.
    bool readData(struct archive* reader, const QString& path, qint64 expected, QByteArray* data,
                  QString* message) const;
    bool addEntry(const QString& path, bool isDirectory, int headerIndex, qint64 size,
                  const QDateTime& date, int permissions);
    void resetDataReader();
    void releaseDevice();
};

} // namespace Orbel::Archive
