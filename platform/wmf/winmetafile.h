#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <vector>

class QIODevice;
class QPaintDevice;
class QPainter;

namespace Orbel::Wmf {

struct RecordRef;

// A Windows metafile (WMF) read into memory and painted with QPainter by
// replaying its records: the placeable (Aldus) header and the standard header,
// window and viewport origin and extent, the object table (pens, brushes,
// fonts; palettes and regions take a slot and do nothing), lines, polylines,
// polygons, poly-polygons, rectangles, rounded rectangles, ellipses, arcs,
// chords, pies, clip rectangles, TextOut and ExtTextOut with text colour,
// background mode and alignment, SaveDC/RestoreDC, and device-independent
// bitmaps (StretchDIBits, DibStretchBlt, DibBitBlt; without a bitmap, and
// PatBlt, they fill with the brush). Records it does not know are skipped.
//
// The data is untrusted: load() checks the headers and that every record lies
// inside the data, and refuses files over MaxDataSize bytes or with more than
// MaxRecordCount records. Parameters that do not fit their record, object
// indices outside the table and bitmaps larger than MaxBitmapSide a side or
// MaxBitmapPixels in all make that one record do nothing.
//
// Size: bbox() is given in units of 1/UnitsPerInch inch, so that its width and
// height divided by 72 / 2.54 are the picture's size in points, which is its
// size in pixels at 72 dots per inch. A placeable file's size comes from its
// bounding box and units per inch. A file without that header is taken to use
// 1440 units per inch (twips, the usual unit of such metafiles); its frame is
// its window as set before the first drawing record, or the bounds of what it
// draws when it sets no window extent. When it sets a viewport extent as well,
// the viewport is the frame, in device units: one pixel (a point) each. A
// window that a placeable file sets is stretched over its bounding box.
//
// Objects are plain values (the bytes are implicitly shared). A loaded object
// can be painted from any thread, onto a QImage there.
class WinMetaFile
{
public:
    // bbox() units per inch: 72 points per inch times 72 / 2.54.
    static constexpr double UnitsPerInch = 72.0 * 72.0 / 2.54;
    static constexpr qint64 MaxDataSize = 64 * 1024 * 1024;
    static constexpr int MaxRecordCount = 2000000;
    static constexpr int MaxBitmapSide = 16384;
    static constexpr qint64 MaxBitmapPixels = 32 * 1024 * 1024;

    WinMetaFile();
    WinMetaFile(const WinMetaFile&);
    WinMetaFile& operator=(const WinMetaFile&);
    ~WinMetaFile();

    // Reads the device from its current position to its end (opening it
    // read-only when it is not open) and loads the bytes. False, and the
    // object is empty, when the bytes are not a metafile that can be shown:
    // bad header, a record running past the end of the data, a file cut
    // short, too large, with no frame to draw in, or with a frame whose box
    // in bbox() units would not fit in an int (a tiny unit per inch and a
    // far extent).
    bool load(QIODevice* device);
    bool load(const QByteArray& data);

    // True after a successful load().
    bool isValid() const;
    // True when the file starts with the placeable header.
    bool isPlaceable() const;

    // The picture's frame in 1/UnitsPerInch inch (see above); empty when
    // nothing is loaded.
    QRect bbox() const;

    // Paints onto a paint device. With absolute false the picture is
    // stretched over the whole device; with absolute true it is drawn at its
    // natural size (bbox() / (72 / 2.54) pixels) from the device's top left.
    // False when nothing is loaded or no painter can be opened on the device.
    bool paint(QPaintDevice* target, bool absolute = false) const;

    // Paints into a rectangle of an active painter, in the painter's current
    // coordinates. The painter's state is restored afterwards and nothing is
    // drawn outside the rectangle.
    bool paint(QPainter* painter, const QRectF& target) const;

private:
    QByteArray m_data;
    std::vector<RecordRef> m_records;
    int m_objectCount = 0;
    bool m_placeable = false;
    bool m_valid = false;
    double m_unitsPerInch = 1440.0;
    // The frame in the playback space (may have a negative extent: a flipped
    // window), and the window the playback starts with.
    QPointF m_frameOrigin;
    QSizeF m_frameSize;
    QPointF m_initialOrigin;
    QSizeF m_initialExtent;
};

} // namespace Orbel::Wmf
