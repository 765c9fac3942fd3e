// Selecting commands and locks: growing the selection by value, subtree or
// connection, selecting everything of a kind, and locking the selected
// ideas and links.
#include "mapview/view/mindmapviewimpl.h"

#include "core/ops/operationhandle.h"
#include "core/ops/operationstack.h"
#include "core/uiutil/mousecursorhandle.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/selectmany.h"
#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <utility>

namespace Orbel::MMView {

namespace {

// The selected ideas before a command changes the selection, so that ideas
// it selects are no sources; only those shown on the layer when asked.
QList<QPointer<Document::IdeaNode>> sourceIdeas(const Document::Node* parent, int layer, bool visibleOnly)
{
    QList<QPointer<Document::IdeaNode>> sources;
    forEachSelected(parent, [&](Document::Node* node) {
        Document::IdeaNode* idea = Document::ideaNodeCast(node);
        if (idea && (!visibleOnly || idea->isVisible(layer)))
            sources.append(idea);
        return true;
    });
    return sources;
}

// Calls visit(idea) for every idea of the map, visible or not.
template <typename Visit>
void forEachIdea(const Document::Node* parent, Visit visit)
{
    for (Document::NodeVectorIterator it = parent->childIterator(); !it.atEnd(); it.next(anyNode)) {
        if (Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode()))
            visit(idea);
    }
}

template <typename Visit>
void forEachLink(const Document::Node* parent, Visit visit)
{
    for (Document::NodeVectorIterator it = parent->childIterator(); !it.atEnd(); it.next(anyNode)) {
        if (Document::LinkNode* link = Document::linkNodeCast(it.currentNode()))
            visit(link);
    }
}

// Every idea reached from start over non-reference links on the layer,
// start first: its whole tree in one walk, where asking isConnectedTo of
// every idea of the map walks the tree once per idea. The ideas met are
// added to met, which the caller may share between walks.
QList<Document::IdeaNode*> treeOf(Document::IdeaNode* start, int layer, QSet<const Document::IdeaNode*>& met)
{
    QList<Document::IdeaNode*> tree{ start };
    met.insert(start);
    for (qsizetype at = 0; at < tree.size(); ++at) {
        // Read in place: a copy of every idea's links costs more than the walk.
        for (const QPointer<Document::DrawableNode>& entry : tree.at(at)->neighbourEntries(layer)) {
            const Document::DrawableNode* node = entry.data();
            const Document::LinkNode* link =
                Document::DrawableNode::isLivingNeighbour(node) ? Document::constLinkNodeCast(node) : nullptr;
            if (!link || link->isReference())
                continue;
            for (Document::IdeaNode* end : { link->fromIdea(), link->toIdea() }) {
                if (end && !met.contains(end)) {
                    met.insert(end);
                    tree.append(end);
                }
            }
        }
    }
    return tree;
}

// Room for the ideas the canvas shows, which one tree may hold.
QSet<const Document::IdeaNode*> metSet(const MindmapViewImpl* view)
{
    QSet<const Document::IdeaNode*> met;
    if (const Canvas* canvas = view->canvas())
        met.reserve(canvas->ideaItemSlots().size());
    return met;
}

// The frame of the growing commands: one canvas update, one selection
// notice, the wait cursor; no operation (selecting is not editing).
template <typename Grow>
void growSelection(MindmapViewImpl* view, Grow grow)
{
    const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
    view->beginCanvasUpdate();
    view->beginSelectionChange();
    grow(view->currentLayer());
    view->endSelectionChange();
    view->endCanvasUpdate();
}

// The same frame for the commands that select ideas of their own walk, the
// map and the canvas each telling once: grow selects through the batch.
template <typename Grow>
void growSelectionInBatch(MindmapViewImpl* view, Grow grow)
{
    growSelection(view, [view, &grow](int layer) {
        SelectionBatch batch(view->documentNode(), view->canvas(), true);
        grow(layer, batch);
    });
}

} // namespace

// --- Selecting everything of a kind ---

void MindmapViewImpl::selectAllIdeas()
{
    selectAllOfKind(true, false);
}

void MindmapViewImpl::selectAllLinks()
{
    selectAllOfKind(false, false);
}

void MindmapViewImpl::selectAllLockedIdeas()
{
    selectAllOfKind(true, true);
}

void MindmapViewImpl::selectAllLockedLinks()
{
    selectAllOfKind(false, true);
}

// Each newly selected item tells of its selection as it is selected: a
// select-all is no batch.
void MindmapViewImpl::selectAllOfKind(bool ideas, bool lockedOnly)
{
    if (!m_documentNode)
        return;
    beginCanvasUpdate();
    // Commits the open title editors; closeTitleEdits would also clear the
    // selection this command only adds to.
    if (m_canvas)
        m_canvas->closeAllTitleEditors();
    const auto select = [lockedOnly](Document::DrawableNode* node) {
        if (!lockedOnly || node->isLocked())
            node->setSelected(true, false);
    };
    if (ideas)
        forEachIdea(m_documentNode.data(), select);
    else
        forEachLink(m_documentNode.data(), select);
    endCanvasUpdate();
}

// --- Growing the selection ---

// Every source's tree is walked once, however many sources share it; the
// levels asked for in each tree are then matched in one pass over its ideas.
void MindmapViewImpl::selectSameLevelIdeas()
{
    if (!m_documentNode)
        return;
    growSelectionInBatch(this, [this](int layer, SelectionBatch& batch) {
        const QList<QPointer<Document::IdeaNode>> sources = sourceIdeas(m_documentNode.data(), layer, true);
        // Which tree a source lies in matters only when another source may
        // lie in it too.
        const bool several = sources.size() > 1;
        QHash<const Document::IdeaNode*, int> treeIndex;
        QList<QList<Document::IdeaNode*>> trees;
        QList<QSet<int>> levels;
        for (const QPointer<Document::IdeaNode>& source : sources) {
            if (!source)
                continue;
            int tree = treeIndex.value(source.data(), -1);
            if (tree < 0) {
                tree = int(trees.size());
                // Each tree's levels apply to what its own walk meets.
                QSet<const Document::IdeaNode*> met = several ? QSet<const Document::IdeaNode*>()
                                                              : metSet(this);
                trees.append(treeOf(source.data(), layer, met));
                levels.append(QSet<int>());
                if (several) {
                    for (const Document::IdeaNode* idea : std::as_const(trees.last()))
                        treeIndex.insert(idea, tree);
                }
            }
            levels[tree].insert(source->level(layer));
        }
        for (qsizetype tree = 0; tree < trees.size(); ++tree) {
            for (Document::IdeaNode* idea : std::as_const(trees.at(tree))) {
                if (levels.at(tree).contains(idea->level(layer)))
                    batch.select(idea);
            }
        }
    });
}

void MindmapViewImpl::selectSameTypeIdeas()
{
    if (!m_documentNode || m_documentNode->selectionCount() != 1)
        return;
    growSelectionInBatch(this, [this](int layer, SelectionBatch& batch) {
        const QList<QPointer<Document::IdeaNode>> sources = sourceIdeas(m_documentNode.data(), layer, true);
        if (sources.isEmpty() || !sources.first())
            return;
        const int kind = sources.first()->ideaType();
        forEachIdea(m_documentNode.data(), [kind, &batch](Document::IdeaNode* idea) {
            if (idea->ideaType() == kind)
                batch.select(idea);
        });
    });
}

void MindmapViewImpl::selectSameColorIdeas()
{
    if (!m_documentNode || m_documentNode->selectionCount() != 1)
        return;
    growSelectionInBatch(this, [this](int layer, SelectionBatch& batch) {
        const QList<QPointer<Document::IdeaNode>> sources = sourceIdeas(m_documentNode.data(), layer, true);
        if (sources.isEmpty() || !sources.first())
            return;
        const QColor colour = sources.first()->fillColor();
        forEachIdea(m_documentNode.data(), [&colour, &batch](Document::IdeaNode* idea) {
            if (idea->fillColor() == colour)
                batch.select(idea);
        });
    });
}

void MindmapViewImpl::selectSameStatusIdeas()
{
    if (!m_documentNode)
        return;
    growSelectionInBatch(this, [this](int layer, SelectionBatch& batch) {
        const QList<QPointer<Document::IdeaNode>> sources = sourceIdeas(m_documentNode.data(), layer, false);
        QSet<std::pair<int, int>> wanted;
        for (const QPointer<Document::IdeaNode>& source : sources) {
            if (source)
                wanted.insert({ source->status(), source->ideaType() });
        }
        if (wanted.isEmpty())
            return;
        forEachIdea(m_documentNode.data(), [&wanted, &batch](Document::IdeaNode* idea) {
            if (wanted.contains({ idea->status(), idea->ideaType() }))
                batch.select(idea);
        });
    });
}

void MindmapViewImpl::selectSameShapeIdeas()
{
    if (!m_documentNode)
        return;
    growSelectionInBatch(this, [this](int layer, SelectionBatch& batch) {
        const QList<QPointer<Document::IdeaNode>> sources = sourceIdeas(m_documentNode.data(), layer, true);
        QSet<QUuid> wanted;
        for (const QPointer<Document::IdeaNode>& source : sources) {
            if (source)
                wanted.insert(source->shapeNodeId());
        }
        if (wanted.isEmpty())
            return;
        forEachIdea(m_documentNode.data(), [&wanted, &batch](Document::IdeaNode* idea) {
            if (wanted.contains(idea->shapeNodeId()))
                batch.select(idea);
        });
    });
}

void MindmapViewImpl::selectSubtreeIdeas()
{
    if (!m_documentNode)
        return;
    growSelection(this, [this](int layer) {
        const QList<QPointer<Document::IdeaNode>> sources = sourceIdeas(m_documentNode.data(), layer, true);
        for (const QPointer<Document::IdeaNode>& source : sources) {
            if (source)
                source->selectSubtree(layer, true);
        }
    });
}

void MindmapViewImpl::selectSubtreeLinks()
{
    if (!m_documentNode)
        return;
    growSelection(this, [this](int layer) {
        const QList<QPointer<Document::IdeaNode>> sources = sourceIdeas(m_documentNode.data(), layer, false);
        for (const QPointer<Document::IdeaNode>& source : sources) {
            if (source)
                source->selectLinks(layer, true);
        }
    });
}

// One walk per tree: sources in a tree already selected add nothing. The
// walks share what they met: every idea reached from one met before was
// reached by that earlier walk, so the later walk selects the same ideas in
// the same order without going through it again.
void MindmapViewImpl::selectConnectedIdeas()
{
    if (!m_documentNode)
        return;
    growSelectionInBatch(this, [this](int layer, SelectionBatch& batch) {
        const QList<QPointer<Document::IdeaNode>> sources = sourceIdeas(m_documentNode.data(), layer, false);
        QSet<const Document::IdeaNode*> reached = metSet(this);
        for (const QPointer<Document::IdeaNode>& source : sources) {
            if (!source || reached.contains(source.data()))
                continue;
            for (Document::IdeaNode* idea : treeOf(source.data(), layer, reached))
                batch.select(idea);
        }
    });
}

// --- Locks ---

void MindmapViewImpl::lockIdeas()
{
    lockIdeas(true);
}

void MindmapViewImpl::unlockIdeas()
{
    lockIdeas(false);
}

void MindmapViewImpl::lockLinks()
{
    lockLinks(true);
}

void MindmapViewImpl::unlockLinks()
{
    lockLinks(false);
}

void MindmapViewImpl::lockItems()
{
    lockIdeas(true);
    lockLinks(true);
}

void MindmapViewImpl::unlockItems()
{
    lockIdeas(false);
    lockLinks(false);
}

void MindmapViewImpl::lockIdeas(bool lock)
{
    lockSelected(true, lock);
}

void MindmapViewImpl::lockLinks(bool lock)
{
    lockSelected(false, lock);
}

void MindmapViewImpl::lockSelected(bool ideas, bool lock)
{
    if (!commandAllowed() || m_documentNode->selectionCount() == 0)
        return;
    if (m_canvas)
        m_canvas->selectedItemsTitleEditCloseAction();
    if (!m_documentNode || m_documentNode->selectionCount() == 0)
        return;
    const QString name = ideas ? (lock ? tr("lock ideas") : tr("unlock ideas"))
                               : (lock ? tr("lock links") : tr("unlock links"));
    const CommandFrame frame(this, name, CommandFrame::CanvasUpdate);
    forEachSelected(m_documentNode.data(), [&](Document::Node* node) {
        Document::DrawableNode* item = ideas ? static_cast<Document::DrawableNode*>(Document::ideaNodeCast(node))
                                             : static_cast<Document::DrawableNode*>(Document::linkNodeCast(node));
        if (item)
            item->setLocked(lock);
        return true;
    });
}

} // namespace Orbel::MMView
