#pragma once

#include "model/ops/nodeop.h"

#include <QList>
#include <QUuid>

namespace Orbel::Document {

class DrawableNode;

// Changes a drawable node's neighbour ids of one layer.
// Applying it, in redo and undo alike, swaps the held value with the node's.
// The swap compares with the live neighbours but sets the pending ids: the
// live list follows when the pending ids are next resolved.
class DrawableNodeNeighbourListOp : public NodeOp
{
public:
    static constexpr int TypeId = 81;

    DrawableNodeNeighbourListOp(DrawableNode* node, int layer, const QList<QUuid>& ids);
    // A blank operation, with its menu text.
    DrawableNodeNeighbourListOp();
    ~DrawableNodeNeighbourListOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    int layer() const { return m_layer; }
    QList<QUuid> value() const { return m_value; }

private:
    int m_layer = 0;
    QList<QUuid> m_value;
};

} // namespace Orbel::Document
