#include "media/images/wmfimageiohandler.h"

#include "platform/wmf/winmetafile.h"

#include <QIODevice>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace Orbel::UIUtil {

namespace {

// Metafile bounding-box units per point (72 / 2.54).
constexpr double unitsPerPixel = 28.346456692913385;

// Largest image made, a side and in all (Qt's own reader allocation limit).
constexpr double maxImageSide = 16384;
constexpr double maxImagePixels = 32.0 * 1024 * 1024;

} // namespace

WMFImageIOHandler::~WMFImageIOHandler() = default;

QByteArrayList WMFImageIOHandler::formatKeys()
{
    return {QByteArrayLiteral("wmf")};
}

bool WMFImageIOHandler::canRead(QIODevice* device)
{
    if (!device || !device->isReadable())
        return false;
    const QByteArray head = device->peek(6);
    if (head.size() < 6)
        return false;
    auto le16 = [&head](int at) { return uchar(head.at(at)) | (uchar(head.at(at + 1)) << 8); };
    if (le16(0) == 0xCDD7 && le16(2) == 0x9AC6)
        return true;
    return (le16(0) == 1 || le16(0) == 2) && le16(2) == 9 && (le16(4) == 0x0100 || le16(4) == 0x0300);
}

bool WMFImageIOHandler::canRead() const
{
    // The data is not looked at here: read() tells whether it is a metafile.
    return device() && formatKeys().contains(format());
}

bool WMFImageIOHandler::read(QImage* image)
{
    if (!image || !device() || !formatKeys().contains(format()))
        return false;
    Wmf::WinMetaFile metaFile;
    if (!metaFile.load(device()))
        return false;

    const QRect box = metaFile.bbox();
    double width = std::trunc(box.width() / unitsPerPixel);
    double height = std::trunc(box.height() / unitsPerPixel);
    // A frame under one pixel is a metafile all the same: it reads as a null
    // image.
    if (width < 1 || height < 1) {
        *image = QImage();
        return true;
    }
    // The picture is stretched over the image, so an oversized frame is drawn
    // smaller, proportions kept, rather than allocating without bound.
    double shrink = 1.0;
    shrink = std::min(shrink, maxImageSide / width);
    shrink = std::min(shrink, maxImageSide / height);
    shrink = std::min(shrink, std::sqrt(maxImagePixels / (width * height)));
    if (shrink < 1.0) {
        width = std::max(1.0, std::floor(width * shrink));
        height = std::max(1.0, std::floor(height * shrink));
    }

    QImage result(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return false;
    result.fill(Qt::transparent);
    if (!metaFile.paint(&result, false))
        return false;
    *image = result;
    return true;
}

} // namespace Orbel::UIUtil
