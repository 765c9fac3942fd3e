#pragma once

#include "model/ops/nodeop.h"

namespace Orbel::Document {

class DrawableNode;

// Changes a drawable node's collapsed flag of one layer.
// Applying it, in redo and undo alike, swaps the held value with the node's.
class DrawableNodeCollapsedOp : public NodeOp
{
public:
    static constexpr int TypeId = 77;

    DrawableNodeCollapsedOp(DrawableNode* node, int layer, bool collapsed);
    // A blank operation, with its menu text.
    DrawableNodeCollapsedOp();
    ~DrawableNodeCollapsedOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    int layer() const { return m_layer; }
    bool value() const { return m_value; }

private:
    int m_layer = 0;
    bool m_value = false;
};

} // namespace Orbel::Document
