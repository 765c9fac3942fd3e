// LinkNode's child-order key and the turn of a moved child's subtree.
#include "model/idea/ideanode.h"
#include "model/idea/layoutangles.h"
#include "model/idea/linknode.h"

#include <cmath>

namespace Orbel::Document {

namespace {

using UIUtil::Vec2D;

// Half a turn in radians, the one angle subtreeTurnForMove hands back for the stacked and row
// layouts.
constexpr double HalfTurn = LayoutAngles::Pi;
// Far enough to put a row's marked ends, or one side of a sandwich, beyond
// every ordinary key.
constexpr double FarOut = 1000000.0;

Vec2D minus(const Vec2D& a, const Vec2D& b)
{
    return Vec2D(a.x - b.x, a.y - b.y);
}

double dot(const Vec2D& a, const Vec2D& b)
{
    return a.x * b.x + a.y * b.y;
}

double cross(const Vec2D& a, const Vec2D& b)
{
    return a.x * b.y - a.y * b.x;
}

double sign(double value)
{
    // Zero stays 0.0, so a sideways child lying exactly on the parent direction is put on neither
    // side of it.
    return value > 0.0 ? 1.0 : (value < 0.0 ? -1.0 : 0.0);
}

// The first child of a row: the to-idea of the marked first down link when
// one leads to an idea, else that of the first down link.
const IdeaNode* firstRowChild(const IdeaNode* from, int layer)
{
    if (const LinkNode* marked = from->markedFirstDownLink(layer)) {
        if (const IdeaNode* child = marked->constToIdea())
            return child;
    }
    const LinkNode* first = from->firstDownLink(layer);
    return first ? first->constToIdea() : nullptr;
}

const IdeaNode* lastRowChild(const IdeaNode* from, int layer)
{
    const LinkNode* last = from->lastDownLink(layer);
    return last ? last->constToIdea() : nullptr;
}

} // namespace

// What the key measures follows the layout: a position along or across the link's axis, a distance
// down a row, or an angle. Keys therefore compare only between links of one layout under the same
// parent.
double LinkNode::sequenceKey(const IdeaNode* parent, bool keyFlag) const
{
    using namespace Global::Enums;
    if (!parent)
        return 0.0;
    const int layer = linkLayer();
    const IdeaNode* from = constFromIdea();
    const IdeaNode* to = constToIdea();
    const bool reversed = parent->orientation(layer) == 2;
    const double c = std::cos(m_angle);
    const double s = std::sin(m_angle);
    Vec2D d;
    if (from && to) {
        d = minus(to->position(layer), from->position(layer));
        // Turning d round negates both along and across and so reverses the order. The angle cases
        // read positions instead of d, which is why they negate their key themselves.
        if (reversed)
            d.scale(-1.0);
    }
    // The parts of d in a frame turned by m_angle. At angle 0 a d of (30, -5) gives along 30 and
    // across -5, so TopDown sorts by x and LeftToRight by y.
    const double along = c * d.x + s * d.y;
    const double across = c * d.y - s * d.x;
    const LinkNode* parentUpLink = parent->constUpLink(layer);

    switch (m_subtreeLayout) {
    case TopDown:
    case BottomUp:
        return from && to ? along : 0.0;
    case LeftToRight:
    case RightToLeft:
        return from && to ? across : 0.0;
    case Sideways: {
        if (!from || !to)
            return 0.0;
        // A sideways subtree directly below a differently laid out parent
        // sorts its two sides by the angle from the parent direction.
        if (!from->isCentral(layer) && !(parentUpLink && parentUpLink->subtreeLayout() != m_subtreeLayout))
            return across;
        const Vec2D direction = parent->directionFromParent(layer, true);
        const Vec2D v = minus(to->position(layer), parent->position(layer));
        const double side = sign(cross(v, direction));
        const double projected = dot(v, direction);
        // Keeps the child's place along the direction but replaces its sideways distance by one
        // step to its side, so how far out it sits does not change the order. With direction (1,
        // 0), both (3, 5) and (3, 50) become (3, 1).
        const Vec2D w(direction.x * projected + direction.y * side, direction.y * projected - direction.x * side);
        const double key = direction.angleFrom(w);
        return reversed ? -key : key;
    }
    case Sandwich:
        // The offset sorts one whole side after the other: along 40 gives 40 at across -5 but
        // 1000040 at across 5. A child exactly on the axis counts with the offset side.
        return across >= 0.0 ? along + FarOut : along;
    case SimpleListLeft:
    case SimpleListRight:
    case SimpleListAlternating:
    case ChainLeft:
    case ChainRight:
    case ChainAlternating: {
        // Tested before the ends are looked up and before the last mark, so a link with both marks
        // counts as first.
        if (m_isFirstDownLink)
            return keyFlag ? -FarOut : -1.0;
        const IdeaNode* first = from ? firstRowChild(from, layer) : nullptr;
        const IdeaNode* last = from ? lastRowChild(from, layer) : nullptr;
        if (!from || !to || !first || !last)
            return 0.0;
        const Vec2D start = first->position(layer);
        Vec2D row = minus(last->position(layer), start);
        row.normalize();
        const Vec2D offset = minus(to->position(layer), start);
        const double distance = offset.length();
        // With keyFlag unset the last link is only 1.0 beyond its own distance, so a sibling more
        // than that farther from the first child sorts after it; FarOut keeps the marked link
        // last.
        if (m_isLastDownLink)
            return distance + (keyFlag ? FarOut : 1.0);
        // Unlike the plain distance, the projection can be negative: a child 30 before the first
        // one gets -30, which sorts ahead of a marked first link's -1.0 but not of its -FarOut.
        if (m_layoutPoints.count() == 3)
            return dot(offset, row);
        return distance;
    }
    case CircularChainClockwise:
    case CircularChainAntiClockwise: {
        const IdeaNode* firstChild = constFirstChildOfFromIdea();
        if (!to || !firstChild)
            return 0.0;
        const Vec2D direction = parent->directionFromParent(layer, true);
        // The angle is taken about the target point for the first child, not about the parent;
        // negating it makes the anticlockwise chain run the other way round.
        const double key = direction.angleFrom(minus(to->position(layer), targetPoint(firstChild)));
        return m_subtreeLayout == CircularChainAntiClockwise ? -key : key;
    }
    default: {
        const IdeaNode* grandParent = parentUpLink ? parentUpLink->constFromIdea() : nullptr;
        // Below an up link of the same layout, angles start at the line back to the grandparent. A
        // grandparent is found only through parentUpLink, so that pointer is set wherever its
        // layout is read.
        const Vec2D direction = grandParent && parentUpLink->subtreeLayout() == m_subtreeLayout
                                    ? minus(grandParent->position(layer), parent->position(layer))
                                    : parent->directionFromParent(layer, true);
        if (!to)
            return 0.0;
        const double key = direction.angleFrom(minus(to->position(layer), parent->position(layer)));
        return reversed ? -key : key;
    }
    }
}

// The results are written only where a case sets them, so the caller must initialise angle, centre
// and shift. Stacked layouts set shift and perhaps angle, rows at most angle, and the default case
// all three.
void LinkNode::subtreeTurnForMove(const IdeaNode* child, const UIUtil::Vec2D& delta, double& angle,
                                  UIUtil::Vec2D& centre, UIUtil::Vec2D& shift) const
{
    using namespace Global::Enums;
    const int layer = linkLayer();
    if (!child || neighbourCount(layer) < 2)
        return;
    const IdeaNode* from = constFromIdea();
    const IdeaNode* to = constToIdea();
    const double c = std::cos(m_angle);
    const double s = std::sin(m_angle);

    switch (m_subtreeLayout) {
    case TopDown:
    case BottomUp:
    case LeftToRight:
    case RightToLeft:
    case Sideways:
    case Sandwich: {
        shift = delta;
        if (!from || !to)
            return;
        // The subtree flips when the child crosses its parent along the
        // axis the layout stacks children on.
        const bool alongX = m_subtreeLayout == LeftToRight || m_subtreeLayout == RightToLeft
                            || m_subtreeLayout == Sideways;
        // Measures on the axis that sequenceKey does not sort these layouts by: LeftToRight is
        // ordered by across and flips by along, TopDown the reverse.
        const auto project = [alongX, c, s](const Vec2D& p) { return alongX ? p.x * c + p.y * s : p.y * c - p.x * s; };
        const Vec2D oldPosition = to->position(layer);
        const double before = project(oldPosition);
        const double after = project(Vec2D(oldPosition.x + delta.x, oldPosition.y + delta.y));
        const double parent = project(from->position(layer));
        // Both comparisons are strict. With the parent at 100 and the child at 140, a move of -60
        // ends at 80 and flips, while -40 lands level with the parent and does not.
        if ((before < parent && parent < after) || (after < parent && parent < before))
            angle = HalfTurn;
        return;
    }
    case SimpleListLeft:
    case SimpleListRight:
    case SimpleListAlternating:
    case ChainLeft:
    case ChainRight:
    case ChainAlternating: {
        const IdeaNode* last = from ? lastRowChild(from, layer) : nullptr;
        // A last child is found only through from, so this check also covers the uses of from
        // below.
        if (!to || !last)
            return;
        // The subtree flips when the child crosses the line from the parent
        // to the last child of the row.
        const Vec2D r = minus(to->position(layer), from->position(layer));
        const Vec2D moved(r.x + delta.x, r.y + delta.y);
        const Vec2D row = minus(last->position(layer), from->position(layer));
        // Opposite signs mean opposite sides of the line. For row (0, 10), a child at (3, 5) moved
        // by (-5, 0) goes from 30 to -20 and flips; landing on the line gives 0 and does not.
        if (cross(moved, row) * cross(r, row) < 0.0)
            angle = HalfTurn;
        return;
    }
    default: {
        // Star and circular chains turn the subtree about the point the
        // link leaves the parent towards.
        centre = targetPoint(child);
        const Vec2D position = child->position(layer);
        const Vec2D a = minus(position, centre);
        const Vec2D b(position.x + delta.x - centre.x, position.y + delta.y - centre.y);
        angle = a.angleFrom(b);
        Vec2D turned = a;
        turned.rotate(angle);
        // What the turn leaves over: turning about centre first and then adding shift puts the
        // child exactly at its moved position. If the turn brings (10, 0) to (0, 10) and b is (0,
        // 15), shift is (0, 5).
        shift = minus(b, turned);
        return;
    }
    }
}

} // namespace Orbel::Document
