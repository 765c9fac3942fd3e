#pragma once

#include <QDateTime>
#include <QDomNode>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUuid>

namespace Orbel::Document {

// One attribute of an element: its name and value.
struct DomAttribute
{
    QString name;
    QString value;
};

// The attributes of an element in the order QDomNamedNodeMap::item() gives
// them. item(i) walks the attribute hash from its start on every call, so a
// loop over it costs the hash's size for every attribute; several readers of
// one element (the node tree reader, then each class's readDom) would each
// pay it again. While a DomAttributeReuse lives on this thread, the list of
// the element last asked for is kept and handed out again as long as it is
// asked for the same element with the same number of attributes. An element
// that a reader builds as it parses comes in the order of the text (see
// NodeTreeReader::ChildSource).
QList<DomAttribute> domAttributes(const QDomNode& element);

// A stored date (UIUtil::stringToDateTime). Making a local date applies the
// time zone's rules, the costliest part of reading a node; the nodes of one
// file mostly carry the same few dates (a node's three are often one). While
// a DomAttributeReuse lives, the last text and its date are kept.
QDateTime domDateTime(const QString& text);

// A stored id, as UIUtil::stringToUuid reads it. The form the writer writes
// (with or without braces) is read here directly: QUuid first copies the
// text into Latin-1, which cost more than the rest of a link's neighbour
// list. Any other text goes to QUuid.
QUuid domUuid(QStringView text);
// A stored list of ids, as UIUtil::stringToUuidList reads it: the parts
// between commas, empty ones skipped, each read as domUuid reads it.
QList<QUuid> domUuidList(QStringView text);
// A stored list of such lists, as UIUtil::stringToUuidListList reads it:
// one list per part between semicolons, empty ones kept.
QList<QList<QUuid>> domUuidListList(QStringView text);

// Whether an attribute's name is the key, an ASCII literal. The readers
// hold each name against dozens of keys; this one stays inline, refuses a
// name of another length at once and most others at the first character.
template <qsizetype N>
Q_ALWAYS_INLINE bool isAttribute(const QString& name, const char (&key)[N])
{
    if (name.size() != N - 1)
        return false;
    const QChar* const text = name.constData();
    for (qsizetype i = 0; i < N - 1; ++i) {
        if (text[i].unicode() != char16_t(static_cast<unsigned char>(key[i])))
            return false;
    }
    return true;
}

// Whether the element's tag name in lower case (QString::toLower()) is the
// key, a lower-case ASCII literal. A tag of ASCII alone, as every tag the
// writer writes, is compared letter by letter without making the
// lower-case copy; any other is lowered first, as toLower() folds it.
template <qsizetype N>
inline bool isLowerTag(const QString& tag, const char (&key)[N])
{
    if (tag.size() == N - 1) {
        const QChar* const text = tag.constData();
        bool ascii = true;
        bool same = true;
        for (qsizetype i = 0; i < N - 1 && ascii; ++i) {
            char16_t c = text[i].unicode();
            ascii = c < 0x80;
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + (u'a' - u'A'));
            same = same && c == char16_t(static_cast<unsigned char>(key[i]));
        }
        if (ascii)
            return same;
    } else {
        // Lowering keeps an ASCII tag's length.
        bool ascii = true;
        for (const QChar c : tag)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            return false;
    }
    return tag.toLower() == QLatin1String(key, N - 1);
}

// Lets domAttributes() and domDateTime() keep their last answer. For
// readers that do not change the elements they read, within one read (the
// time zone does not change under it); what is kept goes with the last
// scope.
class DomAttributeReuse
{
public:
    DomAttributeReuse();
    ~DomAttributeReuse();
    DomAttributeReuse(const DomAttributeReuse&) = delete;
    DomAttributeReuse& operator=(const DomAttributeReuse&) = delete;
};

} // namespace Orbel::Document
