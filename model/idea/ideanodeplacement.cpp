// IdeaNode: placing a new child where its parent's subtree layout expects it,
// and moving ideas to free spots of the canvas.
#include "model/idea/ideanode.h"

#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/idea/rowrenumberhold.h"
#include "model/idea/treewalkcache.h"
#include "model/node/canvasnode.h"
#include "model/node/ideanodeneighbouriterator.h"

#include <QList>
#include <QVector2D>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orbel::Document {

namespace {

// The side a list child stands off the line of its siblings.
enum ListSide
{
    ListSideNone,
    ListSideLeft,
    ListSideRight,
    ListSideAlternating,
};

// The full circle less a small gap at either end, so that the first and the
// last child of a ring do not meet.
constexpr double RingStart = 0.01;
constexpr double RingEnd = 6.273185307;
// A non-central star parent fills the side away from its own parent: 0.3 to
// 0.7 of the circle.
constexpr double HalfRingStart = 1.8849555921;
constexpr double HalfRingEnd = 4.3982297149;
// A turn small enough to keep a new child beside its sibling on a circle.
constexpr double NudgeAngle = 0.001;

UIUtil::Vec2D plus(const UIUtil::Vec2D& a, const UIUtil::Vec2D& b)
{
    return UIUtil::Vec2D(a.x + b.x, a.y + b.y);
}

UIUtil::Vec2D minus(const UIUtil::Vec2D& a, const UIUtil::Vec2D& b)
{
    return UIUtil::Vec2D(a.x - b.x, a.y - b.y);
}

UIUtil::Vec2D rotated(UIUtil::Vec2D vector, double angle)
{
    vector.rotate(angle);
    return vector;
}

UIUtil::Vec2D scaled(UIUtil::Vec2D vector, double factor)
{
    vector.scale(factor);
    return vector;
}

double upLinkAngle(const IdeaNode* idea, int layer)
{
    const LinkNode* up = idea->constUpLink(layer);
    return up ? up->angle() : 0.0;
}

// Only this idea moves, without signals and without a sequence update.
void moveQuietly(IdeaNode* idea, int layer, const UIUtil::Vec2D& point)
{
    idea->moveTo(layer, point, false, true, false);
}

// The idea moves with its subtree and announces the move.
void moveWithSubtree(IdeaNode* idea, int layer, const UIUtil::Vec2D& point)
{
    idea->moveTo(layer, point, true, false, false);
}

// The parent's child ideas in neighbour order.
QList<IdeaNode*> childIdeas(IdeaNode* parent, int layer)
{
    QList<IdeaNode*> children;
    for (IdeaNodeNeighbourIterator it = parent->childIdeaIterator(layer); !it.atEnd(); it.next()) {
        const LinkNode* link = it.currentLink();
        IdeaNode* child = link ? link->toIdea() : nullptr;
        if (child && child != parent)
            children << child;
    }
    return children;
}

// Renumbers the parent's children, so that a new child gets its number next
// to its sibling, and answers them in heading order.
QList<IdeaNode*> childrenInHeadingOrder(IdeaNode* parent, int layer)
{
    parent->updateNeighbourSequence(layer, false, false);
    return layoutChildren(parent, layer, false);
}

// One child of a row: its subtree radius and where along the row it sits.
struct RowEntry
{
    IdeaNode* idea = nullptr;
    double radius = 0.0;
    double along = 0.0;
};

// The children side by side, each as wide as its subtree, the row centred
// on zero.
void centreRow(QList<RowEntry>& row)
{
    double along = 0.0;
    for (RowEntry& entry : row) {
        entry.along = along + entry.radius;
        along += 2.0 * entry.radius;
    }
    for (RowEntry& entry : row)
        entry.along -= along / 2.0;
}

QList<RowEntry> rowOf(const QList<IdeaNode*>& children, int layer)
{
    QList<RowEntry> row;
    for (IdeaNode* child : children)
        row.append(RowEntry{ child, child->subtreeRadius(layer), 0.0 });
    return row;
}

double diameterSum(const QList<RowEntry>& row)
{
    double sum = 0.0;
    for (const RowEntry& entry : row)
        sum += 2.0 * entry.radius;
    return sum;
}

// The angle of each child on a ring from start to end, each child taking a
// share of the arc by its subtree's diameter; empty when the children
// measure nothing.
QList<double> ringAngles(const QList<RowEntry>& row, double start, double end)
{
    const double sum = diameterSum(row);
    QList<double> angles;
    if (sum == 0.0)
        return angles;
    double angle = start;
    for (const RowEntry& entry : row) {
        angles << angle;
        angle += 2.0 * entry.radius / sum * (end - start);
    }
    return angles;
}

bool holdsBoth(const QList<IdeaNode*>& children, const IdeaNode* child, const IdeaNode* sibling)
{
    return children.contains(child) && children.contains(sibling);
}

// The map's canvas among the idea's siblings.
CanvasNode* siblingCanvas(const IdeaNode* idea)
{
    return canvasNodeCast(idea->siblingByTitle(QStringLiteral("canvas"), Node::CanvasNodeType));
}

} // namespace

// Child placement -------------------------------------------------------

void IdeaNode::placeAfterLastSibling(int layer)
{
    if (isCentral(layer))
        return;
    LinkNode* up = upLink(layer);
    if (IdeaNode* parent = up ? up->fromIdea() : nullptr)
        parent->placeChildAfterLastSibling(this, layer);
}

void IdeaNode::placeChildAfterLastSibling(IdeaNode* child, int layer)
{
    if (!child)
        return;
    IdeaNode* last = nullptr;
    Util::HeadingId best;
    // Each sibling's number is this idea's and one more: climbed once, not
    // once per sibling.
    const HeadingNumberMemo climbedOnce;
    // Greater or equal: among equal numbers the last in neighbour order wins.
    for (IdeaNode* sibling : childIdeas(this, layer)) {
        if (sibling == child)
            continue;
        const Util::HeadingId number = sibling->headingId(layer);
        if (number >= best) {
            best = number;
            last = sibling;
        }
    }
    placeChild(child, last, layer);
}

void IdeaNode::placeChild(IdeaNode* child, IdeaNode* sibling, int layer)
{
    using namespace Global::Enums;
    if (!child)
        return;
    const int layout = subtreeLayout(layer);
    if (isListOrChainLayout(layout))
        child->makeLastItemOfParent(layer);

    if (!sibling) {
        UIUtil::Vec2D direction = directionFromParent(layer, true);
        if ((layout == Sideways || layout == Sandwich) && isCentral(layer))
            direction = UIUtil::Vec2D(direction.y, direction.x);
        direction.scale(-(child->shapeRadius(false) + shapeRadius(false)));
        moveWithSubtree(child, layer, plus(position(layer), direction));
        return;
    }

    switch (layout) {
    case TopDown:
        placeChildInTree(child, sibling, layer, false, false);
        break;
    case BottomUp:
        placeChildInTree(child, sibling, layer, false, true);
        break;
    case LeftToRight:
        placeChildInTree(child, sibling, layer, true, false);
        break;
    case RightToLeft:
        placeChildInTree(child, sibling, layer, true, true);
        break;
    case SimpleListLeft:
        placeChildInListOrChain(child, sibling, layer, ListSideLeft);
        break;
    case SimpleListRight:
        placeChildInListOrChain(child, sibling, layer, ListSideRight);
        break;
    case SimpleListAlternating:
        placeChildInListOrChain(child, sibling, layer, ListSideAlternating);
        break;
    case ChainLeft:
    case ChainRight:
    case ChainAlternating:
        placeChildInListOrChain(child, sibling, layer, ListSideNone);
        break;
    case CircularChainClockwise:
        placeChildInCircularChain(child, sibling, layer, true);
        break;
    case CircularChainAntiClockwise:
        placeChildInCircularChain(child, sibling, layer, false);
        break;
    case Sideways:
    case Sandwich: {
        // Under a grandparent of the same layout this idea is one branch of
        // it, whose children grow as a plain tree on the side it lies on.
        const IdeaNode* grandparent = constParentIdea(layer);
        if (!grandparent || grandparent->subtreeLayout(layer) != layout) {
            placeChildInSidewaysOrSandwich(child, sibling, layer, layout == Sideways);
            break;
        }
        const UIUtil::Vec2D offset = minus(position(layer), grandparent->position(layer));
        bool mirrored = false;
        if (constUpLink(layer)) {
            const double a = upLinkAngle(this, layer);
            mirrored = layout == Sideways ? std::sin(a) * offset.y + std::cos(a) * offset.x < 0
                                          : std::cos(a) * offset.y - std::sin(a) * offset.x < 0;
        }
        placeChildInTree(child, sibling, layer, layout == Sideways, mirrored);
        break;
    }
    default:
        placeChildInStar(child, sibling, layer);
        break;
    }
}

void IdeaNode::placeChildInTree(IdeaNode* child, IdeaNode* sibling, int layer, bool horizontal, bool mirrored)
{
    if (!child || !sibling)
        return;
    const double a = upLinkAngle(sibling, layer);
    moveQuietly(child, layer, plus(sibling->position(layer), rotated(horizontal ? UIUtil::Vec2D(0.0, 1.0)
                                                                                 : UIUtil::Vec2D(1.0, 0.0), a)));
    const QList<IdeaNode*> children = childrenInHeadingOrder(this, layer);
    if (!holdsBoth(children, child, sibling))
        return;

    QList<RowEntry> row = rowOf(children, layer);
    centreRow(row);
    const UIUtil::Vec2D origin = position(layer);
    const double ownRadius = shapeRadius(false);
    const HoldRowRenumbering renumberOnce(this, layer);
    for (const RowEntry& entry : std::as_const(row)) {
        const double depth = (entry.radius + ownRadius) * (mirrored ? -1.0 : 1.0);
        const UIUtil::Vec2D offset = horizontal ? UIUtil::Vec2D(depth, entry.along) : UIUtil::Vec2D(entry.along, depth);
        moveWithSubtree(entry.idea, layer, plus(origin, rotated(offset, a)));
    }
}

void IdeaNode::placeChildInListOrChain(IdeaNode* child, IdeaNode* sibling, int layer, int sideMode)
{
    if (!child || !sibling)
        return;
    const LinkNode* firstLink = firstDownLink(layer);
    IdeaNode* first = firstLink ? firstLink->toIdea() : nullptr;
    if (!first)
        return;
    UIUtil::Vec2D d = minus(sibling->position(layer), first->position(layer));
    if (d.length() == 0.0)
        d = UIUtil::Vec2D(0.0, -1.0);
    // Just beyond the sibling on the line from the first child through it.
    d.scale(1.1);
    moveQuietly(child, layer, plus(first->position(layer), d));
    const QList<IdeaNode*> children = childrenInHeadingOrder(this, layer);
    if (!holdsBoth(children, child, sibling))
        return;

    UIUtil::Vec2D u = d;
    u.normalize();
    const UIUtil::Vec2D left(u.y, -u.x);
    const UIUtil::Vec2D right(-u.y, u.x);
    const UIUtil::Vec2D origin = position(layer);
    double along = first->subtreeRadius(layer);
    const QList<RowEntry> row = rowOf(children, layer);
    for (int k = 0; k < row.size(); ++k) {
        const RowEntry& entry = row.at(k);
        along += entry.radius;
        const double alongHere = along;
        along += entry.radius;
        // The first and the last child stay on the line.
        const double side = entry.idea->isFirstChild(layer) || entry.idea->isLastChild(layer) ? 0.0 : entry.radius;
        UIUtil::Vec2D sideVector;
        switch (sideMode) {
        case ListSideLeft:
            sideVector = left;
            break;
        case ListSideRight:
            sideVector = right;
            break;
        case ListSideAlternating:
            sideVector = k % 2 == 0 ? left : right;
            break;
        default:
            break;
        }
        moveWithSubtree(entry.idea, layer, plus(plus(origin, scaled(u, alongHere)), scaled(sideVector, side)));
    }
}

void IdeaNode::placeChildInCircularChain(IdeaNode* child, IdeaNode* sibling, int layer, bool clockwise)
{
    if (!child || !sibling)
        return;
    const LinkNode* childLink = child->constUpLink(layer);
    if (!childLink)
        return;
    const UIUtil::Vec2D centre = childLink->targetPoint(child);
    moveQuietly(child, layer,
                plus(centre, rotated(minus(sibling->position(layer), centre), clockwise ? NudgeAngle : -NudgeAngle)));
    const QList<IdeaNode*> children = childrenInHeadingOrder(this, layer);
    if (!holdsBoth(children, child, sibling))
        return;

    const UIUtil::Vec2D direction = directionFromParent(layer, true);
    const QList<RowEntry> row = rowOf(children, layer);
    // The ring's circumference holds the children's subtrees side by side.
    const double radius =
        std::max(child->subtreeRadius(layer) + shapeRadius(false), diameterSum(row) / (RingEnd - RingStart));
    const QList<double> angles =
        clockwise ? ringAngles(row, RingStart, RingEnd) : ringAngles(row, RingEnd, RingStart);
    moveTo(layer, centre, false, false, false);
    for (int i = 0; i < angles.size(); ++i) {
        const UIUtil::Vec2D offset = rotated(scaled(direction, radius), angles.at(i));
        moveWithSubtree(row.at(i).idea, layer, plus(centre, offset));
        row.at(i).idea->setCircleCentre(layer, scaled(offset, -1.0));
    }
}

void IdeaNode::placeChildInStar(IdeaNode* child, IdeaNode* sibling, int layer)
{
    if (!child || !sibling)
        return;
    const UIUtil::Vec2D origin = position(layer);
    moveQuietly(child, layer, plus(origin, rotated(minus(sibling->position(layer), origin), NudgeAngle)));
    const QList<IdeaNode*> children = childrenInHeadingOrder(this, layer);
    if (!holdsBoth(children, child, sibling))
        return;

    const UIUtil::Vec2D direction = directionFromParent(layer, true);
    const bool central = isCentral(layer);
    const double start = central ? RingStart : HalfRingStart;
    const double end = central ? RingEnd : HalfRingEnd;
    const QList<RowEntry> row = rowOf(children, layer);
    const double radius = std::max(child->subtreeRadius(layer) + shapeRadius(false), diameterSum(row) / (end - start));
    const QList<double> angles = ringAngles(row, start, end);
    const HoldRowRenumbering renumberOnce(this, layer);
    for (int i = 0; i < angles.size(); ++i)
        moveWithSubtree(row.at(i).idea, layer, plus(origin, rotated(scaled(direction, radius), angles.at(i))));
}

void IdeaNode::placeChildInSidewaysOrSandwich(IdeaNode* child, IdeaNode* sibling, int layer, bool sideways)
{
    if (!child || !sibling)
        return;
    const double a = upLinkAngle(sibling, layer);
    const UIUtil::Vec2D origin = position(layer);
    UIUtil::Vec2D v = minus(sibling->position(layer), origin);
    if (sideways)
        v.rotate(NudgeAngle);
    else
        v = plus(v, rotated(UIUtil::Vec2D(1.0, 0.0), a));
    moveQuietly(child, layer, plus(origin, v));
    const QList<IdeaNode*> children = childrenInHeadingOrder(this, layer);
    if (!holdsBoth(children, child, sibling))
        return;

    // The first side takes max(1, n / 2) children, the second the rest; each
    // side is a row centred on this idea.
    const QList<RowEntry> row = rowOf(children, layer);
    const int firstCount = std::max(1, int(row.size()) / 2);
    QList<RowEntry> firstSide = row.mid(0, firstCount);
    QList<RowEntry> secondSide = row.mid(firstCount);
    centreRow(firstSide);
    centreRow(secondSide);
    const double ownRadius = shapeRadius(false);
    const auto place = [&](const QList<RowEntry>& side, bool second) {
        for (const RowEntry& entry : side) {
            const double depth = (entry.radius + ownRadius) * (second ? -1.0 : 1.0);
            const UIUtil::Vec2D offset = sideways ? UIUtil::Vec2D(depth, second ? -entry.along : entry.along)
                                                  : UIUtil::Vec2D(entry.along, -depth);
            moveWithSubtree(entry.idea, layer, plus(origin, rotated(offset, a)));
        }
    };
    const HoldRowRenumbering renumberOnce(this, layer);
    place(firstSide, false);
    place(secondSide, true);
}

// Free placement --------------------------------------------------------

void IdeaNode::placeBeside(const IdeaNode* other, int layer)
{
    if (!other || !other->parentNode())
        return;
    const Node* parent = parentNode();
    if (!parent)
        return;
    CanvasNode* canvas =
        canvasNodeCast(parent->findDescendantByTitle(QStringLiteral("canvas"), CanvasNodeType, false));
    if (!canvas)
        return;
    const UIUtil::Vec2D at = other->position(layer);
    moveWithSubtree(this, layer,
                    canvas->findFreePosition(layer, QVector2D(float(at.x), float(at.y)), 100.0,
                                             UIUtil::Vec2D(1.0, 0.0)));
}

void IdeaNode::placeBesideSibling(const QUuid& siblingId, int layer)
{
    if (const IdeaNode* sibling = constIdeaNodeCast(siblingById(siblingId)))
        placeBeside(sibling, layer);
}

void IdeaNode::moveToFreePosition(int layer, double x, double y)
{
    CanvasNode* canvas = siblingCanvas(this);
    if (!canvas)
        return;
    moveWithSubtree(this, layer,
                    canvas->findFreePosition(layer, QVector2D(float(x), float(y)), 100.0, UIUtil::Vec2D(1.0, 0.0)));
}

void IdeaNode::placeNear(int layer, const IdeaNode* other)
{
    if (!other) {
        const UIUtil::Vec2D at = position(layer);
        moveToFreePosition(layer, at.x, at.y);
        return;
    }
    if (CanvasNode* canvas = siblingCanvas(this))
        moveWithSubtree(this, layer, canvas->freePositionNear(layer, other));
}

} // namespace Orbel::Document
