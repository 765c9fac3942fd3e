#pragma once

#include "model/ops/nodeop.h"

#include <QString>

namespace Orbel::Document {

class LayeredNode;

// Renames a layer. Applying it, in redo and undo alike, swaps the held name
// with the layer's; a layer that no longer exists keeps its place empty.
class LayeredNodeSetLayerNameOp : public NodeOp
{
public:
    static constexpr int TypeId = 53;

    LayeredNodeSetLayerNameOp(LayeredNode* node, int layer, const QString& name);
    // A blank operation, with its menu text.
    LayeredNodeSetLayerNameOp();
    ~LayeredNodeSetLayerNameOp() override;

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
    QString name() const { return m_name; }

private:
    int m_layer = 0;
    QString m_name;
};

} // namespace Orbel::Document
