// Macintosh PICT pictures (QuickDraw version 1 and 2) drawn into an image by
// replaying their vector opcodes: lines, rectangles, rounded rectangles,
// ovals, arcs and polygons with pen size and colours. Bitmaps, regions and
// comments are stepped over; any other opcode (text, patterns, QuickTime ...)
// makes the picture unreadable.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

class QImage;
class QIODevice;
class QPixmap;

namespace Orbel::UIUtil {

// The file is untrusted: every opcode's data is checked against the bytes
// left, and a picture that is cut short, damaged or larger than the limits
// below gives a null image, never a partial read past its data.
class QPictFile
{
public:
    // Largest picture frame drawn, a side and in all.
    static constexpr int MaxSide = 16384;
    static constexpr qint64 MaxPixels = qint64(32) * 1024 * 1024;
    // Largest file read.
    static constexpr qint64 MaxFileSize = qint64(64) * 1024 * 1024;
    // The file header that precedes the picture.
    static constexpr int FileHeaderSize = 512;

    virtual ~QPictFile();

    // Reads the device to its end and renders the picture after the file
    // header. Null for 512 bytes or fewer, for a file over MaxFileSize and for
    // whatever render() refuses. toImage() is safe on any thread; toPixmap()
    // is for the GUI thread.
    QImage toImage(QIODevice* device) const;
    QPixmap toPixmap(QIODevice* device) const;

    // The picture (without the file header) drawn on white, with the white
    // surroundings made transparent: the colour of a corner is removed from
    // the edges inward. The image has the picture frame's size. A size word
    // beyond the data is not taken for a promise (writers leave it wrong):
    // the picture is then read to the data's end and must close with its end
    // opcode.
    QImage render(const char* data, qsizetype length) const;

    // Bytes taken by the data of a bitmap opcode (0x90, 0x91, 0x98, 0x99,
    // 0x9A, 0x9B) that starts `data`, rounded up to an even number as version
    // 2 pictures align their opcodes; -1 when the data is cut short or
    // damaged, or the opcode is none of these.
    static qsizetype bitmapOpcodeLength(int opcode, QByteArrayView data);
};

} // namespace Orbel::UIUtil
