/*
 * Removes one layer of a layered node on redo and inserts one at the same index on undo. The index
 * never changes between the two, so they must alternate on a node whose layers are otherwise as
 * they were.
 */
#include "model/ops/layerednodedeletelayerop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/layerednode.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

LayeredNodeDeleteLayerOp::LayeredNodeDeleteLayerOp(LayeredNode* node, int layer)
    : TypedNodeOp(node, menuText())
    , m_layer(layer)
{
}

LayeredNodeDeleteLayerOp::LayeredNodeDeleteLayerOp()
{
    setText(menuText());
}

LayeredNodeDeleteLayerOp::~LayeredNodeDeleteLayerOp() = default;

bool LayeredNodeDeleteLayerOp::readAttributes(const QDomElement& element)
{
    // The index is required: the result of this read decides whether the whole read succeeds.
    return readAttribute(element, QStringLiteral("layerno"), &UIUtil::stringToInt, &m_layer);
}

void LayeredNodeDeleteLayerOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("layerno"), QString::number(m_layer));
}

void LayeredNodeDeleteLayerOp::undoOnNode(Node* node)
{
    // Passes -1 as the template, so the new layer copies no other.
    if (LayeredNode* layered = layeredNodeCast(node))
        layered->insertLayer_p(m_layer, -1);
}

void LayeredNodeDeleteLayerOp::redoOnNode(Node* node)
{
    if (LayeredNode* layered = layeredNodeCast(node))
        layered->deleteLayer_p(m_layer);
}

} // namespace Orbel::Document
