#pragma once

#include "model/ops/nodeop.h"

#include <QUuid>

namespace Orbel::Document {

// Changes a node's id. Applying it swaps the stored id with the node's.
class NodeIdOp : public NodeOp
{
public:
    static constexpr int TypeId = 1;

    NodeIdOp(Node* node, const QUuid& id);
    // A blank operation, with its menu text.
    NodeIdOp();
    ~NodeIdOp() override;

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
    QUuid m_id;
};

} // namespace Orbel::Document
