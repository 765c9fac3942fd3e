/*
 * Keeps the process-wide link between code that makes AI requests and the one backend that carries
 * them, and reports when none can be used; the backend is held as a plain pointer that
 * registration sets and the backend's destructor clears.
 */
#include "app/ai/aiservice.h"

#include "app/ai/airequest.h"
#include "app/logwindowsingleton.h"
#include "core/uiutil/logclient.h"

#include <QMetaObject>

namespace Orbel::AI {

namespace {
Orbel::Util::SingletonInstance<AIService> aiServiceInstance("AIService");
}

AIBackend::~AIBackend()
{
    // Instance would make the service if none existed, so the check keeps a backend's end from
    // creating one.
    if (AIService::hasInstance())
        AIService::Instance()->unregisterBackend(this);
}

AIService::AIService()
    : Singleton(aiServiceInstance)
{
}

AIService::~AIService() = default;

AIService* AIService::create()
{
    return hasInstance() ? Instance() : new AIService();
}

AIService* AIService::Instance()
{
    return aiServiceInstance.get(&create);
}

bool AIService::hasInstance()
{
    return aiServiceInstance.exists();
}

bool AIService::backendRegistered()
{
    return hasInstance() && Instance()->hasBackend();
}

void AIService::registerBackend(AIBackend* backend)
{
    m_backend = backend;
}

void AIService::unregisterBackend(AIBackend* backend)
{
    // After a second backend has replaced the first, the first one's destruction must leave the
    // second in place.
    if (m_backend == backend)
        m_backend = nullptr;
}

bool AIService::checkAICloudAvailable(const QString& actionText)
{
    if (m_backend && m_backend->isAvailable())
        return true;
    const int flags = UIUtil::LogClient::Error | UIUtil::LogClient::StatusBar;
    const QString text = tr("Cannot %1, cannot talk to AI cloud").arg(actionText);
    emit logMessage(flags, text);
    if (UIUtil::LogWindowSingleton::hasInstance()) {
        if (QObject* window = UIUtil::LogWindowSingleton::logWindow())
            QMetaObject::invokeMethod(window, "logMessage", Q_ARG(int, flags), Q_ARG(QString, text));
    }
    return false;
}

AIRequest* AIService::createRequest(QObject* parent)
{
    return new AIRequest(parent);
}

} // namespace Orbel::AI
