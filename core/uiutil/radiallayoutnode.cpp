/*
 * Creates the nodes of a layout tree and links them to their parents. The addChild() functions
 * allocate each node and set the parent pointer and the parent's child list together, so that
 * walks up and down the tree agree; the destructor hands the node to releaseTree().
 */
#include "core/uiutil/radiallayoutnode.h"

namespace Orbel::UIUtil {

RadialLayoutNode::RadialLayoutNode(const QUuid& key, QObject* item, int depth, int tag, double breadth,
                                   double growthExtent)
    : key(key)
    , item(item)
    , depth(depth)
    , tag(tag)
    , breadth(breadth)
    , growthExtent(growthExtent)
{
}

RadialLayoutNode::~RadialLayoutNode()
{
    releaseTree(this);
}

RadialLayoutNode* addChild(RadialLayoutNode* parent, const QUuid& key, QObject* item, int depth, int tag,
                           double breadth, double growthExtent)
{
    auto* node = new RadialLayoutNode(key, item, depth, tag, breadth, growthExtent);
    if (parent) {
        node->parent = parent;
        parent->children.push_back(node);
    }
    return node;
}

RadialLayoutNode* addChild(RadialLayoutNode* parent, const QUuid& key, QObject* item, int depth, int tag,
                           double breadth, double growthExtent, const Vec2D& offset)
{
    // The node is already in the parent's list when its offset is set.
    RadialLayoutNode* node = addChild(parent, key, item, depth, tag, breadth, growthExtent);
    node->offset = offset;
    return node;
}

RadialLayoutNode* childAt(const RadialLayoutNode* node, int index)
{
    // With three children, indexes 0 to 2 give a node, while -1 and 3 give null.
    if (!node || index < 0 || static_cast<size_t>(index) >= node->children.size())
        return nullptr;
    return node->children[static_cast<size_t>(index)];
}

} // namespace Orbel::UIUtil
