#pragma once

#include "model/ops/nodeop.h"

#include <QString>

namespace Orbel::Document {

class DrawableNode;

// Changes a drawable node's tip.
// Applying it, in redo and undo alike, swaps the held value with the node's.
class DrawableNodeTipOp : public NodeOp
{
public:
    static constexpr int TypeId = 75;

    DrawableNodeTipOp(DrawableNode* node, const QString& tip);
    // A blank operation, with its menu text.
    DrawableNodeTipOp();
    ~DrawableNodeTipOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    QString value() const { return m_value; }

private:
    QString m_value;
};

} // namespace Orbel::Document
