#include "model/ops/layerednodesetlayertypeop.h"

#include "core/global/enums.h"
#include "model/node/layerednode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

LayeredNodeSetLayerTypeOp::LayeredNodeSetLayerTypeOp(LayeredNode* node, int layer, int type)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "rename layer"))
    , m_layer(layer)
    , m_type(type)
{
}

LayeredNodeSetLayerTypeOp::LayeredNodeSetLayerTypeOp()
{
    setText(defaultText());
}

LayeredNodeSetLayerTypeOp::~LayeredNodeSetLayerTypeOp() = default;

int LayeredNodeSetLayerTypeOp::typeId() const
{
    return TypeId;
}

QString LayeredNodeSetLayerTypeOp::elementName() const
{
    return QStringLiteral("LayeredNodeSetLayerTypeOp");
}

QString LayeredNodeSetLayerTypeOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "rename layer");
}

void LayeredNodeSetLayerTypeOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleLayeredNodeSetLayerTypeOp(this);
}

int LayeredNodeSetLayerTypeOp::kindFlags() const
{
    return PatchChange;
}

bool LayeredNodeSetLayerTypeOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    bool complete = true;
    if (element.hasAttribute(QStringLiteral("layerno")))
        m_layer = element.attribute(QStringLiteral("layerno")).toInt();
    else
        complete = false;
    if (element.hasAttribute(QStringLiteral("type")))
        m_type = Global::Enums::stringToLayerType(element.attribute(QStringLiteral("type")));
    else
        complete = false;
    return complete;
}

void LayeredNodeSetLayerTypeOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("layerno"), QString::number(m_layer));
    writer->writeAttribute(QStringLiteral("type"), Global::Enums::layerTypeToString(m_type));
}

void LayeredNodeSetLayerTypeOp::undoOnNode(Node* node)
{
    LayeredNode* layered = layeredNodeCast(node);
    if (!layered)
        return;
    const int kept = layered->layerType(m_layer);
    layered->setLayerType_p(m_layer, m_type);
    m_type = kept;
}

void LayeredNodeSetLayerTypeOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
