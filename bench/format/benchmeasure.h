#pragma once

// What the format benchmarks add to the shared bench support: processor
// time and resident memory of this process and the printed row beside its
// goal.
#include "tests/support/benchsupport.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTest>

#include <ctime>
#include <utility>

namespace Orbel::Bench {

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
