#include "mapview/items/linkpath.h"

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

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

QPolygonF LinkPath::curveLine(const QPolygonF& controls, bool organic)
{
    if (controls.size() < 3)
        return controls;
    QPolygonF points;
    if (organic) {
        const qsizetype n = controls.size();
        points.reserve(n + n / 2);
        for (qsizetype i = 0; i < n; ++i) {
            points.append(controls.at(i));
            if (i + 2 < n && points.size() % 3 == 0)
                points.append((controls.at(i) + controls.at(i + 1)) * 0.5);
        }
    } else {
        points = controls;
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
    QPainterPath path(points.first());
    for (qsizetype i = 2; i - 1 < points.size() && i + 1 < points.size(); i += 3)
        path.cubicTo(points.at(i - 1), points.at(i), points.at(i + 1));
    QPolygonF line = path.toFillPolygon();
    if (!line.isEmpty())
        line.removeLast();
    return line;
}

QList<double> LinkPath::vertexWidths(const QPolygonF& line, double start, double end)
{
    QList<double> widths;
    const qsizetype n = line.size();
    widths.reserve(n);
    if (n == 0)
        return widths;
    const double total = manhattanLength(line);
    const double ratio = start != 0.0 ? end / start : 1.0;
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
        widths.append(std::isfinite(width) ? width : start);
    }
    return widths;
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
