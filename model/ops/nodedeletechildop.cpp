#include "model/ops/nodedeletechildop.h"

#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "core/util/uuidkey.h"
#include "model/document/documentobj.h"
#include "model/modellog.h"
#include "model/node/drawablenode.h"
#include "model/node/node.h"
#include "model/ops/documentopactor.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodecreatechildop.h"
#include "model/ops/opregistry.h"
#include "model/ops/readnestingguard.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QSet>
#include <QXmlStreamWriter>

namespace Orbel::Document {

NodeDeleteChildOp::NodeDeleteChildOp(Node* node, const QUuid& childId)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "delete node"))
    , m_childId(childId)
{
}

NodeDeleteChildOp::NodeDeleteChildOp() = default;

NodeDeleteChildOp::~NodeDeleteChildOp()
{
    clearOperations();
}

void NodeDeleteChildOp::clearOperations()
{
    qDeleteAll(m_operations);
    m_operations.clear();
}

int NodeDeleteChildOp::typeId() const
{
    return TypeId;
}

QString NodeDeleteChildOp::elementName() const
{
    return QStringLiteral("NodeDeleteChildOp");
}

QString NodeDeleteChildOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "delete node");
}

void NodeDeleteChildOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeDeleteChildOp(this);
}

int NodeDeleteChildOp::kindFlags() const
{
    return MajorChange;
}

bool NodeDeleteChildOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    // Without the child's id redo deletes nothing while undo recreates the
    // stored child again and again.
    const bool hasChildId = element.hasAttribute(QStringLiteral("childid"));
    if (hasChildId)
        m_childId = UIUtil::stringToUuid(element.attribute(QStringLiteral("childid")));
    const bool readable = hasChildId && !m_childId.isNull();
    clearOperations();
    const ReadNestingGuard nesting;
    if (nesting.tooDeep()) {
        qCWarning(lcModel, "NodeDeleteChildOp::readDom() skipped operations nested deeper than %d levels",
                  ReadNestingGuard::MaxDepth);
        return readable;
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        std::unique_ptr<DocumentOp> op = createOpByName(child.tagName().toLower());
        if (!op || !op->readDom(child))
            continue;
        if (auto* nodeOp = dynamic_cast<NodeOp*>(op.get())) {
            op.release();
            m_operations.append(nodeOp);
        }
    }
    return readable && rebuildsOnlyTheChild();
}

// The stored operations are what undo replays to bring the child back: they
// must create the child first and then only nodes inside what they made. A
// creation anywhere else would add a node on every undo that no redo
// deletes.
bool NodeDeleteChildOp::rebuildsOnlyTheChild() const
{
    Util::UuidSet made;
    for (const NodeOp* op : m_operations) {
        const auto* creation = dynamic_cast<const NodeCreateChildOp*>(op);
        if (!creation)
            continue;
        const bool inside = made.isEmpty() ? creation->childId() == m_childId : made.contains(op->nodeId());
        if (!inside || made.contains(creation->childId())) {
            qCWarning(lcModel, "NodeDeleteChildOp::readDom() found a creation outside the deleted child");
            return false;
        }
        made.insert(creation->childId());
    }
    return true;
}

void NodeDeleteChildOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("childid"), UIUtil::toString(m_childId));
}

void NodeDeleteChildOp::writeContent(QXmlStreamWriter* writer) const
{
    for (const NodeOp* op : m_operations)
        op->writeXml(writer);
}

void NodeDeleteChildOp::redoOnNode(Node* node)
{
    Node* child = findNode(m_childId);
    if (!child)
        return;
    clearOperations();
    child->appendCreationOps(m_operations);
    // A deletion of many ideas in one step fits the canvas once.
    if (const DocumentObj* owner = node->document()) {
        if (DocumentUndoStack* stack = owner->undoStack())
            stack->holdCanvasFitForStep();
    }
    node->deleteChild_p(child);
}

void NodeDeleteChildOp::undoOnNode(Node* node)
{
    // Parents come before their children in the list, so each creation
    // finds the node it creates under.
    const QList<NodeOp*> operations = m_operations;
    for (NodeOp* op : operations)
        op->redo();
    // A drawable parent (an idea's own parts) has few children and sets
    // itself up again with them.
    if (drawableNodeCast(node)) {
        node->initChildren();
        return;
    }
    // Only the child made here is new, and it is set up as reading a file
    // sets a node up: neighbours, shape, then the sizes kept from its final
    // values (the replay fits the shape to the title before the stored
    // transform is back). Its siblings were set up when they were made and
    // keep what they have: setting them all up again made undoing a large
    // deletion quadratic. Neighbour ids other operations left pending are
    // resolved by the undo stack once the whole step has run.
    Node* child = node->childById(m_childId);
    if (!child || child->parentNode() != node || child->state() == Node::Zombie)
        return;
    child->initChildren();
    child->afterLoad();
}

} // namespace Orbel::Document
