// The link item's painting and hit area. Painting reads the geometry the
// builders prepared and keeps no state of its own.
#include "mapview/items/canvaslinknode.h"

#include "core/global/enums.h"
#include "core/uiutil/colorhelpers.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/pulsebackdrop.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/linkpath.h"
#include "mapview/items/thinstroke.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace Enums = Global::Enums;
using UIUtil::Vec2D;

namespace {

bool pointsBackward(int direction)
{
    return direction == Enums::DirectionRightToLeft || direction == Enums::DirectionBothWays;
}

bool pointsForward(int direction)
{
    return direction == Enums::DirectionLeftToRight || direction == Enums::DirectionBothWays;
}

Vec2D unit(const QPointF& d)
{
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0.0) || !std::isfinite(length))
        return {};
    return { d.x() / length, d.y() / length };
}

void fillArrow(QPainter* painter, int style, const QPointF& tip, const QPointF& wingA, const QPointF& notch,
               const QPointF& wingB)
{
    switch (style) {
    case Enums::ArrowOutline:
        painter->drawLine(tip, wingA);
        painter->drawLine(tip, wingB);
        break;
    case Enums::ArrowFilled: {
        QPainterPath head;
        head.setFillRule(Qt::OddEvenFill);
        head.addPolygon(QPolygonF({ tip, wingA, notch, wingB }));
        head.closeSubpath();
        painter->fillPath(head, painter->pen().brush());
        break;
    }
    case Enums::ArrowTriangle: {
        QPainterPath head;
        head.addPolygon(QPolygonF({ tip, wingA, wingB }));
        head.closeSubpath();
        painter->fillPath(head, painter->pen().brush());
        break;
    }
    default:
        break;
    }
}

QPen solidArrowPen(const QPainter* painter)
{
    QPen pen = painter->pen();
    if (pen.style() == Qt::NoPen)
        pen.setBrush(painter->brush());
    pen.setStyle(Qt::SolidLine);
    return pen;
}

} // namespace

QRectF CanvasLinkNode::boundingRect() const
{
    if (!m_linkNode)
        return {};
    return m_filedBounds;
}

// Qt's index files an item in every cell its bounds meet, and on a large map
// those cells list thousands of links: taking a link out and filing it again
// costs far more than its rebuild. Most rebuilds keep the bounds (a parent's
// links, refreshed when a child comes or goes), and those leave the link
// filed where it is; the rest tell the scene before it learns them.
void CanvasLinkNode::fileBounds()
{
    if (m_filedBounds.x() == m_bounds.x() && m_filedBounds.y() == m_bounds.y()
        && m_filedBounds.width() == m_bounds.width() && m_filedBounds.height() == m_bounds.height())
        return;
    prepareGeometryChange();
    m_filedBounds = m_bounds;
}

void CanvasLinkNode::updateBounds()
{
    // Every geometry change ends here: the kept bodies are out of date, and
    // the hover index files the link again.
    CanvasHoverIndex::noteGeometry(this);
    m_bandPaths.paths.clear();
    m_bandPaths.made.clear();
    if (m_centreLine.isEmpty()) {
        m_bounds = QRectF();
        if (geometryChangeDepth() == 0)
            fileBounds();
        return;
    }
    // Tight about the band, the pen and an arrow head at either end.
    const double w = effectiveLineWidth();
    double widest = 1.0;
    if (m_graduated) {
        for (double factor : std::as_const(m_vertexWidths))
            widest = std::max(widest, factor);
    }
    const double arrow = m_arrowSize * (m_graduated ? (w * widest * 0.125 + 1.0) : 1.0);
    const double margin = std::max({ w * widest, w, arrow }) + w + 2.0;
    // What is drawn stays this near the centre line: the band (its joints
    // shifted by a unit), the pen about it and its antialiased edge, and an
    // arrow head, whose tip is on the line and whose wings are at most
    // hypot(1, 1/2) of its length from the tip.
    m_reach = std::max({ w * widest + 1.0, w, 1.25 * arrow }) + w + 3.0;
    QRectF area = m_centreLineBounds;
    if (!m_outline.isEmpty())
        area |= m_outline.boundingRect();
    area.adjust(-margin, -margin, margin, margin);
    if (!LinkPath::isFinite(area.topLeft()) || !LinkPath::isFinite(area.bottomRight()))
        area = QRectF();
    m_bounds = area;
    if (geometryChangeDepth() == 0)
        fileBounds();
}

bool CanvasLinkNode::reachesInto(const QRectF& exposed) const
{
    if (m_centreLine.size() < 2)
        return false;
    const QRectF area = exposed.adjusted(-m_reach, -m_reach, m_reach, m_reach);
    if (!area.intersects(m_bounds))
        return false;
    return LinkPath::lineMeetsRect(m_centreLine, area);
}

QPainterPath CanvasLinkNode::shape() const
{
    if (!m_linkNode || m_centreLine.size() < 2 || !hasEndItems())
        return {};
    // Stroking is the costly part of a hit test, and collision queries ask
    // every link on every mouse move: the stroke is kept until the centre
    // line or the width changes.
    const int width = int(2.0 * effectiveLineWidth());
    if (m_hitArea.valid && m_hitArea.width == width && m_hitArea.line == m_centreLine)
        return m_hitArea.path;
    // The centre line with half the hit width on either side.
    QPainterPath path;
    path.moveTo(m_centreLine.first());
    for (qsizetype i = 1; i < m_centreLine.size(); ++i)
        path.lineTo(m_centreLine.at(i));
    QPainterPathStroker stroker;
    stroker.setWidth(width > 0 ? width : 0.00000001);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::BevelJoin);
    stroker.setMiterLimit(2.0);
    m_hitArea.path = stroker.createStroke(path);
    m_hitArea.line = m_centreLine;
    m_hitArea.width = width;
    m_hitArea.valid = true;
    return m_hitArea.path;
}

QColor CanvasLinkNode::upIdeaColor() const
{
    if (!isLive() || !m_fromItem)
        return Qt::black;
    const CanvasIdeaNode* item = fromSideItem(false);
    return (item ? item : m_fromItem.data())->fillColor();
}

QPolygonF CanvasLinkNode::segmentBand(double a, double b, const QPointF& p1, const QPointF& p2,
                                      const QPointF& previous, const QPointF& next) const
{
    if (!isLive())
        return {};
    const double w = effectiveLineWidth();
    const Vec2D f1 = toFlat(p1);
    const Vec2D f2 = toFlat(p2);
    const QPointF q1(f1.x, f1.y);
    const QPointF q2(f2.x, f2.y);
    const Vec2D fp = toFlat(previous);
    const Vec2D fn = toFlat(next);
    const auto bisector = [w](const QPointF& at, const QPointF& before, const QPointF& after) {
        const Vec2D r = unit(before - at);
        const Vec2D s = unit(after - at);
        Vec2D gh(s.x - r.x, r.y - s.y);
        const double length = gh.length();
        if (length > 0.0 && std::isfinite(length))
            gh = Vec2D(gh.x * w / length, gh.y * w / length);
        else
            gh = Vec2D();
        return gh;
    };
    const Vec2D start = bisector(q1, QPointF(fp.x, fp.y), q2);
    const Vec2D end = bisector(q2, q1, QPointF(fn.x, fn.y));
    // The small shift along the line closes the joint between segments.
    const QPointF shift = w > 0.0 ? QPointF(-start.x / w, start.y / w) : QPointF();
    const QPointF across1(a * start.y, a * start.x);
    const QPointF across2(b * end.y, b * end.x);
    const auto view = [this](const QPointF& flat) { return toView(Vec2D(flat.x(), flat.y())); };
    return QPolygonF({ view(q1 - across1 + shift), view(q1 + across1 + shift), view(q2 + across2),
                       view(q2 - across2) });
}

QPainterPath CanvasLinkNode::bandPath(const QPolygonF& band) const
{
    QPolygonF body = band;
    if (const QPolygonF& clip = fromEndClip(); !clip.isEmpty())
        body = body.subtracted(clip);
    if (const QPolygonF& clip = toEndClip(); !clip.isEmpty())
        body = body.subtracted(clip);
    QPainterPath path;
    path.addPolygon(body);
    path.closeSubpath();
    if (!m_dashHoles.isEmpty())
        path = path.subtracted(m_dashHoles);
    return path;
}

const QPainterPath& CanvasLinkNode::segmentBandPath(qsizetype j) const
{
    const qsizetype n = m_centreLine.size();
    const double w = effectiveLineWidth();
    BandPaths& kept = m_bandPaths;
    if (kept.paths.size() != n || kept.width != w || kept.penStyle != m_penStyle) {
        kept.paths = QList<QPainterPath>(n);
        kept.made = QList<bool>(n, false);
        kept.width = w;
        kept.penStyle = m_penStyle;
    }
    if (!kept.made.at(j)) {
        const auto widthAt = [this](qsizetype k) { return k < m_vertexWidths.size() ? m_vertexWidths.at(k) : 1.0; };
        const QPointF before = m_centreLine.at(std::max<qsizetype>(j - 1, 0));
        const QPointF after = m_centreLine.at(std::min<qsizetype>(j + 2, n - 1));
        kept.paths[j] = bandPath(segmentBand(widthAt(j), widthAt(j + 1), m_centreLine.at(j), m_centreLine.at(j + 1),
                                             before, after));
        kept.made[j] = true;
    }
    return kept.paths.at(j);
}

void CanvasLinkNode::drawArrowHead(const QPointF& tip, const QPointF& from, int size, int style, QPainter* painter)
{
    if (!painter || tip == from)
        return;
    const Vec2D u = unit(tip - from);
    if (u.x == 0.0 && u.y == 0.0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(solidArrowPen(painter));
    const int half = size / 2;
    const QPointF base = tip - QPointF(size * u.x, size * u.y);
    const QPointF side(half * u.y, -half * u.x);
    const auto whole = [](const QPointF& p) { return QPointF(std::trunc(p.x()), std::trunc(p.y())); };
    fillArrow(painter, style, tip, whole(base + side), tip - QPointF(half * u.x, half * u.y), whole(base - side));
    painter->restore();
}

void CanvasLinkNode::drawArrow(const QPointF& tip, const QPointF& from, int size, int style, QPainter* painter) const
{
    if (!isLive() || !painter)
        return;
    const Vec2D t = toFlat(tip);
    const Vec2D f = toFlat(from);
    const Vec2D u = unit(QPointF(t.x - f.x, t.y - f.y));
    if (u.x == 0.0 && u.y == 0.0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(solidArrowPen(painter));
    const double half = double(size / 2);
    const Vec2D base(t.x - size * u.x, t.y - size * u.y);
    const Vec2D side(half * u.y, -half * u.x);
    fillArrow(painter, style, tip, toView(Vec2D(base.x + side.x, base.y + side.y)),
              toView(Vec2D(t.x - half * u.x, t.y - half * u.y)), toView(Vec2D(base.x - side.x, base.y - side.y)));
    painter->restore();
}

void CanvasLinkNode::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (PulseBackdrop::setsAside(this, painter, option, widget))
        return;
    if (!painter || !isLive() || !m_fromItem || !m_toItem || isCollapsed() || opacity() < 0.5)
        return;
    const Document::LinkNode* link = m_linkNode.data();
    // A repaint of a small area asks every link whose bounds touch it, and
    // long links have wide bounds: those whose drawing stays clear of the
    // exposed area are left at once. Only a flat view keeps distances as the
    // reach counts them; a tilted one draws everything asked for.
    const CanvasStateRoot* state = root();
    const bool culled = option && !option->exposedRect.isNull() && (!state || state->tilt() == 0.0);
    if (culled && !reachesInto(option->exposedRect)) {
        m_fromSubtreeLayout = link->fromIdeaSubtreeLayout();
        return;
    }
    const QRectF reachArea =
        culled ? option->exposedRect.adjusted(-m_reach, -m_reach, m_reach, m_reach) : QRectF();
    // Graduated links are drawn a segment at a time, each its own fill: a
    // segment whose drawing stays clear of what is shown is left out, which
    // changes no pixel there.
    const auto segmentShown = [&](const QPointF& a, const QPointF& b) {
        return !culled || LinkPath::segmentMeetsRect(a, b, reachArea);
    };
    const Document::IdeaNode* fromIdea = m_fromItem->ideaNode();
    const Document::IdeaNode* toIdea = m_toItem->ideaNode();
    Canvas* owner = canvas();
    const int layer = owner->currentLayer();
    if (!fromIdea || !toIdea || link->state() != Document::Node::Active || !link->isVisible(layer)
        || !fromIdea->isVisible(layer) || !toIdea->isVisible(layer))
        return;
    const bool reference = m_isReference || link->isReference();
    const bool firstChild = toIsFirstChild();
    const bool lastChild = toIsLastChild();
    if (!reference && Enums::isChainLayout(m_fromSubtreeLayout) && !firstChild && !lastChild)
        return;

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(painter->opacity() * (0.5 * selectionAnimationValue() + 0.5));
    QBrush brush;
    QColor startColour;
    QColor endColour;
    switch (m_lineColorAlgorithm) {
    case Enums::LinkLineColorGradient: {
        startColour = upIdeaColor();
        endColour = m_toItem->fillColor();
        QLinearGradient gradient(m_fromEnd, m_toEnd);
        gradient.setColorAt(0, startColour);
        gradient.setColorAt(1, endColour);
        brush = QBrush(gradient);
        break;
    }
    case Enums::LinkLineColorUpIdea:
        startColour = upIdeaColor();
        brush = QBrush(startColour);
        break;
    case Enums::LinkLineColorDownIdea:
        startColour = m_toItem->fillColor();
        brush = QBrush(startColour);
        break;
    default:
        startColour = lineColor();
        brush = QBrush(startColour);
        break;
    }
    const double w = effectiveLineWidth();
    QPen pen(brush, w, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setStyle(Qt::PenStyle(m_penStyle));
    const bool dotted = m_dottedReferenceLink && link->isReference();
    if (dotted)
        pen.setStyle(Qt::DotLine);
    m_fromSubtreeLayout = link->fromIdeaSubtreeLayout();
    painter->setPen(pen);
    painter->setBrush(brush);
    const ThinStroke thin(painter, w);
    const bool graduated = m_graduated && !reference;
    const auto scaledArrow = [&](double factor) { return graduated ? int(m_arrowSize * (w * factor * 0.125 + 1.0)) : m_arrowSize; };
    const auto widthAt = [this](qsizetype k) { return k < m_vertexWidths.size() ? m_vertexWidths.at(k) : 1.0; };
    const qsizetype n = m_centreLine.size();

    const bool middleChild = !reference && m_lineStyle != Enums::LineOrganic
        && Enums::isListOrChainLayout(m_fromSubtreeLayout) && !firstChild && !lastChild;
    if (middleChild) {
        if (n > 2) {
            QPointF p1 = m_centreLine.at(1);
            QPointF p2 = m_centreLine.at(2);
            CanvasIdeaNode* start = fromSideItem(false);
            if (!start)
                start = m_fromItem.data();
            const double m = m_vertexWidths.size() >= 3 ? m_vertexWidths.at(1) : 1.0;
            const double o = m_vertexWidths.size() >= 3 ? m_vertexWidths.at(2) : 1.0;
            QPointF t;
            if (start->outlineIntersection(p2, p1, t)) {
                if (pointsBackward(m_direction))
                    drawArrow(t, p2, m_arrowSize, m_arrowStyle, painter);
                if (!graduated)
                    p1 = t;
            } else if (pointsBackward(m_direction)) {
                drawArrow(p1, p2, scaledArrow(o), m_arrowStyle, painter);
            }
            if (m_toItem->outlineIntersection(p1, p2, t)) {
                if (pointsForward(m_direction)) {
                    const double whole = LinkPath::manhattan(p1, p2);
                    const double factor = whole > 0.0
                        ? (LinkPath::manhattan(t, p2) * m + LinkPath::manhattan(t, p1) * o) / whole
                        : m;
                    drawArrow(t, p1, scaledArrow(factor), m_arrowStyle, painter);
                }
                p2 = t;
            } else if (pointsForward(m_direction)) {
                drawArrow(p2, p1, scaledArrow(m), m_arrowStyle, painter);
            }
            if (graduated && segmentShown(p1, p2))
                painter->drawPath(bandPath(segmentBand(m, o, p1, p2, p1, p2)));
            else if (!bothInsideEnd(m_fromEndClip, m_fromOutline, p1, p2)
                     && !bothInsideEnd(m_toEndClip, m_toOutline, p1, p2))
                thin.draw(QRectF(p1, p2).normalized(), [&] { painter->drawLine(p1, p2); });
        }
    } else if (n >= 2) {
        if (graduated && !dotted) {
            pen.setStyle(Qt::SolidLine);
            painter->setPen(pen);
        }
        CanvasIdeaNode* start = fromSideItem(true);
        bool startFound = false;
        bool endFound = false;
        QPolygonF polyline;
        for (qsizetype j = 0; j + 1 < n; ++j) {
            QPointF p1 = m_centreLine.at(j);
            QPointF p2 = m_centreLine.at(j + 1);
            const double t = widthAt(j);
            const double u = widthAt(j + 1);
            const auto arrowSizeAt = [&](const QPointF& v) {
                const double whole = LinkPath::manhattan(p1, p2);
                const double factor =
                    whole > 0.0 ? (LinkPath::manhattan(v, p2) * t + LinkPath::manhattan(v, p1) * u) / whole : t;
                return scaledArrow(factor);
            };
            QPointF v;
            if (!startFound && start && start->outlineIntersection(p2, p1, v)) {
                startFound = true;
                if (pointsBackward(m_direction))
                    drawArrow(v, p2, arrowSizeAt(v), m_arrowStyle, painter);
                if (!graduated)
                    p1 = v;
            }
            if (!endFound && m_toItem->outlineIntersection(p1, p2, v)) {
                endFound = true;
                if (pointsForward(m_direction))
                    drawArrow(v, p1, arrowSizeAt(v), m_arrowStyle, painter);
                if (!graduated)
                    p2 = v;
            }
            if (graduated) {
                // The segment's own points: a graduated body keeps its ends.
                if (segmentShown(p1, p2))
                    painter->drawPath(segmentBandPath(j));
            } else if (!bothInsideEnd(m_fromEndClip, m_fromOutline, p1, p2)
                     && !bothInsideEnd(m_toEndClip, m_toOutline, p1, p2)) {
                if (polyline.isEmpty() || polyline.last() != p1)
                    polyline.append(p1);
                if (polyline.last() != p2)
                    polyline.append(p2);
            }
        }
        // A straight link is one line: the raster engine strokes lines on
        // its fast path, a polyline through the general stroker. It strokes
        // and rasterises the whole of a line however little of it is
        // exposed, so a long solid line that crosses a small repainted area
        // is stroked only where it may show (a dash pattern would start
        // anew at the cut).
        if (polyline.size() == 2) {
            QPointF from = polyline.at(0);
            QPointF to = polyline.at(1);
            if (!culled || painter->pen().style() != Qt::SolidLine || LinkPath::clipSegment(from, to, reachArea))
                thin.draw(QRectF(from, to).normalized(), [&] { painter->drawLine(from, to); });
        }
        else if (polyline.size() > 2)
            thin.draw(polyline.boundingRect(), [&] { painter->drawPolyline(polyline); });
        if (!startFound && pointsBackward(m_direction))
            drawArrow(m_centreLine.at(0), m_centreLine.at(1), m_arrowSize, m_arrowStyle, painter);
        if (!endFound && pointsForward(m_direction))
            drawArrow(m_centreLine.at(n - 1), m_centreLine.at(n - 2), m_arrowSize, m_arrowStyle, painter);
    }

    if (isSelected() && n >= 2) {
        QBrush selection;
        if (m_lineColorAlgorithm == Enums::LinkLineColorGradient) {
            QLinearGradient gradient(m_fromEnd, m_toEnd);
            gradient.setColorAt(0, UIUtil::contrastingColor(startColour));
            gradient.setColorAt(1, UIUtil::contrastingColor(endColour));
            selection = QBrush(gradient);
        } else {
            selection = QBrush(UIUtil::contrastingColor(startColour));
        }
        painter->setPen(QPen(selection, w, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        if (!graduated) {
            painter->drawPolyline(m_centreLine);
        } else {
            for (qsizetype j = 0; j + 1 < n; ++j) {
                if (!segmentShown(m_centreLine.at(j), m_centreLine.at(j + 1)))
                    continue;
                const QPolygonF band = segmentBand(widthAt(j), widthAt(j + 1), m_centreLine.at(j), m_centreLine.at(j + 1),
                                                   m_centreLine.at(std::max<qsizetype>(j - 1, 0)),
                                                   m_centreLine.at(std::min<qsizetype>(j + 2, n - 1)));
                if (band.size() == 4) {
                    painter->drawLine(band.at(0), band.at(3));
                    painter->drawLine(band.at(1), band.at(2));
                }
            }
        }
    }
}

} // namespace Orbel::MMView
