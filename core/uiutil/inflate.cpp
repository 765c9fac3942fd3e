#include "core/uiutil/inflate.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>

// qUncompress trusts the declared size and keeps doubling its buffer when a
// stream inflates to more, so a crafted payload could claim gigabytes. Here
// the output grows only with what zlib really produces and stops at the
// declared size, which itself must stay under the cap.

namespace Orbel::UIUtil {

namespace {

class InflateStream
{
public:
    InflateStream() { m_ok = inflateInit(&m_stream) == Z_OK; }
    ~InflateStream()
    {
        if (m_ok)
            inflateEnd(&m_stream);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    bool isValid() const { return m_ok; }
    z_stream* operator->() { return &m_stream; }
    z_stream* get() { return &m_stream; }

private:
    z_stream m_stream {};
    bool m_ok = false;
};

// Inflates exactly `declared` bytes from a complete zlib stream, or fails.
bool inflateExactly(const uchar* input, qsizetype inputSize, qsizetype declared, QByteArray& out)
{
    InflateStream stream;
    if (!stream.isValid())
        return false;

    constexpr qsizetype chunk = 256 * 1024;
    out.resize(std::min(declared, chunk));
    qsizetype inputLeft = inputSize;
    const uchar* next = input;

    for (;;) {
        if (stream->avail_in == 0 && inputLeft > 0) {
            const uInt take = uInt(std::min<qsizetype>(inputLeft, 1 << 30));
            stream->next_in = const_cast<Bytef*>(next);
            stream->avail_in = take;
            next += take;
            inputLeft -= take;
        }
        const qsizetype produced = qsizetype(stream->total_out);
        if (produced == out.size()) {
            // One byte of room beyond the declared size tells an over-long
            // stream from one that ends exactly there.
            const qsizetype grown = std::min(declared + 1, out.size() + std::max(out.size(), chunk));
            out.resize(grown);
        }
        stream->next_out = reinterpret_cast<Bytef*>(out.data()) + produced;
        stream->avail_out = uInt(std::min<qsizetype>(out.size() - produced, 1 << 30));

        const int status = inflate(stream.get(), Z_NO_FLUSH);
        if (qsizetype(stream->total_out) > declared)
            return false;
        if (status == Z_STREAM_END)
            break;
        if (status != Z_OK)
            return false; // damaged data, bad checksum, or Z_BUF_ERROR: input ran out
    }
    if (qsizetype(stream->total_out) != declared || stream->avail_in != 0 || inputLeft != 0)
        return false;
    out.resize(declared);
    return true;
}

} // namespace

QByteArray uncompressPayload(QByteArrayView data, qsizetype maxSize, bool* ok)
{
    if (ok)
        *ok = false;
    if (data.isEmpty()) {
        if (ok)
            *ok = true;
        return QByteArray();
    }
    if (data.size() < 4)
        return QByteArray();
    const uchar* bytes = reinterpret_cast<const uchar*>(data.data());
    const qsizetype declared = qsizetype(qFromBigEndian<quint32>(bytes));
    if (declared > maxSize)
        return QByteArray();
    if (declared == 0 && data.size() == 4) {
        if (ok)
            *ok = true;
        return QByteArray();
    }
    QByteArray result;
    if (!inflateExactly(bytes + 4, data.size() - 4, declared, result))
        return QByteArray();
    if (ok)
        *ok = true;
    return result;
}

} // namespace Orbel::UIUtil
