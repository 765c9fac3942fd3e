#include "mapview/items/canvaslinkpoint.h"

#include "mapview/canvas/canvashover.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

namespace Orbel::MMView {

CanvasLinkPoint::CanvasLinkPoint(QGraphicsItem* parent, double size, const QPointF& pos, const QColor& color)
    : CanvasDragPoint(parent, size, pos, color)
{
}

std::optional<Qt::CursorShape> CanvasLinkPoint::cursorShape() const
{
    const bool dragged = scene() && scene()->mouseGrabberItem() == this;
    return dragged ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
}

void CanvasLinkPoint::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    // A hidden handle leaves the pointer to the items below.
    if (isVisible())
        CanvasDragPoint::hoverEnterEvent(event);
    else
        event->ignore();
}

void CanvasLinkPoint::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    CanvasDragPoint::mouseMoveEvent(event);
    CanvasHover::showCursor(event->widget(), cursorShape());
}

} // namespace Orbel::MMView
