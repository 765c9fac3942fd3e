#pragma once

// What the benchmarks of every layer share: the clean-up of deferred
// deletions, the map size they run at, and the median of their runs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace Orbel::Bench {

// Deleting a node defers the deletion of its children, so repeat.
inline void flushDeferredDeletes()
{
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ORBEL_BENCH_IDEAS scales the map down (a sanitized build is slow).
inline int ideaCount(int full)
{
    const int asked = qEnvironmentVariableIntValue("ORBEL_BENCH_IDEAS");
    return asked > 0 ? std::min(asked, full) : full;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

inline double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace Orbel::Bench
