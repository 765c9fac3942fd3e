/*
 * Gives ShapeBox a type, names and a fixed aspect ratio of its own, and leaves the rest of the
 * behaviour to ShapeBox.
 */
#include "shapes/shaperoundedbox.h"

#include "shapes/shapeactor.h"

namespace Orbel::ShapeLib {

ShapeRoundedBox::ShapeRoundedBox(const QUuid& id)
    : ShapeBox(id)
{
    // Runs after the ShapeBox constructor, so these names replace any set there.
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

} // namespace Orbel::ShapeLib
