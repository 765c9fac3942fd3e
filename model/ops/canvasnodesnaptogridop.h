/*
 * Binds CanvasNodeValueOp to a layer's snap-to-grid switch. Merging applies to a bool as well:
 * turning it on and straight off again can become one operation that keeps the first "off", and
 * undoing that changes nothing visible.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/canvasnode.h"
#include "model/ops/canvasnodevalueop.h"

namespace Orbel::Document {

// Turns snapping to the grid of one canvas layer on or off.
class CanvasNodeSnapToGridOp
    : public CanvasNodeValueOp<CanvasNodeSnapToGridOp, bool, &CanvasNode::snapToGrid, &CanvasNode::setSnapToGrid_p,
                               &UIUtil::boolToString, &UIUtil::stringToBool>
{
public:
    // Registered together with ElementName by registerCanvasNodeOperations().
    static constexpr int TypeId = 152;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "CanvasNodeSnapToGridOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change snap to grid");
    static constexpr auto Handler = &DocumentOpActor::handleCanvasNodeSnapToGridOp;

    using CanvasNodeValueOp::CanvasNodeValueOp;
    ~CanvasNodeSnapToGridOp() override;
};

} // namespace Orbel::Document
