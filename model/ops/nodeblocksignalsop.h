#pragma once

#include "model/ops/nodeop.h"

namespace Orbel::Document {

// Blocks or unblocks a node's signals. Applying it swaps the stored
// blocking with the node's; unblocking re-announces the hint's groups.
class NodeBlockSignalsOp : public NodeOp
{
public:
    static constexpr int TypeId = 4;

    NodeBlockSignalsOp(Node* node, bool blocked, int hint);
    // A blank operation, with its menu text.
    NodeBlockSignalsOp();
    ~NodeBlockSignalsOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

private:
    bool m_blocked = false;
    int m_hint = 0;
};

} // namespace Orbel::Document
