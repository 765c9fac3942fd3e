#include "model/ops/drawablenodeshowintextviewop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeShowInTextViewOp::DrawableNodeShowInTextViewOp(DrawableNode* node, int layer, bool show)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change visibility in text view"))
    , m_layer(layer)
    , m_value(show)
{
}

DrawableNodeShowInTextViewOp::DrawableNodeShowInTextViewOp()
{
    setText(defaultText());
}

DrawableNodeShowInTextViewOp::~DrawableNodeShowInTextViewOp() = default;

int DrawableNodeShowInTextViewOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeShowInTextViewOp::elementName() const
{
    return QStringLiteral("DrawableNodeShowInTextViewOp");
}

QString DrawableNodeShowInTextViewOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change visibility in text view");
}

void DrawableNodeShowInTextViewOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeShowInTextViewOp(this);
}

int DrawableNodeShowInTextViewOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeShowInTextViewOp::readDom(const QDomNode& node)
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

void DrawableNodeShowInTextViewOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::boolToString(m_value));
    writer->writeAttribute(QStringLiteral("layer"), QString::number(m_layer));
}

void DrawableNodeShowInTextViewOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const bool kept = drawable->showInTextView(m_layer);
    drawable->setShowInTextView_p(m_layer, m_value);
    m_value = kept;
}

void DrawableNodeShowInTextViewOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
