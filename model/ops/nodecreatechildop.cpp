/*
 * Makes adding a child node undoable. The operation keeps the child's type and id, which redo
 * passes to the parent node and which are also written to and read from XML. The id ties the two
 * directions together: redo creates the child under it, and undo finds the child by it.
 */
#include "model/ops/nodecreatechildop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/node.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

NodeCreateChildOp::NodeCreateChildOp(Node* node, int childType, const QUuid& childId)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "add node"))
    , m_childType(childType)
    , m_childId(childId)
{
}

NodeCreateChildOp::NodeCreateChildOp() = default;

NodeCreateChildOp::~NodeCreateChildOp() = default;

int NodeCreateChildOp::typeId() const
{
    return TypeId;
}

QString NodeCreateChildOp::elementName() const
{
    return QStringLiteral("NodeCreateChildOp");
}

QString NodeCreateChildOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "add node");
}

void NodeCreateChildOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeCreateChildOp(this);
}

int NodeCreateChildOp::kindFlags() const
{
    return MajorChange;
}

bool NodeCreateChildOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    // A DOM node that is not an element passes as read, and type and id keep their earlier values.
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("childtype")))
        return false;
    // The type is stored before the id is checked, so a failed read can leave the operation half
    // filled.
    m_childType = UIUtil::stringToInt(element.attribute(QStringLiteral("childtype")));
    if (!element.hasAttribute(QStringLiteral("childid")))
        return false;
    m_childId = UIUtil::stringToUuid(element.attribute(QStringLiteral("childid")));
    // Without an id the child made on redo gets a fresh one, which undo
    // cannot find again.
    return !m_childId.isNull();
}

void NodeCreateChildOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("childtype"), UIUtil::intToString(m_childType));
    writer->writeAttribute(QStringLiteral("childid"), UIUtil::uuidToString(m_childId));
}

void NodeCreateChildOp::undoOnNode(Node* node)
{
    // A child that can't be found leaves the parent untouched.
    if (Node* child = findNode(m_childId))
        node->deleteChild_p(child);
}

void NodeCreateChildOp::redoOnNode(Node* node)
{
    // Reusing the stored id gives a child re-created after an undo its old identity, so other
    // operations that refer to it by id still reach it.
    node->createChild_p(m_childType, m_childId);
}

} // namespace Orbel::Document
