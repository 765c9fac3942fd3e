#include "media/rtf/rtfreader.h"

#include <QDomElement>
#include <QFile>
#include <QTextStream>

namespace Orbel::UIUtil {

namespace {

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

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// What follows "\*" or "\~" up to the next delimiter.
bool isSymbolWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'*' || c == u'-' || c == u'~';
}

} // namespace

RTFReader::RTFReader() = default;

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

// Counts characters read in bulk, calling progress() at every 100 as
// readChar() does.
void RTFReader::countCharacters(qsizetype count)
{
    const int before = m_characterCount;
    m_characterCount += int(count);
    for (int mark = (before / 100 + 1) * 100; mark <= m_characterCount; mark += 100)
        progress(mark);
}

// The character after the current one, without reading it; U+0000 at the end.
QChar RTFReader::peekChar()
{
    if (m_bufferPos >= m_buffer.size()) {
        if (!m_stream || m_stream->atEnd())
            return {};
        m_buffer = m_stream->read(ChunkSize);
        m_bufferPos = 0;
        if (m_buffer.isEmpty())
            return {};
    }
    return m_buffer.at(m_bufferPos);
}

// Stores a token over characters already appended to m_characters from
// start on: size of them, then extra more (a keyword's parameter). False, and
// the characters are dropped, once a cap is reached: reading stops there.
bool RTFReader::addToken(TokenKind kind, qsizetype start, qsizetype size, qsizetype extra)
{
    if (m_elementCount >= MaxElements || m_characters.size() > MaxCharacters) {
        m_characters.truncate(start);
        m_full = true;
        return false;
    }
    ++m_elementCount;
    Token token;
    token.kind = kind;
    token.start = int(start);
    token.size = int(size);
    token.extra = int(extra);
    m_tokens.push_back(token);
    return true;
}

bool RTFReader::addToken(TokenKind kind, QStringView text)
{
    const qsizetype start = m_characters.size();
    if (start + text.size() > MaxCharacters) {
        m_full = true;
        return false;
    }
    m_characters += text;
    return addToken(kind, start, text.size(), 0);
}

void RTFReader::startGroup()
{
    if (int(m_openGroups.size()) >= MaxGroupDepth) {
        ++m_mergedGroups;
        return;
    }
    if (addToken(TokenKind::GroupStart, m_characters.size(), 0, 0))
        m_openGroups.push_back(int(m_tokens.size()) - 1);
}

// False for a closing brace with no group open: it ends the text.
bool RTFReader::endGroup()
{
    if (m_mergedGroups > 0) {
        --m_mergedGroups;
        return true;
    }
    if (m_openGroups.empty())
        return false;
    // The end token is always stored, even past a cap, so that every group
    // is closed.
    Token token;
    token.kind = TokenKind::GroupEnd;
    token.start = int(m_characters.size());
    m_tokens.push_back(token);
    m_tokens[m_openGroups.back()].extra = int(m_tokens.size()) - 1;
    m_openGroups.pop_back();
    return true;
}

bool RTFReader::parseStream(QTextStream* stream)
{
    m_stream = stream;
    m_buffer.clear();
    m_bufferPos = 0;
    m_tokens.clear();
    m_characters.clear();
    m_openGroups.clear();
    m_tree.clear();
    m_treeMade = false;
    m_characterCount = 0;
    m_mergedGroups = 0;
    m_elementCount = 0;
    m_full = false;
    m_parsed = true;
    readChar();

    // Every character is handled, the last one too: a text that does not end
    // with a closing brace keeps its last character.
    while (m_haveChar && !m_full) {
        const char16_t c = m_char.unicode();
        if (c == u'\\') {
            readControlSequence();
        } else if (c == u'{') {
            startGroup();
            readChar();
        } else if (c == u'}') {
            // A closing brace too many drops the rest.
            if (!endGroup())
                break;
            readChar();
        } else {
            readTextRun();
        }
        progress(m_characterCount);
    }
    // Groups left open end with the text.
    while (!m_openGroups.empty()) {
        m_mergedGroups = 0;
        endGroup();
    }
    m_stream = nullptr;
    m_buffer = QString();
    return true;
}

void RTFReader::readControlSequence()
{
    readChar();
    // A backslash at the very end makes nothing.
    if (!m_haveChar)
        return;
    const QChar c = m_char;
    const qsizetype start = m_characters.size();
    if (c.isLetter()) {
        // Letters, then an optional "-" and digits; the first other character
        // ends the word, so "\u8212-dash" is \u8212 followed by "-dash".
        while (m_haveChar && m_char.isLetter() && !m_full) {
            appendCharacter(m_char, start);
            readChar();
        }
        if (m_full)
            return;
        const qsizetype nameSize = m_characters.size() - start;
        if (m_haveChar && m_char == u'-' && isDigit(peekChar())) {
            appendCharacter(m_char, start);
            readChar();
        }
        while (m_haveChar && isDigit(m_char) && !m_full) {
            appendCharacter(m_char, start);
            readChar();
        }
        if (m_full)
            return;
        if (m_char == u' ')
            readChar();
        addToken(TokenKind::Keyword, start, nameSize, m_characters.size() - start - nameSize);
    } else if (c == u'*' || c == u'~') {
        // "\*" and "\~" take what follows them up to a delimiter: letters and
        // "*" make the name, the rest the parameter. After "\~" the characters
        // are kept once more in their order, for the text they stand for.
        QString name;
        QString parameter;
        QString sequence;
        while (m_haveChar && isSymbolWordChar(m_char) && sequence.size() <= MaxCharacters) {
            if (m_char.isLetter() || m_char == u'*')
                name += m_char;
            else
                parameter += m_char;
            sequence += m_char;
            readChar();
        }
        if (m_char == u' ')
            readChar();
        if (c != u'~')
            sequence.clear();
        if (start + name.size() + parameter.size() + sequence.size() > MaxCharacters) {
            m_full = true;
            return;
        }
        m_characters += name;
        m_characters += parameter;
        m_characters += sequence;
        addToken(TokenKind::Keyword, start, name.size(), parameter.size());
    } else if (c == u'\'') {
        QString text;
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
        readChar();
        if (!text.isEmpty())
            addToken(TokenKind::Text, text);
    } else {
        readChar();
        addToken(TokenKind::Symbol, QStringView(&c, 1));
    }
}

// Adds a character of the token that starts at start; past the cap the
// token is dropped and reading stops.
void RTFReader::appendCharacter(QChar c, qsizetype start)
{
    if (m_characters.size() >= MaxCharacters) {
        m_characters.truncate(start);
        m_full = true;
        return;
    }
    m_characters += c;
}

// Plain characters up to the next backslash or brace. They are kept as they
// are; the conversion escapes them for HTML. The run is taken from the
// buffer a piece at a time rather than a character at a time.
void RTFReader::readTextRun()
{
    const qsizetype start = m_characters.size();
    auto dropped = [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t' || c == 0; };
    auto ends = [](char16_t c) { return c == u'\\' || c == u'{' || c == u'}'; };
    while (m_haveChar && !ends(m_char.unicode())) {
        if (!dropped(m_char.unicode()))
            m_characters += m_char;
        // The rest of the buffer up to the run's end.
        const QChar* data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        qsizetype i = m_bufferPos;
        qsizetype piece = i;
        while (i < size && !ends(data[i].unicode())) {
            if (dropped(data[i].unicode())) {
                m_characters.append(data + piece, i - piece);
                piece = i + 1;
            }
            ++i;
        }
        m_characters.append(data + piece, i - piece);
        if (m_characters.size() > MaxCharacters) {
            m_characters.truncate(start);
            m_full = true;
            return;
        }
        if (i < size) {
            // The character that ends the run becomes the current one.
            const qsizetype consumed = i + 1 - m_bufferPos;
            m_char = data[i];
            m_bufferPos = i + 1;
            countCharacters(consumed);
            break;
        }
        countCharacters(size - m_bufferPos);
        m_bufferPos = size;
        readChar();
    }
    const qsizetype size = m_characters.size() - start;
    if (size > 0)
        addToken(TokenKind::Text, start, size, 0);
}

QStringView RTFReader::tokenText(int index) const
{
    const Token& token = m_tokens[size_t(index)];
    return QStringView(m_characters).mid(token.start, token.size);
}

QStringView RTFReader::keywordName(int index) const
{
    return tokenText(index);
}

QStringView RTFReader::keywordParameter(int index) const
{
    const Token& token = m_tokens[size_t(index)];
    return QStringView(m_characters).mid(token.start + token.size, token.extra);
}

// After "\~": the characters of the name and the parameter in their order.
QStringView RTFReader::keywordSequence(int index) const
{
    const Token& token = m_tokens[size_t(index)];
    return QStringView(m_characters).mid(token.start + token.size + token.extra,
                                         token.size + token.extra);
}

// The parameter as a decimal number; 0 when it is none.
int RTFReader::numberParameter(int index) const
{
    return keywordParameter(index).toInt();
}

int RTFReader::nextSibling(int index) const
{
    const Token& token = m_tokens[size_t(index)];
    return token.kind == TokenKind::GroupStart ? token.extra + 1 : index + 1;
}

// The group's first control word; after "\*" the one that follows it.
QStringView RTFReader::destination(int group, bool* starred) const
{
    *starred = false;
    const int end = m_tokens[size_t(group)].extra;
    int first = group + 1;
    if (first >= end || m_tokens[size_t(first)].kind != TokenKind::Keyword)
        return {};
    const QStringView name = keywordName(first);
    if (name != u"*")
        return name;
    *starred = true;
    const int next = first + 1;
    if (next >= end || m_tokens[size_t(next)].kind != TokenKind::Keyword)
        return {};
    return keywordName(next);
}

const QDomDocument& RTFReader::tree() const
{
    if (m_treeMade)
        return m_tree;
    m_treeMade = true;
    m_tree = QDomDocument(QStringLiteral("RTFTree"));
    if (!m_parsed)
        return m_tree;
    QDomElement current = m_tree.createElement(QStringLiteral("root"));
    m_tree.appendChild(current);
    const QString keywordAttribute = QStringLiteral("keyword");
    const QString parameterAttribute = QStringLiteral("parameter");
    const QString textAttribute = QStringLiteral("text");
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        const int index = int(i);
        switch (m_tokens[i].kind) {
        case TokenKind::GroupStart: {
            QDomElement group = m_tree.createElement(QStringLiteral("group"));
            current.appendChild(group);
            current = group;
            break;
        }
        case TokenKind::GroupEnd:
            current = current.parentNode().toElement();
            break;
        case TokenKind::Keyword: {
            QDomElement element = m_tree.createElement(keywordAttribute);
            element.setAttribute(keywordAttribute, keywordName(index).toString());
            element.setAttribute(parameterAttribute, keywordParameter(index).toString());
            current.appendChild(element);
            break;
        }
        case TokenKind::Text:
        case TokenKind::Symbol: {
            QDomElement element = m_tree.createElement(textAttribute);
            element.setAttribute(textAttribute, tokenText(index).toString());
            current.appendChild(element);
            break;
        }
        }
    }
    return m_tree;
}

} // namespace Orbel::UIUtil
