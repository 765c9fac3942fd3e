// The archive layer: every input is opened as a zip (also with its files read
// while opening), as a (possibly compressed) tar and as a gzip stream; the
// tree of each archive that opens is walked and every file entry read. A zip
// must give the same entries, data and messages through the walk of plain
// zips as through libarchive's walk alone, and from a device that is read as
// a file is (no buffer) as from memory: a difference aborts.
#include "fuzz/fuzzsupport.h"
#include "platform/archive/archive_p.h"
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archivefileentry.h"
#include "platform/archive/gzipdevice.h"
#include "platform/archive/tararchive.h"
#include "platform/archive/ziparchive.h"
#include "tests/support/archivelisting.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Orbel;

namespace {

// The layer's own caps allow a gigabyte; a fuzzing run needs far less to
// reach every path, and libFuzzer's memory limit would cut it short.
constexpr qint64 maxEntryRead = qint64(8) * 1024 * 1024;
constexpr qint64 maxGzipRead = qint64(16) * 1024 * 1024;

void readDirectory(const Archive::ArchiveDirectory* directory, qint64& budget)
{
    for (const Archive::ArchiveEntry* entry : directory->entryList()) {
        if (entry->isDirectory()) {
            readDirectory(static_cast<const Archive::ArchiveDirectory*>(entry), budget);
        } else if (const Archive::ArchiveFileEntry* file = directory->file(entry->name())) {
            if (file->size() > maxEntryRead || file->size() > budget)
                continue;
            budget -= file->size();
            QByteArray data;
            (void)file->readData(&data);
        }
    }
}

// Bytes in memory read as a file is: through reads at the device's
// position, not in place as a buffer's.
class MemoryFile : public QIODevice
{
public:
    explicit MemoryFile(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 length = qMin(maxSize, m_bytes.size() - pos());
        if (length <= 0)
            return 0;
        std::memcpy(data, m_bytes.constData() + pos(), std::size_t(length));
        return length;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
};

void readArchive(Archive::Archive& archive)
{
    if (!archive.open(QIODevice::ReadOnly))
        return;
    qint64 budget = 4 * maxEntryRead;
    readDirectory(archive.directory(), budget);
    archive.close();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The layer needs no GUI; the shared set-up also keeps warnings quiet.
    Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = Fuzz::bytesOf(data, size);
    {
        QBuffer buffer(&bytes);
        Archive::ZipArchive zip(&buffer);
        readArchive(zip);
    }
    {
        // Opened as the zipped document reader opens it: every file read
        // during the opening walk, large ones straight from the archive's
        // bytes. Deflate's bound on unpacking keeps that within what the
        // input can hold.
        QBuffer buffer(&bytes);
        Archive::ZipArchive zip(&buffer);
        zip.setReadsFilesWhenOpened(true);
        if (zip.open(QIODevice::ReadOnly))
            zip.close();
    }
    for (const bool readsFiles : { false, true }) {
        const QString walked = Test::archiveListing(bytes, readsFiles, 4 * maxEntryRead);
        QString byLibarchive;
        {
            Archive::LibarchiveWalkOnly alone;
            byLibarchive = Test::archiveListing(bytes, readsFiles, 4 * maxEntryRead);
        }
        if (walked != byLibarchive) {
            std::fprintf(stderr, "The two walks differ.\nWalked:\n%s\nBy libarchive:\n%s\n", qPrintable(walked),
                         qPrintable(byLibarchive));
            std::abort();
        }
        MemoryFile file(bytes);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            std::abort();
        const QString fromFile = Test::archiveListingOf(&file, readsFiles, 4 * maxEntryRead);
        if (walked != fromFile) {
            std::fprintf(stderr, "The file reads otherwise.\nFrom memory:\n%s\nFrom the file:\n%s\n",
                         qPrintable(walked), qPrintable(fromFile));
            std::abort();
        }
    }
    {
        QBuffer buffer(&bytes);
        Archive::TarArchive tar(&buffer);
        readArchive(tar);
    }
    {
        QBuffer buffer(&bytes);
        Archive::GzipDevice gzip(&buffer, maxGzipRead);
        if (gzip.open(QIODevice::ReadOnly)) {
            char chunk[65536];
            while (gzip.read(chunk, sizeof chunk) > 0) {
            }
        }
    }
    return 0;
}
