#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes a drawable node's visibility on one layer. It restores neither the
// links that hiding an idea deleted nor the text-view flag: those are
// operations of their own.
class DrawableNodeVisibleOp
    : public NodeValueOp<DrawableNodeVisibleOp, DrawableNode, bool, &DrawableNode::isVisible,
                         &DrawableNode::setVisible_p, &UIUtil::boolToString, &UIUtil::stringToBool>
{
public:
    static constexpr int TypeId = 76;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeVisibleOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change visibility");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeVisibleOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeVisibleOp() override;
};

} // namespace Orbel::Document
