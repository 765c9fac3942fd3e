#include "model/idea/circularchainarrays.h"

#include "core/global/enums.h"
#include "core/uiutil/radiallayoutnode.h"
#include "core/uiutil/treeplacement.h"
#include "core/util/exception.h"
#include "model/idea/ideanode.h"
#include "model/idea/layoutangles.h"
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
#include <type_traits>

namespace Orbel::Document {

namespace {

using UIUtil::RadialLayoutNode;
using UIUtil::Vec2D;

using LayoutAngles::Pi;
using LayoutAngles::TwoPi;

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
{
    using Global::Enums::isCircularLayout;
    const std::optional<ArrangedSlice> slice = arrangedSlice(root, layer);
    // Only the outermost arrangement's own idea starts its walk.
    if (!slice || slice->begin != 0 || slice->walk->isEmpty() || slice->walk->constFirst() != root)
        return;
    const qsizetype count = slice->end;
    // Every idea lays out a circular chain, below a link without a title.
    for (qsizetype i = 0; i < count; ++i) {
        if (!isCircularLayout((*slice->layouts)[std::size_t(i)]) || (*slice->linesUp)[std::size_t(i)]
            || (i > 0 && (*slice->titledUpLinks)[std::size_t(i)]))
            return;
    }
    m_ideas.assign(slice->walk->cbegin(), slice->walk->cbegin() + count);
    m_info.resize(std::size_t(count));
    m_places.resize(std::size_t(count));
    m_sizes.resize(std::size_t(count));
    m_levels.resize(std::size_t(count));
    // The walk is a pre-order walk: each subtree runs from its idea as far
    // as its size.
    std::vector<qsizetype> sizes(std::size_t(count), 1);
    for (qsizetype i = count - 1; i > 0; --i) {
        const qsizetype parent = (*slice->parentAt)[std::size_t(i)];
        if (parent < 0 || parent >= i)
            return;
        sizes[std::size_t(parent)] += sizes[std::size_t(i)];
    }
    for (qsizetype i = 0; i < count; ++i) {
        IdeaNode* idea = m_ideas[std::size_t(i)];
        Idea& info = m_info[std::size_t(i)];
        info.parent = i > 0 ? (*slice->parentAt)[std::size_t(i)] : -1;
        info.end = i + sizes[std::size_t(i)];
        info.layout = (*slice->layouts)[std::size_t(i)];
        m_levels[std::size_t(i)] = (*slice->levels)[std::size_t(i)];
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
        place.passedOver = skipCollapsed && idea->isCollapsed(layer);
        const QSizeF size = slice->shapeSize(i);
        m_sizes[std::size_t(i)] = size;
        if (!(size.width() > 0.0 && size.height() > 0.0 && std::isfinite(size.width())
              && std::isfinite(size.height())))
            m_plainSizes = false;
    }
    m_holds = true;
}

Vec2D CircularChainArrays::storedAt(qsizetype i) const
{
    const Place& place = m_places[std::size_t(i)];
    return Vec2D(double(place.storedX), double(place.storedY));
}

// The up-link of an idea below the outermost one: it must join the idea to
// its parent in the walk, a circular chain, and nothing else.
bool CircularChainArrays::readLink(qsizetype i)
{
    Idea& info = m_info[std::size_t(i)];
    if (info.linkRead)
        return true;
    const IdeaNode* idea = m_ideas[std::size_t(i)];
    const IdeaNode* parent = m_ideas[std::size_t(info.parent)];
    const LinkNode* up = treeUpLink(idea, m_layer);
    if (idea->isCentral(m_layer) || !up || up->linkLayer() != m_layer || up->constFromIdea() != parent
        || !Global::Enums::isCircularLayout(up->fromIdeaSubtreeLayout()) || up->neighbourCount(m_layer) != 2)
        return false;
    const DrawableNode* end0 = up->neighbourAt(m_layer, 0);
    const DrawableNode* end1 = up->neighbourAt(m_layer, 1);
    if (end0 == parent && end1 == idea)
        info.parentFirstOnLink = true;
    else if (end0 == idea && end1 == parent)
        info.parentFirstOnLink = false;
    else
        return false;
    info.linkRead = true;
    return true;
}

// The idea's children in neighbour order: they must be its children in the
// walk, each once, so that a move carries the walk's slices.
bool CircularChainArrays::readChildren(qsizetype i)
{
    Idea& info = m_info[std::size_t(i)];
    if (info.childrenRead)
        return true;
    IdeaNode* idea = m_ideas[std::size_t(i)];
    std::vector<qsizetype> walkChildren;
    for (qsizetype k = i + 1; k < info.end; k = m_info[std::size_t(k)].end)
        walkChildren.push_back(k);
    const QList<IdeaNode*> children = childIdeasOf(idea, m_layer);
    if (children.size() != qsizetype(walkChildren.size()))
        return false;
    const qsizetype begin = qsizetype(m_childList.size());
    // Mostly both orders agree; otherwise each child is looked up.
    bool sameOrder = true;
    for (std::size_t k = 0; k < walkChildren.size() && sameOrder; ++k)
        sameOrder = children.at(qsizetype(k)) == m_ideas[std::size_t(walkChildren[k])];
    if (sameOrder) {
        m_childList.insert(m_childList.end(), walkChildren.cbegin(), walkChildren.cend());
    } else {
        QHash<const IdeaNode*, qsizetype> indexOf;
        indexOf.reserve(qsizetype(walkChildren.size()));
        for (const qsizetype k : walkChildren)
            indexOf.insert(m_ideas[std::size_t(k)], k);
        for (const IdeaNode* child : children) {
            const auto found = indexOf.constFind(child);
            if (found == indexOf.constEnd()) {
                m_childList.resize(std::size_t(begin));
                return false;
            }
            m_childList.push_back(*found);
            indexOf.erase(found);
        }
    }
    info.childBegin = begin;
    info.childEnd = qsizetype(m_childList.size());
    info.childrenRead = true;
    return true;
}

// What a ring reads before it is made: its own children and first down-link,
// and each child's up-link and children.
bool CircularChainArrays::readRing(qsizetype r)
{
    if (!readChildren(r))
        return false;
    Idea& info = m_info[std::size_t(r)];
    for (qsizetype k = info.childBegin; k < info.childEnd; ++k) {
        const qsizetype c = m_childList[std::size_t(k)];
        if (!readLink(c) || !readChildren(c))
            return false;
    }
    info.firstChild = -1;
    const LinkNode* first = m_ideas[std::size_t(r)]->firstDownLink(m_layer);
    if (const IdeaNode* firstIdea = first ? first->constToIdea() : nullptr) {
        for (qsizetype k = info.childBegin; k < info.childEnd && info.firstChild < 0; ++k) {
            if (m_ideas[std::size_t(m_childList[std::size_t(k)])] == firstIdea)
                info.firstChild = m_childList[std::size_t(k)];
        }
        if (info.firstChild < 0)
            return false;
    }
    info.organic = first && first->lineStyle() == Global::Enums::LineOrganic;
    return true;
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
        centre.rotate(m_ideas[std::size_t(end)]->pendingCircleCentreRotation());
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

namespace {

// A rectangle as QRectF holds it.
struct Rect
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

bool isFinite(double x, double y, double width, double height)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
}

// uniteInto, step for step. Plain: every rectangle is wider and higher
// than nothing, so that no box is ever narrower or lower than nothing (a
// box of a place that is no number measures no number) and the steps for
// those cases are left out.
template <bool Plain>
inline void unite(Rect& box, double x, double y, double width, double height)
{
    if (box.width == 0.0 && box.height == 0.0) {
        box = Rect{ x, y, width, height };
        return;
    }
    if (!Plain && width == 0.0 && height == 0.0)
        return;
    const auto least = [](double a, double b) { return a < b ? a : b; };
    const auto most = [](double a, double b) { return a < b ? b : a; };
    double left = box.x;
    double right = box.x;
    if (!Plain && box.width < 0)
        left += box.width;
    else
        right += box.width;
    if (!Plain && width < 0) {
        left = least(left, x + width);
        right = most(right, x);
    } else {
        left = least(left, x);
        right = most(right, x + width);
    }
    double top = box.y;
    double bottom = box.y;
    if (!Plain && box.height < 0)
        top += box.height;
    else
        bottom += box.height;
    if (!Plain && height < 0) {
        top = least(top, y + height);
        bottom = most(bottom, y);
    } else {
        top = least(top, y);
        bottom = most(bottom, y + height);
    }
    box = Rect{ left, top, right - left, bottom - top };
}

} // namespace

// The box a child subtree becomes on its parent's ring, with the turns its
// places and circle centres take (arrangeLayoutBox).
struct CircularChainArrays::ChildBox
{
    ChildBox(double positionAngle, double centreAngle)
        : positionTurn(positionAngle)
        , centreTurn(centreAngle)
        , turnsCentres(centreAngle != 0.0)
    {
    }
    FixedTurn positionTurn;
    FixedTurn centreTurn;
    bool turnsCentres;
    double pivotX = 0.0;
    double pivotY = 0.0;
    Rect rect;
};

bool CircularChainArrays::arrange(int layout, double angle)
{
    if (!m_holds)
        return false;
    try {
        if (!arrangeChain(0, layout, angle, 1, nullptr))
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

// The box starts as the idea's stored rectangle, turned about its stored
// place.
void CircularChainArrays::startBox(qsizetype r, ChildBox& box) const
{
    const Place& place = m_places[std::size_t(r)];
    const QSizeF& size = m_sizes[std::size_t(r)];
    box.pivotX = double(place.storedX);
    box.pivotY = double(place.storedY);
    const double x = box.pivotX - size.width() / 2;
    const double y = box.pivotY - size.height() / 2;
    box.rect = isFinite(x, y, size.width(), size.height()) ? Rect{ x, y, size.width(), size.height() } : Rect();
}

// One idea of the boxed subtree: its scratch position and circle centre
// turned, its stored rectangle in the box.
template <bool Plain>
Q_ALWAYS_INLINE void CircularChainArrays::boxIdea(qsizetype i, bool turns, ChildBox& box)
{
    Place& place = m_places[std::size_t(i)];
    double x = double(place.storedX);
    double y = double(place.storedY);
    const double storedX = x;
    const double storedY = y;
    if (turns)
        box.positionTurn.turnAbout(x, y, box.pivotX, box.pivotY);
    if (std::isfinite(x) && std::isfinite(y)) {
        place.x = x;
        place.y = y;
    }
    if (box.turnsCentres && turns) {
        double centreX = place.centreX;
        double centreY = place.centreY;
        box.centreTurn.turn(centreX, centreY);
        if (std::isfinite(centreX) && std::isfinite(centreY)
            && (centreX != place.centreX || centreY != place.centreY)) {
            place.centreX = centreX;
            place.centreY = centreY;
        }
    }
    if (place.passedOver)
        return;
    const QSizeF& size = m_sizes[std::size_t(i)];
    const double left = storedX - size.width() / 2;
    const double top = storedY - size.height() / 2;
    if (Plain ? std::isfinite(left) && std::isfinite(top) : isFinite(left, top, size.width(), size.height()))
        unite<Plain>(box.rect, left, top, size.width(), size.height());
}

// A nested arrangement stores the scratch position as the place and clears
// it.
Q_ALWAYS_INLINE void CircularChainArrays::writeBack(qsizetype i)
{
    Place& place = m_places[std::size_t(i)];
    const double targetX = place.x;
    const double targetY = place.y;
    place.x = 0.0;
    place.y = 0.0;
    const double storedX = double(place.storedX);
    const double storedY = double(place.storedY);
    if (!std::isfinite(targetX) || !std::isfinite(targetY) || (storedX == targetX && storedY == targetY))
        return;
    place.stored = true;
    place.storedX = float(targetX);
    place.storedY = float(targetY);
}

// IdeaNode::autoArrange of an idea below the outermost arrangement, nesting
// arrangements deep, then the box its parent's ring takes of it.
bool CircularChainArrays::arrangeNested(qsizetype r, double angle, int nesting, ChildBox& box)
{
    const qsizetype end = m_info[std::size_t(r)].end;
    if (nesting >= MaxNestedArrangements) {
        m_refused.push_back(r);
    } else if (end - r == 1) {
        // A circular chain without children places nothing.
        m_places[std::size_t(r)].x = 0.0;
        m_places[std::size_t(r)].y = 0.0;
    } else {
        // The ring stores its places and boxes them in one pass.
        return arrangeChain(r, m_info[std::size_t(r)].layout, angle, nesting + 1, &box);
    }
    startBox(r, box);
    ChildBox held = box;
    for (qsizetype i = r; i < end; ++i)
        boxIdea<false>(i, i > r, held);
    box = held;
    return true;
}

// IdeaNode::arrangeCircularChain with buildCircleTree.
bool CircularChainArrays::arrangeChain(qsizetype r, int layout, double angle, int nesting, ChildBox* box)
{
    if (!readRing(r))
        return false;
    IdeaNode* idea = m_ideas[std::size_t(r)];
    const Idea& info = m_info[std::size_t(r)];
    // The outermost idea's direction reads its parent, outside the walk,
    // before anything has moved.
    const LayoutExtents extents =
        r == 0 ? ideaLayoutExtents(idea, m_layer, false) : extentsAlong(m_sizes[std::size_t(r)], direction(r));
    const std::unique_ptr<RadialLayoutNode> root(
        new RadialLayoutNode(idea->id(), idea, 0, 0, extents.across, extents.along));
    std::vector<qsizetype> nodeIdeas;
    std::optional<Vec2D> ringMiddle;
    // layoutChildren: the children not passed over, in heading order.
    QList<IdeaNode*> children;
    children.reserve(info.childEnd - info.childBegin);
    for (qsizetype k = info.childBegin; k < info.childEnd; ++k) {
        const qsizetype c = m_childList[std::size_t(k)];
        if (!m_places[std::size_t(c)].passedOver)
            children.append(m_ideas[std::size_t(c)]);
    }
    sortChildrenByHeadingId(idea, children, m_layer);
    std::vector<qsizetype> ringChildren;
    ringChildren.reserve(std::size_t(children.size()));
    if (children.size() <= 16) {
        for (const IdeaNode* child : std::as_const(children)) {
            for (qsizetype k = info.childBegin; k < info.childEnd; ++k) {
                if (m_ideas[std::size_t(m_childList[std::size_t(k)])] == child) {
                    ringChildren.push_back(m_childList[std::size_t(k)]);
                    break;
                }
            }
        }
    } else {
        QHash<const IdeaNode*, qsizetype> indexOf;
        indexOf.reserve(info.childEnd - info.childBegin);
        for (qsizetype k = info.childBegin; k < info.childEnd; ++k)
            indexOf.insert(m_ideas[std::size_t(m_childList[std::size_t(k)])], m_childList[std::size_t(k)]);
        for (const IdeaNode* child : std::as_const(children))
            ringChildren.push_back(indexOf.value(child, -1));
    }
    if (qsizetype(ringChildren.size()) != children.size())
        return false;
    for (const qsizetype c : ringChildren) {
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
        m_info[std::size_t(c)].onRing = true;
        nodeIdeas.push_back(c);
    }
    if (root->children.size() != nodeIdeas.size())
        return false;
    // layoutGaps, from the first down-link read with the ring.
    const LayoutGaps gaps = info.organic ? LayoutGaps{ 50.0, 100.0 } : LayoutGaps();
    const double levelGap = gaps.level;
    UIUtil::layoutRadialTree(root.get(), gaps.sibling, levelGap, TwoPi);

    Vec2D origin = storedAt(r);
    const int childLevel = m_levels[std::size_t(r)] + 1;
    QPolygonF ring;
    qsizetype firstChild = -1;
    for (qsizetype i = r; i < info.end; ++i) {
        if (m_levels[std::size_t(i)] != childLevel)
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
        origin.y += m_sizes[std::size_t(r)].height() / 2 + levelGap;
    applyChain(r, root.get(), nodeIdeas, layout, origin, inside, box);
    return true;
}

// IdeaNode::addRadialBoxNode with arrangeLayoutBox for a child that lays out
// a circular chain.
bool CircularChainArrays::addBoxNode(qsizetype c, RadialLayoutNode* parentNode, double angle, int nesting)
{
    const Vec2D d = direction(c);
    const double t = std::atan2(d.x, -d.y);
    ChildBox box(t, t + angle);
    if (!arrangeNested(c, -t, nesting, box))
        return false;
    const Place& childPlace = m_places[std::size_t(c)];
    const QRectF rect(box.rect.x, box.rect.y, box.rect.width, box.rect.height);
    Vec2D offset(rect.center().x() - childPlace.x, rect.center().y() - childPlace.y);
    if (!isFiniteVector(offset))
        offset = Vec2D();
    // The box measured in the frame of the ring.
    const double a = angle - t;
    const double w = rect.width();
    const double h = rect.height();
    const double depth = std::abs(h * std::cos(a)) + std::abs(w * std::sin(a));
    const double breadth = std::abs(h * std::sin(a)) + std::abs(w * std::cos(a));
    IdeaNode* child = m_ideas[std::size_t(c)];
    UIUtil::addChild(parentNode, child->id(), child, 0, 0, breadth, depth, offset);
    return true;
}

// IdeaNode::applyCircularChain; for a nested ring also the places it stores
// and the box its parent's ring takes of it.
void CircularChainArrays::applyChain(qsizetype r, RadialLayoutNode* root, const std::vector<qsizetype>& nodeIdeas,
                                     int layout, const Vec2D& origin, bool inside, ChildBox* box)
{
    const bool ringed = Global::Enums::isCircularLayout(layout);
    Vec2D shift;
    if (ringed) {
        const bool anticlockwise = layout == Global::Enums::CircularChainAntiClockwise;
        const bool single = root->children.size() == 1;
        auto angleOf = [&](const RadialLayoutNode* node) {
            const double a = single ? Pi : node->angle;
            return anticlockwise ? TwoPi - a : a;
        };
        // Where each child idea stands from the centre before the ring is
        // made round: its box centre less the offset from the idea to the
        // box.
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
        Rect bounds;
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
            // moveLayoutPosition with the subtree: the subtree swings about
            // the circle's centre with its root and moves out as far as the
            // root; then the subtree counts in the bounds.
            Place& childPlace = m_places[std::size_t(c)];
            const Vec2D target(centre.x + v.x, centre.y + v.y);
            bool carries = false;
            double turn = 0.0;
            Vec2D carryShift;
            if (isFiniteVector(target) && (target.x != childPlace.x || target.y != childPlace.y)) {
                Vec2D before(childPlace.x - centre.x, childPlace.y - centre.y);
                const Vec2D after(target.x - centre.x, target.y - centre.y);
                turn = before.angleFrom(after);
                before.rotate(turn);
                carryShift = Vec2D(after.x - before.x, after.y - before.y);
                childPlace.x = target.x;
                childPlace.y = target.y;
                carries = isFiniteVector(carryShift) && std::isfinite(turn)
                          && !(turn == 0.0 && carryShift.x == 0.0 && carryShift.y == 0.0);
            }
            const FixedTurn fixedTurn(carries ? turn : 0.0);
            const double shiftX = carryShift.x;
            const double shiftY = carryShift.y;
            const double pivotX = centre.x;
            const double pivotY = centre.y;
            const qsizetype end = m_info[std::size_t(c)].end;
            const auto carryAndBound = [&](auto plain) {
                for (qsizetype i = c; i < end; ++i) {
                    Place& place = m_places[std::size_t(i)];
                    if (carries && i > c) {
                        double x = place.x;
                        double y = place.y;
                        fixedTurn.turnAbout(x, y, pivotX, pivotY);
                        x += shiftX;
                        y += shiftY;
                        if (std::isfinite(x) && std::isfinite(y)) {
                            place.x = x;
                            place.y = y;
                        }
                    }
                    const QSizeF& size = m_sizes[std::size_t(i)];
                    unite<decltype(plain)::value>(bounds, place.x - size.width() / 2, place.y - size.height() / 2,
                                                  size.width(), size.height());
                }
            };
            if (m_plainSizes)
                carryAndBound(std::true_type());
            else
                carryAndBound(std::false_type());
        }
        // The ring lands on the idea, or hangs centred below it.
        const QRectF rect(bounds.x, bounds.y, bounds.width, bounds.height);
        shift = inside ? Vec2D(origin.x - centre.x, origin.y - centre.y)
                       : Vec2D(origin.x - rect.center().x(), origin.y + rect.height() / 2 - rect.center().y());
    }

    // Every ringed subtree moves by the same shift; a nested ring then
    // stores its places and its parent's ring boxes them.
    const auto shiftIdea = [&shift](Place& place) {
        const double x = place.x + shift.x;
        const double y = place.y + shift.y;
        if (std::isfinite(x) && std::isfinite(y)) {
            place.x = x;
            place.y = y;
        }
    };
    const qsizetype end = m_info[std::size_t(r)].end;
    if (!box) {
        for (qsizetype k = r + 1; k < end; k = m_info[std::size_t(k)].end) {
            if (!ringed || !m_info[std::size_t(k)].onRing)
                continue;
            for (qsizetype i = k; i < m_info[std::size_t(k)].end; ++i)
                shiftIdea(m_places[std::size_t(i)]);
        }
        return;
    }
    writeBack(r);
    startBox(r, *box);
    // Held apart from the places while the loop runs.
    ChildBox held = *box;
    boxIdea<false>(r, false, held);
    const auto storeAndBox = [&](auto plain) {
        for (qsizetype k = r + 1; k < end;) {
            const qsizetype childEnd = m_info[std::size_t(k)].end;
            const bool shifted = ringed && m_info[std::size_t(k)].onRing;
            for (qsizetype i = k; i < childEnd; ++i) {
                if (shifted)
                    shiftIdea(m_places[std::size_t(i)]);
                writeBack(i);
                boxIdea<decltype(plain)::value>(i, true, held);
            }
            k = childEnd;
        }
    };
    if (m_plainSizes)
        storeAndBox(std::true_type());
    else
        storeAndBox(std::false_type());
    *box = held;
}

} // namespace Orbel::Document
