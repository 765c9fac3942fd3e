/*
 * Specialises the generic value operation for the boolean that selects automatic text colour. Its
 * accessors and bool conversions are fixed at compile time, so an accessor with another value type
 * cannot be bound by mistake.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Switches an idea's automatic text colour on or off.
class IdeaNodeUseAutomaticTextColorOp
    : public NodeValueOp<IdeaNodeUseAutomaticTextColorOp, IdeaNode, bool,
                         &IdeaNode::useAutomaticTextColor, &IdeaNode::setUseAutomaticTextColor_p,
                         &UIUtil::boolToString,
                         &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 214;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeUseAutomaticTextColorOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "toogle automatic text color");
    // A member function pointer to this operation's own handler; a copied class must name its own
    // handler here too.
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeUseAutomaticTextColorOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeUseAutomaticTextColorOp() override;
};

} // namespace Orbel::Document
