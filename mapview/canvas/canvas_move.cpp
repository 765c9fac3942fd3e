// Canvas: moving the selected ideas on screen and writing the move back as
// one undo step, the z-order commands, and the selection the moves act on.
#include "mapview/canvas/canvas.h"

#include "core/global/enums.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/documentundostack.h"

#include <QSet>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Orbel::MMView {

namespace {

bool isListOrChain(int layout)
{
    return layout >= Global::Enums::SimpleListLeft && layout <= Global::Enums::ChainAlternating;
}

bool isCircularChain(int layout)
{
    return layout == Global::Enums::CircularChainClockwise || layout == Global::Enums::CircularChainAntiClockwise;
}

// The radius of the ellipse inscribed in a w x h rectangle in direction d
// (a unit vector); 0 for a degenerate rectangle.
double reach(double w, double h, const UIUtil::Vec2D& d)
{
    const double root = std::sqrt((h * d.x) * (h * d.x) + (w * d.y) * (w * d.y));
    return root == 0.0 ? 0.0 : w * h / root * 0.5;
}

// The idea and every idea above it on the layer: x->isDescendantOf(layer, a)
// holds exactly when a is in x's line. A loop in the parents ends the line.
QSet<const Document::IdeaNode*> ancestorLine(const Document::IdeaNode* idea, int layer)
{
    QSet<const Document::IdeaNode*> line;
    for (const Document::IdeaNode* current = idea; current && !line.contains(current);
         current = current->constParentIdea(layer))
        line.insert(current);
    return line;
}

} // namespace

QList<CanvasIdeaNode*> Canvas::selectedCanvasIdeas() const
{
    QList<CanvasIdeaNode*> selected;
    for (const QPointer<CanvasIdeaNode>& item : m_ideaItems) {
        if (item && item->isSelected())
            selected.append(item.data());
    }
    return selected;
}

QList<CanvasIdeaNode*> Canvas::selectedIdeaItems() const
{
    QList<CanvasIdeaNode*> selected;
    for (QGraphicsItem* item : selectedItems()) {
        if (item->type() == CanvasIdeaNode::Type)
            selected.append(static_cast<CanvasIdeaNode*>(item));
    }
    return selected;
}

QList<CanvasLinkNode*> Canvas::selectedCanvasLinks() const
{
    QList<CanvasLinkNode*> selected;
    for (const QPointer<CanvasLinkNode>& item : m_linkItems) {
        if (item && item->isSelected())
            selected.append(item.data());
    }
    return selected;
}

QList<CanvasItem*> Canvas::selectedCanvasItems() const
{
    QList<CanvasItem*> selected;
    for (CanvasIdeaNode* item : selectedCanvasIdeas())
        selected.append(item);
    for (CanvasLinkNode* item : selectedCanvasLinks())
        selected.append(item);
    return selected;
}

CanvasIdeaNode* Canvas::singleSelectedIdeaItem() const
{
    if (!m_documentNode || m_documentNode->selectionCount() != 1)
        return nullptr;
    Document::NodeVectorIterator selection = m_documentNode->selectionIterator();
    for (bool more = selection.toFirst(Document::Node::PlainNodeType); more;
         more = selection.next(Document::Node::PlainNodeType)) {
        if (Document::IdeaNode* idea = Document::ideaNodeCast(selection.currentNode()))
            return canvasItemForId(idea);
    }
    return nullptr;
}

int Canvas::selectedNodeCount() const
{
    return m_documentNode ? m_documentNode->selectionCount() : 0;
}

bool Canvas::hasNoSelection() const
{
    return !m_documentNode || m_documentNode->selectionCount() == 0;
}

double Canvas::itemZ(const CanvasIdeaNode* item) const
{
    const Document::IdeaNode* idea = item ? item->ideaNode() : nullptr;
    if (!idea)
        return 0.0;
    const int layer = item->currentLayer();
    if (layer < 0 || layer >= idea->layerCount())
        return 0.0;
    return idea->z(layer);
}

void Canvas::setItemZ(CanvasIdeaNode* item, double z)
{
    Document::IdeaNode* idea = item ? item->ideaNode() : nullptr;
    if (!idea)
        return;
    idea->setZ(item->root() ? item->currentLayer() : 0, z);
}

void Canvas::selectedCanvasIdeasStartLocalMove()
{
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(m_ideaItems)) {
        if (item && item->isSelected())
            item->setLocalMoveActive(true);
    }
}

void Canvas::noteLocalMoveItem(CanvasIdeaNode* item)
{
    item->dropDragPlace();
    m_localMoveItems.append(item);
}

bool Canvas::isDraggingItems() const
{
    return std::any_of(m_localMoveItems.cbegin(), m_localMoveItems.cend(), [this](const QPointer<CanvasIdeaNode>& item) {
        return item && item->scene() == this && item->isLocalMoveActive();
    });
}

void Canvas::selectedCanvasIdeasLocalMoveBy(const UIUtil::Vec2D& delta, CanvasIdeaNode* pExceptThisOne)
{
    m_sceneRectRecalcEnabled = false;
    const int layer = currentLayer();
    // Guarded: a slot reached by a move may take an item away. The item the
    // caller has moved already (with its subtree) takes part in the choice
    // below like every selected one, so that the selected ideas its move
    // carried are not moved a second time; it is not moved here.
    // The selected ideas in the order of the item list (the sort below
    // keeps no order of its own among equals). The scene hands them over
    // without a walk over every item of a large map; an item the canvas's
    // index does not know under its idea's id (one replaced by a second post
    // of its id) may stand anywhere in the list, and then the list is walked.
    QList<QPointer<CanvasIdeaNode>> moving;
    {
        QList<CanvasIdeaNode*> chosen;
        bool indexed = true;
        for (QGraphicsItem* selected : selectedItems()) {
            if (selected->type() != CanvasIdeaNode::Type)
                continue;
            auto* item = static_cast<CanvasIdeaNode*>(selected);
            if (!item->ideaNode())
                continue;
            if (m_ideaIndex.value(item->nodeId()).data() != item) {
                indexed = false;
                break;
            }
            chosen.append(item);
        }
        if (indexed) {
            std::sort(chosen.begin(), chosen.end(), [](const CanvasIdeaNode* a, const CanvasIdeaNode* b) {
                return a->canvasOrder() < b->canvasOrder();
            });
            moving.reserve(chosen.size());
            for (CanvasIdeaNode* item : std::as_const(chosen))
                moving.append(item);
        } else {
            for (const QPointer<CanvasIdeaNode>& item : std::as_const(m_ideaItems)) {
                if (item && item->ideaNode() && item->isSelected())
                    moving.append(item);
            }
        }
    }
    // Parents before their descendants: by level, then by priority.
    for (int k = 0; k < moving.size(); ++k) {
        for (int l = k + 1; l < moving.size(); ++l) {
            const Document::IdeaNode* a = moving.at(k)->ideaNode();
            const Document::IdeaNode* b = moving.at(l)->ideaNode();
            if (b->level(layer) < a->level(layer)
                || (b->level(layer) == a->level(layer) && b->priority(layer) < a->priority(layer)))
                moving.swapItemsAt(k, l);
        }
    }
    // Drop the ideas whose move another one already brings with it. Each
    // idea's line of ancestors (and its parent's) is walked once, so the
    // pairwise tests are look-ups, not walks up the tree.
    QList<const Document::IdeaNode*> parents;
    QList<QSet<const Document::IdeaNode*>> lines;
    QList<QSet<const Document::IdeaNode*>> parentLines;
    parents.reserve(moving.size());
    lines.reserve(moving.size());
    parentLines.reserve(moving.size());
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(moving)) {
        const Document::IdeaNode* idea = item->ideaNode();
        parents.append(idea->constParentIdea(layer));
        lines.append(ancestorLine(idea, layer));
        parentLines.append(ancestorLine(parents.last(), layer));
    }
    QList<bool> dropped(moving.size(), false);
    for (int i = 0; i < moving.size(); ++i) {
        for (int j = i + 1; j < moving.size(); ++j) {
            if (dropped.at(i))
                break;
            if (dropped.at(j))
                continue;
            const Document::IdeaNode* ideaI = moving.at(i)->ideaNode();
            const Document::IdeaNode* ideaJ = moving.at(j)->ideaNode();
            if (lines.at(j).contains(ideaI)) {
                dropped[j] = true;
                continue;
            }
            const Document::IdeaNode* parentI = parents.at(i);
            const Document::IdeaNode* parentJ = parents.at(j);
            if (!parentI || !parentJ)
                continue;
            if (parentLines.at(j).contains(parentI)) {
                const int layout = parentI->subtreeLayout(layer);
                if (((isListOrChain(layout) || isCircularChain(layout)) && ideaI->isFirstChild(layer))
                    || (isListOrChain(layout) && ideaI->isLastChild(layer)))
                    dropped[j] = true;
            } else if (parentLines.at(i).contains(parentJ)) {
                const int layout = parentJ->subtreeLayout(layer);
                if (isListOrChain(layout) && ideaJ->isLastChild(layer))
                    dropped[i] = true;
            }
        }
    }
    for (int i = 0; i < moving.size() && m_documentNode; ++i) {
        if (!dropped.at(i) && moving.at(i) && moving.at(i).data() != pExceptThisOne)
            moving.at(i)->localMoveBy(delta, true, false);
    }
    m_sceneRectRecalcEnabled = true;
    recalculateSceneRect(true);
}

void Canvas::selectedCanvasIdeasEndLocalMove()
{
    Document::LayeredNode* documentNode = m_documentNode.data();
    if (!documentNode)
        return;
    const int layer = currentLayer();
    documentNode->beginMacro(tr("Move Ideas"));
    // Every written position announces itself; the one full measurement
    // below stands for them all.
    m_sceneRectRecalcEnabled = false;

    // The moving items in the canvas's order, from those that told the
    // canvas they started moving: walking every item of a large map here met
    // each in memory long out of the caches.
    QList<QPointer<CanvasIdeaNode>> items;
    items.reserve(m_localMoveItems.size());
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(m_localMoveItems)) {
        if (item && item->scene() == this && item->isLocalMoveActive())
            items.append(item);
    }
    m_localMoveItems.clear();
    std::sort(items.begin(), items.end(), [](const QPointer<CanvasIdeaNode>& a, const QPointer<CanvasIdeaNode>& b) {
        return a->canvasOrder() < b->canvasOrder();
    });
    items.erase(std::unique(items.begin(), items.end()), items.end());
    bool keepCircleCentres = true;
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(items)) {
        if (!item || !item->isLocalMoveActive())
            continue;
        const Document::IdeaNode* idea = item->ideaNode();
        if (idea && idea->constParentIdea(layer) && idea->isFirstChild(layer))
            keepCircleCentres = false;
    }

    QList<QPointer<CanvasIdeaNode>> moved;
    // Every idea whose place this end writes: the renumbering below looks
    // only around them.
    QList<QPointer<Document::IdeaNode>> written;
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(items)) {
        if (!item || !item->isLocalMoveActive())
            continue;
        Document::IdeaNode* idea = item->ideaNode();
        if (!idea)
            continue;
        written.append(idea);
        if (item->isSelected())
            moved.append(item);
        const UIUtil::Vec2D stored = idea->position(layer);
        const UIUtil::Vec2D centre = idea->circleCentre(layer);
        const UIUtil::Vec2D target(stored.x + centre.x, stored.y + centre.y);
        item->settleDragPlace();
        item->setLocalMoveActive(false);
        if (keepCircleCentres && idea->constParentIdea(layer)) {
            const UIUtil::Vec2D now = idea->position(layer);
            idea->setCircleCentre(layer, UIUtil::Vec2D(target.x - now.x, target.y - now.y));
        }
    }

    if (snapToGrid()) {
        const QList<QPointer<CanvasIdeaNode>> all = m_ideaItems;
        for (const QPointer<CanvasIdeaNode>& item : all) {
            Document::IdeaNode* idea = item ? item->ideaNode() : nullptr;
            if (idea && item->isCentral())
                idea->moveTo(layer, snapToGridPoint(idea->position(layer)), true, false, true);
        }
    }

    // A moved idea keeps clear of its parent's shape: pushed out along the
    // line from the parent's centre until the two ellipses touch.
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(moved)) {
        Document::IdeaNode* idea = item ? item->ideaNode() : nullptr;
        if (!idea || item->isCentral() || !item->canvas())
            continue;
        const Document::IdeaNode* parent = idea->constParentIdea(layer);
        CanvasIdeaNode* parentItem = parent ? canvasItemForId(parent) : nullptr;
        if (!parentItem)
            continue;
        const UIUtil::Vec2D pp = parentItem->flatPosition();
        const UIUtil::Vec2D ip = item->flatPosition();
        UIUtil::Vec2D d(ip.x - pp.x, ip.y - pp.y);
        const double dist = d.length();
        if (dist == 0.0)
            d = UIUtil::Vec2D(0, 1);
        d.normalize();
        const QSizeF parentSize = cachedTitleShapeSize(parent);
        const QSizeF ownSize = cachedTitleShapeSize(idea);
        const double r = reach(parentSize.width(), parentSize.height(), d) + reach(ownSize.width(), ownSize.height(), d);
        if (r > dist) {
            idea->moveTo(layer, UIUtil::Vec2D(pp.x + d.x * r, pp.y + d.y * r), true, false, false);
            // Its subtree followed it.
            for (Document::IdeaNode* below : idea->subtreeIdeas(layer, false))
                written.append(below);
        }
    }

    // After every position is written: the ideas that moved, each with its
    // subtree, change the order below their parents only.
    QList<Document::IdeaNode*> sequenced;
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(moved)) {
        if (Document::IdeaNode* idea = item ? item->ideaNode() : nullptr)
            sequenced.append(idea);
    }
    if (snapToGrid()) {
        // A snapped central idea took its whole tree along.
        Document::IdeaNode::updateNeighbourSequenceAfterMoves(sequenced, layer);
    } else {
        QList<Document::IdeaNode*> writtenIdeas;
        writtenIdeas.reserve(written.size());
        for (const QPointer<Document::IdeaNode>& idea : std::as_const(written)) {
            if (idea)
                writtenIdeas.append(idea.data());
        }
        Document::IdeaNode::updateNeighbourSequenceAfterMoves(sequenced, writtenIdeas, layer);
    }
    // The continuous arrangement belongs to the move: one drag is one undo
    // step, and undoing it puts every idea back where it was before.
    if (autoArrange()) {
        const QList<Document::Node*> children = documentNode->childNodes();
        for (Document::Node* child : children) {
            Document::IdeaNode* idea = Document::ideaNodeCast(child);
            if (idea && idea->isVisibleCentral(layer))
                idea->autoArrangeQuietly(layer, true, 0.0, false);
        }
    }
    m_sceneRectRecalcEnabled = true;
    recalculateSceneRect(false);
    documentNode->endMacro();
}

void Canvas::moveToFront()
{
    moveSelectedInZ(true);
}

void Canvas::moveToBack()
{
    moveSelectedInZ(false);
}

void Canvas::moveSelectedInZ(bool toFront)
{
    Document::LayeredNode* documentNode = m_documentNode.data();
    const Document::DocumentObj* document = documentNode ? documentNode->document() : nullptr;
    if (!document || !document->undoStack())
        return;
    const OrbelUtil::OperationHandle operation =
        documentNode->startOperation(toFront ? tr("move idea to front") : tr("move idea to back"));
    CanvasIdeaNode* target = singleSelectedIdeaItem();
    if (!target)
        return;
    const double v = target->zValue();
    double extreme = toFront ? -DBL_MAX : DBL_MAX;
    CanvasIdeaNode* extremeItem = nullptr;
    const QList<QGraphicsItem*> overlapping = target->collidingItems(Qt::IntersectsItemShape);
    for (QGraphicsItem* other : overlapping) {
        if (other->type() != CanvasIdeaNode::Type)
            continue;
        const double z = other->zValue();
        if (toFront ? z > extreme : z < extreme) {
            extreme = z;
            extremeItem = static_cast<CanvasIdeaNode*>(other);
        }
    }
    if (!extremeItem)
        return;
    const int stored = int(itemZ(extremeItem));
    if (toFront ? v <= extreme : v >= extreme) {
        target->setZValue(toFront ? extreme + 1 : extreme - 1);
        setItemZ(target, toFront ? stored + 1 : stored - 1);
    }
    refreshScene();
}

void Canvas::handleCanvasIdeaNodeLocalMovedTo(const QUuid&, int, const QPointF&, bool shown)
{
    if (shown)
        requestSceneRectRecalculation(true);
}

void Canvas::handleCanvasIdeaNodeMovedTo(const QUuid& id, int, const QPointF&, bool shown)
{
    if (!shown || !m_sceneRectRecalcEnabled)
        return;
    // The items call this directly, not through a signal: the item comes from
    // its id (without it every animation frame measured the whole map once
    // per moving item).
    const CanvasIdeaNode* item = findCanvasIdea(id);
    if (m_updateBatchCount > 0 || !item || !item->isMoveAnimationRunning()) {
        requestSceneRectRecalculation(false);
        return;
    }
    // Each frame of the move animations moves every moving item, one at a
    // time: a full measurement per item made that quadratic. The rectangle
    // grows at once where the last measurement still holds (then only the
    // moved items are looked at), and is measured in full once, from the
    // event loop, when this frame's moves are through.
    if (m_extentValid && currentExtentMapping() == m_extentMapping)
        recalculateSceneRect(true);
    m_sceneRectStale = true;
    if (m_sceneRectQueued)
        return;
    m_sceneRectQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_sceneRectQueued = false;
            if (m_sceneRectStale)
                requestSceneRectRecalculation(false);
        },
        Qt::QueuedConnection);
}

void Canvas::handleCanvasItemVisibilityChanged(const QUuid&, int, bool)
{
    requestSceneRectRecalculation(false);
}

void Canvas::handleCanvasItemCollapsedChanged(const QUuid&, int, bool)
{
}

} // namespace Orbel::MMView
