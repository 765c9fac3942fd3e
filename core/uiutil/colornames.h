// Human names of colours: the X11 colour database plus two greys of our own.
#pragma once

#include <QStringList>

class QColor;

namespace Orbel::UIUtil {

// Orders by red, then green, then blue; alpha is ignored.
bool colorLessThan(const QColor& a, const QColor& b);

// Every name of the table, as written and lower-cased, sorted case-sensitively.
QStringList colorNames();

// A table name in any letter case, else "#" and hexadecimal digits, else
// whatever QColor reads (an invalid colour when it reads nothing).
QColor colorFromName(const QString& text);

// The lower-cased table name of the colour's red, green and blue, "none" for
// transparent, else the "#rrggbb" text. Untranslated, for stored texts.
QString colorToName(const QColor& color);
// As colorToName, translated for display.
QString colorToText(const QColor& color);

// "#rrggbb" whatever the alpha.
QString colorToHexText(const QColor& color);

} // namespace Orbel::UIUtil
