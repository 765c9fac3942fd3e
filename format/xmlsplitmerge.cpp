#include "format/xmlsplitmerge.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/handedbytes.h"
#include "core/uiutil/inflate.h"
#include "core/util/versionid.h"
#include "format/xmlbytescan.h"
#include "format/xmltokeniser.h"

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
#include <QtEndian>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcSplitMerge, "orbel.format")

namespace Orbel::UIUtil {

namespace {

namespace ByteScan = Persistence::XMLByteScan;

using DocumentPart = XMLSplitMerge::DocumentPart;
using DocumentPartMap = XMLSplitMerge::DocumentPartMap;
using PartAttributes = XMLSplitMerge::PartAttributes;

const QString compressedSuffix = QStringLiteral("-compressed");
const QString placeholderTag = QStringLiteral("PlaceHolder");
const QString partAttribute = QStringLiteral("documentpart");
const QString mimetypeAttribute = QStringLiteral("mimetype");
const QString encodingAttribute = QStringLiteral("encoding");
// The same in the UTF-8 texts the split writes and the merge copies.
constexpr QByteArrayView placeholderTagUtf8("PlaceHolder");
constexpr QByteArrayView partAttributeUtf8("documentpart");
constexpr QByteArrayView mimetypeAttributeUtf8("mimetype");
constexpr QByteArrayView encodingAttributeUtf8("encoding");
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
// content hash instead of comparing with every part for every payload. A
// part is hashed only once another of its size is looked for: most
// payloads, the large ones above all, have a size no other part has.
class PartStore
{
public:
    explicit PartStore(DocumentPartMap& parts)
        : m_parts(parts)
    {
        for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
            m_unhashed.insert(it->data.size(), it.key());
            m_sizes.insert(it->data.size());
        }
    }

    QString identical(const DocumentPart& candidate) const
    {
        QString best;
        const qsizetype size = candidate.data.size();
        if (!m_sizes.contains(size))
            return best;
        for (auto it = m_unhashed.constFind(size); it != m_unhashed.cend() && it.key() == size; ++it) {
            const auto part = m_parts.constFind(it.value());
            if (part != m_parts.cend())
                m_index.insert(qHash(part->data), it.value());
        }
        m_unhashed.remove(size);
        const size_t hash = hashOf(candidate.data);
        for (auto it = m_index.constFind(hash); it != m_index.cend() && it.key() == hash; ++it) {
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
        // A payload looked up before it is stored was hashed then.
        if (part.data.constData() == m_hashed.constData() && part.data.size() == m_hashed.size())
            m_index.insert(m_hash, part.name);
        else
            m_unhashed.insert(part.data.size(), part.name);
        m_sizes.insert(part.data.size());
        m_parts.insert(part.name, part);
        return part.name;
    }

    DocumentPartMap& parts() { return m_parts; }

private:
    // A payload is looked up and then stored: hashed once.
    size_t hashOf(const QByteArray& data) const
    {
        if (data.constData() != m_hashed.constData() || data.size() != m_hashed.size()) {
            m_hashed = data;
            m_hash = qHash(data);
        }
        return m_hash;
    }

    DocumentPartMap& m_parts;
    // The stored parts by content hash, and those not hashed yet by size.
    mutable QMultiHash<size_t, QString> m_index;
    mutable QMultiHash<qsizetype, QString> m_unhashed;
    // The sizes of all stored parts.
    QSet<qsizetype> m_sizes;
    // The data hashed last, kept so that its bytes stay where they are.
    mutable QByteArray m_hashed;
    mutable size_t m_hash = 0;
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
// the white space that attribute reading would turn into spaces. Over UTF-8:
// no byte of a longer sequence is ASCII.
template <typename Out>
void appendDomEscaped(Out* out, QByteArrayView text, bool attribute)
{
    qsizetype copied = 0;
    const qsizetype size = text.size();
    const char* const data = text.data();
    // The bytes that may be replaced.
    static constexpr auto special = [] {
        std::array<bool, 256> bytes {};
        for (const char c : { '<', '&', '"', '>', '\r', '\n', '\t' })
            bytes[static_cast<unsigned char>(c)] = true;
        return bytes;
    }();
    for (qsizetype i = 0; i < size; ++i) {
        if (!special[static_cast<unsigned char>(data[i])])
            continue;
        QByteArrayView replacement;
        switch (data[i]) {
        case '<': replacement = "&lt;"; break;
        case '&': replacement = "&amp;"; break;
        case '"':
            if (attribute)
                replacement = "&quot;";
            break;
        case '>':
            if (i >= 2 && data[i - 1] == ']' && data[i - 2] == ']')
                replacement = "&gt;";
            break;
        case '\r': replacement = "&#xd;"; break;
        case '\n':
            if (attribute)
                replacement = "&#xa;";
            break;
        case '\t':
            if (attribute)
                replacement = "&#x9;";
            break;
        default: break;
        }
        if (replacement.isEmpty())
            continue;
        out->append(data + copied, i - copied);
        out->append(replacement.data(), replacement.size());
        copied = i + 1;
    }
    out->append(data + copied, size - copied);
}

// The text of a part as the split writes it: many small pieces appended to
// a byte array whose size is kept apart from its allocation, so that a
// piece costs a copy alone, and the finished text is handed over without
// another copy (the document part is most of the document).
class PartText
{
public:
    explicit PartText(QByteArrayView start = {}) { append(start.data(), start.size()); }
    void reserve(qsizetype size)
    {
        if (size > m_bytes.size())
            setAllocated(size);
    }
    void append(const char* data, qsizetype size)
    {
        if (size > 0)
            std::memcpy(grow(size), data, std::size_t(size));
    }
    void append(const char* text) { append(text, qsizetype(std::strlen(text))); }
    void append(qsizetype count, char c)
    {
        if (count > 0)
            std::memset(grow(count), c, std::size_t(count));
    }
    PartText& operator+=(char c)
    {
        *grow(1) = c;
        return *this;
    }
    QByteArray take()
    {
        m_bytes.resize(m_size);
        m_size = 0;
        m_data = nullptr;
        return std::exchange(m_bytes, QByteArray());
    }

private:
    char* grow(qsizetype size)
    {
        if (m_size + size > m_bytes.size())
            setAllocated(std::max(m_size + size, 2 * m_bytes.size() + 256));
        char* const at = m_data + m_size;
        m_size += size;
        return at;
    }
    // The array's own size is what is allocated; its new bytes are not
    // written until a piece fills them.
    void setAllocated(qsizetype size)
    {
        m_bytes.resize(size);
        m_data = m_bytes.data();
    }

    QByteArray m_bytes;
    char* m_data = nullptr;
    qsizetype m_size = 0;
};

void append(PartText* out, QByteArrayView text)
{
    out->append(text.data(), text.size());
}

// The nodes of an XML text as a flat list in document order: element
// names, attributes and texts as UTF-8 spans of one string (or of the text
// itself), each element with its parent and the end of its subtree. The
// DOM reader's view: white space alone is no text, CDATA always is.
class XmlNodes
{
public:
    // Text in the kept strings, or in the source of a quick reading.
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
        // With attributes left in the source: where the last attribute's
        // closing quote ends. The attributes then stand from the end of
        // the name as " name=\"value\"" each, values as read; none is in
        // the list. -1 otherwise.
        qsizetype attributesEnd = -1;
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

    Span keep(QByteArrayView text)
    {
        const Span span { m_strings.size(), text.size() };
        m_strings.append(text);
        return span;
    }
    Span keep(QStringView text) { return keep(QByteArrayView(text.toUtf8())); }
    QByteArrayView view(const Span& span) const
    {
        return QByteArrayView(span.source ? m_source : m_strings).sliced(span.offset, span.size);
    }
    QByteArrayView attribute(const Item& element, QByteArrayView name, bool* found = nullptr) const
    {
        QByteArrayView value;
        bool seen = false;
        forEachAttribute(element, [&](QByteArrayView attributeName, QByteArrayView attributeValue) {
            if (attributeName != name)
                return true;
            value = attributeValue;
            seen = true;
            return false;
        });
        if (found)
            *found = seen;
        return value;
    }
    // Calls visit(name, value) for the element's attributes in order, until
    // it answers false.
    template <typename Visit>
    void forEachAttribute(const Item& element, Visit visit) const
    {
        if (element.attributesEnd < 0) {
            for (qint32 a = element.firstAttribute; a < element.firstAttribute + element.attributeCount; ++a) {
                if (!visit(view(m_attributes.at(a).name), view(m_attributes.at(a).value)))
                    return;
            }
            return;
        }
        const QByteArrayView source = m_source;
        qsizetype at = element.name.offset + element.name.size;
        while (at < element.attributesEnd) {
            const qsizetype nameStart = at + 1;
            const qsizetype equals = source.indexOf('=', nameStart);
            const qsizetype valueStart = equals + 2;
            const qsizetype valueEnd = source.indexOf('"', valueStart);
            if (!visit(source.sliced(nameStart, equals - nameStart), source.sliced(valueStart, valueEnd - valueStart)))
                return;
            at = valueEnd + 1;
        }
    }

    QByteArray m_source;
    QByteArray m_strings;
    std::vector<Item> m_items;
    std::vector<Attribute> m_attributes;
    // The quick reading reads the common start tags itself instead of
    // through the tokeniser (scanTags()); the same items either way.
    bool quickTags = false;
    template <typename Start, typename End, typename Characters, typename CData>
    bool scanTags(std::string_view text, const Persistence::XMLTokeniser::Rules& rules, std::vector<qint32>& open,
                  Start startElement, End endElement, Characters characters, CData cdata);
    // A quick reading leaves the attributes of a start tag in the source
    // when they stand there as the DOM writer writes them (see
    // attributesEnd); readers of m_attributes must not set it.
    bool attributesInSource = false;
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
        // The leading children a stored payload took out of the element.
        qint32 taken = 1;
    };

    QByteArrayView view(const Span& span) const { return m_nodes.view(span); }
    QByteArrayView nameOf(qint32 item) const { return view(m_nodes.m_items.at(item).name); }
    bool isElement(qint32 item) const { return m_nodes.m_items.at(item).kind == ElementKind; }
    bool isText(qint32 item) const
    {
        return m_nodes.m_items.at(item).kind == TextKind || m_nodes.m_items.at(item).kind == CDataKind;
    }
    qint32 after(qint32 item) const { return isElement(item) ? m_nodes.m_items.at(item).end : item + 1; }
    QByteArrayView attribute(qint32 element, QByteArrayView name) const
    {
        return m_nodes.attribute(m_nodes.m_items.at(element), name);
    }
    bool hasAttribute(qint32 element, QByteArrayView name) const
    {
        bool found = false;
        m_nodes.attribute(m_nodes.m_items.at(element), name, &found);
        return found;
    }
    // The first child after the changes; -1 when none.
    qint32 firstChild(qint32 element) const
    {
        const qint32 end = m_nodes.m_items.at(element).end;
        qint32 child = element + 1;
        const auto change = m_changes.constFind(element);
        if (change != m_changes.cend() && !change->placeholder) {
            for (qint32 i = 0; i < change->taken && child < end; ++i)
                child = after(child);
        }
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
        PartText text;
        text.reserve(m_nodes.m_items.at(element).closeEnd - m_nodes.m_items.at(element).tagStart);
        writeElement(element, 0, &text);
        const PartAttributes part = store(text.take(), pattern, xmlMimeType, utf8Encoding);
        m_changes.insert(element, Change { true, nameAttribute, nameValue, part });
    }
    void setPayloadPart(qint32 element, const PartAttributes& part, qint32 taken = 1)
    {
        m_changes.insert(element, Change { false, {}, {}, part, taken });
    }
    qint32 ownerOf(qint32 element) const
    {
        const qint32 parent = m_nodes.m_items.at(element).parent;
        if (parent >= 0 && hasAttribute(parent, "id"))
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
    void writeElement(qint32 element, int depth, PartText* out) const;
    // Writes the start tag; true when children follow.
    bool writeStartTag(qint32 element, int depth, bool previousIsText, bool nextIsText, PartText* out) const;
    // Closes the start tag written: true when children follow.
    bool endStartTag(qint32 element, bool nextIsText, PartText* out) const;
    // The length of the element's name and attributes in the source when
    // they stand there as the DOM writer writes them; 0 otherwise.
    qsizetype copyableStartTag(const Item& item) const;
    void writeLeaf(qint32 item, int depth, bool previousIsText, bool nextIsText, PartText* out) const;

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

// Whether a text is white space alone in Unicode's sense, as the DOM reader
// sees it (no-break spaces too).
bool isBlank(QByteArrayView text)
{
    bool wide = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80)
            wide = true;
        else if (byte != ' ' && (byte < '\t' || byte > '\r'))
            return false;
    }
    return !wide || QString::fromUtf8(text).trimmed().isEmpty();
}

// Where the quick readings take a text to start: after its declaration, or
// after a byte-order mark when there is none; -1 for any other start, which
// the XML reader reads instead.
qsizetype quickTextStart(const QByteArray& xml)
{
    static const QByteArray declarations[] = { QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                                               QByteArrayLiteral("<?xml version=\"1.0\"?>") };
    for (const QByteArray& declaration : declarations) {
        if (xml.startsWith(declaration))
            return declaration.size();
    }
    if (xml.startsWith("<?"))
        return -1;
    // A byte-order mark leads a text without a declaration only: after one
    // it would be text outside the root, a fault.
    return xml.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

// The rules of the text the native writer writes, as the quick readings
// check it.
Persistence::XMLTokeniser::Rules quickRules()
{
    Persistence::XMLTokeniser::Rules rules;
    rules.comments = false;
    rules.valueWhiteSpace = true;
    rules.reservedNames = true;
    rules.maxAttributes = 65;
    rules.references = Persistence::XMLTokeniser::References::BelowSurrogates;
    return rules;
}

// The text the quick readings read, from where quickTextStart() puts its
// start, when its characters are all plain; none for any other text.
std::optional<std::string_view> quickText(const QByteArray& xml)
{
    const qsizetype start = quickTextStart(xml);
    if (start < 0)
        return std::nullopt;
    const std::string_view text(xml.constData() + start, std::size_t(xml.size() - start));
    if (!Persistence::XMLTokeniser::plainCharacters(text))
        return std::nullopt;
    return text;
}

// Whether the tokeniser takes a run of text with references or "]]>" in it
// as the characters of an element, as it would within the whole text.
bool takenAsCharacters(std::string_view run, const Persistence::XMLTokeniser::Rules& rules)
{
    std::string piece = "<t>";
    piece.append(run);
    piece.append("</t>");
    Persistence::XMLTokeniser check(piece, rules);
    return check.next() && check.next() && check.kind() == Persistence::XMLTokeniser::Kind::Characters;
}

// The quick reading of the common case, a UTF-8 text as the native writer
// writes it: ASCII names, the predefined entities and character references
// of the basic plane, CDATA sections; no document type, comments or
// instructions. It records what the XML reader would and gives up on
// anything else (or on any fault), and the XML reader then reads the text
// instead.
bool XmlNodes::scan(const QByteArray& xml)
{
    const std::optional<std::string_view> quick = quickText(xml);
    if (!quick)
        return false;
    const std::string_view text = *quick;
    const qsizetype start = qsizetype(text.data() - xml.constData());
    const Persistence::XMLTokeniser::Rules rules = quickRules();
    m_source = xml;
    const char* const base = xml.constData();
    const auto sourceSpan = [base](std::string_view part) {
        return Span { qsizetype(part.data() - base), qsizetype(part.size()), true };
    };
    const auto sourceOffset = [start](std::size_t position) { return start + qsizetype(position); };
    // A text or value with references or (in a value) white space to
    // normalise is kept resolved; any other is a span of the source.
    const auto resolvedSpan = [&](std::string_view written, bool value) {
        const bool plain = value ? std::none_of(written.begin(), written.end(),
                                                [](char c) { return c == '&' || c == '\t' || c == '\n'; })
                                 : written.find('&') == std::string_view::npos;
        if (plain)
            return sourceSpan(written);
        const Span span { m_strings.size(), 0 };
        Persistence::XMLTokeniser::appendResolved(written, value, &m_strings);
        return Span { span.offset, m_strings.size() - span.offset };
    };
    // Where the attributes end when each stands after the name as
    // " name=\"value\"" with a value that reads as written and no ">" in
    // the tag (what Splitter::copyableStartTag() asks of a listed tag); -1
    // otherwise.
    const auto attributesAsWritten = [&](qsizetype at,
                                         const std::vector<Persistence::XMLTokeniser::Attribute>& attributes) {
        const qsizetype start = at;
        for (const Persistence::XMLTokeniser::Attribute& attribute : attributes) {
            const qsizetype name = qsizetype(attribute.name.data() - base);
            const qsizetype equals = name + qsizetype(attribute.name.size());
            const qsizetype value = qsizetype(attribute.value.data() - base);
            const qsizetype valueEnd = value + qsizetype(attribute.value.size());
            if (name != at + 1 || xml.at(at) != ' ' || value != equals + 2 || xml.at(equals) != '='
                || xml.at(equals + 1) != '"' || valueEnd >= xml.size() || xml.at(valueEnd) != '"')
                return qsizetype(-1);
            if (std::any_of(attribute.value.begin(), attribute.value.end(),
                            [](char c) { return c == '&' || c == '\t' || c == '\n'; }))
                return qsizetype(-1);
            at = valueEnd + 1;
        }
        if (std::memchr(base + start, '>', std::size_t(at - start)))
            return qsizetype(-1);
        return at;
    };
    std::vector<qint32> open;
    using Attributes = std::vector<Persistence::XMLTokeniser::Attribute>;
    // What each token adds; positions are the token's in the text.
    // asWritten: where the attributes end when the caller knows them to
    // stand as written (see attributesAsWritten), -1 when it knows they do
    // not, -2 when it does not know.
    const auto startElement = [&](std::string_view name, const Attributes& attributes, std::size_t tokenStart,
                                  std::size_t tokenEnd, qsizetype asWritten) {
        Item item { ElementKind, sourceSpan(name), {} };
        item.tagStart = sourceOffset(tokenStart);
        item.tagEnd = sourceOffset(tokenEnd);
        item.parent = open.empty() ? -1 : open.back();
        item.firstAttribute = qint32(m_attributes.size());
        item.attributeCount = qint32(attributes.size());
        if (attributesInSource) {
            item.attributesEnd = asWritten >= -1 ? asWritten
                                                 : attributesAsWritten(item.name.offset + item.name.size, attributes);
        }
        if (item.attributesEnd < 0) {
            for (const Persistence::XMLTokeniser::Attribute& attribute : attributes)
                m_attributes.push_back({ sourceSpan(attribute.name), resolvedSpan(attribute.value, true) });
        }
        open.push_back(qint32(m_items.size()));
        m_items.push_back(item);
    };
    const auto endElement = [&](std::size_t tokenStart, std::size_t tokenEnd) {
        Item& closed = m_items[open.back()];
        closed.end = qint32(m_items.size());
        closed.closeStart = sourceOffset(tokenStart);
        closed.closeEnd = sourceOffset(tokenEnd);
        open.pop_back();
    };
    // False where the reader's own rule is left to it.
    const auto characters = [&](std::string_view written) {
        const bool references = written.find('&') != std::string_view::npos;
        const Span span = references ? resolvedSpan(written, false) : sourceSpan(written);
        if (isBlank(view(span))) {
            // A reference that made white space: the reader's own rule
            // for such text is left to it.
            return !references;
        }
        Item item { TextKind, {}, span };
        item.parent = open.back();
        m_items.push_back(item);
        return true;
    };
    const auto cdata = [&](std::string_view written) {
        Item item { CDataKind, {}, sourceSpan(written) };
        item.parent = open.back();
        m_items.push_back(item);
    };
    if (quickTags)
        return scanTags(text, rules, open, startElement, endElement, characters, cdata);
    Persistence::XMLTokeniser tokeniser(text, rules);
    for (;;) {
        if (!tokeniser.next())
            return false;
        switch (tokeniser.kind()) {
        case Persistence::XMLTokeniser::Kind::StartElement:
            startElement(tokeniser.name(), tokeniser.attributes(), tokeniser.tokenStart(), tokeniser.tokenEnd(), -2);
            break;
        case Persistence::XMLTokeniser::Kind::EndElement:
            endElement(tokeniser.tokenStart(), tokeniser.tokenEnd());
            break;
        case Persistence::XMLTokeniser::Kind::Characters:
            if (!characters(tokeniser.value()))
                return false;
            break;
        case Persistence::XMLTokeniser::Kind::CData:
            cdata(tokeniser.value());
            break;
        case Persistence::XMLTokeniser::Kind::Comment:
            // Not taken by the rules.
            return false;
        case Persistence::XMLTokeniser::Kind::EndDocument:
            return true;
        }
    }
}

namespace {

// The attributes of a start tag of the common form from "at" on (just after
// the name), each as " name=\"value\"" with the value up to a quote before any
// of Stops, appended to "attributes": where the last one taken ends, or npos
// where the tag holds more than the common form reads (a name met twice, a
// reserved name, too many attributes, another mark in a value), which the
// tokeniser is left to take or refuse.
template <char... Stops>
std::size_t commonAttributes(std::string_view text, const Persistence::XMLTokeniser::Rules& rules, std::size_t at,
                             std::vector<Persistence::XMLTokeniser::Attribute>& attributes)
{
    const std::size_t size = text.size();
    // A bit per hash of the names met; a name whose bit is set is looked for
    // among the earlier ones.
    quint64 namesMet = 0;
    while (at + 1 < size && text[at] == ' ' && ByteScan::isNameStart(text[at + 1])) {
        const std::size_t attributeStart = at + 1;
        const std::size_t equals = ByteScan::nameEnd(text, attributeStart);
        if (equals + 1 >= size || text[equals] != '=' || text[equals + 1] != '"')
            return std::string_view::npos;
        const std::size_t valueStart = equals + 2;
        const std::size_t valueEnd = ByteScan::firstOf<'"', Stops...>(text, valueStart);
        if (valueEnd >= size || text[valueEnd] != '"'
            || (rules.maxAttributes > 0 && attributes.size() >= std::size_t(rules.maxAttributes)))
            return std::string_view::npos;
        const std::string_view attributeName = text.substr(attributeStart, equals - attributeStart);
        if (!rules.reservedNames && attributeName.size() >= 3 && (attributeName[0] | 0x20) == 'x'
            && (attributeName[1] | 0x20) == 'm' && (attributeName[2] | 0x20) == 'l')
            return std::string_view::npos;
        // A name met twice is the tokeniser's to refuse.
        const quint64 bit = quint64(1) << ((attributeName.size() * 7
                                            + std::size_t(static_cast<unsigned char>(attributeName.front())) * 3
                                            + std::size_t(static_cast<unsigned char>(attributeName.back())))
                                           % 64);
        if ((namesMet & bit) && std::any_of(attributes.begin(), attributes.end(), [&](const auto& earlier) {
                return earlier.name == attributeName;
            }))
            return std::string_view::npos;
        namesMet |= bit;
        attributes.push_back({ attributeName, text.substr(valueStart, valueEnd - valueStart) });
        at = valueEnd + 1;
    }
    return at;
}

// A start tag as the quick readings take it, from its "<".
struct StartTag
{
    std::string_view name;
    // Just after the ">".
    std::size_t end = 0;
    bool empty = false;
    // Read by a tokeniser of its own, not in the common form.
    bool tokenised = false;
};

// The start tag at "pos", with its attributes as written: the common form,
// each attribute as " name=\"value\"" with the value up to a quote before any
// of Stops, is read here; any other start tag is read by a tokeniser of its
// own, which takes or refuses it as the whole text's would (its reading
// depends on the tag alone once a second root is ruled out). None for a tag
// it refuses.
template <char... Stops>
std::optional<StartTag> readStartTag(std::string_view text, std::size_t pos,
                                     const Persistence::XMLTokeniser::Rules& rules,
                                     std::vector<Persistence::XMLTokeniser::Attribute>& attributes)
{
    using Tokeniser = Persistence::XMLTokeniser;
    const std::size_t size = text.size();
    const std::size_t nameEnd = ByteScan::nameEnd(text, pos + 1);
    const std::string_view name = text.substr(pos + 1, nameEnd - pos - 1);
    attributes.clear();
    const std::size_t at = commonAttributes<Stops...>(text, rules, nameEnd, attributes);
    if (at != std::string_view::npos) {
        if (at < size && text[at] == '>')
            return StartTag { name, at + 1, false, false };
        if (at + 1 < size && text[at] == '/' && text[at + 1] == '>')
            return StartTag { name, at + 2, true, false };
    }
    Tokeniser reader(text.substr(pos), rules);
    if (!reader.next() || reader.kind() != Tokeniser::Kind::StartElement)
        return std::nullopt;
    attributes = reader.attributes();
    const std::size_t end = pos + reader.tokenEnd();
    // The end of a start tag is "/" and ">" only for an empty one.
    return StartTag { reader.name(), end, text[end - 2] == '/', true };
}

} // namespace

// The tokens the tokeniser would give for the text, and the same faults,
// with the common start tag read here: each attribute as " name=\"value\""
// with a value of nothing to resolve. Any other start tag, and a text with
// references, is read by a tokeniser of its own over that piece, which
// takes or refuses it as the whole text's would; what stands around it
// (the open elements, the root) is followed here as there.
template <typename Start, typename End, typename Characters, typename CData>
bool XmlNodes::scanTags(std::string_view text, const Persistence::XMLTokeniser::Rules& rules,
                        std::vector<qint32>& open, Start startElement, End endElement, Characters characters,
                        CData cdata)
{
    using Tokeniser = Persistence::XMLTokeniser;
    const std::size_t size = text.size();
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\t'; };
    std::vector<Tokeniser::Attribute> attributes;
    bool rootSeen = false;
    bool rootClosed = false;
    std::size_t pos = 0;
    for (;;) {
        if (pos >= size)
            return rootClosed;
        if (text[pos] != '<') {
            const std::size_t found = text.find('<', pos);
            const std::size_t end = found == std::string_view::npos ? size : found;
            if (end == size && !open.empty())
                return false;
            const std::string_view run = text.substr(pos, end - pos);
            pos = end;
            if (open.empty()) {
                if (!std::all_of(run.begin(), run.end(), isSpace))
                    return false;
                continue;
            }
            if (run.find('&') != std::string_view::npos || run.find("]]>") != std::string_view::npos) {
                // The tokeniser's rule for such text, inside an element.
                if (!takenAsCharacters(run, rules))
                    return false;
            }
            if (!characters(run))
                return false;
            continue;
        }
        const std::string_view rest = text.substr(pos);
        // A comment ends the quick reading, as it does the tokeniser's.
        if (rest.substr(0, 4) == "<!--")
            return false;
        if (rest.substr(0, 9) == "<![CDATA[") {
            const std::size_t end = rest.find("]]>", 9);
            if (open.empty() || end == std::string_view::npos)
                return false;
            cdata(rest.substr(9, end - 9));
            pos += end + 3;
            continue;
        }
        if (rest.substr(0, 2) == "</") {
            const std::size_t nameStart = pos + 2;
            std::size_t at = ByteScan::nameEnd(text, nameStart);
            const std::string_view name = text.substr(nameStart, at - nameStart);
            while (at < size && isSpace(text[at]))
                ++at;
            if (open.empty() || at >= size || text[at] != '>' || name != view(m_items[open.back()].name))
                return false;
            endElement(pos, at + 1);
            rootClosed = open.empty();
            pos = at + 1;
            continue;
        }
        if (rest.size() < 2 || !ByteScan::isNameStart(rest[1]))
            return false;
        // A second root is a fault.
        if (open.empty() && rootSeen)
            return false;
        // The common form, each attribute as " name=\"value\"" with a value
        // of nothing to resolve; here a line feed or a tab in a value leaves
        // the tag to the tokeniser.
        const std::optional<StartTag> startTag = readStartTag<'&', '<', '\n', '\t'>(text, pos, rules, attributes);
        if (!startTag)
            return false;
        // Read in the common form, the tag stands as written unless a ">"
        // stands in it before its end.
        qsizetype asWritten = -2;
        if (!startTag->tokenised) {
            const std::size_t attributesEnd = startTag->end - (startTag->empty ? 2 : 1);
            asWritten = std::memchr(text.data() + pos + 1, '>', attributesEnd - pos - 1)
                ? -1
                : qsizetype(text.data() + attributesEnd - m_source.constData());
        }
        const std::size_t at = startTag->end;
        const bool empty = startTag->empty;
        startElement(startTag->name, attributes, pos, at, asWritten);
        rootSeen = true;
        pos = at;
        if (empty) {
            endElement(pos, pos);
            rootClosed = open.empty();
        }
    }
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

bool Splitter::writeStartTag(qint32 element, int depth, bool previousIsText, bool nextIsText, PartText* out) const
{
    if (!previousIsText)
        out->append(depth, ' ');
    const auto change = m_changes.constFind(element);
    const auto writeAttribute = [out](QByteArrayView name, QByteArrayView value) {
        *out += ' ';
        append(out, name);
        out->append("=\"");
        appendDomEscaped(out, value, true);
        *out += '"';
    };
    const auto endLine = [&] {
        if (!nextIsText)
            *out += '\n';
    };
    if (change != m_changes.cend() && change->placeholder) {
        *out += '<';
        append(out, placeholderTagUtf8);
        writeAttribute(change->nameAttribute.toUtf8(), change->nameValue.toUtf8());
        writeAttribute(partAttributeUtf8, change->part.documentpart.toUtf8());
        writeAttribute(mimetypeAttributeUtf8, change->part.mimetype.toUtf8());
        writeAttribute(encodingAttributeUtf8, change->part.encoding.toUtf8());
        out->append("/>");
        endLine();
        return false;
    }
    const Item& item = m_nodes.m_items.at(element);
    *out += '<';
    const PartAttributes* part = change != m_changes.cend() ? &change->part : nullptr;
    const qsizetype written = part ? 0 : copyableStartTag(item);
    if (written > 0) {
        append(out, QByteArrayView(m_nodes.m_source).sliced(item.name.offset, written));
        return endStartTag(element, nextIsText, out);
    }
    append(out, view(item.name));
    QByteArray partValues[3];
    if (part) {
        partValues[0] = part->documentpart.toUtf8();
        partValues[1] = part->mimetype.toUtf8();
        partValues[2] = part->encoding.toUtf8();
    }
    bool partWritten[3] = { false, false, false };
    m_nodes.forEachAttribute(item, [&](QByteArrayView name, QByteArrayView value) {
        // A stored payload's attributes take the place of any the element had.
        if (part) {
            if (name == partAttributeUtf8) {
                value = partValues[0];
                partWritten[0] = true;
            } else if (name == mimetypeAttributeUtf8) {
                value = partValues[1];
                partWritten[1] = true;
            } else if (name == encodingAttributeUtf8) {
                value = partValues[2];
                partWritten[2] = true;
            }
        }
        writeAttribute(name, value);
        return true;
    });
    if (part) {
        if (!partWritten[0])
            writeAttribute(partAttributeUtf8, partValues[0]);
        if (!partWritten[1])
            writeAttribute(mimetypeAttributeUtf8, partValues[1]);
        if (!partWritten[2])
            writeAttribute(encodingAttributeUtf8, partValues[2]);
    }
    return endStartTag(element, nextIsText, out);
}

bool Splitter::endStartTag(qint32 element, bool nextIsText, PartText* out) const
{
    const qint32 first = firstChild(element);
    if (first < 0) {
        out->append("/>");
        if (!nextIsText)
            *out += '\n';
        return false;
    }
    *out += '>';
    if (!isText(first))
        *out += '\n';
    return true;
}

qsizetype Splitter::copyableStartTag(const Item& item) const
{
    // Each attribute as " name=\"value\"" with the value as written: no
    // reference, white space or ">" that the DOM writer would write
    // otherwise, and no other quote.
    const QByteArrayView source = m_nodes.m_source;
    if (!item.name.source || source.isEmpty())
        return 0;
    // Checked while reading.
    if (item.attributesEnd >= 0)
        return item.attributesEnd - item.name.offset;
    qsizetype at = item.name.offset + item.name.size;
    const qsizetype start = item.name.offset;
    for (qint32 a = item.firstAttribute; a < item.firstAttribute + item.attributeCount; ++a) {
        const Span& name = m_nodes.m_attributes.at(a).name;
        const Span& value = m_nodes.m_attributes.at(a).value;
        if (!name.source || !value.source || name.offset != at + 1 || source.at(at) != ' ')
            return 0;
        const qsizetype equals = name.offset + name.size;
        if (value.offset != equals + 2 || source.at(equals) != '=' || source.at(equals + 1) != '"')
            return 0;
        at = value.offset + value.size;
        if (at >= source.size() || source.at(at) != '"')
            return 0;
        ++at;
    }
    if (std::memchr(source.data() + start, '>', std::size_t(at - start)))
        return 0;
    return at - start;
}

void Splitter::writeLeaf(qint32 index, int depth, bool previousIsText, bool nextIsText, PartText* out) const
{
    const Item& item = m_nodes.m_items.at(index);
    switch (item.kind) {
    case TextKind:
        appendDomEscaped(out, view(item.text), false);
        break;
    case CDataKind:
        out->append("<![CDATA[");
        append(out, view(item.text));
        out->append("]]>");
        break;
    case CommentKind:
        if (!previousIsText)
            out->append(depth, ' ');
        out->append("<!--");
        append(out, view(item.text));
        if (view(item.text).endsWith('-'))
            *out += ' ';
        out->append("-->");
        if (!nextIsText)
            *out += '\n';
        break;
    case InstructionKind:
        out->append("<?");
        append(out, view(item.name));
        *out += ' ';
        append(out, view(item.text));
        out->append("?>\n");
        break;
    case EntityKind:
        *out += '&';
        append(out, view(item.name));
        *out += ';';
        break;
    case ElementKind:
        break;
    }
}

void Splitter::writeElement(qint32 element, int depth, PartText* out) const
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
                out->append(top.depth - 1, ' ');
            out->append("</");
            append(out, nameOf(top.element));
            *out += '>';
            if (!top.nextIsText)
                *out += '\n';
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
            if (parent < 0 || !hasAttribute(parent, "id") || !firstChildIsCData(element))
                continue;
            const QString id = safeNameText(QString::fromUtf8(attribute(parent, "id")));
            // A text holding "]]>" stands in several sections in a row: the
            // part holds all of them, as the reader joins them.
            const qint32 end = m_nodes.m_items.at(element).end;
            qint32 child = firstChild(element);
            QByteArray text = view(m_nodes.m_items.at(child).text).toByteArray();
            qint32 taken = 1;
            for (++child; child < end && m_nodes.m_items.at(child).kind == CDataKind; ++child, ++taken)
                text += view(m_nodes.m_items.at(child).text);
            const PartAttributes attributes = store(text, tag + QLatin1Char('_') + id + QStringLiteral("_%1.html"),
                                                    QStringLiteral("text/html"), utf8Encoding);
            setPayloadPart(element, attributes, taken);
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
        if (parent < 0 || !hasAttribute(parent, "id"))
            continue;
        const QString id = safeNameText(QString::fromUtf8(attribute(parent, "id")));
        cutIntoPart(element, QStringLiteral("tag"), tag, tag + QLatin1Char('_') + id + QStringLiteral("_%1.xml"));
    }
}

bool Splitter::payloadPass(const QString& tag, QString* error)
{
    const bool image = imageTags.contains(tag);
    const QString format = tag.contains(QLatin1String("PNG")) ? QStringLiteral("png") : QStringLiteral("jpeg");
    for (const qint32 element : elements(tag)) {
        const qint32 owner = ownerOf(element);
        if (owner < 0 || !hasAttribute(owner, "id") || !firstChildIsCData(element))
            continue;
        const QString id = QString::fromUtf8(attribute(owner, "id"));
        const QString text = QString::fromUtf8(view(m_nodes.m_items.at(firstChild(element)).text));
        QByteArray payload;
        QString suffix;
        QString mimetype;
        if (tag == QLatin1String("SVGX64")) {
            payload = base64ToBytes(text);
            suffix = QStringLiteral("svgx");
            mimetype = QStringLiteral("image/svgx");
        } else {
            // An image's z64 payload already is its PNG or JPEG file: kept
            // byte for byte rather than decoded and encoded again.
            bool ok = false;
            payload = uncompressPayload(base64ToBytes(text), maxPayloadSize, &ok);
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
        examined.append(QString::fromUtf8(nameOf(node)));
        const QString title = QString::fromUtf8(attribute(node, "title"));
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
    for (qint32 index = 0; index < qint32(m_nodes.m_items.size()); ++index) {
        if (isElement(index) && nameOf(index) == QByteArrayView("Orbel")) {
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
    // Taken once all are in: an insertion may move the others.
    std::vector<std::pair<QByteArray, QList<qint32>*>> tags;
    for (const QString& tag : splitTags)
        tags.emplace_back(tag.toUtf8(), &m_elements[tag]);
    for (qint32 index = m_root + 1; index < m_nodes.m_items.at(m_root).end; ++index) {
        if (!isElement(index))
            continue;
        const QByteArrayView name = nameOf(index);
        for (const auto& [tag, found] : tags) {
            if (name == tag) {
                found->append(index);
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

    PartText text("<SplitDoc version=\"2.0\">\n");
    writeElement(m_root, 1, &text);
    text.append("</SplitDoc>\n");
    QByteArray main = text.take();
    QString mimetype = xmlMimeType;
    if (m_compress) {
        main = qCompress(main, -1);
        mimetype += compressedSuffix;
    }
    const QString name = XMLSplitMerge::mainDocumentPartName();
    m_store.parts().insert(name, DocumentPart { name, mimetype, utf8Encoding, main });
    return true;
}

// The text of a payload element's restored content, in UTF-8; none where
// that text is null. The bytes of a z64 element go to the reader through the
// hand-over when there is one.
std::optional<QByteArray> restoredPayloadText(QStringView tag, const QByteArray& payload, HandedBytes* handed)
{
    const auto utf8 = [](const QString& text) -> std::optional<QByteArray> {
        if (text.isNull())
            return std::nullopt;
        return text.toUtf8();
    };
    if (tag.startsWith(QLatin1String("RTF"))) {
        // Valid UTF-8 without a leading byte order mark (which the decoding
        // drops) decodes and encodes back to the same bytes: most rich texts
        // skip the trip through UTF-16.
        if (!payload.isEmpty() && !payload.startsWith("\xef\xbb\xbf") && payload.isValidUtf8())
            return payload;
        return utf8(QString::fromUtf8(payload));
    }
    if (tag == QLatin1String("SVGX64"))
        return utf8(bytesToBase64(payload));
    QByteArray bytes = payload;
    if (imageTags.contains(tag)) {
        const QString format = tag.contains(QLatin1String("PNG")) ? QStringLiteral("PNG") : QStringLiteral("JPEG");
        QImage image;
        // Converted only when a peer stored another image format; otherwise
        // the file's bytes go back unchanged, without a second lossy
        // compression.
        if (!payload.isEmpty() && !hasImageSignature(payload, format) && image.loadFromData(payload)) {
            bytes.clear();
            imageToByteArray(image, format, &bytes);
        }
    }
    return utf8(handed ? handed->add(std::move(bytes)) : byteArrayToCompressedBase64(bytes));
}

bool isPayloadTag(QStringView tag)
{
    return tag == QLatin1String("RTFText") || tag == QLatin1String("RTFTip") || tag == QLatin1String("SVGX64")
        || tag == QLatin1String("BlobZ64") || imageTags.contains(tag);
}

bool isPayloadTag(QByteArrayView tag)
{
    // Asked of every element of a part: compared as bytes.
    static const QList<QByteArray> tags = [] {
        QList<QByteArray> names{ "RTFText", "RTFTip", "SVGX64", "BlobZ64" };
        for (const QString& tag : imageTags)
            names.append(tag.toUtf8());
        return names;
    }();
    return std::any_of(tags.begin(), tags.end(), [tag](const QByteArray& name) { return tag == name; });
}

// Over UTF-8: no byte of a longer sequence is ASCII.
void appendEscaped(QByteArray* out, QByteArrayView text)
{
    for (const char c : text) {
        switch (c) {
        case '<': out->append("&lt;"); break;
        case '>': out->append("&gt;"); break;
        case '&': out->append("&amp;"); break;
        case '"': out->append("&quot;"); break;
        case '\t': out->append("&#9;"); break;
        case '\n': out->append("&#10;"); break;
        case '\r': out->append("&#13;"); break;
        default: out->append(c); break;
        }
    }
}

void appendEscaped(QByteArray* out, QStringView text)
{
    appendEscaped(out, QByteArrayView(text.toUtf8()));
}

// Text of the XML reader's source or of a quick reading's, as UTF-8.
void appendText(QByteArray* out, QStringView text)
{
    out->append(text.toUtf8());
}

void appendText(QByteArray* out, QByteArrayView text)
{
    out->append(text);
}

bool isPartAttribute(QStringView name)
{
    return name == partAttribute || name == mimetypeAttribute || name == encodingAttribute;
}

bool isPartAttribute(QByteArrayView name)
{
    return name == partAttributeUtf8 || name == mimetypeAttributeUtf8 || name == encodingAttributeUtf8;
}

// A part of the common form as the merge needs it: where its one element
// begins and ends and, in the order of the text, the place holders and
// payload elements it holds. It takes the texts XmlNodes::scan takes, checked
// by the same tokeniser with the same rules, and keeps nothing of the other
// elements, which are copied as they stand.
class PartElements
{
public:
    struct Element
    {
        std::string_view name;
        bool placeholder = false;
        // The start tag's attributes as written.
        std::vector<Persistence::XMLTokeniser::Attribute> attributes;
        // Where the start tag begins and ends, where the end tag begins (the
        // end of the start tag for an empty-element tag) and where the
        // element ends, in the source.
        qsizetype tagStart = 0;
        qsizetype tagEnd = 0;
        qsizetype closeStart = 0;
        qsizetype closeEnd = 0;
    };

    // False, with nothing kept, for a text XmlNodes::scan does not take.
    bool scan(const QByteArray& xml);

    // The value of the first attribute of the name as a reader gives it, and
    // whether there is one.
    static QByteArray attribute(const Element& element, QByteArrayView name, bool* found)
    {
        for (const Persistence::XMLTokeniser::Attribute& attribute : element.attributes) {
            if (QByteArrayView(attribute.name.data(), qsizetype(attribute.name.size())) == name) {
                *found = true;
                return resolved(attribute.value);
            }
        }
        *found = false;
        return {};
    }
    static QByteArray resolved(std::string_view value)
    {
        QByteArray text;
        Persistence::XMLTokeniser::appendResolved(value, true, &text);
        return text;
    }

    QByteArray source;
    qsizetype rootStart = 0;
    qsizetype rootEnd = 0;
    std::vector<Element> elements;

private:
    // The text read from one tag to the next, most start tags without a
    // tokeniser: true with the elements when the tokeniser takes the text
    // and gives them; false where it is not sure (a comment, a fault), with
    // nothing kept.
    bool scanTags(std::string_view text, qsizetype start);
    // The same with the tokeniser, token by token.
    bool scanTokens(std::string_view text, qsizetype start);
    // The start tag at "pos" of an element the merge does not keep, as
    // readStartTag() reads it, without its attributes: a tag whose attribute
    // names are those of the last tag of its name read in the common form,
    // in their order, only has its values looked at (the names were found
    // well-formed and distinct there).
    std::optional<StartTag> readOtherStartTag(std::string_view text, std::size_t pos,
                                              const Persistence::XMLTokeniser::Rules& rules,
                                              std::vector<Persistence::XMLTokeniser::Attribute>& attributes);

    // The attribute names of the last tags read in the common form: a few
    // sets for each element name (an idea's set varies with what it holds).
    struct KnownNames
    {
        std::string_view element;
        std::vector<std::string_view> names;
    };
    std::array<KnownNames, 16> m_knownNames;
    std::size_t m_nextKnown = 0;
};

namespace {

// Whether the text at "at" holds the bytes of the name; the caller has made
// sure that there are as many.
bool holds(const char* at, std::string_view name)
{
    // Two words that overlap where the name is shorter than both.
    const auto sameWords = [at, &name]<typename Word>(Word) {
        const std::size_t last = name.size() - sizeof(Word);
        return qFromUnaligned<Word>(at) == qFromUnaligned<Word>(name.data())
            && qFromUnaligned<Word>(at + last) == qFromUnaligned<Word>(name.data() + last);
    };
    const std::size_t size = name.size();
    if (size >= 8 && size <= 16)
        return sameWords(quint64());
    if (size >= 4 && size < 8)
        return sameWords(quint32());
    return std::memcmp(at, name.data(), size) == 0;
}

} // namespace

std::optional<StartTag> PartElements::readOtherStartTag(std::string_view text, std::size_t pos,
                                                        const Persistence::XMLTokeniser::Rules& rules,
                                                        std::vector<Persistence::XMLTokeniser::Attribute>& attributes)
{
    const std::size_t size = text.size();
    const std::size_t nameEnd = ByteScan::nameEnd(text, pos + 1);
    const std::string_view name = text.substr(pos + 1, nameEnd - pos - 1);
    for (const KnownNames& known : m_knownNames) {
        if (known.element != name)
            continue;
        std::size_t at = nameEnd;
        bool same = true;
        for (const std::string_view attributeName : known.names) {
            const std::size_t valueStart = at + attributeName.size() + 3;
            if (valueStart > size || text[at] != ' ' || !holds(text.data() + at + 1, attributeName)
                || text[valueStart - 2] != '=' || text[valueStart - 1] != '"') {
                same = false;
                break;
            }
            const std::size_t valueEnd = ByteScan::firstOf<'"', '<', '&'>(text, valueStart);
            if (valueEnd >= size || text[valueEnd] != '"') {
                same = false;
                break;
            }
            at = valueEnd + 1;
        }
        // No attribute after them: the tag ends here.
        if (same && at < size && text[at] == '>')
            return StartTag { name, at + 1, false, false };
        if (same && at + 1 < size && text[at] == '/' && text[at + 1] == '>')
            return StartTag { name, at + 2, true, false };
    }
    std::optional<StartTag> tag = readStartTag<'<', '&'>(text, pos, rules, attributes);
    if (tag && !tag->tokenised && tag->name == name) {
        KnownNames& known = m_knownNames[m_nextKnown];
        m_nextKnown = (m_nextKnown + 1) % m_knownNames.size();
        known.element = name;
        known.names.clear();
        for (const Persistence::XMLTokeniser::Attribute& attribute : attributes)
            known.names.push_back(attribute.name);
    }
    return tag;
}

bool PartElements::scan(const QByteArray& xml)
{
    const std::optional<std::string_view> quick = quickText(xml);
    if (!quick)
        return false;
    const std::string_view text = *quick;
    const qsizetype start = qsizetype(text.data() - xml.constData());
    // Where the reading from tag to tag is not sure, the tokeniser decides.
    if (scanTags(text, start) || scanTokens(text, start)) {
        source = xml;
        return true;
    }
    return false;
}

namespace {

bool isSpaceByte(char c)
{
    return c == ' ' || c == '\n' || c == '\t';
}

} // namespace

bool PartElements::scanTags(std::string_view text, qsizetype start)
{
    using Tokeniser = Persistence::XMLTokeniser;
    const Tokeniser::Rules rules = quickRules();
    const char* const data = text.data();
    const std::size_t size = text.size();
    const auto sourceOffset = [start](std::size_t position) { return start + qsizetype(position); };
    const auto unsure = [this] {
        elements.clear();
        return false;
    };
    // The open elements: their names, and the index of a kept one or -1.
    std::vector<std::string_view> openNames;
    std::vector<qint32> open;
    std::vector<Tokeniser::Attribute> attributes;
    bool rootSeen = false;
    bool rootClosed = false;
    std::size_t pos = 0;
    for (;;) {
        const char* const next = static_cast<const char*>(std::memchr(data + pos, '<', size - pos));
        const std::size_t markup = next ? std::size_t(next - data) : size;
        if (markup > pos) {
            const std::string_view run = text.substr(pos, markup - pos);
            if (open.empty()) {
                // Outside the root only white space.
                if (!std::all_of(run.begin(), run.end(), isSpaceByte))
                    return unsure();
            } else if (markup == size) {
                // A text cut short.
                return unsure();
            } else if (run.find('&') != std::string_view::npos || run.find("]]>") != std::string_view::npos) {
                // The tokeniser's own rule for such a text.
                if (!takenAsCharacters(run, rules))
                    return unsure();
                // A reference that makes white space alone: the reader's own
                // rule for such text is left to it.
                if (run.find('&') != std::string_view::npos) {
                    QByteArray resolvedText;
                    Tokeniser::appendResolved(run, false, &resolvedText);
                    if (isBlank(resolvedText))
                        return unsure();
                }
            }
        }
        if (markup == size) {
            if (!rootClosed)
                return unsure();
            return true;
        }
        pos = markup;
        const char second = pos + 1 < size ? data[pos + 1] : '\0';
        if (second == '/') {
            const std::size_t nameStart = pos + 2;
            std::size_t at = ByteScan::nameEnd(text, nameStart);
            const std::string_view name = text.substr(nameStart, at - nameStart);
            while (at < size && isSpaceByte(data[at]))
                ++at;
            if (open.empty() || at >= size || data[at] != '>' || name != openNames.back())
                return unsure();
            ++at;
            if (open.back() >= 0) {
                Element& closed = elements[std::size_t(open.back())];
                closed.closeStart = sourceOffset(pos);
                closed.closeEnd = sourceOffset(at);
            }
            open.pop_back();
            openNames.pop_back();
            if (open.empty()) {
                rootEnd = sourceOffset(at);
                rootClosed = true;
            }
            pos = at;
            continue;
        }
        if (second == '!') {
            // A CDATA section; a comment or a document type is left to the
            // tokeniser.
            if (text.substr(pos, 9) != "<![CDATA[" || open.empty())
                return unsure();
            const std::size_t end = text.find("]]>", pos + 9);
            if (end == std::string_view::npos)
                return unsure();
            pos = end + 3;
            continue;
        }
        if (!ByteScan::isNameStart(second))
            return unsure();
        // A second root is a fault.
        if (open.empty() && rootSeen)
            return unsure();
        // The common form: each attribute as " name=\"value\"" with nothing
        // in the value to resolve. Only the kept elements' attributes are
        // wanted.
        const std::string_view written = text.substr(pos + 1, ByteScan::nameEnd(text, pos + 1) - pos - 1);
        const QByteArrayView writtenTag(written.data(), qsizetype(written.size()));
        const std::optional<StartTag> startTag = writtenTag == placeholderTagUtf8 || isPayloadTag(writtenTag)
            ? readStartTag<'<', '&'>(text, pos, rules, attributes)
            : readOtherStartTag(text, pos, rules, attributes);
        if (!startTag)
            return unsure();
        const std::string_view name = startTag->name;
        const std::size_t at = startTag->end;
        const bool empty = startTag->empty;
        if (open.empty())
            rootStart = sourceOffset(pos);
        rootSeen = true;
        const QByteArrayView tag(name.data(), qsizetype(name.size()));
        const bool placeholder = tag == placeholderTagUtf8;
        if (placeholder || isPayloadTag(tag)) {
            Element element{ name, placeholder, attributes };
            element.tagStart = sourceOffset(pos);
            element.tagEnd = sourceOffset(at);
            if (empty) {
                element.closeStart = element.tagEnd;
                element.closeEnd = element.tagEnd;
            } else {
                open.push_back(qint32(elements.size()));
                openNames.push_back(name);
            }
            elements.push_back(std::move(element));
        } else if (!empty) {
            open.push_back(-1);
            openNames.push_back(name);
        }
        if (empty && open.empty()) {
            rootEnd = sourceOffset(at);
            rootClosed = true;
        }
        pos = at;
    }
}

bool PartElements::scanTokens(std::string_view text, qsizetype start)
{
    const Persistence::XMLTokeniser::Rules rules = quickRules();
    Persistence::XMLTokeniser tokeniser(text, rules);
    const auto sourceOffset = [start](std::size_t position) { return start + qsizetype(position); };
    // The open elements: the index of a kept one, -1 for any other.
    std::vector<qint32> open;
    for (;;) {
        if (!tokeniser.next()) {
            elements.clear();
            return false;
        }
        switch (tokeniser.kind()) {
        case Persistence::XMLTokeniser::Kind::StartElement: {
            const std::string_view name = tokeniser.name();
            if (open.empty())
                rootStart = sourceOffset(tokeniser.tokenStart());
            const QByteArrayView tag(name.data(), qsizetype(name.size()));
            const bool placeholder = tag == placeholderTagUtf8;
            if (!placeholder && !isPayloadTag(tag)) {
                open.push_back(-1);
                break;
            }
            Element element{ name, placeholder, tokeniser.attributes() };
            element.tagStart = sourceOffset(tokeniser.tokenStart());
            element.tagEnd = sourceOffset(tokeniser.tokenEnd());
            open.push_back(qint32(elements.size()));
            elements.push_back(std::move(element));
            break;
        }
        case Persistence::XMLTokeniser::Kind::EndElement:
            if (open.back() >= 0) {
                Element& closed = elements[std::size_t(open.back())];
                closed.closeStart = sourceOffset(tokeniser.tokenStart());
                closed.closeEnd = sourceOffset(tokeniser.tokenEnd());
            }
            open.pop_back();
            if (open.empty())
                rootEnd = sourceOffset(tokeniser.tokenEnd());
            break;
        case Persistence::XMLTokeniser::Kind::Characters: {
            // A reference that makes white space alone: the reader's own
            // rule for such text is left to it.
            const std::string_view written = tokeniser.value();
            if (written.find('&') != std::string_view::npos) {
                QByteArray resolvedText;
                Persistence::XMLTokeniser::appendResolved(written, false, &resolvedText);
                if (isBlank(resolvedText)) {
                    elements.clear();
                    return false;
                }
            }
            break;
        }
        case Persistence::XMLTokeniser::Kind::CData:
            break;
        case Persistence::XMLTokeniser::Kind::Comment:
            // Not taken by the rules.
            elements.clear();
            return false;
        case Persistence::XMLTokeniser::Kind::EndDocument:
            return true;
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
    // The text begins with the prefix.
    Merger(const DocumentPartMap& parts, QString* error, const QByteArray& prefix, HandedBytes* handed)
        : m_parts(parts)
        , m_error(error)
        , m_handed(handed)
    {
        // Room for every part's text, which the merged text mostly is, and
        // the few bytes a payload section adds: the large part is copied
        // once, without the text growing under it.
        qint64 size = prefix.size();
        for (const DocumentPart& part : parts)
            size += part.data.size() + 64;
        if (size < maxMergedSize)
            m_text.reserve(size);
        m_text.append(prefix);
    }

    // Copies the one "Orbel" element of the main part with everything
    // resolved into the output.
    bool mergeMain(const QByteArray& payload);
    // In UTF-8.
    const QByteArray& text() const { return m_text; }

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
    bool copyElements(const PartElements& part, const QStringList& chain, int depth);
    // The start tag of a payload element without the part's attributes, and
    // never an empty-element tag: the data goes inside.
    template <typename Name, typename Attributes>
    void appendPayloadStartTag(Name name, const Attributes& attributes);
    // The payload's text as the element's last child, and its end tag.
    template <typename Name>
    void appendPayloadEnd(const QByteArray& payloadText, Name name);

    const DocumentPartMap& m_parts;
    QString* m_error;
    HandedBytes* m_handed;
    QByteArray m_text;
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
            appendText(&m_text, QStringView(source).mid(copied, end - copied));
        copied = end;
    };
    const auto tagStart = [&]() { return source.lastIndexOf(QLatin1Char('<'), reader.characterOffset() - 1); };

    struct Open
    {
        std::optional<QByteArray> payloadText;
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
                open.append({ restoredPayloadText(name, data, m_handed), copied });
            } else {
                open.append({ std::nullopt, reader.characterOffset() });
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const Open element = open.takeLast();
            if (element.payloadText) {
                // An empty-element tag ends where it began.
                copyUpTo(reader.characterOffset() == element.startEnd ? element.startEnd : tagStart());
                appendPayloadEnd(*element.payloadText, reader.qualifiedName());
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

template <typename Name, typename Attributes>
void Merger::appendPayloadStartTag(Name name, const Attributes& attributes)
{
    m_text.append('<');
    appendText(&m_text, name);
    for (const auto& [attributeName, value] : attributes) {
        if (isPartAttribute(attributeName))
            continue;
        m_text.append(' ');
        appendText(&m_text, attributeName);
        m_text.append("=\"");
        appendEscaped(&m_text, value);
        m_text.append('"');
    }
    m_text.append('>');
}

template <typename Name>
void Merger::appendPayloadEnd(const QByteArray& payloadText, Name name)
{
    // After any content the element kept, as its last child; a "]]>" inside
    // is split across two sections. Looked for first, from one "]" to the
    // next: a replace, or Qt's search for so short a text, costs several
    // times as much over a payload that has none.
    m_text.append("<![CDATA[");
    if (std::string_view(payloadText.constData(), std::size_t(payloadText.size())).find("]]>")
        != std::string_view::npos)
        m_text.append(QByteArray(payloadText).replace("]]>", "]]]]><![CDATA[>"));
    else
        m_text.append(payloadText);
    m_text.append("]]></");
    appendText(&m_text, name);
    m_text.append('>');
}

bool Merger::copyElements(const PartElements& part, const QStringList& chain, int depth)
{
    const QByteArrayView source = part.source;
    qsizetype copied = part.rootStart;
    const auto copyUpTo = [&](qsizetype end) {
        if (end > copied)
            m_text.append(source.sliced(copied, end - copied));
        copied = end;
    };
    struct Open
    {
        const PartElements::Element* element;
        std::optional<QByteArray> payloadText;
    };
    QList<Open> open;
    // Closes the payload elements that end before the place.
    const auto closeBefore = [&](qsizetype place) {
        while (!open.isEmpty() && open.last().element->closeEnd <= place) {
            const Open closing = open.takeLast();
            copyUpTo(closing.element->closeStart);
            const std::string_view name = closing.element->name;
            appendPayloadEnd(closing.payloadText.value_or(QByteArray()),
                             QByteArrayView(name.data(), qsizetype(name.size())));
            copied = closing.element->closeEnd;
        }
    };
    // What a place holder held is left out with it.
    qsizetype replacedUpTo = 0;
    for (const PartElements::Element& element : part.elements) {
        if (element.tagStart < replacedUpTo)
            continue;
        closeBefore(element.tagStart);
        bool hasPart = false;
        const QByteArray names = PartElements::attribute(element, partAttributeUtf8, &hasPart);
        if (element.placeholder) {
            copyUpTo(element.tagStart);
            QXmlStreamAttributes placeholder;
            placeholder.append(partAttribute, QString::fromUtf8(names));
            if (!insertPart(placeholder, chain, depth))
                return false;
            copied = element.closeEnd;
            replacedUpTo = element.closeEnd;
            continue;
        }
        if (!hasPart)
            continue;
        QByteArray data;
        if (!payloadOf(QString::fromUtf8(names), &data))
            return false;
        copyUpTo(element.tagStart);
        QList<QByteArray> values;
        values.reserve(qsizetype(element.attributes.size()));
        QList<std::pair<QByteArrayView, QByteArrayView>> pairs;
        for (const Persistence::XMLTokeniser::Attribute& attribute : element.attributes) {
            const QByteArrayView attributeName(attribute.name.data(), qsizetype(attribute.name.size()));
            // Left out of the start tag: not worth resolving.
            if (isPartAttribute(attributeName))
                continue;
            values.append(PartElements::resolved(attribute.value));
            pairs.append({ attributeName, values.last() });
        }
        const QByteArrayView name(element.name.data(), qsizetype(element.name.size()));
        appendPayloadStartTag(name, pairs);
        copied = element.tagEnd;
        open.append({ &element, restoredPayloadText(QString::fromUtf8(name), data, m_handed) });
    }
    closeBefore(part.rootEnd);
    copyUpTo(part.rootEnd);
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
        PartElements elements;
        if (elements.scan(payload))
            return copyElements(elements, inner, depth + 1);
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
            appendText(&m_text, QStringView(source).mid(start, reader.characterOffset() - start));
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
    // Room for the elements of a text of ideas, so that the list does not
    // move while it fills: a move writes it again into memory touched for
    // the first time. What is not used is never touched.
    splitter.nodes().m_items.reserve(std::size_t(xml.size() / 256));
    // Most start tags are copied as they stand: their attributes, half a
    // million at 10,000 ideas, are looked at in the text when needed.
    splitter.nodes().attributesInSource = true;
    splitter.nodes().quickTags = true;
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
    // Most lists name one part, which cannot be named twice: no set for it.
    const bool several = names.contains(QLatin1Char(';'));
    QSet<QString> seen;
    for (const QString& name : names.split(QLatin1Char(';'))) {
        if (several && seen.contains(name))
            return failed(tr("The document part '%1' is named twice in '%2'.").arg(name, names));
        if (several)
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

// The merged document's text after the prefix: 0 on failure (messages
// appended to *error), 1 with the map's own main part, 2 with a built one.
int mergedText(const DocumentPartMap& parts, QByteArray* text, QString* error, const QByteArray& prefix = {},
               HandedBytes* handed = nullptr)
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
    Merger merger(parts, error, prefix, handed);
    if (!merger.mergeMain(payload))
        return 0;
    *text = merger.text();
    return result;
}

} // namespace

int XMLSplitMerge::merge(const DocumentPartMap& parts, QDomDocument& output, QString* error)
{
    output = QDomDocument();
    QByteArray text;
    const int result = mergedText(parts, &text, error);
    if (result == 0)
        return 0;
    QString message;
    if (!output.setContent(QString::fromUtf8(text), false, &message)) {
        output = QDomDocument();
        if (error)
            *error += message;
        return 0;
    }
    return result;
}

int XMLSplitMerge::merge(const DocumentPartMap& parts, QByteArray& output, QString* error, HandedBytes* handed)
{
    const QString mainName = mainDocumentPartName();
    if (!parts.contains(mainName)) {
        if (error)
            *error = QStringLiteral("Failed to find main document id '%1' in data").arg(mainName);
        return 0;
    }
    QByteArray text;
    const int result = mergedText(parts, &text, error, xmlDeclaration, handed);
    if (result != 0)
        output = text;
    return result;
}

int XMLSplitMerge::merge(const QMap<QUuid, QJsonDocument>& metaData, const QMap<QUuid, QString>& mimeTypes,
                         const QMap<QUuid, QByteArray>& data, QByteArray& output, QString* error)
{
    Q_UNUSED(mimeTypes)
    const DocumentPartMap parts = documentPartsFromMetaData(metaData, data, error);
    QByteArray text;
    const int result = mergedText(parts, &text, error, xmlDeclaration);
    if (result != 0)
        output = text;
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
    QByteArray text = QByteArrayLiteral("<!DOCTYPE contents>\n<contents>\n");
    for (const DocumentPart& part : parts) {
        text.append(" <entry name=\"");
        appendDomEscaped(&text, part.name.toUtf8(), true);
        text.append("\" mimetype=\"");
        appendDomEscaped(&text, part.mimetype.toUtf8(), true);
        text.append("\" encoding=\"");
        appendDomEscaped(&text, part.encoding.toUtf8(), true);
        text.append("\"/>\n");
    }
    text.append("</contents>\n");
    return text;
}

QDomDocument XMLSplitMerge::createContentsDocument(const DocumentPartMap& parts)
{
    QDomDocument document;
    document.setContent(contentsText(parts), false);
    return document;
}

namespace {

// A manifest as contentsText() writes it, with no value that holds a
// reference or white space other than spaces, read without an XML reader
// (a large document's manifest lists a part for every rich text). False,
// with nothing added, for any other text.
bool readWrittenContents(const QByteArray& text, DocumentPartMap* parts)
{
    constexpr std::string_view head = "<!DOCTYPE contents>\n<contents>\n";
    constexpr std::string_view tail = "</contents>\n";
    const std::string_view all(text.constData(), std::size_t(text.size()));
    if (all.size() < head.size() + tail.size() || !all.starts_with(head) || !all.ends_with(tail)
        || !Persistence::XMLTokeniser::plainCharacters(all))
        return false;
    const std::string_view body = all.substr(head.size(), all.size() - head.size() - tail.size());
    std::size_t at = 0;
    // The value after the text before it, up to its closing quote.
    const auto value = [&](std::string_view before, std::string_view* read) {
        if (body.substr(at, before.size()) != before)
            return false;
        at += before.size();
        const std::size_t end = body.find('"', at);
        if (end == std::string_view::npos)
            return false;
        *read = body.substr(at, end - at);
        at = end + 1;
        // Plain characters hold no carriage return.
        return read->find_first_of("&<\t\n") == std::string_view::npos;
    };
    QList<DocumentPart> entries;
    while (at < body.size()) {
        std::string_view name;
        std::string_view mimetype;
        std::string_view encoding;
        if (!value(" <entry name=\"", &name) || !value(" mimetype=\"", &mimetype)
            || !value(" encoding=\"", &encoding) || body.substr(at, 3) != "/>\n")
            return false;
        at += 3;
        const auto decoded = [](std::string_view bytes) {
            return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        };
        entries.append({ decoded(name), decoded(mimetype), decoded(encoding), {} });
    }
    for (const DocumentPart& entry : std::as_const(entries))
        parts->insert(entry.name, entry);
    return true;
}

} // namespace

std::optional<QString> XMLSplitMerge::readContentsText(const QByteArray& text, DocumentPartMap* parts)
{
    if (readWrittenContents(text, parts))
        return std::nullopt;
    return readContentsWithReader(text, parts);
}

std::optional<QString> XMLSplitMerge::readContentsWithReader(const QByteArray& text, DocumentPartMap* parts)
{
    // Read in one pass of the reader, without a document tree.
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    std::optional<QString> unexpected;
    int depth = 0;
    bool inContents = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1) {
                inContents = reader.qualifiedName() == QLatin1String("contents");
            } else if (depth == 2 && inContents && !unexpected) {
                if (reader.qualifiedName() != QLatin1String("entry")) {
                    unexpected = reader.qualifiedName().toString();
                    break;
                }
                const QXmlStreamAttributes attributes = reader.attributes();
                const QString name = attributes.value(QLatin1String("name")).toString();
                parts->insert(name, DocumentPart { name, attributes.value(QLatin1String("mimetype")).toString(),
                                                   attributes.value(QLatin1String("encoding")).toString(), {} });
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        parts->clear();
        return std::nullopt;
    }
    return unexpected;
}

} // namespace Orbel::UIUtil
