#pragma once

#include "core/global/enums.h"
#include "model/node/canvasnode.h"
#include "model/ops/canvasnodevalueop.h"

namespace Orbel::Document {

// Changes when the grid of one canvas layer is shown; a key that is no
// visibility reads as 0.
class CanvasNodeGridVisibilityOp
    : public CanvasNodeValueOp<CanvasNodeGridVisibilityOp, int, &CanvasNode::gridVisibility,
                               &CanvasNode::setGridVisibility_p, &Global::Enums::gridVisibilityToString,
                               &Global::Enums::stringToGridVisibility>
{
public:
    static constexpr int TypeId = 148;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "CanvasNodeGridVisibilityOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "grid visibility");
    static constexpr auto Handler = &DocumentOpActor::handleCanvasNodeGridVisibilityOp;

    using CanvasNodeValueOp::CanvasNodeValueOp;
    ~CanvasNodeGridVisibilityOp() override;
};

} // namespace Orbel::Document
