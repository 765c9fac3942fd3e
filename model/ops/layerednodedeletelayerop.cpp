#include "model/ops/layerednodedeletelayerop.h"

#include "model/node/layerednode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

LayeredNodeDeleteLayerOp::LayeredNodeDeleteLayerOp(LayeredNode* node, int layer)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "remove layer"))
    , m_layer(layer)
{
}

LayeredNodeDeleteLayerOp::LayeredNodeDeleteLayerOp()
{
    setText(defaultText());
}

LayeredNodeDeleteLayerOp::~LayeredNodeDeleteLayerOp() = default;

int LayeredNodeDeleteLayerOp::typeId() const
{
    return TypeId;
}

QString LayeredNodeDeleteLayerOp::elementName() const
{
    return QStringLiteral("LayeredNodeDeleteLayerOp");
}

QString LayeredNodeDeleteLayerOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "remove layer");
}

void LayeredNodeDeleteLayerOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleLayeredNodeDeleteLayerOp(this);
}

int LayeredNodeDeleteLayerOp::kindFlags() const
{
    return MajorChange;
}

bool LayeredNodeDeleteLayerOp::readDom(const QDomNode& node)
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
    return complete;
}

void LayeredNodeDeleteLayerOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("layerno"), QString::number(m_layer));
}

void LayeredNodeDeleteLayerOp::undoOnNode(Node* node)
{
    if (LayeredNode* layered = layeredNodeCast(node))
        layered->insertLayer_p(m_layer, -1);
}

void LayeredNodeDeleteLayerOp::redoOnNode(Node* node)
{
    if (LayeredNode* layered = layeredNodeCast(node))
        layered->deleteLayer_p(m_layer);
}

} // namespace Orbel::Document
