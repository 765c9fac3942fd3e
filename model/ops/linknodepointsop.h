#pragma once

#include "core/uiutil/vec2dlist.h"
#include "core/uiutil/valuetext.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

class QUndoCommand;

namespace Orbel::Document {

// Changes a link's stored bend points, written in the point-list text
// form. It keeps the route the link was drawn with (the layout route when
// one is in force), so undo puts back what the user saw. Moving bend points
// step by step is one undo step: a following points operation of the same
// link that keeps the number of points is absorbed, and this operation keeps
// the points from before the first move. An operation that adds or removes
// a point, and anything else, starts a step of its own.
class LinkNodePointsOp
    : public NodeValueOp<LinkNodePointsOp, LinkNode, UIUtil::Vec2DList,
                         &LinkNode::points, &LinkNode::setPoints_p,
                         &UIUtil::vec2DListToString,
                         &UIUtil::stringToVec2DList>
{
public:
    static constexpr int TypeId = 279;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "LinkNodePointsOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change points");
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodePointsOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodePointsOp() override;

    void undoOnNode(Node* node) override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    // The number of points the last application stored.
    int m_appliedCount = -1;
};

} // namespace Orbel::Document
