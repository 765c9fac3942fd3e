// SVG and SVGX pictures: the SVGX layer (unscrambling and the capped
// inflate), SVG recorded as a picture and drawn into an image at its own size
// and at icon size, and the "svgx" image reader.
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

using namespace Orbel;

namespace {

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
        (void)readAsSvgx(bytes);
        return 0;
    }
    const QPicture picture = UIUtil::svgDataToPicture(bytes);
    (void)UIUtil::pictureToImage(picture, 0);
    (void)UIUtil::pictureToImage(picture, 48);
    (void)readAsSvgx(UIUtil::svgToSvgx(bytes));
    return 0;
}
