// Canvas: the scene rectangle around the map, widened in 3D, the background
// colour and picture, the grid commands, the 3D transition's values, the
// rotation centre and the rotation timer.
#include "mapview/canvas/canvas.h"

#include "mapview/canvas/canvasgrid.h"
#include "mapview/canvas/threedtransitionanimation.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasitem.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/mapviewlog.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/node.h"
#include "model/ops/documentundostack.h"
#include "model/style/ideamapstyle.h"
#include "widgets/anim/coloranimation.h"

#include <QGraphicsView>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Orbel::MMView {

namespace {

// Nested calls on the one GUI thread return at once; shared by every canvas.
int recalculatingSceneRect = 0;
int adjustingSceneRect = 0;

class Nesting
{
public:
    explicit Nesting(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~Nesting() { --m_depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& m_depth;
};

// Room around the map.
constexpr double SceneMargin = 100.0;
// Sizes round up to multiples of this.
constexpr double SceneStep = 200.0;
constexpr double MaxSceneCoordinate = Canvas::MaxSceneCoordinate;
// A stretched background picture larger than this keeps the plain colour.
constexpr qint64 MaxStretchedPixels = 64LL * 1024 * 1024;

// The change reports that only open or close a batch.
constexpr int BatchMarkers = Document::Node::ChangeBatchBegin | Document::Node::ChangeBatchEnd;
// Past this many changed items the next measurement walks every item.
constexpr qsizetype MaxTrackedChanges = 4096;
// Items kept per side of the extent; more on one side walk every item when
// any changed item is looked at.
constexpr qsizetype MaxSideItems = 8;

// The watched items and their connections let go; the counts of changes
// stay as they are.
void dropWatches(QHash<const CanvasItem*, QMetaObject::Connection>& watched, QList<QPointer<CanvasItem>>& changed)
{
    for (const QMetaObject::Connection& connection : std::as_const(watched))
        QObject::disconnect(connection);
    watched.clear();
    changed.clear();
}

// Fewer moving ideas than this leave the scene's index one by one.
constexpr qsizetype MinUnfiledMove = 16;

constexpr std::array<int, 8> ProjectionRotations = { -18000, -13500, -9000, -4500, 0, 4500, 9000, 13500 };

constexpr int SceneRectChanges = CanvasStateRoot::OffsetOrRectChanged | CanvasStateRoot::AnglesChanged
    | CanvasStateRoot::CentreChanged | CanvasStateRoot::ZoomChanged | CanvasStateRoot::CurrentLayerChanged;

bool isUsablePoint(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y) && std::abs(x) <= MaxSceneCoordinate
        && std::abs(y) <= MaxSceneCoordinate;
}

QRectF centredRect(double x, double y, const QSizeF& size)
{
    return QRectF(x - size.width() / 2, y - size.height() / 2, size.width(), size.height());
}

} // namespace

QRectF Canvas::roundedSceneRect(const QRectF& rect)
{
    const QPointF centre = rect.center();
    const double width = std::ceil(rect.width() / SceneStep) * SceneStep;
    const double height = std::ceil(rect.height() / SceneStep) * SceneStep;
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

QSizeF Canvas::cachedTitleShapeSize(const Document::IdeaNode* idea) const
{
    if (!idea)
        return QSizeF();
    const int layer = currentLayer();
    // With number labels the measured title carries the heading number,
    // which follows the whole tree: measure afresh.
    if (m_ideaMapStyle && m_ideaMapStyle->showNumberLabels())
        return idea->titleShapeSize(layer, true);
    TitleSize& entry = m_titleSizes[idea->id()];
    const void* shape = idea->shape();
    const QString title = idea->title();
    const QFont font = idea->font();
    const QTransform matrix = idea->wMatrix();
    const int location = idea->titleLocation();
    if (entry.layer == layer && entry.shape == shape && entry.titleLocation == location && entry.matrix == matrix
        && entry.title == title && entry.font == font)
        return entry.size;
    entry.layer = layer;
    entry.shape = shape;
    entry.title = title;
    entry.font = font;
    entry.matrix = matrix;
    entry.titleLocation = location;
    entry.size = idea->titleShapeSize(layer, true);
    return entry.size;
}

Canvas::ExtentMapping Canvas::currentExtentMapping() const
{
    // The perspective distance places nothing on an untilted map, either
    // way: a canvas rectangle that grew (and with it the distance) leaves
    // such a map's measurement standing. Nor does the rotation centre on a
    // map neither tilted nor turned, which the extent reads without it (see
    // extentEdgesOf): a centre taken from the measured rectangle after an
    // attach leaves that measurement standing too.
    const bool flat = tilt() == 0.0 && rotation() == 0.0;
    const double distance = tilt() == 0.0 ? 0.0 : perspectiveDistance();
    const QPointF centre = flat ? QPointF() : rotationCentre();
    return ExtentMapping{ currentLayer(), tilt(), rotation(), centre, viewOffset(), distance };
}

void Canvas::noteItemMoved(CanvasItem* item)
{
    if (!item || item->isNotedAsMoved())
        return;
    // While the document's latest changes may still prove to be the noted
    // items' own, no note may be lost.
    const bool awaiting = m_documentChanges != m_watchedChanges && m_extentValidBeforeChanges;
    if (!m_extentValid && !awaiting)
        return;
    item->setNotedAsMoved(true);
    m_movedItems.append(item);
    watchChangedItem(item);
}

void Canvas::clearMovedItems()
{
    for (const QPointer<CanvasItem>& item : std::as_const(m_movedItems)) {
        if (item)
            item->setNotedAsMoved(false);
    }
    m_movedItems.clear();
}

void Canvas::watchChangedItem(CanvasItem* item)
{
    if (!m_sidesValid || m_watchedItems.contains(item))
        return;
    if (m_changedSinceSides.size() >= MaxTrackedChanges) {
        // The next measurement walks every item anyway. The watches have
        // nothing left to tell: with the sides given up, no report of theirs
        // makes the extent valid again before that measurement, and what
        // they would note (the changes they explain, the moved items) counts
        // only toward an extent made valid so. While they hold, every change
        // of a watched node goes through Qt to them: an arrangement of
        // thousands of ideas paid for that until the next measurement.
        m_sidesValid = false;
        dropWatches(m_watchedItems, m_changedSinceSides);
        return;
    }
    m_changedSinceSides.append(item);
    QMetaObject::Connection connection;
    if (Document::Node* node = item->node()) {
        connection = connect(node, &Document::Node::nodeChanged, this,
                             [this, guarded = QPointer<CanvasItem>(item)](int flags) {
                                 handleWatchedNodeChanged(guarded, flags);
                             });
    }
    m_watchedItems.insert(item, connection);
}

bool Canvas::reportChangesExtent(int flags) const
{
    // The batch markers carry no change of their own.
    const int change = flags & ~BatchMarkers;
    if (!change)
        return false;
    // Content and structure alone are an idea's level, priority, orientation
    // or lost central mark, or a link's place among its idea's links: none
    // moves, hides or resizes an idea (a link's new path comes from its
    // item), unless the titles carry heading numbers.
    const bool numbered = m_ideaMapStyle && m_ideaMapStyle->showNumberLabels();
    using Document::Node;
    return numbered || (change != (Node::ChangeContent | Node::ChangeStructure) && change != Node::ChangeStructure);
}

void Canvas::handleDocumentNodeChanged(int flags)
{
    // A batch gathers the changes of many nodes into one report, which no
    // watched node accounts for.
    if (flags & BatchMarkers)
        m_unattributedChange = true;
    if (!reportChangesExtent(flags))
        return;
    if (m_documentChanges == m_watchedChanges)
        m_extentValidBeforeChanges = m_extentValid;
    ++m_documentChanges;
    m_extentValid = false;
}

// Every change of a node reaches the document node's report once, after the
// node's own. A changed item's node reporting the change it made explains
// that report: when every report since the last measurement is explained
// so, nothing but the changed items changed, and they are measured again.
void Canvas::handleWatchedNodeChanged(const QPointer<CanvasItem>& item, int flags)
{
    if (!reportChangesExtent(flags))
        return;
    ++m_watchedChanges;
    if (!item) {
        m_unattributedChange = true;
        return;
    }
    if (!item->isNotedAsMoved()) {
        item->setNotedAsMoved(true);
        m_movedItems.append(item.data());
    }
    if (m_watchedChanges == m_documentChanges && m_extentValidBeforeChanges && !m_unattributedChange
        && m_sidesValid && m_ideaItems.size() == m_sidesIdeaCount && m_linkItems.size() == m_sidesLinkCount)
        m_extentValid = true;
}

void Canvas::resetExtentTracking()
{
    dropWatches(m_watchedItems, m_changedSinceSides);
    m_documentChanges = 0;
    m_watchedChanges = 0;
    m_extentValidBeforeChanges = false;
    m_unattributedChange = false;
}

bool Canvas::extentEdgesOf(CanvasItem* item, ExtentEdges& edges) const
{
    const int layer = currentLayer();
    bool any = false;
    // A shown point's flat place. On a map neither tilted nor turned that is
    // the point beside the view offset, whatever the rotation centre: taken
    // without the centre, so that a new centre (which moves no item there)
    // leaves every measured side exactly as it was.
    const bool flatMap = tilt() == 0.0 && rotation() == 0.0;
    const QPointF offset = viewOffset();
    const auto flatPlace = [this, flatMap, &offset](const QPointF& shown) {
        return flatMap ? shown + offset : mapFrom3D(shown);
    };
    // Rectangles are taken by their sides the way QRectF gives them, so a
    // side is the same number whichever measurement finds it.
    const auto unite = [&edges, &any](const QRectF& rect) {
        if (!any) {
            edges = ExtentEdges{ rect.left(), rect.top(), rect.right(), rect.bottom() };
            any = true;
            return;
        }
        edges.left = std::min(edges.left, rect.left());
        edges.top = std::min(edges.top, rect.top());
        edges.right = std::max(edges.right, rect.right());
        edges.bottom = std::max(edges.bottom, rect.bottom());
    };
    if (item->type() == CanvasIdeaNode::Type) {
        const auto* ideaItem = static_cast<const CanvasIdeaNode*>(item);
        const Document::IdeaNode* idea = ideaItem->ideaNode();
        if (!idea || !idea->isVisible(layer) || idea->isCollapsed(layer))
            return false;
        const UIUtil::Vec2D stored = idea->position(layer);
        if (!isUsablePoint(stored.x, stored.y)) {
            if (!m_badPositionLogged) {
                qCWarning(lcMapView, "An idea without a usable position is left out of the map's extent.");
                m_badPositionLogged = true;
            }
            return false;
        }
        const QSizeF size = cachedTitleShapeSize(idea);
        unite(centredRect(stored.x, stored.y, size));
        const QPointF shown = flatPlace(ideaItem->pos());
        if (isUsablePoint(shown.x(), shown.y()))
            unite(centredRect(shown.x(), shown.y(), size));
        return any;
    }
    if (item->type() != CanvasLinkNode::Type)
        return false;
    // The link keeps its path current as its ends move.
    const auto* linkItem = static_cast<const CanvasLinkNode*>(item);
    const Document::LinkNode* link = linkItem->linkNode();
    if (!link || !link->isVisible(layer) || link->isCollapsed(layer) || linkItem->fromEnd() == linkItem->toEnd())
        return false;
    for (const QPointF& point : linkItem->centreLine()) {
        const QPointF flat = flatPlace(point);
        if (isUsablePoint(flat.x(), flat.y()))
            unite(QRectF(flat.x() - 1, flat.y() - 1, 2, 2));
    }
    return any;
}

void Canvas::uniteExtentOf(CanvasItem* item, QRectF& area) const
{
    ExtentEdges edges;
    if (extentEdgesOf(item, edges))
        area |= QRectF(QPointF(edges.left, edges.top), QPointF(edges.right, edges.bottom));
}

void Canvas::uniteSides(const CanvasItem* item, const ExtentEdges& edges)
{
    const double values[4] = { edges.left, edges.top, edges.right, edges.bottom };
    for (int k = 0; k < 4; ++k) {
        ExtentSide& side = m_sides[k];
        const bool further = k < 2 ? values[k] < side.value : values[k] > side.value;
        if (further) {
            side.value = values[k];
            side.items = { item };
            side.crowded = false;
        } else if (values[k] == side.value) {
            if (side.items.size() < MaxSideItems)
                side.items.append(item);
            else
                side.crowded = true;
        }
    }
}

QRectF Canvas::sidesRect() const
{
    return QRectF(QPointF(m_sides[0].value, m_sides[1].value), QPointF(m_sides[2].value, m_sides[3].value));
}

void Canvas::measureAllSides(const ExtentMapping& mapping)
{
    // The square about the origin every map holds, reached by no item.
    for (int k = 0; k < 4; ++k)
        m_sides[k] = ExtentSide{ k < 2 ? -1.0 : 1.0, { nullptr }, false };
    ++m_extentWalks;
    ExtentEdges edges;
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(m_ideaItems)) {
        if (item && extentEdgesOf(item.data(), edges))
            uniteSides(item.data(), edges);
    }
    for (const QPointer<CanvasLinkNode>& item : std::as_const(m_linkItems)) {
        if (item && extentEdgesOf(item.data(), edges))
            uniteSides(item.data(), edges);
    }
    resetExtentTracking();
    m_sidesMapping = mapping;
    m_sidesIdeaCount = m_ideaItems.size();
    m_sidesLinkCount = m_linkItems.size();
    // Heading numbers follow the whole tree: no item's change stays its own.
    m_sidesValid = !(m_ideaMapStyle && m_ideaMapStyle->showNumberLabels());
}

// Only the changed items' shares can differ since the sides were measured
// (see handleWatchedNodeChanged): every other item reaches no further than
// it did. A side stands while an item listed on it is unchanged; a side whose
// listed items all changed stands only where a changed item reaches it now
// or goes beyond it (an unlisted item of a crowded side lay on the side,
// never beyond). Otherwise every item is measured again. The changed items
// are then added with what they reach now.
bool Canvas::updateSidesFromChanges(const ExtentMapping& mapping)
{
    if (!m_sidesValid || !m_extentValid || !(mapping == m_sidesMapping) || m_unattributedChange
        || m_documentChanges != m_watchedChanges || m_ideaItems.size() != m_sidesIdeaCount
        || m_linkItems.size() != m_sidesLinkCount || (m_ideaMapStyle && m_ideaMapStyle->showNumberLabels()))
        return false;
    struct Reach
    {
        const CanvasItem* item;
        ExtentEdges edges;
    };
    QList<Reach> reaches;
    reaches.reserve(m_changedSinceSides.size());
    ExtentEdges edges;
    for (const QPointer<CanvasItem>& item : std::as_const(m_changedSinceSides)) {
        if (!item)
            return false;
        if (extentEdgesOf(item.data(), edges))
            reaches.append(Reach{ item.data(), edges });
    }
    std::array<ExtentSide, 4> kept;
    for (int k = 0; k < 4; ++k) {
        const ExtentSide& side = m_sides[k];
        kept[k] = ExtentSide{ side.value, {}, side.crowded };
        // The square about the origin (no item) never changes.
        for (const CanvasItem* item : side.items) {
            if (!m_watchedItems.contains(item))
                kept[k].items.append(item);
        }
        if (!kept[k].items.isEmpty())
            continue;
        const auto reachesSide = [k, &side](const Reach& reach) {
            const double values[4] = { reach.edges.left, reach.edges.top, reach.edges.right, reach.edges.bottom };
            return k < 2 ? values[k] <= side.value : values[k] >= side.value;
        };
        if (std::none_of(reaches.cbegin(), reaches.cend(), reachesSide))
            return false;
    }
    std::copy(kept.cbegin(), kept.cend(), std::begin(m_sides));
    for (const Reach& reach : std::as_const(reaches))
        uniteSides(reach.item, reach.edges);
    resetExtentTracking();
    return true;
}

QRectF Canvas::sceneRectAbout(QRectF area)
{
    area.adjust(-SceneMargin, -SceneMargin, SceneMargin, SceneMargin);
    area = roundedSceneRect(area);
    return area & QRectF(-MaxSceneCoordinate, -MaxSceneCoordinate, 2 * MaxSceneCoordinate, 2 * MaxSceneCoordinate);
}

// An item leaving Qt's index is taken out of every cell its bounds met, and
// on a dense map each such cell lists thousands of long links: a subtree
// dragged out of the map paid that for every idea, title and link, only for
// the new scene rectangle at the end of the step to empty the index anyway.
// When the step's grow-only measurement will give a new rectangle (the
// moved ideas' places reach past the map's measured extent), the index lets
// go of every item before the move instead; the next search files them all,
// as it would have after the new rectangle. A wrong guess costs time only.
void Canvas::unfileBeforeGrowingMove(const QList<CanvasIdeaNode*>& moving, const UIUtil::Vec2D& delta)
{
    if (moving.size() < MinUnfiledMove || itemIndexMethod() != QGraphicsScene::BspTreeIndex || !m_extentValid
        || !(currentExtentMapping() == m_extentMapping) || !std::isfinite(delta.x) || !std::isfinite(delta.y))
        return;
    const int layer = currentLayer();
    const bool flatMap = tilt() == 0.0 && rotation() == 0.0;
    const QPointF offset = viewOffset();
    QRectF area = m_extent;
    for (const CanvasIdeaNode* item : moving) {
        const Document::IdeaNode* idea = item ? item->ideaNode() : nullptr;
        if (!idea || !idea->isVisible(layer) || idea->isCollapsed(layer))
            continue;
        const QPointF shown = flatMap ? item->pos() + offset : mapFrom3D(item->pos());
        const double x = shown.x() + delta.x;
        const double y = shown.y() + delta.y;
        if (isUsablePoint(x, y))
            area |= centredRect(x, y, cachedTitleShapeSize(idea));
    }
    const QRectF now = sceneRectAbout(m_extent);
    const QRectF after = sceneRectAbout(area);
    const QRectF current = canvasRect();
    if (after == now || current.width() > after.width() || current.height() > after.height() || after == current)
        return;
    // Another depth and back: Qt empties the index and files every item
    // again at the next search, at the depth kept.
    const int depth = bspTreeDepth();
    setBspTreeDepth(depth + 1);
    setBspTreeDepth(depth);
}

void Canvas::recalculateSceneRect(bool growOnly)
{
    if (recalculatingSceneRect > 0 || !m_sceneRectRecalcEnabled)
        return;
    const Nesting nesting(recalculatingSceneRect);
    const int layer = currentLayer();
    const ExtentMapping mapping = currentExtentMapping();
    QRectF area;
    if (growOnly && m_extentValid && mapping == m_extentMapping) {
        // Nothing but the moved items changed since the last measurement,
        // and a grow-only answer may keep what they left behind.
        area = m_extent;
        const QList<QPointer<CanvasItem>> moved = m_movedItems;
        for (const QPointer<CanvasItem>& item : moved) {
            if (item)
                uniteExtentOf(item.data(), area);
        }
    } else {
        if (growOnly || !updateSidesFromChanges(mapping))
            measureAllSides(mapping);
        area = sidesRect();
    }
    clearMovedItems();
    m_extent = area;
    m_extentMapping = mapping;
    m_extentValid = true;
    if (!growOnly) {
        m_pendingSceneRect = NoSceneRect;
        m_sceneRectStale = false;
    } else if (m_pendingSceneRect == GrowSceneRect) {
        m_pendingSceneRect = NoSceneRect;
    }

    area = sceneRectAbout(area);
    const QRectF current = canvasRect();
    if (growOnly && (current.width() > area.width() || current.height() > area.height()))
        return;
    setCanvasRect(area);
    if (m_grid)
        m_grid->handleRectChanged(QUuid(), layer, area);
}

namespace {

// An undo or redo replays its steps outside any update batch of the view:
// taking back a large deletion brings every idea back one by one.
bool replayingHistory(const Document::Node* documentNode)
{
    const Document::DocumentObj* document = documentNode ? documentNode->document() : nullptr;
    const Document::DocumentUndoStack* stack = document ? document->undoStack() : nullptr;
    return stack && (stack->isUndoing() || stack->isRedoing());
}

} // namespace

void Canvas::requestSceneRectRecalculation(bool growOnly)
{
    if (!m_sceneRectRecalcEnabled)
        return;
    if (m_updateBatchCount > 0) {
        m_pendingSceneRect = std::max(m_pendingSceneRect, growOnly ? GrowSceneRect : FullSceneRect);
        return;
    }
    if (replayingHistory(m_documentNode.data())) {
        // Measured once, from the event loop, when the replay is through;
        // one measurement per brought-back idea made the undo quadratic.
        const bool queued = m_pendingSceneRect != NoSceneRect;
        m_pendingSceneRect = std::max(m_pendingSceneRect, growOnly ? GrowSceneRect : FullSceneRect);
        if (!queued)
            QMetaObject::invokeMethod(this, [this] { runPendingSceneRect(); }, Qt::QueuedConnection);
        return;
    }
    recalculateSceneRect(growOnly);
}

void Canvas::runPendingSceneRect()
{
    if (m_pendingSceneRect == NoSceneRect || m_updateBatchCount > 0 || recalculatingSceneRect > 0)
        return;
    const bool growOnly = m_pendingSceneRect == GrowSceneRect;
    m_pendingSceneRect = NoSceneRect;
    recalculateSceneRect(growOnly);
}

QRectF Canvas::projectedMapBounds(int tilt) const
{
    QRectF bounds;
    const QRectF rect = canvasRect();
    for (int rotation : ProjectionRotations)
        bounds |= projectRect(rect, tilt, rotation).boundingRect();
    return bounds;
}

void Canvas::adjustSceneRect()
{
    if (adjustingSceneRect > 0)
        return;
    const Nesting nesting(adjustingSceneRect);
    const QRectF rect = threeDMode() ? projectedMapBounds(int(tilt())) : canvasRect();
    const QRectF scene = m_sceneRectUnset ? QRectF() : sceneRect();
    // Qt compares points and sizes fuzzily.
    if (scene.topLeft() == rect.topLeft() && scene.size() == rect.size())
        return;
    // A new scene rectangle changes nothing that is drawn (the background
    // brush fills every view, the grid follows the canvas's own rectangle),
    // so the scene is not repainted for it: during a drag that grows the
    // map's extent every step would repaint the whole viewport.
    ++m_updateBatchCount;
    applySceneRect(rect);
    --m_updateBatchCount;
    if (m_updateBatchCount == 0)
        runPendingSceneRect();
}

void Canvas::applySceneRect(const QRectF& rect)
{
    setSceneRect(rect);
    m_sceneRectUnset = rect.isNull();
}

void Canvas::onCanvasStateChanged(int changes)
{
    // A turn of the map from elsewhere (a wheel, a gesture, a caller) takes
    // over from the switch into or out of 3D.
    if ((changes & AnglesChanged) && !m_applying3DFrame && m_threeDAnimation
        && m_threeDAnimation->state() == QAbstractAnimation::Running)
        m_threeDAnimation->stop();
    Document::CanvasNode* canvas = m_canvasNode.data();
    if (!canvas)
        return;
    if (changes & CurrentLayerChanged) {
        canvas->onCurrentLayerChanged(previousLayer(), currentLayer());
        // The canvas node announces the new layer's settings, not its snap
        // flag.
        const bool snap = canvas->snapToGrid(currentLayer());
        if (snap != snapToGrid())
            CanvasStateRoot::setSnapToGrid(snap);
    }
    if (!isAnimating() && (changes & SceneRectChanges))
        adjustSceneRect();
}

void Canvas::handleCanvasRectChanged(const QUuid&, int, const QRectF&)
{
}

int Canvas::tiltLimit() const
{
    const QGraphicsView* view = firstView();
    if (!view || !view->viewport())
        return 0;
    const int viewportHeight = view->viewport()->height();
    const int mapHeight = canvasRect().toRect().height();
    if (viewportHeight >= mapHeight)
        return -6000;
    const double degrees = std::acos(double(viewportHeight) / mapHeight) * 180.0 / std::numbers::pi;
    return int(-100.0 * std::max(60.0, degrees));
}

void Canvas::handle3DAnimationStarted()
{
    switchCanvasViewAnchorToCenter();
    if (m_grid)
        m_grid->set3DAnimation(true);
}

void Canvas::handle3DAnimationFinished()
{
    switchCanvasViewAnchorToMouse();
    if (m_grid)
        m_grid->set3DAnimation(false);
}

void Canvas::handle3DAnimationTiltRotChanged(const QPoint& tiltRotation)
{
    beginUpdate();
    m_applying3DFrame = true;
    setTiltAndRotation(tiltRotation.x(), tiltRotation.y());
    m_applying3DFrame = false;
    endUpdate();
}

void Canvas::handle3DAnimationSceneRectChanged(const QRectF& rect)
{
    beginUpdate();
    applySceneRect(rect);
    endUpdate();
}

void Canvas::handle3DAnimationGridColorChanged(const QColor& color)
{
    beginUpdate();
    if (m_grid)
        m_grid->setLineColor(color);
    endUpdate();
}

void Canvas::switchCanvasViewAnchorToCenter()
{
    if (QGraphicsView* view = firstView()) {
        view->setResizeAnchor(QGraphicsView::AnchorViewCenter);
        view->setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    }
}

void Canvas::switchCanvasViewAnchorToMouse()
{
    if (QGraphicsView* view = firstView()) {
        view->setResizeAnchor(QGraphicsView::AnchorUnderMouse);
        view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    }
}

void Canvas::setRotationTimerRunning(bool running)
{
    if (running == m_rotateTimer.isActive())
        return;
    if (!running) {
        m_rotateTimer.stop();
        return;
    }
    m_rotateTimer.setInterval(100);
    m_rotateTimer.start();
}

QPointF Canvas::rotationCenter() const
{
    return rotationCentre();
}

void Canvas::setRotationCenter(const QPointF& scenePoint)
{
    double x = 0;
    double y = 0;
    mapFrom3DXY(scenePoint.x(), scenePoint.y(), x, y);
    setRotationCentre(x, y);
    notifyCanvasStateChanged(AnglesChanged | CentreChanged);
}

void Canvas::handleCanvasRotationCenterIdeaIdChanged(const QUuid&, int layer, const QUuid& ideaId)
{
    if (layer != currentLayer())
        return;
    if (const CanvasIdeaNode* item = findCanvasIdea(ideaId)) {
        setRotationCenter(item->pos());
        return;
    }
    const QPointF centre = sceneRect().center();
    setRotationCenter(QPointF(int(centre.x()), int(centre.y())));
}

void Canvas::announceRotationCentreAfterAttach()
{
    const int layer = currentLayer();
    const QUuid ideaId = m_canvasNode->rotationCenterIdeaId(layer);
    // Every item stands where the mapping of now puts it. When the centre
    // stays as it is, the notice changes no mapping, and the items, each
    // already where the notice would place, stack and scale it, pass it by;
    // the view, the grid and this scene still hear it. A link title takes
    // its stacking from such a notice, not from its making: with one, the
    // notice goes to all.
    bool inPlace = m_itemsInPlaceAfterAttach && !layerTransitionRunning();
    for (qsizetype i = 0; inPlace && i < m_linkItems.size(); ++i) {
        const CanvasLinkNode* item = m_linkItems.at(i).data();
        inPlace = !item || !item->titleItem();
    }
    if (inPlace) {
        QPointF scenePoint;
        if (const CanvasIdeaNode* item = findCanvasIdea(ideaId)) {
            scenePoint = item->pos();
        } else {
            const QPointF centre = sceneRect().center();
            scenePoint = QPointF(int(centre.x()), int(centre.y()));
        }
        double x = 0;
        double y = 0;
        mapFrom3DXY(scenePoint.x(), scenePoint.y(), x, y);
        const QPointF centre = rotationCentre();
        if (x == centre.x() && y == centre.y()) {
            notifyKeepingPlaces(AnglesChanged | CentreChanged);
            return;
        }
    }
    handleCanvasRotationCenterIdeaIdChanged(m_canvasNode->id(), layer, ideaId);
}

void Canvas::handleSetReadOnly(bool readOnly)
{
    beginUpdate();
    setReadOnly(readOnly);
    endUpdate();
}

QColor Canvas::backgroundColor() const
{
    return m_canvasNode ? m_canvasNode->backgroundColor(currentLayer()) : QColor(Qt::white);
}

void Canvas::setBackgroundColor(const QColor& color)
{
    if (m_canvasNode)
        m_canvasNode->setBackgroundColor(currentLayer(), color);
}

void Canvas::handleBackgroundColorChanged(const QUuid&, int layer, const QColor& color)
{
    if (layer != currentLayer())
        return;
    // Each item derives the contrasting colour of its handles and titles
    // from the background itself.
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(m_ideaItems)) {
        if (item)
            item->setCanvasBackgroundColor(color);
    }
    for (const QPointer<CanvasLinkNode>& item : std::as_const(m_linkItems)) {
        if (item)
            item->setBackgroundColor(color);
    }
    UIUtil::ColorAnimation* animation = m_backgroundAnimation.get();
    animation->stop();
    animation->setStartValue(backgroundBrush().color());
    animation->setEndValue(color);
    animation->start();
}

void Canvas::handleBackgroundColorAnimationChanged(const QVariant& value)
{
    invalidate(QRectF(), QGraphicsScene::AllLayers);
    setBackgroundBrush(QBrush(value.value<QColor>()));
    refreshScene();
}

void Canvas::handleBackgroundColorAnimationFinished()
{
}

void Canvas::updateBackground()
{
    const Document::CanvasNode* canvas = m_canvasNode.data();
    if (!canvas)
        return;
    const int layer = currentLayer();
    setBackgroundBrush(QBrush(canvas->backgroundColor(layer)));
    const int alignment = canvas->imageAlignment(layer);
    if (alignment != 2 && alignment != 3)
        return;
    const QImage picture = canvas->image(layer);
    if (picture.isNull())
        return;
    if (alignment == 3) {
        setBackgroundBrush(QBrush(QPixmap::fromImage(picture)));
        return;
    }
    const QRectF scene = sceneRect();
    const int width = int(scene.width());
    const int height = int(scene.height());
    if (width <= 0 || height <= 0 || qint64(width) * height > MaxStretchedPixels) {
        qCWarning(lcMapView, "The background picture is not stretched over a map of %d x %d.", width, height);
        return;
    }
    const QImage stretched = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    setBackgroundBrush(QBrush(QPixmap::fromImage(stretched)));
}

void Canvas::restoreBackgroundBrush()
{
    if (m_canvasNode)
        setBackgroundBrush(QBrush(m_canvasNode->backgroundColor(currentLayer())));
}

void Canvas::setBackgroundBrushColor(const QColor& color)
{
    setBackgroundBrush(QBrush(color));
}

void Canvas::createGrid()
{
    if (!m_grid)
        m_grid = new CanvasGrid(this, this, m_canvasNode.data());
    if (m_canvasNode)
        setGridLineDistance(m_canvasNode->gridLineDistance(currentLayer()));
}

QColor Canvas::gridColor() const
{
    return m_grid && m_canvasNode ? m_canvasNode->gridColor(currentLayer()) : QColor();
}

int Canvas::gridVisibility() const
{
    return m_canvasNode ? m_canvasNode->gridVisibility(currentLayer()) : int(Global::Enums::GridNotVisible);
}

void Canvas::setGridColor(const QColor& color)
{
    if (m_grid && m_canvasNode)
        m_canvasNode->setGridColor(currentLayer(), color);
}

void Canvas::setGridLineWidth(int width)
{
    if (m_grid && m_canvasNode)
        m_canvasNode->setGridLineWidth(currentLayer(), width);
}

void Canvas::setGridLineDistance(int distance)
{
    if (!m_grid || !m_canvasNode)
        return;
    m_canvasNode->setGridLineDistance(currentLayer(), distance);
    CanvasStateRoot::setGridLineDistance(distance);
}

void Canvas::setSnapToGrid(bool snap)
{
    if (m_grid && m_canvasNode)
        m_canvasNode->setSnapToGrid(currentLayer(), snap);
}

void Canvas::toggleSnapToGrid()
{
    setSnapToGrid(!snapToGrid());
}

void Canvas::setGridVisibility(Global::Enums::GridVisibility visibility)
{
    if (m_canvasNode)
        m_canvasNode->setGridVisibility(currentLayer(), visibility);
}

void Canvas::setGridVisibilityNone()
{
    setGridVisibility(Global::Enums::GridNotVisible);
}

void Canvas::setGridVisibilityIn3DOnly()
{
    setGridVisibility(Global::Enums::GridVisibleIn2D);
}

void Canvas::setGridVisibilityAlways()
{
    setGridVisibility(Global::Enums::GridVisibleAlways);
}

void Canvas::handleCanvasSnapToGridChanged(const QUuid&, int layer, bool snap)
{
    if (layer == currentLayer())
        CanvasStateRoot::setSnapToGrid(snap);
}

void Canvas::handleCanvasGridLineDistanceChanged(const QUuid&, int layer, int distance)
{
    if (layer == currentLayer())
        CanvasStateRoot::setGridLineDistance(distance);
}

} // namespace Orbel::MMView
