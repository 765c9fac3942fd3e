#include "model/ops/drawablenodefillstyleop.h"

#include "core/global/enums.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeFillStyleOp::DrawableNodeFillStyleOp(DrawableNode* node, int style)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change fill style"))
    , m_value(style)
{
}

DrawableNodeFillStyleOp::DrawableNodeFillStyleOp()
{
    setText(defaultText());
}

DrawableNodeFillStyleOp::~DrawableNodeFillStyleOp() = default;

int DrawableNodeFillStyleOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeFillStyleOp::elementName() const
{
    return QStringLiteral("DrawableNodeFillStyleOp");
}

QString DrawableNodeFillStyleOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change fill style");
}

void DrawableNodeFillStyleOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeFillStyleOp(this);
}

int DrawableNodeFillStyleOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeFillStyleOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    const QString text = element.attribute(QStringLiteral("val"));
    m_value = Global::Enums::fillStyleFromString(text);
    return true;
}

void DrawableNodeFillStyleOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), Global::Enums::fillStyleToString(m_value));
}

void DrawableNodeFillStyleOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const int kept = drawable->fillStyle();
    drawable->setFillStyle_p(m_value);
    m_value = kept;
}

void DrawableNodeFillStyleOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
