// The SVGX picture format (see core/util/svgxformat.h for its layout) and the
// conversions of SVG and SVGX data to pictures and images. Every function is
// stateless and safe on any thread: failures answer empty bytes, an empty
// QPicture or a null QImage.
#pragma once

#include <QByteArray>

class QImage;
class QPicture;
class QString;

namespace Orbel::UIUtil {

// Largest image side and pixel count pictureToImage makes: a picture that
// would be larger is scaled down, proportions kept, so that a crafted view
// box cannot allocate gigabytes. The pixel count is Qt's own image reader
// allocation limit (128 MiB at four bytes a pixel).
inline constexpr int maxPictureImageSide = 16384;
inline constexpr qint64 maxPictureImagePixels = qint64(32) * 1024 * 1024;

QByteArray svgToSvgx(const QByteArray& svg);
// Empty for empty input, for input without the leading marker byte (plain
// SVG text included) and for damaged or oversized data.
QByteArray svgxToSvg(const QByteArray& svgx);
QString svgxToSvgText(const QByteArray& svgx);
QByteArray readSvgxFile(const QString& fileName);

// The SVG drawing recorded as a picture whose bounding rectangle covers at
// least the view box; empty when the SVG does not load.
QPicture svgDataToPicture(const QByteArray& svg);
QPicture svgFileToPicture(const QString& fileName);
QPicture svgxToPicture(const QByteArray& svgx);
QPicture svgxDataToPicture(const QByteArray& svgx);

// Images on a transparent background whose longer side is `size` pixels
// (0: the picture's own size).
QImage svgDataToImage(const QByteArray& svg, unsigned size);
QImage svgFileToImage(const QString& fileName, unsigned size);
QImage svgxToImage(const QByteArray& svgx, unsigned size);
QImage svgxDataToImage(const QByteArray& svgx, unsigned size);
QImage svgxFileToImage(const QString& fileName, unsigned size);

// The picture scaled so that its longer side is `size` pixels (0: its own
// size), its bounding rectangle's corner at the origin. The scale is taken in
// single precision and the shorter side truncated, so a 3x3 picture at 10
// gives 9x10. Null for an empty picture or an empty bounding rectangle.
QImage pictureToImage(const QPicture& picture, unsigned size);

QByteArray readFileContents(const QString& fileName);

// Every "fill:#rrggbb" becomes "fill:#ffffff" (a whole six-digit colour, not
// the start of a longer token); other colour forms stay.
QByteArray whitenSvgFills(const QByteArray& svg);

} // namespace Orbel::UIUtil
