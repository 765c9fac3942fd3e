#pragma once

#include "core/uiutil/layoutnodelinks.h"

#include <QUuid>

class QObject;

namespace Orbel::UIUtil {

// A node of the radial placement: the caller sets the sizes,
// layoutRadialTree() writes angle (radians) and radius.
class RadialLayoutNode : public LayoutNodeLinks<RadialLayoutNode>
{
public:
    RadialLayoutNode(const QUuid& key, QObject* item, int depth, int tag, double breadth, double growthExtent);
    ~RadialLayoutNode();

    QUuid key;
    // The caller's object (the idea); none for a spacer node.
    QObject* item = nullptr;
    int depth = 0;
    int tag = 0;
    double angle = 0.0;
    double radius = 0.0;
    double modifier = 0.0;
    double breadth = 0.0;
    double growthExtent = 0.0;
};

// Makes a node and appends it to the parent's children. Without a parent the
// node is a new root, which the caller owns.
RadialLayoutNode* addChild(RadialLayoutNode* parent, const QUuid& key, QObject* item, int depth, int tag,
                           double breadth, double growthExtent);
RadialLayoutNode* addChild(RadialLayoutNode* parent, const QUuid& key, QObject* item, int depth, int tag,
                           double breadth, double growthExtent, const Vec2D& offset);
// None for no node or an index out of range.
RadialLayoutNode* childAt(const RadialLayoutNode* node, int index);

} // namespace Orbel::UIUtil
