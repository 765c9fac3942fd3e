#include "model/ops/currenttime.h"

#include <limits>

namespace Orbel::Document {

QDateTime currentLocalDateTime()
{
    thread_local qint64 cachedMSecs = std::numeric_limits<qint64>::min();
    thread_local QDateTime cached;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now != cachedMSecs) {
        cached = QDateTime::fromMSecsSinceEpoch(now, Qt::LocalTime);
        cachedMSecs = now;
    }
    return cached;
}

} // namespace Orbel::Document
