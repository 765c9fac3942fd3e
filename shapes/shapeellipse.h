#pragma once

#include "shapes/shape.h"

namespace Orbel::ShapeLib {

// A flat ellipse twice as wide as high; base of the circle family.
class ShapeEllipse : public Shape
{
    Q_OBJECT

public:
    explicit ShapeEllipse(const QUuid& id = QUuid());

    QString className() const override;
    void accept(ShapeActor* actor) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    // Crossing with the ellipse of the shape size.
    bool intersectLine(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                       double scale, const ShapeDrawData* data, QPointF* out) const override;
    qsizetype intersectLineAlong(const QPolygonF& line, bool backward, const QPointF& itemPos, double scale,
                                 const ShapeDrawData* data, QPointF* out) const override;
    // Twelve corners around the ellipse, the first repeated at the end.
    QPolygonF outlinePolygon(const QPointF& pos, const ShapeDrawData* data) const override;
    QPainterPath unitOutlinePath() const override;
    double aspectRatio(const ShapeDrawData* data) const override;
    // The ellipse inscribed in rect.
    QPainterPath titleAreaPath(const QRectF& rect) const override;
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;
};

} // namespace Orbel::ShapeLib
