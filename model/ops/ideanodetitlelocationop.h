/*
 * Joins an idea's title location to the generic value operation. The location is held as an int
 * and converted through its key, so a renumbered enum keeps old text readable, while a renamed key
 * does not.
 */
#pragma once

#include "core/global/enums.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes where an idea's title sits against its shape, written by its key.
class IdeaNodeTitleLocationOp
    : public NodeValueOp<IdeaNodeTitleLocationOp, IdeaNode, int,
                         &IdeaNode::titleLocation, &IdeaNode::setTitleLocation_p,
                         &Global::Enums::ideaTitleLocationToString,
                         &Global::Enums::stringToIdeaTitleLocation>
{
public:
    static constexpr int TypeId = 223;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeTitleLocationOp";
    // This source text is the key for the translation lookup, so rewording it loses existing
    // translations.
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change text location");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeTitleLocationOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeTitleLocationOp() override;
};

} // namespace Orbel::Document
