#pragma once

#include "core/uiutil/vec2dlist.h"
#include "shapes/shape.h"

#include <QList>

namespace Orbel::ShapeLib {

// An idea shape made of flat polygons ("surfaces"), each filled in the
// idea's fill colour darkened by its own factor, so a faceted drawing takes on
// the idea's colour with shading. A separate outline, the silhouette, stands
// for the whole figure: links attach to it, the outline polygon comes from it
// and it is drawn when there are no surfaces. All points are in unit
// coordinates. The content arrives through the string-list form ("points",
// "darkness" and "silhouette" pairs), a clone, or a document element: the
// attribute "silhouette" and one child "Surface" per surface, with the
// attributes "points" and "darkness".
class ShapePolySurface : public Shape
{
    Q_OBJECT

public:
    explicit ShapePolySurface(const QUuid& id = QUuid());

    const QList<UIUtil::Vec2DList>& surfaces() const { return m_surfaces; }
    const QList<int>& darkness() const { return m_darkness; }
    const UIUtil::Vec2DList& silhouette() const { return m_silhouette; }

    QString className() const override;
    void accept(ShapeActor* actor) override;
    // The base attributes, "silhouette" and the "Surface" children in order;
    // a child without "darkness" adds no darkness value.
    void readAttributes(const QDomNode& element) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    // The base pairs, every "points" pair, every "darkness" pair, then
    // "silhouette".
    QStringList attributeList() const override;
    // Surfaces and darkness values pair up by their order of appearance; a
    // later "silhouette" wins.
    void setAttributeList(const QStringList& pairs) override;
    bool intersectLine(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                       double scale, const ShapeDrawData* data, QPointF* out) const override;
    QPolygonF outlinePolygon(const QPointF& pos, const ShapeDrawData* data) const override;
    // Moves and scales everything into the unit square when the silhouette
    // reaches outside it.
    void normalizePoints() override;
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;

private:
    QList<UIUtil::Vec2DList> m_surfaces;
    QList<int> m_darkness;
    UIUtil::Vec2DList m_silhouette;
};

} // namespace Orbel::ShapeLib
