#pragma once

#include "model/ops/nodeop.h"

namespace Orbel::Document {

class DrawableNode;

// Changes a drawable node's line width.
// Applying it, in redo and undo alike, swaps the held value with the node's.
// Read without the clamping of the node reader.
class DrawableNodeLineWidthOp : public NodeOp
{
public:
    static constexpr int TypeId = 69;

    DrawableNodeLineWidthOp(DrawableNode* node, int width);
    // A blank operation, with its menu text.
    DrawableNodeLineWidthOp();
    ~DrawableNodeLineWidthOp() override;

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
