#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes an idea's z value on one layer; the idea keeps it in single
// precision.
class IdeaNodeZOp
    : public NodeValueOp<IdeaNodeZOp, IdeaNode, double,
                         &IdeaNode::z, &IdeaNode::setZ_p,
                         &UIUtil::doubleToString,
                         &UIUtil::stringToDouble>
{
public:
    static constexpr int TypeId = 229;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeZOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change Z");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeZOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeZOp() override;
};

} // namespace Orbel::Document
