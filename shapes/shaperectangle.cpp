/*
 * Paints a rectangle of the full item width and half its height, centred on the item, and supplies
 * outline forms in unit coordinates. The class has no data of its own, so cloning and comparing
 * rest on the base state and the type. ShapeRoundedRect builds on it and replaces the drawing.
 */
#include "shapes/shaperectangle.h"

#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"

#include <QPainter>

namespace Orbel::ShapeLib {

ShapeRectangle::ShapeRectangle(const QUuid& id)
    : Shape(id)
{
    setName(QStringLiteral("Rectangle"));
    setLongName(tr("Rectangle"));
    setDisplayName(tr("Rectangle"));
}

QString ShapeRectangle::className() const
{
    return QStringLiteral("ShapeRectangle");
}

void ShapeRectangle::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeRectangle::isEqual(const Shape* other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeRectangle*>(other);
}

Shape* ShapeRectangle::clone() const
{
    auto* shape = new ShapeRectangle();
    shape->copyFrom(*this);
    return shape;
}

QPainterPath ShapeRectangle::unitOutlinePath() const
{
    QPainterPath path;
    path.addRect(QRectF(-0.5, -0.5, 1, 1));
    return path;
}

double ShapeRectangle::aspectRatio(const ShapeDrawData* data) const
{
    Q_UNUSED(data)
    return 2.0;
}

void ShapeRectangle::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                          const double& scale, bool selected, bool iconMode, bool antialias,
                          bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(extraFlag)
    const QRectF figure = centredRect(QPointF(0, 0), QSizeF(size.width(), size.height() / 2));
    // A size of 200 by 200 gives a figure of 200 by 100. The lambda holds it by reference, so it
    // is valid only while this call runs.
    drawGeometricFigure(painter, size, data, antialias, shadowScale, nullptr,
                        [&figure](QPainter* p) { p->drawRects(&figure, 1); });
}

// Each corner of the unit square becomes two points: (0.5, -0.5) turns into (0.5, -0.25) and
// (0.25, -0.5).
QPolygonF ShapeRectangle::chamferedOutlinePolygon(const QPointF& pos, int unused,
                                                  const ShapeDrawData* data) const
{
    Q_UNUSED(unused)
    static const QPolygonF unitPoints = {{0.5, 0.25},  {0.5, -0.25}, {0.25, -0.5},
                                         {-0.25, -0.5}, {-0.5, -0.25}, {-0.5, 0.25},
                                         {-0.25, 0.5}, {0.25, 0.5},  {0.5, 0.25}};
    return unitPointsToOutline(unitPoints, pos, data);
}

} // namespace Orbel::ShapeLib
