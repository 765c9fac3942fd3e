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
    uchar bytes[16];
    int byte = 0;
    for (qsizetype at = 0; at < plainLength;) {
        if (at == 8 || at == 13 || at == 18 || at == 23) {
            if (digits[at] != u'-')
                return QUuid::fromString(text);
            ++at;
            continue;
        }
        const int high = digit(digits[at].unicode());
        const int low = digit(digits[at + 1].unicode());
        if (high < 0 || low < 0)
            return QUuid::fromString(text);
        bytes[byte++] = uchar(high << 4 | low);
        at += 2;
    }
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
