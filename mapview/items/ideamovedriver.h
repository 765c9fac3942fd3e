#pragma once

#include <QAbstractAnimation>
#include <QEasingCurve>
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

    // While a frame steps the items (or a hold below is open), a link item
    // hands its rebuild to the end of the frame: an end moved (toEnd: its
    // to-idea) or an end changed its size or shape.
    static bool collectsLinks();
    static void deferLink(CanvasLinkNode* link, int layer, bool toEnd);
    static void deferResize(CanvasLinkNode* link);
    // The link's line style changed: rebuilt when the hold ends, unless an
    // end item is moving then; such a link waits for the next frame, which
    // moves its ends, or rebuilds it when the moves stopped.
    static void deferRebuild(CanvasLinkNode* link);

    // While a hold is open, the links whose ends move or resize are
    // collected as in a frame and rebuilt once, when the outermost hold
    // ends: an idea dragged with its subtree moves both ends of every link
    // within it, and a command over many ideas resizes and moves both ends
    // of most links, some more than once. Holds nest.
    static void beginLinkHold();
    static void endLinkHold();
    // The links held so far are rebuilt now, the hold staying open: for a
    // look at where the items stand (a free spot among them).
    static void followHeldLinks();

    class LinkBatch
    {
    public:
        LinkBatch() { beginLinkHold(); }
        ~LinkBatch() { endLinkHold(); }
        LinkBatch(const LinkBatch&) = delete;
        LinkBatch& operator=(const LinkBatch&) = delete;
    };

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    IdeaMoveDriver();
    // Marks the move at index ended and tells the item's canvas.
    void endMove(size_t index);
    void dropFinishedMoves();
    // atFrame: a frame ends (or a look at the items is wanted), so no link
    // waits any longer.
    void followLinks(bool atFrame);
    // The waiting links of an item whose move was stopped between frames.
    void followStoppedItem(const CanvasIdeaNode* item);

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
        bool moved = false;
        bool toEnd = false;
        bool resized = false;
        bool rebuild = false;
    };
    PendingLink& pendingFor(CanvasLinkNode* link);

    std::vector<Move> m_moves;
    std::vector<PendingLink> m_links;
    // Restyled links whose ends were moving when their hold ended: rebuilt
    // at the end of the next frame.
    std::vector<QPointer<CanvasLinkNode>> m_waiting;
    // Open frames and holds.
    int m_holds = 0;
    bool m_starting = false;
    QEasingCurve m_bounceCurve;
    QEasingCurve m_smoothCurve;
};

} // namespace Orbel::MMView
