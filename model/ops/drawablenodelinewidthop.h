/*
 * Presents the line width to NodeValueOp as an int, with accessors on the drawable node and
 * converters between number and text.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's line width; read back unclamped.
class DrawableNodeLineWidthOp
    : public NodeValueOp<DrawableNodeLineWidthOp, DrawableNode, int, &DrawableNode::lineWidth,
                         &DrawableNode::setLineWidth_p, &UIUtil::intToString, &UIUtil::stringToInt>
{
public:
    static constexpr int TypeId = 69;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeLineWidthOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change line width");
    // Points at the DocumentOpActor member for this type; the header does not compile unless that
    // class declares it.
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeLineWidthOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeLineWidthOp() override;
};

} // namespace Orbel::Document
