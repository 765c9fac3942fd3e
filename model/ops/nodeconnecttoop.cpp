/*
 * Makes connecting a signal of one node to a method of another undoable: sender, signal, receiver
 * and method go to the NodeConnectionOp base, whose connectNodes() serves redo and
 * disconnectNodes() serves undo.
 */
#include "model/ops/nodeconnecttoop.h"

#include "model/ops/documentopactor.h"

#include <QCoreApplication>

namespace Orbel::Document {

NodeConnectToOp::NodeConnectToOp(Node* node, const QUuid& senderId, const QString& signal, const QUuid& receiverId,
                                 const QString& method)
    : NodeConnectionOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "connect node signals"), senderId, signal, receiverId, method)
{
}

NodeConnectToOp::NodeConnectToOp() = default;

NodeConnectToOp::~NodeConnectToOp() = default;

int NodeConnectToOp::typeId() const
{
    return TypeId;
}

QString NodeConnectToOp::elementName() const
{
    return QStringLiteral("NodeConnectToOp");
}

QString NodeConnectToOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "connect node signals");
}

void NodeConnectToOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeConnectToOp(this);
}

int NodeConnectToOp::kindFlags() const
{
    // The version is left alone, whereas creating or deleting a child node counts as MajorChange.
    return NoVersionChange;
}

void NodeConnectToOp::redoOnNode(Node* node)
{
    connectNodes(node);
}

void NodeConnectToOp::undoOnNode(Node* node)
{
    // Mirrors redoOnNode() on the same node, with the endpoints the base was given.
    disconnectNodes(node);
}

} // namespace Orbel::Document
