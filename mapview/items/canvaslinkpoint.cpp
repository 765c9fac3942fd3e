/*
 * Forwards pointer events on a control point handle to its link before the base drag point acts on
 * them, and keeps the hand cursor in step with the drag.
 */
#include "mapview/items/canvaslinkpoint.h"

#include "mapview/canvas/canvashover.h"
#include "mapview/items/canvaslinknode.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

namespace Orbel::MMView {

CanvasLinkPoint::CanvasLinkPoint(CanvasLinkNode* link, double size, const QPointF& pos, const QColor& color)
    : CanvasDragPoint(link, size, pos, color)
    , m_link(link)
{
}

bool CanvasLinkPoint::sceneEvent(QEvent* event)
{
    // The base call alone decides the return value, so the link can watch an event here but not
    // swallow it.
    m_link->takeHandleEvent(event);
    return CanvasDragPoint::sceneEvent(event);
}

std::optional<Qt::CursorShape> CanvasLinkPoint::cursorShape() const
{
    // The scene's mouse grabber tells whether a drag runs, so no flag has to be reset when it
    // ends.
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
