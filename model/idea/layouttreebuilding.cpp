#include "model/idea/layouttreebuilding.h"

#include "core/global/enums.h"
#include "core/uiutil/radiallayoutnode.h"
#include "core/uiutil/treelayoutnode.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/headingid.h"
#include "model/idea/cleanclimbs.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orbel::Document {

LayoutGaps layoutGaps(const IdeaNode* idea, int layer, const LayoutGaps& organicGaps)
{
    const LinkNode* first = idea ? idea->firstDownLink(layer) : nullptr;
    if (first && first->lineStyle() == Global::Enums::LineOrganic)
        return organicGaps;
    return LayoutGaps();
}

bool isFiniteRect(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
           && std::isfinite(rect.height());
}

bool isFiniteVector(const UIUtil::Vec2D& vector)
{
    return std::isfinite(vector.x) && std::isfinite(vector.y);
}

UIUtil::Vec2D turned(UIUtil::Vec2D vector, double angle)
{
    if (angle != 0.0)
        vector.rotate(angle);
    return vector;
}

UIUtil::Vec2D turnedAbout(const UIUtil::Vec2D& point, const UIUtil::Vec2D& pivot, double angle)
{
    if (angle == 0.0)
        return point;
    const UIUtil::Vec2D relative = turned(UIUtil::Vec2D(point.x - pivot.x, point.y - pivot.y), angle);
    return UIUtil::Vec2D(pivot.x + relative.x, pivot.y + relative.y);
}

FixedTurn::FixedTurn(double angle)
    : m_angle(angle)
    , m_cos(std::cos(angle))
    , m_sin(std::sin(angle))
{
}

LayoutExtents extentsAlong(const QSizeF& size, const UIUtil::Vec2D& towardsParent)
{
    // Ideas on one spot have no direction: measure them upright.
    const UIUtil::Vec2D direction = isFiniteVector(towardsParent) ? towardsParent : UIUtil::Vec2D(0.0, -1.0);
    const double w = size.width();
    const double h = size.height();
    LayoutExtents extents;
    extents.along = std::sqrt((w * direction.x) * (w * direction.x) + (h * direction.y) * (h * direction.y));
    extents.across = std::sqrt((w * direction.y) * (w * direction.y) + (h * direction.x) * (h * direction.x));
    return extents;
}

LayoutExtents ideaLayoutExtents(const IdeaNode* idea, int layer, bool forceSize)
{
    return extentsAlong(idea->titleShapeSize(layer, forceSize), idea->directionFromParent(layer, true));
}

LayoutExtents ideaLayoutExtents(const IdeaNode* idea, const LinkNode* up, int layer, bool forceSize)
{
    return extentsAlong(idea->titleShapeSize(layer, forceSize), directionFromParentBy(idea, up, layer, true));
}

LinkNode* treeUpLink(const IdeaNode* idea, int layer)
{
    if (!idea || idea->isCentral(layer))
        return nullptr;
    for (const QPointer<DrawableNode>& entry : idea->neighbourEntries(layer)) {
        DrawableNode* node = entry.data();
        if (!DrawableNode::isLivingNeighbour(node))
            continue;
        LinkNode* link = linkNodeCast(node);
        if (link && !link->isReference() && link->fromIdea() != idea)
            return link;
    }
    return nullptr;
}

bool hasShownTitle(const LinkNode* link)
{
    return link && !link->title().isEmpty() && link->titleLocation() != Global::Enums::LinkTitleHidden;
}

LayoutExtents linkTitleExtents(const LinkNode* link, const UIUtil::Vec2D& towardsParent)
{
    const UIUtil::Vec2D direction = isFiniteVector(towardsParent) ? towardsParent : UIUtil::Vec2D(0.0, -1.0);
    LayoutExtents extents;
    if (link->titleLocation() == Global::Enums::LinkTitleAlong) {
        extents.along = link->titleLength();
        extents.across = QFontMetricsF(link->font()).height();
        return extents;
    }
    const double tw = link->titleSize().width();
    const double th = link->titleSize().height();
    extents.along = std::abs(tw * direction.x) + std::abs(th * direction.y);
    extents.across = std::abs(tw * direction.y) + std::abs(th * direction.x);
    return extents;
}

LayoutExtents largestChildTitleExtents(const QList<IdeaNode*>& children, int layer)
{
    LayoutExtents largest{ -1.0, -1.0 };
    for (const IdeaNode* child : children) {
        const LinkNode* up = treeUpLink(child, layer);
        if (!hasShownTitle(up))
            continue;
        const LayoutExtents title = linkTitleExtents(up, child->directionFromParent(layer, true));
        largest.along = std::max(largest.along, title.along);
        largest.across = std::max(largest.across, title.across);
    }
    return largest;
}

LayoutExtents largestChildTitleExtents(const QList<IdeaNode*>& children, const std::vector<const LinkNode*>& ups,
                                       int layer)
{
    LayoutExtents largest{ -1.0, -1.0 };
    for (qsizetype i = 0; i < children.size(); ++i) {
        const LinkNode* up = ups[std::size_t(i)];
        if (!hasShownTitle(up))
            continue;
        const LayoutExtents title = linkTitleExtents(up, directionFromParentBy(children.at(i), up, layer, true));
        largest.along = std::max(largest.along, title.along);
        largest.across = std::max(largest.across, title.across);
    }
    return largest;
}

QRectF linkTitleRect(const LinkNode* link)
{
    const UIUtil::Vec2DList points = link->absolutePoints();
    const int count = points.count();
    if (count == 0)
        return QRectF();
    const UIUtil::Vec2D last = points.at(count - 1);
    const UIUtil::Vec2D before = count > 1 ? points.at(count - 2) : last;
    const QSizeF size = link->titleSize();
    const double cx = (last.x + before.x) / 2;
    const double cy = (last.y + before.y) / 2;
    return QRectF(cx - size.width() / 2, cy - size.height() / 2, size.width(), size.height());
}

namespace {

// Reorders the non-empty ideas by their keys (in the same order), stably;
// empty entries keep their places. A key is a heading number, or the last
// level alone where the ideas share the others (compared as the one-level
// heading number it stands for would be).
template <typename Key>
void sortByHeadings(QList<IdeaNode*>& ideas, const QList<Key>& keys)
{
    // A stable sort gives the order of repeated exchange passes (equal
    // numbers keep their order) without their quadratic cost.
    struct Entry
    {
        IdeaNode* idea;
        Key key;
        qsizetype place;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(ideas.size()));
    for (qsizetype i = 0; i < ideas.size(); ++i) {
        if (ideas.at(i))
            entries.push_back({ ideas.at(i), keys.at(i), i });
    }
    if (entries.size() < 2)
        return;
    const auto before = [](const Entry& a, const Entry& b) { return b.key > a.key; };
    if (std::is_sorted(entries.cbegin(), entries.cend(), before))
        return;
    // Each idea goes to the place its rank takes among the non-empty ones.
    std::vector<qsizetype> places;
    places.reserve(entries.size());
    for (const Entry& entry : entries)
        places.push_back(entry.place);
    std::stable_sort(entries.begin(), entries.end(), before);
    for (std::size_t i = 0; i < entries.size(); ++i)
        ideas[places[i]] = entries[i].idea;
}

// Heading numbers are computed up the tree: not for a single idea.
bool fewerThanTwo(const QList<IdeaNode*>& ideas)
{
    return std::count_if(ideas.cbegin(), ideas.cend(), [](const IdeaNode* idea) { return idea != nullptr; }) < 2;
}

} // namespace

void sortIdeasByHeadingId(QList<IdeaNode*>& ideas, int layer)
{
    if (fewerThanTwo(ideas))
        return;
    QList<Util::HeadingId> headings;
    headings.reserve(ideas.size());
    for (const IdeaNode* idea : ideas)
        headings.append(idea ? idea->headingId(layer) : Util::HeadingId());
    sortByHeadings(ideas, headings);
}

void sortChildrenByHeadingId(const IdeaNode* parent, QList<IdeaNode*>& children, int layer)
{
    if (fewerThanTwo(children))
        return;
    QList<int> keys;
    if (sharedPrefixHeadingKeys(parent, children, layer, keys)) {
        sortByHeadings(children, keys);
        return;
    }
    sortByHeadings(children, childHeadingIds(parent, children, layer));
}

namespace {

// Whether sortChildrenByHeadingId keeps the children as they are because
// their numbers rise with their order. It does when every child's number is
// computed below the parent (stale, its up-link from the parent, the
// parent's climb clean): each is the parent's numbers and the child's
// priority less the parent's unlabelled children of lower priority. Where
// the priorities of all the parent's children are distinct and rise in
// their order, those last numbers never fall from one child to the next: two
// children p apart have at most p unlabelled siblings between them.
bool keepsHeadingOrder(const IdeaNode* parent, const ChildLinks& all, const QList<IdeaNode*>& children,
                       const std::vector<const LinkNode*>& ups, int layer, CleanClimbs& climbs)
{
    bool first = true;
    int previous = 0;
    for (const ChildLink& entry : all) {
        if (!entry.child)
            continue;
        const int priority = entry.child->priority(layer);
        if (!first && priority <= previous)
            return false;
        first = false;
        previous = priority;
    }
    for (qsizetype i = 0; i < children.size(); ++i) {
        const LinkNode* up = ups[std::size_t(i)];
        if (!children.at(i)->isHeadingIdStale(layer) || !up || up->constFromIdea() != parent)
            return false;
    }
    return climbs.endsCleanly(parent);
}

} // namespace

QList<IdeaNode*> layoutChildren(IdeaNode* idea, int layer, bool skipCollapsed)
{
    QList<IdeaNode*> children;
    if (!idea)
        return children;
    const QList<IdeaNode*> all = childIdeasOf(idea, layer);
    for (IdeaNode* child : all) {
        if (!child || child == idea || (skipCollapsed && child->isCollapsed(layer)))
            continue;
        children.append(child);
    }
    sortChildrenByHeadingId(idea, children, layer);
    return children;
}

QList<IdeaNode*> layoutChildren(IdeaNode* idea, int layer, bool skipCollapsed, CleanClimbs& climbs,
                                std::vector<const LinkNode*>& ups, bool* upsFromIdea)
{
    QList<IdeaNode*> children;
    layoutChildren(idea, layer, skipCollapsed, climbs, children, ups, upsFromIdea);
    return children;
}

void layoutChildren(IdeaNode* idea, int layer, bool skipCollapsed, CleanClimbs& climbs, QList<IdeaNode*>& children,
                    std::vector<const LinkNode*>& ups, bool* upsFromIdea)
{
    // Emptied in place: the list keeps its room for the next parent.
    children.clear();
    ups.clear();
    if (upsFromIdea)
        *upsFromIdea = false;
    if (!idea)
        return;
    // The child ideas as childIdeasOf gives them, read in place.
    const ChildLinks all = childLinksOf(idea, layer);
    // Most ideas of a tree are leaves.
    if (all.isEmpty())
        return;
    children.reserve(all.size());
    for (const ChildLink& entry : all) {
        IdeaNode* child = entry.child;
        if (!child || child == idea || (skipCollapsed && child->isCollapsed(layer)))
            continue;
        children.append(child);
        ups.push_back(treeUpLink(child, layer));
    }
    if (children.size() < 2)
        return;
    if (keepsHeadingOrder(idea, all, children, ups, layer, climbs)) {
        // It found every child's up-link coming from the idea.
        if (upsFromIdea)
            *upsFromIdea = true;
        return;
    }
    sortChildrenByHeadingId(idea, children, layer);
    for (qsizetype i = 0; i < children.size(); ++i)
        ups[std::size_t(i)] = treeUpLink(children.at(i), layer);
}

QList<bool> countedInLayoutBox(const QList<IdeaNode*>& subtree, const IdeaNode* child, int layer)
{
    QList<bool> counted;
    counted.reserve(subtree.size());
    // Inside an arrangement the subtree is a slice of its walk, which knows
    // every idea's parent.
    if (const std::optional<ArrangedSlice> slice = arrangedSlice(child, layer);
        slice && slice->end - slice->begin == subtree.size() && subtree.constFirst() == child) {
        std::vector<char> blocks(std::size_t(subtree.size()), 0);
        for (qsizetype i = 0; i < subtree.size(); ++i) {
            const qsizetype parent = (*slice->parentAt)[std::size_t(slice->begin + i)] - slice->begin;
            const bool blocked = i > 0 && parent >= 0 && blocks[std::size_t(parent)];
            counted.append(!blocked);
            blocks[std::size_t(i)] =
                blocked || Global::Enums::isListOrChainLayout((*slice->layouts)[std::size_t(slice->begin + i)]);
        }
        return counted;
    }
    // Whether the ideas below an idea lie under a list or chain layout,
    // filled in pre-order so that a parent is known before its children.
    QHash<const IdeaNode*, bool> blocksBelow;
    for (const IdeaNode* idea : subtree) {
        if (!idea) {
            counted.append(false);
            continue;
        }
        bool blocked = false;
        if (idea != child) {
            const LinkNode* up = treeUpLink(idea, layer);
            const IdeaNode* parent = up ? up->fromIdea() : nullptr;
            blocked = parent && blocksBelow.value(parent, false);
        }
        counted.append(!blocked);
        blocksBelow.insert(idea, blocked || Global::Enums::isListOrChainLayout(idea->subtreeLayout(layer)));
    }
    return counted;
}

namespace {

LayoutBox finishedLayoutBox(const QRectF& box, const IdeaNode* child)
{
    LayoutBox result;
    result.rect = box;
    const UIUtil::Vec2D at = child->layoutPosition();
    result.offset = UIUtil::Vec2D(box.center().x() - at.x, box.center().y() - at.y);
    if (!isFiniteVector(result.offset))
        result.offset = UIUtil::Vec2D();
    return result;
}

} // namespace

LayoutBox arrangeLayoutBox(IdeaNode* child, int layer, bool skipCollapsed, const LayoutBoxTurn& turn)
{
    child->autoArrangeQuietly(layer, skipCollapsed, turn.arrangeAngle, false);
    QRectF box = child->rect(layer, false);
    if (!isFiniteRect(box))
        box = QRectF();
    const UIUtil::Vec2D pivot = child->position(layer);
    const FixedTurn positionTurn(turn.positionTurn);
    const FixedTurn centreTurn(turn.centreTurn);
    // Inside an arrangement the subtree is a slice of its walk, walked in
    // place: the child's subtree is visited again at every level above.
    if (const std::optional<ArrangedSlice> walked = arrangedSubtreeSlice(child, layer)) {
        const qsizetype begin = walked->begin;
        const qsizetype count = walked->end - begin;
        IdeaNode* const* ideas = walked->walk->constData() + begin;
        const qsizetype* parentAt = walked->parentAt->data() + begin;
        const char* linesUp = walked->linesUp->data() + begin;
        const LinkNode* const* titledUpLinks = walked->titledUpLinks->data() + begin;
        UIUtil::Vec2D* const* centrePlaces = arrangedCentrePlaces();
        // The sizes found so far, read in place.
        const char* sized = walked->shapeSized->data();
        const QSizeF* sizes = walked->shapeSizes->data();
        // Whether the ideas below an idea are passed over. Not a character
        // type: writing one leaves what the loop holds in registers alone.
        enum class Blocks : unsigned char { No, Yes };
        std::vector<Blocks> blocks(std::size_t(count), Blocks::No);
        const bool turnChild = turn.turnChild;
        const double pivotX = pivot.x;
        const double pivotY = pivot.y;
        // One loop for each kind of box, so that what a kind leaves out
        // costs nothing per idea.
        const auto boxSlice = [&](auto storedRects, auto turnsCentres) {
            for (qsizetype i = 0; i < count; ++i) {
                IdeaNode* idea = ideas[i];
                const qsizetype parent = parentAt[i] - begin;
                const bool blocked = i > 0 && parent >= 0 && blocks[std::size_t(parent)] == Blocks::Yes;
                blocks[std::size_t(i)] = blocked || linesUp[i] ? Blocks::Yes : Blocks::No;
                const bool turns = i > 0 || turnChild;
                double x = 0.0;
                double y = 0.0;
                storedXY(idea, layer, x, y);
                const double storedX = x;
                const double storedY = y;
                if (turns)
                    positionTurn.turnAbout(x, y, pivotX, pivotY);
                placeLayoutPosition(idea, x, y);
                if constexpr (decltype(turnsCentres)::value) {
                    if (turns)
                        turnArrangedCircleCentre(centrePlaces, *walked, begin + i, layer, centreTurn);
                }
                // Passed-over ideas keep their place in the subtree but take
                // no room.
                if (blocked || (skipCollapsed && idea->isCollapsed(layer)))
                    continue;
                const qsizetype at = begin + i;
                const QSizeF size = sized[at] ? sizes[at] : walked->shapeSize(at);
                QRectF rect;
                if constexpr (decltype(storedRects)::value) {
                    rect = centredRect(storedX, storedY, size);
                } else {
                    const UIUtil::Vec2D& place = idea->layoutPosition();
                    rect = centredRect(place.x, place.y, size);
                }
                if (isFiniteRect(rect))
                    uniteInto(box, rect);
                if (i == 0)
                    continue;
                if (const LinkNode* up = titledUpLinks[i]; up && !up->title().isEmpty()) {
                    const QRectF title = linkTitleRect(up);
                    if (!title.isNull() && isFiniteRect(title))
                        uniteInto(box, title);
                }
            }
        };
        const bool turnsCentres = turn.centreTurn != 0.0;
        if (turn.storedRects) {
            if (turnsCentres)
                boxSlice(std::true_type(), std::true_type());
            else
                boxSlice(std::true_type(), std::false_type());
        } else if (turnsCentres) {
            boxSlice(std::false_type(), std::true_type());
        } else {
            boxSlice(std::false_type(), std::false_type());
        }
        return finishedLayoutBox(box, child);
    }
    const QList<IdeaNode*> subtree = arrangedSubtreeInWalkOrder(child, layer);
    const QList<bool> counted = countedInLayoutBox(subtree, child, layer);
    const bool inWalk = arrangedWalkHolds(subtree, child, layer);
    const std::optional<ArrangedSlice> slice = inWalk ? arrangedSlice(child, layer) : std::nullopt;
    for (qsizetype i = 0; i < subtree.size(); ++i) {
        IdeaNode* idea = subtree.at(i);
        if (!idea)
            continue;
        const bool turns = idea != child || turn.turnChild;
        UIUtil::Vec2D position = idea->position(layer);
        UIUtil::Vec2D centre = idea->circleCentre(layer);
        if (turns) {
            position = positionTurn.turnedAbout(position, pivot);
            centre = centreTurn.turned(centre);
        }
        idea->moveLayoutPosition(layer, position, false);
        // An unturned centre is the one the idea holds already.
        if ((turns && turn.centreTurn != 0.0) && isFiniteVector(centre))
            setArrangedCircleCentre(idea, layer, centre, inWalk);
        // Passed-over ideas keep their place in the subtree but take no room.
        if (skipCollapsed && idea->isCollapsed(layer))
            continue;
        if (!counted.at(i))
            continue;
        const QRectF rect = turn.storedRects ? idea->rect(layer, false) : idea->layoutRect(layer, false);
        if (isFiniteRect(rect))
            box |= rect;
        if (idea == child)
            continue;
        const LinkNode* up =
            slice ? (*slice->titledUpLinks)[std::size_t(slice->begin + i)] : treeUpLink(idea, layer);
        if (up && !up->title().isEmpty()) {
            const QRectF title = linkTitleRect(up);
            if (!title.isNull() && isFiniteRect(title))
                box |= title;
        }
    }
    return finishedLayoutBox(box, child);
}

QSet<const IdeaNode*> subtreesPlacedLater(IdeaNode* root, int layer, const QSet<const IdeaNode*>& placed)
{
    QList<IdeaNode*> parents;
    const QList<IdeaNode*> walk = arrangedSubtreeInWalkOrder(root, layer, &parents);
    const qsizetype count = walk.size();
    QHash<const IdeaNode*, qsizetype> indexOf;
    indexOf.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        if (!walk.at(i) || indexOf.contains(walk.at(i)))
            return {};
        indexOf.insert(walk.at(i), i);
    }
    // Every idea but the root listed once as a child of the idea its
    // up-link comes from, which the walk gave before it: then the walk below
    // any child, as a move carries it, stays inside that child's subtree.
    std::vector<qsizetype> parentAt(static_cast<std::size_t>(count), -1);
    qsizetype listed = 0;
    for (qsizetype i = 0; i < count; ++i) {
        for (const IdeaNode* child : childIdeasOf(walk.at(i), layer)) {
            const qsizetype at = indexOf.value(child, -1);
            if (at <= i || parents.at(at) != walk.at(i) || parentAt[std::size_t(at)] >= 0)
                return {};
            parentAt[std::size_t(at)] = i;
            ++listed;
        }
    }
    if (listed != count - 1)
        return {};
    std::vector<char> settled(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        settled[std::size_t(i)] = placed.contains(walk.at(i)) ? 1 : 0;
    for (qsizetype i = count - 1; i > 0; --i) {
        if (!settled[std::size_t(i)])
            settled[std::size_t(parentAt[std::size_t(i)])] = 0;
    }
    QSet<const IdeaNode*> result;
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        if (settled[std::size_t(i)])
            result.insert(walk.at(i));
    }
    return result;
}

namespace {

// The innermost CarryPassesOver (GUI thread only).
CarryPassesOver* carryScope = nullptr;

} // namespace

CarryPassesOver::CarryPassesOver(IdeaNode* root, int layer, std::function<QSet<const IdeaNode*>()> placed)
    : m_root(root)
    , m_layer(layer)
    , m_placed(std::move(placed))
    , m_previous(carryScope)
{
    carryScope = this;
}

CarryPassesOver::~CarryPassesOver()
{
    carryScope = m_previous;
}

bool CarryPassesOver::passesOver(const IdeaNode* idea)
{
    CarryPassesOver* scope = carryScope;
    if (!scope)
        return false;
    if (!scope->m_known) {
        scope->m_known = true;
        scope->m_settled = subtreesPlacedLater(scope->m_root, scope->m_layer, scope->m_placed());
    }
    return scope->m_settled.contains(idea);
}

UIUtil::TreeLayoutNode* addSpacerNode(UIUtil::TreeLayoutNode* parentNode, const LayoutExtents& titles)
{
    return UIUtil::addChild(parentNode, QUuid::createUuid(), QString(), nullptr, 0, 0, titles.across, titles.along);
}

UIUtil::RadialLayoutNode* addSpacerNode(UIUtil::RadialLayoutNode* parentNode, const LayoutExtents& titles)
{
    return UIUtil::addChild(parentNode, QUuid::createUuid(), nullptr, 0, 0, titles.across, titles.along);
}

} // namespace Orbel::Document
