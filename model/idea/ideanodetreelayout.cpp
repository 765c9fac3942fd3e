// IdeaNode: the tree layouts (TopDown, BottomUp, LeftToRight, RightToLeft)
// and the layout tree they build, whose pieces the other families share
// (layouttreebuilding.h).
#include "model/idea/ideanode.h"

#include "core/global/enums.h"
#include "core/uiutil/treelayoutnode.h"
#include "core/uiutil/treeplacement.h"
#include "model/idea/cleanclimbs.h"
#include "model/idea/ideaslots.h"
#include "model/idea/layoutangles.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Orbel::Document {

namespace {

using LayoutAngles::HalfPi;
using LayoutAngles::Pi;

// The turn that brings a subtree grown by this layout into the frame of a
// top-down tree.
double treeLayoutTurn(int layout, double angle)
{
    using namespace Global::Enums;
    switch (layout) {
    case BottomUp:
        return Pi - angle;
    case LeftToRight:
        return -angle - HalfPi;
    case RightToLeft:
        return HalfPi - angle;
    default:
        return -angle;
    }
}

// A child subtree of another layout, arranged on its own and turned into
// the tree's frame, as one box under the attach node.
void addTreeBoxNode(int layer, IdeaNode* child, UIUtil::TreeLayoutNode* attach, int parentLayout,
                    bool skipCollapsed, bool horizontal, double angle)
{
    const double turn = treeLayoutTurn(parentLayout, angle);
    LayoutBoxTurn boxTurn;
    boxTurn.arrangeAngle = -turn;
    // A list or chain keeps its own direction.
    boxTurn.positionTurn = Global::Enums::isListOrChainLayout(child->subtreeLayout(layer)) ? angle : turn + angle;
    boxTurn.centreTurn = boxTurn.positionTurn;
    const LayoutBox box = arrangeLayoutBox(child, layer, skipCollapsed, boxTurn);
    double breadth = box.rect.width();
    double extent = box.rect.height();
    if (horizontal)
        std::swap(breadth, extent);
    UIUtil::addChild(attach, child->id(), QString(), child, 0, 0, breadth, extent, box.offset);
}

// The engine's result of the node in canvas coordinates relative to the
// root, for the layout's direction of growth.
UIUtil::Vec2D mappedResult(const UIUtil::TreeLayoutNode* node, int layout, bool clockwise)
{
    using namespace Global::Enums;
    const double x = clockwise ? node->prelim : -node->prelim;
    const double y = node->levelPos;
    switch (layout) {
    case BottomUp:
        return UIUtil::Vec2D(x, -y);
    case LeftToRight:
        return UIUtil::Vec2D(y, x);
    case RightToLeft:
        return UIUtil::Vec2D(-y, x);
    default:
        return UIUtil::Vec2D(x, y);
    }
}

// What arrangeTree's buildLayoutTree found that applyTreeLayout asks again:
// the up-links of the ideas it put in the tree below the root, found while
// the tree was not renumbered (runs). Each arrangeTree holds its own; a
// nested one (a child subtree of another layout) holds the innermost.
struct BuiltTree
{
    quint64 runs = 0;
    std::vector<const LinkNode*> upLinks;
    // Whether one of those up-links comes from a star or circular chain
    // parent (its fromIdeaSubtreeLayout).
    bool turns = false;
};
BuiltTree* builtTree = nullptr;
// For the applyTreeLayout that arrangeTree runs: what the tree's building
// found of the placed ideas below the root, when it is known to be current.
const BuiltTree* placedTree = nullptr;

// Whether a subtree below a parent of that layout follows it by a turn.
bool turnsBelow(int parentLayout)
{
    return parentLayout == Global::Enums::Star || Global::Enums::isCircularLayout(parentLayout);
}

class BuiltTreeScope
{
public:
    BuiltTreeScope()
        : m_previous(builtTree)
    {
        m_tree.runs = neighbourSequenceRuns();
        builtTree = &m_tree;
    }
    ~BuiltTreeScope() { builtTree = m_previous; }
    BuiltTreeScope(const BuiltTreeScope&) = delete;
    BuiltTreeScope& operator=(const BuiltTreeScope&) = delete;
    // What was found, while nothing renumbered the tree since the scope
    // began.
    const BuiltTree* tree() const { return m_tree.runs == neighbourSequenceRuns() ? &m_tree : nullptr; }

private:
    BuiltTree m_tree;
    BuiltTree* m_previous;
};

} // namespace

UIUtil::TreeLayoutNode* IdeaNode::buildLayoutTree(int layer, IdeaNode* idea, UIUtil::TreeLayoutNode* parentNode,
                                                  bool skipCollapsed, bool horizontal, double angle)
{
    if (!idea)
        return nullptr;
    const LayoutExtents extents = ideaLayoutExtents(idea, layer, false);
    UIUtil::TreeLayoutNode* node = nullptr;
    if (!parentNode) {
        // A non-central root of a horizontal layout is measured in the
        // frame of its parent's vertical growth.
        const bool exchanged = horizontal && !idea->isCentral(layer);
        node = new UIUtil::TreeLayoutNode(idea->id(), QString(), idea, 0, 0,
                                          exchanged ? extents.along : extents.across,
                                          exchanged ? extents.across : extents.along);
    } else {
        IdeaNode* parent = idea->parentIdea(layer);
        const LayoutExtents titles =
            largestChildTitleExtents(parent ? layoutChildren(parent, layer, skipCollapsed) : QList<IdeaNode*>(), layer);
        UIUtil::TreeLayoutNode* attach = needsSpacer(titles) ? addSpacerNode(parentNode, titles) : parentNode;
        node = UIUtil::addChild(attach, idea->id(), QString(), idea, 0, 0, extents.across, extents.along);
    }

    // Level by level without recursion, so that a deep tree read from a
    // file cannot exhaust the stack; each idea is visited once even in a
    // damaged tree whose links go round.
    struct Pending
    {
        IdeaNode* idea;
        UIUtil::TreeLayoutNode* node;
    };
    // Only the arrangement's own tree is noted for its placement.
    BuiltTree* built = !parentNode ? builtTree : nullptr;
    builtTree = nullptr;
    std::vector<Pending> pending{ { idea, node } };
    const qsizetype expected = std::max<qsizetype>(256, !parentNode ? arrangedWalkSize(idea, layer) : 0);
    IdeaSlots visited(expected);
    visited.slotOf(idea);
    // The parents' climbs, found top down (forgotten if a nested
    // arrangement renumbers the tree).
    CleanClimbs climbs(layer, 256);
    // Each child's up-link, found once for the sort, the titles and the
    // extents.
    std::vector<const LinkNode*> ups;
    // Each idea's children in turn, in one list that keeps its room.
    QList<IdeaNode*> children;
    // The children placed by this tree's layout, for the pending stack.
    std::vector<Pending> recursed;
    // The arrangement's walk visits the ideas of a plain tree in this
    // order: while the two agree, an idea the walk saw to be lone has no
    // children to look for. The first idea out of step ends that.
    std::optional<ArrangedLoneIdeas> lone = !parentNode ? arrangedLoneIdeas(idea, layer) : std::nullopt;
    const quint64 loneUnder = neighbourSequenceRuns();
    qsizetype loneAt = 0;
    while (!pending.empty()) {
        const Pending current = pending.back();
        pending.pop_back();
        if (lone) {
            if (loneAt < lone->walk.size() && lone->walk.at(loneAt) == current.idea
                && neighbourSequenceRuns() == loneUnder) {
                if (lone->lone[std::size_t(loneAt++)])
                    continue;
            } else {
                lone.reset();
            }
        }
        bool upsFromIdea = false;
        layoutChildren(current.idea, layer, skipCollapsed, climbs, children, ups, &upsFromIdea);
        // Each child is noted as met as it is looked at: one met before
        // this idea is left out, one listed twice under it is kept twice.
        const int metBefore = visited.count();
        qsizetype kept = 0;
        for (qsizetype i = 0; i < children.size(); ++i) {
            if (visited.slotOf(children.at(i)) < metBefore)
                continue;
            children[kept] = children.at(i);
            ups[std::size_t(kept)] = ups[std::size_t(i)];
            ++kept;
        }
        if (kept < children.size()) {
            children.resize(kept);
            ups.resize(std::size_t(kept));
        }
        if (children.isEmpty())
            continue;
        const LayoutExtents titles = largestChildTitleExtents(children, ups, layer);
        // A child of another layout is arranged on its own, which may
        // renumber the tree: the up-links are found again after that.
        const quint64 upsFoundUnder = neighbourSequenceRuns();
        const int layout = current.idea->subtreeLayout(layer);
        recursed.clear();
        // One node (or spacer) per child below the current node.
        current.node->children.reserve(current.node->children.size() + std::size_t(children.size()));
        for (qsizetype i = 0; i < children.size(); ++i) {
            IdeaNode* child = children.at(i);
            if (built) {
                const LinkNode* up = ups[std::size_t(i)];
                built->upLinks.push_back(up);
                // An up-link known to come from the current idea has its
                // layout on the link's layer.
                const int parentLayout = !up              ? -1
                                         : upsFromIdea ? current.idea->subtreeLayout(up->linkLayer())
                                                       : up->fromIdeaSubtreeLayout();
                built->turns = built->turns || turnsBelow(parentLayout);
            }
            UIUtil::TreeLayoutNode* attach = needsSpacer(titles) ? addSpacerNode(current.node, titles) : current.node;
            if (child->subtreeLayout(layer) == layout) {
                const LinkNode* up =
                    neighbourSequenceRuns() == upsFoundUnder ? ups[std::size_t(i)] : treeUpLink(child, layer);
                const LayoutExtents childExtents = ideaLayoutExtents(child, up, layer, false);
                recursed.push_back({ child, UIUtil::addChild(attach, child->id(), QString(), child, 0, 0,
                                                             childExtents.across, childExtents.along) });
            } else {
                addTreeBoxNode(layer, child, attach, layout, skipCollapsed, horizontal, angle);
            }
        }
        pending.insert(pending.end(), recursed.rbegin(), recursed.rend());
    }
    return node;
}

void IdeaNode::arrangeTree(int layer, int layout, bool skipCollapsed, double angle)
{
    using namespace Global::Enums;
    const bool horizontal = layout == LeftToRight || layout == RightToLeft;
    const BuiltTreeScope built;
    const std::unique_ptr<UIUtil::TreeLayoutNode> root(
        buildLayoutTree(layer, this, nullptr, skipCollapsed, horizontal, angle));
    const LayoutGaps gaps = layoutGaps(this, layer, LayoutGaps{ 50.0, 100.0 });
    UIUtil::layoutTree(root.get(), gaps.sibling, gaps.level);
    builtTree = nullptr;
    placedTree = built.tree();
    applyTreeLayout(layer, root.get(), layout, orientation(layer) == Clockwise, position(layer));
    placedTree = nullptr;
}

void IdeaNode::applyTreeLayout(int layer, UIUtil::TreeLayoutNode* node, int layout, bool clockwise,
                               const UIUtil::Vec2D& origin)
{
    if (!node || !parentNode())
        return;
    // The ideas that have a node, parents before children, each with the
    // target of that node.
    const qsizetype expected = std::max<qsizetype>(256, arrangedWalkSize(this, layer));
    std::vector<IdeaNode*> placed;
    placed.reserve(std::size_t(expected));
    std::vector<UIUtil::Vec2D> nodeTargets;
    nodeTargets.reserve(std::size_t(expected));
    std::vector<UIUtil::TreeLayoutNode*> walk;
    walk.reserve(256);
    walk.push_back(node);
    // Whether every target is a number.
    bool finiteTargets = true;
    while (!walk.empty()) {
        UIUtil::TreeLayoutNode* current = walk.back();
        walk.pop_back();
        // The tree's items are its ideas; a spacer has none.
        if (current->item) {
            auto* idea = static_cast<IdeaNode*>(current->item);
            const UIUtil::Vec2D mapped = mappedResult(current, layout, clockwise);
            placed.push_back(idea);
            const UIUtil::Vec2D& target = nodeTargets.emplace_back(origin.x + mapped.x - current->offset.x,
                                                                   origin.y + mapped.y - current->offset.y);
            finiteTargets = finiteTargets && std::isfinite(target.x) && std::isfinite(target.y);
        }
        const std::vector<UIUtil::TreeLayoutNode*>& below = current->children;
        for (auto it = below.rbegin(); it != below.rend(); ++it)
            walk.push_back(*it);
    }
    // The targets by the ideas' slots (an idea met twice keeps its last
    // target), made where the placement needs them.
    std::optional<IdeaSlots> ideaSlots;
    std::vector<UIUtil::Vec2D> targets;
    const auto slotTargets = [&] {
        ideaSlots.emplace(expected);
        targets.reserve(placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            bool made = false;
            const int slot = ideaSlots->slotOf(placed[i], &made);
            if (made)
                targets.push_back(nodeTargets[i]);
            else
                targets[std::size_t(slot)] = nodeTargets[i];
        }
    };

    // Every idea is moved with its subtree, so that ideas without a node of
    // their own (boxed subtrees, collapsed ideas) follow their nearest
    // placed ancestor. Under a star or circular parent that follow is a turn
    // and is done literally.
    const auto turnsAbout = [](const LinkNode* up) { return turnsBelow(up ? up->fromIdeaSubtreeLayout() : -1); };
    bool translates = true;
    if (const BuiltTree* known = std::exchange(placedTree, nullptr);
        known && known->upLinks.size() + 1 == placed.size() && placed.front() == this) {
        // The tree built for this arrangement holds the root first and every
        // other idea once, each with the up-link found for it and whether
        // that link turns what follows it.
        translates = !known->turns;
    } else {
        for (const IdeaNode* idea : placed) {
            if (idea == this)
                continue;
            if (turnsAbout(treeUpLink(idea, layer))) {
                translates = false;
                break;
            }
        }
    }
    if (!translates) {
        slotTargets();
        for (IdeaNode* idea : placed)
            idea->moveLayoutPosition(layer, targets[std::size_t(ideaSlots->find(idea))], true);
        return;
    }
    // A translated follower ends shifted by the whole move of its nearest
    // placed ancestor: one pass instead of one subtree walk per idea. The
    // shifts are kept by slot; an idea's shift is known once the pass has
    // reached it.
    QList<IdeaNode*> parents;
    const QList<IdeaNode*> subtree = arrangedSubtreeInWalkOrder(this, layer, &parents);
    // Every idea of the walk has a node, in the walk's order, and a target
    // that is a number: no idea follows another, each goes to its target
    // (the last one given, where an idea is met twice), as
    // moveLayoutPosition without the subtree puts it.
    if (finiteTargets && placed.size() == std::size_t(subtree.size())
        && std::equal(placed.cbegin(), placed.cend(), subtree.cbegin())) {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            UIUtil::Vec2D& at = placed[i]->m_layoutPosition;
            const UIUtil::Vec2D& target = nodeTargets[i];
            // An equal place is left as it is (a zero keeps its sign).
            if (target.x != at.x || target.y != at.y)
                at = target;
        }
        return;
    }
    slotTargets();
    // Slots below this one hold a target.
    const int targeted = ideaSlots->count();
    std::vector<UIUtil::Vec2D> shifts(static_cast<std::size_t>(targeted));
    std::vector<char> shifted(static_cast<std::size_t>(targeted), 0);
    shifts.reserve(std::size_t(subtree.size()));
    shifted.reserve(std::size_t(subtree.size()));
    // found: the idea's slot when it has one, else -1.
    const auto setShift = [&](const IdeaNode* idea, int found, const UIUtil::Vec2D& shift) {
        const std::size_t slot = std::size_t(found >= 0 ? found : ideaSlots->slotOf(idea));
        if (slot == shifts.size()) {
            shifts.push_back(shift);
            shifted.push_back(1);
            return;
        }
        shifts[slot] = shift;
        shifted[slot] = 1;
    };
    for (qsizetype i = 0; i < subtree.size(); ++i) {
        IdeaNode* idea = subtree.at(i);
        const IdeaNode* parent = idea == this ? nullptr : parents.at(i);
        const int parentSlot = ideaSlots->find(parent);
        const UIUtil::Vec2D inherited =
            parentSlot >= 0 && shifted[std::size_t(parentSlot)] ? shifts[std::size_t(parentSlot)] : UIUtil::Vec2D();
        const int slot = ideaSlots->find(idea);
        if (slot >= 0 && slot < targeted && isFiniteVector(targets[std::size_t(slot)])) {
            const UIUtil::Vec2D target = targets[std::size_t(slot)];
            const UIUtil::Vec2D start = idea->m_layoutPosition;
            UIUtil::Vec2D shift(target.x - start.x, target.y - start.y);
            if (!isFiniteVector(shift))
                shift = inherited;
            idea->moveLayoutPosition(layer, target, false);
            setShift(idea, slot, shift);
            continue;
        }
        if (inherited.x != 0.0 || inherited.y != 0.0) {
            const UIUtil::Vec2D at = idea->m_layoutPosition;
            idea->moveLayoutPosition(layer, UIUtil::Vec2D(at.x + inherited.x, at.y + inherited.y), false);
        }
        setShift(idea, slot, inherited);
    }
}

} // namespace Orbel::Document
