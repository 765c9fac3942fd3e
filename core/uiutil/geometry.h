#pragma once

class QPointF;
class QPolygonF;
class QRectF;

namespace Orbel::UIUtil {

class Vec2D;

// Plane geometry of link ends and shape outlines. P and Q are the moving
// segment, A and B the other one. A line parameter counts as on its segment
// within [-0.01, 1.01], and a crossing is accepted only when the two lines'
// points differ by at most 2.0 in x and in y (canvas units). Out points are
// written only when the answer is true.

double pointDistance(const QPointF& p, const QPointF& q);

// Where the lines through P-Q and A-B meet: t along P to Q, s along A to B,
// without a range test. False for a zero-length segment, parallel lines and
// collinear non-vertical lines. Two vertical segments within 2.0 of each
// other in x meet at (A.x, P.y) with t = 0.
bool lineIntersectionParameters(const QPointF& p, const QPointF& q, const QPointF& a,
                                const QPointF& b, double* t, double* s);
bool lineIntersectionParameters(const Vec2D& p, const Vec2D& q, const Vec2D& a, const Vec2D& b,
                                double* t, double* s);

// True when the segments cross; the point is A + s*(B - A).
bool intersectSegments(const QPointF& p, const QPointF& q, const QPointF& a, const QPointF& b,
                       QPointF* point);

// The crossing nearest to P of the segment with the closed polygon; at a tie
// the earlier edge wins.
bool intersectSegmentPolygon(const QPolygonF& polygon, const QPointF& p, const QPointF& q,
                             QPointF* point);

// The crossing with the first side that the segment crosses, tried in the
// order left, top, bottom, right (not the nearest crossing).
bool intersectSegmentRect(const QRectF& rect, const QPointF& p, const QPointF& q, QPointF* point);

// The crossing nearest to P within the segment; a segment that starts inside
// gives its exit point.
bool intersectSegmentCircle(const QPointF& center, double diameter, const QPointF& p,
                            const QPointF& q, QPointF* point);

// The same for the axis-aligned ellipse: the vertical diameter comes first.
bool intersectSegmentEllipse(const QPointF& center, double height, double width,
                             const QPointF& p, const QPointF& q, QPointF* point);

// The point of the segment A-B nearest to X; false when A equals B.
bool nearestPointOnSegment(const Vec2D& x, const Vec2D& a, const Vec2D& b, Vec2D* point);

} // namespace Orbel::UIUtil
