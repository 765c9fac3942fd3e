/*
 * Replays metafile records on a QPainter, or without one to learn what they would draw. play()
 * hands each record to playRecord(), which changes the drawing state, fills or frees slots of the
 * object table, or draws. Drawing passes through noteDrawing(): during scan() it collects the
 * first window and viewport and the covered bounds and stops there, during paint() it lets the
 * call go on. Coordinates go from logical units through window and viewport to the frame, then to
 * the target and the painter's own transform. Both entry points call reset() first, since records
 * build on earlier ones.
 */
#include "platform/wmf/wmfplayer.h"

#include "platform/wmf/dibimage.h"
#include "platform/wmf/wmfrecords.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QStringDecoder>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <queue>

namespace Orbel::Wmf {

namespace {

// Pen styles and flags.
constexpr quint16 PsStyleMask = 0x000F;
constexpr quint16 PsDash = 1;
constexpr quint16 PsDot = 2;
constexpr quint16 PsDashDot = 3;
constexpr quint16 PsDashDotDot = 4;
constexpr quint16 PsNull = 5;
constexpr quint16 PsEndCapMask = 0x0F00;
constexpr quint16 PsEndCapSquare = 0x0100;
constexpr quint16 PsEndCapFlat = 0x0200;
constexpr quint16 PsJoinMask = 0xF000;
constexpr quint16 PsJoinBevel = 0x1000;
constexpr quint16 PsJoinMiter = 0x2000;

// Brush styles.
constexpr quint16 BsNull = 1;
constexpr quint16 BsHatched = 2;
constexpr quint16 BsPattern = 3;

// Text alignment and ExtTextOut options.
constexpr quint16 TaUpdateCp = 0x0001;
constexpr quint16 TaHorizontalMask = 0x0006;
constexpr quint16 TaRight = 0x0002;
constexpr quint16 TaCenter = 0x0006;
constexpr quint16 TaVerticalMask = 0x0018;
constexpr quint16 TaBottom = 0x0008;
constexpr quint16 TaBaseline = 0x0018;
constexpr quint16 EtoOpaque = 0x0002;
constexpr quint16 EtoClipped = 0x0004;
constexpr quint16 EtoGlyphIndex = 0x0010;
constexpr quint16 EtoPdy = 0x2000;

constexpr quint16 BkTransparent = 1;
constexpr quint16 PolyFillWinding = 2;

constexpr int MaxSavedStates = 4096;
constexpr int MaxObjects = 0xFFFF;
// Exclusions make the clip path grow; past this many elements further ones
// are ignored so that a long run of them cannot make playback quadratic.
constexpr int MaxClipElements = 512;
constexpr double MaxFontPixels = 16384.0;
// Text squeezed or stretched on the device more than this many times along
// one axis than across it is drawn as an outline: Qt caches such glyphs as
// bitmaps by their area alone, and FreeType fails to render the long thin
// ones, which Qt then copies from a null bitmap.
constexpr double MaxGlyphAnisotropy = 16.0;
// A dashed outline repeats its pattern at most this many times per pixel of
// the device's width and height together; a denser one is drawn solid.
constexpr double MaxDashRepeatsPerPixel = 32.0;

// How many times more the transform stretches along its longest axis than
// along its shortest; infinite for a flat or broken transform.
double anisotropy(const QTransform& t)
{
    // For a scale of 4 by 0.2, det is 0.8 and sum 16.04; the roots are 16 and 0.04, and sqrt(16 /
    // 0.04) gives 20.
    const double det = std::abs(t.m11() * t.m22() - t.m12() * t.m21());
    const double sum = t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22();
    if (!(det > 0) || !std::isfinite(sum))
        return std::numeric_limits<double>::infinity();
    // The squared singular values are the roots of x^2 - sum x + det^2.
    const double root = std::sqrt(std::max(0.0, sum * sum - 4 * det * det));
    const double largest = (sum + root) / 2;
    const double smallest = det * det / largest;
    return std::sqrt(largest / smallest);
}

QColor colorFromRef(quint32 ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// A pen as its record gives it. The width stays in logical units, because whether it becomes a
// hairline depends on the mapping at the time of drawing.
struct PenSpec
{
    quint16 style = 0;
    double width = 0; // logical units; 0 is one device pixel
    QColor color = Qt::black;
};

// hatched is kept beside the brush because the gaps of a hatch are filled with the background
// colour when the background is opaque, which other brushes do not need.
struct BrushSpec
{
    QBrush brush = QBrush(Qt::white);
    bool hatched = false;
};

// Font values as the record gives them; drawText() turns them into a QFont, since the size depends
// on the mapping. A positive height is the character cell, a negative one the em, and 0 a default
// of 16. Escapement is in tenths of a degree.
struct FontSpec
{
    qint16 height = 0;
    qint16 escapement = 0;
    qint16 weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 charset = 0;
    QString face;
};

// One entry of the object table; kind tells which of the three specs counts. Other marks an entry
// that takes a slot and does nothing when selected: palettes, regions and records that could not
// be read.
struct GdiObject
{
    enum Kind { Pen, Brush, Font, Other } kind = Other;
    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
};

// What SaveDC copies and RestoreDC brings back whole. Pen, brush and font are held by value, so an
// object deleted from the table stays in use while it is selected. Position is in logical units,
// but clip is in the coordinates the painter had when paint() was called, so later window changes
// do not move it.
struct DcState
{
    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    bool opaqueBk = true;
    quint16 textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPointF windowOrigin;
    QPointF windowExtent = QPointF(1, 1); // signed
    QPointF viewportOrigin;
    QPointF viewportExtent = QPointF(1, 1);
    bool windowExtentSet = false;
    bool viewportExtentSet = false;
    QPointF position;
    QPainterPath clip;
};

// The code page of a font's character set; the ANSI page for the rest.
QString decodeText(const QByteArray& bytes, quint8 charset)
{
    const char* codec = "windows-1252";
    switch (charset) {
    case 128: codec = "Shift_JIS"; break;
    case 129: codec = "windows-949"; break;
    case 134: codec = "GBK"; break;
    case 136: codec = "Big5"; break;
    case 161: codec = "windows-1253"; break;
    case 162: codec = "windows-1254"; break;
    case 163: codec = "windows-1258"; break;
    case 177: codec = "windows-1255"; break;
    case 178: codec = "windows-1256"; break;
    case 186: codec = "windows-1257"; break;
    case 204: codec = "windows-1251"; break;
    case 222: codec = "windows-874"; break;
    case 238: codec = "windows-1250"; break;
    default: break;
    }
    QStringDecoder decoder(codec);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

// The four excluded charsets can use two bytes for a character, so per-byte advances would not
// line up with their decoded characters.
bool isSingleByteCharset(quint8 charset)
{
    return charset != 128 && charset != 129 && charset != 134 && charset != 136;
}

QRectF rectFromLtrb(double left, double top, double right, double bottom)
{
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

double scaleOf(const QTransform& t)
{
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// The least and the most a transformation stretches a length, whatever its
// direction (its singular values).
struct Scales
{
    double least = 0;
    double most = 0;
};

Scales scalesOf(const QTransform& t)
{
    // For a scale of 3 by 0.5, squares is 9.25 and determinant 1.5, which gives most = sqrt((9.25
    // + 8.75) / 2) = 3 and least = 1.5 / 3 = 0.5. The max() keeps a rounding error from putting a
    // negative number under the root.
    const double squares = t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21()
        + t.m22() * t.m22();
    const double determinant = std::abs(t.m11() * t.m22() - t.m12() * t.m21());
    const double most = std::sqrt(
        (squares + std::sqrt(std::max(0.0, squares * squares - 4 * determinant * determinant))) / 2);
    return { most > 0 ? determinant / most : 0, most };
}

// A pen much wider than the device covers all of it from any point of the
// path, yet Qt's stroker still builds every dash, cap and join at full size:
// seconds for one shape when the pen is a million pixels wide. Such a pen is
// narrowed to a width that still covers the device from anywhere on the
// path, its dash pattern stretched so that each dash keeps its place and
// length. A pattern that would repeat more often than the device has room
// for is drawn solid.
QPen boundedPen(QPen pen, const QPainterPath& path, const QTransform& toDevice,
                const QRectF& device, const QRectF& pathOnDevice)
{
    if (pen.style() == Qt::NoPen || pen.isCosmetic())
        return pen;
    const double least = scalesOf(toDevice).least;
    if (!(least > 0) || !std::isfinite(least))
        return pen;
    // The width has to reach across the device and the path together, since the path may lie far
    // outside. With both inside 300 by 400 pixels the diagonal is 500 and cover is 2 * 500 + 2 =
    // 1002.
    const QRectF reach = device.united(pathOnDevice);
    const double cover = 2 * std::hypot(reach.width(), reach.height()) + 2;
    if (pen.widthF() * least > cover) {
        const double width = cover / least;
        const double stretch = pen.widthF() / width;
        if (pen.style() != Qt::SolidLine) {
            // Qt counts dash lengths in pen widths, so a narrower pen needs larger numbers: at a
            // tenth of the width, a dash of 4 becomes 40.
            QList<qreal> pattern = pen.dashPattern();
            for (qreal& length : pattern)
                length *= stretch;
            const qreal offset = pen.dashOffset() * stretch;
            pen.setDashPattern(pattern);
            pen.setDashOffset(offset);
        }
        pen.setWidthF(width);
    }
    if (pen.style() != Qt::SolidLine) {
        // The period is turned from pen widths into path units: a pattern of 4 and 2 with a pen of
        // 2 repeats every 12 units. On a 300 by 400 device, up to 32 * 700 = 22400 repeats are
        // allowed. The negated comparisons also make the line solid when a value is NaN.
        qreal period = 0;
        for (const qreal length : pen.dashPattern())
            period += length;
        period *= pen.widthF();
        const double allowed = MaxDashRepeatsPerPixel * (device.width() + device.height());
        if (!(period > 0) || !(path.length() / period <= allowed))
            pen.setStyle(Qt::SolidLine);
    }
    return pen;
}

// How far, in device pixels, a stroke with the pen reaches beyond its path
// at most, under the largest scale of the transformation: half the width, a
// square cap's half diagonal, or a mitred corner up to the miter limit
// (which counts in whole widths).
double strokeReach(const QPen& pen, const QTransform& toDevice)
{
    if (pen.style() == Qt::NoPen)
        return 0;
    if (pen.isCosmetic())
        return pen.widthF() + 1;
    const double most = scalesOf(toDevice).most;
    // With a miter limit of 2 the corner reaches 4 half widths: a pen of 10 at scale 1 gives 5 * 4
    // + 1 = 21 pixels. The last pixel is margin.
    const double halfWidths = pen.joinStyle() == Qt::MiterJoin ? std::max(2 * pen.miterLimit(), std::sqrt(2.0))
                                                               : std::sqrt(2.0);
    const double reach = pen.widthF() / 2 * halfWidths * most + 1;
    // A huge but finite value, so that adding it on both sides of a rectangle does not itself
    // overflow to infinity.
    return std::isfinite(reach) ? reach : std::numeric_limits<double>::max() / 4;
}

} // namespace

// State of one playback. data and records are references: the caller has to keep both alive and
// unchanged while the player is in use. A null painter means a dry run, and the helpers that draw
// or clip test for it.
struct WmfPlayer::Private
{
    const QByteArray& data;
    const std::vector<RecordRef>& records;
    int objectCount;
    int maxBitmapSide;
    qint64 maxBitmapPixels;

    // Playback
    QPainter* painter = nullptr;
    // The painter's world transform when paint() began. setWorld() composes the current mapping
    // with it, so it has to be taken before the first record changes the painter.
    QTransform base;
    QTransform frameToTarget;
    DcState state;
    std::vector<DcState> saved;
    std::vector<std::optional<GdiObject>> objects;
    std::priority_queue<int, std::vector<int>, std::greater<int>> freeSlots;
    int nextUnusedSlot = 0;
    Scan scanResult;

    Private(const QByteArray& d, const std::vector<RecordRef>& r, int count, int side, qint64 pixels)
        : data(d), records(r), objectCount(count), maxBitmapSide(side), maxBitmapPixels(pixels)
    {}

    // Starts with window and viewport alike, so the mapping is one to one until a record changes
    // either. A window set later then scales onto the initial viewport: with an initial extent of
    // 200 and a window of 1000, one logical unit is 0.2 frame units.
    void reset(const QPointF& origin, const QSizeF& extent)
    {
        state = DcState();
        state.windowOrigin = state.viewportOrigin = origin;
        state.windowExtent = state.viewportExtent = QPointF(extent.width(), extent.height());
        saved.clear();
        objects.clear();
        objects.reserve(size_t(qBound(0, objectCount, 1024)));
        freeSlots = {};
        nextUnusedSlot = 0;
        scanResult = Scan();
    }

    void play()
    {
        for (const RecordRef& record : records) {
            // The reader is confined to this record's parameters, so a record that is too short
            // fails in its own reader and leaves the next one untouched.
            ParamReader r(data.constData() + record.offset, record.size);
            playRecord(record.function, r, record.size);
        }
    }

    // ---- mapping -------------------------------------------------------

    QTransform logicalToFrame() const
    {
        const QPointF& we = state.windowExtent;
        const QPointF& ve = state.viewportExtent;
        // The result is (logical - window origin) * viewport extent / window extent + viewport
        // origin. A window from 100 with extent 1000 and a viewport from 0 with extent 500 take
        // 300 to (300 - 100) * 0.5 = 100. Extents of opposite sign mirror the axis.
        const double sx = we.x() != 0 ? ve.x() / we.x() : 1.0;
        const double sy = we.y() != 0 ? ve.y() / we.y() : 1.0;
        return QTransform(sx, 0, 0, sy, state.viewportOrigin.x() - state.windowOrigin.x() * sx,
                          state.viewportOrigin.y() - state.windowOrigin.y() * sy);
    }

    // Qt applies the left factor first: logical to frame, then frame to target.
    QTransform logicalToTarget() const { return logicalToFrame() * frameToTarget; }

    // A dry run notes the first drawing and what each drawing covers.
    bool noteDrawing(const QRectF& logicalBounds)
    {
        if (painter)
            return true;
        // Only the first drawing fixes window and viewport: load() takes the frame from what was
        // set before it, and windows set later do not change that.
        if (!scanResult.drew) {
            scanResult.drew = true;
            scanResult.windowExtentSet = state.windowExtentSet;
            scanResult.viewportExtentSet = state.viewportExtentSet;
            scanResult.windowOrigin = state.windowOrigin;
            scanResult.windowExtent = QSizeF(state.windowExtent.x(), state.windowExtent.y());
            scanResult.viewportOrigin = state.viewportOrigin;
            scanResult.viewportExtent = QSizeF(state.viewportExtent.x(), state.viewportExtent.y());
        }
        // Bounds are collected in frame units, so that drawings made under different windows add
        // up. The initial rectangle is null and contributes nothing.
        const QRectF mapped = logicalToFrame().mapRect(logicalBounds);
        scanResult.bounds = scanResult.bounds.isNull() ? mapped : scanResult.bounds.united(mapped);
        return false;
    }

    // ---- objects -------------------------------------------------------

    void addObject(const GdiObject& object)
    {
        // Records name objects by slot number, so the choice of slot has to match the one the
        // file's writer counted on: the lowest freed slot first, then the next unused one. With
        // slots 0 to 2 taken and 1 deleted, the next object goes to 1 and the one after it to 3.
        // Another choice would make later selections pick the wrong object.
        int slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.top();
            freeSlots.pop();
        } else if (nextUnusedSlot < MaxObjects) {
            slot = nextUnusedSlot++;
        } else {
            return; // table full: the object is lost, as on the system
        }
        if (size_t(slot) >= objects.size())
            objects.resize(size_t(slot) + 1);
        objects[size_t(slot)] = object;
    }

    const GdiObject* objectAt(quint16 index) const
    {
        if (index >= objects.size() || !objects[index])
            return nullptr;
        return &*objects[index];
    }

    void deleteObject(quint16 index)
    {
        // Deleting an empty slot is ignored; otherwise the slot would be queued twice and given to
        // two objects, the second overwriting the first.
        if (index >= objects.size() || !objects[index])
            return;
        objects[index].reset();
        freeSlots.push(index);
    }

    // ---- painting helpers ----------------------------------------------

    void setWorld() { painter->setWorldTransform(logicalToTarget() * base); }

    QPen currentPen() const
    {
        const PenSpec& spec = state.pen;
        if ((spec.style & PsStyleMask) == PsNull)
            return Qt::NoPen;
        QPen pen(spec.color);
        // A width of 20 at a scale of 0.04 is 0.8 device pixels and becomes a one-pixel cosmetic
        // line, which keeps thin lines visible at small sizes.
        const double deviceWidth = spec.width * scaleOf(logicalToTarget() * base);
        if (spec.width <= 0 || deviceWidth < 1.0) {
            pen.setWidthF(1.0);
            pen.setCosmetic(true);
        } else {
            pen.setWidthF(spec.width);
        }
        switch (spec.style & PsStyleMask) {
        case PsDash: pen.setStyle(Qt::DashLine); break;
        case PsDot: pen.setStyle(Qt::DotLine); break;
        case PsDashDot: pen.setStyle(Qt::DashDotLine); break;
        case PsDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
        default: break;
        }
        switch (spec.style & PsEndCapMask) {
        case PsEndCapSquare: pen.setCapStyle(Qt::SquareCap); break;
        case PsEndCapFlat: pen.setCapStyle(Qt::FlatCap); break;
        default: pen.setCapStyle(Qt::RoundCap); break;
        }
        switch (spec.style & PsJoinMask) {
        case PsJoinBevel: pen.setJoinStyle(Qt::BevelJoin); break;
        case PsJoinMiter: pen.setJoinStyle(Qt::MiterJoin); break;
        default: pen.setJoinStyle(Qt::RoundJoin); break;
        }
        return pen;
    }

    void drawPath(QPainterPath path, bool fill)
    {
        if (!noteDrawing(path.controlPointRect()))
            return;
        path.setFillRule(state.fillRule);
        setWorld();
        const QTransform toDevice = painter->combinedTransform();
        const QRectF device = QRectF(painter->viewport());
        const QRectF extent = toDevice.mapRect(path.controlPointRect());
        const QPen pen = boundedPen(currentPen(), path, toDevice, device, extent);
        // The stroke reaches past the path by half the pen's width, stretched
        // by the transformation's largest scale: under unequal scales a pen
        // that must stay wide enough to cover the device along one axis is
        // many times wider along the other.
        const QRectF stroked = extent.marginsAdded(QMarginsF(1, 1, 1, 1) * strokeReach(pen, toDevice));
        // For a device 1000 pixels wide the limit is 8096; a wider shape, its stroke included, is
        // cut to the device first.
        if (stroked.width() > 4 * device.width() + 4096
            || stroked.height() > 4 * device.height() + 4096) {
            drawOversizedPath(path, fill, pen, toDevice, device);
            return;
        }
        if (fill && state.brush.brush.style() != Qt::NoBrush) {
            // The background goes under a hatch first and the outline is drawn last, so that the
            // inner half of its width stays visible over the fill.
            if (state.brush.hatched && state.opaqueBk)
                painter->fillPath(path, state.bkColor);
            painter->fillPath(path, onDevice(state.brush.brush, toDevice));
        }
        if (pen.style() != Qt::NoPen)
            painter->strokePath(path, pen);
    }

    // Qt's rasteriser slows down badly on shapes many times larger than the
    // device (seconds for one polygon), so such shapes are cut to the device
    // first and filled in device coordinates.
    void drawOversizedPath(const QPainterPath& path, bool fill, const QPen& pen,
                           const QTransform& toDevice, const QRectF& device)
    {
        // The margin of 64 pixels keeps the cut edges of the area off the device, where
        // antialiasing would show them.
        const QRectF limit = device.adjusted(-64, -64, 64, 64);
        QPainterPath window;
        window.addRect(limit);
        const auto cut = [&](const QPainterPath& logical) {
            QPainterPath mapped = toDevice.map(logical);
            mapped.setFillRule(logical.fillRule());
            return mapped.intersected(window);
        };
        painter->save();
        // The filled paths are in device coordinates from here on, so the transform must not be
        // applied to them again; restore() brings it back.
        painter->resetTransform();
        if (fill && state.brush.brush.style() != Qt::NoBrush) {
            const QPainterPath area = cut(path);
            if (state.brush.hatched && state.opaqueBk)
                painter->fillPath(area, state.bkColor);
            // Painting in device coordinates already: a pattern's tiles are
            // device pixels as they are.
            painter->fillPath(area, state.brush.brush);
        }
        if (pen.style() != Qt::NoPen) {
            if (pen.isCosmetic()) {
                // Qt clips hairlines itself, quickly.
                painter->setWorldTransform(toDevice);
                painter->strokePath(path, pen);
            } else {
                // The outline is built in logical units and mapped afterwards, so an uneven scale
                // widens the pen unevenly, as it does for strokePath(). It is then an area like
                // any other, filled with the pen's brush.
                QPainterPathStroker stroker(pen);
                painter->fillPath(cut(stroker.createStroke(path)), pen.brush());
            }
        }
        painter->restore();
    }

    void fillRect(const QRectF& rect, const QBrush& brush)
    {
        if (!noteDrawing(rect))
            return;
        setWorld();
        painter->fillRect(rect, onDevice(brush, painter->combinedTransform()));
    }

    // A pattern brush lays its tile in device pixels from the device's
    // origin, whatever the mapping, as the system does: scaled with the
    // window, an 8 by 8 tile can shrink under a pixel and turn to moire.
    // (Qt lays hatches in device pixels by itself.)
    static QBrush onDevice(const QBrush& brush, const QTransform& toDevice)
    {
        if (brush.style() != Qt::TexturePattern)
            return brush;
        // A brush transform is applied before the painter's, so the inverse cancels it: at a scale
        // of 0.25 the tile is enlarged 4 times and lands at its own size. A flat mapping has no
        // inverse and leaves the brush unchanged.
        bool invertible = false;
        const QTransform toLogical = toDevice.inverted(&invertible);
        if (!invertible)
            return brush;
        QBrush tiled = brush;
        tiled.setTransform(toLogical);
        return tiled;
    }

    void applyClip()
    {
        if (!painter)
            return;
        // state.clip is in the painter's original coordinates, so the world transform has to be
        // base while the clip is set. The drawing helpers set their own mapping before they paint.
        painter->setWorldTransform(base);
        painter->setClipPath(state.clip, Qt::ReplaceClip);
    }

    void clipToRect(const QRectF& logical, bool exclude)
    {
        if (!painter)
            return;
        // The rectangle is mapped now, under the window in force, and stays put when the window
        // changes later. The dry run keeps no clip, so its bounds cover clipped drawings whole.
        QPainterPath rect;
        rect.addPolygon(logicalToTarget().map(QPolygonF(logical)));
        rect.closeSubpath();
        if (exclude) {
            if (state.clip.elementCount() > MaxClipElements)
                return;
            state.clip = state.clip.subtracted(rect);
        } else {
            state.clip = state.clip.intersected(rect);
        }
        applyClip();
    }

    void drawImage(QRectF dest, QImage image, QRectF source, quint32 rop)
    {
        if (!noteDrawing(dest) || image.isNull())
            return;
        source = source.intersected(QRectF(image.rect()));
        if (source.isEmpty() || dest.width() == 0 || dest.height() == 0)
            return;
        // A negative destination extent mirrors the picture.
        const bool flipX = dest.width() < 0;
        const bool flipY = dest.height() < 0;
        if (flipX || flipY) {
            // The image is mirrored as a whole, so the source part moves to the other side: in an
            // image 100 wide, a part from 10 to 30 starts at 100 - 30 = 70 afterwards.
            const QRectF whole(image.rect());
            image = image.mirrored(flipX, flipY);
            if (flipX)
                source.moveLeft(whole.width() - source.right());
            if (flipY)
                source.moveTop(whole.height() - source.bottom());
            dest = dest.normalized();
        }
        setWorld();
        painter->save();
        // Smoothing is on only when a side shrinks, where pixels would otherwise be skipped;
        // enlarged pictures keep hard pixel edges.
        const QRectF onDevice = painter->worldTransform().mapRect(dest);
        painter->setRenderHint(QPainter::SmoothPixmapTransform,
                               onDevice.width() < source.width()
                                   || onDevice.height() < source.height());
        // Without raster operations in the paint engine, the three combining modes below fall back
        // to a plain copy.
        const bool rasterOps = painter->paintEngine()
            && painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
        switch (rop) {
        case Rop::NotSrcCopy:
            // In an indexed image, inversion would flip the table indices, so the pixels are
            // turned into colours first.
            image = image.convertToFormat(QImage::Format_RGB32);
            image.invertPixels();
            break;
        case Rop::SrcAnd:
            if (rasterOps)
                painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            break;
        case Rop::SrcPaint:
            if (rasterOps)
                painter->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
            break;
        case Rop::SrcInvert:
            if (rasterOps)
                painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            break;
        default:
            break;
        }
        painter->drawImage(dest, image, source);
        painter->restore();
    }

    // Blits without a source bitmap fill with the brush or a fixed colour.
    void patternBlt(const QRectF& dest, quint32 rop)
    {
        // Negative extents are normalised, since a fill is not mirrored. Raster operations not
        // listed here draw nothing and are not noted as a drawing either.
        switch (rop) {
        case Rop::PatCopy:
            if (state.brush.brush.style() != Qt::NoBrush)
                fillRect(dest.normalized(), state.brush.brush);
            break;
        case Rop::Blackness:
            fillRect(dest.normalized(), Qt::black);
            break;
        case Rop::Whiteness:
            fillRect(dest.normalized(), Qt::white);
            break;
        default:
            break;
        }
    }

    void drawText(QPointF anchor, const QByteArray& bytes, std::vector<qint16> dx,
                  quint16 options, const QRectF& box)
    {
        const FontSpec& font = state.font;
        const bool updateCp = state.textAlign & TaUpdateCp;
        if (updateCp)
            anchor = state.position;
        // The dry run does not measure text: QSizeF() is -1 by -1, so text without a box counts as
        // one unit square ending at its anchor.
        const QRectF noted = (options & (EtoOpaque | EtoClipped)) ? box : QRectF(anchor, QSizeF());
        if (!noteDrawing(noted))
            return;

        if (options & EtoOpaque)
            fillRect(box, state.bkColor);

        const QTransform toTarget = logicalToTarget();
        // The mapping has no rotation, so m11 and m22 are the two scales. Their signs are dropped:
        // a mirrored window moves the anchor, but the letters stay upright and readable.
        const double sx = std::abs(toTarget.m11());
        const double sy = std::abs(toTarget.m22());
        if (sx <= 0 || sy <= 0)
            return;

        QString text = decodeText(bytes, font.charset);
        if (options & EtoGlyphIndex)
            text.clear(); // glyph numbers of a font we do not have
        // Advances are used only when there is exactly one per decoded character; otherwise the
        // font's own widths apply.
        if (!isSingleByteCharset(font.charset) || qsizetype(dx.size()) != text.size())
            dx.clear();

        // Text is laid out in a frame upright on the target whose units are
        // logical units times sy, stretched by sx / sy across.
        double pixelSize = font.height == 0 ? 16.0 : std::abs(double(font.height)) * sy;
        QFont qfont;
        if (!font.face.isEmpty())
            qfont.setFamily(font.face);
        const double dpi = painter->device()->logicalDpiY() > 0 ? painter->device()->logicalDpiY()
                                                                 : 96.0;
        const auto setPixels = [&](double pixels) {
            // Set in points, which may be fractions, while QFont takes pixel sizes as whole
            // numbers: 20 pixels at 96 dots per inch are 20 * 72 / 96 = 15 points.
            qfont.setPointSizeF(qBound(0.01, pixels, MaxFontPixels) * 72.0 / dpi);
        };
        setPixels(pixelSize);
        if (font.height > 0) {
            // A positive height is the character cell, not the em.
            const double cell = QFontMetricsF(qfont, painter->device()).height();
            if (cell > 0) {
                // The font was set with, say, 20 pixels as its em. If its cell then measures 25,
                // the em has to be 20 * 20 / 25 = 16 for the cell to be 20.
                pixelSize = pixelSize * pixelSize / cell;
                setPixels(pixelSize);
            }
        }
        if (pixelSize < 0.5 || pixelSize > MaxFontPixels)
            return;
        qfont.setWeight(QFont::Weight(font.weight <= 0 ? 400 : qBound(1, int(font.weight), 1000)));
        qfont.setItalic(font.italic);
        qfont.setUnderline(font.underline);
        qfont.setStrikeOut(font.strikeOut);
        const QFontMetricsF metrics(qfont, painter->device());

        std::vector<double> offsets;
        double width = 0;
        if (!dx.empty()) {
            // Offsets are in units that the text frame later stretches by sx / sy: with sx 0.5 and
            // sy 0.25, an advance of 10 is stored as 2.5 and comes out as 2.5 * 2 = 5, which is 10
            // * 0.5.
            offsets.reserve(dx.size());
            for (qint16 step : dx) {
                offsets.push_back(width);
                width += step * sy;
            }
        } else {
            width = metrics.horizontalAdvance(text);
        }

        double x = 0;
        switch (state.textAlign & TaHorizontalMask) {
        case TaRight: x = -width; break;
        case TaCenter: x = -width / 2; break;
        default: break;
        }
        // For top alignment the anchor is the upper edge, so the baseline lies an ascent below it;
        // for bottom alignment it lies a descent above.
        double baseline = metrics.ascent();
        switch (state.textAlign & TaVerticalMask) {
        case TaBaseline: baseline = 0; break;
        case TaBottom: baseline = -metrics.descent(); break;
        default: break;
        }

        const QPointF origin = toTarget.map(anchor);
        // rotate() goes in front of the scale and the translation after it, so text is turned,
        // then stretched across, then moved to its anchor. Escapement counts counterclockwise,
        // while Qt turns clockwise with y pointing down: 900 becomes -90 degrees, text running
        // upwards.
        QTransform local = QTransform::fromScale(sx / sy, 1);
        local.rotate(-font.escapement / 10.0);
        local *= QTransform::fromTranslate(origin.x(), origin.y());

        painter->save();
        if (options & EtoClipped) {
            // The box is in logical units, so the clip is set under that mapping before the text
            // frame replaces it. It ends with the restore() below and does not enter state.clip.
            setWorld();
            painter->setClipRect(box, Qt::IntersectClip);
        }
        painter->setWorldTransform(local * base);
        if (state.opaqueBk && !(options & EtoOpaque))
            painter->fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()),
                              state.bkColor);
        painter->setFont(qfont);
        painter->setPen(state.textColor);
        const bool asOutline = anisotropy(painter->combinedTransform()) > MaxGlyphAnisotropy;
        const auto draw = [&](QPointF at, const QString& part) {
            if (!asOutline) {
                painter->drawText(at, part);
                return;
            }
            QPainterPath outline;
            outline.addText(at, qfont, part);
            painter->fillPath(outline, state.textColor);
        };
        if (offsets.empty()) {
            draw(QPointF(x, baseline), text);
        } else {
            // Each character goes to its own offset. Advances were kept only for single-byte
            // charsets with one advance per UTF-16 unit, so the index fits both.
            for (qsizetype i = 0; i < text.size(); ++i)
                draw(QPointF(x + offsets[size_t(i)], baseline), QString(text.at(i)));
        }
        painter->restore();

        if (updateCp) {
            // The width is in text frame units; dividing by sy gives logical ones: 40 at a scale
            // of 0.5 is 80. Centred text leaves the position alone.
            const double advance = width / sy;
            switch (state.textAlign & TaHorizontalMask) {
            case TaRight: state.position.rx() -= advance; break;
            case TaCenter: break;
            default: state.position.rx() += advance; break;
            }
        }
    }

    // ---- records -------------------------------------------------------

    static QPolygonF readPoints(ParamReader& r, int count)
    {
        QPolygonF points;
        // The size is checked before any memory is reserved. Skipping one byte more than there is
        // makes the reader fail, which is how callers that test r.ok() learn of a short list.
        if (r.remaining() < qsizetype(count) * 4) {
            r.skip(r.remaining() + 1);
            return points;
        }
        points.reserve(count);
        for (int i = 0; i < count; ++i) {
            const double x = r.i16();
            const double y = r.i16();
            points.append(QPointF(x, y));
        }
        return points;
    }

    static QRectF readRect(ParamReader& r)
    {
        // Rectangles are stored from bottom to left, and single points with y first; the lists in
        // readPoints() have x first.
        const double bottom = r.i16();
        const double right = r.i16();
        const double top = r.i16();
        const double left = r.i16();
        return rectFromLtrb(left, top, right, bottom);
    }

    static QPointF readPoint(ParamReader& r)
    {
        const double y = r.i16();
        const double x = r.i16();
        return QPointF(x, y);
    }

    void arcRecord(quint16 function, ParamReader& r)
    {
        const QPointF end = readPoint(r);
        const QPointF start = readPoint(r);
        const QRectF rect = readRect(r);
        if (!r.ok() || rect.width() <= 0 || rect.height() <= 0)
            return;
        const QPointF c = rect.center();
        const double rx = rect.width() / 2;
        const double ry = rect.height() / 2;
        // Angles of the radials through the two points, counterclockwise.
        const auto angle = [&](const QPointF& p) {
            // Dividing by the half axes turns the ellipse into a circle, which gives the angle
            // QPainterPath works with; y is negated because it grows downwards.
            return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / std::numbers::pi;
        };
        const double a0 = angle(start);
        double sweep = angle(end) - a0;
        // From 90 degrees to 0 the difference is -90, so the sweep becomes 270, counterclockwise;
        // equal angles give the full 360.
        if (sweep <= 0)
            sweep += 360;
        QPainterPath path;
        // A pie runs through the centre, a chord joins its two ends, and an arc stays open and is
        // only outlined.
        if (function == Record::Pie) {
            path.moveTo(c);
            path.arcTo(rect, a0, sweep);
            path.closeSubpath();
        } else {
            path.arcMoveTo(rect, a0);
            path.arcTo(rect, a0, sweep);
            if (function == Record::Chord)
                path.closeSubpath();
        }
        drawPath(path, function != Record::Arc);
    }

    void textOutRecord(ParamReader& r)
    {
        const quint16 length = r.u16();
        const QByteArray text = r.bytes(length);
        // Text is padded to a 16-bit boundary and the position comes after it, so a missed pad
        // byte would garble the point.
        r.skip(length & 1);
        const QPointF at = readPoint(r);
        if (r.ok())
            drawText(at, text, {}, 0, QRectF());
    }

    void extTextOutRecord(ParamReader& r)
    {
        const QPointF at = readPoint(r);
        const quint16 length = r.u16();
        const quint16 options = r.u16();
        QRectF box;
        // The rectangle is in the record only with one of these options; reading it without them
        // would eat into the text. Its order is left to bottom, unlike readRect().
        if (options & (EtoOpaque | EtoClipped)) {
            const double left = r.i16();
            const double top = r.i16();
            const double right = r.i16();
            const double bottom = r.i16();
            box = rectFromLtrb(left, top, right, bottom);
        }
        const QByteArray text = r.bytes(length);
        if (!r.ok())
            return;
        // Optional per-character advances follow the text, padded to even.
        const int perChar = (options & EtoPdy) ? 2 : 1;
        // With 5 characters the advances take 10 bytes. 11 or more bytes left mean that a pad byte
        // comes first; with exactly 10 there is none, and skipping one would lose the last
        // advance.
        if ((length & 1) && r.remaining() > qsizetype(length) * 2 * perChar)
            r.skip(1);
        std::vector<qint16> dx;
        if (r.ok() && length > 0 && r.remaining() >= qsizetype(length) * 2 * perChar) {
            dx.reserve(length);
            for (int i = 0; i < length; ++i) {
                dx.push_back(r.i16());
                if (perChar == 2)
                    r.i16();
            }
        }
        drawText(at, text, std::move(dx), options, box);
    }

    void createPen(ParamReader& r)
    {
        GdiObject object;
        object.kind = GdiObject::Pen;
        object.pen.style = r.u16();
        object.pen.width = std::abs(double(r.i16()));
        r.i16(); // height of the width point: unused
        object.pen.color = colorFromRef(r.colorRef());
        if (r.ok())
            addObject(object);
        else
            addObject(GdiObject()); // keep later indices in step
    }

    void createBrush(ParamReader& r)
    {
        GdiObject object;
        object.kind = GdiObject::Brush;
        const quint16 style = r.u16();
        const QColor color = colorFromRef(r.colorRef());
        const quint16 hatch = r.u16();
        if (!r.ok()) {
            addObject(GdiObject());
            return;
        }
        switch (style) {
        case BsNull:
            object.brush.brush = Qt::NoBrush;
            break;
        case BsHatched: {
            static constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern,
                                                         Qt::FDiagPattern, Qt::BDiagPattern,
                                                         Qt::CrossPattern, Qt::DiagCrossPattern};
            // Hatch numbers from 6 on become a solid brush, and hatched stays false so that no
            // background is laid under it.
            object.brush.brush = QBrush(color, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
            object.brush.hatched = hatch < 6;
            break;
        }
        default:
            object.brush.brush = QBrush(color);
            break;
        }
        addObject(object);
    }

    void createPatternBrush(ParamReader& r, bool dib)
    {
        GdiObject object;
        object.kind = GdiObject::Brush;
        // Old-style bitmaps are not decoded: they fill with a neutral grey.
        object.brush.brush = QBrush(QColor(128, 128, 128));
        if (dib) {
            const quint16 style = r.u16();
            const quint16 usage = r.u16();
            if (r.ok() && style != BsPattern) {
                // If the tile cannot be decoded, the grey brush remains. The object is added in
                // either case, so that the slots stay in step.
                const QImage tile = dibToImage(r.current(), r.remaining(), usage, maxBitmapSide,
                                               maxBitmapPixels);
                if (!tile.isNull())
                    object.brush.brush = QBrush(tile);
            }
        }
        addObject(object);
    }

    void createFont(ParamReader& r)
    {
        GdiObject object;
        object.kind = GdiObject::Font;
        FontSpec& f = object.font;
        f.height = r.i16();
        r.i16(); // average width
        f.escapement = r.i16();
        r.i16(); // orientation
        f.weight = r.i16();
        f.italic = r.u8();
        f.underline = r.u8();
        f.strikeOut = r.u8();
        f.charset = r.u8();
        r.skip(4); // precision, quality, pitch and family
        if (!r.ok()) {
            addObject(GdiObject());
            return;
        }
        // The name may be shorter than its 32-byte field, so what is left is taken and cut at the
        // first NUL. Charset 0 decodes it with the default code page.
        const QByteArray face = r.bytes(qMin<qsizetype>(32, r.remaining()));
        const qsizetype nul = face.indexOf('\0');
        f.face = decodeText(nul < 0 ? face : face.left(nul), 0).trimmed();
        addObject(object);
    }

    void selectObject(quint16 index)
    {
        const GdiObject* object = objectAt(index);
        if (!object)
            return;
        switch (object->kind) {
        case GdiObject::Pen: state.pen = object->pen; break;
        case GdiObject::Brush: state.brush = object->brush; break;
        case GdiObject::Font: state.font = object->font; break;
        case GdiObject::Other: break;
        }
    }

    void restoreDc(qint16 which)
    {
        // Negative: that many levels back; positive: that saved instance.
        qsizetype target = which < 0 ? qsizetype(saved.size()) + which : qsizetype(which) - 1;
        if (which == 0 || target < 0 || target >= qsizetype(saved.size()))
            return;
        // With three states saved, -1 gives index 2, the latest, and 1 gives index 0, the first.
        // The restored state and those saved after it leave the stack. The painter still has the
        // old clip, so it is set again.
        state = saved[size_t(target)];
        saved.resize(size_t(target));
        applyClip();
    }

    // DibStretchBlt and DibBitBlt: the source bitmap is present unless the
    // record is exactly the size of the form without it.
    void bltRecord(quint16 function, ParamReader& r, quint32 size)
    {
        const bool stretch = function == Record::DibStretchBlt;
        // Sizes count from after the 6-byte head: 4 for the operation, 8 or 4 for the source, 2
        // reserved and 8 for the destination make 22 or 18.
        const quint32 withoutBitmap = stretch ? 22 : 18;
        const quint32 rop = r.u32();
        double srcW, srcH, srcX, srcY;
        if (stretch) {
            srcH = r.i16();
            srcW = r.i16();
            srcY = r.i16();
            srcX = r.i16();
        } else {
            srcY = r.i16();
            srcX = r.i16();
            srcW = srcH = 0;
        }
        if (size == withoutBitmap)
            r.i16(); // reserved
        double destH = r.i16();
        double destW = r.i16();
        const double destY = r.i16();
        const double destX = r.i16();
        if (!r.ok())
            return;
        if (!stretch) {
            srcW = destW;
            srcH = destH;
        }
        const QRectF dest(destX, destY, destW, destH);
        if (size == withoutBitmap) {
            patternBlt(dest, rop);
            return;
        }
        // Noted before decoding, so that the dry run does not decode bitmaps.
        if (!noteDrawing(dest))
            return;
        const QImage image = dibToImage(r.current(), r.remaining(), 0, maxBitmapSide,
                                        maxBitmapPixels);
        drawImage(dest, image, QRectF(srcX, srcY, std::abs(srcW), std::abs(srcH)), rop);
    }

    void stretchDibRecord(ParamReader& r)
    {
        const quint32 rop = r.u32();
        const quint16 usage = r.u16();
        const double srcH = r.i16();
        const double srcW = r.i16();
        const double srcY = r.i16();
        const double srcX = r.i16();
        const double destH = r.i16();
        const double destW = r.i16();
        const double destY = r.i16();
        const double destX = r.i16();
        if (!r.ok())
            return;
        const QRectF dest(destX, destY, destW, destH);
        if (!noteDrawing(dest))
            return;
        bool bottomUp = false;
        const QImage image = dibToImage(r.current(), r.remaining(), usage, maxBitmapSide,
                                        maxBitmapPixels, &bottomUp);
        if (image.isNull())
            return;
        // The source rectangle of a bottom-up bitmap counts from its bottom.
        const double top = bottomUp ? image.height() - srcY - std::abs(srcH) : srcY;
        // The decoded image has its top row first: of 100 rows, 30 that begin 10 above the bottom
        // start at 100 - 10 - 30 = 60.
        drawImage(dest, image, QRectF(srcX, top, std::abs(srcW), std::abs(srcH)), rop);
    }

    void playRecord(quint16 function, ParamReader& r, quint32 size)
    {
        // State records read their parameters first and change the state only if the reader is
        // still good, so a truncated record leaves the old value.
        switch (function) {
        // -- state
        case Record::SaveDc:
            if (saved.size() < MaxSavedStates)
                saved.push_back(state);
            break;
        case Record::RestoreDc: {
            const qint16 which = r.i16();
            if (r.ok())
                restoreDc(which);
            break;
        }
        case Record::SetBkColor: {
            const quint32 c = r.colorRef();
            if (r.ok())
                state.bkColor = colorFromRef(c);
            break;
        }
        case Record::SetBkMode: {
            const quint16 mode = r.u16();
            if (r.ok())
                state.opaqueBk = mode != BkTransparent;
            break;
        }
        case Record::SetTextColor: {
            const quint32 c = r.colorRef();
            if (r.ok())
                state.textColor = colorFromRef(c);
            break;
        }
        case Record::SetTextAlign: {
            const quint16 align = r.u16();
            if (r.ok())
                state.textAlign = align;
            break;
        }
        case Record::SetPolyFillMode: {
            const quint16 mode = r.u16();
            if (r.ok())
                state.fillRule = mode == PolyFillWinding ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        }
        case Record::SetWindowOrg: {
            const QPointF p = readPoint(r);
            if (r.ok())
                state.windowOrigin = p;
            break;
        }
        case Record::SetWindowExt: {
            const QPointF p = readPoint(r);
            // A zero extent would be divided by in the mapping, so it is ignored and the old one
            // stays. The flag lets the dry run tell a window that was set from the initial 1 by 1.
            if (r.ok() && p.x() != 0 && p.y() != 0) {
                state.windowExtent = p;
                state.windowExtentSet = true;
            }
            break;
        }
        case Record::SetViewportOrg: {
            const QPointF p = readPoint(r);
            if (r.ok())
                state.viewportOrigin = p;
            break;
        }
        case Record::SetViewportExt: {
            const QPointF p = readPoint(r);
            if (r.ok() && p.x() != 0 && p.y() != 0) {
                state.viewportExtent = p;
                state.viewportExtentSet = true;
            }
            break;
        }
        case Record::OffsetWindowOrg: {
            const QPointF p = readPoint(r);
            if (r.ok())
                state.windowOrigin += p;
            break;
        }
        case Record::OffsetViewportOrg: {
            const QPointF p = readPoint(r);
            if (r.ok())
                state.viewportOrigin += p;
            break;
        }
        case Record::ScaleWindowExt:
        case Record::ScaleViewportExt: {
            const double yDenom = r.i16();
            const double yNum = r.i16();
            const double xDenom = r.i16();
            const double xNum = r.i16();
            // Parameters come with y before x and the denominator before the numerator: an extent
            // of 100 scaled by 1 over 2 becomes 100 * 1 / 2 = 50. A zero numerator would make the
            // extent zero, so it is refused like a zero denominator.
            if (!r.ok() || xDenom == 0 || yDenom == 0 || xNum == 0 || yNum == 0)
                break;
            QPointF& ext = function == Record::ScaleWindowExt ? state.windowExtent
                                                              : state.viewportExtent;
            ext = QPointF(ext.x() * xNum / xDenom, ext.y() * yNum / yDenom);
            break;
        }
        case Record::IntersectClipRect:
        case Record::ExcludeClipRect: {
            const QRectF rect = readRect(r);
            if (r.ok())
                clipToRect(rect, function == Record::ExcludeClipRect);
            break;
        }

        // -- objects
        case Record::CreatePenIndirect: createPen(r); break;
        case Record::CreateBrushIndirect: createBrush(r); break;
        case Record::CreateFontIndirect: createFont(r); break;
        case Record::CreatePatternBrush: createPatternBrush(r, false); break;
        case Record::DibCreatePatternBrush: createPatternBrush(r, true); break;
        case Record::CreatePalette:
        case Record::CreateRegion:
            addObject(GdiObject());
            break;
        case Record::SelectObject: {
            const quint16 index = r.u16();
            if (r.ok())
                selectObject(index);
            break;
        }
        case Record::DeleteObject: {
            const quint16 index = r.u16();
            if (r.ok())
                deleteObject(index);
            break;
        }

        // -- lines and shapes
        case Record::MoveTo: {
            const QPointF p = readPoint(r);
            if (r.ok())
                state.position = p;
            break;
        }
        case Record::LineTo: {
            const QPointF p = readPoint(r);
            if (!r.ok())
                break;
            QPainterPath path(state.position);
            path.lineTo(p);
            state.position = p;
            drawPath(path, false);
            break;
        }
        case Record::Polyline:
        case Record::Polygon: {
            const quint16 count = r.u16();
            const QPolygonF points = readPoints(r, count);
            if (!r.ok() || points.isEmpty())
                break;
            QPainterPath path;
            path.addPolygon(points);
            if (function == Record::Polygon)
                path.closeSubpath();
            drawPath(path, function == Record::Polygon);
            break;
        }
        case Record::PolyPolygon: {
            const quint16 polygons = r.u16();
            std::vector<quint16> counts;
            counts.reserve(polygons);
            qint64 total = 0;
            for (int i = 0; i < polygons && r.ok(); ++i) {
                counts.push_back(r.u16());
                total += counts.back();
            }
            // The counts are added up first and compared with the data left, 4 bytes a point, so
            // nothing is drawn when one of the polygons is cut short.
            if (!r.ok() || total * 4 > r.remaining())
                break;
            QPainterPath path;
            for (quint16 count : counts) {
                const QPolygonF points = readPoints(r, count);
                if (points.isEmpty())
                    continue;
                // The polygons go into one path, so that the fill rule works across them and an
                // inner polygon can leave a hole.
                path.addPolygon(points);
                path.closeSubpath();
            }
            if (r.ok() && !path.isEmpty())
                drawPath(path, true);
            break;
        }
        case Record::Rectangle: {
            const QRectF rect = readRect(r);
            if (!r.ok())
                break;
            QPainterPath path;
            path.addRect(rect);
            drawPath(path, true);
            break;
        }
        case Record::RoundRect: {
            const double h = r.i16();
            const double w = r.i16();
            const QRectF rect = readRect(r);
            if (!r.ok())
                break;
            QPainterPath path;
            // The record gives the full width and height of the corner ellipse, while Qt takes
            // radii.
            path.addRoundedRect(rect, std::abs(w) / 2, std::abs(h) / 2);
            drawPath(path, true);
            break;
        }
        case Record::Ellipse: {
            const QRectF rect = readRect(r);
            if (!r.ok())
                break;
            QPainterPath path;
            path.addEllipse(rect);
            drawPath(path, true);
            break;
        }
        case Record::Arc:
        case Record::Chord:
        case Record::Pie:
            arcRecord(function, r);
            break;

        // -- text
        case Record::TextOut: textOutRecord(r); break;
        case Record::ExtTextOut: extTextOutRecord(r); break;

        // -- bitmaps
        case Record::StretchDib: stretchDibRecord(r); break;
        case Record::DibBitBlt:
        case Record::DibStretchBlt:
            bltRecord(function, r, size);
            break;
        case Record::PatBlt: {
            const quint32 rop = r.u32();
            const double h = r.i16();
            const double w = r.i16();
            const double y = r.i16();
            const double x = r.i16();
            if (r.ok())
                patternBlt(QRectF(x, y, w, h), rop);
            break;
        }

        // Palettes have no effect on a true-colour target; everything else
        // is skipped.
        default:
            break;
        }
    }
};

WmfPlayer::WmfPlayer(const QByteArray& data, const std::vector<RecordRef>& records,
                     int objectCount, int maxBitmapSide, qint64 maxBitmapPixels)
    : d(std::make_unique<Private>(data, records, objectCount, maxBitmapSide, maxBitmapPixels))
{}

WmfPlayer::~WmfPlayer() = default;

WmfPlayer::Scan WmfPlayer::scan()
{
    // Runs with identity transforms from a 1 by 1 window and viewport, so the results are in the
    // units the records themselves use.
    d->painter = nullptr;
    d->base = QTransform();
    d->frameToTarget = QTransform();
    d->reset(QPointF(0, 0), QSizeF(1, 1));
    d->play();
    return d->scanResult;
}

// Leaves the painter's transform and clip changed, so the caller saves and restores around it.
// clip is in the painter's current coordinates, the same that frameToTarget leads to, and is
// stored after reset(), which would clear it.
void WmfPlayer::paint(QPainter* painter, const QPointF& initialOrigin, const QSizeF& initialExtent,
                      const QTransform& frameToTarget, const QPainterPath& clip)
{
    d->painter = painter;
    d->base = painter->worldTransform();
    d->frameToTarget = frameToTarget;
    d->reset(initialOrigin, initialExtent);
    d->state.clip = clip;
    d->applyClip();
    d->play();
    d->painter = nullptr;
}

} // namespace Orbel::Wmf
