#pragma once

#include "core/util/imagealignment.h"
#include "model/node/canvasnode.h"
#include "model/ops/canvasnodevalueop.h"

namespace Orbel::Document {

// Changes how the background image of one canvas layer is placed; a key
// that is no alignment reads as -1.
class CanvasNodeImageAlignmentOp
    : public CanvasNodeValueOp<CanvasNodeImageAlignmentOp, int, &CanvasNode::imageAlignment,
                               &CanvasNode::setImageAlignment_p, &Util::imageAlignmentToString,
                               &Util::stringToImageAlignment>
{
public:
    static constexpr int TypeId = 146;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "CanvasNodeImageAlignmentOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change canvas background image alignment");
    static constexpr auto Handler = &DocumentOpActor::handleCanvasNodeImageAlignmentOp;

    using CanvasNodeValueOp::CanvasNodeValueOp;
    ~CanvasNodeImageAlignmentOp() override;
};

} // namespace Orbel::Document
