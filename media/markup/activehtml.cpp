#include "media/markup/activehtml.h"

#include <QRegularExpression>
#include <QStringView>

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

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char(':') || c == QLatin1Char('_')
        || c == QLatin1Char('.');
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

struct Tag
{
    qsizetype end = -1; // just after '>'; -1 when the tag is not closed
    bool closing = false;
    QString name; // lower case
    QString rebuilt;
    bool attributeDropped = false;
};

// Reads the tag starting at '<' (a letter or "/letter" follows), keeping the
// attributes that are safe, each as written.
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
    while (i < n && isNameChar(html.at(i)))
        ++i;
    const QString name = html.mid(nameStart, i - nameStart);
    tag.name = name.toLower();
    tag.rebuilt = QLatin1Char('<') + (tag.closing ? QStringLiteral("/") : QString()) + name;
    while (i < n) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('>')) {
            tag.end = i + 1;
            if (i > 0 && html.at(i - 1) == QLatin1Char('/'))
                tag.rebuilt += QStringLiteral(" /");
            tag.rebuilt += QLatin1Char('>');
            return tag;
        }
        if (c.isSpace() || c == QLatin1Char('/')) {
            ++i;
            continue;
        }
        // One attribute: a name, and perhaps "=" and a quoted or bare value.
        const qsizetype attributeStart = i;
        while (i < n && !html.at(i).isSpace() && html.at(i) != QLatin1Char('>') && html.at(i) != QLatin1Char('/')
               && html.at(i) != QLatin1Char('=')) {
            ++i;
        }
        // A quote or '<' in a name is kept by browsers as part of it.
        if (i == attributeStart)
            ++i;
        const QString attributeName = html.mid(attributeStart, i - attributeStart).toLower();
        qsizetype j = i;
        while (j < n && html.at(j).isSpace())
            ++j;
        QString value;
        if (j < n && html.at(j) == QLatin1Char('=')) {
            ++j;
            while (j < n && html.at(j).isSpace())
                ++j;
            if (j < n && (html.at(j) == QLatin1Char('"') || html.at(j) == QLatin1Char('\''))) {
                const QChar quote = html.at(j);
                const qsizetype close = html.indexOf(quote, j + 1);
                if (close < 0)
                    return tag; // not closed
                value = html.mid(j + 1, close - j - 1);
                j = close + 1;
            } else {
                const qsizetype valueStart = j;
                while (j < n && !html.at(j).isSpace() && html.at(j) != QLatin1Char('>'))
                    ++j;
                value = html.mid(valueStart, j - valueStart);
            }
            i = j;
        }
        const bool handler = attributeName.startsWith(QLatin1String("on"));
        const bool activeUrl = isUrlAttribute(attributeName) && isActiveUrl(value);
        if (!handler && !activeUrl)
            tag.rebuilt += QLatin1Char(' ') + html.mid(attributeStart, i - attributeStart);
        else
            tag.attributeDropped = true;
    }
    return tag;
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
        if (nameAt >= n || !html.at(nameAt).isLetter()) {
            // A '<' that starts no tag is text to a browser; other markup
            // declarations ("<!", "<?") are dropped to their end.
            if (open + 1 < n && (html.at(open + 1) == QLatin1Char('!') || html.at(open + 1) == QLatin1Char('?'))) {
                const qsizetype close = html.indexOf(QLatin1Char('>'), open);
                if (close < 0)
                    break;
                i = close + 1;
                continue;
            }
            result += QLatin1Char('<');
            i = open + 1;
            continue;
        }
        const Tag tag = readTag(html, open);
        if (tag.end < 0)
            break;
        i = tag.end;
        const TagRule rule = ruleFor(tag.name);
        if (rule == TagRule::Keep) {
            if (tag.attributeDropped)
                result += tag.rebuilt;
            else
                result += QStringView(html).mid(open, tag.end - open);
        } else if (rule == TagRule::DropWithContent && !tag.closing) {
            // Up to and with the matching end tag; to the end without one.
            const QString endTag = QStringLiteral("</") + tag.name;
            qsizetype search = i;
            qsizetype close = -1;
            while ((close = html.indexOf(endTag, search, Qt::CaseInsensitive)) >= 0) {
                const qsizetype after = close + endTag.size();
                if (after >= n || !isNameChar(html.at(after)))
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
