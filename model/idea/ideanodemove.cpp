// Moving an idea on a layer, alone or with its subtree.

#include "model/idea/ideanode.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "model/idea/ideanodesubtreeiterator.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/idea/rowrenumberhold.h"
#include "model/idea/sidemoves.h"
#include "model/idea/treewalkcache.h"
#include "model/node/ideanodeneighbouriterator.h"
#include "model/node/placementchanges.h"

#include <QList>
#include <QMetaMethod>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace Orbel::Document {

namespace {

using UIUtil::Vec2D;

Vec2D minus(const Vec2D& a, const Vec2D& b)
{
    return Vec2D(a.x - b.x, a.y - b.y);
}

// updateNeighbourSequenceAfterMoves, around the written ideas when given.
void renumberAfterMoves(const QList<IdeaNode*>& moved, const QList<IdeaNode*>* written, int layer);

// Whether an image or table idea stands among the idea's document's ideas
// (true when the idea is in no document).
bool documentHoldsNumberedIdeas(const IdeaNode* idea)
{
    const Node* document = idea->documentNode();
    if (!document)
        return true;
    for (const int kind : { IdeaNodeTypes::Image, IdeaNodeTypes::Table }) {
        const QList<Node*> nodes = document->childNodesOfType(IdeaNodeTypes::nodeTypeOfIdeaType(kind));
        for (const Node* node : nodes) {
            const IdeaNode* numbered = constIdeaNodeCast(node);
            if (numbered && numbered->ideaType() == kind)
                return true;
        }
    }
    return false;
}

// The ideas of the subtree below idea (the idea itself only with
// includeRoot), each once: a damaged tree whose links form a loop could
// otherwise hand one idea to two moves.
QList<QPointer<IdeaNode>> subtreeBelow(IdeaNode* idea, int layer, bool includeRoot, QSet<const IdeaNode*>& taken)
{
    QList<QPointer<IdeaNode>> ideas;
    for (IdeaNodeSubtreeIterator it(idea, layer); !it.atEnd(); it.next()) {
        IdeaNode* current = it.current();
        if ((current == idea && !includeRoot) || taken.contains(current))
            continue;
        taken.insert(current);
        ideas << current;
    }
    return ideas;
}

} // namespace

namespace {

struct HeldRow
{
    const IdeaNode* parent = nullptr;
    int layer = 0;
    bool asked = false;
};
HeldRow heldRow;

} // namespace

HoldRowRenumbering::HoldRowRenumbering(IdeaNode* parent, int layer) : m_parent(parent), m_layer(layer)
{
    if (!parent || heldRow.parent)
        return;
    heldRow = HeldRow{ parent, layer, false };
    m_holds = true;
}

HoldRowRenumbering::~HoldRowRenumbering()
{
    if (!m_holds)
        return;
    const bool asked = heldRow.asked;
    heldRow = HeldRow();
    if (asked && m_parent && !IdeaNode::holdSequenceUpdate(m_parent, m_layer))
        m_parent->updateNeighbourSequenceBelow(m_layer);
}

namespace {

// The record the next moveTo_p takes, set by a SideMovesScope.
SideMoves* pendingSideMoves = nullptr;

} // namespace

SideMovesScope::SideMovesScope(SideMoves& moves)
{
    pendingSideMoves = &moves;
}

SideMovesScope::~SideMovesScope()
{
    pendingSideMoves = nullptr;
}

bool HoldRowRenumbering::holds(const IdeaNode* tree, int layer)
{
    if (!tree || tree != heldRow.parent || layer != heldRow.layer)
        return false;
    heldRow.asked = true;
    return true;
}

void IdeaNode::moveTo_p(int layer, const UIUtil::Vec2D& point, bool moveSubtree, bool autoArrange, bool snapToGrid)
{
    // Taken by this move alone: the moves it makes itself record nothing.
    SideMoves* const pending = std::exchange(pendingSideMoves, nullptr);
    SideMoves* const side = moveSubtree ? pending : nullptr;
    const bool replaying = side && side->recorded;
    // Each move it takes along is kept when a record is open.
    const auto sideMove = [side, replaying, layer](IdeaNode* idea, const Vec2D& to, bool quiet) {
        if (!side || replaying) {
            idea->moveTo_p(layer, to, false, quiet, false);
            return;
        }
        Vec2D before;
        storedXY(idea, layer, before.x, before.y);
        idea->moveTo_p(layer, to, false, quiet, false);
        Vec2D after;
        storedXY(idea, layer, after.x, after.y);
        if (after.x != before.x || after.y != before.y)
            side->moves.push_back(SideMoves::Move{ idea, before, after, quiet });
    };
    // A position that is no number would poison every layout after it.
    if (!isStorableLayer(layer) || !std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    // The stored place read in place, as position gives it: an arrangement
    // moves thousands of ideas this way.
    Vec2D old;
    storedXY(this, layer, old.x, old.y);
    if (point.x == old.x && point.y == old.y)
        return;
    ensureLayerCount(layer + 1);
    const Vec2D moved = minus(point, old);
    // What the subtree below follows with: turned by angle about centre,
    // then shifted.
    Vec2D shift = moved;
    double angle = 0.0;
    Vec2D centre = old;

    LinkNode* up = moveSubtree && !replaying ? upLink(layer) : nullptr;
    if (up) {
        // The up-link knows the parent's layout and tells how a dragged
        // child's subtree turns or flips with it.
        if (!Global::Enums::isListOrChainLayout(subtreeLayout(layer))) {
            const Vec2D delta = moved;
            up->subtreeTurnForMove(this, delta, angle, centre, shift);
        }
        IdeaNode* parent = up->fromIdea();
        const LinkNode* last = parent ? parent->lastDownLink(layer) : nullptr;
        if (parent && parent != this && last && last->toIdea() == this
            && Global::Enums::isListOrChainLayout(parent->subtreeLayout(layer))) {
            // Dragging the last item of a row turns the subtrees of every
            // item of the row the same way.
            const Vec2D from = parent->position(layer);
            const double turn = minus(old, from).angleFrom(minus(point, from));
            if (turn != 0.0) {
                const QList<IdeaNode*> row = parent->subtreeIdeas(layer, true);
                QSet<const IdeaNode*> taken{ parent };
                for (IdeaNode* item : row) {
                    if (!item || taken.contains(item))
                        continue;
                    taken.insert(item);
                    const Vec2D itemPosition = item->position(layer);
                    for (const QPointer<IdeaNode>& below : subtreeBelow(item, layer, false, taken)) {
                        if (below)
                            sideMove(below, turnedAbout(below->position(layer), itemPosition, turn), false);
                    }
                }
            }
        }
    }

    m_positions[layer].x = float(point.x);
    m_positions[layer].y = float(point.y);
    notePlacementChange();
    if (state() == Active) {
        if (!autoArrange && moveSignalsMayBeHeard()) {
            const bool details = placeDetailsMayBeHeard();
            if (details)
                emit rectChanged(id(), layer, rect(layer, false));
            emit movedTo(id(), layer, point);
            if (details)
                emit movedBy(id(), layer, moved);
        }
        notifyNodeChanged(ChangeGeometry);
    }
    if (!moveSubtree)
        return;

    if (replaying) {
        // The recorded places, set in the order they were left.
        if (side->forward) {
            for (const SideMoves::Move& move : side->moves) {
                if (move.idea)
                    move.idea->moveTo_p(layer, move.after, false, move.quiet, false);
            }
        } else {
            for (auto move = side->moves.rbegin(); move != side->moves.rend(); ++move) {
                if (move->idea)
                    move->idea->moveTo_p(layer, move->before, false, move->quiet, false);
            }
        }
        side->forward = !side->forward;
    } else {
        // Selected children are moved by whoever moves the selection,
        // unless the move snaps to the grid.
        QList<QPointer<IdeaNode>> followers;
        QSet<const IdeaNode*> taken{ this };
        for (IdeaNodeNeighbourIterator it = childIdeaIterator(layer); !it.atEnd(); it.next()) {
            IdeaNode* child = it.neighbourIdea();
            if (child && child != this && (snapToGrid || !child->isSelected()))
                followers << subtreeBelow(child, layer, true, taken);
        }
        for (const QPointer<IdeaNode>& follower : std::as_const(followers)) {
            if (!follower)
                continue;
            const Vec2D at = follower->position(layer);
            const Vec2D turned = angle == 0.0 ? at : turnedAbout(at, centre, angle);
            sideMove(follower, Vec2D(turned.x + shift.x, turned.y + shift.y), autoArrange);
        }
        if (side) {
            side->recorded = true;
            side->forward = false;
        }
    }

    if (state() == Active && !autoArrange) {
        IdeaNode* parent = parentIdea(layer);
        IdeaNode* tree = parent ? parent : this;
        // During an arrangement's write-back the renumbering waits for its
        // end, once per tree, instead of once per moved idea. Otherwise the
        // move changed the order of no idea outside the parent's subtree.
        if (!holdSequenceUpdate(tree, layer) && !HoldRowRenumbering::holds(tree, layer))
            tree->updateNeighbourSequenceBelow(layer);
    }
}

bool IdeaNode::moveSignalsMayBeHeard() const
{
    // Emitting costs as much as asking Qt once: an arrangement moves
    // thousands of ideas nothing listens to one by one.
    static const QMetaMethod rect = QMetaMethod::fromSignal(&IdeaNode::rectChanged);
    static const int rectIndex = rect.methodIndex();
    static const int movedToIndex = QMetaMethod::fromSignal(&IdeaNode::movedTo).methodIndex();
    static const int movedByIndex = QMetaMethod::fromSignal(&IdeaNode::movedBy).methodIndex();
    if (signalBitSet(rectIndex) || signalBitSet(movedToIndex) || signalBitSet(movedByIndex))
        return true;
    // A receiver of every signal leaves no bit, but it makes each signal
    // count as connected.
    return isSignalConnected(rect);
}

bool IdeaNode::placeDetailsMayBeHeard() const
{
    if (m_placeBlindReceivers == 0)
        return true;
    static const int rectIndex = QMetaMethod::fromSignal(&IdeaNode::rectChanged).methodIndex();
    static const int movedByIndex = QMetaMethod::fromSignal(&IdeaNode::movedBy).methodIndex();
    return signalBitSet(rectIndex) || signalBitSet(movedByIndex);
}

void IdeaNode::removePlaceBlindReceiver()
{
    if (m_placeBlindReceivers > 0)
        --m_placeBlindReceivers;
}

void IdeaNode::updateNeighbourSequenceAfterMoves(const QList<IdeaNode*>& moved, int layer)
{
    renumberAfterMoves(moved, nullptr, layer);
}

void IdeaNode::updateNeighbourSequenceAfterMoves(const QList<IdeaNode*>& moved, const QList<IdeaNode*>& written,
                                                 int layer)
{
    renumberAfterMoves(moved, &written, layer);
}

namespace {

void renumberAfterMoves(const QList<IdeaNode*>& moved, const QList<IdeaNode*>* written, int layer)
{
    // A moved idea changes the keys of its siblings and of the links below
    // it: its parent's subtree holds them all, a central idea's the tree.
    struct Root
    {
        IdeaNode* idea;
        int depth;
    };
    const auto climb = [layer](const IdeaNode* idea, const auto& visit) {
        QSet<const IdeaNode*> met;
        for (const IdeaNode* current = idea; current && !met.contains(current);
             current = current->isCentral(layer) ? nullptr : current->constParentIdea(layer)) {
            met.insert(current);
            if (visit(current))
                return;
        }
    };
    QList<Root> roots;
    QSet<const IdeaNode*> listed;
    // A moved idea without a parent took its whole tree along.
    bool wholeTreeMoved = false;
    for (IdeaNode* idea : moved) {
        if (!idea)
            continue;
        IdeaNode* parent = idea->isCentral(layer) ? nullptr : idea->parentIdea(layer);
        IdeaNode* root = parent ? parent : idea;
        wholeTreeMoved = wholeTreeMoved || !parent;
        if (listed.contains(root))
            continue;
        listed.insert(root);
        int depth = 0;
        climb(root, [&depth](const IdeaNode*) {
            ++depth;
            return false;
        });
        roots.append({ root, depth });
    }
    // Outermost first: a parent's order is settled before the subtrees
    // below it are renumbered, as the walk from the central idea does.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.depth < b.depth; });
    // Image and table numbers run through a whole tree in walk order: with
    // them every idea below a root is walked.
    std::optional<RenumberAroundWrittenIdeas> around;
    if (written && !wholeTreeMoved && !roots.isEmpty() && !documentHoldsNumberedIdeas(roots.first().idea))
        around.emplace(*written, layer);
    QSet<const IdeaNode*> done;
    for (const Root& root : std::as_const(roots)) {
        bool inside = false;
        climb(root.idea, [&done, &inside](const IdeaNode* current) {
            inside = done.contains(current);
            return inside;
        });
        if (inside)
            continue;
        const QPointer<IdeaNode> idea = root.idea;
        root.idea->updateNeighbourSequenceBelow(layer);
        if (idea)
            done.insert(idea);
    }
}

} // namespace

} // namespace Orbel::Document
