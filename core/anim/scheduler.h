#pragma once

#include <QList>
#include <QObject>

namespace Orbel::AnimMan {

class Task;

// The task list of one window's animation clock. Each tick runs every listed
// task's tick step in list order. A removed task leaves an empty place that a
// later addition fills; the list never shrinks. Tasks are not owned: a
// destroyed task leaves its place, and a destroyed scheduler detaches every
// task it lists.
class Scheduler : public QObject
{
    Q_OBJECT

public:
    explicit Scheduler(QObject* parent = nullptr);
    ~Scheduler() override;

    // Lists the task once, in the first empty place or at the end, and makes
    // it leave any other scheduler it had joined.
    void addTask(Task* task);
    // Empties the task's place; the task forgets this scheduler.
    void removeTask(Task* task);

    // Places, empty ones included.
    int placeCount() const { return m_tasks.size(); }
    // The task at a place; none for an empty place or an index out of range.
    Task* taskAt(int index) const;
    bool hasTask(const Task* task) const;

public slots:
    // One pass. A task added during the pass at a later place is ticked in the
    // same pass; one removed during the pass is skipped.
    void tick();

private:
    QList<Task*> m_tasks;
};

} // namespace Orbel::AnimMan
