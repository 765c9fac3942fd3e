#include "model/ops/drawablenodeneighbourlistop.h"

#include "core/uiutil/listtext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeNeighbourListOp::DrawableNodeNeighbourListOp(DrawableNode* node, int layer, const QList<QUuid>& ids)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "set neighbours"))
    , m_layer(layer)
    , m_value(ids)
{
}

DrawableNodeNeighbourListOp::DrawableNodeNeighbourListOp()
{
    setText(defaultText());
}

DrawableNodeNeighbourListOp::~DrawableNodeNeighbourListOp() = default;

int DrawableNodeNeighbourListOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeNeighbourListOp::elementName() const
{
    return QStringLiteral("DrawableNodeNeighbourListOp");
}

QString DrawableNodeNeighbourListOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "set neighbours");
}

void DrawableNodeNeighbourListOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeNeighbourListOp(this);
}

int DrawableNodeNeighbourListOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeNeighbourListOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    bool complete = true;
    if (element.hasAttribute(QStringLiteral("val"))) {
        const QString text = element.attribute(QStringLiteral("val"));
        m_value = UIUtil::stringToUuidList(text);
    } else {
        complete = false;
    }
    if (element.hasAttribute(QStringLiteral("layer")))
        m_layer = element.attribute(QStringLiteral("layer")).toInt();
    else
        complete = false;
    return complete;
}

void DrawableNodeNeighbourListOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::uuidListToString(m_value));
    writer->writeAttribute(QStringLiteral("layer"), QString::number(m_layer));
}

void DrawableNodeNeighbourListOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const QList<QUuid> kept = drawable->neighbourIds(m_layer);
    drawable->setNeighbourIds_p(m_layer, m_value);
    m_value = kept;
}

void DrawableNodeNeighbourListOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
