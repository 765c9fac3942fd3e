#include "model/node/domattributes.h"

#include "core/uiutil/valuetext.h"
#include "model/node/nodetreereader.h"

#include <QDomAttr>
#include <QDomNamedNodeMap>
#include <QVarLengthArray>
#include <QtEndian>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Orbel::Document {

namespace {

struct KeptAttributes
{
    QDomNode element;
    int count = -1;
    QList<DomAttribute> attributes;
    QString dateText;
    QDateTime date;
    bool hasDate = false;
};

thread_local int reuseDepth = 0;
thread_local KeptAttributes* kept = nullptr;

QList<DomAttribute> readAttributes(const QDomNamedNodeMap& map)
{
    QList<DomAttribute> attributes;
    const int count = map.count();
    attributes.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QDomAttr attribute = map.item(i).toAttr();
        attributes.append(DomAttribute{ attribute.name(), attribute.value() });
    }
    return attributes;
}

} // namespace

QList<DomAttribute> domAttributes(const QDomNode& element)
{
    // An element parsed as it is read comes with its attributes in a list.
    if (const NodeTreeReader::ChildSource* source = NodeTreeReader::childSource()) {
        QList<DomAttribute> given;
        if (source->attributesOf(element, &given))
            return given;
    }
    const QDomNamedNodeMap map = element.attributes();
    if (reuseDepth <= 0 || !kept)
        return readAttributes(map);
    if (kept->element.isNull() || kept->element != element || kept->count != map.count()) {
        kept->element = element;
        kept->count = map.count();
        kept->attributes = readAttributes(map);
    }
    return kept->attributes;
}

QDateTime domDateTime(const QString& text)
{
    if (reuseDepth <= 0 || !kept)
        return UIUtil::stringToDateTime(text);
    if (!kept->hasDate || kept->dateText != text) {
        kept->date = UIUtil::stringToDateTime(text);
        kept->dateText = text;
        kept->hasDate = true;
    }
    return kept->date;
}

namespace {

constexpr qsizetype plainUuidLength = 36;

#ifdef __SSE2__
// The characters as bytes, one that is none (above U+00FF) as 0 or 0xFF,
// which are no digit and no dash.
inline __m128i bytesOf(const QChar* chars)
{
    return _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chars)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + 8)));
}

// A bit for each byte that is a hex digit of either case; a byte of 0x80 or
// above is negative in the signed comparisons and none.
inline unsigned hexDigitBits(__m128i bytes)
{
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    const __m128i small = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(small, _mm_set1_epi8('a' - 1)),
                                         _mm_cmplt_epi8(small, _mm_set1_epi8('f' + 1)));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(digit, letter)));
}

// The value of each hex digit byte: its low four bits, and nine more for a
// letter (bit 6 set).
inline __m128i digitValues(__m128i bytes)
{
    const __m128i letters = _mm_and_si128(_mm_srli_epi16(bytes, 6), _mm_set1_epi8(1));
    return _mm_add_epi8(_mm_and_si128(bytes, _mm_set1_epi8(0x0F)), _mm_mullo_epi16(letters, _mm_set1_epi16(9)));
}
#endif

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" with hex digits of either case,
// exactly 36 characters; false for anything else.
bool readPlainUuid(const QChar* chars, QUuid* id)
{
#ifdef __SSE2__
    // The 36 characters as bytes in three blocks: 0 to 15, 16 to 31, and
    // 28 to 35 (twice).
    const __m128i first = bytesOf(chars);
    const __m128i second = bytesOf(chars + 16);
    const __m128i lastEight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + 28));
    const __m128i last = _mm_packus_epi16(lastEight, lastEight);
    // Digits everywhere but at the dashes (8 and 13, then 18 and 23).
    constexpr unsigned firstDashes = 1u << 8 | 1u << 13;
    constexpr unsigned secondDashes = 1u << (18 - 16) | 1u << (23 - 16);
    const __m128i dash = _mm_set1_epi8('-');
    if (hexDigitBits(first) != (0xFFFFu & ~firstDashes) || hexDigitBits(second) != (0xFFFFu & ~secondDashes)
        || (hexDigitBits(last) & 0xFFu) != 0xFFu
        || (unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(first, dash))) & firstDashes) != firstDashes
        || (unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(second, dash))) & secondDashes) != secondDashes)
        return false;
    // The digits' values by character: 0 to 31, then 28 to 35 at 32 on.
    alignas(16) uchar values[48];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), digitValues(first));
    _mm_store_si128(reinterpret_cast<__m128i*>(values + 16), digitValues(second));
    _mm_store_si128(reinterpret_cast<__m128i*>(values + 32), digitValues(last));
    // Four bytes from eight digit values, the first digit highest.
    const auto fourBytes = [&values](int at) {
        quint64 word = 0;
        std::memcpy(&word, values + at, sizeof word);
        // Each pair of digits into its 16 bits' low byte, then the four
        // bytes together, first in the lowest.
        word = (word & 0x000F000F000F000FULL) << 4 | (word >> 8 & 0x000F000F000F000FULL);
        word = (word | word >> 8) & 0x0000FFFF0000FFFFULL;
        word |= word >> 16;
        return qbswap(quint32(word));
    };
    const quint32 timeLow = fourBytes(0);
    const quint32 timeMid = fourBytes(9) >> 16;
    const quint32 timeHigh = fourBytes(14) >> 16;
    const quint32 sequence = fourBytes(19) >> 16;
    const quint32 nodeHigh = fourBytes(24);
    const quint32 nodeLow = fourBytes(32 + 4) >> 16;
    *id = QUuid(timeLow, ushort(timeMid), ushort(timeHigh), uchar(sequence >> 8), uchar(sequence), uchar(nodeHigh >> 24),
                uchar(nodeHigh >> 16), uchar(nodeHigh >> 8), uchar(nodeHigh), uchar(nodeLow >> 8), uchar(nodeLow));
    return true;
#else
    // Hex digits by table: an id is 32 of them, and a large file holds
    // several ids per node.
    struct HexDigits
    {
        signed char value[128] = {};
        constexpr HexDigits()
        {
            for (int c = 0; c < 128; ++c)
                value[c] = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        }
    };
    static constexpr HexDigits hex;
    const auto digit = [](char16_t c) { return c < 128 ? int(hex.value[c]) : -1; };
    if (chars[8] != u'-' || chars[13] != u'-' || chars[18] != u'-' || chars[23] != u'-')
        return false;
    // Where each byte's two digits begin, around the dashes.
    static constexpr qsizetype digitPairs[16] = { 0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34 };
    uchar bytes[16];
    // A digit that is none is -1, which marks every bit.
    int faults = 0;
    for (int byte = 0; byte < 16; ++byte) {
        const int high = digit(chars[digitPairs[byte]].unicode());
        const int low = digit(chars[digitPairs[byte] + 1].unicode());
        faults |= high | low;
        bytes[byte] = uchar(unsigned(high) << 4 | unsigned(low));
    }
    if (faults < 0)
        return false;
    *id = QUuid(uint(bytes[0]) << 24 | uint(bytes[1]) << 16 | uint(bytes[2]) << 8 | uint(bytes[3]),
                ushort(bytes[4] << 8 | bytes[5]), ushort(bytes[6] << 8 | bytes[7]), bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return true;
#endif
}

// Appends the ids between the commas of the text, empty parts skipped.
void appendUuids(QStringView text, QList<QUuid>* ids)
{
    const QChar* const chars = text.data();
    const qsizetype size = text.size();
    qsizetype from = 0;
    while (from < size) {
        // The writer's form: a plain id, then a comma or the end. A part
        // read that way holds no comma (a comma is no hex digit or dash).
        QUuid id;
        const qsizetype end = from + plainUuidLength;
        if (end <= size && (end == size || chars[end] == u',') && readPlainUuid(chars + from, &id)) {
            ids->append(id);
            from = end + 1;
            continue;
        }
        qsizetype comma = text.indexOf(u',', from);
        if (comma < 0)
            comma = size;
        if (comma > from)
            ids->append(domUuid(text.sliced(from, comma - from)));
        from = comma + 1;
    }
}

} // namespace

QUuid domUuid(QStringView text)
{
    // As the writer writes it, or within braces; anything else goes to
    // QUuid.
    const bool braced = text.size() == plainUuidLength + 2 && text.front() == u'{' && text.back() == u'}';
    QUuid id;
    if ((text.size() == plainUuidLength || braced) && readPlainUuid(text.data() + (braced ? 1 : 0), &id))
        return id;
    return QUuid::fromString(text);
}

QList<QUuid> domUuidList(QStringView text)
{
    QList<QUuid> ids;
    // Room for the ids of the writer's form, an id and a comma each.
    if (!text.isEmpty())
        ids.reserve(text.size() / (plainUuidLength + 1) + 1);
    appendUuids(text, &ids);
    return ids;
}

QList<QList<QUuid>> domUuidListList(QStringView text)
{
    // Where each layer's part ends, found once, so that the lists get their
    // room at once.
    QVarLengthArray<qsizetype, 8> ends;
    for (qsizetype at = text.indexOf(u';'); at >= 0; at = text.indexOf(u';', at + 1))
        ends.append(at);
    ends.append(text.size());
    QList<QList<QUuid>> lists;
    lists.reserve(ends.size());
    QStringView previous;
    qsizetype from = 0;
    for (const qsizetype end : ends) {
        const QStringView part = text.sliced(from, end - from);
        // Layers that show the same links hold the same ids: read once and
        // shared, as a copy would be.
        if (!lists.isEmpty() && part == previous)
            lists.append(lists.constLast());
        else
            lists.append(domUuidList(part));
        previous = part;
        from = end + 1;
    }
    return lists;
}

DomAttributeReuse::DomAttributeReuse()
{
    if (reuseDepth++ == 0)
        kept = new KeptAttributes;
}

DomAttributeReuse::~DomAttributeReuse()
{
    if (--reuseDepth == 0) {
        delete kept;
        kept = nullptr;
    }
}

} // namespace Orbel::Document
