// CanvasIdeaNode: the local move. While the user drags, items move on screen
// only, and an idea's subtree follows as its parent's layout expects: a rigid
// translation (mirrored when the idea crosses its own children), a turn about
// the parent or the circle centre, the whole list following its first child,
// a last list child kept clear of its siblings. Nothing is written until the
// canvas ends the move.
#include "mapview/items/canvasideanode.h"

#include "core/global/enums.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/ideamovedriver.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace Orbel::MMView {

namespace {

using UIUtil::Vec2D;

Vec2D minus(const Vec2D& a, const Vec2D& b)
{
    return { a.x - b.x, a.y - b.y };
}

Vec2D plus(const Vec2D& a, const Vec2D& b)
{
    return { a.x + b.x, a.y + b.y };
}

Vec2D times(const Vec2D& a, double f)
{
    return { a.x * f, a.y * f };
}

double dot(const Vec2D& a, const Vec2D& b)
{
    return a.x * b.x + a.y * b.y;
}

// The result lies between -pi and pi, and a zero vector gives 0 or plus or minus pi rather than an
// error. A difference of two such angles can be off by a full turn: from 179 to -179 degrees it
// reads -358, not 2. The cosines and sines taken of these differences below come out the same
// either way.
double angleOf(const Vec2D& v)
{
    return std::atan2(v.y, v.x);
}

double lengthOf(const Vec2D& v)
{
    return std::hypot(v.x, v.y);
}

// A unit vector, or none for a zero or broken one.
Vec2D unit(const Vec2D& v)
{
    const double length = lengthOf(v);
    // The negated comparison also catches NaN, for which length <= 0.0 would be false.
    if (!(length > 0.0) || !std::isfinite(length))
        return {};
    return { v.x / length, v.y / length };
}

bool isFinite(const Vec2D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The radius in direction d (a unit vector) of the ellipse inscribed in a
// w x h rectangle; 0 for a degenerate one.
double ellipseReach(double w, double h, const Vec2D& d)
{
    // With w = 40 and h = 20, d = (1, 0) gives 2 * 20 = 40 and a reach of 800 / 40 = 20, half the
    // width; d = (0, 1) gives 800 / 80 = 10, half the height.
    const double denominator = 2.0 * std::sqrt((h * d.x) * (h * d.x) + (w * d.y) * (w * d.y));
    return denominator > 0.0 ? (w * h) / denominator : 0.0;
}

// Passes a null idea or a missing link on as null, so callers can look up a parent and its first
// child in one go.
const Document::IdeaNode* firstChildOf(const Document::IdeaNode* idea, int layer)
{
    const Document::LinkNode* link = idea ? idea->firstDownLink(layer) : nullptr;
    return link ? link->constToIdea() : nullptr;
}

} // namespace

namespace {

// The value an idea stores for a flat coordinate.
double stored(double value)
{
    return double(float(value));
}

// Compares exactly on purpose: QPointF's own operator== is fuzzy and would overlook a tiny shift
// made by something other than showDragPlace.
bool samePoint(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

} // namespace

// Gives the exact flat place the move is reckoning with, not the rounded one on screen. It holds
// only while the item still stands where showDragPlace put it; once anything else has moved the
// item, m_dragAt is stale and the item's own flat position counts.
UIUtil::Vec2D CanvasIdeaNode::dragFlatPosition() const
{
    if (!m_localMoveActive || !m_dragPlaceKept || !samePoint(pos(), m_dragShown))
        return flatPosition();
    const QPointF at = root() ? root()->mapFrom3D(m_dragAt) : m_dragAt;
    return { at.x(), at.y() };
}

void CanvasIdeaNode::showDragPlace(const QPointF& at)
{
    // The write-back stores the flat place in single precision and puts the
    // item where that maps to: shown there already, the item stays put at
    // the end of the move, and so do its links. The move goes on reckoning
    // with the exact place.
    const QPointF flat = root() ? root()->mapFrom3D(at) : at;
    const double x = stored(flat.x());
    const double y = stored(flat.y());
    QPointF shown(x, y);
    // A value that is not finite skips the mapping and then fails the exact test below, so the
    // item is shown at the requested place.
    if (root() && std::isfinite(x) && std::isfinite(y)) {
        double depth = 1.0;
        double shownX = x;
        double shownY = y;
        root()->mapTo3DWithDepth(x, y, shownX, shownY, depth);
        shown = QPointF(shownX, shownY);
    }
    const QPointF back = root() ? root()->mapFrom3D(shown) : shown;
    // Mapping there and back can land on a neighbouring float. The rounded place is used only if
    // it stores exactly x and y again; otherwise the item is shown at the unrounded place.
    const bool exact = std::isfinite(shown.x()) && std::isfinite(shown.y()) && stored(back.x()) == x
        && stored(back.y()) == y;
    // Both places are recorded before setPos, so code that reacts to the position change finds
    // them matching the new position.
    m_dragAt = at;
    m_dragShown = exact ? shown : at;
    m_dragPlaceKept = true;
    setPos(m_dragShown);
}

// Ends the use of the exact place: from here on dragFlatPosition falls back to flatPosition. It
// must run while m_localMoveActive is still set, because otherwise the kept place is dropped
// without the correction below.
void CanvasIdeaNode::settleDragPlace()
{
    if (!m_dragPlaceKept)
        return;
    m_dragPlaceKept = false;
    if (!m_localMoveActive || !samePoint(pos(), m_dragShown))
        return;
    // The view's mapping may have changed since the item was shown: the
    // place shown must still store what the exact place stores.
    const QPointF exact = root() ? root()->mapFrom3D(m_dragAt) : m_dragAt;
    const QPointF shown = root() ? root()->mapFrom3D(m_dragShown) : m_dragShown;
    if (stored(exact.x()) != stored(shown.x()) || stored(exact.y()) != stored(shown.y()))
        setPos(m_dragAt);
}

// Starts from the exact drag place, so many small steps do not add up rounding errors. The result
// says only that there was an idea and a canvas; localMoveTo still ignores a target that is not
// finite.
bool CanvasIdeaNode::localMoveBy(const UIUtil::Vec2D& delta, bool withSubtree, bool followDocumentOffsets)
{
    if (!ideaNode() || !canvas())
        return false;
    const Vec2D from = dragFlatPosition();
    localMoveTo(plus(from, delta), withSubtree, followDocumentOffsets);
    return true;
}

// Moves this item first and then, with withSubtree, the items that depend on it. The helpers move
// each of those with withSubtree off, so the calls go one level deep and do not fan out again from
// every descendant. A target that is not finite leaves everything as it was.
void CanvasIdeaNode::localMoveTo(const UIUtil::Vec2D& requested, bool withSubtree, bool followDocumentOffsets)
{
    using namespace Global::Enums;
    Document::IdeaNode* idea = ideaNode();
    if (!idea || !canvas() || !isFinite(requested))
        return;
    // The links within the subtree have both ends moving: each is rebuilt
    // once, when every idea has moved.
    std::optional<IdeaMoveDriver::LinkBatch> links;
    if (withSubtree)
        links.emplace();
    const int layer = currentLayer();
    // A central idea counts as having no parent, which leads to the plain rigid move below.
    const Document::IdeaNode* parent = idea->isCentral(layer) ? nullptr : idea->constParentIdea(layer);
    const int parentLayout = parent ? parent->subtreeLayout(layer) : 0;
    const bool firstChild = parent && idea->isFirstChild(layer);
    const bool lastChild = parent && idea->isLastChild(layer);

    // A middle child of a chain stays on the line through the first child,
    // across the direction in which it grows.
    Vec2D target = requested;
    if (withSubtree && parent && isChainLayout(parentLayout) && !firstChild && !lastChild) {
        if (const Document::IdeaNode* first = firstChildOf(parent, layer)) {
            const Vec2D f = first->position(layer);
            const Vec2D u = unit(idea->directionFromParent(layer, true));
            const Vec2D n(u.y, -u.x);
            // Keeps the part of the drag that runs along n and drops the part along u. With u =
            // (0, -1), f = (100, 50) and a target of (130, 70) the result is (130, 51). The final
            // step of one unit against u keeps the idea clearly off the line through the first
            // child, so that the side test in moveSubtreeRigidly does not hang on rounding around
            // zero.
            const Vec2D onLine = minus(plus(f, times(n, dot(minus(target, f), n))), u);
            if (isFinite(onLine))
                target = onLine;
        }
    }

    // Taken after the target was put on the line and before showDragPlace changes the drag place,
    // so it is the step really made. All the followers below work from it.
    const Vec2D delta = minus(target, dragFlatPosition());
    if (withSubtree && idea->lastDownLink(layer)) {
        // The subtree comes along, most of it by the same step: the canvas
        // may empty the scene's index before anything moves.
        QList<CanvasIdeaNode*> moving;
        for (Document::IdeaNode* sub : idea->subtreeIdeas(layer, false)) {
            if (CanvasIdeaNode* item = canvas()->canvasItemForId(sub))
                moving.append(item);
        }
        canvas()->unfileBeforeGrowingMove(moving, delta);
    }
    stopMoveAnimation();
    // The item registers with the canvas once per move. The flag has to be up before
    // showDragPlace, since dragFlatPosition ignores the kept place without it.
    if (!m_localMoveActive) {
        m_localMoveActive = true;
        if (canvas())
            canvas()->noteLocalMoveItem(this);
    }
    const QPointF flat(target.x, target.y);
    showDragPlace(root() ? root()->mapTo3D(flat) : flat);
    const bool shown = isShownOnLayer(layer);
    if (!tellCanvas([&](Canvas* owner) { owner->handleCanvasIdeaNodeLocalMovedTo(idea->id(), layer, flat, shown); }))
        return;
    emit localMovedTo(idea->id(), layer, flat, shown);
    // Moves made on behalf of another item end here, after the canvas and the listeners have heard
    // of them.
    if (!withSubtree)
        return;

    const bool hasChildren = idea->lastDownLink(layer) != nullptr;
    const bool listOrChain = isListOrChainLayout(parentLayout);
    const bool circular = isCircularLayout(parentLayout);
    if (!parent) {
        moveSubtreeRigidly(delta, followDocumentOffsets);
    } else if (parentLayout == Star || (circular && !firstChild) || (listOrChain && lastChild)) {
        rotateSubtree(delta);
    } else if (hasChildren) {
        // The first child of a list, chain or ring is left out here: followParentLayout shifts the
        // parent's whole subtree by delta, this idea's descendants included, and moving them here
        // as well would move them twice.
        if (!listOrChain && !circular)
            moveSubtreeRigidly(delta, followDocumentOffsets);
        else if (!firstChild)
            moveSubtreeRigidly(delta, followDocumentOffsets);
    }
    // Checked again because the moves above notified the canvas and listeners, which may have
    // detached this item.
    if (parent && ideaNode() && canvas())
        followParentLayout(delta);
}

// Carries the descendants along after this item has already moved. Shown places come from the
// items, while position() still gives the places from before the drag, and comparing the two tells
// whether the descendants have to change sides.
void CanvasIdeaNode::moveSubtreeRigidly(const UIUtil::Vec2D& delta, bool followDocumentOffsets)
{
    using namespace Global::Enums;
    Document::IdeaNode* idea = ideaNode();
    Canvas* owner = canvas();
    if (!idea || !owner)
        return;
    const int layer = currentLayer();
    const QList<Document::IdeaNode*> subtree = idea->subtreeIdeas(layer, false);
    // The list holds the idea itself, so a single entry means there is nothing to carry.
    if (subtree.size() < 2)
        return;
    const bool central = idea->isCentral(layer);
    const Document::IdeaNode* parent = central ? nullptr : idea->constParentIdea(layer);
    const int parentLayout = parent ? parent->subtreeLayout(layer) : 0;
    const CanvasIdeaNode* parentItem = parent ? owner->canvasItemForId(parent) : nullptr;
    const Vec2D here = dragFlatPosition();
    const Vec2D document = idea->position(layer);
    // u points from the idea towards the side its parent lies on.
    const Vec2D u = unit(idea->directionFromParent(layer, true));

    bool side = false;
    if (!central && parentItem) {
        Vec2D p = parentItem->dragFlatPosition();
        if (isListOrChainLayout(parentLayout)) {
            if (const CanvasIdeaNode* firstItem = owner->canvasItemForId(firstChildOf(parent, layer)))
                p = firstItem->dragFlatPosition();
        }
        // True when the idea has been dragged past its parent, or past the first sibling in a list
        // or chain. With u = (-1, 0), p = (0, 0) and the idea at (-50, 0) the product is 50.
        side = dot(minus(here, p), u) > 0.0;
    }
    bool mirror = side;
    const Document::IdeaNode* ownFirst = firstChildOf(idea, layer);
    const CanvasIdeaNode* ownFirstItem = ownFirst ? owner->canvasItemForId(ownFirst) : nullptr;
    if (!central && ownFirstItem) {
        // v is the offset from the first child before the drag, w the one on screen now, with this
        // idea moved and the child not yet. Opposite signs mean the idea stands on the other side
        // of that child than it did.
        const Vec2D v = minus(document, ownFirst->position(layer));
        const Vec2D w = minus(here, ownFirstItem->dragFlatPosition());
        const bool sameLayout = !parent || parentLayout == idea->subtreeLayout(layer);
        const bool crossed = sameLayout ? dot(w, u) * dot(v, u) < 0.0 : dot(w, v) < 0.0;
        // Decides whether this one step flips the descendants, so a flip is not repeated at each
        // step. Take u = (-1, 0), the parent at 0, the idea at x = 100 and its child at 150.
        // Dragging the idea to -50 sets side but not crossed, so the child is mirrored to -100.
        // Going on to -60 sets both, so there is no flip and the child just follows to -110.
        mirror = crossed ? !side : side;
    }
    const bool project = parent && parentLayout == idea->subtreeLayout(layer);

    // Guarded pointers, because each move notifies the canvas and listeners, and an item may be
    // gone before its turn comes.
    QList<QPointer<CanvasIdeaNode>> items;
    QList<Document::IdeaNode*> ideas;
    for (Document::IdeaNode* sub : subtree) {
        if (sub == idea)
            continue;
        if (CanvasIdeaNode* item = owner->canvasItemForId(sub)) {
            items.append(item);
            ideas.append(sub);
        }
    }
    for (int i = 0; i < items.size(); ++i) {
        CanvasIdeaNode* item = items.at(i).data();
        if (!item || !item->ideaNode())
            continue;
        const Vec2D itemAt = item->dragFlatPosition();
        Vec2D m = delta;
        if (followDocumentOffsets)
            m = minus(plus(here, minus(ideas.at(i)->position(layer), document)), itemAt);
        // The offset from the idea that the item would have after moving by m; here already
        // includes this step.
        Vec2D r = plus(minus(itemAt, here), m);
        // With the same layout as the parent only the part along u is flipped, so the descendants
        // keep their order across it. Otherwise the whole offset is reversed through the idea.
        if (project)
            r = times(u, dot(u, r));
        if (mirror) {
            ideas.at(i)->addCircleCentreRotation(std::numbers::pi);
            // Taking r off twice turns an offset of r into -r. In the step from 100 to -50, m is
            // -150 and r is 50, so the child moves by -250, from 150 to -100.
            m = minus(m, times(r, 2.0));
        }
        if (isFinite(m))
            item->localMoveBy(m, false, false);
    }
}

// Turns the descendants about this idea by the angle the idea itself has turned about its pivot
// since the drag began. Their distances from the idea stay as they are in the document, even if
// the idea moves nearer to the pivot or further away.
void CanvasIdeaNode::rotateSubtree(const UIUtil::Vec2D& delta)
{
    using namespace Global::Enums;
    Document::IdeaNode* idea = ideaNode();
    Canvas* owner = canvas();
    if (!idea || !owner)
        return;
    const int layer = currentLayer();
    const Document::LinkNode* upLink = idea->constUpLink(layer);
    const Document::IdeaNode* parent = idea->constParentIdea(layer);
    const CanvasIdeaNode* parentItem = parent ? owner->canvasItemForId(parent) : nullptr;
    const Document::IdeaNode* first = firstChildOf(parent, layer);
    const CanvasIdeaNode* firstItem = first ? owner->canvasItemForId(first) : nullptr;
    const int parentLayout = parent ? parent->subtreeLayout(layer) : 0;
    if (!upLink || !parentItem || !idea->lastDownLink(layer) || !firstItem)
        return;
    // A first child turns only in a Star. In the other layouts handled here the rest follows it,
    // through followParentLayout.
    if (idea->isFirstChild(layer) && parentLayout != Star)
        return;
    const bool circular = isCircularLayout(parentLayout);
    // The parent is the pivot unless the layout says otherwise: the last child of a list or chain
    // turns about the first child, a child on a circle about the circle's centre.
    Vec2D pivot = parentItem->dragFlatPosition();
    if ((isListOrChainLayout(parentLayout) || circular) && idea->isLastChild(layer))
        pivot = firstItem->dragFlatPosition();
    if (circular) {
        // The circle centre is kept per idea as an offset from it, turned
        // by the rotation pending during a drag.
        Vec2D offset = idea->circleCentre(layer);
        offset.rotate(idea->pendingCircleCentreRotation());
        // Uses the document position, not the dragged one, because the offset is stored relative
        // to it and the centre must not wander with the drag.
        pivot = plus(idea->position(layer), offset);
    }
    const Vec2D here = dragFlatPosition();
    const Vec2D document = idea->position(layer);
    const double angle = angleOf(minus(here, pivot));
    // Where the idea stood before this step. The pending rotation adds up from step to step and so
    // takes only the difference, while the places below are worked out from the document afresh.
    const double previous = angleOf(minus(minus(here, delta), pivot));
    const double documentAngle = angleOf(minus(document, pivot));
    const QList<Document::IdeaNode*> subtree = idea->subtreeIdeas(layer, false);
    QList<QPointer<CanvasIdeaNode>> items;
    QList<Document::IdeaNode*> ideas;
    for (Document::IdeaNode* sub : subtree) {
        if (sub == idea)
            continue;
        // Done for ideas without an item too, so their circle centres turn with the rest.
        sub->addCircleCentreRotation(angle - previous);
        if (CanvasIdeaNode* item = owner->canvasItemForId(sub)) {
            items.append(item);
            ideas.append(sub);
        }
    }
    for (int i = 0; i < items.size(); ++i) {
        CanvasIdeaNode* item = items.at(i).data();
        if (!item || !item->ideaNode())
            continue;
        const Vec2D o = minus(ideas.at(i)->position(layer), document);
        // With the pivot at (0, 0), the idea stored at (100, 0) and dragged to (0, 100), the turn
        // is 90 degrees. A child stored at (150, 0) has o = (50, 0), so its wanted offset is (0,
        // 50) and it ends at (0, 150).
        const double phi = angleOf(o) - documentAngle + angle;
        const double length = lengthOf(o);
        const Vec2D wanted(length * std::cos(phi), length * std::sin(phi));
        const Vec2D m = minus(wanted, minus(item->dragFlatPosition(), here));
        if (isFinite(m))
            item->localMoveBy(m, false, false);
    }
}

// Moves the relatives outside this idea's own branch where the parent's layout ties them to it. It
// runs after this item has been moved and does something only for the first child of a list, chain
// or ring and for the last child of a list or chain.
void CanvasIdeaNode::followParentLayout(const UIUtil::Vec2D& delta)
{
    using namespace Global::Enums;
    Document::IdeaNode* idea = ideaNode();
    Canvas* owner = canvas();
    if (!idea || !owner)
        return;
    const int layer = currentLayer();
    Document::IdeaNode* parent = idea->parentIdea(layer);
    if (!parent)
        return;
    const int parentLayout = parent->subtreeLayout(layer);
    const bool listOrChain = isListOrChainLayout(parentLayout);
    const bool circular = isCircularLayout(parentLayout);
    if (!listOrChain && !circular)
        return;
    const bool firstChild = idea->isFirstChild(layer);
    if (firstChild) {
        // The whole ring or list follows its first child.
        QList<QPointer<CanvasIdeaNode>> items;
        for (Document::IdeaNode* sub : parent->subtreeIdeas(layer, false)) {
            // The parent stays put and this idea has already moved. Its descendants remain in the
            // list, since localMoveTo left them to this loop.
            if (sub == parent || sub == idea)
                continue;
            if (CanvasIdeaNode* item = owner->canvasItemForId(sub))
                items.append(item);
        }
        for (const QPointer<CanvasIdeaNode>& item : std::as_const(items)) {
            if (item)
                item->localMoveBy(delta, false, false);
        }
        return;
    }
    if (!listOrChain || !idea->isLastChild(layer))
        return;

    const Document::IdeaNode* first = firstChildOf(parent, layer);
    const CanvasIdeaNode* firstItem = first ? owner->canvasItemForId(first) : nullptr;
    if (!firstItem)
        return;
    const Vec2D c = firstItem->dragFlatPosition();
    const Document::LinkNode* ownLink = idea->constUpLink(layer);
    // The siblings from the first up to this idea, in list order.
    QList<Document::IdeaNode*> siblings;
    for (Document::LinkNode* link = parent->firstDownLink(layer); link && link != ownLink;
         link = parent->nextDownLink(layer, link, true)) {
        if (Document::IdeaNode* sibling = link->toIdea())
            siblings.append(sibling);
        // An upper bound, so that a chain of links that never reaches ownLink cannot keep the loop
        // running.
        if (siblings.size() > 100000)
            break;
    }

    // Keep clear of the siblings' extent along the line from the first child.
    const Vec2D d = minus(dragFlatPosition(), c);
    const double s = lengthOf(d);
    const Vec2D along = unit(d);
    if (s > 0.0 && (along.x != 0.0 || along.y != 0.0)) {
        double needed = 0.0;
        for (const Document::IdeaNode* sibling : std::as_const(siblings)) {
            const CanvasIdeaNode* item = owner->canvasItemForId(sibling);
            if (!item)
                continue;
            const QRectF rect = sibling->rect(layer, false);
            // How far the sibling's ellipse extends from the first child, measured along the line
            // to this idea.
            const double reach = dot(minus(item->dragFlatPosition(), c), along)
                + ellipseReach(rect.width(), rect.height(), along);
            if (std::isfinite(reach))
                needed = std::max(needed, reach);
        }
        // With 40 x 20 siblings at 0 and 60 along a horizontal line, the reaches are 20 and 80. An
        // idea dragged to 50 is pushed out by 30, to 80.
        if (s < needed)
            localMoveBy(times(along, needed - s), false, false);
    }

    // The earlier siblings turn about the first child with this idea.
    const Vec2D here = dragFlatPosition();
    const Vec2D document = idea->position(layer);
    const double alpha = angleOf(minus(here, c));
    const double alphaBefore = angleOf(minus(minus(here, delta), c));
    const double beta = angleOf(minus(document, c));
    for (Document::IdeaNode* sibling : std::as_const(siblings)) {
        QPointer<CanvasIdeaNode> siblingItem = owner->canvasItemForId(sibling);
        if (!siblingItem)
            continue;
        const bool isFirst = sibling == first;
        // The first child is the pivot, so its offset from c would be zero and have no direction.
        // It is measured from this idea instead, in the document and on screen alike, which gives
        // the same turn.
        const Vec2D oS = isFirst ? minus(sibling->position(layer), document) : minus(sibling->position(layer), c);
        const Vec2D siblingFlat = siblingItem->dragFlatPosition();
        const Vec2D qS = isFirst ? minus(siblingFlat, here) : minus(siblingFlat, c);
        const double phiS = angleOf(oS) - beta + alpha;
        const double psiS = angleOf(qS);
        // The first child stays where it is and only its descendants turn. Another sibling keeps
        // its stored distance from c: stored at (50, 0) with c at (0, 0), it goes to (0, 50) when
        // this idea goes from (100, 0) to (0, 100).
        if (!isFirst) {
            const Vec2D m = minus(times(Vec2D(std::cos(phiS), std::sin(phiS)), lengthOf(oS)), qS);
            if (isFinite(m))
                siblingItem->localMoveBy(m, false, false);
        }
        if (!siblingItem || !siblingItem->ideaNode())
            continue;
        // Read after the sibling's own move, so that its descendants are placed around where it
        // stands now.
        const Vec2D siblingAt = siblingItem->dragFlatPosition();
        for (Document::IdeaNode* below : sibling->subtreeIdeas(layer, false)) {
            if (below == sibling)
                continue;
            // Comes before the item check, so an idea without an item still takes its share of the
            // turn.
            below->addCircleCentreRotation(alpha - alphaBefore);
            CanvasIdeaNode* belowItem = owner->canvasItemForId(below);
            if (!belowItem)
                continue;
            const Vec2D oB = minus(below->position(layer), sibling->position(layer));
            // For the first child, with this idea dragged from (100, 0) to (0, 100), oS points at
            // 180 degrees and qS at -90, a turn of -270, which equals 90. A descendant stored at
            // (0, -50) from it is then wanted at (50, 0).
            const double phiB = angleOf(oB) - angleOf(oS) + psiS;
            const Vec2D wanted = plus(siblingAt, times(Vec2D(std::cos(phiB), std::sin(phiB)), lengthOf(oB)));
            const Vec2D m = minus(wanted, belowItem->dragFlatPosition());
            if (isFinite(m))
                belowItem->localMoveBy(m, false, false);
        }
    }
}

// Puts a central idea on the grid when snapping is on; switching it off moves nothing. Unlike the
// local move, this goes through the idea's own moveTo.
void CanvasIdeaNode::snapToGridChanged()
{
    Document::IdeaNode* idea = ideaNode();
    if (!idea || !canvas() || !root() || !root()->snapToGrid())
        return;
    const int layer = currentLayer();
    if (!idea->isCentral(layer))
        return;
    const Vec2D position = idea->position(layer);
    const Vec2D snapped = root()->snapToGridPoint(position);
    // An idea already on the grid is left alone, so no needless move is issued.
    if (snapped.x != position.x || snapped.y != position.y)
        idea->moveTo(layer, snapped, true, false, false);
}

} // namespace Orbel::MMView
