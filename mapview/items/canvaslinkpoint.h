#pragma once

#include "mapview/items/canvasdragpoint.h"

namespace Orbel::MMView {

class CanvasLinkNode;

// The handle of one control point of a selected link, dragged to bend the
// link. The link item makes, places and shows its handles and takes their
// moves (xChanged, yChanged); the handle only asks for the hand cursors.
class CanvasLinkPoint : public CanvasDragPoint
{
public:
    CanvasLinkPoint(CanvasLinkNode* link, double size, const QPointF& pos, const QColor& color);

    // The open hand, the closed one while dragged.
    std::optional<Qt::CursorShape> cursorShape() const override;

protected:
    // Tells the link of presses and releases before taking them.
    bool sceneEvent(QEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    CanvasLinkNode* m_link;
};

} // namespace Orbel::MMView
