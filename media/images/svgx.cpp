#include "media/images/svgx.h"

#include "core/uiutil/inflate.h"
#include "core/util/rc4transform.h"
#include "core/util/svgxformat.h"
#include "core/util/wholefileio.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QString>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orbel::UIUtil {

namespace {

// Scrambling and unscrambling are the same call. SVGX lengths fit in 32 bits
// because the payload itself is capped far below that.
void scramble(const char* input, qsizetype length, char* output)
{
    Util::rc4Transform(reinterpret_cast<const unsigned char*>(Util::svgxKey), Util::svgxKeyLength,
                       reinterpret_cast<const unsigned char*>(input), std::uint32_t(length),
                       reinterpret_cast<unsigned char*>(output));
}

QPicture recordSvg(const QByteArray& svg)
{
    QSvgRenderer renderer;
    if (!renderer.load(svg))
        return QPicture();
    QPicture picture;
    QPainter painter(&picture);
    renderer.render(&painter);
    // An invisible rectangle so that the picture spans the whole view box even
    // where nothing is drawn.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(renderer.viewBoxF());
    painter.end();
    return picture;
}

} // namespace

QByteArray svgToSvgx(const QByteArray& svg)
{
    const QByteArray compressed = qCompress(svg, 9);
    QByteArray result(compressed.size() + 1, '\0');
    result[0] = char(Util::svgxMarker);
    scramble(compressed.constData(), compressed.size(), result.data() + 1);
    return result;
}

QByteArray svgxToSvg(const QByteArray& svgx)
{
    if (svgx.isEmpty() || uchar(svgx.at(0)) != Util::svgxMarker)
        return QByteArray();
    const qsizetype length = svgx.size() - 1;
    if (length > qsizetype(std::numeric_limits<std::uint32_t>::max()))
        return QByteArray();
    QByteArray compressed(length, '\0');
    scramble(svgx.constData() + 1, length, compressed.data());
    // The declared length is untrusted: the capped inflate never allocates
    // more than the data really inflates to.
    return uncompressPayload(compressed);
}

QString svgxToSvgText(const QByteArray& svgx)
{
    return QString::fromUtf8(svgxToSvg(svgx));
}

QByteArray readSvgxFile(const QString& fileName)
{
    const QByteArray bytes = Util::readFileBytes(fileName);
    if (bytes.isEmpty())
        return QByteArray();
    return svgxToSvg(bytes);
}

QPicture svgDataToPicture(const QByteArray& svg)
{
    if (svg.isEmpty())
        return QPicture();
    return recordSvg(svg);
}

QPicture svgFileToPicture(const QString& fileName)
{
    return svgDataToPicture(Util::readFileBytes(fileName));
}

QPicture svgxToPicture(const QByteArray& svgx)
{
    return recordSvg(svgxToSvg(svgx));
}

QPicture svgxDataToPicture(const QByteArray& svgx)
{
    if (svgx.isEmpty())
        return QPicture();
    return svgxToPicture(svgx);
}

QImage svgDataToImage(const QByteArray& svg, unsigned size)
{
    return pictureToImage(svgDataToPicture(svg), size);
}

QImage svgFileToImage(const QString& fileName, unsigned size)
{
    return pictureToImage(svgFileToPicture(fileName), size);
}

QImage svgxToImage(const QByteArray& svgx, unsigned size)
{
    const QPicture picture = svgxToPicture(svgx);
    if (picture.isNull())
        return QImage();
    return pictureToImage(picture, size);
}

QImage svgxDataToImage(const QByteArray& svgx, unsigned size)
{
    return pictureToImage(svgxDataToPicture(svgx), size);
}

QImage svgxFileToImage(const QString& fileName, unsigned size)
{
    return svgxDataToImage(Util::readFileBytes(fileName), size);
}

QImage pictureToImage(const QPicture& picture, unsigned size)
{
    const QRect bounds = picture.boundingRect();
    if (picture.size() == 0 || bounds.width() <= 0 || bounds.height() <= 0)
        return QImage();

    double width = 0;
    double height = 0;
    double scale = 1.0;
    if (size == 0) {
        width = bounds.width();
        height = bounds.height();
    } else if (bounds.width() > bounds.height()) {
        // The scale is a float on purpose: a 3x3 picture at 10 is 9x10.
        scale = double(float(size) / float(bounds.width()));
        width = size;
        height = std::trunc(bounds.height() * scale);
    } else {
        scale = double(float(size) / float(bounds.height()));
        width = std::trunc(bounds.width() * scale);
        height = size;
    }

    double shrink = 1.0;
    if (width > maxPictureImageSide)
        shrink = std::min(shrink, maxPictureImageSide / width);
    if (height > maxPictureImageSide)
        shrink = std::min(shrink, maxPictureImageSide / height);
    const double pixels = width * height * shrink * shrink;
    if (pixels > double(maxPictureImagePixels))
        shrink = std::min(shrink, std::sqrt(double(maxPictureImagePixels) / (width * height)));
    if (shrink < 1.0) {
        // A very flat picture keeps a line of pixels rather than vanishing
        // only because it was capped.
        scale *= shrink;
        width = std::max(1.0, std::trunc(width * shrink));
        height = std::max(1.0, std::trunc(height * shrink));
    }
    if (width < 1 || height < 1)
        return QImage();

    // A QImage rather than a QPixmap: this also runs on worker threads.
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.drawPicture(-bounds.left(), -bounds.top(), picture);
    painter.end();
    return image;
}

QByteArray readFileContents(const QString& fileName)
{
    return Util::readFileBytes(fileName);
}

QByteArray whitenSvgFills(const QByteArray& svg)
{
    // Made per call: these functions run on several threads at once. Only a
    // whole six-digit colour counts: "fill:#12345678" is no such colour and
    // keeps its digits.
    const QRegularExpression fill(QStringLiteral("fill:#([0-9A-Fa-f]{6})(?![0-9A-Za-z])"));
    QString text = QString::fromUtf8(svg);
    text.replace(fill, QStringLiteral("fill:#ffffff"));
    return text.toUtf8();
}

} // namespace Orbel::UIUtil
