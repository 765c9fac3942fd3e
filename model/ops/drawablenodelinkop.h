#pragma once

#include "model/ops/nodeop.h"

#include <QUuid>

namespace Orbel::Document {

class DrawableNode;

// Makes the node and another drawable node neighbours on a layer (redo) and
// separates them again (undo). The other node is looked up by id
// in the whole tree of the node at every application.
class DrawableNodeLinkOp : public NodeOp
{
public:
    static constexpr int TypeId = 84;

    DrawableNodeLinkOp(DrawableNode* node, const QUuid& linkedId, int layer);
    // A blank operation, with its menu text.
    DrawableNodeLinkOp();
    ~DrawableNodeLinkOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    QUuid linkedId() const { return m_linkedId; }
    int layer() const { return m_layer; }

private:
    QUuid m_linkedId;
    int m_layer = 0;
};

} // namespace Orbel::Document
