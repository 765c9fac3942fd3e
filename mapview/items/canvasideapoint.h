#pragma once

#include "mapview/items/canvasdragpoint.h"

namespace Orbel::MMView {

// One of the eight size handles of a selected idea. The position code says
// where it stands on the idea's rectangle: 0 top left, then clockwise to
// 7 left. It draws a double-headed arrow along the direction it resizes in,
// and tells its idea when the pointer comes and goes and when a drag begins
// and ends; its moves reach the idea through xChanged and yChanged.
class CanvasIdeaPoint : public CanvasDragPoint
{
    Q_OBJECT

public:
    enum PositionCode { TopLeft = 0, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

    CanvasIdeaPoint(QGraphicsItem* parent, double size, const QPointF& pos, const QColor& color, int positionCode);

    int positionCode() const { return m_positionCode; }
    std::optional<Qt::CursorShape> cursorShape() const override;
    // The arrow drawn at the position code, for an edge length of size.
    static QPolygonF arrowPolygon(int positionCode, double size);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void mouseEnter();
    void mouseLeave();
    // The end of a drag: the release, or the grab lost without one.
    void mouseRelease();
    void mousePress();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    bool sceneEvent(QEvent* event) override;

private:
    void endDrag();

    int m_positionCode;
    bool m_dragging = false;
};

} // namespace Orbel::MMView
