// Canvas: making the items of ideas and links, and adding ideas and links
// at a point.
#include "mapview/canvas/canvas.h"

#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"

#include <QAccessible>
#include <QGraphicsView>

namespace Orbel::MMView {

namespace {

void announceCreated(QObject* item)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(item, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void Canvas::postIdea(Document::IdeaNode* idea)
{
    if (!idea)
        return;
    if (CanvasIdeaNode* existing = m_ideaIndex.value(idea->id()).data()) {
        if (existing->ideaNode() == idea)
            return;
    }
    if (!idea->shape())
        idea->RestoreShapePtr();
    auto* item = new CanvasIdeaNode(this, idea);
    addItem(item);
    item->setCanvasOrder(++m_ideaItemOrder);
    m_ideaItems.append(item);
    m_ideaIndex.insert(idea->id(), item);
    // The item calls this canvas's handlers itself, before its signals reach
    // anyone else (moves, collapse, context menus and title-edit endings): a
    // map of many ideas makes no connection to the canvas per idea.
    item->setTellsCanvas(true);
    m_extentValid = false;
    attachWaitingLinks(idea->id());
    requestSceneRectRecalculation(false);
    announceCreated(item);
    emit ideaCreated();
}

void Canvas::postLink(Document::LinkNode* link)
{
    if (!link)
        return;
    if (CanvasLinkNode* existing = m_linkIndex.value(link->id()).data()) {
        if (existing->linkNode() == link)
            return;
    }
    CanvasIdeaNode* fromItem = nullptr;
    CanvasIdeaNode* toItem = nullptr;
    const bool ends = findEndItems(link, fromItem, toItem);
    auto* item = new CanvasLinkNode(this, link);
    if (ends)
        item->setEndItems(fromItem, toItem, true);
    else
        rememberWaitingLink(item);
    addItem(item);
    m_linkItems.append(item);
    m_linkIndex.insert(link->id(), item);
    connectItemSignals(item);
    m_extentValid = false;
    announceCreated(item);
    emit linkCreated();
}

bool Canvas::findEndItems(const Document::LinkNode* link, CanvasIdeaNode*& fromItem, CanvasIdeaNode*& toItem) const
{
    fromItem = nullptr;
    toItem = nullptr;
    if (!link)
        return false;
    const int layer = link->linkLayer();
    for (const QPointer<Document::DrawableNode>& end : link->neighbourEntries(layer)) {
        if (!Document::DrawableNode::isLivingNeighbour(end.data()))
            continue;
        const Document::IdeaNode* idea = Document::constIdeaNodeCast(end.data());
        if (!idea)
            continue;
        // As findCanvasIdea answers, read in place: a copy of the guarded
        // pointer would count up and down on every end of every link.
        const QUuid id = idea->id();
        const auto found = m_ideaIndex.constFind(id);
        if (found == m_ideaIndex.constEnd())
            continue;
        CanvasIdeaNode* item = found.value().data();
        const Document::IdeaNode* shown = item ? item->ideaNode() : nullptr;
        if (!shown || (shown != idea && shown->id() != id))
            continue;
        if (!fromItem) {
            fromItem = item;
        } else if (item != fromItem) {
            toItem = item;
            break;
        }
    }
    if (!fromItem || !toItem) {
        fromItem = nullptr;
        toItem = nullptr;
        return false;
    }
    return true;
}

void Canvas::rememberWaitingLink(CanvasLinkNode* item)
{
    const Document::LinkNode* link = item ? item->linkNode() : nullptr;
    if (!link)
        return;
    const int layer = link->linkLayer();
    QList<QUuid> ideaIds = link->pendingNeighbourIds(layer);
    // Ends that are being restored count too: their items come later.
    for (const QPointer<Document::DrawableNode>& end : link->neighbourEntries(layer)) {
        if (end)
            ideaIds.append(end->id());
    }
    for (const QUuid& id : std::as_const(ideaIds)) {
        if (!id.isNull() && !m_waitingLinks.contains(id, item))
            m_waitingLinks.insert(id, item);
    }
}

void Canvas::attachWaitingLinks(const QUuid& ideaId)
{
    if (m_waitingLinks.isEmpty())
        return;
    const QList<QPointer<CanvasLinkNode>> waiting = m_waitingLinks.values(ideaId);
    if (waiting.isEmpty())
        return;
    m_waitingLinks.remove(ideaId);
    for (const QPointer<CanvasLinkNode>& item : waiting) {
        if (!item || item->hasEndItems())
            continue;
        CanvasIdeaNode* fromItem = nullptr;
        CanvasIdeaNode* toItem = nullptr;
        if (findEndItems(item->linkNode(), fromItem, toItem))
            item->setEndItems(fromItem, toItem, true);
        else
            m_waitingLinks.insert(ideaId, item);
    }
}

CanvasStyleRelay* Canvas::styleRelay()
{
    if (!m_styleRelay)
        m_styleRelay = new CanvasStyleRelay(this);
    return m_styleRelay;
}

void Canvas::connectItemSignals(CanvasItem* item)
{
    if (!item)
        return;
    // Collapse, context menus and title-edit endings reach this canvas by
    // the item's own calls, first, as for idea items. An item's own
    // visibilityChanged is never sent (items follow their node's), so a
    // connection to it would only cost: none is made.
    item->setTellsCanvas(true);
}

Document::IdeaNode* Canvas::createTextIdeaAtViewPos(const QPointF& scenePoint)
{
    Document::LayeredNode* parent = m_documentNode.data();
    if (!parent || isReadOnly())
        return nullptr;
    closeAllTitleEdits();
    const QPointF flat = mapFrom3D(scenePoint);
    // The creator pushes several steps of its own: one operation makes them
    // one undo step with the selection.
    const OrbelUtil::OperationHandle operation = parent->startOperation(tr("add idea"));
    Document::IdeaNode* idea =
        Document::createTextIdeaAt(parent, currentLayer(), UIUtil::Vec2D(flat.x(), flat.y()));
    if (idea)
        idea->setSelected(true, false);
    return idea;
}

Document::IdeaNode* Canvas::createHyperlinkIdeaAtViewPos(const QPointF& scenePoint)
{
    Document::LayeredNode* parent = m_documentNode.data();
    if (!parent || isReadOnly())
        return nullptr;
    closeAllTitleEdits();
    const QPointF flat = mapFrom3D(scenePoint);
    Document::IdeaNode* idea =
        Document::addHyperlinkIdea(parent, currentLayer(), UIUtil::Vec2D(flat.x(), flat.y()));
    if (idea)
        idea->setSelected(true, false);
    return idea;
}

Document::IdeaNode* Canvas::createReferenceIdeaAtViewPos(const QPointF& scenePoint)
{
    Document::LayeredNode* parent = m_documentNode.data();
    if (!parent || isReadOnly())
        return nullptr;
    closeAllTitleEdits();
    const QPointF flat = mapFrom3D(scenePoint);
    Document::IdeaNode* idea =
        Document::addReferenceIdea(parent, currentLayer(), UIUtil::Vec2D(flat.x(), flat.y()));
    if (idea)
        idea->setSelected(true, false);
    return idea;
}

void Canvas::addLinkWithPoints(CanvasIdeaNode* fromItem, CanvasIdeaNode* toItem, const UIUtil::Vec2DList& points,
                               CanvasIdeaNode* hint)
{
    Document::LayeredNode* parent = m_documentNode.data();
    if (!parent || isReadOnly() || !fromItem || !toItem)
        return;
    const Document::IdeaNode* fromIdea = fromItem->ideaNode();
    const Document::IdeaNode* toIdea = toItem->ideaNode();
    if (!fromIdea || !toIdea)
        return;
    if (!canLinkIdeas(fromItem, { toItem }))
        return;
    const QUuid hintId = hint && hint->ideaNode() ? hint->ideaNode()->id() : QUuid();
    Document::addLinkBetween(parent, currentLayer(), fromIdea->id(), toIdea->id(), points, hintId);
    emit linkCreated();
}

QPolygonF Canvas::visiblePolygon() const
{
    const QGraphicsView* view = firstView();
    if (view && view->isVisible())
        return view->mapToScene(view->rect());
    return QPolygonF(sceneRect());
}

} // namespace Orbel::MMView
