#pragma once

#include <QPointer>

namespace Orbel::Document {

class IdeaNode;

// While one lives, a child of parent moved with its subtree does not
// renumber parent's subtree; when it ends, the subtree is renumbered once
// if a move asked. For placements that move a whole row of children and
// read no numbers between the moves; a hold while another is open holds
// nothing.
class HoldRowRenumbering
{
public:
    HoldRowRenumbering(IdeaNode* parent, int layer);
    ~HoldRowRenumbering();
    HoldRowRenumbering(const HoldRowRenumbering&) = delete;
    HoldRowRenumbering& operator=(const HoldRowRenumbering&) = delete;

    // True when the renumbering of tree's subtree waits for the hold's end.
    static bool holds(const IdeaNode* tree, int layer);

private:
    QPointer<IdeaNode> m_parent;
    int m_layer = 0;
    bool m_holds = false;
};

} // namespace Orbel::Document
