/*
 * Supplies an operation whose undo and redo do nothing to the node, while it still has a type id,
 * an element name and a text like its sibling operations.
 */
#include "model/ops/nodenopop.h"

#include "model/node/node.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>

namespace Orbel::Document {

NodeNopOp::NodeNopOp(Node* node)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "nop"))
{
}

NodeNopOp::NodeNopOp()
{
    setText(defaultText());
}

NodeNopOp::~NodeNopOp() = default;

int NodeNopOp::typeId() const
{
    return TypeId;
}

QString NodeNopOp::elementName() const
{
    return QStringLiteral("NodeNopOp");
}

QString NodeNopOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "nop");
}

void NodeNopOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeNopOp(this);
}

int NodeNopOp::kindFlags() const
{
    return NoVersionChange;
}

// NodeOp::doUndo() still looks the node up before calling this, so a vanished node is logged even
// here.
void NodeNopOp::undoOnNode(Node*)
{
}

void NodeNopOp::redoOnNode(Node*)
{
}

} // namespace Orbel::Document
