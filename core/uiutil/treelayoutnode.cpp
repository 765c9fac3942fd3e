/*
 * Builds trees of layout nodes and moves their finished coordinates. addChild links parent and
 * child in both directions, and the mirror, shift and transpose methods all pass a small change to
 * one shared subtree walk. Call them after layoutTree(), which overwrites prelim and levelPos.
 */
#include "core/uiutil/treelayoutnode.h"

#include <utility>
#include <vector>

namespace Orbel::UIUtil {

namespace {

// Takes the last pending node, changes it, then queues its children, so siblings are visited right
// to left. A change must therefore depend on its own node alone.
template <class Change>
void changeSubtree(TreeLayoutNode* node, Change change)
{
    std::vector<TreeLayoutNode*> pending{ node };
    while (!pending.empty()) {
        TreeLayoutNode* current = pending.back();
        pending.pop_back();
        change(current);
        pending.insert(pending.end(), current->children.begin(), current->children.end());
    }
}

} // namespace

TreeLayoutNode::TreeLayoutNode(const QUuid& key, const QString& label, QObject* item, int depth, int tag,
                               double breadth, double levelExtent)
    : key(key)
    , label(label)
    , item(item)
    , depth(depth)
    , tag(tag)
    , breadth(breadth)
    , levelExtent(levelExtent)
{
}

TreeLayoutNode::~TreeLayoutNode()
{
    releaseTree(this);
}

void TreeLayoutNode::mirrorX()
{
    changeSubtree(this, [](TreeLayoutNode* n) { n->prelim = -n->prelim; });
}

void TreeLayoutNode::mirrorY()
{
    changeSubtree(this, [](TreeLayoutNode* n) { n->levelPos = -n->levelPos; });
}

void TreeLayoutNode::shiftX(double by)
{
    changeSubtree(this, [by](TreeLayoutNode* n) { n->prelim += by; });
}

void TreeLayoutNode::shiftY(double by)
{
    changeSubtree(this, [by](TreeLayoutNode* n) { n->levelPos += by; });
}

void TreeLayoutNode::transpose()
{
    // A node at prelim 5, levelPos 40 ends at 40, 5. Its breadth and levelExtent stay as they
    // were, so whoever draws the result must exchange the sizes too.
    changeSubtree(this, [](TreeLayoutNode* n) { std::swap(n->prelim, n->levelPos); });
}

TreeLayoutNode* addChild(TreeLayoutNode* parent, const QUuid& key, const QString& label, QObject* item,
                         int depth, int tag, double breadth, double levelExtent)
{
    auto* node = new TreeLayoutNode(key, label, item, depth, tag, breadth, levelExtent);
    if (parent) {
        node->parent = parent;
        parent->children.push_back(node);
    }
    return node;
}

TreeLayoutNode* addChild(TreeLayoutNode* parent, const QUuid& key, const QString& label, QObject* item,
                         int depth, int tag, double breadth, double levelExtent, const Vec2D& offset)
{
    TreeLayoutNode* node = addChild(parent, key, label, item, depth, tag, breadth, levelExtent);
    node->offset = offset;
    return node;
}

TreeLayoutNode* childAt(const TreeLayoutNode* node, int index)
{
    // The sign is tested before the cast, because -1 as size_t becomes the largest value. With
    // three children, index 2 is the last valid one and 3 gives null.
    if (!node || index < 0 || static_cast<size_t>(index) >= node->children.size())
        return nullptr;
    return node->children[static_cast<size_t>(index)];
}

} // namespace Orbel::UIUtil
