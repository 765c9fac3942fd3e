/*
 * Draws a figure supplied as a callback, with an optional shadow, and builds the gradients and
 * polygons for filling and shaping figures. It also finds where a line meets an elliptical shape
 * and where unit points land around an item. Drawing, intersection and outline all read the
 * transform, offset and size from ShapeDrawData, and return at once without a result when it is
 * null. Nothing is kept between calls.
 */
#include "shapes/geometricfigures.h"

#include "core/uiutil/geometry.h"
#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace Orbel::ShapeLib {

// With a shadow, figure runs twice, first for the shadow and then for the shape, so it has to draw
// with the painter's current pen and brush for the two to differ. The outer save and restore give
// the caller its painter back unchanged.
void drawGeometricFigure(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                         bool antialias, double shadowScale, const QBrush* ownBrush,
                         const std::function<void(QPainter*)>& figure)
{
    if (!painter || !data)
        return;
    const QTransform& t = data->transform();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, antialias);
    // Most shapes sit at their item's centre; a null move would still have
    // the engine take up the transform again.
    if (!data->shapeOffset().isNull())
        painter->translate(data->shapeOffset());

    if (shadowScale != 1.0) {
        // Squash along the item's vertical axis, not the shape's, so the
        // shadow lies on the ground even when the shape is rotated.
        const double sx = std::sqrt(t.m11() * t.m11() + t.m21() * t.m21());
        const double sy = std::sqrt(t.m12() * t.m12() + t.m22() * t.m22());
        // Both are divisors below; a collapsed or NaN axis drops the shadow, while the shape is
        // still drawn.
        if (sx > 0 && sy > 0) {
            painter->save();
            painter->setPen(Qt::NoPen);
            painter->setBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
            painter->setOpacity(0.5);
            // QPainter applies the latest call to a point first: the shape's transform, then its
            // scale taken out, then the squash, then the scale put back.
            painter->scale(sx, sy);
            painter->setTransform(Shape::shadowTransform(size, shadowScale), true);
            painter->scale(1 / sx, 1 / sy);
            painter->setWorldTransform(t, true);
            figure(painter);
            painter->restore();
        }
    }

    painter->setWorldTransform(t, true);
    if (ownBrush)
        painter->setBrush(*ownBrush);
    else
        Shape::applyBrushTransform(painter, data);
    QPen pen;
    // A width of 0 gives Qt's one-pixel cosmetic line, not a missing outline.
    pen.setWidthF(data->lineWidth());
    pen.setColor(data->lineColor());
    painter->setPen(pen);
    figure(painter);
    painter->restore();
}

// Greys shift by 128, since lighter() multiplies brightness and would leave black black. Grey 200
// runs down to 72 at stop 1.0, ignoring secondStop and lighterFactor; grey 40 starts at 168 and
// reaches 40 at secondStop. Splitting at 128 keeps both results within 0 to 255.
QGradientStops highlightGradientStops(const QColor& color, double secondStop, int lighterFactor)
{
    const int red = color.red();
    const bool grey = color.green() == red && color.blue() == color.green();
    if (grey && red >= 128) {
        const int dark = red - 128;
        return {{0.0, color}, {1.0, QColor(dark, dark, dark)}};
    }
    if (grey) {
        const int light = red + 128;
        return {{0.0, QColor(light, light, light)}, {secondStop, color}};
    }
    return {{0.0, color.lighter(lighterFactor)}, {secondStop, color}};
}

QRadialGradient highlightGradient(const QSizeF& figureSize, double radiusFactor,
                                  const QColor& color, double secondStop, int lighterFactor)
{
    const double w = figureSize.width();
    const double h = figureSize.height();
    // Assumes a figure centred on the origin. At 40 by 30 with factor 1 the centre is (-10, -7.5)
    // and the radius 50, the diagonal.
    QRadialGradient gradient(QPointF(-w / 4, -h / 4), radiusFactor * std::sqrt(w * w + h * h));
    gradient.setStops(highlightGradientStops(color, secondStop, lighterFactor));
    return gradient;
}

QPolygonF scaledPolygon(const UIUtil::Vec2DList& points, double sx, double sy)
{
    QPolygonF polygon;
    polygon.reserve(points.count());
    for (const UIUtil::Vec2D& p : points)
        polygon.append(QPointF(p.x * sx, p.y * sy));
    return polygon;
}

// The segment is mapped to coordinates with the ellipse at the origin, and the hit is mapped back.
// On a miss out stays untouched; it may be null.
bool intersectShapeEllipse(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                           const ShapeDrawData* data, QPointF* out)
{
    if (!data)
        return false;
    const QTransform& t = data->transform();
    const QPointF o = data->shapeOffset();
    const QPointF a = t.map(from - itemPos - o);
    const QPointF b = t.map(to - itemPos - o);
    const double width = std::trunc(data->shapeSize().width() * t.m11());
    const double height = std::trunc(data->shapeSize().height() * t.m22());
    QPointF hit;
    if (!UIUtil::intersectSegmentEllipse(QPointF(0, 0), height, width, a, b, &hit))
        return false;
    if (out)
        *out = data->inverseTransform().map(hit) + itemPos + o;
    return true;
}

// Returns the index of the first segment with a usable hit, or -1. backward only swaps each
// segment's ends; the walk still starts at the line's first point.
qsizetype intersectShapeEllipseAlong(const QPolygonF& line, bool backward, const QPointF& itemPos,
                                     const ShapeDrawData* data, QPointF* out)
{
    if (!data || line.size() < 2)
        return -1;
    const QTransform& t = data->transform();
    const QTransform& inverse = data->inverseTransform();
    const QPointF o = data->shapeOffset();
    const double width = std::trunc(data->shapeSize().width() * t.m11());
    const double height = std::trunc(data->shapeSize().height() * t.m22());
    QPointF previous = t.map(line.at(0) - itemPos - o);
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF next = t.map(line.at(i + 1) - itemPos - o);
        QPointF hit;
        const QPointF& a = backward ? next : previous;
        const QPointF& b = backward ? previous : next;
        const bool found = UIUtil::intersectSegmentEllipse(QPointF(0, 0), height, width, a, b, &hit);
        if (found) {
            const QPointF at = inverse.map(hit) + itemPos + o;
            // A hit that maps back to infinity or NaN is passed over and the next segment tried.
            if (std::isfinite(at.x()) && std::isfinite(at.y())) {
                if (out)
                    *out = at;
                return i;
            }
        }
        previous = next;
    }
    return -1;
}

QPolygonF unitPointsToOutline(const QPolygonF& unitPoints, const QPointF& pos,
                              const ShapeDrawData* data)
{
    if (!data)
        return QPolygonF();
    const QTransform& t = data->transform();
    const QPointF qx = t.map(QPointF(1, 0));
    const QPointF qy = t.map(QPointF(0, 1));
    // Dividing by these sums cancels the transform's scale and keeps a turned unit square within
    // its bounds: at 45 degrees the corner (0.5, 0.5) lands on (0, 0.5). Size is applied after the
    // turn.
    const double kx = std::abs(qx.x()) + std::abs(qx.y());
    const double ky = std::abs(qy.x()) + std::abs(qy.y());
    // A transform that flattens the shape gives no outline, not NaN points.
    if (!(kx > 0) || !(ky > 0) || !std::isfinite(kx) || !std::isfinite(ky))
        return QPolygonF();
    const QSizeF& size = data->shapeSize();
    const QPointF& offset = data->shapeOffset();
    // Written in place: links ask for the outline of each of their ends.
    const qsizetype count = unitPoints.size();
    QPolygonF outline(count);
    QPointF* out = outline.data();
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF& unit = unitPoints.at(i);
        const QPointF q = t.map(QPointF(unit.x() / kx, unit.y() / ky));
        out[i] = QPointF(q.x() * size.width() + pos.x() + offset.x(), q.y() * size.height() + pos.y() + offset.y());
    }
    return outline;
}

} // namespace Orbel::ShapeLib
