// IdeaNode: the list and chain layouts, which set the children along a line
// from the first child towards the last, each child's subtree arranged on
// its own and placed as one box.
#include "model/idea/ideanode.h"

#include "core/global/enums.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Orbel::Document {

namespace {

double dot(const UIUtil::Vec2D& a, const UIUtil::Vec2D& b)
{
    return a.x * b.x + a.y * b.y;
}

UIUtil::Vec2D scaled(const UIUtil::Vec2D& vector, double factor)
{
    return UIUtil::Vec2D(vector.x * factor, vector.y * factor);
}

// The rectangle of the same centre whose width is the extent along the unit
// vector u and whose height the extent across it.
QRectF alongAcross(const QRectF& rect, const UIUtil::Vec2D& u, bool chain)
{
    const double w = rect.width();
    const double h = rect.height();
    double along = 0.0;
    double across = 0.0;
    if (chain) {
        along = std::abs(w * u.x) + std::abs(h * u.y);
        across = std::abs(w * u.y) + std::abs(h * u.x);
    } else {
        along = std::sqrt((h * u.y) * (h * u.y) + (w * u.x) * (w * u.x));
        across = std::sqrt((h * u.x) * (h * u.x) + (w * u.y) * (w * u.y));
    }
    const QPointF centre = rect.center();
    return QRectF(centre.x() - along / 2, centre.y() - across / 2, along, across);
}

// The side of the line the child's subtree grows to: -1 left, +1 right
// (seen from the first child towards the last).
int sideOf(int layout, int index)
{
    using namespace Global::Enums;
    switch (layout) {
    case SimpleListLeft:
    case ChainLeft:
        return -1;
    case SimpleListAlternating:
    case ChainAlternating:
        return index % 2 == 0 ? -1 : 1;
    default:
        return 1;
    }
}

struct LineMembers
{
    // The child's own layout lines up its children: its subtree keeps its
    // frame.
    bool ownLine = false;
    bool list = false;
    bool chain = false;
    bool skipCollapsed = false;
};

// The member loop of placeLine over a child's subtree held as a slice of
// the arrangement's walk: each idea takes its stored place (turned into the
// line's frame unless the child lines up its own children) and widens the
// box with its rectangle and its titled up-link, as the loop over a copied
// subtree does.
void uniteLineSlice(const ArrangedSlice& slice, int layer, const IdeaNode* child, const LineMembers& how,
                    const UIUtil::Vec2D& u, const FixedTurn& childTurn, const UIUtil::Vec2D& pivot, QRectF& box)
{
    const qsizetype count = slice.end - slice.begin;
    IdeaNode* const* ideas = slice.walk->constData() + slice.begin;
    const qsizetype* parentAt = slice.parentAt->data() + slice.begin;
    const char* linesUp = slice.linesUp->data() + slice.begin;
    const LinkNode* const* titledUpLinks = slice.titledUpLinks->data() + slice.begin;
    // A child that lines up its own children takes no room for the ideas
    // below it, and keeps its frame: each of them only takes its stored
    // place, which its just finished arrangement left as its scratch
    // position already. Only the child is left to do.
    const qsizetype visited = count > 0 && how.ownLine && linesUp[0] && arrangedSliceSettled(slice) ? 1 : count;
    // Ideas below an idea that lines up its own children draw in that
    // idea's box, not in this one.
    std::vector<char> blocks(std::size_t(visited), 0);
    UIUtil::Vec2D* const* centrePlaces = arrangedCentrePlaces();
    for (qsizetype k = 0; k < visited; ++k) {
        IdeaNode* member = ideas[k];
        const qsizetype parent = parentAt[k] - slice.begin;
        const bool blocked = k > 0 && parent >= 0 && blocks[std::size_t(parent)];
        blocks[std::size_t(k)] = blocked || linesUp[k];
        double x = 0.0;
        double y = 0.0;
        storedXY(member, layer, x, y);
        QRectF rect = centredRect(x, y, slice.shapeSize(slice.begin + k));
        if (!how.ownLine) {
            childTurn.turnAbout(x, y, pivot.x, pivot.y);
            rect = alongAcross(rect, u, how.chain);
            placeLayoutPosition(member, x, y);
            turnArrangedCircleCentre(centrePlaces, slice, slice.begin + k, layer, childTurn);
        } else {
            placeLayoutPosition(member, x, y);
        }
        // Passed-over ideas stay with their subtree but take no room.
        if (blocked || (how.skipCollapsed && member->isCollapsed(layer)))
            continue;
        if (isFiniteRect(rect))
            box |= rect;
        const LinkNode* up = member == child ? nullptr : titledUpLinks[k];
        if (how.list && up && !up->title().isEmpty()) {
            const QRectF title = linkTitleRect(up);
            if (!title.isNull() && isFiniteRect(title))
                box |= title;
        }
    }
}

// The line placement for a given layout: placeListOrChain uses the idea's
// own, an arrangement the layout it was asked for.
void placeLine(IdeaNode* idea, int layer, int layout, const UIUtil::Vec2D& axis, bool skipCollapsed,
               double offsetDistance, double gap)
{
    const QList<IdeaNode*> children = layoutChildren(idea, layer, skipCollapsed);
    const LinkNode* firstLink = idea->firstDownLink(layer);
    IdeaNode* first = firstLink ? firstLink->toIdea() : nullptr;
    if (!first || first == idea)
        return;
    const bool chain = Global::Enums::isChainLayout(layout);
    const bool list = Global::Enums::isListOrChainLayout(layout) && !chain;
    const double b = offsetDistance;
    const double c = gap;

    UIUtil::Vec2D u(-axis.x, -axis.y);
    u.normalize();
    const UIUtil::Vec2D p(-u.y, u.x);
    const qsizetype n = children.size();
    // Running distances along the axis: r for the line and the right side,
    // l for the left side.
    double r = 0.0;
    double l = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        IdeaNode* child = children.at(i);
        const bool isFirst = child == first;
        const bool isLast = i == n - 1;

        // The child's subtree grows away from the line on its side.
        UIUtil::Vec2D w = axis;
        if (n > 1) {
            w = sideOf(layout, int(i)) < 0 ? UIUtil::Vec2D(axis.y, -axis.x) : UIUtil::Vec2D(-axis.y, axis.x);
        }
        double turn = std::atan2(w.x, -w.y);
        if ((child->isFirstChild(layer) && child->isLastChild(layer)) || !std::isfinite(turn))
            turn = 0.0;
        child->autoArrangeQuietly(layer, skipCollapsed, -turn, false);

        const bool ownLine = Global::Enums::isListOrChainLayout(child->subtreeLayout(layer));
        // Inside an arrangement the subtree is a slice of its walk, walked in
        // place: the child's subtree is visited again at every level above.
        const std::optional<ArrangedSlice> walked = arrangedSubtreeSlice(child, layer);
        const QList<IdeaNode*> subtree = walked ? QList<IdeaNode*>() : arrangedSubtreeInWalkOrder(child, layer);
        const qsizetype subtreeSize = walked ? walked->end - walked->begin : subtree.size();
        const bool boxedLine = subtreeSize > 1 && ownLine;
        QRectF box = child->rect(layer, false);
        if (!boxedLine)
            box = alongAcross(box, u, chain);
        if (!isFiniteRect(box))
            box = QRectF();
        const UIUtil::Vec2D pivot = child->position(layer);
        const FixedTurn childTurn(turn);
        if (walked)
            uniteLineSlice(*walked, layer, child, { ownLine, list, chain, skipCollapsed }, u, childTurn, pivot, box);
        const QList<bool> counted = walked ? QList<bool>() : countedInLayoutBox(subtree, child, layer);
        const bool inWalk = !walked && arrangedWalkHolds(subtree, child, layer);
        const std::optional<ArrangedSlice> slice = inWalk ? arrangedSlice(child, layer) : std::nullopt;
        for (qsizetype k = 0; k < subtree.size(); ++k) {
            IdeaNode* member = subtree.at(k);
            if (!member)
                continue;
            UIUtil::Vec2D position = member->position(layer);
            UIUtil::Vec2D centre = member->circleCentre(layer);
            QRectF rect = member->rect(layer, false);
            if (!ownLine) {
                position = childTurn.turnedAbout(position, pivot);
                centre = childTurn.turned(centre);
                rect = alongAcross(rect, u, chain);
            }
            member->moveLayoutPosition(layer, position, false);
            // An unturned centre is the one the idea holds already.
            if (!ownLine && isFiniteVector(centre))
                setArrangedCircleCentre(member, layer, centre, inWalk);
            // Passed-over ideas stay with their subtree but take no room.
            if ((skipCollapsed && member->isCollapsed(layer)) || !counted.at(k))
                continue;
            if (isFiniteRect(rect))
                box |= rect;
            const LinkNode* up = member == child ? nullptr
                                 : slice           ? (*slice->titledUpLinks)[std::size_t(slice->begin + k)]
                                                   : member->upLink(layer);
            if (list && up && !up->title().isEmpty()) {
                const QRectF title = linkTitleRect(up);
                if (!title.isNull() && isFiniteRect(title))
                    box |= title;
            }
        }

        const UIUtil::Vec2D at = child->layoutPosition();
        UIUtil::Vec2D offset(box.center().x() - at.x, box.center().y() - at.y);
        if (!isFiniteVector(offset))
            offset = UIUtil::Vec2D();
        double along = box.width();
        double across = box.height();
        if (boxedLine) {
            const double bw = box.width();
            const double bh = box.height();
            if (chain) {
                along = std::abs(bh * u.y) + std::abs(bw * u.x);
                across = std::abs(bh * u.x) + std::abs(bw * u.y);
            } else {
                along = std::sqrt((bh * u.y) * (bh * u.y) + (bw * u.x) * (bw * u.x));
                across = std::sqrt((bh * u.x) * (bh * u.x) + (bw * u.y) * (bw * u.y));
            }
        } else {
            offset = turned(offset, turn);
        }
        double forward = std::abs(dot(offset, u) + along / 2);
        double backward = std::abs(along / 2 - dot(offset, u));

        int side = isFirst || isLast ? 0 : sideOf(layout, int(i));
        const UIUtil::Vec2D sideVector = scaled(p, side);
        if (chain) {
            // Chain children stand on the line, half a unit to the side.
            side = 1;
            across = 1.0;
            offset = UIUtil::Vec2D();
        }
        double d = std::abs(across / 2 - side * dot(offset, p));

        const LinkNode* up = child->upLink(layer);
        const bool titled = list && hasShownTitle(up);
        double k = 0.0;
        double titleAlong = 0.0;
        if (titled) {
            if (up->titleLocation() == Global::Enums::LinkTitleAlong) {
                k = QFontMetricsF(up->font()).height();
                titleAlong = up->titleLength();
                d += up->titleLength() + b;
            } else {
                const double tw = up->titleSize().width();
                const double th = up->titleSize().height();
                k = std::abs(tw * u.x) + std::abs(th * u.y);
                d += std::abs(tw * u.y) + std::abs(th * u.x) + b;
            }
            if (!isFirst && !isLast) {
                backward = std::max(backward, k / 2);
                forward = std::max(forward, k / 2);
            }
        }
        const UIUtil::Vec2D s = scaled(sideVector, d + b);
        backward += c;

        double t = 0.0;
        if (side < 0) {
            l += backward;
            t = l;
            r = std::max(l, r);
            l += forward;
        } else if (side > 0) {
            r += backward;
            if (isFirst)
                r = l = 0.0;
            t = r;
            l = std::max(r, l);
            r += forward;
        } else {
            r = std::max(r, l) + backward;
            if (titled)
                r += up->titleLocation() == Global::Enums::LinkTitleAlong ? c + titleAlong : k + c;
            if (isFirst)
                r = 0.0;
            t = r;
            r += forward;
            l = r;
        }

        if (!isFirst) {
            const UIUtil::Vec2D anchor = first->layoutPosition();
            child->moveLayoutPosition(layer,
                                      UIUtil::Vec2D(anchor.x + u.x * t + s.x, anchor.y + u.y * t + s.y), true);
        }
        if (LinkNode* childUp = child->upLink(layer)) {
            childUp->setIsFirstDownLink(i == 0);
            childUp->setIsLastDownLink(i == n - 1);
        }
    }
}

} // namespace

void IdeaNode::arrangeListOrChain(int layer, int layout, bool skipCollapsed)
{
    const LinkNode* firstLink = firstDownLink(layer);
    const LinkNode* lastLink = lastDownLink(layer);
    const bool organic = firstLink && firstLink->lineStyle() == Global::Enums::LineOrganic;
    double offsetDistance = organic ? 100.0 : 50.0;
    const double gap = organic ? 50.0 : 10.0;
    if (Global::Enums::isChainLayout(layout))
        offsetDistance = 0.0;

    const IdeaNode* first = firstLink ? firstLink->constToIdea() : nullptr;
    const IdeaNode* last = lastLink ? lastLink->constToIdea() : nullptr;
    UIUtil::Vec2D axis;
    if (first && last) {
        const UIUtil::Vec2D a = first->position(layer);
        const UIUtil::Vec2D z = last->position(layer);
        axis = UIUtil::Vec2D(a.x - z.x, a.y - z.y);
    }
    if ((axis.x == 0.0 && axis.y == 0.0) || !isFiniteVector(axis))
        axis = directionFromParent(layer, true);
    placeLine(this, layer, layout, axis, skipCollapsed, offsetDistance, gap);
}

void IdeaNode::placeListOrChain(int layer, const UIUtil::Vec2D& axis, bool skipCollapsed, double offsetDistance,
                                double gap)
{
    placeLine(this, layer, subtreeLayout(layer), axis, skipCollapsed, offsetDistance, gap);
}

} // namespace Orbel::Document
