#pragma once

#include "model/ops/nodeop.h"

namespace Orbel::Document {

class DrawableNode;

// Changes a drawable node's fill style number.
// Applying it, in redo and undo alike, swaps the held value with the node's.
class DrawableNodeFillStyleOp : public NodeOp
{
public:
    static constexpr int TypeId = 70;

    DrawableNodeFillStyleOp(DrawableNode* node, int style);
    // A blank operation, with its menu text.
    DrawableNodeFillStyleOp();
    ~DrawableNodeFillStyleOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    int value() const { return m_value; }

private:
    int m_value = 0;
};

} // namespace Orbel::Document
