/*
 * Wraps LinkNode's isLastDownLink flag in a NodeValueOp, with the UIUtil bool converters for its
 * text form. The body adds only constants, since the getter and setter to use are fixed in the
 * template arguments.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Marks or unmarks the link that ends the row of a list or chain subtree.
class LinkNodeLastDownLinkOp
    : public NodeValueOp<LinkNodeLastDownLinkOp, LinkNode, bool,
                         &LinkNode::isLastDownLink, &LinkNode::setIsLastDownLink_p,
                         &UIUtil::boolToString,
                         &UIUtil::stringToBool>
{
public:
    // The counterpart for the start of the row, LinkNodeFirstDownLinkOp, is 285, not a
    // neighbouring number.
    static constexpr int TypeId = 280;
    static constexpr int KindFlags = MinorChange;
    static constexpr char ElementName[] = "LinkNodeLastDownLinkOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change link downlink");
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeLastDownLinkOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeLastDownLinkOp() override;
};

} // namespace Orbel::Document
