/*
 * Answers a screen reader's questions about an item on the map from the live item, its scene and
 * its node, with separate answers where ideas and links differ. Names, values and states are read
 * afresh on each call, while the canvas, view and node are looked up once at construction and held
 * by guarded pointers. The raw item pointer is reached through item(), which yields null once the
 * graphics object is gone. An open title editor appears as the only child, and a new title is
 * written to the node rather than to the item.
 */
#include "mapview/access/accessiblecanvasitem.h"

#include "core/global/ideanodetypes.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvastitleedit.h"
#include "model/idea/ideanode.h"
#include "model/node/drawablenode.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTextEdit>

namespace Orbel::MMView {

// Item and object are one thing under two types: the QPointer needs the QObject side. An item not
// yet in a scene leaves the view null for good, and parent() then finds nothing.
AccessibleCanvasItem::AccessibleCanvasItem(CanvasItem* item, QGraphicsObject* object)
    : QAccessibleObject(object)
    , m_object(object)
    , m_item(item)
    , m_canvas(item ? item->canvas() : nullptr)
    , m_node(item ? item->node() : nullptr)
{
    const QGraphicsScene* scene = object ? object->scene() : nullptr;
    if (scene && !scene->views().isEmpty())
        m_canvasView = qobject_cast<CanvasView*>(scene->views().first());
}

CanvasItem* AccessibleCanvasItem::item() const
{
    return m_object ? m_item : nullptr;
}

bool AccessibleCanvasItem::isValid() const
{
    // Holds even after the object is destroyed, so methods that need the item must check item() or
    // m_object themselves.
    return true;
}

// The open title editor's text, when the editor is open and enabled: the
// item's only child.
QAccessibleInterface* AccessibleCanvasItem::titleEditInterface() const
{
    const CanvasItem* shown = item();
    if (!shown || !shown->isTitleEditOpen())
        return nullptr;
    auto* text = qobject_cast<QTextEdit*>(shown->titleEdit()->widget());
    QAccessibleInterface* edit = text ? QAccessible::queryAccessibleInterface(text) : nullptr;
    return edit && !edit->state().disabled ? edit : nullptr;
}

QAccessibleInterface* AccessibleCanvasItem::focusChild() const
{
    return titleEditInterface();
}

QAccessibleInterface* AccessibleCanvasItem::childAt(int x, int y) const
{
    QAccessibleInterface* edit = titleEditInterface();
    return edit && edit->rect().contains(x, y) ? edit : nullptr;
}

QAccessibleInterface* AccessibleCanvasItem::child(int index) const
{
    return index == 0 ? titleEditInterface() : nullptr;
}

int AccessibleCanvasItem::childCount() const
{
    return titleEditInterface() ? 1 : 0;
}

int AccessibleCanvasItem::indexOfChild(const QAccessibleInterface* child) const
{
    // Without the null check, a null child would equal the null of a closed editor and get index
    // 0.
    return child && child == titleEditInterface() ? 0 : -1;
}

QAccessibleInterface* AccessibleCanvasItem::parent() const
{
    return m_canvasView ? QAccessible::queryAccessibleInterface(m_canvasView.data()) : nullptr;
}

QString AccessibleCanvasItem::text(QAccessible::Text t) const
{
    const CanvasItem* shown = item();
    if (!shown)
        return {};
    switch (t) {
    case QAccessible::Name:
        return shown->accessibleName();
    case QAccessible::Value:
        return shown->title();
    case QAccessible::Description:
    case QAccessible::Help:
        return description();
    default:
        return {};
    }
}

void AccessibleCanvasItem::setText(QAccessible::Text t, const QString& text)
{
    // A missing node refuses the title; a missing canvas does not.
    if (t != QAccessible::Value || !m_node || !item())
        return;
    if ((m_canvas && m_canvas->isReadOnly()) || m_node->isLocked())
        return;
    m_node->setTitle(text);
}

QGraphicsView* AccessibleCanvasItem::rectView() const
{
    return m_canvasView.data();
}

QRect AccessibleCanvasItem::rect() const
{
    const QGraphicsObject* shown = m_object.data();
    const QGraphicsScene* scene = shown ? shown->scene() : nullptr;
    if (!scene || scene->views().isEmpty())
        return {};
    const QGraphicsView* view = rectView();
    if (!view || !view->viewport())
        return {};
    const QRectF inScene = shown->mapToScene(shown->boundingRect()).boundingRect();
    // A rotated item gives the upright box around it. QRect corners are inclusive, so the size
    // survives: 30 by 40 at (10, 20) ends at (39, 59), and the two mapped corners span 30 by 40
    // again.
    const QRect inView = view->mapFromScene(inScene).boundingRect();
    const QWidget* port = view->viewport();
    return QRect(port->mapToGlobal(inView.topLeft()), port->mapToGlobal(inView.bottomRight()));
}

QAccessible::Role AccessibleCanvasItem::role() const
{
    return QAccessible::Graphic;
}

QAccessible::State AccessibleCanvasItem::state() const
{
    const CanvasItem* shown = item();
    if (!shown)
        return {};
    QAccessible::State state = shown->accessibleState();
    state.focusable = true;
    state.selectable = true;
    // While the title editor is open, its own interface reports the focus, so the two do not claim
    // it together.
    state.focused = shown->isSelected() && !shown->isTitleEditOpen();
    state.selected = shown->isSelected();
    return state;
}

QColor AccessibleCanvasItem::foregroundColor() const
{
    return Qt::black;
}

QColor AccessibleCanvasItem::backgroundColor() const
{
    return Qt::white;
}

AccessibleCanvasIdea::AccessibleCanvasIdea(CanvasIdeaNode* item)
    : AccessibleCanvasItem(item, item)
{
}

QAccessible::State AccessibleCanvasIdea::state() const
{
    QAccessible::State state = AccessibleCanvasItem::state();
    // A vanished item keeps the empty state.
    if (item())
        state.movable = true;
    return state;
}

QString AccessibleCanvasIdea::description() const
{
    const auto* idea = qobject_cast<const Document::IdeaNode*>(m_node.data());
    return idea ? Document::IdeaNodeTypes::ideaTypeTitle(idea->ideaType()) : QString();
}

AccessibleCanvasLink::AccessibleCanvasLink(CanvasLinkNode* item)
    : AccessibleCanvasItem(item, item)
{
}

QString AccessibleCanvasLink::description() const
{
    const auto* link = dynamic_cast<const CanvasLinkNode*>(item());
    return link ? link->accessibleDescription(0) : QString();
}

QGraphicsView* AccessibleCanvasLink::rectView() const
{
    // Asks the scene each time, so a link that joined it after construction still gets a
    // rectangle, and any kind of view will do.
    const QGraphicsScene* scene = m_object ? m_object->scene() : nullptr;
    return scene && !scene->views().isEmpty() ? scene->views().first() : nullptr;
}

} // namespace Orbel::MMView
