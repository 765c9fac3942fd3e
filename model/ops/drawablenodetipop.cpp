#include "model/ops/drawablenodetipop.h"

#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeTipOp::DrawableNodeTipOp(DrawableNode* node, const QString& tip)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change tip"))
    , m_value(tip)
{
}

DrawableNodeTipOp::DrawableNodeTipOp()
{
    setText(defaultText());
}

DrawableNodeTipOp::~DrawableNodeTipOp() = default;

int DrawableNodeTipOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeTipOp::elementName() const
{
    return QStringLiteral("DrawableNodeTipOp");
}

QString DrawableNodeTipOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change tip");
}

void DrawableNodeTipOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeTipOp(this);
}

int DrawableNodeTipOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeTipOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    const QString text = element.attribute(QStringLiteral("val"));
    m_value = text;
    return true;
}

void DrawableNodeTipOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), m_value);
}

void DrawableNodeTipOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const QString kept = drawable->tip();
    drawable->setTip_p(m_value);
    m_value = kept;
}

void DrawableNodeTipOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
