/*
 * Ties a child to its layered node and hands a layer count to a node still being constructed.
 * Node::createChild_p opens a LayersAtBirth scope around the creator call, and setParentNode later
 * grows the per-layer lists to the parent's count.
 */
#include "model/node/layerednodechild.h"

#include "model/node/layerednode.h"

#include <utility>

namespace Orbel::Document {

namespace {

thread_local int layersAtBirth = 0;

} // namespace

LayeredNodeChild::LayersAtBirth::LayersAtBirth(int count)
    : m_previous(layersAtBirth)
{
    layersAtBirth = count;
}

LayeredNodeChild::LayersAtBirth::~LayersAtBirth()
{
    // Restores the outer scope's count even if this one was taken: with 5 nested in 3, 3 applies
    // again.
    layersAtBirth = m_previous;
}

int LayeredNodeChild::takeLayersAtBirth()
{
    // Zeroed on reading, so a second node made in the same scope gets 0.
    return std::exchange(layersAtBirth, 0);
}

LayeredNodeChild::LayeredNodeChild(const QUuid& id)
    : Node(id)
{
}

LayeredNodeChild::~LayeredNodeChild() = default;

LayeredNode* LayeredNodeChild::layeredNode() const
{
    return m_layeredNode.data();
}

int LayeredNodeChild::layerCount() const
{
    const LayeredNode* layered = m_layeredNode.data();
    return layered ? layered->layerCount() : 1;
}

void LayeredNodeChild::setParentNode(Node* parent)
{
    Node::setParentNode(parent);
    // A parent that is not layered leaves this null, and layerCount() then answers 1.
    m_layeredNode = layeredNodeCast(parent);
    if (LayeredNode* layered = m_layeredNode.data())
        ensureLayerCount(layered->layerCount());
}

LayeredNodeChild* layeredNodeChildCast(Node* node)
{
    return qobject_cast<LayeredNodeChild*>(node);
}

const LayeredNodeChild* layeredNodeChildCast(const Node* node)
{
    return qobject_cast<const LayeredNodeChild*>(node);
}

} // namespace Orbel::Document
