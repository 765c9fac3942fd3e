/*
 * Presents the canvas view to screen readers as a document whose children are the interfaces of
 * its ideas and links. The child methods share one cached list of guarded pointers and a hash from
 * object to list index. Asking for the count rebuilds both from the canvas, and lookups by index
 * then read the cache, so a walk should ask for the count first. Interfaces are not stored here;
 * each is asked of its item when needed.
 */
#include "mapview/access/accessiblecanvasview.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"

#include <QCoreApplication>
#include <QWindow>

namespace Orbel::MMView {

AccessibleCanvasView::AccessibleCanvasView(CanvasView* view)
    : QAccessibleWidget(view, QAccessible::Pane)
    , m_view(view)
{
}

bool AccessibleCanvasView::isValid() const
{
    // Stays true after the view is gone; the methods that read m_view test it themselves and give
    // null, an empty answer or a default colour.
    return true;
}

QWindow* AccessibleCanvasView::window() const
{
    return m_view ? m_view->windowHandle() : nullptr;
}

void AccessibleCanvasView::rebuildChildren() const
{
    // Cleared before the canvas is looked up, so that a lost view leaves no children rather than
    // old ones.
    m_children.clear();
    m_indexes.clear();
    const Canvas* canvas = m_view ? m_view->canvas() : nullptr;
    if (!canvas)
        return;
    const auto add = [this](QGraphicsObject* item) {
        if (!item)
            return;
        // The index is taken before the append, so hash and list agree: the first item gets 0.
        m_indexes.insert(item, int(m_children.size()));
        m_children.append(item);
    };
    for (CanvasIdeaNode* idea : canvas->ideaItems())
        add(idea);
    for (CanvasLinkNode* link : canvas->linkItems())
        add(link);
}

CanvasItem* AccessibleCanvasView::childItem(int index) const
{
    if (m_children.isEmpty())
        rebuildChildren();
    if (index < 0 || index >= m_children.size())
        return nullptr;
    // An item gone since the list was made: the list is made anew.
    if (!m_children.at(index)) {
        rebuildChildren();
        // The new list may be shorter: with five items and index 4, losing one leaves indexes 0 to
        // 3 and the answer is null.
        if (index >= m_children.size())
            return nullptr;
    }
    return dynamic_cast<CanvasItem*>(m_children.at(index).data());
}

int AccessibleCanvasView::childCount() const
{
    rebuildChildren();
    return int(m_children.size());
}

QAccessibleInterface* AccessibleCanvasView::child(int index) const
{
    CanvasItem* item = childItem(index);
    return item ? item->accessibleInterface() : nullptr;
}

int AccessibleCanvasView::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || !child->object())
        return -1;
    if (m_children.isEmpty())
        rebuildChildren();
    const int index = m_indexes.value(child->object(), -1);
    // A child gone since the list was made is no child.
    return index >= 0 && m_children.at(index) ? index : -1;
}

QAccessibleInterface* AccessibleCanvasView::childAt(int x, int y) const
{
    // The count refreshes the list for the loop below. The first hit wins, so an idea is found
    // before a link covering the same point.
    const int count = childCount();
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* found = child(i);
        if (found && found->rect().contains(x, y))
            return found;
    }
    return nullptr;
}

QAccessibleInterface* AccessibleCanvasView::focusChild() const
{
    const Canvas* canvas = m_view ? m_view->canvas() : nullptr;
    if (!canvas)
        return nullptr;
    const int count = childCount();
    // With several items selected the first in list order counts, so a selected idea comes before
    // a selected link.
    for (int i = 0; i < count; ++i) {
        CanvasItem* item = childItem(i);
        if (!item || !item->isSelected())
            continue;
        QAccessibleInterface* chosen = item->accessibleInterface();
        // Typing goes to the open title editor.
        if (chosen && item->isTitleEditOpen() && chosen->childCount() > 0)
            return chosen->child(0);
        return chosen;
    }
    return nullptr;
}

QString AccessibleCanvasView::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return QCoreApplication::translate("QAccessibleActionInterface", "IdeaMap View");
    case QAccessible::Description:
    case QAccessible::Help:
        return QCoreApplication::translate("QAccessibleActionInterface",
                                           "IdeaMap, this is the area where the ideamap is being edited.");
    default:
        return {};
    }
}

void AccessibleCanvasView::setText(QAccessible::Text, const QString&)
{
}

QRect AccessibleCanvasView::rect() const
{
    if (!m_view || !m_view->viewport())
        return {};
    const QWidget* port = m_view->viewport();
    const QRect area = port->rect();
    // Both corners are mapped because QRect's bottom right is inclusive: an 800 by 600 viewport at
    // (100, 50) gives (899, 649), which keeps the size.
    return QRect(port->mapToGlobal(area.topLeft()), port->mapToGlobal(area.bottomRight()));
}

QAccessible::Role AccessibleCanvasView::role() const
{
    return QAccessible::Document;
}

QColor AccessibleCanvasView::foregroundColor() const
{
    return m_view ? m_view->foregroundBrush().color() : QColor(Qt::black);
}

QColor AccessibleCanvasView::backgroundColor() const
{
    return m_view ? m_view->backgroundBrush().color() : QColor(Qt::white);
}

} // namespace Orbel::MMView
