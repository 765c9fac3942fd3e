#include "model/node/connectionrecord.h"

#include <QHash>
#include <QMetaObject>

namespace Orbel::Document {

namespace {

// The few signatures the nodes connect come back for every node of a large
// document; normalising each anew cost more than the connection itself.
// Nodes live on one thread, so the cache is per thread and needs no lock.
constexpr qsizetype maxCachedSignatures = 512;

QByteArray normalizedUncached(const char* signature)
{
    // The leading code (1 slot, 2 signal) is kept as it is.
    return QByteArray(1, signature[0]) + QMetaObject::normalizedSignature(signature + 1);
}

} // namespace

ConnectionRecord::Signature::Signature(const QByteArray& text)
{
    if (text.isNull())
        return;
    // Per thread, as the texts come from the nodes of one thread; a shared
    // text outlives the table that handed it out.
    thread_local QHash<QByteArray, QExplicitlySharedDataPointer<Data>> shared;
    if (const auto found = shared.constFind(text); found != shared.constEnd()) {
        m_d = found.value();
        return;
    }
    m_d = new Data;
    m_d->text = text;
    if (shared.size() < maxCachedSignatures)
        shared.insert(text, m_d);
}

ConnectionRecord::ConnectionRecord(QObject* sender, const char* signal, QObject* receiver,
                                   const char* method)
    : sender(sender)
    , signal(normalized(signal))
    , receiver(receiver)
    , method(normalized(method))
{
}

QByteArray ConnectionRecord::normalized(const char* signature)
{
    if (!signature || !*signature)
        return QByteArray();
    thread_local QHash<QByteArray, QByteArray> cache;
    // A raw view for the look-up: no copy unless the signature is new.
    const QByteArray key = QByteArray::fromRawData(signature, qsizetype(qstrlen(signature)));
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found.value();
    const QByteArray result = normalizedUncached(signature);
    if (cache.size() < maxCachedSignatures)
        cache.insert(QByteArray(signature), result);
    return result;
}

} // namespace Orbel::Document
