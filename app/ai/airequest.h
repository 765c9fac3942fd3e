#pragma once

#include <QJsonDocument>
#include <QObject>
#include <QString>
#include <QVariant>

namespace Orbel::AI {

class AIService;

// One exchange with the AI service: a message goes out with a context, and
// the context comes back unchanged with either the answer or an error code.
// After delivering one of them the request deletes itself (deferred); its
// parent deleting it first means its answer never arrives.
class AIRequest : public QObject
{
    Q_OBJECT

public:
    // The service cannot be used (no backend, or the backend is not
    // available when the message is sent).
    static constexpr int cloudUnavailableError = 9300;
    // The reply could not be taken: not JSON text, or above maxReplyBytes.
    static constexpr int invalidReplyError = 10003;
    // The largest reply a backend hands on, in bytes.
    static constexpr qsizetype maxReplyBytes = 4 * 1024 * 1024;

    ~AIRequest() override;

    // Sends the text once; a second call is ignored. Without a usable
    // service emits error(context, 9300) before returning.
    void sendMessage(const QVariant& context, const QString& text);

    bool isSent() const { return m_sent; }
    bool isDelivered() const { return m_delivered; }
    QVariant context() const { return m_context; }
    QString text() const { return m_text; }

    // For backends. The reply's response text: parsed as UTF-8 JSON, a
    // null document when it is not JSON; above maxReplyBytes it is refused
    // with invalidReplyError. Each delivers once; later calls are ignored.
    void deliverReply(const QByteArray& responseText);
    void deliverAnswer(const QJsonDocument& answer);
    void deliverError(int code);

signals:
    void aiResponseReceived(const QVariant& context, const QJsonDocument& answer);
    void error(const QVariant& context, int code);

private:
    friend class AIService;
    explicit AIRequest(QObject* parent);

    bool startDelivery();

    QVariant m_context;
    QString m_text;
    bool m_sent = false;
    bool m_delivered = false;
};

} // namespace Orbel::AI
