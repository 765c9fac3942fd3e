#pragma once

#include <QColor>
#include <QString>

class QFont;

namespace Orbel::UIUtil {

// Colour models of interpolateColor.
enum ColorModel : int {
    RgbModel = 1,
    HsvModel = 2,
    CmykModel = 3,
    HslModel = 4,
};

// Opaque; each of red, green and blue is 255 where the colour's channel is
// below 128 and 0 otherwise.
QColor contrastingColor(const QColor& color);

// 255 minus each channel, always opaque.
QColor invertedColor(const QColor& color);

// The blend at the fraction (0 gives from, 1 gives to, not clamped) in one of
// the colour models above; any other model gives an invalid colour. Hues take
// the shorter way around the hue circle.
QColor interpolateColor(const QColor& from, const QColor& to, double fraction, int model);

// Hues in Qt's 0 to 1 form, -1 for a colour without hue (read as red).
double blendHue(double fromHue, double toHue, double fraction);

// The first name when the family holds a comma-separated list, else the whole
// family text.
QString primaryFontFamily(const QFont& font);

} // namespace Orbel::UIUtil
