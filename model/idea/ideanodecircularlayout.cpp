// IdeaNode: the circular chains, clockwise and anticlockwise.
#include "model/idea/ideanode.h"
#include "model/idea/layoutangles.h"

#include "core/global/enums.h"
#include "core/uiutil/radiallayoutnode.h"
#include "core/uiutil/treeplacement.h"
#include "model/idea/circularchainarrays.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"
#include "model/node/placementchanges.h"

#include <QHash>
#include <QList>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Orbel::Document {

namespace {

using UIUtil::RadialLayoutNode;
using UIUtil::Vec2D;

using LayoutAngles::Pi;
using LayoutAngles::TwoPi;

// Whether no idea from m up to the child (both included) lines up its own
// children, so that m's rectangle belongs to the ring's extent.
bool outsideLineLayouts(int layer, const IdeaNode* m, const IdeaNode* child)
{
    const int childLevel = child->level(layer);
    for (const IdeaNode* walked = m; walked; walked = walked->constParentIdea(layer)) {
        if (Global::Enums::isListOrChainLayout(walked->subtreeLayout(layer)))
            return false;
        if (walked == child || walked->level(layer) <= childLevel)
            break;
    }
    return true;
}

} // namespace

RadialLayoutNode* IdeaNode::buildCircleTree(int layer, IdeaNode* idea, bool skipCollapsed, double angle)
{
    if (!idea)
        return nullptr;
    const LayoutExtents extents = ideaLayoutExtents(idea, layer, false);
    auto* root = new RadialLayoutNode(idea->id(), idea, 0, 0, extents.across, extents.along);
    // Under a circular chain every child without a centre sees the same
    // middle, the mean of its siblings' places: worked out once, not once
    // per child over all of them.
    const bool ring = Global::Enums::isCircularLayout(idea->subtreeLayout(layer));
    std::optional<Vec2D> ringMiddle;
    for (IdeaNode* child : layoutChildren(idea, layer, skipCollapsed)) {
        // A child added after the layout was chosen has no circle centre
        // yet: it points towards the middle its link sees.
        const Vec2D centre = child->circleCentre(layer);
        if (centre.x == 0.0 && centre.y == 0.0) {
            if (const LinkNode* upLink = child->upLink(layer)) {
                if (!ring || !ringMiddle)
                    ringMiddle = upLink->targetPoint(child);
                const Vec2D target = *ringMiddle;
                const Vec2D at = child->position(layer);
                const Vec2D towards(target.x - at.x, target.y - at.y);
                if (isFiniteVector(towards))
                    setArrangedCircleCentre(child, layer, towards);
            }
        }
        addRadialBoxNode(layer, child, root, skipCollapsed, angle);
    }
    return root;
}

void IdeaNode::arrangeCircularChain(int layer, int layout, bool skipCollapsed, double angle)
{
    // Circular chains nested in circular chains all the way down are worked
    // out over arrays and written to the ideas once.
    if (CircularChainArrays::enabled() && isStorableLayer(layer)) {
        CircularChainArrays arrays(this, layer, skipCollapsed);
        if (arrays.holds() && arrays.arrange(layout, angle)) {
            arrays.reportRefusals();
            for (qsizetype i = 0; i < arrays.count(); ++i) {
                IdeaNode* idea = arrays.idea(i);
                const CircularChainArrays::Place& place = arrays.place(i);
                if (place.stored) {
                    // The lists grow on an idea's first move, as a move grows them.
                    idea->ensureLayerCount(layer + 1);
                    IdeaLayerPosition& stored = idea->m_positions[layer];
                    stored.x = place.storedX;
                    stored.y = place.storedY;
                    notePlacementChange();
                }
                if (UIUtil::Vec2D* centre = idea->circleCentrePlace(layer)) {
                    centre->x = place.centreX;
                    centre->y = place.centreY;
                }
                idea->m_layoutPosition.x = place.x;
                idea->m_layoutPosition.y = place.y;
            }
            return;
        }
    }
    const std::unique_ptr<RadialLayoutNode> root(buildCircleTree(layer, this, skipCollapsed, angle));
    const LayoutGaps gaps = layoutGaps(this, layer, LayoutGaps{ 50.0, 100.0 });
    const double levelGap = gaps.level;
    UIUtil::layoutRadialTree(root.get(), gaps.sibling, levelGap, TwoPi);

    Vec2D origin = position(layer);
    const int childLevel = level(layer) + 1;
    QList<IdeaNode*> children;
    if (const std::optional<ArrangedSlice> walked = arrangedSubtreeSlice(this, layer)) {
        // The levels of the arrangement's walk, read once.
        for (qsizetype i = walked->begin; i < walked->end; ++i) {
            if ((*walked->levels)[std::size_t(i)] == childLevel)
                children.append(walked->walk->at(i));
        }
    } else {
        children = arrangedSubtreeInWalkOrder(this, layer);
        children.removeIf([layer, childLevel](const IdeaNode* idea) { return idea->level(layer) != childLevel; });
    }
    QPolygonF ring;
    for (const IdeaNode* child : children) {
        if (child)
            ring << QPointF(child->position(layer).x, child->position(layer).y);
    }
    bool inside = ring.containsPoint(QPointF(origin.x, origin.y), Qt::WindingFill);
    if (!children.isEmpty() && !inside && children.first()) {
        // Standing on the ring's own centre counts as inside too.
        if (const LinkNode* upLink = children.first()->upLink(layer))
            inside = origin.distanceTo(upLink->targetPoint(children.first())) < levelGap;
    }
    if (!inside)
        origin.y += titleShapeSize(layer, false).height() / 2 + levelGap;
    applyCircularChain(layer, root.get(), layout, origin, inside);
}

void IdeaNode::applyCircularChain(int layer, RadialLayoutNode* root, int layout, const Vec2D& origin, bool inside)
{
    if (!root || !Global::Enums::isCircularLayout(layout))
        return;
    const bool anticlockwise = layout == Global::Enums::CircularChainAntiClockwise;
    const bool single = root->children.size() == 1;
    auto angleOf = [&](const RadialLayoutNode* node) {
        const double a = single ? Pi : node->angle;
        return anticlockwise ? TwoPi - a : a;
    };
    // Where each child idea stands from the centre before the ring is made
    // round: its box centre less the offset from the idea to the box.
    auto ideaVector = [&](const RadialLayoutNode* node) {
        const double a = angleOf(node);
        Vec2D offset = node->offset;
        const auto* idea = qobject_cast<const IdeaNode*>(node->item);
        if (!idea || !Global::Enums::isListOrChainLayout(idea->subtreeLayout(layer)))
            offset.rotate(a - Pi);
        return Vec2D(std::sin(a) * node->radius - offset.x, -std::cos(a) * node->radius - offset.y);
    };

    // Every child idea goes on one circle, as far out as the farthest.
    double radius = 0.0;
    for (const RadialLayoutNode* node : root->children) {
        const double length = ideaVector(node).length();
        if (std::isfinite(length))
            radius = std::max(radius, length);
    }

    Vec2D centre = origin;
    QList<IdeaNode*> moved;
    // Subtrees that are slices of the arrangement's walk, moved in place.
    std::vector<std::pair<qsizetype, qsizetype>> movedSlices;
    const QList<IdeaNode*>* movedWalk = nullptr;
    QRectF bounds;
    // Whether each idea of a child's slice counts in the bounds, one buffer
    // for every child.
    enum class Counts : unsigned char { No, Yes };
    std::vector<Counts> counted;
    int passed = 0;
    for (const RadialLayoutNode* node : root->children) {
        auto* child = qobject_cast<IdeaNode*>(node->item);
        if (!child)
            continue;
        Vec2D v = ideaVector(node);
        const double length = v.length();
        if (length > 0.0 && std::isfinite(length))
            v.scale(radius / length);
        if (passed++ == 0) {
            if (const LinkNode* upLink = child->upLink(layer)) {
                const Vec2D target = upLink->targetPoint(child);
                if (isFiniteVector(target))
                    centre = target;
            }
        }
        if (isFiniteVector(v))
            setArrangedCircleCentre(child, layer, Vec2D(-v.x, -v.y));
        child->moveLayoutPosition(layer, Vec2D(centre.x + v.x, centre.y + v.y), true, centre);
        // The subtree comes parents first: each idea's answer extends its
        // parent's instead of walking up to the child again.
        const int childLevel = child->level(layer);
        if (const std::optional<ArrangedSlice> slice = arrangedSubtreeSlice(child, layer)) {
            // A slice of the arrangement's walk knows each idea's parent.
            const qsizetype count = slice->end - slice->begin;
            IdeaNode* const* members = slice->walk->constData() + slice->begin;
            const qsizetype* parentAt = slice->parentAt->data() + slice->begin;
            const char* linesUp = slice->linesUp->data() + slice->begin;
            const int* levels = slice->levels->data() + slice->begin;
            movedSlices.push_back({ slice->begin, slice->end });
            // The sizes found so far, read in place.
            const char* sized = slice->shapeSized->data();
            const QSizeF* sizes = slice->shapeSizes->data();
            // Not a character type: writing a flag leaves what the loop
            // holds in registers alone.
            counted.assign(std::size_t(count), Counts::Yes);
            const qsizetype sliceBegin = slice->begin;
            for (qsizetype k = 0; k < count; ++k) {
                bool counts = true;
                if (linesUp[k]) {
                    counts = false;
                } else if (k > 0 && levels[k] > childLevel) {
                    const qsizetype parent = parentAt[k] - sliceBegin;
                    counts = parent < 0 || counted[std::size_t(parent)] == Counts::Yes;
                }
                counted[std::size_t(k)] = counts ? Counts::Yes : Counts::No;
                if (k == 0 || counts) {
                    const IdeaNode* m = members[k];
                    const Vec2D& at = m->layoutPosition();
                    const qsizetype place = sliceBegin + k;
                    uniteInto(bounds, centredRect(at.x, at.y, sized[place] ? sizes[place] : slice->shapeSize(place)));
                }
            }
            movedWalk = slice->walk;
            continue;
        }
        const QList<IdeaNode*> members = arrangedSubtreeInWalkOrder(child, layer);
        QHash<const IdeaNode*, bool> outside;
        for (IdeaNode* m : members) {
            if (!m)
                continue;
            moved << m;
            bool counts = true;
            if (Global::Enums::isListOrChainLayout(m->subtreeLayout(layer))) {
                counts = false;
            } else if (m != child && m->level(layer) > childLevel) {
                const IdeaNode* parent = m->constParentIdea(layer);
                const auto known = outside.constFind(parent);
                counts = !parent || (known != outside.constEnd() ? *known : outsideLineLayouts(layer, parent, child));
            }
            outside.insert(m, counts);
            if (m == child || counts)
                bounds |= m->layoutRect(layer, false);
        }
    }

    // The ring lands on the idea, or hangs centred below it.
    const Vec2D shift = inside ? Vec2D(origin.x - centre.x, origin.y - centre.y)
                               : Vec2D(origin.x - bounds.center().x(),
                                       origin.y + bounds.height() / 2 - bounds.center().y());
    // Every move adds the same shift, so the order of the moves does not
    // matter.
    const auto shiftIdea = [&shift](IdeaNode* m) {
        const Vec2D& at = m->layoutPosition();
        placeLayoutPosition(m, at.x + shift.x, at.y + shift.y);
    };
    for (const auto& [begin, end] : movedSlices) {
        IdeaNode* const* ideas = movedWalk->constData();
        for (qsizetype i = begin; i < end; ++i)
            shiftIdea(ideas[i]);
    }
    for (IdeaNode* m : moved)
        shiftIdea(m);
}

} // namespace Orbel::Document
