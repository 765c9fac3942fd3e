// IdeaNode's neighbour sequence: tree links leading away from the central
// idea, children in the order of their parent's layout, levels, priorities,
// heading numbers and the figure and table numbers, and the repairs after a
// document is read.
//
// Files can hold very deep trees, and damaged ones loops of tree links, so
// every walk here keeps its own stack and the ideas it met.
#include "model/idea/ideanode.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/util/exception.h"
#include "core/util/uuidkey.h"
#include "model/document/documentobj.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"
#include "model/modellog.h"
#include "model/ops/documentundostack.h"

#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Orbel::Document {

namespace {

constexpr int OrderChanged = 1;
constexpr int ImageNumberChanged = 2;
constexpr int TableNumberChanged = 4;
// Counts of set numbers beyond this are not handed back to the caller's
// list, which would have to grow to the set number.
constexpr int MaxCountedSet = 1024;
constexpr int EverythingChanged = 255;
constexpr int ListOfImagesTypeCode = 0x80309;
constexpr int ListOfTablesTypeCode = 0x20309;

[[noreturn]] void throwCorrupt()
{
    throw Util::Exception(QStringLiteral("Document structure corrupt, cannot continue."), Util::Exception::NoCode);
}

// Makes the link the first entry of the idea's neighbour list when the
// first entry is another link.
void moveToFirstEntry(IdeaNode* idea, int layer, const LinkNode* link)
{
    const DrawableNode* first = idea->neighbourAt(layer, 0);
    if (first && first != link && first->isLinkNode())
        idea->moveNeighbour(layer, first->id(), link->id());
}

// Index of the first entry after the up-link's place.
int ownEntriesStart(const IdeaNode* idea, int layer)
{
    return idea->isCentral(layer) ? 0 : 1;
}

QHash<int, int> countsBySet(const QList<int>& counters)
{
    QHash<int, int> counts;
    for (qsizetype set = 0; set < counters.size(); ++set)
        counts.insert(int(set), counters.at(set));
    return counts;
}

void storeCounts(const QHash<int, int>& counts, QList<int>& counters)
{
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        const int set = count.key();
        if (set < 0 || set >= MaxCountedSet)
            continue;
        if (counters.size() <= set)
            counters.resize(set + 1, 0);
        counters[set] = count.value();
    }
}

// The tree links met from the idea, when they form a simple tree: then no
// path of tree links joins the two ends of any of them but the link itself,
// and none of them closes a loop. Empty when they may form a loop (or leave
// this layer), so that each link is asked in turn. One walk of the tree
// instead of one walk per link. With a cut, the walk does not cross that
// link of the idea's, and the links met count only when the cut's other end
// is not among their ideas: then the cut is the one way between them and
// the rest, whose own links cannot join them in a loop.
QSet<const LinkNode*> linksOfSimpleTree(const IdeaNode* start, int layer, const LinkNode* cut = nullptr)
{
    QSet<const IdeaNode*> met{ start };
    QSet<const LinkNode*> links;
    QList<const IdeaNode*> pending{ start };
    while (!pending.isEmpty()) {
        const IdeaNode* idea = pending.takeLast();
        const QList<LinkNode*> own = idea->links(layer);
        for (const LinkNode* link : own) {
            if (link->isReference() || link == cut)
                continue;
            if (link->linkLayer() != layer)
                return {};
            const IdeaNode* from = link->constFromIdea();
            const IdeaNode* to = link->constToIdea();
            if (!from || !to)
                continue;
            if (from == to)
                return {};
            if (links.contains(link))
                continue;
            links.insert(link);
            for (const IdeaNode* end : { from, to }) {
                if (!met.contains(end)) {
                    met.insert(end);
                    pending.append(end);
                }
            }
        }
    }
    // Joined ideas with one link fewer than ideas: a tree.
    if (links.size() != met.size() - 1)
        return {};
    if (cut) {
        const IdeaNode* from = cut->constFromIdea();
        const IdeaNode* to = cut->constToIdea();
        const IdeaNode* far = from == start ? to : from;
        if (!from || !to || from == to || (from != start && to != start) || met.contains(far))
            return {};
    }
    return links;
}

// The idea's living tree links in list order, as linkIterator(layer, true)
// gives them, read from the list in place instead of through two copies.
using TreeLinks = QVarLengthArray<LinkNode*, 16>;
TreeLinks treeLinksOf(const IdeaNode* idea, int layer)
{
    TreeLinks links;
    for (const QPointer<DrawableNode>& entry : idea->neighbourEntries(layer)) {
        DrawableNode* node = entry.data();
        LinkNode* link = DrawableNode::isLivingNeighbour(node) ? linkNodeCast(node) : nullptr;
        if (link && !link->isReference())
            links.append(link);
    }
    return links;
}

// A key that orders: a key that is no number sorts last.
double orderable(double key)
{
    return std::isnan(key) ? std::numeric_limits<double>::infinity() : key;
}

quint64 sequenceRuns = 0;

// What a RenumberAroundWrittenIdeas scope tells the walks: the written
// ideas, their parents, and every idea on a climb from a written one (whose
// subtree therefore holds one).
struct WrittenIdeas
{
    bool active = false;
    QSet<const IdeaNode*> written;
    QSet<const IdeaNode*> parents;
    QSet<const IdeaNode*> reach;
};
WrittenIdeas writtenIdeas;

} // namespace

quint64 neighbourSequenceRuns()
{
    return sequenceRuns;
}

RenumberAroundWrittenIdeas::RenumberAroundWrittenIdeas(const QList<IdeaNode*>& written, int layer)
{
    WrittenIdeas& state = writtenIdeas;
    state.active = true;
    for (const IdeaNode* idea : written) {
        if (!idea || state.written.contains(idea))
            continue;
        state.written.insert(idea);
        if (const IdeaNode* parent = idea->constParentIdea(layer))
            state.parents.insert(parent);
        // A climb ends at an idea met before: from there up it is known.
        for (const IdeaNode* current = idea; current && !state.reach.contains(current);
             current = current->constParentIdea(layer))
            state.reach.insert(current);
    }
}

RenumberAroundWrittenIdeas::~RenumberAroundWrittenIdeas()
{
    writtenIdeas = WrittenIdeas();
}

namespace {

// Only the walks the scope's own renumbering starts look around the written
// ideas: a renumbering set off from inside one (by a slot a change reached)
// walks everything. Gives whether this walk looks around them.
class AroundWrittenIdeas
{
public:
    AroundWrittenIdeas()
        : m_active(writtenIdeas.active)
    {
        writtenIdeas.active = false;
    }
    ~AroundWrittenIdeas() { writtenIdeas.active = m_active; }
    AroundWrittenIdeas(const AroundWrittenIdeas&) = delete;
    AroundWrittenIdeas& operator=(const AroundWrittenIdeas&) = delete;
    bool active() const { return m_active; }

private:
    bool m_active;
};

} // namespace

namespace {

// The renumberings a HoldNeighbourSequence keeps waiting.
struct HeldRenumberings
{
    struct Asked
    {
        QPointer<IdeaNode> idea;
        int layer;
        bool keyFlag;
    };
    int depth = 0;
    const DocumentObj* document = nullptr;
    QList<Asked> asked;
};
HeldRenumberings heldRenumberings;

// Whether a hold keeps the idea's renumbering waiting; then it is noted.
bool heldBack(IdeaNode* idea, int layer, bool keyFlag)
{
    HeldRenumberings& held = heldRenumberings;
    if (held.depth == 0 || idea->document() != held.document)
        return false;
    held.asked.append({ idea, layer, keyFlag });
    return true;
}

// The ideas joined to start by tree links on the layer, start first, and
// the first central idea met (none when none is).
QList<IdeaNode*> connectedTree(IdeaNode* start, int layer, IdeaNode*& central)
{
    central = nullptr;
    QList<IdeaNode*> tree;
    QSet<const IdeaNode*> met{ start };
    QList<IdeaNode*> pending{ start };
    while (!pending.isEmpty()) {
        IdeaNode* idea = pending.takeLast();
        tree.append(idea);
        if (!central && idea->isCentral(layer))
            central = idea;
        const QList<LinkNode*> links = idea->links(layer);
        for (LinkNode* link : links) {
            if (link->isReference())
                continue;
            for (IdeaNode* end : { link->fromIdea(), link->toIdea() }) {
                if (end && !met.contains(end)) {
                    met.insert(end);
                    pending.append(end);
                }
            }
        }
    }
    return tree;
}

} // namespace

HoldNeighbourSequence::HoldNeighbourSequence(const DocumentObj* document)
{
    HeldRenumberings& held = heldRenumberings;
    if (!document || (held.depth > 0 && held.document != document))
        return;
    held.document = document;
    ++held.depth;
    m_holds = true;
}

HoldNeighbourSequence::~HoldNeighbourSequence()
{
    HeldRenumberings& held = heldRenumberings;
    if (!m_holds || --held.depth > 0)
        return;
    const QList<HeldRenumberings::Asked> asked = std::move(held.asked);
    held = HeldRenumberings();
    // One renumbering per tree, from its central idea, with the key flag
    // the last renumbering asked for in it; forced, as the many it stands
    // for would have marked the tree's numbers changed.
    struct Tree
    {
        QPointer<IdeaNode> central;
        int layer;
        bool keyFlag;
    };
    QList<Tree> trees;
    QHash<QPair<const IdeaNode*, int>, qsizetype> treeOf;
    for (const HeldRenumberings::Asked& one : asked) {
        IdeaNode* idea = one.idea.data();
        if (!idea || idea->state() == Node::Zombie)
            continue;
        const auto known = treeOf.constFind({ idea, one.layer });
        if (known != treeOf.cend()) {
            if (*known >= 0)
                trees[*known].keyFlag = one.keyFlag;
            continue;
        }
        IdeaNode* central = nullptr;
        const QList<IdeaNode*> tree = connectedTree(idea, one.layer, central);
        // A tree without a central idea is left as it is.
        const qsizetype index = central ? trees.size() : -1;
        if (central)
            trees.append({ central, one.layer, one.keyFlag });
        for (const IdeaNode* member : tree)
            treeOf.insert({ member, one.layer }, index);
    }
    for (const Tree& tree : std::as_const(trees)) {
        if (tree.central && tree.central->state() != Node::Zombie)
            tree.central->updateNeighbourSequence(tree.layer, true, tree.keyFlag);
    }
}

namespace {

// The tables of images and of tables list the numbered ideas in tree order.
void refreshListTables(const Node* document, int layer)
{
    for (const int typeCode : { ListOfImagesTypeCode, ListOfTablesTypeCode }) {
        const QList<Node*> lists = document ? document->childNodesOfType(typeCode) : QList<Node*>();
        for (Node* node : lists) {
            IdeaNode* list = ideaNodeCast(node);
            if (!list || list->state() == Node::Zombie)
                continue;
            if (typeCode == ListOfImagesTypeCode)
                list->updateCachedListOfImagesTable(layer);
            else
                list->updateCachedListOfTablesTable(layer);
        }
    }
}

// Whether an operation of the idea's document is open and recording.
bool insideOperation(const IdeaNode* idea)
{
    const DocumentObj* owner = idea->document();
    const DocumentUndoStack* stack = owner ? owner->undoStack() : nullptr;
    return stack && stack->isComposingStep();
}

void warnCorrupt(const Util::Exception& error)
{
    qCWarning(lcModel, "Document corrupt. updateNeighbourSequenceRecursive aborted. %s", qPrintable(error.message()));
}

} // namespace

int IdeaNode::updateNeighbourSequence(int layer, bool force, bool keyFlag)
{
    // The document switches this off around a multiple deletion and catches
    // up once when it is switched on again.
    if (const DocumentObj* owner = document(); owner && !owner->neighbourSequenceUpdatesEnabled())
        return 0;
    if (heldBack(this, layer, keyFlag))
        return 0;
    int result = 0;
    // Links may turn and trade places: what climbs found no longer holds.
    ++sequenceRuns;
    forgetHeadingClimbs();
    const auto forgetAfter = qScopeGuard([] { forgetHeadingClimbs(); });
    try {
        QList<IdeaNode*> path;
        result = updateNeighbourSequenceRecursive(layer, path, keyFlag);
    } catch (const Util::Exception& error) {
        warnCorrupt(error);
        return 0;
    }
    if (force)
        result = EverythingChanged;
    if (result != 0) {
        if (IdeaNode* central = centralIdea(layer))
            central->markTreeHeadingIdsStale(layer, result);
    }
    if ((result & OrderChanged) != 0)
        refreshListTables(documentNode(), layer);
    return result;
}

bool IdeaNode::subtreeHoldsNumberedIdeas(int layer) const
{
    // The ideas the renumbering meets below this one, each once.
    QSet<const IdeaNode*> met;
    QList<const IdeaNode*> pending{ this };
    while (!pending.isEmpty()) {
        const IdeaNode* idea = pending.takeLast();
        if (met.contains(idea))
            continue;
        met.insert(idea);
        if (idea->ideaType() == IdeaNodeTypes::Image || idea->ideaType() == IdeaNodeTypes::Table)
            return true;
        const LinkNode* up = idea->constUpLink(layer);
        for (const LinkNode* link : treeLinksOf(idea, layer)) {
            const IdeaNode* child = link && link != up ? link->constToIdea() : nullptr;
            if (child && child != idea)
                pending.append(child);
        }
    }
    return false;
}

int IdeaNode::updateNeighbourSequenceBelow(int layer, bool keyFlag)
{
    if (const DocumentObj* owner = document(); owner && !owner->neighbourSequenceUpdatesEnabled())
        return 0;
    if (heldBack(this, layer, keyFlag))
        return 0;
    // The climb the whole renumbering takes: a tree without a central idea
    // is left as it is, a loop is the whole renumbering's to report.
    IdeaNode* central = nullptr;
    {
        QSet<const IdeaNode*> met;
        IdeaNode* current = this;
        while (current && !current->isCentral(layer)) {
            if (met.contains(current))
                return updateNeighbourSequence(layer, false, keyFlag);
            met.insert(current);
            const LinkNode* climb = current->upLink(layer);
            if (!climb)
                return 0;
            IdeaNode* next = climb->fromIdea();
            current = next == current ? climb->toIdea() : next;
        }
        central = current;
    }
    LinkNode* up = upLink(layer);
    // Image and table numbers count through the whole tree.
    if (!central || central == this || !up || subtreeHoldsNumberedIdeas(layer))
        return updateNeighbourSequence(layer, false, keyFlag);

    int result = 0;
    ++sequenceRuns;
    forgetHeadingClimbs();
    const auto forgetAfter = qScopeGuard([] { forgetHeadingClimbs(); });
    try {
        QList<int> imageCounters;
        QList<int> tableCounters;
        // This idea keeps its level and place; the walk from the central
        // idea would reach it by its up-link.
        result = normalizeLinkEnds(layer, up);
        result |= renumberChildrenRecursive(layer, imageCounters, tableCounters, keyFlag, -1, up);
    } catch (const Util::Exception& error) {
        warnCorrupt(error);
        return 0;
    }
    if ((result & OrderChanged) == 0)
        return result;
    markTreeHeadingIdsStale(layer, result);
    // A bibliography lists the references its tree's text ideas cite, in
    // tree order, wherever in the tree it stands.
    const Node* document = documentNode();
    const QList<Node*> bibliographies =
        document ? document->childNodesOfType(IdeaNodeTypes::nodeTypeOfIdeaType(IdeaNodeTypes::Bib)) : QList<Node*>();
    for (Node* node : bibliographies) {
        IdeaNode* bibliography = ideaNodeCast(node);
        if (bibliography && bibliography->state() != Zombie && bibliography->centralIdea(layer) == central)
            bibliography->updateCachedConnectedBibRefIds(layer);
    }
    refreshListTables(document, layer);
    return result;
}

int IdeaNode::updateNeighbourSequenceRecursive(int layer, QList<IdeaNode*>& path, bool keyFlag)
{
    // The climb to the central idea, one up-link at a time.
    QSet<const IdeaNode*> onPath(path.cbegin(), path.cend());
    IdeaNode* current = this;
    while (current) {
        if (onPath.contains(current))
            throw Util::Exception(QStringLiteral("Document corrupt. updateNeighbourSequence Aborted."),
                                  Util::Exception::NoCode);
        onPath.insert(current);
        path.append(current);
        if (current->isCentral(layer)) {
            QList<int> imageCounters;
            QList<int> tableCounters;
            int result = current->normalizeLinkEnds(layer, nullptr);
            result |= current->renumberChildrenRecursive(layer, imageCounters, tableCounters, keyFlag, -1, nullptr);
            path.removeLast();
            return result;
        }
        const LinkNode* up = current->upLink(layer);
        if (!up)
            return 0;
        IdeaNode* next = up->fromIdea();
        current = next == current ? up->toIdea() : next;
    }
    return 0;
}

int IdeaNode::normalizeLinkEnds(int layer, LinkNode* cameFrom)
{
    struct Step
    {
        IdeaNode* idea;
        LinkNode* cameFrom;
        // Every idea below is walked (not only those around written ones).
        bool whole;
    };
    const AroundWrittenIdeas taken;
    const WrittenIdeas& around = writtenIdeas;
    int result = 0;
    QSet<const IdeaNode*> met;
    QList<Step> pending{ { this, cameFrom, !taken.active() } };
    while (!pending.isEmpty()) {
        const Step step = pending.takeLast();
        IdeaNode* idea = step.idea;
        // An insertion that does not grow the set met the idea before.
        const qsizetype metBefore = met.size();
        met.insert(idea);
        if (met.size() == metBefore)
            throwCorrupt();

        // The link the walk came by becomes the first tree link, and every
        // other tree link leads away from the idea.
        const TreeLinks links = treeLinksOf(idea, layer);
        if (step.cameFrom && !links.isEmpty() && links.first() != step.cameFrom) {
            idea->moveNeighbour(layer, links.first()->id(), step.cameFrom->id());
            result |= OrderChanged;
        }
        for (LinkNode* link : links) {
            if (!link || link == step.cameFrom || link->fromIdea() == idea)
                continue;
            link->makeFromIdea(idea);
            result |= OrderChanged;
        }

        // A move changes no link: below ideas that kept their place and
        // hold no moved one, the ends stand as the last renumbering left
        // them.
        const bool whole = step.whole || around.written.contains(idea);
        QVarLengthArray<Step, 16> children;
        for (const ChildLink& child : childLinksOf(idea, layer)) {
            LinkNode* link = child.link;
            IdeaNode* far = child.child;
            if (link && link != step.cameFrom && far && far != idea && (whole || around.reach.contains(far)))
                children.append({ far, link, whole });
        }
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            pending.append(*child);
    }
    return result;
}

int IdeaNode::renumberChildrenRecursive(int layer, QList<int>& imageCounters, QList<int>& tableCounters, bool keyFlag,
                                        int level, LinkNode* upLink)
{
    // Image and table ideas are numbered per set as they are met, in
    // depth-first pre-order. The set numbers come from files, so the counts
    // are kept by set number and only sane set numbers are handed back in
    // the caller's lists.
    QHash<int, int> imageCounts = countsBySet(imageCounters);
    QHash<int, int> tableCounts = countsBySet(tableCounters);
    const auto handBack = qScopeGuard([&] {
        storeCounts(imageCounts, imageCounters);
        storeCounts(tableCounts, tableCounters);
    });
    // Each step carries the heading numbers a climb from its idea gives, so
    // that the children's numbers need no climb of their own.
    struct Step
    {
        IdeaNode* idea;
        int level;
        LinkNode* upLink;
        QList<int> numbers;
        bool numbersKnown;
        // Every idea below is walked (not only those around written ones).
        bool whole;
        // The idea's stored heading number changed on the way down.
        bool headingChanged;
    };
    // updateHeadingId with the number found on the way down; true when the
    // stored number changed.
    const auto refreshHeadingId = [layer](IdeaNode* child, const ChildHeadingNumbers& found) {
        if (!isStorableLayer(layer))
            return false;
        const bool inLists = layer < child->m_headingIds.size() && layer < child->m_headingIdStale.size();
        // A child the walk reaches is numbered from the tree as it stands,
        // whatever its stored number says: a change is announced against
        // the stored number even where a read had left that one fresh.
        if (inLists)
            child->setHeadingIdStale(layer, true);
        const Util::HeadingId computed = found.known && inLists ? Util::HeadingId(found.numbers)
                                                                : child->headingId(layer);
        const Util::HeadingId stored =
            layer < child->m_headingIds.size() ? child->m_headingIds.at(layer) : Util::HeadingId();
        if (!computed.levelsDiffer(stored))
            return false;
        child->ensureLayerCount(layer + 1);
        child->m_headingIds[layer] = computed;
        child->setHeadingIdStale(layer, false);
        if (child->state() == Active)
            emit child->headingIdChanged(child->id(), layer, computed.toString());
        return true;
    };
    const AroundWrittenIdeas taken;
    const WrittenIdeas& around = writtenIdeas;
    // Inside an operation each new place is a step of it, so that its undo
    // gives the places back; outside one (a lone move, the repair after an
    // undo) places are set as the derived values they are, making no steps.
    const bool recordPlaces = insideOperation(this);
    int result = 0;
    QSet<const IdeaNode*> met;
    // The numbers this idea's children climb through: none at the top of a
    // tree, else those of one clean climb, so that no idea below needs a
    // climb of its own.
    const LinkNode* ownUp = constUpLink(layer);
    QList<int> ownNumbers;
    const bool ownNumbersKnown =
        !ownUp || !ownUp->constFromIdea() || headingNumbersOfCleanClimb(this, layer, ownNumbers);
    QList<Step> pending{ { this, level, upLink, ownNumbers, ownNumbersKnown, !taken.active(), false } };
    // Filled anew for each idea, keeping their room.
    QList<Step> children;
    QList<IdeaNode*> childIdeas;
    while (!pending.isEmpty()) {
        const Step step = pending.takeLast();
        IdeaNode* idea = step.idea;
        // An insertion that does not grow the set met the idea before.
        const qsizetype metBefore = met.size();
        met.insert(idea);
        if (met.size() == metBefore)
            throwCorrupt();
        // Whether this idea's level, order or children's places changed.
        bool changedHere = false;

        // The idea the renumbering starts from is a parent here, not a
        // child: it keeps its number.
        if (idea != this) {
            if (idea->ideaType() == IdeaNodeTypes::Image) {
                const int number = ++imageCounts[idea->imageSet()];
                if (idea->imageNo(layer) != number) {
                    idea->setImageNo(layer, number);
                    result |= ImageNumberChanged;
                }
            } else if (idea->ideaType() == IdeaNodeTypes::Table) {
                const int number = ++tableCounts[idea->tableSetIndex()];
                if (idea->tableNo(layer) != number) {
                    idea->setTableNo(layer, number);
                    result |= TableNumberChanged;
                }
            }
        }

        int target = step.level == -1 ? idea->level(layer) : step.level;
        if (idea->isCentral(layer))
            target = 1;
        if (idea->level(layer) != target) {
            idea->setLevel(layer, target);
            result |= OrderChanged;
            changedHere = true;
        }

        // The down links in key order; a stable sort keeps equal keys in
        // their order, and the links trade places only where they must. A
        // single down link is in order as it stands: its key is not asked.
        const TreeLinks links = treeLinksOf(idea, layer);
        TreeLinks current;
        for (LinkNode* link : links) {
            if (link && link != step.upLink)
                current.append(link);
        }
        bool traded = false;
        if (current.size() > 1) {
            QVarLengthArray<double, 16> keys;
            for (const LinkNode* link : std::as_const(current))
                keys.append(orderable(link->sequenceKey(idea, keyFlag)));
            QVarLengthArray<qsizetype, 16> order(current.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(),
                             [&keys](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
            TreeLinks sorted;
            for (const qsizetype index : std::as_const(order))
                sorted.append(current[index]);
            for (qsizetype i = 0; i < sorted.size(); ++i) {
                LinkNode* wanted = sorted[i];
                if (current[i] == wanted)
                    continue;
                const qsizetype at = current.indexOf(wanted, i + 1);
                idea->moveNeighbour(layer, current[i]->id(), wanted->id());
                std::swap(current[i], current[at]);
                result |= OrderChanged;
                changedHere = true;
                traded = true;
            }
        }
        // Where no link traded places the neighbour list is as the first
        // look found it: its down links need no second copy of the list.
        // (Filled in place: Qt 6.4's move assignment of a QVarLengthArray
        // loses the heap buffer it replaces.)
        if (traded) {
            const TreeLinks again = treeLinksOf(idea, layer);
            current.clear();
            current.append(again.constData(), again.size());
        }

        // The children in their new order: places from 1, then each child's
        // own subtree, depth-first.
        children.clear();
        children.reserve(current.size());
        int place = 0;
        for (LinkNode* link : std::as_const(current)) {
            IdeaNode* child = link ? link->toIdea() : nullptr;
            if (!link || link == step.upLink || !child || child == idea)
                continue;
            ++place;
            if (child->priority(layer) != place) {
                if (recordPlaces)
                    child->setPriority(layer, place);
                else
                    child->setPriority_p(layer, place);
                result |= OrderChanged;
                changedHere = true;
            }
            children.append({ child, target + 1, link, {}, false, true, false });
        }
        childIdeas.clear();
        childIdeas.reserve(children.size());
        for (const Step& child : std::as_const(children))
            childIdeas.append(child.idea);
        const QList<ChildHeadingNumbers> found =
            childHeadingNumbers(idea, childIdeas, layer, step.numbers, step.numbersKnown);
        for (qsizetype i = 0; i < children.size(); ++i) {
            children[i].headingChanged = refreshHeadingId(children.at(i).idea, found.at(i));
            children[i].numbers = found.at(i).numbers;
            children[i].numbersKnown = found.at(i).known;
        }
        // Around written ideas only: a child's down links keep their keys
        // unless it, its parent, a sibling or a child of its own moved, and
        // its subtree keeps its numbers unless its level, place or number
        // changed. Once something here changed, everything below is walked.
        const bool whole = step.whole || changedHere || step.headingChanged;
        const bool allChildren = whole || around.written.contains(idea) || around.parents.contains(idea);
        qsizetype kept = 0;
        for (qsizetype i = 0; i < children.size(); ++i) {
            Step& child = children[i];
            if (!(allChildren || child.headingChanged || around.reach.contains(child.idea)))
                continue;
            child.whole = whole || child.headingChanged;
            if (kept != i)
                children[kept] = std::move(child);
            ++kept;
        }
        children.resize(kept);
        std::reverse(children.begin(), children.end());
        pending << children;
    }
    return result;
}

void IdeaNode::markTreeHeadingIdsStale(int layer, int flags)
{
    if ((flags & OrderChanged) == 0)
        return;
    // Collected in one pass: the iterator searches the parent's links at
    // every step, which is quadratic in the children of one idea.
    const QList<IdeaNode*> ideas = subtreeInWalkOrder(this, layer);
    MarkedWalkMemo::remember(this, layer, ideas);
    for (IdeaNode* idea : ideas) {
        if (idea == this)
            continue;
        idea->markHeadingIdStale(layer);
        if (idea->ideaType() == IdeaNodeTypes::Bib)
            idea->updateCachedConnectedBibRefIds(layer);
    }
}

// Tree links -------------------------------------------------------------

namespace {

// orientTreeLinksRecursive from start, with the links known to close no loop.
bool orientFrom(IdeaNode* start, int layer, Util::UuidSet& visited, const QSet<const LinkNode*>& freeOfLoops)
{
    // Each frame stands on the next neighbour entry of its idea to look at,
    // so the ideas are handled in the order a recursive walk would take.
    struct Frame
    {
        IdeaNode* idea;
        int next;
    };
    bool unchanged = true;
    QList<Frame> frames;
    const auto enter = [&](IdeaNode* idea) {
        if (idea->neighbourCount(layer) <= ownEntriesStart(idea, layer))
            return;
        if (visited.contains(idea->id())) {
            unchanged = false;
            return;
        }
        visited.insert(idea->id());
        frames.append({ idea, 0 });
    };
    enter(start);
    while (!frames.isEmpty()) {
        IdeaNode* idea = frames.last().idea;
        const int index = frames.last().next++;
        if (index >= idea->neighbourCount(layer)) {
            frames.removeLast();
            continue;
        }
        LinkNode* link = linkNodeCast(idea->neighbourAt(layer, index));
        if (!link || link->isReference() || (!freeOfLoops.contains(link) && link->becomeReferenceIfLoop()))
            continue;
        if (index == 0 && !idea->isCentral(layer))
            continue;
        if (link->fromIdea() != idea) {
            link->makeFromIdea(idea);
            unchanged = false;
        }
        IdeaNode* child = link->toIdea();
        if (!child || child == idea)
            continue;
        moveToFirstEntry(child, layer, link);
        enter(child);
    }
    return unchanged;
}

} // namespace

void IdeaNode::orientTreeLinks(int layer)
{
    if (!isCentral(layer))
        return;
    Util::UuidSet visited;
    if (!orientTreeLinksRecursive(layer, visited))
        updateNeighbourSequence(layer, true, false);
}

bool IdeaNode::orientTreeLinksRecursive(int layer, Util::UuidSet& visited)
{
    // Turning links and trading places joins or parts no ideas: a link of a
    // simple tree stays free of loops for the whole walk.
    return orientFrom(this, layer, visited, linksOfSimpleTree(this, layer));
}

int IdeaNode::orientTreeLinksBelow(int layer)
{
    const LinkNode* up = upLink(layer);
    if (isCentral(layer) || !up || neighbourAt(layer, 0) != up)
        return -1;
    // The walk stays below the up-link. Where the up-link is the one way
    // between the ideas below and the rest of the tree and they form a tree
    // of their own, none of their links, nor the up-link, closes a loop
    // whatever the rest holds: the rest is not walked. Otherwise only the
    // whole walk asks every link of a tree that may hold a loop.
    QSet<const LinkNode*> freeOfLoops = linksOfSimpleTree(this, layer, up);
    if (freeOfLoops.isEmpty())
        return -1;
    freeOfLoops.insert(up);
    Util::UuidSet visited;
    return orientFrom(this, layer, visited, freeOfLoops) ? 0 : 1;
}

void IdeaNode::orientTreeLinksAfterLoad(int layer)
{
    QSet<const IdeaNode*> visited;
    QList<IdeaNode*> pending{ this };
    while (!pending.isEmpty()) {
        IdeaNode* idea = pending.takeLast();
        const qsizetype visitedBefore = visited.size();
        visited.insert(idea);
        if (visited.size() == visitedBefore)
            continue;
        QVarLengthArray<LinkNode*, 16> treeLinks;
        const QList<DrawableNode*> entries = idea->neighbours(layer);
        for (qsizetype i = ownEntriesStart(idea, layer); i < entries.size(); ++i) {
            LinkNode* link = linkNodeCast(entries.at(i));
            if (!link || link->isReference())
                continue;
            // A link back into the part of the tree already walked closes a
            // loop of tree links: it becomes a reference link, as a new link
            // closing a loop does.
            const DrawableNode* first = link->neighbourAt(layer, 0);
            const IdeaNode* far = constIdeaNodeCast(first == idea ? link->neighbourAt(layer, 1) : first);
            if (far && visited.contains(far) && link->becomeReferenceIfLoop())
                continue;
            link->makeFromIdea(idea);
            treeLinks << link;
        }
        QVarLengthArray<IdeaNode*, 16> children;
        for (LinkNode* link : std::as_const(treeLinks)) {
            IdeaNode* child = link->toIdea();
            if (!child || child == idea || visited.contains(child))
                continue;
            moveToFirstEntry(child, layer, link);
            children.append(child);
        }
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            pending.append(*child);
    }
}

namespace {

// The ideas of the tree below root, each after all of its children; every
// idea once, however the links are damaged.
QList<IdeaNode*> childrenFirstOrder(IdeaNode* root, int layer)
{
    QList<IdeaNode*> preOrder;
    QSet<const IdeaNode*> met;
    QList<IdeaNode*> pending{ root };
    while (!pending.isEmpty()) {
        IdeaNode* idea = pending.takeLast();
        if (met.contains(idea))
            continue;
        met.insert(idea);
        preOrder << idea;
        // The living entries as neighbours() gives them, read in place; a
        // non-central idea's first one holds the up-link's place.
        bool passFirst = !idea->isCentral(layer);
        for (const QPointer<DrawableNode>& entry : idea->neighbourEntries(layer)) {
            DrawableNode* node = entry.data();
            if (!DrawableNode::isLivingNeighbour(node))
                continue;
            if (passFirst) {
                passFirst = false;
                continue;
            }
            const LinkNode* link = linkNodeCast(node);
            IdeaNode* child = link && !link->isReference() ? link->toIdea() : nullptr;
            if (child && child != idea && !met.contains(child))
                pending << child;
        }
    }
    std::reverse(preOrder.begin(), preOrder.end());
    return preOrder;
}

} // namespace

namespace {

// After loading, the item marks of list and chain rows are read from the
// links; each marked own down link is made the row's first (or last) item.
void restoreItemMarks(IdeaNode* root, int layer, bool first)
{
    const QList<IdeaNode*> ideas = childrenFirstOrder(root, layer);
    for (IdeaNode* idea : ideas) {
        if (!Global::Enums::isListOrChainLayout(idea->subtreeLayout(layer)))
            continue;
        const QList<DrawableNode*> entries = idea->neighbours(layer);
        for (qsizetype i = ownEntriesStart(idea, layer); i < entries.size(); ++i) {
            LinkNode* link = linkNodeCast(entries.at(i));
            if (!link || link->isReference())
                continue;
            if (first && link->isFirstDownLink())
                idea->setFirstItemLink(layer, link);
            else if (!first && link->isLastDownLink())
                idea->setLastItemLink(layer, link);
        }
    }
}

} // namespace

void IdeaNode::restoreFirstDownLinks(int layer)
{
    if (state() == Restoring)
        restoreItemMarks(this, layer, true);
}

void IdeaNode::restoreLastDownLinks(int layer)
{
    if (state() == Restoring)
        restoreItemMarks(this, layer, false);
}

} // namespace Orbel::Document
