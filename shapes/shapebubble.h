/*
 * Declares a circle that changes only its identity and its drawing, and inherits its fixed
 * proportions.
 */
#pragma once

#include "shapes/shapecircle.h"

namespace Orbel::ShapeLib {

// A circle shaded like a glossy ball.
class ShapeBubble : public ShapeCircle
{
    Q_OBJECT

public:
    explicit ShapeBubble(const QUuid& id = QUuid());

    QString className() const override;
    void accept(ShapeActor* actor) override;
    bool isEqual(const Shape* other) const override;
    // Needs its own override: the inherited one would create a plain ShapeCircle and lose the
    // bubble's drawing.
    Shape* clone() const override;
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;
};

} // namespace Orbel::ShapeLib
