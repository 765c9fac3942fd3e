#include "core/anim/scheduler.h"

#include "core/anim/task.h"

#include <QPointer>

#include <algorithm>

namespace Orbel::AnimMan {

Scheduler::Scheduler(QObject* parent)
    : QObject(parent)
{
}

Scheduler::~Scheduler()
{
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        Task* task = m_tasks.at(i);
        if (!task)
            continue;
        std::replace(m_tasks.begin(), m_tasks.end(), task, static_cast<Task*>(nullptr));
        if (task->m_scheduler == this)
            task->m_scheduler = nullptr;
    }
}

void Scheduler::addTask(Task* task)
{
    if (!task || m_tasks.contains(task))
        return;
    // A task is listed by one scheduler only, so that its destructor can take
    // it out of the one list that holds it.
    if (task->m_scheduler && task->m_scheduler != this)
        task->stop();

    const qsizetype empty = m_tasks.indexOf(nullptr);
    if (empty >= 0)
        m_tasks[empty] = task;
    else
        m_tasks.append(task);
    task->m_scheduler = this;
}

void Scheduler::removeTask(Task* task)
{
    if (!task)
        return;
    std::replace(m_tasks.begin(), m_tasks.end(), task, static_cast<Task*>(nullptr));
    if (task->m_scheduler == this)
        task->m_scheduler = nullptr;
}

Task* Scheduler::taskAt(int index) const
{
    return index >= 0 && index < m_tasks.size() ? m_tasks.at(index) : nullptr;
}

bool Scheduler::hasTask(const Task* task) const
{
    return task && m_tasks.contains(task);
}

void Scheduler::tick()
{
    // A task may stop, add or destroy tasks, or even this scheduler, while it
    // runs; the length is read anew before every step.
    const QPointer<Scheduler> alive(this);
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        if (Task* task = m_tasks.at(i)) {
            task->tickTask();
            if (!alive)
                return;
        }
    }
}

} // namespace Orbel::AnimMan
