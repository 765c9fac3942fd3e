/*
 * Feeds LinkNode's direction getter and setter and the matching Global::Enums text converters into
 * NodeValueOp. The class names itself as the first template argument, which lets the base reach
 * the constants below at compile time.
 */
#pragma once

#include "core/global/enums.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes which way a link reads, written by its key; -1 is never stored.
class LinkNodeDirectionOp
    : public NodeValueOp<LinkNodeDirectionOp, LinkNode, int,
                         &LinkNode::direction, &LinkNode::setDirection_p,
                         &Global::Enums::directionToString,
                         &Global::Enums::stringToDirection>
{
public:
    // The lowest id among the link operations, and the first in registerLinkNodeOperations.
    static constexpr int TypeId = 273;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "LinkNodeDirectionOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change direction");
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeDirectionOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeDirectionOp() override;
};

} // namespace Orbel::Document
