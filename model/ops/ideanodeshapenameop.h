/*
 * Binds the name of an idea's shape to NodeValueOp, with textAsIs passed for both directions
 * because the value is already a QString and needs no conversion.
 */
#pragma once

#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

#include <QString>

namespace Orbel::Document {

// Changes the name of an idea's shape.
class IdeaNodeShapeNameOp
    : public NodeValueOp<IdeaNodeShapeNameOp, IdeaNode, QString,
                         &IdeaNode::shapeName, &IdeaNode::setShapeName_p,
                         &textAsIs,
                         &textAsIs>
{
public:
    static constexpr int TypeId = 212;
    // Marked MinorChange, as IdeaNodeShapeNodeIdOp is, whereas the exam points operation uses
    // PatchChange.
    static constexpr int KindFlags = MinorChange;
    static constexpr char ElementName[] = "IdeaNodeShapeNameOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change shape");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeShapeNameOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeShapeNameOp() override;
};

} // namespace Orbel::Document
