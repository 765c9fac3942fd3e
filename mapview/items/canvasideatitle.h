#pragma once

#include <QColor>
#include <QGraphicsTextItem>
#include <QPointer>
#include <QRectF>

class QGraphicsDropShadowEffect;

namespace Orbel::ShapeLib {
class Shape;
}

namespace Orbel::MMView {

class CanvasIdeaNode;

// The title of an idea on the canvas: a child item of the idea item that
// paints the title itself, fitted inside the shape's outline or aligned in
// the idea's rectangle by the title location, with a drop shadow, a dotted
// frame while hovered, and every pointer event handed on to the idea item.
// Editing is the in-place editor's; this item never edits text.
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

    int titleLocation() const { return m_titleLocation; }
    QColor textColor() const { return m_textColor; }
    QColor backgroundColor() const { return m_backgroundColor; }
    // Where the text was last drawn: the hit area and the frame.
    QRectF textRect() const { return m_textRect; }
    QRectF shapeRect() const { return m_shapeRect; }
    bool frameVisible() const { return m_frameVisible; }
    bool isHovered() const { return m_hovered; }
    QGraphicsDropShadowEffect* shadowEffect() const;
    // Whether the shadow rule lets the shadow show.
    bool shadowWanted() const;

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
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // Lays the text out and, with a painter, draws it; textRect follows.
    void drawTitle(QPainter* painter);
    void markLayoutDirty();
    void setTextRect(const QRectF& rect);

    int m_titleLocation = 0;
    QColor m_textColor = Qt::black;
    QColor m_backgroundColor = Qt::white;
    QRectF m_textRect;
    QRectF m_shapeRect;
    QPointer<ShapeLib::Shape> m_shape;
    bool m_frameVisible = false;
    bool m_hovered = false;
    bool m_layoutDirty = false;
    bool m_useAutomaticTextColor = false;
    QPointer<QGraphicsDropShadowEffect> m_shadowEffect;
    QPointer<CanvasIdeaNode> m_ideaItem;
};

} // namespace Orbel::MMView
