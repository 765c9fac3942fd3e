#include "format/xmlstreamdomsource.h"

#include "format/xmldocversionreader.h"

#include <QByteArrayView>
#include <QDomCDATASection>
#include <QDomComment>
#include <QDomProcessingInstruction>
#include <QDomText>
#include <QXmlStreamAttributes>

#include <algorithm>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Orbel::Persistence {

namespace {

constexpr QByteArrayView rootTag("<Orbel");

bool isSpace(char c)
{
    // A carriage return never reaches the scanner (see Scanner::acceptable).
    return c == ' ' || c == '\n' || c == '\t';
}

// Bytes the scanner must look at: in the whole text, control characters and
// the lead byte of U+FFFE and U+FFFF; in an attribute's value, what ends it
// or is normalised in it.
struct ByteClasses
{
    bool checked[256] = {};
    bool inValue[256] = {};
    // Names are ASCII here: letters, digits, '_', '-' and '.'.
    bool nameStart[256] = {};
    bool name[256] = {};

    constexpr ByteClasses()
    {
        for (int c = 0; c < 256; ++c) {
            nameStart[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            name[c] = nameStart[c] || (c >= '0' && c <= '9') || c == '-' || c == '.';
        }
        for (int c = 0; c < 0x20; ++c)
            checked[c] = c != '\n' && c != '\t';
        for (int c = 0x80; c < 256; ++c)
            checked[c] = true;
        inValue[int('<')] = true;
        inValue[int('&')] = true;
        inValue[int('\n')] = true;
        inValue[int('\t')] = true;
    }
};

constexpr ByteClasses byteClasses;

bool isNameStart(char c)
{
    return byteClasses.nameStart[static_cast<unsigned char>(c)];
}

bool isNameChar(char c)
{
    return byteClasses.name[static_cast<unsigned char>(c)];
}

// The length of the well-formed UTF-8 sequence at data, one of U+FFFE and
// U+FFFF excepted; 0 for any other.
qsizetype utf8SequenceLength(const unsigned char* data, qsizetype available)
{
    const unsigned char lead = data[0];
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (available < length || data[1] < low || data[1] > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (data[i] < 0x80 || data[i] > 0xBF)
            return 0;
    }
    if (lead == 0xEF && data[1] == 0xBF && data[2] >= 0xBE)
        return 0;
    return length;
}

// Appends a code point as UTF-8.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The character of the reference at the start of text ("&amp;", "&#10;"),
// with its length; 0 for a reference the scanner leaves to Qt's reader.
std::pair<char32_t, std::size_t> reference(std::string_view text)
{
    const std::size_t end = text.find(';');
    if (end == std::string_view::npos || end < 2 || end > 12)
        return { 0, 0 };
    const std::string_view name = text.substr(1, end - 1);
    if (name == "amp")
        return { U'&', end + 1 };
    if (name == "lt")
        return { U'<', end + 1 };
    if (name == "gt")
        return { U'>', end + 1 };
    if (name == "quot")
        return { U'"', end + 1 };
    if (name == "apos")
        return { U'\'', end + 1 };
    if (name.front() != '#' || name.size() < 2)
        return { 0, 0 };
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 6)
        return { 0, 0 };
    char32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return { 0, 0 };
        value = value * (hex ? 16 : 10) + char32_t(digit);
    }
    // The characters XML allows.
    const bool allowed = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF)
        || (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
    return allowed ? std::pair<char32_t, std::size_t>{ value, end + 1 } : std::pair<char32_t, std::size_t>{ 0, 0 };
}

} // namespace

// Tokenises the text the way the writer writes it, each token a view into the
// bytes. next() answers false for anything it does not take: a fault, or
// something it leaves to Qt's reader; the source then never uses it.
class XMLStreamDomSource::Scanner
{
public:
    enum class Kind { StartElement, EndElement, Characters, CData, Comment, EndDocument };

    struct Attribute
    {
        std::string_view name;
        std::string_view value; // as written, references unresolved
    };

    // checked: the text is known to be acceptable(), so what only finds
    // faults is skipped.
    explicit Scanner(const QByteArray& bytes, bool checked = false)
        : m_text(bytes.constData(), std::size_t(bytes.size()))
        , m_checked(checked)
    {
    }

    // Whether the whole text can be scanned: what the XML declaration says
    // (as Qt's reader reads it) or a fault is found.
    static bool acceptable(const QByteArray& bytes)
    {
        // Line ends would be normalised, and characters XML forbids are
        // faults: both go to Qt's reader. So does UTF-8 that is not well
        // formed (overlong forms, surrogates, beyond U+10FFFF), and U+FFFE
        // and U+FFFF.
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        const qsizetype size = bytes.size();
        for (qsizetype i = 0; i < size; ++i) {
            const unsigned char c = data[i];
            if (!byteClasses.checked[c])
                continue;
            if (c < 0x80)
                return false;
            const qsizetype length = utf8SequenceLength(data + i, size - i);
            if (length == 0)
                return false;
            i += length - 1;
        }
        Scanner scanner(bytes);
        if (!scanner.readDeclaration())
            return false;
        for (;;) {
            if (!scanner.next())
                return false;
            if (scanner.kind() == Kind::EndDocument)
                return true;
        }
    }

    // The declaration at the start, read by Qt's reader: its parts.
    bool readDeclaration()
    {
        if (m_text.substr(0, 6) != "<?xml " && m_text.substr(0, 6) != "<?xml\t" && m_text.substr(0, 6) != "<?xml\n")
            return false;
        const std::size_t end = m_text.find("?>");
        if (end == std::string_view::npos)
            return false;
        QXmlStreamReader reader(QByteArray(m_text.data(), qsizetype(end + 2)));
        if (reader.readNext() != QXmlStreamReader::StartDocument || reader.hasError())
            return false;
        m_version = reader.documentVersion().toString();
        m_encoding = reader.documentEncoding().toString();
        // Another encoding's name, even one Qt reads as UTF-8, is left to it.
        if (!m_encoding.isEmpty() && m_encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
            return false;
        m_standalone = reader.isStandaloneDocument();
        m_pos = end + 2;
        return true;
    }
    const QString& version() const { return m_version; }
    const QString& encoding() const { return m_encoding; }
    bool standalone() const { return m_standalone; }

    bool next()
    {
        if (m_pendingEnd) {
            m_pendingEnd = false;
            return closeElement();
        }
        for (;;) {
            if (m_pos >= m_text.size()) {
                if (!m_rootClosed)
                    return false;
                m_kind = Kind::EndDocument;
                return true;
            }
            if (m_text[m_pos] != '<') {
                const std::size_t end = std::min(m_text.find('<', m_pos), m_text.size());
                const std::string_view run = m_text.substr(m_pos, end - m_pos);
                m_pos = end;
                if (m_open.empty()) {
                    // Outside the root only white space.
                    for (const char c : run) {
                        if (!isSpace(c))
                            return false;
                    }
                    continue;
                }
                if (!m_checked && (!acceptableReferences(run) || run.find("]]>") != std::string_view::npos))
                    return false;
                m_kind = Kind::Characters;
                m_value = run;
                return true;
            }
            const std::string_view rest = m_text.substr(m_pos);
            if (rest.substr(0, 4) == "<!--") {
                const std::size_t end = rest.find("--", 4);
                if (end == std::string_view::npos || rest.substr(end, 3) != "-->")
                    return false;
                m_kind = Kind::Comment;
                m_value = rest.substr(4, end - 4);
                m_pos += end + 3;
                return true;
            }
            if (rest.substr(0, 9) == "<![CDATA[") {
                const std::size_t end = rest.find("]]>", 9);
                if (m_open.empty() || end == std::string_view::npos)
                    return false;
                m_kind = Kind::CData;
                m_value = rest.substr(9, end - 9);
                m_pos += end + 3;
                return true;
            }
            if (rest.substr(0, 2) == "</")
                return readEndTag();
            if (rest.size() < 2 || !isNameStart(rest[1]))
                return false;
            return readStartTag();
        }
    }

    Kind kind() const { return m_kind; }
    // The element's name (start and end tags).
    std::string_view name() const { return m_name; }
    // The start tag's attributes in the order of the text.
    const std::vector<Attribute>& attributes() const { return m_attributes; }
    // A text's, a CDATA section's or a comment's characters.
    std::string_view value() const { return m_value; }

    // A text or an attribute's value with its references resolved (as Qt's
    // reader gives it: one text).
    static QString resolved(std::string_view written)
    {
        if (written.find('&') == std::string_view::npos)
            return QString::fromUtf8(written.data(), qsizetype(written.size()));
        std::string resolved;
        resolved.reserve(written.size());
        for (std::size_t i = 0; i < written.size();) {
            if (written[i] != '&') {
                resolved += written[i++];
                continue;
            }
            const auto [character, length] = reference(written.substr(i));
            appendUtf8(resolved, character);
            i += length;
        }
        return QString::fromUtf8(resolved.data(), qsizetype(resolved.size()));
    }

private:
    std::size_t nameEnd(std::size_t from) const
    {
        std::size_t end = from;
        while (end < m_text.size() && isNameChar(m_text[end]))
            ++end;
        return end;
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
            ++m_pos;
    }

    bool readStartTag()
    {
        // A second root is a fault.
        if (m_open.empty() && m_rootSeen)
            return false;
        const std::size_t nameStart = m_pos + 1;
        m_pos = nameEnd(nameStart);
        m_name = m_text.substr(nameStart, m_pos - nameStart);
        m_attributes.clear();
        for (;;) {
            const std::size_t before = m_pos;
            skipSpace();
            if (m_pos >= m_text.size())
                return false;
            const char c = m_text[m_pos];
            if (c == '>' || c == '/')
                break;
            // Attributes are set apart by white space.
            if (m_pos == before || !isNameStart(c))
                return false;
            const std::size_t attributeStart = m_pos;
            m_pos = nameEnd(attributeStart);
            const std::string_view name = m_text.substr(attributeStart, m_pos - attributeStart);
            // "xml..." names are the standard's own; left to Qt's reader.
            if (name.size() >= 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l')
                return false;
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != '=')
                return false;
            ++m_pos;
            skipSpace();
            if (m_pos >= m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
                return false;
            const char quote = m_text[m_pos];
            const std::size_t valueStart = m_pos + 1;
            const std::size_t valueEnd = m_text.find(quote, valueStart);
            if (valueEnd == std::string_view::npos)
                return false;
            const std::string_view value = m_text.substr(valueStart, valueEnd - valueStart);
            if (!m_checked) {
                if (!acceptableValue(value))
                    return false;
                for (const Attribute& earlier : m_attributes) {
                    if (earlier.name == name)
                        return false;
                }
            }
            m_attributes.push_back({ name, value });
            m_pos = valueEnd + 1;
        }
        if (m_text[m_pos] == '/') {
            if (m_text.substr(m_pos, 2) != "/>")
                return false;
            m_pos += 2;
            m_pendingEnd = true;
        } else {
            ++m_pos;
        }
        m_open.push_back(m_name);
        m_rootSeen = true;
        m_kind = Kind::StartElement;
        return true;
    }

    static bool acceptableValue(std::string_view value)
    {
        for (std::size_t i = 0; i < value.size(); ++i) {
            const auto c = static_cast<unsigned char>(value[i]);
            if (!byteClasses.inValue[c])
                continue;
            // A line feed or tab in a value is normalised to a space.
            if (c != '&')
                return false;
            const std::size_t length = reference(value.substr(i)).second;
            if (length == 0)
                return false;
            i += length - 1;
        }
        return true;
    }

    static bool acceptableReferences(std::string_view text)
    {
        for (std::size_t i = text.find('&'); i != std::string_view::npos; i = text.find('&', i + 1)) {
            if (reference(text.substr(i)).second == 0)
                return false;
        }
        return true;
    }

    bool readEndTag()
    {
        const std::size_t nameStart = m_pos + 2;
        m_pos = nameEnd(nameStart);
        const std::string_view name = m_text.substr(nameStart, m_pos - nameStart);
        skipSpace();
        if (m_open.empty() || m_pos >= m_text.size() || m_text[m_pos] != '>' || name != m_open.back())
            return false;
        ++m_pos;
        return closeElement();
    }

    bool closeElement()
    {
        m_name = m_open.back();
        m_open.pop_back();
        m_rootClosed = m_open.empty();
        m_kind = Kind::EndElement;
        return true;
    }

    std::string_view m_text;
    const bool m_checked;
    std::size_t m_pos = 0;
    Kind m_kind = Kind::EndDocument;
    std::string_view m_name;
    std::string_view m_value;
    std::vector<Attribute> m_attributes;
    std::vector<std::string_view> m_open;
    bool m_pendingEnd = false;
    bool m_rootSeen = false;
    bool m_rootClosed = false;
    QString m_version;
    QString m_encoding;
    bool m_standalone = false;
};

XMLStreamDomSource::XMLStreamDomSource(const QByteArray& bytes, bool ownScanner)
    : m_reader(bytes)
    // Not the null document of the default constructor, which makes no nodes.
    , m_document(QString())
{
    // As QDomDocument::setContent() without namespace processing: prefixes
    // and "xmlns" declarations stay part of the names.
    m_reader.setNamespaceProcessing(false);
    m_open.append(m_document);
    if (ownScanner && Scanner::acceptable(bytes)) {
        m_bytes = bytes;
        m_scanner = std::make_unique<Scanner>(m_bytes, true);
        m_scanner->readDeclaration();
        appendDeclaration(m_scanner->version(), m_scanner->encoding(), m_scanner->standalone());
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
    return !m_failed;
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
    built.element = element;
    // A name given twice is no well-formed XML: the parse fails before.
    for (const Document::DomAttribute& attribute : std::as_const(attributes))
        element.setAttribute(attribute.name, attribute.value);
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

bool XMLStreamDomSource::advanceScanner()
{
    if (!m_scanner->next()) {
        // Checked whole before the first token: not met.
        m_failed = true;
        return false;
    }
    const auto string = [](std::string_view text) {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    };
    const auto shared = [this, &string](std::string_view name) -> const QString& {
        auto found = m_names.find(name);
        if (found == m_names.end())
            found = m_names.emplace(name, string(name)).first;
        return found->second;
    };
    switch (m_scanner->kind()) {
    case Scanner::Kind::StartElement: {
        QList<Document::DomAttribute> attributes;
        attributes.reserve(qsizetype(m_scanner->attributes().size()));
        for (const Scanner::Attribute& attribute : m_scanner->attributes())
            attributes.append({ shared(attribute.name), Scanner::resolved(attribute.value) });
        appendElement(shared(m_scanner->name()), std::move(attributes));
        return true;
    }
    case Scanner::Kind::EndElement:
        m_open.removeLast();
        return true;
    case Scanner::Kind::Characters: {
        // White space alone makes no node; most texts between elements are.
        const std::string_view text = m_scanner->value();
        if (std::all_of(text.begin(), text.end(), isSpace))
            return true;
        appendCharacters(Scanner::resolved(text), false);
        return true;
    }
    case Scanner::Kind::CData:
        appendCharacters(string(m_scanner->value()), true);
        return true;
    case Scanner::Kind::Comment:
        m_open.last().appendChild(m_document.createComment(string(m_scanner->value())));
        return true;
    case Scanner::Kind::EndDocument:
        m_ended = true;
        return false;
    }
    return false;
}

bool XMLStreamDomSource::advance()
{
    if (m_failed || m_ended)
        return false;
    if (m_scanner)
        return advanceScanner();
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
