#pragma once

#include "model/node/layerednode.h"
#include "model/node/node.h"

#include <QList>
#include <QPointer>

namespace Orbel::Document {

// The base of every node that lives in a layered node: the canvas, ideas and
// links. It knows the layered node it belongs to, and through it how many
// layers there are, and it declares the per-layer operations with which the
// layered node keeps each child's per-layer values in step with its layers.
class LayeredNodeChild : public Node
{
    Q_OBJECT

public:
    // A null id is replaced by a new one. No layered node at first.
    explicit LayeredNodeChild(const QUuid& id = QUuid());
    ~LayeredNodeChild() override;

    LayeredNode* layeredNode() const;
    // The layered node's layer count; 1 without a layered node.
    int layerCount() const;

    // Node's, then a layered parent becomes the layered node and the
    // per-layer values grow to its layer count.
    void setParentNode(Node* parent) override;

    // Announces what differs between the two layers.
    virtual void onCurrentLayerChanged(int fromLayer, int toLayer) = 0;
    // Grows every per-layer list to count entries; never shrinks.
    virtual void ensureLayerCount(int count) = 0;
    virtual int storedLayerCount() const = 0;
    // Inserts one entry per list at before (-1: at the end), copying what
    // the class copies from the template layer (-1: none).
    virtual void insertLayer(int before, int templateLayer) = 0;
    virtual void removeLayer(int layer) = 0;
    // Pushes, executed, operations that hold the layer's current values, so
    // that undoing a layer deletion puts them back.
    virtual void pushLayerStateOps(int layer) = 0;
    // Links answer true, ideas and the canvas false.
    virtual bool isLinkNode() const = 0;
    virtual QList<int> visibleLayers() const = 0;
    virtual void setVisibleOnLayer(int layer, bool visible) = 0;

    // While one lives, the next layered node child made on this thread makes
    // its per-layer lists for count layers at once: the layers of the node
    // it is about to join, which would otherwise grow every list again when
    // it joins. A count beyond what the shared lists hold is not taken.
    class LayersAtBirth
    {
    public:
        explicit LayersAtBirth(int count);
        ~LayersAtBirth();
        LayersAtBirth(const LayersAtBirth&) = delete;
        LayersAtBirth& operator=(const LayersAtBirth&) = delete;

    private:
        int m_previous;
    };

protected:
    // The innermost LayersAtBirth's count, once: 0 outside one or after the
    // first node made inside it took it.
    static int takeLayersAtBirth();

    // The per-layer lists of the subclasses, kept in one way: no list grows
    // beyond LayeredNode::MaxLayerCount whatever a file or history asks.

    // The entry of the layer, or outside when the list has none.
    template <typename T>
    static T valueAt(const QList<T>& list, int layer, const T& outside)
    {
        return layer >= 0 && layer < list.size() ? list.at(layer) : outside;
    }

    // Appends value until the list has count entries.
    template <typename T>
    static void growTo(QList<T>& list, int count, const T& value)
    {
        count = qMin(count, int(LayeredNode::MaxLayerCount));
        while (list.size() < count)
            list.append(value);
    }

    // Inserts before the entry (-1 or beyond the end: appends).
    template <typename T>
    static void insertAt(QList<T>& list, int before, const T& value)
    {
        list.insert(before < 0 ? list.size() : qMin<qsizetype>(before, list.size()), value);
    }

    template <typename T>
    static void removeAt(QList<T>& list, int layer)
    {
        if (layer >= 0 && layer < list.size())
            list.removeAt(layer);
    }

    // A whole list read from a file, cut to the layered node's layer count;
    // a node outside a layered node (scratch data) keeps at most the layer
    // cap. A file may hold any number of entries.
    template <typename T>
    QList<T> capped(QList<T> list) const
    {
        const LayeredNode* layered = m_layeredNode.data();
        const qsizetype limit = layered ? qMin(layered->layerCount(), int(LayeredNode::MaxLayerCount))
                                        : qsizetype(LayeredNode::MaxLayerCount);
        if (list.size() > limit)
            list.resize(limit);
        return list;
    }

private:
    QPointer<LayeredNode> m_layeredNode;
};

// The node as a layered node child, or none.
LayeredNodeChild* layeredNodeChildCast(Node* node);
const LayeredNodeChild* layeredNodeChildCast(const Node* node);

} // namespace Orbel::Document
