/*
 * Drives an override cursor from a repeating timer. start() sets the cursor, each timeout swaps
 * its picture and emits intervalReached(), and the last one stops and emits zero() instead. The
 * application keeps override cursors on a stack, so cursorSet records whether one of them is ours
 * to take off.
 */
#include "widgets/cursors/countdownmousecursor.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace Orbel::UIUtil {

CountdownMouseCursor::CountdownMouseCursor(QObject* parent, bool pieCursor)
    : QObject(parent)
    , timer(this)
    , pieCursor(pieCursor)
{
    connect(&timer, &QTimer::timeout, this, &CountdownMouseCursor::handleTimerTimeout);
}

CountdownMouseCursor::~CountdownMouseCursor()
{
    stop();
}

void CountdownMouseCursor::restoreCursor()
{
    if (cursorSet) {
        cursorSet = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

void CountdownMouseCursor::start(int duration, int steps)
{
    // Takes off the cursor of a running countdown first; otherwise a second one would be stacked
    // on it.
    stop();
    if (duration < 1)
        return;
    const int ticks = 10 * std::max(steps, 1);
    totalTicks = ticks;
    remainingTicks = ticks;
    timer.setSingleShot(false);
    // Whole milliseconds: 1000 ms in one step gives 10 ticks of 100 ms. A duration shorter than
    // the number of ticks gives 0, and the timer then fires as fast as the event loop allows.
    timer.start(duration / ticks);
    QGuiApplication::setOverrideCursor(makeCursor(duration, 0, pieCursor));
    cursorSet = true;
}

void CountdownMouseCursor::stop()
{
    if (timer.isActive())
        timer.stop();
    restoreCursor();
}

void CountdownMouseCursor::handleTimerTimeout()
{
    if (remainingTicks <= 0)
        return;
    --remainingTicks;
    if (remainingTicks > 0) {
        if (cursorSet)
            QGuiApplication::changeOverrideCursor(makeCursor(totalTicks, remainingTicks, pieCursor));
        emit intervalReached();
        return;
    }
    // Idle before telling: a receiver may start the next countdown.
    stop();
    emit zero();
}

QCursor CountdownMouseCursor::makeCursor(int total, int remaining, bool pie)
{
    if (pie) {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the cursor.
            QPainter painter(&pixmap);
            const QRect circle(16, 16, 15, 15);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle);
            painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
            // Angles count in sixteenths of a degree, 5760 to the circle: 5 of 20 ticks give 1440,
            // a quarter.
            const int span = total > 0 ? remaining * 5760 / total : 0;
            painter.drawPie(circle, 0, span);
        }
        return QCursor(pixmap, 16, 16);
    }
    if (total < 1)
        return QCursor(Qt::WaitCursor);
    // A countdown of 1 to 4 ms begins with a total below 5.
    const int divisor = std::max(total / 5, 1);
    // Steps through five consecutive shapes: of 10 ticks, 9 left gives offset 4 and 1 left gives
    // offset 0.
    return QCursor(Qt::CursorShape(Qt::SizeVerCursor + remaining / divisor));
}

} // namespace Orbel::UIUtil
