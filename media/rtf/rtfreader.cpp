#include "media/rtf/rtfreader.h"

#include <QFile>
#include <QTextStream>

namespace Orbel::UIUtil {

namespace {

const QString RootName = QStringLiteral("root");
const QString GroupName = QStringLiteral("group");
const QString KeywordName = QStringLiteral("keyword");
const QString TextName = QStringLiteral("text");
const QString KeywordAttribute = QStringLiteral("keyword");
const QString ParameterAttribute = QStringLiteral("parameter");
const QString TextAttribute = QStringLiteral("text");

constexpr qsizetype ChunkSize = 4096;

// Windows-1252 from 0x80 to 0x9F; 0 marks the five undefined bytes. Every
// other byte is its own code point.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
};

QChar codePageChar(int byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(Cp1252High[byte - 0x80]);
    return QChar(byte);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'*' || c == u'-' || c == u'~';
}

} // namespace

RTFReader::RTFReader()
    : m_tree(QStringLiteral("RTFTree"))
{
}

RTFReader::~RTFReader() = default;

bool RTFReader::isRtfFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream stream(&file);
    return stream.readLine().startsWith(QLatin1String("{\\rtf1"));
}

void RTFReader::progress(int charactersRead)
{
    Q_UNUSED(charactersRead);
}

// Whether the stream has no character left to read.
bool RTFReader::atEnd()
{
    if (m_bufferPos < m_buffer.size())
        return false;
    if (!m_stream || m_stream->atEnd())
        return true;
    m_buffer = m_stream->read(ChunkSize);
    m_bufferPos = 0;
    return m_buffer.isEmpty();
}

// The next character becomes the current one; past the end there is none
// (m_haveChar false) and nothing is counted.
void RTFReader::readChar()
{
    if (atEnd()) {
        m_char = QChar();
        m_haveChar = false;
        return;
    }
    m_char = m_buffer.at(m_bufferPos++);
    m_haveChar = true;
    ++m_characterCount;
    if (m_characterCount % 100 == 0)
        progress(m_characterCount);
}

bool RTFReader::appendToCurrent(const QDomElement& element)
{
    if (m_elementCount >= MaxElements)
        return false;
    ++m_elementCount;
    m_current.appendChild(element);
    return true;
}

bool RTFReader::parseStream(QTextStream* stream)
{
    m_stream = stream;
    m_buffer.clear();
    m_bufferPos = 0;
    QDomElement root = m_tree.createElement(RootName);
    m_tree.appendChild(root);
    m_current = root;
    m_characterCount = 0;
    m_depth = 0;
    m_mergedGroups = 0;
    m_elementCount = 0;
    readChar();

    // A closing brace too many leaves no element to add to: the rest is
    // dropped. So is everything past the element cap.
    // Every character is handled, the last one too: a text that does not end
    // with a closing brace keeps its last character.
    while (m_haveChar && !m_current.isNull() && m_elementCount < MaxElements) {
        const char16_t c = m_char.unicode();
        if (c == u'\\') {
            readControlSequence();
        } else if (c == u'{') {
            if (m_depth >= MaxGroupDepth) {
                ++m_mergedGroups;
            } else {
                QDomElement group = m_tree.createElement(GroupName);
                if (appendToCurrent(group)) {
                    m_current = group;
                    ++m_depth;
                }
            }
            readChar();
        } else if (c == u'}') {
            if (m_mergedGroups > 0) {
                --m_mergedGroups;
            } else {
                m_current = m_current.parentNode().toElement();
                if (m_depth > 0)
                    --m_depth;
            }
            readChar();
        } else {
            readTextRun();
        }
        progress(m_characterCount);
    }
    m_stream = nullptr;
    m_buffer.clear();
    return true;
}

void RTFReader::readControlSequence()
{
    readChar();
    // A backslash at the very end makes nothing.
    if (!m_haveChar)
        return;
    const QChar c = m_char;
    QString text;
    if (c.isLetter() || c == u'*' || c == u'~') {
        while (m_haveChar && isWordChar(m_char)) {
            text += m_char;
            readChar();
        }
        if (m_char == u' ')
            readChar();
    } else if (c == u'\'') {
        for (int i = 0; i < 2; ++i) {
            readChar();
            if (m_haveChar)
                text += m_char;
        }
        // Not a number reads as 0; a signed pair keeps its characters.
        bool ok = false;
        int value = text.toInt(&ok, 16);
        if (!ok)
            value = 0;
        if (value >= 0 && value <= 255)
            text = codePageChar(value);
        m_symbol = true;
        readChar();
    } else {
        text = c;
        m_symbol = true;
        readChar();
    }

    if (text.isEmpty()) {
        m_symbol = false;
        return;
    }
    if (m_symbol) {
        m_symbol = false;
        QDomElement element = m_tree.createElement(TextName);
        element.setAttribute(TextAttribute, text);
        appendToCurrent(element);
        return;
    }
    QString keyword;
    QString parameter;
    for (const QChar ch : std::as_const(text)) {
        if (ch.isLetter() || ch == u'*')
            keyword += ch;
        else
            parameter += ch;
    }
    QDomElement element = m_tree.createElement(KeywordName);
    element.setAttribute(KeywordAttribute, keyword);
    element.setAttribute(ParameterAttribute, parameter);
    appendToCurrent(element);
}

// Plain characters up to the next backslash or brace. The tree keeps them as
// they are; the conversion escapes them for HTML.
void RTFReader::readTextRun()
{
    QString run;
    while (m_haveChar && m_char != u'\\' && m_char != u'{' && m_char != u'}') {
        const char16_t c = m_char.unicode();
        if (c != u'\r' && c != u'\n' && c != u'\t' && c != 0)
            run += m_char;
        readChar();
    }
    if (run.isEmpty())
        return;
    QDomElement element = m_tree.createElement(TextName);
    element.setAttribute(TextAttribute, run);
    appendToCurrent(element);
}

} // namespace Orbel::UIUtil
