#pragma once

#include "core/global/enums.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes how an idea fits its title and shape to each other, written by
// its key.
class IdeaNodeFitTitleToShapeOp
    : public NodeValueOp<IdeaNodeFitTitleToShapeOp, IdeaNode, int,
                         &IdeaNode::fitTitle, &IdeaNode::setFitTitle_p,
                         &Global::Enums::fitTitleOptionToString,
                         &Global::Enums::stringToFitTitleOption>
{
public:
    static constexpr int TypeId = 231;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeFitTitleToShapeOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change fit title option");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeFitTitleToShapeOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeFitTitleToShapeOp() override;
};

} // namespace Orbel::Document
