/*
 * Carries the sender, signal, receiver and slot of a connection between nodes, reads and writes
 * them as XML attributes, and makes or breaks the connection on request. The ends are kept as ids
 * and looked up with findNode at each application, so no pointer to them is held in between. Both
 * directions pass isAllowed first; a refused pair changes nothing and leaves a warning in the log.
 */
#include "model/ops/nodeconnectionop.h"

#include "core/uiutil/valuetext.h"
#include "model/modellog.h"
#include "model/node/node.h"
#include "model/ops/allowednodeconnections.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

NodeConnectionOp::NodeConnectionOp(Node* node, const QString& text, const QUuid& senderId, const QString& signal,
                                   const QUuid& receiverId, const QString& method)
    : NodeOp(node, text)
    , m_senderId(senderId)
    , m_signal(signal)
    , m_receiverId(receiverId)
    , m_method(method)
{
}

// Both ids start null and both texts empty until readDom fills them.
NodeConnectionOp::NodeConnectionOp() = default;

NodeConnectionOp::~NodeConnectionOp() = default;

bool NodeConnectionOp::readDom(const QDomNode& node)
{
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return true;
    // Attributes are taken one at a time, so a missing slot returns false with the other three
    // fields already replaced.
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

void NodeConnectionOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("source"), UIUtil::uuidToString(m_senderId));
    writer->writeAttribute(QStringLiteral("signal"), m_signal);
    writer->writeAttribute(QStringLiteral("target"), UIUtil::uuidToString(m_receiverId));
    writer->writeAttribute(QStringLiteral("slot"), m_method);
}

// The pair is judged alike in both directions; connecting only picks the wording, "refused to
// connect A to B" or "refused to disconnect A from B".
bool NodeConnectionOp::isAllowed(bool connecting) const
{
    if (isAllowedNodeConnection(m_signal, m_method))
        return true;
    qCWarning(lcModel, "%s: refused to %s %s %s %s", qUtf8Printable(elementName()),
              connecting ? "connect" : "disconnect", qUtf8Printable(m_signal), connecting ? "to" : "from",
              qUtf8Printable(m_method));
    return false;
}

void NodeConnectionOp::connectNodes(Node* node)
{
    if (!isAllowed(true))
        return;
    Node* sender = findNode(m_senderId);
    Node* receiver = findNode(m_receiverId);
    // The Latin-1 byte arrays are temporaries that live until connect_p returns, so the pointers
    // must not be kept beyond the call.
    if (sender && receiver)
        node->connect_p(sender, m_signal.toLatin1().constData(), receiver, m_method.toLatin1().constData());
}

void NodeConnectionOp::disconnectNodes(Node* node)
{
    if (!isAllowed(false))
        return;
    node->disconnect_p(findNode(m_senderId), m_signal.toLatin1().constData(), findNode(m_receiverId),
                       m_method.toLatin1().constData());
}

} // namespace Orbel::Document
