#pragma once

#include "model/ops/nodeop.h"

namespace Orbel::Document {

class DrawableNode;

// Changes a drawable node's pen style.
// Applying it, in redo and undo alike, swaps the held value with the node's.
class DrawableNodePenStyleOp : public NodeOp
{
public:
    static constexpr int TypeId = 82;

    DrawableNodePenStyleOp(DrawableNode* node, Qt::PenStyle style);
    // A blank operation, with its menu text.
    DrawableNodePenStyleOp();
    ~DrawableNodePenStyleOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    Qt::PenStyle value() const { return m_value; }

private:
    Qt::PenStyle m_value = Qt::NoPen;
};

} // namespace Orbel::Document
