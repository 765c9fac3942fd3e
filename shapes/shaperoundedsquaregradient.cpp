/*
 * Paints the rounded square with a radial gradient in place of the plain fill. The crossing test
 * is inherited from ShapeRoundedSquare, so the corners here have to keep the same quarter-size
 * radii as the drawing there.
 */
#include "shapes/shaperoundedsquaregradient.h"

#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QBrush>
#include <QPainter>
#include <QRadialGradient>

namespace Orbel::ShapeLib {

ShapeRoundedSquareGradient::ShapeRoundedSquareGradient(const QUuid& id)
    : ShapeRoundedSquare(id)
{
    setName(QStringLiteral("RoundedSquareGradient"));
    setLongName(tr("RoundedSquareGradient"));
    setDisplayName(tr("RoundedSquareGradient"));
}

QString ShapeRoundedSquareGradient::className() const
{
    return QStringLiteral("ShapeRoundedSquareGradient");
}

void ShapeRoundedSquareGradient::accept(ShapeActor* actor)
{
    // Repeated in each class because the type of this picks the visit overload; the inherited
    // version would present the shape as a ShapeRoundedSquare.
    if (actor)
        actor->visit(this);
}

bool ShapeRoundedSquareGradient::isEqual(const Shape* other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeRoundedSquareGradient*>(other);
}

Shape* ShapeRoundedSquareGradient::clone() const
{
    auto* shape = new ShapeRoundedSquareGradient();
    shape->copyFrom(*this);
    return shape;
}

void ShapeRoundedSquareGradient::draw(QPainter* painter, const QSizeF& size,
                                      const ShapeDrawData* data, const double& scale,
                                      bool selected, bool iconMode, bool antialias,
                                      bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(extraFlag)
    if (!data)
        return;
    const double w = size.width();
    const double h = size.height();
    // The fill colour is read here, hence the null test on data above. The brush is handed on by
    // address and has to outlive the drawing call; ShapeRoundedSquare passes a null pointer in its
    // place.
    const QBrush brush(highlightGradient(size, 1.0, data->fillColor(), 0.6, 120));
    const QRectF figure = centredRect(QPointF(0, 0), size);
    drawGeometricFigure(painter, size, data, antialias, shadowScale, &brush, [&](QPainter* p) {
        p->drawRoundedRect(figure, 0.25 * w, 0.25 * h, Qt::AbsoluteSize);
    });
}

} // namespace Orbel::ShapeLib
