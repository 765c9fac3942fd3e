// IdeaNode: the star layout, and the box nodes that the star and the
// circular chains share for child subtrees of another layout.
#include "model/idea/ideanode.h"
#include "model/idea/layoutangles.h"

#include "core/global/enums.h"
#include "core/uiutil/radiallayoutnode.h"
#include "core/uiutil/treeplacement.h"
#include "model/idea/layouttreebuilding.h"

#include <QList>
#include <QRectF>
#include <QSet>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace Orbel::Document {

namespace {

using UIUtil::RadialLayoutNode;
using UIUtil::Vec2D;

using LayoutAngles::Pi;
using LayoutAngles::TwoPi;

// One idea still to be placed in the star tree: either a child of the same
// layout, whose own children follow, or a child boxed with its subtree.
struct PendingStarIdea
{
    IdeaNode* idea = nullptr;
    RadialLayoutNode* parentNode = nullptr;
    LayoutExtents titles;
    bool box = false;
    double angle = 0.0;
};

} // namespace

RadialLayoutNode* IdeaNode::addRadialBoxNode(int layer, IdeaNode* child, RadialLayoutNode* parentNode,
                                             bool skipCollapsed, double angle)
{
    if (!child)
        return nullptr;
    const Vec2D d = child->directionFromParent(layer, false);
    const double t = std::atan2(d.x, -d.y);
    // A list or chain child keeps its own frame: its line is not turned.
    const bool lineChild = Global::Enums::isListOrChainLayout(child->subtreeLayout(layer));
    LayoutBoxTurn turn;
    turn.arrangeAngle = -t;
    turn.positionTurn = lineChild ? 0.0 : t;
    turn.centreTurn = lineChild ? 0.0 : t + angle;
    turn.turnChild = false;
    turn.storedRects = true;
    const LayoutBox box = arrangeLayoutBox(child, layer, skipCollapsed, turn);

    const Vec2D offset = lineChild ? turned(box.offset, angle) : box.offset;
    // The box measured in the frame of the ring.
    const double a = angle - t;
    const double w = box.rect.width();
    const double h = box.rect.height();
    const double depth = std::abs(h * std::cos(a)) + std::abs(w * std::sin(a));
    const double breadth = std::abs(h * std::sin(a)) + std::abs(w * std::cos(a));
    return UIUtil::addChild(parentNode, child->id(), child, 0, 0, breadth, depth, offset);
}

RadialLayoutNode* IdeaNode::buildStarTree(int layer, IdeaNode* idea, RadialLayoutNode* parentNode, bool skipCollapsed,
                                          double angle)
{
    if (!idea)
        return nullptr;
    RadialLayoutNode* result = nullptr;
    // Depth-first with a stack of its own, so that a very deep tree from a
    // file cannot exhaust the call stack; the children are taken in the
    // order a recursion would take them.
    std::vector<PendingStarIdea> pending;
    PendingStarIdea first;
    first.idea = idea;
    first.parentNode = parentNode;
    first.angle = angle;
    if (parentNode && idea->parentIdea(layer))
        first.titles = largestChildTitleExtents(layoutChildren(idea->parentIdea(layer), layer, skipCollapsed), layer);
    pending.push_back(first);
    // Each idea once, even in a damaged tree whose links go round.
    QSet<const IdeaNode*> visited{ idea };
    while (!pending.empty()) {
        const PendingStarIdea item = pending.back();
        pending.pop_back();
        RadialLayoutNode* under = item.parentNode;
        if (under && needsSpacer(item.titles))
            under = addSpacerNode(under, item.titles);
        if (item.box) {
            addRadialBoxNode(layer, item.idea, under, skipCollapsed, item.angle);
            continue;
        }
        const LayoutExtents extents = ideaLayoutExtents(item.idea, layer, false);
        RadialLayoutNode* node = UIUtil::addChild(under, item.idea->id(), item.idea, 0, 0, extents.across,
                                                  extents.along);
        if (!result)
            result = node;

        QList<IdeaNode*> children = layoutChildren(item.idea, layer, skipCollapsed);
        children.removeIf([&visited](const IdeaNode* child) { return visited.contains(child); });
        for (const IdeaNode* child : children)
            visited.insert(child);
        const LayoutExtents titles = largestChildTitleExtents(children, layer);
        const int layout = item.idea->subtreeLayout(layer);
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            PendingStarIdea next;
            next.idea = *it;
            next.parentNode = node;
            next.titles = titles;
            next.box = (*it)->subtreeLayout(layer) != layout;
            // The star's deeper levels are built in the star's own frame;
            // only the boxes of this level see the angle.
            next.angle = next.box ? item.angle : 0.0;
            pending.push_back(next);
        }
    }
    return result;
}

void IdeaNode::arrangeStar(int layer, bool skipCollapsed, double angle)
{
    const std::unique_ptr<RadialLayoutNode> root(buildStarTree(layer, this, nullptr, skipCollapsed, angle));
    const LayoutGaps gaps = layoutGaps(this, layer, LayoutGaps{ 20.0, 100.0 });
    const double arc = isCentral(layer) ? TwoPi : TwoPi / 3.0;
    UIUtil::layoutRadialTree(root.get(), gaps.sibling, gaps.level, arc);
    applyStarLayout(layer, root.get(), orientation(layer) == Global::Enums::Clockwise, position(layer));
}

void IdeaNode::applyStarLayout(int layer, RadialLayoutNode* node, bool clockwise, const Vec2D& origin)
{
    if (!node || !parentNode())
        return;
    // Each idea's place, parents before children; the places depend on the
    // engine's results alone.
    std::vector<std::pair<IdeaNode*, Vec2D>> targets;
    std::vector<RadialLayoutNode*> pending{ node };
    while (!pending.empty()) {
        RadialLayoutNode* current = pending.back();
        pending.pop_back();
        if (auto* idea = qobject_cast<IdeaNode*>(current->item)) {
            const double a = clockwise ? current->angle : TwoPi - current->angle;
            const double r = current->radius;
            Vec2D offset = current->offset;
            if (!Global::Enums::isListOrChainLayout(idea->subtreeLayout(layer)))
                offset.rotate(a - Pi);
            const Vec2D target(origin.x + std::sin(a) * r - offset.x, origin.y - std::cos(a) * r - offset.y);
            targets.emplace_back(idea, target);
        }
        for (auto it = current->children.crbegin(); it != current->children.crend(); ++it)
            pending.push_back(*it);
    }
    // Each idea moves with its subtree, so that ideas without a place of
    // their own follow; subtrees placed idea by idea later need not.
    const CarryPassesOver passing(this, layer, [&targets] {
        QSet<const IdeaNode*> placed;
        for (const auto& [idea, target] : targets) {
            if (isFiniteVector(target))
                placed.insert(idea);
        }
        return placed;
    });
    for (const auto& [idea, target] : targets)
        idea->moveLayoutPosition(layer, target, true);
}

} // namespace Orbel::Document
