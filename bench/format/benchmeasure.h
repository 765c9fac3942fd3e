#pragma once

// What the format benchmarks share: processor time and resident memory of
// this process, flushing deleted documents, marks for callgrind and the
// printed row beside its goal.
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QTest>

#include <ctime>
#include <utility>

// Under valgrind --tool=callgrind --instr-atstart=no only what lies between
// the marks is measured, one dump per mark; elsewhere the marks do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ORBEL_BENCH_CALLGRIND_START()                                                                                  \
    do {                                                                                                               \
        CALLGRIND_START_INSTRUMENTATION;                                                                               \
        CALLGRIND_ZERO_STATS;                                                                                          \
    } while (false)
#define ORBEL_BENCH_CALLGRIND_STOP(name)                                                                               \
    do {                                                                                                               \
        CALLGRIND_DUMP_STATS_AT(name);                                                                                 \
        CALLGRIND_STOP_INSTRUMENTATION;                                                                                \
    } while (false)
#else
#define ORBEL_BENCH_CALLGRIND_START() ((void)0)
#define ORBEL_BENCH_CALLGRIND_STOP(name) ((void)(name))
#endif

namespace Orbel::Bench {

inline void flushDeferredDeletes()
{
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The processor time this process has used, in milliseconds: on a machine
// shared with other work the wall time of a step says more about the load
// than about the step.
inline double processorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Resident memory now and at its peak, in kilobytes (Linux).
inline std::pair<long, long> residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    long now = 0;
    long peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                now = line.mid(6).trimmed().split(' ').value(0).toLong();
            else if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return { now, peak };
}

// The goal of a row in milliseconds: the goal at 10,000 ideas scaled
// linearly to the row's size.
inline double linearGoal(double goalAt10k, int ideas)
{
    return goalAt10k * ideas / 10000.0;
}

// One printed line per measured run: the row, what it took and its goal.
inline void reportRow(const char* work, int ideas, double processor, double goal)
{
    qInfo("%s %d ideas: %.1f ms of processor time (goal %.0f ms)%s", work, ideas, processor, goal,
          processor <= goal ? "" : " over the goal");
}

} // namespace Orbel::Bench
