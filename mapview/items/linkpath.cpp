#include "mapview/items/linkpath.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace {

// Nine halvings give at most 512 pieces per cubic: a link's line mostly
// fits in here.
using FlatLine = QVarLengthArray<QPointF, 1024>;

// The flattening of QPainterPath::toFillPolygon, point for point: halve the
// curve until it is flat within half a unit of its length or nine halvings
// deep, and add the end of each flat piece. Done here, the line is gathered
// on the stack and written once, without the path, the polygon list and the
// growing polygons Qt makes on the way.
void flattenCubic(FlatLine& line, const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4)
{
    struct Cubic
    {
        double x1, y1, x2, y2, x3, y3, x4, y4;
    };
    constexpr double threshold = 0.5;
    Cubic pieces[10];
    int levels[10];
    pieces[0] = { p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y() };
    levels[0] = 9;
    int top = 0;
    while (top >= 0) {
        const Cubic& b = pieces[top];
        const double y4y1 = b.y4 - b.y1;
        const double x4x1 = b.x4 - b.x1;
        double l = std::abs(x4x1) + std::abs(y4y1);
        double d;
        if (l > 1.0) {
            d = std::abs(x4x1 * (b.y1 - b.y2) - y4y1 * (b.x1 - b.x2))
                + std::abs(x4x1 * (b.y1 - b.y3) - y4y1 * (b.x1 - b.x3));
        } else {
            d = std::abs(b.x1 - b.x2) + std::abs(b.y1 - b.y2) + std::abs(b.x1 - b.x3) + std::abs(b.y1 - b.y3);
            l = 1.0;
        }
        if (d < threshold * l || levels[top] == 0) {
            line.append(QPointF(b.x4, b.y4));
            --top;
            continue;
        }
        // The first half goes above the second, which takes this place.
        // Written out for x and y: a loop over the two costs more here.
        const Cubic s = b;
        Cubic& first = pieces[top + 1];
        Cubic& second = pieces[top];
        const double cx = (s.x2 + s.x3) * 0.5;
        first.x1 = s.x1;
        first.x2 = (s.x1 + s.x2) * 0.5;
        second.x3 = (s.x3 + s.x4) * 0.5;
        first.x3 = (first.x2 + cx) * 0.5;
        second.x2 = (second.x3 + cx) * 0.5;
        first.x4 = second.x1 = (first.x3 + second.x2) * 0.5;
        const double cy = (s.y2 + s.y3) * 0.5;
        first.y1 = s.y1;
        first.y2 = (s.y1 + s.y2) * 0.5;
        second.y3 = (s.y3 + s.y4) * 0.5;
        first.y3 = (first.y2 + cy) * 0.5;
        second.y2 = (second.y3 + cy) * 0.5;
        first.y4 = second.y1 = (first.y3 + second.y2) * 0.5;
        levels[top + 1] = --levels[top];
        ++top;
    }
}

} // namespace

double LinkPath::manhattan(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y());
}

double LinkPath::manhattanLength(const QPolygonF& line)
{
    double length = 0.0;
    for (qsizetype i = 1; i < line.size(); ++i)
        length += manhattan(line.at(i - 1), line.at(i));
    return length;
}

bool LinkPath::isFinite(const QPointF& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

bool LinkPath::segmentMeetsRect(const QPointF& a, const QPointF& b, const QRectF& rect)
{
    QPointF from = a;
    QPointF to = b;
    return clipSegment(from, to, rect);
}

bool LinkPath::clipSegment(QPointF& a, QPointF& b, const QRectF& rect)
{
    const double left = rect.left();
    const double right = rect.right();
    const double top = rect.top();
    const double bottom = rect.bottom();
    // Both ends on the far side of one edge: the common case, and cheap.
    if ((a.x() < left && b.x() < left) || (a.x() > right && b.x() > right) || (a.y() < top && b.y() < top)
        || (a.y() > bottom && b.y() > bottom))
        return false;
    // The part of the segment inside each edge's half-plane, as a range of
    // the parameter t from a (0) to b (1).
    double t0 = 0.0;
    double t1 = 1.0;
    const auto keep = [&t0, &t1](double p, double q) {
        if (p == 0.0)
            return q >= 0.0;
        const double t = q / p;
        if (p < 0.0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    if (!(keep(-dx, a.x() - left) && keep(dx, right - a.x()) && keep(-dy, a.y() - top) && keep(dy, bottom - a.y())))
        return false;
    const QPointF from = a;
    if (t0 > 0.0)
        a = QPointF(from.x() + t0 * dx, from.y() + t0 * dy);
    if (t1 < 1.0)
        b = QPointF(from.x() + t1 * dx, from.y() + t1 * dy);
    return true;
}

bool LinkPath::lineMeetsRect(const QPolygonF& line, const QRectF& rect)
{
    if (line.size() == 1)
        return segmentMeetsRect(line.first(), line.first(), rect);
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (segmentMeetsRect(line.at(i - 1), line.at(i), rect))
            return true;
    }
    return false;
}

namespace {

// Makes room for count entries in list, whose old entries are written over:
// a list nobody else holds keeps its block when that is large enough, so
// that a link restyled back and forth allocates its line and widths once.
// No entries is the null list, as made afresh: Qt compares an empty list
// with a block against a null one through memcmp on a null pointer.
template <typename List>
void makeRoom(List& list, qsizetype count)
{
    if (count == 0)
        list = List();
    else if (list.isDetached() && list.capacity() >= count)
        list.resize(count);
    else
        list = List(count);
}

} // namespace

QPolygonF LinkPath::curveLine(const QPolygonF& controls, bool organic, QRectF* bounds)
{
    if (controls.size() < 3) {
        if (bounds)
            *bounds = controls.boundingRect();
        return controls;
    }
    QPolygonF line;
    curveLine(controls.constData(), controls.size(), organic, line, bounds);
    return line;
}

void LinkPath::curveLine(const QPointF* controls, qsizetype count, bool organic, QPolygonF& line, QRectF* bounds)
{
    if (count < 3) {
        makeRoom(line, count);
        std::copy(controls, controls + count, line.begin());
        if (bounds)
            *bounds = line.boundingRect();
        return;
    }
    // On the stack for the points of any link drawn by hand.
    QVarLengthArray<QPointF, 32> points;
    if (organic) {
        points.reserve(count + count / 2);
        for (qsizetype i = 0; i < count; ++i) {
            points.append(controls[i]);
            if (i + 2 < count && points.size() % 3 == 0)
                points.append((controls[i] + controls[i + 1]) * 0.5);
        }
    } else {
        points.append(controls, count);
    }
    // Whole cubic segments: the last segment is cut into equal steps.
    const qsizetype rest = (points.size() - 1) % 3;
    if (rest != 0) {
        const qsizetype k = 4 - rest;
        const QPointF before = points.at(points.size() - 2);
        const QPointF step = (points.last() - before) / double(k);
        points.last() = before + step;
        for (qsizetype j = 2; j <= k; ++j)
            points.append(before + step * double(j));
    }
    FlatLine flat;
    flat.append(points.first());
    for (qsizetype i = 2; i - 1 < points.size() && i + 1 < points.size(); i += 3) {
        const QPointF start = flat.last();
        const QPointF c1 = points.at(i - 1);
        const QPointF c2 = points.at(i);
        const QPointF end = points.at(i + 1);
        // A painter path drops a curve whose points all (nearly) coincide.
        if (start == c1 && c1 == c2 && c2 == end)
            continue;
        flattenCubic(flat, start, c1, c2, end);
    }
    // As a painter path's fill polygon without its closing point: a single
    // point is no line, and a line back at its start (to within QPointF's
    // fuzz) loses its last point.
    qsizetype kept = flat.size();
    if (kept < 2) {
        if (bounds)
            *bounds = QRectF(0, 0, 0, 0);
        line = QPolygonF();
        return;
    }
    if (flat.first() == flat.last())
        --kept;
    makeRoom(line, kept);
    if (!bounds) {
        std::copy(flat.cbegin(), flat.cbegin() + kept, line.begin());
        return;
    }
    // Written out with the bounds, compared as QPolygonF::boundingRect
    // compares: a point below the least x is not also asked against the
    // greatest, and a coordinate that is no number changes nothing.
    const QPointF* in = flat.cbegin();
    QPointF* out = line.data();
    double minX = in->x();
    double maxX = minX;
    double minY = in->y();
    double maxY = minY;
    *out++ = *in++;
    for (qsizetype i = 1; i < kept; ++i, ++in) {
        const double x = in->x();
        const double y = in->y();
        if (x < minX)
            minX = x;
        else if (x > maxX)
            maxX = x;
        if (y < minY)
            minY = y;
        else if (y > maxY)
            maxY = y;
        *out++ = *in;
    }
    *bounds = QRectF(minX, minY, maxX - minX, maxY - minY);
}

QList<double> LinkPath::vertexWidths(const QPolygonF& line, double start, double end)
{
    QList<double> widths;
    vertexWidths(line, start, end, widths);
    return widths;
}

void LinkPath::vertexWidths(const QPolygonF& line, double start, double end, QList<double>& widths)
{
    const qsizetype n = line.size();
    makeRoom(widths, n);
    if (n == 0)
        return;
    const double ratio = start != 0.0 ? end / start : 1.0;
    // A band of one width: every factor below is 1, and every width the
    // start (or, not finite, the start all the same).
    if (ratio == 1.0) {
        std::fill(widths.begin(), widths.end(), start);
        return;
    }
    double* out = widths.data();
    const double total = manhattanLength(line);
    double walked = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0)
            walked += manhattan(line.at(i - 1), line.at(i));
        double along = 0.0;
        if (total > 0.0)
            along = walked / total;
        else if (n > 1)
            along = double(i) / double(n - 1);
        // The ends, and a band of one width, need no power: it would give
        // 1 and the ratio itself there.
        const double factor = (along == 0.0 || ratio == 1.0) ? 1.0 : along == 1.0 ? ratio : std::pow(ratio, along);
        const double width = start * factor;
        out[i] = std::isfinite(width) ? width : start;
    }
}

QPainterPath LinkPath::dashHoles(const QPolygonF& line, int a, Qt::PenStyle style)
{
    QPainterPath holes;
    QList<int> pattern;
    switch (style) {
    case Qt::DashLine:
        pattern = { 12 };
        break;
    case Qt::DotLine:
        pattern = { 6 };
        break;
    case Qt::DashDotLine:
        pattern = { 12, 6 };
        break;
    case Qt::DashDotDotLine:
        pattern = { 12, 6, 6 };
        break;
    default:
        return holes;
    }
    // Without a width there is no step to walk by.
    if (a < 1 || line.size() < 2)
        return holes;
    const double total = manhattanLength(line);
    if (!(total > 0.0) || !std::isfinite(total))
        return holes;
    const qsizetype n = line.size();
    double t = 0.0;
    for (int k = 0; total > t && k < MaxDashHoles; ++k) {
        t += double(a) * pattern.at(k % pattern.size());
        // The segment that holds the point at Manhattan distance t: the
        // walk passes over segments without length.
        double walked = 0.0;
        qsizetype i = 0;
        double segment = 0.0;
        while (i < n - 1 && t > walked) {
            segment = manhattan(line.at(i), line.at(i + 1));
            walked += segment;
            ++i;
        }
        if (i == 0 || !(segment > 0.0))
            continue;
        const QPointF p = line.at(i);
        const QPointF q = line.at(i - 1);
        const double h = (walked - t) / segment;
        const QPointF centre = p * (1.0 - h) + q * h;
        const QPointF d = p - q;
        const double length = std::hypot(d.x(), d.y());
        if (!(length > 0.0))
            continue;
        const QPointF v = d * (double(a) / length);
        const QPointF w(v.y(), -v.x());
        QPolygonF square;
        square << centre + v + w << centre + v - w << centre - v - w << centre - v + w << centre + v + w;
        holes.addPolygon(square);
        holes.closeSubpath();
    }
    return holes;
}

} // namespace Orbel::MMView
