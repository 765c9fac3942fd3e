#include "format/xmlsplitmerge.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/inflate.h"
#include "core/util/versionid.h"

#include <QDomDocument>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QLoggingCategory>
#include <QMultiHash>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcSplitMerge, "orbel.format")

namespace Orbel::UIUtil {

namespace {

using DocumentPart = XMLSplitMerge::DocumentPart;
using DocumentPartMap = XMLSplitMerge::DocumentPartMap;
using PartAttributes = XMLSplitMerge::PartAttributes;

const QString compressedSuffix = QStringLiteral("-compressed");
const QString placeholderTag = QStringLiteral("PlaceHolder");
const QString partAttribute = QStringLiteral("documentpart");
const QString mimetypeAttribute = QStringLiteral("mimetype");
const QString encodingAttribute = QStringLiteral("encoding");
const QString xmlMimeType = QStringLiteral("application/xml");
const QString utf8Encoding = QStringLiteral("utf-8");
const QString rawEncoding = QStringLiteral("raw");

const QStringList imageTags = { QStringLiteral("ImagePNGImageZ64"), QStringLiteral("PreviewPNGImageZ64"),
                                QStringLiteral("PNGImageZ64"), QStringLiteral("JPEGImageZ64") };

// Parts nest two deep in what the split writes (a table inside a node part);
// anything far deeper, or far more replacements than a document has pieces,
// comes from a damaged or hostile part set.
constexpr int maxPartNesting = 32;
constexpr int maxPlaceholderReplacements = 100000;
// All payloads a merge takes from its parts together (a part may be named
// more than once).
constexpr qint64 maxMergedSize = qint64(512) * 1024 * 1024;

// Part names become zip entry names and cloud file names; an id from the
// file must not make one that climbs out of a folder or means anything else
// to another tool.
QString safeNameText(const QString& text)
{
    QString safe = text;
    for (QChar& c : safe) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
            || u == '.' || u == '{' || u == '}' || u == '-';
        if (!allowed)
            c = QLatin1Char('_');
    }
    return safe;
}

QString uniqueName(const QString& name, const DocumentPartMap& parts)
{
    if (!parts.contains(name))
        return name;
    for (int number = 0;; ++number) {
        const QString candidate = name + QStringLiteral("_%1").arg(number);
        if (!parts.contains(candidate))
            return candidate;
    }
}

bool sameContent(const DocumentPart& a, const DocumentPart& b)
{
    return a.data == b.data && a.mimetype == b.mimetype && a.encoding == b.encoding;
}

bool hasImageSignature(const QByteArray& bytes, const QString& format)
{
    if (format == QLatin1String("PNG"))
        return bytes.startsWith("\x89PNG\r\n\x1a\n");
    return bytes.startsWith("\xff\xd8\xff");
}

// The split's store of parts: finds identical parts through an index by
// content hash instead of comparing with every part for every payload.
class PartStore
{
public:
    explicit PartStore(DocumentPartMap& parts)
        : m_parts(parts)
    {
        for (auto it = parts.cbegin(); it != parts.cend(); ++it)
            m_index.insert(qHash(it->data), it.key());
    }

    QString identical(const DocumentPart& candidate) const
    {
        QString best;
        for (auto it = m_index.constFind(qHash(candidate.data)); it != m_index.cend() && it.key() == qHash(candidate.data);
             ++it) {
            const auto part = m_parts.constFind(it.value());
            if (part != m_parts.cend() && sameContent(*part, candidate) && (best.isNull() || it.value() < best))
                best = it.value();
        }
        return best;
    }

    // Stores the part under its name or the first free numbered one.
    QString insert(DocumentPart part)
    {
        part.name = uniqueName(part.name, m_parts);
        m_index.insert(qHash(part.data), part.name);
        m_parts.insert(part.name, part);
        return part.name;
    }

    DocumentPartMap& parts() { return m_parts; }

private:
    DocumentPartMap& m_parts;
    QMultiHash<size_t, QString> m_index;
};

PartAttributes storePayload(const QByteArray& payload, int maxPartSize, bool compress, const QString& pattern,
                            const QString& mimetype, const QString& encoding,
                            const std::function<QString(const DocumentPart&)>& findIdentical,
                            const std::function<QString(const DocumentPart&)>& insert)
{
    const QByteArray data = compress ? qCompress(payload, -1) : payload;
    QString names = pattern;
    names.remove(QLatin1Char(';'));
    const QString suffix = compress ? compressedSuffix : QString();
    const QList<QPair<qint32, qint32>> ranges = XMLSplitMerge::chunkRanges(data, maxPartSize);

    auto store = [&](const DocumentPart& candidate) {
        const QString existing = findIdentical(candidate);
        return existing.isEmpty() ? insert(candidate) : existing;
    };

    if (ranges.size() == 1) {
        const DocumentPart candidate { names.arg(0), mimetype + suffix, encoding, data };
        return { store(candidate), encoding, mimetype + suffix };
    }
    const QString chunkType = QStringLiteral("application/octet-stream") + suffix;
    QStringList chunkNames;
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        const DocumentPart candidate { names.arg(i), chunkType, rawEncoding,
                                       data.mid(ranges.at(i).first, ranges.at(i).second) };
        // A list names each part once (the merge refuses repeats), so equal
        // chunks of one payload are stored apart.
        const QString existing = findIdentical(candidate);
        chunkNames.append(existing.isEmpty() || chunkNames.contains(existing) ? insert(candidate) : existing);
    }
    return { chunkNames.join(QLatin1Char(';')), rawEncoding, chunkType };
}

// Text as the DOM writer escapes it: in attribute values also quotes and
// the white space that attribute reading would turn into spaces.
void appendDomEscaped(QString* out, QStringView text, bool attribute)
{
    qsizetype copied = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        QLatin1String replacement;
        switch (text[i].unicode()) {
        case u'<': replacement = QLatin1String("&lt;"); break;
        case u'&': replacement = QLatin1String("&amp;"); break;
        case u'"':
            if (attribute)
                replacement = QLatin1String("&quot;");
            break;
        case u'>':
            if (i >= 2 && text[i - 1] == u']' && text[i - 2] == u']')
                replacement = QLatin1String("&gt;");
            break;
        case u'\r': replacement = QLatin1String("&#xd;"); break;
        case u'\n':
            if (attribute)
                replacement = QLatin1String("&#xa;");
            break;
        case u'\t':
            if (attribute)
                replacement = QLatin1String("&#x9;");
            break;
        default: break;
        }
        if (replacement.size() == 0)
            continue;
        out->append(text.mid(copied, i - copied));
        out->append(replacement);
        copied = i + 1;
    }
    out->append(text.mid(copied));
}

// The nodes of an XML text as a flat list in document order: element
// names, attributes and texts as spans of one string (or of the decoded text
// itself), each element with its parent and the end of its subtree. The
// DOM reader's view: white space alone is no text, CDATA always is.
class XmlNodes
{
public:
    // Text in the kept strings, or in the decoded source of a quick reading.
    struct Span
    {
        qsizetype offset = 0;
        qsizetype size = 0;
        bool source = false;
    };
    enum Kind : quint8 { ElementKind, TextKind, CDataKind, CommentKind, InstructionKind, EntityKind };
    struct Item
    {
        Kind kind;
        Span name;
        Span text;
        qint32 parent = -1;
        // Elements: one past their last descendant.
        qint32 end = 0;
        qint32 firstAttribute = 0;
        qint32 attributeCount = 0;
        // Elements of a quick reading: where the start tag begins and ends,
        // where the end tag begins (the end of the start tag for an
        // empty-element tag) and where the element ends, in the source.
        qsizetype tagStart = 0;
        qsizetype tagEnd = 0;
        qsizetype closeStart = 0;
        qsizetype closeEnd = 0;
    };
    struct Attribute
    {
        Span name;
        Span value;
    };

    // Reads the text quickly when it is a UTF-8 text of the common form;
    // false, with nothing kept, otherwise.
    bool scan(const QByteArray& xml);
    // False with the reader's message and place when the text is not XML.
    bool read(const QByteArray& xml, QString* error);
    // Forgets what a reading recorded.
    void clear()
    {
        m_source.clear();
        m_strings.clear();
        m_items.clear();
        m_attributes.clear();
    }

    Span keep(QStringView text)
    {
        const Span span { m_strings.size(), text.size() };
        m_strings.append(text);
        return span;
    }
    QStringView view(const Span& span) const
    {
        return QStringView(span.source ? m_source : m_strings).mid(span.offset, span.size);
    }
    QStringView attribute(const Item& element, QStringView name, bool* found = nullptr) const
    {
        for (qint32 a = element.firstAttribute; a < element.firstAttribute + element.attributeCount; ++a) {
            if (view(m_attributes.at(a).name) == name) {
                if (found)
                    *found = true;
                return view(m_attributes.at(a).value);
            }
        }
        if (found)
            *found = false;
        return {};
    }

    QString m_source;
    QString m_strings;
    std::vector<Item> m_items;
    std::vector<Attribute> m_attributes;
};

// The split proper: one pass of the XML reader over the text records its
// nodes in a flat list (element names, attributes and texts in one string,
// in the text's order); the cuts are made on that list and each part is
// written in the DOM writer's form. Attributes keep the text's order, so
// the same text always gives the same bytes.
class Splitter
{
public:
    Splitter(DocumentPartMap& parts, int maxPartSize, bool compress)
        : m_store(parts)
        , m_maxPartSize(maxPartSize)
        , m_compress(compress)
    {
    }

    XmlNodes& nodes() { return m_nodes; }
    bool run(QString* error);

private:
    using Span = XmlNodes::Span;
    using Item = XmlNodes::Item;
    using Attribute = XmlNodes::Attribute;
    using enum XmlNodes::Kind;
    // What a cut or a stored payload changed on an element.
    struct Change
    {
        bool placeholder = false;
        QString nameAttribute;
        QString nameValue;
        PartAttributes part;
    };

    QStringView view(const Span& span) const { return m_nodes.view(span); }
    QStringView nameOf(qint32 item) const { return view(m_nodes.m_items.at(item).name); }
    bool isElement(qint32 item) const { return m_nodes.m_items.at(item).kind == ElementKind; }
    bool isText(qint32 item) const
    {
        return m_nodes.m_items.at(item).kind == TextKind || m_nodes.m_items.at(item).kind == CDataKind;
    }
    qint32 after(qint32 item) const { return isElement(item) ? m_nodes.m_items.at(item).end : item + 1; }
    QStringView attribute(qint32 element, QStringView name) const
    {
        const Item& item = m_nodes.m_items.at(element);
        for (qint32 a = item.firstAttribute; a < item.firstAttribute + item.attributeCount; ++a) {
            if (view(m_nodes.m_attributes.at(a).name) == name)
                return view(m_nodes.m_attributes.at(a).value);
        }
        return {};
    }
    bool hasAttribute(qint32 element, QStringView name) const
    {
        const Item& item = m_nodes.m_items.at(element);
        for (qint32 a = item.firstAttribute; a < item.firstAttribute + item.attributeCount; ++a) {
            if (view(m_nodes.m_attributes.at(a).name) == name)
                return true;
        }
        return false;
    }
    // The first child after the changes; -1 when none.
    qint32 firstChild(qint32 element) const
    {
        const qint32 end = m_nodes.m_items.at(element).end;
        qint32 child = element + 1;
        const auto change = m_changes.constFind(element);
        if (change != m_changes.cend() && !change->placeholder && child < end)
            child = after(child);
        return child < end ? child : -1;
    }
    bool firstChildIsCData(qint32 element) const
    {
        const qint32 child = firstChild(element);
        return child >= 0 && m_nodes.m_items.at(child).kind == CDataKind;
    }
    // Whether the element is still in the document: neither it nor an
    // ancestor was cut out.
    bool inDocument(qint32 element) const
    {
        for (qint32 e = element; e >= 0; e = m_nodes.m_items.at(e).parent) {
            const auto change = m_changes.constFind(e);
            if (change != m_changes.cend() && change->placeholder)
                return false;
        }
        return true;
    }
    QList<qint32> elements(const QString& tag) const
    {
        QList<qint32> kept;
        for (const qint32 element : m_elements.value(tag)) {
            if (inDocument(element))
                kept.append(element);
        }
        return kept;
    }

    PartAttributes store(const QByteArray& payload, const QString& pattern, const QString& mimetype,
                         const QString& encoding)
    {
        return storePayload(
            payload, m_maxPartSize, m_compress, pattern, mimetype, encoding,
            [this](const DocumentPart& candidate) { return m_store.identical(candidate); },
            [this](const DocumentPart& part) { return m_store.insert(part); });
    }

    void cutIntoPart(qint32 element, const QString& nameAttribute, const QString& nameValue, const QString& pattern)
    {
        QString text;
        writeElement(element, 0, &text);
        const PartAttributes part = store(text.toUtf8(), pattern, xmlMimeType, utf8Encoding);
        m_changes.insert(element, Change { true, nameAttribute, nameValue, part });
    }
    void setPayloadPart(qint32 element, const PartAttributes& part)
    {
        m_changes.insert(element, Change { false, {}, {}, part });
    }
    qint32 ownerOf(qint32 element) const
    {
        const qint32 parent = m_nodes.m_items.at(element).parent;
        if (parent >= 0 && hasAttribute(parent, u"id"))
            return parent;
        return parent >= 0 ? m_nodes.m_items.at(parent).parent : -1;
    }

    void topLevelPass();
    void richTextPass();
    void tablePass();
    bool payloadPass(const QString& tag, QString* error);
    bool nodePass(QString* error);

    // The element and its subtree as the DOM writes them with an indent of
    // one, at the given depth, alone among its siblings.
    void writeElement(qint32 element, int depth, QString* out) const;
    // Writes the start tag; true when children follow.
    bool writeStartTag(qint32 element, int depth, bool previousIsText, bool nextIsText, QString* out) const;
    void writeLeaf(qint32 item, int depth, bool previousIsText, bool nextIsText, QString* out) const;

    PartStore m_store;
    XmlNodes m_nodes;
    QHash<qint32, Change> m_changes;
    QHash<QString, QList<qint32>> m_elements;
    qint32 m_root = -1;
    int m_roots = 0;
    int m_maxPartSize;
    bool m_compress;
};

const QStringList splitTags = QStringList { QStringLiteral("DocumentSettings"), QStringLiteral("UndoStack"),
                                            QStringLiteral("Preview"),          QStringLiteral("RTFText"),
                                            QStringLiteral("RTFTip"),           QStringLiteral("SpreadSheet"),
                                            QStringLiteral("SVGX64"),           QStringLiteral("BlobZ64"),
                                            QStringLiteral("Node") }
    + imageTags;

bool isNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(char16_t c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Characters the quick reading leaves to the XML reader: controls (and the
// carriage return, which line-end handling changes), and the two
// non-characters.
bool isPlainChar(char16_t c)
{
    return c >= 0x20 ? c < 0xfffe : (c == u'\t' || c == u'\n');
}

// The quick reading of the common case, a UTF-8 text as the native writer
// writes it: ASCII names, the predefined entities and character references,
// CDATA sections, no document type, comments or instructions. It records
// what the XML reader would and gives up on anything else (or on any fault),
// and the XML reader then reads the text instead.
bool XmlNodes::scan(const QByteArray& xml)
{
    static const QByteArray declarations[] = { QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                                               QByteArrayLiteral("<?xml version=\"1.0\"?>") };
    qsizetype start = 0;
    for (const QByteArray& declaration : declarations) {
        if (xml.startsWith(declaration)) {
            start = declaration.size();
            break;
        }
    }
    if (start == 0 && xml.startsWith("<?"))
        return false;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    m_source = decoder.decode(QByteArrayView(xml).sliced(start));
    if (decoder.hasError())
        return false;
    const QChar* const data = m_source.constData();
    const qsizetype size = m_source.size();
    qsizetype at = 0;
    std::vector<qint32> open;
    bool rootSeen = false;

    const auto sourceSpan = [](qsizetype from, qsizetype to) { return Span { from, to - from, true }; };
    const auto skipSpace = [&] {
        while (at < size && isSpace(data[at].unicode()))
            ++at;
    };
    const auto name = [&](Span* span) {
        const qsizetype from = at;
        if (at >= size || !isNameStart(data[at].unicode()))
            return false;
        while (at < size && isNameChar(data[at].unicode()))
            ++at;
        *span = sourceSpan(from, at);
        return true;
    };
    // An entity or character reference at "&": its character appended.
    const auto reference = [&](QString* out) {
        // Looked for nearby only: a text of many "&" must not cost the square.
        const qsizetype found = QStringView(m_source).mid(at, 12).indexOf(QLatin1Char(';'));
        if (found < 0)
            return false;
        const qsizetype semicolon = at + found;
        const QStringView ref = QStringView(m_source).mid(at + 1, semicolon - at - 1);
        at = semicolon + 1;
        if (ref == u"lt")
            out->append(QLatin1Char('<'));
        else if (ref == u"gt")
            out->append(QLatin1Char('>'));
        else if (ref == u"amp")
            out->append(QLatin1Char('&'));
        else if (ref == u"quot")
            out->append(QLatin1Char('"'));
        else if (ref == u"apos")
            out->append(QLatin1Char('\''));
        else if (ref.startsWith(u'#')) {
            const bool hex = ref.startsWith(u"#x");
            const QStringView digits = ref.mid(hex ? 2 : 1);
            uint code = 0;
            for (const QChar digit : digits) {
                const char16_t d = digit.unicode();
                if (d >= u'0' && d <= u'9')
                    code = code * (hex ? 16 : 10) + (d - u'0');
                else if (hex && d >= u'a' && d <= u'f')
                    code = code * 16 + (d - u'a' + 10);
                else if (hex && d >= u'A' && d <= u'F')
                    code = code * 16 + (d - u'A' + 10);
                else
                    return false;
            }
            // Plain characters of the basic plane, and tab, line feed and
            // carriage return, which references keep as they are (at most
            // ten digits reach here, so the sum stays in range).
            if (digits.isEmpty() || code >= 0xd800 || (code < 0x20 && code != 0x9 && code != 0xa && code != 0xd))
                return false;
            out->append(QChar(char16_t(code)));
        } else {
            return false;
        }
        return true;
    };

    skipSpace();
    while (at < size) {
        if (open.empty()) {
            // Only white space after the root.
            if (rootSeen)
                return false;
            if (data[at] != u'<')
                return false;
        }
        if (data[at] == u'<') {
            if (at + 1 >= size)
                return false;
            const char16_t next = data[at + 1].unicode();
            if (next == u'/') {
                const qsizetype closeStart = at;
                at += 2;
                Span endName;
                if (open.empty() || !name(&endName) || view(endName) != view(m_items[open.back()].name))
                    return false;
                skipSpace();
                if (at >= size || data[at] != u'>')
                    return false;
                ++at;
                Item& closed = m_items[open.back()];
                closed.end = qint32(m_items.size());
                closed.closeStart = closeStart;
                closed.closeEnd = at;
                open.pop_back();
                if (open.empty())
                    skipSpace();
                continue;
            }
            if (next == u'!') {
                if (open.empty() || !QStringView(m_source).mid(at, 9).startsWith(u"<![CDATA["))
                    return false;
                const qsizetype from = at + 9;
                const qsizetype to = m_source.indexOf(QLatin1String("]]>"), from);
                if (to < 0)
                    return false;
                for (qsizetype i = from; i < to; ++i) {
                    if (!isPlainChar(data[i].unicode()))
                        return false;
                }
                Item item { CDataKind, {}, sourceSpan(from, to) };
                item.parent = open.back();
                m_items.push_back(item);
                at = to + 3;
                continue;
            }
            // A start tag.
            Item item { ElementKind, {}, {} };
            item.tagStart = at;
            ++at;
            if (!name(&item.name))
                return false;
            item.parent = open.empty() ? -1 : open.back();
            item.firstAttribute = qint32(m_attributes.size());
            bool empty = false;
            for (;;) {
                const qsizetype before = at;
                skipSpace();
                if (at >= size)
                    return false;
                if (data[at] == u'>') {
                    ++at;
                    break;
                }
                if (data[at] == u'/') {
                    if (at + 1 >= size || data[at + 1] != u'>')
                        return false;
                    at += 2;
                    empty = true;
                    break;
                }
                Attribute attribute;
                if (at == before || !name(&attribute.name))
                    return false;
                skipSpace();
                if (at >= size || data[at] != u'=')
                    return false;
                ++at;
                skipSpace();
                if (at >= size || (data[at] != u'"' && data[at] != u'\''))
                    return false;
                const QChar quote = data[at++];
                const qsizetype from = at;
                QString decoded;
                bool changed = false;
                qsizetype copied = from;
                while (at < size && data[at] != quote) {
                    const char16_t c = data[at].unicode();
                    if (c == u'&' || c == u'\t' || c == u'\n') {
                        decoded.append(QStringView(m_source).mid(copied, at - copied));
                        changed = true;
                        if (c == u'&') {
                            if (!reference(&decoded))
                                return false;
                        } else {
                            // Attribute values read white space as spaces.
                            decoded.append(QLatin1Char(' '));
                            ++at;
                        }
                        copied = at;
                        continue;
                    }
                    if (c == u'<' || !isPlainChar(c))
                        return false;
                    ++at;
                }
                if (at >= size)
                    return false;
                if (changed) {
                    decoded.append(QStringView(m_source).mid(copied, at - copied));
                    attribute.value = keep(decoded);
                } else {
                    attribute.value = sourceSpan(from, at);
                }
                ++at;
                // Each attribute is compared with the others: many are left
                // to the reader.
                if (qint32(m_attributes.size()) - item.firstAttribute > 64)
                    return false;
                for (qint32 a = item.firstAttribute; a < qint32(m_attributes.size()); ++a) {
                    if (view(m_attributes[a].name) == view(attribute.name))
                        return false;
                }
                m_attributes.push_back(attribute);
            }
            item.attributeCount = qint32(m_attributes.size()) - item.firstAttribute;
            item.tagEnd = at;
            const qint32 index = qint32(m_items.size());
            if (empty) {
                item.end = index + 1;
                item.closeStart = at;
                item.closeEnd = at;
            }
            m_items.push_back(item);
            rootSeen = true;
            if (!empty)
                open.push_back(index);
            else if (open.empty())
                skipSpace();
            continue;
        }
        // Text up to the next tag.
        const qsizetype from = at;
        QString decoded;
        bool changed = false;
        qsizetype copied = from;
        while (at < size && data[at] != u'<') {
            const char16_t c = data[at].unicode();
            if (c == u'&') {
                decoded.append(QStringView(m_source).mid(copied, at - copied));
                changed = true;
                if (!reference(&decoded))
                    return false;
                copied = at;
                continue;
            }
            if (!isPlainChar(c) || (c == u'>' && at >= from + 2 && data[at - 1] == u']' && data[at - 2] == u']'))
                return false;
            ++at;
        }
        QStringView text = QStringView(m_source).mid(from, at - from);
        if (changed) {
            decoded.append(QStringView(m_source).mid(copied, at - copied));
            // A reference that made white space: the reader's own rule for
            // such text is left to it.
            if (decoded.trimmed().isEmpty())
                return false;
            text = decoded;
        }
        if (text.trimmed().isEmpty())
            continue;
        Item item { TextKind, {}, changed ? keep(text) : sourceSpan(from, at) };
        item.parent = open.back();
        m_items.push_back(item);
    }
    return rootSeen && open.empty();
}

bool XmlNodes::read(const QByteArray& xml, QString* error)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    m_strings.reserve(xml.size());
    std::vector<qint32> open;
    const auto add = [&](Kind kind, Span name, Span text) {
        Item item { kind, name, text };
        item.parent = open.empty() ? -1 : open.back();
        m_items.push_back(item);
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            Item item { ElementKind, keep(reader.qualifiedName()), {} };
            item.parent = open.empty() ? -1 : open.back();
            const QXmlStreamAttributes attributes = reader.attributes();
            item.firstAttribute = qint32(m_attributes.size());
            item.attributeCount = qint32(attributes.size());
            for (const QXmlStreamAttribute& attribute : attributes)
                m_attributes.push_back({ keep(attribute.qualifiedName()), keep(attribute.value()) });
            open.push_back(qint32(m_items.size()));
            m_items.push_back(item);
            break;
        }
        case QXmlStreamReader::EndElement:
            m_items[open.back()].end = qint32(m_items.size());
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // The DOM reader keeps no text of white space alone (in Unicode's
            // sense, not only XML's), but every CDATA section.
            if (open.empty())
                break;
            if (reader.isCDATA())
                add(CDataKind, {}, keep(reader.text()));
            else if (!reader.isWhitespace() && !reader.text().trimmed().isEmpty())
                add(TextKind, {}, keep(reader.text()));
            break;
        case QXmlStreamReader::Comment:
            if (!open.empty())
                add(CommentKind, {}, keep(reader.text()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!open.empty())
                add(InstructionKind, keep(reader.processingInstructionTarget()),
                    keep(reader.processingInstructionData()));
            break;
        case QXmlStreamReader::EntityReference:
            if (!open.empty())
                add(EntityKind, keep(reader.name()), {});
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        if (error)
            *error = QStringLiteral("DOM error '%1' at line '%2' column '%3'")
                         .arg(reader.errorString())
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber());
        return false;
    }
    return true;
}

bool Splitter::writeStartTag(qint32 element, int depth, bool previousIsText, bool nextIsText, QString* out) const
{
    if (!previousIsText)
        out->append(QString(depth, QLatin1Char(' ')));
    const auto change = m_changes.constFind(element);
    const auto writeAttribute = [out](QStringView name, QStringView value) {
        out->append(QLatin1Char(' '));
        out->append(name);
        out->append(QLatin1String("=\""));
        appendDomEscaped(out, value, true);
        out->append(QLatin1Char('"'));
    };
    const auto endLine = [&] {
        if (!nextIsText)
            out->append(QLatin1Char('\n'));
    };
    if (change != m_changes.cend() && change->placeholder) {
        out->append(QLatin1Char('<'));
        out->append(placeholderTag);
        writeAttribute(change->nameAttribute, change->nameValue);
        writeAttribute(partAttribute, change->part.documentpart);
        writeAttribute(mimetypeAttribute, change->part.mimetype);
        writeAttribute(encodingAttribute, change->part.encoding);
        out->append(QLatin1String("/>"));
        endLine();
        return false;
    }
    const Item& item = m_nodes.m_items.at(element);
    out->append(QLatin1Char('<'));
    out->append(view(item.name));
    const PartAttributes* part = change != m_changes.cend() ? &change->part : nullptr;
    bool partWritten[3] = { false, false, false };
    for (qint32 a = item.firstAttribute; a < item.firstAttribute + item.attributeCount; ++a) {
        const QStringView name = view(m_nodes.m_attributes.at(a).name);
        QStringView value = view(m_nodes.m_attributes.at(a).value);
        // A stored payload's attributes take the place of any the element had.
        if (part) {
            if (name == partAttribute) {
                value = part->documentpart;
                partWritten[0] = true;
            } else if (name == mimetypeAttribute) {
                value = part->mimetype;
                partWritten[1] = true;
            } else if (name == encodingAttribute) {
                value = part->encoding;
                partWritten[2] = true;
            }
        }
        writeAttribute(name, value);
    }
    if (part) {
        if (!partWritten[0])
            writeAttribute(partAttribute, part->documentpart);
        if (!partWritten[1])
            writeAttribute(mimetypeAttribute, part->mimetype);
        if (!partWritten[2])
            writeAttribute(encodingAttribute, part->encoding);
    }
    const qint32 first = firstChild(element);
    if (first < 0) {
        out->append(QLatin1String("/>"));
        endLine();
        return false;
    }
    out->append(QLatin1Char('>'));
    if (!isText(first))
        out->append(QLatin1Char('\n'));
    return true;
}

void Splitter::writeLeaf(qint32 index, int depth, bool previousIsText, bool nextIsText, QString* out) const
{
    const Item& item = m_nodes.m_items.at(index);
    switch (item.kind) {
    case TextKind:
        appendDomEscaped(out, view(item.text), false);
        break;
    case CDataKind:
        out->append(QLatin1String("<![CDATA["));
        out->append(view(item.text));
        out->append(QLatin1String("]]>"));
        break;
    case CommentKind:
        if (!previousIsText)
            out->append(QString(depth, QLatin1Char(' ')));
        out->append(QLatin1String("<!--"));
        out->append(view(item.text));
        if (view(item.text).endsWith(QLatin1Char('-')))
            out->append(QLatin1Char(' '));
        out->append(QLatin1String("-->"));
        if (!nextIsText)
            out->append(QLatin1Char('\n'));
        break;
    case InstructionKind:
        out->append(QLatin1String("<?"));
        out->append(view(item.name));
        out->append(QLatin1Char(' '));
        out->append(view(item.text));
        out->append(QLatin1String("?>\n"));
        break;
    case EntityKind:
        out->append(QLatin1Char('&'));
        out->append(view(item.name));
        out->append(QLatin1Char(';'));
        break;
    case ElementKind:
        break;
    }
}

void Splitter::writeElement(qint32 element, int depth, QString* out) const
{
    // Without recursion: a chain of ideas nests as deep as it is long.
    struct Open
    {
        qint32 element;
        qint32 next;
        int depth;
        bool nextIsText;
        bool lastWasText;
    };
    std::vector<Open> open;
    if (writeStartTag(element, depth, false, false, out))
        open.push_back({ element, firstChild(element), depth + 1, false, false });
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next < 0) {
            if (!top.lastWasText)
                out->append(QString(top.depth - 1, QLatin1Char(' ')));
            out->append(QLatin1String("</"));
            out->append(nameOf(top.element));
            out->append(QLatin1Char('>'));
            if (!top.nextIsText)
                out->append(QLatin1Char('\n'));
            open.pop_back();
            continue;
        }
        const qint32 child = top.next;
        const qint32 end = m_nodes.m_items.at(top.element).end;
        const qint32 following = after(child) < end ? after(child) : -1;
        const bool previousIsText = top.lastWasText;
        const bool nextIsText = following >= 0 && isText(following);
        const int childDepth = top.depth;
        top.next = following;
        top.lastWasText = isText(child);
        if (!isElement(child)) {
            writeLeaf(child, childDepth, previousIsText, nextIsText, out);
        } else if (writeStartTag(child, childDepth, previousIsText, nextIsText, out)) {
            open.push_back({ child, firstChild(child), childDepth + 1, nextIsText, false });
        }
    }
}

void Splitter::topLevelPass()
{
    for (const QString& tag :
         { QStringLiteral("DocumentSettings"), QStringLiteral("UndoStack"), QStringLiteral("Preview") }) {
        const QList<qint32> found = elements(tag);
        if (found.size() != 1)
            continue;
        cutIntoPart(found.first(), QStringLiteral("tag"), tag, tag.toLower() + QStringLiteral("_%1.xml"));
    }
}

void Splitter::richTextPass()
{
    for (const QString& tag : { QStringLiteral("RTFText"), QStringLiteral("RTFTip") }) {
        for (const qint32 element : elements(tag)) {
            const qint32 parent = m_nodes.m_items.at(element).parent;
            if (parent < 0 || !hasAttribute(parent, u"id") || !firstChildIsCData(element))
                continue;
            const QString id = safeNameText(attribute(parent, u"id").toString());
            const PartAttributes attributes =
                store(view(m_nodes.m_items.at(firstChild(element)).text).toUtf8(),
                      tag + QLatin1Char('_') + id + QStringLiteral("_%1.html"), QStringLiteral("text/html"),
                      utf8Encoding);
            setPayloadPart(element, attributes);
        }
    }
}

void Splitter::tablePass()
{
    const QString tag = QStringLiteral("SpreadSheet");
    for (const qint32 element : m_elements.value(tag)) {
        // A table inside a table left with its outer one.
        if (!inDocument(element))
            continue;
        const qint32 parent = m_nodes.m_items.at(element).parent;
        if (parent < 0 || !hasAttribute(parent, u"id"))
            continue;
        const QString id = safeNameText(attribute(parent, u"id").toString());
        cutIntoPart(element, QStringLiteral("tag"), tag, tag + QLatin1Char('_') + id + QStringLiteral("_%1.xml"));
    }
}

bool Splitter::payloadPass(const QString& tag, QString* error)
{
    const bool image = imageTags.contains(tag);
    const QString format = tag.contains(QLatin1String("PNG")) ? QStringLiteral("png") : QStringLiteral("jpeg");
    for (const qint32 element : elements(tag)) {
        const qint32 owner = ownerOf(element);
        if (owner < 0 || !hasAttribute(owner, u"id") || !firstChildIsCData(element))
            continue;
        const QString id = attribute(owner, u"id").toString();
        const QStringView text = view(m_nodes.m_items.at(firstChild(element)).text);
        QByteArray payload;
        QString suffix;
        QString mimetype;
        if (tag == QLatin1String("SVGX64")) {
            payload = base64ToBytes(text.toString());
            suffix = QStringLiteral("svgx");
            mimetype = QStringLiteral("image/svgx");
        } else {
            // An image's z64 payload already is its PNG or JPEG file: kept
            // byte for byte rather than decoded and encoded again.
            bool ok = false;
            payload = uncompressPayload(base64ToBytes(text.toString()), maxPayloadSize, &ok);
            if (!ok) {
                if (error)
                    *error = XMLSplitMerge::tr("The data of the element '%1' of '%2' is damaged and cannot be "
                                               "decompressed.")
                                 .arg(tag, id);
                return false;
            }
            suffix = image ? format : QStringLiteral("bin");
            mimetype = image ? QStringLiteral("image/") + format : QStringLiteral("application/octet-stream");
        }
        const PartAttributes attributes =
            store(payload, tag + QLatin1Char('_') + safeNameText(id) + QStringLiteral("_%1.") + suffix, mimetype,
                  rawEncoding);
        setPayloadPart(element, attributes);
    }
    return true;
}

bool Splitter::nodePass(QString* error)
{
    const QList<qint32> nodes = elements(QStringLiteral("Node"));
    QStringList examined;
    int cut = 0;
    // The first node is the root node, which stays.
    for (qsizetype index = 1; index < nodes.size() && cut < 2; ++index) {
        const qint32 node = nodes.at(index);
        if (!inDocument(node))
            continue;
        examined.append(nameOf(node).toString());
        const QString title = attribute(node, u"title").toString();
        if (title != QLatin1String("document") && title != QLatin1String("resources"))
            continue;
        cutIntoPart(node, QStringLiteral("title"), title,
                    QStringLiteral("node_") + title.toLower() + QStringLiteral("_%1.xml"));
        ++cut;
    }
    if (cut == 2)
        return true;
    if (error)
        *error = QStringLiteral("XMLSplitMerge::split failed to find document and/or resources (found %1 nodes with "
                                "tags %2)")
                     .arg(elements(QStringLiteral("Node")).size())
                     .arg(examined.join(QLatin1Char(',')));
    return false;
}

bool Splitter::run(QString* error)
{
    // Only what lies inside the one "Orbel" element goes into the parts.
    const QString rootTag = QStringLiteral("Orbel");
    for (qint32 index = 0; index < qint32(m_nodes.m_items.size()); ++index) {
        if (isElement(index) && nameOf(index) == rootTag) {
            if (++m_roots == 1)
                m_root = index;
        }
    }
    if (m_roots != 1) {
        if (error)
            *error = XMLSplitMerge::tr("The document has %1 root elements \"Orbel\" instead of one.").arg(m_roots);
        return false;
    }
    for (const QString& tag : splitTags)
        m_elements.insert(tag, {});
    for (qint32 index = m_root + 1; index < m_nodes.m_items.at(m_root).end; ++index) {
        if (!isElement(index))
            continue;
        const QStringView name = nameOf(index);
        for (const QString& tag : splitTags) {
            if (name == tag) {
                m_elements[tag].append(index);
                break;
            }
        }
    }

    topLevelPass();
    richTextPass();
    tablePass();
    for (const QString& tag : imageTags + QStringList { QStringLiteral("SVGX64"), QStringLiteral("BlobZ64") }) {
        if (!payloadPass(tag, error))
            return false;
    }
    if (!nodePass(error))
        return false;

    QString text = QStringLiteral("<SplitDoc version=\"2.0\">\n");
    writeElement(m_root, 1, &text);
    text.append(QLatin1String("</SplitDoc>\n"));
    QByteArray main = text.toUtf8();
    QString mimetype = xmlMimeType;
    if (m_compress) {
        main = qCompress(main, -1);
        mimetype += compressedSuffix;
    }
    const QString name = XMLSplitMerge::mainDocumentPartName();
    m_store.parts().insert(name, DocumentPart { name, mimetype, utf8Encoding, main });
    return true;
}

// The text of a payload element's restored content.
QString restoredPayloadText(QStringView tag, const QByteArray& payload)
{
    if (tag.startsWith(QLatin1String("RTF")))
        return QString::fromUtf8(payload);
    if (tag == QLatin1String("SVGX64"))
        return bytesToBase64(payload);
    if (imageTags.contains(tag)) {
        const QString format = tag.contains(QLatin1String("PNG")) ? QStringLiteral("PNG") : QStringLiteral("JPEG");
        QImage image;
        // Converted only when a peer stored another image format; otherwise
        // the file's bytes go back unchanged, without a second lossy
        // compression.
        if (!payload.isEmpty() && !hasImageSignature(payload, format) && image.loadFromData(payload))
            return imageToCompressedBase64(&image, format);
    }
    return byteArrayToCompressedBase64(payload);
}

bool isPayloadTag(QStringView tag)
{
    return tag == QLatin1String("RTFText") || tag == QLatin1String("RTFTip") || tag == QLatin1String("SVGX64")
        || tag == QLatin1String("BlobZ64") || imageTags.contains(tag);
}

void appendEscaped(QString* out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'<': out->append(QLatin1String("&lt;")); break;
        case u'>': out->append(QLatin1String("&gt;")); break;
        case u'&': out->append(QLatin1String("&amp;")); break;
        case u'"': out->append(QLatin1String("&quot;")); break;
        case u'\t': out->append(QLatin1String("&#9;")); break;
        case u'\n': out->append(QLatin1String("&#10;")); break;
        case u'\r': out->append(QLatin1String("&#13;")); break;
        default: out->append(c); break;
        }
    }
}

// The merge as one stream pass over each part: the parts' text is copied
// as it stands, place holders are replaced by their part's content and the
// payload elements get their data back. No document tree is built: the
// merged text goes to the reader, which parses it once.
class Merger
{
public:
    Merger(const DocumentPartMap& parts, QString* error)
        : m_parts(parts)
        , m_error(error)
    {
    }

    // Copies the one "Orbel" element of the main part with everything
    // resolved into the output.
    bool mergeMain(const QByteArray& payload);
    const QString& text() const { return m_text; }

private:
    void fail(const QString& message)
    {
        if (m_error)
            *m_error += message;
    }

    bool payloadOf(const QString& names, QByteArray* payload)
    {
        bool ok = false;
        QString reason;
        *payload = XMLSplitMerge::getDataFromDocumentParts(m_parts, names, &ok, &reason);
        if (!ok) {
            fail(reason);
            return false;
        }
        m_taken += payload->size();
        if (m_taken > maxMergedSize) {
            fail(XMLSplitMerge::tr("The document parts make a document larger than %1 bytes.").arg(maxMergedSize));
            return false;
        }
        return true;
    }

    // Copies the reader's current start element, from copied in the source
    // text, up to its end element.
    bool copyElement(QXmlStreamReader& reader, const QString& source, qint64& copied, const QStringList& chain,
                     int depth);
    bool insertPart(const QXmlStreamAttributes& placeholder, const QStringList& chain, int depth);
    // Copies the one element of a part read quickly, as copyElement does.
    bool copyNodes(const XmlNodes& nodes, const QStringList& chain, int depth);
    // The start tag of a payload element without the part's attributes, and
    // never an empty-element tag: the data goes inside.
    template <typename Attributes>
    void appendPayloadStartTag(QStringView name, const Attributes& attributes);

    const DocumentPartMap& m_parts;
    QString* m_error;
    QString m_text;
    qint64 m_taken = 0;
    int m_replacements = 0;
};

// The part's text, decoded as the XML reader would; false for bytes that
// are not text in their encoding.
bool decodedText(const QByteArray& payload, QString* text)
{
    QStringDecoder decoder;
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(payload, u'<')) {
        decoder = QStringDecoder(*marked);
    } else {
        static const QRegularExpression declared(QStringLiteral("^<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
        const QRegularExpressionMatch match = declared.match(QString::fromLatin1(payload.left(200)));
        if (match.hasMatch())
            decoder = QStringDecoder(match.captured(1).toLatin1().constData());
        if (!decoder.isValid())
            decoder = QStringDecoder(QStringConverter::Utf8);
    }
    *text = decoder.decode(payload);
    return !decoder.hasError();
}

// The part's text with its document type left out and its entities
// replaced; as it was when it does not read.
QString withoutOwnEntities(const QString& source)
{
    QString text;
    QXmlStreamReader reader(source);
    reader.setNamespaceProcessing(false);
    QXmlStreamWriter writer(&text);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token != QXmlStreamReader::DTD && token != QXmlStreamReader::StartDocument
            && token != QXmlStreamReader::EndDocument && token != QXmlStreamReader::Invalid)
            writer.writeCurrentToken(reader);
    }
    return reader.hasError() ? source : text;
}

bool Merger::copyElement(QXmlStreamReader& reader, const QString& source, qint64& copied, const QStringList& chain,
                         int depth)
{
    // The source is copied lazily: the text from copied on goes in when an
    // element that changes begins or the copy ends. (The reader's offset
    // after a text already counts the "<" of the next tag.)
    const auto copyUpTo = [&](qint64 end) {
        if (end > copied)
            m_text.append(QStringView(source).mid(copied, end - copied));
        copied = end;
    };
    const auto tagStart = [&]() { return source.lastIndexOf(QLatin1Char('<'), reader.characterOffset() - 1); };

    struct Open
    {
        QString payloadText;
        qint64 startEnd;
    };
    QList<Open> open;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.tokenType();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = reader.name();
            if (name == placeholderTag) {
                const QXmlStreamAttributes attributes = reader.attributes();
                copyUpTo(tagStart());
                reader.skipCurrentElement();
                if (reader.hasError())
                    return true;
                copied = reader.characterOffset();
                if (!insertPart(attributes, chain, depth))
                    return false;
                // A part whose root is a place holder.
                if (open.isEmpty())
                    return true;
            } else if (isPayloadTag(name) && reader.attributes().hasAttribute(partAttribute)) {
                const QXmlStreamAttributes attributes = reader.attributes();
                QByteArray data;
                if (!payloadOf(attributes.value(partAttribute).toString(), &data))
                    return false;
                // The start tag again without the part's attributes (the
                // reader leaves namespace declarations among the others),
                // and never an empty-element tag: the data goes inside.
                copyUpTo(tagStart());
                QList<std::pair<QStringView, QStringView>> pairs;
                for (const QXmlStreamAttribute& attribute : attributes)
                    pairs.append({ attribute.qualifiedName(), attribute.value() });
                appendPayloadStartTag(reader.qualifiedName(), pairs);
                copied = reader.characterOffset();
                open.append({ restoredPayloadText(name, data), copied });
            } else {
                open.append({ QString(), reader.characterOffset() });
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const Open element = open.takeLast();
            if (!element.payloadText.isNull()) {
                // An empty-element tag ends where it began.
                copyUpTo(reader.characterOffset() == element.startEnd ? element.startEnd : tagStart());
                // After any content the element kept, as its last child; a
                // "]]>" inside is split across two sections.
                m_text.append(QLatin1String("<![CDATA["));
                m_text.append(QString(element.payloadText).replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>")));
                m_text.append(QLatin1String("]]></"));
                m_text.append(reader.qualifiedName());
                m_text.append(QLatin1Char('>'));
                copied = reader.characterOffset();
            }
            if (open.isEmpty()) {
                copyUpTo(reader.characterOffset());
                return true;
            }
        } else if (token == QXmlStreamReader::Invalid) {
            return true;
        } else if (token == QXmlStreamReader::EntityReference) {
            // An entity of the part's own document type means nothing
            // outside it: its text goes in instead.
            copyUpTo(source.lastIndexOf(QLatin1Char('&'), reader.characterOffset() - 1));
            appendEscaped(&m_text, reader.text());
            copied = source.lastIndexOf(QLatin1Char(';'), reader.characterOffset() - 1) + 1;
        }
        reader.readNext();
    }
}

template <typename Attributes>
void Merger::appendPayloadStartTag(QStringView name, const Attributes& attributes)
{
    m_text.append(QLatin1Char('<'));
    m_text.append(name);
    for (const auto& [attributeName, value] : attributes) {
        if (attributeName == partAttribute || attributeName == mimetypeAttribute || attributeName == encodingAttribute)
            continue;
        m_text.append(QLatin1Char(' '));
        m_text.append(attributeName);
        m_text.append(QLatin1String("=\""));
        appendEscaped(&m_text, value);
        m_text.append(QLatin1Char('"'));
    }
    m_text.append(QLatin1Char('>'));
}

bool Merger::copyNodes(const XmlNodes& nodes, const QStringList& chain, int depth)
{
    const std::vector<XmlNodes::Item>& items = nodes.m_items;
    const QStringView source = nodes.m_source;
    qsizetype copied = items.front().tagStart;
    const auto copyUpTo = [&](qsizetype end) {
        if (end > copied)
            m_text.append(source.mid(copied, end - copied));
        copied = end;
    };
    struct Open
    {
        qint32 end;
        qint32 element;
        QString payloadText;
    };
    QList<Open> open;
    // Closes the payload elements that end before the item.
    const auto closeUpTo = [&](qint32 item) {
        while (!open.isEmpty() && open.last().end <= item) {
            const Open element = open.takeLast();
            const XmlNodes::Item& closing = items.at(element.element);
            copyUpTo(closing.closeStart);
            // After any content the element kept, as its last child; a
            // "]]>" inside is split across two sections.
            m_text.append(QLatin1String("<![CDATA["));
            m_text.append(QString(element.payloadText).replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>")));
            m_text.append(QLatin1String("]]></"));
            m_text.append(nodes.view(closing.name));
            m_text.append(QLatin1Char('>'));
            copied = closing.closeEnd;
        }
    };
    qint32 index = 0;
    while (index < qint32(items.size())) {
        closeUpTo(index);
        const XmlNodes::Item& item = items.at(index);
        if (item.kind != XmlNodes::ElementKind) {
            ++index;
            continue;
        }
        const QStringView name = nodes.view(item.name);
        bool hasPart = false;
        const QStringView names = nodes.attribute(item, partAttribute, &hasPart);
        if (name == placeholderTag) {
            copyUpTo(item.tagStart);
            QXmlStreamAttributes placeholder;
            placeholder.append(partAttribute, names.toString());
            if (!insertPart(placeholder, chain, depth))
                return false;
            copied = item.closeEnd;
            index = item.end;
            continue;
        }
        if (hasPart && isPayloadTag(name)) {
            QByteArray data;
            if (!payloadOf(names.toString(), &data))
                return false;
            copyUpTo(item.tagStart);
            QList<std::pair<QStringView, QStringView>> pairs;
            for (qint32 a = item.firstAttribute; a < item.firstAttribute + item.attributeCount; ++a)
                pairs.append({ nodes.view(nodes.m_attributes.at(a).name), nodes.view(nodes.m_attributes.at(a).value) });
            appendPayloadStartTag(name, pairs);
            copied = item.tagEnd;
            open.append({ item.end, index, restoredPayloadText(name, data) });
        }
        ++index;
    }
    closeUpTo(qint32(items.size()));
    copyUpTo(items.front().closeEnd);
    return true;
}

bool Merger::insertPart(const QXmlStreamAttributes& placeholder, const QStringList& chain, int depth)
{
    const QString names = placeholder.value(partAttribute).toString();
    const QStringList list = names.split(QLatin1Char(';'));
    for (const QString& name : list) {
        if (chain.contains(name)) {
            fail(XMLSplitMerge::tr("The document part '%1' contains a place holder for itself.").arg(name));
            return false;
        }
    }
    if (++m_replacements > maxPlaceholderReplacements || depth >= maxPartNesting) {
        fail(XMLSplitMerge::tr("The document parts hold too many place holders."));
        return false;
    }
    QByteArray payload;
    if (!payloadOf(names, &payload))
        return false;
    const QStringList inner = chain + list;
    {
        // A part of the common form is read quickly; any other, or one with
        // a fault, goes through the XML reader, which names the fault.
        XmlNodes nodes;
        if (nodes.scan(payload))
            return copyNodes(nodes, inner, depth + 1);
    }
    QString source;
    const bool decoded = decodedText(payload, &source);
    payload.clear();
    QXmlStreamReader reader(source);
    reader.setNamespaceProcessing(false);
    const qsizetype before = m_text.size();
    qint64 copied = 0;
    bool rewritten = false;
    while (decoded && !reader.atEnd()) {
        reader.readNext();
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement:
            copied = source.lastIndexOf(QLatin1Char('<'), reader.characterOffset() - 1);
            if (!copyElement(reader, source, copied, inner, depth + 1))
                return false;
            break;
        case QXmlStreamReader::Comment: {
            const qint64 start = source.lastIndexOf(QLatin1String("<!--"), reader.characterOffset() - 1);
            m_text.append(QStringView(source).mid(start, reader.characterOffset() - start));
            break;
        }
        case QXmlStreamReader::DTD:
            // The part's own entities mean nothing outside it: such a part
            // is written out once with them replaced, and copied from that.
            if (!rewritten && !reader.entityDeclarations().isEmpty()) {
                rewritten = true;
                source = withoutOwnEntities(source);
                reader.clear();
                reader.addData(source);
                m_text.truncate(before);
            }
            break;
        default:
            // The part's declaration, document type, processing
            // instructions and white space have no place inside an element.
            break;
        }
    }
    if (!decoded || reader.hasError()) {
        m_text.truncate(before);
        fail(XMLSplitMerge::tr("Failed to parse the document part '%1': %2 at line %3 column %4")
                 .arg(names, decoded ? reader.errorString() : XMLSplitMerge::tr("the text is not in its encoding"))
                 .arg(reader.lineNumber())
                 .arg(reader.columnNumber()));
        return false;
    }
    return true;
}

bool Merger::mergeMain(const QByteArray& payload)
{
    QString source;
    const bool decoded = decodedText(payload, &source);
    // A first pass checks the main part, which is small: it must be XML,
    // with one "SplitDoc" of a known version and one "Orbel".
    int splitDocs = 0;
    int roots = 0;
    Util::VersionId version;
    {
        QXmlStreamReader reader(source);
        while (decoded && !reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (reader.name() == QLatin1String("SplitDoc")) {
                if (++splitDocs == 1)
                    version = Util::VersionId(reader.attributes().value(QLatin1String("version")).toString());
            } else if (reader.name() == QLatin1String("Orbel")) {
                ++roots;
            }
        }
        if (!decoded || reader.hasError()) {
            fail(QStringLiteral("Failed to parse the XML document"));
            return false;
        }
    }
    if (splitDocs != 1) {
        fail(QStringLiteral("Failed to find SplitDoc node in XML"));
        return false;
    }
    if (version.major() >= 3) {
        fail(QStringLiteral("Unexpected SplitDoc version %1").arg(version.toString()));
        return false;
    }
    if (roots != 1) {
        fail(QStringLiteral("Failed to find Orbel node in XML"));
        return false;
    }

    QXmlStreamReader reader(source);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Orbel")) {
            qint64 copied = source.lastIndexOf(QLatin1Char('<'), reader.characterOffset() - 1);
            return copyElement(reader, source, copied, {}, 0);
        }
    }
    return false;
}

// What the native reader looks for on the first line: without it a merged
// document would read as one without an encoding.
const QByteArray xmlDeclaration = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

bool splitText(const QByteArray& xml, DocumentPartMap& parts, int maxPartSize, bool compress, QString* error)
{
    // A failed split leaves the caller's map as it was.
    DocumentPartMap working = parts;
    Splitter splitter(working, maxPartSize, compress);
    if (!splitter.nodes().scan(xml)) {
        splitter.nodes().clear();
        if (!splitter.nodes().read(xml, error))
            return false;
    }
    if (!splitter.run(error))
        return false;
    parts = std::move(working);
    return true;
}

} // namespace

bool XMLSplitMerge::split(const QByteArray& xml, DocumentPartMap& parts, int maxPartSize, bool compress,
                          QString* error)
{
    if (error)
        error->clear();
    if (xml.isEmpty()) {
        if (error)
            *error = QStringLiteral("Empty Document");
        return false;
    }
    return splitText(xml, parts, maxPartSize, compress, error);
}

bool XMLSplitMerge::split(const QDomDocument& document, DocumentPartMap& parts, int maxPartSize, bool compress,
                          QString* error)
{
    if (error)
        error->clear();
    if (document.documentElement().isNull()) {
        if (error)
            *error = tr("The document has %1 root elements \"Orbel\" instead of one.").arg(0);
        return false;
    }
    // The document's own text, read as any other: one split for both.
    return splitText(document.toByteArray(-1), parts, maxPartSize, compress, error);
}

XMLSplitMerge::PartAttributes XMLSplitMerge::addDocumentPart(const QByteArray& payload, int maxPartSize,
                                                             bool compress, const QString& pattern,
                                                             const QString& mimetype, const QString& encoding,
                                                             DocumentPartMap& parts)
{
    return storePayload(
        payload, maxPartSize, compress, pattern, mimetype, encoding,
        [&parts](const DocumentPart& candidate) { return findIdenticalDocumentPart(candidate, parts); },
        [&parts](DocumentPart part) {
            part.name = uniqueName(part.name, parts);
            parts.insert(part.name, part);
            return part.name;
        });
}

QList<QPair<qint32, qint32>> XMLSplitMerge::chunkRanges(const QByteArray& payload, int maxPartSize)
{
    const qint32 length = qint32(payload.size());
    // Zero, which a cloud configuration can give, is no limit either.
    if (maxPartSize <= 0 || length < maxPartSize)
        return { { 0, length } };
    QList<QPair<qint32, qint32>> ranges;
    const qint32 count = length / maxPartSize;
    for (qint32 i = 0; i < count; ++i)
        ranges.append({ i * maxPartSize, maxPartSize });
    if (count * maxPartSize < length)
        ranges.append({ count * maxPartSize, length - count * maxPartSize });
    return ranges;
}

QString XMLSplitMerge::findIdenticalDocumentPart(const DocumentPart& candidate, const DocumentPartMap& parts)
{
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        if (sameContent(*it, candidate))
            return it.key();
    }
    return {};
}

QString XMLSplitMerge::mainDocumentPartName()
{
    return QStringLiteral("document.xml");
}

QByteArray XMLSplitMerge::getDataFromDocumentParts(const DocumentPartMap& parts, const QString& names, bool* ok,
                                                   QString* error)
{
    auto failed = [&](const QString& message) {
        qCWarning(lcSplitMerge).noquote() << message;
        if (ok)
            *ok = false;
        if (error)
            *error = message;
        return QByteArray();
    };
    QByteArray result;
    bool compressed = false;
    QSet<QString> seen;
    for (const QString& name : names.split(QLatin1Char(';'))) {
        if (seen.contains(name))
            return failed(tr("The document part '%1' is named twice in '%2'.").arg(name, names));
        seen.insert(name);
        const auto part = parts.constFind(name);
        if (part == parts.cend())
            return failed(QStringLiteral("getDataFromDocumentParts failed to find ") + name);
        if (result.size() + part->data.size() > maxPayloadSize)
            return failed(tr("The document parts '%1' hold more than %2 bytes.").arg(names).arg(maxPayloadSize));
        result += part->data;
        compressed = compressed || part->mimetype.contains(compressedSuffix);
    }
    if (compressed) {
        bool inflated = false;
        result = uncompressPayload(result, maxPayloadSize, &inflated);
        if (!inflated)
            return failed(tr("The document parts '%1' are damaged and cannot be decompressed.").arg(names));
    }
    if (ok)
        *ok = true;
    return result;
}

namespace {

// The merged document's text without a declaration: 0 on failure (messages
// appended to *error), 1 with the map's own main part, 2 with a built one.
int mergedText(const DocumentPartMap& parts, QString* text, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error += message;
        return 0;
    };
    const QString mainName = XMLSplitMerge::mainDocumentPartName();
    QByteArray payload;
    int result = 1;
    if (parts.contains(mainName)) {
        bool ok = false;
        QString reason;
        payload = XMLSplitMerge::getDataFromDocumentParts(parts, mainName, &ok, &reason);
        if (!ok)
            return fail(reason);
    } else {
        const DocumentPart built = XMLSplitMerge::createDefaultMainDocumentPart(mainName, parts, error);
        if (built.data.isEmpty())
            return fail(QStringLiteral("Failed to find main document id '%1' in data\n").arg(mainName));
        payload = built.data;
        result = 2;
    }
    Merger merger(parts, error);
    if (!merger.mergeMain(payload))
        return 0;
    *text = merger.text();
    return result;
}

} // namespace

int XMLSplitMerge::merge(const DocumentPartMap& parts, QDomDocument& output, QString* error)
{
    output = QDomDocument();
    QString text;
    const int result = mergedText(parts, &text, error);
    if (result == 0)
        return 0;
    QString message;
    if (!output.setContent(text, false, &message)) {
        output = QDomDocument();
        if (error)
            *error += message;
        return 0;
    }
    return result;
}

int XMLSplitMerge::merge(const DocumentPartMap& parts, QByteArray& output, QString* error)
{
    const QString mainName = mainDocumentPartName();
    if (!parts.contains(mainName)) {
        if (error)
            *error = QStringLiteral("Failed to find main document id '%1' in data").arg(mainName);
        return 0;
    }
    QString text;
    const int result = mergedText(parts, &text, error);
    if (result != 0)
        output = xmlDeclaration + text.toUtf8();
    return result;
}

int XMLSplitMerge::merge(const QMap<QUuid, QJsonDocument>& metaData, const QMap<QUuid, QString>& mimeTypes,
                         const QMap<QUuid, QByteArray>& data, QByteArray& output, QString* error)
{
    Q_UNUSED(mimeTypes)
    const DocumentPartMap parts = documentPartsFromMetaData(metaData, data, error);
    QString text;
    const int result = mergedText(parts, &text, error);
    if (result != 0)
        output = xmlDeclaration + text.toUtf8();
    return result;
}

XMLSplitMerge::DocumentPartMap XMLSplitMerge::documentPartsFromMetaData(const QMap<QUuid, QJsonDocument>& metaData,
                                                                        const QMap<QUuid, QByteArray>& data,
                                                                        QString* error)
{
    DocumentPartMap parts;
    for (auto it = metaData.cbegin(); it != metaData.cend(); ++it) {
        const QJsonObject object = it.value().object();
        const QString id = it.key().toString(QUuid::WithBraces);
        if (!object.contains(QLatin1String("name"))) {
            if (error)
                *error = QStringLiteral("Failed to find 'name' in medatadata for document part %1").arg(id);
            return {};
        }
        const auto bytes = data.constFind(it.key());
        if (bytes == data.cend()) {
            if (error)
                *error = QStringLiteral("Failed to find data for id %1").arg(id);
            return {};
        }
        DocumentPart part { object.value(QLatin1String("name")).toString(),
                            object.value(QLatin1String("mimetype")).toString(),
                            object.value(QLatin1String("encoding")).toString(), *bytes };
        parts.insert(part.name, part);
    }
    return parts;
}

XMLSplitMerge::DocumentPart XMLSplitMerge::createDefaultMainDocumentPart(const QString& name,
                                                                         const DocumentPartMap& parts, QString* error)
{
    bool complete = true;
    for (const QString& required : { QStringLiteral("node_document_0.xml"), QStringLiteral("node_resources_0.xml") }) {
        if (!parts.contains(required)) {
            complete = false;
            if (error)
                *error += QStringLiteral(" failed to find ") + required;
        }
    }
    if (!complete)
        return {};

    QStringList lines;
    lines << QStringLiteral("<SplitDoc version=\"2.0\">") << QStringLiteral("<Orbel>");
    if (parts.contains(QStringLiteral("documentsettings_0.xml")))
        lines << QStringLiteral("<PlaceHolder documentpart=\"documentsettings_0.xml\" encoding=\"utf-8\" "
                                "tag=\"DocumentSettings\" mimetype=\"application/xml\"/>");
    lines << QStringLiteral("<Node title = \"root\" id = \"%1\">")
                 .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
          << QStringLiteral("<PlaceHolder title=\"document\" documentpart=\"node_document_0.xml\" encoding=\"utf-8\" "
                            "mimetype=\"application/xml\"/>")
          << QStringLiteral("<PlaceHolder title=\"resources\" documentpart=\"node_resources_0.xml\" "
                            "encoding=\"utf-8\" mimetype=\"application/xml\"/>")
          << QStringLiteral("</Node>");
    if (parts.contains(QStringLiteral("undostack_0.xml")))
        lines << QStringLiteral("<PlaceHolder documentpart=\"undostack_0.xml\" encoding=\"utf-8\" tag=\"UndoStack\" "
                                "mimetype=\"application/xml\"/>");
    lines << QStringLiteral("</Orbel>") << QStringLiteral("</SplitDoc>");
    return { name, xmlMimeType, utf8Encoding, lines.join(QLatin1Char('\n')).toUtf8() };
}

QByteArray XMLSplitMerge::contentsText(const DocumentPartMap& parts)
{
    // The form the DOM writer gives the manifest, attributes in a fixed order.
    if (parts.isEmpty())
        return QByteArrayLiteral("<!DOCTYPE contents>\n<contents/>\n");
    QString text = QStringLiteral("<!DOCTYPE contents>\n<contents>\n");
    for (const DocumentPart& part : parts) {
        text.append(QLatin1String(" <entry name=\""));
        appendDomEscaped(&text, part.name, true);
        text.append(QLatin1String("\" mimetype=\""));
        appendDomEscaped(&text, part.mimetype, true);
        text.append(QLatin1String("\" encoding=\""));
        appendDomEscaped(&text, part.encoding, true);
        text.append(QLatin1String("\"/>\n"));
    }
    text.append(QLatin1String("</contents>\n"));
    return text.toUtf8();
}

QDomDocument XMLSplitMerge::createContentsDocument(const DocumentPartMap& parts)
{
    QDomDocument document;
    document.setContent(contentsText(parts), false);
    return document;
}

} // namespace Orbel::UIUtil
