#pragma once

#include <QMetaObject>
#include <QObject>

namespace Orbel::MMView {

// Counts what happens within one turn of the event loop: the count starts
// again once the loop has run. Many changes in one turn (find all, select
// all) are cheaper shown by one whole repaint than gathered item by item.
class TurnCounter
{
public:
    // The reset is queued on the owner, of which the counter is a member, so
    // it cannot outlive it.
    explicit TurnCounter(QObject* owner)
        : m_owner(owner)
    {
    }

    // One more (or count more) in this turn; answers how many so far,
    // counting these.
    int add(int count = 1)
    {
        if (m_count == 0)
            QMetaObject::invokeMethod(m_owner, [this] { m_count = 0; }, Qt::QueuedConnection);
        m_count += count;
        return m_count;
    }

private:
    QObject* m_owner;
    int m_count = 0;
};

} // namespace Orbel::MMView
