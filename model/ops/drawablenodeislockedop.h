#pragma once

#include "model/ops/nodeop.h"

namespace Orbel::Document {

class DrawableNode;

// Changes a drawable node's lock flag.
// Applying it, in redo and undo alike, swaps the held value with the node's.
class DrawableNodeIsLockedOp : public NodeOp
{
public:
    static constexpr int TypeId = 74;

    DrawableNodeIsLockedOp(DrawableNode* node, bool locked);
    // A blank operation, with its menu text.
    DrawableNodeIsLockedOp();
    ~DrawableNodeIsLockedOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    bool value() const { return m_value; }

private:
    bool m_value = false;
};

} // namespace Orbel::Document
