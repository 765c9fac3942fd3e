/*
 * Exercises a countdown that shows its progress through the application's override cursor, either
 * as a shrinking pie or as a row of arrow shapes. Most cases start it with a very long interval
 * and call its timeout handler by hand, so each tick happens exactly when the case wants it. Nine
 * ticks report an interval and the tenth reports zero and takes the cursor away. Override cursors
 * are a stack shared by the application, so each case must leave it empty.
 */
#include "tests/support/testenvironment.h"
#include "widgets/cursors/countdownmousecursor.h"

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::UIUtil::CountdownMouseCursor;

namespace {

int coveredPixels(const QCursor& cursor)
{
    // Counts pixels that are not fully transparent, as a measure of how much of the pie is left.
    const QImage image = cursor.pixmap().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestCountdownCursor : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        QVERIFY2(!QGuiApplication::overrideCursor(), "an override cursor was left behind");
    }

    // The timer of a long countdown never fires here: the test ticks it.
    void arrowShapesRunDown()
    {
        CountdownMouseCursor countdown(nullptr, false);
        QSignalSpy intervals(&countdown, &CountdownMouseCursor::intervalReached);
        QSignalSpy zero(&countdown, &CountdownMouseCursor::zero);
        countdown.start(100000, 1);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeVerCursor);

        QList<int> shapes;
        // Each shape lasts two ticks, so nine ticks give four pairs and the first half of a fifth.
        // The numbers are Qt::CursorShape values.
        for (int tick = 0; tick < 9; ++tick) {
            countdown.handleTimerTimeout();
            shapes << int(QGuiApplication::overrideCursor()->shape());
        }
        QCOMPARE(shapes, (QList<int>{9, 9, 8, 8, 7, 7, 6, 6, 5}));
        QCOMPARE(intervals.count(), 9);
        QCOMPARE(zero.count(), 0);
        // The tenth tick emits zero in place of intervalReached, so the interval count stays at 9.
        countdown.handleTimerTimeout();
        QCOMPARE(zero.count(), 1);
        QCOMPARE(intervals.count(), 9);
        QVERIFY(!QGuiApplication::overrideCursor());
        // A tick after the end changes nothing.
        countdown.handleTimerTimeout();
        QCOMPARE(zero.count(), 1);
    }

    void thePieShrinks()
    {
        CountdownMouseCursor countdown;
        countdown.start(100000, 1);
        const QCursor first = *QGuiApplication::overrideCursor();
        QCOMPARE(first.hotSpot(), QPoint(16, 16));
        int previous = coveredPixels(first);
        // The cursor shown at the start covers less than the one after the first tick, so
        // shrinking is measured from that first tick on.
        countdown.handleTimerTimeout();
        const int full = coveredPixels(*QGuiApplication::overrideCursor());
        QVERIFY(full > previous);
        previous = full;
        // Eight more ticks make nine. A tenth would end the countdown, and overrideCursor() would
        // return null.
        for (int tick = 0; tick < 8; ++tick) {
            countdown.handleTimerTimeout();
            const int now = coveredPixels(*QGuiApplication::overrideCursor());
            QVERIFY2(now < previous, qPrintable(QString("tick %1: %2 after %3").arg(tick).arg(now).arg(previous)));
            previous = now;
        }
        countdown.stop();
    }

    void zeroStepsCountTenTicks()
    {
        CountdownMouseCursor countdown(nullptr, false);
        QSignalSpy zero(&countdown, &CountdownMouseCursor::zero);
        countdown.start(100000, 0);
        // Zero steps behave like one step: nine ticks pass and the tenth reports zero.
        for (int tick = 0; tick < 9; ++tick)
            countdown.handleTimerTimeout();
        QCOMPARE(zero.count(), 0);
        countdown.handleTimerTimeout();
        QCOMPARE(zero.count(), 1);
    }

    void restartsLeaveOneCursor()
    {
        CountdownMouseCursor countdown;
        countdown.start(100000, 1);
        countdown.start(100000, 2);
        // The second start() must replace the first cursor and not stack another on it, since one
        // stop() has to clear both.
        countdown.stop();
        QVERIFY(!QGuiApplication::overrideCursor());

        countdown.start(100000, 1);
        // An interval of zero or less ends the running countdown and starts none.
        countdown.start(0, 1);
        QVERIFY(!QGuiApplication::overrideCursor());
        countdown.start(-5, 1);
        QVERIFY(!QGuiApplication::overrideCursor());
        countdown.stop();

        // Someone else's cursor below stays.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        {
            auto running = std::make_unique<CountdownMouseCursor>();
            running->start(100000, 1);
            // The countdown is destroyed while running. Its destructor must take back its own
            // cursor and leave the wait cursor below it.
            running->handleTimerTimeout();
        }
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QGuiApplication::restoreOverrideCursor();
    }

    void aShortArrowCountdownRunsOut()
    {
        CountdownMouseCursor countdown(nullptr, false);
        QSignalSpy intervals(&countdown, &CountdownMouseCursor::intervalReached);
        QSignalSpy zero(&countdown, &CountdownMouseCursor::zero);
        countdown.start(3, 1);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeVerCursor);
        // The real timer runs here: ten ticks of 3 ms take about 30 ms, and 5000 ms is just the
        // upper limit.
        QVERIFY(zero.wait(5000));
        QCOMPARE(intervals.count(), 9);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void arrowWithoutTicksWaits()
    {
        QCOMPARE(CountdownMouseCursor::makeCursor(0, 0, false).shape(), Qt::WaitCursor);
        QCOMPARE(CountdownMouseCursor::makeCursor(2, 0, false).shape(), Qt::SizeVerCursor);
    }
};

ORBEL_TEST_MAIN(TestCountdownCursor)
#include "tst_countdowncursor.moc"
