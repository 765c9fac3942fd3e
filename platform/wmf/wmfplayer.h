#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <memory>
#include <vector>

class QPainter;
class QPainterPath;

namespace Orbel::Wmf {

struct RecordRef;

// Replays the records of a loaded metafile, either onto a painter or, with no
// painter, only to learn the window and what the drawing covers. Every record
// is read through a bounds-checked reader; a record whose parameters do not
// fit, that names a missing object or an oversized bitmap does nothing.
class WmfPlayer
{
public:
    // What a dry run learns. Coordinates are in the playback space of a
    // context whose window and viewport start as the identity.
    struct Scan
    {
        bool drew = false;
        // Window and viewport as they were at the first drawing record.
        bool windowExtentSet = false;
        bool viewportExtentSet = false;
        QPointF windowOrigin, viewportOrigin;
        QSizeF windowExtent, viewportExtent;
        QRectF bounds;
    };

    WmfPlayer(const QByteArray& data, const std::vector<RecordRef>& records, int objectCount,
              int maxBitmapSide, qint64 maxBitmapPixels);
    ~WmfPlayer();

    Scan scan();

    // Paints with the playback window and viewport starting at the given
    // rectangle, mapped onto the painter's coordinates by frameToTarget, and
    // clipped to clip (in the painter's coordinates).
    void paint(QPainter* painter, const QPointF& initialOrigin, const QSizeF& initialExtent,
               const QTransform& frameToTarget, const QPainterPath& clip);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Orbel::Wmf
