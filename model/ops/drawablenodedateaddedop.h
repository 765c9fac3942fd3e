/*
 * Ties the added date's getter and setter to NodeValueOp, with a QDateTime as the held value and a
 * converter pair for its text form.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's added date.
class DrawableNodeDateAddedOp
    : public NodeValueOp<DrawableNodeDateAddedOp, DrawableNode, QDateTime, &DrawableNode::dateAdded,
                         &DrawableNode::setDateAdded_p, &UIUtil::dateTimeToString, &UIUtil::stringToDateTime>
{
public:
    static constexpr int TypeId = 78;
    static constexpr int KindFlags = PatchChange;
    // The same text is registered for id 78; a history element without a valid id is recognised by
    // its tag name.
    static constexpr char ElementName[] = "DrawableNodeDateAddedOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change added date");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeDateAddedOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeDateAddedOp() override;
};

} // namespace Orbel::Document
