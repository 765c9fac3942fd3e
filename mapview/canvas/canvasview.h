#pragma once

#include "mapview/canvas/canvasstate.h"
#include "mapview/canvas/turncounter.h"

#include <QEventPoint>
#include <QGraphicsView>
#include <QList>
#include <QPointer>
#include <QTime>

#include <functional>
#include <optional>

class QAccessibleInterface;
class QGestureEvent;
class QPinchGesture;
class QTapAndHoldGesture;

namespace Orbel::Document {
class CanvasNode;
class Node;
} // namespace Orbel::Document

namespace Orbel::MMView {

class Canvas;
class DragBackdrop;
class MiniCanvasViewWidget;
class PulseBackdrop;

// The widget that shows one document's map scene. It turns the shared view
// state (zoom, tilt, rotation, interaction mode) into its own transform,
// drag mode and cursor, and reports wheel turns, gestures, context-menu
// requests and scrolls as signals: the map view owns the zoom rules.
class CanvasView : public QGraphicsView, public CanvasState
{
    Q_OBJECT

public:
    CanvasView(Canvas* canvas, QWidget* parent);
    ~CanvasView() override;

    // The rectangle mapped by the view's transform, without scrolling.
    QRectF mapRectByTransform(const QRectF& rect) const;
    void refreshScene();
    // Repaints the whole viewport, the items' own changes in the same paint.
    void repaintWhole();
    // The scene's selection changed count times (a batch of selections
    // whose notices were held): past a few dozen in a turn the whole
    // viewport repaints once.
    void noteSelectionChanges(int count);
    void setDocumentNode(Document::Node* node);
    Document::Node* documentNode() const;
    Document::CanvasNode* canvasNode() const;
    // Zooms so that the whole map fits the viewport (between 0.05 and 1)
    // and centres it; at once instead of animated for the map's first
    // picture, which would otherwise show it at the old zoom first.
    void fitToView(bool animated = true);
    // The next show fits the map.
    void setFitOnNextShow(bool fit) { m_fitOnNextShow = fit; }
    bool fitOnNextShow() const { return m_fitOnNextShow; }
    Canvas* canvas() const;
    // Whether the steps of the selected item's pulse paint over a picture
    // kept of what lies beneath it.
    bool keepsWhatLiesBeneathPulse() const;
    // The pictures the steps of a drag paint over: none, the still links',
    // or theirs and the still ideas'.
    int dragBackdropPictures() const;
    // How many times this view began those pictures, how many of its paints
    // painted each item into them (the first of each drag and those widened
    // to grow them ahead of the pointer), and whether the view keeps them at
    // all (off unless asked for).
    int dragBackdropsBegun() const;
    int dragBackdropLayeredPaints() const;
    void setKeepsDragBackdrop(bool keep);
    // The clock a drag reads: dragging beyond the viewport's edge scrolls
    // faster the longer between moves. The wall clock unless set; a test
    // sets its own, so that a slow machine does not scroll its drags.
    void setDragClock(std::function<QTime()> now);

    // The pointer's cursor over the map, as the canvas chooses it (none:
    // the viewport's own). Inside the view's own pointer handling it is
    // shown once Qt's handling is done, which would otherwise search the
    // scene for item cursors and override it.
    void showPointerCursor(std::optional<Qt::CursorShape> shape);
    static void applyViewportCursor(QWidget* viewport, std::optional<Qt::CursorShape> shape);

    // A new interface for screen readers, asked once through the canvas's
    // accessibility factory; from then on the view reports selection
    // changes to them.
    virtual QAccessibleInterface* createAccessibleInterface();

    // The overview in a corner of the viewport.
    MiniCanvasViewWidget* miniCanvasView() const;
    // Sizes it by its relative size and puts it in its corner.
    void placeMiniCanvasView();

    // Blue circles over the viewport where it is being touched.
    void setShowTouchPoints(bool show);
    bool showTouchPoints() const { return m_showTouchPoints; }
    static constexpr double touchPointRadius = 25.0;
    static constexpr int touchPointPenWidth = 3;

    // CanvasState.
    void canvasStateChanged(int changes) override;
    void canvasModeChanged() override;
    void displayOptionsChanged(int) override {}

public slots:
    void onRubberBandChanged(const QRect& rect, const QPointF& fromScene, const QPointF& toScene);
    void doPostponedScroll();
    void focusOnTitleIfItExists();
    void chooseBackgroundColor();
    // Each tells screen readers, while one listens.
    void onAccessibleCanvasSelectionChanged();
    void onAccessibleCanvasItemCreated();
    void onAccessibleCanvasItemDeleted();
    void onMiniCanvasViewEnabledChanged(bool on);
    void onMiniCanvasViewCornerChanged(int corner);
    void onMiniCanvasViewAlwaysVisibleChanged(bool on);
    void onMiniCanvasViewRelativeSizeChanged(int size);
    void onMiniCanvasViewVisibleSecondsChanged(int seconds);
    void onMiniCanvasViewCornerChangedByUI(Qt::Corner corner);
    void onMiniCanvasViewAlwaysVisibleChangedByUI(bool on);
    void onMiniCanvasViewRelativeSizeChangedByUI(int size);
    void onScrollBarSliderMovedByUser();

    // How long the viewport's last paint of a whole frame took, in
    // milliseconds; 0 before the first.
    double lastFramePaintMs() const { return m_lastFramePaintMs; }

signals:
    void tiltChanged(double tilt);
    void rotChanged(double rotation);
    void zoomChanged(double zoom);
    void scrolled();
    void wheelDelta(int delta, Qt::KeyboardModifiers modifiers);
    void logMessage(int level, const QString& text);
    void showCanvasContextMenu(const QPoint& globalPos);
    void showSelectionContextMenu(const QPoint& viewportPos);
    void showCanvasContextPieMenu(const QPoint& globalPos);
    void showSelectionContextPieMenu(const QPoint& globalPos);
    void swipeLeft();
    void swipeRight();
    void swipeUp();
    void swipeDown();
    void pinched();
    // Around a press or release the scene handles: what it selects and
    // deselects is one change of the selection for those who listen.
    void pointerSelectionBegins();
    void pointerSelectionEnds();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    bool gestureEvent(QGestureEvent* event);
    void pinchTriggered(QPinchGesture* gesture);
    void tapAndHoldTriggered(QTapAndHoldGesture* gesture);
    void flushPointerCursor();
    void createMiniCanvasView();
    // After the viewport handled the event: hovering a corner shows the
    // overview.
    void miniCanvasViewSeesEvent(const QEvent* event);
    void paintTouchPoints();
    // Tilt and rotation move every item; a drag repaints the bounds of
    // what it changed; the rest repaints what changed.
    void chooseUpdateMode();
    // One selection change of the scene (noteSelectionChanges).
    void noteSelectionChange();
    // The view's own scene rectangle: the scene's, reaching a little past
    // what the viewport shows (see the definition).
    void holdSceneRect();
    // Zooming, resizing and fitting place the map as Qt does for the scene's
    // own rectangle (centred where it fits); the hold comes back after.
    class SceneFollowing;

    bool m_mouseInUse = false;
    bool m_touchGesturesActive = false;
    double m_lastFramePaintMs = 0;
    bool m_fitOnNextShow = true;
    // Above zero while the view takes the scene's rectangle as it is.
    int m_followingScene = 0;
    bool m_holdingSceneRect = false;
    // Whether the map is tilted or turned, as the update mode was chosen for.
    bool m_turned = false;
    // Whole repaints whose turn has not yet come (repaintWhole).
    int m_wholeRepaintsOwed = 0;
    // The scene's selection changes since the turn began.
    TurnCounter m_selectionChanges{ this };
    QPointer<Canvas> m_canvas;
    QPointer<Document::Node> m_documentNode;
    QPointer<Document::CanvasNode> m_canvasNode;
    QTime m_lastMouseTime;
    std::function<QTime()> m_dragClock;
    QList<QEventPoint> m_touchPoints;
    bool m_showTouchPoints = false;
    int m_pendingDx = 0;
    int m_pendingDy = 0;
    bool m_overrideCursorSet = false;
    // Within the view's move and release handling: the canvas's cursor
    // waits until Qt's part is done.
    int m_pointerHandling = 0;
    bool m_cursorPending = false;
    std::optional<Qt::CursorShape> m_pendingCursor;
    // What lies beneath a pulsing selected item; a child of the view.
    PulseBackdrop* m_pulseBackdrop = nullptr;
    // The still links and ideas beneath a drag; a child of the view.
    DragBackdrop* m_dragBackdrop = nullptr;
    bool m_keepsDragBackdrop = false;
    QPointer<MiniCanvasViewWidget> m_miniView;
};

} // namespace Orbel::MMView
