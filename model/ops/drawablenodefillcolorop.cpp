#include "model/ops/drawablenodefillcolorop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeFillColorOp::DrawableNodeFillColorOp(DrawableNode* node, const QColor& color)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change fill color"))
    , m_value(color)
{
}

DrawableNodeFillColorOp::DrawableNodeFillColorOp()
{
    setText(defaultText());
}

DrawableNodeFillColorOp::~DrawableNodeFillColorOp() = default;

int DrawableNodeFillColorOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeFillColorOp::elementName() const
{
    return QStringLiteral("DrawableNodeFillColorOp");
}

QString DrawableNodeFillColorOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change fill color");
}

void DrawableNodeFillColorOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeFillColorOp(this);
}

int DrawableNodeFillColorOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeFillColorOp::readDom(const QDomNode& node)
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

void DrawableNodeFillColorOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::colorToString(m_value));
}

void DrawableNodeFillColorOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const QColor kept = drawable->fillColor();
    drawable->setFillColor_p(m_value);
    m_value = kept;
}

void DrawableNodeFillColorOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
