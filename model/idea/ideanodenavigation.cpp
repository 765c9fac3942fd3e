// IdeaNode's tree navigation: up-links, down links and children, the central
// idea, connected ideas, subtree lists and heading numbers.
#include "model/idea/ideanode.h"

#include "model/idea/ideanodeconstsubtreeiterator.h"
#include "model/idea/ideanodesubtreeiterator.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"

#include <QSet>

#include <algorithm>

namespace Orbel::Document {

namespace {

// Depth-first through the non-reference links of every idea reached, never
// back through the link an idea was reached by and never into an idea met
// before: a damaged file whose tree links form a loop ends the walk instead
// of recursing without end. visit(idea) returns true to stop. The order is
// that of a recursive walk, kept on a stack of its own so that a long chain
// cannot exhaust the call stack.
template <typename Idea, typename Visit>
void walkConnected(Idea* start, int layer, const LinkNode* fromLink, Visit visit)
{
    struct Step
    {
        Idea* idea;
        const LinkNode* cameBy;
    };
    QSet<const IdeaNode*> met;
    QList<Step> pending{ { start, fromLink } };
    while (!pending.isEmpty()) {
        const Step step = pending.takeLast();
        if (met.contains(step.idea))
            continue;
        met.insert(step.idea);
        if (visit(step.idea))
            return;
        const QList<LinkNode*> links = step.idea->links(layer);
        for (auto it = links.crbegin(); it != links.crend(); ++it) {
            LinkNode* link = *it;
            if (link == step.cameBy || link->isReference())
                continue;
            for (Idea* end : { static_cast<Idea*>(link->toIdea()), static_cast<Idea*>(link->fromIdea()) }) {
                if (end && end != step.idea && !met.contains(end))
                    pending.append({ end, link });
            }
        }
    }
}

// The central idea up the up-links, or none when a from-idea is missing or
// the climb meets an idea for the second time.
template <typename Idea>
Idea* climbToCentral(Idea* idea, int layer)
{
    QSet<const IdeaNode*> met;
    for (Idea* current = idea; current;) {
        if (met.contains(current))
            return nullptr;
        met.insert(current);
        if (current->isCentral(layer))
            return current;
        const LinkNode* up = current->upLink(layer);
        if (!up)
            return nullptr;
        Idea* from = up->fromIdea();
        if (from == current)
            return nullptr;
        current = from;
    }
    return nullptr;
}

// The tree of a central idea depth-first, each idea after its up-link. The
// child's level must exceed its parent's, so the list follows the tree the
// neighbour sequence numbered; the set keeps a damaged tree from listing an
// idea twice.
QList<DrawableNode*> collectSubtreeNodes(IdeaNode* central, int layer, bool selectedOnly, bool shownOnly)
{
    QList<DrawableNode*> nodes;
    if (!central->isCentral(layer))
        return nodes;
    QSet<const IdeaNode*> met;
    QList<IdeaNode*> pending{ central };
    while (!pending.isEmpty()) {
        IdeaNode* idea = pending.takeLast();
        if (met.contains(idea))
            continue;
        met.insert(idea);
        if (shownOnly && !idea->isVisible(layer))
            continue;
        if (!selectedOnly || idea->isSelected())
            nodes << idea->upLink(layer) << idea;
        const int level = idea->level(layer);
        QList<IdeaNode*> children;
        for (IdeaNodeNeighbourIterator it = idea->childIdeaIterator(layer); !it.atEnd(); it.next()) {
            IdeaNode* child = it.neighbourIdea();
            if (child && child->level(layer) > level)
                children << child;
        }
        std::reverse(children.begin(), children.end());
        pending << children;
    }
    return nodes;
}

// The first non-reference link after the up-link's place whose to-idea is
// another idea; with markedOnly, the first such link carrying the first-item
// mark. The first non-reference link of a non-central idea holds the
// up-link's place, whichever way it points.
LinkNode* firstDownLinkOf(const IdeaNode* idea, int layer, bool markedOnly)
{
    bool passUpLinkPlace = !idea->isCentral(layer);
    const QList<LinkNode*> all = idea->links(layer);
    for (LinkNode* link : all) {
        if (link->isReference())
            continue;
        if (passUpLinkPlace) {
            passUpLinkPlace = false;
            continue;
        }
        if (link->toIdea() != idea && (!markedOnly || link->isFirstDownLink()))
            return link;
    }
    return nullptr;
}

// Scanning back to the up-link's place: the last non-reference link; with
// markedOnly, the last one carrying the last-item mark.
LinkNode* lastDownLinkOf(const IdeaNode* idea, int layer, bool markedOnly)
{
    const QList<DrawableNode*> entries = idea->neighbours(layer);
    const qsizetype first = idea->isCentral(layer) ? 0 : 1;
    for (qsizetype i = entries.size() - 1; i >= first; --i) {
        LinkNode* link = linkNodeCast(entries.at(i));
        if (link && !link->isReference() && (!markedOnly || link->isLastDownLink()))
            return link;
    }
    return nullptr;
}

// The heading number computed from the tree: at each level the priority,
// less one for every sibling before it that carries no number of its own.
// The ideas the child-idea iterator gives, in its order, from one copy of
// the parent's neighbour list (the iterator copies the list at every step,
// which made heading numbers of ideas with many siblings cubic).
QList<const IdeaNode*> childIdeasInOnePass(const IdeaNode* parent, int layer)
{
    QList<const IdeaNode*> ideas;
    const QList<DrawableNode*> entries = parent->neighbours(layer);
    // The next visible tree link after index from, as nextDownLink finds it.
    auto nextFrom = [&entries, layer](qsizetype from) -> qsizetype {
        for (qsizetype i = from + 1; i < entries.size(); ++i) {
            const LinkNode* link = linkNodeCast(entries.at(i));
            if (link && link->isVisible(layer) && !link->isReference())
                return i;
        }
        return -1;
    };
    qsizetype at = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (linkNodeCast(entries.at(i))) {
            at = i;
            break;
        }
    }
    if (at >= 0 && linkNodeCast(entries.at(at))->isReference())
        at = nextFrom(at);
    const int skip = parent->isCentral(layer) ? 0 : 1;
    for (int i = 0; i < skip && at >= 0; ++i)
        at = nextFrom(at);
    for (; at >= 0; at = nextFrom(at)) {
        const LinkNode* link = linkNodeCast(entries.at(at));
        const IdeaNode* to = link->constToIdea();
        ideas << (to == parent ? link->constFromIdea() : to);
    }
    return ideas;
}

// The number an idea takes among its parent's children: its priority less
// the siblings before it that carry no label number.
int numberAmongSiblings(const IdeaNode* idea, const QList<const IdeaNode*>& siblings, int layer)
{
    const int place = idea->priority(layer);
    int number = place;
    for (const IdeaNode* sibling : siblings) {
        if (sibling && !sibling->showsLabelNumber(layer) && sibling->priority(layer) < place)
            --number;
    }
    return number;
}

// The heading numbers from the idea up to its central idea, the idea's own
// first; met collects the ideas passed, and the walk ends at one met before.
QList<int> headingNumbersUpward(const IdeaNode* idea, int layer, QSet<const IdeaNode*>& met)
{
    QList<int> numbers;
    const IdeaNode* current = idea;
    while (const LinkNode* up = current->constUpLink(layer)) {
        if (met.contains(current))
            break;
        met.insert(current);
        const IdeaNode* parent = up->constFromIdea();
        if (!parent)
            break;
        numbers << numberAmongSiblings(current, childIdeasInOnePass(parent, layer), layer);
        current = parent;
    }
    return numbers;
}

Util::HeadingId computeHeadingId(const IdeaNode* idea, int layer)
{
    QSet<const IdeaNode*> met;
    QList<int> numbers = headingNumbersUpward(idea, layer, met);
    std::reverse(numbers.begin(), numbers.end());
    return Util::HeadingId(numbers);
}

} // namespace

QList<Util::HeadingId> childHeadingIds(const IdeaNode* parent, const QList<IdeaNode*>& children, int layer)
{
    QList<Util::HeadingId> result;
    result.reserve(children.size());
    // The parent's numbers and its children's places are the same for every
    // child: found once, on the first child that needs them.
    bool prepared = false;
    QList<int> parentNumbers;
    QSet<const IdeaNode*> parentChain;
    QList<int> unlabelledPlaces;
    for (const IdeaNode* child : children) {
        if (!child) {
            result.append(Util::HeadingId());
            continue;
        }
        if (!child->isHeadingIdStale(layer)) {
            result.append(child->headingId(layer));
            continue;
        }
        const LinkNode* up = child->constUpLink(layer);
        if (!parent || !up || up->constFromIdea() != parent) {
            result.append(child->headingId(layer));
            continue;
        }
        if (!prepared) {
            prepared = true;
            parentNumbers = headingNumbersUpward(parent, layer, parentChain);
            std::reverse(parentNumbers.begin(), parentNumbers.end());
            const QList<const IdeaNode*> siblings = childIdeasInOnePass(parent, layer);
            for (const IdeaNode* sibling : siblings) {
                if (sibling && !sibling->showsLabelNumber(layer))
                    unlabelledPlaces.append(sibling->priority(layer));
            }
            std::sort(unlabelledPlaces.begin(), unlabelledPlaces.end());
        }
        // A child that is also among its parent's ancestors (a damaged tree)
        // ends its walk elsewhere: counted on its own.
        if (parentChain.contains(child)) {
            result.append(child->headingId(layer));
            continue;
        }
        const int place = child->priority(layer);
        const auto before = std::lower_bound(unlabelledPlaces.cbegin(), unlabelledPlaces.cend(), place);
        QList<int> numbers = parentNumbers;
        numbers.append(place - int(before - unlabelledPlaces.cbegin()));
        result.append(Util::HeadingId(numbers));
    }
    return result;
}

// Links of the layer -----------------------------------------------------

QList<LinkNode*> IdeaNode::links(int layer) const
{
    QList<LinkNode*> result;
    const QList<DrawableNode*> entries = neighbours(layer);
    for (DrawableNode* entry : entries) {
        if (LinkNode* link = linkNodeCast(entry))
            result << link;
    }
    return result;
}

LinkNode* IdeaNode::upLink(int layer) const
{
    if (isCentral(layer))
        return nullptr;
    const QList<LinkNode*> all = links(layer);
    for (LinkNode* link : all) {
        if (!link->isReference() && link->fromIdea() != this)
            return link;
    }
    return nullptr;
}

IdeaNode* IdeaNode::parentIdea(int layer) const
{
    const LinkNode* up = upLink(layer);
    return up ? up->fromIdea() : nullptr;
}

LinkNode* IdeaNode::firstDownLink(int layer) const
{
    return firstDownLinkOf(this, layer, false);
}

LinkNode* IdeaNode::lastDownLink(int layer) const
{
    return lastDownLinkOf(this, layer, false);
}

LinkNode* IdeaNode::markedFirstDownLink(int layer) const
{
    return firstDownLinkOf(this, layer, true);
}

LinkNode* IdeaNode::markedLastDownLink(int layer) const
{
    return lastDownLinkOf(this, layer, true);
}

LinkNode* IdeaNode::previousDownLink(int layer, const LinkNode* link, bool skipReference) const
{
    if (!link)
        return nullptr;
    const QList<DrawableNode*> entries = neighbours(layer);
    const qsizetype at = entries.indexOf(link);
    const LinkNode* up = upLink(layer);
    for (qsizetype i = at - 1; i >= 0; --i) {
        LinkNode* previous = linkNodeCast(entries.at(i));
        if (!previous)
            continue;
        if (previous == up)
            return nullptr;
        if (previous->isVisible(layer) && !(skipReference && previous->isReference()))
            return previous;
    }
    return nullptr;
}

bool IdeaNode::isFirstChild(int layer) const
{
    const LinkNode* up = upLink(layer);
    const IdeaNode* parent = up ? up->constFromIdea() : nullptr;
    return parent && parent->firstDownLink(layer) == up;
}

bool IdeaNode::isLastChild(int layer) const
{
    const LinkNode* up = upLink(layer);
    const IdeaNode* parent = up ? up->constFromIdea() : nullptr;
    return parent && parent->lastDownLink(layer) == up;
}

IdeaNodeNeighbourIterator IdeaNode::childIdeaIterator(int layer)
{
    return IdeaNodeNeighbourIterator(this, layer, isCentral(layer) ? 0 : 1, true);
}

IdeaNodeNeighbourConstIterator IdeaNode::childIdeaConstIterator(int layer) const
{
    return IdeaNodeNeighbourConstIterator(this, layer, isCentral(layer) ? 0 : 1, true);
}

void IdeaNode::moveLinkToFront(int layer, LinkNode* link)
{
    if (!link || link->isReference())
        return;
    const QList<DrawableNode*> entries = neighbours(layer);
    const qsizetype at = entries.indexOf(link);
    if (at > 0)
        moveNeighbour(layer, link->id(), entries.first()->id());
}

void IdeaNode::setFirstItemLink(int layer, LinkNode* link)
{
    markItemLink(layer, link, true);
}

void IdeaNode::setLastItemLink(int layer, LinkNode* link)
{
    markItemLink(layer, link, false);
}

void IdeaNode::markItemLink(int layer, LinkNode* link, bool first)
{
    if (!link)
        return;
    // Only the idea's own down links: the up-link carries the marks of the
    // parent's row, which this row must leave alone.
    const LinkNode* up = upLink(layer);
    QList<LinkNode*> downLinks;
    const QList<LinkNode*> all = links(layer);
    for (LinkNode* other : all) {
        if (!other->isReference() && other != up && other->fromIdea() == this)
            downLinks << other;
    }
    if (!downLinks.contains(link))
        return;
    for (LinkNode* other : std::as_const(downLinks)) {
        if (first)
            other->setIsFirstDownLink(other == link);
        else
            other->setIsLastDownLink(other == link);
    }
    if (downLinks.last() != link)
        moveNeighbour(layer, link->id(), downLinks.last()->id());
    if (first)
        emit firstDownLinkNodeMoved(id(), layer);
    else
        emit lastDownLinkNodeMoved(id(), layer);
}

void IdeaNode::makeLastItemOfParent(int layer)
{
    LinkNode* up = upLink(layer);
    IdeaNode* parent = up ? up->fromIdea() : nullptr;
    if (parent && Global::Enums::isListOrChainLayout(parent->subtreeLayout(layer)))
        parent->setLastItemLink(layer, up);
}

// Trees and connected ideas ----------------------------------------------

IdeaNode* IdeaNode::centralIdea(int layer)
{
    return climbToCentral(this, layer);
}

const IdeaNode* IdeaNode::constCentralIdea(int layer) const
{
    return climbToCentral(this, layer);
}

IdeaNode* IdeaNode::findConnectedCentralIdea(int layer, const LinkNode* fromLink)
{
    IdeaNode* found = nullptr;
    walkConnected(this, layer, fromLink, [&found, layer](IdeaNode* idea) {
        if (idea->isCentral(layer))
            found = idea;
        return found != nullptr;
    });
    return found;
}

int IdeaNode::connectedIdeaCount(int layer, const LinkNode* fromLink) const
{
    int count = 0;
    walkConnected(this, layer, fromLink, [&count](const IdeaNode*) {
        ++count;
        return false;
    });
    return count;
}

bool IdeaNode::isConnectedTo(int layer, const IdeaNode* other) const
{
    if (!other)
        return false;
    bool connected = false;
    walkConnected(this, layer, nullptr, [this, other, &connected](const IdeaNode* idea) {
        connected = idea != this && idea == other;
        return connected;
    });
    return connected;
}

void IdeaNode::clearCentralInTree(int layer, const LinkNode* fromLink)
{
    // Collected first: the central flags change while nothing walks.
    QList<QPointer<IdeaNode>> ideas;
    walkConnected(this, layer, fromLink, [&ideas, layer](IdeaNode* idea) {
        if (idea->isCentral(layer))
            ideas << idea;
        return false;
    });
    for (const QPointer<IdeaNode>& idea : std::as_const(ideas)) {
        if (idea)
            idea->setCentral(layer, false);
    }
}

bool IdeaNode::isDescendantOf(int layer, const IdeaNode* other) const
{
    if (!other)
        return false;
    QSet<const IdeaNode*> met;
    for (const IdeaNode* current = this; current; current = current->constParentIdea(layer)) {
        if (current == other)
            return true;
        if (met.contains(current))
            return false;
        met.insert(current);
    }
    return false;
}

bool IdeaNode::isAncestorOf(int layer, const IdeaNode* other) const
{
    return other && (other == this || other->isDescendantOf(layer, this));
}

IdeaNode* IdeaNode::childIdeaByTitle(int layer, const QString& title) const
{
    for (LinkNode* link = firstDownLink(layer); link; link = nextDownLink(layer, link, true)) {
        IdeaNode* child = link->toIdea();
        if (child && child != this && child->title() == title)
            return child;
    }
    return nullptr;
}

// Subtrees ---------------------------------------------------------------

IdeaNode* IdeaNode::findSubtreeIdeaOfKind(int kind, int layer)
{
    for (IdeaNodeSubtreeIterator it(this, layer); !it.atEnd(); it.next()) {
        if (it.current()->ideaType() == kind)
            return it.current();
    }
    return nullptr;
}

QList<IdeaNode*> IdeaNode::subtreeIdeas(int layer, bool childrenOnly)
{
    QList<IdeaNode*> ideas;
    const int childLevel = level(layer) + 1;
    for (IdeaNodeSubtreeIterator it(this, layer); !it.atEnd(); it.next()) {
        if (!childrenOnly || it.current()->level(layer) == childLevel)
            ideas << it.current();
    }
    return ideas;
}

QList<const IdeaNode*> IdeaNode::constSubtreeIdeas(int layer, bool childrenOnly) const
{
    QList<const IdeaNode*> ideas;
    const int childLevel = level(layer) + 1;
    for (IdeaNodeConstSubtreeIterator it(this, layer); !it.atEnd(); it.next()) {
        if (!childrenOnly || it.current()->level(layer) == childLevel)
            ideas << it.current();
    }
    return ideas;
}

int IdeaNode::subtreeIdeaCount(int layer) const
{
    int count = 0;
    for (IdeaNodeConstSubtreeIterator it(this, layer); !it.atEnd(); it.next())
        ++count;
    return count;
}

QList<DrawableNode*> IdeaNode::subtreeNodes(int layer, bool selectedOnly)
{
    return collectSubtreeNodes(this, layer, selectedOnly, false);
}

QList<DrawableNode*> IdeaNode::subtreeNodesOnLayer(int layer, bool selectedOnly)
{
    return collectSubtreeNodes(this, layer, selectedOnly, true);
}

NodeVectorIterator IdeaNode::centralIdeaIterator(int layer, const Node* parent)
{
    QList<Node*> ideas;
    if (parent) {
        const QList<Node*> children = parent->childNodesOfType(IdeaNodeType);
        for (Node* child : children) {
            const IdeaNode* idea = constIdeaNodeCast(child);
            if (idea && idea->state() != Zombie && idea->isCentral(layer) && idea->isVisible(layer))
                ideas << child;
        }
    }
    return NodeVectorIterator(ideas);
}

int IdeaNode::visibleCentralIdeaCount(int layer, const Node* parent)
{
    int count = 0;
    for (NodeVectorIterator it = centralIdeaIterator(layer, parent); !it.atEnd(); it.next(0)) {
        if (it.currentNode())
            ++count;
    }
    return count;
}

// Heading numbers and the rotation centre ------------------------------

Util::HeadingId IdeaNode::headingId(int layer) const
{
    if (layer < 0 || layer >= m_headingIds.size() || layer >= m_headingIdStale.size())
        return Util::HeadingId();
    if (!m_headingIdStale.at(layer))
        return m_headingIds.at(layer);
    return computeHeadingId(this, layer);
}

void IdeaNode::updateHeadingId(int layer)
{
    if (!isStorableLayer(layer))
        return;
    const Util::HeadingId computed = headingId(layer);
    const Util::HeadingId stored = layer < m_headingIds.size() ? m_headingIds.at(layer) : Util::HeadingId();
    if (!computed.levelsDiffer(stored))
        return;
    ensureLayerCount(layer + 1);
    m_headingIds[layer] = computed;
    m_headingIdStale[layer] = false;
    if (state() == Active)
        emit headingIdChanged(id(), layer, computed.toString());
}

void IdeaNode::moveRotationCenterToCentralIdea(int layer)
{
    const CanvasNode* canvas = canvasNodeCast(siblingByTitle(QStringLiteral("canvas"), CanvasNodeType));
    if (!canvas || canvas->rotationCenterIdeaId(layer) != id() || isCentral(layer))
        return;
    if (IdeaNode* central = centralIdea(layer))
        emit central->setAsRotationCenter(central->id(), layer);
}

} // namespace Orbel::Document
