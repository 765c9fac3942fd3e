/*
 * Plugs the fill colour into NodeValueOp: a QColor value, the node's accessor pair for it and the
 * converters between colour and text.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's fill colour.
class DrawableNodeFillColorOp
    : public NodeValueOp<DrawableNodeFillColorOp, DrawableNode, QColor, &DrawableNode::fillColor,
                         &DrawableNode::setFillColor_p, &UIUtil::colorToString, &UIUtil::stringToColor>
{
public:
    // Fill is 67, between line colour (66) and text colour (68); a duplicate would make the stored
    // id ambiguous between operations.
    static constexpr int TypeId = 67;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeFillColorOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change fill color");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeFillColorOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeFillColorOp() override;
};

} // namespace Orbel::Document
