#pragma once

#include "core/util/variablecontainer.h"
#include "core/util/variabledef.h"
#include "model/node/node.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

class QDomNode;

// Lets the root be asked for its variable store by interface name.
Q_DECLARE_INTERFACE(Orbel::Util::VariableContainer, "Util::VariableContainer")

namespace Orbel::Document {

// The top node of every document tree, owned by the document object, and
// the store of the document's variables. A variable whose declaration has
// document or local scope lives here; a global one belongs to the program
// settings store and is never held by a root. Every change of a variable is
// an operation: add, set and remove push one, and the _p primitives the
// operations run emit the change signals.
class RootNode : public Node, public Util::VariableContainer
{
    Q_OBJECT
    Q_INTERFACES(Orbel::Util::VariableContainer)

public:
    explicit RootNode(const QUuid& id = QUuid());
    ~RootNode() override;

    // The declaration of a setting, from the program settings store (or the
    // catalogue without one); an empty declaration when there is none.
    static Util::VariableDef declaration(const QString& name);

    int type() const override;
    // Node's part, then the stored "Variable" elements. A variable is read
    // only as the type its declaration promises; an undeclared or global
    // name, or a value that does not read, is logged and left out.
    void readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                 bool skipMetaData, bool renewIds, QList<Node*>* readList) override;
    // The root neither acts on the folder nor passes it on.
    void makePathsRelative(const QString& folder) override;
    // The variables go through setVariable, so only declared ones follow.
    std::unique_ptr<Node> clone() const override;
    // Node's operations, then a set operation for every variable.
    void appendCreationOps(QList<NodeOp*>& ops) override;
    void acceptPre(NodeActor* actor) override;
    void acceptPost(NodeActor* actor) override;

    using Util::VariableContainer::addVariable;
    using Util::VariableContainer::hasVariable;
    using Util::VariableContainer::removeVariable;
    using Util::VariableContainer::setVariable;
    using Util::VariableContainer::variable;

    // A name the root does not hold reads the program settings' value.
    QVariant variable(const QString& name) const override;
    QVariant variable(const QString& name) override;
    // Only what the root holds.
    bool hasVariable(const QString& name) const override;
    bool hasVariable(const QString& name) override;
    // Each pushes and runs its operation.
    void addVariable(const QString& name, const QString& notifyName, const QVariant& value) override;
    void setVariable(const QString& name, const QString& notifyName, const QVariant& value) override;
    void removeVariable(const QString& name, const QString& notifyName) override;
    // In name order.
    QStringList variableNames() const override;

    // The primitives of the operations. A name the root does not hold is
    // looked up: a global one goes to the program settings store when
    // toProgramStore is set (never for values read from a file), a document
    // or local one is added, one without a declaration is refused.
    void setVariable_p(const QString& name, const QString& notifyName, const QVariant& value,
                       bool toProgramStore = true);
    // A held name keeps its value; a global one is not stored.
    void addVariable_p(const QString& name, const QString& notifyName, const QVariant& value);
    void removeVariable_p(const QString& name, const QString& notifyName);

signals:
    // notifyName, then the declaration's group, then both.
    void variableChanged(const QString& notifyName);
    void variableChanged(int group);
    void variableChanged(int group, const QString& notifyName);
    void variableRemoved(const QString& notifyName);
    void variableAdded(const QString& name);

private:
    void emitVariableChanged(const QString& name, const QString& notifyName);

    QMap<QString, QVariant> m_variables;
};

// Node::deleteChild's routine for root nodes: one operation in which the
// parent pushes the deletion. Nothing without a parent.
void deleteRootNode(Node* node);

} // namespace Orbel::Document
