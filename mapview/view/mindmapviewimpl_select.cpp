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

#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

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

// The values a command looks for: the few its sources hold, sorted for a
// binary search, which costs less than hashing the value of every idea.
template <typename T, typename Less = std::less<T>>
class WantedValues
{
public:
    void add(const T& value) { m_values.push_back(value); }
    // After the last add.
    void sort()
    {
        std::sort(m_values.begin(), m_values.end(), Less());
        m_values.erase(std::unique(m_values.begin(), m_values.end()), m_values.end());
    }
    bool isEmpty() const { return m_values.empty(); }
    bool contains(const T& value) const
    {
        return std::binary_search(m_values.cbegin(), m_values.cend(), value, Less());
    }

private:
    std::vector<T> m_values;
};

// Ids in the order of their bytes: QUuid's own order works out each id's
// variant first, at some cost per comparison.
struct IdBytesLess
{
    bool operator()(const QUuid& a, const QUuid& b) const { return std::memcmp(&a, &b, sizeof(QUuid)) < 0; }
};
static_assert(sizeof(QUuid) == 16, "an id compared by its bytes has no padding");

// Which walk met each idea last: open addressing over a table at most
// three quarters full. A walk asks it once per link end, and QSet's hashing
// cost more than the rest of the walk.
class WalkMarks
{
public:
    explicit WalkMarks(qsizetype expected)
        : m_expected(expected)
    {
        resize(expected);
    }

    // The ideas the marks were made room for.
    qsizetype expected() const { return m_expected; }

    // The walk that marked idea last; -1 when none did.
    int walkOf(const Document::IdeaNode* idea) const
    {
        for (size_t at = place(idea);; at = (at + 1) & m_mask) {
            if (m_slots[at].idea == idea)
                return m_slots[at].walk;
            if (!m_slots[at].idea)
                return -1;
        }
    }

    // Marks idea as met by walk; the walk that had marked it, -1 when none.
    int remark(const Document::IdeaNode* idea, int walk)
    {
        size_t at = place(idea);
        for (; m_slots[at].idea; at = (at + 1) & m_mask) {
            if (m_slots[at].idea == idea) {
                const int before = m_slots[at].walk;
                m_slots[at].walk = walk;
                return before;
            }
        }
        m_slots[at] = { idea, walk };
        if (4 * ++m_count > 3 * qsizetype(m_slots.size()))
            resize(2 * m_count);
        return -1;
    }

    // Marks idea as met by walk; false when walk had marked it already.
    bool mark(const Document::IdeaNode* idea, int walk)
    {
        size_t at = place(idea);
        for (; m_slots[at].idea; at = (at + 1) & m_mask) {
            if (m_slots[at].idea == idea) {
                if (m_slots[at].walk == walk)
                    return false;
                m_slots[at].walk = walk;
                return true;
            }
        }
        m_slots[at] = { idea, walk };
        if (4 * ++m_count > 3 * qsizetype(m_slots.size()))
            resize(2 * m_count);
        return true;
    }

private:
    struct Slot
    {
        const Document::IdeaNode* idea = nullptr;
        int walk = -1;
    };

    size_t place(const Document::IdeaNode* idea) const
    {
        // Fibonacci hashing: the top bits of the product spread neighbouring
        // addresses over the table.
        return size_t((quintptr(idea) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    // A table that holds the ideas three quarters full at most.
    void resize(qsizetype ideas)
    {
        int bits = 4;
        while (3 * (qsizetype(1) << bits) < 4 * ideas)
            ++bits;
        std::vector<Slot> old(size_t(1) << bits);
        old.swap(m_slots);
        m_mask = m_slots.size() - 1;
        m_shift = 64 - bits;
        for (const Slot& slot : old) {
            if (!slot.idea)
                continue;
            size_t at = place(slot.idea);
            while (m_slots[at].idea)
                at = (at + 1) & m_mask;
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    qsizetype m_expected = 0;
    size_t m_mask = 0;
    int m_shift = 64;
    qsizetype m_count = 0;
};

// The ideas the canvas shows, which one tree may hold.
qsizetype shownIdeas(const MindmapViewImpl* view)
{
    const Canvas* canvas = view->canvas();
    return canvas ? canvas->ideaItemSlots().size() : 0;
}

// Room for the ideas the canvas shows.
WalkMarks walkMarks(const MindmapViewImpl* view)
{
    return WalkMarks(shownIdeas(view));
}

// The ends of a link on its layer, as fromIdea() and toIdea() read them.
std::array<Document::IdeaNode*, 2> linkEnds(const Document::LinkNode* link)
{
    std::array<Document::IdeaNode*, 2> ends{};
    const QList<QPointer<Document::DrawableNode>>& entries = link->neighbourEntries(link->linkLayer());
    for (qsizetype index = 0; index < qsizetype(ends.size()) && index < entries.size(); ++index) {
        Document::DrawableNode* node = entries.at(index).data();
        if (Document::DrawableNode::isLivingNeighbour(node))
            ends[size_t(index)] = Document::ideaNodeCast(node);
    }
    return ends;
}

// The link of a neighbour entry that a walk follows: a living tree link,
// not the one the walk came by.
inline const Document::LinkNode* walkedLink(const QPointer<Document::DrawableNode>& entry,
                                            const Document::LinkNode* by)
{
    const Document::DrawableNode* node = entry.data();
    const Document::LinkNode* link =
        Document::DrawableNode::isLivingNeighbour(node) ? Document::constLinkNodeCast(node) : nullptr;
    return link && link != by && !link->isReference() ? link : nullptr;
}

// An idea a walk met, and the link it was met by: both ends of that link
// are met, so it leads nowhere new.
struct MetIdea
{
    Document::IdeaNode* idea;
    const Document::LinkNode* by;
};

// Every idea reached from start over non-reference links on the layer,
// start first, each link's from-idea before its to-idea: its whole tree in
// one walk, where asking isConnectedTo of every idea of the map walks the
// tree once per idea. The ideas are added to met in that order; the walk's
// first index in met is returned. Each idea met is marked with walk; an idea
// the same walk marked before, by this call or an earlier one, is not met
// again. Inlined: called out of line, it costs a tenth more per idea.
Q_ALWAYS_INLINE size_t walkTree(Document::IdeaNode* start, int layer, WalkMarks& marks, int walk,
                                std::vector<MetIdea>& met)
{
    const size_t first = met.size();
    met.push_back({ start, nullptr });
    marks.mark(start, walk);
    for (size_t at = first; at < met.size(); ++at) {
        const MetIdea here = met[at];
        // Read in place: a copy of every idea's links costs more than the walk.
        for (const QPointer<Document::DrawableNode>& entry : here.idea->neighbourEntries(layer)) {
            const Document::LinkNode* link = walkedLink(entry, here.by);
            if (!link)
                continue;
            for (Document::IdeaNode* end : linkEnds(link)) {
                if (end && end != here.idea && marks.mark(end, walk)) {
                    met.push_back({ end, link });
                }
            }
        }
    }
    return first;
}

// An idea the level-bounded walk met, with its level on the walk's layer
// and whether it was met from its parent.
struct MetLevel
{
    Document::IdeaNode* idea;
    const Document::LinkNode* by;
    int level;
    bool fromParent;
};

// walkTree without going down past the ideas of level deepest: in a tree
// numbered from its central idea every link leads from a parent to a child
// one level further down, so nothing below a child deeper than that holds
// a level up to it, and the ideas met are those walkTree meets of levels up
// to deepest, in its order (each idea is met from the same idea as there).
// The walk checks the rule on every link it follows or stops at: false,
// with met left partly filled, when one breaks it (a level out of step, a
// link the idea is no end of, an idea met twice, an idea an earlier walk
// met, a tree topped by an idea that is not central), and walkTree is then
// the one to ask. An idea it stops at is marked
// too, so that a second way to it shows.
Q_ALWAYS_INLINE bool walkTreeToLevel(Document::IdeaNode* start, int layer, int deepest, WalkMarks& marks, int walk,
                                     std::vector<MetLevel>& met)
{
    if (marks.remark(start, walk) >= 0)
        return false;
    met.push_back({ start, nullptr, start->level(layer), false });
    for (size_t at = met.size() - 1; at < met.size(); ++at) {
        const MetLevel here = met[at];
        // Whether a link leads to this idea from a parent: the one idea
        // without one tops the tree, and only a central idea's tree is
        // numbered by the renumbering.
        bool hasParent = here.fromParent;
        for (const QPointer<Document::DrawableNode>& entry : here.idea->neighbourEntries(layer)) {
            const Document::LinkNode* link = walkedLink(entry, here.by);
            if (!link)
                continue;
            const std::array<Document::IdeaNode*, 2> ends = linkEnds(link);
            const bool down = ends[0] == here.idea;
            Document::IdeaNode* end = down ? ends[1] : ends[0];
            if (!down && ends[1] != here.idea)
                return false;
            hasParent = hasParent || (!down && end);
            if (!end || end == here.idea)
                continue;
            const int level = end->level(layer);
            if (level != (down ? here.level + 1 : here.level - 1) || marks.remark(end, walk) >= 0)
                return false;
            if (!down || level <= deepest)
                met.push_back({ end, link, level, down });
        }
        if (!hasParent && !here.idea->isCentral(layer))
            return false;
    }
    return true;
}

// The ideas of the sources' trees at the levels the tree's sources hold,
// tree after tree in the order of their first sources, each in the order
// of its walk, added to chosen. Each tree's walk marks its ideas with the
// tree's index: a source lies in the tree whose walk met it last. The walks
// do not share what they met, as each tree's levels apply to what its own
// walk meets. walk(start, tree) adds a tree's ideas to met, false when it
// cannot; levelOf reads the level of an entry of met.
template <typename Met, typename Walk, typename LevelOf>
bool sameLevelIdeas(const QList<QPointer<Document::IdeaNode>>& sources, int layer, const WalkMarks& marks,
                    const std::vector<Met>& met, Walk walk, LevelOf levelOf, std::vector<Document::IdeaNode*>& chosen)
{
    // The trees one after the other, each from its first index on.
    QList<size_t> trees;
    QList<WantedValues<int>> levels;
    for (const QPointer<Document::IdeaNode>& source : sources) {
        if (!source)
            continue;
        int tree = marks.walkOf(source.data());
        if (tree < 0) {
            tree = int(trees.size());
            trees.append(met.size());
            if (!walk(source.data(), tree))
                return false;
            levels.append(WantedValues<int>());
        }
        levels[tree].add(source->level(layer));
    }
    for (qsizetype tree = 0; tree < trees.size(); ++tree) {
        WantedValues<int>& wanted = levels[tree];
        wanted.sort();
        const size_t end = tree + 1 < trees.size() ? trees.at(tree + 1) : met.size();
        for (size_t at = trees.at(tree); at < end; ++at) {
            if (wanted.contains(levelOf(met[at])))
                chosen.push_back(met[at].idea);
        }
    }
    return true;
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
// The walks go no deeper than the deepest source: a click selects the few
// ideas of its level without walking the whole map.
void MindmapViewImpl::selectSameLevelIdeas()
{
    if (!m_documentNode)
        return;
    growSelectionInBatch(this, [this](int layer, SelectionBatch& batch) {
        const QList<QPointer<Document::IdeaNode>> sources = sourceIdeas(m_documentNode.data(), layer, true);
        int deepest = 0;
        for (const QPointer<Document::IdeaNode>& source : sources) {
            if (source)
                deepest = std::max(deepest, source->level(layer));
        }
        std::vector<Document::IdeaNode*> chosen;
        bool bounded = false;
        {
            // A click's walk meets a few ideas, for which room for the whole
            // map would cost more than the walk; many sources make room for
            // their trees at once rather than as the walk grows.
            const qsizetype room = std::min(shownIdeas(this), std::max<qsizetype>(64, 16 * sources.size()));
            WalkMarks marks(room);
            std::vector<MetLevel> met;
            met.reserve(size_t(room));
            bounded = sameLevelIdeas(
                sources, layer, marks, met,
                [&](Document::IdeaNode* start, int tree) {
                    return walkTreeToLevel(start, layer, deepest, marks, tree, met);
                },
                [](const MetLevel& each) { return each.level; }, chosen);
        }
        if (!bounded) {
            // A tree its levels do not number as the walk needs: every idea
            // of it is walked.
            chosen.clear();
            WalkMarks marks = walkMarks(this);
            std::vector<MetIdea> met;
            met.reserve(size_t(marks.expected()));
            sameLevelIdeas(
                sources, layer, marks, met,
                [&](Document::IdeaNode* start, int tree) {
                    walkTree(start, layer, marks, tree, met);
                    return true;
                },
                [layer](const MetIdea& each) { return each.idea->level(layer); }, chosen);
        }
        batch.selectInTurn(chosen.size(), [&chosen](size_t at) { return chosen[at]; });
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
        WantedValues<std::pair<int, int>> wanted;
        for (const QPointer<Document::IdeaNode>& source : sources) {
            if (source)
                wanted.add({ source->status(), source->ideaType() });
        }
        if (wanted.isEmpty())
            return;
        wanted.sort();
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
        WantedValues<QUuid, IdBytesLess> wanted;
        for (const QPointer<Document::IdeaNode>& source : sources) {
            if (source)
                wanted.add(source->shapeNodeId());
        }
        if (wanted.isEmpty())
            return;
        wanted.sort();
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
        WalkMarks reached = walkMarks(this);
        std::vector<MetIdea> met;
        met.reserve(size_t(reached.expected()));
        for (const QPointer<Document::IdeaNode>& source : sources) {
            if (!source || reached.walkOf(source.data()) >= 0)
                continue;
            walkTree(source.data(), layer, reached, 0, met);
        }
        // Selected once the walks are done: between the steps of a walk the
        // items' answers to each selection push the walk's code out of the
        // processor's instruction cache.
        batch.selectInTurn(met.size(), [&met](size_t at) { return met[at].idea; });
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
