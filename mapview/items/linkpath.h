#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

namespace Orbel::MMView {

// The plain geometry of a link's body, free of items and documents: the
// curve through its control points, its widths along the line and the holes
// of a dash pattern. Lengths along a line are Manhattan lengths (|dx| + |dy|
// per segment). A segment of length 0 adds nothing, and no result holds a
// coordinate that is not a finite number.
class LinkPath
{
public:
    static double manhattan(const QPointF& a, const QPointF& b);
    static double manhattanLength(const QPolygonF& line);
    static bool isFinite(const QPointF& point);

    // Whether the segment from a to b touches the rectangle, edges
    // included; a segment of length 0 is its point.
    static bool segmentMeetsRect(const QPointF& a, const QPointF& b, const QRectF& rect);
    // Cuts the segment from a to b down to its part inside the rectangle;
    // false, with a and b as they were, when no part of it is inside.
    static bool clipSegment(QPointF& a, QPointF& b, const QRectF& rect);
    // Whether any segment of the line touches the rectangle; a single point
    // counts as itself, an empty line touches nothing.
    static bool lineMeetsRect(const QPolygonF& line, const QRectF& rect);

    // The centre line through the control points, flattened: for a spline
    // one cubic segment per three points, for an organic line with a
    // midpoint added after every second point. The last segment is split so
    // that the points fill whole cubic segments. Fewer than three points
    // give the points themselves. With bounds, also the line's
    // QPolygonF::boundingRect(), to the bit, from the same pass.
    static QPolygonF curveLine(const QPolygonF& controls, bool organic, QRectF* bounds = nullptr);
    // The same line through count points at controls, written over line,
    // which keeps its block when nobody else holds it and it is large
    // enough.
    static void curveLine(const QPointF* controls, qsizetype count, bool organic, QPolygonF& line,
                          QRectF* bounds = nullptr);

    // One width per point, falling geometrically from start to end by the
    // Manhattan length walked (by the point index when the line has no
    // length).
    static QList<double> vertexWidths(const QPolygonF& line, double start, double end);
    // The same widths written over widths, as curveLine writes over a line.
    static void vertexWidths(const QPolygonF& line, double start, double end, QList<double>& widths);

    // Squares of side 2a turned with the line, centred on it, spaced by the
    // dash pattern of the pen style times a; at most 1000. No holes for
    // solid lines, other styles, a below 1 or a line without length.
    static QPainterPath dashHoles(const QPolygonF& line, int a, Qt::PenStyle style);

    static constexpr int MaxDashHoles = 1000;
};

} // namespace Orbel::MMView
