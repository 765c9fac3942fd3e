#pragma once

#include "core/uiutil/vec2dlist.h"
#include "shapes/shape.h"

#include <QGradient>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>

class QDomElement;
class QXmlStreamWriter;

namespace Orbel::ShapeLib {

// An idea shape of up to three polygon surfaces laid over each other, each
// with its own gradient fill, outline thickness and two transparencies, and a
// polygonal title area. All geometry is in unit coordinates (centre 0,0,
// -0.5..0.5 spanning the shape). Documents store it as the attribute
// "titlearea" plus one child element "SurfaceData" per surface.
class ShapeOverlaidPolygonSurfaces : public Shape
{
    Q_OBJECT

public:
    // Readers keep at most this many surfaces.
    static constexpr int MaxSurfaces = 3;

    struct SurfaceData
    {
        UIUtil::Vec2DList points;
        // Outline pen width as a fraction of the drawing size's diagonal.
        double thickness = 0.0;
        // 255 minus the alpha of the fill colour at gradient position 1.
        int transparency1 = 0;
        // 255 minus the alpha of the fill colour at gradient position 0.
        int transparency2 = 0;
        QGradient gradient;
        bool drawLines = false;
        bool drawPolygon = false;
    };

    explicit ShapeOverlaidPolygonSurfaces(const QUuid& id = QUuid());
    ~ShapeOverlaidPolygonSurfaces() override;

    const QList<SurfaceData>& surfaces() const { return m_surfaces; }
    const UIUtil::Vec2DList& titleArea() const { return m_titleArea; }
    // The union of all surfaces with their outline thickness, in unit coordinates.
    const QPolygonF& outline() const { return m_outline; }

    QString className() const override;
    void accept(ShapeActor* actor) override;
    // The base attributes, "titlearea" and up to three "SurfaceData" children.
    void readAttributes(const QDomNode& element) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    QStringList attributeList() const override;
    void setAttributeList(const QStringList& pairs) override;
    bool intersectLine(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                       double scale, const ShapeDrawData* data, QPointF* out) const override;
    QPolygonF outlinePolygon(const QPointF& pos, const ShapeDrawData* data) const override;
    // The title area scaled to rect's size, about the origin; empty without one.
    QPainterPath titleAreaPath(const QRectF& rect) const override;
    // Each surface in list order, the first at the bottom.
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;

    // The attribute "titlearea"; the shape's common attributes are written
    // by the caller. Nothing without a writer.
    virtual void writeAttributes(QXmlStreamWriter* writer) const;
    // One element "SurfaceData" per surface. Nothing without a writer.
    virtual void writeContent(QXmlStreamWriter* writer) const;
    // The surface's polygon scaled to rect's size, about the origin; empty
    // for an index outside the list or a surface without points.
    virtual QPainterPath surfacePath(int index, const QRectF& rect) const;
    virtual void drawSurface(const SurfaceData& surface, QPainter* painter, const QSizeF& size,
                             const ShapeDrawData* data, const double& scale, bool selected,
                             bool iconMode, bool antialias, bool fullOpacity,
                             double shadowScale, bool extraFlag) const;

    // The attributes of one "SurfaceData" element applied to a surface; the
    // gradient kind and its geometry first, so that spread, coordinate mode
    // and stops survive them whatever their order in the element.
    static void readSurface(const QDomElement& element, SurfaceData* surface);
    // The text of one "SurfaceData" element (no XML declaration) applied to
    // a surface; malformed text keeps what was applied before the fault.
    static void parseSurface(const QString& text, SurfaceData* surface);
    static void writeSurface(QXmlStreamWriter* writer, const SurfaceData& surface);

private:
    void rebuildOutline();

    QPolygonF m_outline;
    QList<SurfaceData> m_surfaces;
    // Each surface's simplified polygon in unit coordinates, index for index,
    // so that painting only scales it.
    QList<QPainterPath> m_unitPaths;
    UIUtil::Vec2DList m_titleArea;
};

} // namespace Orbel::ShapeLib
