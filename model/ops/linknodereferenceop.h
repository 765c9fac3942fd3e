/*
 * Hands LinkNode's isReference getter and setter_p counterpart to NodeValueOp, with the UIUtil
 * bool converters. One class covers both directions, since the bool it carries says which kind the
 * link becomes.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Turns a tree link into a reference link or back.
class LinkNodeReferenceOp
    : public NodeValueOp<LinkNodeReferenceOp, LinkNode, bool,
                         &LinkNode::isReference, &LinkNode::setReference_p,
                         &UIUtil::boolToString,
                         &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 278;
    // A higher kind of change is declared here than the PatchChange of the style operations.
    static constexpr int KindFlags = MinorChange;
    static constexpr char ElementName[] = "LinkNodeReferenceOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change link to reference");
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeReferenceOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeReferenceOp() override;
};

} // namespace Orbel::Document
