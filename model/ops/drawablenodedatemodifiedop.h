#pragma once

#include "model/ops/nodeop.h"

#include <QDateTime>

namespace Orbel::Document {

class DrawableNode;

// Changes a drawable node's modified date.
// Applying it, in redo and undo alike, swaps the held value with the node's.
class DrawableNodeDateModifiedOp : public NodeOp
{
public:
    static constexpr int TypeId = 79;

    DrawableNodeDateModifiedOp(DrawableNode* node, const QDateTime& date);
    // A blank operation, with its menu text.
    DrawableNodeDateModifiedOp();
    ~DrawableNodeDateModifiedOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    QDateTime value() const { return m_value; }

private:
    QDateTime m_value;
};

} // namespace Orbel::Document
