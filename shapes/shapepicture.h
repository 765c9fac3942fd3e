#pragma once

#include "shapes/shape.h"

#include <QByteArray>
#include <QPointer>
#include <QPolygonF>
#include <QString>

class QSvgRenderer;

namespace Orbel::ShapeLib {

// The idea shape drawn from SVG text. A picture of a single colour is made
// recolourable when it is stored: that colour and every stroke colour are
// rewritten to the marker "#ff00ff", which each idea's draw replaces by its
// own fill and line colours. From a 100x100 rendering of its stored text the
// shape derives the marker-coloured region (where the title goes) and its
// visible outline (shadow, outline polygon, link ends).
//
// The shape's renderer holds the text given to setSvg and is never changed by
// a draw. An idea in its own colours carries its own renderer, made by
// updateColors, so ideas of different colours do not parse the SVG per paint
// and renders of one idea never show another idea's colours.
class ShapePicture : public Shape
{
    Q_OBJECT

public:
    explicit ShapePicture(const QUuid& id = QUuid());
    ~ShapePicture() override;

    // Stores the text, loads the renderer with it and recomputes both
    // polygons. With makeRecolorable a single-coloured picture has its colour
    // and strokes rewritten to the marker; without, the recolourable flag
    // keeps its previous value and the text is stored as given.
    void setSvg(const QString& text, bool makeRecolorable);
    // The stored text (after the marker rewrite); what documents save.
    const QString& svgText() const { return m_svgText; }
    bool isRecolorable() const { return m_recolorable; }
    // In unit coordinates (centre 0,0, -0.5..0.5, y downwards).
    const QPolygonF& colorRegion() const { return m_colorRegion; }
    const QPolygonF& outline() const { return m_outline; }

    // Both are computed from the stored text.
    void updateColorRegion();
    void updateOutline();
    // copyFrom, then setSvg with the other's text, recolourable.
    void copyPictureFrom(const ShapePicture& other);

    QString className() const override;
    void accept(ShapeActor* actor) override;
    // Also reads the child elements "svgxmldata", "svgxml" and "svgx64".
    void readAttributes(const QDomNode& element) override;
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    QStringList attributeList() const override;
    void setAttributeList(const QStringList& pairs) override;
    QPolygonF outlinePolygon(const QPointF& pos, const ShapeDrawData* data) const override;
    int aspectRatioMode() const override;
    void applyTitleLayout(double scale, ShapeDrawData* data) const override;
    // Caches the picture in data's colours in data's properties 0 to 4
    // (fill colour, recoloured SVG bytes, fill style, line colour, and a
    // renderer loaded with those bytes).
    void updateColors(ShapeDrawData* data) const override;
    // The view box's width over its height; 1.0 without a usable view box.
    double aspectRatio(const ShapeDrawData* data) const override;
    QPainterPath titleAreaPath(const QRectF& rect) const override;
    // The picture fitted to the full width of the box, centred, its height
    // from aspectRatio(data), after the ground shadow of its outline. In
    // data's cached colours when it has them, else in the shape's own.
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;

private:
    QPointer<QSvgRenderer> m_renderer;
    // What m_renderer holds, for draws on another thread than the renderer's.
    QByteArray m_rendererSvg;
    // Of m_renderer's view box, taken when it is loaded.
    double m_aspectRatio = 1.0;
    QString m_svgText;
    bool m_recolorable = false;
    QPolygonF m_colorRegion;
    QPolygonF m_outline;
};

} // namespace Orbel::ShapeLib
