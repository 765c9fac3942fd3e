/*
 * Ties an idea's separate-title flag to NodeValueOp through a boolean getter, store routine and
 * text conversions, leaving only the operation's identity to be declared in the class.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes whether an idea has a title apart from its body.
class IdeaNodeHasSeparateTitleOp
    : public NodeValueOp<IdeaNodeHasSeparateTitleOp, IdeaNode, bool,
                         &IdeaNode::hasSeparateTitle, &IdeaNode::setHasSeparateTitle_p,
                         &UIUtil::boolToString,
                         &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 226;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeHasSeparateTitleOp";
    // QT_TRANSLATE_NOOP only marks the literal for extraction and leaves it untranslated; a later
    // lookup must use this same context string to find the translation.
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "set has separate title");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeHasSeparateTitleOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeHasSeparateTitleOp() override;
};

} // namespace Orbel::Document
