#pragma once

#include "core/uiutil/vec2d.h"

#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

class QPolygon;
class QPolygonF;

namespace Orbel::UIUtil {

// An ordered list of points with a lazily cached extent and centre, and a
// one-line text form ("x,y " per point) used in stored documents and shape
// files. Copies share the point storage until one side changes.
class Vec2DList
{
public:
    explicit Vec2DList(int count = 0);
    Vec2DList(const Vec2DList& other);
    explicit Vec2DList(const QPolygon& polygon);
    explicit Vec2DList(const QPolygonF& polygon);
    explicit Vec2DList(const QString& text);
    virtual ~Vec2DList();

    Vec2DList& operator=(const Vec2DList& other);

    // Exact comparison of every coordinate.
    bool operator==(const Vec2DList& other) const;
    bool operator!=(const Vec2DList& other) const { return !(*this == other); }

    int count() const { return int(m_points.size()); }
    const Vec2D& at(int index) const { return m_points.at(index); }
    const Vec2D& operator[](int index) const { return m_points.at(index); }
    QList<Vec2D>::const_iterator begin() const { return m_points.cbegin(); }
    QList<Vec2D>::const_iterator end() const { return m_points.cend(); }

    void append(const Vec2D& point);
    // Before the point at index; index count() appends. An index outside
    // 0..count() is ignored.
    void insert(int index, const Vec2D& point);
    // An index outside the list is ignored.
    void setPointAt(int index, const Vec2D& point);
    // An index outside the list is ignored.
    void removeAt(int index);
    void clear();
    void translate(const Vec2D& offset);
    void scale(double sx, double sy);
    // About the origin, by the matrix QTransform::rotate builds (degrees,
    // clockwise on the screen).
    void rotate(double degrees);

    // Width and height of the points.
    Vec2D extent() const;
    Vec2D center() const;
    QRectF boundingRectF() const;
    // Integer form with sizes and corner truncated, and clamped so that the
    // rectangle's edges stay within int; use boundingRectF for points in
    // unit space.
    QRect boundingRect() const;

    // Moves and scales the points into the unit box centred at the origin.
    void normalizeToUnitBox();

    QPolygonF toPolygonF() const;

    // Each point as "x,y " in the C locale, each number in the shortest form
    // that reads back to the same double.
    virtual QString toString() const;
    // Replaces the points by those of a text form; malformed pairs are
    // skipped and an unreadable number reads as 0.
    virtual void fromString(const QString& text);

private:
    void updateBounds() const;

    QList<Vec2D> m_points;
    mutable bool m_boundsStale = true;
    mutable Vec2D m_extent;
    mutable Vec2D m_center;
};

} // namespace Orbel::UIUtil
