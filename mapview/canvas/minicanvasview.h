// A small overview of the whole map floating in a corner of the canvas
// view: the scene scaled to fit, an outline of what the main view shows,
// clicks that steer the main view and two wheels that tilt and rotate the
// map in 3D.
#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QGraphicsView>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QTimer>

class QGridLayout;
class QMenu;
class QRegion;

namespace Orbel::UIUtil {
class ThumbWheel;
}

namespace Orbel::MMView {

class CanvasView;

// The overview itself: a view on the main view's scene that takes no part in
// editing. Every input keeps the widget visible; a left-button press or drag
// reports the scene point under it.
//
// Drawing the whole scene again on every change of it would cost a large map
// a full render per drag step: the overview shows a picture of the scene
// instead, drawn anew once the scene's changes pause. Every change of an
// item reaches the scene as a queued call first; a paint of the overview
// alone says nothing, since the main view's paints (a selection's pulse, a
// scroll) paint the overview lying over it too. Changes that never pause (an
// animation, a blinking cursor in a title) still get a picture after a few
// pauses' time. While a button is held on the main view the pause does not
// count: the steps of a drag over a large map are slower than the pause,
// and a picture between two of them would cost a whole render; the picture
// waits for the release.
//
// A focused title editor blinks its cursor, a change of the scene every half
// second that at the overview's size lies within a pixel or two: the main
// view's repaints show where the scene changed (the overview draws no items,
// so Qt tells it nothing), and a change seen only within the focused editor
// and the item it edits asks for no picture until the editor loses the
// focus. The first picture waits for the main view's first paint: it is
// drawn on a queued call.
class MiniCanvasView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit MiniCanvasView(QWidget* parent);

    // Shows the scene and hears of its changes.
    void showScene(QGraphicsScene* shown);
    // The view whose repaints show where the scene changed.
    void followPaintsOf(QGraphicsView* mainView);

    QPolygonF viewPolygon() const { return m_viewPolygon; }
    void setViewPolygon(const QPolygonF& polygon);
    bool horizontalOverflow() const { return m_horizontalOverflow; }
    bool verticalOverflow() const { return m_verticalOverflow; }
    void setHorizontalOverflow(bool on);
    void setVerticalOverflow(bool on);

    // A Qt::Corner value.
    int corner() const { return m_corner; }
    bool isAlwaysVisible() const { return m_alwaysVisible; }
    // 0 small, 1 medium, 2 large.
    int relativeSize() const { return m_relativeSize; }
    // Store and announce a new value; the same value again does nothing.
    void changeCorner(int corner);
    void changeAlwaysVisible(bool on);
    void changeRelativeSize(int size);

    // The options menu as the context menu shows it (owned by the caller).
    QMenu* makeOptionsMenu();

    void updateOutline();
    // A change of what the picture shows: a new one once the changes pause.
    void askForPicture();
    // Whether a picture is to be drawn on a queued call, none being shown.
    bool firstPicturePending() const { return m_firstPictureQueued; }
    // Draws the picture of the scene anew now.
    void refreshPicture();
    // Whether a new picture waits for the scene's changes to pause, or for
    // the hold to end.
    bool pictureRefreshPending() const { return m_refreshTimer.isActive() || m_refreshOwed; }
    // While held, no new picture is drawn; at the end of the hold the pause
    // starts for what was asked meanwhile.
    void holdPictureRefresh(bool held);
    bool pictureRefreshHeld() const { return m_refreshHeld; }
    // The pause after the last paint before a new picture, in milliseconds.
    void setRefreshPause(int ms) { m_refreshTimer.setInterval(ms); }
    // How many pictures of the scene were drawn.
    int picturesDrawn() const { return m_picturesDrawn; }

signals:
    void clicked(const QPointF& scenePoint);
    void cornerChanged(Qt::Corner corner);
    void alwaysVisibleChanged(bool on);
    void relativeSizeChanged(int size);
    void keepVisible();

public slots:
    void onAlwaysVisibleClicked();
    void onShowWhenHoverClicked();
    void onTopLeftClicked();
    void onTopRightClicked();
    void onBottomLeftClicked();
    void onBottomRightClicked();
    void onSmallClicked();
    void onMediumClicked();
    void onLargeClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void mouseInput(QMouseEvent* event);
    // The pause's end: a new picture, unless the overview is hidden.
    void refreshWhenShown();
    void overflowChanged();
    void paintViewport(const QRegion& exposed);
    // A queued call of the scene: the main view's next repaint shows where.
    void sceneChanged();
    void focusItemChanged(QGraphicsItem* now, QGraphicsItem* before);
    // Starts or prolongs the pause before a new picture.
    void startPause();
    // Whether the area of the main view's viewport lies within the focused
    // title editor and the item it edits.
    bool withinFocusedEditor(const QRect& area) const;
    void drawQueuedPicture();

    QPolygonF m_viewPolygon;
    bool m_horizontalOverflow = false;
    bool m_verticalOverflow = false;
    int m_corner = Qt::BottomRightCorner;
    bool m_alwaysVisible = false;
    int m_relativeSize = 1;
    QPixmap m_picture;
    // The scene area the picture shows.
    QRectF m_pictureArea;
    QTimer m_refreshTimer;
    // Since the first change the coming picture shows.
    QElapsedTimer m_firstAsked;
    bool m_refreshHeld = false;
    // A paint asked for a new picture during the hold.
    bool m_refreshOwed = false;
    int m_picturesDrawn = 0;
    // Since the last picture: the scene changed and no repaint has shown
    // where yet; a change was seen beyond the focused editor, or asked for
    // with no place (a resize, a rescale).
    bool m_changeUnseen = false;
    bool m_changeSeen = false;
    // A change was seen only within the focused editor.
    bool m_changeWithinEditor = false;
    // The main view painted since the pause started.
    bool m_mainPaintedInPause = false;
    QPointer<QGraphicsView> m_mainView;
    bool m_firstPictureQueued = false;
};

// The frame around the overview and its two wheels, a child of the canvas
// view's viewport; the view sizes and places it, and it stays there when
// the viewport scrolls its children with its pixels.
class MiniCanvasViewWidget : public QFrame
{
    Q_OBJECT

public:
    MiniCanvasViewWidget(QWidget* parent, CanvasView* mainView);
    ~MiniCanvasViewWidget() override;

    bool isMiniCanvasViewEnabled() const { return m_enabled; }
    void setMiniCanvasViewEnabled(bool on);
    void setAlwaysVisible(bool on);
    void setCorner(int corner);
    void setRelativeSize(int size);
    void setVisibleSeconds(int seconds);
    void setThreeDControlsVisible(bool on);
    bool threeDControlsVisible() const { return m_threeDControlsVisible; }
    // Without the overview: true, 0 and 1.
    bool isAlwaysVisible() const;
    int corner() const;
    int relativeSize() const;
    // Puts the wheels on the sides that face the middle of the main view.
    void arrangeForCorner(int corner);
    // Where the overview stands in the viewport.
    void place(const QRect& geometry);

    MiniCanvasView* miniView() const { return m_miniView.data(); }
    UIUtil::ThumbWheel* tiltWheel() const;
    UIUtil::ThumbWheel* rotateWheel() const;
    const QTimer& hideTimer() const { return m_hideTimer; }

signals:
    void miniCanvasViewEnabledChanged(bool on);
    void cornerChanged(Qt::Corner corner);
    void alwaysVisibleChanged(bool on);
    void relativeSizeChanged(int size);

public slots:
    void onViewChanged();
    void onSceneChanged(const QList<QRectF>& region);
    void onViewResized();
    void onViewScrolled();
    void onViewZoomed();
    void onHorizontalScrollBarValueChanged(int value);
    void onVerticalScrollBarValueChanged(int value);
    void onHorizontalScrollBarRangeChanged(int minimum, int maximum);
    void onVerticalScrollBarRangeChanged(int minimum, int maximum);
    void startHideTimer();
    void stopHideTimer();
    void hideWidget();
    void onMiniCanvasViewClicked(const QPointF& scenePoint);
    void onSceneRectChanged(const QRectF& rect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScale();
    void updateViewPolygon();
    void resizeThumbWheels();
    // Whether the main view's scroll bar can move at all.
    void scrollBarChanged(Qt::Orientation orientation);

    bool m_enabled = true;
    QPointer<MiniCanvasView> m_miniView;
    QPointer<CanvasView> m_mainView;
    QPointer<UIUtil::ThumbWheel> m_tiltWheel;
    QPointer<UIUtil::ThumbWheel> m_rotateWheel;
    bool m_threeDControlsVisible = false;
    QTimer m_hideTimer;
    QGridLayout* m_layout = nullptr;
    QPoint m_placedAt;
};

} // namespace Orbel::MMView
