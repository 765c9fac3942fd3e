#pragma once

#include <QAnimationGroup>
#include <QEasingCurve>
#include <QHash>
#include <QPointF>
#include <QPointer>

#include <vector>

namespace Orbel::UIUtil {
class VariantAnimation;
}

namespace Orbel::MMView {

class CanvasIdeaNode;
class CanvasLinkNode;

// One clock for the move animations of every idea item. An item's own move
// animation stays what its users see (running or not, stop(), stopped()),
// but it joins this group while it runs and is not timed by itself: once a
// frame the driver works out every moving item's place and steps it, and a
// link item whose ends moved is rebuilt once, after all of them moved, not
// once per moving end.
class IdeaMoveDriver : public QAnimationGroup
{
public:
    static IdeaMoveDriver* instance();

    // Starts the move of item from `from` to `to` (a running move of the
    // item starts again from there); animation is the item's own move
    // animation, bounce picks the curve and duration it was given.
    void startMove(CanvasIdeaNode* item, UIUtil::VariantAnimation* animation, const QPointF& from,
                   const QPointF& to, bool bounce);
    // How many moves the driver holds (finished ones leave at the next
    // frame).
    int moveCount() const { return int(m_moves.size()); }

    // While a frame steps the items, a link item hands its rebuild to the
    // end of the frame (toEnd: its to-idea moved).
    static bool collectsLinks();
    static void deferLink(CanvasLinkNode* link, int layer, bool toEnd);

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    IdeaMoveDriver();
    void dropFinishedMoves();
    void followLinks();

    struct Move
    {
        QPointer<UIUtil::VariantAnimation> animation;
        CanvasIdeaNode* item = nullptr;
        QPointF from;
        QPointF to;
        int start = 0;
        bool bounce = false;
        bool done = false;
    };
    struct PendingLink
    {
        QPointer<CanvasLinkNode> link;
        int layer = 0;
        bool toEnd = false;
    };

    std::vector<Move> m_moves;
    QHash<const CanvasIdeaNode*, size_t> m_moveIndex;
    std::vector<PendingLink> m_links;
    QHash<const CanvasLinkNode*, size_t> m_linkIndex;
    bool m_inFrame = false;
    bool m_starting = false;
    QEasingCurve m_bounceCurve;
    QEasingCurve m_smoothCurve;
};

} // namespace Orbel::MMView
