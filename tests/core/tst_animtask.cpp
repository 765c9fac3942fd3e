#include "core/anim/animationmanagertaskif.h"
#include "core/anim/scheduler.h"
#include "core/anim/task.h"
#include "core/anim/taskowner.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <functional>
#include <memory>

using Orbel::AnimMan::AnimationManagerTaskIF;
using Orbel::AnimMan::Scheduler;
using Orbel::AnimMan::Task;
using Orbel::AnimMan::TaskOwner;

namespace {

// Stands in for a window's animation manager: hands out one scheduler.
class Manager : public AnimationManagerTaskIF
{
public:
    Scheduler* scheduler() override { return current; }
    Scheduler* current = nullptr;
};

// Stands in for the window's container.
class Owner : public QObject, public TaskOwner
{
public:
    explicit Owner(Manager* manager)
        : manager(manager)
    {
    }
    AnimationManagerTaskIF* animationManagerTaskIF() const override { return manager; }
    Manager* manager;
};

// Records its runs; the map view's task behaves like this.
class Probe : public Task
{
public:
    explicit Probe(QObject* owner = nullptr)
        : Task(owner)
    {
    }
    void startTask(QObject* owner) override { start(2, owner); }
    void stopTask() override { stop(); }
    void runTask(double elapsedMs) override
    {
        runs << tickNumber;
        elapsed << elapsedMs;
        if (onRun)
            onRun();
    }

    int tickNumber = 0;
    QList<int> runs;
    QList<double> elapsed;
    std::function<void()> onRun;
};

void tickTimes(Scheduler& scheduler, QList<Probe*> probes, int count)
{
    for (int n = 1; n <= count; ++n) {
        for (Probe* probe : probes)
            probe->tickNumber = n;
        scheduler.tick();
    }
}

} // namespace

class TestAnimTask : public QObject
{
    Q_OBJECT

private slots:
    void placesAreReused()
    {
        Scheduler scheduler;
        Probe a, b, c, d;
        scheduler.addTask(&a);
        scheduler.addTask(&a);
        scheduler.addTask(nullptr);
        QCOMPARE(scheduler.placeCount(), 1);

        scheduler.addTask(&b);
        scheduler.addTask(&c);
        scheduler.removeTask(&b);
        QCOMPARE(scheduler.placeCount(), 3);
        QCOMPARE(scheduler.taskAt(1), nullptr);
        QCOMPARE(b.taskScheduler(), nullptr);
        QCOMPARE(c.taskScheduler(), &scheduler);

        scheduler.addTask(&d);
        QCOMPARE(scheduler.placeCount(), 3);
        QCOMPARE(scheduler.taskAt(1), &d);
        QCOMPARE(scheduler.taskAt(-1), nullptr);
        QCOMPARE(scheduler.taskAt(3), nullptr);
    }

    void runsEveryIntervalTicks_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<int>>("runs");
        QTest::newRow("0") << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("1") << 1 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("2") << 2 << QList<int>{1, 3, 5, 7};
        QTest::newRow("3") << 3 << QList<int>{1, 4, 7};
    }

    void runsEveryIntervalTicks()
    {
        QFETCH(int, interval);
        QFETCH(QList<int>, runs);
        Manager manager;
        Scheduler scheduler;
        manager.current = &scheduler;
        Owner owner(&manager);
        Probe probe;
        probe.start(interval, &owner);
        QCOMPARE(probe.taskScheduler(), &scheduler);

        tickTimes(scheduler, {&probe}, 7);
        QCOMPARE(probe.runs, runs);
        QCOMPARE(probe.elapsed.first(), 0.0);
        for (double ms : probe.elapsed)
            QVERIFY(ms >= 0.0);
    }

    void restartForgetsTheTickTimes()
    {
        Manager manager;
        Scheduler scheduler;
        manager.current = &scheduler;
        Owner owner(&manager);
        Probe probe;
        probe.start(1, &owner);
        tickTimes(scheduler, {&probe}, 3);
        probe.start(1, &owner);
        probe.elapsed.clear();
        scheduler.tick();
        QCOMPARE(probe.elapsed, QList<double>{0.0});
    }

    void startFindsTheSchedulerThroughTheOwner()
    {
        Manager manager;
        auto first = std::make_unique<Scheduler>();
        Scheduler second;
        manager.current = first.get();
        Owner owner(&manager);
        Probe probe;

        probe.start(2, &owner);
        QCOMPARE(probe.taskOwner(), &owner);
        QVERIFY(first->hasTask(&probe));

        // The same owner now hands out another scheduler: the task moves.
        manager.current = &second;
        probe.start(2, nullptr);
        QVERIFY(!first->hasTask(&probe));
        QVERIFY(second.hasTask(&probe));
        QCOMPARE(probe.taskScheduler(), &second);

        // An owner without a task interface leaves the task where it is.
        QObject plain;
        Probe other(&plain);
        other.start(2, &owner);
        QCOMPARE(other.taskOwner(), &plain);
        QCOMPARE(other.taskScheduler(), nullptr);
        second.addTask(&other);
        other.start(3, &owner);
        QCOMPARE(other.taskScheduler(), &second);
        QCOMPARE(other.taskInterval(), 3);

        // A manager without a scheduler yet: the task only leaves its old one.
        manager.current = nullptr;
        probe.start(2, &owner);
        QCOMPARE(probe.taskScheduler(), nullptr);
        QVERIFY(!second.hasTask(&probe));
    }

    void destroyedOwnerIsReplaced()
    {
        Manager manager;
        Scheduler scheduler;
        manager.current = &scheduler;
        Probe probe;
        {
            Owner gone(&manager);
            probe.start(2, &gone);
        }
        QCOMPARE(probe.taskOwner(), nullptr);
        Owner owner(&manager);
        probe.start(2, &owner);
        QCOMPARE(probe.taskOwner(), &owner);
        QCOMPARE(probe.taskScheduler(), &scheduler);
    }

    void changesDuringAPass()
    {
        Scheduler scheduler;
        Probe a, b, c, late, early;
        for (Probe* p : {&a, &b, &c})
            scheduler.addTask(p);

        // a stops itself and c; b, after it, still runs; c is skipped.
        a.onRun = [&] {
            a.stop();
            c.stop();
        };
        // b adds one task at the end (ticked in this pass) and one into the
        // place a left (before b: not ticked in this pass).
        b.onRun = [&] {
            scheduler.addTask(&early);
            scheduler.addTask(&late);
        };
        tickTimes(scheduler, {&a, &b, &c, &late, &early}, 1);
        QCOMPARE(a.runs, QList<int>{1});
        QCOMPARE(b.runs, QList<int>{1});
        QCOMPARE(c.runs, QList<int>{});
        QCOMPARE(scheduler.taskAt(0), &early);
        QCOMPARE(early.runs, QList<int>{});
        QCOMPARE(late.runs, QList<int>{1});
    }

    void lifetimes()
    {
        Probe kept;
        auto scheduler = std::make_unique<Scheduler>();
        {
            Probe gone;
            scheduler->addTask(&gone);
            scheduler->addTask(&kept);
        }
        // The destroyed task left an empty place; the pass goes on safely.
        QCOMPARE(scheduler->placeCount(), 2);
        QCOMPARE(scheduler->taskAt(0), nullptr);
        scheduler->tick();
        QCOMPARE(kept.runs.size(), 1);

        scheduler.reset();
        QCOMPARE(kept.taskScheduler(), nullptr);
        kept.stop();
    }

    void aTaskIsListedOnce()
    {
        // Added straight to a second scheduler, the task leaves the first, so
        // its destructor can take it out of the list that holds it.
        Scheduler first, second;
        auto probe = std::make_unique<Probe>();
        first.addTask(probe.get());
        second.addTask(probe.get());
        QVERIFY(!first.hasTask(probe.get()));
        QCOMPARE(probe->taskScheduler(), &second);

        // Removing it from a scheduler that does not list it changes nothing.
        first.removeTask(probe.get());
        QCOMPARE(probe->taskScheduler(), &second);

        probe.reset();
        QCOMPARE(second.taskAt(0), nullptr);
        second.tick();
    }

    void aTaskMayDestroyTheScheduler()
    {
        auto scheduler = std::make_unique<Scheduler>();
        Probe a, b;
        scheduler->addTask(&a);
        scheduler->addTask(&b);
        a.onRun = [&] { scheduler.reset(); };
        scheduler->tick();
        QCOMPARE(b.runs, QList<int>{});
        QCOMPARE(a.taskScheduler(), nullptr);
        QCOMPARE(b.taskScheduler(), nullptr);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestAnimTask)

#include "tst_animtask.moc"
