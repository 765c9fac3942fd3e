/*
 * Reads HTML straight from a QChar buffer, without building a document tree. The readers share one
 * convention: the caller passes the buffer, its length and a position, and the reader moves that
 * position past what it consumed, so calls can follow one another. The tag readers build on
 * readHtmlWord(), which decodes character references through readHtmlEntity(); lookahead goes
 * through the bounds-checked htmlCharIs(). Malformed input raises no error but ends in a literal
 * "&", a replacement character or the end of the buffer. htmlToPlainText() runs the tag and entity
 * readers over a whole string.
 */
#include "core/util/htmltext.h"

#include <QByteArray>

namespace Orbel::Util {

namespace {

struct EntityRow
{
    const char* name;
    char16_t character;
};

// The character entities of HTML 4.01 and a few common extras; names are
// matched exactly, letter case included.
constexpr EntityRow entityTable[] = {
    { "AElig", 0x00C6 }, { "Aacute", 0x00C1 }, { "Acirc", 0x00C2 }, { "Agrave", 0x00C0 },
    { "Alpha", 0x0391 }, { "Aring", 0x00C5 }, { "Atilde", 0x00C3 }, { "Auml", 0x00C4 },
    { "Beta", 0x0392 }, { "Ccedil", 0x00C7 }, { "Chi", 0x03A7 }, { "Dagger", 0x2021 },
    { "Delta", 0x0394 }, { "ETH", 0x00D0 }, { "Eacute", 0x00C9 }, { "Ecirc", 0x00CA },
    { "Egrave", 0x00C8 }, { "Epsilon", 0x0395 }, { "Eta", 0x0397 }, { "Euml", 0x00CB },
    { "Gamma", 0x0393 }, { "Iacute", 0x00CD }, { "Icirc", 0x00CE }, { "Igrave", 0x00CC },
    { "Iota", 0x0399 }, { "Iuml", 0x00CF }, { "Kappa", 0x039A }, { "Lambda", 0x039B },
    { "Mu", 0x039C }, { "Ntilde", 0x00D1 }, { "Nu", 0x039D }, { "OElig", 0x0152 },
    { "Oacute", 0x00D3 }, { "Ocirc", 0x00D4 }, { "Ograve", 0x00D2 }, { "Omega", 0x03A9 },
    { "Omicron", 0x039F }, { "Oslash", 0x00D8 }, { "Otilde", 0x00D5 }, { "Ouml", 0x00D6 },
    { "Phi", 0x03A6 }, { "Pi", 0x03A0 }, { "Prime", 0x2033 }, { "Psi", 0x03A8 }, { "Rho", 0x03A1 },
    { "Scaron", 0x0160 }, { "Sigma", 0x03A3 }, { "THORN", 0x00DE }, { "Tau", 0x03A4 },
    { "Theta", 0x0398 }, { "Uacute", 0x00DA }, { "Ucirc", 0x00DB }, { "Ugrave", 0x00D9 },
    { "Upsilon", 0x03A5 }, { "Uuml", 0x00DC }, { "Xi", 0x039E }, { "Yacute", 0x00DD },
    { "Yuml", 0x0178 }, { "Zeta", 0x0396 }, { "aacute", 0x00E1 }, { "acirc", 0x00E2 },
    { "acute", 0x00B4 }, { "aelig", 0x00E6 }, { "agrave", 0x00E0 }, { "alefsym", 0x2135 },
    { "alpha", 0x03B1 }, { "amp", 0x0026 }, { "and", 0x2227 }, { "ang", 0x2220 }, { "aring", 0x00E5 },
    { "asymp", 0x2248 }, { "atilde", 0x00E3 }, { "auml", 0x00E4 }, { "bdquo", 0x201E },
    { "beta", 0x03B2 }, { "brvbar", 0x00A6 }, { "bull", 0x2022 }, { "cap", 0x2229 },
    { "ccedil", 0x00E7 }, { "cedil", 0x00B8 }, { "cent", 0x00A2 }, { "chi", 0x03C7 },
    { "circ", 0x02C6 }, { "clubs", 0x2663 }, { "cong", 0x2245 }, { "copy", 0x00A9 },
    { "crarr", 0x21B5 }, { "cup", 0x222A }, { "curren", 0x00A4 }, { "dArr", 0x21D3 },
    { "dagger", 0x2020 }, { "darr", 0x2193 }, { "deg", 0x00B0 }, { "delta", 0x03B4 },
    { "diams", 0x2666 }, { "divide", 0x00F7 }, { "eacute", 0x00E9 }, { "ecirc", 0x00EA },
    { "egrave", 0x00E8 }, { "empty", 0x2205 }, { "emsp", 0x2003 }, { "ensp", 0x2002 },
    { "epsilon", 0x03B5 }, { "equiv", 0x2261 }, { "eta", 0x03B7 }, { "eth", 0x00F0 },
    { "euml", 0x00EB }, { "euro", 0x20AC }, { "exist", 0x2203 }, { "fnof", 0x0192 },
    { "forall", 0x2200 }, { "frac12", 0x00BD }, { "frac14", 0x00BC }, { "frac34", 0x00BE },
    { "frasl", 0x2044 }, { "gamma", 0x03B3 }, { "ge", 0x2265 }, { "gt", 0x003E }, { "hArr", 0x21D4 },
    { "harr", 0x2194 }, { "hearts", 0x2665 }, { "hellip", 0x2026 }, { "iacute", 0x00ED },
    { "icirc", 0x00EE }, { "iexcl", 0x00A1 }, { "igrave", 0x00EC }, { "image", 0x2111 },
    { "infin", 0x221E }, { "int", 0x222B }, { "iota", 0x03B9 }, { "iquest", 0x00BF },
    { "isin", 0x2208 }, { "iuml", 0x00EF }, { "kappa", 0x03BA }, { "lArr", 0x21D0 },
    { "lambda", 0x03BB }, { "lang", 0x2329 }, { "laquo", 0x00AB }, { "larr", 0x2190 },
    { "lceil", 0x2308 }, { "ldquo", 0x201C }, { "le", 0x2264 }, { "lfloor", 0x230A },
    { "lowast", 0x2217 }, { "loz", 0x25CA }, { "lrm", 0x200E }, { "lsaquo", 0x2039 },
    { "lsquo", 0x2018 }, { "lt", 0x003C }, { "macr", 0x00AF }, { "mdash", 0x2014 },
    { "micro", 0x00B5 }, { "middot", 0x00B7 }, { "minus", 0x2212 }, { "mu", 0x03BC },
    { "nabla", 0x2207 }, { "nbsp", 0x00A0 }, { "ndash", 0x2013 }, { "ne", 0x2260 }, { "ni", 0x220B },
    { "not", 0x00AC }, { "notin", 0x2209 }, { "nsub", 0x2284 }, { "ntilde", 0x00F1 }, { "nu", 0x03BD },
    { "oacute", 0x00F3 }, { "ocirc", 0x00F4 }, { "oelig", 0x0153 }, { "ograve", 0x00F2 },
    { "oline", 0x203E }, { "omega", 0x03C9 }, { "omicron", 0x03BF }, { "oplus", 0x2295 },
    { "or", 0x2228 }, { "ordf", 0x00AA }, { "ordm", 0x00BA }, { "oslash", 0x00F8 },
    { "otilde", 0x00F5 }, { "otimes", 0x2297 }, { "ouml", 0x00F6 }, { "para", 0x00B6 },
    { "part", 0x2202 }, { "permil", 0x2030 }, { "perp", 0x22A5 }, { "phi", 0x03C6 }, { "pi", 0x03C0 },
    { "piv", 0x03D6 }, { "plusmn", 0x00B1 }, { "pound", 0x00A3 }, { "prime", 0x2032 },
    { "prod", 0x220F }, { "prop", 0x221D }, { "psi", 0x03C8 }, { "quot", 0x0022 }, { "rArr", 0x21D2 },
    { "radic", 0x221A }, { "rang", 0x232A }, { "raquo", 0x00BB }, { "rarr", 0x2192 },
    { "rceil", 0x2309 }, { "rdquo", 0x201D }, { "real", 0x211C }, { "reg", 0x00AE },
    { "rfloor", 0x230B }, { "rho", 0x03C1 }, { "rlm", 0x200F }, { "rsaquo", 0x203A },
    { "rsquo", 0x2019 }, { "sbquo", 0x201A }, { "scaron", 0x0161 }, { "sdot", 0x22C5 },
    { "sect", 0x00A7 }, { "shy", 0x00AD }, { "sigma", 0x03C3 }, { "sigmaf", 0x03C2 },
    { "sim", 0x223C }, { "spades", 0x2660 }, { "sub", 0x2282 }, { "sube", 0x2286 }, { "sum", 0x2211 },
    { "sup", 0x2283 }, { "sup1", 0x00B9 }, { "sup2", 0x00B2 }, { "sup3", 0x00B3 }, { "supe", 0x2287 },
    { "szlig", 0x00DF }, { "tau", 0x03C4 }, { "there4", 0x2234 }, { "theta", 0x03B8 },
    { "thetasym", 0x03D1 }, { "thinsp", 0x2009 }, { "thorn", 0x00FE }, { "tilde", 0x02DC },
    { "times", 0x00D7 }, { "trade", 0x2122 }, { "uArr", 0x21D1 }, { "uacute", 0x00FA },
    { "uarr", 0x2191 }, { "ucirc", 0x00FB }, { "ugrave", 0x00F9 }, { "uml", 0x00A8 },
    { "upsih", 0x03D2 }, { "upsilon", 0x03C5 }, { "uuml", 0x00FC }, { "weierp", 0x2118 },
    { "xi", 0x03BE }, { "yacute", 0x00FD }, { "yen", 0x00A5 }, { "yuml", 0x00FF }, { "zeta", 0x03B6 },
    { "zwj", 0x200D }, { "zwnj", 0x200C }, { "AMP", 0x0026 }, { "GT", 0x003E }, { "LT", 0x003C },
    { "QUOT", 0x0022 }, { "apos", 0x0027 }, { "percnt", 0x0025 },
};

// Built once on first use and kept for the rest of the run. The map sorts by itself, so the table
// rows may stand in any order; of a repeated name the last row would win.
const QMap<QByteArray, QChar>& entityMap()
{
    static const QMap<QByteArray, QChar> map = [] {
        QMap<QByteArray, QChar> result;
        for (const EntityRow& row : entityTable)
            result.insert(QByteArray(row.name), QChar(row.character));
        return result;
    }();
    return map;
}

// Length of the longest name in the table, "thetasym". A longer name added there would not be
// matched unless this grows too.
constexpr int maxEntityNameLength = 8;

// Counts the no-break space as whitespace, for the gaps inside tags; running text uses
// isBreakingSpace() instead.
bool isSpaceAt(const QChar* text, int length, int pos)
{
    return pos < length && text[pos].isSpace();
}

// Whitespace that collapses: every whitespace character except the no-break space.
bool isBreakingSpace(QChar c)
{
    return c.isSpace() && c != QChar(0x00A0);
}

void skipSpace(const QChar* text, int length, int& pos)
{
    while (isSpaceAt(text, length, pos))
        ++pos;
}

bool startsWith(const QChar* text, int length, int pos, const char* what)
{
    for (int i = 0; what[i]; ++i) {
        if (!htmlCharIs(text, length, pos + i, QLatin1Char(what[i])))
            return false;
    }
    return true;
}

// Accepts ASCII digits only, unlike QChar::isDigit(), because characterNumber() computes values by
// subtracting '0' or 'a'.
bool isDigitOfBase(QChar c, bool hexadecimal)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return true;
    return hexadecimal && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'));
}

// The character of a numeric reference's digits. Numbers that name no
// character (zero, surrogates, above U+10FFFF, or too long to be one) give
// U+FFFD: zero would read as a tag start to every caller.
char32_t characterNumber(const QByteArray& digits, bool hexadecimal)
{
    constexpr char32_t replacement = QChar::ReplacementCharacter;
    if (digits.isEmpty())
        return replacement;
    const char32_t base = hexadecimal ? 16 : 10;
    char32_t number = 0;
    for (const char digit : digits) {
        if (!isDigitOfBase(QLatin1Char(digit), hexadecimal))
            return replacement;
        // Setting bit 0x20 folds letters to lower case, so 'F' and 'f' both give 15. The
        // hexadecimal digits "41" add up to 4 * 16 + 1 = 65, the letter A.
        const char32_t value = digit <= '9' ? char32_t(digit - '0') : char32_t((digit | 0x20) - 'a' + 10);
        number = number * base + value;
        // Stops before the number can overflow, however many digits follow.
        if (number > char32_t(QChar::LastValidCodePoint))
            return replacement;
    }
    // Old pages write the em dash of Windows code page 1252 by its byte.
    if (number == 151)
        return U'-';
    if (number == 0 || QChar::isSurrogate(number))
        return replacement;
    return number;
}

// Moves pos to the next ">" (or the end); steps past it and any whitespace after it.
void skipPastClosingBracket(const QChar* text, int length, int& pos)
{
    while (pos < length && text[pos] != QLatin1Char('>'))
        ++pos;
    if (pos < length) {
        ++pos;
        skipSpace(text, length, pos);
    }
}

} // namespace

// Expects pos on the "&". A reference counts only when ";" or whitespace ends it, and that
// terminator is consumed as well. Otherwise, or when the name is unknown, the result is a plain
// "&" with pos just after it, so the characters that follow are read again as ordinary text, as in
// "AT&T now". The result is never 0 and pos moves by at least one, which keeps the callers' loops
// advancing.
char32_t readHtmlEntity(const QChar* text, int length, int& pos)
{
    const int start = pos;
    pos = start + 1;
    // A character number may run past the length limit of names: its digits
    // are read whole so that an overlong number is refused, not read as text.
    const bool isNumber = htmlCharIs(text, length, pos, QLatin1Char('#'));
    const bool hexadecimal = isNumber && htmlCharIs(text, length, pos + 1, QLatin1Char('x'));
    const int digitsStart = pos + (hexadecimal ? 2 : 1);
    QByteArray name;
    bool digitsOnly = isNumber; // so far "#", "#x" or "#" and digits
    while (pos < length && text[pos] != QLatin1Char(';') && !text[pos].isSpace()) {
        const bool digit = pos >= digitsStart && isDigitOfBase(text[pos], hexadecimal);
        if (pos >= digitsStart && !digit)
            digitsOnly = false;
        // Names stop at the limit, but an unbroken run of digits goes on: "&#0000000065;" is read
        // whole and gives A, while "&#12345678z;" breaks off at the z and stays text.
        if (name.size() >= maxEntityNameLength && !(digitsOnly && digit))
            break;
        name.append(text[pos].toLatin1());
        ++pos;
    }

    if (pos >= length || (text[pos] != QLatin1Char(';') && !text[pos].isSpace())) {
        pos = start + 1;
        return U'&';
    }
    ++pos; // the terminator, ";" or whitespace

    if (name.size() >= 2 && name.at(0) == '#')
        return characterNumber(name.mid(hexadecimal ? 2 : 1), hexadecimal);

    const auto& map = entityMap();
    const auto it = map.constFind(name);
    if (it == map.constEnd()) {
        pos = start + 1;
        return U'&';
    }
    return it.value().unicode();
}

// Reads a tag name, an attribute name or a value. A quoted word runs to the matching quote, or to
// the end of the text if there is none, and keeps its letter case whatever lowerCase says. An
// unquoted word comes back empty, with pos unmoved, when a stopping character stands first;
// callers that loop must notice this.
QString readHtmlWord(const QChar* text, int length, int& pos, bool lowerCase)
{
    QString word;
    if (pos >= length)
        return word;

    const QChar first = text[pos];
    if (first == QLatin1Char('"') || first == QLatin1Char('\'')) {
        // Entities are decoded in double quotes and in unquoted words; between single quotes "&"
        // stays as written.
        const bool decode = first == QLatin1Char('"');
        ++pos;
        while (pos < length && text[pos] != first) {
            if (decode && text[pos] == QLatin1Char('&'))
                word.append(QChar::fromUcs4(readHtmlEntity(text, length, pos)));
            else
                word.append(text[pos++]);
        }
        if (pos < length)
            ++pos;
        return word;
    }

    while (pos < length) {
        const QChar c = text[pos];
        // A slash ends the word only as part of "/>", so an unquoted value such as a/b stays
        // whole.
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace()
            || startsWith(text, length, pos, "/>")) {
            break;
        }
        if (c == QLatin1Char('&'))
            word.append(QChar::fromUcs4(readHtmlEntity(text, length, pos)));
        else
            word.append(text[pos++]);
    }
    return lowerCase ? word.toLower() : word;
}

// Expects pos on the "<". Comments and declarations return an empty name, with emptyTag true for a
// comment and false for a declaration. Attributes are added without clearing the map first, and a
// repeated one keeps its last value. An end tag read here keeps the slash in its name, as in "/p".
QString readHtmlTag(const QChar* text, int length, int& pos, QMap<QString, QString>& attributes,
                    bool& emptyTag)
{
    emptyTag = false;

    if (htmlCharIs(text, length, pos + 1, QLatin1Char('!'))) {
        if (startsWith(text, length, pos + 2, "--")) {
            pos += 4;
            // A ">" inside a comment does not end it, and an unclosed comment takes the rest of
            // the text.
            while (pos < length && !startsWith(text, length, pos, "-->"))
                ++pos;
            if (pos < length) {
                pos += 3;
                skipSpace(text, length, pos);
            }
            emptyTag = true;
            return QString();
        }
        pos += 2;
        skipPastClosingBracket(text, length, pos);
        return QString();
    }

    pos = qMin(pos + 1, length);
    const QString name = readHtmlWord(text, length, pos, true);
    skipSpace(text, length, pos);

    while (pos < length && text[pos] != QLatin1Char('>')) {
        if (startsWith(text, length, pos, "/>")) {
            emptyTag = true;
            break;
        }
        const QString key = readHtmlWord(text, length, pos, true);
        skipSpace(text, length, pos);
        // A stray "=" or "<" gives an empty word without moving pos, so going round again would
        // never end; the rest of the tag is skipped instead.
        if (key.isEmpty()) {
            while (pos < length && text[pos] != QLatin1Char('>'))
                ++pos;
            break;
        }
        // An attribute without "=" gets this value, so a bare checked reads as checked="true".
        QString value = QStringLiteral("true");
        if (htmlCharIs(text, length, pos, QLatin1Char('='))) {
            ++pos;
            skipSpace(text, length, pos);
            value = readHtmlWord(text, length, pos, false);
        }
        attributes.insert(key, value);
        skipSpace(text, length, pos);
    }

    // emptyTag is set in the loop only with pos on "/>", so these two tests step over both
    // characters. In a tag cut off by the end of the text neither holds.
    if (emptyTag && htmlCharIs(text, length, pos, QLatin1Char('/')))
        ++pos;
    if (htmlCharIs(text, length, pos, QLatin1Char('>')))
        ++pos;
    return name;
}

// Expects pos on the "<" and skips the slash too, so the name comes out exactly as readHtmlTag()
// gives it for the matching start tag.
QString readHtmlEndTag(const QChar* text, int length, int& pos)
{
    // Clamped because the text may end right after the "<".
    pos = qMin(pos + 2, length);
    const QString name = readHtmlWord(text, length, pos, true);
    skipSpace(text, length, pos);
    if (htmlCharIs(text, length, pos, QLatin1Char('>')))
        ++pos;
    return name;
}

// Gives the next text character, or 0 at the end of the text and at a "<". After a "<" pos already
// stands past the bracket, whereas the tag readers expect it on the bracket. Unless preformatted,
// a run of breaking whitespace becomes one no-break space: "a", two blanks, a newline and "b" give
// three characters.
char32_t readHtmlChar(const QChar* text, int length, int& pos, bool preformatted)
{
    if (pos >= length)
        return 0;
    const QChar c = text[pos++];

    if (c == QLatin1Char('<'))
        return 0;
    if (isBreakingSpace(c)) {
        // Preformatted text keeps each whitespace character, with a newline turned into U+2028.
        if (preformatted)
            return c == QLatin1Char('\n') ? char32_t(QChar::LineSeparator) : c.unicode();
        while (pos < length && isBreakingSpace(text[pos]))
            ++pos;
        return QChar::Nbsp;
    }
    if (c == QLatin1Char('&')) {
        --pos;
        return readHtmlEntity(text, length, pos);
    }
    // Whole characters, as an entity above U+FFFF gives them.
    if (c.isHighSurrogate() && pos < length && text[pos].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[pos++]);
    return c.unicode();
}

// Ignores letter case and gives false for positions outside the text, so lookahead such as pos + 2
// needs no check of its own.
bool htmlCharIs(const QChar* text, int length, int pos, QChar c)
{
    return pos >= 0 && pos < length && text[pos].toLower() == c.toLower();
}

// Drops tags, comments and declarations and decodes entities. Nothing is inserted where a tag
// stood, so adjacent paragraphs "a" and "b" give "ab", and whitespace runs are not collapsed as in
// readHtmlChar(). Decoded characters go straight to the result, so "&lt;" yields "<" without being
// taken for a tag.
QString htmlToPlainText(const QString& html)
{
    const QChar* text = html.constData();
    const int length = int(html.size());
    QString result;
    // Enough for the whole result, since no piece comes out longer than it went in.
    result.reserve(length);

    int pos = 0;
    while (pos < length) {
        const QChar c = text[pos];
        if (c == QLatin1Char('<')) {
            QMap<QString, QString> attributes;
            bool emptyTag = false;
            // End tags pass through here as well; only the move of pos matters, and the name and
            // attributes are discarded.
            readHtmlTag(text, length, pos, attributes, emptyTag);
        } else if (isBreakingSpace(c)) {
            result.append(c == QLatin1Char('\n') ? QChar(QChar::LineSeparator) : c);
            ++pos;
        } else if (c == QLatin1Char('&')) {
            result.append(QChar::fromUcs4(readHtmlEntity(text, length, pos)));
        } else {
            result.append(c);
            ++pos;
        }
    }
    return result;
}

} // namespace Orbel::Util
