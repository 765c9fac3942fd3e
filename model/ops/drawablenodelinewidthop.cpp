#include "model/ops/drawablenodelinewidthop.h"

#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeLineWidthOp::DrawableNodeLineWidthOp(DrawableNode* node, int width)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change line width"))
    , m_value(width)
{
}

DrawableNodeLineWidthOp::DrawableNodeLineWidthOp()
{
    setText(defaultText());
}

DrawableNodeLineWidthOp::~DrawableNodeLineWidthOp() = default;

int DrawableNodeLineWidthOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeLineWidthOp::elementName() const
{
    return QStringLiteral("DrawableNodeLineWidthOp");
}

QString DrawableNodeLineWidthOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change line width");
}

void DrawableNodeLineWidthOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeLineWidthOp(this);
}

int DrawableNodeLineWidthOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeLineWidthOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    const QString text = element.attribute(QStringLiteral("val"));
    m_value = text.toInt();
    return true;
}

void DrawableNodeLineWidthOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), QString::number(m_value));
}

void DrawableNodeLineWidthOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const int kept = drawable->lineWidth();
    drawable->setLineWidth_p(m_value);
    m_value = kept;
}

void DrawableNodeLineWidthOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
