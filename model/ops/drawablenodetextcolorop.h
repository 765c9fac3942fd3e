/*
 * Feeds the text colour's accessors and the QColor/text converters to NodeValueOp, leaving only
 * the operation's identity to be stated here.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's text colour.
class DrawableNodeTextColorOp
    : public NodeValueOp<DrawableNodeTextColorOp, DrawableNode, QColor, &DrawableNode::textColor,
                         &DrawableNode::setTextColor_p, &UIUtil::colorToString, &UIUtil::stringToColor>
{
public:
    static constexpr int TypeId = 68;
    static constexpr int KindFlags = PatchChange;
    // Elements stored without a valid id are found by tag name, so this text has to agree with the
    // one registered for id 68.
    static constexpr char ElementName[] = "DrawableNodeTextColorOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change text color");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeTextColorOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeTextColorOp() override;
};

} // namespace Orbel::Document
