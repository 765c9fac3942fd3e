/*
 * Implements an undo step that changes a shape node's shape by name. Construction or readDom fills
 * the one stored name, and redo and undo both run the same swap with the node, so the step holds
 * whichever name is not on the node at that moment. What writeAttributes saves therefore depends
 * on whether the step is currently applied.
 */
#include "model/ops/shapenodemakeshapefromtypenameop.h"

#include "model/node/shapenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

ShapeNodeMakeShapeFromTypeNameOp::ShapeNodeMakeShapeFromTypeNameOp(Node* node, const QString& name)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "set shape type name"))
    , m_name(name)
{
}

ShapeNodeMakeShapeFromTypeNameOp::ShapeNodeMakeShapeFromTypeNameOp()
{
    setText(defaultText());
}

ShapeNodeMakeShapeFromTypeNameOp::~ShapeNodeMakeShapeFromTypeNameOp() = default;

int ShapeNodeMakeShapeFromTypeNameOp::typeId() const
{
    return TypeId;
}

QString ShapeNodeMakeShapeFromTypeNameOp::elementName() const
{
    return QStringLiteral("ShapeNodeMakeShapeFromTypeNameOp");
}

QString ShapeNodeMakeShapeFromTypeNameOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "set shape type name");
}

void ShapeNodeMakeShapeFromTypeNameOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleShapeNodeMakeShapeFromTypeNameOp(this);
}

int ShapeNodeMakeShapeFromTypeNameOp::kindFlags() const
{
    return PatchChange;
}

bool ShapeNodeMakeShapeFromTypeNameOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    // A node that is not an element leaves the stored name unchanged and still counts as read; an
    // element without "val" fails.
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    m_name = element.attribute(QStringLiteral("val"));
    return true;
}

void ShapeNodeMakeShapeFromTypeNameOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), m_name);
}

void ShapeNodeMakeShapeFromTypeNameOp::undoOnNode(Node* node)
{
    // The swap is its own inverse, provided that undo and redo alternate.
    redoOnNode(node);
}

void ShapeNodeMakeShapeFromTypeNameOp::redoOnNode(Node* node)
{
    auto* shapeNode = shapeNodeCast(node);
    if (!shapeNode)
        return;
    // The current name must be read before the new shape is made, or undo would have nothing to
    // return to. With A on the node and B held, redo leaves B on the node and A held; undo
    // reverses that.
    const QString kept = shapeNode->shapeName();
    shapeNode->makeShapeFromTypeName_p(m_name);
    m_name = kept;
}

} // namespace Orbel::Document
