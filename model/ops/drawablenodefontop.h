#pragma once

#include "model/ops/nodeop.h"

#include <QFont>

namespace Orbel::Document {

class DrawableNode;

// Changes a drawable node's font.
// Applying it, in redo and undo alike, swaps the held value with the node's.
// Every font command of the node ends in one of these.
class DrawableNodeFontOp : public NodeOp
{
public:
    static constexpr int TypeId = 71;

    DrawableNodeFontOp(DrawableNode* node, const QFont& font);
    // A blank operation, with its menu text.
    DrawableNodeFontOp();
    ~DrawableNodeFontOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    QFont value() const { return m_value; }

private:
    QFont m_value;
};

} // namespace Orbel::Document
