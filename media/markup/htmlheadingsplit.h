// An HTML page cut into items at its headings, and the title font and colour
// read from a heading's inline style.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace Orbel::UIUtil {

// Splits at every heading start written without attributes ("<h2>"). Each
// item has a title, a title font and colour, a body (HTML) and a depth (1 is
// the top); the five lists are emptied first and filled in parallel. A page
// without "<h1" gives no item. With two or more "<h1>" a root item " " comes
// first and the headings sit one level below it; text before the first
// heading becomes an item of its own when there is no root item. A heading
// without its end tag ends at the next heading start. Always true.
bool splitHtmlAtHeadings(const QString& html, QStringList& titles, QList<QFont>& fonts,
                         QList<QColor>& colors, QStringList& bodies, QList<int>& levels);

// The font of the inline style of the first span element of the markup, on a
// default font. Markup that is not well-formed XML gives the default font.
QFont fontFromHtmlSpan(const QString& markup);

// The colour property of the same style; invalid when there is none.
QColor colorFromHtmlSpan(const QString& markup);

// The base font with font-family (the first family, unquoted), font-size (pt,
// or px), font-weight (100-900, normal, bold), font-style italic and
// text-decoration underline of a declaration list applied.
QFont fontFromCss(const QString& declarations, const QFont& base);

// The value of the first declaration whose name matches exactly (no
// trimming, case-sensitive); the value ends at ";" or a further ":". Empty
// when there is none.
QString cssPropertyValue(const QString& declarations, const QString& name);

} // namespace Orbel::UIUtil
