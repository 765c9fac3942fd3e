#pragma once

#include "model/ops/nodeop.h"

#include <QColor>

namespace Orbel::Document {

class DrawableNode;

// Changes a drawable node's line colour.
// Applying it, in redo and undo alike, swaps the held value with the node's.
// The colour the swap puts on the node next.
class DrawableNodeLineColorOp : public NodeOp
{
public:
    static constexpr int TypeId = 66;

    DrawableNodeLineColorOp(DrawableNode* node, const QColor& color);
    // A blank operation, with its menu text.
    DrawableNodeLineColorOp();
    ~DrawableNodeLineColorOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    QColor value() const { return m_value; }

private:
    QColor m_value;
};

} // namespace Orbel::Document
