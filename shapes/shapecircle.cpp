/*
 * Implements the circle on top of the ellipse, adding fixed proportions of one to one. It draws
 * through the shared figure routine, giving it a callback that traces the ellipse.
 */
#include "shapes/shapecircle.h"

#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"

#include <QPainter>

namespace Orbel::ShapeLib {

ShapeCircle::ShapeCircle(const QUuid& id)
    : ShapeEllipse(id)
{
    setName(QStringLiteral("circle"));
    setLongName(tr("Circle"));
    setDisplayName(tr("Circle"));
}

QString ShapeCircle::className() const
{
    return QStringLiteral("ShapeCircle");
}

void ShapeCircle::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeCircle::isEqual(const Shape* other) const
{
    // The ellipse's comparison runs first; the cast then rejects an other that is neither a circle
    // nor derived from one.
    return ShapeEllipse::isEqual(other) && dynamic_cast<const ShapeCircle*>(other);
}

Shape* ShapeCircle::clone() const
{
    auto* shape = new ShapeCircle();
    shape->copyFrom(*this);
    return shape;
}

int ShapeCircle::aspectRatioMode() const
{
    return 1;
}

double ShapeCircle::aspectRatio(const ShapeDrawData* data) const
{
    // The answer does not depend on data, so null is allowed.
    Q_UNUSED(data)
    return 1.0;
}

void ShapeCircle::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                       const double& scale, bool selected, bool iconMode, bool antialias,
                       bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(extraFlag)
    const QRectF figure = centredRect(QPointF(0, 0), size);
    // The null brush means that no special fill is supplied, where ShapeBubble passes its
    // gradient. For a size of 256 by 256 the ellipse spans -128 to 128 on both axes.
    drawGeometricFigure(painter, size, data, antialias, shadowScale, nullptr,
                        [&figure](QPainter* p) { p->drawEllipse(figure); });
}

} // namespace Orbel::ShapeLib
