// IdeaNode's walks through a tree, the keyboard selection in document order,
// selecting over subtrees and links, and collapsing subtrees.
#include "model/idea/ideanode.h"

#include "core/util/uuidkey.h"
#include "model/idea/ideanodesubtreeiterator.h"
#include "model/idea/linknode.h"

#include <QSet>

namespace Orbel::Document {

namespace {

IdeaNode* firstSelectedIdea(const Node* parent)
{
    return ideaNodeCast(parent->firstSelectedChild().data());
}

QList<IdeaNode*> centralIdeasInOrder(int layer, const Node* parent)
{
    QList<IdeaNode*> ideas;
    for (NodeVectorIterator it = IdeaNode::centralIdeaIterator(layer, parent); !it.atEnd(); it.next(0)) {
        if (IdeaNode* idea = ideaNodeCast(it.currentNode()))
            ideas << idea;
    }
    return ideas;
}

// The last idea of a tree in document order: its deepest last descendant.
IdeaNode* lastIdeaOfTree(IdeaNode* central, int layer)
{
    const QList<DrawableNode*> nodes = central->subtreeNodes(layer, false);
    IdeaNode* last = nodes.isEmpty() ? nullptr : ideaNodeCast(nodes.last());
    return last ? last : central;
}

// The selection filter with its bounds: a negative level and a null tree id
// filter nothing.
struct SelectionFilter
{
    bool skipCollapsed = false;
    bool onlyInTextView = false;
    QUuid treeId;
    int level = -1;

    bool isEmpty() const { return !skipCollapsed && !onlyInTextView && treeId.isNull() && level < 0; }
};

// Steps the selection until an idea passes the filter. Every idea is looked
// at once at most, and the walk stops at the end of the document order;
// when no idea passes, the former selection comes back.
bool selectFiltered(Node* parent, int layer, bool forward, const SelectionFilter& filter)
{
    if (!parent)
        return false;
    const QPointer<IdeaNode> remembered = firstSelectedIdea(parent);
    // Selecting changes no tree, so the end of the order stays where it is.
    const QList<IdeaNode*> centrals = centralIdeasInOrder(layer, parent);
    const IdeaNode* end = nullptr;
    if (!centrals.isEmpty())
        end = forward ? lastIdeaOfTree(centrals.last(), layer) : centrals.first();
    Util::UuidSet met;
    while (IdeaNode::stepSelectedIdea(parent, layer, forward)) {
        if (filter.isEmpty())
            return true;
        IdeaNode* selected = firstSelectedIdea(parent);
        if (!IdeaNode::ideaFailsSelectionFilter(selected, layer, filter.skipCollapsed, filter.onlyInTextView,
                                                filter.treeId, filter.level))
            return true;
        if (!selected || met.contains(selected->id()))
            break;
        met.insert(selected->id());
        if (!end || selected == end)
            break;
    }
    parent->clearSelection();
    if (remembered)
        remembered->setSelected(true, false);
    return false;
}

// The level variants look among the ideas of the selected idea's level in
// its tree.
bool selectOnLevel(Node* parent, int layer, bool forward, bool skipCollapsed, bool onlyInTextView)
{
    IdeaNode* selected = parent ? firstSelectedIdea(parent) : nullptr;
    const IdeaNode* central = selected ? selected->centralIdea(layer) : nullptr;
    if (!central)
        return false;
    SelectionFilter filter;
    filter.skipCollapsed = skipCollapsed;
    filter.onlyInTextView = onlyInTextView;
    filter.treeId = central->id();
    filter.level = selected->level(layer);
    return selectFiltered(parent, layer, forward, filter);
}

// The ideas below the idea on the layer, depth-first, with the level one
// below the idea's only when childrenOnly is set. Collected before anything
// changes, since selecting or collapsing may make views rebuild parts of the
// tree; guarded, since a change may delete an idea.
QList<QPointer<IdeaNode>> ideasBelow(IdeaNode* idea, int layer, bool childrenOnly)
{
    QList<QPointer<IdeaNode>> below;
    const int childLevel = idea->level(layer) + 1;
    IdeaNodeSubtreeIterator it(idea, layer);
    for (it.next(); !it.atEnd(); it.next()) {
        if (!childrenOnly || it.current()->level(layer) == childLevel)
            below << it.current();
    }
    return below;
}

} // namespace

// The depth-first walk -------------------------------------------------

IdeaNode* IdeaNode::adjacentIdeaInTree(int layer, const IdeaNode* root, bool forward) const
{
    if (!forward) {
        if (this == root)
            return nullptr;
        LinkNode* up = upLink(layer);
        IdeaNode* parent = up ? up->fromIdea() : nullptr;
        if (!parent)
            return nullptr;
        const LinkNode* sibling = parent->previousDownLink(layer, up, true);
        if (!sibling)
            return parent;
        // The previous sibling's last descendant.
        IdeaNode* current = sibling->toIdea();
        QSet<const IdeaNode*> met;
        while (current) {
            if (current == root)
                return nullptr;
            if (met.contains(current))
                break;
            met.insert(current);
            const LinkNode* last = current->lastDownLink(layer);
            IdeaNode* below = last ? last->toIdea() : nullptr;
            if (!below || below == current || met.contains(below))
                break;
            current = below;
        }
        return current;
    }

    if (const LinkNode* down = firstDownLink(layer)) {
        IdeaNode* child = down->toIdea();
        return child != this ? child : nullptr;
    }
    if (this == root)
        return nullptr;
    // Up until an ancestor below root has a next sibling.
    const LinkNode* link = upLink(layer);
    IdeaNode* parent = link ? link->fromIdea() : nullptr;
    QSet<const IdeaNode*> met;
    const LinkNode* sibling = nullptr;
    while (parent && !met.contains(parent)) {
        met.insert(parent);
        sibling = parent->nextDownLink(layer, link, true);
        if (sibling || parent == root)
            break;
        link = parent->upLink(layer);
        parent = link ? link->fromIdea() : nullptr;
    }
    IdeaNode* next = sibling ? sibling->toIdea() : nullptr;
    return next == this || next == parent ? nullptr : next;
}

// Keyboard selection -----------------------------------------------------

bool IdeaNode::stepSelectedIdea(Node* parent, int layer, bool forward)
{
    if (!parent)
        return false;
    const QList<IdeaNode*> centrals = centralIdeasInOrder(layer, parent);
    const QPointer<Node> selectedNode = parent->firstSelectedChild();
    IdeaNode* selected = ideaNodeCast(selectedNode.data());
    IdeaNode* target = nullptr;
    if (!selectedNode) {
        if (!centrals.isEmpty())
            target = forward ? centrals.first() : lastIdeaOfTree(centrals.last(), layer);
    } else if (!selected) {
        // A selected link gives no step.
        return false;
    } else if (!forward && selected->isCentral(layer)) {
        const qsizetype at = centrals.indexOf(selected);
        if (at > 0)
            target = lastIdeaOfTree(centrals.at(at - 1), layer);
    } else {
        IdeaNode* central = selected->centralIdea(layer);
        if (!central)
            return false;
        const QList<DrawableNode*> nodes = central->subtreeNodes(layer, false);
        const qsizetype at = nodes.indexOf(selected);
        if (at < 0)
            return false;
        const qsizetype step = forward ? 1 : -1;
        for (qsizetype i = at + step; i >= 0 && i < nodes.size() && !target; i += step)
            target = ideaNodeCast(nodes.at(i));
        if (!target && forward) {
            const qsizetype treeAt = centrals.indexOf(central);
            if (treeAt >= 0 && treeAt + 1 < centrals.size())
                target = centrals.at(treeAt + 1);
        }
    }
    Node* child = target ? parent->childById(target->id()) : nullptr;
    if (!child)
        return false;
    parent->clearSelection();
    child->setSelected(true, false);
    return true;
}

bool IdeaNode::ideaFailsSelectionFilter(const IdeaNode* idea, int layer, bool skipCollapsed, bool onlyInTextView,
                                        const QUuid& treeId, int level)
{
    if (!idea)
        return true;
    if (skipCollapsed && idea->isCollapsed(layer))
        return true;
    if (onlyInTextView && !idea->showInTextView(layer))
        return true;
    if (level >= 0 && level != idea->level(layer))
        return true;
    if (!treeId.isNull()) {
        const IdeaNode* central = idea->constCentralIdea(layer);
        if (central && central->id() != treeId)
            return true;
    }
    return false;
}

bool IdeaNode::selectNextIdea(Node* parent, int layer, bool skipCollapsed, bool onlyInTextView)
{
    return selectFiltered(parent, layer, true, { skipCollapsed, onlyInTextView, QUuid(), -1 });
}

bool IdeaNode::selectPreviousIdea(Node* parent, int layer, bool skipCollapsed, bool onlyInTextView)
{
    return selectFiltered(parent, layer, false, { skipCollapsed, onlyInTextView, QUuid(), -1 });
}

bool IdeaNode::selectNextIdeaOnLevel(Node* parent, int layer, bool skipCollapsed, bool onlyInTextView)
{
    return selectOnLevel(parent, layer, true, skipCollapsed, onlyInTextView);
}

bool IdeaNode::selectPreviousIdeaOnLevel(Node* parent, int layer, bool skipCollapsed, bool onlyInTextView)
{
    return selectOnLevel(parent, layer, false, skipCollapsed, onlyInTextView);
}

// Selecting over subtrees and links ------------------------------------

void IdeaNode::selectSubtree(int layer, bool select)
{
    const QList<QPointer<IdeaNode>> below = ideasBelow(this, layer, false);
    for (const QPointer<IdeaNode>& idea : below) {
        if (idea)
            idea->setSelected(select, false);
    }
    setSelected(select, false);
}

void IdeaNode::selectLinks(int layer, bool select)
{
    bool passUpLink = !isCentral(layer);
    const QList<LinkNode*> all = links(layer);
    for (LinkNode* link : all) {
        if (link->isReference())
            continue;
        if (passUpLink) {
            passUpLink = false;
            continue;
        }
        link->setSelected(select, false);
    }
}

void IdeaNode::selectConnectedIdeas(int layer, bool select)
{
    const Node* parent = parentNode();
    if (!parent)
        return;
    const QList<Node*> children = parent->childNodesOfType(IdeaNodeType);
    for (Node* child : children) {
        IdeaNode* idea = ideaNodeCast(child);
        if (idea && idea->state() != Zombie && idea->isConnectedTo(layer, this))
            idea->setSelected(select, false);
    }
}

// Collapsing -------------------------------------------------------------

void IdeaNode::setSubtreeCollapsed(int layer, bool collapse)
{
    if (!collapse) {
        setSubtreeExpanded(layer, true, false);
        return;
    }
    const QList<QPointer<IdeaNode>> below = ideasBelow(this, layer, false);
    for (const QPointer<IdeaNode>& idea : below) {
        if (idea)
            idea->setCollapsed(layer, true);
    }
    emit subtreeCollapsedChanged(id(), layer, true);
}

void IdeaNode::setSubtreeExpanded(int layer, bool expand, bool allLevels)
{
    if (!expand) {
        setSubtreeCollapsed(layer, true);
        return;
    }
    const QList<QPointer<IdeaNode>> below = ideasBelow(this, layer, !allLevels);
    for (const QPointer<IdeaNode>& idea : below) {
        if (idea)
            idea->setCollapsed(layer, false);
    }
    emit subtreeCollapsedChanged(id(), layer, false);
}

bool IdeaNode::hasCollapsedNeighbour(int layer) const
{
    for (IdeaNodeNeighbourConstIterator it = childIdeaConstIterator(layer); !it.atEnd(); it.next()) {
        const IdeaNode* child = it.neighbourIdea();
        if (child && child->isCollapsed(layer))
            return true;
    }
    return false;
}

bool IdeaNode::allLinkedIdeasCollapsed(int layer) const
{
    for (IdeaNodeNeighbourConstIterator it = childIdeaConstIterator(layer); !it.atEnd(); it.next()) {
        const IdeaNode* child = it.neighbourIdea();
        if (child && !child->isCollapsed(layer))
            return false;
    }
    return true;
}

IdeaNode::CollapseState IdeaNode::linkedIdeasCollapseState(int layer) const
{
    CollapseState result;
    // Depth-first over the child iterators, on a stack of their own. Ideas
    // below the first level are remembered: at an idea with a child met
    // before, its remaining children are passed over, which ends a walk
    // round a loop of tree links.
    struct Frame
    {
        IdeaNodeNeighbourConstIterator children;
        bool firstLevel;
    };
    QSet<const IdeaNode*> met{ this };
    QList<Frame> frames{ { childIdeaConstIterator(layer), true } };
    while (!frames.isEmpty()) {
        Frame& frame = frames.last();
        if (frame.children.atEnd()) {
            frames.removeLast();
            continue;
        }
        const IdeaNode* child = frame.children.neighbourIdea();
        const bool firstLevel = frame.firstLevel;
        frame.children.next();
        if (!child)
            continue;
        if (!firstLevel) {
            if (met.contains(child)) {
                frames.removeLast();
                continue;
            }
            met.insert(child);
        }
        if (child->isCollapsed(layer))
            result.anyCollapsed = true;
        else
            result.anyExpanded = true;
        frames.append({ child->childIdeaConstIterator(layer), false });
    }
    return result;
}

} // namespace Orbel::Document
