#include "model/ops/ideanodewmatrixop.h"

namespace Orbel::Document {

IdeaNodeWMatrixOp::~IdeaNodeWMatrixOp() = default;

bool IdeaNodeWMatrixOp::mergeWith(const QUndoCommand* other)
{
    // No layer and no time limit: the transform belongs to the idea.
    const auto* next = dynamic_cast<const IdeaNodeWMatrixOp*>(other);
    return next && next->nodeId() == nodeId() && next->documentId() == documentId();
}

} // namespace Orbel::Document
