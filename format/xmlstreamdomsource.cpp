#include "format/xmlstreamdomsource.h"

#include "format/xmldocversionreader.h"
#include "format/xmltokeniser.h"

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

constexpr std::string_view rootTag("<Orbel");
constexpr std::string_view doctype("<!DOCTYPE");
constexpr std::string_view cdataOpen("<![CDATA[");
constexpr std::string_view commentOpen("<!--");

bool isSpace(char c)
{
    // A carriage return never reaches the tokeniser (see the constructor).
    return c == ' ' || c == '\n' || c == '\t';
}

// What the writer writes, comments too; anything else goes to Qt's reader.
constexpr XMLTokeniser::Rules tokeniserRules;

std::string_view textOf(const QByteArray& bytes)
{
    return { bytes.constData(), std::size_t(bytes.size()) };
}

std::unique_ptr<QXmlStreamReader> wholeTextReader(const QByteArray& bytes)
{
    // As QDomDocument::setContent() without namespace processing: prefixes
    // and "xmlns" declarations stay part of the names.
    auto reader = std::make_unique<QXmlStreamReader>(bytes);
    reader->setNamespaceProcessing(false);
    return reader;
}

// Line ends would be normalised, and characters XML forbids and malformed
// UTF-8 are faults: such a text is Qt's reader's from its start.
bool scannerMayTake(const QByteArray& bytes, bool ownScanner, XMLStreamDomSource::Characters characters)
{
    if (!ownScanner || characters == XMLStreamDomSource::Characters::NotPlain)
        return false;
    return characters == XMLStreamDomSource::Characters::Plain || XMLTokeniser::plainCharacters(textOf(bytes));
}

// Whether Qt's reader's next token is one the DOM is built of; false at the
// end, at a fault and at what only a document type declaration brings.
bool buildsOn(QXmlStreamReader::TokenType token)
{
    switch (token) {
    case QXmlStreamReader::StartDocument:
    case QXmlStreamReader::StartElement:
    case QXmlStreamReader::EndElement:
    case QXmlStreamReader::Characters:
    case QXmlStreamReader::Comment:
    case QXmlStreamReader::ProcessingInstruction:
        return true;
    case QXmlStreamReader::EndDocument:
    case QXmlStreamReader::NoToken:
    case QXmlStreamReader::Invalid:
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        break;
    }
    return false;
}

} // namespace

XMLStreamDomSource::XMLStreamDomSource(const QByteArray& bytes, bool ownScanner, Characters characters,
                                       bool scanned)
    : m_reader(wholeTextReader(bytes))
    // Not the null document of the default constructor, which makes no nodes.
    , m_document(QString())
{
    m_open.append(m_document);
    // What the XML declaration says is read as Qt's reader reads it.
    if (!scannerMayTake(bytes, ownScanner, characters))
        return;
    m_bytes = bytes;
    auto tokeniser = std::make_unique<XMLTokeniser>(textOf(m_bytes), tokeniserRules, scanned);
    QString version;
    QString encoding;
    bool standalone = false;
    if (!tokeniser->readDeclaration(&version, &encoding, &standalone)) {
        m_bytes = QByteArray();
        return;
    }
    m_declarationEnd = tokeniser->tokenEnd();
    m_tokeniser = std::move(tokeniser);
    m_ownScanner = true;
    appendDeclaration(version, encoding, standalone);
}

XMLStreamDomSource::~XMLStreamDomSource() = default;

bool XMLStreamDomSource::streamable(const QByteArray& bytes, Characters* characters)
{
    if (!XMLDocVersionReader::declaresUtf8(bytes))
        return false;
    // Plain characters are well-formed UTF-8: only a text that is not plain
    // needs the look for malformed sequences.
    const bool plain = XMLTokeniser::plainCharacters(textOf(bytes));
    if (characters)
        *characters = plain ? Characters::Plain : Characters::NotPlain;
    if (!plain && XMLDocVersionReader::hasMalformedUtf8(bytes))
        return false;
    // Declared entities need the whole DOM, and so does a second "Orbel"
    // element, which could carry the file's version: both are left to the
    // reading of the whole tree. Only markup counts. What a CDATA section, a
    // comment or a processing instruction holds is text: every body written
    // from a rich-text document begins with a document type of its own.
    // A document type outside them is the file's (in its prolog), or a
    // fault that the whole parse names. One pass from one "<" to the next.
    const std::string_view text = textOf(bytes);
    // Where the construct that opens at "at" ends, past its closing mark;
    // npos when it is not closed.
    const auto past = [&text](std::size_t open, std::size_t openLength, std::string_view close) {
        const std::size_t found = text.find(close, open + openLength);
        return found == std::string_view::npos ? found : found + close.size();
    };
    int roots = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with(cdataOpen)) {
            at = past(at, cdataOpen.size(), "]]>");
        } else if (rest.starts_with(commentOpen)) {
            at = past(at, commentOpen.size(), "-->");
        } else if (rest.starts_with("<?")) {
            at = past(at, 2, "?>");
        } else if (rest.starts_with(doctype)) {
            return false;
        } else {
            if (rest.starts_with(rootTag) && ++roots > 1)
                return false;
            ++at;
        }
        // A construct left open is a fault for the whole parse to name.
        if (at == std::string_view::npos)
            return false;
    }
    return roots == 1;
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

namespace {

// Whether the node is an element that holds the node tree's nodes.
bool holdsNodes(const QDomNode& parent)
{
    if (!parent.isElement())
        return false;
    const QString name = parent.nodeName();
    return name.compare(QLatin1String("node"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("nodes"), Qt::CaseInsensitive) == 0;
}

// The elements the node tree reader makes ideas and links of, read by
// their classes through the attribute lists alone; other elements (a
// spreadsheet's "table" among them) are read through the DOM.
bool namesIdeaOrLink(const QString& name)
{
    static const QLatin1String read[] = {
        QLatin1String("text"), QLatin1String("link"),         QLatin1String("hyperlink"), QLatin1String("toc"),
        QLatin1String("bibliography"), QLatin1String("reference"), QLatin1String("table"),
        QLatin1String("lot"),  QLatin1String("image"),        QLatin1String("loi"),
    };
    return std::any_of(std::begin(read), std::end(read),
                       [&name](QLatin1String tag) { return name.compare(tag, Qt::CaseInsensitive) == 0; });
}

} // namespace

bool XMLStreamDomSource::keepsAttributesApart(const QString& name)
{
    // Siblings share their parent, and the elements of one kind share one
    // name string: both answers are kept for the next element.
    const QDomNode& parent = m_open.last();
    if (parent != m_apartParent) {
        m_apartParent = parent;
        m_apartParentHoldsNodes = holdsNodes(parent);
    }
    if (!m_apartParentHoldsNodes)
        return false;
    // The kept copy holds the string's data, so the same data is the same name.
    if (name.constData() != m_apartName.constData() || name.size() != m_apartName.size()) {
        m_apartName = name;
        m_apartNameRead = namesIdeaOrLink(name);
    }
    return m_apartNameRead;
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

XMLStreamDomSource::Built& XMLStreamDomSource::nextBuilt()
{
    m_newest = (m_newest + 1) % keptElements;
    Built& built = m_built[m_newest];
    settle(built);
    return built;
}

void XMLStreamDomSource::appendElement(const QString& name, Built& built)
{
    QDomElement element = m_document.createElement(name);
    built.element = element;
    built.apart = keepsAttributesApart(name);
    // A name given twice is no well-formed XML: the parse fails before.
    if (!built.apart) {
        for (const Document::DomAttribute& attribute : std::as_const(built.attributes))
            element.setAttribute(attribute.name, attribute.value);
    }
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
    // White space alone between elements makes no node: most texts are
    // such, and passing them here spares the readers a look at the DOM.
    for (;;) {
        if (!m_tokeniser->next())
            return handOver() && advance();
        if (m_tokeniser->kind() != XMLTokeniser::Kind::Characters)
            break;
        const std::string_view text = m_tokeniser->value();
        if (!std::all_of(text.begin(), text.end(), isSpace))
            break;
    }
    const auto string = [](std::string_view text) { return XMLTokeniser::decoded(text); };
    const auto shared = [this, &string](std::string_view name) -> const Name& {
        auto found = m_names.find(name);
        if (found == m_names.end())
            found = m_names.emplace(name, string(name)).first;
        return *found;
    };
    switch (m_tokeniser->kind()) {
    case XMLTokeniser::Kind::StartElement: {
        // Elements of a few kinds follow each other: the names met last are
        // asked before the table.
        const std::string_view elementName = m_tokeniser->name();
        const Name* known = nullptr;
        for (const Name* recent : m_recentElementNames) {
            if (recent && recent->first == elementName) {
                known = recent;
                break;
            }
        }
        if (!known) {
            known = &shared(elementName);
            m_recentElementNames[m_nextRecentElementName] = known;
            m_nextRecentElementName = (m_nextRecentElementName + 1) % recentElementNames;
        }
        const Name& element = *known;
        // A document holds some dozens of kinds of element; a text of very
        // many kinds looks the names of the others up one by one.
        constexpr std::size_t keptOrders = 256;
        auto order = m_nameOrders.find(&element);
        if (order == m_nameOrders.end() && m_nameOrders.size() < keptOrders)
            order = m_nameOrders.emplace(&element, std::vector<LastAttribute>()).first;
        std::vector<LastAttribute> unkept;
        std::vector<LastAttribute>& last = order != m_nameOrders.end() ? order->second : unkept;
        const std::vector<XMLTokeniser::Attribute>& written = m_tokeniser->attributes();
        if (last.size() < written.size())
            last.resize(written.size());
        // The list of the element built keptElements ago is filled again in
        // place (its room and, where they are the same, its strings stay).
        Built& built = nextBuilt();
        QList<Document::DomAttribute>& attributes = built.attributes;
        attributes.resize(qsizetype(written.size()));
        const auto keep = [](QString& kept, const QString& wanted) {
            if (kept.constData() != wanted.constData() || kept.size() != wanted.size())
                kept = wanted;
        };
        for (std::size_t i = 0; i < written.size(); ++i) {
            LastAttribute& slot = last[i];
            if (!slot.name || slot.name->first != written[i].name) {
                slot.name = &shared(written[i].name);
                slot.written = {};
                slot.value = QString();
            }
            // The views point into the text, which lives as long as they.
            if (slot.value.isNull() || slot.written != written[i].value) {
                slot.written = written[i].value;
                slot.value = XMLTokeniser::resolved(written[i].value, tokeniserRules.valueWhiteSpace);
            }
            Document::DomAttribute& attribute = attributes[qsizetype(i)];
            keep(attribute.name, slot.name->second);
            keep(attribute.value, slot.value);
        }
        appendElement(element.second, built);
        // An empty element below the root is whole at once (its end is the
        // next token and always taken), so the readers find it so; start()
        // stops at the root's start.
        if (m_tokeniser->endsAtOnce() && m_open.size() > 2) {
            m_tokeniser->next();
            m_open.removeLast();
        }
        return true;
    }
    case XMLTokeniser::Kind::EndElement:
        m_open.removeLast();
        return true;
    case XMLTokeniser::Kind::Characters:
        appendCharacters(XMLTokeniser::resolved(m_tokeniser->value(), false), false);
        return true;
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
    QXmlStreamReader& reader = *m_reader;
    const QXmlStreamReader::TokenType token = reader.readNext();
    QDomNode& current = m_open.last();
    switch (token) {
    case QXmlStreamReader::StartDocument:
        appendDeclaration(reader.documentVersion().toString(), reader.documentEncoding().toString(),
                          reader.isStandaloneDocument());
        return true;
    case QXmlStreamReader::StartElement: {
        const QXmlStreamAttributes attributes = reader.attributes();
        QList<Document::DomAttribute> entries;
        entries.reserve(attributes.size());
        for (const QXmlStreamAttribute& attribute : attributes)
            entries.append({ attribute.qualifiedName().toString(), attribute.value().toString() });
        Built& built = nextBuilt();
        built.attributes = std::move(entries);
        appendElement(reader.qualifiedName().toString(), built);
        return true;
    }
    case QXmlStreamReader::EndElement:
        m_open.removeLast();
        return true;
    case QXmlStreamReader::Characters:
        appendCharacters(reader.text().toString(), reader.isCDATA());
        return true;
    case QXmlStreamReader::Comment:
        current.appendChild(m_document.createComment(reader.text().toString()));
        return true;
    case QXmlStreamReader::ProcessingInstruction:
        current.appendChild(m_document.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                                    reader.processingInstructionData().toString()));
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
    if (m_handedOver)
        locateFault();
    return false;
}

std::unique_ptr<QXmlStreamReader> XMLStreamDomSource::takingOver(const QByteArray& bytes,
                                                                  std::size_t declarationEnd,
                                                                  const XMLTokeniser& tokeniser)
{
    // The declaration, then the open elements as bare start tags (their
    // attributes are read already and do not change how the rest reads),
    // then the text from the refused token on. After the root an empty
    // element stands for it, so that a second root is the fault it is.
    QByteArray text = bytes.left(qsizetype(declarationEnd));
    for (const std::string_view name : tokeniser.openElements())
        text.append('<').append(name.data(), qsizetype(name.size())).append('>');
    if (tokeniser.rootClosed())
        text.append("<r/>");
    text.append(bytes.constData() + tokeniser.tokenStart(), bytes.size() - qsizetype(tokeniser.tokenStart()));
    auto reader = wholeTextReader(text);
    bool standing = reader->readNext() == QXmlStreamReader::StartDocument;
    for (const std::string_view name : tokeniser.openElements()) {
        standing = standing && reader->readNext() == QXmlStreamReader::StartElement
            && reader->qualifiedName() == QLatin1String(name.data(), qsizetype(name.size()));
    }
    if (tokeniser.rootClosed()) {
        standing = standing && reader->readNext() == QXmlStreamReader::StartElement
            && reader->readNext() == QXmlStreamReader::EndElement;
    }
    if (!standing)
        reader.reset();
    return reader;
}

bool XMLStreamDomSource::handOver()
{
    std::unique_ptr<QXmlStreamReader> reader = takingOver(m_bytes, m_declarationEnd, *m_tokeniser);
    m_tokeniser.reset();
    m_handedOver = true;
    if (!reader) {
        m_failed = true;
        locateFault();
        return false;
    }
    m_reader = std::move(reader);
    return true;
}

void XMLStreamDomSource::locateFault()
{
    m_reader = wholeTextReader(m_bytes);
    while (!m_reader->atEnd())
        m_reader->readNext();
}

XMLStreamDomSource::Check XMLStreamDomSource::check(const QByteArray& bytes, bool ownScanner, Characters characters)
{
    // The tokens finish() would read, without the DOM: the own scanner as
    // far as it takes the text, then Qt's reader from there on.
    Check result;
    std::unique_ptr<QXmlStreamReader> reader;
    bool handedOver = false;
    if (scannerMayTake(bytes, ownScanner, characters)) {
        XMLTokeniser tokeniser(textOf(bytes), tokeniserRules);
        QString version;
        QString encoding;
        bool standalone = false;
        if (tokeniser.readDeclaration(&version, &encoding, &standalone)) {
            const std::size_t declarationEnd = tokeniser.tokenEnd();
            while (tokeniser.next()) {
                if (tokeniser.kind() == XMLTokeniser::Kind::EndDocument) {
                    result.wellFormed = true;
                    result.scanned = true;
                    return result;
                }
            }
            reader = takingOver(bytes, declarationEnd, tokeniser);
            handedOver = true;
        }
    }
    if (!handedOver)
        reader = wholeTextReader(bytes);
    if (reader) {
        QXmlStreamReader::TokenType token = QXmlStreamReader::NoToken;
        while (buildsOn(token = reader->readNext())) {
        }
        if (token == QXmlStreamReader::EndDocument) {
            result.wellFormed = true;
            return result;
        }
    }
    // Named where Qt's reader of the whole text names it, as finish() does.
    if (handedOver) {
        reader = wholeTextReader(bytes);
        while (!reader->atEnd())
            reader->readNext();
    }
    result.errorString = reader->errorString();
    result.lineNumber = reader->lineNumber();
    result.columnNumber = reader->columnNumber();
    return result;
}

} // namespace Orbel::Persistence
