/*
 * Finds where a segment P-Q meets another segment, a polygon, a rectangle, a circle or an ellipse,
 * and which point of a segment lies nearest to a given one. The straight cases rest on parameters,
 * which solves for the positions along both lines; segmentCrossing adds the range test, and the
 * polygon and rectangle run it edge by edge. The round shapes reduce to a quadratic in t that
 * quadraticCrossing solves. Nothing is kept between calls, and out pointers may be null.
 */
#include "core/uiutil/geometry.h"

#include "core/uiutil/vec2d.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <cmath>
#include <limits>

namespace Orbel::UIUtil {

namespace {

// Crossings just beyond either end point still count.
constexpr double MinParameter = -0.01;
// The margin is a share of the segment's length: 1 unit at each end of a 100-unit segment.
constexpr double MaxParameter = 1.01;
// Absolute, in canvas units.
constexpr double ResidualTolerance = 2.0;

bool onSegment(double parameter)
{
    return parameter >= MinParameter && parameter <= MaxParameter;
}

struct Point
{
    double x;
    double y;
};

// Solves P + t*(Q - P) = A + s*(B - A) for s first, then t. For P (0,0), Q (4,4), A (0,4), B
// (4,0): k = 1, s = 4 / 8 = 0.5, t = (4 - 2) / 4 = 0.5, so the lines meet at (2,2). t and s may
// already be written when the answer is false, so callers pass locals.
bool parameters(Point p, Point q, Point a, Point b, double& t, double& s)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    if ((dx == 0.0 && dy == 0.0) || (ex == 0.0 && ey == 0.0))
        return false;

    // A vertical P-Q has no slope, so x alone gives s. If A-B is vertical too, s comes from y, t
    // comes out 0, and the residual test decides whether the lines are close enough in x.
    if (dx == 0.0) {
        s = ex != 0.0 ? (p.x - a.x) / ex : (p.y - a.y) / ey;
        t = (a.y + s * ey - p.y) / dy;
    } else if (dy == 0.0) {
        s = (p.y - a.y) / ey;
        t = (a.x + s * ex - p.x) / dx;
    } else {
        const double k = dy / dx;
        s = (a.y - p.y - (a.x - p.x) * k) / (k * ex - ey);
        t = (a.y + s * ey - p.y) / dy;
    }

    // Parallel lines end up here with an infinite or undefined parameter,
    // whose residual is not a number and fails the test as well.
    if (std::isnan(s) || std::isnan(t))
        return false;
    return std::abs(p.x + t * dx - a.x - s * ex) <= ResidualTolerance
        && std::abs(p.y + t * dy - a.y - s * ey) <= ResidualTolerance;
}

Point toPoint(const QPointF& p)
{
    return { p.x(), p.y() };
}

// The crossing of two segments, as intersectSegments answers it.
bool segmentCrossing(const QPointF& p, const QPointF& q, const QPointF& a, const QPointF& b,
                     QPointF& crossing)
{
    double t = 0.0;
    double s = 0.0;
    if (!parameters(toPoint(p), toPoint(q), toPoint(a), toPoint(b), t, s))
        return false;
    if (!onSegment(s) || !onSegment(t))
        return false;
    // With s between -0.01 and 1.01, the point may lie slightly past A or B.
    crossing = a + s * (b - a);
    return true;
}

// Steps shared by the circle and the ellipse: the first root within the
// segment, else the second.
bool quadraticCrossing(const QPointF& p, const QPointF& d, double f, double e, double disc,
                       QPointF* point)
{
    if (disc < 0.0)
        return false;
    const double root = std::sqrt(disc);
    // e is positive because both callers turn away a zero-length segment, so t1 is the smaller
    // root. When it falls before the segment, as for a start well inside the shape, t2 is the way
    // out.
    const double t1 = (-f - root) / e;
    const double t2 = (root - f) / e;
    const double t = onSegment(t1) ? t1 : t2;
    if (!onSegment(t))
        return false;
    if (point)
        *point = p + t * d;
    return true;
}

} // namespace

double pointDistance(const QPointF& p, const QPointF& q)
{
    const double dx = p.x() - q.x();
    const double dy = p.y() - q.y();
    return std::sqrt(dx * dx + dy * dy);
}

bool lineIntersectionParameters(const QPointF& p, const QPointF& q, const QPointF& a,
                                const QPointF& b, double* t, double* s)
{
    double tt = 0.0;
    double ss = 0.0;
    if (!parameters(toPoint(p), toPoint(q), toPoint(a), toPoint(b), tt, ss))
        return false;
    if (t)
        *t = tt;
    if (s)
        *s = ss;
    return true;
}

bool lineIntersectionParameters(const Vec2D& p, const Vec2D& q, const Vec2D& a, const Vec2D& b,
                                double* t, double* s)
{
    double tt = 0.0;
    double ss = 0.0;
    if (!parameters({ p.x, p.y }, { q.x, q.y }, { a.x, a.y }, { b.x, b.y }, tt, ss))
        return false;
    if (t)
        *t = tt;
    if (s)
        *s = ss;
    return true;
}

bool intersectSegments(const QPointF& p, const QPointF& q, const QPointF& a, const QPointF& b,
                       QPointF* point)
{
    QPointF crossing;
    if (!segmentCrossing(p, q, a, b, crossing))
        return false;
    if (point)
        *point = crossing;
    return true;
}

bool intersectSegmentPolygon(const QPolygonF& polygon, const QPointF& p, const QPointF& q,
                             QPointF* point)
{
    const qsizetype n = polygon.size();
    if (n < 2)
        return false;

    bool found = false;
    double nearest = std::numeric_limits<double>::infinity();
    QPointF best;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = polygon.at(i);
        // The last vertex joins back to the first. A polygon that already repeats its first point
        // gives a zero-length edge here, which parameters turns down.
        const QPointF& b = polygon.at(i + 1 < n ? i + 1 : 0);
        QPointF crossing;
        if (!segmentCrossing(p, q, a, b, crossing))
            continue;
        const QPointF offset = crossing - p;
        const double distance = offset.x() * offset.x() + offset.y() * offset.y();
        if (!found || distance < nearest) {
            nearest = distance;
            best = crossing;
        }
        found = true;
    }
    if (found && point)
        *point = best;
    return found;
}

bool intersectSegmentRect(const QRectF& rect, const QPointF& p, const QPointF& q, QPointF* point)
{
    const QPointF topLeft = rect.topLeft();
    const QPointF topRight = rect.topRight();
    const QPointF bottomLeft = rect.bottomLeft();
    const QPointF bottomRight = rect.bottomRight();
    // The first side that crosses wins, in this fixed order.
    const QPointF sides[4][2] = {
        { topLeft, bottomLeft },
        { topLeft, topRight },
        { bottomRight, bottomLeft },
        { bottomRight, topRight },
    };
    // For the square from (0,0) to (10,10), a segment from (15,5) to (-5,5) reports (0,5) on the
    // left side, although it passes (10,5) first.
    for (const auto& side : sides) {
        QPointF crossing;
        if (segmentCrossing(p, q, side[0], side[1], crossing)) {
            if (point)
                *point = crossing;
            return true;
        }
    }
    return false;
}

bool intersectSegmentCircle(const QPointF& center, double diameter, const QPointF& p,
                            const QPointF& q, QPointF* point)
{
    const QPointF d = q - p;
    if (diameter == 0.0 || (d.x() == 0.0 && d.y() == 0.0))
        return false;
    const double r = diameter * 0.5;
    const double px = p.x() - center.x();
    const double py = p.y() - center.y();
    const double f = py * d.y() + px * d.x();
    const double e = d.y() * d.y() + d.x() * d.x();
    // P + t*d put into the circle's equation gives e*t*t + 2*f*t + (px*px + py*py - r*r) = 0; disc
    // is a quarter of its discriminant. For diameter 10 around (0,0), P (-10,0), Q (10,0): f =
    // -200, e = 400, disc = 10000, t1 = 0.25, point (-5,0).
    const double disc = f * f - (py * py + px * px - r * r) * e;
    return quadraticCrossing(p, d, f, e, disc, point);
}

bool intersectSegmentEllipse(const QPointF& center, double height, double width,
                             const QPointF& p, const QPointF& q, QPointF* point)
{
    const QPointF d = q - p;
    if (height == 0.0 || width == 0.0 || (d.x() == 0.0 && d.y() == 0.0))
        return false;
    // The squared height weighs x and the squared width weighs y. With height 4 and width 10, the
    // outline point (5,0) gives 16 * 25 = 400, which equals b * a * 0.25.
    const double a = height * height;
    const double b = width * width;
    const double px = p.x() - center.x();
    const double py = p.y() - center.y();
    const double f = a * d.x() * px + b * d.y() * py;
    const double e = a * d.x() * d.x() + b * d.y() * d.y();
    const double disc = f * f - (a * px * px + b * py * py - b * a * 0.25) * e;
    return quadraticCrossing(p, d, f, e, disc, point);
}

bool nearestPointOnSegment(const Vec2D& x, const Vec2D& a, const Vec2D& b, Vec2D* point)
{
    // X moved along the segment's normal: the foot of the perpendicular is
    // where that line meets the segment's line.
    const Vec2D y(x.x - (b.y - a.y), x.y + (b.x - a.x));
    double t = 0.0;
    double s = 0.0;
    // When A equals B, Y equals X and the zero-length segment makes this fail. For X (3,4), A
    // (0,0), B (10,0): Y is (3,14), s = 0.3 and the foot is (3,0).
    if (!lineIntersectionParameters(x, y, a, b, &t, &s))
        return false;
    if (point) {
        if (s <= 0.0)
            *point = a;
        else if (s >= 1.0)
            *point = b;
        else
            *point = Vec2D(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y));
    }
    return true;
}

} // namespace Orbel::UIUtil
