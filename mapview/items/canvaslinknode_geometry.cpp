// The link item's path: its ends, control points, centre line and outline.
#include "mapview/items/canvaslinknode.h"

#include "core/global/enums.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinktitle.h"
#include "mapview/items/linkpath.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

#include <QSet>
#include <QVarLengthArray>

#include <cmath>

namespace Orbel::MMView {

namespace Enums = Global::Enums;
using Enums::isCircularLayout;
using Enums::isListOrChainLayout;
using UIUtil::Vec2D;
using UIUtil::Vec2DList;

namespace {

// Angles here are in radians: arc sweeps, tangent angles and the turn of a single Vec2D. The one
// exception is the rotation of a whole Vec2DList in fitBendPoints, which is given degrees and is
// why DegreesPerRadian exists.
constexpr double HalfPi = 1.57079632675;
constexpr double TwoPi = 6.283185307;
constexpr double DegreesPerRadian = 57.29577951471995;
// How far a tree curve bends out of its from-idea.
constexpr double TreeCurveBend = 25.0;

Vec2D operator+(const Vec2D& a, const Vec2D& b)
{
    return { a.x + b.x, a.y + b.y };
}

Vec2D operator-(const Vec2D& a, const Vec2D& b)
{
    return { a.x - b.x, a.y - b.y };
}

Vec2D operator*(const Vec2D& a, double f)
{
    return { a.x * f, a.y * f };
}

double dot(const Vec2D& a, const Vec2D& b)
{
    return a.x * b.x + a.y * b.y;
}

bool finite(const Vec2D& a)
{
    return std::isfinite(a.x) && std::isfinite(a.y);
}

// The offset from an idea to the circle its parent's circular chain places
// it on, turned with the idea while a drag turns it.
Vec2D circleOffset(const Document::IdeaNode* idea, int layer)
{
    if (!idea)
        return {};
    Vec2D offset = idea->circleCentre(layer);
    offset.rotate(idea->pendingCircleCentreRotation());
    return offset;
}

} // namespace

// Takes a snapshot of what a built path depends on outside the link itself: where the two items
// stand and how the view is shifted, turned and tilted. updateGeometry stores one after building,
// and builtFromCurrentInputs compares a new one with it. A value the path starts to depend on must
// be added here, or a stale path will pass as current.
CanvasLinkNode::BuildInputs CanvasLinkNode::currentInputs() const
{
    BuildInputs inputs;
    if (m_fromItem)
        inputs.fromPos = m_fromItem->pos();
    if (m_toItem)
        inputs.toPos = m_toItem->pos();
    if (const CanvasStateRoot* state = root()) {
        inputs.offset = state->viewOffset();
        inputs.tilt = state->tilt();
        inputs.rotation = state->rotation();
        inputs.layer = state->currentLayer();
        // Without a turn or tilt the centre and the distance move nothing.
        if (inputs.tilt != 0.0 || inputs.rotation != 0.0) {
            inputs.centre = state->rotationCentre();
            inputs.distance = state->perspectiveDistance();
        }
    }
    return inputs;
}

// False until a build with both ends has finished, so a link that lost an item is not taken as
// built even though its stored inputs may still match.
bool CanvasLinkNode::builtFromCurrentInputs() const
{
    return m_built && hasEndItems() && currentInputs() == m_builtInputs;
}

// A waiting rebuild or restyle makes the path stale although no item has moved; updateGeometry
// clears both flags when it starts.
bool CanvasLinkNode::inputsUnchanged() const
{
    return !m_rebuildWaits && !m_restyleWaits && builtFromCurrentInputs();
}

bool CanvasLinkNode::isPathCurrent() const
{
    return inputsUnchanged();
}

namespace {

// Exactly the same point: NaN matches nothing.
bool samePoint(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

} // namespace

// Finds where the segment running towards an item meets its outline, and leaves crossing untouched
// when there is no hit. During a geometry pass the answer is remembered under the item, its
// position and both segment points, so asking the same question again in that pass costs no second
// outline test. Misses are remembered too.
bool CanvasLinkNode::endCrossing(const CanvasIdeaNode* item, const QPointF& from, const QPointF& to,
                                 QPointF& crossing) const
{
    if (!item)
        return false;
    EndCrossings* kept = m_passCrossings;
    const QPointF itemPos = item->pos();
    if (kept) {
        for (int i = 0; i < kept->count; ++i) {
            const EndCrossing& each = kept->ends[i];
            if (each.item == item && samePoint(each.itemPos, itemPos) && samePoint(each.from, from)
                && samePoint(each.to, to)) {
                if (each.found)
                    crossing = each.at;
                return each.found;
            }
        }
    }
    QPointF at;
    const bool found = item->outlineIntersection(from, to, at);
    if (found)
        crossing = at;
    // Two slots are enough for one question per end. Further questions are still answered, just
    // not kept, and outside a pass kept is null and nothing is stored.
    if (kept && kept->count < 2)
        kept->ends[kept->count++] = { item, itemPos, from, to, found, at };
    return found;
}

// Rebuilds the whole path in a fixed order: centres and ends from the item positions, then bend
// points if asked, then control points, and from those the centre line with its outline and
// bounds. Each stage reads members written by the one before, so the steps cannot be swapped. A
// link without both items is emptied instead.
void CanvasLinkNode::updateGeometry(bool recalculateBendPoints)
{
    if (!isLive())
        return;
    ++m_geometryBuilds;
    if (m_rebuildWaits || m_restyleWaits) {
        m_rebuildWaits = false;
        m_restyleWaits = false;
        m_lineStyle = m_linkNode->lineStyle();
    }
    // The crossings of this pass, for the body to take again; a pass called
    // within another has its own.
    EndCrossings crossings;
    EndCrossings* const outerCrossings = m_passCrossings;
    // The member now points at a local, so it must be put back before this function returns. There
    // is no return between here and the restoring line, and a new early exit would leave a
    // dangling pointer.
    m_passCrossings = &crossings;
    // While this bracket is open updateBounds computes bounds without filing them with the scene,
    // so the nested steps below do not each announce a change.
    beginGeometryChange();
    const Document::LinkNode* link = m_linkNode.data();
    if (hasEndItems()) {
        // Later children of a list or circular chain are drawn from a
        // sibling, not from the parent.
        CanvasIdeaNode* fromSide = m_fromItem.data();
        if (!m_isReference && (isListOrChainLayout(m_fromSubtreeLayout) || isCircularLayout(m_fromSubtreeLayout))
            && !toIsFirstChild())
            fromSide = fromSideItem(false);
        // Centre and end start out equal, and an end moves to the outline only if a finite
        // crossing is found. Both centres must be set before either crossing is sought, because
        // each search runs from the opposite centre.
        if (fromSide)
            m_fromCentre = m_fromEnd = fromSide->pos();
        m_toCentre = m_toEnd = m_toItem->pos();
        QPointF crossing;
        if (fromSide && endCrossing(fromSide, m_toCentre, m_fromCentre, crossing) && LinkPath::isFinite(crossing))
            m_fromEnd = crossing;
        if (endCrossing(m_toItem.data(), m_fromCentre, m_toCentre, crossing) && LinkPath::isFinite(crossing))
            m_toEnd = crossing;
        keepBelow(m_fromItem.data());
        keepBelow(m_toItem.data());
    } else {
        m_fromEnd = m_toEnd = QPointF();
    }

    if (recalculateBendPoints && hasEndItems() && !m_isReference && isListOrChainLayout(m_fromSubtreeLayout)) {
        if (toIsFirstChild() || toIsLastChild()) {
            if (m_centreLine.size() != 2)
                buildStraightPoints();
        } else if (Canvas* owner = canvas()) {
            const Document::IdeaNode* first = link->constFirstChildOfFromIdea();
            const Document::IdeaNode* last = link->lastChildOfFromIdea();
            const CanvasIdeaNode* firstItem = first ? owner->findCanvasIdea(first->id()) : nullptr;
            const CanvasIdeaNode* lastItem = last ? owner->findCanvasIdea(last->id()) : nullptr;
            // If either outer child has no item on the canvas, the bend points stay as they were.
            if (firstItem && lastItem) {
                // The route of a middle child from the first child, as the
                // items stand; the document keeps its own.
                Vec2DList route = Document::LinkNode::listRoutePoints(firstItem->flatPosition(),
                                                                      m_toItem->flatPosition(),
                                                                      lastItem->flatPosition());
                // An empty route becomes a straight one in unit form: it starts at the origin and
                // ends one unit along y, the form fitBendPoints stretches between the centres.
                // Three points rather than two matter, since the simple list layouts fit bend
                // points only when there are more than two.
                if (route.count() == 0) {
                    route.append(Vec2D(0.0, 0.0));
                    route.append(Vec2D(0.0, 0.5));
                    route.append(Vec2D(0.0, 1.0));
                }
                m_bendPoints = route;
            }
        }
    }
    m_fromSubtreeLayout = link->fromIdeaSubtreeLayout();
    if (hasEndItems()) {
        updateControlPoints();
        // The centre line brings the outline, the body and the holes.
        updateCentreLine();
    } else {
        // Without both ends nothing is drawn and nothing is hit.
        m_controlPoints.clear();
        m_centreLine.clear();
        m_centreLineBounds = QRectF();
        m_outline.clear();
        m_vertexWidths.clear();
        m_fromEndClip.clear();
        m_toEndClip.clear();
        m_dashHoles = QPainterPath();
        // With the centre line already empty this empties the bounds as well, so it has to come
        // after the clearing above.
        updateBounds();
    }
    m_passCrossings = outerCrossings;
    // Recorded after the build, so that a later move of an item or change of view shows up as a
    // difference.
    m_builtInputs = currentInputs();
    m_built = hasEndItems();
    updateTitleVisibility();
    endGeometryChange();
    if (Canvas* owner = canvas())
        owner->noteItemMoved(this);
}

// Picks the shape by priority: the arc that closes a circular chain, then a straight cross link,
// then the link's own bend points, and last the shape that goes with the layout. The built flag
// stops a later choice from overwriting an earlier one.
void CanvasLinkNode::updateControlPoints()
{
    if (!isLive())
        return;
    const Document::LinkNode* link = m_linkNode.data();
    const int layer = link->linkLayer();
    bool built = false;
    // The ends' ideas, looked up only where a case reads them.
    const Document::IdeaNode* from = m_isReference && m_useDefaultShape && hasEndItems() ? fromIdea() : nullptr;
    const Document::IdeaNode* to = from ? toIdea() : nullptr;
    if (from && to) {
        // A cross link between the first and the last child of a circular
        // chain closes the circle.
        const Document::IdeaNode* parent = from->constParentIdea(layer);
        if (parent && parent == to->constParentIdea(layer) && isCircularLayout(parent->subtreeLayout(layer))
            && ((from->isFirstChild(layer) && to->isLastChild(layer))
                || (from->isLastChild(layer) && to->isFirstChild(layer)))) {
            // For a cross link the argument has no effect, as buildArcPoints works out the
            // direction itself from the parent's layout.
            buildArcPoints(true);
            built = true;
        }
    }
    if (!built && (m_isReference || !m_useDefaultShape)) {
        if (m_isReference && m_useDefaultShape) {
            buildStraightPoints();
            built = true;
        } else if (hasEndItems()) {
            if (m_bendPoints.count() < 2) {
                // Too few points for a shape of its own: drawn straight, as
                // the default shape. The document keeps its flag; showing a
                // map writes nothing.
                buildStraightPoints();
                m_useDefaultShape = true;
            } else {
                fitBendPoints();
            }
            built = true;
        }
    }
    if (!built) {
        switch (m_fromSubtreeLayout) {
        case Enums::TopDown:
        case Enums::BottomUp:
        case Enums::Sandwich:
            buildTreeCurvePoints(true);
            break;
        case Enums::LeftToRight:
        case Enums::RightToLeft:
        case Enums::Sideways:
            buildTreeCurvePoints(false);
            break;
        case Enums::SimpleListLeft:
        case Enums::SimpleListRight:
        case Enums::SimpleListAlternating:
            // The outer children of a list are joined directly; only a middle child with a real
            // route bends.
            if (m_bendPoints.count() > 2 && !toIsFirstChild() && !toIsLastChild() && hasEndItems())
                fitBendPoints();
            else
                buildStraightPoints();
            break;
        case Enums::CircularChainClockwise:
            if (toIdea() && !toIsFirstChild())
                buildArcPoints(true);
            else
                buildStraightPoints();
            break;
        case Enums::CircularChainAntiClockwise:
            if (toIdea()) {
                if (toIsFirstChild())
                    buildStraightPoints();
                else
                    buildArcPoints(false);
            }
            break;
        default:
            buildStraightPoints();
            break;
        }
    }
    syncLinkPoints(false);
}

// Maps bend points from unit form to the present ends: scaled by the distance d, turned so that
// the y axis points from one centre to the other, then moved to the from centre. With centres (10,
// 20) and (40, 60), d is 50 and the unit point (0, 0.5) lands at (25, 40). The work is done in
// flat coordinates and projected at the end, so a tilt does not distort the shape. Coinciding
// centres collapse all points onto one.
void CanvasLinkNode::fitBendPoints()
{
    const Vec2D f = toFlat(m_fromCentre);
    const Vec2D t = toFlat(m_toCentre);
    const double d = (t - f).length();
    const double degrees = std::atan2(t.x - f.x, t.y - f.y) * DegreesPerRadian;
    // A copy, because the unit form has to survive for the next fit.
    Vec2DList points = m_bendPoints;
    points.scale(d, d);
    points.rotate(-degrees);
    points.translate(f);
    m_controlPoints.clear();
    for (const Vec2D& point : points) {
        const QPointF shown = toView(point);
        m_controlPoints.append(Vec2D(shown.x(), shown.y()));
    }
}

// The line runs from centre to centre, not between the outline crossings; painting cuts it at the
// ideas. It also fills the centre line and its bounds, which updateCentreLine then writes again in
// place.
void CanvasLinkNode::buildStraightPoints()
{
    const QPolygonF line({ m_fromCentre, m_toCentre });
    if (m_controlPoints.count() == 0) {
        // A new link's points in one block; a link built before keeps the
        // room its list has.
        m_controlPoints = Vec2DList(line);
    } else {
        m_controlPoints.clear();
        m_controlPoints.append(Vec2D(m_fromCentre.x(), m_fromCentre.y()));
        m_controlPoints.append(Vec2D(m_toCentre.x(), m_toCentre.y()));
    }
    m_centreLine = line;
    m_centreLineBounds = line.boundingRect();
}

// Gives the angle, in radians, by which the tree curve's tangent is turned. It climbs to the
// nearest ancestor whose layout differs from its parent's and takes the direction v in which that
// ancestor hangs. Examples: v = (0, -1) gives 0, and v = (1, 0) gives a quarter turn. Reaching the
// top of the tree without such a change gives 0.
double CanvasLinkNode::treeCurveAngle() const
{
    const Document::LinkNode* link = m_linkNode.data();
    Canvas* owner = canvas();
    const Document::IdeaNode* x = link ? link->constFromIdea() : nullptr;
    if (!x || !owner)
        return 0.0;
    const int layer = link->linkLayer();
    // A subtree with its parent's layout continues the parent's curve.
    QSet<const Document::IdeaNode*> visited;
    const Document::IdeaNode* g = nullptr;
    const Document::LinkNode* up = nullptr;
    while (true) {
        g = x->constParentIdea(layer);
        up = x->constUpLink(layer);
        // The visited set ends the climb if the parent chain loops back on itself, which would
        // otherwise never finish.
        if (!g || !up || x->isCentral(layer) || visited.contains(x))
            return 0.0;
        visited.insert(x);
        if (x->subtreeLayout(layer) != g->subtreeLayout(layer))
            break;
        x = g;
    }
    // This direction stands unless both ideas have items on the canvas and the parent's layout is
    // one of the kinds handled below.
    Vec2D v = x->directionFromParent(layer, true);
    const CanvasIdeaNode* gItem = owner->findCanvasIdea(g->id());
    const CanvasIdeaNode* xItem = owner->findCanvasIdea(x->id());
    if (gItem && xItem) {
        const int gLayout = g->subtreeLayout(layer);
        const auto flatOf = [owner](const Document::IdeaNode* idea, bool* found) {
            const CanvasIdeaNode* item = idea ? owner->findCanvasIdea(idea->id()) : nullptr;
            if (found)
                *found = item != nullptr;
            return item ? item->flatPosition() : Vec2D();
        };
        if (isCircularLayout(gLayout)) {
            Vec2D centre;
            if (const Document::IdeaNode* first = up->constFirstChildOfFromIdea()) {
                bool found = false;
                const Vec2D at = flatOf(first, &found);
                centre = found ? circleOffset(first, layer) + at : Vec2D();
            } else {
                centre = x->position(layer) + circleOffset(x, layer);
            }
            // On a circle the direction points from the idea to the centre, so the curve's tangent
            // follows the radius.
            v = centre - xItem->flatPosition();
        } else if (gLayout != Enums::Star && isListOrChainLayout(gLayout)) {
            const Document::LinkNode* firstLink = g->firstDownLink(layer);
            const Document::LinkNode* lastLink = g->lastDownLink(layer);
            bool firstFound = false;
            bool lastFound = false;
            const Vec2D first = flatOf(firstLink ? firstLink->constToIdea() : nullptr, &firstFound);
            const Vec2D last = flatOf(lastLink ? lastLink->constToIdea() : nullptr, &lastFound);
            if (firstFound && lastFound) {
                const Vec2D d = first - last;
                bool left = gLayout == Enums::SimpleListLeft || gLayout == Enums::ChainLeft;
                // In alternating layouts the side follows the priority: odd goes left, even goes
                // right.
                if (gLayout == Enums::SimpleListAlternating || gLayout == Enums::ChainAlternating)
                    left = !(layer >= 0 && !x->isCentral(layer) && (x->priority(layer) & 1) == 0);
                // A list's direction is perpendicular to the line through its first and last
                // child. With the first at (0, 0) and the last at (0, 100), d is (0, -100), which
                // gives (-1, 0) for a left list and (1, 0) for a right one. A single child gives a
                // zero vector, which the check at the end replaces.
                v = left ? Vec2D(d.y, -d.x) : Vec2D(-d.y, d.x);
                if (v.length() > 0.0)
                    v.normalize();
            }
        } else if (gLayout == Enums::Star) {
            v = gItem->flatPosition() - xItem->flatPosition();
        }
    }
    // A zero or non-finite direction has no usable angle, so it falls back to the one that yields
    // 0.
    if (!finite(v) || v.length() == 0.0)
        v = Vec2D(0.0, -1.0);
    return -std::atan2(-v.x, -v.y);
}

// Builds four control points: both centres, and two inner points that make the bend. The link
// leaves the from-idea along the tangent, crosses over, and enters the to-idea along the tangent
// again. Without the tangent turned, a zero angle means horizontal; vertical layouts add a quarter
// turn.
void CanvasLinkNode::buildTreeCurvePoints(bool vertical)
{
    if (!hasEndItems() || !fromIdea())
        return;
    const Vec2D f = toFlat(m_fromCentre);
    const Vec2D t = toFlat(m_toCentre);
    m_tangentAngle = treeCurveAngle();
    const double turned = m_tangentAngle + (vertical ? HalfPi : 0.0);
    const Vec2D tangent(std::cos(turned), std::sin(turned));
    // The sum of all four sides is longer than either idea is wide or high, so a segment of this
    // length from a centre gets out of the idea's rectangle.
    const double reach = double(m_toItem->itemWidth() + m_fromItem->itemHeight() + m_fromItem->itemWidth()
                                + m_toItem->itemHeight());
    Vec2D e = tangent * reach;
    // Makes e point from the to-idea back towards the from-idea, so that each idea is left on the
    // side facing the other.
    if (dot(e, f - t) < 0.0)
        e = e * -1.0;
    // Where the tangents through both centres leave the ideas.
    QPointF crossing;
    Vec2D n = t;
    if (m_toItem->outlineIntersection(toView(t), toView(t + e), crossing) && LinkPath::isFinite(crossing))
        n = toFlat(crossing);
    Vec2D q = f;
    if (m_fromItem->outlineIntersection(toView(f), toView(f - e), crossing) && LinkPath::isFinite(crossing))
        q = toFlat(crossing);
    Vec2D h = (n - q) * 0.5;
    const double along = dot(h, tangent);
    // Limits how far the bend lies from the from-idea. With a vertical tangent, q = (0, 0) and n =
    // (60, 200), half the way is (30, 100), which is cut to (7.5, 25); the inner points become (0,
    // 25) and (60, 25). With n = (60, 40) nothing is cut and the bend sits halfway, at 20.
    if (std::abs(along) > TreeCurveBend)
        h = h * (TreeCurveBend / std::abs(along));
    const Vec2D inner1 = q + tangent * dot(h, tangent);
    const Vec2D inner2 = n + tangent * dot(q + h - n, tangent);
    m_controlPoints.clear();
    for (const Vec2D& point : { f, inner1, inner2, t }) {
        const QPointF shown = toView(point);
        m_controlPoints.append(Vec2D(shown.x(), shown.y()));
    }
}

// Lays twenty points along a circle's arc from one centre to the other. When an idea it needs is
// missing it returns early and the earlier control points remain. Child links take the circle from
// the first child; cross links take it from the first sibling.
void CanvasLinkNode::buildArcPoints(bool clockwise)
{
    Canvas* owner = canvas();
    const Document::LinkNode* link = m_linkNode.data();
    const Document::IdeaNode* from = fromIdea();
    if (!hasEndItems() || !owner || !link || !from)
        return;
    const int layer = link->linkLayer();
    const auto centreFor = [&](const Document::IdeaNode* child) {
        Vec2D centre = circleOffset(child, layer);
        if (const CanvasIdeaNode* item = owner->findCanvasIdea(child->id()))
            centre = centre + item->flatPosition();
        return centre;
    };
    Vec2D c;
    if (!m_isReference) {
        const Document::IdeaNode* first = link->constFirstChildOfFromIdea();
        if (!first)
            return;
        c = centreFor(first);
    } else {
        const Document::LinkNode* up = from->constUpLink(layer);
        const Document::IdeaNode* sibling = up ? up->constFirstChildOfFromIdea() : nullptr;
        if (!sibling)
            return;
        c = centreFor(sibling);
        const Document::IdeaNode* parent = sibling->constParentIdea(layer);
        // The closing link spans the gap between last and first child, so from the first child it
        // runs against the chain's direction and from the last child with it. In a clockwise
        // chain, starting at the first child gives anticlockwise.
        clockwise = parent ? (from == sibling) == (parent->subtreeLayout(layer) == Enums::CircularChainAntiClockwise)
                           : from != sibling;
    }
    const Vec2D f = toFlat(m_fromCentre);
    const Vec2D t = toFlat(m_toCentre);
    const Vec2D a = f - c;
    const Vec2D b = t - c;
    const double r0 = a.length();
    const double r1 = b.length();
    double sweep = clockwise ? a.angleFrom(b) : -b.angleFrom(a);
    // A sweep beyond 4 radians is taken the other way round: 5.5 becomes about -0.78. Smaller
    // sweeps keep their direction even when they exceed half a circle.
    if (sweep > 4.0)
        sweep -= TwoPi;
    if (sweep < -4.0)
        sweep += TwoPi;
    m_controlPoints.clear();
    for (int k = 0; k < 19; ++k) {
        Vec2D p = a;
        p.rotate(double(k) * sweep / 19.0);
        // The radius slides evenly from r0 to r1, so ideas at unequal distances are joined without
        // a step: with 100 and 119, point 9 lies at 109. The test avoids dividing by a zero r0.
        if (r0 != 0.0 && r1 != 0.0)
            p = p * ((double(19 - k) * r0 + double(k) * r1) / 19.0 / r0);
        const QPointF shown = toView(c + p);
        m_controlPoints.append(Vec2D(shown.x(), shown.y()));
    }
    // The last point is the to centre itself rather than a computed one, so the arc ends exactly
    // there.
    const QPointF end = toView(t);
    m_controlPoints.append(Vec2D(end.x(), end.y()));
}

// Turns control points into the drawn line and refreshes all that hangs on it. Spline and organic
// styles are curved when there are at least three points; otherwise the control points are used
// directly. A single non-finite point empties the line, so nothing is drawn from bad coordinates.
void CanvasLinkNode::updateCentreLine()
{
    if (!isLive())
        return;
    beginGeometryChange();
    bool usable = true;
    for (const Vec2D& point : m_controlPoints)
        usable = usable && finite(point);
    const qsizetype count = usable ? m_controlPoints.count() : 0;
    const bool curved = (m_lineStyle == Enums::LineSpline || m_lineStyle == Enums::LineOrganic) && count >= 3;
    if (curved) {
        QVarLengthArray<QPointF, 32> controls;
        controls.reserve(count);
        for (const Vec2D& point : m_controlPoints)
            controls.append(QPointF(point.x, point.y));
        LinkPath::curveLine(controls.constData(), count, m_lineStyle == Enums::LineOrganic, m_centreLine,
                            &m_centreLineBounds);
    } else {
        // The control points themselves, written over the line there was:
        // a line nobody else holds keeps its room (a straight link's, made
        // with its points, has it already).
        m_centreLine.resize(count);
        QPointF* out = m_centreLine.data();
        for (const Vec2D& point : m_controlPoints) {
            if (!usable)
                break;
            *out++ = QPointF(point.x, point.y);
        }
        m_centreLineBounds = m_centreLine.boundingRect();
    }
    if (m_titleItem)
        m_titleItem->setCentreLine(m_centreLine);
    // The body sets the bounds last, from the outline and the widths.
    buildOutline();
    updateDashHoles();
    updateWidthsAndEnds();
    placeTitle();
    endGeometryChange();
}

// Enough when the line itself has not changed, as with selection, which alters the outline. The
// bounds follow because they include the outline.
void CanvasLinkNode::updateOutline()
{
    if (!isLive())
        return;
    buildOutline();
    updateBounds();
}

// Makes either a rectangular frame, for a selected link that is not drawn as a graduated band, or
// a closed band lying one line width to each side of the centre line. It does not touch the
// bounds; callers update them afterwards.
void CanvasLinkNode::buildOutline()
{
    // Emptied in place: a link drawn before keeps the room of its outline.
    if (!m_outline.isEmpty())
        m_outline.resize(0);
    const qsizetype n = m_centreLine.size();
    if (n == 0)
        return;
    if (isSelected() && (!m_graduated || m_isReference)) {
        // The frame about the line and its handles.
        QRectF area = m_centreLineBounds;
        // Whole numbers keep the handle squares on the pixel grid: a size of 7 gives a half of 3,
        // so the square runs from 3 before the point to 4 after it.
        const int half = int((m_handleSize + 0.5) * 0.5);
        const int side = int(m_handleSize);
        for (const Vec2D& point : std::as_const(m_controlPoints))
            area |= QRectF(int(point.x - half), int(point.y - half), side, side);
        area.setWidth(area.width() + 2);
        area.setHeight(area.height() + 2);
        m_outline << area.topLeft() << area.topRight() << area.bottomRight() << area.bottomLeft();
        return;
    }
    const double w = effectiveLineWidth();
    // The direction at a point: from its neighbour before to the one after.
    const auto direction = [this, n](qsizetype j) {
        const QPointF previous = m_centreLine.at(std::max<qsizetype>(j - 1, 0));
        const QPointF next = m_centreLine.at(std::min<qsizetype>(j + 1, n - 1));
        return next - previous;
    };
    // A point whose neighbours coincide has no side to offset to. The
    // lengths are kept for the offsets.
    QVarLengthArray<double, 16> lengths(n);
    qsizetype sided = 0;
    for (qsizetype j = 0; j < n; ++j) {
        const QPointF d = direction(j);
        lengths[j] = std::hypot(d.x(), d.y());
        if (lengths[j] > 0.0)
            ++sided;
    }
    // Written in place: one side forwards, then the other backwards.
    m_outline.resize(2 * sided);
    QPointF* const start = m_outline.data();
    QPointF* near = start;
    QPointF* far = start + 2 * sided;
    for (qsizetype j = 0; j < n; ++j) {
        const double length = lengths[j];
        if (!(length > 0.0))
            continue;
        const QPointF d = direction(j);
        // The direction turned by a right angle and brought to length w. For a line along x with w
        // = 2 this is (0, 2), so the sides lie 2 above and 2 below.
        const Vec2D offset(w * -d.y() / length, w * d.x() / length);
        const Vec2D q = toFlat(m_centreLine.at(j));
        *near++ = toView(q - offset);
        *--far = toView(q + offset);
    }
}

} // namespace Orbel::MMView
