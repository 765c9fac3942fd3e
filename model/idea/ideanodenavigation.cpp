// IdeaNode's tree navigation: up-links, down links and children, the central
// idea, connected ideas, subtree lists and heading numbers.
#include "model/idea/ideanode.h"

#include "model/idea/ideanodeconstsubtreeiterator.h"
#include "model/idea/ideanodesubtreeiterator.h"
#include "model/idea/ideaslots.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/idea/subtreewalkorder.h"
#include "model/idea/treewalkcache.h"
#include "model/node/canvasnode.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QUuid>
#include <QVarLengthArray>

#include <algorithm>
#include <vector>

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

// The children a walk of the tree takes from the idea, in their order, into
// children: those whose level exceeds the idea's.
void walkChildren(IdeaNode* idea, int layer, QList<IdeaNode*>& children)
{
    children.clear();
    const int level = idea->level(layer);
    for (IdeaNodeNeighbourIterator it = idea->childIdeaIterator(layer); !it.atEnd(); it.next()) {
        IdeaNode* child = it.neighbourIdea();
        if (child && child->level(layer) > level)
            children << child;
    }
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
    // The children are pushed in reverse so that the first is taken first;
    // one buffer serves every idea of the walk.
    QList<IdeaNode*> children;
    while (!pending.isEmpty()) {
        IdeaNode* idea = pending.takeLast();
        if (met.contains(idea))
            continue;
        met.insert(idea);
        if (shownOnly && !idea->isVisible(layer))
            continue;
        if (!selectedOnly || idea->isSelected())
            nodes << idea->upLink(layer) << idea;
        walkChildren(idea, layer, children);
        for (qsizetype i = children.size(); i-- > 0;)
            pending.append(children.at(i));
    }
    return nodes;
}

} // namespace

// The places follow collectSubtreeNodes: what it lists and in which order.

SubtreeWalkOrder::SubtreeWalkOrder(const Node* parent, int layer)
    : m_parent(parent)
    , m_layer(layer)
{
}

SubtreeWalkOrder::Standing SubtreeWalkOrder::placeOf(const Node* node, Place* place)
{
    place->central = nullptr;
    place->path.clear();
    place->link = false;
    if (const LinkNode* link = constLinkNodeCast(node)) {
        // A walk lists a link only as the up-link of the idea it leads to.
        IdeaNode* to = const_cast<LinkNode*>(link)->toIdea();
        if (!to || treeUpLink(to, m_layer) != link)
            return Unlisted;
        place->link = true;
        return ideaPlace(to, place);
    }
    IdeaNode* idea = const_cast<IdeaNode*>(constIdeaNodeCast(node));
    return idea ? ideaPlace(idea, place) : Unlisted;
}

bool SubtreeWalkOrder::isWalkStart(const IdeaNode* central) const
{
    // As centralIdeaIterator picks them.
    return central->parentNode() == m_parent && (central->type() & Node::IdeaNodeType) == Node::IdeaNodeType
           && central->state() != Node::Zombie && central->isVisible(m_layer);
}

SubtreeWalkOrder::Standing SubtreeWalkOrder::ideaPlace(IdeaNode* idea, Place* place)
{
    if (idea->state() == Node::Zombie)
        return Unknown;
    QList<qsizetype>& path = place->path;
    // Up to the central idea; each step's child stands above its parent's
    // level, so the climb cannot loop.
    for (IdeaNode* at = idea;;) {
        if (at->isCentral(m_layer)) {
            if (!isWalkStart(at)) {
                // A central idea no walk starts from is not met by another
                // walk unless a tree link leads into it.
                for (const QPointer<DrawableNode>& entry : at->neighbourEntries(m_layer)) {
                    const DrawableNode* node = entry.data();
                    const LinkNode* link = DrawableNode::isLivingNeighbour(node) ? constLinkNodeCast(node) : nullptr;
                    if (link && !link->isReference() && link->constFromIdea() != at)
                        return Unknown;
                }
                return Unlisted;
            }
            place->central = at;
            std::reverse(path.begin(), path.end());
            return Listed;
        }
        IdeaNode* parent = at->parentIdea(m_layer);
        const qsizetype index = parent && parent != at ? childIndex(parent, at) : -1;
        if (index < 0)
            return Unknown;
        path.append(index);
        at = parent;
    }
}

const SubtreeWalkOrder::Children& SubtreeWalkOrder::childrenOf(IdeaNode* parent)
{
    auto known = m_children.find(parent);
    if (known == m_children.end()) {
        Children children;
        walkChildren(parent, m_layer, children.list);
        // Each child at its first place.
        for (qsizetype i = 0; i < children.list.size(); ++i) {
            if (!children.index.contains(children.list.at(i)))
                children.index.insert(children.list.at(i), i);
        }
        known = m_children.insert(parent, children);
    }
    return *known;
}

qsizetype SubtreeWalkOrder::childIndex(IdeaNode* parent, const IdeaNode* child)
{
    return childrenOf(parent).index.value(child, -1);
}

void SubtreeWalkOrder::stepFrom(IdeaNode* start, bool forward, const std::function<bool(DrawableNode*)>& visit)
{
    // The central ideas in the order of the walks, and the start's chain
    // from its central idea down (placeOf found it listed).
    QList<IdeaNode*> centrals;
    for (NodeVectorIterator it = IdeaNode::centralIdeaIterator(m_layer, m_parent); !it.atEnd(); it.next(0)) {
        if (IdeaNode* each = ideaNodeCast(it.currentNode()))
            centrals.append(each);
    }
    QList<IdeaNode*> chain;
    for (IdeaNode* at = start; at; at = at->isCentral(m_layer) ? nullptr : at->parentIdea(m_layer))
        chain.prepend(at);
    qsizetype central = forward ? -1 : centrals.size();
    if (start) {
        central = centrals.indexOf(chain.first());
        if (central < 0)
            return;
    }
    // What is still to come of a walk, on a stack whose top comes next as
    // in collectSubtreeNodes; backwards an idea is expanded (its children
    // pushed, last on top) before it is listed after them with its up-link.
    struct Pending
    {
        IdeaNode* idea;
        bool expanded;
    };
    QList<Pending> pending;
    QSet<const IdeaNode*> met;
    if (start) {
        for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
            met.insert(chain.at(i));
            const Children& known = childrenOf(chain.at(i));
            const QList<IdeaNode*>& children = known.list;
            const qsizetype at = known.index.value(chain.at(i + 1), -1);
            if (forward) {
                for (qsizetype c = children.size(); c-- > at + 1;)
                    pending.append({ children.at(c), false });
            } else {
                pending.append({ chain.at(i), true });
                for (qsizetype c = 0; c < at; ++c)
                    pending.append({ children.at(c), false });
            }
        }
        met.insert(start);
        if (forward) {
            const QList<IdeaNode*>& children = childrenOf(start).list;
            for (qsizetype c = children.size(); c-- > 0;)
                pending.append({ children.at(c), false });
        } else if (visit(start->upLink(m_layer))) {
            return;
        }
    }
    QList<IdeaNode*> children;
    for (;;) {
        while (!pending.isEmpty()) {
            const Pending next = pending.takeLast();
            IdeaNode* idea = next.idea;
            if (next.expanded) {
                if (visit(idea) || visit(idea->upLink(m_layer)))
                    return;
                continue;
            }
            if (met.contains(idea))
                continue;
            met.insert(idea);
            walkChildren(idea, m_layer, children);
            if (forward) {
                if (visit(idea->upLink(m_layer)) || visit(idea))
                    return;
                for (qsizetype c = children.size(); c-- > 0;)
                    pending.append({ children.at(c), false });
            } else {
                pending.append({ idea, true });
                for (IdeaNode* child : std::as_const(children))
                    pending.append({ child, false });
            }
        }
        // On to the next tree, whole.
        central += forward ? 1 : -1;
        if (central < 0 || central >= centrals.size())
            return;
        met.clear();
        pending.append({ centrals.at(central), false });
    }
}

qsizetype SubtreeWalkOrder::centralRank(const IdeaNode* central)
{
    if (m_centralRanks.isEmpty()) {
        qsizetype rank = 0;
        for (NodeVectorIterator it = IdeaNode::centralIdeaIterator(m_layer, m_parent); !it.atEnd(); it.next(0)) {
            if (const IdeaNode* each = constIdeaNodeCast(it.currentNode()))
                m_centralRanks.insert(each, rank);
            ++rank;
        }
    }
    return m_centralRanks.value(central, -1);
}

bool SubtreeWalkOrder::walksBefore(const Place& a, const Place& b)
{
    if (a.central != b.central)
        return centralRank(a.central) < centralRank(b.central);
    const qsizetype common = std::min(a.path.size(), b.path.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a.path.at(i) != b.path.at(i))
            return a.path.at(i) < b.path.at(i);
    }
    // An idea comes before its subtree, and its up-link before it.
    if (a.path.size() != b.path.size())
        return a.path.size() < b.path.size();
    return a.link && !b.link;
}

namespace {

// The first non-reference link after the up-link's place whose to-idea is
// another idea; with markedOnly, the first such link carrying the first-item
// mark. The first non-reference link of a non-central idea holds the
// up-link's place, whichever way it points.
LinkNode* firstDownLinkOf(const IdeaNode* idea, int layer, bool markedOnly, IdeaNode** to = nullptr)
{
    bool passUpLinkPlace = !idea->isCentral(layer);
    // The stored entries as links() gives them, without copying them: a
    // list of many children asks this once per child.
    for (const QPointer<DrawableNode>& entry : idea->neighbourEntries(layer)) {
        DrawableNode* node = entry.data();
        LinkNode* link = DrawableNode::isLivingNeighbour(node) ? linkNodeCast(node) : nullptr;
        if (!link || link->isReference())
            continue;
        if (passUpLinkPlace) {
            passUpLinkPlace = false;
            continue;
        }
        IdeaNode* end = link->toIdea();
        if (end != idea && (!markedOnly || link->isFirstDownLink())) {
            // The link's toIdea, for a caller that steps on to it.
            if (to)
                *to = end;
            return link;
        }
    }
    return nullptr;
}

// Scanning back to the up-link's place: the last non-reference link; with
// markedOnly, the last one carrying the last-item mark.
LinkNode* lastDownLinkOf(const IdeaNode* idea, int layer, bool markedOnly)
{
    // The living entries as neighbours() gives them, without copying them;
    // a non-central idea's first one holds the up-link's place.
    const QList<QPointer<DrawableNode>>& entries = idea->neighbourEntries(layer);
    qsizetype first = 0;
    while (first < entries.size() && !DrawableNode::isLivingNeighbour(entries.at(first).data()))
        ++first;
    if (!idea->isCentral(layer))
        ++first;
    for (qsizetype i = entries.size() - 1; i >= first; --i) {
        DrawableNode* node = entries.at(i).data();
        LinkNode* link = DrawableNode::isLivingNeighbour(node) ? linkNodeCast(node) : nullptr;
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
    const ChildLinks found = childLinksOf(parent, layer);
    if (!found.isEmpty())
        ideas.reserve(found.size());
    for (const ChildLink& entry : found)
        ideas << entry.child;
    return ideas;
}

// The number an idea takes among its parent's children: its priority less
// the siblings before it that carry no label number.
int numberAmongSiblings(const IdeaNode* idea, const QList<const IdeaNode*>& siblings, int layer)
{
    const int place = idea->priority(layer);
    int number = place;
    for (const IdeaNode* sibling : siblings) {
        if (sibling && sibling->priority(layer) < place && !sibling->showsLabelNumber(layer))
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

// The sorted priorities of the parent's children that carry no label
// number: a child's number is its priority less those before it.
// (The children childIdeasInOnePass gives, read from childLinksOf in place;
// filled in place: Qt 6.4's move assignment of a QVarLengthArray loses the
// heap buffer it replaces.)
using ChildPlaces = QVarLengthArray<int, 16>;
void fillUnlabelledChildPlaces(const IdeaNode* parent, int layer, ChildPlaces& places)
{
    places.clear();
    for (const ChildLink& entry : childLinksOf(parent, layer)) {
        const IdeaNode* sibling = entry.child;
        if (sibling && !sibling->showsLabelNumber(layer))
            places.append(sibling->priority(layer));
    }
    std::sort(places.begin(), places.end());
}

int numberAmongPlaces(const IdeaNode* child, const ChildPlaces& unlabelledPlaces, int layer)
{
    const int place = child->priority(layer);
    const auto before = std::lower_bound(unlabelledPlaces.cbegin(), unlabelledPlaces.cend(), place);
    return place - int(before - unlabelledPlaces.cbegin());
}

// The heading numbers kept while a HeadingNumberMemo lives, valid while no
// renumbering ran since the outermost one began, and the sorted places of
// each parent's children that carry no label number.
struct HeadingMemoState
{
    int scopes = 0;
    quint64 runs = 0;
    QHash<QPair<const IdeaNode*, int>, QList<int>> numbers;
    QHash<QPair<const IdeaNode*, int>, ChildPlaces> unlabelledPlaces;
};
// Per thread, as the readers' state is: a document read off the GUI thread
// neither sees nor fills the memo of a walk on the GUI thread.
thread_local HeadingMemoState headingMemo;

// What headingNumbersUpward gives, top first, from the numbers kept for an
// idea on the way up: a climb that ends at an idea without a parent meets
// no idea twice, so each idea's numbers are its parent's and its own. False,
// and nothing kept, when the climb goes round (a damaged tree), whose
// numbers depend on where it starts.
bool memoizedHeadingNumbers(const IdeaNode* idea, int layer, QList<int>& numbers)
{
    QVarLengthArray<const IdeaNode*, 16> path;
    numbers.clear();
    for (const IdeaNode* current = idea;;) {
        const auto known = headingMemo.numbers.constFind({ current, layer });
        if (known != headingMemo.numbers.constEnd()) {
            numbers = *known;
            break;
        }
        // Climbs are short, and each is taken once.
        if (std::find(path.cbegin(), path.cend(), current) != path.cend())
            return false;
        const LinkNode* up = current->constUpLink(layer);
        const IdeaNode* parent = up ? up->constFromIdea() : nullptr;
        if (!parent) {
            headingMemo.numbers.insert({ current, layer }, numbers);
            break;
        }
        path.append(current);
        current = parent;
    }
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const IdeaNode* current = path.at(i);
        const IdeaNode* parent = current->constUpLink(layer)->constFromIdea();
        // As numberAmongSiblings counts it (numberAmongPlaces), with the
        // parent's children looked at once.
        auto places = headingMemo.unlabelledPlaces.find({ parent, layer });
        if (places == headingMemo.unlabelledPlaces.end()) {
            places = headingMemo.unlabelledPlaces.insert({ parent, layer }, ChildPlaces());
            fillUnlabelledChildPlaces(parent, layer, *places);
        }
        numbers << numberAmongPlaces(current, *places, layer);
        headingMemo.numbers.insert({ current, layer }, numbers);
    }
    return true;
}

Util::HeadingId computeHeadingId(const IdeaNode* idea, int layer)
{
    QList<int> numbers;
    if (headingMemo.scopes > 0 && headingMemo.runs == neighbourSequenceRuns()
        && memoizedHeadingNumbers(idea, layer, numbers))
        return Util::HeadingId(numbers);
    QSet<const IdeaNode*> met;
    numbers = headingNumbersUpward(idea, layer, met);
    std::reverse(numbers.begin(), numbers.end());
    return Util::HeadingId(numbers);
}

// Whether the climb of heading numbers from the idea ends at an idea
// without a parent rather than at one met before (a damaged tree). Such a
// climb passes the child of its start never, and a child's climb is its
// parent's with one step more: facts kept while a HeadingClimbCache lives.
struct ClimbCacheState
{
    int scopes = 0;
    QHash<QPair<const IdeaNode*, int>, bool> clean;
};
ClimbCacheState climbCache;

bool climbEndsCleanly(const IdeaNode* idea, int layer)
{
    const bool caching = climbCache.scopes > 0;
    QList<const IdeaNode*> path;
    QSet<const IdeaNode*> seen;
    bool clean = false;
    for (const IdeaNode* current = idea;;) {
        if (caching) {
            const auto known = climbCache.clean.constFind({ current, layer });
            if (known != climbCache.clean.constEnd()) {
                clean = *known;
                break;
            }
        }
        if (seen.contains(current))
            break;
        seen.insert(current);
        path.append(current);
        const LinkNode* up = current->constUpLink(layer);
        const IdeaNode* parent = up ? up->constFromIdea() : nullptr;
        if (!parent) {
            clean = true;
            break;
        }
        current = parent;
    }
    if (caching) {
        for (const IdeaNode* passed : std::as_const(path))
            climbCache.clean.insert({ passed, layer }, clean);
    }
    return clean;
}

} // namespace

namespace {

// The child links childIdeaIterator steps over, in its order, each with the
// idea it leads to, read from the parent's neighbour list in place; visit
// answers whether to go on.
template <typename Visit>
void visitChildLinks(const IdeaNode* parent, int layer, Visit visit)
{
    // The stored list, dead entries skipped as neighbours() skips them.
    const QList<QPointer<DrawableNode>>& entries = parent->neighbourEntries(layer);
    const auto linkAt = [&entries](qsizetype i) -> LinkNode* {
        DrawableNode* node = entries.at(i).data();
        return DrawableNode::isLivingNeighbour(node) ? linkNodeCast(node) : nullptr;
    };
    // The next visible tree link after index from, as nextDownLink finds it,
    // with its index (-1 and none when there is none).
    LinkNode* link = nullptr;
    auto nextFrom = [&entries, &linkAt, &link, layer](qsizetype from) -> qsizetype {
        for (qsizetype i = from + 1; i < entries.size(); ++i) {
            LinkNode* found = linkAt(i);
            if (found && found->isVisible(layer) && !found->isReference()) {
                link = found;
                return i;
            }
        }
        link = nullptr;
        return -1;
    };
    qsizetype at = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (LinkNode* found = linkAt(i)) {
            at = i;
            link = found;
            break;
        }
    }
    if (at >= 0 && link->isReference())
        at = nextFrom(at);
    const int skip = parent->isCentral(layer) ? 0 : 1;
    for (int i = 0; i < skip && at >= 0; ++i)
        at = nextFrom(at);
    for (; at >= 0; at = nextFrom(at)) {
        const IdeaNode* to = link->constToIdea();
        // The ideas are the parent's neighbours, which the caller may change.
        if (!visit(link, const_cast<IdeaNode*>(to == parent ? link->constFromIdea() : to)))
            return;
    }
}

} // namespace

ChildLinks childLinksOf(const IdeaNode* parent, int layer)
{
    ChildLinks children;
    visitChildLinks(parent, layer, [&children](LinkNode* link, IdeaNode* child) {
        children.append({ link, child });
        return true;
    });
    return children;
}

bool hasChildIdea(const IdeaNode* parent, int layer)
{
    bool found = false;
    visitChildLinks(parent, layer, [&found](LinkNode*, const IdeaNode* child) {
        found = child != nullptr;
        return !found;
    });
    return found;
}

HeadingClimbCache::HeadingClimbCache()
{
    if (climbCache.scopes++ == 0)
        climbCache.clean.clear();
}

HeadingClimbCache::~HeadingClimbCache()
{
    if (--climbCache.scopes == 0)
        climbCache.clean.clear();
}

void forgetHeadingClimbs()
{
    climbCache.clean.clear();
}

HeadingNumberMemo::HeadingNumberMemo()
{
    if (headingMemo.scopes++ == 0) {
        headingMemo.runs = neighbourSequenceRuns();
        headingMemo.numbers.clear();
        headingMemo.unlabelledPlaces.clear();
    }
}

HeadingNumberMemo::~HeadingNumberMemo()
{
    if (--headingMemo.scopes == 0) {
        headingMemo.numbers.clear();
        headingMemo.unlabelledPlaces.clear();
    }
}

bool sharedPrefixHeadingKeys(const IdeaNode* parent, const QList<IdeaNode*>& children, int layer, QList<int>& keys)
{
    // Each child's number is the parent's numbers and one more when it is
    // computed (stale), comes from below the parent and the parent's climb
    // is sound: then the last number alone orders the children.
    keys.clear();
    if (!parent)
        return false;
    for (const IdeaNode* child : children) {
        if (!child)
            continue;
        const LinkNode* up = child->constUpLink(layer);
        if (!child->isHeadingIdStale(layer) || !up || up->constFromIdea() != parent)
            return false;
    }
    if (!climbEndsCleanly(parent, layer))
        return false;
    ChildPlaces unlabelledPlaces;
    fillUnlabelledChildPlaces(parent, layer, unlabelledPlaces);
    keys.reserve(children.size());
    for (const IdeaNode* child : children)
        keys.append(child ? numberAmongPlaces(child, unlabelledPlaces, layer) : 0);
    return true;
}

bool headingNumbersOfCleanClimb(const IdeaNode* idea, int layer, QList<int>& numbers)
{
    numbers.clear();
    if (!idea || !climbEndsCleanly(idea, layer))
        return false;
    QSet<const IdeaNode*> met;
    numbers = headingNumbersUpward(idea, layer, met);
    std::reverse(numbers.begin(), numbers.end());
    return true;
}

namespace {

QList<ChildHeadingNumbers> headingNumbersOfChildren(const IdeaNode* parent, const QList<IdeaNode*>& children,
                                                    int layer, const QList<int>& parentNumbers, bool parentKnown,
                                                    bool upLinksKnown)
{
    QList<ChildHeadingNumbers> result(children.size());
    if (!parent || !parentKnown)
        return result;
    bool prepared = false;
    ChildPlaces unlabelledPlaces;
    for (qsizetype i = 0; i < children.size(); ++i) {
        const IdeaNode* child = children.at(i);
        if (!child)
            continue;
        if (!upLinksKnown) {
            const LinkNode* up = child->constUpLink(layer);
            if (!up || up->constFromIdea() != parent)
                continue;
        }
        if (!prepared) {
            prepared = true;
            fillUnlabelledChildPlaces(parent, layer, unlabelledPlaces);
        }
        ChildHeadingNumbers& entry = result[i];
        entry.numbers.reserve(parentNumbers.size() + 1);
        entry.numbers.append(parentNumbers);
        entry.numbers.append(numberAmongPlaces(child, unlabelledPlaces, layer));
        entry.known = true;
    }
    return result;
}

} // namespace

QList<ChildHeadingNumbers> childHeadingNumbers(const IdeaNode* parent, const QList<IdeaNode*>& children, int layer,
                                               const QList<int>& parentNumbers, bool parentKnown)
{
    return headingNumbersOfChildren(parent, children, layer, parentNumbers, parentKnown, false);
}

QList<ChildHeadingNumbers> childHeadingNumbersFromParent(const IdeaNode* parent, const QList<IdeaNode*>& children,
                                                         int layer, const QList<int>& parentNumbers,
                                                         bool parentKnown)
{
    return headingNumbersOfChildren(parent, children, layer, parentNumbers, parentKnown, true);
}

QList<IdeaNode*> subtreeInWalkOrder(IdeaNode* root, int layer, QList<IdeaNode*>* parents, std::vector<char>* lone,
                                    qsizetype expected)
{
    // The steps of adjacentIdeaInTree (forward) and of the iterator, with
    // each idea's neighbour list read in place; the up-link and the first
    // down link are found in it as upLink and firstDownLink find them.
    QList<IdeaNode*> ideas;
    if (parents)
        parents->clear();
    if (lone)
        lone->clear();
    if (!root || root->state() == Node::Zombie)
        return ideas;
    // A leaf is the whole walk: the layouts ask for one per leaf, and the
    // walk's bookkeeping would cost far more than the answer. Its first down
    // link and up-link are found as the walk below finds them.
    {
        const QList<QPointer<DrawableNode>>& entries = root->neighbourEntries(layer);
        const bool central = root->isCentral(layer);
        bool passUpLinkPlace = !central;
        bool leaf = true;
        LinkNode* up = nullptr;
        for (const QPointer<DrawableNode>& entry : entries) {
            DrawableNode* node = entry.data();
            LinkNode* link = DrawableNode::isLivingNeighbour(node) ? linkNodeCast(node) : nullptr;
            if (!link || link->isReference())
                continue;
            if (!central && !up && link->fromIdea() != root)
                up = link;
            if (passUpLinkPlace) {
                passUpLinkPlace = false;
                continue;
            }
            if (link->toIdea() != root) {
                leaf = false;
                break;
            }
        }
        if (leaf) {
            ideas.append(root);
            if (parents)
                parents->append(up ? up->fromIdea() : nullptr);
            if (lone)
                lone->push_back(0);
            return ideas;
        }
    }
    // The links are read from each idea's stored list in place, dead
    // entries skipped as neighbours() skips them.
    const auto linkAt = [](const QList<QPointer<DrawableNode>>& entries, qsizetype i) -> LinkNode* {
        DrawableNode* node = entries.at(i).data();
        return DrawableNode::isLivingNeighbour(node) ? linkNodeCast(node) : nullptr;
    };
    // The up-link and the idea it comes from (its fromIdea).
    const auto upLinkOf = [&linkAt, layer](const IdeaNode* idea, IdeaNode*& from) -> LinkNode* {
        from = nullptr;
        if (idea->isCentral(layer))
            return nullptr;
        const QList<QPointer<DrawableNode>>& entries = idea->neighbourEntries(layer);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            LinkNode* link = linkAt(entries, i);
            if (!link || link->isReference())
                continue;
            from = link->fromIdea();
            if (from != idea)
                return link;
        }
        from = nullptr;
        return nullptr;
    };
    // The ideas the walk has yielded, by address, each with its up-link and
    // that link's parent once found (nothing changes while the walk runs).
    const qsizetype room = std::max<qsizetype>(256, expected);
    IdeaSlots yielded(room);
    struct Found
    {
        bool upFound = false;
        LinkNode* up = nullptr;
        IdeaNode* parent = nullptr;
    };
    std::vector<Found> found;
    found.reserve(std::size_t(room));
    const auto foundOf = [&](const IdeaNode* idea, int slot) -> const Found& {
        Found& entry = found[std::size_t(slot)];
        if (!entry.upFound) {
            entry.upFound = true;
            entry.up = upLinkOf(idea, entry.parent);
        }
        return entry;
    };
    const auto yield = [&](const IdeaNode* idea) {
        yielded.slotOf(idea);
        found.emplace_back();
    };
    // The up-link and parent as upLinkOf and fromIdea find them, from what
    // the walk found when it can.
    const auto climbFrom = [&](const IdeaNode* idea, const LinkNode*& up, IdeaNode*& parent) {
        const int slot = yielded.find(idea);
        if (slot >= 0) {
            const Found& entry = foundOf(idea, slot);
            up = entry.up;
            parent = entry.parent;
            return;
        }
        up = upLinkOf(idea, parent);
    };
    // Where in a parent's list the last sibling link was found: the next
    // search starts there (a list holds a neighbour once).
    IdeaSlots hintSlots(std::max<qsizetype>(64, expected / 4));
    std::vector<qsizetype> hints;
    // As nextDownLink with skipReference.
    const auto nextDownLinkOf = [&](const IdeaNode* parent, const LinkNode* link) -> LinkNode* {
        if (!link)
            return nullptr;
        const QList<QPointer<DrawableNode>>& entries = parent->neighbourEntries(layer);
        const qsizetype count = entries.size();
        bool made = false;
        const int hintSlot = hintSlots.slotOf(parent, &made);
        if (made)
            hints.push_back(0);
        qsizetype& hint = hints[std::size_t(hintSlot)];
        qsizetype at = hint < count && entries.at(hint).data() == link ? hint : -1;
        for (qsizetype i = 0; at < 0 && i < count; ++i) {
            if (linkAt(entries, i) == link)
                at = i;
        }
        if (at < 0)
            return nullptr;
        for (++at; at < count; ++at) {
            LinkNode* next = linkAt(entries, at);
            if (next && next->isVisible(layer) && !next->isReference()) {
                hint = at;
                return next;
            }
        }
        return nullptr;
    };

    yield(root);
    // The parents a climb passed: a short list, a set once the climb is long.
    QVarLengthArray<const IdeaNode*, 32> met;
    QSet<const IdeaNode*> metMany;
    const auto wasMet = [&met, &metMany](const IdeaNode* idea) {
        return met.size() < met.capacity() ? met.contains(idea) : metMany.contains(idea);
    };
    const auto addMet = [&met, &metMany](const IdeaNode* idea) {
        if (met.size() < met.capacity()) {
            met.append(idea);
            if (met.size() == met.capacity())
                metMany = QSet<const IdeaNode*>(met.cbegin(), met.cend());
        } else {
            metMany.insert(idea);
        }
    };
    // Collected in plain arrays, handed over as lists at the end.
    std::vector<IdeaNode*> walked;
    std::vector<IdeaNode*> walkedParents;
    std::vector<char> walkedLone;
    walked.reserve(std::size_t(room));
    if (parents)
        walkedParents.reserve(std::size_t(room));
    if (lone)
        walkedLone.reserve(std::size_t(room));
    // The up-link (as upLinkOf) and the first down link (as firstDownLinkOf)
    // of an idea, read in one pass over its neighbour list. Without a down
    // link the whole list was read: isLone tells whether it held no tree
    // link but the up-link's place.
    const auto upAndDownLinksOf = [&linkAt, layer](const IdeaNode* idea, Found& own, IdeaNode*& to,
                                                   bool& isLone) -> LinkNode* {
        const bool central = idea->isCentral(layer);
        isLone = false;
        int treeLinks = 0;
        own.upFound = true;
        own.up = nullptr;
        own.parent = nullptr;
        bool upDone = central;
        bool passUpLinkPlace = !central;
        const QList<QPointer<DrawableNode>>& entries = idea->neighbourEntries(layer);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            LinkNode* link = linkAt(entries, i);
            if (!link || link->isReference())
                continue;
            ++treeLinks;
            if (!upDone) {
                IdeaNode* from = link->fromIdea();
                if (from != idea) {
                    own.up = link;
                    own.parent = from;
                    upDone = true;
                }
            }
            if (passUpLinkPlace) {
                passUpLinkPlace = false;
                continue;
            }
            IdeaNode* end = link->toIdea();
            if (end != idea) {
                to = end;
                // The rest of the list is read for the up-link only.
                for (++i; !upDone && i < entries.size(); ++i) {
                    LinkNode* later = linkAt(entries, i);
                    if (!later || later->isReference())
                        continue;
                    IdeaNode* from = later->fromIdea();
                    if (from != idea) {
                        own.up = later;
                        own.parent = from;
                        upDone = true;
                    }
                }
                return link;
            }
        }
        isLone = treeLinks <= (central ? 0 : 1);
        return nullptr;
    };
    for (IdeaNode* current = root; current && current->state() != Node::Zombie;) {
        // Every idea the loop reaches was yielded just before.
        const int currentSlot = yielded.count() - 1;
        walked.push_back(current);
        IdeaNode* following = nullptr;
        IdeaNode* child = nullptr;
        // The idea's up-link is read with its first down link, unless it
        // was asked for already.
        Found& currentFound = found[std::size_t(currentSlot)];
        bool currentLone = false;
        const LinkNode* down = currentFound.upFound ? firstDownLinkOf(current, layer, false, &child)
                                                    : upAndDownLinksOf(current, currentFound, child, currentLone);
        if (parents)
            walkedParents.push_back(currentFound.parent);
        if (lone)
            walkedLone.push_back(currentLone ? 1 : 0);
        if (down) {
            following = child != current ? child : nullptr;
        } else if (current != root) {
            const Found& own = foundOf(current, currentSlot);
            const LinkNode* link = own.up;
            IdeaNode* parent = own.parent;
            met.clear();
            metMany.clear();
            const LinkNode* sibling = nullptr;
            while (parent && !wasMet(parent)) {
                addMet(parent);
                sibling = nextDownLinkOf(parent, link);
                if (sibling || parent == root)
                    break;
                climbFrom(parent, link, parent);
            }
            IdeaNode* next = sibling ? sibling->toIdea() : nullptr;
            following = next == current || next == parent ? nullptr : next;
        }
        if (following && yielded.find(following) >= 0)
            following = nullptr;
        if (following)
            yield(following);
        current = following;
    }
    ideas = QList<IdeaNode*>(walked.data(), walked.data() + walked.size());
    if (parents)
        *parents = QList<IdeaNode*>(walkedParents.data(), walkedParents.data() + walkedParents.size());
    if (lone)
        *lone = std::move(walkedLone);
    return ideas;
}

namespace {

struct MarkedWalk
{
    bool open = false;
    const IdeaNode* root = nullptr;
    int layer = 0;
    quint64 runs = 0;
    QList<IdeaNode*> walk;
};
// Per thread, as a document may be read on a thread of its own.
thread_local MarkedWalk markedWalk;

} // namespace

MarkedWalkMemo::MarkedWalkMemo()
{
    markedWalk = MarkedWalk();
    markedWalk.open = true;
}

MarkedWalkMemo::~MarkedWalkMemo()
{
    markedWalk = MarkedWalk();
}

void MarkedWalkMemo::remember(const IdeaNode* root, int layer, const QList<IdeaNode*>& walk)
{
    if (!markedWalk.open)
        return;
    markedWalk.root = root;
    markedWalk.layer = layer;
    markedWalk.runs = neighbourSequenceRuns();
    markedWalk.walk = walk;
}

std::optional<QList<IdeaNode*>> MarkedWalkMemo::take(const IdeaNode* root, int layer)
{
    if (!markedWalk.open || !markedWalk.root || markedWalk.root != root || markedWalk.layer != layer
        || markedWalk.runs != neighbourSequenceRuns())
        return std::nullopt;
    std::optional<QList<IdeaNode*>> walk = std::move(markedWalk.walk);
    markedWalk.root = nullptr;
    markedWalk.walk = {};
    return walk;
}

QList<IdeaNode*> childIdeasOf(IdeaNode* parent, int layer)
{
    QList<IdeaNode*> children;
    if (!parent)
        return children;
    const QList<const IdeaNode*> found = childIdeasInOnePass(parent, layer);
    children.reserve(found.size());
    // The ideas are the parent's neighbours, which the caller may change.
    for (const IdeaNode* child : found)
        children.append(const_cast<IdeaNode*>(child));
    return children;
}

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
    const QList<QPointer<DrawableNode>>& entries = neighbourEntries(layer);
    if (!entries.isEmpty())
        result.reserve(entries.size());
    for (const QPointer<DrawableNode>& entry : entries) {
        DrawableNode* node = entry.data();
        LinkNode* link = isLivingNeighbour(node) ? linkNodeCast(node) : nullptr;
        if (link)
            result << link;
    }
    return result;
}

LinkNode* IdeaNode::upLink(int layer) const
{
    return treeUpLink(this, layer);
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
    // An idea without tree links is reached by no walk: linking a new idea
    // to a large tree would otherwise walk the whole tree.
    if (!other || !other->hasTreeLinkBesides(nullptr))
        return false;
    bool connected = false;
    walkConnected(this, layer, nullptr, [this, other, &connected](const IdeaNode* idea) {
        connected = idea != this && idea == other;
        return connected;
    });
    return connected;
}

bool IdeaNode::hasTreeLinkBesides(const LinkNode* other) const
{
    if (state() == Zombie)
        return true;
    for (int layer = 0; layer < neighbourLayerCount(); ++layer) {
        for (const QPointer<DrawableNode>& entry : neighbourEntries(layer)) {
            const DrawableNode* node = entry.data();
            const LinkNode* link = isLivingNeighbour(node) ? constLinkNodeCast(node) : nullptr;
            if (link && link != other && !link->isReference())
                return true;
        }
    }
    return false;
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
    QList<IdeaNode*> ideas = subtreeInWalkOrder(this, layer);
    if (childrenOnly) {
        const int childLevel = level(layer) + 1;
        ideas.removeIf([layer, childLevel](const IdeaNode* idea) { return idea->level(layer) != childLevel; });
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

void IdeaNode::refreshTreeHeadingIds(int layer)
{
    if (!isStorableLayer(layer))
        return;
    // The walk is depth-first and gives each idea with its parent: the
    // ideas from this one down to the parent of the next are a path, each
    // with the numbers of its clean climb and its children's unlabelled
    // places, so each number is its parent's and one more, no climb of its
    // own. An idea's number is known when its up-link comes from that
    // parent and the parent's is known: a climb that went round would pass
    // the parent again.
    QList<IdeaNode*> parents;
    const QList<IdeaNode*> walk = subtreeInWalkOrder(this, layer, &parents);
    if (walk.isEmpty() || walk.first() != this)
        return;
    struct OnPath
    {
        const IdeaNode* idea;
        QList<int> numbers;
        bool known;
        bool placesFound;
        ChildPlaces places;
    };
    std::vector<OnPath> path;
    path.push_back({ this, {}, false, false, {} });
    path.back().known = headingNumbersOfCleanClimb(this, layer, path.back().numbers);
    for (qsizetype i = 1; i < walk.size(); ++i) {
        IdeaNode* idea = walk.at(i);
        const IdeaNode* parent = parents.value(i);
        auto above = std::find_if(path.rbegin(), path.rend(), [parent](const OnPath& step) {
            return step.idea == parent;
        });
        const LinkNode* up = idea->constUpLink(layer);
        const bool inLists = layer < idea->m_headingIds.size() && layer < idea->m_headingIdStale.size();
        if (above == path.rend() || !above->known || !up || up->constFromIdea() != parent || !inLists) {
            idea->markHeadingIdStale(layer);
            continue;
        }
        path.erase(above.base(), path.end());
        OnPath& from = path.back();
        if (!from.placesFound) {
            from.placesFound = true;
            fillUnlabelledChildPlaces(parent, layer, from.places);
        }
        QList<int> numbers;
        numbers.reserve(from.numbers.size() + 1);
        numbers.append(from.numbers);
        numbers.append(numberAmongPlaces(idea, from.places, layer));
        const Util::HeadingId computed(numbers);
        const bool renumbered = computed.levelsDiffer(idea->m_headingIds.at(layer));
        if (computed != idea->m_headingIds.at(layer))
            idea->m_headingIds[layer] = computed;
        idea->setHeadingIdStale(layer, false);
        if (renumbered && idea->state() == Active)
            emit idea->headingIdChanged(idea->id(), layer, computed.toString());
        path.push_back({ idea, std::move(numbers), true, false, {} });
    }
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
    setHeadingIdStale(layer, false);
    if (state() == Active)
        emit headingIdChanged(id(), layer, computed.toString());
}

void IdeaNode::moveRotationCenterToCentralIdea(int layer)
{
    const CanvasNode* canvas = canvasNodeCast(siblingByTitle(QStringLiteral("canvas"), CanvasNodeType));
    if (!canvas || canvas->rotationCenterIdeaId(layer) != id() || isCentral(layer))
        return;
    if (IdeaNode* central = centralIdea(layer))
        central->requestRotationCenter(layer);
}

} // namespace Orbel::Document
