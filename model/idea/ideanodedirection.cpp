// IdeaNode::directionFromParent, beside the link geometry it reads: the
// link's angle and its target points.
#include "model/idea/ideanode.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace Orbel::Document {

namespace {

UIUtil::Vec2D normalised(UIUtil::Vec2D vector)
{
    vector.normalize();
    return vector;
}

UIUtil::Vec2D difference(const UIUtil::Vec2D& a, const UIUtil::Vec2D& b)
{
    return UIUtil::Vec2D(a.x - b.x, a.y - b.y);
}

// The sine and cosine of a link angle. The links of one tree layout share
// their angle, so the last one asked for is kept (by its bits: the same
// value gives the same answer).
struct AngleTurn
{
    double sine;
    double cosine;
};
AngleTurn angleTurn(double angle)
{
    // The pair starts as the answer for 0.0, so the first call needs no separate empty state, and
    // each thread has its own pair, so no lock is needed. Compared by bits, -0.0 is computed anew
    // and a NaN matches itself.
    thread_local std::uint64_t lastBits = std::bit_cast<std::uint64_t>(0.0);
    thread_local AngleTurn last{ std::sin(0.0), std::cos(0.0) };
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(angle);
    if (bits != lastBits) {
        last = AngleTurn{ std::sin(angle), std::cos(angle) };
        lastBits = bits;
    }
    return last;
}

} // namespace

UIUtil::Vec2D IdeaNode::directionFromParent(int layer, bool useLinkAngle) const
{
    return directionFromParentBy(this, isCentral(layer) ? nullptr : constUpLink(layer), layer, useLinkAngle);
}

UIUtil::Vec2D directionFromParentBy(const IdeaNode* idea, const LinkNode* upLink, int layer, bool useLinkAngle)
{
    using namespace Global::Enums;
    // A central idea comes in with a null link. It, and an idea whose link has no source, takes
    // the direction of its own subtree layout instead.
    const IdeaNode* parent = upLink ? upLink->constFromIdea() : nullptr;
    if (!parent)
        return UIUtil::Vec2D(SubtreeLayout(idea->subtreeLayout(layer)));

    const UIUtil::Vec2D towards = difference(parent->position(layer), idea->position(layer));
    const double angle = upLink->angle();
    const int layout = parent->subtreeLayout(layer);
    switch (layout) {
    case TopDown:
    case BottomUp:
    case Sandwich:
    case LeftToRight:
    case RightToLeft:
    case Sideways: {
        // The layout's axis, pointing to the side on which the parent lies.
        const bool vertical = layout == TopDown || layout == BottomUp || layout == Sandwich;
        UIUtil::Vec2D axis;
        if (useLinkAngle) {
            const AngleTurn turn = angleTurn(angle);
            axis = vertical ? UIUtil::Vec2D(turn.sine, -turn.cosine) : UIUtil::Vec2D(turn.cosine, turn.sine);
        } else {
            axis = vertical ? UIUtil::Vec2D(0.0, -1.0) : UIUtil::Vec2D(1.0, 0.0);
        }
        axis.normalize();
        // The sign picks the side: a child 50 below its parent has towards (0, -50), and the axis
        // (0, -1) gives 50 and stays; a child 50 above gives -50 and flips it to (0, 1). Zero is
        // not applied, as it would leave a vector without direction.
        const double along = axis.x * towards.x + axis.y * towards.y;
        if (along != 0.0)
            axis.scale(along);
        // Here the side was chosen on the straight axis and the turn comes afterwards; with
        // useLinkAngle the axis was turned before the projection.
        if (!useLinkAngle)
            axis.rotate(angle);
        return normalised(axis);
    }
    case CircularChainClockwise:
    case CircularChainAntiClockwise: {
        // Children of one ring all use the target point for the first child; the idea itself
        // serves when there is none.
        const LinkNode* firstLink = parent->firstDownLink(layer);
        const IdeaNode* firstChild = firstLink ? firstLink->constToIdea() : nullptr;
        const UIUtil::Vec2D target = upLink->targetPoint(firstChild ? firstChild : idea);
        return normalised(difference(target, idea->position(layer)));
    }
    case SimpleListLeft:
    case SimpleListRight:
    case SimpleListAlternating:
    case ChainLeft:
    case ChainRight:
    case ChainAlternating: {
        // An only child is both ends of the row, whose difference would be zero and have no
        // perpendicular.
        if (idea->isFirstChild(layer) && idea->isLastChild(layer))
            return UIUtil::Vec2D(0.0, -1.0);
        const LinkNode* lastLink = parent->lastDownLink(layer);
        const LinkNode* firstLink = parent->firstDownLink(layer);
        const IdeaNode* lastChild = lastLink ? lastLink->constToIdea() : nullptr;
        const IdeaNode* firstChild = firstLink ? firstLink->constToIdea() : nullptr;
        if (!lastChild || !firstChild)
            return normalised(towards);
        // Across the row of children, on the side the list grows to.
        const UIUtil::Vec2D row = difference(lastChild->position(layer), firstChild->position(layer));
        bool left = layout == SimpleListLeft || layout == ChainLeft;
        if (layout == SimpleListAlternating || layout == ChainAlternating)
            left = idea->priority(layer) % 2 != 0;
        // Each choice is the row turned by a quarter: a row of (100, 0) gives (0, 1) for left and
        // (0, -1) for right. In the alternating layouts, odd priorities go left.
        return normalised(left ? UIUtil::Vec2D(-row.y, row.x) : UIUtil::Vec2D(row.y, -row.x));
    }
    default:
        return normalised(towards);
    }
}

} // namespace Orbel::Document
