/*
 * Declares the circle, an ellipse whose width and height stay equal, and the base on which
 * ShapeBubble builds.
 */
#pragma once

#include "shapes/shapeellipse.h"

namespace Orbel::ShapeLib {

// An ellipse filling the whole drawing size that keeps its proportions.
class ShapeCircle : public ShapeEllipse
{
    Q_OBJECT

public:
    explicit ShapeCircle(const QUuid& id = QUuid());

    QString className() const override;
    void accept(ShapeActor* actor) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    // Works together with aspectRatio: this one says that the proportions are fixed, the other
    // gives their value. Change them together.
    int aspectRatioMode() const override;
    double aspectRatio(const ShapeDrawData* data) const override;
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;
};

} // namespace Orbel::ShapeLib
