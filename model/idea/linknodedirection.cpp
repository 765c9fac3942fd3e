// LinkNode: swapping the ends of a link and the direction of its arrows.
#include "model/idea/linknode.h"

#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/ideanode.h"
#include "model/ops/linknodefromideaop.h"

namespace Orbel::Document {

namespace {

// The bend points of a link about to swap its ends, mirrored so that the
// drawn route stays where it was; empty when they stay as they are.
UIUtil::Vec2DList mirroredForSwap(const UIUtil::Vec2DList& points)
{
    UIUtil::Vec2DList mirrored;
    for (int i = points.count() - 1; i >= 0; --i) {
        const UIUtil::Vec2D& point = points.at(i);
        mirrored.append(UIUtil::Vec2D(-point.x, 1.0 - point.y));
    }
    return mirrored;
}

} // namespace

// The bend points are kept in the link's frame, which a swap of the ends
// turns round: whether they must be mirrored, asked with the from-idea and
// side sign the link has after the swap. A list or chain layout routes the
// link itself.
bool LinkNode::swapMirrorsPoints(const IdeaNode* from, int side) const
{
    return (m_linkDir == 0 || m_linkDir != side) && m_storedPoints.count() > 0 && !m_useDefaultShape
        && !(from && Global::Enums::isListOrChainLayout(from->subtreeLayout(linkLayer())));
}

void LinkNode::moveNeighbour(int layer, const QUuid& id, const QUuid& otherId)
{
    if (layer != linkLayer() || neighbourCount(layer) < 2)
        return;
    DrawableNode::moveNeighbour(layer, id, otherId);
    if (swapMirrorsPoints(constFromIdea(), sideSign()))
        setPoints(mirroredForSwap(m_storedPoints));
    m_linkDir = 0;
    checkSubtreeLayout();
}

void LinkNode::makeFromIdea(const IdeaNode* idea)
{
    const int layer = linkLayer();
    const DrawableNode* first = neighbourAt(layer, 0);
    const DrawableNode* second = neighbourAt(layer, 1);
    if (idea && first && second == idea && first != idea)
        moveNeighbour(layer, first->id(), second->id());
}

void LinkNode::setFromIdea(const IdeaNode* idea)
{
    const int layer = linkLayer();
    const DrawableNode* first = neighbourAt(layer, 0);
    const DrawableNode* second = neighbourAt(layer, 1);
    if (!idea || !first || second != idea || first == idea)
        return;
    // The points are their own step, before the swap, as moveNeighbour
    // would mirror them after it.
    if (swapMirrorsPoints(idea, -sideSign()))
        setPoints(mirroredForSwap(m_storedPoints));
    pushOp(new LinkNodeFromIdeaOp(this, idea->id()), true);
}

QUuid LinkNode::fromIdeaId() const
{
    const IdeaNode* from = constFromIdea();
    return from ? from->id() : QUuid();
}

void LinkNode::setFromIdeaId_p(const QUuid& id)
{
    const int layer = linkLayer();
    const DrawableNode* first = neighbourAt(layer, 0);
    const DrawableNode* second = neighbourAt(layer, 1);
    if (id.isNull() || !first || !second || second->id() != id)
        return;
    DrawableNode::moveNeighbour(layer, first->id(), id);
    m_linkDir = 0;
    checkSubtreeLayout();
}

int LinkNode::sideSign() const
{
    const IdeaNode* from = constFromIdea();
    const IdeaNode* to = constToIdea();
    if (!from || !to)
        return 0;
    const int layer = linkLayer();
    const UIUtil::Vec2D start = from->position(layer);
    const UIUtil::Vec2D end = to->position(layer);
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    return dx > 0.0 || (dx == 0.0 && dy > 0.0) ? 1 : -1;
}

void LinkNode::reverseDirection()
{
    if (isLocked())
        return;
    if (m_direction == Global::Enums::DirectionLeftToRight)
        setDirection(Global::Enums::DirectionRightToLeft);
    else if (m_direction == Global::Enums::DirectionRightToLeft)
        setDirection(Global::Enums::DirectionLeftToRight);
}

} // namespace Orbel::Document
