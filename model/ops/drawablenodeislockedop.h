/*
 * Connects the lock flag's getter and setter to NodeValueOp and reuses the general bool/text
 * converters for the stored form.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's lock flag.
class DrawableNodeIsLockedOp
    : public NodeValueOp<DrawableNodeIsLockedOp, DrawableNode, bool, &DrawableNode::isLocked,
                         &DrawableNode::setIsLocked_p, &UIUtil::boolToString, &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 74;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeIsLockedOp";
    // One constant names both directions, because the class is the same whether the new flag is
    // true or false.
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "lock/unlock");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeIsLockedOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeIsLockedOp() override;
};

} // namespace Orbel::Document
