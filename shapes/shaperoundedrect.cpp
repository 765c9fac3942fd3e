/*
 * Draws the half-height rectangle of ShapeRectangle with rounded corners and gives the title an
 * area with rounded corners as well. Cloning, comparing and visiting follow the pattern of the
 * base class, each with this type.
 */
#include "shapes/shaperoundedrect.h"

#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"

#include <QPainter>

namespace Orbel::ShapeLib {

ShapeRoundedRect::ShapeRoundedRect(const QUuid& id)
    : ShapeRectangle(id)
{
    setName(QStringLiteral("RoundedRectangle"));
    setLongName(tr("RoundedRectangle"));
    setDisplayName(tr("RoundedRectangle"));
}

QString ShapeRoundedRect::className() const
{
    // Differs from the C++ class name; the factory's table of makers uses this same text as its
    // key, so the two must change together.
    return QStringLiteral("ShapeRoundedRectangle");
}

void ShapeRoundedRect::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeRoundedRect::isEqual(const Shape* other) const
{
    // Going past ShapeRectangle::isEqual loses nothing, as a ShapeRoundedRect also passes the cast
    // made there.
    return Shape::isEqual(other) && dynamic_cast<const ShapeRoundedRect*>(other);
}

Shape* ShapeRoundedRect::clone() const
{
    auto* shape = new ShapeRoundedRect();
    shape->copyFrom(*this);
    return shape;
}

QPainterPath ShapeRoundedRect::titleAreaPath(const QRectF& rect) const
{
    QPainterPath path;
    path.addRoundedRect(rect, 0.25 * rect.width(), 0.25 * rect.height(), Qt::AbsoluteSize);
    return path;
}

void ShapeRoundedRect::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                            const double& scale, bool selected, bool iconMode, bool antialias,
                            bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(extraFlag)
    // The radii follow the full size, not the halved height.
    const QRectF figure = centredRect(QPointF(0, 0), QSizeF(size.width(), 0.5 * size.height()));
    // At 200 by 200 both radii are 25, on a figure 200 wide and 100 high.
    const double rx = 0.125 * size.width();
    const double ry = 0.125 * size.height();
    drawGeometricFigure(painter, size, data, antialias, shadowScale, nullptr,
                        [&](QPainter* p) { p->drawRoundedRect(figure, rx, ry, Qt::AbsoluteSize); });
}

} // namespace Orbel::ShapeLib
