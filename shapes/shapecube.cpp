/*
 * Draws a square as a bare outline and ends links on an ellipse of the shape size instead of on
 * the square's edges. Transform, offset, line width and colour come in through the ShapeDrawData
 * argument of each call, so one object can be drawn in many ways without being changed.
 */
#include "shapes/shapecube.h"

#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QPainter>
#include <QPen>

namespace Orbel::ShapeLib {

ShapeCube::ShapeCube(const QUuid& id)
    : ShapeSquare(id)
{
    setName(QStringLiteral("Cube"));
    setLongName(tr("Cube"));
    setDisplayName(tr("Cube"));
}

QString ShapeCube::className() const
{
    return QStringLiteral("ShapeCube");
}

void ShapeCube::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeCube::isEqual(const Shape* other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeCube*>(other);
}

Shape* ShapeCube::clone() const
{
    auto* shape = new ShapeCube();
    shape->copyFrom(*this);
    return shape;
}

// For a shape size of 100 by 100, a link along the diagonal ends about (35, 35) from the centre,
// not at the corner (50, 50).
bool ShapeCube::intersectLine(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                              double scale, const ShapeDrawData* data, QPointF* out) const
{
    Q_UNUSED(scale)
    return intersectShapeEllipse(from, to, itemPos, data, out);
}

qsizetype ShapeCube::intersectLineAlong(const QPolygonF& line, bool backward, const QPointF& itemPos, double scale,
                                 const ShapeDrawData* data, QPointF* out) const
{
    Q_UNUSED(scale)
    return intersectShapeEllipseAlong(line, backward, itemPos, data, out);
}

void ShapeCube::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                     const double& scale, bool selected, bool iconMode, bool antialias,
                     bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(shadowScale)
    Q_UNUSED(extraFlag)
    if (!painter || !data)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, antialias);
    // With this order a point goes through data->transform() about the shape's centre first and is
    // moved afterwards, so the offset itself is neither rotated nor scaled.
    painter->translate(data->shapeOffset());
    painter->setWorldTransform(data->transform(), true);
    QPen pen;
    // The transform applies to the pen as well: width 2 under a doubling transform paints 4 units
    // wide.
    pen.setWidthF(data->lineWidth());
    pen.setColor(data->lineColor());
    painter->setPen(pen);
    painter->drawRect(centredRect(QPointF(0, 0), size));
    painter->restore();
}

} // namespace Orbel::ShapeLib
