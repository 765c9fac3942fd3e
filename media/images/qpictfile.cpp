#include "media/images/qpictfile.h"

#include "media/images/devicebytes.h"

#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace Orbel::UIUtil {

namespace {

// Drawing work a picture may ask for, in pixels touched (each shape counts
// the image area its bounds cover). A few seconds of painting at most, far
// above what real pictures need, so that a small file of huge overlapping
// shapes cannot keep a reader busy for hours.
constexpr qint64 MaxDrawingWork = qint64(2000) * 1000 * 1000;

quint16 be16(const uchar* p)
{
    return quint16((p[0] << 8) | p[1]);
}

qint16 bes16(const uchar* p)
{
    return qint16(be16(p));
}

// A QuickDraw rectangle: top, left, bottom, right.
QRectF rectAt(const uchar* p)
{
    const int top = bes16(p);
    const int left = bes16(p + 2);
    const int bottom = bes16(p + 4);
    const int right = bes16(p + 6);
    return QRectF(left, top, right - left, bottom - top);
}

// Three 16-bit colour components; the high byte of each is kept.
QColor colorAt(const uchar* p)
{
    return QColor(p[0], p[2], p[4]);
}

// The colour of the background, told by the corners: the top-left one, unless
// no other corner shares it; then the top-right one, unless the two bottom
// corners agree on a colour of their own.
QRgb backgroundColor(const QImage& image)
{
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    const auto rgb = [&image](int x, int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0x00FFFFFF;
    };
    const QRgb topLeft = rgb(0, 0);
    const QRgb topRight = rgb(right, 0);
    const QRgb bottomLeft = rgb(0, bottom);
    const QRgb bottomRight = rgb(right, bottom);
    if (topLeft == topRight || topLeft == bottomLeft || topLeft == bottomRight)
        return topLeft;
    if (topRight != bottomRight && topRight != bottomLeft && bottomLeft == bottomRight)
        return bottomRight;
    return topRight;
}

// The background colour removed from the edges inward: every pixel of that
// colour joined to the border through pixels of that colour (left, right, up
// or down) becomes transparent. A span fill, so that each pixel is cleared
// once and looked at a fixed number of times whatever the drawing. The image
// is in QImage::Format_ARGB32_Premultiplied and opaque, so a pixel matches by
// its whole value and a cleared one (0) never matches again.
QImage withTransparentSurroundings(QImage image)
{
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0)
        return image;
    const QRgb background = 0xFF000000 | backgroundColor(image);
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto line = [bits, stride](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };

    // A cleared run of a row whose neighbouring rows are still to be looked
    // at, all but the part of the row it was found from, which is cleared.
    struct Span
    {
        int y;
        int left;
        int right;
        int fromY;
        int fromLeft;
        int fromRight;
    };
    std::vector<Span> spans;
    // Clears every run of background that reaches into [from, to] of row y.
    const auto clearRuns = [&](int y, int from, int to, const Span& source) {
        QRgb* row = line(y);
        for (int x = from; x <= to; ++x) {
            if (row[x] != background)
                continue;
            int left = x;
            while (left > 0 && row[left - 1] == background)
                --left;
            int right = x;
            while (right < width - 1 && row[right + 1] == background)
                ++right;
            std::memset(row + left, 0, size_t(right - left + 1) * sizeof(QRgb));
            spans.push_back({y, left, right, source.y, source.left, source.right});
            x = right;
        }
    };
    const auto spread = [&] {
        while (!spans.empty()) {
            const Span span = spans.back();
            spans.pop_back();
            for (const int y : {span.y - 1, span.y + 1}) {
                if (y < 0 || y >= height)
                    continue;
                if (y != span.fromY) {
                    clearRuns(y, span.left, span.right, span);
                } else {
                    clearRuns(y, span.left, std::min(span.right, span.fromLeft - 1), span);
                    clearRuns(y, std::max(span.left, span.fromRight + 1), span.right, span);
                }
            }
        }
    };
    // From each border pixel in turn, the whole region it opens; later ones
    // are then mostly cleared already.
    const Span border{-1, 0, -1, -1, 0, -1};
    const auto fromBorder = [&](int x, int y) {
        clearRuns(y, x, x, border);
        spread();
    };
    for (int x = 0; x < width; ++x) {
        fromBorder(x, 0);
        fromBorder(x, height - 1);
    }
    for (int y = 1; y < height - 1; ++y) {
        fromBorder(0, y);
        fromBorder(width - 1, y);
    }
    return image;
}

// Length of a region's data (its first word, which counts itself and the
// bounding box), or -1 when it cannot be one.
qsizetype regionLength(const uchar* p, qsizetype available)
{
    if (available < 2)
        return -1;
    const qsizetype size = be16(p);
    return size < 10 ? -1 : size;
}

// Exact length of a bitmap opcode's data, or -1.
qsizetype bitmapDataLength(int opcode, QByteArrayView data);

class Player
{
public:
    Player(QImage* image, const QRect& frame)
        : m_image(image), m_painter(image), m_origin(frame.topLeft()),
          m_scaleX(1.0), m_scaleY(1.0), m_current(frame.topLeft())
    {
        QBrush brush = m_painter.brush();
        brush.setStyle(Qt::SolidPattern);
        brush.setColor(Qt::white);
        m_painter.setBrush(brush);
        QPen pen = m_painter.pen();
        pen.setColor(Qt::black);
        pen.setWidth(1);
        m_painter.setPen(pen);
        applyTransform();
    }

    // Returns false when the picture is damaged or asks for too much work,
    // and with endRequired when the data ends before the end opcode.
    bool play(const uchar* d, qsizetype length, qsizetype size, qsizetype pos, bool version2,
              bool endRequired);

private:
    void applyTransform()
    {
        QTransform transform;
        transform.scale(m_scaleX, m_scaleY);
        transform.translate(-m_origin.x(), -m_origin.y());
        m_painter.setWorldTransform(transform);
    }

    // Counts the work of drawing within `bounds` (picture coordinates).
    bool spend(const QRectF& bounds)
    {
        const qreal margin = std::max<qreal>(m_painter.pen().widthF(), 1.0);
        const QRectF device = m_painter.worldTransform()
                                  .mapRect(bounds.normalized().adjusted(-margin, -margin, margin, margin))
                                  .intersected(QRectF(m_image->rect()));
        const qint64 area = device.isEmpty() ? 0 : qint64(device.width() + 1) * qint64(device.height() + 1);
        m_work += area + 1;
        return m_work <= MaxDrawingWork;
    }

    bool drawRect(const QRectF& rect)
    {
        if (!spend(rect))
            return false;
        m_painter.drawRect(rect);
        return true;
    }

    bool drawRoundedRect(const QRectF& rect)
    {
        if (!spend(rect))
            return false;
        m_painter.drawRoundedRect(rect, m_radiusX, m_radiusY, Qt::AbsoluteSize);
        return true;
    }

    bool drawEllipse(const QRectF& rect)
    {
        if (!spend(rect))
            return false;
        m_painter.drawEllipse(rect);
        return true;
    }

    // QuickDraw angles run clockwise from twelve o'clock, Qt's
    // counter-clockwise from three, in sixteenths of a degree.
    bool drawArc(const QRectF& rect, int startAngle, int arcAngle)
    {
        if (!spend(rect))
            return false;
        m_painter.drawArc(rect, (90 - startAngle) * 16, -arcAngle * 16);
        return true;
    }

    bool lineTo(const QPointF& end)
    {
        if (!spend(QRectF(m_current, end)))
            return false;
        m_painter.drawLine(m_current, end);
        m_current = end;
        return true;
    }

    QImage* m_image;
    QPainter m_painter;
    QPointF m_origin;
    qreal m_scaleX;
    qreal m_scaleY;
    QPointF m_current;
    QRectF m_lastRect;
    qreal m_radiusX = 25;
    qreal m_radiusY = 25;
    qint64 m_work = 0;
};

bool Player::play(const uchar* d, qsizetype length, qsizetype size, qsizetype pos, bool version2,
                  bool endRequired)
{
    const int opcodeSize = version2 ? 2 : 1;
    while (pos < size) {
        if (length - pos < opcodeSize)
            return false;
        const int opcode = version2 ? be16(d + pos) : d[pos];
        pos += opcodeSize;
        const uchar* p = d + pos;
        const qsizetype available = length - pos;
        auto fits = [available](qsizetype n) { return n >= 0 && n <= available; };
        // Bytes of data this opcode takes.
        qsizetype taken = 0;

        switch (opcode) {
        case 0x0000: // NOP
        case 0x001E: // DefHilite
            break;
        case 0x00FF: // OpEndPic
            return true;
        case 0x0001: // Clip
        case 0x0080: // frameRgn
        case 0x0081: // paintRgn
        case 0x0084: // fillRgn
            taken = regionLength(p, available);
            break;
        case 0x0007: // PnSize: vertical, horizontal
            taken = 4;
            if (fits(taken)) {
                QPen pen = m_painter.pen();
                pen.setWidth(std::max<int>(0, bes16(p)));
                m_painter.setPen(pen);
            }
            break;
        case 0x0008: // PnMode
        case 0x00A0: // ShortComment
            taken = 2;
            break;
        case 0x0009: // PnPat
            taken = 8;
            break;
        case 0x000A: // FillPat: only the empty pattern means something here
            taken = 8;
            if (fits(taken) && std::all_of(p, p + 8, [](uchar b) { return b == 0; })) {
                QBrush brush = m_painter.brush();
                brush.setStyle(Qt::NoBrush);
                m_painter.setBrush(brush);
            }
            break;
        case 0x000B: // OvSize: vertical, horizontal
            taken = 4;
            if (fits(taken)) {
                m_radiusY = be16(p);
                m_radiusX = be16(p + 2);
            }
            break;
        case 0x001A: // RGBFgCol
            taken = 6;
            if (fits(taken)) {
                const QColor color = colorAt(p);
                QBrush brush = m_painter.brush();
                brush.setColor(color);
                m_painter.setBrush(brush);
                QPen pen = m_painter.pen();
                pen.setColor(color);
                m_painter.setPen(pen);
            }
            break;
        case 0x001B: // RGBBkCol
            taken = 6;
            if (fits(taken))
                m_painter.setBackground(QBrush(colorAt(p), Qt::SolidPattern));
            break;
        case 0x0022: // ShortLine: point (v, h), dh, dv
            taken = 6;
            if (fits(taken)) {
                m_current = QPointF(bes16(p + 2), bes16(p));
                if (!lineTo(m_current + QPointF(qint8(p[4]), qint8(p[5]))))
                    return false;
            }
            break;
        case 0x0023: // ShortLineFrom: dh, dv
            taken = 2;
            if (fits(taken) && !lineTo(m_current + QPointF(qint8(p[0]), qint8(p[1]))))
                return false;
            break;
        case 0x0030: // frameRect
        case 0x0031: // paintRect
        case 0x0034: // fillRect
            taken = 8;
            if (fits(taken)) {
                m_lastRect = rectAt(p);
                if (!drawRect(m_lastRect))
                    return false;
            }
            break;
        case 0x0038: // frameSameRect
        case 0x0039: // paintSameRect
        case 0x003C: // fillSameRect
            if (!drawRect(m_lastRect))
                return false;
            break;
        case 0x0040: // frameRRect
        case 0x0041: // paintRRect
        case 0x0044: // fillRRect
            taken = 8;
            if (fits(taken)) {
                m_lastRect = rectAt(p);
                if (!drawRoundedRect(m_lastRect))
                    return false;
            }
            break;
        case 0x0050: // frameOval
        case 0x0051: // paintOval
        case 0x0054: // fillOval
            taken = 8;
            if (fits(taken)) {
                m_lastRect = rectAt(p);
                if (!drawEllipse(m_lastRect))
                    return false;
            }
            break;
        case 0x0058: // frameSameOval
        case 0x0059: // paintSameOval
        case 0x005C: // fillSameOval
            if (!drawEllipse(m_lastRect))
                return false;
            break;
        case 0x0060: // frameArc
        case 0x0061: // paintArc
        case 0x0064: // fillArc
            taken = 12;
            if (fits(taken)) {
                m_lastRect = rectAt(p);
                if (!drawArc(m_lastRect, bes16(p + 8), bes16(p + 10)))
                    return false;
            }
            break;
        case 0x0068: // frameSameArc
        case 0x0069: // paintSameArc
        case 0x006C: // fillSameArc
            taken = 4;
            if (fits(taken) && !drawArc(m_lastRect, bes16(p), bes16(p + 2)))
                return false;
            break;
        case 0x0070: // framePoly
        case 0x0071: // paintPoly
        case 0x0074: { // fillPoly: size word, bounding box, points (v, h)
            const qsizetype size = regionLength(p, available);
            const qsizetype count = size < 0 ? 0 : (size - 10) / 4;
            // Whole points only: a size word between two point sizes leaves
            // its odd bytes to the next opcode.
            taken = size < 0 ? -1 : 10 + 4 * count;
            if (fits(taken)) {
                QPolygonF polygon;
                polygon.reserve(count);
                for (qsizetype i = 0; i < count; ++i) {
                    const uchar* point = p + 10 + 4 * i;
                    polygon.append(QPointF(bes16(point + 2), bes16(point)));
                }
                if (!spend(polygon.boundingRect()))
                    return false;
                m_painter.drawPolygon(polygon, Qt::OddEvenFill);
            }
            break;
        }
        case 0x0090: // BitsRect
        case 0x0091: // BitsRgn
        case 0x0098: // PackBitsRect
        case 0x0099: // PackBitsRgn
        case 0x009A: // DirectBitsRect
        case 0x009B: // DirectBitsRgn
            // Version 1 pictures are not word aligned; version 2 ones are
            // aligned below.
            taken = bitmapDataLength(opcode, QByteArrayView(p, available));
            break;
        case 0x00A1: // LongComment: kind, size, data
            taken = fits(4) ? 4 + be16(p + 2) : -1;
            break;
        case 0x0C00: // HeaderOp
            taken = 24;
            // Only the extended header (version -2) carries the source
            // rectangle; the older one repeats the frame at 72 dpi.
            if (fits(taken) && be16(p) == 0xFFFE) {
                const QRectF source = rectAt(p + 12);
                if (source.width() > 0 && source.height() > 0) {
                    const QSize imageSize = m_image->size();
                    m_origin = source.topLeft();
                    m_scaleX = imageSize.width() / source.width();
                    m_scaleY = imageSize.height() / source.height();
                    m_current = m_origin;
                    applyTransform();
                }
            }
            break;
        default:
            return false;
        }

        if (!fits(taken))
            return false;
        pos += taken;
        // Version 2 opcodes start on even offsets.
        if (version2 && (pos & 1))
            ++pos;
    }
    return !endRequired;
}

} // namespace

QPictFile::~QPictFile() = default;

QImage QPictFile::toImage(QIODevice* device) const
{
    QByteArray bytes;
    if (!readDeviceToEnd(device, MaxFileSize, &bytes) || bytes.size() <= FileHeaderSize)
        return QImage();
    return render(bytes.constData() + FileHeaderSize, bytes.size() - FileHeaderSize);
}

QPixmap QPictFile::toPixmap(QIODevice* device) const
{
    const QImage image = toImage(device);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QImage QPictFile::render(const char* data, qsizetype length) const
{
    if (!data || length < 12)
        return QImage();
    const auto* d = reinterpret_cast<const uchar*>(data);

    qsizetype size = be16(d);
    if (size == 0)
        size = length;
    if (size <= 12)
        return QImage();
    // The size word holds at best the low 16 bits of the length, and some
    // writers put 0x0200 there whatever the picture's length. One beyond the
    // data is read to the data's end instead, and then the picture must close
    // with its end opcode, so that a file cut short is still refused.
    const bool endRequired = size > length;
    size = std::min(size, length);

    const QRectF frame = rectAt(d + 2);
    if (frame.width() <= 0 || frame.height() <= 0 || frame.width() > MaxSide || frame.height() > MaxSide
        || qint64(frame.width()) * qint64(frame.height()) > MaxPixels)
        return QImage();

    bool version2 = false;
    qsizetype start = 0;
    if (d[10] == 0x11 && d[11] == 0x01) {
        start = 12;
    } else if (size >= 14 && d[10] == 0x00 && d[11] == 0x11 && d[12] == 0x02 && d[13] == 0xFF) {
        version2 = true;
        start = 14;
    } else {
        return QImage();
    }

    QImage image(frame.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    image.fill(Qt::white);
    {
        Player player(&image, frame.toRect());
        if (!player.play(d, length, size, start, version2, endRequired))
            return QImage();
    }
    return withTransparentSurroundings(std::move(image));
}

qsizetype QPictFile::bitmapOpcodeLength(int opcode, QByteArrayView data)
{
    const qsizetype length = bitmapDataLength(opcode, data);
    return length < 0 ? -1 : length + (length & 1);
}

namespace {

// Bytes that `size` bytes of PackBits data unpack to, or -1 when the last
// run is cut off.
qint64 packBitsLength(const uchar* p, qint64 size)
{
    qint64 unpacked = 0;
    qint64 at = 0;
    while (at < size) {
        const int flag = p[at++];
        if (flag < 128) {
            unpacked += flag + 1;
            at += flag + 1;
        } else if (flag > 128) {
            unpacked += 257 - flag;
            at += 1;
        }
    }
    return at == size ? unpacked : -1;
}

qsizetype bitmapDataLength(int opcode, QByteArrayView data)
{
    const bool direct = opcode == 0x9A || opcode == 0x9B;
    const bool packed = opcode == 0x98 || opcode == 0x99 || direct;
    const bool region = opcode == 0x91 || opcode == 0x99 || opcode == 0x9B;
    if (!packed && opcode != 0x90 && opcode != 0x91)
        return -1;

    const auto* d = reinterpret_cast<const uchar*>(data.data());
    const qsizetype length = data.size();
    qsizetype pos = 0;
    auto fits = [&](qint64 n) { return n >= 0 && n <= length - pos; };

    // Direct pixels start with a base address.
    if (direct) {
        if (!fits(4))
            return -1;
        pos += 4;
    }
    // Row bytes (the top bit marks a pixel map) and bounds.
    if (!fits(10))
        return -1;
    const quint16 rowBytesWord = be16(d + pos);
    const qint64 rowBytes = rowBytesWord & 0x3FFF;
    const QRectF bounds = rectAt(d + pos + 2);
    pos += 10;
    if (bounds.width() < 0 || bounds.height() < 0)
        return -1;
    const qint64 width = qint64(bounds.width());
    const qint64 rows = qint64(bounds.height());

    int packType = 0;
    int components = 0;
    if (direct || (rowBytesWord & 0x8000)) {
        // The rest of the pixel map: version, pack type, pack size,
        // resolutions, pixel type and size, components, plane bytes, colour
        // table handle, reserved.
        if (!fits(36))
            return -1;
        packType = be16(d + pos + 2);
        components = be16(d + pos + 20);
        pos += 36;
        if (!direct) {
            // Colour table: seed, flags, entries minus one, then the entries.
            if (!fits(8))
                return -1;
            const qint64 entries = qint64(be16(d + pos + 6)) + 1;
            pos += 8;
            if (!fits(entries * 8))
                return -1;
            pos += entries * 8;
        }
    }
    // Source and destination rectangles, transfer mode.
    if (!fits(18))
        return -1;
    pos += 18;
    if (region) {
        const qsizetype regionSize = regionLength(d + pos, length - pos);
        if (!fits(regionSize))
            return -1;
        pos += regionSize;
    }

    // Pixel rows: unpacked when the opcode says so, when rows are narrower
    // than 8 bytes or when the pack type is 1 (none); pack type 2 drops the
    // pad byte of 32-bit pixels; otherwise each row is prefixed by its packed
    // length, a word when rows are wider than 250 bytes.
    qint64 pixelBytes = -1;
    if (!packed || rowBytes < 8 || packType == 1)
        pixelBytes = rowBytes * rows;
    else if (direct && packType == 2)
        pixelBytes = width * 3 * rows;
    if (pixelBytes >= 0) {
        if (!fits(pixelBytes))
            return -1;
        return pos + qsizetype(pixelBytes);
    }
    // Walks the packed rows with the given count size; when `unpacked` is
    // not negative, each row must also unpack to that many bytes.
    const auto walkRows = [&](int countSize, qint64 unpacked) -> qsizetype {
        qsizetype at = pos;
        for (qint64 row = 0; row < rows; ++row) {
            if (countSize > length - at)
                return -1;
            const qint64 count = countSize == 2 ? be16(d + at) : d[at];
            at += countSize;
            if (count > length - at)
                return -1;
            if (unpacked >= 0 && packBitsLength(d + at, count) != unpacked)
                return -1;
            at += count;
        }
        return at;
    };
    // Direct pixels packed by component (pack type 4) unpack to one plane
    // per component. Some writers choose the count size by that plane
    // length rather than by the row bytes, which differ when the row bytes
    // pass 250 and the planes do not; there the rows themselves tell which
    // was meant.
    const qint64 planes = qint64(components) * width;
    if (direct && packType == 4 && rowBytes > 250 && planes > 0 && planes <= 250) {
        const qsizetype end = walkRows(2, planes);
        return end >= 0 ? end : walkRows(1, planes);
    }
    return walkRows(rowBytes > 250 ? 2 : 1, -1);
}

} // namespace

} // namespace Orbel::UIUtil
