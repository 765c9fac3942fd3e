/*
 * Treats the whole QFont as one NodeValueOp value, so a change of a single font property still
 * carries the complete font in both directions.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's font; every font command makes one.
class DrawableNodeFontOp
    : public NodeValueOp<DrawableNodeFontOp, DrawableNode, QFont, &DrawableNode::font,
                         &DrawableNode::setFont_p, &UIUtil::fontToString, &UIUtil::stringToFont>
{
public:
    static constexpr int TypeId = 71;
    static constexpr int KindFlags = PatchChange;
    // Has to match the name registered with id 71, the fallback when a stored element has no valid
    // id.
    static constexpr char ElementName[] = "DrawableNodeFontOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change font");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeFontOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeFontOp() override;
};

} // namespace Orbel::Document
