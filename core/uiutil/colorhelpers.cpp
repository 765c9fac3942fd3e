/*
 * Derives new colours from given ones and picks the leading family name of a font. Blending works
 * component by component: interpolateColor converts both ends to the chosen model, mixes their
 * components linearly and leaves hue, which is circular, to blendHue. No state is kept between
 * calls, so their order does not matter.
 */
#include "core/uiutil/colorhelpers.h"

#include <QFont>
#include <QStringList>

#include <cmath>

namespace Orbel::UIUtil {

namespace {

double blend(double from, double to, double fraction)
{
    return from + (to - from) * fraction;
}

} // namespace

QColor contrastingColor(const QColor& color)
{
    // Inverting would turn a channel of 128 into 127, hardly a contrast; this threshold sends 128
    // to 0 and 127 to 255.
    const auto opposite = [](int channel) { return channel < 128 ? 255 : 0; };
    return QColor(opposite(color.red()), opposite(color.green()), opposite(color.blue()), 255);
}

QColor invertedColor(const QColor& color)
{
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue(), 255);
}

double blendHue(double fromHue, double toHue, double fraction)
{
    double h1 = fromHue < 0.0 ? fromHue + 1.0 : fromHue;
    double h2 = toHue < 0.0 ? toHue + 1.0 : toHue;
    // More than half a turn apart, the lower hue is raised by one turn so the blend crosses red:
    // 0.9 to 0.1 becomes 0.9 to 1.1, which at fraction 0.75 gives 1.05 and, brought back below,
    // 0.05.
    if (std::abs(h2 - h1) > 0.5) {
        if (h1 < h2)
            h1 += 1.0;
        else
            h2 += 1.0;
    }
    double h = blend(h1, h2, fraction);
    if (h > 1.0)
        h -= 1.0;
    if (h < 0.0)
        h += 1.0;
    return h;
}

QColor interpolateColor(const QColor& from, const QColor& to, double fraction, int model)
{
    // Alpha is not part of the model, so one linear blend serves every case.
    const double alpha = blend(from.alphaF(), to.alphaF(), fraction);
    QColor result;
    switch (model) {
    case RgbModel: {
        const QColor a = from.toRgb();
        const QColor b = to.toRgb();
        result.setRgbF(float(blend(a.redF(), b.redF(), fraction)),
                       float(blend(a.greenF(), b.greenF(), fraction)),
                       float(blend(a.blueF(), b.blueF(), fraction)), float(alpha));
        break;
    }
    case HsvModel: {
        const QColor a = from.toHsv();
        const QColor b = to.toHsv();
        // A grey end reports hue -1, which blendHue reads as 0, so its hue starts from red.
        result.setHsvF(float(blendHue(a.hsvHueF(), b.hsvHueF(), fraction)),
                       float(blend(a.hsvSaturationF(), b.hsvSaturationF(), fraction)),
                       float(blend(a.valueF(), b.valueF(), fraction)), float(alpha));
        break;
    }
    case CmykModel: {
        const QColor a = from.toCmyk();
        const QColor b = to.toCmyk();
        result.setCmykF(float(blend(a.cyanF(), b.cyanF(), fraction)),
                        float(blend(a.magentaF(), b.magentaF(), fraction)),
                        float(blend(a.yellowF(), b.yellowF(), fraction)),
                        float(blend(a.blackF(), b.blackF(), fraction)), float(alpha));
        break;
    }
    case HslModel: {
        const QColor a = from.toHsl();
        const QColor b = to.toHsl();
        result.setHslF(float(blendHue(a.hslHueF(), b.hslHueF(), fraction)),
                       float(blend(a.hslSaturationF(), b.hslSaturationF(), fraction)),
                       float(blend(a.lightnessF(), b.lightnessF(), fraction)), float(alpha));
        break;
    }
    default:
        break;
    }
    return result;
}

QString primaryFontFamily(const QFont& font)
{
    const QString family = font.family();
    if (family.contains(QLatin1Char(','))) {
        const QStringList parts = family.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Empty parts are dropped before counting, so ",A,B" gives "A".
        if (parts.size() > 1)
            return parts.first();
    }
    return family;
}

} // namespace Orbel::UIUtil
