/*
 * Reads zip and tar archives and writes zip archives, over a named file or a caller's device.
 * Opening for reading walks the headers and builds a tree of folders and files; a file's data is
 * found later by its header index. Zips first go through a direct reader of the central directory,
 * and libarchive takes over when that reader refuses. Writing adds entries one at a time and needs
 * close() to finish the archive and commit a named file. Failures return false and leave their
 * text in one shared error string.
 */
#include "platform/archive/archive.h"

#include "platform/archive/archive_p.h"
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archivefileentry.h"
#include "platform/archive/gzipdevice.h"
#include "platform/archive/zipdirectreader_p.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>

#include <optional>
#include <utility>

#include <archive.h>
#include <archive_entry.h>

namespace Orbel::Archive {

namespace {

// Also sets the floor for the reservation in readData: 16 chunks, which is 1 MiB.
constexpr qint64 ChunkSize = 64 * 1024;

// Entries smaller than this are stored, not deflated: a fresh compressor
// per entry costs as much as deflating some kilobytes, and on a few dozen
// bytes deflate saves a few bytes at best.
constexpr qsizetype MinDeflatedSize = 128;

// A tar stream holds its entries' data and, per entry, a header and padding
// of at most 1 KiB, and ends with at most one record of padding.
constexpr qint64 MaxTarStreamSize = MaxTotalSize + qint64(MaxEntryCount) * 1024 + 64 * 1024;

// Per thread, so a scope on one thread does not change how another opens its archives. While it is
// true, openForReading skips walkZip.
thread_local bool libarchiveWalksAlone = false;

} // namespace

// Remembers the value it found, so scopes can nest: an inner one puts back true and the outermost
// puts back false. They must end in reverse order, on the thread that began them.
LibarchiveWalkOnly::LibarchiveWalkOnly()
    : m_previous(libarchiveWalksAlone)
{
    libarchiveWalksAlone = true;
}

LibarchiveWalkOnly::~LibarchiveWalkOnly()
{
    libarchiveWalksAlone = m_previous;
}

ArchivePrivate::ArchivePrivate(Archive* q, Archive::Format format, const QString& fileName,
                               QIODevice* device)
    : q(q)
    , format(format)
    , fileName(fileName)
    , device(device)
{
}

// The readers and the writer work through the device, so they go here, before the members that own
// it are destroyed. Usually nothing is left to do, because Archive's destructor calls close()
// first.
ArchivePrivate::~ArchivePrivate()
{
    zipDirect.reset();
    resetDataReader();
    if (writer)
        archive_write_free(writer);
}

// Returns false so that a caller can record the message and leave in one statement. A new message
// replaces the earlier one.
bool ArchivePrivate::fail(const QString& message)
{
    error = message;
    return false;
}

struct archive* ArchivePrivate::newReader() const
{
    struct archive* a = archive_read_new();
    if (!a)
        return nullptr;
    if (format == Archive::Format::Zip) {
        // The central directory is the authority; a zip without one is damaged.
        archive_read_support_format_zip_seekable(a);
    } else {
        // Gzip is missing from the filters below because openReader unpacks it itself, through a
        // GzipDevice placed in front of libarchive.
        archive_read_support_format_tar(a);
        // Only filters built into libarchive: without the library it would
        // run an outside program on the data.
        if (archive_bzlib_version())
            archive_read_support_filter_bzip2(a);
        if (archive_liblzma_version())
            archive_read_support_filter_xz(a);
        if (archive_libzstd_version())
            archive_read_support_filter_zstd(a);
    }
    return a;
}

// Returns a reader that the caller must free, or null with the error set. The reader pulls its
// data through source and gzip for as long as it is used, so both belong to the caller and must
// outlive it.
struct archive* ArchivePrivate::openReader(Detail::DeviceSource* source,
                                           std::unique_ptr<GzipDevice>* gzip)
{
    gzip->reset();
    *source = Detail::DeviceSource{io, base, 0, {}};
    // The device is given the tar size limit as its bound, so a tiny gzip stream cannot unpack
    // without end. The source then starts at 0, because positions count in the unpacked stream and
    // no longer from base.
    if (gzipped) {
        if (!io->seek(base)) {
            error = Archive::tr("Cannot read the archive: %1").arg(io->errorString());
            return nullptr;
        }
        *gzip = std::make_unique<GzipDevice>(io, MaxTarStreamSize);
        if (!(*gzip)->open(QIODevice::ReadOnly)) {
            error = Archive::tr("The archive is damaged: %1").arg((*gzip)->errorString());
            gzip->reset();
            return nullptr;
        }
        *source = Detail::DeviceSource{gzip->get(), 0, 0, {}};
    }
    struct archive* a = newReader();
    if (!a) {
        error = Archive::tr("Out of memory");
        return nullptr;
    }
    if (Detail::openReader(a, source) != ARCHIVE_OK) {
        error = Archive::tr("Cannot read the archive: %1")
                    .arg(Detail::errorText(a, Archive::tr("unknown format")));
        archive_read_free(a);
        return nullptr;
    }
    return a;
}

// Makes up to three attempts: walkZip for a zip, then scan with the files' data if that was asked
// for, then scan with headers only. Resources taken before a failure are released by
// Archive::open, which calls close().
bool ArchivePrivate::openForReading()
{
    if (!fileName.isEmpty()) {
        auto file = std::make_unique<QFile>(fileName);
        if (!file->open(QIODevice::ReadOnly))
            return fail(Archive::tr("Cannot open %1: %2").arg(fileName, file->errorString()));
        io = file.get();
        ownedIo = std::move(file);
    } else {
        if (!device)
            return fail(Archive::tr("No file or device to read the archive from"));
        if (!device->isOpen()) {
            if (!device->open(QIODevice::ReadOnly))
                return fail(Archive::tr("Cannot open the archive's device: %1").arg(device->errorString()));
            // Records that the device was opened here, so releaseDevice closes it again. A device
            // that was already open stays open.
            closeDeviceOnClose = true;
        }
        if (!device->isReadable())
            return fail(Archive::tr("The archive's device is not readable"));
        io = device;
        // The archive may start in the middle of a device: one positioned at 512 gives base 512,
        // and later seeks go there rather than to 0.
        base = device->isSequential() ? 0 : device->pos();
        if (device->isSequential()) {
            // Reading on demand needs to go back: keep a copy of what the
            // stream holds now.
            QByteArray bytes;
            // An empty read ends the copy, whether the stream is finished or merely has nothing
            // ready, so the data must have arrived before the archive is opened.
            while (true) {
                const QByteArray chunk = device->read(ChunkSize);
                if (chunk.isEmpty())
                    break;
                bytes += chunk;
                if (bytes.size() > MaxTotalSize)
                    return fail(Archive::tr("The archive is too large"));
            }
            auto buffer = std::make_unique<QBuffer>();
            buffer->setData(bytes);
            buffer->open(QIODevice::ReadOnly);
            io = buffer.get();
            ownedIo = std::move(buffer);
        }
    }
    // The bytes 1f 8b open every gzip stream. Peeking leaves the position at base, so the later
    // reader still sees them.
    if (format == Archive::Format::Tar && !io->isSequential()) {
        if (!io->seek(base))
            return fail(Archive::tr("Cannot read the archive: %1").arg(io->errorString()));
        gzipped = io->peek(2) == QByteArrayLiteral("\x1f\x8b");
    }
    if (format == Archive::Format::Zip && !libarchiveWalksAlone && walkZip(readsFilesWhenOpened))
        return true;
    bool filesFailed = false;
    // Only zips have their files read during the walk; for a tar the request is dropped and data
    // is read on demand.
    if (scan(readsFilesWhenOpened && format == Archive::Format::Zip, &filesFailed))
        return true;
    // Tells the two kinds of failure apart: a bad header or an exceeded limit ends the opening,
    // while unreadable file data earns a second walk.
    if (!filesFailed)
        return false;
    // A file whose data does not read fails when it is read, as it does
    // without reading the files at opening: the headers are walked again
    // without them.
    entries.clear();
    // The root belonged to entries, so the pointer would dangle after the clear; scan makes a new
    // one.
    root = nullptr;
    error.clear();
    return scan(false, &filesFailed);
}

// Fills entries and root from the headers and, with files set, openedData as well. It sets
// filesFailed only when a file's own data fails and otherwise leaves it alone, so the caller must
// pass it in as false.
bool ArchivePrivate::scan(bool files, bool* filesFailed)
{
    Detail::Utf8Locale utf8;
    Detail::DeviceSource source;
    std::unique_ptr<GzipDevice> gzip;
    struct archive* a = openReader(&source, &gzip);
    if (!a)
        return false;
    // Declared after source and gzip, so the reader is freed before the objects it reads through.
    auto freeReader = qScopeGuard([a] { archive_read_free(a); });

    root = new ArchiveDirectory(QString(), QString(), nullptr);
    entries.emplace_back(root);

    // Large files are read past libarchive where the archive allows it.
    ZipDirectReader direct;
    const bool directReads = files && format == Archive::Format::Zip && direct.readCentralDirectory(io, base);

    const QString damaged = Archive::tr("The archive is damaged: %1");
    qint64 total = 0;
    // Counts every header, also those of links and of the root folder, because readEntryData finds
    // an entry by counting headers the same way. With a folder, a symbolic link and a file in that
    // order, the file gets index 2.
    for (int headerIndex = 0;; ++headerIndex) {
        struct archive_entry* entry = nullptr;
        const int result = archive_read_next_header(a, &entry);
        if (result == ARCHIVE_EOF)
            break;
        if (result < ARCHIVE_WARN)
            return fail(damaged.arg(Detail::errorText(a, Archive::tr("bad header"))));
        if (headerIndex >= MaxEntryCount)
            return fail(Archive::tr("The archive holds more than %1 entries").arg(MaxEntryCount));

        const QString rawPath = Detail::entryPath(entry);
        QString path;
        // Checked before links are sorted out, so one unsafe name refuses the whole archive even
        // if its entry would have been left out.
        if (!Detail::normalizePath(rawPath, &path))
            return fail(Archive::tr("The archive holds the unsafe entry \"%1\"").arg(rawPath));

        const auto type = archive_entry_filetype(entry);
        // Links and special files get no place in the tree, but their data is still skipped below
        // so that the walk reaches the next header.
        const bool isLink = archive_entry_hardlink(entry) || type == AE_IFLNK;
        const bool keep = !isLink && (type == AE_IFREG || type == AE_IFDIR);
        if (keep) {
            const bool isDirectory = type == AE_IFDIR;
            qint64 size = 0;
            if (!isDirectory) {
                if (!archive_entry_size_is_set(entry))
                    return fail(damaged.arg(Archive::tr("no size for \"%1\"").arg(rawPath)));
                size = archive_entry_size(entry);
                if (size < 0)
                    return fail(damaged.arg(Archive::tr("bad size for \"%1\"").arg(rawPath)));
                if (size > MaxEntrySize)
                    return fail(Archive::tr("The entry \"%1\" is too large (%2 bytes)")
                                    .arg(rawPath)
                                    .arg(size));
                // The single size was checked first, so each step adds at most MaxEntrySize before
                // the sum is tested. A file listed twice counts twice.
                total += size;
                if (total > MaxTotalSize)
                    return fail(Archive::tr("The archive unpacks to more than %1 bytes")
                                    .arg(MaxTotalSize));
                // An empty path is fine for a folder, where it means the root that already exists,
                // but a file needs a name.
                if (path.isEmpty())
                    return fail(damaged.arg(Archive::tr("a file without a name")));
            }
            QDateTime date;
            if (archive_entry_mtime_is_set(entry))
                date = QDateTime::fromSecsSinceEpoch(archive_entry_mtime(entry));
            const int permissions = int(archive_entry_perm(entry) & 07777);
            if (!path.isEmpty()
                && !addEntry(path, isDirectory, headerIndex, size, date, permissions))
                return false;
        }
        if (files && keep && type == AE_IFREG && !path.isEmpty()) {
            QByteArray data;
            QString message;
            const qint64 size = archive_entry_size(entry);
            // A null name leaves the file to libarchive. The name is taken as raw bytes, not as
            // the normalized path.
            const char* rawName = directReads && size >= ZipDirectReader::MinimumSize ? archive_entry_pathname(entry)
                                                                                       : nullptr;
            if (rawName && direct.read(QByteArray(rawName), size, &data)) {
                openedData.insert(headerIndex, data);
                // Should libarchive not get past the data read here, the
                // files are read on demand, as any that fails.
                if (archive_read_data_skip(a) < ARCHIVE_WARN) {
                    openedData.clear();
                    *filesFailed = true;
                    return fail(damaged.arg(Detail::errorText(a, Archive::tr("truncated data"))));
                }
                continue;
            }
            if (!readData(a, path, size, &data, &message)) {
                openedData.clear();
                *filesFailed = true;
                return fail(message);
            }
            // Keyed by header index: when a name occurs twice, addEntry points the entry at the
            // later header, so it gets the later data.
            openedData.insert(headerIndex, data);
        } else if (archive_read_data_skip(a) < ARCHIVE_WARN) {
            return fail(damaged.arg(Detail::errorText(a, Archive::tr("truncated data"))));
        }
    }

    // Set only for a gzipped tar. The walk stops at the tar's end marker, which can come before
    // the gzip trailer has been read.
    if (gzip) {
        // Inflate the rest, so the stream's checksum is checked once here.
        char chunk[ChunkSize];
        qint64 read = 0;
        while ((read = gzip->read(chunk, sizeof chunk)) > 0) {
        }
        if (read < 0)
            return fail(damaged.arg(gzip->errorString()));
    }
    return true;
}

// Builds the tree from the zip's central directory, without libarchive. On false no entries remain
// and no message is left, so openForReading can go on to scan().
bool ArchivePrivate::walkZip(bool files)
{
    auto direct = std::make_unique<ZipDirectReader>();
    QList<ZipDirectReader::Listed> listed;
    if (!direct->readCentralDirectory(io, base))
        return false;
    // Every header is walked and, with the files, every file read, in the
    // order of the archive: from memory rather than a seek and a read each.
    // Only listing, that pays where the entries are small.
    ZipDirectReader* const reader = direct.get();
    // A plain pointer, because direct is moved into zipDirect at the end while the object itself
    // stays where it is. The guard then still reaches it.
    const auto release = qScopeGuard([reader] { reader->releaseBytes(); });
    if (files || reader->entriesSmallOnAverage())
        reader->holdBytes();
    if (!direct->walk(&listed) || listed.size() > MaxEntryCount)
        return false;
    // Whatever is refused, libarchive walks again and names.
    const auto decline = [this] {
        entries.clear();
        root = nullptr;
        openedData.clear();
        error.clear();
        return false;
    };
    root = new ArchiveDirectory(QString(), QString(), nullptr);
    entries.emplace_back(root);
    qint64 total = 0;
    // Entries saved together share their time: each local time is worked out
    // once (with a few calls into the C library's time zone each).
    std::optional<std::pair<qint64, QDateTime>> lastDate;
    // The position in the list serves as header index, both for readListed and for counting
    // libarchive's headers if that fails. Both walks therefore need the same order, and a skipped
    // entry still uses up its number.
    for (int index = 0; index < int(listed.size()); ++index) {
        const ZipDirectReader::Listed& item = listed.at(index);
        QString path;
        if (!Detail::normalizePath(item.path, &path))
            return decline();
        if (!item.isDirectory) {
            total += item.size;
            if (item.size > MaxEntrySize || total > MaxTotalSize || path.isEmpty())
                return decline();
        }
        if (path.isEmpty())
            continue;
        if (!lastDate || lastDate->first != item.modified)
            lastDate.emplace(item.modified, QDateTime::fromSecsSinceEpoch(item.modified));
        if (!addEntry(path, item.isDirectory, index, item.size, lastDate->second, item.permissions))
            return decline();
        // A file whose data does not read is read on demand, where
        // libarchive names the fault.
        QByteArray data;
        if (files && !item.isDirectory && direct->readListed(index, &data))
            openedData.insert(index, std::move(data));
    }
    // Kept only once the whole tree stands; readEntryData uses it for files whose data was not
    // read here.
    zipDirect = std::move(direct);
    return true;
}

// Expects a normalized path that is not empty. For "a/b/c.txt" it makes the folders "a" and "a/b"
// if they are missing, then the file. A folder made this way has no date or permissions from the
// archive until its own header turns up.
bool ArchivePrivate::addEntry(const QString& path, bool isDirectory, int headerIndex, qint64 size,
                              const QDateTime& date, int permissions)
{
    const QStringList levels = path.split(QLatin1Char('/'));
    const auto conflict = [] { return Archive::tr("The archive is damaged: \"%1\" is both a file and a folder"); };
    ArchiveDirectory* folder = root;
    QString folderPath;
    for (qsizetype i = 0; i + 1 < levels.size(); ++i) {
        const QString& name = levels.at(i);
        folderPath = folderPath.isEmpty() ? name : folderPath + QLatin1Char('/') + name;
        ArchiveEntry* child = folder->m_byName.value(name);
        if (!child) {
            auto* made = new ArchiveDirectory(name, folderPath, folder);
            entries.emplace_back(made);
            folder->m_children << made;
            folder->m_byName.insert(name, made);
            child = made;
        } else if (!child->isDirectory()) {
            return fail(conflict().arg(folderPath));
        }
        folder = static_cast<ArchiveDirectory*>(child);
    }

    const QString& name = levels.last();
    ArchiveEntry* existing = folder->m_byName.value(name);
    if (existing && existing->isDirectory() != isDirectory)
        return fail(conflict().arg(path));

    ArchiveEntry* target = existing;
    if (!existing) {
        if (isDirectory)
            target = new ArchiveDirectory(name, path, folder);
        else
            target = new ArchiveFileEntry(name, path, folder, q, headerIndex, size);
        entries.emplace_back(target);
        folder->m_children << target;
        folder->m_byName.insert(name, target);
    } else if (!isDirectory) {
        // A later copy of a file replaces the earlier one, as unpacking would.
        auto* file = static_cast<ArchiveFileEntry*>(existing);
        // The entry object and its place among the children stay, so the name is listed once.
        file->m_headerIndex = headerIndex;
        file->m_size = size;
    }
    // Runs for an existing folder too, which is how one made on the way to a file gets its own
    // date and permissions.
    target->m_date = date;
    target->m_permissions = permissions;
    return true;
}

// Frees the reader before the gzip device it reads through. Index -1 means that no header has been
// read, so the next reader counts its first header as 0.
void ArchivePrivate::resetDataReader()
{
    if (dataReader)
        archive_read_free(dataReader);
    dataReader = nullptr;
    dataGzip.reset();
    dataHeaderIndex = -1;
}

// Tries three sources in turn: data kept from opening, the direct zip reader, then libarchive. A
// failure of the direct reader is not reported, since libarchive gets its turn.
bool ArchivePrivate::readEntryData(const ArchiveFileEntry* entry, QByteArray* data)
{
    data->clear();
    if (!(mode & QIODevice::ReadOnly) || !io)
        return fail(Archive::tr("The archive is not open for reading"));
    if (!ownedIo && !device)
        return fail(Archive::tr("The archive's device no longer exists"));
    // Read with its header when the archive was opened.
    const auto opened = openedData.find(entry->m_headerIndex);
    if (opened != openedData.end()) {
        *data = std::move(*opened);
        // Handed out once, so the archive does not keep holding the memory. Reading the same entry
        // again goes to the archive itself.
        openedData.erase(opened);
        return true;
    }
    if (zipDirect && zipDirect->readListed(entry->m_headerIndex, data))
        return true;

    Detail::Utf8Locale utf8;
    const QString damaged = Archive::tr("The archive is damaged: %1");
    auto failAndReset = [this](const QString& message) {
        resetDataReader();
        return fail(message);
    };

    // The reader only moves forward. At header 4, a request for 7 reads on through 5, 6 and 7,
    // while one for 2 starts over. Asking for 4 again also starts over, because its data is
    // already used up. Reading in archive order thus takes a single pass.
    if (!dataReader || dataHeaderIndex >= entry->m_headerIndex) {
        resetDataReader();
        dataReader = openReader(&dataSource, &dataGzip);
        if (!dataReader) {
            const QString message = error;
            return failAndReset(message);
        }
    }

    // The loop runs at least once, since the index is now below the entry's, so header is set when
    // its path is compared.
    struct archive_entry* header = nullptr;
    while (dataHeaderIndex < entry->m_headerIndex) {
        const int result = archive_read_next_header(dataReader, &header);
        if (result == ARCHIVE_EOF)
            return failAndReset(damaged.arg(Archive::tr("\"%1\" is missing").arg(entry->path())));
        if (result < ARCHIVE_WARN)
            return failAndReset(damaged.arg(Detail::errorText(dataReader, Archive::tr("bad header"))));
        ++dataHeaderIndex;
    }
    // An index alone would return another entry's data if the file had been replaced since
    // opening, so the name must match as well.
    QString headerPath;
    if (!Detail::normalizePath(Detail::entryPath(header), &headerPath) || headerPath != entry->path())
        return failAndReset(Archive::tr("The archive changed while it was open"));

    QString message;
    if (!readData(dataReader, entry->path(), entry->size(), data, &message))
        return failAndReset(message);
    return true;
}

// Expects the reader to stand at the entry's header, and succeeds only if exactly the expected
// number of bytes comes. On failure it fills message and leaves data untouched.
bool ArchivePrivate::readData(struct archive* reader, const QString& path, qint64 expected, QByteArray* data,
                              QString* message) const
{
    const QString damaged = Archive::tr("The archive is damaged: %1");
    QByteArray bytes;
    // The declared size, read once into its place: unless a small archive
    // declares far more than its data could unpack to.
    const qint64 archiveSize = qMax<qint64>(io->size() - base, 0);
    // Only a reservation: a declared 3000 bytes reserves 3000, and a huge claim is cut to the
    // larger of 1 MiB and the archive's size times MaxUnpackRatio. The array can still grow beyond
    // that.
    bytes.reserve(qMin(expected, qMax(ChunkSize * 16, archiveSize * MaxUnpackRatio)));
    // Each block as libarchive unpacked it, without a copy in between.
    while (true) {
        const void* block = nullptr;
        size_t blockSize = 0;
        la_int64_t offset = 0;
        const int result = archive_read_data_block(reader, &block, &blockSize, &offset);
        // The end gives the entry's size as its offset: a sparse entry may
        // end in a hole. A warning (a checksum that does not match) is a
        // failure here.
        const bool end = result == ARCHIVE_EOF;
        // Blocks must come in rising order: an offset below what is already held would overlap it
        // and is refused.
        if (end)
            blockSize = 0;
        else if (result != ARCHIVE_OK || offset < bytes.size()) {
            *message = damaged.arg(Detail::errorText(reader, Archive::tr("bad data")));
            return false;
        }
        // The offset is tested first, so the subtraction cannot go negative. With 100 expected and
        // a block of 20 at offset 90, 20 exceeds the 10 left and the read fails.
        if (offset > expected || qint64(blockSize) > expected - offset) {
            *message = damaged.arg(Archive::tr("\"%1\" holds more data than it declares").arg(path));
            return false;
        }
        // A hole in a sparse entry reads as zeros.
        if (offset > bytes.size())
            bytes.append(qsizetype(offset - bytes.size()), '\0');
        // Leaves only after the hole is filled: data up to 60 and an end offset of 100 have just
        // added 40 zeros.
        if (end)
            break;
        bytes.append(static_cast<const char*>(block), qsizetype(blockSize));
    }
    if (bytes.size() != expected) {
        *message = damaged.arg(Archive::tr("\"%1\" holds less data than it declares").arg(path));
        return false;
    }
    *data = std::move(bytes);
    return true;
}

bool ArchivePrivate::openForWriting()
{
    if (format != Archive::Format::Zip)
        return fail(Archive::tr("Writing is supported for zip archives only"));
    if (!fileName.isEmpty()) {
        // QSaveFile writes to a temporary file and replaces the target on commit, so an existing
        // archive stays as it was until close() succeeds.
        auto file = std::make_unique<QSaveFile>(fileName);
        if (!file->open(QIODevice::WriteOnly))
            return fail(Archive::tr("Cannot create %1: %2").arg(fileName, file->errorString()));
        io = file.get();
        ownedIo = std::move(file);
    } else {
        if (!device)
            return fail(Archive::tr("No file or device to write the archive to"));
        if (!device->isOpen()) {
            if (!device->open(QIODevice::WriteOnly))
                return fail(Archive::tr("Cannot open the archive's device: %1").arg(device->errorString()));
            closeDeviceOnClose = true;
        }
        if (!device->isWritable())
            return fail(Archive::tr("The archive's device is not writable"));
        io = device;
    }

    Detail::Utf8Locale utf8;
    writer = archive_write_new();
    if (!writer)
        return fail(Archive::tr("Out of memory"));
    // The format comes first because the zip options apply only to a zip writer. A last block of 1
    // byte turns off padding at the end. Levels 1 to 9 are one digit, so 6 gives
    // "zip:compression-level=6"; other values keep libarchive's default.
    if (archive_write_set_format_zip(writer) != ARCHIVE_OK
        || archive_write_zip_set_compression_deflate(writer) != ARCHIVE_OK
        || archive_write_set_options(writer, "zip:hdrcharset=UTF-8") != ARCHIVE_OK
        || archive_write_set_bytes_in_last_block(writer, 1) != ARCHIVE_OK
        || (compressionLevel >= 1 && compressionLevel <= 9
            && archive_write_set_options(writer, QByteArrayLiteral("zip:compression-level=")
                                                     .append(char('0' + compressionLevel))
                                                     .constData())
                != ARCHIVE_OK)
        || Detail::openWriter(writer, io) != ARCHIVE_OK)
        return fail(Archive::tr("Cannot write the archive: %1")
                        .arg(Detail::errorText(writer, Archive::tr("unknown error"))));
    return true;
}

// Null data writes a folder, while an empty array writes an empty file. A refused name leaves the
// archive usable, but a failure inside libarchive ends all further writing.
bool ArchivePrivate::writeEntry(const QString& path, const QByteArray* data, int permissions,
                                const QDateTime& modified)
{
    if (!(mode & QIODevice::WriteOnly) || !writer)
        return fail(Archive::tr("The archive is not open for writing"));
    // The output is incomplete after a failed write, so nothing more is added and the stored
    // message is reported again.
    if (writeFailed)
        return fail(error);
    QString normalized;
    if (!Detail::normalizePath(path, &normalized) || normalized.isEmpty())
        return fail(Archive::tr("Cannot write the entry \"%1\": unsafe or empty name").arg(path));

    Detail::Utf8Locale utf8;
    struct archive_entry* entry = archive_entry_new();
    if (!entry)
        return fail(Archive::tr("Out of memory"));
    auto freeEntry = qScopeGuard([entry] { archive_entry_free(entry); });

    const bool isFile = data != nullptr;
    // Zip marks a folder by a trailing slash, so "docs" is written as "docs/".
    const QByteArray name = (isFile ? normalized : normalized + QLatin1Char('/')).toUtf8();
    archive_entry_set_pathname_utf8(entry, name.constData());
    archive_entry_set_filetype(entry, isFile ? AE_IFREG : AE_IFDIR);
    // Drops file type bits that may come with the mode: 0100644 becomes 0644.
    archive_entry_set_perm(entry, mode_t(permissions & 07777));
    archive_entry_set_size(entry, isFile ? data->size() : 0);
    const QDateTime time = modified.isValid() ? modified : QDateTime::currentDateTime();
    archive_entry_set_mtime(entry, time_t(time.toSecsSinceEpoch()), 0);

    auto writeFailure = [this, &normalized]() {
        writeFailed = true;
        return fail(Archive::tr("Cannot write \"%1\" to the archive: %2")
                        .arg(normalized, Detail::errorText(writer, Archive::tr("unknown error"))));
    };
    // Set for each entry, because the writer keeps the method of the one before. A file of 127
    // bytes is stored and one of 128 is deflated.
    const bool store = isFile && data->size() < MinDeflatedSize;
    const int method =
        store ? archive_write_zip_set_compression_store(writer) : archive_write_zip_set_compression_deflate(writer);
    if (method != ARCHIVE_OK || archive_write_header(writer, entry) < ARCHIVE_WARN)
        return writeFailure();
    if (isFile) {
        qsizetype offset = 0;
        // libarchive may take fewer bytes than offered, so the rest is offered again. Zero counts
        // as failure, or the loop would never end.
        while (offset < data->size()) {
            const la_ssize_t written =
                archive_write_data(writer, data->constData() + offset, size_t(data->size() - offset));
            if (written <= 0)
                return writeFailure();
            offset += written;
        }
    }
    // Finishing here makes a late error count against this entry rather than the next one.
    if (archive_write_finish_entry(writer) < ARCHIVE_WARN)
        return writeFailure();
    return true;
}

// Readers and writers must be gone before this, as it destroys the owned device. A QSaveFile that
// was not committed drops its temporary file then.
void ArchivePrivate::releaseDevice()
{
    if (closeDeviceOnClose && device)
        device->close();
    closeDeviceOnClose = false;
    ownedIo.reset();
    io = nullptr;
    base = 0;
}

// Calling it again does nothing and returns true. The libarchive objects go first and the device
// last, because they work through it.
bool ArchivePrivate::close()
{
    if (mode == QIODevice::NotOpen)
        return true;
    bool ok = true;
    if (mode & QIODevice::WriteOnly) {
        Detail::Utf8Locale utf8;
        if (writer) {
            // This writes the central directory, which a zip needs to be opened again, so it has
            // to come before the commit.
            if (!writeFailed && archive_write_close(writer) != ARCHIVE_OK) {
                writeFailed = true;
                error = Archive::tr("Cannot finish the archive: %1")
                            .arg(Detail::errorText(writer, Archive::tr("unknown error")));
            }
            archive_write_free(writer);
            writer = nullptr;
        }
        ok = !writeFailed;
        if (auto* saveFile = qobject_cast<QSaveFile*>(ownedIo.get())) {
            if (!ok) {
                saveFile->cancelWriting();
            } else if (!saveFile->commit()) {
                ok = false;
                error = Archive::tr("Cannot save %1: %2").arg(fileName, saveFile->errorString());
            }
        }
        writeFailed = false;
    } else {
        resetDataReader();
        openedData.clear();
        zipDirect.reset();
        // Destroys the tree, so pointers obtained through directory() are invalid from here on.
        entries.clear();
        root = nullptr;
        gzipped = false;
    }
    releaseDevice();
    mode = QIODevice::NotOpen;
    return ok;
}

Archive::Archive(Format format, const QString& fileName, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<ArchivePrivate>(this, format, fileName, nullptr))
{
}

// The device stays the caller's and is closed by close() only if open() had to open it.
Archive::Archive(Format format, QIODevice* device, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<ArchivePrivate>(this, format, QString(), device))
{
}

Archive::~Archive()
{
    // The result is lost here, so a caller who needs to know whether the archive was saved must
    // call close() itself.
    close();
}

bool Archive::open(QIODevice::OpenMode mode)
{
    if (isOpen())
        return d->fail(tr("The archive is already open"));
    d->error.clear();
    d->writeFailed = false;
    // Drops flags such as Text or Unbuffered. ReadWrite matches neither branch and is refused.
    const QIODevice::OpenMode access = mode & QIODevice::ReadWrite;
    bool ok = false;
    if (access == QIODevice::ReadOnly) {
        // Set before the attempt, because close() does nothing while the mode is NotOpen and a
        // failed opening must still release its device.
        d->mode = QIODevice::ReadOnly;
        ok = d->openForReading();
    } else if (access == QIODevice::WriteOnly) {
        d->mode = QIODevice::WriteOnly;
        ok = d->openForWriting();
    } else {
        return d->fail(tr("An archive opens for reading or for writing"));
    }
    if (!ok) {
        const QString error = d->error;
        // Closing with the failure marked also drops a half-written save file.
        d->writeFailed = true;
        d->close();
        d->error = error;
    }
    return ok;
}

bool Archive::close()
{
    return d->close();
}

bool Archive::isOpen() const
{
    return d->mode != QIODevice::NotOpen;
}

QIODevice::OpenMode Archive::mode() const
{
    return d->mode;
}

QString Archive::fileName() const
{
    return d->fileName;
}

QIODevice* Archive::device() const
{
    return d->device;
}

QString Archive::errorString() const
{
    // Reading or writing an entry successfully does not clear this, so go by the return value and
    // not by an empty text.
    return d->error;
}

const ArchiveDirectory* Archive::directory() const
{
    // Null unless the archive is open for reading. The tree belongs to the archive.
    return d->root;
}

} // namespace Orbel::Archive
