#include "format/xmltokeniser.h"

#include "format/xmlbytescan.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QXmlStreamReader>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace Orbel::Persistence {

namespace {

bool isSpace(char c)
{
    // A carriage return is no plain character (see plainCharacters()).
    return c == ' ' || c == '\n' || c == '\t';
}

void appendUtf8(QByteArray* out, char32_t c)
{
    if (c < 0x80) {
        out->append(char(c));
    } else if (c < 0x800) {
        const char bytes[] = { char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)) };
        out->append(bytes, 2);
    } else if (c < 0x10000) {
        const char bytes[] = { char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)) };
        out->append(bytes, 3);
    } else {
        const char bytes[] = { char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                               char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)) };
        out->append(bytes, 4);
    }
}

// The character a predefined entity's name stands for; 0 for another name.
char32_t predefined(std::string_view name)
{
    if (name == "amp")
        return U'&';
    if (name == "lt")
        return U'<';
    if (name == "gt")
        return U'>';
    if (name == "quot")
        return U'"';
    if (name == "apos")
        return U'\'';
    return 0;
}

// The value of a character reference's digits (after "#" or "#x"); false
// for a character that is no digit.
bool referenceValue(std::string_view digits, bool hex, char32_t* value)
{
    char32_t sum = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        sum = sum * (hex ? 16 : 10) + char32_t(digit);
    }
    *value = sum;
    return true;
}

// The character of a reference already taken, from its name between "&"
// and ";".
char32_t referencedCharacter(std::string_view name)
{
    if (name.front() != '#')
        return predefined(name);
    const bool hex = name.size() > 1 && name[1] == 'x';
    char32_t value = 0;
    referenceValue(name.substr(hex ? 2 : 1), hex, &value);
    return value;
}

// The first byte from i on that ends an attribute value or needs a look
// in it (the quote, "<", "&", line feed, tab), or size when none does.
// Inline in the start tag's loop: a call there keeps the name scan's
// constants from staying in registers.
__attribute__((always_inline)) inline std::size_t nextValueMark(std::string_view text, std::size_t i, char quote)
{
    // The quote is one of two, each with its own scan.
    return quote == '"' ? XMLByteScan::firstOf<'"', '<', '&', '\n', '\t'>(text, i)
                        : XMLByteScan::firstOf<'\'', '<', '&', '\n', '\t'>(text, i);
}

} // namespace

XMLTokeniser::XMLTokeniser(std::string_view text, const Rules& rules, bool checked)
    : m_text(text)
    , m_rules(rules)
    , m_checked(checked)
{
}

qsizetype XMLTokeniser::utf8SequenceLength(const unsigned char* data, qsizetype available)
{
    const unsigned char lead = data[0];
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    const qsizetype length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The second byte's range excludes overlong forms (after E0 and F0),
    // surrogates (after ED) and what lies beyond U+10FFFF (after F4).
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (available < length || data[1] < low || data[1] > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (data[i] < 0x80 || data[i] > 0xBF)
            return 0;
    }
    return length;
}

bool XMLTokeniser::plainCharacters(std::string_view text)
{
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const auto size = qsizetype(text.size());
    qsizetype i = 0;
    while (i < size) {
        // Mostly ASCII without controls: sixteen bytes at a time while every
        // byte is a tab, a line feed or lies in 0x20..0x7F (a byte of 0x80 or
        // above is negative in the signed comparison), or eight at a time
        // while every byte lies in 0x20..0x7F (no high bit, and no byte below
        // 0x20).
#ifdef __SSE2__
        // The bytes of a block that stop the quick steps: below 0x20 (0x80
        // and above included) and neither a tab nor a line feed.
        const auto stops = [data](qsizetype at) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            const __m128i white = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')),
                                               _mm_cmpeq_epi8(block, _mm_set1_epi8('\t')));
            return _mm_andnot_si128(white, _mm_cmplt_epi8(block, _mm_set1_epi8(0x20)));
        };
        // Four blocks at a step while none holds such a byte: a large text is
        // mostly ASCII, and most steps hold no byte below 0x20 at all.
        const auto below = [data](qsizetype at) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            return _mm_cmplt_epi8(block, _mm_set1_epi8(0x20));
        };
        // Where the first such byte of the block at "at" stands; 16 when none.
        const auto firstStop = [&stops](qsizetype at) {
            return qsizetype(std::countr_zero(unsigned(_mm_movemask_epi8(stops(at))) | 0x10000u));
        };
        // A step of four blocks that holds bytes outside ASCII (letters of
        // most languages, in titles, notes and bodies) is looked at only where
        // they stand: a mask of the 64 bytes, each sequence taken from
        // its first byte and its bytes cleared from the mask, the rest of
        // the block passed at once.
        const auto stopBits = [&stops](qsizetype at) { return quint64(unsigned(_mm_movemask_epi8(stops(at)))); };
        while (size - i >= 64) {
            const __m128i low = _mm_or_si128(_mm_or_si128(below(i), below(i + 16)),
                                             _mm_or_si128(below(i + 32), below(i + 48)));
            if (_mm_movemask_epi8(low) == 0) {
                i += 64;
                continue;
            }
            quint64 mask = stopBits(i) | stopBits(i + 16) << 16 | stopBits(i + 32) << 32 | stopBits(i + 48) << 48;
            // Where the look goes on: past the block, or past a sequence
            // that runs over its end.
            qsizetype next = i + 64;
            while (mask != 0) {
                const qsizetype at = i + std::countr_zero(mask);
                const unsigned char c = data[at];
                // A control other than tab and line feed.
                if (c < 0x80)
                    return false;
                const qsizetype length = utf8SequenceLength(data + at, size - at);
                // U+FFFE and U+FFFF are no characters.
                if (length == 0 || (c == 0xEF && data[at + 1] == 0xBF && data[at + 2] >= 0xBE))
                    return false;
                const qsizetype taken = at + length - i;
                if (taken >= 64) {
                    next = at + length;
                    break;
                }
                mask &= ~((quint64(1) << taken) - 1);
            }
            i = next;
        }
        while (size - i >= 16) {
            const qsizetype at = firstStop(i);
            if (at < 16) {
                i += at;
                break;
            }
            i += 16;
        }
#endif
        while (size - i >= 8) {
            quint64 word = 0;
            std::memcpy(&word, data + i, sizeof word);
            constexpr quint64 ones = 0x0101010101010101ULL;
            constexpr quint64 highs = 0x8080808080808080ULL;
            // A byte below 0x20 or with its high bit set marks the word.
            if (((word - ones * 0x20) | word) & highs)
                break;
            i += 8;
        }
        if (i >= size)
            break;
        const unsigned char c = data[i];
        if (c >= 0x20 && c < 0x80) {
            ++i;
            continue;
        }
        if (c < 0x20) {
            if (c != '\n' && c != '\t')
                return false;
            ++i;
            continue;
        }
        const qsizetype length = utf8SequenceLength(data + i, size - i);
        // U+FFFE and U+FFFF are no characters.
        if (length == 0 || (c == 0xEF && data[i + 1] == 0xBF && data[i + 2] >= 0xBE))
            return false;
        i += length;
    }
    return true;
}

bool XMLTokeniser::readDeclaration(QString* version, QString* encoding, bool* standalone)
{
    const std::string_view opening = m_text.substr(0, 6);
    if (opening != "<?xml " && opening != "<?xml\t" && opening != "<?xml\n")
        return false;
    const std::size_t end = m_text.find("?>");
    if (end == std::string_view::npos)
        return false;
    QXmlStreamReader reader(QByteArray(m_text.data(), qsizetype(end + 2)));
    if (reader.readNext() != QXmlStreamReader::StartDocument || reader.hasError())
        return false;
    *version = reader.documentVersion().toString();
    *encoding = reader.documentEncoding().toString();
    // Another encoding's name, even one Qt reads as UTF-8, is left to it.
    if (!encoding->isEmpty() && encoding->compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        return false;
    *standalone = reader.isStandaloneDocument();
    m_pos = end + 2;
    return true;
}

inline std::size_t XMLTokeniser::nameEnd(std::size_t from) const
{
    return XMLByteScan::nameEnd(m_text, from);
}

inline void XMLTokeniser::skipSpace()
{
    const char* const data = m_text.data();
    const std::size_t size = m_text.size();
    while (m_pos < size && isSpace(data[m_pos]))
        ++m_pos;
}

bool XMLTokeniser::next()
{
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_tokenStart = m_pos;
        return closeElement();
    }
    for (;;) {
        m_tokenStart = m_pos;
        if (m_pos >= m_text.size()) {
            if (!m_rootClosed)
                return false;
            m_kind = Kind::EndDocument;
            return true;
        }
        if (m_text[m_pos] != '<') {
            const std::size_t end = std::min(m_text.find('<', m_pos), m_text.size());
            // A text that runs to the end inside an element is cut short:
            // Qt's reader gives no text for it, only the fault.
            if (end == m_text.size() && !m_open.empty())
                return false;
            const std::string_view run = m_text.substr(m_pos, end - m_pos);
            m_pos = end;
            if (m_open.empty()) {
                // Outside the root only white space.
                if (!std::all_of(run.begin(), run.end(), isSpace))
                    return false;
                continue;
            }
            if (!m_checked && !acceptableText(run))
                return false;
            m_kind = Kind::Characters;
            m_value = run;
            return true;
        }
        const std::string_view rest = m_text.substr(m_pos);
        if (rest.substr(0, 4) == "<!--") {
            if (!m_rules.comments)
                return false;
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
        if (rest.size() < 2 || !XMLByteScan::isNameStart(rest[1]))
            return false;
        return readStartTag();
    }
}

bool XMLTokeniser::readStartTag()
{
    // A second root is a fault.
    if (m_open.empty() && m_rootSeen)
        return false;
    // The position is kept in a local while the tag is read: stores into
    // the attribute list could alias the member, which the compiler would
    // then reload and store at every step.
    const char* const data = m_text.data();
    const std::size_t size = m_text.size();
    const std::size_t nameStart = m_pos + 1;
    std::size_t pos = nameEnd(nameStart);
    m_name = std::string_view(data + nameStart, pos - nameStart);
    // The list is filled in place and cut to its length at the end: its
    // room stays from tag to tag, and a call to append each attribute
    // would cost as much as reading it.
    std::size_t count = 0;
    const auto refuse = [this, &pos, &count] {
        m_pos = pos;
        m_attributes.resize(count);
        return false;
    };
    const auto skipSpaceFrom = [data, size](std::size_t at) {
        while (at < size && isSpace(data[at]))
            ++at;
        return at;
    };
    // The names met so far in the tag, each as one bit of a few of its
    // bytes: a name whose bit is clear was not met, and only the others are
    // compared with the earlier names.
    quint64 namesMet = 0;
    for (;;) {
        const std::size_t before = pos;
        pos = skipSpaceFrom(pos);
        if (pos >= size)
            return refuse();
        const char c = data[pos];
        if (c == '>' || c == '/')
            break;
        // Attributes are set apart by white space.
        if (pos == before || !XMLByteScan::isNameStart(c))
            return refuse();
        const std::size_t attributeStart = pos;
        pos = nameEnd(attributeStart);
        const std::string_view name(data + attributeStart, pos - attributeStart);
        if (!m_rules.reservedNames && name.size() >= 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm'
            && (name[2] | 0x20) == 'l')
            return refuse();
        // Written as name="value" nearly always: the spaces around "=" are
        // looked for only when the byte is none of the expected ones.
        if (pos < size && data[pos] != '=')
            pos = skipSpaceFrom(pos);
        if (pos >= size || data[pos] != '=')
            return refuse();
        ++pos;
        if (pos < size && data[pos] != '"' && data[pos] != '\'')
            pos = skipSpaceFrom(pos);
        if (pos >= size || (data[pos] != '"' && data[pos] != '\''))
            return refuse();
        const char quote = data[pos];
        const std::size_t valueStart = pos + 1;
        // Most values hold nothing to look at: their first mark is the
        // closing quote, which is what either search below finds then.
        // Otherwise found and checked in one pass unless a first pass
        // checked it.
        std::size_t valueEnd = nextValueMark(m_text, valueStart, quote);
        if (valueEnd >= size || data[valueEnd] != quote)
            valueEnd = m_checked ? m_text.find(quote, valueStart) : acceptableValueEnd(valueStart, quote);
        if (valueEnd == std::string_view::npos)
            return refuse();
        const std::string_view value(data + valueStart, valueEnd - valueStart);
        // Each attribute is compared with the others: a tag of very many
        // is left to Qt's reader where the rules say so.
        if (m_rules.maxAttributes > 0 && count >= std::size_t(m_rules.maxAttributes))
            return refuse();
        if (!m_checked) {
            const quint64 bit = quint64(1) << ((name.size() * 7 + std::size_t(static_cast<unsigned char>(name.front())) * 3
                                                + std::size_t(static_cast<unsigned char>(name.back())))
                                               % 64);
            if (namesMet & bit) {
                for (std::size_t earlier = 0; earlier < count; ++earlier) {
                    if (m_attributes[earlier].name == name)
                        return refuse();
                }
            }
            namesMet |= bit;
        }
        if (count == m_attributes.size())
            m_attributes.resize(std::max({ m_attributes.capacity(), count * 2, std::size_t(16) }));
        m_attributes[count++] = { name, value };
        pos = valueEnd + 1;
    }
    m_attributes.resize(count);
    if (data[pos] == '/') {
        if (m_text.substr(pos, 2) != "/>")
            return refuse();
        m_pos = pos + 2;
        m_pendingEnd = true;
    } else {
        m_pos = pos + 1;
    }
    m_open.push_back(m_name);
    m_rootSeen = true;
    m_kind = Kind::StartElement;
    return true;
}

bool XMLTokeniser::readEndTag()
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

bool XMLTokeniser::closeElement()
{
    m_name = m_open.back();
    m_open.pop_back();
    m_rootClosed = m_open.empty();
    m_kind = Kind::EndElement;
    return true;
}

std::size_t XMLTokeniser::referenceLength(std::string_view text) const
{
    if (m_rules.references == References::AnyCharacter) {
        const std::size_t end = text.substr(0, 13).find(';');
        if (end == std::string_view::npos || end < 2)
            return 0;
        const std::string_view name = text.substr(1, end - 1);
        if (predefined(name) != 0)
            return end + 1;
        if (name.front() != '#' || name.size() < 2)
            return 0;
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        char32_t value = 0;
        if (digits.empty() || digits.size() > 6 || !referenceValue(digits, hex, &value))
            return 0;
        // The characters XML allows.
        const bool allowed = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF)
            || (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
        return allowed ? end + 1 : 0;
    }
    // Looked for nearby only: a text of many "&" must not cost the square.
    const std::size_t end = text.substr(0, 12).find(';');
    if (end == std::string_view::npos)
        return 0;
    const std::string_view name = text.substr(1, end - 1);
    if (predefined(name) != 0)
        return end + 1;
    if (name.empty() || name.front() != '#')
        return 0;
    const bool hex = name.size() > 1 && name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    // At most ten digits fit between "&" and ";": the value stays in range.
    char32_t value = 0;
    if (digits.empty() || !referenceValue(digits, hex, &value) || value >= 0xD800
        || (value < 0x20 && value != 0x9 && value != 0xA && value != 0xD))
        return 0;
    return end + 1;
}

std::size_t XMLTokeniser::acceptableValueEnd(std::size_t from, char quote) const
{
    const char* const data = m_text.data();
    const std::size_t size = m_text.size();
    std::size_t i = from;
    for (;;) {
        i = nextValueMark(m_text, i, quote);
        if (i >= size)
            return std::string_view::npos;
        const char c = data[i];
        if (c == quote)
            return i;
        if (c == '<')
            return std::string_view::npos;
        if (c == '\n' || c == '\t') {
            if (!m_rules.valueWhiteSpace)
                return std::string_view::npos;
            ++i;
            continue;
        }
        // A reference holds no quote: one that would reach past the value's
        // end is refused as it is within the value alone.
        const std::size_t length = referenceLength(m_text.substr(i));
        if (length == 0)
            return std::string_view::npos;
        i += length;
    }
}

bool XMLTokeniser::acceptableText(std::string_view text) const
{
    for (std::size_t i = text.find('&'); i != std::string_view::npos; i = text.find('&', i + 1)) {
        if (referenceLength(text.substr(i)) == 0)
            return false;
    }
    return text.find("]]>") == std::string_view::npos;
}

void XMLTokeniser::appendResolved(std::string_view written, bool value, QByteArray* out)
{
    std::size_t copied = 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c != '&' && !(value && (c == '\n' || c == '\t')))
            continue;
        out->append(written.data() + copied, qsizetype(i - copied));
        if (c == '&') {
            const std::size_t end = written.find(';', i);
            appendUtf8(out, referencedCharacter(written.substr(i + 1, end - i - 1)));
            i = end;
        } else {
            out->append(' ');
        }
        copied = i + 1;
    }
    out->append(written.data() + copied, qsizetype(written.size() - copied));
}

namespace {

// Whether a text of a value's length is ASCII alone.
bool shortAscii(std::string_view text)
{
    // A long text goes to the decoder at once, whose own ASCII steps are as
    // quick.
    constexpr std::size_t shortText = 64;
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (size == 0 || size > shortText)
        return false;
    std::size_t at = 0;
    for (; size - at >= 8; at += 8) {
        quint64 word = 0;
        std::memcpy(&word, data + at, sizeof word);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; at < size; ++at) {
        if (data[at] >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QString XMLTokeniser::decoded(std::string_view text)
{
    // Most values are short ASCII (ids, numbers, colours, flags, dates),
    // whose characters are their bytes: read as Latin-1 without the UTF-8
    // decoder's set-up and the trimming of its room afterwards.
    if (shortAscii(text))
        return QString::fromLatin1(text.data(), qsizetype(text.size()));
    // QString::fromUtf8() drops a byte-order mark at the start, which in a
    // value or a text is a character like any other.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return decoder(QByteArrayView(text.data(), qsizetype(text.size())));
    }
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString XMLTokeniser::resolved(std::string_view written, bool value)
{
    if (written.find('&') == std::string_view::npos
        && (!value || written.find_first_of("\n\t") == std::string_view::npos))
        return decoded(written);
    QByteArray bytes;
    bytes.reserve(qsizetype(written.size()));
    appendResolved(written, value, &bytes);
    return decoded({ bytes.constData(), std::size_t(bytes.size()) });
}

} // namespace Orbel::Persistence
