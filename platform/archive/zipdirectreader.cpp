/*
 * Reads zip entries straight from the device, and returns false for whatever is out of the plain
 * shape it handles, leaving that to libarchive. readCentralDirectory() comes first: it fills the
 * records and the name index that the other calls work from, and drops bytes held before, so
 * holdBytes() has to follow it. read() then finds one entry by its raw name, while walk() checks
 * them all and notes where their data starts, for readListed() to fetch by index. Both ways end in
 * inflated(), which checks length and checksum, and archive bytes are looked up through bytesAt().
 */
#include "platform/archive/zipdirectreader_p.h"

#include "platform/archive/archive.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#define ORBEL_ARCHIVE_CRC_FOLDING 1
#include <immintrin.h>
#endif

namespace Orbel::Archive {

namespace {

// Numbers are little-endian in the archive, so this one is stored as the bytes 50 4b 03 04.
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
// What the walk takes besides: deflate's speed options and UTF-8 names.
constexpr quint16 PlainFlags = LengthAtEnd | 0x0002 | 0x0004 | 0x0800;
constexpr int UnixHost = 3;
constexpr quint32 FileTypeBits = 0170000;
constexpr quint32 RegularFile = 0100000;
constexpr quint32 Directory = 0040000;
constexpr quint16 ExtendedTimeField = 0x5455;
constexpr quint16 UnixOwnerField = 0x7875;

// Takes any address, aligned or not; the caller has made sure that the bytes are there.
quint16 le16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 le32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

// Whether the extra fields hold only extended times and Unix owners, with the
// modification time of the first into *modified (left as it is without one).
bool plainExtra(const char* extra, qint64 size, qint64* modified)
{
    qint64 at = 0;
    // Each field is a two-byte id, a two-byte length and that many bytes of data.
    while (size - at >= 4) {
        const quint16 id = le16(extra + at);
        const qint64 length = le16(extra + at + 2);
        const char* field = extra + at + 4;
        // Compared with what is left after the field's own header, so the reads below stay inside
        // the extra data.
        if (length > size - at - 4)
            return false;
        if (id == ExtendedTimeField) {
            if (length < 1)
                return false;
            // Bit 0 announces a modification time: one flag byte and four of time, hence the
            // length of 5.
            if (field[0] & 0x01) {
                if (length < 5)
                    return false;
                const quint32 time = le32(field + 1);
                // Times before 1970 or after 2038 are left to libarchive.
                if (time & 0x80000000u)
                    return false;
                *modified = time;
            }
        } else if (id != UnixOwnerField) {
            return false;
        }
        at += 4 + length;
    }
    // One to three bytes left over cannot hold a field header and fail here. A single time field
    // of length 5 in 9 bytes moves at to 9 and passes.
    return at == size;
}

// An MS-DOS date and time in local time, as libarchive reads it.
qint64 dosTime(quint32 stamp)
{
    // The stamp 0x5A216000 has the date 0x5A21, year 45 + 80, month 1 and day 1, and the time
    // 0x6000, hour 12: noon on 1 January 2025.
    const int time = int(stamp & 0xFFFF);
    const int date = int(stamp >> 16);
    std::tm parts {};
    parts.tm_year = ((date >> 9) & 0x7F) + 80;
    parts.tm_mon = ((date >> 5) & 0x0F) - 1;
    parts.tm_mday = date & 0x1F;
    parts.tm_hour = (time >> 11) & 0x1F;
    parts.tm_min = (time >> 5) & 0x3F;
    // Seconds are stored halved, so 29 becomes 58 and odd seconds are lost.
    parts.tm_sec = (time << 1) & 0x3E;
    // Lets mktime() find out whether daylight saving applied on that date; a fixed 0 would put
    // summer times an hour off.
    parts.tm_isdst = -1;
    return qint64(std::mktime(&parts));
}

#if defined(ORBEL_ARCHIVE_CRC_FOLDING)

bool hasFolding()
{
    // Asked once per process. The folding code uses instructions that not every x86-64 processor
    // has, so it may run only after this says yes.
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
    // Addition of these polynomials is xor. 0x00 multiplies the two low halves, 0x11 the two high
    // ones.
    return _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11));
}

// Reads 64 bytes before it looks at the size and drops a tail under 16, so the caller must keep to
// the lengths named above.
ORBEL_CRC_TARGET quint32 foldedCrc(quint32 state, const char* data, qsizetype size)
{
    __m128i lanes[4] = { load(data), load(data + 16), load(data + 32), load(data + 48) };
    // The register so far goes into the first four bytes, which lets a checksum continue from an
    // earlier piece.
    lanes[0] = _mm_xor_si128(lanes[0], _mm_cvtsi32_si128(int(state)));
    data += 64;
    size -= 64;

    const __m128i by512 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    // Of 208 bytes, 64 are loaded above, two rounds here take 128, and the last 16 are left to the
    // single-lane loop.
    while (size >= 64) {
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = _mm_xor_si128(fold(lanes[lane], by512), load(data + 16 * lane));
        data += 64;
        size -= 64;
    }

    const __m128i by128 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    // The lanes lie 16 bytes apart, so folding by 128 bits moves the sum onto the next one; the
    // order from first to last matters.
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
    // The low 64 bits times the upper constant of by128, added to the high 64 bits moved down.
    x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, by128, 0x10));
    const __m128i by64 = _mm_set_epi64x(0, 0x163cd6124);
    // The same step once more for the lowest 32 bits, which leaves 64 bits to reduce.
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), by64, 0x00), _mm_srli_si128(x, 4));

    // Barrett reduction: the polynomial in the low half, its quotient in the high.
    const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    x = _mm_xor_si128(x, t);
    // After the reduction the remainder stands in the second 32-bit word, not the lowest.
    return quint32(_mm_extract_epi32(x, 1));
}

#endif

} // namespace

// Takes and returns the checksum in zlib's form: start with 0, and pass the result in again to
// continue over more data.
quint32 ZipDirectReader::crc32(quint32 crc, const char* data, qsizetype size)
{
#if defined(ORBEL_ARCHIVE_CRC_FOLDING)
    if (size >= 64 && hasFolding()) {
        // Rounds down to a multiple of 16: of 100 bytes, 96 are folded and zlib takes the last 4.
        const qsizetype folded = size & ~qsizetype(15);
        // zlib inverts the register on the way in and out while foldedCrc() works on the bare one,
        // so both inversions are done here.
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

// The result points into *holder only when the device had to be read, otherwise into the buffer or
// the held bytes. Callers keep the holder alive and the source unchanged for as long as they use
// the pointer.
const char* ZipDirectReader::bytesAt(qint64 offset, qint64 length, QByteArray* holder) const
{
    const qint64 available = m_device->size() - m_base;
    // Written with subtractions so that large values cannot overflow a sum. With 100 bytes
    // available, offset 90 and length 11 fail because only 10 are left.
    if (offset < 0 || length < 0 || offset > available || length > available - offset)
        return nullptr;
    // A buffer's bytes are looked at in place, and so are those held.
    if (const auto* buffer = qobject_cast<const QBuffer*>(m_device))
        return buffer->data().constData() + m_base + offset;
    if (length <= m_held.size() && offset <= m_held.size() - length)
        return m_held.constData() + offset;
    // The position is put back after the read, since others may be reading the same device.
    const qint64 previous = m_device->pos();
    if (!m_device->seek(m_base + offset))
        return nullptr;
    *holder = m_device->read(length);
    m_device->seek(previous);
    // A short read gives null, never part of the range: callers index up to the full length
    // without checking again.
    return holder->size() == length ? holder->constData() : nullptr;
}

void ZipDirectReader::holdBytes()
{
    m_held = QByteArray();
    // A buffer is already in memory and bytesAt() looks into it directly, so a copy would gain
    // nothing.
    if (!m_device || qobject_cast<const QBuffer*>(m_device))
        return;
    const qint64 size = m_device->size() - m_base;
    if (size <= 0 || size > MaxTotalSize)
        return;
    const qint64 previous = m_device->pos();
    if (!m_device->seek(m_base))
        return;
    QByteArray bytes = m_device->read(size);
    m_device->seek(previous);
    // Short of the whole, the device is read piece by piece as before.
    if (bytes.size() == size)
        m_held = std::move(bytes);
}

bool ZipDirectReader::entriesSmallOnAverage() const
{
    // A read of a file's header after a seek fills the device's buffer of
    // 16 kB and costs two system calls: about what reading 32 kB more of the
    // archive at once costs.
    constexpr qint64 bytesPerHeader = 32 * 1024;
    // With 100 records, an archive of up to 3,276,800 bytes passes.
    return m_device && m_device->size() - m_base <= qint64(m_records.size()) * bytesPerHeader;
}

bool ZipDirectReader::readCentralDirectory(QIODevice* device, qint64 base)
{
    // Cleared before anything can fail, so that after a false return read() finds no name and
    // readListed() no index of the archive before.
    m_held = QByteArray();
    m_records.clear();
    m_byName.clear();
    m_listed.clear();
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
    // At most 65,557 bytes: the fixed 22 and the longest comment that a 16-bit length can state.
    const char* tail = bytesAt(tailStart, size - tailStart, &tailHolder);
    if (!tail)
        return false;
    qint64 end = -1;
    // Searches backwards from the last place a whole record fits. In a 1000-byte archive without a
    // comment that is 978, and 978 + 22 + 0 gives 1000. The length test passes over signature
    // bytes that merely occur inside a comment.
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
    // The directory has to end exactly where the end record starts: with the record at 978, a
    // start of 900 needs a size of 78.
    if (le16(record + 4) != 0 || le16(record + 6) != 0 || le16(record + 8) != entries || entries == 0xFFFF
        || directorySize == 0xFFFFFFFF || directoryStart == 0xFFFFFFFF || directoryStart + directorySize != endOffset)
        return false;

    QByteArray directoryHolder;
    const char* directory = bytesAt(directoryStart, directorySize, &directoryHolder);
    if (!directory)
        return false;
    // Collected in locals and moved into the members at the end, so a bad record halfway leaves
    // the reader empty.
    QList<Record> records;
    records.reserve(entries);
    QHash<QByteArray, qsizetype> byName;
    byName.reserve(entries);
    qint64 at = 0;
    for (int index = 0; index < entries; ++index) {
        // The fixed part has to be there before the name, extra and comment lengths can be read
        // from it; the full record is checked after that.
        if (directorySize - at < CentralHeaderSize)
            return false;
        const char* header = directory + at;
        if (le32(header) != CentralHeaderSignature)
            return false;
        const qint64 nameSize = le16(header + 28);
        const qint64 extraSize = le16(header + 30);
        const qint64 recordSize = CentralHeaderSize + nameSize + extraSize + le16(header + 32);
        if (directorySize - at < recordSize)
            return false;
        Record entry;
        entry.madeBy = le16(header + 4);
        entry.flags = le16(header + 8);
        entry.method = le16(header + 10);
        entry.dosTime = le32(header + 12);
        entry.crc = le32(header + 16);
        entry.compressedSize = le32(header + 20);
        entry.size = le32(header + 24);
        entry.externalAttributes = le32(header + 38);
        entry.localOffset = le32(header + 42);
        // Sizes and offsets in a zip64 field are not looked for.
        entry.ambiguous = entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF
            || entry.localOffset == 0xFFFFFFFF || le16(header + 34) != 0;
        // An ambiguous entry is refused by read() and walk() alike, one that is only unusual by
        // walk() alone.
        entry.unusual = entry.ambiguous
            || !plainExtra(header + CentralHeaderSize + nameSize, extraSize, &entry.modified);
        entry.name = QByteArray(header + CentralHeaderSize, nameSize);
        const auto found = byName.find(entry.name);
        // The index stays on the first record of a repeated name, so marking that one is enough
        // for read() to refuse the name. walk() does not look at this mark.
        if (found != byName.end())
            records[*found].ambiguous = true;
        else
            byName.insert(entry.name, records.size());
        records.append(std::move(entry));
        at += recordSize;
    }
    // Bytes left over mean that the entry count and the directory size disagree.
    if (at != directorySize)
        return false;
    m_records = std::move(records);
    m_byName = std::move(byName);
    m_directoryStart = directoryStart;
    return true;
}

// Succeeds only where the local header and the directory tell the same story. *dataStart may have
// been set even when the result is false. A null modified skips the check of the extra fields.
bool ZipDirectReader::localHeader(const Record& entry, qint64* dataStart, qint64* modified) const
{
    QByteArray localHolder;
    const char* local = bytesAt(entry.localOffset, LocalHeaderSize, &localHolder);
    if (!local || le32(local) != LocalHeaderSignature)
        return false;
    const quint16 flags = le16(local + 6);
    const quint32 localCrc = le32(local + 14);
    const qint64 localCompressed = le32(local + 18);
    const qint64 localSize = le32(local + 22);
    const qint64 nameSize = le16(local + 26);
    const qint64 extraSize = le16(local + 28);
    // The length flag must match because it decides below where the sizes and the checksum are
    // compared.
    if ((flags & UnreadableFlags) || (flags & LengthAtEnd) != (entry.flags & LengthAtEnd)
        || le16(local + 8) != entry.method || nameSize != entry.name.size())
        return false;
    QByteArray nameHolder;
    // Name and extra fields are fetched together. At offset 100, with a name of 9 and extra fields
    // of 28 bytes, the data starts at 100 + 30 + 9 + 28 = 167.
    const char* name = bytesAt(entry.localOffset + LocalHeaderSize, nameSize + extraSize, &nameHolder);
    if (!name || std::memcmp(name, entry.name.constData(), std::size_t(nameSize)) != 0)
        return false;
    if (modified && !plainExtra(name + nameSize, extraSize, modified))
        return false;
    *dataStart = entry.localOffset + LocalHeaderSize + nameSize + extraSize;
    const qint64 dataEnd = *dataStart + entry.compressedSize;
    // An entry's data may touch the directory but not run into it.
    if (dataEnd > m_directoryStart)
        return false;

    const auto agrees = [&entry](quint32 crc, qint64 compressed, qint64 bytes) {
        return crc == entry.crc && compressed == entry.compressedSize && bytes == entry.size;
    };
    if (!(flags & LengthAtEnd))
        return agrees(localCrc, localCompressed, localSize);
    // The local header leaves them empty or says the same; the data
    // descriptor (with or without its signature) has them. libarchive reads
    // ahead 24 bytes there.
    if ((localCrc != 0 && localCrc != entry.crc) || (localCompressed != 0 && localCompressed != entry.compressedSize)
        || (localSize != 0 && localSize != entry.size))
        return false;
    QByteArray descriptorHolder;
    // After the last entry these 24 bytes can reach into the directory. With the end record that
    // is at least 68 bytes long, so the range still fits.
    const char* descriptor = bytesAt(dataEnd, 24, &descriptorHolder);
    if (!descriptor)
        return false;
    if (le32(descriptor) == DescriptorSignature)
        descriptor += 4;
    return agrees(le32(descriptor), le32(descriptor + 4), le32(descriptor + 8));
}

// *data is replaced only after length and checksum have matched the directory; on false it keeps
// what it had.
bool ZipDirectReader::inflated(const Record& entry, qint64 dataStart, QByteArray* data) const
{
    const qint64 size = entry.size;
    if ((entry.flags & UnreadableFlags) || (entry.method != Stored && entry.method != Deflated))
        return false;
    // A declared size its data cannot unpack to takes no memory here.
    if (size > entry.compressedSize * MaxUnpackRatio)
        return false;
    QByteArray compressedHolder;
    const char* compressed = bytesAt(dataStart, entry.compressedSize, &compressedHolder);
    if (!compressed)
        return false;
    QByteArray bytes;
    if (entry.method == Stored) {
        if (entry.compressedSize != size)
            return false;
        bytes = QByteArray(compressed, size);
    } else {
        // Room for one longest match beyond the end keeps inflate in its
        // quick loop to the last byte; data that would fill any of it is
        // longer than declared.
        constexpr qint64 slack = 258;
        // For 1000 declared bytes, 1258 are allotted and exactly 258 must be left unused.
        bytes = QByteArray(size + slack, Qt::Uninitialized);
        z_stream stream {};
        // Negative window bits select raw deflate, without the zlib header and trailer that zip
        // entries do not have.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return false;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed));
        stream.avail_in = uInt(entry.compressedSize);
        stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
        stream.avail_out = uInt(size + slack);
        const int result = inflate(&stream, Z_FINISH);
        // All three must hold: the stream ended, no input was left over, and the output has the
        // declared length.
        const bool whole = result == Z_STREAM_END && stream.avail_in == 0 && stream.avail_out == uInt(slack);
        inflateEnd(&stream);
        if (!whole)
            return false;
        bytes.truncate(size);
    }
    if (crc32(0, bytes.constData(), bytes.size()) != entry.crc)
        return false;
    *data = std::move(bytes);
    return true;
}

bool ZipDirectReader::read(const QByteArray& rawName, qint64 size, QByteArray* data)
{
    const auto found = m_byName.constFind(rawName);
    if (found == m_byName.cend())
        return false;
    const Record& entry = m_records.at(*found);
    // Also declines an entry whose size is not the one the caller expects, and entries below
    // MinimumSize.
    if (entry.ambiguous || entry.size != size || size < MinimumSize)
        return false;
    qint64 dataStart = 0;
    // The time plays no part in reading the contents, so unknown extra fields do not stop this.
    return localHeader(entry, &dataStart, nullptr) && inflated(entry, dataStart, data);
}

// All or nothing: the first entry out of the plain shape ends the walk, with *entries untouched
// and nothing for readListed() to find.
bool ZipDirectReader::walk(QList<Listed>* entries)
{
    m_listed.clear();
    QList<Listed> listed;
    listed.reserve(m_records.size());
    QList<std::pair<qsizetype, qint64>> places;
    places.reserve(m_records.size());
    // Stateless, so a sequence cut off at the end of a name is an error instead of carrying over
    // into the next name.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Where the data of the entry before ends.
    qint64 previousEnd = 0;
    for (qsizetype index = 0; index < m_records.size(); ++index) {
        const Record& entry = m_records.at(index);
        // Entries must lie in directory order without overlapping; gaps between them are accepted.
        if (entry.unusual || (entry.flags & ~PlainFlags) || (entry.method != Stored && entry.method != Deflated)
            || entry.madeBy >> 8 != UnixHost || entry.localOffset < previousEnd || entry.name.isEmpty()
            || entry.name.contains('\0') || entry.name.startsWith("__MACOSX/") || entry.name.startsWith("._")
            || entry.name.contains("/._"))
            return false;
        Listed item;
        item.path = decoder.decode(entry.name);
        if (decoder.hasError())
            return false;
        // The upper half is a Unix mode only because the host was checked above. 0x81A40000 gives
        // 0100644, a regular file with permissions 0644.
        const quint32 mode = entry.externalAttributes >> 16;
        const bool slash = entry.name.endsWith('/');
        // Type and trailing slash must agree, and other types, such as symbolic links, fail the
        // walk.
        if ((mode & FileTypeBits) == RegularFile && !slash) {
            item.size = entry.size;
        } else if ((mode & FileTypeBits) == Directory && slash && entry.size == 0 && entry.compressedSize == 0) {
            item.isDirectory = true;
        } else {
            return false;
        }
        item.permissions = int(mode & 07777);

        qint64 dataStart = 0;
        // Stays -1 when the local header has no extended time.
        qint64 localModified = -1;
        if (!localHeader(entry, &dataStart, &localModified))
            return false;
        QByteArray timeHolder;
        // Looked at again because localHeader() passes on neither the flags nor the DOS time, and
        // both must equal the directory's here.
        const char* local = bytesAt(entry.localOffset, LocalHeaderSize, &timeHolder);
        if (!local || le16(local + 6) != entry.flags || le32(local + 10) != entry.dosTime)
            return false;
        // libarchive takes the local extended time over the directory's.
        if (localModified >= 0 && entry.modified >= 0 && localModified != entry.modified)
            return false;
        item.modified = localModified >= 0 ? localModified : entry.modified >= 0 ? entry.modified : dosTime(entry.dosTime);
        // Catches a DOS time that mktime() cannot convert, and dates before 1970.
        if (item.modified < 0)
            return false;
        previousEnd = dataStart + entry.compressedSize;
        if (entry.flags & LengthAtEnd) {
            QByteArray signatureHolder;
            const char* descriptor = bytesAt(previousEnd, 4, &signatureHolder);
            // Checksum and two sizes take 12 bytes, the optional signature 4 more. For data ending
            // at 217, the next entry may start from 229 or 233.
            previousEnd += descriptor && le32(descriptor) == DescriptorSignature ? 16 : 12;
        }
        listed.append(std::move(item));
        // Added in step with the list, so a position in *entries is also the index that
        // readListed() takes.
        places.append({ index, dataStart });
    }
    m_listed = std::move(places);
    *entries = std::move(listed);
    return true;
}

bool ZipDirectReader::readListed(qsizetype index, QByteArray* data) const
{
    if (index < 0 || index >= m_listed.size())
        return false;
    const auto& [record, dataStart] = m_listed.at(index);
    // The header was checked during the walk, so the noted start is used directly; length and
    // checksum are still verified.
    return inflated(m_records.at(record), dataStart, data);
}

} // namespace Orbel::Archive
