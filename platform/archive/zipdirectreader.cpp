#include "platform/archive/zipdirectreader_p.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#define ORBEL_ARCHIVE_CRC_FOLDING 1
#include <immintrin.h>
#endif

namespace Orbel::Archive {

namespace {

constexpr quint32 LocalHeaderSignature = 0x04034b50;
constexpr quint32 CentralHeaderSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
constexpr quint32 Zip64LocatorSignature = 0x07064b50;
constexpr quint32 DescriptorSignature = 0x08074b50;
constexpr qint64 LocalHeaderSize = 30;
constexpr qint64 CentralHeaderSize = 46;
constexpr qint64 EndSize = 22;
// Encrypted, strongly encrypted, or with its local header masked.
constexpr quint16 UnreadableFlags = 0x0001 | 0x0040 | 0x2000;
// Sizes and checksum follow the data.
constexpr quint16 LengthAtEnd = 0x0008;
constexpr quint16 Stored = 0;
constexpr quint16 Deflated = 8;

quint16 le16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 le32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

#if defined(ORBEL_ARCHIVE_CRC_FOLDING)

bool hasFolding()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

// The CRC register (not inverted before or after) over a length of at least
// 64 that is a multiple of 16: four lanes of 128 bits folded forward 512 bits
// a step, folded into one, then reduced to 32 bits (Barrett). The constants
// are powers of x modulo the bit-reflected polynomial 0x1DB710641.
#define ORBEL_CRC_TARGET __attribute__((target("pclmul,sse4.1")))

ORBEL_CRC_TARGET inline __m128i load(const char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// a * k, each 64-bit half by its own constant, the products added.
ORBEL_CRC_TARGET inline __m128i fold(__m128i a, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11));
}

ORBEL_CRC_TARGET quint32 foldedCrc(quint32 state, const char* data, qsizetype size)
{
    __m128i lanes[4] = { load(data), load(data + 16), load(data + 32), load(data + 48) };
    lanes[0] = _mm_xor_si128(lanes[0], _mm_cvtsi32_si128(int(state)));
    data += 64;
    size -= 64;

    const __m128i by512 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    while (size >= 64) {
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = _mm_xor_si128(fold(lanes[lane], by512), load(data + 16 * lane));
        data += 64;
        size -= 64;
    }

    const __m128i by128 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    __m128i x = lanes[0];
    for (int lane = 1; lane < 4; ++lane)
        x = _mm_xor_si128(fold(x, by128), lanes[lane]);
    while (size >= 16) {
        x = _mm_xor_si128(fold(x, by128), load(data));
        data += 16;
        size -= 16;
    }

    // 128 bits to 64.
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, by128, 0x10));
    const __m128i by64 = _mm_set_epi64x(0, 0x163cd6124);
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), by64, 0x00), _mm_srli_si128(x, 4));

    // Barrett reduction: the polynomial in the low half, its quotient in the high.
    const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    x = _mm_xor_si128(x, t);
    return quint32(_mm_extract_epi32(x, 1));
}

#endif

} // namespace

quint32 ZipDirectReader::crc32(quint32 crc, const char* data, qsizetype size)
{
#if defined(ORBEL_ARCHIVE_CRC_FOLDING)
    if (size >= 64 && hasFolding()) {
        const qsizetype folded = size & ~qsizetype(15);
        crc = ~foldedCrc(~crc, data, folded);
        data += folded;
        size -= folded;
    }
#endif
    // zlib counts in unsigned int.
    while (size > 0) {
        const qsizetype piece = std::min<qsizetype>(size, qsizetype(1) << 30);
        crc = quint32(::crc32(crc, reinterpret_cast<const Bytef*>(data), uInt(piece)));
        data += piece;
        size -= piece;
    }
    return crc;
}

const char* ZipDirectReader::bytesAt(qint64 offset, qint64 length, QByteArray* holder) const
{
    const qint64 available = m_device->size() - m_base;
    if (offset < 0 || length < 0 || offset > available || length > available - offset)
        return nullptr;
    // A buffer's bytes are looked at in place.
    if (const auto* buffer = qobject_cast<const QBuffer*>(m_device))
        return buffer->data().constData() + m_base + offset;
    const qint64 previous = m_device->pos();
    if (!m_device->seek(m_base + offset))
        return nullptr;
    *holder = m_device->read(length);
    m_device->seek(previous);
    return holder->size() == length ? holder->constData() : nullptr;
}

bool ZipDirectReader::readCentralDirectory(QIODevice* device, qint64 base)
{
    m_records.clear();
    m_device = device;
    m_base = base;
    if (!device || device->isSequential())
        return false;
    const qint64 size = device->size() - base;
    if (size < EndSize)
        return false;

    // The end record, with a comment that reaches the end exactly.
    const qint64 tailStart = std::max<qint64>(0, size - EndSize - 0xFFFF);
    QByteArray tailHolder;
    const char* tail = bytesAt(tailStart, size - tailStart, &tailHolder);
    if (!tail)
        return false;
    qint64 end = -1;
    for (qint64 at = size - tailStart - EndSize; at >= 0; --at) {
        if (le32(tail + at) == EndSignature && at + EndSize + le16(tail + at + 20) == size - tailStart) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return false;
    const char* record = tail + end;
    const qint64 endOffset = tailStart + end;
    // Zip64, several disks or data before the archive: left to libarchive.
    if (end >= 20 && le32(record - 20) == Zip64LocatorSignature)
        return false;
    const quint16 entries = le16(record + 10);
    const qint64 directorySize = le32(record + 12);
    const qint64 directoryStart = le32(record + 16);
    if (le16(record + 4) != 0 || le16(record + 6) != 0 || le16(record + 8) != entries || entries == 0xFFFF
        || directorySize == 0xFFFFFFFF || directoryStart == 0xFFFFFFFF || directoryStart + directorySize != endOffset)
        return false;

    QByteArray directoryHolder;
    const char* directory = bytesAt(directoryStart, directorySize, &directoryHolder);
    if (!directory)
        return false;
    QHash<QByteArray, Record> records;
    records.reserve(entries);
    qint64 at = 0;
    for (int index = 0; index < entries; ++index) {
        if (directorySize - at < CentralHeaderSize)
            return false;
        const char* header = directory + at;
        if (le32(header) != CentralHeaderSignature)
            return false;
        const qint64 nameSize = le16(header + 28);
        const qint64 recordSize = CentralHeaderSize + nameSize + le16(header + 30) + le16(header + 32);
        if (directorySize - at < recordSize)
            return false;
        Record entry;
        entry.flags = le16(header + 8);
        entry.method = le16(header + 10);
        entry.crc = le32(header + 16);
        entry.compressedSize = le32(header + 20);
        entry.size = le32(header + 24);
        entry.localOffset = le32(header + 42);
        // Sizes and offsets in a zip64 field are not looked for.
        entry.ambiguous = entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF
            || entry.localOffset == 0xFFFFFFFF || le16(header + 34) != 0;
        const QByteArray name(header + CentralHeaderSize, nameSize);
        const auto found = records.find(name);
        if (found != records.end())
            found->ambiguous = true;
        else
            records.insert(name, entry);
        at += recordSize;
    }
    if (at != directorySize)
        return false;
    m_records = std::move(records);
    m_directoryStart = directoryStart;
    return true;
}

bool ZipDirectReader::read(const QByteArray& rawName, qint64 size, QByteArray* data)
{
    const auto found = m_records.constFind(rawName);
    if (found == m_records.cend())
        return false;
    const Record& entry = *found;
    if (entry.ambiguous || entry.size != size || size < MinimumSize || (entry.flags & UnreadableFlags)
        || (entry.method != Stored && entry.method != Deflated))
        return false;
    // A declared size its data cannot unpack to takes no memory here.
    if (size > entry.compressedSize * MaxUnpackRatio)
        return false;

    QByteArray localHolder;
    const char* local = bytesAt(entry.localOffset, LocalHeaderSize, &localHolder);
    if (!local || le32(local) != LocalHeaderSignature)
        return false;
    const quint16 flags = le16(local + 6);
    const quint32 localCrc = le32(local + 14);
    const qint64 localCompressed = le32(local + 18);
    const qint64 localSize = le32(local + 22);
    const qint64 nameSize = le16(local + 26);
    const qint64 dataStart = entry.localOffset + LocalHeaderSize + nameSize + le16(local + 28);
    if ((flags & UnreadableFlags) || (flags & LengthAtEnd) != (entry.flags & LengthAtEnd)
        || le16(local + 8) != entry.method || nameSize != rawName.size())
        return false;
    QByteArray nameHolder;
    const char* name = bytesAt(entry.localOffset + LocalHeaderSize, nameSize, &nameHolder);
    if (!name || std::memcmp(name, rawName.constData(), std::size_t(nameSize)) != 0)
        return false;
    const qint64 dataEnd = dataStart + entry.compressedSize;
    if (dataEnd > m_directoryStart)
        return false;

    const auto agrees = [&entry](quint32 crc, qint64 compressed, qint64 bytes) {
        return crc == entry.crc && compressed == entry.compressedSize && bytes == entry.size;
    };
    if (!(flags & LengthAtEnd)) {
        if (!agrees(localCrc, localCompressed, localSize))
            return false;
    } else {
        // The local header leaves them empty or says the same; the data
        // descriptor (with or without its signature) has them. libarchive
        // reads ahead 24 bytes there.
        if ((localCrc != 0 && localCrc != entry.crc) || (localCompressed != 0 && localCompressed != entry.compressedSize)
            || (localSize != 0 && localSize != entry.size))
            return false;
        QByteArray descriptorHolder;
        const char* descriptor = bytesAt(dataEnd, 24, &descriptorHolder);
        if (!descriptor)
            return false;
        if (le32(descriptor) == DescriptorSignature)
            descriptor += 4;
        if (!agrees(le32(descriptor), le32(descriptor + 4), le32(descriptor + 8)))
            return false;
    }

    QByteArray compressedHolder;
    const char* compressed = bytesAt(dataStart, entry.compressedSize, &compressedHolder);
    if (!compressed)
        return false;
    QByteArray bytes(size, Qt::Uninitialized);
    if (entry.method == Stored) {
        if (entry.compressedSize != size)
            return false;
        std::memcpy(bytes.data(), compressed, std::size_t(size));
    } else {
        z_stream stream {};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return false;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed));
        stream.avail_in = uInt(entry.compressedSize);
        stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
        stream.avail_out = uInt(size);
        const int result = inflate(&stream, Z_FINISH);
        const bool whole = result == Z_STREAM_END && stream.avail_in == 0 && stream.avail_out == 0;
        inflateEnd(&stream);
        if (!whole)
            return false;
    }
    if (crc32(0, bytes.constData(), bytes.size()) != entry.crc)
        return false;
    *data = std::move(bytes);
    return true;
}

} // namespace Orbel::Archive
