/*
 * Specialises the generic value operation for the boolean that selects automatic fill colour. The
 * getter and setter touch that switch alone; no colour value passes through this operation.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Switches an idea's automatic fill colour on or off.
class IdeaNodeUseAutomaticFillColorOp
    : public NodeValueOp<IdeaNodeUseAutomaticFillColorOp, IdeaNode, bool,
                         &IdeaNode::useAutomaticFillColor, &IdeaNode::setUseAutomaticFillColor_p,
                         &UIUtil::boolToString,
                         &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 213;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeUseAutomaticFillColorOp";
    // Translations are looked up by this exact text, spelling included, so an edit here needs the
    // same edit in the translation catalogues.
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "toogle automatic fill color");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeUseAutomaticFillColorOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeUseAutomaticFillColorOp() override;
};

} // namespace Orbel::Document
