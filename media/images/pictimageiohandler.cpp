/*
 * Recognises PICT data by peeking at its first bytes and leaves the decoding to QPictFile. Peeking
 * keeps the device position, so read() still starts at the file header; it checks device and
 * format but not the signature.
 */
#include "media/images/pictimageiohandler.h"

#include "media/images/qpictfile.h"

#include <QImage>
#include <QIODevice>

namespace Orbel::UIUtil {

namespace {

// The caller ensures at + 1 is within the array; the uchar casts keep bytes from 0x80 up from
// sign-extending.
int be16(const QByteArray& bytes, qsizetype at)
{
    return (uchar(bytes.at(at)) << 8) | uchar(bytes.at(at + 1));
}

int bes16(const QByteArray& bytes, qsizetype at)
{
    // 0xFFFE becomes -2, so frame corners may be negative.
    return qint16(be16(bytes, at));
}

} // namespace

PictImageIOHandler::~PictImageIOHandler() = default;

QByteArrayList PictImageIOHandler::formatKeys()
{
    return {QByteArrayLiteral("pict"), QByteArrayLiteral("pct")};
}

bool PictImageIOHandler::canRead(QIODevice* device)
{
    if (!device || !device->isReadable())
        return false;
    // Size word, frame, version opcode, and in version 2 the header opcode
    // that every such picture starts with.
    const qsizetype start = QPictFile::FileHeaderSize;
    const QByteArray head = device->peek(start + 16);
    // Twelve bytes are enough for version 1; version 2 needs all sixteen.
    if (head.size() < start + 12)
        return false;
    const int top = bes16(head, start + 2);
    const int left = bes16(head, start + 4);
    const int bottom = bes16(head, start + 6);
    const int right = bes16(head, start + 8);
    // MaxPixels is not tested here: a 16384 by 16384 frame passes, but render() refuses it.
    if (bottom <= top || right <= left || bottom - top > QPictFile::MaxSide || right - left > QPictFile::MaxSide)
        return false;
    if (be16(head, start + 10) == 0x1101)
        return true;
    return head.size() == start + 16 && be16(head, start + 10) == 0x0011 && be16(head, start + 12) == 0x02FF
        && be16(head, start + 14) == 0x0C00;
}

bool PictImageIOHandler::canRead() const
{
    return device() && formatKeys().contains(format()) && canRead(device());
}

bool PictImageIOHandler::read(QImage* image)
{
    if (!image || !device() || !formatKeys().contains(format()))
        return false;
    // Drawn on an image, not a pixmap: readers run on worker threads too.
    *image = QPictFile().toImage(device());
    // On a failed decode the caller's image has already been replaced by a null one.
    return !image->isNull();
}

} // namespace Orbel::UIUtil
