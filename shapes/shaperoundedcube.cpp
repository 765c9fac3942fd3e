/*
 * Gives ShapeCube a type and names of its own and replaces its drawing with one that paints
 * nothing; behaviour not overridden here comes from ShapeCube.
 */
#include "shapes/shaperoundedcube.h"

#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"

#include <QPainter>

namespace Orbel::ShapeLib {

ShapeRoundedCube::ShapeRoundedCube(const QUuid& id)
    : ShapeCube(id)
{
    setName(QStringLiteral("RoundedCube"));
    setLongName(tr("RoundedCube"));
    setDisplayName(tr("RoundedCube"));
}

QString ShapeRoundedCube::className() const
{
    return QStringLiteral("ShapeRoundedCube");
}

void ShapeRoundedCube::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeRoundedCube::isEqual(const Shape* other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeRoundedCube*>(other);
}

// The class adds no fields, so copyFrom is enough; a field added later must be copied here too.
// The caller owns the result.
Shape* ShapeRoundedCube::clone() const
{
    auto* shape = new ShapeRoundedCube();
    shape->copyFrom(*this);
    return shape;
}

void ShapeRoundedCube::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                            const double& scale, bool selected, bool iconMode, bool antialias,
                            bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(size)
    Q_UNUSED(data)
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(antialias)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(shadowScale)
    Q_UNUSED(extraFlag)
    if (!painter)
        return;
    // The matched pair leaves the painter as it was. Dropping the override would bring back the
    // inherited drawing.
    painter->save();
    painter->restore();
}

} // namespace Orbel::ShapeLib
