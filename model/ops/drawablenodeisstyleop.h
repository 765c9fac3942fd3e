/*
 * Lets NodeValueOp change the style flag through the accessor pair given as template arguments,
 * with a bool as the value.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's style flag.
class DrawableNodeIsStyleOp
    : public NodeValueOp<DrawableNodeIsStyleOp, DrawableNode, bool, &DrawableNode::isStyle,
                         &DrawableNode::setIsStyle_p, &UIUtil::boolToString, &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 73;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeIsStyleOp";
    // The text is fixed per class and does not depend on the value, so clearing the flag carries
    // the same name as setting it.
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "set as style");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeIsStyleOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeIsStyleOp() override;
};

} // namespace Orbel::Document
