#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes whether an idea is listed in the table of contents. It keeps the
// stored flag itself, not its combination with the separate title, so undo
// puts back exactly what was stored.
class IdeaNodeShowInTOCOp
    : public NodeValueOp<IdeaNodeShowInTOCOp, IdeaNode, bool,
                         &IdeaNode::showInTOC, &IdeaNode::setShowInTOC_p,
                         &UIUtil::boolToString,
                         &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 224;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeShowInTOCOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "set show idea in toc");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeShowInTOCOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeShowInTOCOp() override;
};

} // namespace Orbel::Document
