// The canvas view's side of the overview in a corner of its viewport: made
// once, sized and placed by the view, kept in step with the map-view options
// and shown while the pointer hovers its corner or the map scrolls.
#include "core/options/mmviewoptionscontainer.h"
#include "core/options/mmviewoptionssignaller.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvas/minicanvasview.h"
#include "widgets/controls/thumbwheel.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace Orbel::MMView {

// Builds the overview widget, gives it a share of the viewport's size and reacts to three sources:
// the stored options, the widget's own controls and the pointer or scroll bars. The widget itself
// holds the corner, size and enabled state, and placement reads them back from it, so a value has
// to reach the widget before placeMiniCanvasView() runs. Slots for option changes pass the value
// to the widget; the ByUI slots write the user's choice to the options and then place the widget
// again.
MiniCanvasViewWidget* CanvasView::miniCanvasView() const
{
    return m_miniView.data();
}

void CanvasView::createMiniCanvasView()
{
    // A child of the viewport, not a sibling lying over it: Qt scrolls a
    // viewport that another widget overlaps by repainting all of it.
    m_miniView = new MiniCanvasViewWidget(viewport(), this);
    // Without a canvas the widget exists but gets no options, connections or placement.
    if (!m_canvas)
        return;
    MiniCanvasViewWidget* mini = m_miniView.data();
    MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
    // The stored values go in before the connections below are made, so signals the setters may
    // emit cannot reach the ByUI slots and be written back as user choices.
    if (options) {
        mini->setAlwaysVisible(options->miniCanvasViewAlwaysVisible());
        mini->setRelativeSize(options->miniCanvasViewRelativeSize());
        mini->setCorner(options->miniCanvasViewCorner());
        mini->setMiniCanvasViewEnabled(options->miniCanvasViewEnabled());
        mini->setVisibleSeconds(options->miniCanvasViewVisibleSeconds());
    }
    const CanvasStateRoot* state = root();
    mini->setThreeDControlsVisible(state && state->threeDMode());

    connect(mini, &MiniCanvasViewWidget::cornerChanged, this, &CanvasView::onMiniCanvasViewCornerChangedByUI);
    connect(mini, &MiniCanvasViewWidget::alwaysVisibleChanged, this,
            &CanvasView::onMiniCanvasViewAlwaysVisibleChangedByUI);
    connect(mini, &MiniCanvasViewWidget::relativeSizeChanged, this,
            &CanvasView::onMiniCanvasViewRelativeSizeChangedByUI);
    // The slider signals come from a slider the user holds, so scrolling the map by code does not
    // bring up the overview through them.
    for (const QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QScrollBar::sliderPressed, this, &CanvasView::onScrollBarSliderMovedByUser);
        connect(bar, &QScrollBar::sliderMoved, this, &CanvasView::onScrollBarSliderMovedByUser);
        connect(bar, &QScrollBar::sliderReleased, this, &CanvasView::onScrollBarSliderMovedByUser);
    }
    if (MMViewOptionsUI::MMViewOptionsSignaller* signaller = options ? options->signaller() : nullptr) {
        using Signaller = MMViewOptionsUI::MMViewOptionsSignaller;
        connect(signaller, &Signaller::miniCanvasViewEnabledChanged, this,
                &CanvasView::onMiniCanvasViewEnabledChanged);
        connect(signaller, &Signaller::miniCanvasViewAlwaysVisibleChanged, this,
                &CanvasView::onMiniCanvasViewAlwaysVisibleChanged);
        connect(signaller, &Signaller::miniCanvasViewCornerChanged, this, &CanvasView::onMiniCanvasViewCornerChanged);
        connect(signaller, &Signaller::miniCanvasViewRelativeSizeChanged, this,
                &CanvasView::onMiniCanvasViewRelativeSizeChanged);
        connect(signaller, &Signaller::miniCanvasViewVisibleSecondsChanged, this,
                &CanvasView::onMiniCanvasViewVisibleSecondsChanged);
    }
    // The wheels follow the map's angles without turning it again, and turn
    // it when the user turns them.
    UIUtil::ThumbWheel* tilt = mini->tiltWheel();
    UIUtil::ThumbWheel* rotate = mini->rotateWheel();
    // The wheel is the context object, so the connection ends with it and the captured pointer
    // cannot outlive it. valueChanged carries an int: without the blocker, a tilt of 12.7 could
    // come back to the canvas as a whole number.
    connect(this, &CanvasView::tiltChanged, tilt, [tilt](double value) {
        const QSignalBlocker blocker(tilt);
        tilt->setValue(value);
    });
    connect(this, &CanvasView::rotChanged, rotate, [rotate](double value) {
        const QSignalBlocker blocker(rotate);
        rotate->setValue(value);
    });
    connect(tilt, &QAbstractSlider::valueChanged, m_canvas.data(), qOverload<int>(&Canvas::tilt));
    connect(rotate, &QAbstractSlider::valueChanged, m_canvas.data(), qOverload<int>(&Canvas::rotate));
    placeMiniCanvasView();
}

void CanvasView::placeMiniCanvasView()
{
    MiniCanvasViewWidget* mini = m_miniView.data();
    if (!mini)
        return;
    // Sizes 0 and 2 take a tenth and four tenths of each viewport side; other values take a fifth.
    // A 1000 by 600 viewport at size 1 gives 200 by 120, which puts the bottom right corner's
    // overview at (800, 480).
    double factor = 0.2;
    if (mini->relativeSize() == 0)
        factor = 0.1;
    else if (mini->relativeSize() == 2)
        factor = 0.4;
    const QSize port = viewport()->size();
    const int w = int(port.width() * factor);
    const int h = int(port.height() * factor);
    const int right = port.width() - w;
    const int bottom = port.height() - h;
    QPoint at(0, 0);
    switch (mini->corner()) {
    case Qt::TopRightCorner:
        at = QPoint(right, 0);
        break;
    case Qt::BottomLeftCorner:
        at = QPoint(0, bottom);
        break;
    case Qt::BottomRightCorner:
        at = QPoint(right, bottom);
        break;
    // The top left corner, like an unknown value, keeps the origin.
    default:
        break;
    }
    mini->place(QRect(at, QSize(w, h)));
    mini->arrangeForCorner(mini->corner());
    mini->raise();
    // Visibility follows the enabled flag alone, so placing also shows an enabled overview that
    // was hidden until now.
    mini->setVisible(mini->isMiniCanvasViewEnabled());
}

void CanvasView::onMiniCanvasViewEnabledChanged(bool on)
{
    if (!m_miniView)
        return;
    m_miniView->setMiniCanvasViewEnabled(on);
    // Placing takes the size from the present viewport and makes the widget visible.
    if (on)
        placeMiniCanvasView();
}

// This slot does not move the widget itself; the position is worked out in placeMiniCanvasView().
void CanvasView::onMiniCanvasViewCornerChanged(int corner)
{
    if (m_miniView)
        m_miniView->setCorner(corner);
}

void CanvasView::onMiniCanvasViewAlwaysVisibleChanged(bool on)
{
    if (m_miniView)
        m_miniView->setAlwaysVisible(on);
}

void CanvasView::onMiniCanvasViewRelativeSizeChanged(int size)
{
    if (m_miniView)
        m_miniView->setRelativeSize(size);
}

void CanvasView::onMiniCanvasViewVisibleSecondsChanged(int seconds)
{
    if (m_miniView)
        m_miniView->setVisibleSeconds(seconds);
}

void CanvasView::onMiniCanvasViewCornerChangedByUI(Qt::Corner corner)
{
    if (MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions())
        options->setMiniCanvasViewCorner(corner);
    // Runs even without an options container, since the corner is read from the widget and not
    // from the options.
    placeMiniCanvasView();
}

void CanvasView::onMiniCanvasViewAlwaysVisibleChangedByUI(bool on)
{
    if (MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions())
        options->setMiniCanvasViewAlwaysVisible(on);
    placeMiniCanvasView();
}

void CanvasView::onMiniCanvasViewRelativeSizeChangedByUI(int size)
{
    if (MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions())
        options->setMiniCanvasViewRelativeSize(size);
    placeMiniCanvasView();
}

void CanvasView::onScrollBarSliderMovedByUser()
{
    const CanvasStateRoot* state = root();
    MiniCanvasViewWidget* mini = m_miniView.data();
    if ((state && state->mode() == CanvasStateRoot::ReadOnlyMode) || !mini)
        return;
    // Only a hidden overview is shown and timed, so further slider moves while it is up do not
    // start the timer again.
    if (mini->isMiniCanvasViewEnabled() && !mini->isAlwaysVisible() && mini->isHidden()) {
        mini->show();
        mini->startHideTimer();
    }
}

// Callers may pass only resize and mouse events, because whatever is not a resize is cast to
// QMouseEvent unchecked.
void CanvasView::miniCanvasViewSeesEvent(const QEvent* event)
{
    MiniCanvasViewWidget* mini = m_miniView.data();
    if (!mini)
        return;
    if (event->type() == QEvent::Resize) {
        mini->onSceneRectChanged(QRectF());
        return;
    }
    // For a release, buttons() no longer includes the button let go, so the hold below ends with
    // the last button: releasing left while right is still down keeps it.
    const auto* move = static_cast<const QMouseEvent*>(event);
    // A drag holds the overview's picture until its release; a move without
    // a button ends a hold whose release went elsewhere.
    if (MiniCanvasView* overview = mini->miniView())
        overview->holdPictureRefresh(move->buttons() != Qt::NoButton);
    if (event->type() != QEvent::MouseMove)
        return;
    const CanvasStateRoot* state = root();
    if (move->buttons() != Qt::NoButton || (state && state->mode() == CanvasStateRoot::ReadOnlyMode)
        || !mini->isMiniCanvasViewEnabled() || mini->isAlwaysVisible())
        return;
    // Once the overview is up, a move without buttons anywhere in the viewport starts the hide
    // timer, and the corner is not tested.
    if (mini->isVisible()) {
        mini->startHideTimer();
        return;
    }
    const QSize size = mini->size();
    const QSize port = viewport()->size();
    // The order must match the values of Qt::Corner, which index the array: top left 0, top right
    // 1, bottom left 2, bottom right 3. With a 200 by 120 overview in a 1000 by 600 viewport,
    // entry 3 starts at (800, 480), so a pointer at (850, 500) shows it.
    const QRect corners[] = {
        QRect(QPoint(0, 0), size),
        QRect(QPoint(port.width() - size.width(), 0), size),
        QRect(QPoint(0, port.height() - size.height()), size),
        QRect(QPoint(port.width() - size.width(), port.height() - size.height()), size),
    };
    const int corner = mini->corner();
    if (corner >= 0 && corner < 4 && corners[corner].contains(move->position().toPoint()))
        mini->show();
    // Asks again because show() has no visible effect while a parent is hidden. Stopping the timer
    // lets the overview stay while the pointer rests; the next move takes the branch above and
    // starts it.
    if (mini->isVisible())
        mini->stopHideTimer();
}

} // namespace Orbel::MMView
