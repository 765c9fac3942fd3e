// Edits of HTML texts by plain, case-sensitive string search, and CSS
// declarations built from fonts and colours.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QColor;
class QFont;
class QTreeWidget;

namespace Orbel::UIUtil {

// The element with the inner HTML and an inline style of the colour, font,
// background (when valid), alignment (when not 0) and a solid border (when
// the border code is not 1).
QString styledHtmlElement(const QString& innerHtml, const QFont& font, const QColor& color,
                          const QString& element, const QColor& background,
                          Qt::Alignment alignment, int border);

// "color:#rrggbb;" or "color:transparent;"
QString cssColorDeclaration(const QColor& color);

// font-family, font-weight, font-style, font-size and text-decoration. The
// family is cleared of quotes, backslashes, < > & ; { } and control
// characters, so that it cannot leave its CSS string, rule, style element or
// style attribute.
QString cssFontDeclarations(const QFont& font);

// Drops empty b, i, u and p elements, empty paragraphs holding a line break
// and the empty heading links "<Hn></a></Hn>", each in one pass.
QString removeEmptyFormatting(const QString& html);

// Removes the attributes from every head that starts with "<" and the
// element name (a prefix: "p" also meets "pre"); such heads are written back
// normalised. Bare heads such as "<p>" stay as they are.
QString stripTagAttributes(const QString& html, const QString& element,
                           const QStringList& attributeNames);

// Removes each element written "<name>...</name>" (an opening tag without
// attributes), pairing every opening tag with the next end tag after it.
QString removeHtmlElements(const QString& html, const QString& element);

// Removes every tag that starts with "<" and the name (a prefix), keeping
// the content. The name may start with "/" or "!" for end tags and
// declarations.
QString removeOpeningTags(const QString& html, const QString& tag);

// The text without doctype, html and body tags, without paragraph styles and
// without empty paragraphs; a head element stays.
QString htmlBodyContent(const QString& html);

// Expands every item of the tree.
void expandAllTreeItems(QTreeWidget* tree);

} // namespace Orbel::UIUtil
