/*
 * Sends one message to the registered backend and emits one answer or error with the stored
 * context; each deliver method ends in startDelivery, which lets the first outcome through and
 * drops later ones.
 */
#include "app/ai/airequest.h"

#include "app/ai/aiservice.h"

namespace Orbel::AI {

AIRequest::AIRequest(QObject* parent)
    : QObject(parent)
{
}

AIRequest::~AIRequest() = default;

void AIRequest::sendMessage(const QVariant& context, const QString& text)
{
    // One request carries one message: the context it keeps is the one
    // its answer is read back with.
    if (m_sent)
        return;
    m_sent = true;
    m_context = context;
    m_text = text;
    AIBackend* backend = AIService::hasInstance() ? AIService::Instance()->backend() : nullptr;
    if (!backend || !backend->isAvailable()) {
        deliverError(cloudUnavailableError);
        return;
    }
    backend->send(this, text);
}

bool AIRequest::startDelivery()
{
    if (m_delivered || !m_sent)
        return false;
    // Set before the caller emits, so a slot that delivers again is refused. deleteLater waits for
    // the event loop, so the object is still there for that emit.
    m_delivered = true;
    deleteLater();
    return true;
}

void AIRequest::deliverReply(const QByteArray& responseText)
{
    if (responseText.size() > maxReplyBytes) {
        deliverError(invalidReplyError);
        return;
    }
    deliverAnswer(QJsonDocument::fromJson(responseText));
}

void AIRequest::deliverAnswer(const QJsonDocument& answer)
{
    if (startDelivery())
        emit aiResponseReceived(m_context, answer);
}

void AIRequest::deliverError(int code)
{
    if (startDelivery())
        emit error(m_context, code);
}

} // namespace Orbel::AI
