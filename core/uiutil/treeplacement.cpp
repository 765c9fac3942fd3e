#include "core/uiutil/treeplacement.h"

#include "core/uiutil/radiallayoutnode.h"
#include "core/uiutil/treelayoutnode.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The layouts compare, for a node N and each sibling S to its left, every pair
// of levels of S's right contour and N's left contour whose extents overlap
// along the level axis, and push N's subtree right far enough to keep the
// sibling gap. Done literally that walks every left sibling's subtree again
// for every node, which is quadratic on wide trees. Here each subtree's two
// contours are built once, bottom-up, by merging the children's contours into
// the tallest one (only the shorter one is walked, so all merges together cost
// no more than the tree's size), and the siblings already placed keep one
// shared table of their right-contour entries per level, sorted by edge. The
// push a node needs is the largest of the pushes its left siblings ask for one
// by one, so it can be read from that table: for each level of N the search
// stops at the first entry that overlaps, or as soon as no entry can ask for
// more.

namespace Orbel::UIUtil {

namespace {

// Used exactly as written, not the full-precision value.
constexpr double Pi = 3.1415926535;

// One side of a subtree's outline: per level below the subtree's top, the
// outermost edge and the node that has it (the node met first in pre-order
// among equal edges). Stored deepest level first so that a parent can add its
// own level at the end, with one offset for all entries so that moving a
// subtree costs nothing.
struct Contour
{
    struct Entry
    {
        double edge;
        int node;
    };
    std::vector<Entry> entries;
    double offset = 0.0;

    size_t height() const { return entries.size(); }
    const Entry& at(size_t level) const { return entries[entries.size() - 1 - level]; }
    double edge(size_t level) const { return at(level).edge + offset; }
    int node(size_t level) const { return at(level).node; }
    void set(size_t level, double value, int node)
    {
        entries[entries.size() - 1 - level] = Entry{value - offset, node};
    }
    void pushTop(double value, int node) { entries.push_back(Entry{value - offset, node}); }
};

// The entry lists of contours merged away, handed to the next contours made:
// a layout otherwise allocates two lists per node. Kept per thread from one
// layout to the next; a list comes back empty, so what a larger tree left in
// it changes nothing.
class ContourStore
{
public:
    std::vector<Contour::Entry> take()
    {
        if (m_spare.empty())
            return {};
        std::vector<Contour::Entry> entries = std::move(m_spare.back());
        m_spare.pop_back();
        m_keptEntries -= entries.capacity();
        return entries;
    }
    void give(Contour& contour)
    {
        const size_t capacity = contour.entries.capacity();
        if (capacity == 0 || capacity > MaxKeptEntries || m_spare.size() >= MaxSpare
            || m_keptEntries + capacity > MaxKeptInAll)
            return;
        contour.entries.clear();
        m_spare.push_back(std::move(contour.entries));
        m_keptEntries += capacity;
        contour.entries = {};
    }

private:
    // A comb-like tree holds the short lists of its side branches all at
    // once, one per level of its spine: the store keeps that many of the
    // largest maps arranged, as long as they stay short. The lists of very
    // deep subtrees are let go, so that what is kept stays small.
    static constexpr size_t MaxSpare = 8192;
    static constexpr size_t MaxKeptEntries = 1024;
    static constexpr size_t MaxKeptInAll = 1 << 16;
    std::vector<std::vector<Contour::Entry>> m_spare;
    size_t m_keptEntries = 0;
};

ContourStore& contourStore()
{
    thread_local ContourStore store;
    return store;
}

// Merges a contour into another. The entries of `earlier` come from children
// before those of `later` and win ties. Only the shorter one is walked.
void mergeContour(Contour& earlier, Contour& later, bool left)
{
    const bool laterIsBase = later.height() > earlier.height();
    Contour& base = laterIsBase ? later : earlier;
    const Contour& other = laterIsBase ? earlier : later;
    const size_t height = other.height();
    if (height > 0) {
        // Level 0 is the last entry of each list; deeper levels come before.
        Contour::Entry* baseEntries = base.entries.data() + (base.entries.size() - height);
        const Contour::Entry* otherEntries = other.entries.data();
        for (size_t level = 0; level < height; ++level) {
            const size_t at = height - 1 - level;
            const double candidate = otherEntries[at].edge + other.offset;
            const double current = baseEntries[at].edge + base.offset;
            bool take = left ? candidate < current : candidate > current;
            if (!take && laterIsBase)
                take = candidate == current;
            if (take)
                baseEntries[at] = Contour::Entry{candidate - base.offset, otherEntries[at].node};
        }
    }
    if (laterIsBase) {
        earlier.entries.swap(later.entries);
        std::swap(earlier.offset, later.offset);
    }
}

struct Candidate
{
    double edge;
    double level;
    double extent;
};

// The right-contour entries of the siblings placed so far, per level below
// the siblings' own, each level sorted by edge. Kept per depth of the parent
// and reused, since only the parents on the path to the current node have
// siblings in progress.
struct SiblingProfile
{
    std::vector<std::vector<Candidate>> levels;
    size_t used = 0;
    // The farthest far edge (level plus half the extent) of the entries.
    double far = -std::numeric_limits<double>::infinity();

    void reset()
    {
        for (size_t i = 0; i < used; ++i)
            levels[i].clear();
        used = 0;
        far = -std::numeric_limits<double>::infinity();
    }
    void reserveLevels(size_t count)
    {
        if (count <= used)
            return;
        if (levels.size() < count)
            levels.resize(count);
        used = count;
    }
};

// The siblings' tables of one layout, handed to the next layout on the
// thread emptied (a table is reset before its first use anyway): a deep
// tree otherwise allocates tables at every depth. Only as many as the
// largest maps arranged need, and only while their entries stay few.
class ProfileStore
{
public:
    std::vector<SiblingProfile> take(size_t count)
    {
        std::vector<SiblingProfile> profiles = std::move(m_kept);
        m_kept.clear();
        profiles.resize(count);
        return profiles;
    }
    void give(std::vector<SiblingProfile>& profiles)
    {
        if (profiles.size() > MaxKept)
            return;
        size_t entries = 0;
        for (SiblingProfile& profile : profiles) {
            profile.reset();
            for (const std::vector<Candidate>& level : profile.levels)
                entries += level.capacity();
            if (entries > MaxKeptEntries)
                return;
        }
        m_kept = std::move(profiles);
    }

private:
    static constexpr size_t MaxKept = 8192;
    static constexpr size_t MaxKeptEntries = 1 << 16;
    std::vector<SiblingProfile> m_kept;
};

ProfileStore& profileStore()
{
    thread_local ProfileStore store;
    return store;
}

// The walk shared by both layouts over one tree, with the tree in pre-order
// arrays so that no step recurses.
template <class Node>
class TidyWalk
{
public:
    // One pass over the tree, each node met once, parents first: a tree of
    // thousands of nodes lies far out of the caches, so everything the walk
    // sets up is done as it meets a node. visit(n, node, parent) runs as
    // node n is met (parent: its parent's index, -1 for the root), once its
    // depth and the setup of its parent are done.
    template <class Visit>
    TidyWalk(Node* root, Visit visit)
    {
        // Pre-order: the root, then each child with its subtree, in order.
        // Each pending node carries its parent and its place among the
        // parent's children.
        struct Pending
        {
            Node* node;
            int parent;
            int position;
        };
        std::vector<Pending> stack;
        stack.reserve(64);
        stack.push_back({root, -1, 0});
        childBegin.push_back(0);
        if (!root->parent) {
            root->isFirstChild = true;
            root->isLastChild = true;
        }
        root->depth = 0;
        while (!stack.empty()) {
            const Pending pending = stack.back();
            stack.pop_back();
            const int index = static_cast<int>(nodes.size());
            Node* node = pending.node;
            nodes.push_back(node);
            parentOf.push_back(pending.parent);
            positionInParent.push_back(pending.position);
            const auto& children = node->children;
            childBegin.push_back(childBegin.back() + static_cast<int>(children.size()));
            // Depths and links.
            maxDepth = std::max(maxDepth, node->depth);
            if (!children.empty()) {
                Node* first = children.front();
                node->firstChild = first;
                node->lastChild = children.back();
                const size_t last = children.size() - 1;
                for (size_t i = 0; i <= last; ++i) {
                    Node* child = children[i];
                    child->depth = node->depth + 1;
                    child->leftmostSibling = first;
                    child->nextSibling = i < last ? children[i + 1] : nullptr;
                    child->isLastChild = i == last;
                    child->previousSibling = i > 0 ? children[i - 1] : nullptr;
                    child->isFirstChild = i == 0;
                }
            }
            visit(static_cast<size_t>(index), node, pending.parent);
            for (size_t i = children.size(); i > 0; --i)
                stack.push_back({children[i - 1], index, static_cast<int>(i - 1)});
        }
        const size_t count = nodes.size();
        childList.resize(static_cast<size_t>(childBegin[count]));
        for (size_t n = 1; n < count; ++n) {
            const size_t parent = static_cast<size_t>(parentOf[n]);
            childList[static_cast<size_t>(childBegin[parent] + positionInParent[n])] = static_cast<int>(n);
        }
    }

    int childCount(size_t n) const { return childBegin[n + 1] - childBegin[n]; }
    int child(size_t n, int i) const { return childList[static_cast<size_t>(childBegin[n] + i)]; }
    Node* at(int index) const { return nodes[static_cast<size_t>(index)]; }

    // Children before their parent, siblings left to right.
    std::vector<int> postOrder() const
    {
        std::vector<int> order;
        order.reserve(nodes.size());
        std::vector<std::pair<int, int>> stack;
        stack.reserve(static_cast<size_t>(maxDepth) + 1);
        stack.emplace_back(0, 0);
        while (!stack.empty()) {
            auto& [n, next] = stack.back();
            if (next < childCount(static_cast<size_t>(n))) {
                const int c = child(static_cast<size_t>(n), next++);
                stack.emplace_back(c, 0);
            } else {
                order.push_back(n);
                stack.pop_back();
            }
        }
        return order;
    }

    std::vector<Node*> nodes;
    std::vector<int> parentOf;
    std::vector<int> positionInParent;
    std::vector<int> childBegin;
    std::vector<int> childList;
    int maxDepth = 0;
};

// The first walk and its apportion steps, for either layout. Geometry gives:
// pos (prelim or angle), half (half the extent along the sibling axis, in the
// units of pos), level and extent (along the level axis), spacing (where a
// node goes after its left sibling) and gap (the least distance to keep).
template <class Node, class Geometry>
void firstWalk(TidyWalk<Node>& walk, const Geometry& geometry, double levelGap)
{
    // The contours of the subtrees whose parent is not placed yet, in
    // post-order: a node's children are the topmost entries when it comes.
    std::vector<std::pair<Contour, Contour>> pending;
    pending.reserve(64);
    ContourStore& store = contourStore();
    // The siblings' table of the parent at each depth.
    std::vector<SiblingProfile> profiles = profileStore().take(static_cast<size_t>(walk.maxDepth) + 1);
    // The nearest near edge (level less half the extent) of the nodes at
    // each depth or deeper: once it lies beyond every placed sibling entry,
    // the deeper levels of a subtree can overlap none of them, and a deep
    // subtree beside a shallow sibling is not walked to its bottom.
    const size_t depths = static_cast<size_t>(walk.maxDepth) + 2;
    std::vector<double> nearFrom(depths, std::numeric_limits<double>::infinity());
    for (const Node* node : walk.nodes) {
        double& nearest = nearFrom[static_cast<size_t>(node->depth)];
        nearest = std::min(nearest, geometry.level(*node) - geometry.extent(*node) / 2);
    }
    for (size_t d = depths - 1; d > 0; --d)
        nearFrom[d - 1] = std::min(nearFrom[d - 1], nearFrom[d]);
    // Whether nothing at the depth or deeper can overlap the profile's
    // entries, with a margin far above rounding so that a level the exact
    // test would count is never passed over.
    const auto beyond = [&nearFrom, levelGap](const SiblingProfile& profile, size_t depth) {
        const double near = nearFrom[std::min(depth, nearFrom.size() - 1)];
        const double clearance = near - profile.far - levelGap;
        return clearance > 1e-9 * (1.0 + std::abs(near) + std::abs(profile.far) + std::abs(levelGap));
    };

    for (const int index : walk.postOrder()) {
        const size_t n = static_cast<size_t>(index);
        Node* node = walk.nodes[n];
        const int parent = walk.parentOf[n];
        const bool isFirst = parent < 0 || walk.positionInParent[n] == 0;
        const int children = walk.childCount(n);

        double spacing = 0.0;
        if (!isFirst) {
            const int previous = walk.child(static_cast<size_t>(parent), walk.positionInParent[n] - 1);
            spacing = geometry.spacing(*walk.at(previous), *node);
        }
        double& pos = geometry.pos(*node);
        if (children == 0) {
            pos = isFirst ? 0.0 : spacing;
        } else {
            const double place = children == 1
                ? geometry.pos(*walk.at(walk.child(n, 0)))
                : (geometry.pos(*walk.at(walk.child(n, 0))) + geometry.pos(*walk.at(walk.child(n, children - 1)))) / 2;
            if (isFirst) {
                pos = place;
            } else {
                pos = spacing;
                node->modifier = spacing - place;
            }
        }

        // This subtree's contours, in the frame of the node's siblings.
        Contour left, right;
        if (children > 0) {
            const size_t base = pending.size() - static_cast<size_t>(children);
            left = std::move(pending[base].first);
            right = std::move(pending[base].second);
            for (size_t c = base + 1; c < pending.size(); ++c) {
                mergeContour(left, pending[c].first, true);
                mergeContour(right, pending[c].second, false);
                store.give(pending[c].first);
                store.give(pending[c].second);
            }
            pending.resize(base);
        } else {
            left.entries = store.take();
            right.entries = store.take();
        }
        left.offset += node->modifier;
        right.offset += node->modifier;
        left.pushTop(pos - geometry.half(n), index);
        right.pushTop(pos + geometry.half(n), index);

        if (parent < 0) {
            pending.emplace_back(std::move(left), std::move(right));
            continue;
        }
        const int siblings = walk.childCount(static_cast<size_t>(parent));
        SiblingProfile& placed = profiles[static_cast<size_t>(walk.at(parent)->depth)];
        if (isFirst) {
            placed.reset();
        } else {
            const double gap = geometry.gap(*node);
            double shift = 0.0;
            for (size_t j = 0; j < left.height(); ++j) {
                if (beyond(placed, static_cast<size_t>(node->depth) + j))
                    break;
                const double leftEdge = left.edge(j);
                const Node* leftNode = walk.at(left.node(j));
                const double leftLevel = geometry.level(*leftNode);
                const double leftExtent = geometry.extent(*leftNode);
                for (size_t i = 0; i < placed.used; ++i) {
                    const std::vector<Candidate>& level = placed.levels[i];
                    for (auto it = level.rbegin(); it != level.rend(); ++it) {
                        const double need = gap - (leftEdge - it->edge);
                        if (!(need > shift))
                            break;
                        if (std::abs(leftLevel - it->level) < (leftExtent + it->extent) / 2 + levelGap) {
                            shift = need;
                            break;
                        }
                    }
                }
            }
            if (shift > 0) {
                pos += shift;
                node->modifier += shift;
                left.offset += shift;
                right.offset += shift;
            }
        }

        // Later siblings are checked against this subtree's right contour.
        if (walk.positionInParent[n] + 1 < siblings) {
            placed.reserveLevels(right.height());
            for (size_t i = 0; i < right.height(); ++i) {
                const Node* rightNode = walk.at(right.node(i));
                const Candidate entry{right.edge(i), geometry.level(*rightNode), geometry.extent(*rightNode)};
                placed.far = std::max(placed.far, entry.level + entry.extent / 2);
                std::vector<Candidate>& level = placed.levels[i];
                const auto at = std::upper_bound(level.begin(), level.end(), entry.edge,
                                                 [](double e, const Candidate& c) { return e < c.edge; });
                level.insert(at, entry);
            }
        }
        pending.emplace_back(std::move(left), std::move(right));
    }
    for (auto& [left, right] : pending) {
        store.give(left);
        store.give(right);
    }
    profileStore().give(profiles);
}

struct LayeredGeometry
{
    double siblingGap;
    const std::vector<double>* halves;

    double& pos(TreeLayoutNode& node) const { return node.prelim; }
    double pos(const TreeLayoutNode& node) const { return node.prelim; }
    double half(size_t index) const { return (*halves)[index]; }
    double level(const TreeLayoutNode& node) const { return node.levelPos; }
    double extent(const TreeLayoutNode& node) const { return node.levelExtent; }
    double spacing(const TreeLayoutNode& previous, const TreeLayoutNode& node) const
    {
        return previous.prelim + (previous.breadth + node.breadth) / 2 + siblingGap;
    }
    double gap(const TreeLayoutNode&) const { return siblingGap; }
};

struct RadialGeometry
{
    double siblingGap;
    const std::vector<double>* halves;

    double& pos(RadialLayoutNode& node) const { return node.angle; }
    double pos(const RadialLayoutNode& node) const { return node.angle; }
    double half(size_t index) const { return (*halves)[index]; }
    double level(const RadialLayoutNode& node) const { return node.radius; }
    double extent(const RadialLayoutNode& node) const { return node.growthExtent; }
    double spacing(const RadialLayoutNode& previous, const RadialLayoutNode& node) const
    {
        return previous.angle + std::atan((previous.breadth + node.breadth) / 2 / node.radius)
            + std::atan(siblingGap / node.radius);
    }
    double gap(const RadialLayoutNode& node) const { return std::atan(siblingGap / node.radius); }
};

// The angular width of a node at its radius.
double angularWidth(const RadialLayoutNode& node)
{
    return node.radius > node.breadth / 2 ? 2 * std::asin((node.breadth / 2) / node.radius) : 0.0;
}

double snapToZero(double value)
{
    return value > -0.001 && value < 0.001 ? 0.0 : value;
}

} // namespace

void layoutTree(TreeLayoutNode* root, double siblingGap, double levelGap)
{
    if (!root)
        return;
    // Level positions follow each node's own chain of ancestors; the offset a
    // node hands its children is kept per node. Both are set as the walk
    // meets each node, after its parent.
    std::vector<double> childOffset;
    std::vector<double> halves;
    TidyWalk<TreeLayoutNode> walk(root, [&](size_t, TreeLayoutNode* node, int parent) {
        node->prelim = 0.0;
        node->modifier = 0.0;
        const double c = parent < 0 ? 0.0 : childOffset[static_cast<size_t>(parent)];
        node->levelPos = c > 0 ? c + node->levelExtent / 2 : 0.0;
        childOffset.push_back((c > 0 ? c + node->levelExtent / 2 : c) + node->levelExtent / 2 + levelGap);
        halves.push_back(node->breadth / 2);
    });
    const size_t count = walk.nodes.size();

    firstWalk(walk, LayeredGeometry{siblingGap, &halves}, levelGap);

    const double rootPrelim = root->prelim;
    std::vector<double> x(count, 0.0);
    for (size_t n = 0; n < count; ++n) {
        TreeLayoutNode* node = walk.nodes[n];
        if (walk.parentOf[n] >= 0) {
            const size_t parent = static_cast<size_t>(walk.parentOf[n]);
            x[n] = x[parent] + walk.nodes[parent]->modifier;
        }
        node->prelim -= rootPrelim;
        node->prelim += x[n];
    }
}

QRectF layoutBoundingRect(const TreeLayoutNode* root)
{
    QRectF bounds;
    if (!root)
        return bounds;
    std::vector<const TreeLayoutNode*> stack{root};
    while (!stack.empty()) {
        const TreeLayoutNode* node = stack.back();
        stack.pop_back();
        bounds = bounds.united(QRectF(node->prelim - node->breadth / 2, node->levelPos - node->levelExtent / 2,
                                      node->breadth, node->levelExtent));
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            stack.push_back(*it);
    }
    return bounds;
}

void layoutRadialTree(RadialLayoutNode* root, double siblingGap, double levelGap, double availableAngle)
{
    if (!root || root->children.empty())
        return;
    TidyWalk<RadialLayoutNode> walk(root, [](size_t, RadialLayoutNode*, int) {});
    const size_t count = walk.nodes.size();

    // Radii: each ring starts levelGap beyond the outer edge of the parent.
    std::vector<double> inner(count, 0.0);
    for (size_t n = 0; n < count; ++n) {
        RadialLayoutNode* node = walk.nodes[n];
        node->angle = 0.0;
        node->modifier = 0.0;
        if (walk.parentOf[n] < 0) {
            node->radius = 0.0;
        } else {
            const size_t parent = static_cast<size_t>(walk.parentOf[n]);
            const RadialLayoutNode* up = walk.nodes[parent];
            const double t = up->depth <= 0 ? std::max(up->growthExtent, up->breadth) / 2 : up->growthExtent;
            inner[n] = inner[parent] + t + levelGap;
            node->radius = inner[n] + node->growthExtent / 2;
        }
    }
    std::vector<double> halves(count, 0.0);
    for (size_t n = 0; n < count; ++n)
        halves[n] = angularWidth(*walk.nodes[n]) / 2;

    firstWalk(walk, RadialGeometry{siblingGap, &halves}, levelGap);

    std::vector<double> x(count, 0.0);
    for (size_t n = 0; n < count; ++n) {
        if (walk.parentOf[n] >= 0) {
            const size_t parent = static_cast<size_t>(walk.parentOf[n]);
            x[n] = x[parent] + walk.nodes[parent]->modifier;
        }
        walk.nodes[n]->angle += x[n];
    }
    const double rootAngle = root->angle;
    for (RadialLayoutNode* node : walk.nodes)
        node->angle -= rootAngle;

    // Fit into the available angle.
    const RadialLayoutNode* smallest = walk.nodes.front();
    const RadialLayoutNode* largest = walk.nodes.front();
    for (const RadialLayoutNode* node : walk.nodes) {
        if (node->angle < smallest->angle)
            smallest = node;
        if (node->angle > largest->angle)
            largest = node;
    }
    if (smallest == largest) {
        if (availableAngle < Pi) {
            for (RadialLayoutNode* node : walk.nodes)
                node->angle += Pi;
        }
        return;
    }

    auto lowEnd = [&] { return snapToZero(smallest->angle - angularWidth(*smallest) / 2); };
    // The last node keeps a sibling gap after it.
    auto highEnd = [&] {
        return snapToZero(largest->angle + angularWidth(*largest) / 2 + std::atan(siblingGap / largest->radius));
    };
    double lo = lowEnd();
    double hi = highEnd();
    for (RadialLayoutNode* node : walk.nodes)
        node->angle -= lo;
    if (hi == lo)
        return;
    const double span = hi - lo;
    if (availableAngle > span) {
        // Share the free angle equally among the gaps after each root child.
        const int k = walk.childCount(0);
        for (int i = 0; i < k; ++i) {
            const double turn = i * (availableAngle - span) / k;
            std::vector<const RadialLayoutNode*> stack{walk.at(walk.child(0, i))};
            while (!stack.empty()) {
                auto* node = const_cast<RadialLayoutNode*>(stack.back());
                stack.pop_back();
                node->angle += turn;
                stack.insert(stack.end(), node->children.begin(), node->children.end());
            }
        }
    } else {
        // Squeeze into the available angle, pushed outwards so arc lengths stay.
        const double f = availableAngle / span;
        for (RadialLayoutNode* node : walk.nodes) {
            node->angle *= f;
            if (f < 1)
                node->radius /= f;
        }
    }
    lo = lowEnd();
    hi = highEnd();
    const double turn = Pi - (hi + lo) / 2;
    for (RadialLayoutNode* node : walk.nodes)
        node->angle += turn;
}

} // namespace Orbel::UIUtil
