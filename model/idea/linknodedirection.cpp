// LinkNode: swapping the ends of a link and the direction of its arrows.
#include "model/idea/linknode.h"

#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/ideanode.h"

namespace Orbel::Document {

void LinkNode::moveNeighbour(int layer, const QUuid& id, const QUuid& otherId)
{
    if (layer != linkLayer() || neighbourCount(layer) < 2)
        return;
    DrawableNode::moveNeighbour(layer, id, otherId);
    // The bend points are kept in the link's frame, which the swap turns
    // round: mirror them so that the drawn route stays where it was. A list
    // or chain layout routes the link itself.
    const IdeaNode* from = constFromIdea();
    const int side = sideSign();
    if ((m_linkDir == 0 || m_linkDir != side) && m_storedPoints.count() > 0 && !m_useDefaultShape
        && !(from && Global::Enums::isListOrChainLayout(from->subtreeLayout(layer)))) {
        UIUtil::Vec2DList mirrored;
        for (int i = m_storedPoints.count() - 1; i >= 0; --i) {
            const UIUtil::Vec2D& point = m_storedPoints.at(i);
            mirrored.append(UIUtil::Vec2D(-point.x, 1.0 - point.y));
        }
        setPoints(mirrored);
    }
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
