#include "mapview/canvas/minicanvasview.h"

#include "core/uiutil/colorhelpers.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvas/pulsebackdrop.h"
#include "mapview/items/titleshadow.h"
#include "media/icons/icondatabase.h"
#include "widgets/controls/thumbwheel.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace Orbel::MMView {

// --- The overview -------------------------------------------------------------------

MiniCanvasView::MiniCanvasView(QWidget* parent)
    : QGraphicsView(parent)
{
    setViewportUpdateMode(FullViewportUpdate);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents, false);
    setDragMode(NoDrag);
    setMouseTracking(false);
    viewport()->setMouseTracking(false);
    setAttribute(Qt::WA_Hover, false);
    setBackgroundBrush(Qt::NoBrush);
    // Opaque: a see-through overview made the map beneath it paint again at
    // every paint of the overview, and every change of the map paints the
    // overview.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // A pulse would repaint it at every step and keep its picture from ever
    // being drawn anew; at this size nobody sees one.
    PulseBackdrop::passOver(this);
    // Tab stays with the map and its title editors.
    setFocusPolicy(Qt::ClickFocus);
    setInteractive(false);
    // Long enough that the steps of a drag over a large map, each slow to
    // paint, come within it; a picture of such a map takes a few hundred
    // milliseconds.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(1000);
    connect(&m_refreshTimer, &QTimer::timeout, this, &MiniCanvasView::refreshWhenShown);
}

void MiniCanvasView::showScene(QGraphicsScene* shown)
{
    if (QGraphicsScene* before = scene()) {
        before->removeEventFilter(this);
        disconnect(before, &QGraphicsScene::focusItemChanged, this, &MiniCanvasView::focusItemChanged);
    }
    setScene(shown);
    if (shown) {
        shown->installEventFilter(this);
        connect(shown, &QGraphicsScene::focusItemChanged, this, &MiniCanvasView::focusItemChanged);
    }
}

void MiniCanvasView::followPaintsOf(QGraphicsView* mainView)
{
    if (m_mainView && m_mainView->viewport())
        m_mainView->viewport()->removeEventFilter(this);
    m_mainView = mainView;
    if (m_mainView && m_mainView->viewport())
        m_mainView->viewport()->installEventFilter(this);
}

bool MiniCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MetaCall && watched == scene()) {
        sceneChanged();
    } else if (event->type() == QEvent::Paint && m_mainView && watched == m_mainView->viewport()) {
        m_mainPaintedInPause = true;
        if (!m_changeUnseen)
            return QGraphicsView::eventFilter(watched, event);
        // The main view's repaint after a change shows where the scene
        // changed, as far as it shows the scene: a change beyond it repaints
        // nothing and counts as seen when the pause ends. A pulse or a scroll
        // repainted with it may widen the area, never narrow it.
        m_changeUnseen = false;
        if (withinFocusedEditor(static_cast<QPaintEvent*>(event)->region().boundingRect()))
            m_changeWithinEditor = true;
        else
            m_changeSeen = true;
    }
    return QGraphicsView::eventFilter(watched, event);
}

void MiniCanvasView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    askForPicture();
}

void MiniCanvasView::askForPicture()
{
    m_changeSeen = true;
    startPause();
}

void MiniCanvasView::sceneChanged()
{
    // First among the viewport's filters: another may take the paint (the
    // pulse's, painting from what it kept).
    if (!m_changeUnseen && m_mainView && m_mainView->viewport())
        m_mainView->viewport()->installEventFilter(this);
    m_changeUnseen = true;
    startPause();
}

void MiniCanvasView::focusItemChanged(QGraphicsItem* now, QGraphicsItem* before)
{
    Q_UNUSED(now);
    // What changed within the editor shows once it is left: its title, and
    // anything beyond the main view that changed while it blinked.
    if (m_changeWithinEditor && dynamic_cast<QGraphicsProxyWidget*>(before))
        askForPicture();
}

bool MiniCanvasView::withinFocusedEditor(const QRect& area) const
{
    const QGraphicsScene* shown = scene();
    const auto* editor = shown ? dynamic_cast<const QGraphicsProxyWidget*>(shown->focusItem()) : nullptr;
    if (!editor || !editor->isVisible() || !m_mainView)
        return false;
    // With the item it edits, which pulses while selected: at the overview's
    // size both are a pixel or two.
    QRectF edited = editor->sceneBoundingRect();
    if (const QGraphicsItem* owner = editor->parentItem())
        edited |= owner->sceneBoundingRect();
    // Qt widens a repaint by two pixels each way for antialiasing, and the
    // mapping rounds.
    const QRect where = m_mainView->mapFromScene(edited).boundingRect().adjusted(-3, -3, 3, 3);
    return where.contains(area);
}

void MiniCanvasView::startPause()
{
    if (m_refreshHeld) {
        m_refreshOwed = true;
        return;
    }
    // Each change starts the pause again, for up to three pauses.
    if (!m_refreshTimer.isActive()) {
        m_firstAsked.start();
        m_mainPaintedInPause = false;
        m_refreshTimer.start();
    } else if (m_firstAsked.elapsed() + m_refreshTimer.interval() <= 3 * qint64(m_refreshTimer.interval())) {
        m_refreshTimer.start();
    }
}

void MiniCanvasView::updateOutline()
{
    viewport()->update();
}

void MiniCanvasView::holdPictureRefresh(bool held)
{
    if (m_refreshHeld == held)
        return;
    m_refreshHeld = held;
    if (held) {
        if (m_refreshTimer.isActive()) {
            m_refreshTimer.stop();
            m_refreshOwed = true;
        }
        return;
    }
    if (m_refreshOwed) {
        m_refreshOwed = false;
        startPause();
    }
}

void MiniCanvasView::refreshWhenShown()
{
    // Hidden (switched off, or gone from its corner) the overview draws
    // nothing: the first paint after it shows again draws the picture.
    if (!isVisible()) {
        m_picture = QPixmap();
        return;
    }
    // None drawn yet: the first paint asks for one once the main view has
    // painted. Or only the focused editor changed: the picture still shows
    // the map.
    if (m_picture.isNull() || (!m_changeSeen && !m_changeUnseen))
        return;
    // The last change's repaint may still be on its way (a loaded machine,
    // a blink just before the pause's end): while the main view paints, one
    // more pause lets it show where the change lies. With no paint during
    // the pause the change lies beyond the main view.
    if (!m_changeSeen && m_mainPaintedInPause) {
        startPause();
        return;
    }
    refreshPicture();
}

void MiniCanvasView::drawQueuedPicture()
{
    if (!m_firstPictureQueued)
        return;
    m_firstPictureQueued = false;
    if (isVisible() && m_picture.isNull())
        refreshPicture();
}

void MiniCanvasView::refreshPicture()
{
    m_refreshTimer.stop();
    m_refreshOwed = false;
    m_changeSeen = false;
    m_changeUnseen = false;
    m_changeWithinEditor = false;
    m_firstPictureQueued = false;
    QGraphicsScene* shown = scene();
    const QRect port = viewport()->rect();
    if (!shown || port.isEmpty()) {
        m_picture = QPixmap();
        return;
    }
    const qreal ratio = viewport()->devicePixelRatioF();
    QPixmap picture(port.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    const QRectF area = mapToScene(port).boundingRect();
    {
        // Titles' shadows are measured in screen pixels: at this size they
        // would stand around titles a pixel high.
        const TitleShadow::Omitted noShadows;
        const PulseBackdrop::Unshown noPulse;
        QPainter painter(&picture);
        painter.setRenderHints(renderHints());
        shown->render(&painter, QRectF(port), area, Qt::IgnoreAspectRatio);
    }
    m_picture = picture;
    m_pictureArea = area;
    ++m_picturesDrawn;
    viewport()->update();
}

void MiniCanvasView::paintEvent(QPaintEvent* event)
{
    // Reached through the view's own viewport event, which clears Qt's
    // pending full repaint of it: never cleared, every change of the scene
    // repainted the whole overview.
    paintViewport(event->region());
}

void MiniCanvasView::paintViewport(const QRegion& exposed)
{
    if (!scene())
        return;
    // The main view's first paint comes first; the picture of the whole map
    // after it.
    if (m_picture.isNull() && !m_firstPictureQueued) {
        m_firstPictureQueued = true;
        QMetaObject::invokeMethod(this, &MiniCanvasView::drawQueuedPicture, Qt::QueuedConnection);
    }
    const QRect bounds = exposed.boundingRect();
    QPainter painter(viewport());
    painter.setClipRegion(exposed);
    painter.fillRect(bounds, palette().window());
    if (!m_picture.isNull())
        painter.drawPixmap(mapFromScene(m_pictureArea).boundingRect(), m_picture);
    painter.setTransform(viewportTransform());
    drawForeground(&painter, mapToScene(bounds).boundingRect());
}

void MiniCanvasView::setViewPolygon(const QPolygonF& polygon)
{
    m_viewPolygon = polygon;
}

void MiniCanvasView::setHorizontalOverflow(bool on)
{
    if (m_horizontalOverflow == on)
        return;
    m_horizontalOverflow = on;
    overflowChanged();
}

void MiniCanvasView::setVerticalOverflow(bool on)
{
    if (m_verticalOverflow == on)
        return;
    m_verticalOverflow = on;
    overflowChanged();
}

void MiniCanvasView::overflowChanged()
{
    // Only this view draws the outline: the main view need not repaint.
    if (scene())
        updateOutline();
}

void MiniCanvasView::changeCorner(int corner)
{
    if (m_corner == corner)
        return;
    m_corner = corner;
    emit cornerChanged(Qt::Corner(corner));
}

void MiniCanvasView::changeAlwaysVisible(bool on)
{
    if (m_alwaysVisible == on)
        return;
    m_alwaysVisible = on;
    emit alwaysVisibleChanged(on);
}

void MiniCanvasView::changeRelativeSize(int size)
{
    if (m_relativeSize == size)
        return;
    m_relativeSize = size;
    emit relativeSizeChanged(size);
}

void MiniCanvasView::onAlwaysVisibleClicked()
{
    changeAlwaysVisible(true);
}

void MiniCanvasView::onShowWhenHoverClicked()
{
    changeAlwaysVisible(false);
}

void MiniCanvasView::onTopLeftClicked()
{
    changeCorner(Qt::TopLeftCorner);
}

void MiniCanvasView::onTopRightClicked()
{
    changeCorner(Qt::TopRightCorner);
}

void MiniCanvasView::onBottomLeftClicked()
{
    changeCorner(Qt::BottomLeftCorner);
}

void MiniCanvasView::onBottomRightClicked()
{
    changeCorner(Qt::BottomRightCorner);
}

void MiniCanvasView::onSmallClicked()
{
    changeRelativeSize(0);
}

void MiniCanvasView::onMediumClicked()
{
    changeRelativeSize(1);
}

void MiniCanvasView::onLargeClicked()
{
    changeRelativeSize(2);
}

void MiniCanvasView::mouseInput(QMouseEvent* event)
{
    emit keepVisible();
    event->accept();
    if (event->buttons() == Qt::LeftButton)
        emit clicked(mapToScene(event->position().toPoint()));
}

void MiniCanvasView::mousePressEvent(QMouseEvent* event)
{
    mouseInput(event);
}

void MiniCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    mouseInput(event);
}

void MiniCanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    mouseInput(event);
}

void MiniCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    mouseInput(event);
}

void MiniCanvasView::keyPressEvent(QKeyEvent* event)
{
    emit keepVisible();
    event->accept();
}

void MiniCanvasView::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

void MiniCanvasView::focusInEvent(QFocusEvent* event)
{
    emit keepVisible();
    event->accept();
}

void MiniCanvasView::focusOutEvent(QFocusEvent* event)
{
    emit keepVisible();
    event->accept();
}

void MiniCanvasView::dragEnterEvent(QDragEnterEvent* event)
{
    emit keepVisible();
    event->accept();
}

void MiniCanvasView::dragMoveEvent(QDragMoveEvent* event)
{
    emit keepVisible();
    event->accept();
}

void MiniCanvasView::dragLeaveEvent(QDragLeaveEvent* event)
{
    emit keepVisible();
    event->accept();
}

void MiniCanvasView::dropEvent(QDropEvent* event)
{
    emit keepVisible();
    event->accept();
}

void MiniCanvasView::inputMethodEvent(QInputMethodEvent* event)
{
    emit keepVisible();
    event->accept();
}

QMenu* MiniCanvasView::makeOptionsMenu()
{
    auto* menu = new QMenu(this);
    menu->addSection(tr("Mini Mindmap View Options"));
    auto entry = [menu](const QString& text, bool ticked, QActionGroup* group, auto slot, MiniCanvasView* view) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(ticked);
        group->addAction(action);
        connect(action, &QAction::triggered, view, slot);
    };
    auto* visibility = new QActionGroup(menu);
    entry(tr("Always Visible"), m_alwaysVisible, visibility, &MiniCanvasView::onAlwaysVisibleClicked, this);
    entry(tr("Show when mouse hovers in a corner or scrolling"), !m_alwaysVisible, visibility,
          &MiniCanvasView::onShowWhenHoverClicked, this);
    menu->addSeparator();
    auto* corners = new QActionGroup(menu);
    entry(tr("Top Left"), m_corner == Qt::TopLeftCorner, corners, &MiniCanvasView::onTopLeftClicked, this);
    entry(tr("Top Right"), m_corner == Qt::TopRightCorner, corners, &MiniCanvasView::onTopRightClicked, this);
    entry(tr("Bottom Left"), m_corner == Qt::BottomLeftCorner, corners, &MiniCanvasView::onBottomLeftClicked, this);
    entry(tr("Bottom Right"), m_corner == Qt::BottomRightCorner, corners, &MiniCanvasView::onBottomRightClicked,
          this);
    menu->addSeparator();
    auto* sizes = new QActionGroup(menu);
    entry(tr("Small"), m_relativeSize == 0, sizes, &MiniCanvasView::onSmallClicked, this);
    entry(tr("Medium"), m_relativeSize == 1, sizes, &MiniCanvasView::onMediumClicked, this);
    entry(tr("Large"), m_relativeSize == 2, sizes, &MiniCanvasView::onLargeClicked, this);
    return menu;
}

void MiniCanvasView::contextMenuEvent(QContextMenuEvent* event)
{
    emit keepVisible();
    QMenu* menu = makeOptionsMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void MiniCanvasView::drawForeground(QPainter* painter, const QRectF&)
{
    QGraphicsScene* shown = scene();
    if (!shown || !(m_horizontalOverflow || m_verticalOverflow))
        return;
    const QColor colour = UIUtil::contrastingColor(shown->backgroundBrush().color());
    painter->save();
    painter->setPen(colour);
    painter->setOpacity(0.2);
    painter->setBrush(colour);
    painter->drawPolygon(m_viewPolygon);
    painter->restore();
}

// --- The frame with the wheels ------------------------------------------------------

MiniCanvasViewWidget::MiniCanvasViewWidget(QWidget* parent, CanvasView* mainView)
    : QFrame(parent)
    , m_miniView(new MiniCanvasView(this))
    , m_mainView(mainView)
{
    const int a = IconDB::IconDatabase::hasInstance() ? IconDB::IconDatabase::Instance()->iconSize() : 32;

    auto* tilt = new UIUtil::ThumbWheel(this, -9000, 9000);
    tilt->setWheelOrientation(Qt::Vertical);
    tilt->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    tilt->setMinimumSize(a, 5 * a);
    tilt->setWrapping(true);
    tilt->setToolTip(tr("Tilt idea map"));
    tilt->setWhatsThis(tr("Place the mouse on this thumbwheel, click and hold, then move the mouse up or down to "
                          "tilt the view forwards or backwards."));
    m_tiltWheel = tilt;

    auto* rotate = new UIUtil::ThumbWheel(this, -18000, 18000);
    rotate->setWheelOrientation(Qt::Horizontal);
    rotate->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rotate->setFixedSize(5 * a, a);
    rotate->setWrapping(true);
    rotate->setToolTip(tr("Rotate around central idea"));
    rotate->setWhatsThis(tr("Place the mouse on this thumbwheel, click and hold, then move the mouse left or right "
                            "to rotate the view around the central idea."));
    m_rotateWheel = rotate;

    m_layout = new QGridLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The canvas view decides the size; the wheels' fixed sizes must not
    // push it wider.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_layout->addWidget(tilt, 0, 0, 6, 1);
    m_layout->addWidget(rotate, 0, 1, 1, 5);
    m_layout->addWidget(m_miniView, 1, 1, 5, 5);
    tilt->setVisible(m_threeDControlsVisible);
    rotate->setVisible(m_threeDControlsVisible);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // What the overview leaves, a wheel's turn for one, is not the map's
    // beneath it.
    setAttribute(Qt::WA_NoMousePropagation);
    setLineWidth(3);
    setAutoFillBackground(true);
    tilt->setFocusPolicy(Qt::ClickFocus);
    rotate->setFocusPolicy(Qt::ClickFocus);

    if (m_mainView) {
        m_miniView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_miniView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_miniView->showScene(m_mainView->scene());
        m_miniView->followPaintsOf(m_mainView);
        const QScrollBar* horizontal = m_mainView->horizontalScrollBar();
        const QScrollBar* vertical = m_mainView->verticalScrollBar();
        connect(horizontal, &QScrollBar::valueChanged, this, &MiniCanvasViewWidget::onHorizontalScrollBarValueChanged);
        connect(vertical, &QScrollBar::valueChanged, this, &MiniCanvasViewWidget::onVerticalScrollBarValueChanged);
        connect(horizontal, &QScrollBar::rangeChanged, this, &MiniCanvasViewWidget::onHorizontalScrollBarRangeChanged);
        connect(vertical, &QScrollBar::rangeChanged, this, &MiniCanvasViewWidget::onVerticalScrollBarRangeChanged);
        if (QGraphicsScene* shown = m_mainView->scene())
            connect(shown, &QGraphicsScene::sceneRectChanged, this, &MiniCanvasViewWidget::onSceneRectChanged);
        updateScale();
        updateViewPolygon();
        m_mainView->installEventFilter(this);
        connect(m_miniView, &MiniCanvasView::clicked, this, &MiniCanvasViewWidget::onMiniCanvasViewClicked);
        connect(m_mainView, &CanvasView::scrolled, this, &MiniCanvasViewWidget::onViewScrolled);
        connect(m_mainView, &CanvasView::zoomChanged, this, &MiniCanvasViewWidget::onViewZoomed);
        connect(m_miniView, &MiniCanvasView::cornerChanged, this, &MiniCanvasViewWidget::cornerChanged);
        connect(m_miniView, &MiniCanvasView::alwaysVisibleChanged, this, &MiniCanvasViewWidget::alwaysVisibleChanged);
        connect(m_miniView, &MiniCanvasView::relativeSizeChanged, this, &MiniCanvasViewWidget::relativeSizeChanged);
        connect(m_miniView, &MiniCanvasView::keepVisible, this, &MiniCanvasViewWidget::stopHideTimer);
    }
    connect(&m_hideTimer, &QTimer::timeout, this, &MiniCanvasViewWidget::hideWidget);
    m_hideTimer.setInterval(10000);
}

MiniCanvasViewWidget::~MiniCanvasViewWidget() = default;

UIUtil::ThumbWheel* MiniCanvasViewWidget::tiltWheel() const
{
    return m_tiltWheel.data();
}

UIUtil::ThumbWheel* MiniCanvasViewWidget::rotateWheel() const
{
    return m_rotateWheel.data();
}

void MiniCanvasViewWidget::setMiniCanvasViewEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    if (!on) {
        m_hideTimer.stop();
        hide();
    }
    emit miniCanvasViewEnabledChanged(on);
}

void MiniCanvasViewWidget::setAlwaysVisible(bool on)
{
    if (m_miniView)
        m_miniView->changeAlwaysVisible(on);
}

void MiniCanvasViewWidget::setCorner(int corner)
{
    if (m_miniView)
        m_miniView->changeCorner(corner);
}

void MiniCanvasViewWidget::setRelativeSize(int size)
{
    if (m_miniView)
        m_miniView->changeRelativeSize(size);
}

void MiniCanvasViewWidget::setVisibleSeconds(int seconds)
{
    if (!m_miniView)
        return;
    const qint64 ms = qint64(std::max(0, seconds)) * 1000;
    m_hideTimer.setInterval(int(std::min<qint64>(ms, INT_MAX)));
}

void MiniCanvasViewWidget::setThreeDControlsVisible(bool on)
{
    if (m_threeDControlsVisible == on)
        return;
    m_threeDControlsVisible = on;
    if (m_tiltWheel && m_rotateWheel) {
        m_tiltWheel->setVisible(on);
        m_rotateWheel->setVisible(on);
    }
    // A switched-off overview stays hidden.
    if (m_enabled)
        show();
}

bool MiniCanvasViewWidget::isAlwaysVisible() const
{
    return m_miniView ? m_miniView->isAlwaysVisible() : true;
}

int MiniCanvasViewWidget::corner() const
{
    return m_miniView ? m_miniView->corner() : 0;
}

int MiniCanvasViewWidget::relativeSize() const
{
    return m_miniView ? m_miniView->relativeSize() : 1;
}

void MiniCanvasViewWidget::arrangeForCorner(int corner)
{
    struct Cell {
        int row, column, rows, columns;
    };
    struct Arrangement {
        Cell tilt, rotate, mini;
    };
    static constexpr Arrangement arrangements[] = {
        {{0, 5, 6, 1}, {5, 0, 1, 5}, {0, 0, 5, 5}}, // top left
        {{0, 0, 6, 1}, {5, 1, 1, 5}, {0, 1, 5, 5}}, // top right
        {{0, 5, 6, 1}, {0, 0, 1, 5}, {1, 0, 5, 5}}, // bottom left
        {{0, 0, 6, 1}, {0, 1, 1, 5}, {1, 1, 5, 5}}, // bottom right
    };
    if (corner < 0 || corner > 3 || !m_tiltWheel || !m_rotateWheel || !m_miniView)
        return;
    const Arrangement& a = arrangements[corner];
    m_layout->removeWidget(m_tiltWheel);
    m_layout->removeWidget(m_rotateWheel);
    m_layout->removeWidget(m_miniView);
    m_layout->addWidget(m_tiltWheel, a.tilt.row, a.tilt.column, a.tilt.rows, a.tilt.columns);
    m_layout->addWidget(m_rotateWheel, a.rotate.row, a.rotate.column, a.rotate.rows, a.rotate.columns);
    m_layout->addWidget(m_miniView, a.mini.row, a.mini.column, a.mini.rows, a.mini.columns);
}

void MiniCanvasViewWidget::updateScale()
{
    if (!m_mainView || !m_miniView || !m_mainView->scene())
        return;
    const QSizeF s = m_mainView->scene()->sceneRect().size();
    // Nothing to fit, or nowhere to fit it.
    if (s.width() <= 0 || s.height() <= 0 || width() <= 0 || height() <= 0)
        return;
    const double factor = s.width() / s.height() > double(width()) / height() ? width() / s.width()
                                                                                : height() / s.height();
    const QTransform scale = QTransform::fromScale(factor, factor);
    const bool rescaled = m_miniView->transform() != scale;
    if (rescaled) {
        m_miniView->setTransform(scale);
        m_miniView->askForPicture();
    }
    updateViewPolygon();
    if (rescaled && isVisible())
        update();
}

void MiniCanvasViewWidget::updateViewPolygon()
{
    if (!m_mainView || !m_mainView->viewport() || !m_miniView)
        return;
    m_miniView->setViewPolygon(m_mainView->mapToScene(m_mainView->viewport()->rect()));
    if (m_miniView->scene())
        m_miniView->updateOutline();
}

void MiniCanvasViewWidget::resizeThumbWheels()
{
    if (!m_tiltWheel || !m_rotateWheel)
        return;
    int m1 = 20;
    int m2 = 24;
    if (relativeSize() == 0) {
        m1 = 14;
        m2 = 14;
    } else if (relativeSize() == 2) {
        m1 = 30;
        m2 = 42;
    }
    m_rotateWheel->setFixedSize(width(), std::max(m1, int(height() * 0.15)));
    m_tiltWheel->setFixedSize(std::max(m2, int(width() * 0.07)), height());
}

void MiniCanvasViewWidget::onViewChanged()
{
    if (m_enabled)
        update();
}

void MiniCanvasViewWidget::onSceneChanged(const QList<QRectF>&)
{
    if (m_enabled)
        update();
}

void MiniCanvasViewWidget::onViewResized()
{
    if (m_enabled)
        updateScale();
}

void MiniCanvasViewWidget::place(const QRect& geometry)
{
    m_placedAt = geometry.topLeft();
    setGeometry(geometry);
}

void MiniCanvasViewWidget::onViewScrolled()
{
    // The viewport's scroll moved its children with the map: back to the
    // corner, which repaints only the strips the move uncovers.
    if (pos() != m_placedAt)
        move(m_placedAt);
    if (m_enabled && m_miniView)
        updateScale();
}

void MiniCanvasViewWidget::onViewZoomed()
{
    if (!m_miniView)
        return;
    updateScale();
    m_miniView->updateOutline();
}

void MiniCanvasViewWidget::scrollBarChanged(Qt::Orientation orientation)
{
    if (!m_miniView || !m_mainView)
        return;
    updateScale();
    // A range may lie on both sides of 0: whether the bar can move at all
    // says whether the main view overflows, not where it stands.
    const QScrollBar* bar =
        orientation == Qt::Horizontal ? m_mainView->horizontalScrollBar() : m_mainView->verticalScrollBar();
    const bool overflow = bar->maximum() > bar->minimum();
    if (orientation == Qt::Horizontal)
        m_miniView->setHorizontalOverflow(overflow);
    else
        m_miniView->setVerticalOverflow(overflow);
    m_miniView->updateOutline();
}

void MiniCanvasViewWidget::onHorizontalScrollBarValueChanged(int)
{
    if (!m_miniView)
        return;
    scrollBarChanged(Qt::Horizontal);
    if (m_enabled)
        show();
}

void MiniCanvasViewWidget::onVerticalScrollBarValueChanged(int)
{
    if (!m_miniView)
        return;
    scrollBarChanged(Qt::Vertical);
    if (m_enabled)
        show();
}

void MiniCanvasViewWidget::onHorizontalScrollBarRangeChanged(int, int)
{
    scrollBarChanged(Qt::Horizontal);
}

void MiniCanvasViewWidget::onVerticalScrollBarRangeChanged(int, int)
{
    scrollBarChanged(Qt::Vertical);
}

void MiniCanvasViewWidget::startHideTimer()
{
    m_hideTimer.start();
}

void MiniCanvasViewWidget::stopHideTimer()
{
    m_hideTimer.stop();
}

void MiniCanvasViewWidget::hideWidget()
{
    hide();
}

void MiniCanvasViewWidget::onMiniCanvasViewClicked(const QPointF& scenePoint)
{
    if (m_mainView)
        m_mainView->ensureVisible(QRectF(scenePoint.x() - 1, scenePoint.y() - 1, 2, 2), 100, 100);
}

void MiniCanvasViewWidget::onSceneRectChanged(const QRectF&)
{
    if (m_enabled)
        updateScale();
}

bool MiniCanvasViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainView && event->type() == QEvent::Resize)
        updateScale();
    return QFrame::eventFilter(watched, event);
}

void MiniCanvasViewWidget::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    updateScale();
    updateViewPolygon();
}

void MiniCanvasViewWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    updateScale();
    updateViewPolygon();
    resizeThumbWheels();
}

} // namespace Orbel::MMView
