#include "mapview/canvas/pulsebackdrop.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/dragbackdrop.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitle.h"

#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPolygonF>
#include <QRegion>
#include <QSet>

#include <cmath>

namespace Orbel::MMView {

namespace {

// The map views' backdrops, by view. Painting happens on the GUI thread only.
QHash<const QGraphicsView*, PulseBackdrop*>& backdrops()
{
    static QHash<const QGraphicsView*, PulseBackdrop*> all;
    return all;
}

// Views of a map that show no pulse (an overview too small to see it).
QSet<const QGraphicsView*>& passedOver()
{
    static QSet<const QGraphicsView*> all;
    return all;
}

// The backdrop whose view paints with items set aside, if any.
PulseBackdrop* keeping = nullptr;

// The pictures under way that show no pulse.
int unshownPaints = 0;

// A translation by whole device pixels and a whole scale, the same both ways.
bool whollyPixelAligned(const QTransform& transform)
{
    if (transform.type() > QTransform::TxScale)
        return false;
    const qreal scale = transform.m11();
    return scale >= 1.0 && scale == transform.m22() && scale == std::round(scale) && transform.dx() == std::round(transform.dx())
        && transform.dy() == std::round(transform.dy());
}

// Whether an idea or link other than item is selected. A map counts its
// selection: the scene's list of selected items is built anew on each call,
// and each step of the pulse of thousands of selected items would build it.
bool othersSelected(const QGraphicsScene* scene, const QGraphicsItem* item)
{
    if (const auto* canvas = qobject_cast<const Canvas*>(scene))
        return canvas->selectedNodeCount() > 1;
    // (An idea's title is selected with it.)
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    for (const QGraphicsItem* other : selected) {
        if (other != item && (other->type() == CanvasIdeaNode::Type || other->type() == CanvasLinkNode::Type))
            return true;
    }
    return false;
}

} // namespace

// Items that paint through setsAside, and so can be painted again from
// what they were given; an item with an effect or a cache of its own is
// painted by Qt through a picture of its own, which setting aside would miss.
bool PulseBackdrop::paintsThroughSetsAside(const QGraphicsItem* item)
{
    if (item->graphicsEffect() || item->cacheMode() != QGraphicsItem::NoCache
        || (item->flags() & QGraphicsItem::ItemIgnoresTransformations))
        return false;
    const int type = item->type();
    if (type == CanvasIdeaNode::Type || type == CanvasLinkNode::Type || type == CanvasDragPoint::Type)
        return true;
    return dynamic_cast<const CanvasIdeaTitle*>(item) || dynamic_cast<const CanvasLinkTitle*>(item);
}

PulseBackdrop::PulseBackdrop(QGraphicsView* view)
    : QObject(view)
    , m_view(view)
{
    backdrops().insert(view, this);
}

PulseBackdrop::~PulseBackdrop()
{
    if (keeping == this)
        keeping = nullptr;
    backdrops().remove(m_view);
}

PulseBackdrop::Unshown::Unshown()
{
    ++unshownPaints;
}

PulseBackdrop::Unshown::~Unshown()
{
    --unshownPaints;
}

bool PulseBackdrop::paintsUnshown()
{
    return unshownPaints > 0;
}

void PulseBackdrop::passOver(QGraphicsView* view)
{
    passedOver().insert(view);
    QObject::connect(view, &QObject::destroyed, [view] { passedOver().remove(view); });
}

bool PulseBackdrop::passesOver(const QGraphicsView* view)
{
    return passedOver().contains(view);
}

bool PulseBackdrop::repaintPulse(QGraphicsItem* item)
{
    const QGraphicsScene* scene = item ? item->scene() : nullptr;
    if (!scene)
        return false;
    const QList<QGraphicsView*> views = scene->views();
    if (views.isEmpty())
        return false;
    QList<PulseBackdrop*> all;
    for (const QGraphicsView* view : views) {
        if (passedOver().contains(view))
            continue;
        PulseBackdrop* backdrop = backdrops().value(view);
        if (!backdrop)
            return false;
        all.append(backdrop);
    }
    // A view that cannot keep what lies beneath repaints the item as Qt
    // would; an item's own repaint would reach every view of the scene, the
    // passed-over ones too, and an overview waiting for the scene's changes
    // to pause would wait for as long as the item pulses.
    for (PulseBackdrop* backdrop : std::as_const(all)) {
        if (!backdrop->repaint(item))
            backdrop->repaintPlainly(item);
    }
    return true;
}

void PulseBackdrop::repaintPlainly(const QGraphicsItem* item)
{
    switch (m_view->viewportUpdateMode()) {
    case QGraphicsView::NoViewportUpdate:
        return;
    case QGraphicsView::FullViewportUpdate:
        m_view->viewport()->update();
        return;
    default: {
        // Thousands of selected items pulse in one step (after find all or
        // select all), and Qt would gather their areas into a region one at
        // a time, which costs more than painting the whole viewport: past a
        // few dozen in one turn the viewport repaints once.
        constexpr int manyRepaints = 64;
        const int repaints = m_plainRepaints.add();
        if (repaints > manyRepaints) {
            if (repaints == manyRepaints + 1)
                m_view->viewport()->update();
            return;
        }
        const QRect area = areaOf(item);
        if (!area.isEmpty())
            m_view->viewport()->update(area);
        return;
    }
    }
}

bool PulseBackdrop::setsAside(QGraphicsItem* item, QPainter* painter, const QStyleOptionGraphicsItem* option,
                              QWidget* widget)
{
    if (DragBackdrop::leavesOut(item, painter, option, widget))
        return true;
    if (!keeping || !painter || !keeping->m_aside.contains(item))
        return false;
    SetAside aside;
    aside.item = item->toGraphicsObject();
    aside.transform = painter->worldTransform();
    aside.opacity = painter->opacity();
    aside.hints = painter->renderHints();
    aside.clipped = painter->hasClipping();
    if (aside.clipped)
        aside.clip = painter->clipPath();
    if (option)
        aside.option = *option;
    aside.widget = widget;
    // Painted again as given, but not kept: a clip or a missing option is
    // more than the kept paints take over.
    if (!aside.item || aside.clipped || !option)
        keeping->m_keepingFailed = true;
    keeping->m_setAside.append(aside);
    return true;
}

bool PulseBackdrop::repaint(QGraphicsItem* item)
{
    QGraphicsScene* scene = m_view->scene();
    if (scene != m_watchedScene.data()) {
        if (m_watchedScene)
            m_watchedScene->removeEventFilter(this);
        m_watchedScene = scene;
        if (scene)
            scene->installEventFilter(this);
        drop();
    }
    QGraphicsObject* object = item->toGraphicsObject();
    const auto refuse = [this] {
        drop();
        return false;
    };
    if (!scene || !object || !m_view->isVisible() || m_view->viewportUpdateMode() != QGraphicsView::MinimalViewportUpdate
        || !m_view->rubberBandRect().isNull())
        return refuse();
    // One pulse at a time: with more ideas or links selected, each asks for
    // its own repaint.
    if (othersSelected(scene, item))
        return refuse();
    if (!item->isSelected())
        return refuse();
    const QRect area = areaOf(item);
    if (area.isEmpty())
        return refuse();
    if (m_refusedItem == item && m_refusedArea == area && m_refusedTransform == m_view->viewportTransform())
        return refuse();
    if (m_kept && m_item == item && m_area == area && viewUnchanged()) {
        m_pulsePending = true;
        m_view->viewport()->update(area);
        return true;
    }
    // The next paint of the area keeps what lies beneath; until then the
    // view paints it as always.
    drop();
    m_item = item;
    m_itemObject = object;
    m_area = area;
    m_wanted = true;
    m_view->viewport()->update(area);
    return true;
}

QRect PulseBackdrop::areaOf(const QGraphicsItem* item) const
{
    // As the view repaints an item: its bounds on the viewport, and two
    // pixels about them for antialiased edges.
    const QTransform toViewport = item->deviceTransform(m_view->viewportTransform());
    const QRect area = toViewport.mapRect(item->boundingRect()).toAlignedRect().adjusted(-2, -2, 2, 2);
    return area & m_view->viewport()->rect();
}

bool PulseBackdrop::viewUnchanged() const
{
    return m_view->viewportTransform() == m_viewTransform && m_view->viewport()->size() == m_viewportSize;
}

bool PulseBackdrop::paintKept(QPaintEvent* event)
{
    const bool pending = m_pulsePending;
    m_pulsePending = false;
    if (!pending || !m_kept)
        return false;
    if (!(event->region() - QRegion(m_area)).isEmpty() || !viewUnchanged() || !m_itemObject
        || !m_view->rubberBandRect().isNull()) {
        drop();
        return false;
    }
    for (const SetAside& aside : std::as_const(m_setAside)) {
        if (!aside.item) {
            drop();
            return false;
        }
    }
    QPainter painter(m_view->viewport());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(m_area.topLeft(), m_beneath);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintSetAside(&painter);
    return true;
}

bool PulseBackdrop::beginKeeping(QPaintEvent* event)
{
    const QRegion region = event->region();
    // Anything else painted over the area may have changed what lies
    // beneath the pulse.
    if (m_kept && region.intersects(m_area))
        drop();
    if (!m_wanted)
        return false;
    if (!m_itemObject || !m_view->scene() || m_view->scene() != m_item->scene()) {
        drop();
        return false;
    }
    if (region != QRegion(m_area))
        return false; // the next step asks again
    m_wanted = false;
    m_viewTransform = m_view->viewportTransform();
    m_viewportSize = m_view->viewport()->size();
    if (areaOf(m_item) != m_area || !m_view->rubberBandRect().isNull())
        return false;
    if (!findItemsAbove()) {
        m_refusedItem = m_item;
        m_refusedArea = m_area;
        m_refusedTransform = m_viewTransform;
        drop();
        return false;
    }
    m_setAside.clear();
    m_keepingFailed = false;
    keeping = this;
    return true;
}

void PulseBackdrop::endKeeping()
{
    if (keeping == this)
        keeping = nullptr;
    m_aside.clear();
    QPainter painter(m_view->viewport());
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform toDevice = painter.deviceTransform();
    bool kept = !m_keepingFailed && engine && engine->type() == QPaintEngine::Raster && device
        && device->devType() == QInternal::Image && whollyPixelAligned(toDevice);
    if (kept) {
        // The viewport's pixels as the view left them: everything beneath.
        const auto* image = static_cast<const QImage*>(device);
        const QRect onDevice = toDevice.mapRect(QRectF(m_area)).toRect();
        kept = image->rect().contains(onDevice);
        if (kept) {
            m_beneath = image->copy(onDevice);
            m_beneath.setDevicePixelRatio(toDevice.m11());
        }
    }
    // This paint's own picture: the items set aside, as the view would have
    // painted them.
    paintSetAside(&painter);
    m_kept = kept;
    if (!kept) {
        m_refusedItem = m_item;
        m_refusedArea = m_area;
        m_refusedTransform = m_viewTransform;
        m_beneath = QImage();
        m_setAside.clear();
    }
}

bool PulseBackdrop::findItemsAbove()
{
    m_aside.clear();
    const QGraphicsScene* scene = m_view->scene();
    // A little more than the area: what Qt paints there, and then some.
    const QPolygonF probe = m_view->mapToScene(m_area.adjusted(-2, -2, 2, 2));
    const QList<QGraphicsItem*> found =
        scene->items(probe, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder, m_view->viewportTransform());
    for (QGraphicsItem* item : found) {
        if (!paintsThroughSetsAside(item)) {
            m_aside.clear();
            return false;
        }
        m_aside.insert(item);
        if (item == m_item)
            return true;
    }
    m_aside.clear();
    return false;
}

void PulseBackdrop::paintSetAside(QPainter* painter) const
{
    for (const SetAside& aside : m_setAside) {
        if (!aside.item)
            continue;
        painter->save();
        painter->setRenderHints(painter->renderHints(), false);
        painter->setRenderHints(aside.hints, true);
        painter->setWorldTransform(aside.transform);
        if (aside.clipped)
            painter->setClipPath(aside.clip, Qt::IntersectClip);
        painter->setOpacity(aside.opacity);
        aside.item->paint(painter, &aside.option, aside.widget);
        painter->restore();
    }
}

void PulseBackdrop::drop()
{
    m_kept = false;
    m_wanted = false;
    m_pulsePending = false;
    m_item = nullptr;
    m_itemObject = nullptr;
    m_area = QRect();
    m_beneath = QImage();
    m_setAside.clear();
}

bool PulseBackdrop::eventFilter(QObject* watched, QEvent* event)
{
    // Every change of an item reaches the scene as a queued call before the
    // view hears of it: the picture kept may no longer be what lies beneath.
    if (watched == m_watchedScene.data() && event->type() == QEvent::MetaCall && (m_kept || m_wanted))
        drop();
    return QObject::eventFilter(watched, event);
}

} // namespace Orbel::MMView
