/*
 * Ties the generic value operation to an idea's integer status. The number itself is converted to
 * text, not a key, so renumbering the markers would change what stored text means.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes an idea's status marker (0: none).
class IdeaNodeStatusOp
    : public NodeValueOp<IdeaNodeStatusOp, IdeaNode, int,
                         &IdeaNode::status, &IdeaNode::setStatus_p,
                         &UIUtil::intToString,
                         &UIUtil::stringToInt>
{
public:
    static constexpr int TypeId = 228;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeStatusOp";
    // The macro only marks the text for extraction; it stays untranslated here.
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "set status");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeStatusOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeStatusOp() override;
};

} // namespace Orbel::Document
