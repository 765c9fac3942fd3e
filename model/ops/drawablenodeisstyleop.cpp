#include "model/ops/drawablenodeisstyleop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeIsStyleOp::DrawableNodeIsStyleOp(DrawableNode* node, bool isStyle)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "set as style"))
    , m_value(isStyle)
{
}

DrawableNodeIsStyleOp::DrawableNodeIsStyleOp()
{
    setText(defaultText());
}

DrawableNodeIsStyleOp::~DrawableNodeIsStyleOp() = default;

int DrawableNodeIsStyleOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeIsStyleOp::elementName() const
{
    return QStringLiteral("DrawableNodeIsStyleOp");
}

QString DrawableNodeIsStyleOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "set as style");
}

void DrawableNodeIsStyleOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeIsStyleOp(this);
}

int DrawableNodeIsStyleOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeIsStyleOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    const QString text = element.attribute(QStringLiteral("val"));
    m_value = UIUtil::stringToBool(text);
    return true;
}

void DrawableNodeIsStyleOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::boolToString(m_value));
}

void DrawableNodeIsStyleOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const bool kept = drawable->isStyle();
    drawable->setIsStyle_p(m_value);
    m_value = kept;
}

void DrawableNodeIsStyleOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
