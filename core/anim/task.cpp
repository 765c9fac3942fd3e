#include "core/anim/task.h"

#include "core/anim/animationmanagertaskif.h"
#include "core/anim/scheduler.h"
#include "core/anim/taskowner.h"

#include <QObject>

namespace Orbel::AnimMan {

Task::Task(QObject* owner)
    : m_owner(owner)
{
}

Task::~Task()
{
    stop();
}

void Task::start(int interval, QObject* owner)
{
    if (!m_owner)
        m_owner = owner;
    m_interval = interval;

    const auto* taskOwner = dynamic_cast<const TaskOwner*>(m_owner.data());
    if (AnimationManagerTaskIF* manager = taskOwner ? taskOwner->animationManagerTaskIF() : nullptr) {
        Scheduler* next = manager->scheduler();
        stop();
        if (next)
            next->addTask(this);
    }

    m_previousTick = QTime();
    m_lastTick = QTime();
}

void Task::stop()
{
    // Forget first, so the scheduler's removal does not come back here.
    Scheduler* scheduler = m_scheduler;
    m_scheduler = nullptr;
    if (scheduler)
        scheduler->removeTask(this);
}

void Task::tickTask()
{
    m_previousTick = m_lastTick;
    m_lastTick = QTime::currentTime();
    if (m_countdown > 1) {
        --m_countdown;
        return;
    }
    // msecsTo gives 0 when either time is invalid (the first tick after a
    // start) and a negative value across midnight, which is passed on as is.
    runTask(m_previousTick.msecsTo(m_lastTick));
    m_countdown = m_interval;
}

} // namespace Orbel::AnimMan
