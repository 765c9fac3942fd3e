#include "model/ops/layerednodeinsertlayerop.h"

#include "model/node/layerednode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

LayeredNodeInsertLayerOp::LayeredNodeInsertLayerOp(LayeredNode* node, int before, int templateLayer)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "insert layer"))
    , m_before(before)
    , m_templateLayer(templateLayer)
{
}

LayeredNodeInsertLayerOp::LayeredNodeInsertLayerOp()
{
    setText(defaultText());
}

LayeredNodeInsertLayerOp::~LayeredNodeInsertLayerOp() = default;

int LayeredNodeInsertLayerOp::typeId() const
{
    return TypeId;
}

QString LayeredNodeInsertLayerOp::elementName() const
{
    return QStringLiteral("LayeredNodeInsertLayerOp");
}

QString LayeredNodeInsertLayerOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "insert layer");
}

void LayeredNodeInsertLayerOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleLayeredNodeInsertLayerOp(this);
}

int LayeredNodeInsertLayerOp::kindFlags() const
{
    return MajorChange;
}

bool LayeredNodeInsertLayerOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    bool complete = true;
    if (element.hasAttribute(QStringLiteral("beforelayerno")))
        m_before = element.attribute(QStringLiteral("beforelayerno")).toInt();
    else
        complete = false;
    if (element.hasAttribute(QStringLiteral("templatelayerno")))
        m_templateLayer = element.attribute(QStringLiteral("templatelayerno")).toInt();
    else
        complete = false;
    return complete;
}

void LayeredNodeInsertLayerOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("beforelayerno"), QString::number(m_before));
    writer->writeAttribute(QStringLiteral("templatelayerno"), QString::number(m_templateLayer));
}

void LayeredNodeInsertLayerOp::undoOnNode(Node* node)
{
    if (LayeredNode* layered = layeredNodeCast(node))
        layered->deleteLayer_p(m_before == -1 ? layered->ownLayerCount() - 1 : m_before);
}

void LayeredNodeInsertLayerOp::redoOnNode(Node* node)
{
    if (LayeredNode* layered = layeredNodeCast(node))
        layered->insertLayer_p(m_before, m_templateLayer);
}

} // namespace Orbel::Document
