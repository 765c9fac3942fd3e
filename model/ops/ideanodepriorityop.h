#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes an idea's priority among its siblings on one layer. On a layer
// where the idea is central the value it puts back is 1, what it reads there.
class IdeaNodePriorityOp
    : public NodeValueOp<IdeaNodePriorityOp, IdeaNode, int,
                         &IdeaNode::priority, &IdeaNode::setPriority_p,
                         &UIUtil::intToString,
                         &UIUtil::stringToInt>
{
public:
    static constexpr int TypeId = 218;
    static constexpr int KindFlags = MinorChange;
    static constexpr char ElementName[] = "IdeaNodePriorityOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change priority");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodePriorityOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodePriorityOp() override;
};

} // namespace Orbel::Document
