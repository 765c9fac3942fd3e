/*
 * Cuts a page into items at its attribute-free headings, and reads fonts and colours from inline
 * CSS. The splitter finds positions in a lower-cased copy but cuts the text out of the original,
 * so both must keep the same length. For each heading with a title it takes the style of the first
 * span and passes it on to the font and colour readers, which look up their properties through
 * cssPropertyValue. Missing or unusable declarations leave the base font as it was and give an
 * invalid colour.
 */
#include "media/markup/htmlheadingsplit.h"

#include "core/util/htmltext.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QRegularExpression>

namespace Orbel::UIUtil {

namespace {

// Lower-cases ASCII letters only, so that every index is the same as in the
// original text (full Unicode lower-casing may change the length).
QString asciiLower(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return result;
}

// Parses the markup as XML, so tag names must match in case and every element must be closed; a
// heading cut off without its end tag gives an empty style here. Without a span, item(0) is a null
// node, and its attribute reads as empty too.
QString firstSpanStyle(const QString& markup)
{
    QDomDocument document;
    if (!document.setContent(markup))
        return {};
    return document.elementsByTagName(QStringLiteral("span")).item(0).toElement().attribute(
        QStringLiteral("style"));
}

QColor colorFromCss(const QString& declarations)
{
    return QColor(cssPropertyValue(declarations, QStringLiteral("color")).trimmed());
}

QString unquoted(const QString& text)
{
    QString result = text.trimmed();
    // The size check keeps a lone quote from counting as its own pair, and front() from being
    // called on an empty text.
    if (result.size() >= 2 && (result.front() == u'"' || result.front() == u'\'')
        && result.back() == result.front())
        result = result.mid(1, result.size() - 2).trimmed();
    return result;
}

} // namespace

bool splitHtmlAtHeadings(const QString& html, QStringList& titles, QList<QFont>& fonts,
                         QList<QColor>& colors, QStringList& bodies, QList<int>& levels)
{
    static const QRegularExpression headingStart(QStringLiteral("<h[0-9]>"));
    static const QRegularExpression headingEnd(QStringLiteral("</h[0-9]>"));

    QString work = html;
    QString lower = asciiLower(work);
    const qsizetype bodyOpen = lower.indexOf(QLatin1String("<body>"));
    const qsizetype bodyClose = lower.indexOf(QLatin1String("</body>"));
    // The 6 is the length of "<body>": in "<body>ab</body>" the tags are at 0 and 8, so mid(6, 2)
    // gives "ab". The lower-cased copy must be rebuilt after the cut, or its positions would no
    // longer fit.
    if (bodyOpen >= 0 && bodyClose >= bodyOpen + 6) {
        work = work.mid(bodyOpen + 6, bodyClose - bodyOpen - 6);
        lower = asciiLower(work);
    }

    titles.clear();
    fonts.clear();
    colors.clear();
    bodies.clear();
    levels.clear();
    if (!lower.contains(QLatin1String("<h1")))
        return true;

    // Appends to all five lists together, so that one index means the same item in each.
    auto appendItem = [&](const QString& title, const QFont& font, const QColor& color,
                          const QString& body, int level) {
        titles.append(title);
        fonts.append(font);
        colors.append(color);
        bodies.append(body);
        levels.append(level);
    };

    int offset = 0;
    // Index of the item that collects body text, -1 while there is none; it stays equal to the
    // last index of bodies.
    int current = -1;
    qsizetype start = 0;
    if (lower.count(QLatin1String("<h1>")) >= 2) {
        appendItem(QStringLiteral(" "), QFont(), QColor(QStringLiteral("black")), QString(), 1);
        offset = 1;
        current = 0;
    }

    qsizetype pos = 0;
    while (true) {
        const QRegularExpressionMatch match = headingStart.match(lower, pos + 1);
        if (!match.hasMatch())
            break;
        const qsizetype h = match.capturedStart();

        if (current == -1) {
            const QString before = work.mid(start, h - start);
            const QString plain = Util::htmlToPlainText(before);
            if (!plain.simplified().isEmpty()) {
                // A plain text of one or two characters is the title itself; a longer one is cut
                // to ten, so "Introduction" becomes "Introducti...".
                const QString title = plain.size() <= 2
                    ? plain
                    : QStringLiteral("%1...").arg(plain.left(10));
                appendItem(title, QFont(), QColor(), before, offset + 1);
                current = 0;
            }
        }

        const QRegularExpressionMatch nextMatch = headingStart.match(lower, h + 1);
        const qsizetype next = nextMatch.hasMatch() ? nextMatch.capturedStart() : work.size();

        // A heading ends at its end tag, or without one at the next heading.
        const QRegularExpressionMatch endMatch = headingEnd.match(lower, h);
        const qsizetype close =
            endMatch.hasMatch() && endMatch.capturedEnd() <= next ? endMatch.capturedEnd() : next;

        const QString heading = work.mid(h, close - h);
        const QString title = Util::htmlToPlainText(heading).simplified();
        if (!title.isEmpty()) {
            ++current;
            // The first span's style gives both font and colour: parse it once.
            const QString style = firstSpanStyle(heading);
            // The digit sits two characters after "<": "<h2>" gives depth 2, or 3 below a root
            // item.
            appendItem(title, fontFromCss(style, QFont()), colorFromCss(style), QString(),
                       lower.at(h + 2).digitValue() + offset);
        }
        // Before the first item the text stays for the next leading item.
        if (current >= 0)
            bodies[current] += work.mid(close, next - close);
        if (!title.isEmpty())
            start = next;
        // The next search starts at h + 1, so this heading is not found again and the loop moves
        // on.
        pos = h;
    }
    return true;
}

QFont fontFromHtmlSpan(const QString& markup)
{
    return fontFromCss(firstSpanStyle(markup), QFont());
}

QColor colorFromHtmlSpan(const QString& markup)
{
    return colorFromCss(firstSpanStyle(markup));
}

QFont fontFromCss(const QString& declarations, const QFont& base)
{
    QFont font = base;

    const QString family =
        unquoted(cssPropertyValue(declarations, QStringLiteral("font-family")).section(u',', 0, 0));
    if (!family.isEmpty())
        font.setFamily(family);

    static const QRegularExpression sizePattern(
        QStringLiteral("^\\s*([0-9]*\\.?[0-9]+)\\s*(pt|px)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch size =
        sizePattern.match(cssPropertyValue(declarations, QStringLiteral("font-size")));
    if (size.hasMatch()) {
        const double value = size.captured(1).toDouble();
        // Pixel sizes are rounded, and one that rounds to 0, such as 0.4px, is skipped; a number
        // without a unit counts as points.
        if (size.captured(2).compare(QLatin1String("px"), Qt::CaseInsensitive) == 0) {
            if (qRound(value) > 0)
                font.setPixelSize(qRound(value));
        } else if (value > 0) {
            font.setPointSizeF(value);
        }
    }

    const QString weight =
        cssPropertyValue(declarations, QStringLiteral("font-weight")).trimmed().toLower();
    if (weight == QLatin1String("bold")) {
        font.setWeight(QFont::Bold);
    } else if (weight == QLatin1String("normal")) {
        font.setWeight(QFont::Normal);
    } else {
        // Words such as "bolder" fail the conversion and leave the weight of the base font.
        bool ok = false;
        const int value = weight.toInt(&ok);
        if (ok && value >= 1 && value <= 1000)
            font.setWeight(QFont::Weight(value));
    }

    // Only "italic" has an effect: "normal" does not clear an italic base font, and the underline
    // below works the same way.
    if (cssPropertyValue(declarations, QStringLiteral("font-style")).trimmed()
        == QLatin1String("italic"))
        font.setStyle(QFont::StyleItalic);
    if (cssPropertyValue(declarations, QStringLiteral("text-decoration")).trimmed()
        == QLatin1String("underline"))
        font.setUnderline(true);
    return font;
}

QString cssPropertyValue(const QString& declarations, const QString& name)
{
    const QStringList parts = declarations.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const QStringList pieces = part.split(QLatin1Char(':'));
        // The whole name is compared, so "background-color:red;color:blue" gives "blue" for
        // "color".
        if (pieces.size() >= 2 && pieces.first() == name)
            return pieces.at(1);
    }
    return {};
}

} // namespace Orbel::UIUtil
