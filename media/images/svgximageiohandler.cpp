#include "media/images/svgximageiohandler.h"

#include "core/util/rc4transform.h"
#include "core/util/svgxformat.h"
#include "media/images/devicebytes.h"
#include "media/images/svgx.h"

#include <QIODevice>
#include <QImage>

namespace Orbel::UIUtil {

namespace {

// Largest SVGX file read: far above any real picture, so that a stray huge
// file is refused instead of being read whole into memory.
constexpr qint64 maxSvgxFileSize = qint64(64) * 1024 * 1024;

} // namespace

SVGXImageIOHandler::~SVGXImageIOHandler() = default;

QByteArrayList SVGXImageIOHandler::formatKeys()
{
    return {QByteArrayLiteral("svgx")};
}

bool SVGXImageIOHandler::canRead(QIODevice* device)
{
    if (!device || !device->isReadable())
        return false;
    // Marker, then the compressed form's four length bytes and the zlib
    // header, which unscramble on their own: the scrambler is a stream.
    const QByteArray head = device->peek(7);
    if (head.size() < 7 || uchar(head.at(0)) != Util::svgxMarker)
        return false;
    unsigned char plain[6];
    Util::rc4Transform(reinterpret_cast<const unsigned char*>(Util::svgxKey), Util::svgxKeyLength,
                       reinterpret_cast<const unsigned char*>(head.constData() + 1), sizeof plain, plain);
    const bool hasLength = plain[0] || plain[1] || plain[2] || plain[3];
    const int cmf = plain[4];
    const int flg = plain[5];
    return hasLength && (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0 && !(flg & 0x20);
}

bool SVGXImageIOHandler::canRead() const
{
    return device() && formatKeys().contains(format()) && canRead(device());
}

bool SVGXImageIOHandler::read(QImage* image)
{
    if (!image || !device() || !formatKeys().contains(format()))
        return false;
    QByteArray bytes;
    if (!readDeviceToEnd(device(), maxSvgxFileSize, &bytes))
        return false;
    // Drawn on an image at the picture's own size, transparent around it.
    *image = svgxToImage(bytes, 0);
    return !image->isNull();
}

} // namespace Orbel::UIUtil
