#pragma once

#include "shapes/shaperoundedsquare.h"

namespace Orbel::ShapeLib {

// A rounded square filled with its own radial gradient of the fill colour.
class ShapeRoundedSquareGradient : public ShapeRoundedSquare
{
    Q_OBJECT

public:
    explicit ShapeRoundedSquareGradient(const QUuid& id = QUuid());

    QString className() const override;
    void accept(ShapeActor* actor) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;
};

} // namespace Orbel::ShapeLib
