// CanvasLinkNode: the quick refusal of a collision query. Hover and pick
// queries test every link whose bounding rectangle meets the point, and on a
// map with long crossing links that is thousands of stroked shapes; a link
// whose centre line stays well away from the query needs none of them.
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/linkpath.h"
#include "model/idea/linknode.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace {

// The link asked whether it lies above another, and the area its opaque
// area then covers: set only during isStackedAbove.
const CanvasLinkNode* stackingProbe = nullptr;
QRectF stackingProbeArea;

} // namespace

bool CanvasLinkNode::mayMeet(const QRectF& rect) const
{
    if (m_centreLine.size() < 2)
        return true;
    // The hit area is the centre line stroked at this width with square
    // caps: no point of it lies farther from the line than a cap's corner,
    // half the width times the square root of two. The rectangle grown by
    // more than that must meet some segment.
    const double width = std::max(0.0, std::floor(2.0 * effectiveLineWidth()));
    const double reach = width * 0.75 + 1.0;
    const QRectF around = rect.adjusted(-reach, -reach, reach, reach);
    for (qsizetype i = 1; i < m_centreLine.size(); ++i) {
        const QPointF& a = m_centreLine.at(i - 1);
        const QPointF& b = m_centreLine.at(i);
        if (!LinkPath::isFinite(a) || !LinkPath::isFinite(b) || LinkPath::segmentMeetsRect(a, b, around))
            return true;
    }
    return false;
}

bool CanvasLinkNode::collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode) const
{
    if (mode == Qt::IntersectsItemShape && !path.isEmpty() && !mayMeet(path.controlPointRect()))
        return false;
    return QGraphicsObject::collidesWithPath(path, mode);
}

bool CanvasLinkNode::contains(const QPointF& point) const
{
    if (!m_linkNode)
        return false;
    // A press asks every link whose bounds hold the point; only those near
    // it stroke (and keep) their hit area.
    if (!mayMeet(QRectF(point, QSizeF(0.0, 0.0))))
        return false;
    return QGraphicsObject::contains(point);
}

bool CanvasLinkNode::isStackedAbove(const CanvasLinkNode* other) const
{
    if (!other || other == this)
        return false;
    // Qt answers "is the other covered by this item's opaque area" only for
    // an item it stacks above the other, by the order its searches use; for
    // the question this link's opaque area covers the other's bounds.
    stackingProbe = this;
    stackingProbeArea = mapRectFromItem(other, other->boundingRect()).adjusted(-1.0, -1.0, 1.0, 1.0);
    const bool above = other->isObscuredBy(this);
    stackingProbe = nullptr;
    return above;
}

QPainterPath CanvasLinkNode::opaqueArea() const
{
    QPainterPath area;
    if (stackingProbe == this)
        area.addRect(stackingProbeArea);
    return area;
}

} // namespace Orbel::MMView
