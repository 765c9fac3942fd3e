/*
 * Draws a resize arrow and turns mouse events into the begin and end of a drag. A press marks the
 * drag, announces it, lines handle and pointer up and grabs the mouse; moves are left to the base
 * class. The drag ends by release or by a lost grab, and both go through endDrag, whose flag lets
 * one mouseRelease out for each drag. The position code selects both the arrow and the cursor, so
 * the two must agree on its direction.
 */
#include "mapview/items/canvasideapoint.h"

#include "mapview/canvas/canvashover.h"
#include "mapview/canvas/pulsebackdrop.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>

namespace Orbel::MMView {

CanvasIdeaPoint::CanvasIdeaPoint(QGraphicsItem* parent, double size, const QPointF& pos, const QColor& color,
                                 int positionCode)
    : CanvasDragPoint(parent, size, pos, color)
    , m_positionCode(positionCode)
{
}

// Opposite positions resize along one line and share a cursor. A code outside the eight gets the
// open hand.
std::optional<Qt::CursorShape> CanvasIdeaPoint::cursorShape() const
{
    switch (m_positionCode) {
    case Top:
    case Bottom:
        return Qt::SizeVerCursor;
    case TopRight:
    case BottomLeft:
        return Qt::SizeBDiagCursor;
    case Right:
    case Left:
        return Qt::SizeHorCursor;
    case TopLeft:
    case BottomRight:
        return Qt::SizeFDiagCursor;
    default:
        return Qt::OpenHandCursor;
    }
}

// The points lie around the origin within half of s on either side, and the first is repeated to
// close the outline. An unknown code gives an empty polygon, which draws nothing.
QPolygonF CanvasIdeaPoint::arrowPolygon(int positionCode, double s)
{
    QPolygonF arrow;
    switch (positionCode) {
    case Top:
    case Bottom:
    case Right:
    case Left:
        arrow << QPointF(0, -s / 2) << QPointF(-s / 2, -s / 8) << QPointF(-s / 8, -s / 6) << QPointF(-s / 8, s / 6)
              << QPointF(-s / 2, s / 8) << QPointF(0, s / 2) << QPointF(s / 2, s / 8) << QPointF(s / 8, s / 6)
              << QPointF(s / 8, -s / 6) << QPointF(s / 2, -s / 8) << QPointF(0, -s / 2);
        // Swapping x and y lays the upright arrow on its side: with s = 16 the tip at (0, -8)
        // moves to (-8, 0).
        if (positionCode == Right || positionCode == Left) {
            for (QPointF& p : arrow)
                p = QPointF(p.y(), p.x());
        }
        break;
    case TopRight:
    case BottomLeft:
        arrow << QPointF(s / 2, -s / 2) << QPointF(s / 2, s / 4) << QPointF(s / 4, -s / 8) << QPointF(-s / 8, s / 4)
              << QPointF(s / 4, s / 2) << QPointF(-s / 2, s / 2) << QPointF(-s / 2, -s / 4) << QPointF(-s / 4, s / 8)
              << QPointF(s / 8, -s / 4) << QPointF(-s / 4, -s / 2) << QPointF(s / 2, -s / 2);
        break;
    case TopLeft:
    case BottomRight:
        arrow << QPointF(-s / 2, -s / 2) << QPointF(-s / 2, s / 4) << QPointF(-s / 4, -s / 8) << QPointF(s / 8, s / 4)
              << QPointF(-s / 4, s / 2) << QPointF(s / 2, s / 2) << QPointF(s / 2, -s / 4) << QPointF(s / 4, s / 8)
              << QPointF(-s / 8, -s / 4) << QPointF(s / 4, -s / 2) << QPointF(-s / 2, -s / 2);
        break;
    default:
        break;
    }
    return arrow;
}

void CanvasIdeaPoint::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (PulseBackdrop::setsAside(this, painter, option, widget))
        return;
    // Shown handles stand nearly transparent while the pointer is away from
    // their idea: then they draw nothing at all.
    if (!painter || !isVisible() || !isActive() || opacity() < 0.5)
        return;
    painter->save();
    painter->setBrush(QBrush(color(), Qt::SolidPattern));
    painter->setPen(Qt::NoPen);
    painter->drawPolygon(arrowPolygon(m_positionCode, size()));
    painter->restore();
}

void CanvasIdeaPoint::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    // Sent before the visibility test, so listeners hear of the pointer even when the event is
    // then ignored.
    emit mouseEnter();
    if (isVisible())
        CanvasDragPoint::hoverEnterEvent(event);
    else
        event->ignore();
}

void CanvasIdeaPoint::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    emit mouseLeave();
    CanvasDragPoint::hoverLeaveEvent(event);
}

void CanvasIdeaPoint::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Set before the signal, so that a grab lost from here on still ends the drag.
    m_dragging = true;
    emit mousePress();
    // A scene event carries the viewport as its widget; the view is the viewport's parent.
    auto* view = event->widget() ? qobject_cast<QGraphicsView*>(event->widget()->parentWidget()) : nullptr;
    if (scene() && view) {
        // The handle's origin goes under the pointer and the pointer onto
        // where the origin stood: from here on the idea's edge follows the
        // pointer with no offset. (Where the platform cannot move the
        // pointer, the handle's origin follows it from the first move.)
        const QPointF origin = scenePos();
        // Without the block, this jump would send xChanged and yChanged and be taken for a resize.
        // The earlier blocking state is put back afterwards.
        const bool blocked = blockSignals(true);
        setPos(mapToParent(event->pos()));
        blockSignals(blocked);
        QCursor::setPos(view->viewport()->mapToGlobal(view->mapFromScene(origin)));
    }
    grabMouse();
    CanvasDragPoint::mousePressEvent(event);
}

void CanvasIdeaPoint::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    CanvasDragPoint::mouseMoveEvent(event);
    CanvasHover::showCursor(event->widget(), cursorShape());
}

void CanvasIdeaPoint::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Comes before ungrabMouse, which sends an UngrabMouse event back through sceneEvent; by then
    // the flag is clear and that second endDrag does nothing.
    endDrag();
    if (scene() && scene()->mouseGrabberItem() == this)
        ungrabMouse();
    CanvasDragPoint::mouseReleaseEvent(event);
}

bool CanvasIdeaPoint::sceneEvent(QEvent* event)
{
    // A grab lost without a release (another item grabbed, the handle left
    // its scene) ends the drag as well.
    if (event->type() == QEvent::UngrabMouse)
        endDrag();
    return CanvasDragPoint::sceneEvent(event);
}

void CanvasIdeaPoint::endDrag()
{
    if (!m_dragging)
        return;
    // Cleared before the signal, so a listener that causes the grab to be lost cannot trigger a
    // second one.
    m_dragging = false;
    emit mouseRelease();
}

} // namespace Orbel::MMView
