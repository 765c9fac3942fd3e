#pragma once

#include "app/ai/aiservice.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Orbel::AI {
class AIRequest;
}

namespace Orbel::Test {

// An AI backend for tests: made, it registers itself with the AI service
// (making the service when there is none); gone, it unregisters. It records
// every request it is sent and answers only when told, on the event loop,
// in whatever order the test picks.
class FakeAIService : public Orbel::AI::AIBackend
{
public:
    struct Sent
    {
        QVariant context;
        QString text;
        QPointer<Orbel::AI::AIRequest> request;
    };

    FakeAIService();
    ~FakeAIService() override;

    FakeAIService(const FakeAIService&) = delete;
    FakeAIService& operator=(const FakeAIService&) = delete;

    bool isAvailable() const override { return m_available; }
    void send(Orbel::AI::AIRequest* request, const QString& text) override;

    void setAvailable(bool available) { m_available = available; }

    int count() const { return static_cast<int>(m_sent.size()); }
    const Sent& sent(int index) const { return m_sent.at(index); }
    QVariant context(int index) const { return m_sent.at(index).context; }
    QString prompt(int index) const { return m_sent.at(index).text; }
    QStringList prompts() const;
    void clear() { m_sent.clear(); }

    // Delivered from the event loop, as a network reply would be. The
    // response text goes through the request's reply rules (JSON parsing,
    // the size cap); an index without a living request is ignored.
    void answer(int index, const QByteArray& responseText);
    void answer(int index, const QJsonDocument& answer);
    void fail(int index, int code);

private:
    QList<Sent> m_sent;
    bool m_available = true;
};

} // namespace Orbel::Test
