#pragma once

#include "model/node/canvasnode.h"
#include "model/ops/nodevalueop.h"

#include <QUndoCommand>

namespace Orbel::Document {

// The body of the canvas's value operations: a per-layer NodeValueOp that
// also absorbs a directly following change of the same value on the same
// layer of the same canvas, so that dragging a slider is one undo step. The
// absorbed change is already applied and this operation keeps the value from
// before the first change, which is what undo puts back.
template <typename Derived, typename Value, auto Getter, auto Setter, auto ToText, auto FromText>
class CanvasNodeValueOp : public NodeValueOp<Derived, CanvasNode, Value, Getter, Setter, ToText, FromText>
{
    using Base = NodeValueOp<Derived, CanvasNode, Value, Getter, Setter, ToText, FromText>;

public:
    using Base::Base;

    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = dynamic_cast<const Derived*>(other);
        return next && next->nodeId() == this->nodeId() && next->documentId() == this->documentId()
               && next->layer() == this->layer();
    }
};

} // namespace Orbel::Document
