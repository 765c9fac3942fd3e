#include "model/ops/drawablenodetextcolorop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeTextColorOp::DrawableNodeTextColorOp(DrawableNode* node, const QColor& color)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change text color"))
    , m_value(color)
{
}

DrawableNodeTextColorOp::DrawableNodeTextColorOp()
{
    setText(defaultText());
}

DrawableNodeTextColorOp::~DrawableNodeTextColorOp() = default;

int DrawableNodeTextColorOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeTextColorOp::elementName() const
{
    return QStringLiteral("DrawableNodeTextColorOp");
}

QString DrawableNodeTextColorOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change text color");
}

void DrawableNodeTextColorOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeTextColorOp(this);
}

int DrawableNodeTextColorOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeTextColorOp::readDom(const QDomNode& node)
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

void DrawableNodeTextColorOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::colorToString(m_value));
}

void DrawableNodeTextColorOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const QColor kept = drawable->textColor();
    drawable->setTextColor_p(m_value);
    m_value = kept;
}

void DrawableNodeTextColorOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
