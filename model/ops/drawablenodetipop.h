/*
 * Runs the tip through NodeValueOp as a QString; one function serves as both converters, since the
 * value is text already.
 */
#pragma once

#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's tip.
class DrawableNodeTipOp
    : public NodeValueOp<DrawableNodeTipOp, DrawableNode, QString, &DrawableNode::tip,
                         &DrawableNode::setTip_p, &textAsIs, &textAsIs>
{
public:
    // Stored histories identify the operation by 75, so the number cannot be reused for another
    // type.
    static constexpr int TypeId = 75;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeTipOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change tip");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeTipOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeTipOp() override;
};

} // namespace Orbel::Document
