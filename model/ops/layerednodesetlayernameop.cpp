#include "model/ops/layerednodesetlayernameop.h"

#include "model/node/layerednode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

LayeredNodeSetLayerNameOp::LayeredNodeSetLayerNameOp(LayeredNode* node, int layer, const QString& name)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "rename layer"))
    , m_layer(layer)
    , m_name(name)
{
}

LayeredNodeSetLayerNameOp::LayeredNodeSetLayerNameOp()
{
    setText(defaultText());
}

LayeredNodeSetLayerNameOp::~LayeredNodeSetLayerNameOp() = default;

int LayeredNodeSetLayerNameOp::typeId() const
{
    return TypeId;
}

QString LayeredNodeSetLayerNameOp::elementName() const
{
    return QStringLiteral("LayeredNodeSetLayerNameOp");
}

QString LayeredNodeSetLayerNameOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "rename layer");
}

void LayeredNodeSetLayerNameOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleLayeredNodeSetLayerNameOp(this);
}

int LayeredNodeSetLayerNameOp::kindFlags() const
{
    return PatchChange;
}

bool LayeredNodeSetLayerNameOp::readDom(const QDomNode& node)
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
    if (element.hasAttribute(QStringLiteral("name")))
        m_name = element.attribute(QStringLiteral("name"));
    else
        complete = false;
    return complete;
}

void LayeredNodeSetLayerNameOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("layerno"), QString::number(m_layer));
    writer->writeAttribute(QStringLiteral("name"), m_name);
}

void LayeredNodeSetLayerNameOp::undoOnNode(Node* node)
{
    LayeredNode* layered = layeredNodeCast(node);
    if (!layered)
        return;
    const QString kept = layered->layerName(m_layer);
    layered->setLayerName_p(m_layer, m_name);
    m_name = kept;
}

void LayeredNodeSetLayerNameOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
