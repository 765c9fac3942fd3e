#pragma once

#include <QDateTime>

namespace Orbel::Document {

// QDateTime::currentDateTime(), converted to local time at most once per
// millisecond. Reading a large document makes thousands of nodes and
// operations a second, each stamped with the time; every conversion to
// local time re-checks the time zone files.
QDateTime currentLocalDateTime();
// The two halves of currentLocalDateTime(), for a caller that stamps
// thousands of operations and keeps the last time it made: one reading of
// the clock (the system's or the test clock's), in milliseconds since the
// epoch, and the local time of such a reading.
qint64 currentClockMSecs();
QDateTime localDateTimeAt(qint64 msecs);

// For tests: while one lives, currentLocalDateTime() on the thread that made
// it answers this clock's time instead of the system's, so that what a test
// hears of time stamps (a date announced as changed or not) does not depend
// on whether two stamps fell in the same millisecond. The time stands still
// until set or advanced, or moves on by the step after each reading. A clock
// made while another lives stands in for it until it goes.
class TestClock
{
public:
    explicit TestClock(const QDateTime& start, qint64 stepMSecs = 0);
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void setTime(const QDateTime& time);
    void advance(qint64 msecs);
    QDateTime time() const;

private:
    friend qint64 currentClockMSecs();

    // The time in milliseconds since the epoch; then the clock moves on by
    // its step.
    qint64 read();

    qint64 m_msecs;
    qint64 m_step;
    TestClock* m_previous;
};

} // namespace Orbel::Document
