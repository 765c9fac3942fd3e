// Windows metafiles: loading (headers, record table, frame) and playing every
// record onto a small image, stretched and at natural size, and the "wmf"
// image reader for pictures of a modest size.
#include "fuzz/fuzzsupport.h"
#include "media/images/imageioplugins.h"
#include "platform/wmf/winmetafile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

using namespace Orbel;

namespace {

// The image reader draws at the picture's natural size (up to 32 million
// pixels); larger frames only cost fill time, which says nothing new.
constexpr int maxReaderSide = 512;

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
    Wmf::WinMetaFile metaFile;
    if (!metaFile.load(bytes))
        return 0;

    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    metaFile.paint(&image, false);
    metaFile.paint(&image, true);
    {
        QPainter painter(&image);
        painter.translate(3, 2);
        metaFile.paint(&painter, QRectF(-10, 5, 40.5, 20));
    }

    // Measured in 64 bits: this check must not overflow where the reader
    // would not.
    const QRect box = metaFile.bbox();
    const double unitsPerPixel = Wmf::WinMetaFile::UnitsPerInch / 72.0;
    const double width = (qint64(box.right()) - box.left() + 1) / unitsPerPixel;
    const double height = (qint64(box.bottom()) - box.top() + 1) / unitsPerPixel;
    if (width <= maxReaderSide && height <= maxReaderSide) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, QByteArrayLiteral("wmf"));
        (void)reader.read();
    }
    return 0;
}
