/*
 * Draws a square with rounded corners and finds where a link meets it. The crossing is first
 * looked for on a bounding rectangle and then, near a corner, on a circle centred inside that
 * corner. The drawn corner radii and the corner zones of the crossing test both come from a
 * quarter of the side, so a change to one calls for a look at the other.
 */
#include "shapes/shaperoundedsquare.h"

#include "core/uiutil/geometry.h"
#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QPainter>

namespace Orbel::ShapeLib {

ShapeRoundedSquare::ShapeRoundedSquare(const QUuid& id)
    : ShapeSquare(id)
{
    setName(QStringLiteral("RoundedSquare"));
    setLongName(tr("RoundedSquare"));
    setDisplayName(tr("RoundedSquare"));
}

QString ShapeRoundedSquare::className() const
{
    return QStringLiteral("ShapeRoundedSquare");
}

void ShapeRoundedSquare::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeRoundedSquare::isEqual(const Shape* other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeRoundedSquare*>(other);
}

Shape* ShapeRoundedSquare::clone() const
{
    auto* shape = new ShapeRoundedSquare();
    shape->copyFrom(*this);
    return shape;
}

bool ShapeRoundedSquare::intersectLine(const QPointF& from, const QPointF& to,
                                       const QPointF& itemPos, double scale,
                                       const ShapeDrawData* data, QPointF* out) const
{
    Q_UNUSED(scale)
    if (!data)
        return false;
    const QTransform& t = data->transform();
    const QPointF o = data->shapeOffset();
    const QPointF a = t.map(from - itemPos - o);
    const QPointF b = t.map(to - itemPos - o);
    const QRectF r =
        t.map(QPolygonF(centredRect(QPointF(0, 0), data->shapeSize()))).boundingRect();
    QPointF hit;
    if (!UIUtil::intersectSegmentRect(r, a, b, &hit))
        return false;
    // A crossing beside a corner moves onto that corner's arc.
    const double q = r.width() / 4;
    QPointF corner;
    bool atCorner = true;
    if (hit.x() < -q && hit.y() < -q)
        corner = QPointF(-q, -q);
    else if (hit.x() > q && hit.y() < -q)
        corner = QPointF(q, -q);
    else if (hit.x() < -q && hit.y() > q)
        corner = QPointF(-q, q);
    else if (hit.x() > q && hit.y() > q)
        corner = QPointF(q, q);
    else
        atCorner = false;
    if (atCorner) {
        QPointF onArc;
        // If the line misses the circle, the crossing with the rectangle is kept.
        if (UIUtil::intersectSegmentCircle(corner, 0.5 * r.width(), a, b, &onArc))
            hit = onArc;
    }
    // The hit goes back through the inverse transform before position and offset are added,
    // undoing the steps above in reverse order.
    if (out)
        *out = itemPos + data->inverseTransform().map(hit) + o;
    return true;
}

void ShapeRoundedSquare::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                              const double& scale, bool selected, bool iconMode, bool antialias,
                              bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(extraFlag)
    const QRectF figure = centredRect(QPointF(0, 0), size);
    // A size of 200 by 100 gives radii of 50 and 25, so the corners turn elliptical when the sides
    // differ.
    const double rx = 0.25 * size.width();
    const double ry = 0.25 * size.height();
    drawGeometricFigure(painter, size, data, antialias, shadowScale, nullptr,
                        [&](QPainter* p) { p->drawRoundedRect(figure, rx, ry, Qt::AbsoluteSize); });
}

} // namespace Orbel::ShapeLib
