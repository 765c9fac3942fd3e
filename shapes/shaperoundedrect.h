#pragma once

#include "shapes/shaperectangle.h"

namespace Orbel::ShapeLib {

// A rectangle with rounded corners, twice as wide as high. Stored under the
// class name "ShapeRoundedRectangle".
class ShapeRoundedRect : public ShapeRectangle
{
    Q_OBJECT

public:
    explicit ShapeRoundedRect(const QUuid& id = QUuid());

    QString className() const override;
    void accept(ShapeActor* actor) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    // The rounded rectangle rect, so the title keeps clear of the corners.
    QPainterPath titleAreaPath(const QRectF& rect) const override;
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;
};

} // namespace Orbel::ShapeLib
