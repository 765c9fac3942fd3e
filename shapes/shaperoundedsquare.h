/*
 * Declares a square that replaces the link crossing and the drawing of ShapeSquare;
 * ShapeRoundedSquareGradient derives from it and inherits the crossing.
 */
#pragma once

#include "shapes/shapesquare.h"

namespace Orbel::ShapeLib {

// A square with rounded corners; links follow the corner arcs.
class ShapeRoundedSquare : public ShapeSquare
{
    Q_OBJECT

public:
    explicit ShapeRoundedSquare(const QUuid& id = QUuid());

    QString className() const override;
    void accept(ShapeActor* actor) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    // False when data is null or the line misses the bounding rectangle; out may be null and is
    // left untouched on failure.
    bool intersectLine(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                       double scale, const ShapeDrawData* data, QPointF* out) const override;
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;
};

} // namespace Orbel::ShapeLib
