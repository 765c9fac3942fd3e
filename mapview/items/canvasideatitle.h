#pragma once

#include "mapview/items/titleshadow.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QPen>
#include <QPicture>
#include <QPointer>
#include <QRectF>
#include <QTransform>

#include <cstddef>
#include <optional>
#include <vector>

namespace Orbel::ShapeLib {
class Shape;
}

namespace Orbel::MMView {

class CanvasIdeaNode;
class TitleOptionsRelay;

// One shaped run of a title's glyphs as it was drawn: the pen, hints and
// transform of its painter, and where the run's origin lies.
struct TitleGlyphRun
{
    QGlyphRun run;
    QPointF at;
    QTransform transform;
    QPen pen;
    QPainter::RenderHints hints;
};

// What the shadow of a title too small to read needs of its glyphs (see
// TitleShadow::drawInk): the band and ink of each run of glyphs, and the
// largest x-height among them, in item coordinates.
struct TitleInk
{
    std::vector<TitleShadow::InkBand> bands;
    // The pen colour of each band's glyphs.
    std::vector<QColor> colours;
    double xHeight = 0;
};

// The title of an idea on the canvas: a child item of the idea item that
// paints the title itself, fitted inside the shape's outline or aligned in
// the idea's rectangle by the title location, with a drop shadow, a dotted
// frame while hovered, and every pointer event handed on to the idea item.
// Editing is the in-place editor's; this item never edits text.
//
// The title is laid out only when its text, font, size, zoom, place or
// colour changes: the laid-out drawing is kept as shaped glyphs and drawn
// as kept on every paint, titles of one look share one recording, and the
// shadow is a blurred picture kept per look (see TitleShadow).
class CanvasIdeaTitle : public QGraphicsTextItem
{
    Q_OBJECT

public:
    explicit CanvasIdeaTitle(CanvasIdeaNode* ideaItem);
    ~CanvasIdeaTitle() override;

    virtual void remove();
    virtual void setTitleFont(const QFont& font);
    virtual void setTitleText(const QString& text);
    void setShapeRect(const QRectF& rect);
    void setShape(ShapeLib::Shape* shape);
    void setTitleLocation(int location);
    void setUseAutomaticTextColor(bool use);
    void setTextColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    void setFrameVisible(bool visible);

    // The title's text and font are kept here: the text item's own
    // document is never built, as this item never edits (a map of many
    // ideas would make a text document for each title).
    QString toPlainText() const { return m_text; }
    QFont font() const { return m_font; }
    int titleLocation() const { return m_titleLocation; }
    QColor textColor() const { return m_textColor; }
    QColor backgroundColor() const { return m_backgroundColor; }
    // Where the text was last drawn: the hit area and the frame.
    QRectF textRect() const { return m_textRect; }
    QRectF shapeRect() const { return m_shapeRect; }
    bool frameVisible() const { return m_frameVisible; }
    bool isHovered() const { return m_hovered; }
    // Whether the shadow rule lets the shadow show.
    bool shadowWanted() const;
    // Whether the shadow is drawn: the rule's answer when last applied.
    bool shadowShown() const { return m_shadowShown; }
    double blurRadius() const { return m_blurRadius; }
    // The view's zoom, which the shadow's reach in item coordinates follows
    // (its blur and offset are measured in device pixels).
    void setShadowScale(double zoom);
    QPointF shadowOffset() const { return m_shadowOffset; }
    QColor shadowColor() const;
    // How many times the title has been laid out for drawing.
    int layoutCount() const { return m_layoutCount; }
    // Glyphs under this many device pixels high (their x-height) cannot be
    // read: they are drawn as their ink spread over each line's x-height
    // band, and their shadow as the blur of that ink.
    static constexpr double MinReadableXHeight = 3.0;
    // Whether the title as last laid out can be read at the device scale:
    // its shadow is then the blurred picture of its glyphs. A title drawn
    // as a picture (a decorated font) counts as readable at every scale.
    bool readableAt(double scale) const;
    // Titles share their recorded drawings by look and the texts they are
    // recorded with shaped by text and font, program-wide; this forgets
    // both (a benchmark's first paint starts without them).
    static void clearShapedTexts();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public slots:
    // Enables the shadow as the rule says: off for invisible titles, for
    // titles beside the shape in the automatic text colour and for titles
    // too large to render offscreen; otherwise as the option says.
    void applyShadowRule();
    void setBlurRadius(double radius);
    void setOffset(const QPointF& offset);

signals:
    void mouseMoved(QGraphicsSceneMouseEvent* event);
    void mousePressed(QGraphicsSceneMouseEvent* event);
    void mouseReleased(QGraphicsSceneMouseEvent* event);
    void hoverEntered(QGraphicsSceneHoverEvent* event);
    void hoverMoved(QGraphicsSceneHoverEvent* event);
    void hoverLeft(QGraphicsSceneHoverEvent* event);
    void selectedChanged(bool selected);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void connectNotify(const QMetaMethod& signal) override;

public:
    // What the laid-out drawing depends on besides the text.
    struct LayoutKey
    {
        QFont font;
        double scale = 1.0;
        QRectF shapeRect;
        int location = 0;
        QColor colour;
        const void* shape = nullptr;
        QTransform matrix;
        bool operator==(const LayoutKey&) const = default;
    };

private:
    // Lays the text out and, with a painter, draws it; textRect follows.
    void drawTitle(QPainter* painter);
    LayoutKey layoutKey() const;
    // Records the drawing anew when the key or the text changed.
    void refreshDrawing();
    // Draws the recorded drawing.
    void drawRecorded(QPainter* painter) const;
    // The title too small to read: its ink, not its glyphs.
    void drawInk(QPainter* painter) const;
    void markLayoutDirty();
    void setTextRect(const QRectF& rect);
    // The bounds with the text in that rectangle: the shape's rectangle,
    // the text's, and as far about them as the shadow may reach.
    QRectF boundsWith(const QRectF& text) const;
    // Bracket a change of the shadow's reach: the bounds follow it.
    void prepareShadowChange();
    void shadowChanged();

    // Whether selectedChanged ever had a receiver. Find all turns thousands
    // of titles, and an emit with nobody to hear still reads the object's
    // private part; the flag lies near the item's start, which the change
    // reads anyway.
    bool m_selectionHeard = false;
    QString m_text;
    QFont m_font;
    int m_titleLocation = 0;
    QColor m_textColor = Qt::black;
    QColor m_backgroundColor = Qt::white;
    QRectF m_textRect;
    QRectF m_shapeRect;
    QPointer<ShapeLib::Shape> m_shape;
    bool m_frameVisible = false;
    bool m_hovered = false;
    bool m_layoutDirty = false;
    // Set while paint lays the title out.
    bool m_painting = false;
    bool m_useAutomaticTextColor = false;
    bool m_shadowShown = false;
    double m_blurRadius = 5.0;
    QPointF m_shadowOffset = QPointF(1.0, 1.0);
    double m_shadowScale = 1.0;
    // The drawing: its glyph runs, or a picture where the title drew more
    // than glyphs (a decorated font's lines). Made when first recorded:
    // most titles of a large map are never drawn.
    std::vector<TitleGlyphRun> m_glyphs;
    std::optional<QPicture> m_drawing;
    TitleInk m_ink;
    bool m_drawingValid = false;
    QString m_drawingText;
    LayoutKey m_drawingKey;
    QString m_shadowKey;
    int m_layoutCount = 0;
    QPointer<CanvasIdeaNode> m_ideaItem;
    // The idea item that hears of the title's pointer input, none while
    // the title's signals are blocked.
    CanvasIdeaNode* ideaToTell() const;
    friend class TitleOptionsRelay;
    TitleOptionsRelay* m_optionsRelay = nullptr;
    size_t m_optionsRelayIndex = 0;
};

} // namespace Orbel::MMView
