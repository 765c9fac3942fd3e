#pragma once

#include "core/uiutil/layoutnodelinks.h"

#include <QString>
#include <QUuid>

class QObject;

namespace Orbel::UIUtil {

// A node of the layered (tidy-tree) placement: the caller sets the sizes,
// layoutTree() writes prelim (sibling axis) and levelPos (level axis).
class TreeLayoutNode : public LayoutNodeLinks<TreeLayoutNode>
{
public:
    TreeLayoutNode(const QUuid& key, const QString& label, QObject* item, int depth, int tag,
                   double breadth, double levelExtent);
    ~TreeLayoutNode();

    // Folding a laid-out tree: each acts on this node and every node below
    // it (walked without recursion, as deep trees are laid out too).
    // mirrorX negates prelim, mirrorY negates levelPos, shiftX and shiftY
    // add to them, transpose exchanges the two axes.
    void mirrorX();
    void mirrorY();
    void shiftX(double by);
    void shiftY(double by);
    void transpose();

    QUuid key;
    QString label;
    // The caller's object (the idea); none for a spacer node.
    QObject* item = nullptr;
    int depth = 0;
    int tag = 0;
    double prelim = 0.0;
    double levelPos = 0.0;
    double modifier = 0.0;
    double breadth = 0.0;
    double levelExtent = 0.0;
};

// Makes a node and appends it to the parent's children. Without a parent the
// node is a new root, which the caller owns.
TreeLayoutNode* addChild(TreeLayoutNode* parent, const QUuid& key, const QString& label, QObject* item,
                         int depth, int tag, double breadth, double levelExtent);
TreeLayoutNode* addChild(TreeLayoutNode* parent, const QUuid& key, const QString& label, QObject* item,
                         int depth, int tag, double breadth, double levelExtent, const Vec2D& offset);
// None for no node or an index out of range.
TreeLayoutNode* childAt(const TreeLayoutNode* node, int index);

} // namespace Orbel::UIUtil
