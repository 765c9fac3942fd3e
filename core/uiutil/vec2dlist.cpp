/*
 * Keeps an ordered list of points together with a cached extent and centre. The editing methods
 * only mark the cache stale, and the next call for the extent, the centre or a bounding box
 * recomputes it through updateBounds. Those const calls therefore write to the object and take no
 * lock. A new method that changes m_points must set m_boundsStale as well, or the old bounds will
 * be returned.
 */
#include "core/uiutil/vec2dlist.h"

#include "core/uiutil/valuetext.h"

#include <QLocale>
#include <QPolygon>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <limits>
#include <utility>

namespace Orbel::UIUtil {

namespace {

// Truncation towards zero that stays defined for coordinates read from files:
// NaN gives 0 and values beyond int are clamped.
int truncatedInt(double value)
{
    // NaN has to go first: it fails both range comparisons and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // In range by now; 2.9 gives 2 and -2.9 gives -2.
    return int(value);
}

} // namespace

// A negative count gives an empty list; otherwise the points start at (0, 0).
Vec2DList::Vec2DList(int count)
    : m_points(qMax(count, 0))
{
}

// Only the points are copied; the cached bounds are not taken over from the other list.
Vec2DList::Vec2DList(const Vec2DList& other)
    : m_points(other.m_points)
{
}

Vec2DList::Vec2DList(const QPolygon& polygon)
{
    m_points.reserve(polygon.size());
    for (const QPoint& p : polygon)
        m_points.append(Vec2D(p.x(), p.y()));
}

Vec2DList::Vec2DList(const QPolygonF& polygon)
{
    m_points.reserve(polygon.size());
    for (const QPointF& p : polygon)
        m_points.append(Vec2D(p.x(), p.y()));
}

Vec2DList::Vec2DList(const QString& text)
{
    Vec2DList::fromString(text);
}

Vec2DList::~Vec2DList() = default;

Vec2DList& Vec2DList::operator=(const Vec2DList& other)
{
    if (this != &other) {
        m_points = other.m_points;
        m_boundsStale = true;
    }
    return *this;
}

bool Vec2DList::operator==(const Vec2DList& other) const
{
    if (m_points.size() != other.m_points.size())
        return false;
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        const Vec2D& a = m_points.at(i);
        const Vec2D& b = other.m_points.at(i);
        // The comparison is exact, without a tolerance. A list holding a NaN coordinate is not
        // even equal to itself.
        if (!(a.x == b.x && a.y == b.y))
            return false;
    }
    return true;
}

void Vec2DList::append(const Vec2D& point)
{
    m_points.append(point);
    m_boundsStale = true;
}

void Vec2DList::insert(int index, const Vec2D& point)
{
    // An index equal to the size is valid here and appends; setPointAt and removeAt refuse it.
    if (index < 0 || index > m_points.size())
        return;
    m_points.insert(index, point);
    m_boundsStale = true;
}

void Vec2DList::setPointAt(int index, const Vec2D& point)
{
    if (index < 0 || index >= m_points.size())
        return;
    m_points[index] = point;
    m_boundsStale = true;
}

void Vec2DList::removeAt(int index)
{
    // Callers pass a valid index; an invalid one is ignored rather than
    // corrupting the list.
    if (index < 0 || index >= m_points.size())
        return;
    m_points.removeAt(index);
    m_boundsStale = true;
}

void Vec2DList::clear()
{
    m_points.clear();
    m_boundsStale = true;
}

void Vec2DList::translate(const Vec2D& offset)
{
    for (Vec2D& p : m_points) {
        p.x += offset.x;
        p.y += offset.y;
    }
    m_boundsStale = true;
}

void Vec2DList::scale(double sx, double sy)
{
    for (Vec2D& p : m_points) {
        p.x *= sx;
        p.y *= sy;
    }
    m_boundsStale = true;
}

void Vec2DList::rotate(double degrees)
{
    // The angle is in degrees, unlike the radians of Vec2D::rotate. Turning (1, 0) by 90 gives (0,
    // 1), clockwise on the screen.
    QTransform t;
    t.rotate(degrees);
    for (Vec2D& p : m_points) {
        const double nx = p.x * t.m11() + p.y * t.m21();
        const double ny = p.x * t.m12() + p.y * t.m22();
        p.x = nx;
        p.y = ny;
    }
    m_boundsStale = true;
}

void Vec2DList::updateBounds() const
{
    if (!m_boundsStale)
        return;
    // Reset before the empty check, so an empty list reports a zero extent and centre and counts
    // as up to date.
    m_extent = Vec2D();
    m_center = Vec2D();
    m_boundsStale = false;
    if (m_points.isEmpty())
        return;

    Vec2D lo = m_points.first();
    Vec2D hi = m_points.first();
    for (qsizetype i = 1; i < m_points.size(); ++i) {
        const Vec2D& p = m_points.at(i);
        if (p.x <= lo.x)
            lo.x = p.x;
        if (p.y <= lo.y)
            lo.y = p.y;
        if (!(p.x <= hi.x))
            hi.x = p.x;
        if (!(p.y <= hi.y))
            hi.y = p.y;
    }
    // Points (1, 2) and (5, 10) give extent (4, 8) and centre (3, 6).
    m_extent = Vec2D(hi.x - lo.x, hi.y - lo.y);
    m_center = Vec2D((lo.x + hi.x) * 0.5, (lo.y + hi.y) * 0.5);
}

Vec2D Vec2DList::extent() const
{
    updateBounds();
    return m_extent;
}

Vec2D Vec2DList::center() const
{
    updateBounds();
    return m_center;
}

QRectF Vec2DList::boundingRectF() const
{
    updateBounds();
    if (m_points.isEmpty())
        return QRectF();
    // The corner is derived from the cached centre: 3 - 4 * 0.5 = 1 for a centre of 3 and an
    // extent of 4.
    return QRectF(m_center.x - m_extent.x * 0.5, m_center.y - m_extent.y * 0.5, m_extent.x,
                  m_extent.y);
}

QRect Vec2DList::boundingRect() const
{
    updateBounds();
    if (m_points.isEmpty())
        return QRect();
    // The size is truncated first and the start then derived from it. For x from 0 to 5 the width
    // is 5, the centre 2.5 and the start 2.5 - 2, truncated to 0.
    const int w = truncatedInt(m_extent.x);
    const int h = truncatedInt(m_extent.y);
    // QRect computes its far edge as start + size - 1, and both that sum and
    // the one before subtracting must stay within int: the size is cut where
    // the edge would pass INT_MAX, and an empty box at INT_MIN moves in by one.
    const auto edges = [](double center, int size) {
        // The limits are 64-bit because intMax - start exceeds int for a negative start. With
        // start 2147483640 and size 10, the size is cut to 7.
        const qint64 intMax = std::numeric_limits<int>::max();
        const qint64 intMin = std::numeric_limits<int>::min();
        const qint64 start = qMax<qint64>(truncatedInt(center - (size / 2)), intMin + 1 - size);
        return std::pair<int, int>(int(start), int(qMin<qint64>(size, intMax - start)));
    };
    const auto [left, width] = edges(m_center.x, w);
    const auto [top, height] = edges(m_center.y, h);
    return QRect(left, top, width, height);
}

void Vec2DList::normalizeToUnitBox()
{
    updateBounds();
    const Vec2D size = m_extent;
    const Vec2D mid = m_center;
    // Centring comes before scaling because mid is measured in the unscaled coordinates.
    if (!(mid.x == 0.0 && mid.y == 0.0)) {
        for (Vec2D& p : m_points) {
            p.x -= mid.x;
            p.y -= mid.y;
        }
    }
    if (!(size.x == 1.0 && size.y == 1.0)) {
        // A zero extent divides by 1, so the points of a vertical line keep x at 0 instead of
        // becoming NaN. Otherwise (1, 2) and (5, 10) end as (-0.5, -0.5) and (0.5, 0.5).
        const double fx = 1.0 / (size.x == 0.0 ? 1.0 : size.x);
        const double fy = 1.0 / (size.y == 0.0 ? 1.0 : size.y);
        for (Vec2D& p : m_points) {
            p.x *= fx;
            p.y *= fy;
        }
    }
    m_boundsStale = true;
}

QPolygonF Vec2DList::toPolygonF() const
{
    QPolygonF polygon;
    polygon.reserve(m_points.size());
    for (const Vec2D& p : m_points)
        polygon.append(QPointF(p.x, p.y));
    return polygon;
}

QString Vec2DList::toString() const
{
    QString text;
    for (const Vec2D& p : m_points) {
        text += doubleToString(p.x);
        text += QLatin1Char(',');
        text += doubleToString(p.y);
        // The last pair gets a blank as well; fromString skips the empty part this leaves.
        text += QLatin1Char(' ');
    }
    return text;
}

void Vec2DList::fromString(const QString& text)
{
    m_points.clear();
    const QList<QStringView> pairs =
        QStringView(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QStringView pair : pairs) {
        // A pair without exactly two non-empty fields is dropped: "1,2 3 4,5" gives two points. A
        // field that is no number reads as 0.
        const QList<QStringView> parts = pair.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parts.size() == 2)
            m_points.append(Vec2D(parts.at(0).toDouble(), parts.at(1).toDouble()));
    }
    m_boundsStale = true;
}

} // namespace Orbel::UIUtil
