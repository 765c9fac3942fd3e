#include "model/node/connectionrecord.h"

#include <QMetaObject>

namespace Orbel::Document {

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
    // The leading code (1 slot, 2 signal) is kept as it is.
    return QByteArray(1, signature[0]) + QMetaObject::normalizedSignature(signature + 1);
}

} // namespace Orbel::Document
