// The pieces from which the automatic layouts build their layout trees: the
// extents of ideas and link titles, the ordered children of an idea, the
// spacer that makes room for titled links and the box that a child subtree
// of another layout becomes. The tree family uses them in
// IdeaNode::buildLayoutTree; the other families build their variants from
// the same pieces.
#pragma once

#include "core/uiutil/vec2d.h"
#include "core/util/headingid.h"
#include "model/idea/ideanode.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>

#include <cmath>
#include <functional>
#include <vector>

namespace Orbel::UIUtil {
class TreeLayoutNode;
class RadialLayoutNode;
} // namespace Orbel::UIUtil

namespace Orbel::Document {

struct ArrangedSlice;
class CleanClimbs;

// box |= rect, computed step for step as QRectF computes it (the same
// bits) without a library call: the layouts gather every idea of a subtree
// into a box at every level above it.
inline void uniteInto(QRectF& box, const QRectF& rect)
{
    if (box.width() == 0.0 && box.height() == 0.0) {
        box = rect;
        return;
    }
    if (rect.width() == 0.0 && rect.height() == 0.0)
        return;
    const auto least = [](double a, double b) { return a < b ? a : b; };
    const auto most = [](double a, double b) { return a < b ? b : a; };
    double left = box.x();
    double right = box.x();
    if (box.width() < 0)
        left += box.width();
    else
        right += box.width();
    if (rect.width() < 0) {
        left = least(left, rect.x() + rect.width());
        right = most(right, rect.x());
    } else {
        left = least(left, rect.x());
        right = most(right, rect.x() + rect.width());
    }
    double top = box.y();
    double bottom = box.y();
    if (box.height() < 0)
        top += box.height();
    else
        bottom += box.height();
    if (rect.height() < 0) {
        top = least(top, rect.y() + rect.height());
        bottom = most(bottom, rect.y());
    } else {
        top = least(top, rect.y());
        bottom = most(bottom, rect.y() + rect.height());
    }
    box = QRectF(left, top, right - left, bottom - top);
}

class IdeaNode;
class LinkNode;

// The gaps of a family: sibling gap and level gap.
struct LayoutGaps
{
    double sibling = 10.0;
    double level = 50.0;
};

// Extents of a box measured along the direction towards the parent and
// across it.
struct LayoutExtents
{
    double along = 0.0;
    double across = 0.0;
};

// Sibling gap 10 and level gap 50, or organicGaps when the idea's first
// down link on the layer is drawn organic (the families differ there).
LayoutGaps layoutGaps(const IdeaNode* idea, int layer, const LayoutGaps& organicGaps);

// Every coordinate is a number.
bool isFiniteVector(const UIUtil::Vec2D& vector);
bool isFiniteRect(const QRectF& rect);
// The vector turned by angle about the pivot (Vec2D::rotate).
UIUtil::Vec2D turnedAbout(const UIUtil::Vec2D& point, const UIUtil::Vec2D& pivot, double angle);
UIUtil::Vec2D turned(UIUtil::Vec2D vector, double angle);

// A turn by one angle whose cosine and sine are found once: it turns each of
// many vectors exactly as turned and turnedAbout would.
class FixedTurn
{
public:
    explicit FixedTurn(double angle);
    UIUtil::Vec2D turned(const UIUtil::Vec2D& vector) const
    {
        if (m_angle == 0.0)
            return vector;
        return UIUtil::Vec2D(vector.x * m_cos - vector.y * m_sin, vector.y * m_cos + vector.x * m_sin);
    }
    UIUtil::Vec2D turnedAbout(const UIUtil::Vec2D& point, const UIUtil::Vec2D& pivot) const
    {
        if (m_angle == 0.0)
            return point;
        const UIUtil::Vec2D relative = turned(UIUtil::Vec2D(point.x - pivot.x, point.y - pivot.y));
        return UIUtil::Vec2D(pivot.x + relative.x, pivot.y + relative.y);
    }
    // The same two turns on a point held as two numbers, for loops over
    // every idea of a subtree.
    bool turns() const { return m_angle != 0.0; }
    void turn(double& x, double& y) const
    {
        if (m_angle == 0.0)
            return;
        const double turnedX = x * m_cos - y * m_sin;
        const double turnedY = y * m_cos + x * m_sin;
        x = turnedX;
        y = turnedY;
    }
    void turnAbout(double& x, double& y, double pivotX, double pivotY) const
    {
        if (m_angle == 0.0)
            return;
        double relativeX = x - pivotX;
        double relativeY = y - pivotY;
        turn(relativeX, relativeY);
        x = pivotX + relativeX;
        y = pivotY + relativeY;
    }

private:
    double m_angle;
    double m_cos;
    double m_sin;
};

// Turns a stored circle centre where it is held, writing it only where the
// turn changes it and gives a number.
inline void turnCentrePlace(UIUtil::Vec2D* place, const FixedTurn& turn)
{
    double x = place->x;
    double y = place->y;
    turn.turn(x, y);
    if (std::isfinite(x) && std::isfinite(y) && (x != place->x || y != place->y)) {
        place->x = x;
        place->y = y;
    }
}
// What the layouts read and write of every idea of a subtree at each level
// of a deep tree, without a call or a vector per idea: the stored position
// as position gives it, the rectangle of a size centred on a point, and the
// scratch layout position set as moveLayoutPosition without a subtree sets
// it (a place that is no number is ignored).
inline void storedXY(const IdeaNode* idea, int layer, double& x, double& y)
{
    const IdeaLayerPosition* stored = idea->storedPlace(layer);
    x = stored ? double(stored->x) : 0.0;
    y = stored ? double(stored->y) : 0.0;
}
// The idea's circle centre set as setCircleCentre_p sets it, written in
// place where the idea holds the layer.
inline void setStoredCircleCentre(IdeaNode* idea, int layer, double x, double y)
{
    if (UIUtil::Vec2D* place = idea->circleCentrePlace(layer)) {
        // An equal centre stays as it is (0 and -0 included).
        if (x != place->x || y != place->y) {
            place->x = x;
            place->y = y;
        }
        return;
    }
    idea->setCircleCentre_p(layer, UIUtil::Vec2D(x, y));
}
// Turns the idea's circle centre as reading circleCentre, turning it and
// setting a result that is a number with setCircleCentre_p would, with one
// look-up where the idea holds the layer.
inline void turnStoredCircleCentre(IdeaNode* idea, int layer, const FixedTurn& turn)
{
    if (UIUtil::Vec2D* place = idea->circleCentrePlace(layer)) {
        turnCentrePlace(place, turn);
        return;
    }
    const UIUtil::Vec2D centre = idea->circleCentre(layer);
    double x = centre.x;
    double y = centre.y;
    turn.turn(x, y);
    if (std::isfinite(x) && std::isfinite(y))
        idea->setCircleCentre_p(layer, UIUtil::Vec2D(x, y));
}
// turnStoredCircleCentre for the idea at the place in the walk of a slice
// of the running arrangement, which remembers where the idea holds the
// layer's centre.
void turnArrangedCircleCentre(const ArrangedSlice& slice, qsizetype at, int layer, const FixedTurn& turn);
// For the walk of the running arrangement (once a slice of it was asked
// for): the circle centre place of each idea that turnArrangedCircleCentre
// has found, else null. The loops over every idea of a subtree at every
// level turn a found centre in place without a call.
UIUtil::Vec2D* const* arrangedCentrePlaces();
inline void turnArrangedCircleCentre(UIUtil::Vec2D* const* places, const ArrangedSlice& slice, qsizetype at, int layer,
                                     const FixedTurn& turn)
{
    UIUtil::Vec2D* place = places[at];
    if (!place) {
        turnArrangedCircleCentre(slice, at, layer, turn);
        return;
    }
    turnCentrePlace(place, turn);
}
inline QRectF centredRect(double x, double y, const QSizeF& size)
{
    return QRectF(x - size.width() / 2, y - size.height() / 2, size.width(), size.height());
}
inline void placeLayoutPosition(IdeaNode* idea, double x, double y)
{
    if (std::isfinite(x) && std::isfinite(y)) {
        UIUtil::Vec2D& place = idea->layoutPlace();
        place.x = x;
        place.y = y;
    }
}

// A box of the size measured along and across the direction d.
LayoutExtents extentsAlong(const QSizeF& size, const UIUtil::Vec2D& direction);
// The idea's title shape size measured along and across its direction to
// the parent (directionFromParent with the link angle).
LayoutExtents ideaLayoutExtents(const IdeaNode* idea, int layer, bool forceSize);
// The same for an idea whose up-link is known (as treeUpLink finds it).
LayoutExtents ideaLayoutExtents(const IdeaNode* idea, const LinkNode* up, int layer, bool forceSize);
// IdeaNode::directionFromParent with the idea's up-link given (null for a
// central idea, as treeUpLink finds it otherwise).
UIUtil::Vec2D directionFromParentBy(const IdeaNode* idea, const LinkNode* up, int layer, bool useLinkAngle);

// The idea's up-link as IdeaNode::upLink finds it, read from the stored
// neighbour list: the layouts ask for it for every idea and cannot afford
// the two list copies that upLink makes.
LinkNode* treeUpLink(const IdeaNode* idea, int layer);

// A link whose title is shown: not empty and not hidden.
bool hasShownTitle(const LinkNode* link);
// The room the link's title takes, along and across the direction from the
// child to its parent.
LayoutExtents linkTitleExtents(const LinkNode* link, const UIUtil::Vec2D& direction);
// The largest title extents over the up-links of the children; both -1 when
// no up-link shows a title. A spacer is needed when either is above 0.
LayoutExtents largestChildTitleExtents(const QList<IdeaNode*>& children, int layer);
// The same with each child's up-link given (ups beside children).
LayoutExtents largestChildTitleExtents(const QList<IdeaNode*>& children, const std::vector<const LinkNode*>& ups,
                                       int layer);
inline bool needsSpacer(const LayoutExtents& titles)
{
    return titles.along > 0.0 || titles.across > 0.0;
}
// The rectangle of the link's title size centred on the midpoint of the
// last two points of its route; null for a link without a route.
QRectF linkTitleRect(const LinkNode* link);

// Reorders the ideas so that their heading numbers on the layer ascend;
// ideas with equal numbers keep their order, and empty entries stay where
// they are.
void sortIdeasByHeadingId(QList<IdeaNode*>& ideas, int layer);
// The same for children of one parent, whose numbers share the parent's
// part: the parent's chain and siblings are walked once for all of them.
void sortChildrenByHeadingId(const IdeaNode* parent, QList<IdeaNode*>& children, int layer);
// The heading number of each child of the parent on the layer, equal to
// what the child's headingId gives; empty for an empty entry.
QList<Util::HeadingId> childHeadingIds(const IdeaNode* parent, const QList<IdeaNode*>& children, int layer);
// The child ideas of the idea on the layer, without collapsed ones when
// skipCollapsed, in heading order; none without an idea.
QList<IdeaNode*> layoutChildren(IdeaNode* idea, int layer, bool skipCollapsed);
// The same, skipping the sort where it is known to keep the children's order;
// climbs remembers the parents' climbs while the tree's links stay as they
// are.
// ups receives each child's up-link (treeUpLink), beside the children.
// upsFromIdea, when given, tells whether every one of those up-links was
// found to come from the idea (false: not known).
QList<IdeaNode*> layoutChildren(IdeaNode* idea, int layer, bool skipCollapsed, CleanClimbs& climbs,
                                std::vector<const LinkNode*>& ups, bool* upsFromIdea = nullptr);
// The same into children, replacing what it held: a walk that asks for
// every idea's children reuses one list instead of making one per parent.
void layoutChildren(IdeaNode* idea, int layer, bool skipCollapsed, CleanClimbs& climbs, QList<IdeaNode*>& children,
                    std::vector<const LinkNode*>& ups, bool* upsFromIdea = nullptr);

// For each idea of the child's subtree (the child first, in the order of
// subtreeIdeas): whether it counts in the child's box. An idea below an idea
// of a list or chain layout does not (such a list draws its own box).
QList<bool> countedInLayoutBox(const QList<IdeaNode*>& subtree, const IdeaNode* child, int layer);

// How a child subtree of another layout is arranged and turned before it
// becomes a box: the angle of its own arrangement, the turn of the
// positions (about the child's stored position) and of the circle centres,
// whether the child's own circle centre turns too, and whether the box
// counts the stored rectangles (rect) instead of the layout rectangles.
struct LayoutBoxTurn
{
    double arrangeAngle = 0.0;
    double positionTurn = 0.0;
    double centreTurn = 0.0;
    bool turnChild = true;
    bool storedRects = false;
};

// The box of an arranged child subtree: its bounding rectangle and the
// offset from the child's layout position to the rectangle's centre.
struct LayoutBox
{
    QRectF rect;
    UIUtil::Vec2D offset;
};

// Arranges the child's subtree on its own (the child's own layout), sets the
// layout positions and circle centres of its ideas from the stored results,
// turned, and measures the box. Ideas that skipCollapsed passes over get
// their turned positions too, so that they stay with their subtree, but take
// no room in the box.
LayoutBox arrangeLayoutBox(IdeaNode* child, int layer, bool skipCollapsed, const LayoutBoxTurn& turn);

// Sets the idea's circle centre for a running arrangement: stored at once,
// made undoable once, by the outermost arrangement, at its end. inWalk
// tells that arrangedWalkHolds answered yes for a subtree holding the idea.
void setArrangedCircleCentre(IdeaNode* idea, int layer, const UIUtil::Vec2D& centre, bool inWalk = false);
// Whether the slice's own nested arrangement is the last one that ended and
// left every idea of the slice with its stored place as its scratch layout
// position, as placeLayoutPosition from the stored place sets it.
bool arrangedSliceSettled(const ArrangedSlice& slice);
// Whether the subtree from root is a slice of the running arrangement's walk
// (as arrangedSubtreeInWalkOrder gives it there).
bool arrangedWalkHolds(const QList<IdeaNode*>& subtree, const IdeaNode* root, int layer);

// A spacer node (no idea, a fresh key) of the title extents under the parent
// node: breadth across, extent along.
UIUtil::TreeLayoutNode* addSpacerNode(UIUtil::TreeLayoutNode* parentNode, const LayoutExtents& titles);
UIUtil::RadialLayoutNode* addSpacerNode(UIUtil::RadialLayoutNode* parentNode, const LayoutExtents& titles);

// The ideas of the arranged subtree below root whose whole subtree (the
// idea and every idea below it) the running placement puts on places of
// their own later; placed holds the ideas that get a finite place of their
// own, placed parents before their children. Carrying such a subtree along
// with an ancestor's move is work the later places undo. Empty unless the
// subtree is a plain tree: each idea a child of its up-link's idea, listed
// once, after its parent in the walk.
QSet<const IdeaNode*> subtreesPlacedLater(IdeaNode* root, int layer, const QSet<const IdeaNode*>& placed);

// While one lives, moveLayoutPosition carries nothing into the subtrees
// that subtreesPlacedLater names for root and the ideas placed gives (the
// innermost scope holds). They are found on the first carry only: most
// placements carry nothing.
class CarryPassesOver
{
public:
    CarryPassesOver(IdeaNode* root, int layer, std::function<QSet<const IdeaNode*>()> placed);
    ~CarryPassesOver();
    CarryPassesOver(const CarryPassesOver&) = delete;
    CarryPassesOver& operator=(const CarryPassesOver&) = delete;
    // Whether the carry passes over the idea's subtree.
    static bool passesOver(const IdeaNode* idea);

private:
    IdeaNode* m_root;
    int m_layer;
    std::function<QSet<const IdeaNode*>()> m_placed;
    QSet<const IdeaNode*> m_settled;
    bool m_known = false;
    CarryPassesOver* m_previous;
};

// Arrangements nest when child subtrees of other layouts are arranged on
// their own. Beyond this depth a subtree is left as it stands, so that a
// damaged or hostile document cannot exhaust the stack.
constexpr int MaxNestedArrangements = 200;

} // namespace Orbel::Document
