// CanvasLinkNode: the quick refusal of a collision query. Hover and pick
// queries test every link whose bounding rectangle meets the point, and on a
// map with long crossing links that is thousands of stroked shapes; a link
// whose centre line stays well away from the query needs none of them.
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/linkpath.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

bool CanvasLinkNode::collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode) const
{
    if (mode == Qt::IntersectsItemShape && m_centreLine.size() >= 2 && !path.isEmpty()) {
        // The hit area is the centre line stroked at this width with square
        // caps: no point of it lies farther from the line than a cap's
        // corner, half the width times the square root of two. The query's
        // rectangle grown by more than that must meet some segment.
        const double width = std::max(0.0, std::floor(2.0 * effectiveLineWidth()));
        const double reach = width * 0.75 + 1.0;
        const QRectF around = path.controlPointRect().adjusted(-reach, -reach, reach, reach);
        bool near = false;
        for (qsizetype i = 1; i < m_centreLine.size() && !near; ++i) {
            const QPointF& a = m_centreLine.at(i - 1);
            const QPointF& b = m_centreLine.at(i);
            if (std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y()))
                near = LinkPath::segmentMeetsRect(a, b, around);
            else
                near = true;
        }
        if (!near)
            return false;
    }
    return QGraphicsObject::collidesWithPath(path, mode);
}

} // namespace Orbel::MMView
