// The link item's body: widths along the line, the clips at its ends and the
// holes of its dash pattern.
#include "mapview/items/canvaslinknode.h"

#include "core/global/enums.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/linkpath.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapecircle.h"
#include "shapes/shapeellipse.h"
#include "shapes/shapeellipsoid.h"

#include <cmath>
#include <limits>
#include <typeinfo>

namespace Orbel::MMView {

namespace Enums = Global::Enums;
using UIUtil::Vec2D;

namespace {

double reachOf(const CanvasIdeaNode* item)
{
    const double w = item->itemWidth();
    const double h = item->itemHeight();
    return std::sqrt(w * w + h * h) * 0.5;
}

bool pointsBackward(int direction)
{
    return direction == Enums::DirectionRightToLeft || direction == Enums::DirectionBothWays;
}

bool pointsForward(int direction)
{
    return direction == Enums::DirectionLeftToRight || direction == Enums::DirectionBothWays;
}

// What a clip holds while its outline waits to be made: shared, never shown.
const QPolygonF& waitingMarker()
{
    static const QPolygonF marker{ QPointF(std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::quiet_NaN()) };
    return marker;
}

// The ellipse that makes waiting outlines: an ellipse's outline is made of
// the values kept and nothing of the shape object itself.
const ShapeLib::ShapeEllipse& outlineEllipse()
{
    static const ShapeLib::ShapeEllipse ellipse;
    return ellipse;
}

// Whether a point may lie within a waiting outline: the outline's points
// are points of the unit square about the origin, each scaled by the
// transform's own reach on its axis, mapped by the transform, sized and
// placed (ShapeLib's unitPointsToOutline), so they lie in that square's
// image, a rectangle reaching a hair further here for rounding. True where
// that is not known without making the outline.
bool mayLieWithin(const QPointF& at, const QPointF& pos, const QTransform& t, const QSizeF& size,
                  const QPointF& offset)
{
    if (t.type() > QTransform::TxShear)
        return true;
    const QPointF qx = t.map(QPointF(1, 0));
    const QPointF qy = t.map(QPointF(0, 1));
    const double kx = std::abs(qx.x()) + std::abs(qx.y());
    const double ky = std::abs(qy.x()) + std::abs(qy.y());
    if (!(kx > 0) || !(ky > 0) || !std::isfinite(kx) || !std::isfinite(ky))
        return true;
    const double w = size.width();
    const double h = size.height();
    const double cx = t.dx() * w + pos.x() + offset.x();
    const double cy = t.dy() * h + pos.y() + offset.y();
    const double ex = 0.5 * (std::abs(t.m11()) / kx + std::abs(t.m21()) / ky) * std::abs(w);
    const double ey = 0.5 * (std::abs(t.m12()) / kx + std::abs(t.m22()) / ky) * std::abs(h);
    const double slack = 1e-6 * (1.0 + std::abs(cx) + std::abs(cy) + ex + ey);
    const double dx = std::abs(at.x() - cx);
    const double dy = std::abs(at.y() - cy);
    // Anything not finite is left to the outline itself.
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(ex + ey + slack))
        return true;
    return dx <= ex + slack && dy <= ey + slack;
}

// The shapes that draw their outline as the ellipse does, by the ellipse's
// own code.
bool hasEllipseOutline(const ShapeLib::Shape& shape)
{
    const std::type_info& type = typeid(shape);
    return type == typeid(ShapeLib::ShapeEllipse) || type == typeid(ShapeLib::ShapeCircle)
        || type == typeid(ShapeLib::ShapeEllipsoid);
}

} // namespace

void CanvasLinkNode::setOutlineClip(QPolygonF& clip, WaitingOutline& waiting, const CanvasIdeaNode* item)
{
    // As CanvasIdeaNode::outlinePolygon: nothing for an idea not live.
    const Document::IdeaNode* idea = item->ideaNode();
    const ShapeLib::Shape* shape = item->boundShape();
    if (!idea || !idea->shape() || !item->canvas() || !shape || !hasEllipseOutline(*shape)) {
        clip = item->outlinePolygon();
        return;
    }
    const ShapeLib::ShapeDrawData& data = *item;
    waiting.pos = item->pos();
    waiting.transform = data.transform();
    waiting.shapeSize = data.shapeSize();
    waiting.shapeOffset = data.shapeOffset();
    clip = waitingMarker();
}

const QPolygonF& CanvasLinkNode::endClip(QPolygonF& clip, const WaitingOutline& waiting) const
{
    if (clip.isSharedWith(waitingMarker())) {
        // The outline reads nothing else of the drawing values.
        ShapeLib::ShapeDrawData data;
        data.setTransform(waiting.transform);
        data.setShapeSize(waiting.shapeSize);
        data.setShapeOffset(waiting.shapeOffset);
        clip = outlineEllipse().outlinePolygon(waiting.pos, &data);
    }
    return clip;
}

bool CanvasLinkNode::bothInsideEnd(QPolygonF& clip, const WaitingOutline& waiting, const QPointF& a,
                                   const QPointF& b) const
{
    // Each straight piece a link draws asks this of both its ends, and one
    // of its points mostly lies far from either outline: an outline that
    // waits is made only when its rectangle holds both points, so that a
    // map's first paint makes few.
    if (clip.isSharedWith(waitingMarker())
        && (!mayLieWithin(a, waiting.pos, waiting.transform, waiting.shapeSize, waiting.shapeOffset)
            || !mayLieWithin(b, waiting.pos, waiting.transform, waiting.shapeSize, waiting.shapeOffset)))
        return false;
    const QPolygonF& outline = endClip(clip, waiting);
    return !outline.isEmpty() && outline.containsPoint(a, Qt::WindingFill) && outline.containsPoint(b, Qt::WindingFill);
}

const QPolygonF& CanvasLinkNode::fromEndClip() const
{
    return endClip(m_fromEndClip, m_fromOutline);
}

const QPolygonF& CanvasLinkNode::toEndClip() const
{
    return endClip(m_toEndClip, m_toOutline);
}

void CanvasLinkNode::updateWidthsAndEnds()
{
    if (!isLive())
        return;
    const double w = effectiveLineWidth();
    double start = w;
    double end = w;
    const Document::IdeaNode* from = m_graduated ? fromIdea() : nullptr;
    if (from) {
        const int level = from->level(m_linkNode->linkLayer());
        start = std::exp(-2.0 * (level - 1)) * 2.5 + 0.01;
        end = std::exp(-2.0 * level) * 2.5 + 0.01;
    }
    const qsizetype n = m_centreLine.size();
    LinkPath::vertexWidths(m_centreLine, start, end, m_vertexWidths);
    const double ratio = start != 0.0 ? end / start : 1.0;
    const auto widthByIndex = [&](qsizetype k) {
        return n > 1 ? start * std::pow(ratio, double(k) / double(n - 1)) : start;
    };
    CanvasIdeaNode* fromSide = fromSideItem(true);
    const bool fromArrowAllowed = m_lineStyle == Enums::LineOrganic || Enums::isCircularLayout(m_fromSubtreeLayout)
        || !m_useDefaultShape || n == 2;
    // Only an arrow head needs the place where the line crosses its end's
    // outline; an end without one is clipped by the outline itself, wherever
    // the line crosses it.
    const bool fromArrow = fromSide && pointsBackward(m_direction) && fromArrowAllowed;
    const bool toArrow = m_toItem && pointsForward(m_direction);
    bool fromSettled = !fromArrow;
    bool toSettled = !toArrow;
    // A curve's many segments are walked once for each end, every point
    // mapped once, with the answers segment by segment would give; a
    // straight line keeps the crossings its build found.
    qsizetype fromAt = -1;
    qsizetype toAt = -1;
    QPointF fromCrossing;
    QPointF toCrossing;
    const bool walked = n > 2;
    if (walked) {
        fromAt = fromArrow ? fromSide->outlineCrossingAlong(m_centreLine, true, fromCrossing) : -1;
        toAt = toArrow ? m_toItem->outlineCrossingAlong(m_centreLine, false, toCrossing) : -1;
    }
    for (qsizetype i = 0; i + 1 < n && !(fromSettled && toSettled); ++i) {
        const QPointF p = m_centreLine.at(i);
        const QPointF q = m_centreLine.at(i + 1);
        const auto sizeAt = [&](const QPointF& x) {
            if (!m_graduated)
                return m_arrowSize;
            const double segment = LinkPath::manhattan(p, q);
            double g = 1.0 + 0.125 * w * widthByIndex(i);
            if (segment > 0.0)
                g = 1.0 + 0.125 * w
                    * (widthByIndex(i) * LinkPath::manhattan(q, x) + widthByIndex(i + 1) * LinkPath::manhattan(p, x))
                    / segment;
            return std::isfinite(g) ? int(m_arrowSize * g) : m_arrowSize;
        };
        const auto crosses = [&](CanvasIdeaNode* item, qsizetype at, const QPointF& found, const QPointF& a,
                                 const QPointF& b, QPointF& crossing) {
            if (!walked)
                return endCrossing(item, a, b, crossing) && LinkPath::isFinite(crossing);
            crossing = found;
            return i == at;
        };
        QPointF crossing;
        if (!fromSettled && crosses(fromSide, fromAt, fromCrossing, q, p, crossing)) {
            m_fromEndClip = arrowClipPolygon(crossing, q, sizeAt(crossing), m_arrowStyle, reachOf(fromSide));
            fromSettled = true;
        }
        if (!toSettled && crosses(m_toItem.data(), toAt, toCrossing, p, q, crossing)) {
            m_toEndClip = arrowClipPolygon(crossing, p, sizeAt(crossing), m_arrowStyle, reachOf(m_toItem));
            toSettled = true;
        }
    }
    // An end without an arrow, or whose arrow found no crossing.
    if (fromSide && !(fromArrow && fromSettled))
        setOutlineClip(m_fromEndClip, m_fromOutline, fromSide);
    if (m_toItem && !(toArrow && toSettled))
        setOutlineClip(m_toEndClip, m_toOutline, m_toItem.data());
    updateBounds();
}

QPolygonF CanvasLinkNode::arrowClipPolygon(const QPointF& tip, const QPointF& previous, int size, int style,
                                           double reach) const
{
    QPolygonF clip;
    if (!isLive())
        return clip;
    const Vec2D t = toFlat(tip);
    const Vec2D q = toFlat(previous);
    const double length = std::hypot(t.x - q.x, t.y - q.y);
    if (!(length > 0.0) || !std::isfinite(length))
        return clip;
    const Vec2D u((t.x - q.x) / length, (t.y - q.y) / length);
    const Vec2D p(-u.y, u.x);
    const double half = double(size / 2);
    const auto at = [&](double along, double across) {
        return toView(Vec2D(t.x + along * u.x + across * p.x, t.y + along * u.y + across * p.y));
    };
    const QPointF low = at(-size, -half);
    const QPointF high = at(-size, half);
    switch (style) {
    case Enums::ArrowOutline:
        clip << low << tip << high << at(0.0, reach) << at(0.0, -reach);
        break;
    case Enums::ArrowFilled:
        clip << low << at(-half, 0.0) << high << at(0.0, reach) << at(0.0, -reach);
        break;
    case Enums::ArrowTriangle:
        clip << low << high << at(reach, reach) << at(reach, -reach);
        break;
    default:
        break;
    }
    return clip;
}

void CanvasLinkNode::updateDashHoles()
{
    if (!isLive())
        return;
    m_dashHoles = LinkPath::dashHoles(m_centreLine, int(3.0 * effectiveLineWidth()), Qt::PenStyle(m_penStyle));
}

double CanvasLinkNode::widthAtDistance(double distance)
{
    if (!isLive())
        return 1.0;
    if (m_vertexWidths.isEmpty() || m_vertexWidths.size() != m_centreLine.size()) {
        updateWidthsAndEnds();
        return 0.0;
    }
    double sum = 0.0;
    qsizetype i = 0;
    double last = 0.0;
    while (sum < distance && i + 1 < m_centreLine.size()) {
        last = LinkPath::manhattan(m_centreLine.at(i), m_centreLine.at(i + 1));
        sum += last;
        ++i;
    }
    const double c = last > 0.0 ? (sum - distance) / last : 0.0;
    if (c < 0.0)
        return 0.0;
    return (1.0 - c) * m_vertexWidths.at(i) + c * m_vertexWidths.at(std::max<qsizetype>(i - 1, 0));
}

} // namespace Orbel::MMView
