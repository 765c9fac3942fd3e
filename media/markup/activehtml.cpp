#include "media/markup/activehtml.h"

#include <QList>
#include <QRegularExpression>
#include <QStringView>

#include <algorithm>

namespace Orbel::UIUtil {

namespace {

enum class TagRule { Keep, Drop, DropWithContent };

TagRule ruleFor(const QString& name)
{
    static const char* const withContent[]
        = { "script", "style", "iframe", "noscript", "template", "noframes", "xmp", "plaintext" };
    static const char* const alone[]
        = { "object", "embed", "applet", "param", "frame", "frameset", "base", "meta", "link", "form" };
    for (const char* candidate : withContent) {
        if (name == QLatin1String(candidate))
            return TagRule::DropWithContent;
    }
    for (const char* candidate : alone) {
        if (name == QLatin1String(candidate))
            return TagRule::Drop;
    }
    return TagRule::Keep;
}

// Browsers decode character references in attribute values and ignore
// blanks and control characters inside a URL scheme.
QString schemeText(QString value)
{
    static const QRegularExpression numeric(QStringLiteral("&#([xX][0-9a-fA-F]+|[0-9]+);?"));
    QString decoded;
    qsizetype last = 0;
    for (QRegularExpressionMatchIterator it = numeric.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        decoded += QStringView(value).mid(last, match.capturedStart() - last);
        const QString digits = match.captured(1);
        bool ok = false;
        const uint code = digits.startsWith(QLatin1Char('x'), Qt::CaseInsensitive) ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF)
            decoded += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        last = match.capturedEnd();
    }
    decoded += QStringView(value).mid(last);
    decoded.replace(QStringLiteral("&colon;"), QStringLiteral(":"), Qt::CaseInsensitive);
    decoded.remove(QStringLiteral("&tab;"), Qt::CaseInsensitive);
    decoded.remove(QStringLiteral("&newline;"), Qt::CaseInsensitive);
    QString compact;
    for (const QChar c : std::as_const(decoded)) {
        if (c.unicode() > 0x20 && c.unicode() != 0x7F)
            compact += c.toLower();
        if (compact.size() > 16)
            break;
    }
    return compact;
}

bool isUrlAttribute(const QString& name)
{
    static const char* const names[] = { "src", "action", "formaction", "background", "data", "poster",
                                         "codebase", "srcdoc", "dynsrc", "lowsrc", "ping", "srcset" };
    if (name.endsWith(QLatin1String("href")))
        return true;
    for (const char* candidate : names) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

bool isActiveUrl(const QString& rawValue)
{
    const QString scheme = schemeText(rawValue);
    if (scheme.startsWith(QLatin1String("javascript:")) || scheme.startsWith(QLatin1String("vbscript:")))
        return true;
    return scheme.startsWith(QLatin1String("data:")) && !scheme.startsWith(QLatin1String("data:image/"));
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The blanks that end names and values in a tag.
bool isTagSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\f')
        || c == QLatin1Char('\r');
}

QString asciiLower(const QString& text)
{
    QString lower = text;
    for (QChar& c : lower) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return lower;
}

struct Attribute
{
    QString name; // as a browser compares it
    QString value; // as written, references not decoded
    bool hasValue = false;
};

struct Tag
{
    qsizetype end = -1; // just after '>'; -1 when the tag is not closed
    bool closing = false;
    bool selfClosing = false;
    QString name; // as a browser compares it
    QList<Attribute> attributes;
};

// Reads the tag that starts at '<' the way a browser's tokenizer does, so
// that the names and values seen here are the ones a browser acts on.
Tag readTag(const QString& html, qsizetype start)
{
    Tag tag;
    const qsizetype n = html.size();
    qsizetype i = start + 1;
    if (i < n && html.at(i) == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && !isTagSpace(html.at(i)) && html.at(i) != QLatin1Char('/') && html.at(i) != QLatin1Char('>'))
        ++i;
    tag.name = asciiLower(html.mid(nameStart, i - nameStart));

    while (i < n) {
        const QChar c = html.at(i);
        if (isTagSpace(c)) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('>')) {
            tag.end = i + 1;
            return tag;
        }
        if (c == QLatin1Char('/')) {
            // Self-closing only right before the '>'; otherwise ignored.
            if (i + 1 < n && html.at(i + 1) == QLatin1Char('>'))
                tag.selfClosing = true;
            ++i;
            continue;
        }
        // An attribute name; an '=' at its start belongs to it.
        Attribute attribute;
        const qsizetype attributeStart = i;
        ++i;
        while (i < n && !isTagSpace(html.at(i)) && html.at(i) != QLatin1Char('/') && html.at(i) != QLatin1Char('>')
               && html.at(i) != QLatin1Char('=')) {
            ++i;
        }
        attribute.name = asciiLower(html.mid(attributeStart, i - attributeStart));
        qsizetype j = i;
        while (j < n && isTagSpace(html.at(j)))
            ++j;
        if (j < n && html.at(j) == QLatin1Char('=')) {
            ++j;
            while (j < n && isTagSpace(html.at(j)))
                ++j;
            attribute.hasValue = true;
            if (j < n && (html.at(j) == QLatin1Char('"') || html.at(j) == QLatin1Char('\''))) {
                const QChar quote = html.at(j);
                const qsizetype close = html.indexOf(quote, j + 1);
                if (close < 0)
                    return tag; // not closed
                attribute.value = html.mid(j + 1, close - j - 1);
                j = close + 1;
            } else {
                const qsizetype valueStart = j;
                while (j < n && !isTagSpace(html.at(j)) && html.at(j) != QLatin1Char('>'))
                    ++j;
                attribute.value = html.mid(valueStart, j - valueStart);
            }
            i = j;
        }
        tag.attributes.append(attribute);
    }
    return tag;
}

bool isSafeAttribute(const Attribute& attribute)
{
    if (attribute.name.startsWith(QLatin1String("on")))
        return false;
    return !(isUrlAttribute(attribute.name) && isActiveUrl(attribute.value));
}

// The tag with its safe attributes, each value in double quotes.
QString writeTag(const Tag& tag)
{
    QString text = QLatin1Char('<') + (tag.closing ? QStringLiteral("/") : QString()) + tag.name;
    for (const Attribute& attribute : tag.attributes) {
        // A name that starts with "=" comes from a stray "=" and would join
        // the attribute before it once written with a blank between them.
        if (!isSafeAttribute(attribute) || attribute.name.startsWith(QLatin1Char('=')))
            continue;
        text += QLatin1Char(' ') + attribute.name;
        if (attribute.hasValue) {
            QString value = attribute.value;
            value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
            text += QStringLiteral("=\"") + value + QLatin1Char('"');
        }
    }
    if (tag.selfClosing)
        text += QStringLiteral(" /");
    return text + QLatin1Char('>');
}

} // namespace

QString removeActiveHtml(const QString& html)
{
    QString result;
    result.reserve(html.size());
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), i);
        if (open < 0) {
            result += QStringView(html).mid(i);
            break;
        }
        result += QStringView(html).mid(i, open - i);
        // Comments go: browsers end them in more ways than one ("<!-->"
        // is a whole comment), and whatever follows is read as markup here.
        if (QStringView(html).mid(open).startsWith(QLatin1String("<!--"))) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), open + 2);
            if (close < 0)
                break;
            i = close + 3;
            continue;
        }
        const qsizetype nameAt = open + 1 < n && html.at(open + 1) == QLatin1Char('/') ? open + 2 : open + 1;
        if (nameAt >= n || !isAsciiLetter(html.at(nameAt))) {
            // A '<' that starts no tag is text to a browser; other markup
            // declarations ("<!", "<?") are dropped to their end.
            if (open + 1 < n && (html.at(open + 1) == QLatin1Char('!') || html.at(open + 1) == QLatin1Char('?'))) {
                const qsizetype close = html.indexOf(QLatin1Char('>'), open);
                if (close < 0)
                    break;
                i = close + 1;
                continue;
            }
            // Written as a reference, so that nothing removed after it can
            // join it to the following text into a tag.
            result += QStringLiteral("&lt;");
            i = open + 1;
            continue;
        }
        const Tag tag = readTag(html, open);
        if (tag.end < 0)
            break;
        i = tag.end;
        const TagRule rule = ruleFor(tag.name);
        if (rule == TagRule::Keep) {
            const bool allSafe = std::all_of(tag.attributes.cbegin(), tag.attributes.cend(), isSafeAttribute);
            if (allSafe)
                result += QStringView(html).mid(open, tag.end - open);
            else
                result += writeTag(tag);
        } else if (rule == TagRule::DropWithContent && !tag.closing) {
            // Up to and with the matching end tag; to the end without one.
            const QString endTag = QStringLiteral("</") + tag.name;
            qsizetype search = i;
            qsizetype close = -1;
            while ((close = html.indexOf(endTag, search, Qt::CaseInsensitive)) >= 0) {
                const qsizetype after = close + endTag.size();
                if (after >= n || isTagSpace(html.at(after)) || html.at(after) == QLatin1Char('/')
                    || html.at(after) == QLatin1Char('>'))
                    break;
                search = after;
            }
            if (close < 0)
                break;
            const qsizetype end = html.indexOf(QLatin1Char('>'), close);
            if (end < 0)
                break;
            i = end + 1;
        }
    }
    return result;
}

} // namespace Orbel::UIUtil
