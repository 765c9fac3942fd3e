#include "mapview/canvas/canvasgrid.h"

#include "mapview/canvas/canvasstateroot.h"
#include "mapview/mapviewlog.h"
#include "model/node/canvasnode.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QPen>

#include <cmath>

namespace Orbel::MMView {

namespace {

// Grid items sit behind everything else of the map.
constexpr double BackgroundZ = -10000000.0;
// A rectangle from a file may be huge and its line distance tiny: no more
// lines than this are made in either direction.
constexpr int MaxLinesPerDirection = 10000;
// Beyond this a coordinate is no place on a map.
constexpr double MaxCoordinate = 1e9;
constexpr int AllStateChanges = 0x1fff;

} // namespace

CanvasGridLine::CanvasGridLine()
    : QGraphicsLineItem(nullptr)
{
}

CanvasGridLine::~CanvasGridLine()
{
    hide();
}

CanvasGrid::CanvasGrid(QGraphicsScene* scene, CanvasStateRoot* root, Document::CanvasNode* canvasNode)
    : QObject(scene)
    , CanvasState(root)
    , m_scene(scene)
{
    setCanvasNode(canvasNode);
}

CanvasGrid::~CanvasGrid()
{
    // The scene deletes what it still holds when it goes itself.
    if (m_scene)
        clearLines();
}

Document::CanvasNode* CanvasGrid::canvasNode() const
{
    return m_canvasNode.data();
}

int CanvasGrid::layer() const
{
    return root() ? root()->currentLayer() : 0;
}

bool CanvasGrid::accepts(int changedLayer) const
{
    return m_scene && m_canvasNode && changedLayer == layer();
}

void CanvasGrid::setCanvasNode(Document::CanvasNode* canvasNode)
{
    if (canvasNode == m_canvasNode.data())
        return;
    if (m_canvasNode)
        disconnect(m_canvasNode.data(), nullptr, this, nullptr);
    m_canvasNode = canvasNode;
    if (!canvasNode)
        return;
    using Document::CanvasNode;
    connect(canvasNode, &CanvasNode::gridVisibilityChanged, this, &CanvasGrid::handleGridVisibilityChanged,
            Qt::UniqueConnection);
    connect(canvasNode, &CanvasNode::gridColorChanged, this, &CanvasGrid::handleGridColorChanged,
            Qt::UniqueConnection);
    connect(canvasNode, &CanvasNode::gridLineDistanceChanged, this, &CanvasGrid::handleGridLineDistanceChanged,
            Qt::UniqueConnection);
    connect(canvasNode, &CanvasNode::gridLineWidthChanged, this, &CanvasGrid::handleGridLineWidthChanged,
            Qt::UniqueConnection);
    connect(canvasNode, &CanvasNode::rectChanged, this, &CanvasGrid::handleRectChanged, Qt::UniqueConnection);
    const int current = layer();
    m_visibility = canvasNode->gridVisibility(current);
    m_lineDistance = canvasNode->gridLineDistance(current);
    m_lineWidth = canvasNode->gridLineWidth(current);
    m_color = canvasNode->gridColor(current);
    m_rect = canvasNode->canvasRect(current);
    rebuildLines();
}

bool CanvasGrid::isGridVisible() const
{
    if (!m_scene || !m_canvasNode)
        return false;
    if (m_visibility == Global::Enums::GridVisibleAlways)
        return true;
    if (m_visibility == Global::Enums::GridVisibleIn2D)
        return (root() && root()->threeDMode()) || m_3DAnimation;
    return false;
}

QList<CanvasGridLine*> CanvasGrid::lines() const
{
    QList<CanvasGridLine*> used;
    for (CanvasGridLine* line : m_lines) {
        if (line->inUse)
            used.append(line);
    }
    return used;
}

void CanvasGrid::clearLines()
{
    qDeleteAll(m_lines);
    m_lines.clear();
    delete m_centreMarker;
    m_centreMarker = nullptr;
}

void CanvasGrid::leaveScene()
{
    m_lines.clear();
    m_centreMarker = nullptr;
    m_scene = nullptr;
}

void CanvasGrid::rebuildLines()
{
    const int distance = m_lineDistance;
    if (!m_scene || distance <= 0 || m_rect.width() <= 0 || m_rect.height() <= 0) {
        clearLines();
        return;
    }
    const QRectF& r = m_rect;
    if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || std::abs(r.left()) > MaxCoordinate
        || std::abs(r.top()) > MaxCoordinate || r.width() > MaxCoordinate || r.height() > MaxCoordinate) {
        clearLines();
        qCWarning(lcMapView, "No grid for a canvas rectangle beyond the map's extent.");
        return;
    }
    const bool visible = isGridVisible();
    const int width = int(r.width() + 0.5);
    const int height = int(r.height() + 0.5);
    const int spanX = (width + distance - 1) - ((width + distance - 1) % distance);
    const int spanY = (height + distance - 1) - ((height + distance - 1) % distance);
    if (spanX / distance >= MaxLinesPerDirection || spanY / distance >= MaxLinesPerDirection) {
        clearLines();
        qCWarning(lcMapView, "No grid: a line distance of %d gives too many lines for the canvas.", distance);
        return;
    }
    // The remainder keeps the sign of the left edge: a negative edge moves
    // toward zero.
    const int x0 = int(r.left()) - (int(r.left()) % distance);
    const int y0 = int(r.top()) - (int(r.top()) % distance);
    // The line items stay and take their new places: taking an item out of a
    // scene of thousands of ideas is a walk over all of them.
    qsizetype used = 0;
    auto placeLine = [this, visible, &used](int x1, int y1, int x2, int y2) {
        CanvasGridLine* line = nullptr;
        if (used < m_lines.size()) {
            line = m_lines.at(used);
        } else {
            line = new CanvasGridLine();
            line->setFlag(QGraphicsItem::ItemIsSelectable, false);
            line->setZValue(BackgroundZ);
            m_scene->addItem(line);
            m_lines.append(line);
        }
        ++used;
        line->x1 = x1;
        line->y1 = y1;
        line->x2 = x2;
        line->y2 = y2;
        line->inUse = true;
        line->setVisible(visible);
    };
    for (int k = 0; k <= spanY; k += distance)
        placeLine(x0, y0 + k, x0 + spanX, y0 + k);
    for (int k = 0; k <= spanX; k += distance)
        placeLine(x0 + k, y0, x0 + k, y0 + spanY);
    // Lines beyond the new count stay, hidden and out of use, for the next
    // rectangle that needs them: switching between layers of two sizes
    // otherwise took lines out of the scene and added them again each time.
    for (qsizetype i = used; i < m_lines.size(); ++i) {
        CanvasGridLine* spare = m_lines.at(i);
        spare->inUse = false;
        spare->setVisible(false);
    }
    canvasStateChanged(AllStateChanges);
}

void CanvasGrid::applyVisibility()
{
    const bool visible = isGridVisible();
    if (visible && m_linesStale) {
        project();
        return;
    }
    for (CanvasGridLine* line : m_lines)
        line->setVisible(visible && line->inUse);
    if (m_centreMarker)
        m_centreMarker->setVisible(visible && root() && root()->threeDMode());
}

void CanvasGrid::applyPen()
{
    QPen pen(m_color);
    pen.setStyle(Qt::DotLine);
    pen.setWidth(m_lineWidth);
    for (CanvasGridLine* line : m_lines)
        line->setPen(pen);
    if (m_centreMarker)
        m_centreMarker->setPen(pen);
}

void CanvasGrid::canvasStateChanged(int changes)
{
    if (!(changes & CanvasStateRoot::AnglesChanged) || !m_scene || !m_canvasNode)
        return;
    project();
}

void CanvasGrid::project()
{
    const bool visible = isGridVisible();
    QPen pen(m_color);
    pen.setStyle(Qt::DotLine);
    pen.setWidth(m_lineWidth);
    const CanvasStateRoot* state = root();
    // Hidden lines keep their old places until the grid shows: a dotted
    // line's new place costs a stroke of its whole length, and a drag that
    // grows the canvas asks for every line's.
    m_linesStale = !visible;
    for (CanvasGridLine* line : m_lines) {
        if (!line->inUse)
            continue;
        if (!visible) {
            line->setVisible(false);
            continue;
        }
        double x1 = line->x1;
        double y1 = line->y1;
        double x2 = line->x2;
        double y2 = line->y2;
        double depth = 1.0;
        if (state) {
            state->mapTo3DWithDepth(line->x1, line->y1, x1, y1, depth);
            state->mapTo3DWithDepth(line->x2, line->y2, x2, y2, depth);
        }
        line->projectedX1 = int(x1);
        line->projectedY1 = int(y1);
        line->projectedX2 = int(x2);
        line->projectedY2 = int(y2);
        line->setPen(pen);
        line->setLine(line->projectedX1, line->projectedY1, line->projectedX2, line->projectedY2);
        line->setVisible(visible);
    }
    const QPointF centre = state ? state->rotationCentre() : QPointF();
    if (!m_centreMarker) {
        m_centreMarker = new QGraphicsEllipseItem(centre.x(), centre.y(), 5, 5);
        m_centreMarker->setPen(QPen(m_color));
        m_centreMarker->setBrush(Qt::NoBrush);
        m_centreMarker->setZValue(BackgroundZ);
        m_centreMarker->setFlag(QGraphicsItem::ItemIsSelectable, false);
        m_scene->addItem(m_centreMarker);
    }
    const double tiltCos = state ? state->tiltCos() : 1.0;
    m_centreMarker->setRect(centre.x(), centre.y(), 5, int(5 * tiltCos));
    m_centreMarker->setVisible(state && state->threeDMode());
}

void CanvasGrid::setLineColor(const QColor& color)
{
    handleGridColorChanged(QUuid(), layer(), color);
}

void CanvasGrid::set3DAnimation(bool on)
{
    m_3DAnimation = on;
    if (!on && m_canvasNode) {
        // The transition may have coloured the lines on its way.
        m_color = m_canvasNode->gridColor(layer());
        applyPen();
    }
    applyVisibility();
}

void CanvasGrid::handleGridVisibilityChanged(const QUuid&, int changedLayer, int visibility)
{
    if (!accepts(changedLayer))
        return;
    const bool changed = visibility != m_visibility;
    m_visibility = visibility;
    applyVisibility();
    if (changed)
        project();
}

void CanvasGrid::handleGridColorChanged(const QUuid&, int changedLayer, const QColor& color)
{
    if (!accepts(changedLayer))
        return;
    m_color = color;
    applyPen();
}

void CanvasGrid::handleGridLineDistanceChanged(const QUuid&, int changedLayer, int distance)
{
    if (!accepts(changedLayer))
        return;
    m_lineDistance = distance;
    rebuildLines();
}

void CanvasGrid::handleGridLineWidthChanged(const QUuid&, int changedLayer, int width)
{
    if (!accepts(changedLayer))
        return;
    m_lineWidth = width;
    applyPen();
}

void CanvasGrid::handleRectChanged(const QUuid&, int changedLayer, const QRectF& rect)
{
    if (!accepts(changedLayer))
        return;
    QRectF widened = rect;
    if (widened.width() < 800)
        widened.adjust(-400, 0, 400, 0);
    if (widened.height() < 600)
        widened.adjust(0, -300, 0, 300);
    // The same rectangle again (every step of a drag asks) keeps its lines.
    if (widened == m_rect && !m_lines.isEmpty())
        return;
    m_rect = widened;
    rebuildLines();
}

} // namespace Orbel::MMView
