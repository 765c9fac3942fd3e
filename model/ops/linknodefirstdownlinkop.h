/*
 * Wraps LinkNode's isFirstDownLink flag in a NodeValueOp, with the UIUtil bool converters for its
 * text form. It deals with the start marker only; the end marker has its own operation.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Marks or unmarks the link that begins the row of a list or chain subtree.
class LinkNodeFirstDownLinkOp
    : public NodeValueOp<LinkNodeFirstDownLinkOp, LinkNode, bool,
                         &LinkNode::isFirstDownLink, &LinkNode::setIsFirstDownLink_p,
                         &UIUtil::boolToString,
                         &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 285;
    // The reference, last down link and from idea operations are MinorChange too; the other link
    // operations use PatchChange.
    static constexpr int KindFlags = MinorChange;
    static constexpr char ElementName[] = "LinkNodeFirstDownLinkOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change link uplink");
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeFirstDownLinkOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeFirstDownLinkOp() override;
};

} // namespace Orbel::Document
