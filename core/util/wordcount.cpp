#include "core/util/wordcount.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <QTextBoundaryFinder>

namespace Orbel::Util {

namespace {

// Whether text[from, to) holds a letter or a digit; punctuation, spaces and
// symbols between words form pieces of their own and are not counted.
bool holdsLetterOrNumber(const QString& text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        char32_t code = text.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < to && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i).unicode(), text.at(i + 1).unicode());
            ++i;
        }
        if (QChar::isLetterOrNumber(code))
            return true;
    }
    return false;
}

// How a character takes part in a word, as the boundary finder treats it,
// for the characters the scan below knows: most text is in these. Unknown
// sends the whole text to the boundary finder.
enum class WordClass : unsigned char {
    Unknown,
    // Breaks on both sides and is no word: spaces, most punctuation, emoji.
    Other,
    // Joins letters and digits.
    Letter,
    Digit,
    // A Chinese character: a word of its own.
    Ideograph,
    // Joins letters, digits and itself: the underscore.
    Joiner,
    // Between two letters, joins them (the middle dot).
    MidLetter,
    // Between two digits, joins them (comma, semicolon, full stop).
    MidDigit,
    // Between two letters or two digits, joins them (apostrophes).
    MidLetterOrDigit,
};

bool isCasedLetter(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
        return true;
    default:
        return false;
    }
}

WordClass asciiClass(char32_t code)
{
    if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))
        return WordClass::Letter;
    if (code >= '0' && code <= '9')
        return WordClass::Digit;
    switch (code) {
    case '_':
        return WordClass::Joiner;
    case '\'':
        return WordClass::MidLetterOrDigit;
    // The finder joins digits only across a full stop (3.14), and nothing
    // across a colon.
    case '.':
    case ',':
    case ';':
        return WordClass::MidDigit;
    default:
        return WordClass::Other;
    }
}

WordClass wordClass(char32_t code)
{
    if (code < 0x80)
        return asciiClass(code);
    // Latin-1: letters, and signs that stand alone.
    if (code < 0x100) {
        switch (code) {
        case 0xAA:
        case 0xB5:
        case 0xBA:
            return WordClass::Letter;
        case 0xB7:
            return WordClass::MidLetter;
        case 0xAD: // soft hyphen: a format character
        case 0xB2:
        case 0xB3:
        case 0xB9:
        case 0xBC:
        case 0xBD:
        case 0xBE:
            return WordClass::Unknown;
        case 0xD7:
        case 0xF7:
            return WordClass::Other;
        default:
            return code >= 0xC0 ? WordClass::Letter : (code >= 0xA0 ? WordClass::Other : WordClass::Unknown);
        }
    }
    // Latin Extended-A and -B.
    if (code < 0x250)
        return WordClass::Letter;
    // The cased letters of Greek and Cyrillic.
    if (code >= 0x370 && code < 0x500)
        return isCasedLetter(code) ? WordClass::Letter : WordClass::Unknown;
    // General punctuation: dashes, quotes, daggers, ellipsis.
    if (code >= 0x2010 && code <= 0x2027) {
        switch (code) {
        case 0x2018:
        case 0x2019:
        case 0x2024:
            return WordClass::MidLetterOrDigit;
        case 0x2027:
            return WordClass::MidLetter;
        default:
            return WordClass::Other;
        }
    }
    // Ideographic space, comma and full stop.
    if (code >= 0x3000 && code <= 0x3002)
        return WordClass::Other;
    // CJK unified ideographs.
    if (code >= 0x4E00 && code <= 0x9FFF)
        return WordClass::Ideograph;
    // The cased mathematical letters.
    if (code >= 0x1D400 && code <= 0x1D7CB)
        return isCasedLetter(code) ? WordClass::Letter : WordClass::Unknown;
    // Pictographs and emoji, without their skin tone modifiers.
    if (((code >= 0x1F300 && code <= 0x1F3FA) || (code >= 0x1F400 && code <= 0x1F64F)
         || (code >= 0x1F680 && code <= 0x1F6FF) || (code >= 0x1F900 && code <= 0x1F9FF))
        && QChar::category(code) == QChar::Symbol_Other)
        return WordClass::Other;
    return WordClass::Unknown;
}

// Counts the words of a text whose characters are all of known classes,
// continuing an earlier call on the text before it when the two are joined
// (an HTML body's text runs within one paragraph). Returns false on a
// character of no known class.
class WordScanner
{
public:
    // Ends the word running at a place that breaks: a paragraph or line
    // break.
    void breakHere()
    {
        endRun();
        m_last = WordClass::Other;
        m_pendingMid = WordClass::Unknown;
    }

    bool scan(QStringView text)
    {
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            char32_t code = text.at(i).unicode();
            if (code < 0x80) {
                feed(asciiClass(code));
                continue;
            }
            if (QChar::isHighSurrogate(code)) {
                if (i + 1 >= size || !text.at(i + 1).isLowSurrogate())
                    return false;
                code = QChar::surrogateToUcs4(text.at(i).unicode(), text.at(i + 1).unicode());
                ++i;
            } else if (QChar::isLowSurrogate(code)) {
                return false;
            }
            const WordClass kind = wordClass(code);
            if (kind == WordClass::Unknown)
                return false;
            feed(kind);
        }
        return true;
    }

    int finish()
    {
        breakHere();
        return m_count;
    }

private:
    static bool joinsWords(WordClass kind)
    {
        return kind == WordClass::Letter || kind == WordClass::Digit || kind == WordClass::Joiner;
    }

    void endRun()
    {
        if (m_runHasWord)
            ++m_count;
        m_runHasWord = false;
    }

    void feed(WordClass kind)
    {
        // A middle character seen last joins only when a letter (or digit)
        // follows it as one stood before it.
        if (m_pendingMid != WordClass::Unknown) {
            const WordClass before = m_last;
            const WordClass mid = m_pendingMid;
            m_pendingMid = WordClass::Unknown;
            const bool joined = kind == before
                && ((before == WordClass::Letter && (mid == WordClass::MidLetter || mid == WordClass::MidLetterOrDigit))
                    || (before == WordClass::Digit && (mid == WordClass::MidDigit || mid == WordClass::MidLetterOrDigit)));
            if (joined) {
                m_last = kind;
                return;
            }
            endRun();
            m_last = WordClass::Other;
        }
        switch (kind) {
        case WordClass::Letter:
        case WordClass::Digit:
        case WordClass::Joiner:
            if (!joinsWords(m_last))
                endRun();
            if (kind != WordClass::Joiner)
                m_runHasWord = true;
            m_last = kind;
            return;
        case WordClass::MidLetter:
        case WordClass::MidDigit:
        case WordClass::MidLetterOrDigit:
            if (m_last == WordClass::Letter || m_last == WordClass::Digit) {
                m_pendingMid = kind;
                return;
            }
            endRun();
            m_last = WordClass::Other;
            return;
        case WordClass::Ideograph:
            endRun();
            ++m_count;
            m_last = WordClass::Other;
            return;
        default:
            endRun();
            m_last = WordClass::Other;
            return;
        }
    }

    int m_count = 0;
    bool m_runHasWord = false;
    WordClass m_last = WordClass::Other;
    // A middle character after a letter or digit, waiting for what follows.
    WordClass m_pendingMid = WordClass::Unknown;
};

// Whether html[at...] starts with the tag, case as Qt's parser takes it.
bool startsWithTag(QStringView html, qsizetype at, QLatin1String tag)
{
    return html.mid(at).startsWith(tag, Qt::CaseInsensitive);
}

} // namespace

int countWordsAtBoundaries(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int count = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (holdsLetterOrNumber(text, start, end))
            ++count;
        start = end;
    }
    return count;
}

int countWords(const QString& text)
{
    if (text.isEmpty())
        return 0;
    WordScanner scanner;
    if (!scanner.scan(text))
        return countWordsAtBoundaries(text);
    return scanner.finish();
}

int countSimpleHtmlWords(QStringView html)
{
    // Tags that only end a paragraph or a line: each breaks words, and the
    // text between them is plain. Spaces, tabs and line ends in the text
    // are white space to the parser and break words as they are.
    static constexpr QLatin1String breaks[] = { QLatin1String("<p>"), QLatin1String("</p>"),
                                                    QLatin1String("<br>"), QLatin1String("<br/>"),
                                                    QLatin1String("<br />") };
    WordScanner scanner;
    const qsizetype size = html.size();
    qsizetype at = 0;
    while (at < size) {
        qsizetype next = at;
        while (next < size) {
            const QChar c = html.at(next);
            if (c == QLatin1Char('<'))
                break;
            // Entities and stray tag ends are the parser's to read; so are
            // characters that are no text to it.
            if (c == QLatin1Char('&') || c == QLatin1Char('>') || (c.unicode() < 0x20 && c != QLatin1Char('\t')
                                                                   && c != QLatin1Char('\n') && c != QLatin1Char('\r')))
                return -1;
            ++next;
        }
        if (!scanner.scan(html.mid(at, next - at)))
            return -1;
        if (next == size)
            break;
        bool known = false;
        for (const QLatin1String tag : breaks) {
            if (startsWithTag(html, next, tag)) {
                scanner.breakHere();
                at = next + tag.size();
                known = true;
                break;
            }
        }
        if (!known)
            return -1;
    }
    return scanner.finish();
}

} // namespace Orbel::Util
