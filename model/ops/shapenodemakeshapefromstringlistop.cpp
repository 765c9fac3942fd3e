/*
 * Hands a list of strings to a shape node to build its shape from and keeps the list the node gave
 * before, so one exchange does for redo and undo. In XML the list is a single attribute with
 * semicolons between the fields. A node that is not a shape node is left alone, and so is the held
 * list.
 */
#include "model/ops/shapenodemakeshapefromstringlistop.h"

#include "core/uiutil/listtext.h"
#include "core/util/textcsv.h"
#include "model/node/shapenode.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

ShapeNodeMakeShapeFromStringListOp::ShapeNodeMakeShapeFromStringListOp(Node* node, const QStringList& list)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "set shape"))
    , m_list(list)
{
}

ShapeNodeMakeShapeFromStringListOp::ShapeNodeMakeShapeFromStringListOp()
{
    setText(defaultText());
}

ShapeNodeMakeShapeFromStringListOp::~ShapeNodeMakeShapeFromStringListOp() = default;

int ShapeNodeMakeShapeFromStringListOp::typeId() const
{
    return TypeId;
}

QString ShapeNodeMakeShapeFromStringListOp::elementName() const
{
    return QStringLiteral("ShapeNodeMakeShapeFromStringListOp");
}

QString ShapeNodeMakeShapeFromStringListOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "set shape");
}

void ShapeNodeMakeShapeFromStringListOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleShapeNodeMakeShapeFromStringListOp(this);
}

int ShapeNodeMakeShapeFromStringListOp::kindFlags() const
{
    return PatchChange;
}

bool ShapeNodeMakeShapeFromStringListOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    // A node that is not an element counts as read and leaves the list as it was; only an element
    // has to carry the attribute.
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    m_list = UIUtil::stringToStringList(element.attribute(QStringLiteral("val")), QStringLiteral(";"));
    return true;
}

void ShapeNodeMakeShapeFromStringListOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    // The separator is the one readDom passes for splitting, so the two have to be changed
    // together, and histories already stored use it.
    writer->writeAttribute(QStringLiteral("val"), Util::joinCsvFields(m_list, QStringLiteral(";")));
}

void ShapeNodeMakeShapeFromStringListOp::undoOnNode(Node* node)
{
    redoOnNode(node);
}

void ShapeNodeMakeShapeFromStringListOp::redoOnNode(Node* node)
{
    auto* shapeNode = shapeNodeCast(node);
    if (!shapeNode)
        return;
    // Taken before the new shape is made, since from then on the node describes the new one.
    // Holding list B on a node showing A, the operation hands over B and holds A, ready for undo.
    const QStringList kept = shapeNode->shapeStringList();
    shapeNode->makeShapeFromStringList_p(m_list);
    m_list = kept;
}

} // namespace Orbel::Document
