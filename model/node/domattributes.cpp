#include "model/node/domattributes.h"

#include "core/uiutil/valuetext.h"
#include "model/node/nodetreereader.h"

#include <QDomAttr>
#include <QDomNamedNodeMap>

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

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" with hex digits of either case,
// exactly 36 characters; false for anything else.
bool readPlainUuid(const QChar* chars, QUuid* id)
{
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
    static constexpr qsizetype pairs[16] = { 0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34 };
    uchar bytes[16];
    // A digit that is none is -1, which marks every bit.
    int faults = 0;
    for (int byte = 0; byte < 16; ++byte) {
        const int high = digit(chars[pairs[byte]].unicode());
        const int low = digit(chars[pairs[byte] + 1].unicode());
        faults |= high | low;
        bytes[byte] = uchar(unsigned(high) << 4 | unsigned(low));
    }
    if (faults < 0)
        return false;
    *id = QUuid(uint(bytes[0]) << 24 | uint(bytes[1]) << 16 | uint(bytes[2]) << 8 | uint(bytes[3]),
                ushort(bytes[4] << 8 | bytes[5]), ushort(bytes[6] << 8 | bytes[7]), bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return true;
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
    QList<QList<QUuid>> lists;
    qsizetype from = 0;
    for (;;) {
        qsizetype end = text.indexOf(u';', from);
        if (end < 0)
            end = text.size();
        lists.append(domUuidList(text.sliced(from, end - from)));
        if (end == text.size())
            return lists;
        from = end + 1;
    }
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
