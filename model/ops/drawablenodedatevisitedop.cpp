#include "model/ops/drawablenodedatevisitedop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/drawablenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

DrawableNodeDateVisitedOp::DrawableNodeDateVisitedOp(DrawableNode* node, const QDateTime& date)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change visited date"))
    , m_value(date)
{
}

DrawableNodeDateVisitedOp::DrawableNodeDateVisitedOp()
{
    setText(defaultText());
}

DrawableNodeDateVisitedOp::~DrawableNodeDateVisitedOp() = default;

int DrawableNodeDateVisitedOp::typeId() const
{
    return TypeId;
}

QString DrawableNodeDateVisitedOp::elementName() const
{
    return QStringLiteral("DrawableNodeDateVisitedOp");
}

QString DrawableNodeDateVisitedOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change visited date");
}

void DrawableNodeDateVisitedOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleDrawableNodeDateVisitedOp(this);
}

int DrawableNodeDateVisitedOp::kindFlags() const
{
    return PatchChange;
}

bool DrawableNodeDateVisitedOp::readDom(const QDomNode& node)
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

void DrawableNodeDateVisitedOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::dateTimeToString(m_value));
}

void DrawableNodeDateVisitedOp::undoOnNode(Node* node)
{
    DrawableNode* drawable = drawableNodeCast(node);
    if (!drawable)
        return;
    const QDateTime kept = drawable->dateVisited();
    drawable->setDateVisited_p(m_value);
    m_value = kept;
}

void DrawableNodeDateVisitedOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
