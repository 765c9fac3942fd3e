/*
 * Paints the parent's flat ellipse with a highlight gradient, where the parent passes no brush of
 * its own. Link crossings, outline and title area are inherited, so only the shading sets the two
 * figures apart on screen.
 */
#include "shapes/shapeellipsoid.h"

#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QBrush>
#include <QPainter>
#include <QRadialGradient>

namespace Orbel::ShapeLib {

ShapeEllipsoid::ShapeEllipsoid(const QUuid& id)
    : ShapeEllipse(id)
{
    setName(QStringLiteral("Ellipsoid"));
    setLongName(tr("Ellipsoid"));
    setDisplayName(tr("Ellipsoid"));
}

QString ShapeEllipsoid::className() const
{
    return QStringLiteral("ShapeEllipsoid");
}

void ShapeEllipsoid::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeEllipsoid::isEqual(const Shape* other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeEllipsoid*>(other);
}

Shape* ShapeEllipsoid::clone() const
{
    auto* shape = new ShapeEllipsoid();
    shape->copyFrom(*this);
    return shape;
}

// The value has to match the halved height in draw.
double ShapeEllipsoid::aspectRatio(const ShapeDrawData* data) const
{
    Q_UNUSED(data)
    return 2.0;
}

void ShapeEllipsoid::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                          const double& scale, bool selected, bool iconMode, bool antialias,
                          bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(extraFlag)
    if (!data)
        return;
    // Figure and gradient are both built from this size, so the highlight fits the flattened
    // ellipse: 100 by 100 becomes 100 by 50.
    const QSizeF figureSize(size.width(), size.height() / 2);
    const QRectF figure = centredRect(QPointF(0, 0), figureSize);
    // The gradient starts from the plain fill colour and not from fillBrush(), so the fill style
    // has no part in this brush.
    const QBrush brush(highlightGradient(figureSize, 0.5, data->fillColor(), 0.8, 200));
    drawGeometricFigure(painter, size, data, antialias, shadowScale, &brush,
                        [&figure](QPainter* p) { p->drawEllipse(figure); });
}

} // namespace Orbel::ShapeLib
