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

QUuid domUuid(QStringView text)
{
    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" as the writer writes it, or
    // within braces; hex digits of either case.
    constexpr qsizetype plainLength = 36;
    const bool braced = text.size() == plainLength + 2 && text.front() == u'{' && text.back() == u'}';
    if (text.size() != plainLength && !braced)
        return QUuid::fromString(text);
    const QStringView digits = braced ? text.mid(1, plainLength) : text;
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
    const QChar* const chars = digits.data();
    if (chars[8] != u'-' || chars[13] != u'-' || chars[18] != u'-' || chars[23] != u'-')
        return QUuid::fromString(text);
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
        return QUuid::fromString(text);
    return QUuid(uint(bytes[0]) << 24 | uint(bytes[1]) << 16 | uint(bytes[2]) << 8 | uint(bytes[3]),
                 ushort(bytes[4] << 8 | bytes[5]), ushort(bytes[6] << 8 | bytes[7]), bytes[8], bytes[9], bytes[10],
                 bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

QList<QUuid> domUuidList(QStringView text)
{
    QList<QUuid> ids;
    for (const QStringView part : text.tokenize(u',', Qt::SkipEmptyParts))
        ids.append(domUuid(part));
    return ids;
}

QList<QList<QUuid>> domUuidListList(QStringView text)
{
    QList<QList<QUuid>> lists;
    for (const QStringView part : text.split(u';'))
        lists.append(domUuidList(part));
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
