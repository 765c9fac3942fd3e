/*
 * Plugs an idea's required word count into NodeValueOp with its getter, store routine and integer
 * conversions; the class body supplies just the constants that identify the operation and the
 * destructor.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes the number of words an idea asks for on one layer.
class IdeaNodeRequiredWordCountOp
    : public NodeValueOp<IdeaNodeRequiredWordCountOp, IdeaNode, int,
                         &IdeaNode::requiredWordCount, &IdeaNode::setRequiredWordCount_p,
                         &UIUtil::intToString,
                         &UIUtil::stringToInt>
{
public:
    static constexpr int TypeId = 220;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeRequiredWordCountOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change required word count");
    // A pointer to a DocumentOpActor member, fixed at compile time, so renaming that member breaks
    // the build here instead of failing at run time.
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeRequiredWordCountOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeRequiredWordCountOp() override;
};

} // namespace Orbel::Document
