/*
 * Holds a document's variables by name and lets each one's declaration decide where a value may
 * go. The public add, set and remove methods push operations, while the methods ending in _p
 * change the map at once, emit the signals and, on an active node, notify a content change.
 * Reading a file skips the operations and calls setVariable_p() directly, after the text has been
 * turned into the declared type. A look-up tries the document's own map first and falls back to
 * the program's settings store, if one exists.
 */
#include "model/node/rootnode.h"

#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/variabledefcatalogue.h"
#include "model/modellog.h"
#include "model/node/nodeactor.h"
#include "model/ops/rootnodeaddvariableop.h"
#include "model/ops/rootnoderemovevariableop.h"
#include "model/ops/rootnodesetvariableop.h"
#include "model/ops/storedvaluetext.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QDomNode>
#include <QMetaType>

namespace Orbel::Document {

namespace {

using Store = UIUtil::SettingsVariableContainerSingleton;

// Callers take constData() within the same statement, because the pointer dies with the returned
// byte array.
QByteArray printable(const QString& name)
{
    return name.toLocal8Bit();
}

bool isDeclared(const Util::VariableDef& definition)
{
    return definition.hasName() && !definition.name().isEmpty();
}

void refuseVariable(const QString& name, const char* reason)
{
    // A file can hold a name of any length, so no more than its first 64 characters reach the log.
    qCWarning(lcModel, "RootNode::readDom(): the variable \"%s\" %s; it is not read", qUtf8Printable(name.left(64)),
              reason);
}

// One "Variable" element. Its value is read as the declared type only: a
// text through QVariant's conversion, a "ComplexVariant" stream through the
// checked reader, which caps the text and refuses every other type before
// decoding it.
void readVariable(RootNode* root, const QDomElement& element)
{
    const QString name = element.attribute(QStringLiteral("name"));
    if (name.isEmpty()) {
        refuseVariable(name, "has no name");
        return;
    }
    // The type to read comes from the declaration alone. The element's "type" attribute only picks
    // how the value is encoded, so a file cannot choose what type ends up in the map.
    const QMetaType expected = declaredValueType(RootNode::declaration(name));
    if (!expected.isValid()) {
        refuseVariable(name, "is not declared");
        return;
    }
    QVariant value;
    if (element.attribute(QStringLiteral("type")).compare(QLatin1String("ComplexVariant"), Qt::CaseInsensitive) == 0) {
        if (!storedValueFromText(UIUtil::cdataText(element), expected, &value) || !value.isValid()) {
            refuseVariable(name, "holds a damaged or too long value, or one of another type");
            return;
        }
    } else {
        const QString valueAttribute = QStringLiteral("value");
        // attribute() gives an empty string for a missing attribute too, so the two cases are told
        // apart here: value="" goes on to the conversion, while an element without the attribute
        // is refused.
        if (!element.hasAttribute(valueAttribute)) {
            refuseVariable(name, "has no value");
            return;
        }
        value = element.attribute(valueAttribute);
        // The conversion works in place and reports failure: for an int declaration "12" becomes
        // 12, while "abc" returns false and the variable is dropped without ending the read.
        if (!value.convert(expected)) {
            refuseVariable(name, "holds a text that is no value of its type");
            return;
        }
    }
    // Straight to the store: reading is no user's step. A global name is
    // refused there, so a file never changes the program's settings.
    root->setVariable_p(name, name, value, false);
}

} // namespace

RootNode::RootNode(const QUuid& id)
    : Node(id)
{
}

RootNode::~RootNode() = default;

Util::VariableDef RootNode::declaration(const QString& name)
{
    // Asking hasInstance() first lets names be resolved from the catalogue when the program has no
    // settings store.
    if (Store::hasInstance())
        return Store::Instance()->declaration(name);
    return Util::VariableDefCatalogue::variableDef(name);
}

int RootNode::type() const
{
    return RootNodeType;
}

void RootNode::readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                       bool skipMetaData, bool renewIds, QList<Node*>* readList)
{
    Node::readDom(element, idMap, asTemplate, allLayers, skipMetaData, renewIds, readList);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // The tag is compared in lower case, so "Variable" and "variable" both count. When a
        // document variable appears twice, the later element replaces the value of the earlier
        // one.
        if (child.tagName().toLower() == QLatin1String("variable"))
            readVariable(this, child);
    }
}

void RootNode::makePathsRelative(const QString&)
{
}

std::unique_ptr<Node> RootNode::clone() const
{
    auto copy = std::make_unique<RootNode>();
    copyNodeState(copy.get(), this);
    // The map keeps no separate notify name, so the variable's own name serves as both arguments.
    for (auto it = m_variables.constBegin(); it != m_variables.constEnd(); ++it)
        copy->setVariable(it.key(), it.key(), it.value());
    return copy;
}

void RootNode::appendCreationOps(QList<NodeOp*>& ops)
{
    Node::appendCreationOps(ops);
    // The variables follow the operations of the base class, one set operation for each, carrying
    // the value held at this moment.
    for (auto it = m_variables.constBegin(); it != m_variables.constEnd(); ++it)
        ops.append(new RootNodeSetVariableOp(this, it.key(), it.key(), it.value()));
}

void RootNode::acceptPre(NodeActor* actor)
{
    if (actor)
        actor->preRoot(this);
}

void RootNode::acceptPost(NodeActor* actor)
{
    if (actor)
        actor->postRoot(this);
}

QVariant RootNode::variable(const QString& name) const
{
    // A value held here hides one of the same name in the store. With neither a held value nor a
    // store the result is an invalid QVariant.
    const auto held = m_variables.constFind(name);
    if (held != m_variables.constEnd())
        return held.value();
    if (!Store::hasInstance())
        return QVariant();
    const Store* store = Store::Instance();
    return store->variable(name);
}

QVariant RootNode::variable(const QString& name)
{
    const auto held = m_variables.constFind(name);
    if (held != m_variables.constEnd())
        return held.value();
    return Store::hasInstance() ? Store::Instance()->variable(name) : QVariant();
}

bool RootNode::hasVariable(const QString& name) const
{
    // Looks at this node's map only, so it can be false for a name for which variable() still
    // returns a value from the store.
    return m_variables.contains(name);
}

bool RootNode::hasVariable(const QString& name)
{
    return m_variables.contains(name);
}

void RootNode::addVariable(const QString& name, const QString& notifyName, const QVariant& value)
{
    pushOp(new RootNodeAddVariableOp(this, name, notifyName, value), true);
}

void RootNode::setVariable(const QString& name, const QString& notifyName, const QVariant& value)
{
    pushOp(new RootNodeSetVariableOp(this, name, notifyName, value), true);
}

void RootNode::removeVariable(const QString& name, const QString& notifyName)
{
    // The held value is looked up before the operation is pushed; for a name that is not held it
    // is an invalid QVariant.
    pushOp(new RootNodeRemoveVariableOp(this, name, notifyName, m_variables.value(name)), true);
}

QStringList RootNode::variableNames() const
{
    return m_variables.keys();
}

void RootNode::emitVariableChanged(const QString& name, const QString& notifyName)
{
    // The group is found by the variable's name, while listeners are told the notify name, which
    // may differ.
    const int group = declaration(name).group();
    emit variableChanged(notifyName);
    emit variableChanged(group);
    emit variableChanged(group, notifyName);
}

void RootNode::setVariable_p(const QString& name, const QString& notifyName, const QVariant& value,
                             bool toProgramStore)
{
    const auto held = m_variables.find(name);
    if (held != m_variables.end()) {
        // Setting an equal value ends here, without signals or a content change.
        if (held.value() == value)
            return;
        held.value() = value;
        emitVariableChanged(name, notifyName);
        // The signals above go out in every state, but the content change is notified only for an
        // active node, so a node still being restored does not report one.
        if (state() == Active)
            notifyNodeChanged(ChangeContent);
        return;
    }
    // An empty declaration has document scope: test for none first, or
    // every unknown name would become a document variable.
    const Util::VariableDef definition = declaration(name);
    if (!isDeclared(definition)) {
        qCWarning(lcModel, "RootNode::setVariable_p() failed to find VariableDef for %s",
                  printable(name).constData());
        return;
    }
    // A global variable never goes on to addVariable_p(): it is either left alone, as when a file
    // is read, or handed to the settings store.
    if (definition.scope() == Util::VariableDef::GlobalScope) {
        if (!toProgramStore) {
            qCWarning(lcModel, "RootNode::setVariable_p() left the global variable %s alone",
                      printable(name).constData());
            return;
        }
        if (Store::hasInstance())
            Store::Instance()->setVariable(name, notifyName, value);
        else
            qCWarning(lcModel, "RootNode::setVariable_p() has no settings store for %s",
                      printable(name).constData());
        return;
    }
    addVariable_p(name, notifyName, value);
}

void RootNode::addVariable_p(const QString& name, const QString& notifyName, const QVariant& value)
{
    // Adding never overwrites: with "x" held as 1, adding "x" as 2 leaves 1 and emits nothing.
    if (m_variables.contains(name))
        return;
    if (name.isEmpty()) {
        qCWarning(lcModel, "RootNode::addVariable_p() refused a variable without a name");
        return;
    }
    const Util::VariableDef definition = declaration(name);
    if (!isDeclared(definition)) {
        qCWarning(lcModel, "RootNode::setVariable_p() failed to find VariableDef for %s",
                  printable(name).constData());
    } else if (definition.scope() == Util::VariableDef::GlobalScope) {
        // Program settings never travel with a document: a value a file
        // brought along could otherwise replace one of them.
        qCWarning(lcModel, "RootNode::addVariable_p() scope for variable %s is global",
                  printable(name).constData());
        return;
    } else if (definition.scope() == Util::VariableDef::DocumentScope && parentNode()) {
        // This case is only logged; the variable is still stored in this node, although it has a
        // parent.
        qCInfo(lcModel, "RootNode::addVariable_p() scope for variable %s is document", printable(name).constData());
    }
    // The insert comes before the signals, so a directly connected slot that reads the variable
    // already finds the new value.
    m_variables.insert(name, value);
    emit variableAdded(name);
    emitVariableChanged(name, notifyName);
    if (state() == Active)
        notifyNodeChanged(ChangeContent);
}

void RootNode::removeVariable_p(const QString& name, const QString& notifyName)
{
    // remove() returns how many entries went; 0 means the name was not held, and nothing is
    // announced.
    if (m_variables.remove(name) == 0)
        return;
    emit variableRemoved(notifyName);
    if (state() == Active)
        notifyNodeChanged(ChangeContent);
}

void deleteRootNode(Node* node)
{
    // A null node or one without a parent is left untouched, since the deletion is an operation of
    // the parent.
    Node* parent = node ? node->parentNode() : nullptr;
    if (!parent)
        return;
    // The handle is a named local so that it lives until the function returns and the delete
    // operation is pushed while it exists; an unnamed temporary would be gone before that.
    const OrbelUtil::OperationHandle operation = parent->startOperation(
        QCoreApplication::translate("Orbel::Document::RootNode", "delete root node"));
    parent->pushDeleteChildOp(node);
}

} // namespace Orbel::Document
