#pragma once

#include "shapes/shape.h"

namespace Orbel::ShapeLib {

// A rectangle twice as wide as high; base of the square family.
class ShapeRectangle : public Shape
{
    Q_OBJECT

public:
    explicit ShapeRectangle(const QUuid& id = QUuid());

    QString className() const override;
    void accept(ShapeActor* actor) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    QPainterPath unitOutlinePath() const override;
    double aspectRatio(const ShapeDrawData* data) const override;
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;

    // The shape's rectangle with each corner cut a quarter of the way along
    // both sides (nine points, the first repeated). The second argument is
    // not used.
    virtual QPolygonF chamferedOutlinePolygon(const QPointF& pos, int unused,
                                              const ShapeDrawData* data) const;
};

} // namespace Orbel::ShapeLib
