#pragma once

#include "core/uiutil/valuetext.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes the centre of an idea's circular subtree layouts on one layer. A
// layer beyond the idea's lists grows them, within the layer cap.
class IdeaNodeCircleCentreOp
    : public NodeValueOp<IdeaNodeCircleCentreOp, IdeaNode, UIUtil::Vec2D,
                         &IdeaNode::circleCentre, &IdeaNode::setCircleCentre_p,
                         &UIUtil::vec2DToString,
                         &UIUtil::stringToVec2D>
{
public:
    static constexpr int TypeId = 232;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeCircleCentreOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change circle centre");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeCircleCentreOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeCircleCentreOp() override;
};

} // namespace Orbel::Document
