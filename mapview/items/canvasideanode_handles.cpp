// The eight size handles of a selected idea and the resizing they drive.
#include "mapview/items/canvasideanode.h"

#include "core/uiutil/colorhelpers.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideapoint.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"

#include <QGraphicsScene>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orbel::MMView {

namespace {

using HandleSlot = void (CanvasIdeaNode::*)();

// Each handle's moves reach the slot of its place, in position-code order.
constexpr HandleSlot MovedSlots[8] = { &CanvasIdeaNode::handlePointsMovedTL, &CanvasIdeaNode::handlePointsMovedT,
                                       &CanvasIdeaNode::handlePointsMovedTR, &CanvasIdeaNode::handlePointsMovedR,
                                       &CanvasIdeaNode::handlePointsMovedBR, &CanvasIdeaNode::handlePointsMovedB,
                                       &CanvasIdeaNode::handlePointsMovedBL, &CanvasIdeaNode::handlePointsMovedL };

// The factor that keeps an axis of the given length within the bound.
double boundedFactor(double factor, double axisLength)
{
    // The length is multiplied, not divided, so a zero-length axis does no harm here and returns
    // its factor before the division below.
    if (axisLength * std::abs(factor) <= Canvas::MaxSceneCoordinate || axisLength <= 0.0)
        return factor;
    // The sign is kept and only the size is cut: an axis of length 4 gets a quarter of the bound
    // as its factor. An axis already beyond the bound is shrunk back to it, even for a factor of
    // 1.
    return std::copysign(Canvas::MaxSceneCoordinate / axisLength, factor);
}

} // namespace

// Hides the handles and takes them out of their scene at once, but leaves their deletion to the
// event loop, so a handle whose own signal is still being delivered is not destroyed under it.
void CanvasIdeaNode::dropSizeHandles()
{
    for (const QPointer<CanvasDragPoint>& handle : std::as_const(m_sizeHandles)) {
        // The guarded pointer is null for a handle that was destroyed elsewhere.
        if (!handle)
            continue;
        handle->setVisible(false);
        if (QGraphicsScene* owner = handle->scene())
            owner->removeItem(handle);
        handle->deleteLater();
    }
    m_sizeHandles.clear();
}

void CanvasIdeaNode::createSizeHandles()
{
    if (!isLive())
        return;
    // The old set goes first, so repeated calls never leave two sets in the scene.
    dropSizeHandles();
    const QColor colour = UIUtil::contrastingColor(m_canvas->backgroundColor());
    const double edge = CanvasDragPoint::standardSize();
    const QRectF r = drawingRect();
    // Clockwise from the top left, in the idea's own coordinates. The index serves as place,
    // position code and slot number alike, so this order must match MovedSlots and the position
    // codes.
    const QPointF places[8] = { r.topLeft(),
                                QPointF(r.center().x(), r.top()),
                                r.topRight(),
                                QPointF(r.right(), r.center().y()),
                                r.bottomRight(),
                                QPointF(r.center().x(), r.bottom()),
                                r.bottomLeft(),
                                QPointF(r.left(), r.center().y()) };
    m_sizeHandles.reserve(8);
    for (int code = 0; code < 8; ++code) {
        auto* handle = new CanvasIdeaPoint(this, edge, places[code], colour, code);
        // Connected only after the constructor has been given the starting place, so placing a new
        // handle resizes nothing. A diagonal move changes both coordinates and can run the slot
        // twice.
        connect(handle, &QGraphicsObject::xChanged, this, MovedSlots[code]);
        connect(handle, &QGraphicsObject::yChanged, this, MovedSlots[code]);
        connect(handle, &CanvasIdeaPoint::mouseEnter, this, &CanvasIdeaNode::handleMouseOverPoint);
        connect(handle, &CanvasIdeaPoint::mouseLeave, this, &CanvasIdeaNode::handleMouseNotOverPoint);
        connect(handle, &CanvasIdeaPoint::mouseRelease, this, &CanvasIdeaNode::handleMouseReleasePoint);
        connect(handle, &CanvasIdeaPoint::mousePress, this, &CanvasIdeaNode::handleMousePressPoint);
        m_sizeHandles.append(handle);
    }
}

// Returns true only when this very call made handles; existing ones give false.
bool CanvasIdeaNode::makeSizeHandlesNear(const QPointF& scenePos)
{
    if (!m_sizeHandles.isEmpty() || !isSelected() || !isLive())
        return false;
    // Half a handle stands outside the rectangle; as much again more makes
    // them before the pointer reaches one.
    const double reach = CanvasDragPoint::standardSize();
    // The rectangle is in item coordinates, so the scene point is mapped into them first.
    if (!drawingRect().adjusted(-reach, -reach, reach, reach).contains(mapFromScene(scenePos)))
        return false;
    showSizeHandles();
    return !m_sizeHandles.isEmpty();
}

// The position signals carry no argument, so each handle needs a slot of its own to say which one
// moved.
void CanvasIdeaNode::handlePointsMovedTL() { resizeByHandle(CanvasIdeaPoint::TopLeft); }
void CanvasIdeaNode::handlePointsMovedT() { resizeByHandle(CanvasIdeaPoint::Top); }
void CanvasIdeaNode::handlePointsMovedTR() { resizeByHandle(CanvasIdeaPoint::TopRight); }
void CanvasIdeaNode::handlePointsMovedR() { resizeByHandle(CanvasIdeaPoint::Right); }
void CanvasIdeaNode::handlePointsMovedBR() { resizeByHandle(CanvasIdeaPoint::BottomRight); }
void CanvasIdeaNode::handlePointsMovedB() { resizeByHandle(CanvasIdeaPoint::Bottom); }
void CanvasIdeaNode::handlePointsMovedBL() { resizeByHandle(CanvasIdeaPoint::BottomLeft); }
void CanvasIdeaNode::handlePointsMovedL() { resizeByHandle(CanvasIdeaPoint::Left); }

// Turns the handle's distance from the centre into a factor: with a width of 100 centred on x =
// 50, a right handle at 120 gives 70 * 2 / 100 = 1.4. Distances are absolute, so dragging across
// the centre never mirrors the shape.
void CanvasIdeaNode::resizeByHandle(int positionCode)
{
    if (!isLive())
        return;
    const CanvasDragPoint* handle = nullptr;
    for (const QPointer<CanvasDragPoint>& candidate : std::as_const(m_sizeHandles)) {
        const auto* point = qobject_cast<const CanvasIdeaPoint*>(candidate.data());
        if (point && point->positionCode() == positionCode) {
            handle = point;
            break;
        }
    }
    // Factors of 1 change no idea and only put the handles back.
    if (!handle) {
        scaleSelectedIdeas(1.0, 1.0);
        return;
    }
    // A rectangle of no height or width gives no number: that only
    // re-places the handles.
    const QRectF r = drawingRect();
    const double byY = std::abs(handle->y() - r.center().y()) * 2 / r.height();
    const double byX = std::abs(handle->x() - r.center().x()) * 2 / r.width();
    switch (positionCode) {
    case CanvasIdeaPoint::Top:
    case CanvasIdeaPoint::Bottom:
        scaleSelectedIdeas(1.0, byY);
        break;
    case CanvasIdeaPoint::Right:
    case CanvasIdeaPoint::Left:
        scaleSelectedIdeas(byX, 1.0);
        break;
    // The larger factor wins: 1.2 by height and 1.5 by width scale both axes by 1.5.
    default: {
        // Both ways alike: the corners keep the proportions.
        const double factor = std::max(byY, byX);
        scaleSelectedIdeas(factor, factor);
        break;
    }
    }
}

void CanvasIdeaNode::scaleSelectedIdeas(double sx, double sy)
{
    if (!isLive())
        return;
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0.0 || sy == 0.0 || (sx == 1.0 && sy == 1.0)) {
        positionSizeHandles();
        return;
    }
    const QTransform own = ideaNode()->wMatrix();
    // A quarter-turned shape: the handle's axes are the shape's other way
    // round.
    if (own.m11() == 0.0 && own.m12() != 0.0)
        std::swap(sx, sy);
    // Guarded pointers, because writing one idea's matrix may remove items that come later in the
    // list.
    QList<QPointer<CanvasIdeaNode>> selected;
    for (CanvasIdeaNode* item : m_canvas->selectedCanvasIdeas())
        selected.append(item);
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(selected)) {
        Document::IdeaNode* idea = item ? item->ideaNode() : nullptr;
        if (!idea || !item->isLive())
            continue;
        QTransform matrix = idea->wMatrix();
        // Each matrix row is one of the shape's axes in its turned direction, so its length is the
        // scale whatever the rotation: a row of 3 and 4 has length 5.
        const double fx = boundedFactor(sx, std::hypot(matrix.m11(), matrix.m12()));
        const double fy = boundedFactor(sy, std::hypot(matrix.m21(), matrix.m22()));
        // The scale applies before the existing matrix, along the shape's own axes, and leaves the
        // translation as it was.
        matrix.scale(fx, fy);
        idea->setWMatrix(matrix);
        if (!item)
            continue;
        const int option = item->fitTitleOption();
        // A resize by hand ends these two fitting modes; with other options the title is fitted
        // again to the new matrix.
        if (option == Global::Enums::AdjustShape || option == Global::Enums::AdjustSingleLine)
            idea->setFitTitle(Global::Enums::DontFit);
        else
            item->fitToTitle();
    }
}

void CanvasIdeaNode::handleMouseOverPoint()
{
    m_pointerOverHandle = true;
    update();
}

void CanvasIdeaNode::handleMouseNotOverPoint()
{
    m_pointerOverHandle = false;
    update();
}

void CanvasIdeaNode::handleMousePressPoint()
{
    // One resize is one step, however many moves and ideas it takes.
    if (isLive() && m_canvas->documentNode())
        m_resizeOperation = m_canvas->documentNode()->startOperation(tr("Resize Ideas"));
}

// Arranging comes before the handle is released, so it falls into the same undo step as the
// resize, and the size handles are placed after it, where the idea ends up.
void CanvasIdeaNode::handleMouseReleasePoint()
{
    if (isLive()) {
        const int layer = currentLayer();
        Document::IdeaNode* central = ideaNode()->centralIdea(layer);
        if (root() && root()->autoArrange() && central)
            central->autoArrangeQuietly(layer, true, 0.0, false);
        positionSizeHandles();
    }
    // Outside the test above, so the operation opened by the press also ends when the idea is no
    // longer live.
    m_resizeOperation = OrbelUtil::OperationHandle();
}

} // namespace Orbel::MMView
