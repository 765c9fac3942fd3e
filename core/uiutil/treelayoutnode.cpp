#include "core/uiutil/treelayoutnode.h"

namespace Orbel::UIUtil {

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
    if (!node || index < 0 || static_cast<size_t>(index) >= node->children.size())
        return nullptr;
    return node->children[static_cast<size_t>(index)];
}

} // namespace Orbel::UIUtil
