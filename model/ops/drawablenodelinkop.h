#pragma once

#include "model/ops/drawablenodelinkingop.h"

namespace Orbel::Document {

// Makes the node and another drawable node neighbours on a layer (redo) and
// separates them again (undo).
class DrawableNodeLinkOp : public DrawableNodeLinkingOp<DrawableNodeLinkOp, true>
{
public:
    static constexpr int TypeId = 84;
    static constexpr int KindFlags = MajorChange;
    static constexpr char ElementName[] = "DrawableNodeLinkOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "link node");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeLinkOp;

    using DrawableNodeLinkingOp::DrawableNodeLinkingOp;
    ~DrawableNodeLinkOp() override;
};

} // namespace Orbel::Document
