#include "model/ops/linknodepointsop.h"

#include <QUndoCommand>

namespace Orbel::Document {

LinkNodePointsOp::~LinkNodePointsOp() = default;

void LinkNodePointsOp::undoOnNode(Node* node)
{
    if (qobject_cast<LinkNode*>(node))
        m_appliedCount = m_value.count();
    NodeValueOp::undoOnNode(node);
}

bool LinkNodePointsOp::mergeWith(const QUndoCommand* other)
{
    // Both are applied: each holds the points from before its change. The
    // offered one is a move when it stored as many points as it replaced.
    const auto* next = dynamic_cast<const LinkNodePointsOp*>(other);
    return next && next->nodeId() == nodeId() && next->documentId() == documentId()
           && next->m_value.count() == m_value.count() && next->m_appliedCount == m_value.count();
}

} // namespace Orbel::Document
