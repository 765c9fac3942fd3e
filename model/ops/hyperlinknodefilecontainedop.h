#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Switches whether a hyperlink idea holds its target file in the document. Applying it, in redo and undo
// alike, swaps the held value with the idea's.
class HyperlinkNodeFileContainedOp
    : public NodeValueOp<HyperlinkNodeFileContainedOp, IdeaNode, bool, &IdeaNode::isFileContained, &IdeaNode::setFileContained_p,
                         &UIUtil::boolToString, &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 178;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "HyperlinkNodeFileContainedOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "toggle whether file contained");
    static constexpr auto Handler = &DocumentOpActor::handleHyperlinkNodeFileContainedOp;

    using NodeValueOp::NodeValueOp;
    ~HyperlinkNodeFileContainedOp() override;
};

} // namespace Orbel::Document
