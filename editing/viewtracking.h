#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <initializer_list>

namespace Orbel::OrbelBase {
class Manager;
}

namespace Orbel::EditMan {

// The view a manager of this library follows: its change signals reach the
// manager's updateButtons() while it is tracked, and a tracked view that is
// destroyed is let go of at once.
class TrackedView
{
public:
    TrackedView() = default;
    ~TrackedView();

    TrackedView(const TrackedView&) = delete;
    TrackedView& operator=(const TrackedView&) = delete;

    // None when nothing is tracked or the view is gone.
    QObject* object() const { return m_view.data(); }

    // Lets go of the tracked view, then connects each named parameterless
    // signal the view declares (one it lacks is skipped) once. gone runs
    // after the view, destroyed while tracked, was let go of.
    void track(QObject* view, OrbelBase::Manager* manager, std::initializer_list<const char*> signatures,
               std::function<void()> gone);
    void release();

private:
    QPointer<QObject> m_view;
    QList<QMetaObject::Connection> m_connections;
};

// A tracked view seen through the interface its manager asks, cast once when
// tracking starts: a cast across the many bases of a map view costs more
// than the queries of a whole refresh.
template<typename Interface>
class TrackedViewOf : public TrackedView
{
public:
    void track(QObject* view, OrbelBase::Manager* manager, std::initializer_list<const char*> signatures,
               std::function<void()> gone)
    {
        TrackedView::track(view, manager, signatures, std::move(gone));
        m_interface = object() ? dynamic_cast<Interface*>(object()) : nullptr;
    }

    // None when nothing is tracked, the view is gone or lacks the interface.
    Interface* view() const { return object() ? m_interface : nullptr; }

private:
    Interface* m_interface = nullptr;
};

} // namespace Orbel::EditMan
