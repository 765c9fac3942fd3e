#include "model/ops/rootnodesetvariableop.h"

#include "model/node/rootnode.h"

#include <QCoreApplication>

#include <utility>

namespace Orbel::Document {

RootNodeSetVariableOp::RootNodeSetVariableOp(RootNode* node, const QString& name, const QString& notifyName, const QVariant& value)
    : RootNodeVariableOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change variable"), name,
                         notifyName, value)
{
}

RootNodeSetVariableOp::RootNodeSetVariableOp()
{
    setText(defaultText());
}

RootNodeSetVariableOp::~RootNodeSetVariableOp() = default;

int RootNodeSetVariableOp::typeId() const
{
    return TypeId;
}

QString RootNodeSetVariableOp::elementName() const
{
    return QStringLiteral("RootNodeSetVariableOp");
}

QString RootNodeSetVariableOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change variable");
}

void RootNodeSetVariableOp::accept(DocumentOpActor*)
{
    // The operation visitor has no handler for variable operations yet.
}

void RootNodeSetVariableOp::redoOnRoot(RootNode* root)
{
    // A global setting read from a file is not the document's to change,
    // nor is the program's value the file's to keep.
    if (isFromFile() && !root->hasVariable(m_name)
        && RootNode::declaration(m_name).scope() == Util::VariableDef::GlobalScope)
        return;
    QVariant current = root->variable(m_name);
    root->setVariable_p(m_name, m_notifyName, m_value, !isFromFile());
    m_value = std::move(current);
}

void RootNodeSetVariableOp::undoOnRoot(RootNode* root)
{
    redoOnRoot(root);
}

} // namespace Orbel::Document
