#include "model/ops/drawablenodepenstyleop.h"

#include "core/global/enums.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodePenStyleOp::DrawableNodePenStyleOp(DrawableNode* node, Qt::PenStyle style)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change pen style"))
    , m_value(style)
{
}

DrawableNodePenStyleOp::DrawableNodePenStyleOp()
{
    setText(defaultText());
}

DrawableNodePenStyleOp::~DrawableNodePenStyleOp() = default;

int DrawableNodePenStyleOp::typeId() const
{
    return TypeId;
}

QString DrawableNodePenStyleOp::elementName() const
{
    return QStringLiteral("DrawableNodePenStyleOp");
}

QString DrawableNodePenStyleOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change pen style");
}

void DrawableNodePenStyleOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodePenStyleOp(this);
}

int DrawableNodePenStyleOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodePenStyleOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    const QString text = element.attribute(QStringLiteral("val"));
    m_value = static_cast<Qt::PenStyle>(Global::Enums::stringToPenStyle(text));
    return true;
}

void DrawableNodePenStyleOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), Global::Enums::penStyleToString(m_value));
}

void DrawableNodePenStyleOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const Qt::PenStyle kept = drawable->penStyle();
    drawable->setPenStyle_p(m_value);
    m_value = kept;
}

void DrawableNodePenStyleOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
