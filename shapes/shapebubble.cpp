/*
 * Implements the bubble, which differs from its circle base in its names, its class identity and
 * its fill. Drawing builds a highlight gradient from the idea's fill colour and passes it, with a
 * callback that traces the ellipse, to the shared figure routine.
 */
#include "shapes/shapebubble.h"

#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QBrush>
#include <QPainter>
#include <QRadialGradient>

namespace Orbel::ShapeLib {

ShapeBubble::ShapeBubble(const QUuid& id)
    : ShapeCircle(id)
{
    // The circle's constructor has already set its own names by now; these replace them.
    setName(QStringLiteral("Bubble"));
    setLongName(tr("Bubble"));
    setDisplayName(tr("Bubble"));
}

QString ShapeBubble::className() const
{
    return QStringLiteral("ShapeBubble");
}

void ShapeBubble::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeBubble::isEqual(const Shape* other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeBubble*>(other);
}

Shape* ShapeBubble::clone() const
{
    auto* shape = new ShapeBubble();
    shape->copyFrom(*this);
    return shape;
}

void ShapeBubble::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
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
    const QRectF figure = centredRect(QPointF(0, 0), size);
    // The fill colour comes from data, so the null test has to come first. The brush goes on by
    // address and must live until the drawing call returns.
    const QBrush brush(highlightGradient(size, 1.0, data->fillColor(), 0.6, 200));
    drawGeometricFigure(painter, size, data, antialias, shadowScale, &brush,
                        [&figure](QPainter* p) { p->drawEllipse(figure); });
}

} // namespace Orbel::ShapeLib
