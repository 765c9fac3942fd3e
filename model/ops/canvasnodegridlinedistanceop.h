/*
 * Binds CanvasNodeValueOp to a layer's grid line distance, held as an int. Changes that follow
 * each other on one layer can merge: going from 10 to 12 and then to 15 leaves one operation that
 * keeps 10, so a single undo returns to 10.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/canvasnode.h"
#include "model/ops/canvasnodevalueop.h"

namespace Orbel::Document {

// Changes the distance of the grid lines of one canvas layer.
class CanvasNodeGridLineDistanceOp
    : public CanvasNodeValueOp<CanvasNodeGridLineDistanceOp, int, &CanvasNode::gridLineDistance,
                               &CanvasNode::setGridLineDistance_p, &UIUtil::intToString, &UIUtil::stringToInt>
{
public:
    static constexpr int TypeId = 150;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "CanvasNodeGridLineDistanceOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change grid line distance");
    // The actor method that handles this operation type.
    static constexpr auto Handler = &DocumentOpActor::handleCanvasNodeGridLineDistanceOp;

    using CanvasNodeValueOp::CanvasNodeValueOp;
    ~CanvasNodeGridLineDistanceOp() override;
};

} // namespace Orbel::Document
