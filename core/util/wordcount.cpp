#include "core/util/wordcount.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <bit>
#include <initializer_list>
#include <optional>
#include <utility>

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
                const WordClass kind = asciiClass(code);
                feed(kind);
                // After a letter (digit) fed, a further one changes nothing:
                // the run goes on. Skipped at once, as most of a text is.
                if (kind == WordClass::Letter || kind == WordClass::Digit) {
                    while (i + 1 < size && text.at(i + 1).unicode() < 0x80
                           && asciiClass(text.at(i + 1).unicode()) == kind)
                        ++i;
                }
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

// Where in [from, to) the first character stands that is one or other;
// -1 when none is.
qsizetype indexOfEither(QStringView text, char16_t one, char16_t other, qsizetype from, qsizetype to)
{
    const char16_t* const data = text.utf16();
    qsizetype i = from;
#ifdef __SSE2__
    // Eight characters at a step.
    const __m128i ones = _mm_set1_epi16(short(one));
    const __m128i others = _mm_set1_epi16(short(other));
    for (; to - i >= 8; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi16(block, ones), _mm_cmpeq_epi16(block, others));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(hits)))
            return i + std::countr_zero(mask) / 2;
    }
#endif
    for (; i < to; ++i) {
        if (data[i] == one || data[i] == other)
            return i;
    }
    return -1;
}

// Whether html[at...] starts with the tag, case as Qt's parser takes it.
bool startsWithTag(QStringView html, qsizetype at, QLatin1String tag)
{
    return html.mid(at).startsWith(tag, Qt::CaseInsensitive);
}

// A tag of an HTML text: its name, whether it closes, what stands between
// the name and the closing ">", and where it ends.
struct HtmlTag
{
    QStringView name;
    bool closing = false;
    QStringView attributes;
    qsizetype end = 0;
};

// The tag that starts at html[at] ("<"); none when no plain tag starts there
// (a declaration, a comment, a "<" that opens none) or it does not end.
std::optional<HtmlTag> readTag(QStringView html, qsizetype at)
{
    const qsizetype size = html.size();
    qsizetype i = at + 1;
    HtmlTag tag;
    if (i < size && html.at(i) == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < size && html.at(i).unicode() < 0x80 && html.at(i).isLetterOrNumber())
        ++i;
    if (i == nameStart || !html.at(nameStart).isLetter())
        return std::nullopt;
    tag.name = html.mid(nameStart, i - nameStart);
    // The name ends where the writer ends it: at a space, the tag's end or
    // its "/>"; Qt reads a name run on into other characters its own way.
    if (i < size && !html.at(i).isSpace() && html.at(i) != QLatin1Char('>')
        && !(html.at(i) == QLatin1Char('/') && i + 1 < size && html.at(i + 1) == QLatin1Char('>')))
        return std::nullopt;
    const qsizetype attributesStart = i;
    QChar quote;
    for (; i < size; ++i) {
        if (!quote.isNull()) {
            // Within a value only its closing quote counts, and a "<", not
            // even there: Qt's reader may take it for the start of a comment
            // or a tag and lose the text after it.
            i = indexOfEither(html, u'<', quote.unicode(), i, size);
            if (i < 0 || html.at(i) == QLatin1Char('<'))
                return std::nullopt;
            quote = QChar();
            continue;
        }
        const QChar c = html.at(i);
        // Every other character that counts here ("<", ">" and the quotes)
        // lies at or below ">": the letters of names are passed over.
        if (c.unicode() > '>')
            continue;
        if (c == QLatin1Char('<'))
            return std::nullopt;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A value's quote follows its "="; Qt reads a quote elsewhere
            // its own way.
            qsizetype before = i - 1;
            while (before > attributesStart && html.at(before).isSpace())
                --before;
            if (before < attributesStart || html.at(before) != QLatin1Char('='))
                return std::nullopt;
            quote = c;
        } else if (c == QLatin1Char('>')) {
            tag.attributes = html.mid(attributesStart, i - attributesStart);
            tag.end = i + 1;
            return tag;
        }
    }
    return std::nullopt;
}

char16_t asciiLower(char16_t c)
{
    return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c;
}

// Where text holds word (lower-case ASCII) in any case, from from on; -1
// when nowhere. (Qt's own search folds every character's case, which was
// most of the count on bodies of many tags.)
qsizetype indexOfAscii(QStringView text, QLatin1String word, qsizetype from = 0)
{
    const qsizetype n = word.size();
    if (n == 0)
        return from <= text.size() ? from : -1;
    // The word can begin only where its first character stands in either
    // case; only there is it compared in full.
    const char16_t lower = char16_t(word.at(0).unicode());
    const char16_t upper = lower >= 'a' && lower <= 'z' ? char16_t(lower - ('a' - 'A')) : lower;
    const qsizetype end = text.size() - n + 1;
    for (qsizetype i = from; i < end; ++i) {
        i = indexOfEither(text, lower, upper, i, end);
        if (i < 0)
            return -1;
        qsizetype k = 1;
        while (k < n && asciiLower(text.at(i + k).unicode()) == word.at(k).unicode())
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

bool sameAscii(QStringView name, QLatin1String word)
{
    if (name.size() != word.size())
        return false;
    for (qsizetype k = 0; k < name.size(); ++k) {
        if (asciiLower(name.at(k).unicode()) != word.at(k).unicode())
            return false;
    }
    return true;
}

bool isOneOf(QStringView name, std::initializer_list<QLatin1String> names)
{
    for (const QLatin1String candidate : names) {
        if (sameAscii(name, candidate))
            return true;
    }
    return false;
}

// Tags of a body that end a block or a line, and so a word.
bool isBreakingTag(QStringView name)
{
    return isOneOf(name, { QLatin1String("p"), QLatin1String("div"), QLatin1String("li"), QLatin1String("ul"),
                           QLatin1String("ol"), QLatin1String("h1"), QLatin1String("h2"), QLatin1String("h3"),
                           QLatin1String("h4"), QLatin1String("h5"), QLatin1String("h6"), QLatin1String("br"),
                           QLatin1String("hr") });
}

// The character a reference at html[at] ("&") stands for, and where the
// reference ends; none for references the counter leaves to the parser
// (names beyond the few the writer uses, the code points Qt reads as
// Windows-1252, a missing ";").
std::optional<std::pair<char32_t, qsizetype>> readReference(QStringView html, qsizetype at)
{
    const qsizetype semicolon = html.indexOf(QLatin1Char(';'), at + 1);
    if (semicolon < 0 || semicolon - at > 10)
        return std::nullopt;
    const QStringView name = html.mid(at + 1, semicolon - at - 1);
    char32_t code = 0;
    if (name.startsWith(QLatin1Char('#'))) {
        const bool hex = name.startsWith(QLatin1String("#x"));
        const QStringView digits = name.mid(hex ? 2 : 1);
        if (digits.isEmpty())
            return std::nullopt;
        for (const QChar c : digits) {
            const int digit = c.unicode() < 0x80 && c.isDigit() ? c.digitValue()
                : (hex && c.unicode() < 0x80 && c.isLetter() && c.toLower() <= QLatin1Char('f'))
                ? c.toLower().unicode() - 'a' + 10
                : -1;
            if (digit < 0)
                return std::nullopt;
            code = code * (hex ? 16 : 10) + char32_t(digit);
            if (code > 0x10FFFF)
                return std::nullopt;
        }
        if (code == 0 || (code >= 0x80 && code < 0xA0) || QChar::isSurrogate(code))
            return std::nullopt;
    } else if (name == QLatin1String("amp")) {
        code = '&';
    } else if (name == QLatin1String("lt")) {
        code = '<';
    } else if (name == QLatin1String("gt")) {
        code = '>';
    } else if (name == QLatin1String("quot")) {
        code = '"';
    } else if (name == QLatin1String("nbsp")) {
        code = 0xA0;
    } else {
        return std::nullopt;
    }
    return std::make_pair(code, semicolon + 1);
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
    bool inParagraph = false;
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
                // An end with no paragraph to end breaks no words in Qt's
                // reader: left to it.
                if (tag == QLatin1String("</p>") && !inParagraph)
                    return -1;
                if (tag == QLatin1String("<p>") || tag == QLatin1String("</p>"))
                    inParagraph = tag == QLatin1String("<p>");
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

int countDocumentHtmlWords(QStringView html)
{
    // Where in the document the text stands: before the body (the document
    // type, the head), in the head, between the head and the body, in the
    // body, after it.
    enum class Part { Prolog, Head, AfterHead, Body, Epilog };
    Part part = Part::Prolog;
    bool opened = false; // anything but white space met
    bool afterBreak = false; // in the body, at the start of a block or line
    WordScanner scanner;
    QVarLengthArray<QStringView, 8> blocks; // the blocks started and not yet ended
    const qsizetype size = html.size();
    qsizetype at = 0;
    while (at < size) {
        const QChar c = html.at(at);
        if (c == QLatin1Char('<')) {
            if (!opened && part == Part::Prolog && indexOfAscii(html.mid(at, 9), QLatin1String("<!doctype")) == 0) {
                const qsizetype end = html.indexOf(QLatin1Char('>'), at);
                if (end < 0 || html.mid(at + 1, end - at - 1).contains(QLatin1Char('<')))
                    return -1;
                opened = true;
                at = end + 1;
                continue;
            }
            const std::optional<HtmlTag> tag = readTag(html, at);
            if (!tag)
                return -1;
            opened = true;
            const QStringView name = tag->name;
            at = tag->end;
            if (part == Part::Prolog || part == Part::Head || part == Part::AfterHead) {
                if (part == Part::Prolog && isOneOf(name, { QLatin1String("html") }) && !tag->closing)
                    continue;
                if (part == Part::Prolog && isOneOf(name, { QLatin1String("head") }) && !tag->closing) {
                    part = Part::Head;
                    continue;
                }
                if (part == Part::Head) {
                    if (tag->closing && isOneOf(name, { QLatin1String("head") })) {
                        part = Part::AfterHead;
                        continue;
                    }
                    if (isOneOf(name, { QLatin1String("meta") }))
                        continue;
                    // A style sheet or a title: no text of the document.
                    if (!tag->closing && isOneOf(name, { QLatin1String("style"), QLatin1String("title") })) {
                        const QLatin1String raw = sameAscii(name, QLatin1String("style")) ? QLatin1String("</style")
                                                                                         : QLatin1String("</title");
                        const qsizetype close = indexOfAscii(html, raw, at);
                        // Nor a "<" within: Qt may read a comment there that
                        // runs on past the end.
                        if (close < 0 || html.mid(at, close - at).contains(QLatin1Char('<')))
                            return -1;
                        const std::optional<HtmlTag> closing = readTag(html, close);
                        if (!closing || closing->name.size() != name.size())
                            return -1;
                        at = closing->end;
                        continue;
                    }
                    return -1;
                }
                if (!tag->closing && isOneOf(name, { QLatin1String("body") })) {
                    if (indexOfAscii(tag->attributes, QLatin1String("display")) >= 0)
                        return -1;
                    part = Part::Body;
                    afterBreak = true;
                    continue;
                }
                // Content without a body tag stands in the body, unless a
                // head came first: Qt drops text between the head and the
                // body, and the writer puts nothing there.
                if (part == Part::AfterHead)
                    return -1;
                part = Part::Body;
            } else if (part == Part::Epilog) {
                if (tag->closing && isOneOf(name, { QLatin1String("html") }))
                    continue;
                return -1;
            }
            if (tag->closing && isOneOf(name, { QLatin1String("body"), QLatin1String("html") })) {
                part = Part::Epilog;
                continue;
            }
            // A style may hide what it holds.
            if (indexOfAscii(tag->attributes, QLatin1String("display")) >= 0
                || indexOfAscii(tag->attributes, QLatin1String("visibility")) >= 0)
                return -1;
            if (isBreakingTag(name)) {
                // The writer ends each block it starts, in order; Qt reads a
                // stray or crossed end its own way (one with nothing to end
                // breaks no words).
                if (isOneOf(name, { QLatin1String("br"), QLatin1String("hr") })) {
                    if (tag->closing)
                        return -1;
                } else if (!tag->closing) {
                    blocks.push_back(name);
                } else if (blocks.isEmpty() || blocks.back().compare(name, Qt::CaseInsensitive) != 0) {
                    return -1;
                } else {
                    blocks.pop_back();
                }
                scanner.breakHere();
                afterBreak = true;
                continue;
            }
            if (isOneOf(name, { QLatin1String("span"), QLatin1String("a"), QLatin1String("b"), QLatin1String("strong"),
                                QLatin1String("i"), QLatin1String("em"), QLatin1String("u"), QLatin1String("s"),
                                QLatin1String("sub"), QLatin1String("sup"), QLatin1String("font"),
                                QLatin1String("code"), QLatin1String("tt") })) {
                afterBreak = false;
                continue;
            }
            return -1;
        }
        // A run of text up to the next tag or reference.
        qsizetype next = at;
        while (next < size) {
            const QChar n = html.at(next);
            // What ends or spoils a run lies at or below ">".
            if (n.unicode() > '>') {
                ++next;
                continue;
            }
            if (n == QLatin1Char('<') || n == QLatin1Char('&'))
                break;
            if (n == QLatin1Char('>') || (n.unicode() < 0x20 && n != QLatin1Char('\t') && n != QLatin1Char('\n')
                                          && n != QLatin1Char('\r')))
                return -1;
            ++next;
        }
        const QStringView run = html.mid(at, next - at);
        const bool blank = run.trimmed().isEmpty();
        // The parser drops line ends in places (after the start of a block,
        // before its end, some on their own in an element), which may join
        // the words on either side. The writer puts them only between
        // blocks: there they break words either way.
        if (part == Part::Body && indexOfEither(run, u'\n', u'\r', 0, run.size()) >= 0) {
            bool beforeBreak = next == size;
            if (!beforeBreak && html.at(next) == QLatin1Char('<')) {
                const std::optional<HtmlTag> following = readTag(html, next);
                beforeBreak = following
                    && (isBreakingTag(following->name)
                        || (following->closing
                            && isOneOf(following->name, { QLatin1String("body"), QLatin1String("html") })));
            }
            if (!blank || !(afterBreak || beforeBreak))
                return -1;
        }
        if (part == Part::Body && !run.isEmpty())
            afterBreak = false;
        if (part != Part::Body && !blank) {
            if (part != Part::Prolog)
                return -1;
            part = Part::Body; // text without a body tag stands in the body
        }
        if (!blank)
            opened = true;
        if (part == Part::Body && !scanner.scan(run))
            return -1;
        at = next;
        if (at < size && html.at(at) == QLatin1Char('&')) {
            const std::optional<std::pair<char32_t, qsizetype>> reference = readReference(html, at);
            if (!reference)
                return -1;
            if (part != Part::Body) {
                if (part != Part::Prolog)
                    return -1;
                part = Part::Body;
            }
            opened = true;
            afterBreak = false;
            const char32_t code = reference->first;
            if (!scanner.scan(QString::fromUcs4(&code, 1)))
                return -1;
            at = reference->second;
        }
    }
    if (!blocks.isEmpty())
        return -1;
    return scanner.finish();
}

} // namespace Orbel::Util
