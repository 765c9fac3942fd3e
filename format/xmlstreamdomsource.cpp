#include "format/xmlstreamdomsource.h"

#include "format/xmldocversionreader.h"
#include "format/xmltokeniser.h"

#include <QByteArrayView>
#include <QDomCDATASection>
#include <QDomComment>
#include <QDomProcessingInstruction>
#include <QDomText>
#include <QXmlStreamAttributes>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Orbel::Persistence {

namespace {

constexpr QByteArrayView rootTag("<Orbel");

bool isSpace(char c)
{
    // A carriage return never reaches the tokeniser (see acceptable()).
    return c == ' ' || c == '\n' || c == '\t';
}

// What the writer writes, comments too; anything else goes to Qt's reader.
constexpr XMLTokeniser::Rules tokeniserRules;

std::string_view textOf(const QByteArray& bytes)
{
    return { bytes.constData(), std::size_t(bytes.size()) };
}

// Whether the tokeniser takes the whole text: line ends would be
// normalised, and characters XML forbids and malformed UTF-8 are faults,
// all of them Qt's reader's to read; so is what the XML declaration says
// as Qt's reader reads it.
bool acceptable(const QByteArray& bytes)
{
    if (!XMLTokeniser::plainCharacters(textOf(bytes)))
        return false;
    XMLTokeniser tokeniser(textOf(bytes), tokeniserRules);
    QString version;
    QString encoding;
    bool standalone = false;
    if (!tokeniser.readDeclaration(&version, &encoding, &standalone))
        return false;
    for (;;) {
        if (!tokeniser.next())
            return false;
        if (tokeniser.kind() == XMLTokeniser::Kind::EndDocument)
            return true;
    }
}

} // namespace

XMLStreamDomSource::XMLStreamDomSource(const QByteArray& bytes, bool ownScanner)
    : m_reader(bytes)
    // Not the null document of the default constructor, which makes no nodes.
    , m_document(QString())
{
    // As QDomDocument::setContent() without namespace processing: prefixes
    // and "xmlns" declarations stay part of the names.
    m_reader.setNamespaceProcessing(false);
    m_open.append(m_document);
    if (ownScanner && acceptable(bytes)) {
        m_bytes = bytes;
        m_tokeniser = std::make_unique<XMLTokeniser>(textOf(m_bytes), tokeniserRules, true);
        QString version;
        QString encoding;
        bool standalone = false;
        m_tokeniser->readDeclaration(&version, &encoding, &standalone);
        appendDeclaration(version, encoding, standalone);
    }
}

XMLStreamDomSource::~XMLStreamDomSource() = default;

bool XMLStreamDomSource::streamable(const QByteArray& bytes)
{
    if (!XMLDocVersionReader::declaresUtf8(bytes) || XMLDocVersionReader::hasMalformedUtf8(bytes))
        return false;
    // Declared entities need the whole DOM; a second "Orbel" element (even
    // one in a text) could carry the file's version. Both are left to the
    // reading of the whole tree.
    if (bytes.contains("<!DOCTYPE"))
        return false;
    const qsizetype first = bytes.indexOf(rootTag);
    return first >= 0 && bytes.indexOf(rootTag, first + rootTag.size()) < 0;
}

bool XMLStreamDomSource::start()
{
    while (m_open.size() < 2) {
        if (!advance())
            return false;
    }
    return m_open.at(1).nodeName() == QLatin1String("Orbel");
}

bool XMLStreamDomSource::finish()
{
    while (advance()) {
    }
    // The document is whole: what is still in the tree carries its
    // attributes, as the parse of the whole text gives them.
    for (Built& built : m_built)
        settle(built);
    return !m_failed;
}

void XMLStreamDomSource::settle(Built& built)
{
    if (!built.apart)
        return;
    built.apart = false;
    // An element the readers have taken out of the tree is read already.
    if (built.element.parentNode().isNull())
        return;
    QDomElement element = built.element.toElement();
    for (const Document::DomAttribute& attribute : std::as_const(built.attributes))
        element.setAttribute(attribute.name, attribute.value);
}

bool XMLStreamDomSource::keepsAttributesApart(const QString& name) const
{
    // The elements the node tree reader makes ideas and links of, read by
    // their classes through the attribute lists alone; other elements (a
    // spreadsheet's "table" among them) are read through the DOM.
    static const QLatin1String read[] = {
        QLatin1String("text"), QLatin1String("link"),         QLatin1String("hyperlink"), QLatin1String("toc"),
        QLatin1String("bibliography"), QLatin1String("reference"), QLatin1String("table"),
        QLatin1String("lot"),  QLatin1String("image"),        QLatin1String("loi"),
    };
    const QDomNode& parent = m_open.last();
    if (!parent.isElement())
        return false;
    const QString parentName = parent.nodeName();
    if (parentName.compare(QLatin1String("node"), Qt::CaseInsensitive) != 0
        && parentName.compare(QLatin1String("nodes"), Qt::CaseInsensitive) != 0)
        return false;
    return std::any_of(std::begin(read), std::end(read),
                       [&name](QLatin1String tag) { return name.compare(tag, Qt::CaseInsensitive) == 0; });
}

bool XMLStreamDomSource::isOpen(const QDomNode& node) const
{
    for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
        if (m_open.at(i) == node)
            return true;
    }
    return false;
}

bool XMLStreamDomSource::handedOut(const QDomElement& element) const
{
    // The containers of the node tree are read as they come; everything
    // else is read through the DOM alone and must be whole.
    return !element.isNull() && (!isOpen(element) || element.tagName().compare(QLatin1String("node"), Qt::CaseInsensitive) == 0);
}

QDomElement XMLStreamDomSource::firstChildOf(const QDomNode& parent)
{
    for (;;) {
        const QDomElement first = parent.firstChildElement();
        if (!isOpen(parent) || handedOut(first))
            return first;
        if (!advance())
            return QDomElement();
    }
}

QDomElement XMLStreamDomSource::nextSiblingOf(const QDomElement& element)
{
    for (;;) {
        const QDomElement next = element.nextSiblingElement();
        if (handedOut(next))
            return next;
        if (next.isNull() && !isOpen(element.parentNode()))
            return next;
        if (!advance())
            return QDomElement();
    }
}

bool XMLStreamDomSource::attributesOf(const QDomNode& element, QList<Document::DomAttribute>* attributes) const
{
    for (int age = 0; age < keptElements; ++age) {
        const Built& built = m_built[(m_newest - age + keptElements) % keptElements];
        if (built.element.isNull())
            return false;
        if (built.element == element) {
            if (built.apart) {
                *attributes = built.attributes;
                return true;
            }
            // Only as long as the element holds what it was built with.
            if (element.attributes().count() != built.attributes.size())
                return false;
            *attributes = built.attributes;
            return true;
        }
    }
    return false;
}

void XMLStreamDomSource::appendDeclaration(const QString& version, const QString& encoding, bool standalone)
{
    // QDom keeps the declaration as a processing instruction.
    if (version.isEmpty())
        return;
    QString value = QStringLiteral("version='") + version + QLatin1Char('\'');
    if (!encoding.isEmpty())
        value += QStringLiteral(" encoding='") + encoding + QLatin1Char('\'');
    if (standalone)
        value += QStringLiteral(" standalone='yes'");
    m_open.last().appendChild(m_document.createProcessingInstruction(QStringLiteral("xml"), value));
}

void XMLStreamDomSource::appendElement(const QString& name, QList<Document::DomAttribute>&& attributes)
{
    QDomElement element = m_document.createElement(name);
    m_newest = (m_newest + 1) % keptElements;
    Built& built = m_built[m_newest];
    settle(built);
    built.element = element;
    built.apart = keepsAttributesApart(name);
    // A name given twice is no well-formed XML: the parse fails before.
    if (!built.apart) {
        for (const Document::DomAttribute& attribute : std::as_const(attributes))
            element.setAttribute(attribute.name, attribute.value);
    }
    built.attributes = std::move(attributes);
    m_open.last().appendChild(element);
    m_open.append(element);
}

void XMLStreamDomSource::appendCharacters(const QString& text, bool cdata)
{
    if (cdata)
        m_open.last().appendChild(m_document.createCDATASection(text));
    else if (!text.trimmed().isEmpty())
        m_open.last().appendChild(m_document.createTextNode(text));
}

bool XMLStreamDomSource::advanceTokeniser()
{
    if (!m_tokeniser->next()) {
        // Checked whole before the first token: not met.
        m_failed = true;
        return false;
    }
    const auto string = [](std::string_view text) {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    };
    const auto shared = [this, &string](std::string_view name) -> const Name& {
        auto found = m_names.find(name);
        if (found == m_names.end())
            found = m_names.emplace(name, string(name)).first;
        return *found;
    };
    switch (m_tokeniser->kind()) {
    case XMLTokeniser::Kind::StartElement: {
        const Name& element = shared(m_tokeniser->name());
        // A document holds some dozens of kinds of element; a text of very
        // many kinds looks the names of the others up one by one.
        constexpr std::size_t keptOrders = 256;
        auto order = m_nameOrders.find(&element);
        if (order == m_nameOrders.end() && m_nameOrders.size() < keptOrders)
            order = m_nameOrders.emplace(&element, std::vector<const Name*>()).first;
        std::vector<const Name*> unkept;
        std::vector<const Name*>& names = order != m_nameOrders.end() ? order->second : unkept;
        const std::vector<XMLTokeniser::Attribute>& written = m_tokeniser->attributes();
        if (names.size() < written.size())
            names.resize(written.size(), nullptr);
        QList<Document::DomAttribute> attributes;
        attributes.reserve(qsizetype(written.size()));
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (!names[i] || names[i]->first != written[i].name)
                names[i] = &shared(written[i].name);
            attributes.append({ names[i]->second,
                                XMLTokeniser::resolved(written[i].value, tokeniserRules.valueWhiteSpace) });
        }
        appendElement(element.second, std::move(attributes));
        return true;
    }
    case XMLTokeniser::Kind::EndElement:
        m_open.removeLast();
        return true;
    case XMLTokeniser::Kind::Characters: {
        // White space alone makes no node; most texts between elements are.
        const std::string_view text = m_tokeniser->value();
        if (std::all_of(text.begin(), text.end(), isSpace))
            return true;
        appendCharacters(XMLTokeniser::resolved(text, false), false);
        return true;
    }
    case XMLTokeniser::Kind::CData:
        appendCharacters(string(m_tokeniser->value()), true);
        return true;
    case XMLTokeniser::Kind::Comment:
        m_open.last().appendChild(m_document.createComment(string(m_tokeniser->value())));
        return true;
    case XMLTokeniser::Kind::EndDocument:
        m_ended = true;
        return false;
    }
    return false;
}

bool XMLStreamDomSource::advance()
{
    if (m_failed || m_ended)
        return false;
    if (m_tokeniser)
        return advanceTokeniser();
    const QXmlStreamReader::TokenType token = m_reader.readNext();
    QDomNode& current = m_open.last();
    switch (token) {
    case QXmlStreamReader::StartDocument:
        appendDeclaration(m_reader.documentVersion().toString(), m_reader.documentEncoding().toString(),
                          m_reader.isStandaloneDocument());
        return true;
    case QXmlStreamReader::StartElement: {
        const QXmlStreamAttributes attributes = m_reader.attributes();
        QList<Document::DomAttribute> entries;
        entries.reserve(attributes.size());
        for (const QXmlStreamAttribute& attribute : attributes)
            entries.append({ attribute.qualifiedName().toString(), attribute.value().toString() });
        appendElement(m_reader.qualifiedName().toString(), std::move(entries));
        return true;
    }
    case QXmlStreamReader::EndElement:
        m_open.removeLast();
        return true;
    case QXmlStreamReader::Characters:
        appendCharacters(m_reader.text().toString(), m_reader.isCDATA());
        return true;
    case QXmlStreamReader::Comment:
        current.appendChild(m_document.createComment(m_reader.text().toString()));
        return true;
    case QXmlStreamReader::ProcessingInstruction:
        current.appendChild(m_document.createProcessingInstruction(m_reader.processingInstructionTarget().toString(),
                                                                    m_reader.processingInstructionData().toString()));
        return true;
    case QXmlStreamReader::EndDocument:
        m_ended = true;
        return false;
    case QXmlStreamReader::NoToken:
    case QXmlStreamReader::Invalid:
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        break;
    }
    // A fault, or what only a document type declaration brings.
    m_failed = true;
    return false;
}

} // namespace Orbel::Persistence
