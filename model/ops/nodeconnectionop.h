#pragma once

#include "model/ops/nodeop.h"

#include <QString>
#include <QUuid>

namespace Orbel::Document {

// What the two connection operations share: the sender, signal, receiver and
// slot they record, their XML ("source", "signal", "target", "slot") and the
// two directions of the change. Only the pairs the program itself makes are
// carried out (see allowednodeconnections.h).
class NodeConnectionOp : public NodeOp
{
public:
    ~NodeConnectionOp() override;

    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;

    QUuid senderId() const { return m_senderId; }
    QUuid receiverId() const { return m_receiverId; }
    QString signalText() const { return m_signal; }
    QString methodText() const { return m_method; }

protected:
    NodeConnectionOp(Node* node, const QString& text, const QUuid& senderId, const QString& signal,
                     const QUuid& receiverId, const QString& method);
    NodeConnectionOp();

    // Both ends must exist to connect.
    void connectNodes(Node* node);
    // Either end may be gone; what is left of the connection is removed.
    void disconnectNodes(Node* node);

private:
    bool isAllowed(bool connecting) const;

    QUuid m_senderId;
    QString m_signal;
    QUuid m_receiverId;
    QString m_method;
};

} // namespace Orbel::Document
