#pragma once

#include "core/uiutil/vec2dlist.h"
#include "shapes/shape.h"

namespace Orbel::ShapeLib {

// The idea shape whose outline is a list of corner points in unit
// coordinates (centre 0,0, -0.5..0.5 spanning the shape, y downwards), closed
// from the last point back to the first. Documents store the points in the
// attribute "polygon", the string-list form under the key "points".
class ShapePolygon : public Shape
{
    Q_OBJECT

public:
    explicit ShapePolygon(const QUuid& id = QUuid());

    void setPoints(const UIUtil::Vec2DList& points);
    const UIUtil::Vec2DList& points() const { return m_points; }

    QString className() const override;
    void accept(ShapeActor* actor) override;
    void readAttributes(const QDomNode& element) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    QStringList attributeList() const override;
    void setAttributeList(const QStringList& pairs) override;
    // The crossing nearest to `from` with the polygon at the item size.
    bool intersectLine(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                       double scale, const ShapeDrawData* data, QPointF* out) const override;
    // Empty for a transform that flattens the shape.
    QPolygonF outlinePolygon(const QPointF& pos, const ShapeDrawData* data) const override;
    // The polygon enlarged by 1.2 about the centre.
    QPainterPath unitOutlinePath() const override;
    QPainterPath titleAreaPath(const QRectF& rect) const override;
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;

private:
    UIUtil::Vec2DList m_points;
};

} // namespace Orbel::ShapeLib
