#include "platform/archive/gzipdevice.h"

#include "platform/archive/archiveio_p.h"

#include <QFile>
#include <QPointer>

#include <zlib.h>

#include <algorithm>

namespace Orbel::Archive {

namespace {

constexpr qint64 ChunkSize = 64 * 1024;

} // namespace

// zlib inflates the stream itself: it checks each member's trailer (checksum
// and length), which libarchive's gzip filter leaves unchecked.
struct GzipDevice::Private
{
    enum class State {
        InMember,
        // A member has ended; what follows decides between another member,
        // zero padding and the end.
        BetweenMembers,
        // Zeros after the last member, as tape blocks leave them.
        Padding,
        Finished,
        Failed,
    };

    QString fileName;
    QPointer<QIODevice> source;
    std::unique_ptr<QFile> file;
    bool closeSourceOnClose = false;
    qint64 maxSize = MaxTotalSize;

    Detail::DeviceSource input;
    bool inputEnded = false;
    z_stream z{};
    bool zReady = false;
    State state = State::InMember;
    qint64 inflated = 0;

    // Reads the next compressed chunk when the last one is used up; false
    // with *error set when the source fails.
    bool fill(QString* error);

    void release()
    {
        if (zReady)
            inflateEnd(&z);
        zReady = false;
        z = z_stream{};
        if (closeSourceOnClose && source)
            source->close();
        closeSourceOnClose = false;
        file.reset();
        input = Detail::DeviceSource{};
        inputEnded = false;
        state = State::InMember;
        inflated = 0;
    }
};

bool GzipDevice::Private::fill(QString* error)
{
    if (z.avail_in > 0 || inputEnded)
        return true;
    // Others may read the same device in between: read from our own position.
    QIODevice* device = input.device;
    if (!device->isSequential() && device->pos() != input.base + input.pos
        && !device->seek(input.base + input.pos)) {
        *error = tr("Cannot seek in the source device");
        return false;
    }
    input.buffer.resize(ChunkSize);
    const qint64 n = device->read(input.buffer.data(), ChunkSize);
    if (n < 0) {
        *error = device->errorString();
        return false;
    }
    input.pos += n;
    inputEnded = n == 0;
    z.next_in = reinterpret_cast<Bytef*>(input.buffer.data());
    z.avail_in = uInt(n);
    return true;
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

    d->input = Detail::DeviceSource{input, input->isSequential() ? 0 : input->pos(), 0, {}};
    // The magic, the deflate method and no reserved flags, before anything is
    // inflated: other data is no gzip stream at all rather than a damaged one.
    QString error;
    while (d->z.avail_in < 4 && !d->inputEnded) {
        const QByteArray head(reinterpret_cast<const char*>(d->z.next_in), d->z.avail_in);
        d->z.avail_in = 0;
        if (!d->fill(&error)) {
            setErrorString(tr("Cannot read the gzip stream: %1").arg(error));
            d->release();
            return false;
        }
        d->input.buffer.prepend(head);
        d->z.next_in = reinterpret_cast<Bytef*>(d->input.buffer.data());
        d->z.avail_in += uInt(head.size());
    }
    const auto* head = d->z.next_in;
    if (d->z.avail_in < 4 || head[0] != 0x1f || head[1] != 0x8b || head[2] != 8
        || (head[3] & 0xe0) != 0) {
        setErrorString(tr("The data is not a gzip stream"));
        d->release();
        return false;
    }
    // Gzip wrapping only.
    if (inflateInit2(&d->z, 16 + MAX_WBITS) != Z_OK) {
        setErrorString(tr("Cannot read the gzip stream: out of memory"));
        d->release();
        return false;
    }
    d->zReady = true;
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
    return !isOpen()
           || (d->state == Private::State::Finished && QIODevice::bytesAvailable() == 0);
}

qint64 GzipDevice::readData(char* data, qint64 maxSize)
{
    using State = Private::State;
    if (!d->zReady || d->state == State::Failed)
        return -1;
    if (d->state == State::Finished || maxSize <= 0)
        return 0;
    const auto fail = [this](const QString& message) {
        d->state = State::Failed;
        setErrorString(message);
        return qint64(-1);
    };
    const QString damaged = tr("The gzip stream is damaged: %1");
    // One byte past the cap tells a stream that is too long.
    const qint64 room = d->maxSize - d->inflated + 1;
    // zlib counts in uInt.
    const qint64 wanted = std::min({maxSize, room, qint64(1) << 30});
    z_stream& z = d->z;

    while (true) {
        QString error;
        if (!d->fill(&error))
            return fail(tr("Cannot read the gzip stream: %1").arg(error));
        switch (d->state) {
        case State::BetweenMembers:
            if (z.avail_in == 0) {
                d->state = State::Finished;
                return 0;
            }
            if (*z.next_in == 0) {
                d->state = State::Padding;
            } else {
                // Another member; zlib checks its header like the first one's.
                inflateReset(&z);
                d->state = State::InMember;
            }
            continue;
        case State::Padding:
            for (uInt i = 0; i < z.avail_in; ++i) {
                if (z.next_in[i] != 0)
                    return fail(damaged.arg(tr("data after the padding")));
            }
            z.avail_in = 0;
            if (d->inputEnded) {
                d->state = State::Finished;
                return 0;
            }
            continue;
        case State::InMember:
            break;
        case State::Finished:
        case State::Failed:
            return 0;
        }

        z.next_out = reinterpret_cast<Bytef*>(data);
        z.avail_out = uInt(wanted);
        const int result = inflate(&z, Z_NO_FLUSH);
        const qint64 produced = wanted - qint64(z.avail_out);
        if (result == Z_STREAM_END)
            d->state = State::BetweenMembers;
        else if (result != Z_OK && result != Z_BUF_ERROR)
            return fail(damaged.arg(z.msg ? QString::fromLatin1(z.msg) : tr("bad data")));
        d->inflated += produced;
        if (d->inflated > d->maxSize)
            return fail(tr("The gzip stream unpacks to more than %1 bytes").arg(d->maxSize));
        if (produced > 0)
            return produced;
        // zlib may still hold output when the input is used up; only a call
        // that gives nothing at the end of the input means a cut stream.
        if (d->state == State::InMember && z.avail_in == 0 && d->inputEnded)
            return fail(damaged.arg(tr("it ends too early")));
    }
}

qint64 GzipDevice::writeData(const char*, qint64)
{
    setErrorString(tr("A gzip stream can only be read"));
    return -1;
}

} // namespace Orbel::Archive
