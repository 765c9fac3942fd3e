#pragma once

#include "model/ops/nodeconnectionop.h"

namespace Orbel::Document {

// Records a signal connection between two nodes (Node::connect_p): redo
// connects, undo disconnects.
class NodeConnectToOp : public NodeConnectionOp
{
public:
    static constexpr int TypeId = 9;

    NodeConnectToOp(Node* node, const QUuid& senderId, const QString& signal, const QUuid& receiverId,
                   const QString& method);
    // A blank operation without text.
    NodeConnectToOp();
    ~NodeConnectToOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;
};

} // namespace Orbel::Document
