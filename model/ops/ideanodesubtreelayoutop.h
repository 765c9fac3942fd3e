/*
 * Connects an idea's subtree layout to the generic value operation. The value is a plain int in
 * memory, and the two enum functions convert between it and its key, so they must stay inverse to
 * each other.
 */
#pragma once

#include "core/global/enums.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes an idea's subtree layout on one layer, written by its key.
class IdeaNodeSubtreeLayoutOp
    : public NodeValueOp<IdeaNodeSubtreeLayoutOp, IdeaNode, int,
                         &IdeaNode::subtreeLayout, &IdeaNode::setSubtreeLayout_p,
                         &Global::Enums::subtreeLayoutToString,
                         &Global::Enums::stringToSubtreeLayout>
{
public:
    static constexpr int TypeId = 217;
    // A minor change, like a move of an idea, where the other idea operations are patch changes.
    static constexpr int KindFlags = MinorChange;
    static constexpr char ElementName[] = "IdeaNodeSubtreeLayoutOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change subtree style");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeSubtreeLayoutOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeSubtreeLayoutOp() override;
};

} // namespace Orbel::Document
