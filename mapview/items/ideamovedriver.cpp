#include "mapview/items/ideamovedriver.h"

#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "widgets/anim/variantanimation.h"

#include <algorithm>

namespace Orbel::MMView {

IdeaMoveDriver::IdeaMoveDriver()
    : m_bounceCurve(QEasingCurve::OutBounce)
    , m_smoothCurve(QEasingCurve::InOutQuad)
{
    m_bounceCurve.setAmplitude(0.2);
}

IdeaMoveDriver* IdeaMoveDriver::instance()
{
    // Kept for the life of the program: the items' animations leave it as
    // their items go.
    static IdeaMoveDriver* const driver = new IdeaMoveDriver();
    return driver;
}

void IdeaMoveDriver::startMove(CanvasIdeaNode* item, UIUtil::VariantAnimation* animation, const QPointF& from,
                               const QPointF& to, bool bounce)
{
    if (!item || !animation)
        return;
    if (animation->group() != this)
        addAnimation(animation);
    // Started while the group runs, the item's animation is not timed on
    // its own.
    if (state() != Running) {
        m_starting = true;
        start();
        m_starting = false;
    }
    animation->stop();
    animation->start();
    Move move;
    move.animation = animation;
    move.item = item;
    move.from = from;
    move.to = to;
    move.start = currentTime();
    move.bounce = bounce;
    const auto found = m_moveIndex.constFind(item);
    if (found != m_moveIndex.constEnd() && *found < m_moves.size() && m_moves[*found].item == item) {
        m_moves[*found] = move;
        return;
    }
    m_moveIndex.insert(item, m_moves.size());
    m_moves.push_back(move);
}

bool IdeaMoveDriver::collectsLinks()
{
    return instance()->m_inFrame;
}

void IdeaMoveDriver::deferLink(CanvasLinkNode* link, int layer, bool toEnd)
{
    IdeaMoveDriver* driver = instance();
    const auto found = driver->m_linkIndex.constFind(link);
    if (found != driver->m_linkIndex.constEnd()) {
        PendingLink& pending = driver->m_links[*found];
        pending.toEnd = pending.toEnd || toEnd;
        pending.layer = layer;
        return;
    }
    driver->m_linkIndex.insert(link, driver->m_links.size());
    driver->m_links.push_back({ link, layer, toEnd });
}

void IdeaMoveDriver::updateCurrentTime(int currentTime)
{
    m_inFrame = true;
    // Stepping an item may start other moves: they are appended and take
    // their first step in the next frame.
    const size_t count = m_moves.size();
    for (size_t i = 0; i < count; ++i) {
        Move& move = m_moves[i];
        UIUtil::VariantAnimation* animation = move.animation.data();
        if (move.done || !animation || animation->state() != Running) {
            move.done = true;
            continue;
        }
        const int length = move.bounce ? 1000 : 250;
        const double progress = std::min(1.0, double(currentTime - move.start) / length);
        const double eased = (move.bounce ? m_bounceCurve : m_smoothCurve).valueForProgress(progress);
        // As the item's own animation placed it: from + (to - from) x eased.
        const QPointF at(move.from.x() + (move.to.x() - move.from.x()) * eased,
                         move.from.y() + (move.to.y() - move.from.y()) * eased);
        CanvasIdeaNode* item = move.item;
        const int start = move.start;
        const QPointF to = move.to;
        const QPointer<UIUtil::VariantAnimation> alive(animation);
        // The step may add moves (the list grows) or restart this one.
        item->stepMoveAnimation(at);
        if (progress < 1.0)
            continue;
        // It ends only when it is still the move that reached its end.
        Move& now = m_moves[i];
        if (now.start != start || now.to != to)
            continue;
        now.done = true;
        if (alive && alive->state() == Running)
            alive->stop();
    }
    m_inFrame = false;
    dropFinishedMoves();
    followLinks();
    // The first frame of a start comes before the first move is in.
    if (m_moves.empty() && !m_starting)
        stop();
}

void IdeaMoveDriver::dropFinishedMoves()
{
    size_t kept = 0;
    for (size_t i = 0; i < m_moves.size(); ++i) {
        Move& move = m_moves[i];
        if (move.done || !move.animation || move.animation->state() != Running) {
            m_moveIndex.remove(move.item);
            if (UIUtil::VariantAnimation* animation = move.animation.data(); animation && animation->group() == this)
                removeAnimation(animation);
            continue;
        }
        if (kept != i) {
            m_moves[kept] = move;
            m_moveIndex.insert(move.item, kept);
        }
        ++kept;
    }
    m_moves.resize(kept);
}

void IdeaMoveDriver::followLinks()
{
    // A rebuild may move nothing else; whatever arrives now is followed at
    // once.
    std::vector<PendingLink> links;
    links.swap(m_links);
    m_linkIndex.clear();
    for (const PendingLink& pending : links) {
        CanvasLinkNode* link = pending.link.data();
        if (!link)
            continue;
        if (pending.toEnd)
            link->handleToMovedTo(QUuid(), pending.layer, QPointF(), true);
        else
            link->handleFromMovedTo(QUuid(), pending.layer, QPointF(), true);
    }
}

} // namespace Orbel::MMView
