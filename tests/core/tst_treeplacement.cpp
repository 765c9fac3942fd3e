/*
 * Tests the layered and the radial tree layout with worked examples, general invariants and
 * comparison with a slow reference kept in this file. For a comparison, a tree is built from a
 * seeded generator or by hand, copied with copyTree, laid out once by each form and compared node
 * by node in pre-order. The reference sets links and depths first, then levels or radii, then
 * places nodes relative to their parents from the leaves up, and finally adds up the offsets from
 * the root down. Very deep chains are laid out only with the form under test, since the reference
 * recurses.
 */
#include "core/uiutil/radiallayoutnode.h"
#include "core/uiutil/treelayoutnode.h"
#include "core/uiutil/treeplacement.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

using namespace Orbel::UIUtil;

namespace {

// A plain, slow rendering of the placement as first designed: per-node
// contour arrays over every depth, and every left sibling's subtree walked
// again for every node. The fast form must give the same numbers.
namespace reference {

// One entry per depth from 0 to D: the outermost edge on that side, with the level and extent of
// the node that supplies it. The level values are needed to tell whether two edges can meet at
// all.
struct Arrays
{
    std::vector<double> leftEdge, leftLevel, leftExtent, rightEdge, rightLevel, rightExtent;
};

// What the two layouts read and write, by node kind.
struct Layered
{
    using Node = TreeLayoutNode;
    // During placement this is relative to the parent's frame; after secondWalk it is the final
    // position.
    static double& pos(Node* n) { return n->prelim; }
    static double level(const Node* n) { return n->levelPos; }
    static double extent(const Node* n) { return n->levelExtent; }
    static double half(const Node* n) { return n->breadth / 2; }
};

// Here positions are angles, levels are radii, and a node's width is the angle it covers at its
// radius.
struct Radial
{
    using Node = RadialLayoutNode;
    static double& pos(Node* n) { return n->angle; }
    static double level(const Node* n) { return n->radius; }
    static double extent(const Node* n) { return n->growthExtent; }
    static double half(const Node* n) { return w(n) / 2; }
    // The angle under which a chord as long as the breadth is seen from the centre: breadth 10 at
    // radius 25 gives 2 * asin(0.2), about 0.403. Up to a radius of half the breadth the result is
    // 0, which covers the root at radius 0 and keeps the division and asin within their range.
    static double w(const Node* n) { return n->radius > n->breadth / 2 ? 2 * std::asin((n->breadth / 2) / n->radius) : 0; }
};

// One algorithm for both layouts, with K giving access to the node's fields. The caller runs
// initialise, fills in levels or radii, then calls place and secondWalk, in that order, because
// the contours read the levels.
template <class K>
struct Placement
{
    using Node = typename K::Node;

    std::unordered_map<const Node*, Arrays> arrays;
    double a = 0, b = 0;
    // The greatest depth in the tree, which fixes the length of the contour arrays.
    int D = 0;

    // Rebuilds depths and sibling links from the child lists and clears earlier positions. The
    // first and last flags are set but not cleared here, so they come out right only if they start
    // out false.
    void initialise(Node* root)
    {
        std::function<void(Node*, int)> visit = [&](Node* n, int depth) {
            n->depth = depth;
            D = std::max(D, depth);
            K::pos(n) = 0;
            n->modifier = 0;
            // Only the radial node has a radius; for the other type the statement is dropped at
            // compile time.
            if constexpr (std::is_same_v<Node, RadialLayoutNode>)
                n->radius = 0;
            // The root counts as a first child, so place neither looks for a left neighbour nor
            // pushes it.
            if (!n->parent)
                n->isFirstChild = n->isLastChild = true;
            if (!n->children.empty()) {
                n->firstChild = n->children.front();
                n->lastChild = n->children.back();
            }
            for (size_t i = 0; i < n->children.size(); ++i) {
                Node* c = n->children[i];
                c->leftmostSibling = n->children[0];
                if (i + 1 < n->children.size())
                    c->nextSibling = n->children[i + 1];
                else
                    c->isLastChild = true;
                if (i > 0)
                    c->previousSibling = n->children[i - 1];
                else
                    c->isFirstChild = true;
                visit(c, depth + 1);
            }
        };
        visit(root, 0);
        // A second walk, because D is known only once the first has seen every node.
        std::function<void(Node*)> size = [&](Node* n) {
            Arrays& r = arrays[n];
            for (auto* v : {&r.leftEdge, &r.leftLevel, &r.leftExtent, &r.rightEdge, &r.rightLevel, &r.rightExtent})
                v->assign(static_cast<size_t>(D + 1), 0.0);
            for (Node* c : n->children)
                size(c);
        };
        size(root);
    }

    // Finds the leftmost edge at each depth of the subtree of n and returns its greatest depth.
    // Edges are measured in the frame of n's parent, which all its siblings share, so they can be
    // compared with a sibling's right edges directly.
    int leftContour(Node* n)
    {
        Arrays& r = arrays[n];
        // Larger than a real edge, so the first node met at a depth always replaces it.
        std::fill(r.leftEdge.begin(), r.leftEdge.end(), DBL_MAX);
        std::fill(r.leftLevel.begin(), r.leftLevel.end(), 0.0);
        std::fill(r.leftExtent.begin(), r.leftExtent.end(), 0.0);
        int deepest = 0;
        std::function<void(Node*, double)> walk = [&](Node* m, double x) {
            const size_t d = static_cast<size_t>(m->depth);
            const double e = x + K::pos(m) - K::half(m);
            // On a tie the node met first in pre-order stays, and its level and extent are the
            // ones later compared.
            if (e < r.leftEdge[d]) {
                r.leftEdge[d] = e;
                r.leftLevel[d] = K::level(m);
                r.leftExtent[d] = K::extent(m);
            }
            deepest = std::max(deepest, m->depth);
            // Only the modifier is passed down, not the position of m. That is why moving a
            // subtree means changing both.
            for (Node* c : m->children)
                walk(c, x + m->modifier);
        };
        walk(n, 0);
        return deepest;
    }

    // The mirror image of leftContour for a left sibling s, written into the arrays of the node
    // being placed and overwritten for each further sibling.
    int rightContour(Node* s, Arrays& r)
    {
        // Edges can be negative, so the start value has to be the most negative double rather than
        // a small positive one.
        std::fill(r.rightEdge.begin(), r.rightEdge.end(), -DBL_MAX);
        std::fill(r.rightLevel.begin(), r.rightLevel.end(), 0.0);
        std::fill(r.rightExtent.begin(), r.rightExtent.end(), 0.0);
        int deepest = 0;
        std::function<void(Node*, double)> walk = [&](Node* m, double x) {
            const size_t d = static_cast<size_t>(m->depth);
            const double e = x + K::pos(m) + K::half(m);
            if (e > r.rightEdge[d]) {
                r.rightEdge[d] = e;
                r.rightLevel[d] = K::level(m);
                r.rightExtent[d] = K::extent(m);
            }
            deepest = std::max(deepest, m->depth);
            for (Node* c : m->children)
                walk(c, x + m->modifier);
        };
        walk(s, 0);
        return deepest;
    }

    // Pushes n to the right until its subtree keeps the gap to the subtree of every sibling before
    // it, taken from left to right. The siblings themselves stay where they are.
    void apportion(Node* n, double gapNeeded)
    {
        Arrays& r = arrays[n];
        const int E = leftContour(n);
        for (Node* s = n->leftmostSibling; s != n; s = s->nextSibling) {
            const int L = rightContour(s, r);
            double shift = 0;
            // Every depth of one subtree is compared with every depth of the other, since levels
            // follow each node's own size and nodes of different depth can lie side by side.
            for (int i = n->depth; i <= L; ++i) {
                for (int j = n->depth; j <= E; ++j) {
                    const size_t ui = static_cast<size_t>(i), uj = static_cast<size_t>(j);
                    const double gap = r.leftEdge[uj] - r.rightEdge[ui];
                    // A pair matters only if the level intervals come closer than b. shift is the
                    // whole push so far and gap is measured without it: with 10 needed, a gap of 4
                    // gives a shift of 6, a later gap of 5 changes nothing since 5 + 6 is enough,
                    // and a gap of 2 raises the shift to 8.
                    if (gap + shift < gapNeeded
                        && std::abs(r.leftLevel[uj] - r.rightLevel[ui]) < (r.leftExtent[uj] + r.rightExtent[ui]) / 2 + b)
                        shift = gapNeeded - gap;
                }
            }
            if (shift > 0) {
                // The position moves the node itself and the modifier moves everything below it.
                K::pos(n) += shift;
                n->modifier += shift;
                // The edges have moved, and the next sibling must be measured against the new
                // ones. E stays valid because a push does not change depths.
                leftContour(n);
            }
        }
    }

    // The first walk without the level positions, shared by both layouts.
    void place(Node* n, const std::function<double(Node* previous, Node* n)>& spacing,
               const std::function<double(Node*)>& gapNeeded)
    {
        // Children come first, from left to right: a parent needs the finished positions of its
        // first and last child, and spacing needs that of the previous sibling.
        for (Node* c : n->children)
            place(c, spacing, gapNeeded);
        const bool first = n->isFirstChild;
        const double s = first ? 0 : spacing(n->previousSibling, n);
        if (n->children.empty()) {
            K::pos(n) = first ? 0 : s;
        } else {
            // The centre of the children, taken between the outer two. A single child is used as
            // it is.
            const double m = n->children.size() == 1 ? K::pos(n->children[0])
                                                     : (K::pos(n->firstChild) + K::pos(n->lastChild)) / 2;
            if (first) {
                K::pos(n) = m;
            } else {
                K::pos(n) = s;
                // The node stands at s, but its children were laid out around m, so they have to
                // move by the difference. With s = 20 and m = 5 the modifier is 15. A first child
                // takes m as its own position and needs none.
                n->modifier = s - m;
            }
        }
        // A first child has nothing to its left to be pushed away from.
        if (!first)
            apportion(n, gapNeeded(n));
    }

    // Turns relative positions into final ones: x is the sum of the modifiers of all ancestors. It
    // may run only once per layout, as a second run would add the sums again.
    void secondWalk(Node* m, double x)
    {
        K::pos(m) += x;
        for (Node* c : m->children)
            secondWalk(c, x + m->modifier);
    }

    // Visits the subtree in pre-order. The callable is copied at each step down, so anything it
    // collects must be captured by reference.
    template <class F>
    void each(Node* m, F f)
    {
        f(m);
        for (Node* c : m->children)
            each(c, f);
    }
};

// Slow counterpart of the layered layout: a is the gap between neighbours, b the gap between a
// node and its children's level.
void layoutTree(TreeLayoutNode* root, double a, double b)
{
    Placement<Layered> p;
    p.a = a;
    p.b = b;
    p.initialise(root);
    std::function<void(TreeLayoutNode*, double)> levels = [&](TreeLayoutNode* n, double c) {
        // c is where the node's level interval begins; the root has 0 and is centred on it. With a
        // root extent of 20 and b = 50, the children begin at 0 + 10 + 50 = 60, and a child of
        // extent 10 gets its centre at 65.
        n->levelPos = c > 0 ? c + n->levelExtent / 2 : 0;
        const double childOffset = (c > 0 ? c + n->levelExtent / 2 : c) + n->levelExtent / 2 + b;
        for (TreeLayoutNode* child : n->children)
            levels(child, childOffset);
    };
    levels(root, 0);
    p.place(
        root,
        [&](TreeLayoutNode* prev, TreeLayoutNode* n) { return prev->prelim + (prev->breadth + n->breadth) / 2 + a; },
        [&](TreeLayoutNode*) { return a; });
    // Kept in a variable because the loop changes the root first. Taking it off each node once,
    // before the modifiers are added, puts the root at 0 and moves the rest by the same amount.
    const double rootPrelim = root->prelim;
    p.each(root, [&](TreeLayoutNode* n) { n->prelim -= rootPrelim; });
    p.secondWalk(root, 0);
}

// Slow counterpart of the radial layout, where c is the angle available for the whole tree. A root
// without children returns at once with its angle and radius as they were.
void layoutRadialTree(RadialLayoutNode* root, double a, double b, double c)
{
    if (root->children.empty())
        return;
    Placement<Radial> p;
    p.a = a;
    p.b = b;
    p.initialise(root);
    // r is the outer edge of the ring before m. The root sits in the centre, so only half of its
    // larger side counts. A root of 20 by 20 with b = 10 gives r2 = 20, and a child of extent 10
    // gets radius 25.
    std::function<void(RadialLayoutNode*, double)> radii = [&](RadialLayoutNode* m, double r) {
        const double t = m->depth <= 0 ? std::max(m->growthExtent, m->breadth) / 2 : m->growthExtent;
        const double r2 = r + t + b;
        for (RadialLayoutNode* child : m->children) {
            child->radius = r2 + child->growthExtent / 2;
            radii(child, r2);
        }
    };
    // Has to come before place, which divides by the radius for spacing, gaps and widths.
    radii(root, 0);
    p.place(
        root,
        [&](RadialLayoutNode* prev, RadialLayoutNode* n) {
            // The distances are turned into angles at n's own radius: half of both breadths, then
            // the gap.
            return prev->angle + std::atan((prev->breadth + n->breadth) / 2 / n->radius) + std::atan(a / n->radius);
        },
        [&](RadialLayoutNode* n) { return std::atan(a / n->radius); });
    p.secondWalk(root, 0);
    const double rootAngle = root->angle;
    p.each(root, [&](RadialLayoutNode* n) { n->angle -= rootAngle; });

    // The nodes with the outermost centres in the whole tree, root included. On equal angles the
    // first in pre-order stays, so in a chain, where all angles are 0, both end up as the root.
    RadialLayoutNode* smallest = nullptr;
    RadialLayoutNode* largest = nullptr;
    p.each(root, [&](RadialLayoutNode* n) {
        if (!smallest || n->angle < smallest->angle)
            smallest = n;
        if (!largest || n->angle > largest->angle)
            largest = n;
    });
    // These ten decimals are part of the expected result. The full value of pi differs by about
    // 9e-11, more than the 1e-12 that radialSharesTheFreeAngle allows.
    const double pi = 3.1415926535;
    // Bounds within 0.001 of zero count as zero.
    auto snap = [](double v) { return v > -0.001 && v < 0.001 ? 0.0 : v; };
    if (smallest && largest && smallest != largest) {
        double lo = snap(smallest->angle - Radial::w(smallest) / 2);
        // One sibling gap is added behind the last node, so that it also keeps its distance from
        // the first one when the range closes to a circle.
        double hi = snap(largest->angle + Radial::w(largest) / 2 + std::atan(a / largest->radius));
        // Puts the lower bound at angle 0, so that the scaling further down leaves the start of
        // the range in place.
        p.each(root, [&](RadialLayoutNode* n) { n->angle -= lo; });
        // An empty range would make the division by span fail.
        if (hi == lo)
            return;
        const double span = hi - lo;
        if (c > span) {
            const double k = static_cast<double>(root->children.size());
            // The free angle is shared out in k equal parts, and the subtree of child i turns by i
            // of them. With three children the turns are 0, 1/3 and 2/3, and the last third stays
            // free behind the third child.
            for (size_t i = 0; i < root->children.size(); ++i)
                p.each(root->children[i], [&](RadialLayoutNode* n) { n->angle += i * (c - span) / k; });
        } else {
            const double f = c / span;
            p.each(root, [&](RadialLayoutNode* n) {
                // Angles shrink by f while radii grow by 1 / f, so the arc between neighbours
                // keeps its length: half the angle at twice the radius.
                n->angle *= f;
                if (f < 1)
                    n->radius /= f;
            });
        }
        // Measured again, because the angles and, with the radii, the angular widths may have
        // changed.
        lo = snap(smallest->angle - Radial::w(smallest) / 2);
        hi = snap(largest->angle + Radial::w(largest) / 2 + std::atan(a / largest->radius));
        // Turns the tree so that the middle of the occupied range lies at pi.
        p.each(root, [&](RadialLayoutNode* n) { n->angle += pi - (hi + lo) / 2; });
    } else if (c < pi) {
        // Reached when one node is both extremes, as in a chain. There is no range to centre, so
        // the tree is simply turned to point at pi.
        p.each(root, [&](RadialLayoutNode* n) { n->angle += pi; });
    }
}

} // namespace reference

// Sizes are multiples of a quarter unless asked otherwise, so that both forms
// compute in exact arithmetic and must agree to the last bit.
struct TreeShape
{
    // Each draw advances this state, so the order of the draws determines the tree. The shape is
    // passed by reference and should be made anew from the seed to get the same tree again.
    std::mt19937 random;
    int maxChildren;
    // If true, every node gets the extent 20, so that each depth forms a single row.
    bool uniformLevels;
    bool quarterSizes = true;

    // Draws a size and rounds it to quarters if asked: 7.3 becomes 7.25. The rounding can reach hi
    // itself.
    double size(double lo, double hi)
    {
        std::uniform_real_distribution<double> d(lo, hi);
        const double v = d(random);
        return quarterSizes ? std::round(v * 4) / 4 : v;
    }
};

// Grows a tree by hanging new nodes on randomly chosen ones until nodeCount is reached. make
// creates the node and links it to the given parent, or creates the root when the parent is null.
// maxChildren must be at least 1, or the loop cannot end for more than one node; with exactly 1
// the tree is a chain.
template <class Node, class Make>
Node* growTree(TreeShape& shape, int nodeCount, Make make)
{
    Node* root = make(nullptr, 0);
    std::vector<Node*> all{root};
    std::vector<int> depthOf{0};
    // Once there are more than eight nodes, a draw of 0, one time in four, limits the choice of
    // the parent to the last eight.
    std::uniform_int_distribution<int> pickDepthBias(0, 3);
    while (static_cast<int>(all.size()) < nodeCount) {
        // Prefer recent nodes so that subtrees get some depth.
        std::uniform_int_distribution<size_t> pick(all.size() > 8 && pickDepthBias(shape.random) == 0 ? all.size() - 8 : 0,
                                                   all.size() - 1);
        const size_t p = pick(shape.random);
        // A full node is passed over and another one is drawn. The newest node has no children
        // yet, so there is one with room.
        if (static_cast<int>(all[p]->children.size()) >= shape.maxChildren)
            continue;
        all.push_back(make(all[p], depthOf[p] + 1));
        depthOf.push_back(depthOf[p] + 1);
    }
    return root;
}

// Builds a layered tree from the shape's random state. The breadth is drawn before the extent, and
// with uniform levels the extent uses no draw.
std::unique_ptr<TreeLayoutNode> randomTree(TreeShape& shape, int nodeCount)
{
    return std::unique_ptr<TreeLayoutNode>(growTree<TreeLayoutNode>(shape, nodeCount, [&](TreeLayoutNode* parent, int depth) {
        const double breadth = shape.size(1, 60);
        const double extent = shape.uniformLevels ? 20.0 : shape.size(2, 50);
        return parent ? addChild(parent, QUuid::createUuid(), QString(), nullptr, depth, 0, breadth, extent)
                      : new TreeLayoutNode(QUuid::createUuid(), QString(), nullptr, 0, 0, breadth, extent);
    }));
}

// Draws in the same order as randomTree, so equal shape settings and seed give a tree with the
// same structure and sizes.
std::unique_ptr<RadialLayoutNode> randomRadialTree(TreeShape& shape, int nodeCount)
{
    return std::unique_ptr<RadialLayoutNode>(growTree<RadialLayoutNode>(shape, nodeCount, [&](RadialLayoutNode* parent, int depth) {
        const double breadth = shape.size(1, 60);
        const double extent = shape.uniformLevels ? 20.0 : shape.size(2, 50);
        return parent ? addChild(parent, QUuid::createUuid(), nullptr, depth, 0, breadth, extent)
                      : new RadialLayoutNode(QUuid::createUuid(), nullptr, 0, 0, breadth, extent);
    }));
}

// Lists the nodes parent first, with children from left to right. Two trees of the same structure
// line up index by index, which the comparisons depend on. The explicit stack keeps deep trees
// from using up the call stack.
template <class Node>
std::vector<Node*> preOrder(Node* root)
{
    std::vector<Node*> out;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        // Pushed in reverse, so the first child is on top and is taken next.
        stack.insert(stack.end(), n->children.rbegin(), n->children.rend());
    }
    return out;
}

// Declared without a body, so only the two specialisations below can be used.
template <class Node>
std::unique_ptr<Node> copyTree(const Node* root);

// Copies structure and inputs, but not positions, modifiers or level positions. A copy can
// therefore be made before or after the original's layout and serves equally well as input for the
// reference.
template <>
std::unique_ptr<TreeLayoutNode> copyTree(const TreeLayoutNode* root)
{
    auto copy = std::make_unique<TreeLayoutNode>(root->key, root->label, root->item, root->depth, root->tag,
                                                  root->breadth, root->levelExtent);
    std::vector<std::pair<const TreeLayoutNode*, TreeLayoutNode*>> stack{{root, copy.get()}};
    while (!stack.empty()) {
        auto [from, to] = stack.back();
        stack.pop_back();
        // Subtrees are taken from the stack in any order, but the children of one node are added
        // in a single pass, which keeps their order.
        for (const TreeLayoutNode* c : from->children)
            stack.emplace_back(c, addChild(to, c->key, c->label, c->item, c->depth, c->tag, c->breadth, c->levelExtent));
    }
    return copy;
}

// The same for radial nodes; angle and radius are not carried over.
template <>
std::unique_ptr<RadialLayoutNode> copyTree(const RadialLayoutNode* root)
{
    auto copy = std::make_unique<RadialLayoutNode>(root->key, root->item, root->depth, root->tag, root->breadth,
                                                    root->growthExtent);
    std::vector<std::pair<const RadialLayoutNode*, RadialLayoutNode*>> stack{{root, copy.get()}};
    while (!stack.empty()) {
        auto [from, to] = stack.back();
        stack.pop_back();
        for (const RadialLayoutNode* c : from->children)
            stack.emplace_back(c, addChild(to, c->key, c->item, c->depth, c->tag, c->breadth, c->growthExtent));
    }
    return copy;
}

// The depth is given as 0 wherever the leaf hangs; the layout works out the real one.
TreeLayoutNode* leaf(TreeLayoutNode* parent, double breadth, double extent)
{
    return addChild(parent, QUuid::createUuid(), QString(), nullptr, 0, 0, breadth, extent);
}

RadialLayoutNode* leaf(RadialLayoutNode* parent, double breadth, double extent)
{
    return addChild(parent, QUuid::createUuid(), nullptr, 0, 0, breadth, extent);
}

std::unique_ptr<TreeLayoutNode> treeRoot(double breadth, double extent)
{
    return std::make_unique<TreeLayoutNode>(QUuid::createUuid(), QString(), nullptr, 0, 0, breadth, extent);
}

std::unique_ptr<RadialLayoutNode> radialRoot(double breadth, double extent)
{
    return std::make_unique<RadialLayoutNode>(QUuid::createUuid(), nullptr, 0, 0, breadth, extent);
}

} // namespace

class TestTreePlacement : public QObject
{
    Q_OBJECT

private slots:
    // The values given to addChild are kept as they are: the depth is 7 although the parent's is
    // 0. childAt answers an index outside the list, or a null parent, with null.
    void treeBuilding()
    {
        auto root = treeRoot(4, 2);
        QCOMPARE(root->children.size(), size_t(0));
        QCOMPARE(root->parent, nullptr);
        const QUuid key = QUuid::createUuid();
        QObject idea;
        TreeLayoutNode* child = addChild(root.get(), key, QStringLiteral("title"), &idea, 7, 3, 10, 5, Vec2D(1.5, -2));
        QCOMPARE(child->parent, root.get());
        QCOMPARE(child->key, key);
        QCOMPARE(child->label, QStringLiteral("title"));
        QCOMPARE(child->item, &idea);
        QCOMPARE(child->depth, 7);
        QCOMPARE(child->tag, 3);
        QCOMPARE(child->offset.x, 1.5);
        QCOMPARE(child->offset.y, -2.0);
        QCOMPARE(childAt(root.get(), 0), child);
        QCOMPARE(childAt(root.get(), -1), nullptr);
        QCOMPARE(childAt(root.get(), 1), nullptr);
        // The cast names the node type, which a bare nullptr does not carry.
        QCOMPARE(childAt(static_cast<TreeLayoutNode*>(nullptr), 0), nullptr);

        auto radial = radialRoot(1, 1);
        RadialLayoutNode* r = addChild(radial.get(), key, nullptr, 0, 0, 2, 3);
        QCOMPARE(childAt(radial.get(), 0), r);
        QCOMPARE(childAt(radial.get(), 1), nullptr);
        QCOMPARE(childAt(radial.get(), -1), nullptr);
    }

    // Deleting a node takes it out of its parent's child list and clears the links of parent and
    // sibling that pointed to it, so none is left dangling. Its own child needs no separate
    // delete.
    void deletingANodeUnlinksIt()
    {
        auto root = treeRoot(10, 10);
        TreeLayoutNode* a = leaf(root.get(), 10, 10);
        TreeLayoutNode* b = leaf(root.get(), 10, 10);
        leaf(b, 10, 10);
        layoutTree(root.get(), 10, 10);
        delete b;
        QCOMPARE(root->children.size(), size_t(1));
        QCOMPARE(root->lastChild, nullptr);
        QCOMPARE(a->nextSibling, nullptr);
        // The next layout sets the cleared links again for the nodes that remain.
        layoutTree(root.get(), 10, 10);
        QCOMPARE(root->lastChild, a);
        QVERIFY(a->isLastChild);
    }

    void foldingTransformsActOnTheWholeSubtree_data()
    {
        QTest::addColumn<QString>("transform");
        // Expected (prelim, levelPos) of the subtree's two nodes; the root
        // beside it keeps (1, 2).
        QTest::addColumn<QList<double>>("expected");
        // The two nodes start at (3, 4) and (5, 6). Mirroring changes the sign of one coordinate,
        // a shift adds 7.5 to it, and transposing swaps the two.
        QTest::newRow("mirrorX") << "mirrorX" << QList<double>{ -3, 4, -5, 6 };
        QTest::newRow("mirrorY") << "mirrorY" << QList<double>{ 3, -4, 5, -6 };
        QTest::newRow("shiftX") << "shiftX" << QList<double>{ 10.5, 4, 12.5, 6 };
        QTest::newRow("shiftY") << "shiftY" << QList<double>{ 3, 11.5, 5, 13.5 };
        QTest::newRow("transpose") << "transpose" << QList<double>{ 4, 3, 6, 5 };
    }

    void foldingTransformsActOnTheWholeSubtree()
    {
        QFETCH(QString, transform);
        QFETCH(QList<double>, expected);
        auto root = treeRoot(1, 1);
        root->prelim = 1;
        root->levelPos = 2;
        TreeLayoutNode* child = leaf(root.get(), 1, 1);
        child->prelim = 3;
        child->levelPos = 4;
        TreeLayoutNode* grandchild = leaf(child, 1, 1);
        grandchild->prelim = 5;
        grandchild->levelPos = 6;

        if (transform == QLatin1String("mirrorX"))
            child->mirrorX();
        else if (transform == QLatin1String("mirrorY"))
            child->mirrorY();
        else if (transform == QLatin1String("shiftX"))
            child->shiftX(7.5);
        else if (transform == QLatin1String("shiftY"))
            child->shiftY(7.5);
        else
            child->transpose();

        // The transform is called on the child, so the root above it must not move.
        QCOMPARE(root->prelim, 1.0);
        QCOMPARE(root->levelPos, 2.0);
        QCOMPARE((QList<double>{ child->prelim, child->levelPos, grandchild->prelim, grandchild->levelPos }), expected);
    }

    void foldingAVeryDeepChainEnds()
    {
        auto root = treeRoot(1, 1);
        TreeLayoutNode* last = root.get();
        for (int i = 0; i < 200000; ++i)
            last = leaf(last, 1, 1);
        // The node at the end goes from level position 3 to 4 by the shift, and the transpose
        // makes that its prelim. Both calls must therefore have reached the bottom of the chain,
        // which is too deep for a call per level to be relied on.
        last->levelPos = 3;
        root->shiftY(1);
        root->transpose();
        QCOMPARE(last->prelim, 4.0);
    }

    void layeredExamples()
    {
        // Three leaves of breadth 10 with gap 10.
        auto root = treeRoot(10, 20);
        for (int i = 0; i < 3; ++i)
            leaf(root.get(), 10, 10);
        // Neighbouring centres are 5 + 10 + 5 = 20 apart, and the root stands over the middle one
        // at 0.
        layoutTree(root.get(), 10, 50);
        QCOMPARE(root->prelim, 0.0);
        QCOMPARE(root->levelPos, 0.0);
        QCOMPARE(root->children[0]->prelim, -20.0);
        QCOMPARE(root->children[1]->prelim, 0.0);
        QCOMPARE(root->children[2]->prelim, 20.0);
        // 20/2 + 50 + 10/2
        for (TreeLayoutNode* c : root->children)
            QCOMPARE(c->levelPos, 65.0);
        QCOMPARE(root->depth, 0);
        QCOMPARE(root->children[2]->depth, 1);
        QVERIFY(root->isFirstChild && root->isLastChild);
        QVERIFY(root->children[0]->isFirstChild && !root->children[0]->isLastChild);
        QCOMPARE(root->children[1]->leftmostSibling, root->children[0]);
        QCOMPARE(root->children[1]->previousSibling, root->children[0]);
        QCOMPARE(root->children[1]->nextSibling, root->children[2]);
        QCOMPARE(root->firstChild, root->children[0]);
        QCOMPARE(root->lastChild, root->children[2]);

        // Across, from -20 - 5 to 20 + 5, which is 50 wide. Along the levels, from the root's edge
        // at -10 to the leaves' edge at 65 + 5, which is 80.
        QCOMPARE(layoutBoundingRect(root.get()), QRectF(-25, -10, 50, 80));
        auto single = treeRoot(4, 2);
        layoutTree(single.get(), 10, 10);
        QCOMPARE(layoutBoundingRect(single.get()), QRectF(-2, -1, 4, 2));
        QCOMPARE(layoutBoundingRect(nullptr), QRectF());
        // A null root is accepted and does nothing.
        layoutTree(nullptr, 10, 10);
    }

    void levelPositionsFollowEachNodesOwnSize()
    {
        // A tall parent pushes its children further along the level axis
        // than its short sibling pushes its own.
        auto root = treeRoot(10, 10);
        TreeLayoutNode* tall = leaf(root.get(), 10, 40);
        TreeLayoutNode* shortOne = leaf(root.get(), 10, 10);
        TreeLayoutNode* underTall = leaf(tall, 10, 10);
        TreeLayoutNode* underShort = leaf(shortOne, 10, 10);
        // The level positions come out as 30 and 15 for the siblings, and as 60 and 30 for their
        // children.
        layoutTree(root.get(), 10, 5);
        QCOMPARE(tall->levelPos, 5 + 5 + 20.0);
        QCOMPARE(shortOne->levelPos, 5 + 5 + 5.0);
        QCOMPARE(underTall->levelPos, tall->levelPos + 20 + 5 + 5);
        QCOMPARE(underShort->levelPos, shortOne->levelPos + 5 + 5 + 5);
    }

    void pushOnlyWhereLevelsOverlap_data()
    {
        // The wide grandchild is centred at level 90. With extent 10 the leaf is centred at 30,
        // and 60 apart is too far for (10 + 10) / 2 + 20 = 30. With extent 200 it is centred at
        // 125, and 35 apart is well within 105 + 20.
        QTest::addColumn<double>("leafExtent");
        QTest::addColumn<bool>("pushed");
        // The leaf's level interval reaches the wide grandchild's, or not.
        QTest::newRow("short leaf") << 10.0 << false;
        QTest::newRow("tall leaf") << 200.0 << true;
    }

    void pushOnlyWhereLevelsOverlap()
    {
        QFETCH(double, leafExtent);
        QFETCH(bool, pushed);
        // A has a narrow child and below it a wide grandchild that reaches far
        // to the right; the leaf B follows A.
        auto root = treeRoot(10, 10);
        TreeLayoutNode* a = leaf(root.get(), 10, 10);
        TreeLayoutNode* narrow = leaf(a, 10, 10);
        leaf(narrow, 300, 10);
        TreeLayoutNode* b = leaf(root.get(), 10, leafExtent);
        layoutTree(root.get(), 10, 20);

        // Without a push B sits one gap after A.
        const double afterA = a->prelim + 10 + 10;
        // The grandchild reaches 150 beyond the centre of A, so B ends up at 150 + 10 + 5 = 165
        // after A instead of 20.
        if (pushed)
            QVERIFY(b->prelim > afterA + 100);
        else
            QCOMPARE(b->prelim, afterA);

        auto copy = copyTree(root.get());
        reference::layoutTree(copy.get(), 10, 20);
        const auto mine = preOrder(root.get());
        const auto theirs = preOrder(copy.get());
        for (size_t i = 0; i < mine.size(); ++i)
            QCOMPARE(mine[i]->prelim, theirs[i]->prelim);
    }

    void siblingsBetweenPushedSubtreesStay()
    {
        // A and C have wide grandchildren at the same level; C is pushed
        // away from A, and B, between them, keeps its place after A.
        auto root = treeRoot(10, 10);
        TreeLayoutNode* a = leaf(root.get(), 10, 10);
        leaf(leaf(a, 10, 10), 200, 10);
        TreeLayoutNode* b = leaf(root.get(), 10, 10);
        TreeLayoutNode* c = leaf(root.get(), 10, 10);
        TreeLayoutNode* wideUnderC = leaf(leaf(c, 10, 10), 200, 10);
        layoutTree(root.get(), 10, 20);

        QCOMPARE(b->prelim, a->prelim + 20);
        QVERIFY(c->prelim > b->prelim + 20);
        const TreeLayoutNode* wideUnderA = a->children[0]->children[0];
        // Distance between the facing edges of the two wide nodes, each 100 from its centre. It is
        // exactly the gap, so C was pushed no further than needed and stands 210 after A.
        QCOMPARE((wideUnderC->prelim - 100) - (wideUnderA->prelim + 100), 10.0);
    }

    void negativeRightEdgesAreCompared()
    {
        // The first child's subtree lies entirely left of its own centre at
        // one depth (the edges there are negative); the second child must
        // still keep the gap to it.
        auto root = treeRoot(10, 10);
        TreeLayoutNode* a = leaf(root.get(), 10, 10);
        TreeLayoutNode* a1 = leaf(a, 10, 10);
        leaf(a, 10, 10);
        leaf(a1, 10, 10);
        TreeLayoutNode* b = leaf(root.get(), 4, 10);
        TreeLayoutNode* b1 = leaf(b, 4, 10);
        TreeLayoutNode* b11 = leaf(b1, 200, 10);
        layoutTree(root.get(), 10, 20);
        const TreeLayoutNode* a11 = a1->children[0];
        // Seen from the centre of A, the right edge of a11 is at -5. With the gap and half the
        // breadth of b11, B comes to stand 105 after A.
        QVERIFY((b11->prelim - 100) - (a11->prelim + 5) >= 10);

        auto copy = copyTree(root.get());
        reference::layoutTree(copy.get(), 10, 20);
        const auto mine = preOrder(root.get());
        const auto theirs = preOrder(copy.get());
        for (size_t i = 0; i < mine.size(); ++i)
            QCOMPARE(mine[i]->prelim, theirs[i]->prelim);
    }

    void layeredInvariants_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("nodes");
        QTest::addColumn<int>("maxChildren");
        // From 40 to 240 nodes; seeds 3 and 6 allow twelve children per node, the others four.
        for (int seed = 1; seed <= 6; ++seed)
            QTest::addRow("seed %d", seed) << seed << 40 * seed << (seed % 3 == 0 ? 12 : 4);
    }

    void layeredInvariants()
    {
        QFETCH(int, seed);
        QFETCH(int, nodes);
        QFETCH(int, maxChildren);
        const double gap = 7.5, levelGap = 12;
        // The last argument makes all extents 20, without which the row checks below would not
        // hold.
        TreeShape shape{std::mt19937(static_cast<unsigned>(seed)), maxChildren, true};
        auto root = randomTree(shape, nodes);
        layoutTree(root.get(), gap, levelGap);
        const auto all = preOrder(root.get());
        QCOMPARE(root->prelim, 0.0);
        QCOMPARE(root->levelPos, 0.0);

        // With one level height, a depth is one row: no two nodes of a row
        // are closer than the gap.
        std::map<int, std::vector<const TreeLayoutNode*>> rows;
        for (const TreeLayoutNode* n : all)
            rows[n->depth].push_back(n);
        for (auto& [depth, row] : rows) {
            // Rows are gathered by depth, so sorting by position makes each pair in the loop real
            // neighbours, even if they have different parents.
            std::sort(row.begin(), row.end(), [](auto* l, auto* r) { return l->prelim < r->prelim; });
            for (size_t i = 1; i < row.size(); ++i) {
                const double space = (row[i]->prelim - row[i]->breadth / 2) - (row[i - 1]->prelim + row[i - 1]->breadth / 2);
                // The small tolerance allows for rounding in the sums.
                QVERIFY2(space >= gap - 1e-9, qPrintable(QStringLiteral("depth %1: %2").arg(depth).arg(space)));
            }
            for (const TreeLayoutNode* n : row)
                QCOMPARE(n->levelPos, depth * (20 + levelGap));
        }
        // Every parent is centred over its first and last child.
        for (const TreeLayoutNode* n : all) {
            if (!n->children.empty())
                QCOMPARE(n->prelim, (n->children.front()->prelim + n->children.back()->prelim) / 2);
        }
        // A rerun gives the same numbers.
        std::vector<double> first;
        for (const TreeLayoutNode* n : all)
            first.push_back(n->prelim);
        // The nodes still carry the results of the first run, and none of them may flow into the
        // second.
        layoutTree(root.get(), gap, levelGap);
        for (size_t i = 0; i < all.size(); ++i)
            QCOMPARE(all[i]->prelim, first[i]);
    }

    void layeredMatchesReference_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("nodes");
        QTest::addColumn<int>("maxChildren");
        QTest::addColumn<bool>("quarterSizes");
        // From 15 to 180 nodes. Seeds 4, 8 and 12 allow fifteen children, the others three to
        // five, and seeds 5 and 10 use sizes that are not quarters.
        for (int seed = 1; seed <= 12; ++seed)
            QTest::addRow("seed %d", seed) << seed << 15 * seed << (seed % 4 == 0 ? 15 : 3 + seed % 3) << (seed % 5 != 0);
    }

    void layeredMatchesReference()
    {
        QFETCH(int, seed);
        QFETCH(int, nodes);
        QFETCH(int, maxChildren);
        QFETCH(bool, quarterSizes);
        // Sizes differ along the level axis too, so levels of different depth
        // overlap and the pairs across depths matter.
        TreeShape shape{std::mt19937(static_cast<unsigned>(seed * 7919)), maxChildren, false, quarterSizes};
        auto root = randomTree(shape, nodes);
        auto copy = copyTree(root.get());
        layoutTree(root.get(), 6, 4);
        reference::layoutTree(copy.get(), 6, 4);
        const auto mine = preOrder(root.get());
        const auto theirs = preOrder(copy.get());
        for (size_t i = 0; i < mine.size(); ++i) {
            // Multiples of a quarter are added and halved without rounding, so the order of the
            // sums does not matter. With other sizes the two forms may round differently in the
            // last digits.
            if (quarterSizes) {
                QCOMPARE(mine[i]->prelim, theirs[i]->prelim);
                QCOMPARE(mine[i]->modifier, theirs[i]->modifier);
            } else {
                QVERIFY(std::abs(mine[i]->prelim - theirs[i]->prelim) < 1e-9);
            }
            QCOMPARE(mine[i]->levelPos, theirs[i]->levelPos);
            QCOMPARE(mine[i]->depth, theirs[i]->depth);
        }
    }

    // The lists of contour entries and the siblings' tables are reused from
    // one layout to the next: a tree laid out after larger and deeper ones
    // places every node exactly as it did before them, and as the reference
    // does.
    void reuseAfterLargerTreesChangesNothing_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("nodes");
        QTest::addColumn<int>("maxChildren");
        QTest::addRow("single node") << 1 << 1 << 1;
        QTest::addRow("chain") << 2 << 30 << 1;
        QTest::addRow("narrow") << 3 << 60 << 3;
        QTest::addRow("bushy") << 4 << 300 << 12;
    }

    void reuseAfterLargerTreesChangesNothing()
    {
        QFETCH(int, seed);
        QFETCH(int, nodes);
        QFETCH(int, maxChildren);
        // Builds the same tree from the seed on each call, lays it out and returns its places for
        // comparison.
        const auto layeredPlaces = [&] {
            TreeShape shape{std::mt19937(static_cast<unsigned>(seed)), maxChildren, false};
            auto root = randomTree(shape, nodes);
            auto copy = copyTree(root.get());
            layoutTree(root.get(), 6, 4);
            reference::layoutTree(copy.get(), 6, 4);
            std::vector<double> places;
            const auto mine = preOrder(root.get());
            const auto theirs = preOrder(copy.get());
            for (size_t i = 0; i < mine.size(); ++i) {
                places.push_back(mine[i]->prelim);
                places.push_back(mine[i]->levelPos);
                // The test macros leave the function with a plain return, which a lambda that
                // returns a value does not allow. A NaN in the list reports the difference
                // instead, and the loop below looks for it.
                if (mine[i]->prelim != theirs[i]->prelim || mine[i]->levelPos != theirs[i]->levelPos)
                    places.push_back(std::numeric_limits<double>::quiet_NaN());
            }
            return places;
        };
        // The radial places are compared only with themselves, before and after the larger trees.
        const auto radialAngles = [&] {
            TreeShape shape{std::mt19937(static_cast<unsigned>(seed)), maxChildren, false};
            auto root = randomRadialTree(shape, nodes);
            layoutRadialTree(root.get(), 8, 15, 6.283185307);
            std::vector<double> angles;
            for (const RadialLayoutNode* n : preOrder(root.get())) {
                angles.push_back(n->angle);
                angles.push_back(n->radius);
            }
            return angles;
        };
        const std::vector<double> layeredBefore = layeredPlaces();
        const std::vector<double> radialBefore = radialAngles();
        for (const double value : layeredBefore)
            QVERIFY2(!std::isnan(value), "the layered placement differs from the reference");

        // Larger and deeper trees leave longer lists behind.
        TreeShape wide{std::mt19937(99), 12, false};
        auto large = randomTree(wide, 3000);
        layoutTree(large.get(), 6, 4);
        auto deep = treeRoot(10, 10);
        TreeLayoutNode* tip = deep.get();
        // A spine 500 levels deep with a leaf to the left of each step, so there are siblings to
        // be kept apart at every depth.
        for (int i = 0; i < 500; ++i) {
            leaf(tip, 5, 5);
            tip = leaf(tip, 10, 10);
        }
        layoutTree(deep.get(), 6, 4);
        TreeShape radialWide{std::mt19937(98), 12, false};
        auto largeRadial = randomRadialTree(radialWide, 3000);
        layoutRadialTree(largeRadial.get(), 8, 15, 6.283185307);

        const std::vector<double> layeredAfter = layeredPlaces();
        const std::vector<double> radialAfter = radialAngles();
        QCOMPARE(layeredAfter.size(), layeredBefore.size());
        for (size_t i = 0; i < layeredAfter.size(); ++i)
            QCOMPARE(layeredAfter[i], layeredBefore[i]);
        QCOMPARE(radialAfter.size(), radialBefore.size());
        for (size_t i = 0; i < radialAfter.size(); ++i)
            QCOMPARE(radialAfter[i], radialBefore[i]);
    }

    // Without children there is nothing to place, so a preset angle is kept; a null root is
    // accepted as well.
    void radialChildlessRootIsUntouched()
    {
        auto root = radialRoot(10, 10);
        root->angle = 0.5;
        layoutRadialTree(root.get(), 10, 10, 6.283185307);
        QCOMPARE(root->angle, 0.5);
        QCOMPARE(root->radius, 0.0);
        layoutRadialTree(nullptr, 10, 10, 1);
    }

    void radialSharesTheFreeAngle()
    {
        const double c = 6.283185307;
        auto root = radialRoot(20, 20);
        for (int i = 0; i < 3; ++i)
            leaf(root.get(), 10, 10);
        layoutRadialTree(root.get(), 5, 10, c);
        // radius: 20/2 + 10 + 10/2
        for (RadialLayoutNode* n : root->children)
            QCOMPARE(n->radius, 25.0);
        // Neighbours are placed by the half-breadth angles and the gap, then
        // pushed apart until their angular widths keep the gap.
        const double width = 2 * std::asin(5.0 / 25);
        // The larger value applies: atan(0.4) + atan(0.2) is about 0.578, while the width plus the
        // gap is about 0.600, so here the push decides.
        const double spacing = std::max(std::atan(10.0 / 25) + std::atan(5.0 / 25), width + std::atan(5.0 / 25));
        const auto& k = root->children;
        // The free angle: between the children, and after the last one (the
        // sibling gap after it included) round to the first.
        const double gap1 = k[1]->angle - k[0]->angle - spacing;
        const double gap2 = k[2]->angle - k[1]->angle - spacing;
        const double lo = k[0]->angle - width / 2;
        const double hi = k[2]->angle + width / 2 + std::atan(5.0 / 25);
        QVERIFY(gap1 > 0.1);
        QVERIFY(std::abs(gap1 - gap2) < 1e-12);
        // What the range leaves free of c equals the share between two children. Three times 0.600
        // is in use, which leaves about 4.483, or 1.494 for each of the three places.
        QVERIFY(std::abs(gap1 - (c - (hi - lo))) < 1e-12);
        // The middle of the occupied range points at 3.1415926535.
        QVERIFY(std::abs((hi + lo) / 2 - 3.1415926535) < 1e-12);
    }

    void radialSqueezesIntoTheAvailableAngle()
    {
        auto root = radialRoot(20, 20);
        for (int i = 0; i < 6; ++i)
            leaf(root.get(), 30, 10);
        layoutRadialTree(root.get(), 5, 10, 1.0);
        const double radius = 25;
        const double width = 2 * std::asin(15 / radius);
        const double spacing = std::max(std::atan(30 / radius) + std::atan(5 / radius), width + std::atan(5 / radius));
        // Five steps between six children, the width of one child for the two outer halves, and
        // the gap behind the last. This comes to about 8.906.
        const double span = 5 * spacing + width + std::atan(5 / radius);
        const double f = 1.0 / span;
        QVERIFY(f < 1);
        for (RadialLayoutNode* n : root->children)
            QVERIFY(std::abs(n->radius - radius / f) < 1e-9);
        for (int i = 1; i < 6; ++i)
            QVERIFY(std::abs(root->children[i]->angle - root->children[i - 1]->angle - spacing * f) < 1e-12);

        // With room to spare nothing is squeezed.
        auto roomy = radialRoot(20, 20);
        for (int i = 0; i < 6; ++i)
            leaf(roomy.get(), 30, 10);
        // An available angle of 100 is far more than the 8.906 in use, so the radii keep their
        // first value.
        layoutRadialTree(roomy.get(), 5, 10, 100);
        for (RadialLayoutNode* n : roomy->children)
            QCOMPARE(n->radius, radius);
    }

    void radialMatchesReference_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<double>("available");
        // Odd seeds have almost a full circle available, even ones only 1.5.
        for (int seed = 1; seed <= 8; ++seed)
            QTest::addRow("seed %d", seed) << seed << (seed % 2 ? 6.283185307 : 1.5);
    }

    void radialMatchesReference()
    {
        QFETCH(int, seed);
        QFETCH(double, available);
        // Two to five children per node, with uniform extents for seeds 3 and 6.
        TreeShape shape{std::mt19937(static_cast<unsigned>(seed * 104729)), 2 + seed % 4, seed % 3 == 0};
        auto root = randomRadialTree(shape, 10 * seed + 5);
        auto copy = copyTree(root.get());
        layoutRadialTree(root.get(), 8, 15, available);
        reference::layoutRadialTree(copy.get(), 8, 15, available);
        const auto mine = preOrder(root.get());
        const auto theirs = preOrder(copy.get());
        for (size_t i = 0; i < mine.size(); ++i) {
            // asin and atan round their results even for quarter sizes, so a tolerance is needed
            // here.
            QVERIFY2(std::abs(mine[i]->angle - theirs[i]->angle) < 1e-9,
                     qPrintable(QStringLiteral("node %1: %2 vs %3").arg(i).arg(mine[i]->angle).arg(theirs[i]->angle)));
            QVERIFY(std::abs(mine[i]->radius - theirs[i]->radius) < 1e-9);
        }
    }

    void veryDeepChain()
    {
        // Deep enough to overflow the stack if anything recursed.
        auto root = treeRoot(10, 10);
        TreeLayoutNode* tip = root.get();
        // Null keys will do, as the layout goes by the links between the nodes.
        for (int i = 0; i < 100000; ++i)
            tip = addChild(tip, QUuid(), QString(), nullptr, 0, 0, 10, 10);
        layoutTree(root.get(), 10, 10);
        QCOMPARE(tip->prelim, 0.0);
        QCOMPARE(tip->depth, 100000);
        // Destroys the whole chain here, so the destructor too must cope with this depth.
        root.reset();

        auto radial = radialRoot(10, 10);
        RadialLayoutNode* end = radial.get();
        for (int i = 0; i < 100000; ++i)
            end = addChild(end, QUuid(), nullptr, 0, 0, 10, 10);
        // In a chain all angles are equal and nothing is scaled, so the radius simply grows by one
        // extent and one gap per step.
        layoutRadialTree(radial.get(), 10, 10, 6.283185307);
        QVERIFY(end->radius > 0);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTreePlacement)

#include "tst_treeplacement.moc"
