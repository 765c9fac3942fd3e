#pragma once

#include "model/ops/nodeop.h"

namespace Orbel::Document {

class LayeredNode;

// Inserts a layer into a layered node (redo) and removes it again (undo).
class LayeredNodeInsertLayerOp : public NodeOp
{
public:
    static constexpr int TypeId = 51;

    LayeredNodeInsertLayerOp(LayeredNode* node, int before, int templateLayer);
    // A blank operation, with its menu text.
    LayeredNodeInsertLayerOp();
    ~LayeredNodeInsertLayerOp() override;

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

    int before() const { return m_before; }
    int templateLayer() const { return m_templateLayer; }

private:
    int m_before = 0;
    int m_templateLayer = 0;
};

} // namespace Orbel::Document
