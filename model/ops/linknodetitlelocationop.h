/*
 * Turns LinkNode's titleLocation getter and setter into an undoable operation through NodeValueOp,
 * with the linkTitleLocation converters for its text form. No constructor is written here; those
 * of the base are inherited with their parameters.
 */
#pragma once

#include "core/global/enums.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes where a link's title sits, written by its key; -1 is never stored.
class LinkNodeTitleLocationOp
    : public NodeValueOp<LinkNodeTitleLocationOp, LinkNode, int,
                         &LinkNode::titleLocation, &LinkNode::setTitleLocation_p,
                         &Global::Enums::linkTitleLocationToString,
                         &Global::Enums::stringToLinkTitleLocation>
{
public:
    static constexpr int TypeId = 281;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "LinkNodeTitleLocationOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change title location");
    // The type of this pointer is deduced, so the handler's signature is set by DocumentOpActor
    // alone.
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeTitleLocationOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeTitleLocationOp() override;
};

} // namespace Orbel::Document
