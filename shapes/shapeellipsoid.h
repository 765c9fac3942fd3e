/*
 * Declares an ellipse variant with its own shading that keeps the links, outline and title area of
 * ShapeEllipse.
 */
#pragma once

#include "shapes/shapeellipse.h"

namespace Orbel::ShapeLib {

// A flat ellipse shaded like a lit solid.
class ShapeEllipsoid : public ShapeEllipse
{
    Q_OBJECT

public:
    explicit ShapeEllipsoid(const QUuid& id = QUuid());

    QString className() const override;
    void accept(ShapeActor* actor) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    // Answers the same 2.0 as the parent; changing it means changing draw too, which halves the
    // height.
    double aspectRatio(const ShapeDrawData* data) const override;
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;
};

} // namespace Orbel::ShapeLib
