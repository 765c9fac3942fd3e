/*
 * Keeps the view state of one map view, places points by it and tells registered holders when it
 * changes. The setters of angles, centre, zoom and offset return silently when nothing differs;
 * otherwise they store everything first and notify after, so a holder that maps a point during the
 * notice gets the new picture. Notices run inside the setter's call and holders may join or leave
 * meanwhile, which is why their list has slots that are emptied, not removed. Each layer's canvas
 * rectangle lives in a record that setCurrentLayer saves and enterLayer brings back.
 */
#include "mapview/canvas/canvasstateroot.h"

#include "mapview/canvas/canvasstate.h"
#include "mapview/mapviewlog.h"
#include "model/node/layerednode.h"
#include "model/style/ideamapstyle.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orbel::MMView {

namespace {

// A point may come at most this many times closer.
constexpr double MinDepth = 0.05;
// Beyond this tilt either way the inverse mapping leaves the tilt out.
constexpr double InverseTiltLimit = 8950.0;
// Below this the inverse would divide by (nearly) zero: a point on the horizon.
constexpr double HorizonEpsilon = 1e-9;

// Halves away from zero.
double snapCoordinate(double value, int distance)
{
    // The division is done in doubles, so round() alone picks the line: with a distance of 20, 30
    // gives 1.5, then 2, then 40, and -30 gives -40. The distance must not be 0, which
    // snapToGridPoint sees to.
    return std::round(value / distance) * distance;
}

} // namespace

CanvasStateRoot::CanvasStateRoot(OrbelBase::Container* container, const QUuid& containerId)
    : m_container(container)
    , m_containerId(containerId)
{
    // Layer 0 counts as visited from the start, so that returning to it raises no
    // FirstVisitChanged.
    LayerViewState first;
    first.firstVisit = false;
    m_layerViewStates.append(first);
}

CanvasStateRoot::~CanvasStateRoot()
{
    // Holders that outlive the root must not reach back into it.
    releaseStates();
    m_layerViewStates.clear();
}

// Clears the holders' side directly. With m_root none, a holder's destructor and setRoot no longer
// call into this root.
void CanvasStateRoot::releaseStates()
{
    for (CanvasState* holder : std::as_const(m_states)) {
        if (!holder)
            continue;
        holder->m_root = nullptr;
        holder->m_slot = -1;
    }
    m_states.clear();
    m_freeSlots.clear();
    m_keepingListenerSlots.clear();
    m_keepingListenersKnown = false;
}

// 18000 units make half a turn, so 9000 comes out as about 1.5708, a right angle.
double CanvasStateRoot::toRadians(double angle)
{
    // The program's angle unit, with pi written as the stored maps expect.
    return angle * 3.1415926535 / 18000.0;
}

// Does not look at m_snapToGrid: whether to snap is left to the caller. A distance of 0 or less
// means no grid.
UIUtil::Vec2D CanvasStateRoot::snapToGridPoint(const UIUtil::Vec2D& point) const
{
    if (m_gridLineDistance <= 0)
        return point;
    return { snapCoordinate(point.x, m_gridLineDistance), snapCoordinate(point.y, m_gridLineDistance) };
}

// Sends no notice. mapTo3DWithDepth reads the kept cosine and sine for each point, while
// mapFrom3DXY starts from m_rotation itself, so the three must be changed together, through here.
void CanvasStateRoot::storeRotation(double rotation)
{
    m_rotation = rotation;
    const double radians = toRadians(rotation);
    m_rotationCos = std::cos(radians);
    m_rotationSin = std::sin(radians);
}

void CanvasStateRoot::storeTilt(double tilt)
{
    m_tilt = tilt;
    const double radians = toRadians(tilt);
    m_tiltCos = std::cos(radians);
    m_tiltSin = std::sin(radians);
}

void CanvasStateRoot::setRotation(double rotation)
{
    if (rotation == m_rotation)
        return;
    storeRotation(rotation);
    notifyCanvasStateChanged(AnglesChanged);
}

void CanvasStateRoot::setTilt(double tilt)
{
    if (tilt == m_tilt)
        return;
    storeTilt(tilt);
    notifyCanvasStateChanged(AnglesChanged);
}

// Sends one notice for both angles, so that no holder hears of the new tilt while the old rotation
// still stands, as it would after setTilt followed by setRotation.
void CanvasStateRoot::setTiltAndRotation(double tilt, double rotation)
{
    if (tilt == m_tilt && rotation == m_rotation)
        return;
    if (tilt != m_tilt)
        storeTilt(tilt);
    if (rotation != m_rotation)
        storeRotation(rotation);
    notifyCanvasStateChanged(AnglesChanged);
}

void CanvasStateRoot::setTiltRotationAndZoom(double tilt, double rotation, double zoom)
{
    if (tilt == m_tilt && rotation == m_rotation && zoom == m_zoom)
        return;
    if (tilt != m_tilt)
        storeTilt(tilt);
    if (rotation != m_rotation)
        storeRotation(rotation);
    m_zoom = zoom;
    // Both bits go out even if only one of the values differs: a set bit tells holders that
    // something may have changed, not that it did.
    notifyCanvasStateChanged(AnglesChanged | ZoomChanged);
}

void CanvasStateRoot::setRotationCentre(double x, double y)
{
    if (x == m_rotationCentreX && y == m_rotationCentreY)
        return;
    m_rotationCentreX = x;
    m_rotationCentreY = y;
    notifyCanvasStateChanged(CentreChanged);
}

void CanvasStateRoot::setRotationCentreAndZoom(double x, double y, double zoom)
{
    if (x == m_rotationCentreX && y == m_rotationCentreY && zoom == m_zoom)
        return;
    m_rotationCentreX = x;
    m_rotationCentreY = y;
    m_zoom = zoom;
    notifyCanvasStateChanged(CentreChanged | ZoomChanged);
}

void CanvasStateRoot::setPerspectiveDistance(double distance)
{
    if (distance == m_perspectiveDistance)
        return;
    // The distance only divides the tilt's share of a point's depth, and the
    // way back leaves it out on an untilted map: there it moves nothing
    // (a distance of 0 stands for no perspective at all).
    const bool keepsPlaces = m_tilt == 0.0 && (distance == 0.0) == (m_perspectiveDistance == 0.0);
    // The comparison above needs the old distance, so it has to come before this line.
    m_perspectiveDistance = distance;
    if (keepsPlaces)
        notifyKeepingPlaces(CentreChanged);
    else
        notifyCanvasStateChanged(CentreChanged);
}

void CanvasStateRoot::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    notifyCanvasStateChanged(ZoomChanged);
}

void CanvasStateRoot::setViewOffset(const QPoint& offset)
{
    const double x = offset.x();
    const double y = offset.y();
    if (x == m_viewOffsetX && y == m_viewOffsetY)
        return;
    m_viewOffsetX = x;
    m_viewOffsetY = y;
    notifyCanvasStateChanged(OffsetOrRectChanged);
}

void CanvasStateRoot::setFontScale(double scale)
{
    if (scale == m_fontScale)
        return;
    m_fontScale = scale;
    notifyCanvasStateChanged(FontScaleChanged);
}

void CanvasStateRoot::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_previousMode = m_mode;
    m_mode = mode;
    // m_mode is already the new mode here. If auto-arrange was on, holders hear of its end before
    // they hear of the mode, but can already read the new mode.
    if (mode == BrainstormMode || mode == LinkedBrainstormMode)
        setAutoArrange(false);
    notifyCanvasModeChanged();
}

void CanvasStateRoot::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    notifyCanvasStateChanged(ReadOnlyChanged);
}

void CanvasStateRoot::set3DMode(bool on)
{
    if (on == m_threeDMode)
        return;
    m_threeDMode = on;
    notifyCanvasStateChanged(ThreeDModeChanged);
}

void CanvasStateRoot::setAutoArrange(bool on)
{
    if (on == m_autoArrange)
        return;
    m_autoArrange = on;
    notifyCanvasStateChanged(AutoArrangeChanged);
}

void CanvasStateRoot::setCanvasRect(const QRectF& rect)
{
    // An unchanged rectangle still goes through while a layer switch is pending, because the
    // notice that ends the switch has to be sent.
    if (rect == m_canvasRect && !m_layerSwitchPending)
        return;
    m_previousCanvasRect = m_canvasRect;
    m_canvasRect = rect;
    // A previous rectangle of all zeros means none was set yet; the new one then stands in as its
    // own predecessor, so that nothing is compared with an empty area.
    if (m_previousCanvasRect.topLeft() == QPointF(0, 0) && m_previousCanvasRect.size() == QSizeF(0, 0))
        m_previousCanvasRect = rect;
    // The rectangle takes no part in placing points; the notice that ends a
    // layer switch is sent in full.
    if (m_layerSwitchPending)
        notifyCanvasStateChanged(OffsetOrRectChanged);
    else
        notifyKeepingPlaces(OffsetOrRectChanged);
    // Lowered only after the notice, so the switch still counts as pending while holders hear it.
    m_layerSwitchPending = false;
}

void CanvasStateRoot::setInteractionSuspended(bool suspended)
{
    if (suspended == m_interactionSuspended)
        return;
    m_interactionSuspended = suspended;
    notifyCanvasStateChanged(InteractionSuspendedChanged);
}

void CanvasStateRoot::setSelectionSyncDeferred(bool deferred)
{
    if (deferred == m_selectionSyncDeferred)
        return;
    m_selectionSyncDeferred = deferred;
    notifyCanvasStateChanged(SelectionSyncDeferredChanged);
}

void CanvasStateRoot::setShowNumberLabels(bool show)
{
    if (show == m_showNumberLabels)
        return;
    m_showNumberLabels = show;
    notifyDisplayOptionsChanged(NumberLabelsOption);
}

void CanvasStateRoot::setShowIdeaPoints(bool show)
{
    if (show == m_showIdeaPoints)
        return;
    m_showIdeaPoints = show;
    notifyDisplayOptionsChanged(IdeaPointsOption);
}

void CanvasStateRoot::setShowWordCount(bool show)
{
    if (show == m_showWordCount)
        return;
    m_showWordCount = show;
    notifyDisplayOptionsChanged(WordCountOption);
}

void CanvasStateRoot::setShowLocks(bool show)
{
    if (show == m_showLocks)
        return;
    m_showLocks = show;
    notifyDisplayOptionsChanged(LocksOption);
}

void CanvasStateRoot::setShowModifiedAge(bool show)
{
    if (show == m_showModifiedAge)
        return;
    m_showModifiedAge = show;
    notifyDisplayOptionsChanged(ModifiedAgeOption);
}

void CanvasStateRoot::setShowTaskDone(bool show)
{
    if (show == m_showTaskDone)
        return;
    m_showTaskDone = show;
    notifyDisplayOptionsChanged(TaskDoneOption);
}

void CanvasStateRoot::setLabelSize(int size)
{
    if (size == m_labelSize)
        return;
    m_labelSize = size;
    notifyDisplayOptionsChanged(LabelSizeOption);
}

void CanvasStateRoot::setCurrentLayer(int layer)
{
    if (layer == m_currentLayer)
        return;
    if (layer < 0 || layer >= Document::LayeredNode::MaxLayerCount) {
        qCWarning(lcMapView, "Refused to show layer %d: no document has it.", layer);
        return;
    }
    // The record must be taken before enterLayer, which may replace m_canvasRect with the new
    // layer's rectangle.
    if (m_currentLayer >= 0 && m_currentLayer < m_layerViewStates.size())
        m_layerViewStates[m_currentLayer] = snapshotView();
    enterLayer(layer, m_currentLayer);
}

// Brings up the layer's record, or makes one, and gathers what changed into a single notice, sent
// last when all fields are in place. The pending mark raised here stays up until the next
// setCanvasRect, which then notifies in full even for the same rectangle.
void CanvasStateRoot::enterLayer(int layer, int fromLayer)
{
    m_layerSwitchPending = true;
    int changes = CurrentLayerChanged;
    if (layer < m_layerViewStates.size()) {
        LayerViewState& record = m_layerViewStates[layer];
        if (record.canvasRect != m_canvasRect) {
            m_canvasRect = record.canvasRect;
            m_previousCanvasRect = record.previousCanvasRect;
            changes |= OffsetOrRectChanged;
        }
        // The mark is cleared as it is reported, so a later return to the layer goes without
        // FirstVisitChanged.
        if (record.firstVisit) {
            record.firstVisit = false;
            changes |= FirstVisitChanged;
        }
    } else {
        // Layers skipped by the jump keep unvisited copies of what is shown now.
        while (m_layerViewStates.size() <= layer)
            m_layerViewStates.append(LayerViewState{ true, m_canvasRect, m_previousCanvasRect });
        // With one record and layer 3, the loop appends records 1, 2 and 3. Only 3 becomes
        // visited; 1 and 2 report their first visit when they are shown.
        m_layerViewStates[layer].firstVisit = false;
        changes |= FirstVisitChanged;
    }
    m_previousLayer = fromLayer;
    m_currentLayer = layer;
    notifyCanvasStateChanged(changes);
}

// With layer 2 shown, inserting before 1 or before 2 makes it layer 3, while inserting before 3
// leaves it 2. A negative number changes nothing.
void CanvasStateRoot::insertLayerViewState(int before)
{
    // A layer not yet remembered gets its record when first shown.
    if (before >= 0 && before < m_layerViewStates.size())
        m_layerViewStates.insert(before, LayerViewState{ true, m_canvasRect, m_previousCanvasRect });
    // The layers shown (and last shown) keep their content under their new
    // numbers; nothing on screen changes, so nobody is told.
    if (before >= 0 && before <= m_currentLayer)
        ++m_currentLayer;
    if (before >= 0 && before <= m_previousLayer)
        ++m_previousLayer;
}

// Returns true only when the layer shown is the one removed; the current and previous numbers are
// then left alone, as enterLayer sets both. Otherwise numbers above the removed one drop by one:
// removing 0 with 3 shown and 1 shown before it gives 2 and 0.
bool CanvasStateRoot::removeLayerViewState(int layer)
{
    if (layer >= 0 && layer < m_layerViewStates.size())
        m_layerViewStates.removeAt(layer);
    if (layer < 0 || layer == m_currentLayer)
        return layer >= 0;
    if (layer < m_previousLayer)
        --m_previousLayer;
    if (layer < m_currentLayer)
        --m_currentLayer;
    return false;
}

// Goes round setCurrentLayer, which would save the vanished layer's rectangle into the record that
// has moved into its place, and would do nothing at all if the layer to show has the same number.
void CanvasStateRoot::enterLayerInPlaceOfDeleted(int layer)
{
    // The vanished layer keeps no record, and nothing of it can be compared
    // with: every holder hears of the layer as if coming from outside the
    // document's layers.
    enterLayer(layer, Document::LayeredNode::MaxLayerCount);
}

// Sends no notice: the new distance simply counts from the next snapToGridPoint on.
void CanvasStateRoot::setGridLineDistance(int distance)
{
    if (distance != m_gridLineDistance)
        m_gridLineDistance = distance;
}

// Tells the holders on each call, even when the value stays the same.
void CanvasStateRoot::setSnapToGrid(bool snap)
{
    if (snap != m_snapToGrid)
        m_snapToGrid = snap;
    forEachState([](CanvasState* holder) { holder->snapToGridChanged(); });
}

void CanvasStateRoot::setHighlightCentralIdea(bool highlight)
{
    if (highlight == m_highlightCentralIdea)
        return;
    m_highlightCentralIdea = highlight;
    notifyDisplayOptionsChanged(HighlightCentralIdeaOption);
}

// While m_walkDepth is above 0, registerState refills no emptied slot; it is a count because a
// holder may start another walk from within its call. A holder that joins meanwhile is appended
// past count and misses this walk. The test against the list's current size ends the walk if
// releaseStates empties the list.
template <typename Call>
void CanvasStateRoot::forEachState(Call call)
{
    // The list never shrinks, and a holder that goes empties its slot: walking
    // the slots that existed at the start by index visits each holder still
    // registered, never one destroyed meanwhile.
    const int count = int(m_states.size());
    ++m_walkDepth;
    for (int i = 0; i < count && i < m_states.size(); ++i) {
        if (CanvasState* holder = m_states.at(i))
            call(holder);
    }
    --m_walkDepth;
}

// Holders hear first and the root's own onCanvasStateChanged last, the other way round from mode
// and display notices. The mark set by notifyKeepingPlaces is used up at once, and
// m_noticeKeepsPlaces then describes the notice being heard; the enclosing notice's value is put
// back afterwards, so nested notices do not disturb it.
void CanvasStateRoot::notifyCanvasStateChanged(int changes)
{
    // A notice a holder sends while hearing one is a notice of its own.
    const bool keepsPlaces = std::exchange(m_nextNoticeKeepsPlaces, false);
    const bool outer = std::exchange(m_noticeKeepsPlaces, keepsPlaces);
    if (keepsPlaces) {
        // Most holders (every idea and link) pass these notices: only the
        // slots of those that hear them are visited, not every holder.
        if (!m_keepingListenersKnown) {
            // Gathered once and used for later notices too, until a holder registers or leaves.
            m_keepingListenerSlots.clear();
            for (int i = 0; i < m_states.size(); ++i) {
                const CanvasState* holder = m_states.at(i);
                if (holder && !holder->m_passesNoticesKeepingPlaces)
                    m_keepingListenerSlots.append(i);
            }
            m_keepingListenersKnown = true;
        }
        // A copy: a holder that comes or goes meanwhile gathers them afresh.
        // As in forEachState, a slot emptied during the walk is not refilled
        // before it ends, so each slot holds the holder it held or none.
        const QList<int> hearing = m_keepingListenerSlots;
        ++m_walkDepth;
        for (int slot : hearing) {
            CanvasState* holder = slot < m_states.size() ? m_states.at(slot) : nullptr;
            // Asked again because passNoticesKeepingPlaces does not discard the gathered list: a
            // holder may have called it since.
            if (holder && !holder->m_passesNoticesKeepingPlaces)
                holder->canvasStateChanged(changes);
        }
        --m_walkDepth;
    } else {
        forEachState([changes](CanvasState* holder) { holder->canvasStateChanged(changes); });
    }
    m_noticeKeepsPlaces = outer;
    onCanvasStateChanged(changes);
}

// Only for changes that leave the results of mapTo3D and mapFrom3D as they were. Sent this way,
// any other change would leave holders that called passNoticesKeepingPlaces with outdated places.
void CanvasStateRoot::notifyKeepingPlaces(int changes)
{
    m_nextNoticeKeepsPlaces = true;
    notifyCanvasStateChanged(changes);
    m_nextNoticeKeepsPlaces = false;
}

// The root's own hook runs before the holders', so whatever it changes is in place when they hear
// of the mode.
void CanvasStateRoot::notifyCanvasModeChanged()
{
    onCanvasModeChanged();
    forEachState([](CanvasState* holder) { holder->canvasModeChanged(); });
}

void CanvasStateRoot::notifyDisplayOptionsChanged(int options)
{
    onDisplayOptionsChanged(options);
    forEachState([options](CanvasState* holder) { holder->displayOptionsChanged(options); });
}

// Takes the holder over from another root and does nothing if it is already here, so that it never
// stands in two lists, or twice in one. The holder's m_root and m_slot are set here, not by the
// holder.
void CanvasStateRoot::registerState(CanvasState* holder)
{
    if (!holder || holder->m_root == this)
        return;
    if (holder->m_root)
        holder->m_root->unregisterState(holder);
    int slot = -1;
    // Emptied slots are refilled only while no walk runs; otherwise a walk could reach a newcomer
    // in the place of a holder that left. With none to refill, the holder goes to the end of the
    // list.
    while (m_walkDepth == 0 && slot < 0 && !m_freeSlots.isEmpty()) {
        const int candidate = m_freeSlots.takeLast();
        if (candidate < m_states.size() && !m_states.at(candidate))
            slot = candidate;
    }
    if (slot < 0) {
        slot = int(m_states.size());
        m_states.append(holder);
    } else {
        m_states[slot] = holder;
    }
    m_keepingListenersKnown = false;
    holder->m_root = this;
    holder->m_slot = slot;
}

// CanvasState's destructor calls this when the derived part of the holder is already gone, so it
// may touch only the base's fields and must call no virtual method. Emptying the slot instead of
// removing it keeps the other holders' m_slot numbers right.
void CanvasStateRoot::unregisterState(CanvasState* holder)
{
    if (!holder || holder->m_root != this)
        return;
    const int slot = holder->m_slot;
    int emptied = -1;
    // The slot number normally finds the holder at once; searching the list is the fallback when
    // the two do not match.
    if (slot >= 0 && slot < m_states.size() && m_states.at(slot) == holder)
        emptied = slot;
    else
        emptied = int(m_states.indexOf(holder));
    if (emptied >= 0) {
        m_states[emptied] = nullptr;
        m_freeSlots.append(emptied);
    }
    m_keepingListenersKnown = false;
    holder->m_root = nullptr;
    holder->m_slot = -1;
}

// Lists holders in slot order, which can differ from the order of registering once emptied slots
// are refilled. The list is a copy, but its pointers hold only as long as the holders live.
QList<CanvasState*> CanvasStateRoot::registeredStates() const
{
    QList<CanvasState*> holders;
    for (CanvasState* holder : m_states) {
        if (holder)
            holders.append(holder);
    }
    return holders;
}

// Turns the point about the rotation centre, then tilts it and divides by its depth. With no
// offset, centre or rotation, a tilt of 3000 (sine 0.5, cosine 0.866) and a distance of 1000, the
// point (100, 200) gets depth 1 + 200 * 0.5 / 1000 = 1.1 and lands at about (90.9, 157.5).
void CanvasStateRoot::mapTo3DWithDepth(double x, double y, double& outX, double& outY, double& depth) const
{
    // The offset is taken off here and not added to the result, so mapped points are free of it;
    // mapFrom3DXY adds it back.
    const double dx = x - m_viewOffsetX - m_rotationCentreX;
    const double dy = y - m_viewOffsetY - m_rotationCentreY;
    const double rx = m_rotationCos * dx - m_rotationSin * dy;
    const double ry = m_rotationSin * dx + m_rotationCos * dy;
    depth = m_perspectiveDistance == 0.0 ? 1.0 : 1.0 + ry * m_tiltSin / m_perspectiveDistance;
    // Computed depths of 0.02 and -3 both become 0.05, which keeps the divisions below away from
    // zero and stops a point from flipping to the other side of the centre.
    depth = std::max(depth, MinDepth);
    outX = rx / depth + m_rotationCentreX;
    outY = ry * m_tiltCos / depth + m_rotationCentreY;
}

UIUtil::Vec2D CanvasStateRoot::mapTo3D(const UIUtil::Vec2D& point) const
{
    double x = 0;
    double y = 0;
    double depth = 1;
    mapTo3DWithDepth(point.x, point.y, x, y, depth);
    return { x, y };
}

QPointF CanvasStateRoot::mapTo3D(const QPointF& point) const
{
    double x = 0;
    double y = 0;
    double depth = 1;
    mapTo3DWithDepth(point.x(), point.y(), x, y, depth);
    return { x, y };
}

// The divisor of the point's distance from the centre: above 1 the picture shrinks there, below 1
// it grows, and 1 leaves it alone.
double CanvasStateRoot::depthFactorAt(const QPointF& point) const
{
    double x = 0;
    double y = 0;
    double depth = 1;
    mapTo3DWithDepth(point.x(), point.y(), x, y, depth);
    return depth;
}

UIUtil::Vec2DList CanvasStateRoot::mapListTo3D(const UIUtil::Vec2DList& points) const
{
    UIUtil::Vec2DList mapped;
    for (const UIUtil::Vec2D& point : points)
        mapped.append(mapTo3D(point));
    return mapped;
}

// The same formula as mapTo3DWithDepth, but for the angles given, with the current offset, centre
// and distance. The stored angles stay untouched and nobody is notified. A change to either
// formula has to be made in both.
QPointF CanvasStateRoot::mapTo3DAt(const QPointF& point, double tilt, double rotation) const
{
    const double rotationRadians = toRadians(rotation);
    const double tiltRadians = toRadians(tilt);
    const double cr = std::cos(rotationRadians);
    const double sr = std::sin(rotationRadians);
    const double ct = std::cos(tiltRadians);
    const double st = std::sin(tiltRadians);
    const double dx = point.x() - m_viewOffsetX - m_rotationCentreX;
    const double dy = point.y() - m_viewOffsetY - m_rotationCentreY;
    const double rx = cr * dx - sr * dy;
    const double ry = sr * dx + cr * dy;
    double depth = m_perspectiveDistance == 0.0 ? 1.0 : 1.0 + ry * st / m_perspectiveDistance;
    depth = std::max(depth, MinDepth);
    return { rx / depth + m_rotationCentreX, ry * ct / depth + m_rotationCentreY };
}

// The corners are taken in order round the rectangle, so that they form its outline; the first is
// not repeated at the end.
QPolygonF CanvasStateRoot::projectRect(const QRectF& rect, double tilt, double rotation) const
{
    QPolygonF corners;
    corners << mapTo3DAt(rect.topLeft(), tilt, rotation) << mapTo3DAt(rect.topRight(), tilt, rotation)
            << mapTo3DAt(rect.bottomRight(), tilt, rotation) << mapTo3DAt(rect.bottomLeft(), tilt, rotation);
    return corners;
}

// Undoes the steps of mapTo3DWithDepth in reverse: tilt and depth first, then the rotation, then
// centre and offset. It cannot bring back a point whose depth was held at MinDepth, and from a
// tilt of 8950 either way it undoes only the rotation.
void CanvasStateRoot::mapFrom3DXY(double x, double y, double& outX, double& outY) const
{
    double a = x - m_rotationCentreX;
    double b = y - m_rotationCentreY;
    if (m_tilt != 0.0 && m_tilt > -InverseTiltLimit && m_tilt < InverseTiltLimit) {
        const double t = toRadians(m_tilt);
        // Solving b = ry * cos / (1 + ry * sin / distance) for ry gives b * distance / den, and
        // the depth comes out as cos * distance / den. In the example at mapTo3DWithDepth, den is
        // about 866.0 - 78.7 = 787.3, which turns (90.9, 157.5) back into (100, 200).
        const double den = std::cos(t) * m_perspectiveDistance - std::sin(t) * b;
        // A point on the horizon has no flat counterpart; leave the tilt out
        // rather than hand back an infinity.
        if (std::abs(den) >= HorizonEpsilon) {
            a = a * std::cos(t) * m_perspectiveDistance / den;
            b = b * m_perspectiveDistance / den;
        }
    }
    if (m_rotation != 0.0) {
        const double r = -toRadians(m_rotation);
        // Both results need the old a and b, so neither may be overwritten before both are worked
        // out.
        const double turnedA = a * std::cos(r) - b * std::sin(r);
        const double turnedB = a * std::sin(r) + b * std::cos(r);
        a = turnedA;
        b = turnedB;
    }
    outX = m_rotationCentreX + a + m_viewOffsetX;
    outY = m_rotationCentreY + b + m_viewOffsetY;
}

QPointF CanvasStateRoot::mapFrom3D(const QPointF& point) const
{
    double x = 0;
    double y = 0;
    mapFrom3DXY(point.x(), point.y(), x, y);
    return { x, y };
}

UIUtil::Vec2D CanvasStateRoot::mapFrom3D(const UIUtil::Vec2D& point) const
{
    double x = 0;
    double y = 0;
    mapFrom3DXY(point.x, point.y, x, y);
    return { x, y };
}

UIUtil::Vec2DList CanvasStateRoot::mapListFrom3D(const UIUtil::Vec2DList& points) const
{
    UIUtil::Vec2DList mapped;
    for (const UIUtil::Vec2D& point : points)
        mapped.append(mapFrom3D(point));
    return mapped;
}

// The view on screen has been seen, so its record is marked visited.
LayerViewState CanvasStateRoot::snapshotView() const
{
    return LayerViewState{ false, m_canvasRect, m_previousCanvasRect };
}

// Stores all values first and sends one notice for all options, whether or not any differs. The
// task-done marks and the central idea's highlight are not read from the style and keep their
// values.
void CanvasStateRoot::applyStyleDisplayOptions(const Document::IdeaMapStyle* style)
{
    if (!style)
        return;
    m_showNumberLabels = style->showNumberLabels();
    m_showLocks = style->showLocks();
    m_showIdeaPoints = style->showIdeaPoints();
    m_showWordCount = style->showWordCount();
    m_showModifiedAge = style->showModifiedAge();
    m_labelSize = style->labelsSize();
    notifyDisplayOptionsChanged(AllDisplayOptions);
}

// Sends no notice: a caller that wants holders to follow has to send one itself.
void CanvasStateRoot::storeCentreAndZoom(double x, double y, double zoom)
{
    m_rotationCentreX = x;
    m_rotationCentreY = y;
    m_zoom = zoom;
}

// The start of a transition is silent; its end makes every holder refresh in full, with the
// running mark already lowered.
void CanvasStateRoot::setLayerTransitionRunning(bool running)
{
    if (running == m_layerTransitionRunning)
        return;
    m_layerTransitionRunning = running;
    if (!running)
        notifyCanvasStateChanged(FullRefresh);
}

} // namespace Orbel::MMView
