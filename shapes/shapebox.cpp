/*
 * Implements the box's identity, comparison, copying and link crossings. Both crossing functions
 * work on an ellipse and take its geometry from the drawing data, so the zoom scale plays no part
 * in them.
 */
#include "shapes/shapebox.h"

#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"

#include <QPainter>

namespace Orbel::ShapeLib {

ShapeBox::ShapeBox(const QUuid& id)
    : Shape(id)
{
    // The base stores this lower-cased, as "box". It is not translated, unlike the two names
    // below.
    setName(QStringLiteral("Box"));
    setLongName(tr("Box"));
    setDisplayName(tr("Box"));
}

QString ShapeBox::className() const
{
    return QStringLiteral("ShapeBox");
}

void ShapeBox::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

bool ShapeBox::isEqual(const Shape* other) const
{
    return Shape::isEqual(other) && dynamic_cast<const ShapeBox*>(other);
}

Shape* ShapeBox::clone() const
{
    auto* shape = new ShapeBox();
    // The constructor has already given the copy a fresh id, and copyFrom leaves it alone.
    shape->copyFrom(*this);
    return shape;
}

bool ShapeBox::intersectLine(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                             double scale, const ShapeDrawData* data, QPointF* out) const
{
    Q_UNUSED(scale)
    return intersectShapeEllipse(from, to, itemPos, data, out);
}

// Must use the same ellipse as intersectLine, or a link walked as a whole line would attach
// elsewhere than one tested segment by segment.
qsizetype ShapeBox::intersectLineAlong(const QPolygonF& line, bool backward, const QPointF& itemPos, double scale,
                                 const ShapeDrawData* data, QPointF* out) const
{
    Q_UNUSED(scale)
    return intersectShapeEllipseAlong(line, backward, itemPos, data, out);
}

void ShapeBox::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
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
    painter->save();
    painter->restore();
}

} // namespace Orbel::ShapeLib
