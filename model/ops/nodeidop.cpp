/*
 * Makes changing a node's id undoable by swapping. One stored id serves both directions: applying
 * the operation gives it to the node and keeps the node's former id for the next call. Since
 * NodeOp finds its node by id, the operation must also update its own target id after each swap.
 */
#include "model/ops/nodeidop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/node.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

NodeIdOp::NodeIdOp(Node* node, const QUuid& id)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change id"))
    , m_id(id)
{
}

NodeIdOp::NodeIdOp()
{
    // Inside a constructor the virtual call resolves to this class's own defaultText().
    setText(defaultText());
}

NodeIdOp::~NodeIdOp() = default;

int NodeIdOp::typeId() const
{
    return TypeId;
}

QString NodeIdOp::elementName() const
{
    return QStringLiteral("NodeIdOp");
}

QString NodeIdOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change id");
}

void NodeIdOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeIdOp(this);
}

int NodeIdOp::kindFlags() const
{
    return MajorChange;
}

bool NodeIdOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    m_id = UIUtil::stringToUuid(element.attribute(QStringLiteral("val")));
    return true;
}

void NodeIdOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::uuidToString(m_id));
}

void NodeIdOp::undoOnNode(Node* node)
{
    // Undo is the same swap, so redo and undo must alternate.
    redoOnNode(node);
}

void NodeIdOp::redoOnNode(Node* node)
{
    // With node id A and stored id B, redo leaves the node with B and stores A; undo then restores
    // A and stores B. The old id has to be taken before setId_p() replaces it.
    const QUuid kept = node->id();
    node->setId_p(m_id);
    m_id = kept;
    // The operation follows its node to the new id. The document re-targets
    // the operations on its stack as well, but a pushed operation is applied
    // before it joins the stack.
    setNodeId(node->id());
}

} // namespace Orbel::Document
