#pragma once

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QHash>
#include <QPointF>
#include <QPointer>

#include <vector>

namespace Orbel::MMView {

class CanvasIdeaNode;
class CanvasLinkNode;

// One clock for the move animations of every idea item. The driver holds
// each moving item's move (where from, where to, since when, which curve);
// once a frame it works out every moving item's place and steps it, and a
// link item whose ends moved is rebuilt once, after all of them moved, not
// once per moving end. Starting a move is a record in a list: a command that
// moves thousands of ideas makes no object, connection or timer per idea.
class IdeaMoveDriver : public QAbstractAnimation
{
public:
    static IdeaMoveDriver* instance();

    // Starts the move of item from `from` to `to` (a running move of the
    // item starts again from there); bounce picks the curve and duration.
    void startMove(CanvasIdeaNode* item, const QPointF& from, const QPointF& to, bool bounce);
    // Ends the item's move where the item stands.
    void stopMove(CanvasIdeaNode* item);
    // The item is going away: its move ends without a word to anyone.
    void forgetItem(CanvasIdeaNode* item);
    // How many moves the driver holds (finished ones leave at the next
    // frame).
    int moveCount() const { return int(m_moves.size()); }

    // While a frame steps the items, a link item hands its rebuild to the
    // end of the frame (toEnd: its to-idea moved).
    static bool collectsLinks();
    static void deferLink(CanvasLinkNode* link, int layer, bool toEnd);

    // While one lives, the links whose ends move are collected as in a
    // frame and rebuilt once when the outermost one ends: an idea dragged
    // with its subtree moves both ends of every link within it.
    class LinkBatch
    {
    public:
        LinkBatch();
        ~LinkBatch();
        LinkBatch(const LinkBatch&) = delete;
        LinkBatch& operator=(const LinkBatch&) = delete;

    private:
        bool m_outermost = false;
    };

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    IdeaMoveDriver();
    // Marks the move at index ended and tells the item's canvas.
    void endMove(size_t index);
    void dropFinishedMoves();
    void followLinks();

    // A move that has ended stays in the list, item no longer pointing at
    // it, until the end of the frame.
    struct Move
    {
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
    std::vector<PendingLink> m_links;
    QHash<const CanvasLinkNode*, size_t> m_linkIndex;
    bool m_inFrame = false;
    bool m_starting = false;
    QEasingCurve m_bounceCurve;
    QEasingCurve m_smoothCurve;
};

} // namespace Orbel::MMView
