/*
 * Fits the generic value operation to an idea's boolean task state. Getter, setter and both text
 * conversions are template arguments, so all four must agree on bool as the value type.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Marks an idea's task done or not done.
class IdeaNodeTaskDoneOp
    : public NodeValueOp<IdeaNodeTaskDoneOp, IdeaNode, bool,
                         &IdeaNode::taskDone, &IdeaNode::setTaskDone_p,
                         &UIUtil::boolToString,
                         &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 227;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeTaskDoneOp";
    // One text serves both directions, since the operation's type does not depend on the new
    // value.
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "set task done/undone");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeTaskDoneOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeTaskDoneOp() override;
};

} // namespace Orbel::Document
