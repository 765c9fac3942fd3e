/*
 * Makes removing a signal connection between two nodes undoable, as the mirror image of
 * NodeConnectToOp: both hand the same four values to the NodeConnectionOp base and differ in which
 * of its two helpers serves redo.
 */
#include "model/ops/nodedisconnectfromop.h"

#include "model/ops/documentopactor.h"

#include <QCoreApplication>

namespace Orbel::Document {

NodeDisconnectFromOp::NodeDisconnectFromOp(Node* node, const QUuid& senderId, const QString& signal, const QUuid& receiverId,
                                           const QString& method)
    : NodeConnectionOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "connect node signals"), senderId, signal, receiverId, method)
{
}

NodeDisconnectFromOp::NodeDisconnectFromOp() = default;

NodeDisconnectFromOp::~NodeDisconnectFromOp() = default;

int NodeDisconnectFromOp::typeId() const
{
    return TypeId;
}

QString NodeDisconnectFromOp::elementName() const
{
    return QStringLiteral("NodeDisconnectFromOp");
}

QString NodeDisconnectFromOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "connect node signals");
}

void NodeDisconnectFromOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeDisconnectFromOp(this);
}

int NodeDisconnectFromOp::kindFlags() const
{
    // Same flag as NodeConnectToOp, so neither making nor removing a connection counts as a
    // version change.
    return NoVersionChange;
}

void NodeDisconnectFromOp::redoOnNode(Node* node)
{
    disconnectNodes(node);
}

void NodeDisconnectFromOp::undoOnNode(Node* node)
{
    // Connects again from the sender, signal, receiver and method kept in the base, so these must
    // still describe the connection that redo removed.
    connectNodes(node);
}

} // namespace Orbel::Document
