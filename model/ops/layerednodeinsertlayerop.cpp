/*
 * Inserts a layer into a layered node on redo and deletes it again on undo. Both steps work from
 * the stored index, where -1 stands for the end.
 */
#include "model/ops/layerednodeinsertlayerop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/layerednode.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

LayeredNodeInsertLayerOp::LayeredNodeInsertLayerOp(LayeredNode* node, int before, int templateLayer)
    : TypedNodeOp(node, menuText())
    , m_before(before)
    , m_templateLayer(templateLayer)
{
}

LayeredNodeInsertLayerOp::LayeredNodeInsertLayerOp()
{
    setText(menuText());
}

LayeredNodeInsertLayerOp::~LayeredNodeInsertLayerOp() = default;

bool LayeredNodeInsertLayerOp::readAttributes(const QDomElement& element)
{
    // Kept in a variable so that the template is read even when this attribute is missing; both
    // must be present for success.
    const bool hasBefore = readAttribute(element, QStringLiteral("beforelayerno"), &UIUtil::stringToInt, &m_before);
    return readAttribute(element, QStringLiteral("templatelayerno"), &UIUtil::stringToInt, &m_templateLayer)
        && hasBefore;
}

void LayeredNodeInsertLayerOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("beforelayerno"), QString::number(m_before));
    writer->writeAttribute(QStringLiteral("templatelayerno"), QString::number(m_templateLayer));
}

void LayeredNodeInsertLayerOp::undoOnNode(Node* node)
{
    // With -1 the new layer is the last one, found from the count at undo time: with 4 own layers,
    // index 3 is deleted. Layers added after it must therefore be undone first.
    if (LayeredNode* layered = layeredNodeCast(node))
        layered->deleteLayer_p(m_before == -1 ? layered->ownLayerCount() - 1 : m_before);
}

void LayeredNodeInsertLayerOp::redoOnNode(Node* node)
{
    if (LayeredNode* layered = layeredNodeCast(node))
        layered->insertLayer_p(m_before, m_templateLayer);
}

} // namespace Orbel::Document
