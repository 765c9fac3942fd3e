#include "mapview/canvas/canvasview.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashover.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/dragbackdrop.h"
#include "mapview/canvas/minicanvasview.h"
#include "mapview/canvas/pulsebackdrop.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvastitleedit.h"
#include "media/icons/cursordatabase.h"
#include "model/document/documentobj.h"
#include "model/node/canvasnode.h"
#include "model/node/node.h"
#include "widgets/dialogs/colordialog.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QGestureEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orbel::MMView {

namespace {

// Viewport pixels the held scene rectangle reaches past each edge of what
// the viewport shows: enough that both scroll bars keep a range after Qt
// rounds the rectangle to whole pixels.
constexpr int HeldSceneMargin = 2;

bool sameRect(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

} // namespace

class CanvasView::SceneFollowing
{
public:
    explicit SceneFollowing(CanvasView* view)
        : m_view(view)
    {
        if (m_view->m_followingScene++ == 0 && m_view->m_holdingSceneRect) {
            m_view->m_holdingSceneRect = false;
            m_view->QGraphicsView::setSceneRect(QRectF());
        }
    }
    ~SceneFollowing()
    {
        if (--m_view->m_followingScene == 0)
            m_view->holdSceneRect();
    }
    SceneFollowing(const SceneFollowing&) = delete;
    SceneFollowing& operator=(const SceneFollowing&) = delete;

private:
    CanvasView* m_view;
};

CanvasView::CanvasView(Canvas* canvas, QWidget* parent)
    : QGraphicsView(canvas, parent)
    , CanvasState(canvas)
    , m_canvas(canvas)
    , m_pulseBackdrop(new PulseBackdrop(this))
    , m_dragBackdrop(new DragBackdrop(this))
{
    setAccessibleName(tr("Mindmap View"));
    setAccessibleDescription(tr("Displays the mind map and allows you to edit."));
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    grabGesture(Qt::TapAndHoldGesture);
    grabGesture(Qt::SwipeGesture);
    grabGesture(Qt::PanGesture);
    setDragMode(RubberBandDrag);
    setResizeAnchor(AnchorUnderMouse);
    setTransformationAnchor(AnchorUnderMouse);
    // The canvas delivers hover itself: moves with no button held must come.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    chooseUpdateMode();
    connect(this, &QGraphicsView::rubberBandChanged, this, &CanvasView::onRubberBandChanged);
    if (canvas) {
        connect(canvas, &QGraphicsScene::sceneRectChanged, this, &CanvasView::holdSceneRect);
        connect(canvas, &Canvas::chooseBackgroundColor, this, &CanvasView::chooseBackgroundColor);
        connect(canvas, &QGraphicsScene::selectionChanged, this, &CanvasView::noteSelectionChange);
    }
    createMiniCanvasView();
}

bool CanvasView::keepsWhatLiesBeneathPulse() const
{
    return m_pulseBackdrop->isKept();
}

int CanvasView::dragBackdropPictures() const
{
    return m_dragBackdrop->pictureCount();
}

int CanvasView::dragBackdropsBegun() const
{
    return m_dragBackdrop->beginCount();
}

int CanvasView::dragBackdropLayeredPaints() const
{
    return m_dragBackdrop->layeredPaintCount();
}

void CanvasView::setDragClock(std::function<QTime()> now)
{
    m_dragClock = std::move(now);
}

void CanvasView::setKeepsDragBackdrop(bool keep)
{
    m_keepsDragBackdrop = keep;
    if (!keep)
        m_dragBackdrop->drop();
}

CanvasView::~CanvasView()
{
    // Gone before the view is half taken down, so that no pulse asks it.
    delete m_pulseBackdrop;
    delete m_dragBackdrop;
    delete m_miniView.data();
    if (m_overrideCursorSet)
        QGuiApplication::restoreOverrideCursor();
}

Canvas* CanvasView::canvas() const
{
    return m_canvas.data();
}

QRectF CanvasView::mapRectByTransform(const QRectF& rect) const
{
    return transform().mapRect(rect);
}

void CanvasView::refreshScene()
{
    if (QGraphicsScene* owner = scene())
        owner->invalidate(owner->sceneRect(), QGraphicsScene::AllLayers);
}

void CanvasView::repaintWhole()
{
    viewport()->update();
    // Whole for its own reason (a turned map): nothing to go back from.
    if (viewportUpdateMode() == FullViewportUpdate && m_wholeRepaintsOwed == 0)
        return;
    // Until the scene has handed over the items it marked changed (a queued
    // step, asked for when the first of them changed), each is part of the
    // whole: otherwise thousands of them are added to a region one
    // rectangle at a time, which costs more than the paint. The scene may
    // have asked for its step after an earlier whole repaint asked to go
    // back (a batch that changed nothing, ending before one that changed
    // thousands of items): the view goes back only after the last whole
    // repaint's turn, and so after every step queued before it.
    if (viewportUpdateMode() != FullViewportUpdate)
        setViewportUpdateMode(FullViewportUpdate);
    ++m_wholeRepaintsOwed;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_wholeRepaintsOwed > 0 && --m_wholeRepaintsOwed == 0)
                chooseUpdateMode();
        },
        Qt::QueuedConnection);
}

void CanvasView::setDocumentNode(Document::Node* node)
{
    m_documentNode = node;
    Document::DocumentObj* document = node ? node->document() : nullptr;
    m_canvasNode = document ? document->canvasNode() : nullptr;
}

Document::Node* CanvasView::documentNode() const
{
    return m_documentNode.data();
}

Document::CanvasNode* CanvasView::canvasNode() const
{
    return m_canvasNode.data();
}

void CanvasView::chooseUpdateMode()
{
    // Painting only what changed is the cheap way while the map lies flat;
    // a tilted or rotated map moves every item anyway. A drag changes the
    // dragged ideas' old and new places and the rectangles of their links,
    // which lie close together: painted as one rectangle, the long links
    // crossing it are drawn on the raster engine's fast path for a clip of
    // one rectangle, several times cheaper at a small zoom than within the
    // region of those rectangles, for little more area.
    const CanvasStateRoot* state = root();
    m_turned = state && (state->tilt() != 0.0 || state->rotation() != 0.0);
    const ViewportUpdateMode mode = m_turned ? FullViewportUpdate
        : (m_canvas && m_canvas->isDraggingItems()) ? BoundingRectViewportUpdate
                                                     : MinimalViewportUpdate;
    if (mode != viewportUpdateMode())
        setViewportUpdateMode(mode);
}

void CanvasView::noteSelectionChange()
{
    noteSelectionChanges(1);
}

void CanvasView::noteSelectionChanges(int count)
{
    // Selecting thousands of items at once (find all, select all) marks
    // each of them changed, and Qt would gather their rectangles into a
    // region one at a time, which costs more than painting the whole
    // viewport. Qt's own bound for a region is 50 rectangles.
    constexpr int manyChanges = 64;
    if (count <= 0)
        return;
    const int changes = m_selectionChanges.add(count);
    if (changes >= manyChanges && changes - count < manyChanges && viewportUpdateMode() != FullViewportUpdate)
        repaintWhole();
}

void CanvasView::holdSceneRect()
{
    // Qt centres a scene that fits the viewport, so a new scene rectangle
    // (the map's extent grows while ideas are dragged out of it and shrinks
    // when the move is written back) moved the whole map on the screen, and
    // Qt repaints the whole viewport whenever that centring changes. The view
    // holds a rectangle of its own instead: the scene's, reaching a little
    // past what the viewport shows, so that the view always scrolls and a
    // change of the scene's rectangle leaves what is shown where it is. A
    // tilted or turned map repaints everything anyway and follows the scene.
    if (m_followingScene > 0)
        return;
    QGraphicsScene* owner = scene();
    const QWidget* port = viewport();
    const bool flat = !m_turned;
    bool invertible = false;
    const QTransform toScene = viewportTransform().inverted(&invertible);
    if (!owner || !port || !isVisible() || port->width() <= 0 || port->height() <= 0 || !flat || !invertible) {
        if (m_holdingSceneRect) {
            m_holdingSceneRect = false;
            QGraphicsView::setSceneRect(QRectF());
        }
        return;
    }
    const QRectF shown = toScene.mapRect(
        QRectF(port->rect()).adjusted(-HeldSceneMargin, -HeldSceneMargin, HeldSceneMargin, HeldSceneMargin));
    const QRectF held = owner->sceneRect() | shown;
    if (!std::isfinite(held.x()) || !std::isfinite(held.y()) || !std::isfinite(held.width())
        || !std::isfinite(held.height()))
        return;
    if (m_holdingSceneRect && sameRect(held, sceneRect()))
        return;
    m_holdingSceneRect = true;
    // Setting the rectangle may scroll, and a listener may change the scene's
    // rectangle again: that change waits for the next one.
    ++m_followingScene;
    QGraphicsView::setSceneRect(held);
    --m_followingScene;
}

void CanvasView::fitToView(bool animated)
{
    Canvas* owner = canvas();
    if (!owner || !viewport())
        return;
    const SceneFollowing following(this);
    owner->recalculateSceneRect(true);
    const QRectF map = owner->threeDMode() ? owner->projectedMapBounds(int(owner->tilt())) : owner->canvasRect();
    const QRect r = map.toAlignedRect();
    const QRect v = viewport()->rect();
    // An empty viewport or map gives no scale to fit to.
    if (v.width() <= 0 || v.height() <= 0 || r.width() <= 0 || r.height() <= 0)
        return;
    const double ratio = std::max(double(r.height()) / v.height(), double(r.width()) / v.width());
    double zoom = 1.0 / ratio - 0.0000001;
    if (!std::isfinite(zoom))
        return;
    zoom = std::clamp(zoom, 0.05, 1.0);
    if (animated)
        owner->setZoom(zoom);
    else
        owner->setZoomAtOnce(zoom);
    centerOn(QRectF(r).center());
}

// --- View state ------------------------------------------------------------------

void CanvasView::canvasStateChanged(int changes)
{
    if (!m_canvas)
        return;
    const CanvasStateRoot* state = root();
    if (changes & CanvasStateRoot::TiltChanged)
        emit tiltChanged(state ? state->tilt() : 0.0);
    if (changes & CanvasStateRoot::RotationChanged)
        emit rotChanged(state ? state->rotation() : 0.0);
    if (changes & CanvasStateRoot::AnglesChanged) {
        chooseUpdateMode();
        holdSceneRect();
    }
    if (changes & CanvasStateRoot::ZoomChanged) {
        const SceneFollowing following(this);
        setInteractive(false);
        const double zoom = state ? state->zoom() : 1.0;
        if (state && zoom != 1.0 && std::isfinite(zoom) && zoom > 0) {
            const QTransform old = transform();
            QTransform next;
            next.translate(old.dx(), old.dy());
            next.scale(zoom, zoom);
            setTransform(next);
        } else {
            resetTransform();
        }
        setInteractive(true);
        if (m_miniView && m_miniView->isMiniCanvasViewEnabled())
            m_miniView->onViewZoomed();
    }
    if ((changes & CanvasStateRoot::ThreeDModeChanged) && m_miniView && m_miniView->isMiniCanvasViewEnabled())
        m_miniView->setThreeDControlsVisible(state && state->threeDMode());
    if (changes & CanvasStateRoot::InteractionSuspendedChanged) {
        if (!state) {
            setDragMode(RubberBandDrag);
        } else if (state->mode() != CanvasStateRoot::ReadOnlyMode) {
            if (state->interactionSuspended()) {
                setDragMode(NoDrag);
                m_canvas->clearSelection();
                m_canvas->closeAllTitleEdits();
            } else {
                setDragMode(RubberBandDrag);
            }
        }
    }
}

void CanvasView::canvasModeChanged()
{
    const CanvasStateRoot* state = root();
    QString name;
    if (state) {
        switch (state->mode()) {
        case CanvasStateRoot::LinkStartMode:
            name = QStringLiteral("linkstart");
            break;
        case CanvasStateRoot::LinkEndMode:
            name = QStringLiteral("linkend");
            break;
        case CanvasStateRoot::RotateTiltMode:
            name = QStringLiteral("rotateandtilt");
            break;
        default:
            break;
        }
    }
    if (name.isEmpty() || !IconDB::CursorDatabase::hasInstance()) {
        if (m_overrideCursorSet) {
            QGuiApplication::restoreOverrideCursor();
            m_overrideCursorSet = false;
        }
        return;
    }
    const QCursor cursor = IconDB::CursorDatabase::Instance()->cursor(name);
    if (m_overrideCursorSet) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        m_overrideCursorSet = true;
    }
}

// --- Slots -------------------------------------------------------------------------

void CanvasView::onRubberBandChanged(const QRect&, const QPointF&, const QPointF&)
{
    // The scene learns of the rubber band with its pointer input.
}

void CanvasView::doPostponedScroll()
{
    if (m_pendingDx != 0 || m_pendingDy != 0)
        QGraphicsView::scrollContentsBy(m_pendingDx, m_pendingDy);
    m_pendingDx = 0;
    m_pendingDy = 0;
}

void CanvasView::focusOnTitleIfItExists()
{
    if (!m_canvas)
        return;
    for (CanvasIdeaNode* item : m_canvas->selectedCanvasIdeas()) {
        CanvasTitleEdit* editor = item->titleEdit();
        if (editor && editor->isVisible()) {
            editor->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void CanvasView::chooseBackgroundColor()
{
    if (!m_canvas)
        return;
    UIUtil::openColorDialog(this, tr("Select Background Color"), m_canvas->backgroundColor(), m_canvas.data(),
                            SLOT(setBackgroundColor(QColor)));
}

// --- Events ------------------------------------------------------------------------

bool CanvasView::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture && m_touchGesturesActive) {
        if (gestureEvent(static_cast<QGestureEvent*>(event)))
            return true;
    }
    return QGraphicsView::event(event);
}

void CanvasView::mousePressEvent(QMouseEvent* event)
{
    m_mouseInUse = true;
    m_touchGesturesActive = false;
    const CanvasStateRoot* state = root();
    const bool presenting = state && state->mode() == CanvasStateRoot::ReadOnlyMode;
    if (!presenting && (event->buttons() & Qt::LeftButton)) {
        m_lastMouseTime = m_dragClock ? m_dragClock() : QTime::currentTime();
        // A click deselects the old items and selects the new one, each a
        // change of the model's selection.
        emit pointerSelectionBegins();
        QGraphicsView::mousePressEvent(event);
        emit pointerSelectionEnds();
        return;
    }
    // Presses of other buttons alone never reach the scene.
    event->accept();
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    // A viewport with a cursor of its own has Qt search the scene at the
    // released point for an item cursor: the canvas sets the cursor anew
    // after the release instead.
    QWidget* port = viewport();
    const bool hadCursor = port->testAttribute(Qt::WA_SetCursor);
    const Qt::CursorShape held = port->cursor().shape();
    if (hadCursor)
        port->unsetCursor();
    ++m_pointerHandling;
    emit pointerSelectionBegins();
    QGraphicsView::mouseReleaseEvent(event);
    emit pointerSelectionEnds();
    --m_pointerHandling;
    if (!m_cursorPending && hadCursor)
        showPointerCursor(held);
    flushPointerCursor();
}

void CanvasView::showPointerCursor(std::optional<Qt::CursorShape> shape)
{
    if (m_pointerHandling > 0) {
        m_cursorPending = true;
        m_pendingCursor = shape;
        return;
    }
    applyViewportCursor(viewport(), shape);
}

void CanvasView::flushPointerCursor()
{
    if (m_pointerHandling > 0 || !m_cursorPending)
        return;
    m_cursorPending = false;
    applyViewportCursor(viewport(), m_pendingCursor);
}

void CanvasView::applyViewportCursor(QWidget* viewport, std::optional<Qt::CursorShape> shape)
{
    if (!viewport)
        return;
    const bool has = viewport->testAttribute(Qt::WA_SetCursor);
    if (!shape) {
        if (has)
            viewport->unsetCursor();
        return;
    }
    if (!has || viewport->cursor().shape() != *shape)
        viewport->setCursor(*shape);
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QGraphicsView::mouseDoubleClickEvent(event);
}

void CanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        // Dragging beyond the edge scrolls, faster the longer between moves.
        const QTime now = m_dragClock ? m_dragClock() : QTime::currentTime();
        const int elapsed = m_lastMouseTime.isValid() ? m_lastMouseTime.msecsTo(now) : 0;
        m_lastMouseTime = now;
        const double d = std::max(1.0, elapsed / 1000.0 * 100.0);
        const QPointF at = mapToScene(event->position().toPoint());
        ensureVisible(QRectF(at.x() - d / 2, at.y() - d / 2, d, d), int(d), int(d));
    }
    ++m_pointerHandling;
    QGraphicsView::mouseMoveEvent(event);
    --m_pointerHandling;
    flushPointerCursor();
}

void CanvasView::wheelEvent(QWheelEvent* event)
{
    // The map view decides what a wheel turn does.
    emit wheelDelta(event->angleDelta().y() / 8, event->modifiers());
    event->accept();
}

void CanvasView::focusInEvent(QFocusEvent* event)
{
    QGraphicsView::focusInEvent(event);
    QTimer::singleShot(10, this, &CanvasView::focusOnTitleIfItExists);
}

void CanvasView::resizeEvent(QResizeEvent* event)
{
    if (!m_canvas) {
        event->ignore();
        return;
    }
    const SceneFollowing following(this);
    QGraphicsView::resizeEvent(event);
    if (m_miniView && m_miniView->isMiniCanvasViewEnabled())
        placeMiniCanvasView();
}

void CanvasView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_canvas || m_canvas->isAnimating()) {
        event->ignore();
        return;
    }
    event->ignore();
    QGraphicsView::contextMenuEvent(event);
    if (event->isAccepted())
        return;
    if (event->reason() != QContextMenuEvent::Keyboard) {
        emit showCanvasContextMenu(event->globalPos());
        return;
    }
    const QList<CanvasIdeaNode*> selected = m_canvas->selectedIdeaItems();
    if (!selected.isEmpty() && selected.first()) {
        const CanvasIdeaNode* first = selected.first();
        const QPointF corner = first->mapToScene(first->drawingRect().bottomLeft());
        emit showSelectionContextMenu(mapFromScene(corner));
    } else {
        emit showCanvasContextMenu(QCursor::pos());
    }
}

void CanvasView::showEvent(QShowEvent* event)
{
    const SceneFollowing following(this);
    QGraphicsView::showEvent(event);
    if (m_fitOnNextShow) {
        m_fitOnNextShow = false;
        fitToView(false);
    }
}

bool CanvasView::viewportEvent(QEvent* event)
{
    CanvasStateRoot* state = root();
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        const auto* touch = static_cast<QTouchEvent*>(event);
        m_touchPoints = touch->points();
        if (state)
            state->setInteractionSuspended(m_touchPoints.size() >= 2);
        m_touchGesturesActive = true;
        m_mouseInUse = false;
        if (m_showTouchPoints)
            viewport()->update();
        break;
    }
    case QEvent::Leave:
        if (m_canvas) {
            const bool handled = QGraphicsView::viewportEvent(event);
            // After the scene's own leave, as Qt orders them.
            if (CanvasHover* hover = CanvasHover::of(m_canvas.data()))
                hover->pointerLeft(viewport());
            chooseUpdateMode();
            return handled;
        }
        break;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::ContextMenu:
        if (m_showTouchPoints && !m_touchPoints.isEmpty())
            viewport()->update();
        m_touchPoints.clear();
        if (state)
            state->setInteractionSuspended(false);
        break;
    case QEvent::Paint: {
        auto* paint = static_cast<QPaintEvent*>(event);
        // A step of the selection pulse over what is kept beneath it.
        if (m_pulseBackdrop->paintKept(paint))
            return true;
        const bool composing = m_dragBackdrop->beginPaint(paint);
        if (composing)
            m_pulseBackdrop->drop();
        const bool keeping = !composing && m_pulseBackdrop->beginKeeping(paint);
        // A paint of the whole viewport is a frame: an animation of the
        // view asks how long one takes.
        const QSize painted = paint->rect().size();
        const QSize whole = viewport()->size();
        const bool frame = 2 * painted.width() >= whole.width() && 2 * painted.height() >= whole.height();
        QElapsedTimer timer;
        timer.start();
        const bool handled = QGraphicsView::viewportEvent(event);
        if (frame)
            m_lastFramePaintMs = double(timer.nsecsElapsed()) / 1e6;
        if (composing)
            m_dragBackdrop->endPaint();
        paintTouchPoints();
        if (keeping)
            m_pulseBackdrop->endKeeping();
        return handled;
    }
    case QEvent::Resize:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const bool handled = QGraphicsView::viewportEvent(event);
        miniCanvasViewSeesEvent(event);
        // A drag starts and goes on with moves and ends with the release;
        // the scene hands the view what changed only later, in the mode
        // chosen now.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)
            chooseUpdateMode();
        if (event->type() != QEvent::Resize)
            m_dragBackdrop->follow(!m_turned && m_keepsDragBackdrop, static_cast<QMouseEvent*>(event)->position().toPoint());
        return handled;
    }
    default:
        break;
    }
    return QGraphicsView::viewportEvent(event);
}

void CanvasView::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (!m_dragBackdrop->drawBackground(painter))
        QGraphicsView::drawBackground(m_dragBackdrop->backgroundPainter(painter), rect);
}

void CanvasView::drawForeground(QPainter* painter, const QRectF& rect)
{
    m_dragBackdrop->drawForeground(painter);
    QGraphicsView::drawForeground(m_dragBackdrop->foregroundPainter(painter), rect);
}

void CanvasView::setShowTouchPoints(bool show)
{
    if (m_showTouchPoints == show)
        return;
    m_showTouchPoints = show;
    viewport()->update();
}

void CanvasView::paintTouchPoints()
{
    if (!m_showTouchPoints || m_touchPoints.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::blue, touchPointPenWidth));
    painter.setBrush(Qt::NoBrush);
    for (const QEventPoint& point : std::as_const(m_touchPoints))
        painter.drawEllipse(point.position(), touchPointRadius, touchPointRadius);
}

void CanvasView::scrollContentsBy(int dx, int dy)
{
    if (!m_canvas)
        return;
    QGraphicsView::scrollContentsBy(dx, dy);
    if (QAccessible::isActive()) {
        for (QGraphicsItem* item : m_canvas->items(Qt::DescendingOrder)) {
            if (QGraphicsObject* object = item->toGraphicsObject()) {
                QAccessibleEvent moved(object, QAccessible::LocationChanged);
                QAccessible::updateAccessibility(&moved);
            }
        }
    }
    emit scrolled();
}

// --- Gestures ----------------------------------------------------------------------

bool CanvasView::gestureEvent(QGestureEvent* event)
{
    if (!m_canvas || m_canvas->isAnimating()) {
        event->ignore();
        return false;
    }
    if (QGesture* pinch = event->gesture(Qt::PinchGesture))
        pinchTriggered(static_cast<QPinchGesture*>(pinch));
    if (QGesture* hold = event->gesture(Qt::TapAndHoldGesture)) {
        auto* tap = static_cast<QTapAndHoldGesture*>(hold);
        const QWidget* under = childAt(mapFromGlobal(tap->position().toPoint()));
        if (under && QString::fromLatin1(under->metaObject()->className()) == QLatin1String("QScrollBar"))
            return false;
        tapAndHoldTriggered(tap);
    }
    if (QGesture* gesture = event->gesture(Qt::SwipeGesture)) {
        auto* swipe = static_cast<QSwipeGesture*>(gesture);
        if (swipe->state() == Qt::GestureFinished) {
            const auto h = swipe->horizontalDirection();
            const auto v = swipe->verticalDirection();
            if (h == QSwipeGesture::NoDirection && v == QSwipeGesture::Up)
                emit swipeUp();
            else if (h == QSwipeGesture::NoDirection && v == QSwipeGesture::Down)
                emit swipeDown();
            else if (h == QSwipeGesture::Left && v == QSwipeGesture::NoDirection)
                emit swipeLeft();
            else if (h == QSwipeGesture::Right && v == QSwipeGesture::NoDirection)
                emit swipeRight();
        }
    }
    if (QGesture* gesture = event->gesture(Qt::PanGesture)) {
        auto* pan = static_cast<QPanGesture*>(gesture);
        if (CanvasStateRoot* state = root())
            state->setRotationCentre(pan->delta().x(), pan->delta().y());
    }
    event->accept();
    return true;
}

void CanvasView::pinchTriggered(QPinchGesture* gesture)
{
    CanvasStateRoot* state = root();
    if (!m_canvas || m_canvas->isAnimating() || !state)
        return;
    const QPinchGesture::ChangeFlags flags = gesture->totalChangeFlags();
    double rotationDelta = 0.0;
    double tiltDelta = 0.0;
    QPointF shift;
    if (state->threeDMode() && (flags & QPinchGesture::RotationAngleChanged))
        rotationDelta = gesture->rotationAngle() - gesture->lastRotationAngle();
    if (flags & QPinchGesture::CenterPointChanged) {
        const QPointF moved = gesture->centerPoint() - gesture->lastCenterPoint();
        if (state->threeDMode()) {
            const int height = std::max(1, viewport()->height());
            tiltDelta = moved.y() / height * 180.0;
        } else {
            shift = moved;
        }
    }
    const double factor = (flags & QPinchGesture::ScaleFactorChanged) ? gesture->scaleFactor() : 1.0;
    if (state->threeDMode()) {
        state->setTiltRotationAndZoom(state->tilt() + tiltDelta * 100, state->rotation() + rotationDelta * 100,
                                      state->zoom() * factor);
    } else {
        const QPointF centre = state->rotationCentre() + shift;
        state->setRotationCentreAndZoom(centre.x(), centre.y(), state->zoom() * factor);
    }
    if (gesture->state() == Qt::GestureFinished || gesture->state() == Qt::GestureCanceled)
        setDragMode(RubberBandDrag);
    emit pinched();
}

void CanvasView::tapAndHoldTriggered(QTapAndHoldGesture* gesture)
{
    if (!m_canvas || m_canvas->isAnimating())
        return;
    const QPoint at = gesture->position().toPoint();
    for (QGraphicsItem* item : items(mapFromGlobal(at))) {
        auto* canvasItem = dynamic_cast<CanvasItem*>(item);
        if (canvasItem && canvasItem->isVisible() && !canvasItem->isCollapsed()) {
            canvasItem->setSelected(true);
            emit showSelectionContextPieMenu(at);
            return;
        }
    }
    emit showCanvasContextPieMenu(at);
}

} // namespace Orbel::MMView
