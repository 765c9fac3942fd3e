#pragma once

#include "model/ops/nodeop.h"

#include <QColor>

namespace Orbel::Document {

class DrawableNode;

// Changes a drawable node's fill colour.
// Applying it, in redo and undo alike, swaps the held value with the node's.
class DrawableNodeFillColorOp : public NodeOp
{
public:
    static constexpr int TypeId = 67;

    DrawableNodeFillColorOp(DrawableNode* node, const QColor& color);
    // A blank operation, with its menu text.
    DrawableNodeFillColorOp();
    ~DrawableNodeFillColorOp() override;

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
