// A mouse cursor that counts down a short delay.
#pragma once

#include <QCursor>
#include <QObject>
#include <QTimer>

namespace Orbel::UIUtil {

// Shows an override cursor that runs down tick by tick (a shrinking pie, or
// a sequence of arrow shapes) and reports each tick and the end: the canvas
// shows it while the pointer rests over a possible link target. Whatever
// ends a countdown (its last tick, stop, a new start, destruction) takes
// its override cursor away exactly once.
class CountdownMouseCursor : public QObject
{
    Q_OBJECT

public:
    explicit CountdownMouseCursor(QObject* parent = nullptr, bool pieCursor = true);
    ~CountdownMouseCursor() override;

    // Counts 10 ticks per step (at least one step) over the duration in
    // milliseconds. A duration below 1 only stops a running countdown.
    void start(int duration, int steps);
    void stop();

    // The cursor for the remaining ticks of total.
    static QCursor makeCursor(int total, int remaining, bool pie);

signals:
    void intervalReached();
    void zero();

public slots:
    void handleTimerTimeout();

private:
    void restoreCursor();

    QTimer timer;
    int totalTicks = 0;
    int remainingTicks = 0;
    bool cursorSet = false;
    bool pieCursor = true;
};

} // namespace Orbel::UIUtil
