#include "model/ops/drawablenodefontop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeFontOp::DrawableNodeFontOp(DrawableNode* node, const QFont& font)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change font"))
    , m_value(font)
{
}

DrawableNodeFontOp::DrawableNodeFontOp()
{
    setText(defaultText());
}

DrawableNodeFontOp::~DrawableNodeFontOp() = default;

int DrawableNodeFontOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeFontOp::elementName() const
{
    return QStringLiteral("DrawableNodeFontOp");
}

QString DrawableNodeFontOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change font");
}

void DrawableNodeFontOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeFontOp(this);
}

int DrawableNodeFontOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeFontOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    const QString text = element.attribute(QStringLiteral("val"));
    m_value = UIUtil::stringToFont(text);
    return true;
}

void DrawableNodeFontOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::fontToString(m_value));
}

void DrawableNodeFontOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const QFont kept = drawable->font();
    drawable->setFont_p(m_value);
    m_value = kept;
}

void DrawableNodeFontOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
