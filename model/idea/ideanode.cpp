/*
 * Holds an idea's state, most of it in per-layer lists whose entry at index n belongs to layer n,
 * and carries every change to it. Callers normally use the undoable setters, which compare the
 * value and push an operation. The setters ending in _p write the value directly and, while the
 * node is active, emit its signal and report change flags. New ideas share their default lists
 * with one another until a write, so the code that grows, inserts and removes layers must handle
 * the lists together to keep their indices aligned. Position changes are also told to an open
 * creation run. The last part walks an idea's links.
 */
#include "model/idea/ideanode.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/ideanodetypes.h"
#include "model/idea/ideacreation.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/ideanodeneighbouriterator.h"
#include "model/node/layerednode.h"
#include "model/node/nodeactor.h"
#include "model/node/placementchanges.h"
#include "model/node/sharedlayerlists.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/valuetext.h"
#include "model/ops/ideanodecentralideaop.h"
#include "model/ops/ideanodecirclecentreop.h"
#include "model/ops/ideanodeconvertop.h"
#include "model/ops/ideanodeexampointsop.h"
#include "model/ops/ideanodefittitletoshapeop.h"
#include "model/ops/ideanodehasseparatetitleop.h"
#include "model/ops/ideanodelevelop.h"
#include "model/ops/ideanodeorientationop.h"
#include "model/ops/ideanodepriorityop.h"
#include "model/ops/ideanoderequiredwordcountop.h"
#include "model/ops/ideanodeshapenameop.h"
#include "model/ops/ideanodeshapenodeidop.h"
#include "model/ops/ideanodeshowintocop.h"
#include "model/ops/ideanodeshowtitleintextviewop.h"
#include "model/ops/ideanodestatusop.h"
#include "model/ops/ideanodesubtreelayoutop.h"
#include "model/ops/ideanodetaskdoneop.h"
#include "model/ops/ideanodetitlelocationop.h"
#include "model/ops/ideanodeuseautomaticfillcolorop.h"
#include "model/ops/ideanodeuseautomaticlinecolorop.h"
#include "model/ops/ideanodeuseautomatictextcolorop.h"
#include "model/ops/ideanodewmatrixop.h"
#include "model/ops/ideanodexyop.h"
#include "model/ops/ideanodezop.h"

#include <QMetaType>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace Orbel::Document {

namespace {

// The types the idea's signals carry, for queued connections.
void registerSignalTypes()
{
    // A function-local static is initialised once, even when several threads construct ideas at
    // the same time. Later constructors therefore only pass the check that this has been done.
    static const bool registered = [] {
        qRegisterMetaType<UIUtil::Vec2D>();
        qRegisterMetaType<QRectF>();
        qRegisterMetaType<QTransform>();
        qRegisterMetaType<BibRefLib::BibUtils::RefType>();
        qRegisterMetaType<BibRefLib::BibUtils::FieldType>();
        qRegisterMetaType<Global::Enums::FitTitleOption>();
        return true;
    }();
    Q_UNUSED(registered)
}

// Depth is left out on purpose: x and y travel with movedTo while z has its own signal, so
// onCurrentLayerChanged compares the two separately.
bool samePoint(const IdeaLayerPosition& a, const IdeaLayerPosition& b)
{
    // Compared as numbers: a NaN coordinate is never the same.
    return a.x == b.x && a.y == b.y;
}

template <typename T>
bool sameValue(const T& a, const T& b)
{
    return a == b;
}

// Chosen over the template for vectors because a non-template overload wins when both match
// exactly. It has to stand before pushChange, which relies on it for circle centres.
bool sameValue(const UIUtil::Vec2D& a, const UIUtil::Vec2D& b)
{
    return a.x == b.x && a.y == b.y;
}

// Pushes, executed, the operation of class Op holding the new value (after
// the layer for a per-layer value) when it differs from the current one,
// inside the named operation when one is given.
template <typename Op, typename Value, typename... Layer>
void pushChange(IdeaNode* idea, const QString& operation, const Value& current, const Value& value, Layer... layer)
{
    // Equal values end here, so setting a value again leaves no empty step in the undo history.
    if (sameValue(current, value))
        return;
    // Declared outside the condition so that the handle is still alive when the operation is
    // pushed below. Created inside the branch, it would be gone by then.
    OrbelUtil::OperationHandle handle;
    if (!operation.isEmpty())
        handle = idea->startOperation(operation);
    // The optional layer lands before the value: setZ builds IdeaNodeZOp(idea, layer, z), while
    // setStatus, which passes no layer, builds IdeaNodeStatusOp(idea, status).
    idea->pushOp(new Op(idea, layer..., value), true);
}

// Stretches an axis of a shape's transform that is shorter than 10 (but not
// 0) to 10; true when it did.
bool stretchAxis(UIUtil::Vec2D& axis)
{
    const double length = axis.length();
    // An axis of length 0 has no direction that could be kept, so it stays as it is. A NaN length
    // fails the comparisons and is left alone in the same way.
    if (!(length > 0.0 && length < 10.0))
        return false;
    // The direction is kept: an axis of (3, 4) has length 5 and is scaled by 2 to (6, 8).
    axis.scale(10.0 / length);
    return true;
}

// The values of an idea's layers before anything is written, one set for an
// idea made on its own and one for an idea made in a tree, for a number of
// layers: the first layer's, then what each added layer is given.
struct FirstLayerLists
{
    // The count must be at least 1, because the first entry of levels and of orientations is
    // written by index after the fill.
    FirstLayerLists(bool standAlone, int count)
    {
        headingIds.fill(Util::HeadingId(), count);
        headingIdStale.fill(true, count);
        uuidLists.fill(QList<QUuid>(), count);
        central.fill(true, count);
        priorities.fill(1, count);
        levels.fill(1, count);
        // Just the first layer depends on how the idea was made. With three layers, a stand-alone
        // idea starts with levels 0, 1, 1 and one in a tree with 1, 1, 1.
        levels[0] = standAlone ? 0 : 1;
        orientations.fill(int(Global::Enums::Clockwise), count);
        orientations[0] = standAlone ? 0 : int(Global::Enums::Clockwise);
        subtreeLayouts.fill(Global::Enums::Star, count);
        showTitleInTextView.fill(true, count);
        zeros.fill(0, count);
        tables.fill(CitationTable(), count);
    }

    QList<Util::HeadingId> headingIds;
    QList<bool> headingIdStale;
    QList<QList<QUuid>> uuidLists;
    QList<bool> central;
    QList<int> priorities;
    QList<int> levels;
    QList<int> orientations;
    QList<int> subtreeLayouts;
    QList<bool> showTitleInTextView;
    QList<int> zeros;
    QList<CitationTable> tables;
};

// One-layer lists of the values ideas hold most (central or not, small
// priorities and levels, stale heading ids), shared by every idea that holds
// one: reading a document sets these on every idea, and a list of its own
// each was an allocation per value and idea. A list shared this way gets its
// own on its next write, as the first-layer lists do.
template <typename T>
const QList<T>* sharedSingle(T value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return &sharedFlags(value, 1);
    } else {
        // Values from 0 to 63 have a ready list. For 64 or a negative value the answer is null,
        // and storeValue then writes into the idea's own list.
        constexpr int count = 64;
        static const std::array<QList<int>, count> lists = [] {
            std::array<QList<int>, count> made;
            for (int i = 0; i < count; ++i)
                made[std::size_t(i)] = QList<int>{ i };
            return made;
        }();
        return value >= 0 && value < count ? &lists[std::size_t(value)] : nullptr;
    }
}

// list[layer] = value, sharing the list of a one-layer value where there is one.
template <typename T>
void storeValue(QList<T>& list, int layer, T value)
{
    // Sharing applies to lists of exactly one layer. The comparison reads through at(), which does
    // not detach, so storing an equal value costs no allocation.
    if (layer == 0 && list.size() == 1) {
        if (list.at(0) == value)
            return;
        if (const QList<T>* shared = sharedSingle(value)) {
            list = *shared;
            return;
        }
    }
    // The non-const index operator gives the list its own data before writing. There is no range
    // check here, so the caller must have made sure that the layer exists, usually through
    // ensureLayerCount.
    list[layer] = value;
}

// Made once per kind and number of layers asked for, kept for the program's
// life (at most two per possible layer count).
const FirstLayerLists& firstLayerLists(bool standAlone, int count)
{
    // An idea of a document of several layers asks for the same few sets
    // as it grows: the last answers of each thread are kept (the sets stay
    // where they are for the program's life).
    constexpr int keptCounts = 4;
    // Indexed by the way the idea is made and by count minus one, so the answer for two layers
    // stands in slot 1. Each thread has its own table, which lets the return below skip the mutex.
    thread_local const FirstLayerLists* last[2][keptCounts] = {};
    const bool keeps = count >= 1 && count <= keptCounts;
    if (keeps && last[standAlone][count - 1])
        return *last[standAlone][count - 1];
    static std::mutex guard;
    static std::map<std::pair<bool, int>, std::unique_ptr<const FirstLayerLists>> made;
    const std::lock_guard<std::mutex> lock(guard);
    // The map's index operator adds an empty pointer for a new key, which the next test recognises
    // as a set still to be built. The mutex covers both steps, so two threads cannot build the
    // same set twice.
    std::unique_ptr<const FirstLayerLists>& lists = made[{ standAlone, count }];
    if (!lists)
        lists = std::make_unique<const FirstLayerLists>(standAlone, count);
    // The raw pointer may be kept because entries are never removed from the map, and a set on the
    // heap does not move when the map grows.
    if (keeps)
        last[standAlone][count - 1] = lists.get();
    return *lists;
}

} // namespace

// An idea made with a given id starts with the values for a tree: level 1 and clockwise
// orientation on the first layer.
IdeaNode::IdeaNode(const QUuid& id, int kind)
    : DrawableNode(id)
    , m_kind(kind)
{
    // This mark is what ideaNodeCast tests before its static_cast, so it has to be set for as long
    // as the object is an IdeaNode, and no longer.
    markInstanceOf(IdeaInstance, true);
    initialise(false);
}

// Without a given id the idea counts as made on its own, and the stored level and orientation of
// its first layer start at 0.
IdeaNode::IdeaNode(int kind)
    : DrawableNode()
    , m_kind(kind)
{
    markInstanceOf(IdeaInstance, true);
    initialise(true);
}

IdeaNode::~IdeaNode()
{
    // Told from the destructor's body because the position list still exists here; members are
    // destroyed after the body has ended.
    noteIdeaDeparting(this);
    // The base class destructors still have to run, and during them the object is no longer an
    // IdeaNode. With the mark cleared, ideaNodeCast answers null instead of handing out a
    // half-destroyed idea.
    markInstanceOf(IdeaInstance, false);
}

// Reading allocates nothing: an idea without a cache of its own answers with one shared default
// object. A reference taken before the first write keeps pointing at that default and will not
// show what is written later, so fetch it again after writing.
const IdeaNode::TextViewCache& IdeaNode::textViewCache() const
{
    static const TextViewCache untouched;
    return m_textViewCache ? *m_textViewCache : untouched;
}

// Every write has to come through here, as this is where the idea gets its own cache. The
// reference stays good until the cache object is replaced or the idea dies.
IdeaNode::TextViewCache& IdeaNode::writableTextViewCache()
{
    if (!m_textViewCache)
        m_textViewCache = std::make_unique<TextViewCache>();
    return *m_textViewCache;
}

CanvasNode* IdeaNode::followingCanvas() const
{
    return m_followingCanvas.data();
}

// Both constructors end here. Each per-layer list must leave with the same number of entries, the
// layer count already stored by the base class, since later code uses one layer index for all of
// them.
void IdeaNode::initialise(bool standAlone)
{
    registerSignalTypes();
    // Most ideas never write most of their per-layer lists: each starts as
    // a copy of one shared first-layer list and gets its own on its first
    // write. The place and the circle centre are written by nearly every
    // idea and read in place by the layouts, so they are the idea's own
    // from the start.
    // An idea made for a layered node of several layers has its lists at
    // that size from the start (DrawableNode's).
    const int layers = storedLayerCount();
    const FirstLayerLists& first = firstLayerLists(standAlone, layers);
    // Copying a QList only raises a reference count, so these assignments allocate nothing.
    // Several members even start from the same source list, such as the four word and number
    // counts, and part ways on their first write.
    m_headingIds = first.headingIds;
    m_headingIdStale = first.headingIdStale;
    m_referencedNodeIds = first.uuidLists;
    m_central = first.central;
    m_priorities = first.priorities;
    m_levels = first.levels;
    m_orientations = first.orientations;
    m_subtreeLayouts = first.subtreeLayouts;
    m_showTitleInTextView = first.showTitleInTextView;
    m_subtreeWordCounts = first.zeros;
    m_positions = QList<IdeaLayerPosition>(layers, IdeaLayerPosition());
    m_circleCentres = QList<UIUtil::Vec2D>(layers, UIUtil::Vec2D());
    m_requiredWordCounts = first.zeros;
    m_connectedRefIds = first.uuidLists;
    m_bibTables = first.tables;
    m_listOfImagesTables = first.tables;
    m_listOfTablesTables = first.tables;
    m_tableNumbers = first.zeros;
    m_imageNumbers = first.zeros;
    notePlacementChange();
    if (standAlone) {
        m_cachedTitleShapeSize = QSizeF(0, 0);
        setLineColor(Qt::transparent);
    } else {
        setLineColor_p(Qt::transparent);
    }
}

// The table answers 0 for a kind it does not know. Such an idea reports itself as a text idea, so
// callers never see a type of 0.
int IdeaNode::type() const
{
    const int code = IdeaNodeTypes::nodeTypeOfIdeaType(m_kind);
    return code != 0 ? code : int(TextIdeaType);
}

bool IdeaNode::isLinkNode() const
{
    return false;
}

// The actor's entry hook for ideas, paired with the one in acceptPost. A null actor is accepted
// and skipped.
void IdeaNode::acceptPre(NodeActor* actor)
{
    if (actor)
        actor->preIdea(this);
}

void IdeaNode::acceptPost(NodeActor* actor)
{
    if (actor)
        actor->postIdea(this);
}

void IdeaNode::startTask(QObject*)
{
}

void IdeaNode::stopTask()
{
}

void IdeaNode::runTask(double)
{
}

// Takes the flags that the emit...Changed functions return. Zero means that no general node change
// is reported, as happens for the fit title option.
void IdeaNode::announce(int flags)
{
    if (flags != 0)
        notifyNodeChanged(flags);
}

// Per-layer state -------------------------------------------------------

void IdeaNode::growIdeaLists(int count)
{
    count = qMin(count, int(LayeredNode::MaxLayerCount));
    // Asked again and again while links are read, mostly with nothing to do.
    const auto holds = [count](const auto&... lists) { return ((lists.size() >= count) && ...); };
    // Each per-layer list of the idea is named in this test. A new one must be added here, to the
    // calls below, and to initialise, insertLayer and removeLayer; missing from any of these, its
    // indices would drift away from those of the other lists.
    if (holds(m_headingIds, m_headingIdStale, m_referencedNodeIds, m_central, m_priorities, m_levels, m_orientations,
              m_subtreeLayouts, m_showTitleInTextView, m_subtreeWordCounts, m_positions, m_circleCentres,
              m_requiredWordCounts, m_connectedRefIds, m_bibTables, m_listOfImagesTables, m_listOfTablesTables,
              m_tableNumbers, m_imageNumbers))
        return;
    // Placed after the early return, so the many calls that find nothing to grow do not count as
    // placement changes.
    notePlacementChange();
    // A list still sharing the untouched values of its size takes the
    // shared values of the larger size; the others grow as growTo grows
    // them. The shared sets are looked up once, for the size most lists
    // have (the first layer's of a new idea).
    const qsizetype usual = m_headingIds.size();
    // Slot 0 is for ideas made in a tree and slot 1 for those made on their own. Both are filled
    // together on first need, so testing one slot tells about both.
    const FirstLayerLists* untouched[2] = {};
    const FirstLayerLists* grown[2] = {};
    const auto grow = [&](auto& list, const auto& value, auto member) {
        if (list.size() >= count)
            return;
        // The usual size was read before any list grew, since the heading ids grow first and would
        // otherwise give the new size. It must be above 0 because a set of first-layer values
        // cannot be built for zero layers.
        if (list.size() == usual && usual > 0) {
            if (!untouched[0]) {
                for (const int standAlone : { 0, 1 }) {
                    untouched[standAlone] = &firstLayerLists(standAlone != 0, int(usual));
                    grown[standAlone] = &firstLayerLists(standAlone != 0, count);
                }
            }
            // The idea does not remember which constructor made it, so both origins are tried. It
            // matters for the levels: growing from one layer to three gives 0, 1, 1 for one origin
            // and 1, 1, 1 for the other, and the first layer's value is preserved.
            for (const int standAlone : { 0, 1 }) {
                // Asks whether both lists use the same data block, not whether their contents are
                // equal. A list that was written to, even with default values, fails the test and
                // is grown by growTo.
                if (list.isSharedWith(untouched[standAlone]->*member)) {
                    list = grown[standAlone]->*member;
                    return;
                }
            }
        }
        growTo(list, count, value);
    };
    grow(m_headingIds, Util::HeadingId(), &FirstLayerLists::headingIds);
    grow(m_headingIdStale, true, &FirstLayerLists::headingIdStale);
    grow(m_referencedNodeIds, QList<QUuid>(), &FirstLayerLists::uuidLists);
    grow(m_central, true, &FirstLayerLists::central);
    grow(m_priorities, 1, &FirstLayerLists::priorities);
    grow(m_levels, 1, &FirstLayerLists::levels);
    grow(m_orientations, int(Global::Enums::Clockwise), &FirstLayerLists::orientations);
    grow(m_subtreeLayouts, int(Global::Enums::Star), &FirstLayerLists::subtreeLayouts);
    grow(m_showTitleInTextView, true, &FirstLayerLists::showTitleInTextView);
    grow(m_subtreeWordCounts, 0, &FirstLayerLists::zeros);
    // Positions and circle centres belong to the idea from the start and have no counterpart in
    // the shared sets, so they are extended directly.
    growTo(m_positions, count, IdeaLayerPosition());
    growTo(m_circleCentres, count, UIUtil::Vec2D());
    grow(m_requiredWordCounts, 0, &FirstLayerLists::zeros);
    grow(m_connectedRefIds, QList<QUuid>(), &FirstLayerLists::uuidLists);
    grow(m_bibTables, CitationTable(), &FirstLayerLists::tables);
    grow(m_listOfImagesTables, CitationTable(), &FirstLayerLists::tables);
    grow(m_listOfTablesTables, CitationTable(), &FirstLayerLists::tables);
    grow(m_tableNumbers, 0, &FirstLayerLists::zeros);
    grow(m_imageNumbers, 0, &FirstLayerLists::zeros);
}

// Brings the base class and the idea's lists to at least this many layers, up to the maximum; the
// idea's own lists are never shortened. The _p setters call it with layer + 1 before they write.
void IdeaNode::ensureLayerCount(int count)
{
    count = qMin(count, int(LayeredNode::MaxLayerCount));
    DrawableNode::ensureLayerCount(count);
    // The old size has to be read before the lists grow. Going from one layer to three, it is 1,
    // so the word counts of layers 1 and 2 are calculated and layer 0 keeps its count.
    const int before = int(m_subtreeWordCounts.size());
    growIdeaLists(count);
    for (int layer = before; layer < count; ++layer)
        recalculateTreeWordCount(layer);
}

void IdeaNode::insertLayer(int before, int templateLayer)
{
    // The value -1 stands for appending at the end; 0 and above insert in front of that layer.
    // Anything lower, or an idea already at the maximum, changes nothing.
    if (before < -1 || storedLayerCount() >= LayeredNode::MaxLayerCount)
        return;
    // The template's values are read before anything is inserted, because an insertion moves the
    // later layers up: with the template at 2 and a new layer at 0, the template would then be
    // found at 3.
    const int orientation = this->orientation(templateLayer);
    const int layout = subtreeLayout(templateLayer);
    const bool showTitle = showTitleInTextView(templateLayer);
    const IdeaLayerPosition position = xyz(templateLayer);
    const UIUtil::Vec2D centre = circleCentre(templateLayer);
    // An open creation run has to hear of this while the old z list is still in place.
    noteIdeaDeparting(this);
    DrawableNode::insertLayer(before, templateLayer);
    // An index beyond the end would leave a gap, so the lists first grow up to the insertion
    // point.
    if (before > m_central.size())
        growIdeaLists(before);
    // The new layer copies orientation, subtree layout, title display, position and circle centre
    // from the template. Everything tied to the structure or content of a layer starts afresh:
    // central, priority 1, level 1, no references and counts of 0.
    insertAt(m_headingIds, before, Util::HeadingId());
    insertAt(m_headingIdStale, before, true);
    insertAt(m_referencedNodeIds, before, QList<QUuid>());
    insertAt(m_central, before, true);
    insertAt(m_priorities, before, 1);
    insertAt(m_levels, before, 1);
    insertAt(m_orientations, before, orientation);
    insertAt(m_subtreeLayouts, before, layout);
    insertAt(m_showTitleInTextView, before, showTitle);
    insertAt(m_subtreeWordCounts, before, 0);
    insertAt(m_positions, before, position);
    insertAt(m_circleCentres, before, centre);
    insertAt(m_requiredWordCounts, before, 0);
    insertAt(m_connectedRefIds, before, QList<QUuid>());
    insertAt(m_bibTables, before, CitationTable());
    insertAt(m_listOfImagesTables, before, CitationTable());
    insertAt(m_listOfTablesTables, before, CitationTable());
    insertAt(m_tableNumbers, before, 0);
    insertAt(m_imageNumbers, before, 0);
    // After an append the new layer is the last entry, so -1 is translated to that index before
    // the count is calculated.
    recalculateTreeWordCount(before == -1 ? int(m_subtreeWordCounts.size()) - 1 : before);
}

void IdeaNode::removeLayer(int layer)
{
    // Comes before the removal, while the idea's z on each layer can still be read at its old
    // index.
    noteIdeaDeparting(this);
    DrawableNode::removeLayer(layer);
    // The layer is taken out of every list, which moves later layers down together: when layer 1
    // of three goes, the values of layer 2 are found at index 1 in all of them.
    removeAt(m_headingIds, layer);
    removeAt(m_headingIdStale, layer);
    removeAt(m_referencedNodeIds, layer);
    removeAt(m_central, layer);
    removeAt(m_priorities, layer);
    removeAt(m_levels, layer);
    removeAt(m_orientations, layer);
    removeAt(m_subtreeLayouts, layer);
    removeAt(m_showTitleInTextView, layer);
    removeAt(m_subtreeWordCounts, layer);
    removeAt(m_positions, layer);
    removeAt(m_circleCentres, layer);
    removeAt(m_requiredWordCounts, layer);
    removeAt(m_connectedRefIds, layer);
    removeAt(m_bibTables, layer);
    removeAt(m_listOfImagesTables, layer);
    removeAt(m_listOfTablesTables, layer);
    removeAt(m_tableNumbers, layer);
    removeAt(m_imageNumbers, layer);
}

void IdeaNode::pushLayerStateOps(int layer)
{
    DrawableNode::pushLayerStateOps(layer);
    pushIdeaLayerStateOps(layer);
}

// Lets listeners that show the current layer catch up by sending signals just for values that
// differ between the two layers. Nothing is stored here.
void IdeaNode::onCurrentLayerChanged(int fromLayer, int toLayer)
{
    DrawableNode::onCurrentLayerChanged(fromLayer, toLayer);
    // A layer beyond the count, such as one that has been removed, has no values left to compare
    // with. The getters would answer with fallbacks that might happen to match, so in that case
    // every signal is sent.
    const bool all = fromLayer >= layerCount();
    const QUuid own = id();
    if (all || isCentral(fromLayer) != isCentral(toLayer))
        emit isCentralChanged(own, toLayer, isCentral(toLayer));
    if (all || !samePoint(xyz(fromLayer), xyz(toLayer)))
        emit movedTo(own, toLayer, position(toLayer));
    if (all || xyz(fromLayer).z != xyz(toLayer).z)
        emit zChanged(own, toLayer, z(toLayer));
    if (all || subtreeLayout(fromLayer) != subtreeLayout(toLayer))
        emit subtreeLayoutChanged(own, toLayer, subtreeLayout(toLayer));
    if (all || priority(fromLayer) != priority(toLayer))
        emit priorityChanged(own, toLayer, priority(toLayer));
    if (all || level(fromLayer) != level(toLayer))
        emit levelChanged(own, toLayer, level(toLayer));
    if (all || showTitleInTextView(fromLayer) != showTitleInTextView(toLayer))
        emit showTitleInTextViewChanged(own, toLayer, showTitleInTextView(toLayer));
    if (all || subtreeWordCount(fromLayer) != subtreeWordCount(toLayer))
        emit subtreeWordCountChanged(own, toLayer, subtreeWordCount(toLayer));
}

// Getters ---------------------------------------------------------------

bool IdeaNode::isCentral(int layer) const
{
    // A layer without an entry answers false, although layers that are added start as central.
    // Code that needs the stored default must make sure the layer exists first.
    return valueAt(m_central, layer, false);
}

bool IdeaNode::isVisibleCentral(int layer) const
{
    return isCentral(layer) && isVisible(layer);
}

// The plain stored value, which may differ from what level() answers. The raw setter compares
// against this one, so that a change hidden by the central flag is still stored.
int IdeaNode::storedLevel(int layer) const
{
    return valueAt(m_levels, layer, 1);
}

int IdeaNode::storedPriority(int layer) const
{
    return valueAt(m_priorities, layer, 1);
}

// A central idea is at level 1 whatever is stored. With a stored level of 3 it answers 1 while
// central, and 3 again once it no longer is.
int IdeaNode::level(int layer) const
{
    return isCentral(layer) ? 1 : storedLevel(layer);
}

// Follows the same rule as the level: the stored priority is hidden, not overwritten, for as long
// as the idea is central.
int IdeaNode::priority(int layer) const
{
    return isCentral(layer) ? 1 : storedPriority(layer);
}

int IdeaNode::orientation(int layer) const
{
    return valueAt(m_orientations, layer, int(Global::Enums::Clockwise));
}

int IdeaNode::subtreeLayout(int layer) const
{
    return valueAt(m_subtreeLayouts, layer, int(Global::Enums::Star));
}

bool IdeaNode::showTitleInTextView(int layer) const
{
    return valueAt(m_showTitleInTextView, layer, true);
}

IdeaLayerPosition IdeaNode::xyz(int layer) const
{
    return valueAt(m_positions, layer, IdeaLayerPosition());
}

UIUtil::Vec2D IdeaNode::position(int layer) const
{
    const IdeaLayerPosition stored = xyz(layer);
    return UIUtil::Vec2D(double(stored.x), double(stored.y));
}

double IdeaNode::z(int layer) const
{
    return double(xyz(layer).z);
}

UIUtil::Vec2D IdeaNode::circleCentre(int layer) const
{
    return valueAt(m_circleCentres, layer, UIUtil::Vec2D());
}

int IdeaNode::requiredWordCount(int layer) const
{
    return valueAt(m_requiredWordCounts, layer, 0);
}

int IdeaNode::subtreeWordCount(int layer) const
{
    return valueAt(m_subtreeWordCounts, layer, 0);
}

// A heading id that has no entry yet counts as stale, so that it is not taken for a finished
// number.
bool IdeaNode::isHeadingIdStale(int layer) const
{
    return valueAt(m_headingIdStale, layer, true);
}

void IdeaNode::markHeadingIdStale(int layer)
{
    setHeadingIdStale(layer, true);
}

// A layer outside the list is ignored. Unlike the _p setters this does not grow the lists and
// sends no signal.
void IdeaNode::setHeadingIdStale(int layer, bool stale)
{
    // Through the shared one-layer lists: a renumbering turns the flag of
    // every idea it reaches, and a write through the list's index would give
    // each idea a list of its own for a value many hold.
    if (layer >= 0 && layer < m_headingIdStale.size())
        storeValue(m_headingIdStale, layer, stale);
}

void IdeaNode::setPrintPageNo(int page)
{
    m_printPageNo = page;
}

void IdeaNode::setPrintPageBreaks(int breaks)
{
    m_printPageBreaks = breaks;
}

void IdeaNode::setRemainingSeconds(int seconds)
{
    if (seconds == m_remainingSeconds)
        return;
    m_remainingSeconds = seconds;
    emit remainingSecondsChanged(m_remainingSeconds);
}

// Raw setters -----------------------------------------------------------

namespace {

// The demotions go through the undoable setCentral, so they are operations of their own. Each
// passes false, and setCentral_p demotes nobody for an idea that is not central, so the calls do
// not set each other off.
void demoteOtherCentralIdeas(IdeaNode* idea, int layer)
{
    // One central idea per connected tree. Collected first: the walks must
    // not run while the flags change.
    QList<QPointer<IdeaNode>> others;
    const Node* parent = idea->parentNode();
    const QList<Node*> siblings = parent ? parent->childNodesOfType(Node::IdeaNodeType) : QList<Node*>();
    for (Node* sibling : siblings) {
        IdeaNode* other = ideaNodeCast(sibling);
        // The connection test stands last because it may have to walk the tree; the cheap
        // conditions rule out most siblings before it is reached.
        if (other && other != idea && other->state() != Node::Zombie && other->isCentral(layer)
            && idea->isConnectedTo(layer, other))
            others << other;
    }
    for (const QPointer<IdeaNode>& other : std::as_const(others)) {
        // A demotion pushes an operation and sends signals, during which another idea in the list
        // could be deleted. Its QPointer is then null and is passed over.
        if (other)
            other->setCentral(layer, false);
    }
    // Runs after the demotions, so the sequence is worked out with this idea as the remaining
    // central one of its tree.
    idea->updateNeighbourSequence(layer, false, false);
}

} // namespace

// Stores the flag and, when asked to, makes the other central ideas of the same tree non-central.
// Without demoteOthers the caller answers for there being just one.
void IdeaNode::setCentral_p(int layer, bool central, bool demoteOthers)
{
    if (!isStorableLayer(layer))
        return;
    if (central != isCentral(layer)) {
        ensureLayerCount(layer + 1);
        const bool active = state() == Active;
        // A central idea has no heading number: the number changes either way.
        markHeadingIdStale(layer);
        // The flag still has its old value here, so this is the case of an idea that stops being
        // central. Its stored priority is reset to 0, so a priority of 5 from before does not
        // reappear when the flag no longer hides it.
        if (isCentral(layer)) {
            storeValue(m_priorities, layer, 0);
            if (active) {
                emit priorityChanged(id(), layer, priority(layer));
                notifyNodeChanged(ChangeContent | ChangeStructure);
            }
        }
        storeValue(m_central, layer, central);
        if (active) {
            emit isCentralChanged(id(), layer, central);
            notifyNodeChanged(ChangeAppearance | ChangeStructure);
        }
    }
    // Outside the change test above, so the rule is enforced even when the idea was central
    // already, for instance after two trees were joined. An idea without neighbours has no tree to
    // search.
    if (demoteOthers && isCentral(layer) && neighbourCount(layer) > 0)
        demoteOtherCentralIdeas(this, layer);
}

// Compares with the stored level, not the effective one. A central idea with stored level 3 that
// is given 1 is therefore written, although level() answers 1 before and after.
void IdeaNode::setLevel_p(int layer, int level)
{
    if (!isStorableLayer(layer) || level == storedLevel(layer))
        return;
    ensureLayerCount(layer + 1);
    storeValue(m_levels, layer, level);
    markHeadingIdStale(layer);
    if (state() == Active) {
        // The signal carries the effective level, so listeners hear 1 for a central idea whatever
        // was just stored.
        emit levelChanged(id(), layer, this->level(layer));
        notifyNodeChanged(ChangeContent | ChangeStructure);
    }
}

// Works as setLevel_p does: compared and stored as the plain value, but signalled as the effective
// priority. The heading id turns stale as well.
void IdeaNode::setPriority_p(int layer, int priority)
{
    if (!isStorableLayer(layer) || priority == storedPriority(layer))
        return;
    ensureLayerCount(layer + 1);
    storeValue(m_priorities, layer, priority);
    markHeadingIdStale(layer);
    if (state() == Active) {
        emit priorityChanged(id(), layer, this->priority(layer));
        notifyNodeChanged(ChangeContent | ChangeStructure);
    }
}

void IdeaNode::setOrientation_p(int layer, int orientation)
{
    if (!isStorableLayer(layer) || orientation == this->orientation(layer))
        return;
    ensureLayerCount(layer + 1);
    // Writing through the index detaches this list from the shared defaults, so the other ideas
    // that still use them are not touched.
    m_orientations[layer] = orientation;
    if (state() == Active) {
        emit orientationChanged(id(), layer, orientation);
        notifyNodeChanged(ChangeContent | ChangeStructure);
    }
    // The new order of the children joins with the neighbour sequence.
}

void IdeaNode::setSubtreeLayout_p(int layer, int layout)
{
    if (!isStorableLayer(layer) || layout == subtreeLayout(layer))
        return;
    ensureLayerCount(layer + 1);
    m_subtreeLayouts[layer] = layout;
    if (state() == Active) {
        emit subtreeLayoutChanged(id(), layer, layout);
        notifyNodeChanged(ChangeContent);
    }
}

void IdeaNode::setShowTitleInTextView_p(int layer, bool show)
{
    if (!isStorableLayer(layer) || show == showTitleInTextView(layer))
        return;
    ensureLayerCount(layer + 1);
    m_showTitleInTextView[layer] = show;
    if (state() == Active) {
        emit showTitleInTextViewChanged(id(), layer, show);
        notifyNodeChanged(ChangeContent | ChangeAppearance | ChangeStructure);
    }
}

void IdeaNode::setRequiredWordCount_p(int layer, int count)
{
    if (!isStorableLayer(layer) || count == requiredWordCount(layer))
        return;
    ensureLayerCount(layer + 1);
    m_requiredWordCounts[layer] = count;
    if (state() == Active) {
        emit requiredWordCountChanged(id(), layer, count);
        notifyNodeChanged(ChangeAppearance);
    }
    // Stands outside the active test, so the words are recounted for an idea in any state, after
    // the new requirement has been stored.
    recountWords();
}

void IdeaNode::setZ_p(int layer, double z)
{
    // Compared in single precision, the form in which depth is kept. Setting 0.1 twice is one
    // change, since the second 0.1 rounds to the float already stored; compared as doubles the two
    // would differ.
    if (!isStorableLayer(layer) || float(z) == xyz(layer).z)
        return;
    const double before = xyz(layer).z;
    ensureLayerCount(layer + 1);
    m_positions[layer].z = float(z);
    // Passes the values as they are stored, before and after, not the double handed in. A creation
    // run that compares them with z values read from ideas thus sees identical numbers.
    noteIdeaZChanged(this, layer, before, this->z(layer));
    if (state() == Active) {
        emit zChanged(id(), layer, this->z(layer));
        notifyNodeChanged(ChangeGeometry);
    }
}

// Stores the centre and tells nobody: there is no signal and no node change for it here.
void IdeaNode::setCircleCentre_p(int layer, const UIUtil::Vec2D& centre)
{
    const UIUtil::Vec2D old = circleCentre(layer);
    if (!isStorableLayer(layer) || (centre.x == old.x && centre.y == old.y))
        return;
    ensureLayerCount(layer + 1);
    m_circleCentres[layer] = centre;
}

// The setters from here to setStatus_p hold one value for all layers and share a pattern: an equal
// value returns early, the new one is stored in any state, and only an active idea sends the
// signal and reports the flags it returns.
void IdeaNode::setUseAutomaticFillColor_p(bool use)
{
    if (use == m_useAutomaticFillColor)
        return;
    m_useAutomaticFillColor = use;
    if (state() == Active)
        announce(emitUseAutomaticFillColorChanged());
}

void IdeaNode::setUseAutomaticTextColor_p(bool use)
{
    if (use == m_useAutomaticTextColor)
        return;
    m_useAutomaticTextColor = use;
    if (state() == Active)
        announce(emitUseAutomaticTextColorChanged());
}

void IdeaNode::setUseAutomaticLineColor_p(bool use)
{
    if (use == m_useAutomaticLineColor)
        return;
    m_useAutomaticLineColor = use;
    if (state() == Active)
        announce(emitUseAutomaticLineColorChanged());
}

void IdeaNode::setExamPoints_p(int points)
{
    if (points == m_examPoints)
        return;
    m_examPoints = points;
    if (state() == Active)
        announce(emitExamPointsChanged());
}

void IdeaNode::setShapeName_p(const QString& name)
{
    if (name == m_shapeName)
        return;
    m_shapeName = name;
    // The shape is fitted before the signal goes out, so listeners that read it find the result
    // for the new name. It is fitted for an inactive idea too.
    adjustShapeToFitTitle();
    if (state() == Active)
        announce(emitShapeNameChanged());
}

void IdeaNode::setShapeNodeId_p(const QUuid& id, bool restore)
{
    if (id == m_shapeNodeId)
        return;
    m_shapeNodeId = id;
    if (restore) {
        // Saved because the restoring call may put a substitute shape in place and change the name
        // along with the id. Both are written back afterwards.
        const QString name = m_shapeName;
        RestoreShapePtr();
        // The given id stands even when no node holds it (yet) and a circle
        // stood in: replaced here, it would be lost to undo and redo.
        m_shapeNodeId = id;
        m_shapeName = name;
    }
    if (state() == Active)
        announce(emitShapeIdChanged());
}

void IdeaNode::setWMatrix_p(const QTransform& matrix)
{
    if (matrix == m_wMatrix)
        return;
    m_wMatrix = matrix;
    if (state() == Active)
        announce(emitWMatrixChanged());
}

void IdeaNode::setFitTitle_p(int option)
{
    if (option == m_fitTitle)
        return;
    m_fitTitle = option;
    if (state() == Active)
        announce(emitFitTitleChanged());
}

void IdeaNode::setHasSeparateTitle_p(bool separate)
{
    if (separate == m_hasSeparateTitle)
        return;
    m_hasSeparateTitle = separate;
    if (state() == Active)
        announce(emitHasSeparateTitleChanged());
}

void IdeaNode::setShowInTOC_p(bool show)
{
    if (show == m_showInTOC)
        return;
    m_showInTOC = show;
    if (state() == Active)
        announce(emitShowInTOCChanged());
}

void IdeaNode::setTitleLocation_p(int location)
{
    if (location == m_titleLocation)
        return;
    m_titleLocation = location;
    // As for the shape name, the fit comes before the signal and does not depend on the idea being
    // active.
    adjustShapeToFitTitle();
    if (state() == Active)
        announce(emitTitleLocationChanged());
}

void IdeaNode::setTaskDone_p(bool done)
{
    if (done == m_taskDone)
        return;
    m_taskDone = done;
    if (state() == Active)
        announce(emitTaskDoneChanged());
}

void IdeaNode::setStatus_p(int status)
{
    if (status == m_status)
        return;
    m_status = status;
    if (state() == Active)
        announce(emitStatusChanged());
}

// Undoable setters ------------------------------------------------------

void IdeaNode::setIdeaType(int kind)
{
    // An empty name means that no named operation is opened and the change is pushed by itself.
    // The other setters that pass an empty string do the same.
    pushChange<IdeaNodeConvertOp>(this, QString(), m_kind, kind);
}

// A layer that cannot be stored is ignored without a message. The same holds for the other
// undoable setters that take a layer.
void IdeaNode::setCentral(int layer, bool central)
{
    if (isStorableLayer(layer))
        pushChange<IdeaNodeCentralIdeaOp>(this, central ? tr("set as central") : tr("set as non-central"),
                                          isCentral(layer), central, layer);
}

void IdeaNode::setLevel(int layer, int level)
{
    // Compared with the effective level: a central idea with stored level 4 that is asked for
    // level 1 already answers 1, so nothing is pushed.
    if (isStorableLayer(layer))
        pushChange<IdeaNodeLevelOp>(this, tr("change level"), this->level(layer), level, layer);
}

void IdeaNode::setPriority(int layer, int priority)
{
    if (isStorableLayer(layer))
        pushChange<IdeaNodePriorityOp>(this, tr("change priority"), this->priority(layer), priority, layer);
}

void IdeaNode::setOrientation(int layer, int orientation)
{
    if (isStorableLayer(layer))
        pushChange<IdeaNodeOrientationOp>(
            this, tr("change orientation to %1").arg(Global::Enums::orientationDisplayName(orientation)),
            this->orientation(layer), orientation, layer);
}

void IdeaNode::setRequiredWordCount(int layer, int count)
{
    if (isStorableLayer(layer))
        pushChange<IdeaNodeRequiredWordCountOp>(this, tr("set required word count to %1").arg(count),
                                                requiredWordCount(layer), count, layer);
}

void IdeaNode::setShowTitleInTextView(int layer, bool show)
{
    if (isStorableLayer(layer))
        pushChange<IdeaNodeShowTitleInTextViewOp>(
            this, show ? tr("show title in text view") : tr("dont show title in text view"),
            showTitleInTextView(layer), show, layer);
}

void IdeaNode::setExamPoints(int points)
{
    pushChange<IdeaNodeExamPointsOp>(this, tr("set exam points to %1").arg(points), m_examPoints, points);
}

void IdeaNode::setStatus(int status)
{
    pushChange<IdeaNodeStatusOp>(this, tr("set status to %1").arg(status), m_status, status);
}

void IdeaNode::setHasSeparateTitle(bool separate)
{
    pushChange<IdeaNodeHasSeparateTitleOp>(this, separate ? tr("has separate title") : tr("unset has separate title"),
                                           m_hasSeparateTitle, separate);
}

void IdeaNode::setShowInTOC(bool show)
{
    pushChange<IdeaNodeShowInTOCOp>(
        this, show ? tr("show in table of contents") : tr("dont show in table of contents"), m_showInTOC, show);
}

void IdeaNode::setTaskDone(bool done)
{
    pushChange<IdeaNodeTaskDoneOp>(this, done ? tr("set task done") : tr("set task not done"), m_taskDone, done);
}

void IdeaNode::setFitTitle(int option)
{
    if (option == m_fitTitle)
        return;
    // The check for an equal value has to come before this call, because a return between
    // beginMacro and endMacro would leave the macro open.
    beginMacro(QStringLiteral("change fit title"));
    pushOp(new IdeaNodeFitTitleToShapeOp(this, option), true);
    endMacro();
}

void IdeaNode::setUseAutomaticFillColor(bool use)
{
    pushChange<IdeaNodeUseAutomaticFillColorOp>(this, QString(), m_useAutomaticFillColor, use);
}

void IdeaNode::setUseAutomaticTextColor(bool use)
{
    pushChange<IdeaNodeUseAutomaticTextColorOp>(this, QString(), m_useAutomaticTextColor, use);
}

void IdeaNode::setUseAutomaticLineColor(bool use)
{
    pushChange<IdeaNodeUseAutomaticLineColorOp>(this, QString(), m_useAutomaticLineColor, use);
}

void IdeaNode::setTitleLocation(int location)
{
    pushChange<IdeaNodeTitleLocationOp>(this, QString(), m_titleLocation, location);
}

void IdeaNode::setShapeName(const QString& name)
{
    pushChange<IdeaNodeShapeNameOp>(this, QString(), m_shapeName, name);
}

void IdeaNode::setShapeNodeId(const QUuid& id)
{
    pushChange<IdeaNodeShapeNodeIdOp>(this, QString(), m_shapeNodeId, id);
}

bool IdeaNode::setWMatrix(const QTransform& matrix)
{
    // The axes are the columns of the matrix: m11 and m21 form the first, m12 and m22 the second.
    // Each is stretched on its own, so the shape's proportions may change.
    UIUtil::Vec2D first(matrix.m11(), matrix.m21());
    UIUtil::Vec2D second(matrix.m12(), matrix.m22());
    const bool firstStretched = stretchAxis(first);
    const bool secondStretched = stretchAxis(second);
    // With m11 = 4 and m21 = 3 the first axis has length 5 and becomes (8, 6), while a second axis
    // of (0, 20) stays. The matrix is put together again from the columns with its translation
    // unchanged; if neither axis was stretched, the given matrix is used as it is.
    const QTransform result = firstStretched || secondStretched
                                  ? QTransform(first.x, second.x, first.y, second.y, matrix.dx(), matrix.dy())
                                  : matrix;
    // Compared after the stretching. A matrix that is too small but stretches to the current one
    // is no change, and the caller is told false.
    if (result == m_wMatrix)
        return false;
    // Pushed without a named operation, so that a series of changes of
    // this idea merges into one step.
    pushOp(new IdeaNodeWMatrixOp(this, result), true);
    return true;
}

// Asking for the point where the idea already stands does nothing at all, so in that case moving
// the subtree, arranging and snapping to the grid do not happen either.
void IdeaNode::moveTo(int layer, const UIUtil::Vec2D& point, bool moveSubtree, bool autoArrange, bool snapToGrid)
{
    if (!isStorableLayer(layer) || sameValue(position(layer), point))
        return;
    pushOp(new IdeaNodeXYOp(this, layer, point, moveSubtree, autoArrange, snapToGrid), true);
}

void IdeaNode::setZ(int layer, double z)
{
    if (isStorableLayer(layer))
        pushChange<IdeaNodeZOp>(this, QString(), this->z(layer), z, layer);
}

void IdeaNode::setCircleCentre(int layer, const UIUtil::Vec2D& centre)
{
    if (isStorableLayer(layer))
        pushChange<IdeaNodeCircleCentreOp>(this, QString(), circleCentre(layer), centre, layer);
}

void IdeaNode::setSubtreeLayout(int layer, int layout, bool recursive)
{
    // This return also limits the recursion: a child that already has the layout is left alone
    // together with everything below it.
    if (!isStorableLayer(layer) || layout == subtreeLayout(layer))
        return;
    pushChange<IdeaNodeSubtreeLayoutOp>(this, QString(), subtreeLayout(layer), layout, layer);
    // The links to the children take the look the new layout draws them
    // with; hand-made bends would fight the layout's routes.
    QList<QPointer<LinkNode>> links;
    // Links and children are collected in pairs, with the same index in both lists, before
    // anything is changed. The setters below may alter the neighbours that the iterator is walking
    // over.
    QList<QPointer<IdeaNode>> children;
    for (IdeaNodeNeighbourIterator it = childIdeaIterator(layer); !it.atEnd(); it.next()) {
        if (it.currentLink()) {
            links << it.currentLink();
            children << it.neighbourIdea();
        }
    }
    for (qsizetype i = 0; i < links.size(); ++i) {
        // The link may have died during the changes made for an earlier one; its QPointer then
        // gives null.
        LinkNode* link = links.at(i);
        if (!link)
            continue;
        if (!link->useDefaultShape() && !link->isReference())
            link->setUseDefaultShape(true);
        // A link that is not organic takes the line style belonging to the layout. An organic one
        // keeps its style unless the layout is a list or a chain, where it becomes a polygon line.
        if (link->lineStyle() != Global::Enums::LineOrganic)
            link->setLineStyle(linkLineStyleForLayout(layout));
        else if (Global::Enums::isListOrChainLayout(layout))
            link->setLineStyle(Global::Enums::LinePolygon);
        // References keep their bends, just as they keep a shape of their own above.
        if (!link->isReference())
            link->clearPoints();
        link->checkSubtreeLayout();
        IdeaNode* child = children.at(i);
        // A link that leads back to this idea must not start the call again on itself, and a child
        // that has been deleted meanwhile is skipped.
        if (recursive && child && child != this)
            child->setSubtreeLayout(layer, layout, true);
    }
}

void IdeaNode::addCircleCentreRotation(double angle)
{
    constexpr double pi = 3.141592653589793;
    constexpr double twoPi = 6.283185307179586;
    // An infinite or NaN angle would make the sum NaN, and no later addition could bring it back
    // to a number.
    if (!std::isfinite(angle))
        return;
    double sum = m_pendingCircleCentreRotation + angle;
    // Far outside the range, stepping by 2 pi would not end (or change the
    // sum at all): take the remainder first.
    if (std::abs(sum) > 64.0 * pi)
        sum = std::remainder(sum, twoPi);
    // Brings the sum into the range from -pi to pi. With 3.0 pending and 1.0 added, the sum 4.0 is
    // above pi and becomes about -2.283, which is the same direction.
    while (sum > pi)
        sum -= twoPi;
    while (sum < -pi)
        sum += twoPi;
    m_pendingCircleCentreRotation = sum;
}

// Turns the layer's circle centre by the collected angle through the undoable setter. The angle is
// held once for the whole idea, so applying it to one layer uses it up and a second call turns
// nothing.
void IdeaNode::applyCircleCentreRotation(int layer)
{
    UIUtil::Vec2D centre = circleCentre(layer);
    centre.rotate(m_pendingCircleCentreRotation);
    setCircleCentre(layer, centre);
    m_pendingCircleCentreRotation = 0.0;
}

// Whole lists -----------------------------------------------------------

void IdeaNode::setPositionList(const QList<IdeaLayerPosition>& positions)
{
    // The old z values must be reported before the list is replaced, or an open creation run would
    // go on counting depths that no longer exist.
    noteIdeaDeparting(this);
    m_positions = capped(positions);
    notePlacementChange();
    // A list shorter than the number of layers is filled up, here with positions at (0, 0) and
    // depth 0. The list setters below rely on the same step, and none of them pushes an operation
    // or sends a signal for the values themselves.
    ensureLayerCount(layerCount());
}

void IdeaNode::setCircleCentreList(const QList<UIUtil::Vec2D>& centres)
{
    m_circleCentres = capped(centres);
    ensureLayerCount(layerCount());
}

void IdeaNode::setCentralList(const QList<bool>& central)
{
    // Layers missing from the given list become central when it is filled up.
    m_central = capped(central);
    ensureLayerCount(layerCount());
}

void IdeaNode::setPriorityList(const QList<int>& priorities)
{
    m_priorities = capped(priorities);
    ensureLayerCount(layerCount());
}

void IdeaNode::setLevelList(const QList<int>& levels)
{
    // Layers missing from the given list get level 1.
    m_levels = capped(levels);
    ensureLayerCount(layerCount());
}

void IdeaNode::setOrientationList(const QList<int>& orientations)
{
    m_orientations = capped(orientations);
    ensureLayerCount(layerCount());
}

void IdeaNode::setShowTitleInTextViewList(const QList<bool>& show)
{
    m_showTitleInTextView = capped(show);
    ensureLayerCount(layerCount());
}

void IdeaNode::setSubtreeLayoutList(const QList<int>& layouts)
{
    m_subtreeLayouts = capped(layouts);
    ensureLayerCount(layerCount());
}

void IdeaNode::setRequiredWordCountList(const QList<int>& counts)
{
    m_requiredWordCounts = capped(counts);
    ensureLayerCount(layerCount());
}

// Re-emitters -----------------------------------------------------------

int IdeaNode::emitIsCentralChanged(int layer)
{
    if (mayBeHeard<&IdeaNode::isCentralChanged>())
        emit isCentralChanged(id(), layer, isCentral(layer));
    return ChangeAppearance | ChangeStructure;
}

int IdeaNode::emitLevelChanged(int layer)
{
    if (mayBeHeard<&IdeaNode::levelChanged>())
        emit levelChanged(id(), layer, level(layer));
    return ChangeContent | ChangeStructure;
}

int IdeaNode::emitPriorityChanged(int layer)
{
    if (mayBeHeard<&IdeaNode::priorityChanged>())
        emit priorityChanged(id(), layer, priority(layer));
    return ChangeContent | ChangeStructure;
}

int IdeaNode::emitOrientationChanged(int layer)
{
    if (mayBeHeard<&IdeaNode::orientationChanged>())
        emit orientationChanged(id(), layer, orientation(layer));
    return ChangeContent | ChangeStructure;
}

int IdeaNode::emitSubtreeLayoutChanged(int layer)
{
    if (mayBeHeard<&IdeaNode::subtreeLayoutChanged>())
        emit subtreeLayoutChanged(id(), layer, subtreeLayout(layer));
    return ChangeContent;
}

int IdeaNode::emitShowTitleInTextViewChanged(int layer)
{
    if (mayBeHeard<&IdeaNode::showTitleInTextViewChanged>())
        emit showTitleInTextViewChanged(id(), layer, showTitleInTextView(layer));
    return ChangeContent | ChangeAppearance | ChangeStructure;
}

int IdeaNode::emitRequiredWordCountChanged(int layer)
{
    if (mayBeHeard<&IdeaNode::requiredWordCountChanged>())
        emit requiredWordCountChanged(id(), layer, requiredWordCount(layer));
    return ChangeAppearance;
}

int IdeaNode::emitMovedTo(int layer)
{
    if (mayBeHeard<&IdeaNode::movedTo>())
        emit movedTo(id(), layer, position(layer));
    return ChangeGeometry;
}

int IdeaNode::emitZChanged(int layer)
{
    if (mayBeHeard<&IdeaNode::zChanged>())
        emit zChanged(id(), layer, z(layer));
    return ChangeGeometry;
}

int IdeaNode::emitUseAutomaticFillColorChanged()
{
    if (mayBeHeard<&IdeaNode::useAutomaticFillColorChanged>())
        emit useAutomaticFillColorChanged(id(), m_useAutomaticFillColor);
    return ChangeAppearance;
}

int IdeaNode::emitUseAutomaticTextColorChanged()
{
    if (mayBeHeard<&IdeaNode::useAutomaticTextColorChanged>())
        emit useAutomaticTextColorChanged(id(), m_useAutomaticTextColor);
    return ChangeAppearance;
}

int IdeaNode::emitUseAutomaticLineColorChanged()
{
    if (mayBeHeard<&IdeaNode::useAutomaticLineColorChanged>())
        emit useAutomaticLineColorChanged(id(), m_useAutomaticLineColor);
    return ChangeAppearance;
}

int IdeaNode::emitExamPointsChanged()
{
    if (mayBeHeard<&IdeaNode::examPointsChanged>())
        emit examPointsChanged(id(), m_examPoints);
    return ChangeAppearance;
}

int IdeaNode::emitShapeNameChanged()
{
    if (mayBeHeard<&IdeaNode::shapeNameChanged>())
        emit shapeNameChanged(id(), m_shapeName);
    return ChangeAppearance;
}

int IdeaNode::emitShapeIdChanged()
{
    if (mayBeHeard<&IdeaNode::shapeIdChanged>())
        emit shapeIdChanged(id(), m_shapeNodeId);
    return ChangeAppearance;
}

int IdeaNode::emitWMatrixChanged()
{
    if (mayBeHeard<&IdeaNode::wMatrixChanged>())
        emit wMatrixChanged(id(), m_wMatrix);
    return ChangeAppearance;
}

int IdeaNode::emitFitTitleChanged()
{
    if (mayBeHeard<&IdeaNode::fitTitleChanged>())
        emit fitTitleChanged(id(), static_cast<Global::Enums::FitTitleOption>(m_fitTitle));
    // No general node change goes with this option, so announce does nothing with the result and
    // only listeners of the signal itself hear of it.
    return 0;
}

int IdeaNode::emitHasSeparateTitleChanged()
{
    if (mayBeHeard<&IdeaNode::hasSeparateTitleChanged>())
        emit hasSeparateTitleChanged(id(), m_hasSeparateTitle);
    return ChangeContent | ChangeAppearance | ChangeStructure;
}

int IdeaNode::emitShowInTOCChanged()
{
    if (mayBeHeard<&IdeaNode::showInTOCChanged>())
        emit showInTOCChanged(id(), m_hasSeparateTitle && m_showInTOC);
    return ChangeContent | ChangeAppearance | ChangeStructure;
}

int IdeaNode::emitTitleLocationChanged()
{
    if (mayBeHeard<&IdeaNode::titleLocationChanged>())
        emit titleLocationChanged(id(), m_titleLocation);
    return ChangeContent;
}

int IdeaNode::emitTaskDoneChanged()
{
    if (mayBeHeard<&IdeaNode::taskDoneChanged>())
        emit taskDoneChanged(id(), m_taskDone);
    return ChangeContent;
}

int IdeaNode::emitStatusChanged()
{
    if (mayBeHeard<&IdeaNode::statusChanged>())
        emit statusChanged(id(), m_status);
    return ChangeContent;
}

// Links -----------------------------------------------------------------

LinkNodeVectorIterator IdeaNode::linkIterator(int layer, bool skipReference) const
{
    // A list of DrawableNode pointers does not convert to one of Node pointers, so the entries are
    // copied over one by one.
    QList<Node*> nodes;
    const QList<DrawableNode*> entries = neighbours(layer);
    nodes.reserve(entries.size());
    for (DrawableNode* entry : entries)
        nodes.append(entry);
    return LinkNodeVectorIterator(nodes, skipReference);
}

// Gives the first living link in neighbour order, whether or not it is visible or a reference.
// nextDownLink does apply those tests, so a walk that uses both has to check its first link
// itself.
LinkNode* IdeaNode::firstLink(int layer) const
{
    // Read in place: every walk over a tree asks this once per idea.
    for (const QPointer<DrawableNode>& entry : neighbourEntries(layer)) {
        DrawableNode* node = entry.data();
        if (!isLivingNeighbour(node))
            continue;
        if (LinkNode* link = linkNodeCast(node))
            return link;
    }
    return nullptr;
}

LinkNode* IdeaNode::nextDownLink(int layer, const LinkNode* link, bool skipReference) const
{
    // A walk over an idea's children asks for the link after the one this
    // call answered last. Where that one stands is kept, so that a walk over
    // thousands of children does not search the list from its start on
    // every step; the place is checked against the list before it is used.
    // The list is read in place rather than copied for the same reason.
    struct LastAnswer
    {
        const IdeaNode* idea = nullptr;
        int layer = -1;
        qsizetype index = -1;
    };
    // One record per thread is enough for a plain walk. When two walks take turns they overwrite
    // each other's record, which costs a search each time but does not change the answers.
    thread_local LastAnswer last;
    if (!link || !isLivingNeighbour(link))
        return nullptr;
    const QList<QPointer<DrawableNode>>& entries = neighbourEntries(layer);
    qsizetype index = -1;
    // The remembered idea is only compared by address and never followed, so it does no harm if
    // that idea has been deleted. The entry at the remembered place must also still be the given
    // link, which catches lists that changed in between.
    if (last.idea == this && last.layer == layer && last.index >= 0 && last.index < entries.size()
        && entries.at(last.index).data() == link) {
        index = last.index;
    } else {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries.at(i).data() == link) {
                index = i;
                break;
            }
        }
        // The given link is not among this idea's neighbours on the layer, so there is no next
        // one.
        if (index < 0)
            return nullptr;
    }
    // With neighbours A, B, C, D, the link B and C hidden on the layer, the search starts at index
    // 2, passes C and returns D. Index 3 is remembered, so the following call with D starts there
    // at once.
    for (qsizetype i = index + 1; i < entries.size(); ++i) {
        DrawableNode* entry = entries.at(i).data();
        if (!isLivingNeighbour(entry))
            continue;
        LinkNode* next = linkNodeCast(entry);
        if (!next || !next->isVisible(layer) || (skipReference && next->isReference()))
            continue;
        last = LastAnswer{ this, layer, i };
        return next;
    }
    return nullptr;
}

// Slots -----------------------------------------------------------------

IdeaNode* ideaNodeCast(Node* node)
{
    // An idea's type, of whichever kind, always holds the idea code.
    return node && node->isInstanceOf(Node::IdeaInstance) ? static_cast<IdeaNode*>(node) : nullptr;
}

const IdeaNode* constIdeaNodeCast(const Node* node)
{
    return node && node->isInstanceOf(Node::IdeaInstance) ? static_cast<const IdeaNode*>(node) : nullptr;
}

bool IdeaNode::isHiddenReferenceIdea() const
{
    // Every registered feature is on; without the registry (a tool that
    // reads documents alone) the feature counts as on too.
    if (!isReferenceIdea())
        return false;
    // The registry's existence is asked first, so isEnabled is not called when there is none.
    return !FeatureMan::FeatureManager::hasInstance()
        || FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::IdeaEditorSubWindows);
}

} // namespace Orbel::Document
