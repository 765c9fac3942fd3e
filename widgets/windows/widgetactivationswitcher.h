#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Orbel::UIUtil {

// Turns keyboard-focus moves into "activated" and "deactivated" signals for
// one watched widget (with its descendants when asked). The switcher queue
// drives every switcher from the application's focus changes.
//
// The slots are connected by signature text, as callers name them with Qt's
// SLOT(). Given an object, the switcher emits the QObject* signals with it
// (nothing once the object is gone) instead of the plain ones.
class WidgetActivationSwitcher : public QObject
{
    Q_OBJECT

public:
    // Receiver, slots, object and name may be null. Registers the switcher
    // with the queue.
    WidgetActivationSwitcher(QObject* parent, QWidget* watched, QObject* receiver, const char* activatedSlot,
                             const char* deactivatedSlot, bool includeChildren, QObject* object,
                             const char* name);
    ~WidgetActivationSwitcher() override;

    QWidget* watchedWidget() const { return m_watched; }
    bool isActive() const { return m_active; }
    bool includeChildren() const { return m_includeChildren; }
    QObject* object() const { return m_object; }
    bool objectMode() const { return m_objectMode; }

    // The watched widget exists and is the widget or, with children
    // included, one of its ancestors.
    bool covers(const QWidget* widget) const;

signals:
    void activated();
    void deactivated();
    void activated(QObject* object);
    void deactivated(QObject* object);

private:
    friend class WidgetActivationSwitcherQueue;

    void setActive(bool active);

    QPointer<QWidget> m_watched;
    bool m_active = false;
    bool m_includeChildren;
    QPointer<QObject> m_object;
    bool m_objectMode;
};

} // namespace Orbel::UIUtil
