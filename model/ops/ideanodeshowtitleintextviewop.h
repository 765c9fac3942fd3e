/*
 * Binds the generic value operation to an idea's boolean title flag for the text view. One getter
 * and setter pair reaches the flag, and one pair of functions turns it into text and back.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes whether an idea's title shows in the text view on one layer.
class IdeaNodeShowTitleInTextViewOp
    : public NodeValueOp<IdeaNodeShowTitleInTextViewOp, IdeaNode, bool,
                         &IdeaNode::showTitleInTextView, &IdeaNode::setShowTitleInTextView_p,
                         &UIUtil::boolToString,
                         &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 225;
    static constexpr int KindFlags = PatchChange;
    // A string of its own, so renaming the class leaves it as it was.
    static constexpr char ElementName[] = "IdeaNodeShowTitleInTextViewOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "set show title in text view");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeShowTitleInTextViewOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeShowTitleInTextViewOp() override;
};

} // namespace Orbel::Document
