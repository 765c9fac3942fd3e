#include "model/ops/drawablenodedatemodifiedop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeDateModifiedOp::DrawableNodeDateModifiedOp(DrawableNode* node, const QDateTime& date)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change modified date"))
    , m_value(date)
{
}

DrawableNodeDateModifiedOp::DrawableNodeDateModifiedOp()
{
    setText(defaultText());
}

DrawableNodeDateModifiedOp::~DrawableNodeDateModifiedOp() = default;

int DrawableNodeDateModifiedOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeDateModifiedOp::elementName() const
{
    return QStringLiteral("DrawableNodeDateModifiedOp");
}

QString DrawableNodeDateModifiedOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change modified date");
}

void DrawableNodeDateModifiedOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeDateModifiedOp(this);
}

int DrawableNodeDateModifiedOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeDateModifiedOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    const QString text = element.attribute(QStringLiteral("val"));
    m_value = UIUtil::stringToDateTime(text);
    return true;
}

void DrawableNodeDateModifiedOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::dateTimeToString(m_value));
}

void DrawableNodeDateModifiedOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const QDateTime kept = drawable->dateModified();
    drawable->setDateModified_p(m_value);
    m_value = kept;
}

void DrawableNodeDateModifiedOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
