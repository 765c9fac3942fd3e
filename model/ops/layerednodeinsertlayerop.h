#pragma once

#include "model/ops/typednodeop.h"

namespace Orbel::Document {

class LayeredNode;

// Inserts a layer into a layered node (redo) and removes it again (undo).
class LayeredNodeInsertLayerOp : public TypedNodeOp<LayeredNodeInsertLayerOp>
{
public:
    static constexpr int TypeId = 51;
    static constexpr int KindFlags = MajorChange;
    static constexpr char ElementName[] = "LayeredNodeInsertLayerOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "insert layer");
    static constexpr auto Handler = &DocumentOpActor::handleLayeredNodeInsertLayerOp;

    LayeredNodeInsertLayerOp(LayeredNode* node, int before, int templateLayer);
    // A blank operation, with its menu text.
    LayeredNodeInsertLayerOp();
    ~LayeredNodeInsertLayerOp() override;

    void writeAttributes(QXmlStreamWriter* writer) const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    int before() const { return m_before; }
    int templateLayer() const { return m_templateLayer; }

protected:
    bool readAttributes(const QDomElement& element) override;

private:
    int m_before = 0;
    int m_templateLayer = 0;
};

} // namespace Orbel::Document
