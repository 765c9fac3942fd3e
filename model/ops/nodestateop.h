#pragma once

#include "model/ops/nodeop.h"

namespace Orbel::Document {

// Changes a node's life-cycle state. Applying it swaps the stored state
// with the node's.
class NodeStateOp : public NodeOp
{
public:
    static constexpr int TypeId = 3;

    NodeStateOp(Node* node, int state);
    // A blank operation, with its menu text.
    NodeStateOp();
    ~NodeStateOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    // "created", "restoring", "active", "zombie"; "unknown" for other values.
    static QString stateName(int state);
    // 5, which is none of the states, for a text that names none.
    static int stateFromName(const QString& name);

private:
    int m_state = 0;
};

} // namespace Orbel::Document
