/*
 * A rectangle variant that reports a fixed proportion of 1.0 whatever the draw data, and otherwise
 * builds on ShapeRectangle for construction and comparison, painting its outline through the
 * shared geometric figure routine.
 */
#include "shapes/shapesquare.h"

#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"

#include <QPainter>

namespace Orbel::ShapeLib {

ShapeSquare::ShapeSquare(const QUuid& id)
    : ShapeRectangle(id)
{
    setName(QStringLiteral("Square"));
    setLongName(tr("Square"));
    setDisplayName(tr("Square"));
}

QString ShapeSquare::className() const
{
    return QStringLiteral("ShapeSquare");
}

void ShapeSquare::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

// The cast makes a plain rectangle with the same values unequal to a square; a null other also
// fails it.
bool ShapeSquare::isEqual(const Shape* other) const
{
    return ShapeRectangle::isEqual(other) && dynamic_cast<const ShapeSquare*>(other);
}

Shape* ShapeSquare::clone() const
{
    // Copying comes after construction, so whatever copyFrom takes over replaces the constructor's
    // defaults.
    auto* shape = new ShapeSquare();
    shape->copyFrom(*this);
    return shape;
}

int ShapeSquare::aspectRatioMode() const
{
    return 1;
}

double ShapeSquare::aspectRatio(const ShapeDrawData* data) const
{
    Q_UNUSED(data)
    return 1.0;
}

void ShapeSquare::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                       const double& scale, bool selected, bool iconMode, bool antialias,
                       bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(extraFlag)
    const QRectF figure = centredRect(QPointF(0, 0), size);
    // The lambda holds figure by reference, so it must not be kept or called after draw returns.
    drawGeometricFigure(painter, size, data, antialias, shadowScale, nullptr,
                        [&figure](QPainter* p) { p->drawRects(&figure, 1); });
}

} // namespace Orbel::ShapeLib
