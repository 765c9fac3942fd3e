#pragma once

#include "core/global/enums.h"
#include "model/node/node.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QDomNode;
class QMimeData;
class QPixmap;

namespace Orbel::Document {

// The node that owns a document's layers: one name and one LayerType per
// layer, index 0 first. The document's layered node (titled "document",
// under the root) is also the parent of the canvas, the ideas and the links;
// every change of its layers is undoable and reaches every child's per-layer
// values. A layered node placed under another one follows that node's layers
// (its master).
class LayeredNode : public Node
{
    Q_OBJECT

public:
    // No document has more layers. Layer counts and indexes come from files
    // and stored histories, and every child keeps per-layer lists: a count
    // or index beyond this is refused instead of allocated.
    static constexpr int MaxLayerCount = 256;

    explicit LayeredNode(const QUuid& id = QUuid());
    ~LayeredNode() override;

    int type() const override;
    // Reads the layer list of the element ("layernames", "layertype") when
    // allLayers is set; the node must belong to a document with a document
    // node. A merge (skipMetaData) keeps the names and types of the layers
    // the document already has. Throws Util::Exception for more than
    // MaxLayerCount layers.
    void readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                 bool skipMetaData, bool renewIds, QList<Node*>* readList) override;
    // Node's, then a layered parent becomes the master.
    void setParentNode(Node* parent) override;
    // Copies the layer lists, not the master.
    std::unique_ptr<Node> clone() const override;
    void acceptPre(NodeActor* actor) override;
    void acceptPost(NodeActor* actor) override;

    // Appends "Unnamed Layer" Normal layers up to count (at most
    // MaxLayerCount), then passes count to the layered children.
    virtual void ensureLayerCount(int count);
    // The primitives of the layer operations; they act on this node's own
    // lists and every layered node child.
    virtual void deleteLayer_p(int index);
    virtual void insertLayer_p(int before, int templateLayer);
    // Pushes, executed, the layer's name and type and every child's values
    // for the layer, so that undoing its deletion brings them back.
    virtual void pushLayerStateOps(int index);

    // The layered node whose layers this one follows: itself unless it has
    // a living master.
    LayeredNode* masterLayeredNode() const;
    int layerCount() const;
    // Empty outside the layers.
    QString layerName(int index) const;
    // Normal outside the layers.
    int layerType(int index) const;
    QStringList layerNames() const;
    QList<int> layerTypes() const;
    // The size of this node's own lists.
    int ownLayerCount() const;
    // What the layer set operations apply: store into this node's own list
    // and announce, when the index is a layer; nothing otherwise.
    void setLayerName_p(int index, const QString& name);
    void setLayerType_p(int index, int type);

    // Whether the clipboard or drop data may be pasted onto the layer.
    bool canPasteOnLayer(int layer, const QMimeData* data) const;
    // Grows every child's per-layer values to the layer count.
    void syncLayerCount();

    // The idea kinds a layer of the type admits, in kind order.
    static QList<int> allowedIdeaTypes(int layerType);
    static bool isIdeaTypeAllowed(int layerType, int ideaType);
    // The kind of a new idea made on a layer of the type.
    static int defaultIdeaType(int layerType);
    // The icon of the type; a null pixmap for a value that is no type.
    static QPixmap layerTypePixmap(int layerType);

public slots:
    void deleteLayer(int index);
    void addLayer(int templateLayer, bool hideIdeas = true, bool duplicateLinks = false);
    void insertLayer(int beforeLayerNo, int templateLayerNo);
    void setLayerName(int index, const QString& name);
    void setLayerType(int index, Orbel::Global::Enums::LayerType type);

signals:
    void layerDeleted(int index);
    // The before-index of the insertion, -1 for an append.
    void layerInserted(int before);
    void noOfLayersChanged(int count);
    void layerNameChanged(int index, const QString& name);
    void layerTypeChanged(int index, Orbel::Global::Enums::LayerType type);

private:
    QPointer<LayeredNode> m_master;
    QStringList m_layerNames;
    QList<int> m_layerTypes;
};

// The node as a layered node when its type holds the layered bits, or none.
LayeredNode* layeredNodeCast(Node* node);
const LayeredNode* layeredNodeCast(const Node* node);
// Node::deleteChild's routine for layered nodes: one operation in which the
// parent pushes the deletion. Nothing without a living parent.
void deleteLayeredNode(Node* node);

} // namespace Orbel::Document
