#pragma once

#include "model/ops/nodeop.h"

namespace Orbel::Document {

class LayeredNode;

// Removes a layer from a layered node (redo) and inserts a blank one at its
// place again (undo); the operations pushed before it put the values back.
class LayeredNodeDeleteLayerOp : public NodeOp
{
public:
    static constexpr int TypeId = 52;

    LayeredNodeDeleteLayerOp(LayeredNode* node, int layer);
    // A blank operation, with its menu text.
    LayeredNodeDeleteLayerOp();
    ~LayeredNodeDeleteLayerOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    // Fails when an attribute is missing; those present are taken over.
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    int layer() const { return m_layer; }

private:
    int m_layer = 0;
};

} // namespace Orbel::Document
