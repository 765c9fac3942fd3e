/*
 * Declares a square variant that replaces the link crossings and the drawing of its parent and
 * inherits what it does not override, such as the proportions.
 */
#pragma once

#include "shapes/shapesquare.h"

namespace Orbel::ShapeLib {

// A plainly outlined square without shadow; links end on its inscribed
// ellipse.
class ShapeCube : public ShapeSquare
{
    Q_OBJECT

public:
    explicit ShapeCube(const QUuid& id = QUuid());

    QString className() const override;
    void accept(ShapeActor* actor) override;
    bool isEqual(const Shape* other) const override;
    // The result is allocated with new and passes to the caller, who has to delete it.
    Shape* clone() const override;
    bool intersectLine(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                       double scale, const ShapeDrawData* data, QPointF* out) const override;
    qsizetype intersectLineAlong(const QPolygonF& line, bool backward, const QPointF& itemPos, double scale,
                                 const ShapeDrawData* data, QPointF* out) const override;
    // Draws nothing without a painter or data; of the flags only antialias has an effect.
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;
};

} // namespace Orbel::ShapeLib
