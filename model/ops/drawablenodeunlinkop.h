#pragma once

#include "model/ops/nodeop.h"

#include <QUuid>

namespace Orbel::Document {

class DrawableNode;

// Separates the node from another drawable node on a layer (redo) and makes
// them neighbours again (undo). The other node is looked up by id
// in the whole tree of the node at every application.
class DrawableNodeUnlinkOp : public NodeOp
{
public:
    static constexpr int TypeId = 85;

    DrawableNodeUnlinkOp(DrawableNode* node, const QUuid& linkedId, int layer);
    // A blank operation, with its menu text.
    DrawableNodeUnlinkOp();
    ~DrawableNodeUnlinkOp() override;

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
