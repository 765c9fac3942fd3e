/*
 * Exchanges a node's state with the held one, so redo and undo run the same code and must
 * alternate to go back and forth. In XML the state travels as a word instead of its number, and
 * two functions translate between them; the stored text thus stays independent of the numeric
 * values of the states.
 */
#include "model/ops/nodestateop.h"

#include "model/node/node.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

NodeStateOp::NodeStateOp(Node* node, int state)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "change state"))
    , m_state(state)
{
}

NodeStateOp::NodeStateOp()
{
    // Inside a constructor the virtual call reaches this class's own defaultText, even for an
    // object of a derived class.
    setText(defaultText());
}

NodeStateOp::~NodeStateOp() = default;

int NodeStateOp::typeId() const
{
    return TypeId;
}

QString NodeStateOp::elementName() const
{
    return QStringLiteral("NodeStateOp");
}

QString NodeStateOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "change state");
}

void NodeStateOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeStateOp(this);
}

int NodeStateOp::kindFlags() const
{
    return MajorChange;
}

QString NodeStateOp::stateName(int state)
{
    switch (state) {
    case Node::Created:
        return QStringLiteral("created");
    case Node::Restoring:
        return QStringLiteral("restoring");
    case Node::Active:
        return QStringLiteral("active");
    case Node::Zombie:
        return QStringLiteral("zombie");
    default:
        return QStringLiteral("unknown");
    }
}

int NodeStateOp::stateFromName(const QString& name)
{
    if (name == QLatin1String("created"))
        return Node::Created;
    if (name == QLatin1String("restoring"))
        return Node::Restoring;
    if (name == QLatin1String("active"))
        return Node::Active;
    if (name == QLatin1String("zombie"))
        return Node::Zombie;
    return 5;
}

bool NodeStateOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("val")))
        return false;
    // A word that names no state does not fail the read: "Active", with its capital, becomes 5
    // since the comparison is case-sensitive, and writing that operation again gives "unknown".
    m_state = stateFromName(element.attribute(QStringLiteral("val")));
    return true;
}

void NodeStateOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), stateName(m_state));
}

void NodeStateOp::undoOnNode(Node* node)
{
    redoOnNode(node);
}

void NodeStateOp::redoOnNode(Node* node)
{
    // Read first, because after setState the previous state is gone: a held zombie and an active
    // node leave active in the operation.
    const int kept = node->state();
    node->setState(m_state);
    m_state = kept;
}

} // namespace Orbel::Document
