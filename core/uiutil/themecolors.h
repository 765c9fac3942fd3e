// The program's theme colours: 25 numbered slots, filled once at start-up and
// read wherever a style sheet, picture or widget needs one of our colours.
#pragma once

#include <QString>

class QColor;

namespace Orbel::UIUtil {

// Number of slots; valid slot numbers are 0 to ThemeColorCount - 1.
inline constexpr int ThemeColorCount = 25;

// Makes the table on first use (every slot an invalid colour), then stores
// colorFromName(colorText) in the slot. A slot outside the table is ignored
// with a warning.
void setThemeColor(int slot, const QString& colorText);

// The slot's colour: black while the table was never made (or for a slot
// outside it); an invalid colour for a slot that was never set.
QColor themeColor(int slot);

// colorToName of themeColor(slot): "none", a lower-case table name or "#rrggbb".
QString themeColorName(int slot);

// The slot's colour as "#rrggbb" (lower case, alpha dropped).
QString themeColorRgbName(int slot);

// A copy of text with every "[THEMESTANDARDENABLED]" replaced by
// themeColorName(1) and then every "[THEMEWHITEBACKDROUNDCOLOR]" by
// themeColorName(12); case-sensitive.
QString replaceThemePlaceholders(const QString& text);

} // namespace Orbel::UIUtil
