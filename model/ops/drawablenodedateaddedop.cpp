#include "model/ops/drawablenodedateaddedop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeDateAddedOp::DrawableNodeDateAddedOp(DrawableNode* node, const QDateTime& date)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change added date"))
    , m_value(date)
{
}

DrawableNodeDateAddedOp::DrawableNodeDateAddedOp()
{
    setText(defaultText());
}

DrawableNodeDateAddedOp::~DrawableNodeDateAddedOp() = default;

int DrawableNodeDateAddedOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeDateAddedOp::elementName() const
{
    return QStringLiteral("DrawableNodeDateAddedOp");
}

QString DrawableNodeDateAddedOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change added date");
}

void DrawableNodeDateAddedOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeDateAddedOp(this);
}

int DrawableNodeDateAddedOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeDateAddedOp::readDom(const QDomNode& node)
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

void DrawableNodeDateAddedOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::dateTimeToString(m_value));
}

void DrawableNodeDateAddedOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const QDateTime kept = drawable->dateAdded();
    drawable->setDateAdded_p(m_value);
    m_value = kept;
}

void DrawableNodeDateAddedOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
