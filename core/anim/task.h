#pragma once

#include <QPointer>
#include <QTime>

class QObject;

namespace Orbel::AnimMan {

class Scheduler;

// A periodic job of a window's animation scheduler: once started it runs every
// n ticks and is given the time since the preceding tick.
//
// The owner is the object through which the task finds its scheduler; when it
// implements TaskOwner it hands out the animation manager's task interface.
// The owner is held guarded: once it is destroyed the task has no owner, and
// the next start takes the owner it is given.
class Task
{
public:
    explicit Task(QObject* owner = nullptr);
    virtual ~Task();

    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    virtual void startTask(QObject* owner) = 0;
    virtual void stopTask() = 0;
    // elapsedMs: milliseconds from the preceding tick to this one; 0 on the
    // first tick after start.
    virtual void runTask(double elapsedMs) = 0;

    // Joins the scheduler of the owner's animation manager with the given
    // interval in ticks. A task that has an owner keeps it; otherwise the given
    // one becomes its owner. An owner without a task interface leaves the
    // task's scheduler as it is.
    void start(int interval, QObject* owner);
    // Leaves the scheduler, if any.
    void stop();
    // One tick of the scheduler.
    void tickTask();

    QObject* taskOwner() const { return m_owner.data(); }
    Scheduler* taskScheduler() const { return m_scheduler; }
    int taskInterval() const { return m_interval; }
    int taskCountdown() const { return m_countdown; }

protected:
    // A copy of an object takes its task's interval, not its place in a
    // scheduler.
    void copyTaskSettings(const Task& other) { m_interval = other.m_interval; }

private:
    friend class Scheduler;

    QPointer<QObject> m_owner;
    Scheduler* m_scheduler = nullptr;
    int m_interval = 0;
    int m_countdown = 0;
    QTime m_previousTick;
    QTime m_lastTick;
};

} // namespace Orbel::AnimMan
