/*
 * Couples LinkNode's useDefaultShape getter and setter with the UIUtil bool converters in one
 * NodeValueOp instantiation. The constructors are inherited from that base, and the constants
 * below tell the operation apart from the others.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/linknode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Switches a link between its layout's default route and its bend points.
class LinkNodeDefaultShapeOp
    : public NodeValueOp<LinkNodeDefaultShapeOp, LinkNode, bool,
                         &LinkNode::useDefaultShape, &LinkNode::setUseDefaultShape_p,
                         &UIUtil::boolToString,
                         &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 284;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "LinkNodeDefaultShapeOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change use default shape");
    // A pointer to member, so calling it still takes a DocumentOpActor object.
    static constexpr auto Handler = &DocumentOpActor::handleLinkNodeDefaultShapeOp;

    using NodeValueOp::NodeValueOp;
    ~LinkNodeDefaultShapeOp() override;
};

} // namespace Orbel::Document
