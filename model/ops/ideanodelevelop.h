#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes an idea's level on one layer. On a layer where the idea is central
// the value it puts back is 1, what it reads there.
class IdeaNodeLevelOp
    : public NodeValueOp<IdeaNodeLevelOp, IdeaNode, int,
                         &IdeaNode::level, &IdeaNode::setLevel_p,
                         &UIUtil::intToString,
                         &UIUtil::stringToInt>
{
public:
    static constexpr int TypeId = 222;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeLevelOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change level");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeLevelOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeLevelOp() override;
};

} // namespace Orbel::Document
