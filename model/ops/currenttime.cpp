/*
 * Gives the time for stamps: one reading of the innermost test clock, or else of the system clock,
 * is turned into local time through a one-entry cache per thread. Test clocks are chained through
 * m_previous, so a thread's clocks must be destroyed in reverse order.
 */
#include "model/ops/currenttime.h"

#include <limits>

namespace Orbel::Document {

namespace {

thread_local TestClock* activeTestClock = nullptr;

} // namespace

qint64 currentClockMSecs()
{
    return activeTestClock ? activeTestClock->read() : QDateTime::currentMSecsSinceEpoch();
}

QDateTime localDateTimeAt(qint64 msecs)
{
    // The lowest value marks the cache as empty, since no real clock reading reaches it.
    thread_local qint64 cachedMSecs = std::numeric_limits<qint64>::min();
    thread_local QDateTime cached;
    if (msecs != cachedMSecs) {
        cached = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
        cachedMSecs = msecs;
    }
    return cached;
}

QDateTime currentLocalDateTime()
{
    return localDateTimeAt(currentClockMSecs());
}

TestClock::TestClock(const QDateTime& start, qint64 stepMSecs)
    : m_msecs(start.toMSecsSinceEpoch())
    , m_step(stepMSecs)
    , m_previous(activeTestClock)
{
    activeTestClock = this;
}

TestClock::~TestClock()
{
    // Clocks go in the reverse order they came, as scoped objects do.
    Q_ASSERT(activeTestClock == this);
    activeTestClock = m_previous;
}

void TestClock::setTime(const QDateTime& time)
{
    m_msecs = time.toMSecsSinceEpoch();
}

void TestClock::advance(qint64 msecs)
{
    m_msecs += msecs;
}

QDateTime TestClock::time() const
{
    return QDateTime::fromMSecsSinceEpoch(m_msecs, Qt::LocalTime);
}

// With a start of 1000 and a step of 5, readings give 1000, 1005, 1010; time() shows the next one
// without using it up.
qint64 TestClock::read()
{
    const qint64 now = m_msecs;
    m_msecs += m_step;
    return now;
}

} // namespace Orbel::Document
