#include "mapview/items/ideamovedriver.h"

#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"

#include <algorithm>
#include <utility>

namespace Orbel::MMView {

IdeaMoveDriver::IdeaMoveDriver()
    : m_bounceCurve(QEasingCurve::OutBounce)
    , m_smoothCurve(QEasingCurve::InOutQuad)
{
    m_bounceCurve.setAmplitude(0.2);
}

IdeaMoveDriver* IdeaMoveDriver::instance()
{
    // Kept for the life of the program: items leave it as they go.
    static IdeaMoveDriver* const driver = new IdeaMoveDriver();
    return driver;
}

void IdeaMoveDriver::startMove(CanvasIdeaNode* item, const QPointF& from, const QPointF& to, bool bounce)
{
    if (!item)
        return;
    if (state() != Running) {
        // Started, the clock takes a first step at once, before this move
        // is in: that step must not stop it.
        m_starting = true;
        start();
        m_starting = false;
    }
    Move move;
    move.item = item;
    move.from = from;
    move.to = to;
    move.start = currentTime();
    move.bounce = bounce;
    if (item->m_moveSlot >= 0) {
        // A running move starts again from where the item stands; as a
        // restarted animation did, the old one tells the canvas it stopped.
        m_moves[size_t(item->m_moveSlot)] = move;
        if (Canvas* owner = item->canvas())
            emit owner->ideaMoveAnimationFinished();
        return;
    }
    item->m_moveSlot = int(m_moves.size());
    m_moves.push_back(move);
}

void IdeaMoveDriver::stopMove(CanvasIdeaNode* item)
{
    if (!item || item->m_moveSlot < 0)
        return;
    endMove(size_t(item->m_moveSlot));
    // Its links that waited for the move's next frame take their new path
    // from where the item stopped.
    followStoppedItem(item);
}

void IdeaMoveDriver::forgetItem(CanvasIdeaNode* item)
{
    if (!item || item->m_moveSlot < 0)
        return;
    Move& move = m_moves[size_t(item->m_moveSlot)];
    move.done = true;
    move.item = nullptr;
    item->m_moveSlot = -1;
}

void IdeaMoveDriver::endMove(size_t index)
{
    Move& move = m_moves[index];
    if (move.done)
        return;
    move.done = true;
    CanvasIdeaNode* item = move.item;
    item->m_moveSlot = -1;
    if (Canvas* owner = item->canvas())
        emit owner->ideaMoveAnimationFinished();
}

bool IdeaMoveDriver::collectsLinks()
{
    return instance()->m_holds > 0;
}

IdeaMoveDriver::PendingLink& IdeaMoveDriver::pendingFor(CanvasLinkNode* link)
{
    // The link keeps the place of its entry: a command over every link of a
    // large map looks none up. An entry of a link gone meanwhile stays empty
    // and an item made where it was takes a new one.
    const size_t slot = link->m_pendingSlot;
    if (slot < m_links.size() && m_links[slot].link == link)
        return m_links[slot];
    link->m_pendingSlot = m_links.size();
    m_links.push_back({ link, 0, false, false, false, false });
    return m_links.back();
}

void IdeaMoveDriver::deferLink(CanvasLinkNode* link, int layer, bool toEnd)
{
    PendingLink& pending = instance()->pendingFor(link);
    pending.moved = true;
    pending.toEnd = pending.toEnd || toEnd;
    pending.layer = layer;
}

void IdeaMoveDriver::deferResize(CanvasLinkNode* link)
{
    instance()->pendingFor(link).resized = true;
}

void IdeaMoveDriver::deferRebuild(CanvasLinkNode* link)
{
    instance()->pendingFor(link).rebuild = true;
}

void IdeaMoveDriver::beginLinkHold()
{
    ++instance()->m_holds;
}

void IdeaMoveDriver::endLinkHold()
{
    IdeaMoveDriver* driver = instance();
    if (driver->m_holds > 0 && --driver->m_holds == 0)
        driver->followLinks(false);
}

void IdeaMoveDriver::followHeldLinks()
{
    IdeaMoveDriver* driver = instance();
    if (driver->m_links.empty())
        return;
    // Rebuilt as outside a hold: what they move follows at once.
    const int holds = std::exchange(driver->m_holds, 0);
    driver->followLinks(true);
    driver->m_holds = holds;
}

void IdeaMoveDriver::updateCurrentTime(int currentTime)
{
    // A frame inside a hold (a modal loop within a command) leaves its
    // links to the hold.
    ++m_holds;
    // Stepping an item may start other moves: they are appended and take
    // their first step in the next frame.
    const size_t count = m_moves.size();
    for (size_t i = 0; i < count; ++i) {
        Move& move = m_moves[i];
        if (move.done)
            continue;
        CanvasIdeaNode* item = move.item;
        // Dragged by the pointer, the item stops its move where it stands.
        if (item->isLocalMoveActive()) {
            endMove(i);
            continue;
        }
        const int length = move.bounce ? 1000 : 250;
        const double progress = std::min(1.0, double(currentTime - move.start) / length);
        const double eased = (move.bounce ? m_bounceCurve : m_smoothCurve).valueForProgress(progress);
        // From + (to - from) x eased, as a value animation places it.
        const QPointF at(move.from.x() + (move.to.x() - move.from.x()) * eased,
                         move.from.y() + (move.to.y() - move.from.y()) * eased);
        const int start = move.start;
        const QPointF to = move.to;
        // The step may add moves (the list grows), restart or end this one.
        item->stepMoveAnimation(at);
        if (progress < 1.0)
            continue;
        // It ends only when it is still the move that reached its end.
        const Move& now = m_moves[i];
        if (now.done || now.start != start || now.to != to)
            continue;
        endMove(i);
    }
    --m_holds;
    dropFinishedMoves();
    if (m_holds == 0)
        followLinks(true);
    if (m_moves.empty() && !m_starting)
        stop();
}

void IdeaMoveDriver::dropFinishedMoves()
{
    size_t kept = 0;
    for (size_t i = 0; i < m_moves.size(); ++i) {
        if (m_moves[i].done)
            continue;
        if (kept != i) {
            m_moves[kept] = m_moves[i];
            m_moves[kept].item->m_moveSlot = int(kept);
        }
        ++kept;
    }
    m_moves.resize(kept);
}

void IdeaMoveDriver::followLinks(bool atFrame)
{
    // A rebuild may move nothing else; whatever arrives now is followed at
    // once.
    std::vector<PendingLink> links;
    links.swap(m_links);
    for (const PendingLink& pending : links) {
        CanvasLinkNode* link = pending.link.data();
        if (!link)
            continue;
        // Restyled only, with an end about to move: the move's next frame
        // builds the new path once, from the ends' new places.
        if (pending.rebuild && !pending.moved && !pending.resized) {
            if (!atFrame && link->endsAreMoving())
                m_waiting.push_back(link);
            else
                link->followWaitingRebuild();
            continue;
        }
        // A move that rebuilds the path takes the new sizes with it; else
        // (the ends came back to where they were) the sizes are followed.
        const int builds = link->geometryBuildCount();
        if (pending.moved && pending.toEnd)
            link->handleToMovedTo(QUuid(), pending.layer, QPointF(), true);
        else if (pending.moved)
            link->handleFromMovedTo(QUuid(), pending.layer, QPointF(), true);
        if (pending.resized && link->geometryBuildCount() == builds)
            link->handleIdeaSizeChanged(QUuid(), 0, QSizeF());
        if (pending.rebuild)
            link->followWaitingRebuild();
    }
    if (!atFrame)
        return;
    // Those the frame's moves rebuilt already have nothing left to build.
    std::vector<QPointer<CanvasLinkNode>> waiting;
    waiting.swap(m_waiting);
    for (const QPointer<CanvasLinkNode>& link : waiting) {
        if (link)
            link->followWaitingRebuild();
    }
}

void IdeaMoveDriver::followStoppedItem(const CanvasIdeaNode* item)
{
    // Within a hold or a frame the links are followed at its end.
    if (m_holds > 0 || m_waiting.empty())
        return;
    std::vector<QPointer<CanvasLinkNode>> still;
    std::vector<QPointer<CanvasLinkNode>> waiting;
    waiting.swap(m_waiting);
    for (const QPointer<CanvasLinkNode>& link : waiting) {
        if (!link)
            continue;
        if ((link->fromItem() == item || link->toItem() == item) && !link->endsAreMoving())
            link->followWaitingRebuild();
        else
            still.push_back(link);
    }
    still.insert(still.end(), m_waiting.begin(), m_waiting.end());
    m_waiting.swap(still);
}

} // namespace Orbel::MMView
