#include "shapes/shaperoundedbox.h"

#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QPainter>
#include <QPen>

namespace Orbel::ShapeLib {

ShapeRoundedBox::ShapeRoundedBox(const QUuid& id)
    : ShapeBox(id)
{
    setName(QStringLiteral("RoundedBox"));
    setLongName(tr("RoundedBox"));
    setDisplayName(tr("RoundedBox"));
}

QString ShapeRoundedBox::className() const
{
    return QStringLiteral("ShapeRoundedBox");
}

void ShapeRoundedBox::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeRoundedBox::isEqual(const Shape* other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeRoundedBox*>(other);
}

Shape* ShapeRoundedBox::clone() const
{
    auto* shape = new ShapeRoundedBox();
    shape->copyFrom(*this);
    return shape;
}

double ShapeRoundedBox::aspectRatio(const ShapeDrawData* data) const
{
    Q_UNUSED(data)
    return 2.0;
}

void ShapeRoundedBox::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                           const double& scale, bool selected, bool iconMode, bool antialias,
                           bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(size)
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(shadowScale)
    Q_UNUSED(extraFlag)
    if (!painter || !data)
        return;
    // Sets up the painter as the geometric shapes do, then draws no figure.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, antialias);
    painter->translate(data->shapeOffset());
    painter->setWorldTransform(data->transform(), true);
    applyBrushTransform(painter, data);
    QPen pen;
    pen.setWidthF(data->lineWidth());
    pen.setColor(data->lineColor());
    painter->setPen(pen);
    painter->restore();
}

} // namespace Orbel::ShapeLib
