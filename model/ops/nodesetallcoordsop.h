#pragma once

#include "model/ops/nodeop.h"

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QUuid>

namespace Orbel::Document {

// Sets the positions of all ideas of a layer and the canvas rect at once.
// Applying it swaps the stored positions and rect with the node's. Only
// stored histories carry it; the program never makes one.
class NodeSetAllCoordsOp : public NodeOp
{
public:
    static constexpr int TypeId = 8;

    NodeSetAllCoordsOp(Node* node, int layer, const QMap<QUuid, QPointF>& positions, const QRectF& rect);
    // A blank operation without text: layer -1, no positions, a null rect.
    NodeSetAllCoordsOp();
    ~NodeSetAllCoordsOp() override;

    // Also absorbs a later operation of its kind on the same node, keeping
    // its own values, so one undo goes back to before the first.
    bool mergeWith(const QUndoCommand* other) override;
    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    // The layer is not part of the XML.
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    int layer() const { return m_layer; }
    QMap<QUuid, QPointF> positions() const { return m_positions; }
    QRectF rect() const { return m_rect; }

private:
    int m_layer = -1;
    QMap<QUuid, QPointF> m_positions;
    QRectF m_rect;
};

} // namespace Orbel::Document
