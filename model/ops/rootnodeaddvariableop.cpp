/*
 * Adds the variable on redo and records whether that really put a new one there, which undo
 * consults before removing it. The base class calls both steps only with a root node and a usable
 * operation, so neither checks for null.
 */
#include "model/ops/rootnodeaddvariableop.h"

#include "model/node/rootnode.h"

#include <QCoreApplication>

namespace Orbel::Document {

RootNodeAddVariableOp::RootNodeAddVariableOp(RootNode* node, const QString& name, const QString& notifyName, const QVariant& value)
    : RootNodeVariableOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "add variable"), name,
                         notifyName, value)
{
}

RootNodeAddVariableOp::RootNodeAddVariableOp()
{
    setText(defaultText());
}

RootNodeAddVariableOp::~RootNodeAddVariableOp() = default;

int RootNodeAddVariableOp::typeId() const
{
    return TypeId;
}

QString RootNodeAddVariableOp::elementName() const
{
    return QStringLiteral("RootNodeAddVariableOp");
}

QString RootNodeAddVariableOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "add variable");
}

void RootNodeAddVariableOp::accept(DocumentOpActor*)
{
    // The operation visitor has no handler for variable operations yet.
}

void RootNodeAddVariableOp::redoOnRoot(RootNode* root)
{
    const bool heldBefore = root->hasVariable(m_name);
    root->addVariable_p(m_name, m_notifyName, m_value);
    // Asked again after the call, so an add that left no variable behind does not count. With the
    // name held before, the flag is false.
    m_added = !heldBefore && root->hasVariable(m_name);
}

void RootNodeAddVariableOp::undoOnRoot(RootNode* root)
{
    // A variable that was there before the add is not the add's to remove.
    if (m_added)
        root->removeVariable_p(m_name, m_notifyName);
    // A second undo without a redo in between finds nothing to remove.
    m_added = false;
}

} // namespace Orbel::Document
