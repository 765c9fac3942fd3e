// Small image helpers: lightening, colour replacement and the texts that
// describe an image. The "WxH" size text is Orbel::UIUtil::imageSizeText in
// core/uiutil/imagesizetext.h.
#pragma once

class QColor;
class QImage;
class QString;

namespace Orbel::UIUtil {

// Moves red, green and blue towards white by the factor: 0 keeps the colours,
// 1 makes them white, anything beyond stays white. Alpha is kept. The result
// is in QImage::Format_ARGB32.
QImage lightenImage(const QImage& image, double factor);

// Every pixel exactly equal to `from` (ARGB, alpha included) becomes `to`.
// The result is in QImage::Format_ARGB32.
QImage replaceImageColor(const QImage& image, const QColor& from, const QColor& to);

namespace ImageUtils {

// "%1 bytes": the memory the pixels take, translated.
QString imageSizeText(const QImage& image);
// The translated name of the pixel format, e.g. "rgb 32 bits + alpha".
QString imageFormatText(const QImage& image);

} // namespace ImageUtils

} // namespace Orbel::UIUtil
