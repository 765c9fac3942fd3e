/*
 * Makes taking a child out of its parent undoable without destroying it. Redo finds the child by
 * id, removes it and keeps a guarded pointer to it; undo uses that pointer to set the parent
 * again. The destructor disposes of a child that is in no parent's list by then.
 */
#include "model/ops/nodeorphanchildop.h"

#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "model/node/node.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

NodeOrphanChildOp::NodeOrphanChildOp(Node* node, const QUuid& childId)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "orphan node"))
    , m_childId(childId)
{
}

NodeOrphanChildOp::NodeOrphanChildOp() = default;

NodeOrphanChildOp::~NodeOrphanChildOp()
{
    // An orphan belongs to no child list, so nothing else would delete it.
    Node* orphan = m_orphan.data();
    // The guarded pointer is null if redo never removed a child or the child has been destroyed
    // since.
    if (!orphan)
        return;
    const Node* parent = orphan->parentNode();
    // The child list decides, not the parent pointer alone: a node that names a parent but is
    // missing from its list is deleted too. deleteLater() leaves the deletion to the event loop.
    if (!parent || !parent->childNodes().contains(orphan))
        orphan->deleteLater();
}

int NodeOrphanChildOp::typeId() const
{
    return TypeId;
}

QString NodeOrphanChildOp::elementName() const
{
    return QStringLiteral("NodeOrphanChildOp");
}

QString NodeOrphanChildOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "orphan node");
}

void NodeOrphanChildOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeOrphanChildOp(this);
}

int NodeOrphanChildOp::kindFlags() const
{
    return MajorChange;
}

bool NodeOrphanChildOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("childid")))
        return false;
    m_childId = UIUtil::stringToUuid(element.attribute(QStringLiteral("childid")));
    return true;
}

void NodeOrphanChildOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("childid"), UIUtil::toString(m_childId));
}

void NodeOrphanChildOp::undoOnNode(Node* node)
{
    // Out of the lists, the orphan is no longer found by id.
    Node* child = m_orphan ? m_orphan.data() : findNode(m_childId);
    // The id lookup covers an operation that has not run redo itself, for instance one read from
    // XML.
    if (child)
        child->setParentNode(node);
}

void NodeOrphanChildOp::redoOnNode(Node* node)
{
    Node* child = findNode(m_childId);
    // Returning here leaves m_orphan as it was.
    if (!child)
        return;
    node->removeChild_p(child);
    // Remembered because undo and the destructor can't rely on finding a removed child by id.
    m_orphan = child;
}

} // namespace Orbel::Document
