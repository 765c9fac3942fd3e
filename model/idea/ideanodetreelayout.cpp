// IdeaNode: the tree layouts (TopDown, BottomUp, LeftToRight, RightToLeft)
// and the layout tree they build, whose pieces the other families share
// (layouttreebuilding.h).
#include "model/idea/ideanode.h"

#include "core/global/enums.h"
#include "core/uiutil/treelayoutnode.h"
#include "core/uiutil/treeplacement.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

namespace Orbel::Document {

namespace {

constexpr double Pi = 3.1415926535;
constexpr double HalfPi = 1.57079632675;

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
    std::vector<Pending> pending{ { idea, node } };
    QSet<const IdeaNode*> visited{ idea };
    while (!pending.empty()) {
        const Pending current = pending.back();
        pending.pop_back();
        QList<IdeaNode*> children = layoutChildren(current.idea, layer, skipCollapsed);
        children.removeIf([&visited](const IdeaNode* child) { return visited.contains(child); });
        if (children.isEmpty())
            continue;
        const LayoutExtents titles = largestChildTitleExtents(children, layer);
        const int layout = current.idea->subtreeLayout(layer);
        std::vector<Pending> recursed;
        for (IdeaNode* child : children) {
            visited.insert(child);
            UIUtil::TreeLayoutNode* attach = needsSpacer(titles) ? addSpacerNode(current.node, titles) : current.node;
            if (child->subtreeLayout(layer) == layout) {
                const LayoutExtents childExtents = ideaLayoutExtents(child, layer, false);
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
    const std::unique_ptr<UIUtil::TreeLayoutNode> root(
        buildLayoutTree(layer, this, nullptr, skipCollapsed, horizontal, angle));
    const LayoutGaps gaps = layoutGaps(this, layer, LayoutGaps{ 50.0, 100.0 });
    UIUtil::layoutTree(root.get(), gaps.sibling, gaps.level);
    applyTreeLayout(layer, root.get(), layout, orientation(layer) == Clockwise, position(layer));
}

void IdeaNode::applyTreeLayout(int layer, UIUtil::TreeLayoutNode* node, int layout, bool clockwise,
                               const UIUtil::Vec2D& origin)
{
    if (!node || !parentNode())
        return;
    // The targets of the ideas that have a node, parents before children.
    QList<IdeaNode*> placed;
    QHash<const IdeaNode*, UIUtil::Vec2D> targets;
    std::vector<UIUtil::TreeLayoutNode*> walk{ node };
    while (!walk.empty()) {
        UIUtil::TreeLayoutNode* current = walk.back();
        walk.pop_back();
        if (auto* idea = qobject_cast<IdeaNode*>(current->item)) {
            const UIUtil::Vec2D mapped = mappedResult(current, layout, clockwise);
            placed.append(idea);
            targets.insert(idea, UIUtil::Vec2D(origin.x + mapped.x - current->offset.x,
                                               origin.y + mapped.y - current->offset.y));
        }
        walk.insert(walk.end(), current->children.rbegin(), current->children.rend());
    }

    // Every idea is moved with its subtree, so that ideas without a node of
    // their own (boxed subtrees, collapsed ideas) follow their nearest
    // placed ancestor. Under a star or circular parent that follow is a turn
    // and is done literally.
    bool translates = true;
    for (const IdeaNode* idea : std::as_const(placed)) {
        if (idea == this)
            continue;
        const LinkNode* up = treeUpLink(idea, layer);
        const int parentLayout = up ? up->fromIdeaSubtreeLayout() : -1;
        if (parentLayout == Global::Enums::Star || Global::Enums::isCircularLayout(parentLayout)) {
            translates = false;
            break;
        }
    }
    if (!translates) {
        for (IdeaNode* idea : std::as_const(placed))
            idea->moveLayoutPosition(layer, targets.value(idea), true);
        return;
    }
    // A translated follower ends shifted by the whole move of its nearest
    // placed ancestor: one pass instead of one subtree walk per idea.
    QHash<const IdeaNode*, UIUtil::Vec2D> shifts;
    QList<IdeaNode*> parents;
    const QList<IdeaNode*> subtree = arrangedSubtreeInWalkOrder(this, layer, &parents);
    shifts.reserve(subtree.size());
    for (qsizetype i = 0; i < subtree.size(); ++i) {
        IdeaNode* idea = subtree.at(i);
        const IdeaNode* parent = idea == this ? nullptr : parents.at(i);
        const UIUtil::Vec2D inherited = parent ? shifts.value(parent) : UIUtil::Vec2D();
        const auto target = targets.constFind(idea);
        if (target != targets.constEnd() && isFiniteVector(*target)) {
            const UIUtil::Vec2D start = idea->m_layoutPosition;
            UIUtil::Vec2D shift(target->x - start.x, target->y - start.y);
            if (!isFiniteVector(shift))
                shift = inherited;
            idea->moveLayoutPosition(layer, *target, false);
            shifts.insert(idea, shift);
            continue;
        }
        if (inherited.x != 0.0 || inherited.y != 0.0) {
            const UIUtil::Vec2D at = idea->m_layoutPosition;
            idea->moveLayoutPosition(layer, UIUtil::Vec2D(at.x + inherited.x, at.y + inherited.y), false);
        }
        shifts.insert(idea, inherited);
    }
}

} // namespace Orbel::Document
