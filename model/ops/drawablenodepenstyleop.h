/*
 * Gives NodeValueOp the pen style as a typed Qt::PenStyle, unlike the fill style's int, and takes
 * the text converters from Global::Enums.
 */
#pragma once

#include "core/global/enums.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's pen style, written as its key.
class DrawableNodePenStyleOp
    : public NodeValueOp<DrawableNodePenStyleOp, DrawableNode, Qt::PenStyle, &DrawableNode::penStyle,
                         &DrawableNode::setPenStyle_p,
                         &Global::Enums::penStyleToString, &Global::Enums::stringToPenStyle>
{
public:
    // The number 82 selects the operation when a history is read; the pen style it carries is kept
    // separately, as text.
    static constexpr int TypeId = 82;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodePenStyleOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change pen style");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodePenStyleOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodePenStyleOp() override;
};

} // namespace Orbel::Document
