/*
 * Connects an idea's orientation to NodeValueOp: the value is held as an int, while the
 * conversions from Global::Enums turn it into a text key for writing and back for reading.
 */
#pragma once

#include "core/global/enums.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes the orientation of an idea's subtree on one layer, written by its key.
class IdeaNodeOrientationOp
    : public NodeValueOp<IdeaNodeOrientationOp, IdeaNode, int,
                         &IdeaNode::orientation, &IdeaNode::setOrientation_p,
                         &Global::Enums::orientationToString,
                         &Global::Enums::stringToOrientation>
{
public:
    static constexpr int TypeId = 221;
    static constexpr int KindFlags = PatchChange;
    // Registration converts this name with QString::fromLatin1, so it has to stay within Latin-1.
    static constexpr char ElementName[] = "IdeaNodeOrientationOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change orientation");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeOrientationOp;

    using NodeValueOp::NodeValueOp;
    // Declared without a body, so code that creates the operation must also link the matching
    // source.
    ~IdeaNodeOrientationOp() override;
};

} // namespace Orbel::Document
