// SVG and SVGX pictures: the SVGX layer (unscrambling and the capped
// inflate), SVG recorded as a picture and drawn into an image at icon size and
// (modest pictures) at its own size, and the "svgx" image reader.
//
// An input that starts with the SVGX marker byte is read as an SVGX file; any
// other input is read as SVG text and also wrapped as SVGX, so that the
// mutations reach the SVG inside instead of dying in the checksum.
#include "core/util/svgxformat.h"
#include "fuzz/fuzzsupport.h"
#include "media/images/imageioplugins.h"
#include "media/images/svgx.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPicture>
#include <QRect>

using namespace Orbel;

namespace {

// The image at the picture's natural size, and the "svgx" reader, which
// reads at that size, are asked for only up to this side: the reader's own
// cap allows 32 million pixels, whose allocation and fill take seconds under
// the sanitizers and reach nothing new. The icon-size images cover the
// scaling.
constexpr qint64 maxNaturalSide = 1024;

bool modest(const QPicture& picture)
{
    // In 64 bits: the bounds of a huge view box are clamped to the int range.
    const QRect bounds = picture.boundingRect();
    return qint64(bounds.right()) - bounds.left() + 1 <= maxNaturalSide
        && qint64(bounds.bottom()) - bounds.top() + 1 <= maxNaturalSide;
}

QImage readAsSvgx(const QByteArray& svgx)
{
    QBuffer buffer;
    buffer.setData(svgx);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArrayLiteral("svgx"));
    return reader.read();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication();
    UIUtil::registerImageIOPlugins();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    if (!bytes.isEmpty() && uchar(bytes.at(0)) == Util::svgxMarker) {
        (void)UIUtil::svgxDataToImage(bytes, 64);
        if (modest(UIUtil::svgxDataToPicture(bytes)))
            (void)readAsSvgx(bytes);
        return 0;
    }
    const QPicture picture = UIUtil::svgDataToPicture(bytes);
    (void)UIUtil::pictureToImage(picture, 48);
    if (modest(picture)) {
        (void)UIUtil::pictureToImage(picture, 0);
        (void)readAsSvgx(UIUtil::svgToSvgx(bytes));
    }
    return 0;
}
