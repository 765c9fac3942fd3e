/*
 * Draws a flat ellipse, ends links on it and supplies it as a corner polygon, a unit path and a
 * title area. Polygon and path are laid out in a unit box around the origin, from -0.5 to 0.5 on
 * both axes. The proportion of 2 is written both in aspectRatio and in draw, and the two have to
 * agree.
 */
#include "shapes/shapeellipse.h"

#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QPainter>

#include <cmath>

namespace Orbel::ShapeLib {

ShapeEllipse::ShapeEllipse(const QUuid& id)
    : Shape(id)
{
    setName(QStringLiteral("Ellipse"));
    setLongName(tr("Ellipse"));
    setDisplayName(tr("Ellipse"));
}

QString ShapeEllipse::className() const
{
    return QStringLiteral("ShapeEllipse");
}

void ShapeEllipse::accept(ShapeActor* actor)
{
    // The visit overload is chosen by the static type of this, so a subclass needs its own copy of
    // this method to be visited as itself.
    if (actor)
        actor->visit(this);
}

bool ShapeEllipse::isEqual(const Shape* other) const
{
    // The cast also succeeds for subclasses such as ShapeEllipsoid; a finer distinction can only
    // come from Shape::isEqual.
    return Shape::isEqual(other) && dynamic_cast<const ShapeEllipse*>(other);
}

Shape* ShapeEllipse::clone() const
{
    auto* shape = new ShapeEllipse();
    shape->copyFrom(*this);
    return shape;
}

bool ShapeEllipse::intersectLine(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                                 double scale, const ShapeDrawData* data, QPointF* out) const
{
    Q_UNUSED(scale)
    return intersectShapeEllipse(from, to, itemPos, data, out);
}

qsizetype ShapeEllipse::intersectLineAlong(const QPolygonF& line, bool backward, const QPointF& itemPos, double scale,
                                 const ShapeDrawData* data, QPointF* out) const
{
    Q_UNUSED(scale)
    return intersectShapeEllipseAlong(line, backward, itemPos, data, out);
}

QPolygonF ShapeEllipse::outlinePolygon(const QPointF& pos, const ShapeDrawData* data) const
{
    // Every 30 degrees on the unit circle, starting at the bottom.
    const double r = std::sqrt(3.0) / 4.0;
    // r is half the cosine of 30 degrees, about 0.433, which puts (0.25, r) at distance 0.5 from
    // the centre. The list is static and is built on the first call only.
    static const QPolygonF unitPoints = {
        {0, 0.5},   {0.25, r},   {r, 0.25},   {0.5, 0},   {r, -0.25},   {0.25, -r}, {0, -0.5},
        {-0.25, -r}, {-r, -0.25}, {-0.5, 0}, {-r, 0.25}, {-0.25, r}, {0, 0.5}};
    return unitPointsToOutline(unitPoints, pos, data);
}

QPainterPath ShapeEllipse::unitOutlinePath() const
{
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), 0.5, 0.5);
    return path;
}

double ShapeEllipse::aspectRatio(const ShapeDrawData* data) const
{
    Q_UNUSED(data)
    return 2.0;
}

QPainterPath ShapeEllipse::titleAreaPath(const QRectF& rect) const
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

void ShapeEllipse::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                        const double& scale, bool selected, bool iconMode, bool antialias,
                        bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(extraFlag)
    const QRectF figure = centredRect(QPointF(0, 0), QSizeF(size.width(), size.height() / 2));
    drawGeometricFigure(painter, size, data, antialias, shadowScale, nullptr,
                        [&figure](QPainter* p) { p->drawEllipse(figure); });
}

} // namespace Orbel::ShapeLib
