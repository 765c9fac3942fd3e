#include "model/ops/drawablenodecollapsedop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeCollapsedOp::DrawableNodeCollapsedOp(DrawableNode* node, int layer, bool collapsed)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "collapse/expand"))
    , m_layer(layer)
    , m_value(collapsed)
{
}

DrawableNodeCollapsedOp::DrawableNodeCollapsedOp()
{
    setText(defaultText());
}

DrawableNodeCollapsedOp::~DrawableNodeCollapsedOp() = default;

int DrawableNodeCollapsedOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeCollapsedOp::elementName() const
{
    return QStringLiteral("DrawableNodeCollapsedOp");
}

QString DrawableNodeCollapsedOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "collapse/expand");
}

void DrawableNodeCollapsedOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeCollapsedOp(this);
}

int DrawableNodeCollapsedOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeCollapsedOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    bool complete = true;
    if (element.hasAttribute(QStringLiteral("val"))) {
        const QString text = element.attribute(QStringLiteral("val"));
        m_value = UIUtil::stringToBool(text);
    } else {
        complete = false;
    }
    if (element.hasAttribute(QStringLiteral("layer")))
        m_layer = element.attribute(QStringLiteral("layer")).toInt();
    else
        complete = false;
    return complete;
}

void DrawableNodeCollapsedOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::boolToString(m_value));
    writer->writeAttribute(QStringLiteral("layer"), QString::number(m_layer));
}

void DrawableNodeCollapsedOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const bool kept = drawable->isCollapsed(m_layer);
    drawable->setCollapsed_p(m_layer, m_value);
    m_value = kept;
}

void DrawableNodeCollapsedOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
