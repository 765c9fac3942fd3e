#include "media/images/svgx.h"

#include "core/uiutil/inflate.h"
#include "core/util/rc4transform.h"
#include "core/util/svgxformat.h"
#include "core/util/wholefileio.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPointF>
#include <QRect>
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
    // Measured in 64 bits: a view box far outside int range comes back with
    // its edges clamped to INT_MIN and INT_MAX, whose extent QRect::width()
    // and height() cannot hold. Such bounds are not the picture's and are
    // refused.
    const qint64 boundsWidth = qint64(bounds.right()) - qint64(bounds.left()) + 1;
    const qint64 boundsHeight = qint64(bounds.bottom()) - qint64(bounds.top()) + 1;
    if (picture.size() == 0 || boundsWidth <= 0 || boundsHeight <= 0
        || boundsWidth > std::numeric_limits<int>::max()
        || boundsHeight > std::numeric_limits<int>::max())
        return QImage();

    double width = 0;
    double height = 0;
    double scale = 1.0;
    if (size == 0) {
        width = double(boundsWidth);
        height = double(boundsHeight);
    } else if (boundsWidth > boundsHeight) {
        // The scale is a float on purpose: a 3x3 picture at 10 is 9x10.
        scale = double(float(size) / float(boundsWidth));
        width = size;
        height = std::trunc(double(boundsHeight) * scale);
    } else {
        scale = double(float(size) / float(boundsHeight));
        width = std::trunc(double(boundsWidth) * scale);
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
    // In floating point: the corner may be INT_MIN, which has no int negation.
    painter.drawPicture(QPointF(-double(bounds.left()), -double(bounds.top())), picture);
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
