/*
 * Fits the fill style to NodeValueOp as a plain int, with converters from Global::Enums in place
 * of the general value converters.
 */
#pragma once

#include "core/global/enums.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's fill style, written as its key.
class DrawableNodeFillStyleOp
    : public NodeValueOp<DrawableNodeFillStyleOp, DrawableNode, int, &DrawableNode::fillStyle,
                         &DrawableNode::setFillStyle_p,
                         &Global::Enums::fillStyleToString, &Global::Enums::fillStyleFromString>
{
public:
    // Stored histories refer to the operation as 70, while the style inside it is stored as text,
    // so the two numberings are independent.
    static constexpr int TypeId = 70;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeFillStyleOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change fill style");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeFillStyleOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeFillStyleOp() override;
};

} // namespace Orbel::Document
