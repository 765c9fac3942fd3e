#pragma once

// What the benchmarks of every layer share: the clean-up of deferred
// deletions, the map size they run at, the median of their runs, and the
// page faults and system time of the process.
#include "tests/support/deferreddeletes.h"
#include "tests/support/processortimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QtGlobal>

#include <algorithm>
#include <vector>

#include <sys/resource.h>

// Under valgrind --tool=callgrind --instr-atstart=no only what lies between
// the marks is measured (building a map costs far more), one dump per stop,
// named; elsewhere the marks do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ORBEL_CALLGRIND_START()                                                                                      \
    do {                                                                                                               \
        CALLGRIND_START_INSTRUMENTATION;                                                                               \
        CALLGRIND_ZERO_STATS;                                                                                          \
    } while (false)
#define ORBEL_CALLGRIND_STOP(name)                                                                                     \
    do {                                                                                                               \
        CALLGRIND_DUMP_STATS_AT(name);                                                                                 \
        CALLGRIND_STOP_INSTRUMENTATION;                                                                                \
    } while (false)
#else
#define ORBEL_CALLGRIND_START() ((void)0)
#define ORBEL_CALLGRIND_STOP(name) ((void)(name))
#endif

namespace Orbel::Bench {

using Orbel::Test::clockMilliseconds;
using Orbel::Test::flushDeferredDeletes;
using Orbel::Test::processorMilliseconds;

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

// Page faults and system time of this process so far: memory touched for the
// first time faults its pages, and the processor time counts them.
struct Usage
{
    long faults = 0;
    double systemMs = 0;
    Usage operator-(const Usage& other) const { return { faults - other.faults, systemMs - other.systemMs }; }
};

inline Usage usage()
{
    rusage now{};
    getrusage(RUSAGE_SELF, &now);
    return { now.ru_minflt + now.ru_majflt, double(now.ru_stime.tv_sec) * 1e3 + double(now.ru_stime.tv_usec) / 1e3 };
}

} // namespace Orbel::Bench
