#pragma once

#include "core/util/singleton.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace Orbel::AI {

class AIRequest;

// What carries AI requests to a service and their replies back. The cloud
// client registers one; while none is registered the program offers no AI
// command. A backend answers each request it was given exactly once, later,
// from the event loop, through AIRequest::deliverReply or deliverError.
class AIBackend
{
public:
    virtual ~AIBackend();

    // Whether the service can be used now.
    virtual bool isAvailable() const = 0;
    // The request has been sent by its owner; text is its message.
    virtual void send(AIRequest* request, const QString& text) = 0;
};

// The program's one door to the AI service: views ask it whether the
// service can be used and make their requests through it, so that they
// need not know which client carries them.
class AIService : public QObject, public Orbel::Util::Singleton
{
    Q_OBJECT

public:
    ~AIService() override;

    static AIService* create();
    static AIService* Instance();
    static bool hasInstance();
    // Whether a backend is registered; false without the service.
    static bool backendRegistered();

    // The backend is not owned; it unregisters itself before it goes. A
    // second backend takes the place of the first.
    void registerBackend(AIBackend* backend);
    void unregisterBackend(AIBackend* backend);
    bool hasBackend() const { return m_backend != nullptr; }
    AIBackend* backend() const { return m_backend; }

    // True when a backend is registered and available; otherwise reports
    // "Cannot <actionText>, cannot talk to AI cloud" at error level, shown
    // in the status bar, and answers false.
    bool checkAICloudAvailable(const QString& actionText);

    // A new request owned by parent.
    AIRequest* createRequest(QObject* parent);

signals:
    // Flags as the log window's logMessage takes them.
    void logMessage(int flags, const QString& text);

private:
    AIService();

    AIBackend* m_backend = nullptr;
};

} // namespace Orbel::AI
