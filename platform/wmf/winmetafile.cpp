/*
 * Loads a metafile into a list of record positions and paints it by replaying that list through
 * WmfPlayer. load() checks the headers, walks the records up to the end record, and settles the
 * frame: the placeable header's box, or else what a dry run of the records reports. bbox() and
 * both paint() calls work from that frame and the units per inch, and give an empty result or
 * false until a load() succeeds. A failed load() leaves the object empty, whatever it held before.
 */
#include "platform/wmf/winmetafile.h"

#include "platform/wmf/wmfplayer.h"
#include "platform/wmf/wmfrecords.h"

#include <QIODevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace Orbel::Wmf {

namespace {

constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr qsizetype PlaceableHeaderSize = 22;
constexpr qsizetype StandardHeaderSize = 18;
constexpr double NonPlaceableUnitsPerInch = 1440.0;
// A device unit is a pixel, and the picture's pixels are points.
constexpr double DeviceUnitsPerInch = 72.0;

// The box's edges and sides, in bbox() units, stay within this so that
// QRect's right() and bottom() (and a caller's sums of them) cannot overflow.
constexpr double MaxBoxCoordinate = std::numeric_limits<int>::max() / 2;

// The frame in bbox() units, rounded to whole units.
QRectF scaledBox(const QRectF& frame, double k)
{
    const double left = std::round(frame.left() * k);
    const double top = std::round(frame.top() * k);
    return QRectF(left, top, std::round(frame.width() * k), std::round(frame.height() * k));
}

// The comparison is negated so that a NaN edge, which compares false with anything, is refused
// too.
bool boxFits(const QRectF& frame, double k)
{
    const QRectF box = scaledBox(frame, k);
    for (const double v : {box.left(), box.top(), box.right(), box.bottom()}) {
        if (!(std::abs(v) <= MaxBoxCoordinate))
            return false;
    }
    return true;
}

} // namespace

// Defined here because the header only declares RecordRef, and a vector of it can be copied or
// destroyed only where the type is complete.
WinMetaFile::WinMetaFile() = default;
WinMetaFile::WinMetaFile(const WinMetaFile&) = default;
WinMetaFile& WinMetaFile::operator=(const WinMetaFile&) = default;
WinMetaFile::~WinMetaFile() = default;

bool WinMetaFile::load(QIODevice* device)
{
    *this = WinMetaFile();
    if (!device)
        return false;
    const bool openedHere = !device->isOpen();
    if (openedHere && !device->open(QIODevice::ReadOnly))
        return false;
    QByteArray data;
    bool readOk = device->isReadable();
    while (readOk) {
        char chunk[65536];
        const qint64 n = device->read(chunk, sizeof chunk);
        // Checked before the chunk is added, so the buffer never grows past MaxDataSize, however
        // much the device delivers.
        if (n < 0 || data.size() + n > MaxDataSize) {
            readOk = false;
        } else if (n == 0) {
            break;
        } else {
            data.append(chunk, qsizetype(n));
        }
    }
    if (openedHere)
        device->close();
    return readOk && load(data);
}

bool WinMetaFile::load(const QByteArray& data)
{
    *this = WinMetaFile();
    if (data.size() > MaxDataSize)
        return false;

    qsizetype pos = 0;
    QRectF placeableBox;
    double unitsPerInch = NonPlaceableUnitsPerInch;
    ParamReader placeable(data.constData(), data.size());
    const bool isPlaceable = placeable.u32() == PlaceableKey;
    if (isPlaceable) {
        placeable.u16(); // handle
        const double left = placeable.i16();
        const double top = placeable.i16();
        const double right = placeable.i16();
        const double bottom = placeable.i16();
        const quint16 inch = placeable.u16();
        placeable.u32(); // reserved
        placeable.u16(); // checksum: not trusted either way, so not checked
        if (!placeable.ok())
            return false;
        placeableBox = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
        // A zero here would be divided by later, so the default of 1440 stays.
        if (inch > 0)
            unitsPerInch = inch;
        pos = PlaceableHeaderSize;
    }

    ParamReader header(data.constData() + pos, data.size() - pos);
    const quint16 type = header.u16();
    const quint16 headerWords = header.u16();
    const quint16 version = header.u16();
    const qint64 fileWords = header.u32();
    const quint16 objectCount = header.u16();
    header.u32(); // largest record
    header.u16(); // unused
    if (!header.ok() || (type != 1 && type != 2) || headerWords != 9
        || (version != 0x0100 && version != 0x0300))
        return false;
    // The length in the header counts from the standard header, so a placeable header in front is
    // left out of the comparison below.
    const qsizetype start = pos;
    pos += StandardHeaderSize;

    std::vector<RecordRef> records;
    bool sawEof = false;
    // Each record states its length in 16-bit words, head included; the minimum of 3 words also
    // guarantees that the loop moves on.
    while (pos < data.size()) {
        ParamReader head(data.constData() + pos, data.size() - pos);
        const qint64 words = head.u32();
        const quint16 function = head.u16();
        // A record must hold its own head and lie inside the data.
        if (!head.ok() || words < 3 || words * 2 > data.size() - pos)
            return false;
        if (function == Record::Eof) {
            sawEof = true;
            break;
        }
        if (records.size() >= size_t(MaxRecordCount))
            return false;
        // Offset and size leave out the 6-byte head: a record of 5 words at 40 gives offset 46 and
        // size 4. The cap on the data size keeps both within 32 bits.
        records.push_back({quint32(pos + 6), quint32(words * 2 - 6), function});
        pos += qsizetype(words * 2);
    }
    // Without the end record the data must at least be as long as the
    // header says, or the file was cut at a record boundary.
    if (!sawEof && (data.size() - start) < fileWords * 2)
        return false;

    // Stored before the frame is known because the dry run below reads them through references; a
    // frame that is refused clears them again.
    m_data = data;
    m_records = std::move(records);
    m_objectCount = objectCount;

    QPointF frameOrigin;
    QSizeF frameSize;
    QPointF initialOrigin(0, 0);
    QSizeF initialExtent(1, 1);
    if (isPlaceable && !placeableBox.isEmpty()) {
        // Playback starts with window and viewport both on this box. A window that the records set
        // later is then stretched over it.
        frameOrigin = initialOrigin = placeableBox.topLeft();
        frameSize = initialExtent = placeableBox.size();
    } else {
        const WmfPlayer::Scan scan = WmfPlayer(m_data, m_records, m_objectCount, MaxBitmapSide,
                                               MaxBitmapPixels)
                                         .scan();
        if (scan.drew && scan.windowExtentSet && scan.viewportExtentSet) {
            // The drawing maps through both: the viewport is the frame, and
            // it is given in device units, a pixel each.
            frameOrigin = scan.viewportOrigin;
            frameSize = scan.viewportExtent;
            unitsPerInch = DeviceUnitsPerInch;
        } else if (scan.drew && scan.windowExtentSet) {
            frameOrigin = initialOrigin = scan.windowOrigin;
            frameSize = initialExtent = scan.windowExtent;
        } else {
            // Without a window extent, playback starts at one unit to one. The dry run started the
            // same way, so its bounds fit the painting.
            frameOrigin = scan.bounds.topLeft();
            frameSize = scan.bounds.size();
        }
    }
    // A negative extent is kept, since it flips the picture; a zero one would be divided by in
    // paint(). 1440 units at 1440 per inch come to 2041 bbox() units.
    if (frameSize.width() == 0 || frameSize.height() == 0 || !std::isfinite(frameSize.width())
        || !std::isfinite(frameSize.height())
        || !boxFits(QRectF(frameOrigin, frameSize).normalized(), UnitsPerInch / unitsPerInch)) {
        *this = WinMetaFile();
        return false;
    }

    m_placeable = isPlaceable;
    m_unitsPerInch = unitsPerInch;
    m_frameOrigin = frameOrigin;
    m_frameSize = frameSize;
    m_initialOrigin = initialOrigin;
    m_initialExtent = initialExtent;
    m_valid = true;
    return true;
}

bool WinMetaFile::isValid() const
{
    return m_valid;
}

bool WinMetaFile::isPlaceable() const
{
    return m_placeable;
}

QRect WinMetaFile::bbox() const
{
    if (!m_valid)
        return {};
    // load() refused every frame whose box would not fit.
    const QRectF box = scaledBox(QRectF(m_frameOrigin, m_frameSize).normalized(),
                                 UnitsPerInch / m_unitsPerInch);
    return QRect(int(box.x()), int(box.y()), int(box.width()), int(box.height()));
}

bool WinMetaFile::paint(QPaintDevice* target, bool absolute) const
{
    if (!m_valid || !target)
        return false;
    QPainter painter;
    if (!painter.begin(target))
        return false;
    QRectF rect(0, 0, target->width(), target->height());
    if (absolute) {
        // Natural size: one pixel per point.
        rect.setSize(QSizeF(std::abs(m_frameSize.width()), std::abs(m_frameSize.height()))
                     * (72.0 / m_unitsPerInch));
    }
    return paint(&painter, rect);
}

bool WinMetaFile::paint(QPainter* painter, const QRectF& target) const
{
    if (!m_valid || !painter || !painter->isActive() || target.isEmpty())
        return false;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    QPainterPath clip;
    clip.addRect(target);
    // The player replaces the painter's clip, so the caller's own clip has to be merged in here to
    // stay in force.
    if (painter->hasClipping())
        clip = clip.intersected(painter->clipPath());
    // The frame, flipped or not, fills the target: its origin goes to the
    // target's top left.
    const double sx = target.width() / m_frameSize.width();
    const double sy = target.height() / m_frameSize.height();
    // With origin y 100, height -100 and a target from 0 to 50, sy is -0.5 and the shift 0 - 100 *
    // -0.5 = 50: y 100 lands on 0 and y 0 on 50.
    const QTransform frameToTarget(sx, 0, 0, sy, target.x() - m_frameOrigin.x() * sx,
                                   target.y() - m_frameOrigin.y() * sy);
    WmfPlayer(m_data, m_records, m_objectCount, MaxBitmapSide, MaxBitmapPixels)
        .paint(painter, m_initialOrigin, m_initialExtent, frameToTarget, clip);
    painter->restore();
    return true;
}

} // namespace Orbel::Wmf
