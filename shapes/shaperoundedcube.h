#pragma once

#include "shapes/shapecube.h"

namespace Orbel::ShapeLib {

// A cube that draws nothing; links end on its inscribed ellipse.
class ShapeRoundedCube : public ShapeCube
{
    Q_OBJECT

public:
    explicit ShapeRoundedCube(const QUuid& id = QUuid());

    QString className() const override;
    void accept(ShapeActor* actor) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;
};

} // namespace Orbel::ShapeLib
