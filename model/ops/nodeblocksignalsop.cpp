/*
 * Records a change of a node's signal blocking as an operation that can be undone and written as
 * XML. Redo and undo run the same exchange: the node takes the held state and the operation keeps
 * the one it replaced. The hint goes along unchanged in both directions.
 */
#include "model/ops/nodeblocksignalsop.h"

#include "core/uiutil/valuetext.h"
#include "model/node/node.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

NodeBlockSignalsOp::NodeBlockSignalsOp(Node* node, bool blocked, int hint)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "block signals"))
    , m_blocked(blocked)
    , m_hint(hint)
{
}

NodeBlockSignalsOp::NodeBlockSignalsOp()
{
    setText(defaultText());
}

NodeBlockSignalsOp::~NodeBlockSignalsOp() = default;

int NodeBlockSignalsOp::typeId() const
{
    return TypeId;
}

QString NodeBlockSignalsOp::elementName() const
{
    return QStringLiteral("NodeBlockSignalsOp");
}

QString NodeBlockSignalsOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "block signals");
}

void NodeBlockSignalsOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeBlockSignalsOp(this);
}

int NodeBlockSignalsOp::kindFlags() const
{
    return NoVersionChange;
}

bool NodeBlockSignalsOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    // Either attribute missing makes the read fail; when only val2 is missing, m_blocked has
    // already been overwritten.
    if (!element.hasAttribute(QStringLiteral("val1")))
        return false;
    m_blocked = UIUtil::stringToBool(element.attribute(QStringLiteral("val1")));
    if (!element.hasAttribute(QStringLiteral("val2")))
        return false;
    m_hint = UIUtil::stringToInt(element.attribute(QStringLiteral("val2")));
    return true;
}

void NodeBlockSignalsOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    // The state held at this moment is written, so after a redo val1 carries the node's earlier
    // blocking.
    writer->writeAttribute(QStringLiteral("val1"), UIUtil::boolToString(m_blocked));
    writer->writeAttribute(QStringLiteral("val2"), UIUtil::intToString(m_hint));
}

void NodeBlockSignalsOp::undoOnNode(Node* node)
{
    redoOnNode(node);
}

void NodeBlockSignalsOp::redoOnNode(Node* node)
{
    // Read before the setter runs, or the old state would be lost. Blocking an unblocked node
    // leaves false held; the undo then unblocks it and holds true again.
    const bool kept = node->signalsBlocked();
    node->setBlockSignals_p(m_blocked, m_hint);
    m_blocked = kept;
}

} // namespace Orbel::Document
