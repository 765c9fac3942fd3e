// IdeaNode: the sideways and sandwich layouts, one tidy tree folded to
// both sides of the idea.
#include "model/idea/ideanode.h"
#include "model/idea/layoutangles.h"

#include "core/global/enums.h"
#include "core/uiutil/treelayoutnode.h"
#include "core/uiutil/treeplacement.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/treewalkcache.h"

#include <QList>
#include <QRectF>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Orbel::Document {

namespace {

using UIUtil::TreeLayoutNode;
using UIUtil::Vec2D;

using LayoutAngles::Pi;

struct PendingSidewaysIdea
{
    IdeaNode* idea = nullptr;
    TreeLayoutNode* parentNode = nullptr;
    LayoutExtents titles;
    bool box = false;
};

// The box node of a child subtree of another layout: arranged on its own,
// turned by the child's direction to its parent and the frame's angle.
void addSidewaysBoxNode(int layer, IdeaNode* child, TreeLayoutNode* parentNode, bool skipCollapsed, bool sideways,
                        double angle)
{
    const Vec2D d = child->directionFromParent(layer, true);
    const double t = std::atan2(d.x, -d.y);
    // A list or chain child keeps its line as it stands, only the frame's
    // angle turns it.
    const bool lineChild = Global::Enums::isListOrChainLayout(child->subtreeLayout(layer));
    LayoutBoxTurn turn;
    turn.arrangeAngle = -t;
    turn.positionTurn = lineChild ? angle : t + angle;
    turn.centreTurn = turn.positionTurn;
    const LayoutBox box = arrangeLayoutBox(child, layer, skipCollapsed, turn);
    const double breadth = sideways ? box.rect.height() : box.rect.width();
    const double depth = sideways ? box.rect.width() : box.rect.height();
    UIUtil::addChild(parentNode, child->id(), child->title(), child, 0, 0, breadth, depth, box.offset);
}

// Folds the row of the root's children, laid out as one tidy tree, into
// two halves on opposite sides of the root, each centred on it.
void foldHalves(TreeLayoutNode* root, bool sideways)
{
    if (sideways)
        root->transpose();
    const std::vector<TreeLayoutNode*>& children = root->children;
    if (children.size() < 2)
        return;
    // Sideways: y across, x the growth; sandwich: x across, y the growth.
    auto across = [sideways](const TreeLayoutNode* n) { return sideways ? n->levelPos : n->prelim; };
    double lo = across(children.front());
    double hi = lo;
    for (const TreeLayoutNode* child : children) {
        lo = std::min(lo, across(child));
        hi = std::max(hi, across(child));
    }
    const auto second = std::find_if(children.begin(), children.end(),
                                     [&](const TreeLayoutNode* n) { return across(n) > 0; });
    if (second == children.end())
        return;
    const auto k0 = std::size_t(second - children.begin());
    const double firstOfSecond = across(children[k0]);
    const double lastOfFirst = across(children[k0 > 0 ? k0 - 1 : 0]);
    for (std::size_t k = 0; k < children.size(); ++k) {
        TreeLayoutNode* child = children[k];
        if (sideways) {
            if (k >= k0) {
                // The second half grows to the left and runs upwards: it is
                // turned by half a turn as a whole. Only moving each child's
                // subtree along with its mirrored child would keep the inner
                // order but lets neighbouring subtrees of uneven shape run
                // into each other.
                child->mirrorX();
                child->mirrorY();
                child->shiftY((hi + firstOfSecond) / 2);
            } else {
                child->shiftY(-(lastOfFirst + lo) / 2);
            }
        } else if (k < k0) {
            // The first half grows upwards.
            child->mirrorY();
            child->shiftX(-(lastOfFirst + lo) / 2);
        } else {
            child->shiftX(-(hi + firstOfSecond) / 2);
        }
    }
}

} // namespace

TreeLayoutNode* IdeaNode::buildSidewaysTree(int layer, IdeaNode* idea, TreeLayoutNode* parentNode, bool skipCollapsed,
                                            bool sideways, double angle)
{
    if (!idea)
        return nullptr;
    TreeLayoutNode* result = nullptr;
    // Depth-first with a stack of its own, in the order a recursion takes.
    std::vector<PendingSidewaysIdea> pending;
    PendingSidewaysIdea first;
    first.idea = idea;
    first.parentNode = parentNode;
    if (parentNode && idea->parentIdea(layer))
        first.titles = largestChildTitleExtents(layoutChildren(idea->parentIdea(layer), layer, skipCollapsed), layer);
    pending.push_back(first);
    // Each idea once, even in a damaged tree whose links go round.
    QSet<const IdeaNode*> visited{ idea };
    while (!pending.empty()) {
        const PendingSidewaysIdea item = pending.back();
        pending.pop_back();
        TreeLayoutNode* under = item.parentNode;
        if (under && needsSpacer(item.titles))
            under = addSpacerNode(under, item.titles);
        if (item.box) {
            addSidewaysBoxNode(layer, item.idea, under, skipCollapsed, sideways, angle);
            continue;
        }
        const LayoutExtents extents = ideaLayoutExtents(item.idea, layer, false);
        double breadth = extents.across;
        double depth = extents.along;
        if (!under && (sideways || item.idea->isCentral(layer)))
            std::swap(breadth, depth);
        TreeLayoutNode* node =
            UIUtil::addChild(under, item.idea->id(), item.idea->title(), item.idea, 0, 0, breadth, depth);
        if (!result)
            result = node;

        QList<IdeaNode*> children = layoutChildren(item.idea, layer, skipCollapsed);
        children.removeIf([&visited](const IdeaNode* child) { return visited.contains(child); });
        for (const IdeaNode* child : children)
            visited.insert(child);
        const LayoutExtents titles = largestChildTitleExtents(children, layer);
        const int layout = item.idea->subtreeLayout(layer);
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            PendingSidewaysIdea next;
            next.idea = *it;
            next.parentNode = node;
            next.titles = titles;
            next.box = (*it)->subtreeLayout(layer) != layout;
            pending.push_back(next);
        }
    }
    return result;
}

void IdeaNode::arrangeSidewaysOrSandwich(int layer, int layout, bool skipCollapsed, double angle)
{
    const LayoutGaps gaps = layoutGaps(this, layer, LayoutGaps{ 50.0, 100.0 });
    const bool sideways = layout == Global::Enums::Sideways;
    const std::unique_ptr<TreeLayoutNode> root(buildSidewaysTree(layer, this, nullptr, skipCollapsed, sideways, angle));
    if (!root)
        return;
    UIUtil::layoutTree(root.get(), gaps.sibling, gaps.level);
    foldHalves(root.get(), sideways);
    applySidewaysLayout(layer, root.get(), layout, position(layer), orientation(layer) == Global::Enums::Clockwise,
                        angle);
}

void IdeaNode::applySidewaysLayout(int layer, TreeLayoutNode* node, int layout, const Vec2D& origin, bool clockwise,
                                   double angle)
{
    if (!node || !parentNode())
        return;
    // The ideas that get a place of their own (whichever way a boxed
    // subtree faces); subtrees placed idea by idea later are not carried
    // along with their ancestors' moves.
    const CarryPassesOver passing(this, layer, [node, clockwise, &origin] {
        QSet<const IdeaNode*> placed;
        std::vector<TreeLayoutNode*> nodes{ node };
        while (!nodes.empty()) {
            TreeLayoutNode* current = nodes.back();
            nodes.pop_back();
            nodes.insert(nodes.end(), current->children.cbegin(), current->children.cend());
            if (auto* idea = qobject_cast<IdeaNode*>(current->item)) {
                const Vec2D at(clockwise ? current->prelim : -current->prelim, current->levelPos);
                const Vec2D offset = current->offset;
                if (isFiniteVector(Vec2D(origin.x + at.x - offset.x, origin.y + at.y - offset.y))
                    && isFiniteVector(Vec2D(origin.x + at.x + offset.x, origin.y + at.y + offset.y)))
                    placed.insert(idea);
            }
        }
        return placed;
    });
    std::vector<TreeLayoutNode*> pending{ node };
    while (!pending.empty()) {
        TreeLayoutNode* current = pending.back();
        pending.pop_back();
        for (auto it = current->children.crbegin(); it != current->children.crend(); ++it)
            pending.push_back(*it);
        auto* idea = qobject_cast<IdeaNode*>(current->item);
        if (!idea)
            continue;
        const Vec2D placed(clockwise ? current->prelim : -current->prelim, current->levelPos);
        Vec2D offset = current->offset;
        const int own = idea->subtreeLayout(layer);
        if (idea->parentIdea(layer) && own != layout && !Global::Enums::isListOrChainLayout(own)) {
            // A boxed subtree that would face back towards the parent is
            // turned by half a turn about its root.
            Vec2D d = idea->directionFromParent(layer, true);
            d.rotate(angle);
            if (d.x * placed.x + d.y * placed.y > 0) {
                offset = Vec2D(-offset.x, -offset.y);
                const Vec2D pivot = idea->layoutPosition();
                for (IdeaNode* m : arrangedSubtreeInWalkOrder(idea, layer)) {
                    if (!m || m == idea)
                        continue;
                    const Vec2D centre = turned(m->circleCentre(layer), Pi);
                    if (isFiniteVector(centre))
                        setArrangedCircleCentre(m, layer, centre);
                    const Vec2D from = m->layoutPosition();
                    m->moveLayoutPosition(layer, Vec2D(2 * pivot.x - from.x, 2 * pivot.y - from.y), false);
                }
            }
        }
        idea->moveLayoutPosition(layer, Vec2D(origin.x + placed.x - offset.x, origin.y + placed.y - offset.y), true);
    }
}

} // namespace Orbel::Document
