#include "mapview/items/canvastitleedit.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/pulsebackdrop.h"
#include "mapview/view/mindmapview.h"
#include "widgets/anim/variantanimation.h"

#include <QFocusEvent>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QSignalBlocker>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>
#include <vector>

namespace Orbel::MMView {

namespace {

CanvasTitleEditFactory titleEditFactory = nullptr;

// On a viewport: how many open editors watch it, and whether it painted
// opaquely on its own before the first of them came.
constexpr char WatchCountProperty[] = "_orbel_titleEditWatchers";
constexpr char OpaqueBeforeProperty[] = "_orbel_opaqueBeforeTitleEdit";

// The view's repaint walks and draws every item under the dirty area; a
// dirty area is widened by this many pixels on each side beyond the pixels
// an item touches (two for antialiasing, one for rounding outwards).
constexpr int ViewMargin = 3;

bool paintsOpaqueBackground(const QGraphicsView* view)
{
    const QBrush& own = view->backgroundBrush();
    if (own.style() != Qt::NoBrush)
        return own.isOpaque();
    return view->scene() && view->scene()->backgroundBrush().isOpaque();
}

} // namespace

// Sees the paint events of the viewports of the scene's views while the
// editor is open. A viewport watched here paints without first filling its
// background (the map's background is opaque and drawn over every exposed
// pixel anyway), so that pixels the editor leaves alone keep what they show.
class CanvasTitleEdit::ViewWatcher : public QObject
{
public:
    explicit ViewWatcher(CanvasTitleEdit* edit)
        : m_edit(edit)
    {
    }
    ~ViewWatcher() override { unwatchAll(); }

    void watch(QGraphicsView* view)
    {
        QWidget* viewport = view ? view->viewport() : nullptr;
        if (!viewport)
            return;
        for (const QPointer<QWidget>& watched : std::as_const(m_viewports)) {
            if (watched == viewport)
                return;
        }
        m_viewports.emplace_back(viewport);
        const int count = viewport->property(WatchCountProperty).toInt();
        if (count == 0) {
            viewport->setProperty(OpaqueBeforeProperty, viewport->testAttribute(Qt::WA_OpaquePaintEvent));
            if (paintsOpaqueBackground(view))
                viewport->setAttribute(Qt::WA_OpaquePaintEvent, true);
        }
        viewport->setProperty(WatchCountProperty, count + 1);
        viewport->installEventFilter(this);
    }

    void watchSelection(QGraphicsScene* scene)
    {
        m_scene = scene;
        if (scene)
            connect(scene, &QGraphicsScene::selectionChanged, this, [this] { m_edit->m_areaChecked = false; });
    }

    void unwatchAll()
    {
        if (m_scene)
            disconnect(m_scene, nullptr, this, nullptr);
        m_scene = nullptr;
        for (const QPointer<QWidget>& viewport : std::as_const(m_viewports)) {
            if (!viewport)
                continue;
            viewport->removeEventFilter(this);
            const int count = viewport->property(WatchCountProperty).toInt() - 1;
            if (count <= 0) {
                viewport->setAttribute(Qt::WA_OpaquePaintEvent, viewport->property(OpaqueBeforeProperty).toBool());
                viewport->setProperty(WatchCountProperty, QVariant());
                viewport->setProperty(OpaqueBeforeProperty, QVariant());
            } else {
                viewport->setProperty(WatchCountProperty, count);
            }
        }
        m_viewports.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !m_edit)
            return false;
        auto* viewport = static_cast<QWidget*>(watched);
        auto* view = qobject_cast<QGraphicsView*>(viewport->parentWidget());
        if (!view || view->viewport() != viewport)
            return false;
        if (viewport->testAttribute(Qt::WA_OpaquePaintEvent) && !paintsOpaqueBackground(view)) {
            // The map's background became see-through: the viewport fills
            // its background again, from the next paint on, which is now.
            viewport->setAttribute(Qt::WA_OpaquePaintEvent, viewport->property(OpaqueBeforeProperty).toBool());
            viewport->update();
            return false;
        }
        if (m_edit->paintAlone(view, static_cast<QPaintEvent*>(event)->region()))
            return true;
        // Something else changed on the map: what lies above the editor is
        // looked up again before its next repaint alone.
        m_edit->m_areaChecked = false;
        return false;
    }

private:
    CanvasTitleEdit* m_edit;
    std::vector<QPointer<QWidget>> m_viewports;
    QPointer<QGraphicsScene> m_scene;
};

// The text widget's cursor blinks by a timer of the widget's text control.
// The control asks the widget for a repaint of the cursor, the embedding
// hands that on to the proxy, and the scene then looks over every item of
// the map for what changed before any view hears of it: on a large map that
// walk is most of what an open editor costs while nothing else happens. A
// blink changes nothing but the cursor's pixels, so the timer's work is done
// with the control's signals held, and the views' viewports are asked to
// repaint the cursor's area themselves: there the editor paints alone (see
// paintAlone) or the view paints the area as the scene would have had it.
class CanvasTitleEdit::BlinkRepaint : public QObject
{
public:
    BlinkRepaint(CanvasTitleEdit* edit, QTextEdit* text)
        : m_edit(edit)
        , m_text(text)
    {
        // The control made the widget's own document, and owns it.
        QObject* control = text->document() ? text->document()->parent() : nullptr;
        if (control && control->parent() == text && !control->isWidgetType()) {
            m_control = control;
            control->installEventFilter(this);
        }
    }
    ~BlinkRepaint() override
    {
        if (m_control)
            m_control->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The control's timers are the blink's and the end of a
        // triple-click's wait, which draws nothing.
        if (event->type() != QEvent::Timer || watched != m_control || !m_text || !m_edit->blinksAlone())
            return false;
        const QRect before = m_text->cursorRect();
        {
            // Its one signal then is the cursor's repaint.
            const QSignalBlocker held(watched);
            watched->event(event);
        }
        if (m_text)
            m_edit->repaintBlink(m_text->viewport(), before | m_text->cursorRect());
        return true;
    }

private:
    CanvasTitleEdit* m_edit;
    QPointer<QTextEdit> m_text;
    QPointer<QObject> m_control;
};

void setCanvasTitleEditFactory(CanvasTitleEditFactory factory)
{
    titleEditFactory = factory;
}

CanvasTitleEditFactory canvasTitleEditFactory()
{
    return titleEditFactory;
}

CanvasTitleEdit::CanvasTitleEdit(CanvasStateRoot* root, QGraphicsItem* parent)
    : QGraphicsProxyWidget(nullptr)
    , CanvasState(root)
    , m_zoomAnimation(new UIUtil::VariantAnimation(this))
{
    // Hover comes from the canvas (CanvasHover), which hands it to the
    // widget as the scene would. The proxy accepts hover from construction,
    // and in a scene that would have the scene search all items at the
    // pointer on every move from then on: it joins its item only once it
    // refuses hover.
    setAcceptHoverEvents(false);
    setParentItem(parent);
    // In front of everything while open; stacking values stay within the
    // range the background items use, so they keep their precision.
    setZValue(1e7);
    connect(m_zoomAnimation, &QVariantAnimation::valueChanged, this, &CanvasTitleEdit::handleZoomAnimationChanged,
            Qt::UniqueConnection);
    m_zoomAnimation->setDuration(200);
}

void CanvasTitleEdit::embed(QWidget* content)
{
    // Embedding a widget makes the proxy accept hover, which in a scene
    // would have the scene search all items at the pointer on every move
    // from then on: the widget is embedded away from the scene, and the
    // proxy comes back refusing hover.
    QGraphicsItem* parent = parentItem();
    QGraphicsScene* owner = scene();
    if (owner)
        owner->removeItem(this);
    setWidget(content);
    m_blinkRepaint.reset();
    if (auto* text = qobject_cast<QTextEdit*>(content))
        m_blinkRepaint = std::make_unique<BlinkRepaint>(this, text);
    setAcceptHoverEvents(false);
    if (parent)
        setParentItem(parent);
    else if (owner)
        owner->addItem(this);
}

CanvasTitleEdit::~CanvasTitleEdit()
{
    // Leaving the scene takes the focus: that is no commit.
    m_destroying = true;
    m_blinkRepaint.reset();
    m_viewWatcher.reset();
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
}

QVariant CanvasTitleEdit::itemChange(GraphicsItemChange change, const QVariant& value)
{
    CanvasHoverIndex::follow(this, change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneHasChanged)
        watchViews(isVisible() && scene());
    return QGraphicsProxyWidget::itemChange(change, value);
}

void CanvasTitleEdit::watchViews(bool watch)
{
    m_areaChecked = false;
    if (m_viewWatcher)
        m_viewWatcher->unwatchAll();
    if (!watch)
        return;
    if (!m_viewWatcher)
        m_viewWatcher = std::make_unique<ViewWatcher>(this);
    m_viewWatcher->watchSelection(scene());
    const QList<QGraphicsView*> views = scene()->views();
    for (QGraphicsView* view : views)
        m_viewWatcher->watch(view);
}

bool CanvasTitleEdit::coveredFromAbove(const QRectF& sceneArea) const
{
    // Front to back: whatever comes before the editor is stacked above it.
    const QList<QGraphicsItem*> found = scene()->items(sceneArea, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    for (const QGraphicsItem* item : found) {
        if (item == this || isAncestorOf(item))
            return false;
        if (item->isVisible())
            return true;
    }
    return false;
}

bool CanvasTitleEdit::coveredFromAboveKept(const QRectF& sceneArea)
{
    if (!m_areaChecked) {
        m_clearArea = QRectF();
        m_coveredArea = QRectF();
        m_areaChecked = true;
    }
    // Within an area found clear nothing lies above; around an area found
    // covered, what lies above there still does.
    if (!m_clearArea.isEmpty() && m_clearArea.contains(sceneArea))
        return false;
    if (!m_coveredArea.isEmpty() && sceneArea.contains(m_coveredArea))
        return true;
    const bool covered = coveredFromAbove(sceneArea);
    if (covered)
        m_coveredArea = sceneArea;
    else if (m_clearArea.isEmpty() || sceneArea.contains(m_clearArea))
        m_clearArea = sceneArea;
    return covered;
}

bool CanvasTitleEdit::blinksAlone() const
{
    if (!isVisible() || !scene() || cacheMode() != NoCache)
        return false;
    for (const QGraphicsItem* item = this; item; item = item->parentItem()) {
        if (item->graphicsEffect())
            return false;
    }
    return true;
}

void CanvasTitleEdit::repaintBlink(const QWidget* textViewport, const QRect& area)
{
    // The cursor with the room Qt's own repaint of it leaves for direction
    // marks on either side, and a pixel for rounding.
    const QRect changed = area.adjusted(-5, -1, 5, 1) & textViewport->rect();
    if (changed.isEmpty() || !scene())
        return;
    const QRectF inItem = QRectF(changed).translated(subWidgetRect(textViewport).topLeft());
    const QList<QGraphicsView*> views = scene()->views();
    for (QGraphicsView* view : views) {
        // A view too small to show a pulse (the overview's picture of the
        // map) shows no cursor either.
        if (PulseBackdrop::passesOver(view))
            continue;
        // Widened by two pixels, as a view widens the scene's repaints for
        // antialiasing.
        const QRect shown = deviceTransform(view->viewportTransform()).mapRect(inItem).toAlignedRect();
        view->viewport()->update(shown.adjusted(-2, -2, 2, 2));
    }
}

bool CanvasTitleEdit::paintAlone(QGraphicsView* view, const QRegion& region)
{
    QWidget* viewport = view->viewport();
    const QWidget* content = widget();
    if (!viewport->testAttribute(Qt::WA_OpaquePaintEvent) || !isVisible() || !scene() || view->scene() != scene()
        || !content || region.isEmpty() || !view->rubberBandRect().isNull())
        return false;
    // The widget fills its whole rectangle with its background first.
    if (!content->palette().brush(content->backgroundRole()).isOpaque() || effectiveOpacity() < 1.0)
        return false;
    for (const QGraphicsItem* item = this; item; item = item->parentItem()) {
        if (item->graphicsEffect() || (item != this && (item->flags() & ItemClipsChildrenToShape)))
            return false;
    }
    const QTransform transform = deviceTransform(view->viewportTransform());
    if (transform.type() > QTransform::TxScale || !transform.isInvertible())
        return false;
    // The pixels the widget covers whole.
    const QRectF area = transform.mapRect(rect());
    const QRect inner(QPoint(int(std::ceil(area.left())), int(std::ceil(area.top()))),
                      QPoint(int(std::floor(area.right())) - 1, int(std::floor(area.bottom())) - 1));
    if (inner.isEmpty())
        return false;
    const QRect allowed = inner.adjusted(-ViewMargin, -ViewMargin, ViewMargin, ViewMargin);
    if (!region.subtracted(QRegion(allowed)).isEmpty())
        return false;
    const QTransform toItem = transform.inverted();
    const QRegion painted = region.intersected(inner);
    if (painted.isEmpty())
        return false;
    // Only what lies above the pixels painted matters: at a zoom far out the
    // editor's area meets thousands of the map's items, a blink's few pixels
    // far fewer.
    if (coveredFromAboveKept(mapRectToScene(toItem.mapRect(QRectF(painted.boundingRect())))))
        return false;

    QPainter painter(viewport);
    painter.setRenderHints(view->renderHints());
    painter.setClipRegion(painted);
    painter.setWorldTransform(transform);
    QStyleOptionGraphicsItem option;
    option.state = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
    option.rect = boundingRect().toAlignedRect();
    option.exposedRect = toItem.mapRect(QRectF(painted.boundingRect())) & boundingRect();
    option.palette = viewport->palette();
    paint(&painter, &option, viewport);
    return true;
}

void CanvasTitleEdit::setEditZoom(double factor)
{
    if (!(factor <= 1.0) || factor <= 0.0)
        return;
    m_zoomAnimation->stop();
    m_zoomAnimation->setStartValue(1.0 / m_zoomFactor);
    m_zoomAnimation->setEndValue(1.0 / factor);
    m_zoomAnimation->start();
    m_zoomFactor = factor;
}

QRectF CanvasTitleEdit::boundingRect() const
{
    return QGraphicsProxyWidget::boundingRect().adjusted(-10, -10, 10, 10);
}

void CanvasTitleEdit::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (event)
        event->ignore();
}

void CanvasTitleEdit::focusOutEvent(QFocusEvent* event)
{
    QGraphicsProxyWidget::focusOutEvent(event);
    const Qt::FocusReason reason = event ? event->reason() : Qt::OtherFocusReason;
    auto* canvas = qobject_cast<Canvas*>(scene());
    if (m_destroying || !canvas || !isEditVisible() || reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason
        || reason == Qt::PopupFocusReason)
        return;
    const QPointer<Canvas> guarded(canvas);
    emit returnPressed(false);
    // No Return closed it: the canvas's next Return opens an editor again.
    if (guarded)
        guarded->setReturnClosedTitleEdit(false);
}

bool CanvasTitleEdit::focusNextPrevChild(bool next)
{
    if (QGraphicsScene* owner = scene(); owner && hasFocus())
        owner->setFocusItem(nullptr, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return false;
}

void CanvasTitleEdit::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (!event)
        return;
    QMenu* menu = createContextMenu(event->pos().toPoint());
    if (!menu) {
        QGraphicsProxyWidget::contextMenuEvent(event);
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->move(event->screenPos());
    // The map's entries for the selection follow the editor's own.
    if (auto* canvas = qobject_cast<Canvas*>(scene())) {
        if (auto* view = qobject_cast<MindmapView*>(canvas->parent()))
            view->fillSelectionContextMenu(menu, nullptr, true, true, true);
    }
    menu->show();
    event->accept();
}

void CanvasTitleEdit::dispose()
{
    deleteLater();
}

void CanvasTitleEdit::handleZoomAnimationChanged(const QVariant& value)
{
    bool ok = false;
    const double scale = value.toDouble(&ok);
    if (ok)
        setScale(scale);
}

} // namespace Orbel::MMView
