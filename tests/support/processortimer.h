#pragma once

#include <QtGlobal>

#include <time.h>

namespace Orbel::Test {

// The time a clock (CLOCK_PROCESS_CPUTIME_ID, CLOCK_THREAD_CPUTIME_ID …)
// has counted, in milliseconds.
inline double clockMilliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Processor time of the whole process so far, in milliseconds.
inline double processorMilliseconds()
{
    return clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
}

// Processor time of the whole test process, read like QElapsedTimer. A test
// that bounds how much work a step may take measures this instead of wall
// time: on a busy machine the wall clock counts the time the step waited for
// a core, and the bound fails where the step did no more work than usual.
class ProcessorTimer
{
public:
    void start() { m_start = now(); }
    qint64 elapsed() const { return (now() - m_start) / 1000000; }

private:
    static qint64 now()
    {
        timespec value{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &value);
        return qint64(value.tv_sec) * 1000000000 + value.tv_nsec;
    }

    qint64 m_start = now();
};

} // namespace Orbel::Test
