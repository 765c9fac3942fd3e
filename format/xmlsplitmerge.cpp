#include "format/xmlsplitmerge.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/inflate.h"
#include "core/util/versionid.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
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

// Document order within root, without descending into node's children.
QDomNode nextAfterSubtree(QDomNode node, const QDomNode& root)
{
    while (!node.isNull() && node != root) {
        const QDomNode sibling = node.nextSibling();
        if (!sibling.isNull())
            return sibling;
        node = node.parentNode();
    }
    return {};
}

QDomNode nextInDocumentOrder(const QDomNode& node, const QDomNode& root)
{
    const QDomNode child = node.firstChild();
    return child.isNull() ? nextAfterSubtree(node, root) : child;
}

// The elements of each of the tags below root, in document order: one walk
// for all the tags a pass looks for, instead of one walk per tag.
QHash<QString, QList<QDomElement>> elementsByTag(const QDomNode& root, const QStringList& tags)
{
    QHash<QString, QList<QDomElement>> found;
    for (const QString& tag : tags)
        found.insert(tag, {});
    for (QDomNode node = root.firstChild(); !node.isNull(); node = nextInDocumentOrder(node, root)) {
        if (!node.isElement())
            continue;
        const auto list = found.find(node.nodeName());
        if (list != found.end())
            list->append(node.toElement());
    }
    return found;
}

// Whether the element still belongs to the document (it is not inside a
// subtree that an earlier step cut out).
bool isInDocument(const QDomNode& element, const QDomDocument& document)
{
    QDomNode top = element;
    while (!top.parentNode().isNull())
        top = top.parentNode();
    return top == document;
}

QList<QDomElement> stillInDocument(const QList<QDomElement>& elements, const QDomDocument& document)
{
    QList<QDomElement> kept;
    kept.reserve(elements.size());
    for (const QDomElement& element : elements) {
        if (isInDocument(element, document))
            kept.append(element);
    }
    return kept;
}

// A document that takes children (a default-constructed one is null); the
// empty document type name writes no DOCTYPE line.
QDomDocument emptyDocument()
{
    return QDomDocument(QString());
}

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

QString cdataText(const QDomElement& element)
{
    const QDomNode first = element.firstChild();
    return first.isCDATASection() ? first.toCDATASection().data() : QString();
}

bool firstChildIsCData(const QDomElement& element)
{
    return element.firstChild().isCDATASection();
}

void setPartAttributes(QDomElement& element, const PartAttributes& attributes)
{
    element.setAttribute(partAttribute, attributes.documentpart);
    element.setAttribute(mimetypeAttribute, attributes.mimetype);
    element.setAttribute(encodingAttribute, attributes.encoding);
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

// The split proper, on a working copy of the document.
class Splitter
{
public:
    Splitter(DocumentPartMap& parts, int maxPartSize, bool compress)
        : m_store(parts)
        , m_maxPartSize(maxPartSize)
        , m_compress(compress)
    {
    }

    // With reuseSource the source is the splitter's own to change: its root
    // moves into the working document instead of being copied.
    bool run(const QDomDocument& source, bool reuseSource, QString* error);

private:
    PartAttributes store(const QByteArray& payload, const QString& pattern, const QString& mimetype,
                         const QString& encoding)
    {
        return storePayload(
            payload, m_maxPartSize, m_compress, pattern, mimetype, encoding,
            [this](const DocumentPart& candidate) { return m_store.identical(candidate); },
            [this](const DocumentPart& part) { return m_store.insert(part); });
    }

    // Replaces the element by a place holder and stores its text, written
    // as the only element of a document, as an XML part.
    void cutIntoPart(QDomElement& element, const QString& nameAttribute, const QString& nameValue,
                     const QString& pattern)
    {
        QDomElement placeholder = m_working.createElement(placeholderTag);
        placeholder.setAttribute(nameAttribute, nameValue);
        element.parentNode().replaceChild(placeholder, element);
        // The element moves into a document of its own (QDom re-parents it)
        // instead of being copied into one: a document node is most of the
        // document. That document stays its owner until the split ends.
        QDomDocument alone = emptyDocument();
        alone.appendChild(element);
        m_cutOut.append(alone);
        setPartAttributes(placeholder, store(alone.toByteArray(1), pattern, xmlMimeType, utf8Encoding));
    }

    static QDomElement ownerOf(const QDomElement& element)
    {
        const QDomElement parent = element.parentNode().toElement();
        if (parent.hasAttribute(QStringLiteral("id")))
            return parent;
        return parent.parentNode().toElement();
    }

    void topLevelPass();
    void richTextPass();
    void tablePass();
    bool payloadPass(const QString& tag, QString* error);
    bool nodePass(QString* error);

    // The elements of the tags the passes cut, found once; a pass skips
    // those an earlier pass cut out with their ancestor.
    QList<QDomElement> elements(const QString& tag) const
    {
        return stillInDocument(m_elements.value(tag), m_working);
    }

    PartStore m_store;
    QDomDocument m_working;
    // Declared before the element lists, so that the cut elements' handles
    // go before the documents that own them.
    QList<QDomDocument> m_cutOut;
    QHash<QString, QList<QDomElement>> m_elements;
    int m_maxPartSize;
    bool m_compress;
};

void Splitter::topLevelPass()
{
    for (const QString& tag :
         { QStringLiteral("DocumentSettings"), QStringLiteral("UndoStack"), QStringLiteral("Preview") }) {
        const QList<QDomElement> found = elements(tag);
        if (found.size() != 1)
            continue;
        QDomElement element = found.first();
        cutIntoPart(element, QStringLiteral("tag"), tag, tag.toLower() + QStringLiteral("_%1.xml"));
    }
}

void Splitter::richTextPass()
{
    for (const QString& tag : { QStringLiteral("RTFText"), QStringLiteral("RTFTip") }) {
        for (QDomElement element : elements(tag)) {
            const QDomElement parent = element.parentNode().toElement();
            if (!parent.hasAttribute(QStringLiteral("id")) || !firstChildIsCData(element))
                continue;
            const QString id = safeNameText(parent.attribute(QStringLiteral("id")));
            const PartAttributes attributes = store(cdataText(element).toUtf8(),
                                                    tag + QLatin1Char('_') + id + QStringLiteral("_%1.html"),
                                                    QStringLiteral("text/html"), utf8Encoding);
            setPartAttributes(element, attributes);
            element.removeChild(element.firstChild());
        }
    }
}

void Splitter::tablePass()
{
    const QString tag = QStringLiteral("SpreadSheet");
    for (QDomElement element : m_elements.value(tag)) {
        // A table inside a table left with its outer one.
        if (!isInDocument(element, m_working))
            continue;
        const QDomElement parent = element.parentNode().toElement();
        if (!parent.hasAttribute(QStringLiteral("id")))
            continue;
        const QString id = safeNameText(parent.attribute(QStringLiteral("id")));
        cutIntoPart(element, QStringLiteral("tag"), tag, tag + QLatin1Char('_') + id + QStringLiteral("_%1.xml"));
    }
}

bool Splitter::payloadPass(const QString& tag, QString* error)
{
    const bool image = imageTags.contains(tag);
    const QString format = tag.contains(QLatin1String("PNG")) ? QStringLiteral("png") : QStringLiteral("jpeg");
    for (QDomElement element : elements(tag)) {
        const QDomElement owner = ownerOf(element);
        if (!owner.hasAttribute(QStringLiteral("id")) || !firstChildIsCData(element))
            continue;
        const QString id = owner.attribute(QStringLiteral("id"));
        const QString text = cdataText(element);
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
        setPartAttributes(element, attributes);
        element.removeChild(element.firstChild());
    }
    return true;
}

bool Splitter::nodePass(QString* error)
{
    const QList<QDomElement> nodes = elements(QStringLiteral("Node"));
    QStringList examined;
    int cut = 0;
    // The first node is the root node, which stays.
    for (qsizetype index = 1; index < nodes.size() && cut < 2; ++index) {
        QDomElement node = nodes.at(index);
        if (!isInDocument(node, m_working))
            continue;
        examined.append(node.tagName());
        const QString title = node.attribute(QStringLiteral("title"));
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

bool Splitter::run(const QDomDocument& source, bool reuseSource, QString* error)
{
    const QString rootTag = QStringLiteral("Orbel");
    const QStringList tags = QStringList { rootTag, QStringLiteral("DocumentSettings"), QStringLiteral("UndoStack"),
                                           QStringLiteral("Preview"), QStringLiteral("RTFText"),
                                           QStringLiteral("RTFTip"), QStringLiteral("SpreadSheet"),
                                           QStringLiteral("SVGX64"), QStringLiteral("BlobZ64"),
                                           QStringLiteral("Node") }
        + imageTags;
    m_elements = elementsByTag(source, tags);
    const QList<QDomElement> roots = m_elements.take(rootTag);
    if (roots.size() != 1) {
        if (error)
            *error = XMLSplitMerge::tr("The document has %1 root elements \"Orbel\" instead of one.").arg(roots.size());
        return false;
    }
    QDomElement root = roots.first();
    // A document type would be written before "SplitDoc"; such a source is
    // copied, as one the caller keeps.
    if (reuseSource && source.doctype().name().isEmpty()) {
        // Only the root goes into the main part, without the declaration or
        // anything else beside it.
        m_working = source;
        for (QDomNode top = m_working.firstChild(); !top.isNull();) {
            const QDomNode next = top.nextSibling();
            m_working.removeChild(top);
            top = next;
        }
    } else {
        root = m_working.importNode(root, true).toElement();
        m_elements = elementsByTag(root, tags);
        m_elements.remove(rootTag);
    }
    QDomElement splitDoc = m_working.createElement(QStringLiteral("SplitDoc"));
    m_working.appendChild(splitDoc);
    splitDoc.appendChild(root);
    splitDoc.setAttribute(QStringLiteral("version"), QStringLiteral("2.0"));

    topLevelPass();
    richTextPass();
    tablePass();
    for (const QString& tag : imageTags + QStringList { QStringLiteral("SVGX64"), QStringLiteral("BlobZ64") }) {
        if (!payloadPass(tag, error))
            return false;
    }
    if (!nodePass(error))
        return false;

    QByteArray main = m_working.toByteArray(1);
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
                m_text.append(QLatin1Char('<'));
                m_text.append(reader.qualifiedName());
                for (const QXmlStreamAttribute& attribute : attributes) {
                    const QStringView attributeName = attribute.qualifiedName();
                    if (attributeName == partAttribute || attributeName == mimetypeAttribute
                        || attributeName == encodingAttribute)
                        continue;
                    m_text.append(QLatin1Char(' '));
                    m_text.append(attributeName);
                    m_text.append(QLatin1String("=\""));
                    appendEscaped(&m_text, attribute.value());
                    m_text.append(QLatin1Char('"'));
                }
                m_text.append(QLatin1Char('>'));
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
    QString source;
    const bool decoded = decodedText(payload, &source);
    payload.clear();
    QXmlStreamReader reader(source);
    reader.setNamespaceProcessing(false);
    const qsizetype before = m_text.size();
    const QStringList inner = chain + list;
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

bool splitDocument(const QDomDocument& document, bool reuseDocument, DocumentPartMap& parts, int maxPartSize,
                   bool compress, QString* error)
{
    // A failed split leaves the caller's map as it was.
    DocumentPartMap working = parts;
    Splitter splitter(working, maxPartSize, compress);
    if (!splitter.run(document, reuseDocument, error))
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
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(xml, false, &message, &line, &column)) {
        if (error)
            *error = QStringLiteral("DOM error '%1' at line '%2' column '%3'").arg(message).arg(line).arg(column);
        return false;
    }
    // The parsed document is ours alone: the split may take it apart.
    return splitDocument(document, true, parts, maxPartSize, compress, error);
}

bool XMLSplitMerge::split(const QDomDocument& document, DocumentPartMap& parts, int maxPartSize, bool compress,
                          QString* error)
{
    if (error)
        error->clear();
    return splitDocument(document, false, parts, maxPartSize, compress, error);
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

QDomDocument XMLSplitMerge::createContentsDocument(const DocumentPartMap& parts)
{
    QDomDocument document(QStringLiteral("contents"));
    QDomElement contents = document.createElement(QStringLiteral("contents"));
    document.appendChild(contents);
    for (const DocumentPart& part : parts) {
        QDomElement entry = document.createElement(QStringLiteral("entry"));
        entry.setAttribute(QStringLiteral("name"), part.name);
        entry.setAttribute(mimetypeAttribute, part.mimetype);
        entry.setAttribute(encodingAttribute, part.encoding);
        contents.appendChild(entry);
    }
    return document;
}

} // namespace Orbel::UIUtil
