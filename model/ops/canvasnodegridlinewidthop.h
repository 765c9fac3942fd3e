/*
 * Binds CanvasNodeValueOp to a layer's grid line width, held as an int. It differs from the line
 * distance operation in its accessors and constants alone; the value type and the text conversions
 * are the same, so a mixed-up getter or setter would still compile.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/canvasnode.h"
#include "model/ops/canvasnodevalueop.h"

namespace Orbel::Document {

// Changes the width of the grid lines of one canvas layer.
class CanvasNodeGridLineWidthOp
    : public CanvasNodeValueOp<CanvasNodeGridLineWidthOp, int, &CanvasNode::gridLineWidth,
                               &CanvasNode::setGridLineWidth_p, &UIUtil::intToString, &UIUtil::stringToInt>
{
public:
    static constexpr int TypeId = 151;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "CanvasNodeGridLineWidthOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change grid line width");
    static constexpr auto Handler = &DocumentOpActor::handleCanvasNodeGridLineWidthOp;

    using CanvasNodeValueOp::CanvasNodeValueOp;
    ~CanvasNodeGridLineWidthOp() override;
};

} // namespace Orbel::Document
