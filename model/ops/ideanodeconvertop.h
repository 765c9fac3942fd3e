#pragma once

#include "core/global/ideanodetypes.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

#include <QString>

namespace Orbel::Document {

// Changes an idea's kind. The kind is written by its key ("text", "bib",
// "bibref" ...); a key that names no kind reads as -1.
class IdeaNodeConvertOp
    : public NodeValueOp<IdeaNodeConvertOp, IdeaNode, int,
                         &IdeaNode::ideaType, &IdeaNode::setIdeaType_p,
                         &IdeaNodeTypes::ideaTypeName,
                         static_cast<int (*)(const QString&)>(&IdeaNodeTypes::ideaTypeFromName)>
{
public:
    static constexpr int TypeId = 210;
    static constexpr int KindFlags = MajorChange;
    static constexpr char ElementName[] = "IdeaNodeConvertOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "modify idea type");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeConvertOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeConvertOp() override;
};

} // namespace Orbel::Document
