/*
 * Turns a bitmap from a metafile record into a QImage by checking its header by hand and leaving
 * the pixels to Qt's BMP reader. dibToImage() reads the header fields, refuses sizes, depths and
 * compressions it does not handle, and works out where the pixels start. It then puts a 14-byte
 * file header in front of the bytes, has Qt decode them, and completes short colour tables so that
 * lookups while painting stay inside them.
 */
#include "platform/wmf/dibimage.h"

#include "platform/wmf/wmfrecords.h"

#include <QImage>
#include <QList>

namespace Orbel::Wmf {

namespace {

enum Compression : quint32 { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3 };

constexpr quint16 DibPalColors = 1;

// Appends the value low byte first, as BMP files store numbers: 1078 (0x436) becomes 36 04 00 00.
void putU32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

QImage dibToImage(const char* data, qsizetype size, quint16 colorUsage, int maxSide,
                  qint64 maxPixels, bool* bottomUp)
{
    ParamReader r(data, size);
    const quint32 headerSize = r.u32();
    const bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 108 && headerSize != 124)
        return {};

    qint64 width = 0;
    qint64 height = 0;
    quint16 bitCount = 0;
    quint32 compression = BiRgb;
    quint32 colorsUsed = 0;
    if (core) {
        width = r.u16();
        height = r.u16();
        r.u16(); // planes
        bitCount = r.u16();
    } else {
        // Read as signed: a negative height marks rows stored top row first.
        width = qint32(r.u32());
        height = qint32(r.u32());
        r.u16(); // planes
        bitCount = r.u16();
        compression = r.u32();
        r.u32(); // image size
        r.u32(); // horizontal resolution
        r.u32(); // vertical resolution
        colorsUsed = r.u32();
    }
    // The reader has passed 36 bytes at most, so the stated header size needs its own check
    // against the data.
    if (!r.ok() || qint64(headerSize) > size)
        return {};

    // Negated in 64 bits, so that the lowest 32-bit height does not overflow.
    const qint64 rows = height < 0 ? -height : height;
    if (width < 1 || rows < 1 || width > maxSide || rows > maxSide || width * rows > maxPixels)
        return {};

    switch (bitCount) {
    case 1: case 4: case 8: case 24:
        break;
    case 16: case 32:
        if (core)
            return {};
        break;
    default:
        return {};
    }
    switch (compression) {
    case BiRgb:
        break;
    case BiRle8:
    case BiRle4:
        // Run-length data is stored bottom-up only.
        if (bitCount != (compression == BiRle8 ? 8 : 4) || height < 0)
            return {};
        break;
    case BiBitfields:
        if (bitCount != 16 && bitCount != 32)
            return {};
        break;
    default:
        return {};
    }

    qint64 colors = colorsUsed;
    if (bitCount <= 8) {
        const qint64 full = qint64(1) << bitCount;
        if (colors == 0)
            colors = full;
        if (colors > full)
            return {};
        if (colorUsage == DibPalColors)
            return {};
    } else if (colors > 256) {
        return {};
    }
    // A 40-byte header is followed by three 4-byte colour masks; the longer headers hold them
    // inside. The pixels of an 8-bit image with a full table start at 40 + 0 + 256 * 4 = 1064.
    const qint64 masks = (compression == BiBitfields && headerSize == 40) ? 12 : 0;
    const qint64 bitsOffset = headerSize + masks + colors * (core ? 3 : 4);
    if (bitsOffset > size)
        return {};

    qint64 bitsSize = size - bitsOffset;
    if (compression == BiRgb || compression == BiBitfields) {
        // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
        // words, so 32 bytes.
        const qint64 stride = ((width * bitCount + 31) / 32) * 4;
        if (stride * rows > bitsSize)
            return {};
        bitsSize = stride * rows;
    }

    // Qt's BMP reader does the pixel work; it needs the file header in front.
    QByteArray bmp;
    bmp.reserve(qsizetype(14 + bitsOffset + bitsSize));
    bmp.append("BM", 2);
    putU32(bmp, quint32(14 + bitsOffset + bitsSize));
    putU32(bmp, 0);
    putU32(bmp, quint32(14 + bitsOffset));
    bmp.append(data, qsizetype(bitsOffset + bitsSize));

    QImage image = QImage::fromData(bmp, "BMP");
    if (image.isNull() || image.width() != width || image.height() != rows)
        return {};
    // A table shorter than the pixel values can reach is legal in the file,
    // but painting an indexed image looks every pixel up in its table
    // unchecked. Missing entries are black, as other readers make them.
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB
        || image.format() == QImage::Format_Indexed8) {
        const int reach = image.format() == QImage::Format_Indexed8 ? 256 : 2;
        if (image.colorCount() < reach) {
            QList<QRgb> table = image.colorTable();
            table.resize(reach, qRgb(0, 0, 0));
            image.setColorTable(table);
        }
    } else if (image.colorCount() > 0 || image.depth() < 16) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    // Written on success only, so a caller sets its default first.
    if (bottomUp)
        *bottomUp = height > 0;
    return image;
}

} // namespace Orbel::Wmf
