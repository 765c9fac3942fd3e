#include "media/markup/htmlcleanup.h"

#include "core/global/alignmentenum.h"
#include "core/uiutil/colorhelpers.h"
#include "core/uiutil/valuetext.h"
#include "media/markup/xmltag.h"

#include <QColor>
#include <QFont>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace Orbel::UIUtil {

QString styledHtmlElement(const QString& innerHtml, const QFont& font, const QColor& color,
                          const QString& element, const QColor& background,
                          Qt::Alignment alignment, int border)
{
    QString html = QStringLiteral("<%1 style=\"").arg(element);
    html += QStringLiteral("color:%1;").arg(colorToString(color));
    if (background.isValid())
        html += QStringLiteral("background-color:%1;").arg(colorToString(background));
    html += QStringLiteral("font-size:%1pt;").arg(font.pointSize());
    // Escaped: the family sits inside a double-quoted attribute.
    html += QStringLiteral("font-family:%1;").arg(primaryFontFamily(font).toHtmlEscaped());
    if (font.style() != QFont::StyleNormal)
        html += QLatin1String("font-style:italic;");
    html += QStringLiteral("font-weight:%1;").arg(int(font.weight()));
    if (font.underline())
        html += QLatin1String("text-decoration:underline;");
    if (alignment != Qt::Alignment())
        html += QStringLiteral("text-align:%1;").arg(alignmentToString(alignmentFromQt(alignment)));
    if (border != 1)
        html += QLatin1String("border-style:solid;");
    html += QLatin1String("\">") + innerHtml + QStringLiteral("</%1>").arg(element);
    return html;
}

QString cssColorDeclaration(const QColor& color)
{
    // Unquoted: browsers drop a quoted colour as invalid.
    return QStringLiteral("color:%1;").arg(colorToString(color));
}

namespace {

// The family as it may stand inside a quoted CSS string in a style element
// or a style attribute: the characters that could end the string, the rule,
// the element or the attribute go; no real family name holds them.
QString cssSafeFamily(const QString& family)
{
    static const QString unsafe = QStringLiteral("'\"\\<>&;{}");
    QString result;
    result.reserve(family.size());
    for (const QChar c : family) {
        if (c.category() == QChar::Other_Control || unsafe.contains(c))
            continue;
        result += c;
    }
    return result;
}

} // namespace

QString cssFontDeclarations(const QFont& font)
{
    return QStringLiteral(
               "font-family:'%1'; font-weight:%2; font-style:%3; font-size:%4pt; text-decoration:%5;")
        .arg(cssSafeFamily(primaryFontFamily(font)),
             font.weight() > QFont::Medium ? QStringLiteral("bold") : QStringLiteral("normal"),
             font.style() != QFont::StyleNormal ? QStringLiteral("italic") : QStringLiteral("normal"),
             QString::number(font.pointSize()),
             font.underline() ? QStringLiteral("underline") : QStringLiteral("none"));
}

QString removeEmptyFormatting(const QString& html)
{
    QString result = html;
    static const char* const emptyElements[] = { "<b></b>", "<i></i>", "<u></u>", "<p></p>",
                                                 "<p><br /></p>" };
    for (const char* element : emptyElements)
        result.remove(QLatin1String(element));
    for (int level = 1; level <= 13; ++level)
        result.remove(QStringLiteral("<H%1></a></H%1>").arg(level));
    return result;
}

QString stripTagAttributes(const QString& html, const QString& element,
                           const QStringList& attributeNames)
{
    QString result = html;
    const QString pattern = QLatin1Char('<') + element;
    qsizetype pos = result.indexOf(pattern);
    while (pos >= 0) {
        const qsizetype close = result.indexOf(QLatin1Char('>'), pos + pattern.size());
        if (close > pos + pattern.size()) {
            XMLTag tag(result.mid(pos, close - pos + 1));
            for (const QString& attribute : attributeNames)
                tag.attributes.remove(attribute);
            result.replace(pos, close - pos + 1, tag.toString());
        }
        pos = result.indexOf(pattern, pos + pattern.size());
    }
    return result;
}

QString removeHtmlElements(const QString& html, const QString& element)
{
    QString result = html;
    const QString open = QStringLiteral("<%1>").arg(element);
    const QString close = QStringLiteral("</%1>").arg(element);
    qsizetype pos = result.indexOf(open);
    while (pos >= 0) {
        // An end tag before the first opening tag pairs with nothing; taking
        // the next one after the opening tag lets every removal shorten the
        // text, so the loop ends.
        const qsizetype end = result.indexOf(close, pos + open.size());
        if (end < 0)
            break;
        result.remove(pos, end + close.size() - pos);
        pos = result.indexOf(open, pos);
    }
    return result;
}

QString removeOpeningTags(const QString& html, const QString& tag)
{
    QString result = html;
    const QString pattern = QLatin1Char('<') + tag;
    qsizetype pos = result.indexOf(pattern);
    while (pos >= 0) {
        const qsizetype close = result.indexOf(QLatin1Char('>'), pos + pattern.size());
        if (close < 0)
            break; // no later tag can be closed either
        result.remove(pos, close - pos + 1);
        // From the removal point, so that a tag that directly followed the
        // removed one goes too.
        pos = result.indexOf(pattern, pos);
    }
    return result;
}

QString htmlBodyContent(const QString& html)
{
    QString result = html;
    for (const char* tag : { "body", "/body", "html", "/html" })
        result = removeOpeningTags(result, QLatin1String(tag));
    result = stripTagAttributes(result, QStringLiteral("p"), { QStringLiteral("style") });
    result = removeOpeningTags(result, QStringLiteral("!DOCTYPE"));
    result.remove(QLatin1String("<p ><br /></p>"));
    return result;
}

void expandAllTreeItems(QTreeWidget* tree)
{
    if (!tree)
        return;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        (*it)->setExpanded(true);
}

} // namespace Orbel::UIUtil
