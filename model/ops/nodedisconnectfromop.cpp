#include "model/ops/nodedisconnectfromop.h"

#include "core/uiutil/valuetext.h"
#include "model/modellog.h"
#include "model/node/node.h"
#include "model/ops/allowednodeconnections.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

NodeDisconnectFromOp::NodeDisconnectFromOp(Node* node, const QUuid& senderId, const QString& signal, const QUuid& receiverId,
                                           const QString& method)
    : NodeOp(node, QCoreApplication::translate("Orbel::Document::NodeOperations", "connect node signals"))
    , m_senderId(senderId)
    , m_signal(signal)
    , m_receiverId(receiverId)
    , m_method(method)
{
}

NodeDisconnectFromOp::NodeDisconnectFromOp() = default;

NodeDisconnectFromOp::~NodeDisconnectFromOp() = default;

int NodeDisconnectFromOp::typeId() const
{
    return TypeId;
}

QString NodeDisconnectFromOp::elementName() const
{
    return QStringLiteral("NodeDisconnectFromOp");
}

QString NodeDisconnectFromOp::defaultText() const
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", "connect node signals");
}

void NodeDisconnectFromOp::accept(DocumentOpActor* actor)
{
    if (actor)
        actor->handleNodeDisconnectFromOp(this);
}

int NodeDisconnectFromOp::kindFlags() const
{
    return NoVersionChange;
}

bool NodeDisconnectFromOp::readDom(const QDomNode& node)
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

void NodeDisconnectFromOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("source"), UIUtil::uuidToString(m_senderId));
    writer->writeAttribute(QStringLiteral("signal"), m_signal);
    writer->writeAttribute(QStringLiteral("target"), UIUtil::uuidToString(m_receiverId));
    writer->writeAttribute(QStringLiteral("slot"), m_method);
}

void NodeDisconnectFromOp::redoOnNode(Node* node)
{
    if (!isAllowedNodeConnection(m_signal, m_method)) {
        qCWarning(lcModel, "NodeDisconnectFromOp: refused to disconnect %s from %s", qUtf8Printable(m_signal),
                  qUtf8Printable(m_method));
        return;
    }
    // Either end may be gone; what is left of the connection is removed.
    node->disconnect_p(findNode(m_senderId), m_signal.toLatin1().constData(), findNode(m_receiverId),
                       m_method.toLatin1().constData());
}

void NodeDisconnectFromOp::undoOnNode(Node* node)
{
    if (!isAllowedNodeConnection(m_signal, m_method)) {
        qCWarning(lcModel, "NodeDisconnectFromOp: refused to connect %s to %s", qUtf8Printable(m_signal),
                  qUtf8Printable(m_method));
        return;
    }
    node->connect_p(findNode(m_senderId), m_signal.toLatin1().constData(), findNode(m_receiverId),
                    m_method.toLatin1().constData());
}

} // namespace Orbel::Document
