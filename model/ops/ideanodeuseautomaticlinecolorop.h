/*
 * Specialises the generic value operation for the boolean that selects automatic line colour. It
 * carries only the switch, separately from the fill and text switches, which have operations of
 * their own.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Switches an idea's automatic line colour on or off.
class IdeaNodeUseAutomaticLineColorOp
    : public NodeValueOp<IdeaNodeUseAutomaticLineColorOp, IdeaNode, bool,
                         &IdeaNode::useAutomaticLineColor, &IdeaNode::setUseAutomaticLineColor_p,
                         &UIUtil::boolToString,
                         &UIUtil::stringToBool>
{
public:
    // Must differ from the ids of the other operations, because an undo stack offers commands for
    // merging by comparing ids.
    static constexpr int TypeId = 215;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeUseAutomaticLineColorOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "toogle automatic line color");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeUseAutomaticLineColorOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeUseAutomaticLineColorOp() override;
};

} // namespace Orbel::Document
