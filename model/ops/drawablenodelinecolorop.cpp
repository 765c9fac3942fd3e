#include "model/ops/drawablenodelinecolorop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeLineColorOp::DrawableNodeLineColorOp(DrawableNode* node, const QColor& color)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change line color"))
    , m_value(color)
{
}

DrawableNodeLineColorOp::DrawableNodeLineColorOp()
{
    setText(defaultText());
}

DrawableNodeLineColorOp::~DrawableNodeLineColorOp() = default;

int DrawableNodeLineColorOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeLineColorOp::elementName() const
{
    return QStringLiteral("DrawableNodeLineColorOp");
}

QString DrawableNodeLineColorOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change line color");
}

void DrawableNodeLineColorOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeLineColorOp(this);
}

int DrawableNodeLineColorOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeLineColorOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    const QString text = element.attribute(QStringLiteral("val"));
    m_value = UIUtil::stringToColor(text);
    return true;
}

void DrawableNodeLineColorOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::colorToString(m_value));
}

void DrawableNodeLineColorOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const QColor kept = drawable->lineColor();
    drawable->setLineColor_p(m_value);
    m_value = kept;
}

void DrawableNodeLineColorOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
