/*
 * Recolours images pixel by pixel and describes an image's memory size and pixel format as
 * translated text. Both recolouring functions work on an ARGB32 copy and return it, so the result
 * has that format whatever the input had. A null image passes through them as a null image.
 */
#include "media/images/imageutils.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <algorithm>

namespace Orbel::UIUtil {

namespace {

// Moves the value towards 255 by the given share of the distance: 100 with 0.5 gives 155 * 0.5 +
// 100 = 177.5, cut to 177. A factor of 0 changes nothing, 1 gives 255, and a negative one darkens,
// down to 0.
int lightenChannel(int value, double factor)
{
    const double lightened = (255 - value) * factor + value;
    // Saturates rather than wrapping round: a factor above 1 stays white.
    // The negated test also catches NaN.
    if (!(lightened > 0))
        return 0;
    return int(std::min(lightened, 255.0));
}

} // namespace

QImage lightenImage(const QImage& image, double factor)
{
    // ARGB32 is not premultiplied, so the colour channels can be changed without regard to alpha.
    // If the input has this format already, the data is shared at first, and scanLine() detaches
    // it before the first write.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgba(lightenChannel(qRed(pixel), factor), lightenChannel(qGreen(pixel), factor),
                            lightenChannel(qBlue(pixel), factor), qAlpha(pixel));
        }
    }
    return result;
}

QImage replaceImageColor(const QImage& image, const QColor& from, const QColor& to)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb oldValue = from.rgba();
    const QRgb newValue = to.rgba();
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        // The match is exact and includes alpha: replacing opaque red, ffff0000, does not touch
        // half-transparent red, 80ff0000.
        std::replace(line, line + result.width(), oldValue, newValue);
    }
    return result;
}

namespace ImageUtils {

// Counts the pixel data in memory, not a file, including the padding of each line: 3 x 2 pixels in
// RGB888 take 9 bytes a line, padded to 12, so 24 in all.
QString imageSizeText(const QImage& image)
{
    return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "%1 bytes").arg(image.sizeInBytes());
}

QString imageFormatText(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Invalid:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "invalid image format");
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "monochrome");
    case QImage::Format_Indexed8:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "indexed 8 bit colormap");
    case QImage::Format_RGB32:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "rgb 32 bits");
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "rgb 32 bits + alpha");
    case QImage::Format_RGB16:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "rgb 16 bits (5-6-5)");
    case QImage::Format_ARGB8565_Premultiplied:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "rgb + alpha 24 bits (8-5-6-5)");
    case QImage::Format_RGB666:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "rgb 24 bits (6-6-6)");
    case QImage::Format_ARGB6666_Premultiplied:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "rgb 24 bits + alpha (6-6-6-6)");
    case QImage::Format_RGB555:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "rgb 16 bits (5-5-5)");
    case QImage::Format_ARGB8555_Premultiplied:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "rgb + alpha 24 bits (8-5-5-5)");
    case QImage::Format_RGB888:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "rgb 24 bits (8-8-8)");
    case QImage::Format_RGB444:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "rgb 16 bits (4-4-4)");
    case QImage::Format_ARGB4444_Premultiplied:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "rgb + alpha 16 bits (4-4-4-4)");
    // Formats without a case of their own, such as Format_RGBA8888, end here.
    default:
        return QCoreApplication::translate("Orbel::UIUtil::ImageUtils", "unknown image format");
    }
}

} // namespace ImageUtils

} // namespace Orbel::UIUtil
