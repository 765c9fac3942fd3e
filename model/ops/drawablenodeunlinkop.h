#pragma once

#include "model/ops/drawablenodelinkingop.h"

namespace Orbel::Document {

// Separates the node from another drawable node on a layer (redo) and makes
// them neighbours again (undo), not necessarily at their old places.
class DrawableNodeUnlinkOp : public DrawableNodeLinkingOp<DrawableNodeUnlinkOp, false>
{
public:
    static constexpr int TypeId = 85;
    static constexpr int KindFlags = MajorChange;
    static constexpr char ElementName[] = "DrawableNodeUnlinkOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "unlink node");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeUnlinkOp;

    using DrawableNodeLinkingOp::DrawableNodeLinkingOp;
    ~DrawableNodeUnlinkOp() override;
};

} // namespace Orbel::Document
