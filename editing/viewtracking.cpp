/*
 * Connects a view's change signals to a manager's updateButtons() slot, both looked up by name at
 * run time, so this code needs no knowledge of the view's class. track() begins with release(), so
 * at most one view is followed at a time.
 */
#include "editing/viewtracking.h"

#include "app/base/manager.h"

#include <QMetaMethod>

namespace Orbel::EditMan {

TrackedView::~TrackedView()
{
    release();
}

void TrackedView::track(QObject* view, OrbelBase::Manager* manager, std::initializer_list<const char*> signatures,
                        std::function<void()> gone)
{
    release();
    if (!view || !manager)
        return;
    m_view = view;
    const QMetaObject* managerMeta = manager->metaObject();
    const QMetaMethod update = managerMeta->method(managerMeta->indexOfSlot("updateButtons()"));
    const QMetaObject* meta = view->metaObject();
    for (const char* signature : signatures) {
        const int index = meta->indexOfSignal(signature);
        if (index >= 0)
            m_connections.append(QObject::connect(view, meta->method(index), manager, update, Qt::UniqueConnection));
    }
    m_connections.append(QObject::connect(view, &QObject::destroyed, manager, [this, gone = std::move(gone)] {
        // Copied out first because release() drops the connection that owns this lambda and its
        // captures. The callback then runs with object() already null, and may start tracking
        // another view.
        const std::function<void()> callback = gone;
        release();
        if (callback)
            callback();
    }));
}

void TrackedView::release()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
    m_view = nullptr;
}

} // namespace Orbel::EditMan
