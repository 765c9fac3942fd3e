#include "model/ops/drawablenodevisibleop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeVisibleOp::DrawableNodeVisibleOp(DrawableNode* node, int layer, bool visible)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change visibility"))
    , m_layer(layer)
    , m_value(visible)
{
}

DrawableNodeVisibleOp::DrawableNodeVisibleOp()
{
    setText(defaultText());
}

DrawableNodeVisibleOp::~DrawableNodeVisibleOp() = default;

int DrawableNodeVisibleOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeVisibleOp::elementName() const
{
    return QStringLiteral("DrawableNodeVisibleOp");
}

QString DrawableNodeVisibleOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change visibility");
}

void DrawableNodeVisibleOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeVisibleOp(this);
}

int DrawableNodeVisibleOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeVisibleOp::readDom(const QDomNode& node)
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

void DrawableNodeVisibleOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::boolToString(m_value));
    writer->writeAttribute(QStringLiteral("layer"), QString::number(m_layer));
}

void DrawableNodeVisibleOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const bool kept = drawable->isVisible(m_layer);
    drawable->setVisible_p(m_layer, m_value);
    m_value = kept;
}

void DrawableNodeVisibleOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
