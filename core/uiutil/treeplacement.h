#pragma once

class QRectF;

namespace Orbel::UIUtil {

class RadialLayoutNode;
class TreeLayoutNode;

// Layered placement: afterwards every node's prelim is its coordinate along
// the sibling axis and levelPos its coordinate along the level axis, the root
// at (0, 0). Siblings keep at least siblingGap between the parts of their
// subtrees that overlap along the level axis; a child sits levelGap beyond its
// parent. Nothing for no root.
void layoutTree(TreeLayoutNode* root, double siblingGap, double levelGap);

// The union of the nodes' boxes (x along the sibling axis, y along the level
// axis), starting from a null rectangle.
QRectF layoutBoundingRect(const TreeLayoutNode* root);

// Radial placement: afterwards every node has its angle (radians) and radius
// around the root, fitted into availableAngle. Nothing for no root or a root
// without children.
void layoutRadialTree(RadialLayoutNode* root, double siblingGap, double levelGap, double availableAngle);

} // namespace Orbel::UIUtil
