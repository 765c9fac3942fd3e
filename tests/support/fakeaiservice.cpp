/*
 * Keeps sent requests in arrival order; a test picks one by index, and a zero timer then delivers
 * its reply or error.
 */
#include "tests/support/fakeaiservice.h"

#include "app/ai/airequest.h"

#include <QTimer>

namespace Orbel::Test {

FakeAIService::FakeAIService()
{
    Orbel::AI::AIService::create()->registerBackend(this);
}

FakeAIService::~FakeAIService() = default;

void FakeAIService::send(Orbel::AI::AIRequest* request, const QString& text)
{
    // The context is stored now, so it stays readable after the request is gone.
    m_sent.append({request->context(), text, request});
}

QStringList FakeAIService::prompts() const
{
    QStringList texts;
    for (const Sent& sent : m_sent)
        texts.append(sent.text);
    return texts;
}

void FakeAIService::answer(int index, const QByteArray& responseText)
{
    // value() gives an entry with a null request when the index is out of range.
    QPointer<Orbel::AI::AIRequest> request = m_sent.value(index).request;
    // The timer is dropped if the request dies first; the inner check covers one already null
    // here.
    QTimer::singleShot(0, request.data(), [request, responseText] {
        if (request)
            request->deliverReply(responseText);
    });
}

void FakeAIService::answer(int index, const QJsonDocument& answer)
{
    this->answer(index, answer.toJson(QJsonDocument::Compact));
}

void FakeAIService::fail(int index, int code)
{
    QPointer<Orbel::AI::AIRequest> request = m_sent.value(index).request;
    QTimer::singleShot(0, request.data(), [request, code] {
        if (request)
            request->deliverError(code);
    });
}

} // namespace Orbel::Test
