/*
 * Makes the modified date itself the value that NodeValueOp changes, using the getter, setter and
 * text converters named as template arguments.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's modified date.
class DrawableNodeDateModifiedOp
    : public NodeValueOp<DrawableNodeDateModifiedOp, DrawableNode, QDateTime, &DrawableNode::dateModified,
                         &DrawableNode::setDateModified_p, &UIUtil::dateTimeToString, &UIUtil::stringToDateTime>
{
public:
    // DrawableNodeOp writes the same date through the same setter, but as a side effect; here,
    // under id 79, the date is the change.
    static constexpr int TypeId = 79;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeDateModifiedOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change modified date");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeDateModifiedOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeDateModifiedOp() override;
};

} // namespace Orbel::Document
