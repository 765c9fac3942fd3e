#pragma once

#include "model/ops/nodeop.h"

#include <QString>
#include <QUuid>

namespace Orbel::Document {

// Records a signal connection between two nodes (Node::connect_p): redo
// connects, undo disconnects. Only the pairs the program itself makes are
// carried out (see allowednodeconnections.h).
class NodeConnectToOp : public NodeOp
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
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    QUuid senderId() const { return m_senderId; }
    QUuid receiverId() const { return m_receiverId; }
    QString signalText() const { return m_signal; }
    QString methodText() const { return m_method; }

private:
    QUuid m_senderId;
    QString m_signal;
    QUuid m_receiverId;
    QString m_method;
};

} // namespace Orbel::Document
