#pragma once

#include "mapview/items/canvasdragpoint.h"

namespace Orbel::MMView {

// The handle of one control point of a selected link, dragged to bend the
// link. The link item makes, places and shows its handles and takes their
// moves (xChanged, yChanged); the handle only asks for the hand cursors.
class CanvasLinkPoint : public CanvasDragPoint
{
public:
    CanvasLinkPoint(QGraphicsItem* parent, double size, const QPointF& pos, const QColor& color);

    // The open hand, the closed one while dragged.
    std::optional<Qt::CursorShape> cursorShape() const override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
};

} // namespace Orbel::MMView
