#include "platform/archive/gzipdevice.h"

#include "platform/archive/archiveio_p.h"

#include <QFile>
#include <QPointer>

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <cerrno>

namespace Orbel::Archive {

namespace {

constexpr qint64 ChunkSize = 64 * 1024;

const std::array<quint32, 256>& crcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> made{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            made[n] = c;
        }
        return made;
    }();
    return table;
}

quint32 updateCrc(quint32 crc, const char* data, qint64 size)
{
    const auto& table = crcTable();
    crc = ~crc;
    for (qint64 i = 0; i < size; ++i)
        crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

quint32 littleEndian32(const char* p)
{
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16
           | quint32(quint8(p[3])) << 24;
}

} // namespace

// libarchive inflates but does not check the gzip trailer, so the device
// checks it: the compressed bytes pass through its read callback, which keeps
// the latest of them to find the trailer once the stream has ended.
struct GzipDevice::Private
{
    QString fileName;
    QPointer<QIODevice> source;
    std::unique_ptr<QFile> file;
    bool closeSourceOnClose = false;
    qint64 maxSize = MaxTotalSize;

    struct archive* reader = nullptr;
    Detail::DeviceSource input;
    // The compressed bytes read last; window starts at offset windowStart.
    QByteArray window;
    qint64 windowStart = 0;
    // A second gzip header may start a further member, whose trailer covers
    // only its own data; such streams are not checked.
    bool severalMembers = false;
    QByteArray previousTail;

    qint64 inflated = 0;
    quint32 crc = 0;
    bool finished = false;

    static la_ssize_t read(struct archive* a, void* client, const void** buffer);
    bool trailerMatches() const;

    void release()
    {
        if (reader)
            archive_read_free(reader);
        reader = nullptr;
        if (closeSourceOnClose && source)
            source->close();
        closeSourceOnClose = false;
        file.reset();
        window.clear();
        windowStart = 0;
        severalMembers = false;
        previousTail.clear();
        inflated = 0;
        crc = 0;
        finished = false;
    }
};

la_ssize_t GzipDevice::Private::read(struct archive* a, void* client, const void** buffer)
{
    auto* d = static_cast<Private*>(client);
    Detail::DeviceSource& in = d->input;
    if (!in.device->isSequential() && in.device->pos() != in.base + in.pos
        && !in.device->seek(in.base + in.pos)) {
        archive_set_error(a, EIO, "%s", "cannot seek in the source device");
        return -1;
    }
    in.buffer.resize(ChunkSize);
    const qint64 n = in.device->read(in.buffer.data(), ChunkSize);
    if (n < 0) {
        archive_set_error(a, EIO, "%s", in.device->errorString().toUtf8().constData());
        return -1;
    }
    const QByteArray chunk = in.buffer.left(n);
    // A header magic after the first bytes, also across chunks.
    const QByteArray seam = d->previousTail + chunk;
    const qsizetype from = in.pos == 0 ? 1 : 0;
    if (seam.indexOf("\x1f\x8b\x08", from) >= 0)
        d->severalMembers = true;
    d->previousTail = seam.right(2);

    // Keep at least the last two chunks: libarchive reads ahead of what it
    // has consumed by less than that.
    if (d->window.size() > 2 * ChunkSize) {
        const qsizetype drop = d->window.size() - ChunkSize;
        d->window.remove(0, drop);
        d->windowStart += drop;
    }
    d->window += chunk;
    in.pos += n;
    *buffer = in.buffer.constData();
    return la_ssize_t(n);
}

bool GzipDevice::Private::trailerMatches() const
{
    if (severalMembers)
        return true;
    const qint64 consumed = archive_filter_bytes(reader, -1);
    const qint64 at = consumed - 8 - windowStart;
    if (at < 0 || at + 8 > window.size())
        return true; // out of sight; nothing to compare with
    const char* trailer = window.constData() + at;
    return littleEndian32(trailer) == crc && littleEndian32(trailer + 4) == quint32(inflated);
}

GzipDevice::GzipDevice(const QString& fileName, qint64 maxSize, QObject* parent)
    : QIODevice(parent)
    , d(std::make_unique<Private>())
{
    d->fileName = fileName;
    d->maxSize = qMax<qint64>(0, maxSize);
}

GzipDevice::GzipDevice(QIODevice* source, qint64 maxSize, QObject* parent)
    : QIODevice(parent)
    , d(std::make_unique<Private>())
{
    d->source = source;
    d->maxSize = qMax<qint64>(0, maxSize);
}

GzipDevice::~GzipDevice()
{
    d->release();
}

bool GzipDevice::open(OpenMode mode)
{
    if (isOpen()) {
        setErrorString(tr("The device is already open"));
        return false;
    }
    if ((mode & (ReadWrite | Append | Truncate)) != ReadOnly) {
        setErrorString(tr("A gzip stream can only be read"));
        return false;
    }

    QIODevice* input = nullptr;
    if (!d->fileName.isEmpty()) {
        d->file = std::make_unique<QFile>(d->fileName);
        if (!d->file->open(ReadOnly)) {
            setErrorString(tr("Cannot open %1: %2").arg(d->fileName, d->file->errorString()));
            d->release();
            return false;
        }
        input = d->file.get();
    } else {
        if (!d->source) {
            setErrorString(tr("No file or device to read from"));
            return false;
        }
        if (!d->source->isOpen()) {
            if (!d->source->open(ReadOnly)) {
                setErrorString(tr("Cannot open the source device: %1").arg(d->source->errorString()));
                return false;
            }
            d->closeSourceOnClose = true;
        }
        if (!d->source->isReadable()) {
            setErrorString(tr("The source device is not readable"));
            d->release();
            return false;
        }
        input = d->source;
    }

    Detail::Utf8Locale utf8;
    d->input = Detail::DeviceSource{input, input->isSequential() ? 0 : input->pos(), 0, {}};
    d->reader = archive_read_new();
    archive_read_support_filter_gzip(d->reader);
    archive_read_support_format_raw(d->reader);
    archive_read_set_callback_data(d->reader, d.get());
    archive_read_set_read_callback(d->reader, Private::read);
    struct archive_entry* entry = nullptr;
    const bool opened = archive_read_open1(d->reader) == ARCHIVE_OK
                        && archive_read_next_header(d->reader, &entry) == ARCHIVE_OK;
    // Without the gzip filter the raw reader passes any data through.
    if (!opened || archive_filter_count(d->reader) < 2
        || archive_filter_code(d->reader, 0) != ARCHIVE_FILTER_GZIP) {
        setErrorString(opened ? tr("The data is not a gzip stream")
                              : tr("Cannot read the gzip stream: %1")
                                    .arg(Detail::errorText(d->reader, tr("no data"))));
        d->release();
        return false;
    }
    return QIODevice::open(mode | Unbuffered);
}

void GzipDevice::close()
{
    if (!isOpen())
        return;
    QIODevice::close();
    d->release();
}

bool GzipDevice::atEnd() const
{
    return !isOpen() || (d->finished && QIODevice::bytesAvailable() == 0);
}

qint64 GzipDevice::readData(char* data, qint64 maxSize)
{
    if (!d->reader)
        return -1;
    if (d->finished)
        return 0;
    // One byte past the cap tells a stream that is too long.
    const qint64 room = d->maxSize - d->inflated + 1;
    const qint64 wanted = qMin(maxSize, room);
    Detail::Utf8Locale utf8;
    const la_ssize_t read = archive_read_data(d->reader, data, size_t(wanted));
    if (read < 0) {
        setErrorString(tr("The gzip stream is damaged: %1")
                           .arg(Detail::errorText(d->reader, tr("bad data"))));
        return -1;
    }
    if (read == 0) {
        if (!d->trailerMatches()) {
            setErrorString(tr("The gzip stream is damaged: its checksum does not match"));
            return -1;
        }
        d->finished = true;
        return 0;
    }
    d->inflated += read;
    if (d->inflated > d->maxSize) {
        setErrorString(tr("The gzip stream unpacks to more than %1 bytes").arg(d->maxSize));
        return -1;
    }
    d->crc = updateCrc(d->crc, data, read);
    return read;
}

qint64 GzipDevice::writeData(const char*, qint64)
{
    setErrorString(tr("A gzip stream can only be read"));
    return -1;
}

} // namespace Orbel::Archive
