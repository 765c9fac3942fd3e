#pragma once

#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "mapview/canvas/layerviewstate.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QUuid>

class QMainWindow;
class QPoint;

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::OrbelWidgets {
class MainWindow;
}

namespace Orbel::Document {
class IdeaMapStyle;
}

namespace Orbel::MMView {

class CanvasState;

// The view state of one idea-map view: zoom, tilt and rotation about a
// centre, the current layer with what each layer last showed, the
// interaction mode, read-only and auto-arrange, and the display options of
// ideas. It tells its holders what changed by bit sets, and maps flat map
// points (the document's coordinates) into the tilted and rotated picture and
// back. Angles are hundredths of a degree. The canvas scene is the root of its
// view and overrides several setters and the three hooks.
class CanvasStateRoot
{
public:
    // Bits of notifyCanvasStateChanged. Every angle setter sends both angle
    // bits.
    enum StateChange : int {
        OffsetOrRectChanged = 0x1,
        TiltChanged = 0x2,
        RotationChanged = 0x4,
        CentreChanged = 0x8,
        ZoomChanged = 0x10,
        FontScaleChanged = 0x20,
        InteractionSuspendedChanged = 0x40,
        ReadOnlyChanged = 0x80,
        ThreeDModeChanged = 0x100,
        AutoArrangeChanged = 0x200,
        CurrentLayerChanged = 0x400,
        FirstVisitChanged = 0x800,
        SelectionSyncDeferredChanged = 0x1000,
        AnglesChanged = TiltChanged | RotationChanged,
        // What a layer transition skipped: every holder catches up at its end.
        FullRefresh = OffsetOrRectChanged | AnglesChanged | CentreChanged | ZoomChanged | ThreeDModeChanged
            | CurrentLayerChanged,
    };

    // Bits of notifyDisplayOptionsChanged.
    enum DisplayOption : int {
        NumberLabelsOption = 0x1,
        IdeaPointsOption = 0x4,
        WordCountOption = 0x8,
        LocksOption = 0x10,
        TaskDoneOption = 0x20,
        ModifiedAgeOption = 0x40,
        LabelSizeOption = 0x80,
        HighlightCentralIdeaOption = 0x100,
        AllDisplayOptions = 0xffff,
    };

    // Interaction modes; the scene's input handling and the view give them
    // effect.
    enum Mode : int {
        NormalMode = 0,
        LinkStartMode = 1,
        LinkEndMode = 2,
        BrainstormMode = 3,
        LinkedBrainstormMode = 4,
        RotateTiltMode = 5,
        ReadOnlyMode = 6,
        StickyMode = 7,
    };

    // The container is the window's container of managers (not owned).
    CanvasStateRoot(OrbelBase::Container* container, const QUuid& containerId);
    virtual ~CanvasStateRoot();

    CanvasStateRoot(const CanvasStateRoot&) = delete;
    CanvasStateRoot& operator=(const CanvasStateRoot&) = delete;

    // The main window and the document window that hold the view; none
    // without one.
    virtual OrbelWidgets::MainWindow* mainWindow() const = 0;
    virtual QMainWindow* docWindow() const = 0;
    // The root's own reactions: to a state change after the holders, to a
    // mode or display-option change before them.
    virtual void onCanvasStateChanged(int changes) = 0;
    virtual void onCanvasModeChanged() = 0;
    virtual void onDisplayOptionsChanged(int options) = 0;

    // Each coordinate to the nearest multiple of the grid line distance
    // (halves away from zero); unchanged for a distance of 0 or less. Does
    // not look at snapToGrid.
    virtual UIUtil::Vec2D snapToGridPoint(const UIUtil::Vec2D& point) const;

    // Setters. Each does nothing when the value equals the stored one
    // (doubles compared exactly, a NaN counting as different) unless said
    // otherwise.
    virtual void setRotation(double rotation);
    virtual void setTilt(double tilt);
    bool isTilted() const { return m_tilt != 0.0; }
    // Updates the angles that differ.
    virtual void setTiltAndRotation(double tilt, double rotation);
    // Once any value differs, the angles that differ are updated and the
    // zoom is always stored.
    virtual void setTiltRotationAndZoom(double tilt, double rotation, double zoom);
    virtual void setRotationCentre(double x, double y);
    virtual void setRotationCentreAndZoom(double x, double y, double zoom);
    virtual void setPerspectiveDistance(double distance);
    virtual void setZoom(double zoom);
    virtual void setViewOffset(const QPoint& offset);
    virtual void setFontScale(double scale);
    // Leaving for a brainstorm mode switches auto-arrange off first.
    virtual void setMode(int mode);
    virtual void setReadOnly(bool readOnly);
    virtual void set3DMode(bool on);
    virtual void setAutoArrange(bool on);
    virtual void setCanvasRect(const QRectF& rect);
    virtual void setInteractionSuspended(bool suspended);
    virtual void setSelectionSyncDeferred(bool deferred);
    virtual void setShowNumberLabels(bool show);
    virtual void setShowIdeaPoints(bool show);
    virtual void setShowWordCount(bool show);
    virtual void setShowLocks(bool show);
    virtual void setShowModifiedAge(bool show);
    virtual void setShowTaskDone(bool show);
    virtual void setLabelSize(int size);
    // Remembers what each layer showed; a layer index that no document can
    // have (negative or beyond the layer cap) is refused.
    virtual void setCurrentLayer(int layer);
    // What is remembered of each layer, and the current (and previous)
    // layer's number, follow the layers that a layer inserted (before -1
    // appends) or deleted renumbers; an inserted layer is unvisited. True
    // when the deleted layer was the current one: the caller then shows
    // another through enterLayerInPlaceOfDeleted.
    void insertLayerViewState(int before);
    bool removeLayerViewState(int layer);
    // Shows the layer in place of the deleted current one, keeping no record
    // of the vanished layer; the holders hear of every difference.
    void enterLayerInPlaceOfDeleted(int layer);
    // Stores without a notification.
    virtual void setGridLineDistance(int distance);
    // Stores, then tells every holder's snapToGridChanged, changed or not.
    virtual void setSnapToGrid(bool snap);
    virtual void setHighlightCentralIdea(bool highlight);
    virtual void notifyCanvasStateChanged(int changes);
    virtual void notifyCanvasModeChanged();
    virtual void notifyDisplayOptionsChanged(int options);

    // Holders; a null holder or one already present is ignored.
    void registerState(CanvasState* holder);
    void unregisterState(CanvasState* holder);
    // The registered holders, in list order (empty slots left out).
    QList<CanvasState*> registeredStates() const;

    // Flat map point to the projected picture with the stored state.
    UIUtil::Vec2D mapTo3D(const UIUtil::Vec2D& point) const;
    QPointF mapTo3D(const QPointF& point) const;
    // The same, also giving the depth factor (at least 0.05).
    void mapTo3DWithDepth(double x, double y, double& outX, double& outY, double& depth) const;
    double depthFactorAt(const QPointF& point) const;
    UIUtil::Vec2DList mapListTo3D(const UIUtil::Vec2DList& points) const;
    // With the given angles instead of the stored ones.
    QPointF mapTo3DAt(const QPointF& point, double tilt, double rotation) const;
    // The four corners (top-left, top-right, bottom-right, bottom-left)
    // through mapTo3DAt.
    QPolygonF projectRect(const QRectF& rect, double tilt, double rotation) const;
    // Projected point back to the flat map. A tilt of 89.5 degrees or more
    // either way, or a point on the horizon, skips the tilt step; the result
    // is always finite for finite input.
    void mapFrom3DXY(double x, double y, double& outX, double& outY) const;
    QPointF mapFrom3D(const QPointF& point) const;
    UIUtil::Vec2D mapFrom3D(const UIUtil::Vec2D& point) const;
    UIUtil::Vec2DList mapListFrom3D(const UIUtil::Vec2DList& points) const;

    // The current rectangles, marked visited.
    LayerViewState snapshotView() const;
    // The style's display options without their single notifications, then
    // one notification of all options. Nothing without a style.
    void applyStyleDisplayOptions(const Document::IdeaMapStyle* style);
    // Ending the transition sends FullRefresh.
    void setLayerTransitionRunning(bool running);
    // Stores the rotation centre and the zoom and tells nobody: for the end
    // of a layer transition, whose FullRefresh follows at once.
    void storeCentreAndZoom(double x, double y, double zoom);

    OrbelBase::Container* container() const { return m_container; }
    QUuid containerId() const { return m_containerId; }
    const QList<LayerViewState>& layerViewStates() const { return m_layerViewStates; }
    bool threeDMode() const { return m_threeDMode; }
    double rotation() const { return m_rotation; }
    double rotationCos() const { return m_rotationCos; }
    double rotationSin() const { return m_rotationSin; }
    double tilt() const { return m_tilt; }
    double tiltCos() const { return m_tiltCos; }
    double tiltSin() const { return m_tiltSin; }
    QPointF rotationCentre() const { return { m_rotationCentreX, m_rotationCentreY }; }
    double perspectiveDistance() const { return m_perspectiveDistance; }
    double zoom() const { return m_zoom; }
    QPointF viewOffset() const { return { m_viewOffsetX, m_viewOffsetY }; }
    QRectF canvasRect() const { return m_canvasRect; }
    QRectF previousCanvasRect() const { return m_previousCanvasRect; }
    double fontScale() const { return m_fontScale; }
    int mode() const { return m_mode; }
    int previousMode() const { return m_previousMode; }
    bool readOnly() const { return m_readOnly; }
    bool autoArrange() const { return m_autoArrange; }
    bool interactionSuspended() const { return m_interactionSuspended; }
    bool selectionSyncDeferred() const { return m_selectionSyncDeferred; }
    bool showNumberLabels() const { return m_showNumberLabels; }
    bool showTaskDone() const { return m_showTaskDone; }
    bool showLocks() const { return m_showLocks; }
    bool showIdeaPoints() const { return m_showIdeaPoints; }
    bool showWordCount() const { return m_showWordCount; }
    bool showModifiedAge() const { return m_showModifiedAge; }
    int gridLineDistance() const { return m_gridLineDistance; }
    bool snapToGrid() const { return m_snapToGrid; }
    int labelSize() const { return m_labelSize; }
    int currentLayer() const { return m_currentLayer; }
    int previousLayer() const { return m_previousLayer; }
    bool highlightCentralIdea() const { return m_highlightCentralIdea; }
    bool layerTransitionRunning() const { return m_layerTransitionRunning; }
    bool layerSwitchPending() const { return m_layerSwitchPending; }
    // True while the holders hear a notice that leaves every point of the
    // picture where it was: a new canvas rectangle, or a new perspective
    // distance on an untilted map. The items, which follow the picture
    // alone, pass such a notice by; the view, the grid and the scene still
    // take it.
    bool noticeKeepsPlaces() const { return m_noticeKeepsPlaces; }

    // Hundredths of a degree to radians.
    static double toRadians(double angle);

private:
    // The switch once the record of the layer left is kept (or gone).
    void enterLayer(int layer, int fromLayer);
    void storeRotation(double rotation);
    void storeTilt(double tilt);
    // The holders in their slots; the walk of a notification covers the
    // slots that existed when it began and skips a holder gone meanwhile.
    template <typename Call>
    void forEachState(Call call);

    OrbelBase::Container* m_container = nullptr;
    QUuid m_containerId;
    QList<LayerViewState> m_layerViewStates;
    bool m_threeDMode = false;
    double m_rotation = 0.0;
    double m_rotationCos = 1.0;
    double m_rotationSin = 0.0;
    double m_tilt = 0.0;
    double m_tiltCos = 1.0;
    double m_tiltSin = 0.0;
    double m_rotationCentreX = 0.0;
    double m_rotationCentreY = 0.0;
    double m_perspectiveDistance = 1.0;
    double m_zoom = 1.0;
    double m_viewOffsetX = 0.0;
    double m_viewOffsetY = 0.0;
    QRectF m_canvasRect;
    QRectF m_previousCanvasRect;
    double m_fontScale = 1.0;
    int m_mode = NormalMode;
    int m_previousMode = NormalMode;
    bool m_readOnly = false;
    bool m_autoArrange = false;
    bool m_interactionSuspended = false;
    bool m_selectionSyncDeferred = false;
    bool m_showNumberLabels = false;
    bool m_showTaskDone = false;
    bool m_showLocks = false;
    bool m_showIdeaPoints = false;
    bool m_showWordCount = false;
    bool m_showModifiedAge = false;
    int m_gridLineDistance = 100;
    bool m_snapToGrid = false;
    int m_labelSize = 30;
    int m_currentLayer = 0;
    int m_previousLayer = 0;
    bool m_highlightCentralIdea = true;
    bool m_layerTransitionRunning = false;
    bool m_layerSwitchPending = false;
    QList<CanvasState*> m_states;
    // Emptied slots, refilled last emptied first.
    QList<int> m_freeSlots;
    // Notifications in progress: registering then appends rather than
    // filling an emptied slot that a running walk still covers.
    int m_walkDepth = 0;
    // The next notice (set just before sending it), and the one the holders
    // are hearing now, leave the picture as it is; see noticeKeepsPlaces.
    bool m_nextNoticeKeepsPlaces = false;
    bool m_noticeKeepsPlaces = false;
    // The slots of the holders that hear notices keeping places, as they
    // stood when last gathered; gathered afresh after any holder came or
    // went. A holder passes such notices from its construction on and never
    // takes them again, so these slots hold every holder that hears them.
    QList<int> m_keepingListenerSlots;
    bool m_keepingListenersKnown = false;

protected:
    // notifyCanvasStateChanged for a change that leaves every point of the
    // picture where it was (see noticeKeepsPlaces).
    void notifyKeepingPlaces(int changes);
    // Lets go of every holder at once, as the destructor does: each forgets
    // this root and unregisters nothing when it goes. For a root about to
    // delete its holders, which then need not leave one by one.
    void releaseStates();
};

} // namespace Orbel::MMView
