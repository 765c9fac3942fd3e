/*
 * Specialises NodeValueOp for the line colour by naming the node's accessors and the same
 * colour/text converters that the fill and text colours use.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's line colour.
class DrawableNodeLineColorOp
    : public NodeValueOp<DrawableNodeLineColorOp, DrawableNode, QColor, &DrawableNode::lineColor,
                         &DrawableNode::setLineColor_p, &UIUtil::colorToString, &UIUtil::stringToColor>
{
public:
    // The registration passes this constant, so 66 is spelled only here, but histories already
    // stored depend on it.
    static constexpr int TypeId = 66;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeLineColorOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change line color");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeLineColorOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeLineColorOp() override;
};

} // namespace Orbel::Document
