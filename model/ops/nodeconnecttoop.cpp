#include "model/ops/nodeconnecttoop.h"

#include "core/uiutil/valuetext.h"
#include "model/modellog.h"
#include "model/node/node.h"
#include "model/ops/allowednodeconnections.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

NodeConnectToOp::NodeConnectToOp(Node* node, const QUuid& senderId, const QString& signal, const QUuid& receiverId,
                                 const QString& method)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "connect node signals"))
    , m_senderId(senderId)
    , m_signal(signal)
    , m_receiverId(receiverId)
    , m_method(method)
{
}

NodeConnectToOp::NodeConnectToOp() = default;

NodeConnectToOp::~NodeConnectToOp() = default;

int NodeConnectToOp::typeId() const
{
    return TypeId;
}

QString NodeConnectToOp::elementName() const
{
    return QStringLiteral("NodeConnectToOp");
}

QString NodeConnectToOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "connect node signals");
}

void NodeConnectToOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeConnectToOp(this);
}

int NodeConnectToOp::kindFlags() const
{
    return NoVersionChange;
}

bool NodeConnectToOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    if (!element.hasAttribute(QStringLiteral("source")))
        return false;
    m_senderId = UIUtil::stringToUuid(element.attribute(QStringLiteral("source")));
    if (!element.hasAttribute(QStringLiteral("signal")))
        return false;
    m_signal = element.attribute(QStringLiteral("signal"));
    if (!element.hasAttribute(QStringLiteral("target")))
        return false;
    m_receiverId = UIUtil::stringToUuid(element.attribute(QStringLiteral("target")));
    if (!element.hasAttribute(QStringLiteral("slot")))
        return false;
    m_method = element.attribute(QStringLiteral("slot"));
    return true;
}

void NodeConnectToOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("source"), UIUtil::uuidToString(m_senderId));
    writer->writeAttribute(QStringLiteral("signal"), m_signal);
    writer->writeAttribute(QStringLiteral("target"), UIUtil::uuidToString(m_receiverId));
    writer->writeAttribute(QStringLiteral("slot"), m_method);
}

void NodeConnectToOp::redoOnNode(Node* node)
{
    if (!isAllowedNodeConnection(m_signal, m_method)) {
        qCWarning(lcModel, "NodeConnectToOp: refused to connect %s to %s", qUtf8Printable(m_signal),
                  qUtf8Printable(m_method));
        return;
    }
    Node* sender = findNode(m_senderId);
    Node* receiver = findNode(m_receiverId);
    if (sender && receiver)
        node->connect_p(sender, m_signal.toLatin1().constData(), receiver, m_method.toLatin1().constData());
}

void NodeConnectToOp::undoOnNode(Node* node)
{
    if (!isAllowedNodeConnection(m_signal, m_method)) {
        qCWarning(lcModel, "NodeConnectToOp: refused to disconnect %s from %s", qUtf8Printable(m_signal),
                  qUtf8Printable(m_method));
        return;
    }
    Node* sender = findNode(m_senderId);
    Node* receiver = findNode(m_receiverId);
    if (sender && receiver)
        node->disconnect_p(sender, m_signal.toLatin1().constData(), receiver, m_method.toLatin1().constData());
}

} // namespace Orbel::Document
