#pragma once

#include "model/ops/nodeconnectionop.h"

namespace Orbel::Document {

// Removes a recorded signal connection between two nodes
// (Node::disconnect_p): redo disconnects, undo connects again.
class NodeDisconnectFromOp : public NodeConnectionOp
{
public:
    static constexpr int TypeId = 10;

    NodeDisconnectFromOp(Node* node, const QUuid& senderId, const QString& signal, const QUuid& receiverId,
                        const QString& method);
    // A blank operation without text.
    NodeDisconnectFromOp();
    ~NodeDisconnectFromOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;
};

} // namespace Orbel::Document
