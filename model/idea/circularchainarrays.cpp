#include "model/idea/circularchainarrays.h"

#include "core/global/enums.h"
#include "core/uiutil/radiallayoutnode.h"
#include "core/uiutil/treeplacement.h"
#include "core/util/exception.h"
#include "model/idea/ideanode.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"
#include "model/modellog.h"

#include <QHash>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace Orbel::Document {

namespace {

using UIUtil::RadialLayoutNode;
using UIUtil::Vec2D;

constexpr double Pi = 3.1415926535;
constexpr double TwoPi = 6.283185307;

bool arraysEnabled = true;
quint64 arraysRuns = 0;

} // namespace

bool CircularChainArrays::enabled()
{
    return arraysEnabled;
}

void CircularChainArrays::setEnabled(bool enabled)
{
    arraysEnabled = enabled;
}

quint64 CircularChainArrays::runs()
{
    return arraysRuns;
}

CircularChainArrays::~CircularChainArrays() = default;

CircularChainArrays::CircularChainArrays(IdeaNode* root, int layer, bool skipCollapsed)
    : m_layer(layer)
    , m_skipCollapsed(skipCollapsed)
{
    using Global::Enums::isCircularLayout;
    const std::optional<ArrangedSlice> slice = arrangedSlice(root, layer);
    // Only the outermost arrangement's own idea starts its walk.
    if (!slice || slice->begin != 0 || slice->walk->isEmpty() || slice->walk->constFirst() != root)
        return;
    const qsizetype count = slice->end;
    m_ideas.assign(slice->walk->cbegin(), slice->walk->cbegin() + count);
    QHash<const IdeaNode*, qsizetype> indexOf;
    indexOf.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        indexOf.insert(m_ideas[std::size_t(i)], i);
    m_info.resize(std::size_t(count));
    m_places.resize(std::size_t(count));
    std::vector<qsizetype> sizes(std::size_t(count), 1);
    for (qsizetype i = count - 1; i > 0; --i) {
        const qsizetype parent = (*slice->parentAt)[std::size_t(i)];
        if (parent < 0 || parent >= i)
            return;
        sizes[std::size_t(parent)] += sizes[std::size_t(i)];
    }
    qsizetype listed = 0;
    for (qsizetype i = 0; i < count; ++i) {
        IdeaNode* idea = m_ideas[std::size_t(i)];
        Idea& info = m_info[std::size_t(i)];
        info.parent = i > 0 ? (*slice->parentAt)[std::size_t(i)] : -1;
        info.end = i + sizes[std::size_t(i)];
        info.level = (*slice->levels)[std::size_t(i)];
        info.layout = (*slice->layouts)[std::size_t(i)];
        if (!isCircularLayout(info.layout) || (*slice->linesUp)[std::size_t(i)])
            return;
        info.collapsed = idea->isCollapsed(layer);
        info.pendingRotation = idea->pendingCircleCentreRotation();
        const IdeaLayerPosition* stored = idea->storedPlace(layer);
        const Vec2D* centre = idea->circleCentrePlace(layer);
        if (!stored || !centre)
            return;
        Place& place = m_places[std::size_t(i)];
        place.x = idea->layoutPosition().x;
        place.y = idea->layoutPosition().y;
        place.centreX = centre->x;
        place.centreY = centre->y;
        place.storedX = stored->x;
        place.storedY = stored->y;
        info.size = slice->shapeSize(i);
        if (const LinkNode* first = idea->firstDownLink(layer)) {
            if (const IdeaNode* firstChild = first->constToIdea()) {
                const auto found = indexOf.constFind(firstChild);
                if (found == indexOf.constEnd())
                    return;
                info.firstChild = *found;
            }
        }
        // Every child an idea of the walk below this one, listed once.
        info.childBegin = qsizetype(m_childList.size());
        for (IdeaNode* child : childIdeasOf(idea, layer)) {
            const auto found = child ? indexOf.constFind(child) : indexOf.constEnd();
            if (found == indexOf.constEnd() || *found == 0 || (*slice->parentAt)[std::size_t(*found)] != i)
                return;
            m_childList.push_back(*found);
            ++listed;
        }
        info.childEnd = qsizetype(m_childList.size());
        if (i == 0)
            continue;
        // The up-link joins the idea to its parent in the walk, carries no
        // title and comes from a circular chain.
        const IdeaNode* parent = m_ideas[std::size_t(info.parent)];
        const LinkNode* up = idea->upLink(layer);
        if (idea->isCentral(layer) || !up || up != treeUpLink(idea, layer) || up->constFromIdea() != parent
            || !isCircularLayout(up->fromIdeaSubtreeLayout()) || (*slice->titledUpLinks)[std::size_t(i)]
            || up->neighbourCount(layer) != 2)
            return;
        const DrawableNode* end0 = up->neighbourAt(layer, 0);
        const DrawableNode* end1 = up->neighbourAt(layer, 1);
        if (end0 == parent && end1 == idea)
            info.parentFirstOnLink = true;
        else if (end0 == idea && end1 == parent)
            info.parentFirstOnLink = false;
        else
            return;
    }
    m_holds = listed == count - 1;
}

Vec2D CircularChainArrays::storedAt(qsizetype i) const
{
    const Place& place = m_places[std::size_t(i)];
    return Vec2D(double(place.storedX), double(place.storedY));
}

// LinkNode::targetPoint of the up-link of the idea linkOf towards the idea
// end, both ideas of the walk and the link's other idea a circular chain.
Vec2D CircularChainArrays::targetPoint(qsizetype linkOf, qsizetype end) const
{
    const Idea& info = m_info[std::size_t(linkOf)];
    const qsizetype first = info.parentFirstOnLink ? info.parent : linkOf;
    const qsizetype second = info.parentFirstOnLink ? linkOf : info.parent;
    const qsizetype opposite = first == end ? second : first;
    Vec2D target = storedAt(opposite);
    const Place& endPlace = m_places[std::size_t(end)];
    Vec2D centre(endPlace.centreX, endPlace.centreY);
    if (centre.x == 0.0 && centre.y == 0.0) {
        // The middle of the circle the children stand on.
        const Idea& oppositeInfo = m_info[std::size_t(opposite)];
        Vec2D sum;
        int count = 0;
        for (qsizetype k = oppositeInfo.childBegin; k < oppositeInfo.childEnd; ++k) {
            const Vec2D at = storedAt(m_childList[std::size_t(k)]);
            sum = Vec2D(sum.x + at.x, sum.y + at.y);
            ++count;
        }
        target = count > 0 ? Vec2D(sum.x / count, sum.y / count) : Vec2D();
    } else {
        centre.rotate(m_info[std::size_t(end)].pendingRotation);
        const Vec2D at = storedAt(end);
        target = Vec2D(at.x + centre.x, at.y + centre.y);
    }
    return target;
}

// IdeaNode::directionFromParent of an idea below a circular chain.
Vec2D CircularChainArrays::direction(qsizetype i) const
{
    const Idea& info = m_info[std::size_t(i)];
    const qsizetype firstChild = m_info[std::size_t(info.parent)].firstChild;
    const Vec2D target = targetPoint(i, firstChild >= 0 ? firstChild : i);
    const Vec2D at = storedAt(i);
    Vec2D towards(target.x - at.x, target.y - at.y);
    towards.normalize();
    return towards;
}

// setStoredCircleCentre: an equal centre stays as it is (0 and -0 included).
void CircularChainArrays::setCentre(qsizetype i, double x, double y)
{
    Place& place = m_places[std::size_t(i)];
    if (x != place.centreX || y != place.centreY) {
        place.centreX = x;
        place.centreY = y;
    }
}

qsizetype CircularChainArrays::childIndex(qsizetype parent, const IdeaNode* child) const
{
    const Idea& info = m_info[std::size_t(parent)];
    for (qsizetype k = info.childBegin; k < info.childEnd; ++k) {
        const qsizetype at = m_childList[std::size_t(k)];
        if (m_ideas[std::size_t(at)] == child)
            return at;
    }
    return -1;
}

bool CircularChainArrays::arrange(int layout, double angle)
{
    if (!m_holds)
        return false;
    try {
        if (!arrangeChain(0, layout, angle, 1))
            return false;
        ++arraysRuns;
        return true;
    } catch (const Util::Exception&) {
        // The arrangements nested through the ideas report it.
        return false;
    }
}

void CircularChainArrays::reportRefusals() const
{
    for (const qsizetype r : m_refused) {
        qCWarning(lcModel, "autoArrange: layouts nested too deeply below %s; the subtree keeps its place",
                  qPrintable(m_ideas[std::size_t(r)]->id().toString()));
    }
}

// IdeaNode::autoArrange of an idea below the outermost arrangement, nesting
// arrangements deep: its circular chain, then its places stored.
bool CircularChainArrays::arrangeNested(qsizetype r, double angle, int nesting)
{
    if (nesting >= MaxNestedArrangements) {
        m_refused.push_back(r);
        return true;
    }
    const Idea& info = m_info[std::size_t(r)];
    if (info.end - r == 1) {
        // A circular chain without children places nothing.
        m_places[std::size_t(r)].x = 0.0;
        m_places[std::size_t(r)].y = 0.0;
        return true;
    }
    if (!arrangeChain(r, info.layout, angle, nesting + 1))
        return false;
    for (qsizetype i = r; i < info.end; ++i) {
        Place& place = m_places[std::size_t(i)];
        const double targetX = place.x;
        const double targetY = place.y;
        place.x = 0.0;
        place.y = 0.0;
        const double storedX = double(place.storedX);
        const double storedY = double(place.storedY);
        if (!std::isfinite(targetX) || !std::isfinite(targetY) || (storedX == targetX && storedY == targetY))
            continue;
        place.stored = true;
        place.storedX = float(targetX);
        place.storedY = float(targetY);
    }
    return true;
}

// IdeaNode::arrangeCircularChain with buildCircleTree.
bool CircularChainArrays::arrangeChain(qsizetype r, int layout, double angle, int nesting)
{
    IdeaNode* idea = m_ideas[std::size_t(r)];
    const Idea& info = m_info[std::size_t(r)];
    // The outermost idea's direction reads its parent, outside the walk,
    // before anything has moved.
    const LayoutExtents extents =
        r == 0 ? ideaLayoutExtents(idea, m_layer, false) : extentsAlong(info.size, direction(r));
    const std::unique_ptr<RadialLayoutNode> root(
        new RadialLayoutNode(idea->id(), idea, 0, 0, extents.across, extents.along));
    std::vector<qsizetype> nodeIdeas;
    std::optional<Vec2D> ringMiddle;
    for (IdeaNode* childIdea : layoutChildren(idea, m_layer, m_skipCollapsed)) {
        const qsizetype c = childIndex(r, childIdea);
        if (c < 0)
            return false;
        const Place& place = m_places[std::size_t(c)];
        if (place.centreX == 0.0 && place.centreY == 0.0) {
            if (!ringMiddle)
                ringMiddle = targetPoint(c, c);
            const Vec2D target = *ringMiddle;
            const Vec2D at = storedAt(c);
            const Vec2D towards(target.x - at.x, target.y - at.y);
            if (isFiniteVector(towards))
                setCentre(c, towards.x, towards.y);
        }
        if (!addBoxNode(c, root.get(), angle, nesting))
            return false;
        nodeIdeas.push_back(c);
    }
    if (root->children.size() != nodeIdeas.size())
        return false;
    const LayoutGaps gaps = layoutGaps(idea, m_layer, LayoutGaps{ 50.0, 100.0 });
    const double levelGap = gaps.level;
    UIUtil::layoutRadialTree(root.get(), gaps.sibling, levelGap, TwoPi);

    Vec2D origin = storedAt(r);
    const int childLevel = info.level + 1;
    QPolygonF ring;
    qsizetype firstChild = -1;
    for (qsizetype i = r; i < info.end; ++i) {
        if (m_info[std::size_t(i)].level != childLevel)
            continue;
        if (firstChild < 0)
            firstChild = i;
        const Vec2D at = storedAt(i);
        ring << QPointF(at.x, at.y);
    }
    bool inside = ring.containsPoint(QPointF(origin.x, origin.y), Qt::WindingFill);
    if (firstChild >= 0 && !inside) {
        // Standing on the ring's own centre counts as inside too.
        inside = origin.distanceTo(targetPoint(firstChild, firstChild)) < levelGap;
    }
    if (!inside)
        origin.y += info.size.height() / 2 + levelGap;
    applyChain(r, root.get(), nodeIdeas, layout, origin, inside);
    return true;
}

// IdeaNode::addRadialBoxNode with arrangeLayoutBox for a child that is a
// circular chain.
bool CircularChainArrays::addBoxNode(qsizetype c, RadialLayoutNode* parentNode, double angle, int nesting)
{
    const Vec2D d = direction(c);
    const double t = std::atan2(d.x, -d.y);
    if (!arrangeNested(c, -t, nesting))
        return false;
    const Idea& info = m_info[std::size_t(c)];
    const Vec2D pivot = storedAt(c);
    QRectF box = centredRect(pivot.x, pivot.y, info.size);
    if (!isFiniteRect(box))
        box = QRectF();
    const FixedTurn positionTurn(t);
    const double centreAngle = t + angle;
    const FixedTurn centreTurn(centreAngle);
    const bool turnsCentres = centreAngle != 0.0;
    const double pivotX = pivot.x;
    const double pivotY = pivot.y;
    for (qsizetype i = c; i < info.end; ++i) {
        Place& place = m_places[std::size_t(i)];
        double x = double(place.storedX);
        double y = double(place.storedY);
        const double storedX = x;
        const double storedY = y;
        const bool turns = i > c;
        if (turns)
            positionTurn.turnAbout(x, y, pivotX, pivotY);
        if (std::isfinite(x) && std::isfinite(y)) {
            place.x = x;
            place.y = y;
        }
        if (turnsCentres && turns) {
            double centreX = place.centreX;
            double centreY = place.centreY;
            centreTurn.turn(centreX, centreY);
            if (std::isfinite(centreX) && std::isfinite(centreY)
                && (centreX != place.centreX || centreY != place.centreY)) {
                place.centreX = centreX;
                place.centreY = centreY;
            }
        }
        const Idea& member = m_info[std::size_t(i)];
        if (m_skipCollapsed && member.collapsed)
            continue;
        const QRectF rect = centredRect(storedX, storedY, member.size);
        if (isFiniteRect(rect))
            uniteInto(box, rect);
    }
    const Place& childPlace = m_places[std::size_t(c)];
    Vec2D offset(box.center().x() - childPlace.x, box.center().y() - childPlace.y);
    if (!isFiniteVector(offset))
        offset = Vec2D();
    // The box measured in the frame of the ring.
    const double a = angle - t;
    const double w = box.width();
    const double h = box.height();
    const double depth = std::abs(h * std::cos(a)) + std::abs(w * std::sin(a));
    const double breadth = std::abs(h * std::sin(a)) + std::abs(w * std::cos(a));
    IdeaNode* child = m_ideas[std::size_t(c)];
    UIUtil::addChild(parentNode, child->id(), child, 0, 0, breadth, depth, offset);
    return true;
}

// IdeaNode::moveLayoutPosition with the subtree, below a circular chain.
void CircularChainArrays::moveWithSubtree(qsizetype c, const Vec2D& target, const Vec2D& pivot)
{
    if (!isFiniteVector(target))
        return;
    Place& place = m_places[std::size_t(c)];
    if (target.x == place.x && target.y == place.y)
        return;
    // The subtree swings about the circle's centre with its root and moves
    // out as far as the root.
    Vec2D before(place.x - pivot.x, place.y - pivot.y);
    const Vec2D after(target.x - pivot.x, target.y - pivot.y);
    const double turn = before.angleFrom(after);
    before.rotate(turn);
    const Vec2D shift(after.x - before.x, after.y - before.y);
    place.x = target.x;
    place.y = target.y;
    if (!isFiniteVector(shift) || !std::isfinite(turn) || (turn == 0.0 && shift.x == 0.0 && shift.y == 0.0))
        return;
    const FixedTurn fixedTurn(turn);
    const double shiftX = shift.x;
    const double shiftY = shift.y;
    const double pivotX = pivot.x;
    const double pivotY = pivot.y;
    const Idea& info = m_info[std::size_t(c)];
    for (qsizetype k = info.childBegin; k < info.childEnd; ++k) {
        const qsizetype below = m_childList[std::size_t(k)];
        const qsizetype end = m_info[std::size_t(below)].end;
        for (qsizetype i = below; i < end; ++i) {
            Place& moved = m_places[std::size_t(i)];
            double x = moved.x;
            double y = moved.y;
            fixedTurn.turnAbout(x, y, pivotX, pivotY);
            x += shiftX;
            y += shiftY;
            if (std::isfinite(x) && std::isfinite(y)) {
                moved.x = x;
                moved.y = y;
            }
        }
    }
}

// IdeaNode::applyCircularChain.
void CircularChainArrays::applyChain(qsizetype r, RadialLayoutNode* root, const std::vector<qsizetype>& nodeIdeas,
                                     int layout, const Vec2D& origin, bool inside)
{
    Q_UNUSED(r);
    if (!Global::Enums::isCircularLayout(layout))
        return;
    const bool anticlockwise = layout == Global::Enums::CircularChainAntiClockwise;
    const bool single = root->children.size() == 1;
    auto angleOf = [&](const RadialLayoutNode* node) {
        const double a = single ? Pi : node->angle;
        return anticlockwise ? TwoPi - a : a;
    };
    // Where each child idea stands from the centre before the ring is made
    // round: its box centre less the offset from the idea to the box.
    auto ideaVector = [&](const RadialLayoutNode* node) {
        const double a = angleOf(node);
        Vec2D offset = node->offset;
        offset.rotate(a - Pi);
        return Vec2D(std::sin(a) * node->radius - offset.x, -std::cos(a) * node->radius - offset.y);
    };
    // Every child idea goes on one circle, as far out as the farthest.
    double radius = 0.0;
    for (const RadialLayoutNode* node : root->children) {
        const double length = ideaVector(node).length();
        if (std::isfinite(length))
            radius = std::max(radius, length);
    }

    Vec2D centre = origin;
    QRectF bounds;
    for (std::size_t k = 0; k < nodeIdeas.size(); ++k) {
        const RadialLayoutNode* node = root->children[k];
        const qsizetype c = nodeIdeas[k];
        Vec2D v = ideaVector(node);
        const double length = v.length();
        if (length > 0.0 && std::isfinite(length))
            v.scale(radius / length);
        if (k == 0) {
            const Vec2D target = targetPoint(c, c);
            if (isFiniteVector(target))
                centre = target;
        }
        if (isFiniteVector(v))
            setCentre(c, -v.x, -v.y);
        moveWithSubtree(c, Vec2D(centre.x + v.x, centre.y + v.y), centre);
        const qsizetype end = m_info[std::size_t(c)].end;
        for (qsizetype i = c; i < end; ++i) {
            const Place& place = m_places[std::size_t(i)];
            uniteInto(bounds, centredRect(place.x, place.y, m_info[std::size_t(i)].size));
        }
    }

    // The ring lands on the idea, or hangs centred below it.
    const Vec2D shift = inside ? Vec2D(origin.x - centre.x, origin.y - centre.y)
                               : Vec2D(origin.x - bounds.center().x(),
                                       origin.y + bounds.height() / 2 - bounds.center().y());
    for (const qsizetype c : nodeIdeas) {
        const qsizetype end = m_info[std::size_t(c)].end;
        for (qsizetype i = c; i < end; ++i) {
            Place& place = m_places[std::size_t(i)];
            const double x = place.x + shift.x;
            const double y = place.y + shift.y;
            if (std::isfinite(x) && std::isfinite(y)) {
                place.x = x;
                place.y = y;
            }
        }
    }
}

} // namespace Orbel::Document
