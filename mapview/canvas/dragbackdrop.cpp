#include "mapview/canvas/dragbackdrop.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/pulsebackdrop.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitle.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace Orbel::MMView {

namespace {

// The backdrop whose view paints with items left out, if any. Painting
// happens on the GUI thread only.
const DragBackdrop* painting = nullptr;

} // namespace

DragBackdrop::DragBackdrop(QGraphicsView* view)
    : QObject(view)
    , m_view(view)
{
}

DragBackdrop::~DragBackdrop()
{
    if (painting == this)
        painting = nullptr;
}

DragBackdrop::Kind DragBackdrop::kindOf(const QGraphicsItem* item) const
{
    // An idea's title and handles go with it, a link's title with its link.
    const QGraphicsItem* top = item->topLevelItem();
    const int type = top->type();
    if (type == CanvasIdeaNode::Type)
        return m_movingIdeas.contains(top) ? Kind::MovingIdea : Kind::StillIdea;
    if (type == CanvasLinkNode::Type)
        return m_movingLinks.contains(top) ? Kind::MovingLink : Kind::StillLink;
    if (const auto* title = dynamic_cast<const CanvasLinkTitle*>(top)) {
        const CanvasLinkNode* link = title->linkItem();
        return link && m_movingLinks.contains(link) ? Kind::MovingLink : Kind::StillLink;
    }
    return Kind::Other;
}

bool DragBackdrop::leavesOut(const QGraphicsItem* item, QPainter* painter)
{
    if (!painting || !item)
        return false;
    const Kind kind = painting->kindOf(item);
    switch (painting->m_making) {
    case Making::Links:
        return kind != Kind::StillLink;
    case Making::Ideas:
        return kind != Kind::StillIdea;
    case Making::Nothing:
        break;
    }
    // A step: the pictures hold the background, the still links and the
    // still ideas; the rest is painted over them in the view's order, the
    // ideas' picture before the first idea.
    if (kind == Kind::StillLink)
        return true;
    if (!painting->m_ideasKept || (kind != Kind::StillIdea && kind != Kind::MovingIdea))
        return false;
    painting->drawIdeas(painter);
    return kind == Kind::StillIdea;
}

void DragBackdrop::drawIdeas(QPainter* painter) const
{
    if (m_ideasDrawn || !painter)
        return;
    m_ideasDrawn = true;
    painter->save();
    painter->resetTransform();
    painter->setOpacity(1.0);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(m_exposed, m_ideas, m_exposed);
    painter->restore();
}

void DragBackdrop::drawForeground(QPainter* painter) const
{
    if (m_composing && painting == this && m_ideasKept)
        drawIdeas(painter);
}

bool DragBackdrop::movingIdeas(const Canvas* canvas, QList<const CanvasIdeaNode*>& moving) const
{
    for (const QPointer<CanvasIdeaNode>& item : canvas->ideaItemSlots()) {
        if (!item)
            continue;
        // A still idea moving on its own moves its links too.
        if (item->isMoveAnimationRunning())
            return false;
        if (item->isLocalMoveActive() && item->scene() == canvas)
            moving.append(item.data());
    }
    return true;
}

void DragBackdrop::follow(bool flat)
{
    const auto* canvas = qobject_cast<const Canvas*>(m_view->scene());
    const QTransform transform = m_view->viewportTransform();
    const QSize size = m_view->viewport()->size();
    const bool held = m_lastTransform && *m_lastTransform == transform && m_lastViewportSize == size;
    m_lastTransform = transform;
    m_lastViewportSize = size;
    if (!flat || !canvas || !m_view->isVisible() || !canvas->isDraggingItems()) {
        drop();
        m_refused = false;
        m_moving.clear();
        return;
    }
    if (m_kept && viewUnchanged()) {
        QList<const CanvasIdeaNode*> moving;
        if (movingIdeas(canvas, moving) && moving == m_moving && canvas->ideaItemSlots().size() == m_ideaCount
            && canvas->linkItemSlots().size() == m_linkCount)
            return;
    }
    drop();
    // A scroll or zoom under way would make a picture per step. The picture
    // is made after the step, before its paint.
    if (!held || m_makePending)
        return;
    m_makePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_makePending = false;
            makeNow();
        },
        Qt::QueuedConnection);
}

void DragBackdrop::makeNow()
{
    const auto* canvas = qobject_cast<const Canvas*>(m_view->scene());
    if (m_kept || !canvas || !m_view->isVisible() || !canvas->isDraggingItems() || !m_lastTransform
        || *m_lastTransform != m_view->viewportTransform() || m_lastViewportSize != m_view->viewport()->size())
        return;
    QList<const CanvasIdeaNode*> moving;
    if (!movingIdeas(canvas, moving))
        return;
    const QTransform transform = m_view->viewportTransform();
    const QSize size = m_view->viewport()->size();
    const bool sameItems = moving == m_moving && canvas->ideaItemSlots().size() == m_ideaCount
        && canvas->linkItemSlots().size() == m_linkCount;
    if (m_refused && sameItems && m_viewTransform == transform && m_viewportSize == size)
        return;
    m_moving = moving;
    m_ideaCount = canvas->ideaItemSlots().size();
    m_linkCount = canvas->linkItemSlots().size();
    m_viewTransform = transform;
    m_viewportSize = size;
    m_refused = !make(canvas);
}

bool DragBackdrop::make(const Canvas* canvas)
{
    // The links drawn from or to a moving idea, and those drawn from a
    // parent of one (lists and rings draw a child's link from a sibling).
    const QSet<const CanvasIdeaNode*> moving(m_moving.cbegin(), m_moving.cend());
    QSet<const CanvasIdeaNode*> parents;
    for (const QPointer<CanvasLinkNode>& link : canvas->linkItemSlots()) {
        if (link && moving.contains(link->toItem()))
            parents.insert(link->fromItem());
    }
    m_movingLinks.clear();
    for (const QPointer<CanvasLinkNode>& link : canvas->linkItemSlots()) {
        if (!link)
            continue;
        const CanvasIdeaNode* from = link->fromItem();
        if (moving.contains(from) || moving.contains(link->toItem()) || parents.contains(from))
            m_movingLinks.insert(link.data());
    }
    m_movingIdeas = QSet<const QGraphicsItem*>(m_moving.cbegin(), m_moving.cend());
    // Every item shown must be one the paints can leave out, and every still
    // link lie beneath every idea. The still ideas have a picture of their
    // own when they lie beneath the moving ideas and above every link.
    constexpr double lowest = -std::numeric_limits<double>::infinity();
    constexpr double highest = std::numeric_limits<double>::infinity();
    double stillLinksTop = lowest;
    double movingLinksTop = lowest;
    double stillIdeasTop = lowest;
    double ideasBottom = highest;
    double movingIdeasBottom = highest;
    // Where the moving items are on the viewport, with what they carry.
    QRectF moved;
    for (const QGraphicsItem* item : canvas->items(Qt::AscendingOrder)) {
        if (!item->isVisible())
            continue;
        if (!PulseBackdrop::paintsThroughSetsAside(item))
            return false;
        if (item->parentItem())
            continue;
        const double z = item->zValue();
        const Kind kind = kindOf(item);
        if (kind == Kind::MovingIdea || kind == Kind::MovingLink)
            moved |= item->sceneBoundingRect() | item->mapRectToScene(item->childrenBoundingRect());
        switch (kind) {
        case Kind::StillIdea:
            stillIdeasTop = std::max(stillIdeasTop, z);
            ideasBottom = std::min(ideasBottom, z);
            break;
        case Kind::MovingIdea:
            movingIdeasBottom = std::min(movingIdeasBottom, z);
            ideasBottom = std::min(ideasBottom, z);
            break;
        case Kind::StillLink:
            stillLinksTop = std::max(stillLinksTop, z);
            break;
        case Kind::MovingLink:
            movingLinksTop = std::max(movingLinksTop, z);
            break;
        case Kind::Other:
            return false;
        }
    }
    if (stillLinksTop >= ideasBottom)
        return false;
    QWidget* viewport = m_view->viewport();
    if (viewport->devicePixelRatioF() != 1.0 || m_viewportSize.isEmpty())
        return false;
    // The pictures cover the area about the moving items that the next
    // steps are likely to repaint: a picture of the whole viewport costs
    // a whole paint of it at the first step. A step reaching beyond it
    // paints as without the pictures, and the next makes new ones.
    constexpr int reach = 256;
    m_covered = m_view->mapFromScene(moved).boundingRect().adjusted(-reach, -reach, reach, reach)
        & QRect(QPoint(), m_viewportSize);
    if (m_covered.isEmpty())
        return false;
    const QRegion covered(m_covered);
    // The viewport's own paint, as a step would paint it, into each picture;
    // the overview and other children are not part of it.
    painting = this;
    m_making = Making::Links;
    m_picture = QImage(m_viewportSize, QImage::Format_ARGB32_Premultiplied);
    viewport->render(&m_picture, m_covered.topLeft(), covered, QWidget::DrawWindowBackground);
    m_ideasKept = movingLinksTop < ideasBottom && stillIdeasTop < movingIdeasBottom;
    if (m_ideasKept) {
        m_making = Making::Ideas;
        m_ideas = QImage(m_viewportSize, QImage::Format_ARGB32_Premultiplied);
        m_ideas.fill(Qt::transparent);
        // The viewport fills its background before each paint of its own.
        const bool opaque = viewport->testAttribute(Qt::WA_OpaquePaintEvent);
        viewport->setAttribute(Qt::WA_OpaquePaintEvent, true);
        viewport->render(&m_ideas, m_covered.topLeft(), covered, {});
        viewport->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }
    m_making = Making::Nothing;
    painting = nullptr;
    m_kept = true;
    return true;
}

bool DragBackdrop::viewUnchanged() const
{
    return m_view->viewportTransform() == m_viewTransform && m_view->viewport()->size() == m_viewportSize;
}

bool DragBackdrop::beginPaint(const QPaintEvent* event)
{
    if (!m_kept)
        return false;
    const auto* canvas = qobject_cast<const Canvas*>(m_view->scene());
    if (!canvas || !canvas->isDraggingItems() || !viewUnchanged() || !m_view->rubberBandRect().isNull()) {
        drop();
        return false;
    }
    if (!m_covered.contains(event->rect())) {
        drop();
        return false;
    }
    m_exposed = event->rect();
    m_ideasDrawn = false;
    m_composing = true;
    painting = this;
    return true;
}

void DragBackdrop::endPaint()
{
    m_composing = false;
    if (painting == this)
        painting = nullptr;
}

bool DragBackdrop::drawBackground(QPainter* painter) const
{
    if (painting == this && m_making == Making::Ideas)
        return true;
    if (!m_composing || painting != this)
        return false;
    painter->save();
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(m_exposed, m_picture, m_exposed);
    painter->restore();
    return true;
}

void DragBackdrop::drop()
{
    m_kept = false;
    m_ideasKept = false;
    m_picture = QImage();
    m_ideas = QImage();
    m_movingLinks.clear();
    m_movingIdeas.clear();
}

} // namespace Orbel::MMView
