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
#include <utility>
#include <limits>

namespace Orbel::MMView {

namespace {

// The backdrop whose view paints with items left out, if any. Painting
// happens on the GUI thread only.
const DragBackdrop* painting = nullptr;

// The images of the last pictures, kept for the next drag of any view while
// one is left: one drag runs at a time, and a viewport-sized image made
// afresh faults in every page of it during the paint that first draws into
// it. Only the parts a paint drew into are ever put down, so what they hold
// is no matter.
struct SpareImages
{
    QImage picture;
    QImage ideas;
    QImage movingLinks;
    QImage rest;
};

SpareImages* spare = nullptr;
int backdropCount = 0;

// An image of the size: the one held, else the spare one, else a new one.
void takeImage(QImage& image, QImage& spare, const QSize& size)
{
    if (image.size() == size)
        return;
    if (spare.size() == size)
        image = std::exchange(spare, QImage());
    else
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
}

void giveBack(QImage& image, QImage& spare)
{
    if (!image.isNull())
        spare = std::exchange(image, QImage());
}

} // namespace

DragBackdrop::DragBackdrop(QGraphicsView* view)
    : QObject(view)
    , m_view(view)
{
    if (backdropCount++ == 0)
        spare = new SpareImages;
}

DragBackdrop::~DragBackdrop()
{
    if (painting == this)
        painting = nullptr;
    drop();
    if (--backdropCount == 0) {
        delete spare;
        spare = nullptr;
    }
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

bool DragBackdrop::leavesOut(QGraphicsItem* item, QPainter* painter, const QStyleOptionGraphicsItem* option,
                             QWidget* widget)
{
    if (!painting || !item)
        return false;
    auto* backdrop = const_cast<DragBackdrop*>(painting);
    if (backdrop->m_inLayer)
        return false;
    const Kind kind = backdrop->kindOf(item);
    switch (backdrop->m_making) {
    case Making::Layers: {
        // Painted as the view would have, into its layer instead.
        QPainter* layer = backdrop->layerFor(kind);
        if (!layer || !painter)
            return false;
        // The layer's clip, the exposed area, was set in device pixels once.
        const bool clipped = painter->hasClipping();
        if (clipped)
            layer->save();
        layer->setWorldTransform(painter->worldTransform());
        if (clipped)
            layer->setClipPath(painter->clipPath(), Qt::IntersectClip);
        layer->setOpacity(painter->opacity());
        layer->setRenderHints(~QPainter::RenderHints(), false);
        layer->setRenderHints(painter->renderHints(), true);
        backdrop->m_inLayer = true;
        item->paint(layer, option, widget);
        backdrop->m_inLayer = false;
        if (clipped)
            layer->restore();
        return true;
    }
    case Making::Nothing:
        break;
    }
    // A step: the pictures hold the background, the still links and the
    // still ideas; the rest is painted over them in the view's order, the
    // ideas' picture before the first idea.
    if (kind == Kind::StillLink)
        return true;
    if (!backdrop->m_ideasKept || (kind != Kind::StillIdea && kind != Kind::MovingIdea))
        return false;
    backdrop->drawIdeas(painter);
    return kind == Kind::StillIdea;
}

QPainter* DragBackdrop::layerFor(Kind kind)
{
    switch (kind) {
    case Kind::StillLink:
        return m_linksPainter.get();
    case Kind::StillIdea:
        return m_ideasKept ? m_ideasPainter.get() : m_restPainter.get();
    case Kind::MovingLink:
        return m_ideasKept ? m_movingLinksPainter.get() : m_restPainter.get();
    case Kind::MovingIdea:
    case Kind::Other:
        break;
    }
    return m_restPainter.get();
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

void DragBackdrop::follow(bool flat, const QPoint& pointer)
{
    m_stepDelta = m_lastPointer ? pointer - *m_lastPointer : QPoint();
    m_lastPointer = pointer;
    const auto* canvas = qobject_cast<const Canvas*>(m_view->scene());
    const QTransform transform = m_view->viewportTransform();
    const QSize size = m_view->viewport()->size();
    const bool held = m_lastTransform && *m_lastTransform == transform && m_lastViewportSize == size;
    m_lastTransform = transform;
    m_lastViewportSize = size;
    if (!flat || !canvas || !m_view->isVisible() || !canvas->isDraggingItems()) {
        drop();
        if (!canvas || !canvas->isDraggingItems()) {
            // The press: the drag's first step moves the items from here,
            // and its paint can make the pictures already.
            m_lastPointer = pointer;
            m_begunThisDrag = 0;
        }
        m_refused = false;
        m_moving.clear();
        return;
    }
    if (m_kept && viewUnchanged()) {
        QList<const CanvasIdeaNode*> moving;
        if (!movingIdeas(canvas, moving) || moving != m_moving || canvas->ideaItemSlots().size() != m_ideaCount
            || canvas->linkItemSlots().size() != m_linkCount) {
            drop();
        }
    } else {
        drop();
    }
    // A scroll or zoom under way would begin pictures at every step.
    if ((!m_kept && !held) || m_makePending)
        return;
    // Begun now, the step's own paint makes them; they grow after the
    // step, before its paint.
    if (!m_kept) {
        makeNow();
        return;
    }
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
    if (!canvas || !m_view->isVisible() || !canvas->isDraggingItems() || !m_lastTransform
        || *m_lastTransform != m_view->viewportTransform() || m_lastViewportSize != m_view->viewport()->size()) {
        drop();
        return;
    }
    if (!m_kept) {
        QList<const CanvasIdeaNode*> moving;
        if (!movingIdeas(canvas, moving))
            return;
        const QTransform transform = m_view->viewportTransform();
        const QSize size = m_view->viewport()->size();
        const bool sameItems = moving == m_moving && canvas->ideaItemSlots().size() == m_ideaCount
            && canvas->linkItemSlots().size() == m_linkCount;
        if (m_refused && sameItems && m_viewTransform == transform && m_viewportSize == size)
            return;
        // Pictures begun again and again (the view scrolling or what moves
        // changing) cost more than they spare: this drag paints without.
        if (m_begunThisDrag >= 3)
            return;
        m_moving = moving;
        m_ideaCount = canvas->ideaItemSlots().size();
        m_linkCount = canvas->linkItemSlots().size();
        m_viewTransform = transform;
        m_viewportSize = size;
        m_refused = !begin(canvas);
        if (m_refused)
            return;
    }
    // Until the first paint has made the pictures, there is nothing to add.
    // The step's paint is likely the last one's area moved with the pointer
    // (the bounds of what moves are larger than what the view repaints of
    // them). When the pictures do not show all of it, the paint is widened
    // to where the pointer is likely to be a few steps on and paints each
    // item once into the pictures, so that the steps between pay for no
    // growth: a wider area costs little more, the long links crossing it
    // being the same.
    if (m_covered.isEmpty() || m_lastPainted.isNull())
        return;
    const QRect viewport(QPoint(), m_viewportSize);
    const QRect likely = (m_lastPainted | m_lastPainted.translated(m_stepDelta)) & viewport;
    if (covers(likely))
        return;
    constexpr int stepsAhead = 4;
    m_likelyPaint = likely;
    m_growArea = (m_lastPainted | m_lastPainted.translated(m_stepDelta * stepsAhead)) & viewport;
    m_view->viewport()->update(m_growArea);
}

QRect DragBackdrop::movedArea() const
{
    QRectF moved;
    for (const QGraphicsItem* item : m_movingIdeas)
        moved |= item->sceneBoundingRect() | item->mapRectToScene(item->childrenBoundingRect());
    for (const QGraphicsItem* item : m_movingLinks)
        moved |= item->sceneBoundingRect() | item->mapRectToScene(item->childrenBoundingRect());
    // The view repaints a few pixels more about each item than its bounds.
    constexpr int margin = 12;
    return m_view->mapFromScene(moved).boundingRect().adjusted(-margin, -margin, margin, margin);
}

bool DragBackdrop::begin(const Canvas* canvas)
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
    // In no order: sorting every item of a large map costs more than the
    // look at each.
    for (const QGraphicsItem* item : canvas->items(Qt::SortOrder(-1))) {
        if (!item->isVisible())
            continue;
        if (!PulseBackdrop::paintsThroughSetsAside(item))
            return false;
        if (item->parentItem())
            continue;
        const double z = item->zValue();
        switch (kindOf(item)) {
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
    if (m_view->viewport()->devicePixelRatioF() != 1.0 || m_viewportSize.isEmpty())
        return false;
    // Without a picture of the still ideas each step paints every still
    // idea it reaches, and the pictures' growth costs more than the links
    // they spare (a subtree dragged under other ideas).
    m_ideasKept = movingLinksTop < ideasBottom && stillIdeasTop < movingIdeasBottom;
    if (!m_ideasKept)
        return false;
    takeImage(m_picture, spare->picture, m_viewportSize);
    takeImage(m_ideas, spare->ideas, m_viewportSize);
    takeImage(m_movingLinksLayer, spare->movingLinks, m_viewportSize);
    takeImage(m_restLayer, spare->rest, m_viewportSize);
    m_covered = QRegion();
    m_lastMoved = QRect();
    m_kept = true;
    ++m_begun;
    ++m_begunThisDrag;
    if (auto* scene = qobject_cast<const QGraphicsScene*>(canvas))
        m_selectionWatch = connect(scene, &QGraphicsScene::selectionChanged, this, &DragBackdrop::onSelectionChanged);
    return true;
}

void DragBackdrop::onSelectionChanged()
{
    // A still idea selected or let go changes its look under the pictures.
    drop();
}

bool DragBackdrop::covers(const QRect& area) const
{
    // QRegion::contains answers whether the area overlaps.
    return (QRegion(area) - m_covered).isEmpty();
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
    // The step repaints where the moving items were and where they are
    // now (as they stand at its paint: they move after the pointer's
    // event); the view adds a few pixels about each for antialiased edges.
    // At the first step of the pictures, where the items were is where they
    // are, less the pointer's move.
    const QRect moved = movedArea();
    if (m_lastMoved.isNull())
        m_lastMoved = moved.translated(-m_stepDelta);
    const QRect stepArea = ((moved | m_lastMoved) & QRect(QPoint(), m_viewportSize)) | m_growArea;
    m_lastMoved = moved;
    const QRect growArea = std::exchange(m_growArea, QRect());
    const QRect exposed = event->rect();
    if (!stepArea.contains(exposed)) {
        // A paint reaching beyond what the step moved repaints something
        // else that changed: it paints as without the pictures, and what
        // they show of its area is painted into them again.
        m_covered -= QRegion(exposed);
        return false;
    }
    m_exposed = exposed;
    m_exposedRegion = event->region();
    if (!covers(exposed)) {
        // The first step's paint, and one widened ahead of the pointer,
        // paint everything once anyway: into the layers, kept as the
        // pictures.
        m_lastPainted = growArea.contains(exposed) ? m_likelyPaint : exposed;
        ++m_layered;
        beginLayers();
        painting = this;
        return true;
    }
    m_lastPainted = exposed;
    m_ideasDrawn = false;
    m_composing = true;
    painting = this;
    return true;
}

void DragBackdrop::beginLayers()
{
    m_making = Making::Layers;
    const auto start = [this](QImage& image, bool clear) {
        auto painter = std::make_unique<QPainter>(&image);
        if (clear) {
            painter->setCompositionMode(QPainter::CompositionMode_Source);
            painter->fillRect(m_exposed, Qt::transparent);
            painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        painter->setClipRect(m_exposed);
        return painter;
    };
    m_linksPainter = start(m_picture, false);
    // The viewport fills its background before the view paints.
    QWidget* viewport = m_view->viewport();
    if (viewport->autoFillBackground() || !viewport->testAttribute(Qt::WA_OpaquePaintEvent))
        m_linksPainter->fillRect(m_exposed, viewport->palette().brush(viewport->backgroundRole()));
    if (m_ideasKept) {
        m_ideasPainter = start(m_ideas, true);
        m_movingLinksPainter = start(m_movingLinksLayer, true);
    }
    m_restPainter = start(m_restLayer, true);
}

void DragBackdrop::endLayers()
{
    m_making = Making::Nothing;
    m_linksPainter.reset();
    m_ideasPainter.reset();
    m_movingLinksPainter.reset();
    m_restPainter.reset();
    QPainter screen(m_view->viewport());
    screen.setCompositionMode(QPainter::CompositionMode_Source);
    screen.drawImage(m_exposed, m_picture, m_exposed);
    screen.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_ideasKept) {
        screen.drawImage(m_exposed, m_movingLinksLayer, m_exposed);
        screen.drawImage(m_exposed, m_ideas, m_exposed);
    }
    screen.drawImage(m_exposed, m_restLayer, m_exposed);
    // Only what the paint reached: its rectangle may hold parts it did not.
    m_covered += m_exposedRegion;
}

QPainter* DragBackdrop::backgroundPainter(QPainter* painter)
{
    if (painting != this || m_making != Making::Layers || !m_linksPainter)
        return painter;
    m_linksPainter->setWorldTransform(painter->worldTransform());
    return m_linksPainter.get();
}

QPainter* DragBackdrop::foregroundPainter(QPainter* painter)
{
    if (painting != this || m_making != Making::Layers || !m_restPainter)
        return painter;
    m_restPainter->setWorldTransform(painter->worldTransform());
    return m_restPainter.get();
}

void DragBackdrop::endPaint()
{
    if (m_making == Making::Layers)
        endLayers();
    m_composing = false;
    if (painting == this)
        painting = nullptr;
}

bool DragBackdrop::drawBackground(QPainter* painter) const
{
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
    if (m_selectionWatch)
        disconnect(m_selectionWatch);
    m_selectionWatch = {};
    m_covered = QRegion();
    m_growArea = QRect();
    m_lastPainted = QRect();
    m_lastMoved = QRect();
    m_kept = false;
    m_ideasKept = false;
    m_movingLinks.clear();
    m_movingIdeas.clear();
    giveBack(m_picture, spare->picture);
    giveBack(m_ideas, spare->ideas);
    giveBack(m_movingLinksLayer, spare->movingLinks);
    giveBack(m_restLayer, spare->rest);
}

} // namespace Orbel::MMView
