// IdeaNode: the automatic arrangement of a subtree, its dispatch to the
// layout families, the scratch layout position and the layout menu's
// change of layout.
#include "model/idea/ideanode.h"
#include "model/idea/layoutangles.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "core/util/exception.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/modellog.h"
#include "model/node/placementchanges.h"
#include "model/ops/documentundostack.h"
#include "model/ops/ideanodexyop.h"

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Orbel::Document {

namespace {

using LayoutAngles::Pi;

// How deep arrangements are nested at the moment (GUI thread only).
int arrangementNesting = 0;

// Writes an arrangement's moves as moveTo pushes them (one operation per
// moved idea, in the same order, each stamping the document as its redo
// does), made straight into the step being composed: the push would search
// for the document and the idea again at every one of thousands of moves.
// Without a step of a registered document each move goes through moveTo.
class StepMoveWriter
{
public:
    // storableLayer: whether the layer of the moves is one an idea stores.
    StepMoveWriter(const IdeaNode* arranged, bool storableLayer)
        : m_storableLayer(storableLayer)
    {
        DocumentObj* document = arranged->document();
        DocumentUndoStack* stack = document ? document->undoStack() : nullptr;
        if (!stack || stack->isBusy() || !DocLib::DocRegistrySingleton::hasInstance()
            || DocumentObj::toDocumentObj(DocLib::DocRegistrySingleton::Instance()->findDoc(document->uuid()))
                   != document)
            return;
        m_step = stack->composedStep();
        if (!m_step)
            return;
        m_document = document;
        m_documentId = document->uuid();
        m_stack = stack;
        m_stamps.emplace(document);
    }

    ~StepMoveWriter() { flush(); }
    StepMoveWriter(const StepMoveWriter&) = delete;
    StepMoveWriter& operator=(const StepMoveWriter&) = delete;

    // Hands the document the version and time the moves raised, and tells
    // the stack once that its step received them.
    void flush()
    {
        if (m_stamps)
            m_stamps->flush();
        if (m_appended) {
            m_appended = false;
            m_stack->appendedToStep();
        }
    }

    void moveTo(IdeaNode* idea, int layer, const UIUtil::Vec2D& point, bool autoArrange)
    {
        // The ideas of the arranged subtree are in its document.
        if (!m_step || idea->state() == Node::Zombie) {
            idea->moveTo(layer, point, false, autoArrange, false);
            return;
        }
        if (!m_storableLayer)
            return;
        // The stored place read in place, as position gives it.
        UIUtil::Vec2D previous;
        storedXY(idea, layer, previous.x, previous.y);
        if (previous.x == point.x && previous.y == point.y)
            return;
        // As the push: the change first, then the operation joins the step.
        idea->moveTo_p(layer, point, false, autoArrange, false);
        // The operation holds the place to swap back in, as after its redo.
        auto* op = new IdeaNodeXYOp(idea, m_documentId, layer, previous, autoArrange, m_step);
        m_stamps->stamp(op);
        m_appended = true;
    }

private:
    DocumentObj* m_document = nullptr;
    QUuid m_documentId;
    DocumentUndoStack* m_stack = nullptr;
    QUndoCommand* m_step = nullptr;
    std::optional<DocumentOp::StampBatch> m_stamps;
    bool m_appended = false;
    bool m_storableLayer = false;
};

// The write-back of an arrangement: while it runs, the trees whose
// renumbering a move asked for, each renumbered once at its end.
struct HeldSequenceUpdates
{
    int writing = 0;
    QList<QPair<QPointer<IdeaNode>, int>> trees;
};
HeldSequenceUpdates heldUpdates;

void runHeldSequenceUpdates()
{
    const QList<QPair<QPointer<IdeaNode>, int>> trees = std::exchange(heldUpdates.trees, {});
    QSet<QPair<const IdeaNode*, int>> done;
    for (const auto& [idea, layer] : trees) {
        if (!idea)
            continue;
        IdeaNode* central = idea->centralIdea(layer);
        IdeaNode* tree = central ? central : idea.data();
        if (done.contains({ tree, layer }))
            continue;
        done.insert({ tree, layer });
        tree->updateNeighbourSequence(layer, false, false);
    }
}

class NestingGuard
{
public:
    NestingGuard() { ++arrangementNesting; }
    ~NestingGuard() { --arrangementNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// The walks of the running arrangements, innermost last, each with the
// renumbering count it was collected under.
struct SeededWalk
{
    const IdeaNode* root = nullptr;
    int layer = 0;
    quint64 runs = 0;
    QList<IdeaNode*> ideas;
    QList<IdeaNode*> parents;
    // The walk is a slice of the outermost one, which holds it.
    bool sliced = false;
    // The layout the arrangement places its subtree by.
    int layout = -1;
    // For a slice: where it lies in the outermost walk.
    qsizetype sliceBegin = 0;
    qsizetype sliceEnd = 0;
    // The parts of the outermost walk (begin to end, joined where they meet)
    // whose places the arrangement's own layout has changed since it seeded
    // them: the slices of the arrangements it nested and the subtrees it
    // carried; touchedAll once it changed places it cannot name.
    std::map<qsizetype, qsizetype> touched;
    bool touchedAll = false;
    // What the walk saw of lone ideas (see subtreeInWalkOrder), when it
    // was walked anew.
    std::vector<char> lone;
};
QList<SeededWalk> seededWalks;

// Notes that the innermost running arrangement changed the places of the
// ideas begin to end of the outermost walk.
void noteTouched(qsizetype begin, qsizetype end)
{
    // Only a line's seed is ever taken for its nested arrangements'.
    if (seededWalks.isEmpty() || begin >= end || !Global::Enums::isListOrChainLayout(seededWalks.constLast().layout))
        return;
    std::map<qsizetype, qsizetype>& touched = seededWalks.last().touched;
    auto next = touched.upper_bound(begin);
    // A part that meets the one before it lengthens that one.
    const auto previous = next != touched.begin() ? std::prev(next) : touched.end();
    const bool joins = previous != touched.end() && previous->second >= begin;
    if (joins)
        end = std::max(end, previous->second);
    while (next != touched.end() && next->first <= end) {
        end = std::max(end, next->second);
        next = touched.erase(next);
    }
    if (joins)
        previous->second = end;
    else
        touched.emplace_hint(next, begin, end);
}

void noteTouchedAll()
{
    if (!seededWalks.isEmpty())
        seededWalks.last().touchedAll = true;
}

// Whether the running arrangement walk seeded the ideas begin to end of
// the outermost walk (every scratch position the stored place, as a seed
// sets it) and its layout, a line, has changed none of them since.
bool seededUntouched(const SeededWalk& walk, qsizetype begin, qsizetype end)
{
    if (walk.touchedAll || !Global::Enums::isListOrChainLayout(walk.layout))
        return false;
    const bool holds = walk.sliced ? walk.sliceBegin <= begin && end <= walk.sliceEnd
                                   : &walk == &seededWalks.constFirst() && walk.ideas.size() == walk.parents.size()
                                         && begin >= 0 && end <= walk.ideas.size();
    if (!holds)
        return false;
    auto after = walk.touched.lower_bound(end);
    if (after == walk.touched.begin())
        return true;
    --after;
    return after->second <= begin;
}

// The walk of the outermost running arrangement, indexed on the first look-up
// of an idea below its root: each idea's place and its parent's, and where
// its subtree ends. When the walk is a plain pre-order walk (every idea once,
// after its parent, each subtree contiguous), the walk from any of its ideas
// is a slice of it, and nested arrangements and the layouts take their
// subtrees from it instead of walking them again at every level.
struct OutermostWalk
{
    // The outermost arrangement's own walk.
    SeededWalk seeded;
    bool indexed = false;
    bool sound = false;
    QHash<const IdeaNode*, qsizetype> indexOf;
    std::vector<qsizetype> parentAt;
    std::vector<qsizetype> ends;
    // What each idea of the walk stored when the arrangement started.
    std::vector<IdeaLayerPosition> positionsAtStart;
    // What the layouts ask of every idea at every level and an arrangement
    // does not change, read once: its subtree layout, its level and its
    // up-link when that has a title.
    std::vector<int> layouts;
    std::vector<int> levels;
    std::vector<const LinkNode*> titledUpLinks;
    std::vector<char> linesUp;
    // The title shape sizes, found when first asked for.
    std::vector<QSizeF> shapeSizes;
    std::vector<char> shapeSized;
    // The ideas whose lists a nested arrangement grew (ensureLayerCount
    // grows them once; later calls change nothing).
    std::vector<char> grown;
    // The circle centre place circleCentrePlace has given of each idea
    // (null until it gives one): nothing copies or grows an idea's list of
    // centres while the arrangement runs, so the place stays where it is.
    std::vector<UIUtil::Vec2D*> centrePlaces;
    // The slice of the nested arrangement that has just written its places,
    // leaving each idea's scratch position at its stored place (begin and
    // end in the walk; none while another arrangement runs).
    qsizetype settledBegin = -1;
    qsizetype settledEnd = -1;
};
OutermostWalk outermost;

void indexOutermostWalk()
{
    OutermostWalk& walk = outermost;
    walk.indexed = true;
    walk.sound = false;
    const qsizetype count = walk.seeded.ideas.size();
    if (walk.seeded.parents.size() != count)
        return;
    walk.indexOf.reserve(count);
    walk.parentAt.assign(std::size_t(count), -1);
    walk.ends.assign(std::size_t(count), count);
    std::vector<qsizetype> open;
    for (qsizetype i = 0; i < count; ++i) {
        const IdeaNode* idea = walk.seeded.ideas.at(i);
        if (!idea || walk.indexOf.contains(idea))
            return;
        walk.indexOf.insert(idea, i);
        if (i == 0) {
            open.push_back(0);
            continue;
        }
        const auto parent = walk.indexOf.constFind(walk.seeded.parents.at(i));
        if (parent == walk.indexOf.constEnd())
            return;
        // The subtrees that do not hold the parent end here.
        while (!open.empty() && open.back() != *parent) {
            walk.ends[std::size_t(open.back())] = i;
            open.pop_back();
        }
        if (open.empty())
            return;
        walk.parentAt[std::size_t(i)] = *parent;
        open.push_back(i);
    }
    walk.layouts.reserve(std::size_t(count));
    walk.levels.reserve(std::size_t(count));
    walk.titledUpLinks.reserve(std::size_t(count));
    walk.linesUp.reserve(std::size_t(count));
    for (const IdeaNode* idea : std::as_const(walk.seeded.ideas)) {
        walk.layouts.push_back(idea->subtreeLayout(walk.seeded.layer));
        walk.levels.push_back(idea->level(walk.seeded.layer));
        const LinkNode* up = treeUpLink(idea, walk.seeded.layer);
        walk.titledUpLinks.push_back(up && !up->title().isEmpty() ? up : nullptr);
        walk.linesUp.push_back(Global::Enums::isListOrChainLayout(walk.layouts.back()) ? 1 : 0);
    }
    walk.shapeSizes.resize(std::size_t(count));
    walk.shapeSized.assign(std::size_t(count), 0);
    walk.grown.assign(std::size_t(count), 0);
    walk.centrePlaces.assign(std::size_t(count), nullptr);
    walk.sound = true;
}

// Null unless the walk of the outermost arrangement is whole and sound and
// holds the idea; begin and end give the idea's subtree.
const OutermostWalk* outermostSlice(const IdeaNode* idea, int layer, qsizetype& begin, qsizetype& end)
{
    OutermostWalk& walk = outermost;
    if (!walk.seeded.root || walk.seeded.layer != layer || walk.seeded.runs != neighbourSequenceRuns())
        return nullptr;
    if (!walk.indexed)
        indexOutermostWalk();
    if (!walk.sound)
        return nullptr;
    const auto found = walk.indexOf.constFind(idea);
    if (found == walk.indexOf.constEnd())
        return nullptr;
    begin = *found;
    end = walk.ends[std::size_t(begin)];
    return &walk;
}

// Set by the outermost arrangement for its duration.
class OutermostWalkScope
{
public:
    OutermostWalkScope(const SeededWalk& walk, std::vector<IdeaLayerPosition> positionsAtStart)
    {
        outermost.seeded = walk;
        outermost.positionsAtStart = std::move(positionsAtStart);
    }
    ~OutermostWalkScope() { outermost = OutermostWalk(); }
    OutermostWalkScope(const OutermostWalkScope&) = delete;
    OutermostWalkScope& operator=(const OutermostWalkScope&) = delete;
};

class SeededWalkScope
{
public:
    explicit SeededWalkScope(SeededWalk walk) { seededWalks.append(std::move(walk)); }
    ~SeededWalkScope() { seededWalks.removeLast(); }
    SeededWalkScope(const SeededWalkScope&) = delete;
    SeededWalkScope& operator=(const SeededWalkScope&) = delete;
};

// Whether two stored positions hold the same bits in x and y (a position
// that is no number equals itself here).
bool sameBits(const IdeaLayerPosition& a, const IdeaLayerPosition& b)
{
    return std::bit_cast<quint32>(a.x) == std::bit_cast<quint32>(b.x)
           && std::bit_cast<quint32>(a.y) == std::bit_cast<quint32>(b.y);
}

bool isTreeLayout(int layout)
{
    using namespace Global::Enums;
    return layout == TopDown || layout == BottomUp || layout == LeftToRight || layout == RightToLeft;
}

// The kinds that list their siblings and cannot become a list themselves.
bool isListingKind(int kind)
{
    return kind == IdeaNodeTypes::TOC || kind == IdeaNodeTypes::Bib || kind == IdeaNodeTypes::LOT
           || kind == IdeaNodeTypes::LOI;
}

// The layout's angle in the frame of the layouts: clockwise from 12 o'clock.
double angleOf(const UIUtil::Vec2D& direction)
{
    return std::atan2(direction.x, -direction.y);
}

} // namespace

int linkLineStyleForLayout(int layout)
{
    using namespace Global::Enums;
    if (isTreeLayout(layout) || layout == Sideways || layout == Sandwich)
        return LineFlowchart;
    return LinePolygon;
}

namespace {

// The walk of a running arrangement of root itself, which
// arrangedSubtreeInWalkOrder answers with before the outermost walk.
const SeededWalk* ownSeededWalk(const IdeaNode* root, int layer)
{
    for (auto it = seededWalks.crbegin(); it != seededWalks.crend(); ++it) {
        if (it->root != root || it->layer != layer)
            continue;
        if (it->runs != neighbourSequenceRuns() || it->sliced)
            return nullptr;
        return &*it;
    }
    return nullptr;
}

// How many ideas the walk of the last outermost arrangement held, and of
// which root and layer: arranging the same tree again starts its walk's
// tables that large instead of growing them step by step.
struct LastWalkSize
{
    QUuid root;
    int layer = -1;
    qsizetype size = 0;
};
LastWalkSize lastWalkSize;

} // namespace

QList<IdeaNode*> arrangedSubtreeInWalkOrder(IdeaNode* root, int layer, QList<IdeaNode*>* parents,
                                            std::vector<char>* lone)
{
    if (lone)
        lone->clear();
    if (const SeededWalk* own = ownSeededWalk(root, layer)) {
        if (parents)
            *parents = own->parents;
        return own->ideas;
    }
    qsizetype begin = 0;
    qsizetype end = 0;
    if (const OutermostWalk* walk = outermostSlice(root, layer, begin, end)) {
        if (parents)
            *parents = walk->seeded.parents.mid(begin, end - begin);
        return walk->seeded.ideas.mid(begin, end - begin);
    }
    const bool seenBefore = seededWalks.isEmpty() && lastWalkSize.layer == layer && lastWalkSize.root == root->id();
    QList<IdeaNode*> walk = subtreeInWalkOrder(root, layer, parents, lone, seenBefore ? lastWalkSize.size : 0);
    if (seededWalks.isEmpty())
        lastWalkSize = { root->id(), layer, walk.size() };
    return walk;
}

std::optional<ArrangedLoneIdeas> arrangedLoneIdeas(const IdeaNode* root, int layer)
{
    const SeededWalk* own = ownSeededWalk(root, layer);
    if (!own || own->lone.size() != std::size_t(own->ideas.size()))
        return std::nullopt;
    return ArrangedLoneIdeas{ own->ideas, own->lone };
}

qsizetype arrangedWalkSize(const IdeaNode* root, int layer)
{
    for (auto it = seededWalks.crbegin(); it != seededWalks.crend(); ++it) {
        // A slice walks nothing of its own: its tables start small, as a
        // deep nesting of slices would otherwise reserve room at every level.
        if (it->root == root && it->layer == layer)
            return it->sliced ? 0 : it->ideas.size();
    }
    return 0;
}

bool arrangedWalkHolds(const QList<IdeaNode*>& subtree, const IdeaNode* root, int layer)
{
    qsizetype begin = 0;
    qsizetype end = 0;
    return !subtree.isEmpty() && subtree.constFirst() == root && outermostSlice(root, layer, begin, end)
           && end - begin == subtree.size();
}

void setArrangedCircleCentre(IdeaNode* idea, int layer, const UIUtil::Vec2D& centre, bool inWalk)
{
    // Inside an arrangement whose walk holds the idea, the centre is stored
    // as it stands; the outermost arrangement sets the last one undoably.
    qsizetype begin = 0;
    qsizetype end = 0;
    if (inWalk || outermostSlice(idea, layer, begin, end))
        setStoredCircleCentre(idea, layer, centre.x, centre.y);
    else
        idea->setCircleCentre(layer, centre);
}

std::optional<ArrangedSlice> arrangedSlice(const IdeaNode* root, int layer)
{
    qsizetype begin = 0;
    qsizetype end = 0;
    const OutermostWalk* walk = outermostSlice(root, layer, begin, end);
    if (!walk)
        return std::nullopt;
    ArrangedSlice slice;
    slice.walk = &walk->seeded.ideas;
    slice.parentAt = &walk->parentAt;
    slice.layouts = &walk->layouts;
    slice.levels = &walk->levels;
    slice.titledUpLinks = &walk->titledUpLinks;
    slice.begin = begin;
    slice.end = end;
    slice.linesUp = &walk->linesUp;
    // The sizes are filled in as the layouts ask for them.
    slice.shapeSizes = &outermost.shapeSizes;
    slice.shapeSized = &outermost.shapeSized;
    return slice;
}

UIUtil::Vec2D* const* arrangedCentrePlaces()
{
    return outermost.centrePlaces.data();
}

void turnArrangedCircleCentre(const ArrangedSlice& slice, qsizetype at, int layer, const FixedTurn& turn)
{
    UIUtil::Vec2D*& place = outermost.centrePlaces[std::size_t(at)];
    if (!place) {
        IdeaNode* idea = slice.walk->at(at);
        place = idea->circleCentrePlace(layer);
        if (!place) {
            turnStoredCircleCentre(idea, layer, turn);
            return;
        }
    }
    turnCentrePlace(place, turn);
}

bool arrangedSliceSettled(const ArrangedSlice& slice)
{
    return slice.walk == &outermost.seeded.ideas && slice.begin == outermost.settledBegin
           && slice.end == outermost.settledEnd;
}

QSizeF ArrangedSlice::firstShapeSize(qsizetype at) const
{
    const std::size_t i = std::size_t(at);
    (*shapeSizes)[i] = walk->at(at)->titleShapeSize(outermost.seeded.layer, false);
    (*shapeSized)[i] = 1;
    return (*shapeSizes)[i];
}

std::optional<ArrangedSlice> arrangedSubtreeSlice(const IdeaNode* root, int layer)
{
    if (ownSeededWalk(root, layer))
        return std::nullopt;
    return arrangedSlice(root, layer);
}

bool IdeaNode::holdSequenceUpdate(IdeaNode* idea, int layer)
{
    if (heldUpdates.writing == 0 || !idea)
        return false;
    heldUpdates.trees.append({ idea, layer });
    return true;
}

QRectF IdeaNode::layoutRect(int layer, bool forceSize) const
{
    const QSizeF size = titleShapeSize(layer, forceSize);
    return QRectF(m_layoutPosition.x - size.width() / 2, m_layoutPosition.y - size.height() / 2, size.width(),
                  size.height());
}

void IdeaNode::moveLayoutPosition(int layer, const UIUtil::Vec2D& target, bool withSubtree,
                                  const UIUtil::Vec2D& circleCentre)
{
    // A layout never writes a position that is no number.
    if (!isFiniteVector(target))
        return;
    if (target.x == m_layoutPosition.x && target.y == m_layoutPosition.y)
        return;
    const UIUtil::Vec2D delta(target.x - m_layoutPosition.x, target.y - m_layoutPosition.y);
    bool carry = false;
    UIUtil::Vec2D shift;
    UIUtil::Vec2D pivot;
    double turn = 0.0;
    if (withSubtree) {
        const LinkNode* up = treeUpLink(this, layer);
        const IdeaNode* parent = up ? up->constFromIdea() : nullptr;
        if (isCentral(layer)) {
            shift = delta;
            carry = true;
        } else if (parent) {
            const int parentLayout = up->fromIdeaSubtreeLayout();
            if (parentLayout == Global::Enums::Star || Global::Enums::isCircularLayout(parentLayout)) {
                // The subtree swings about the parent (or the circle's
                // centre) with its root and moves out as far as the root.
                pivot = parentLayout == Global::Enums::Star ? parent->layoutPosition() : circleCentre;
                UIUtil::Vec2D before(m_layoutPosition.x - pivot.x, m_layoutPosition.y - pivot.y);
                const UIUtil::Vec2D after(target.x - pivot.x, target.y - pivot.y);
                turn = before.angleFrom(after);
                before.rotate(turn);
                shift = UIUtil::Vec2D(after.x - before.x, after.y - before.y);
            } else {
                shift = delta;
            }
            carry = true;
        }
    }
    m_layoutPosition = target;
    if (!carry || !isFiniteVector(shift) || !std::isfinite(turn) || (turn == 0.0 && shift.x == 0.0 && shift.y == 0.0))
        return;
    const QList<IdeaNode*> children = childIdeasOf(this, layer);
    const FixedTurn fixedTurn(turn);
    const double shiftX = shift.x;
    const double shiftY = shift.y;
    const double pivotX = pivot.x;
    const double pivotY = pivot.y;
    // Each idea below goes where moveLayoutPosition without its subtree
    // would take it.
    const auto carryIdea = [&](IdeaNode* idea) {
        double x = idea->m_layoutPosition.x;
        double y = idea->m_layoutPosition.y;
        fixedTurn.turnAbout(x, y, pivotX, pivotY);
        placeLayoutPosition(idea, x + shiftX, y + shiftY);
    };
    for (IdeaNode* child : children) {
        if (!child || child == this || CarryPassesOver::passesOver(child))
            continue;
        qsizetype begin = 0;
        qsizetype end = 0;
        if (const OutermostWalk* walk = outermostSlice(child, layer, begin, end)) {
            noteTouched(begin, end);
            IdeaNode* const* ideas = walk->seeded.ideas.constData();
            for (qsizetype i = begin; i < end; ++i)
                carryIdea(ideas[i]);
            continue;
        }
        const QList<IdeaNode*> below = arrangedSubtreeInWalkOrder(child, layer);
        noteTouchedAll();
        for (IdeaNode* idea : below)
            carryIdea(idea);
    }
}

void IdeaNode::autoArrange(int layer, int layout, bool skipCollapsed, double angle, bool quiet)
{
    // Only the arrangement that ends last may leave a settled slice.
    outermost.settledBegin = -1;
    outermost.settledEnd = -1;
    if (arrangementNesting >= MaxNestedArrangements) {
        // The level above places the subtree as it stands.
        qsizetype refusedBegin = 0;
        qsizetype refusedEnd = 0;
        if (outermostSlice(this, layer, refusedBegin, refusedEnd))
            noteTouched(refusedBegin, refusedEnd);
        else
            noteTouchedAll();
        qCWarning(lcModel, "autoArrange: layouts nested too deeply below %s; the subtree keeps its place",
                  qPrintable(id().toString()));
        return;
    }
    const NestingGuard nesting;
    // Stored positions are read in place (storedXY): nested arrangements
    // read every idea below them at every level.
    if (layout == -1)
        layout = subtreeLayout(layer);
    // The outermost arrangement keeps the stored positions it started from:
    // the nested ones write theirs straight into the ideas (the levels above
    // read them back exactly as stored), and it alone writes the undoable
    // moves, once per idea, from where each idea started.
    const bool outermostArrangement = seededWalks.isEmpty();
    // A nested arrangement of a slice of the outermost walk takes its ideas
    // from there and keeps no guards of its own: the outermost one holds them
    // for every idea of the walk. It records nothing to undo either, so it
    // needs no operation of its own.
    qsizetype begin = 0;
    qsizetype end = 0;
    const bool sliced = !outermostArrangement && outermostSlice(this, layer, begin, end);
    if (!sliced && !outermostArrangement)
        noteTouchedAll();
    if (sliced && end - begin == 1 && outermost.seeded.ideas.at(begin) == this
        && (Global::Enums::isListOrChainLayout(layout) || Global::Enums::isCircularLayout(layout))) {
        noteTouched(begin, end);
        // A list, chain or circular chain without children places nothing:
        // its walk would seed the idea's place from where it is stored and
        // write back the same place. Every child of a wide map is one.
        m_layoutPosition = UIUtil::Vec2D();
        return;
    }
    // A slice the arrangement above seeded and has not touched since holds
    // its seed already.
    bool seedHeld = false;
    if (sliced) {
        // A circular chain seeds its whole walk and then boxes its children
        // one after the other, each arrangement changing places in its own
        // subtree only: a child's subtree still holds the seed when its turn
        // comes.
        seedHeld = seededUntouched(seededWalks.constLast(), begin, end)
                   || Global::Enums::isCircularLayout(seededWalks.constLast().layout);
        noteTouched(begin, end);
    }
    const OrbelUtil::OperationHandle operation =
        sliced ? OrbelUtil::OperationHandle() : startOperation(tr("auto arrange"));
    // The sorts by heading number climb each chain once per arrangement.
    const HeadingClimbCache climbs;

    std::vector<QPointer<IdeaNode>> seeded;
    const quint64 seededUnder = neighbourSequenceRuns();
    QList<IdeaNode*> parents;
    std::vector<char> lone;
    const QList<IdeaNode*> subtree =
        sliced ? QList<IdeaNode*>() : arrangedSubtreeInWalkOrder(this, layer, &parents, &lone);
    const SeededWalkScope seededWalk(
        { this, layer, seededUnder, subtree, parents, sliced, layout, begin, end, {}, false, std::move(lone) });
    const auto ideaAt = [&](qsizetype i) { return sliced ? outermost.seeded.ideas.at(begin + i) : subtree.at(i); };
    const qsizetype ideaCount = sliced ? end - begin : subtree.size();
    std::vector<IdeaLayerPosition> storedAtStart;
    std::vector<UIUtil::Vec2D> centresAtStart;
    if (outermostArrangement) {
        storedAtStart.reserve(std::size_t(subtree.size()));
        centresAtStart.reserve(std::size_t(subtree.size()));
    }
    if (!sliced)
        seeded.reserve(std::size_t(subtree.size()));
    if (sliced && !seedHeld) {
        // A slice seeds nothing else: each nesting level visits every idea
        // below it.
        IdeaNode* const* ideas = outermost.seeded.ideas.constData() + begin;
        for (qsizetype i = 0; i < ideaCount; ++i) {
            IdeaNode* idea = ideas[i];
            storedXY(idea, layer, idea->m_layoutPosition.x, idea->m_layoutPosition.y);
        }
    }
    // A tree whose every idea has the tree's layout nests no arrangement:
    // its layout writes the scratch positions alone, so nothing stored
    // needs putting back before the moves, and no code but the moves runs
    // before they are written. The ideas need no guard then.
    bool plainTree = outermostArrangement && isTreeLayout(layout);
    // Guards and start centres for the ideas before i, once the tree is
    // found to be no plain one.
    const auto guardSeeded = [&](qsizetype i) {
        for (qsizetype j = qsizetype(seeded.size()); j < i; ++j) {
            IdeaNode* idea = subtree.at(j);
            seeded.emplace_back(idea);
            if (outermostArrangement)
                centresAtStart.push_back(idea->circleCentre(layer));
        }
    };
    for (qsizetype i = 0; i < (sliced ? 0 : ideaCount); ++i) {
        IdeaNode* idea = subtree.at(i);
        // The stored place is read once for the seed and the start.
        const IdeaLayerPosition* stored = idea->storedPlace(layer);
        idea->m_layoutPosition.x = stored ? double(stored->x) : 0.0;
        idea->m_layoutPosition.y = stored ? double(stored->y) : 0.0;
        if (outermostArrangement)
            storedAtStart.push_back(stored ? *stored : IdeaLayerPosition());
        if (plainTree && idea->subtreeLayout(layer) != layout)
            plainTree = false;
        if (!plainTree)
            guardSeeded(i + 1);
    }
    const auto forgetLayoutPositions = [&] {
        if (sliced) {
            for (qsizetype i = 0; i < ideaCount; ++i)
                ideaAt(i)->m_layoutPosition = UIUtil::Vec2D();
            return;
        }
        for (const QPointer<IdeaNode>& idea : std::as_const(seeded)) {
            if (idea)
                idea->m_layoutPosition = UIUtil::Vec2D();
        }
    };
    std::optional<OutermostWalkScope> outermostWalk;
    if (outermostArrangement)
        // A plain tree reads its start places nowhere else.
        outermostWalk.emplace(seededWalks.constLast(), plainTree ? std::move(storedAtStart) : storedAtStart);

    using namespace Global::Enums;
    try {
        switch (layout) {
        case TopDown:
        case BottomUp:
        case LeftToRight:
        case RightToLeft:
            arrangeTree(layer, layout, skipCollapsed, angle);
            break;
        case SimpleListLeft:
        case SimpleListRight:
        case SimpleListAlternating:
        case ChainLeft:
        case ChainRight:
        case ChainAlternating:
            arrangeListOrChain(layer, layout, skipCollapsed);
            break;
        case Star:
            arrangeStar(layer, skipCollapsed, angle);
            break;
        case CircularChainClockwise:
        case CircularChainAntiClockwise:
            arrangeCircularChain(layer, layout, skipCollapsed, angle);
            break;
        case Sideways:
        case Sandwich:
            arrangeSidewaysOrSandwich(layer, layout, skipCollapsed, angle);
            break;
        default:
            break;
        }
    } catch (const Util::Exception& error) {
        // A damaged tree: what was computed is still written, nothing more.
        qCWarning(lcModel, "autoArrange aborted: %s", qUtf8Printable(error.message()));
    }

    // The moves change no links while the renumbering is held, so the walk
    // can be collected before the first of them; unless a nested
    // arrangement renumbered the tree, it is the one seeded above.
    const bool walkHolds = neighbourSequenceRuns() == seededUnder;

    // Nested inside an arrangement whose walk holds this subtree: the places
    // go straight into the stored positions, as the moves would store them;
    // the outermost arrangement writes them undoably.
    if (sliced && walkHolds && outermostSlice(this, layer, begin, end)) {
        if (isStorableLayer(layer)) {
            IdeaNode* const* ideas = outermost.seeded.ideas.constData() + begin;
            const IdeaLayerPosition* starts = outermost.positionsAtStart.data() + begin;
            char* grown = outermost.grown.data() + begin;
            // A line whose parent lines up its children too is placed by
            // uniteLineSlice, which takes the stored places left here.
            const bool settles = Global::Enums::isListOrChainLayout(layout) && seededWalks.size() > 1
                                 && Global::Enums::isListOrChainLayout(seededWalks.at(seededWalks.size() - 2).layout);
            for (qsizetype i = 0; i < ideaCount; ++i) {
                IdeaNode* idea = ideas[i];
                const double targetX = idea->m_layoutPosition.x;
                const double targetY = idea->m_layoutPosition.y;
                idea->m_layoutPosition.x = 0.0;
                idea->m_layoutPosition.y = 0.0;
                double storedX = 0.0;
                double storedY = 0.0;
                storedXY(idea, layer, storedX, storedY);
                if (!std::isfinite(targetX) || !std::isfinite(targetY) || (storedX == targetX && storedY == targetY)) {
                    // The scratch position the level above would place from
                    // the stored one (placeLayoutPosition keeps (0,0) for a
                    // place that is no number).
                    if (settles)
                        placeLayoutPosition(idea, storedX, storedY);
                    continue;
                }
                // The lists grow on an idea's first move, as a move grows them.
                if (!grown[i]
                    && (layer >= idea->m_positions.size() || sameBits(idea->m_positions.at(layer), starts[i]))) {
                    idea->ensureLayerCount(layer + 1);
                    grown[i] = 1;
                }
                IdeaLayerPosition& stored = idea->m_positions[layer];
                stored.x = float(targetX);
                stored.y = float(targetY);
                notePlacementChange();
                if (settles)
                    placeLayoutPosition(idea, double(stored.x), double(stored.y));
            }
            if (settles) {
                outermost.settledBegin = begin;
                outermost.settledEnd = end;
            }
        } else {
            forgetLayoutPositions();
        }
        return;
    }
    const QList<IdeaNode*> written = walkHolds && !sliced ? subtree : subtreeInWalkOrder(this, layer);
    // A plain tree that was renumbered all the same is guarded for the
    // clean-up after the moves, as any other subtree.
    if (plainTree && !walkHolds)
        guardSeeded(subtree.size());

    // What nested arrangements stored goes back to where it started, to be
    // moved undoably from there; the same for the circle centres the layouts
    // set. One pass over the ideas serves both.
    QHash<const IdeaNode*, UIUtil::Vec2D> placedByNested;
    QList<QPair<QPointer<IdeaNode>, UIUtil::Vec2D>> centresSet;
    if (outermostArrangement && !plainTree && isStorableLayer(layer)) {
        for (std::size_t i = 0; i < seeded.size(); ++i) {
            IdeaNode* idea = seeded[i];
            if (!idea)
                continue;
            if (layer < idea->m_positions.size()) {
                IdeaLayerPosition& stored = idea->m_positions[layer];
                const IdeaLayerPosition& start = storedAtStart[i];
                if (stored.x != start.x || stored.y != start.y) {
                    placedByNested.insert(idea, UIUtil::Vec2D(double(stored.x), double(stored.y)));
                    stored.x = start.x;
                    stored.y = start.y;
                    notePlacementChange();
                }
            }
            if (layer < idea->m_circleCentres.size()) {
                UIUtil::Vec2D& centre = idea->m_circleCentres[layer];
                const UIUtil::Vec2D& start = centresAtStart[i];
                if (centre.x != start.x || centre.y != start.y) {
                    centresSet.append({ idea, centre });
                    centre = start;
                }
            }
        }
    }
    for (const auto& [idea, centre] : std::as_const(centresSet)) {
        if (idea)
            idea->setCircleCentre(layer, centre);
    }

    const IdeaNodeXYOp::MenuTextScope moveTexts;
    StepMoveWriter moves(this, isStorableLayer(layer));
    ++heldUpdates.writing;
    const bool nestedPlaced = !placedByNested.isEmpty();
    for (IdeaNode* idea : written) {
        if (isFiniteVector(idea->m_layoutPosition)) {
            moves.moveTo(idea, layer, idea->m_layoutPosition, quiet);
            if (nestedPlaced)
                placedByNested.remove(idea);
        }
        idea->m_layoutPosition = UIUtil::Vec2D();
    }
    if (!placedByNested.isEmpty()) {
        // Places a nested arrangement gave that nothing above moved again.
        for (const QPointer<IdeaNode>& idea : seeded) {
            const auto placed = idea ? placedByNested.constFind(idea.data()) : placedByNested.constEnd();
            if (placed != placedByNested.constEnd())
                moves.moveTo(idea, layer, *placed, false);
        }
    }
    moves.flush();
    if (--heldUpdates.writing == 0)
        runHeldSequenceUpdates();
    // The writing loop has cleared every seeded idea already when it wrote
    // the seeded walk itself.
    if (written.constData() != subtree.constData() || written.size() != subtree.size())
        forgetLayoutPositions();
}

void IdeaNode::autoArrangeQuietly(int layer, bool skipCollapsed, double angle, bool quiet)
{
    const bool wasBlocked = blockSignals(true);
    autoArrange(layer, -1, skipCollapsed, angle, quiet);
    blockSignals(wasBlocked);
}

void IdeaNode::changeSubtreeLayout(int layer, int newLayout, bool skipCollapsed)
{
    using namespace Global::Enums;
    if (subtreeLayout(layer) == newLayout)
        return;
    const bool listOrChain = isListOrChainLayout(newLayout);
    const bool circular = isCircularLayout(newLayout);
    if (listOrChain && isListingKind(ideaType()))
        return;
    const OrbelUtil::OperationHandle operation = startOperation(tr("change subtree layout"));

    // The top of the run of ancestors that already have the new layout.
    IdeaNode* anchor = this;
    if (!listOrChain && !circular) {
        QSet<const IdeaNode*> visited{ anchor };
        for (IdeaNode* parent = anchor->parentIdea(layer);
             parent && parent->subtreeLayout(layer) == newLayout && !visited.contains(parent);
             parent = anchor->parentIdea(layer)) {
            visited.insert(parent);
            anchor = parent;
        }
    }
    anchor->updateNeighbourSequence(layer, true, false);

    const int home = onlyOnLayer();
    const QList<IdeaNode*> homeChildren = home >= 0 ? subtreeIdeas(home, true) : QList<IdeaNode*>();
    if (circular && !homeChildren.isEmpty()) {
        // Unit vectors towards the middle of the circle, evenly spaced from
        // half a step after 12 o'clock.
        double step = Pi / homeChildren.size();
        if (newLayout == CircularChainAntiClockwise)
            step = -step;
        for (qsizetype i = 0; i < homeChildren.size(); ++i) {
            if (IdeaNode* child = homeChildren.at(i)) {
                const double a = double(2 * i + 1) * step;
                child->setCircleCentre(layer, UIUtil::Vec2D(-std::sin(a), std::cos(a)));
            }
        }
    }
    const bool recursive = !listOrChain && !circular;
    setSubtreeLayout(layer, newLayout, recursive);

    const double a = angleOf(anchor->directionFromParent(layer, false));
    if (listOrChain || circular) {
        const auto arrangeAnchor = [&] {
            const bool wasBlocked = anchor->blockSignals(true);
            anchor->autoArrange(layer, anchor->subtreeLayout(layer), skipCollapsed, 0.0, false);
            anchor->blockSignals(wasBlocked);
        };
        arrangeAnchor();
        for (IdeaNode* child : homeChildren) {
            if (LinkNode* up = child ? child->upLink(home) : nullptr)
                up->updateAngles();
        }
        arrangeAnchor();
        if (listOrChain)
            return;
    } else {
        anchor->autoArrangeQuietly(layer, skipCollapsed, -a, false);
    }
    if (anchor->isCentral(layer))
        return;

    // Turn the arranged subtree to face away from the parent.
    const double turn = angleOf(anchor->directionFromParent(layer, true));
    if (!std::isfinite(turn) || turn == 0.0)
        return;
    const UIUtil::Vec2D pivot = anchor->position(layer);
    const QList<IdeaNode*> subtree = anchor->subtreeIdeas(layer, false);
    for (IdeaNode* idea : subtree) {
        if (!idea || idea == anchor || (skipCollapsed && idea->isCollapsed(layer)))
            continue;
        const UIUtil::Vec2D centre = turned(idea->circleCentre(layer), turn);
        if (isFiniteVector(centre))
            idea->setCircleCentre(layer, centre);
        const UIUtil::Vec2D position = turnedAbout(idea->position(layer), pivot, turn);
        if (isFiniteVector(position))
            idea->moveTo(layer, position, false, false, false);
    }
}

} // namespace Orbel::Document
