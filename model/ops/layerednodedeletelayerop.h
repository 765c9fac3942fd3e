#pragma once

#include "model/ops/typednodeop.h"

namespace Orbel::Document {

class LayeredNode;

// Removes a layer from a layered node (redo) and inserts a blank one at its
// place again (undo); the operations pushed before it put the values back.
class LayeredNodeDeleteLayerOp : public TypedNodeOp<LayeredNodeDeleteLayerOp>
{
public:
    static constexpr int TypeId = 52;
    static constexpr int KindFlags = MajorChange;
    static constexpr char ElementName[] = "LayeredNodeDeleteLayerOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "remove layer");
    static constexpr auto Handler = &DocumentOpActor::handleLayeredNodeDeleteLayerOp;

    LayeredNodeDeleteLayerOp(LayeredNode* node, int layer);
    // A blank operation, with its menu text.
    LayeredNodeDeleteLayerOp();
    ~LayeredNodeDeleteLayerOp() override;

    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    int layer() const { return m_layer; }

protected:
    bool readAttributes(const QDomElement& element) override;

private:
    int m_layer = 0;
};

} // namespace Orbel::Document
