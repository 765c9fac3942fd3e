#pragma once

#include "shapes/shapedrawdata.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QPolygonF>

class QPainter;

namespace Orbel::ShapeLib {

class Shape;

// The drawing state of one displayed idea bound to the shape that draws it.
// Every request (painting, fitting the title, laying it out at a zoom, the
// outline, link ends, previews) is forwarded to the shared shape with this
// client as the drawing data. A client given no shape draws a placeholder
// picture that it owns; shapes given to it belong to someone else.
class ShapeClient : public ShapeDrawData
{
public:
    // shape may be null. Neither applies the zoom nor lays the title out:
    // the first applyZoom does.
    ShapeClient(Shape* shape, const QTransform& transform, double zoom, const QString& text,
                const QFont& font, int titleLocation);
    ~ShapeClient() override;

    ShapeClient(const ShapeClient&) = delete;
    ShapeClient& operator=(const ShapeClient&) = delete;

    // Re-lays the title out for the new transform.
    bool setTransform(const QTransform& transform) override;
    // Colour changes reach shapes whose own content carries colours.
    void setFillStyle(int style) override;
    bool setFillColor(const QColor& color) override;
    bool setLineColor(const QColor& color) override;

    // Each does nothing when the value is unchanged; otherwise stores it,
    // fits the shape to the title when fit is true, and applies the zoom.
    virtual void updateText(const QString& text, bool fit);
    // The fit runs with the previous drawing font; applyZoom then derives
    // the new one.
    virtual void updateFont(const QFont& font, bool fit);
    virtual void updateTitleLocation(int location, bool fit);
    // Null without a shape.
    virtual QImage previewImage() const;

    // Replaces the shape (null: a new placeholder of the client's own) and
    // applies the zoom. An owned placeholder that is replaced is deleted.
    void setShape(Shape* shape);
    // Null once the shape was destroyed elsewhere. Out of line: QPointer
    // needs the complete Shape to hand it out.
    Shape* boundShape() const;
    bool ownsShape() const { return m_ownsShape; }

    void fitShapeToTitle();
    bool titleFits(double scale) const;
    QPolygonF outlinePolygon(const QPointF& pos) const;
    bool linkAttachPoint(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                         QPointF* out) const;
    qsizetype linkAttachPointAlong(const QPolygonF& line, bool backward, const QPointF& itemPos,
                                   QPointF* out) const;
    // Paints the shape at the client's zoom, then a selection frame (dotted,
    // in selectionColor) or a presentation highlight frame inside the item.
    // The painter's opacity is as it was afterwards.
    void paint(QPainter* painter, bool selected, const QColor& selectionColor,
               bool presentationHighlight, double shadowScale, bool extraFlag, double opacity);

    // A zoom of exactly 0 is ignored.
    void setZoom(const double& zoom, bool apply);
    // Derives the drawing font from the unzoomed font and lays the title out
    // at the zoom.
    void applyZoom();
    double zoom() const { return m_zoom; }
    // The drawing font applyZoom derives from an unzoomed font at a zoom.
    static QFont zoomedFont(const QFont& unzoomed, double zoom);
    const QFont& unzoomedFont() const { return m_unzoomedFont; }

    // Frame styles; the caller repaints.
    void setPresentationHighlightColor(const QColor& color);
    void setPresentationHighlightLineWidth(int width);
    void setSelectedItemLineWidth(int width);
    const QColor& presentationHighlightColor() const { return m_presentationHighlightColor; }
    int presentationHighlightLineWidth() const { return m_presentationHighlightLineWidth; }
    int selectedItemLineWidth() const { return m_selectedItemLineWidth; }

    // When set, the idea is painted at full opacity whatever is asked.
    bool fullOpacity() const { return m_fullOpacity; }
    void setFullOpacity(bool fullOpacity) { m_fullOpacity = fullOpacity; }

private:
    void bindPlaceholder();

    double m_zoom;
    QPointer<Shape> m_shape;
    bool m_ownsShape = false;
    QFont m_unzoomedFont;
    QColor m_presentationHighlightColor;
    int m_selectedItemLineWidth = 1;
    int m_presentationHighlightLineWidth = 1;
    bool m_fullOpacity = false;
};

} // namespace Orbel::ShapeLib
