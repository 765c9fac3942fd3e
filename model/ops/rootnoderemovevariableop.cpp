/*
 * Removes the variable on redo after saving its current value, which undo adds again. The value
 * given at construction or read from XML is replaced as soon as redo finds the variable.
 */
#include "model/ops/rootnoderemovevariableop.h"

#include "model/node/rootnode.h"

#include <QCoreApplication>

namespace Orbel::Document {

RootNodeRemoveVariableOp::RootNodeRemoveVariableOp(RootNode* node, const QString& name, const QString& notifyName, const QVariant& value)
    : RootNodeVariableOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "remove variable"), name,
                         notifyName, value)
{
}

RootNodeRemoveVariableOp::RootNodeRemoveVariableOp()
{
    setText(defaultText());
}

RootNodeRemoveVariableOp::~RootNodeRemoveVariableOp() = default;

int RootNodeRemoveVariableOp::typeId() const
{
    return TypeId;
}

QString RootNodeRemoveVariableOp::elementName() const
{
    return QStringLiteral("RootNodeRemoveVariableOp");
}

QString RootNodeRemoveVariableOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "remove variable");
}

void RootNodeRemoveVariableOp::accept(DocumentOpActor*)
{
    // The operation visitor has no handler for variable operations yet.
}

void RootNodeRemoveVariableOp::redoOnRoot(RootNode* root)
{
    // Flag and value must be taken before the removal, which takes the variable away. An operation
    // made with 5 on a root that now holds 7 keeps 7, and undo puts 7 back.
    m_removed = root->hasVariable(m_name);
    if (m_removed)
        m_value = root->variable(m_name);
    root->removeVariable_p(m_name, m_notifyName);
}

void RootNodeRemoveVariableOp::undoOnRoot(RootNode* root)
{
    // Undoing the removal of a variable that was not there adds nothing.
    if (m_removed)
        root->addVariable_p(m_name, m_notifyName, m_value);
    // Cleared so that only a new redo lets undo add the variable again.
    m_removed = false;
}

} // namespace Orbel::Document
