#pragma once

#include "model/ops/nodeop.h"

namespace Orbel::Document {

class LayeredNode;

// Changes a layer's type. Applying it, in redo and undo alike, swaps the
// held type with the layer's.
class LayeredNodeSetLayerTypeOp : public NodeOp
{
public:
    static constexpr int TypeId = 54;

    LayeredNodeSetLayerTypeOp(LayeredNode* node, int layer, int type);
    // A blank operation, with its menu text.
    LayeredNodeSetLayerTypeOp();
    ~LayeredNodeSetLayerTypeOp() override;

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
    int type() const { return m_type; }

private:
    int m_layer = 0;
    int m_type = 0;
};

} // namespace Orbel::Document
