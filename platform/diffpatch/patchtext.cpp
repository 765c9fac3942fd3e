// The patch text form: hunks in the unidiff-like form of the published
// diff-match-patch library, with the texts %-encoded as its writer does.

#include "platform/diffpatch/diffmatchpatch.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <QStringView>

#include <limits>
#include <optional>

namespace Orbel::DiffPatch {

namespace {

// ASCII characters written as they are; the set of JavaScript's encodeURI,
// plus the blank, which the library writes unencoded.
bool isWrittenPlain(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    switch (c) {
    case u' ': case u'-': case u'_': case u'.': case u'!': case u'~': case u'*': case u'\'':
    case u'(': case u')': case u';': case u'/': case u'?': case u':': case u'@': case u'&':
    case u'=': case u'+': case u'$': case u',': case u'#':
        return true;
    default:
        return false;
    }
}

void appendEscaped(QString& out, uint byte)
{
    static const char hex[] = "0123456789ABCDEF";
    out += u'%';
    out += QLatin1Char(hex[(byte >> 4) & 0xF]);
    out += QLatin1Char(hex[byte & 0xF]);
}

// 0 to 15 for a hexadecimal digit in either case, -1 for anything else.
int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Writes every other character as the %-escaped bytes of its UTF-8 form. A
// lone surrogate (only in text that was not valid UTF-16 to begin with) is
// written as the three bytes its code would take, so that nothing is lost.
QString encode(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 && isWrittenPlain(c)) {
            out += QChar(c);
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i].unicode());
        if (code < 0x80) {
            appendEscaped(out, code);
        } else if (code < 0x800) {
            appendEscaped(out, 0xC0 | (code >> 6));
            appendEscaped(out, 0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            appendEscaped(out, 0xE0 | (code >> 12));
            appendEscaped(out, 0x80 | ((code >> 6) & 0x3F));
            appendEscaped(out, 0x80 | (code & 0x3F));
        } else {
            appendEscaped(out, 0xF0 | (code >> 18));
            appendEscaped(out, 0x80 | ((code >> 12) & 0x3F));
            appendEscaped(out, 0x80 | ((code >> 6) & 0x3F));
            appendEscaped(out, 0x80 | (code & 0x3F));
        }
    }
    return out;
}

// Decodes UTF-8 bytes; false for anything malformed. Surrogate codes are
// taken, since encode() writes lone surrogates that way.
bool decodeUtf8(const QByteArray& bytes, QString& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        int extra;
        char32_t code;
        char32_t minimum;
        if (lead < 0x80) {
            out += QChar(char16_t(lead));
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false; // cut short
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = p[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF)
            return false;
        if (code >= 0x10000) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += QChar(char16_t(code));
        }
        i += extra + 1;
    }
    return true;
}

// The text of one diff line; nothing when an escape is malformed.
std::optional<QString> decode(QStringView text)
{
    QString out;
    out.reserve(text.size());
    QByteArray pending;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%') {
            const int high = i + 2 < text.size() ? hexDigitValue(text[i + 1]) : -1;
            const int low = high >= 0 ? hexDigitValue(text[i + 2]) : -1;
            if (low < 0)
                return std::nullopt;
            pending += char(high * 16 + low);
            i += 2;
            continue;
        }
        if (!pending.isEmpty()) {
            if (!decodeUtf8(pending, out))
                return std::nullopt;
            pending.clear();
        }
        out += text[i];
    }
    if (!pending.isEmpty() && !decodeUtf8(pending, out))
        return std::nullopt;
    return out;
}

// "b" for a start b - 1 and length 1, "b,0" for a position b and length 0,
// "b,l" for a start b - 1 and length l.
QString coordinates(qsizetype start, qsizetype length)
{
    if (length == 0)
        return QString::number(start) + QLatin1String(",0");
    if (length == 1)
        return QString::number(start + 1);
    return QString::number(start + 1) + u',' + QString::number(length);
}

[[noreturn]] void throwInvalidLine(const QString& line)
{
    throw Error(
        QStringLiteral("diff_match_patch::patch_fromText(): Invalid patch string: %1").arg(line));
}

// A header number; texts are far shorter than an int can count.
qsizetype headerNumber(QStringView digits, const QString& line)
{
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<int>::max())
        throwInvalidLine(line);
    return qsizetype(value);
}

} // namespace

QString Patch::toString() const
{
    QString text = QLatin1String("@@ -") + coordinates(start1, length1) + QLatin1String(" +")
        + coordinates(start2, length2) + QLatin1String(" @@\n");
    for (const Diff& diff : diffs) {
        switch (diff.operation) {
        case Operation::Insert:
            text += u'+';
            break;
        case Operation::Delete:
            text += u'-';
            break;
        case Operation::Equal:
            text += u' ';
            break;
        }
        text += encode(diff.text);
        text += u'\n';
    }
    return text;
}

QString DiffMatchPatch::patch_toText(const PatchList& patches) const
{
    QString text;
    for (const Patch& patch : patches)
        text += patch.toString();
    return text;
}

PatchList DiffMatchPatch::patch_fromText(const QString& text) const
{
    PatchList patches;
    if (text.isEmpty())
        return patches;
    static const QRegularExpression header(
        QStringLiteral("^@@ -([0-9]+),?([0-9]*) \\+([0-9]+),?([0-9]*) @@$"));
    const QStringList lines = text.split(u'\n');
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString& headerLine = lines[i];
        const QRegularExpressionMatch match = header.match(headerLine);
        // "$" would also match before a final line feed; lines have none.
        if (!match.hasMatch())
            throwInvalidLine(headerLine);
        Patch patch;
        // No length means a length of 1; a length of 0 gives the position
        // itself, any other length the position of the first character + 1.
        auto read = [&](int startGroup, qsizetype& start, qsizetype& length) {
            start = headerNumber(match.capturedView(startGroup), headerLine);
            const QStringView lengthText = match.capturedView(startGroup + 1);
            if (lengthText.isEmpty()) {
                --start;
                length = 1;
            } else if (lengthText == u"0") {
                length = 0;
            } else {
                --start;
                length = headerNumber(lengthText, headerLine);
            }
        };
        read(1, patch.start1, patch.length1);
        read(3, patch.start2, patch.length2);
        ++i;

        for (; i < lines.size(); ++i) {
            const QString& line = lines[i];
            if (line.isEmpty())
                continue; // such as after the final line feed
            const QChar sign = line.front();
            if (sign == u'@')
                break; // the next hunk
            const std::optional<QString> body = decode(QStringView(line).mid(1));
            if (!body)
                throwInvalidLine(line);
            if (sign == u'-') {
                patch.diffs.append({ Operation::Delete, *body });
            } else if (sign == u'+') {
                patch.diffs.append({ Operation::Insert, *body });
            } else if (sign == u' ') {
                patch.diffs.append({ Operation::Equal, *body });
            } else {
                throw Error(
                    QStringLiteral("diff_match_patch::patch_fromText() Invalid patch mode '%1' in: %2")
                        .arg(QString(sign), *body));
            }
        }
        patches.append(patch);
    }
    return patches;
}

} // namespace Orbel::DiffPatch
