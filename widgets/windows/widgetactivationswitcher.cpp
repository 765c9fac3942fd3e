/*
 * Ties a receiver's slots to the activation signals and keeps the switcher enrolled in the queue
 * from constructor to destructor. On a focus change the queue asks covers() whether the new focus
 * widget belongs to this switcher, then calls setActive() to record a changed state and emit the
 * matching signal.
 */
#include "widgets/windows/widgetactivationswitcher.h"

#include "widgets/widgetslog.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QWidget>

namespace Orbel::UIUtil {

namespace {

void connectBySignature(QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    // A caller may want only one of the two signals and pass null for the other slot.
    if (!slot)
        return;
    if (!QObject::connect(sender, signal, receiver, slot))
        qCWarning(lcWidgets) << "An activation switcher could not connect" << signal << "to" << slot << "of"
                             << receiver->metaObject()->className();
}

} // namespace

WidgetActivationSwitcher::WidgetActivationSwitcher(QObject* parent, QWidget* watched, QObject* receiver,
                                                   const char* activatedSlot, const char* deactivatedSlot,
                                                   bool includeChildren, QObject* object, const char* name)
    : QObject(parent)
    , m_watched(watched)
    , m_includeChildren(includeChildren)
    , m_object(object)
    , m_objectMode(object != nullptr)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (receiver) {
        if (m_objectMode) {
            connectBySignature(this, SIGNAL(activated(QObject*)), receiver, activatedSlot);
            connectBySignature(this, SIGNAL(deactivated(QObject*)), receiver, deactivatedSlot);
        } else {
            connectBySignature(this, SIGNAL(activated()), receiver, activatedSlot);
            connectBySignature(this, SIGNAL(deactivated()), receiver, deactivatedSlot);
        }
    }
    WidgetActivationSwitcherQueue::Instance()->addSwitcher(this);
}

WidgetActivationSwitcher::~WidgetActivationSwitcher()
{
    // Asked first because Instance() may create a queue, which is pointless when there is none to
    // leave.
    if (WidgetActivationSwitcherQueue::hasInstance())
        WidgetActivationSwitcherQueue::Instance()->removeSwitcher(this);
}

bool WidgetActivationSwitcher::covers(const QWidget* widget) const
{
    const QWidget* watched = m_watched.data();
    if (!watched || !widget)
        return false;
    if (watched == widget)
        return true;
    if (!m_includeChildren)
        return false;
    // parentWidget() does not stop at window borders, so a dialog parented inside the watched
    // widget counts as well.
    for (const QWidget* ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (ancestor == watched)
            return true;
    return false;
}

void WidgetActivationSwitcher::setActive(bool active)
{
    // Set before the signal goes out, so that a slot reading isActive() sees the new state.
    m_active = active;
    // m_objectMode stays true after the object dies, so the switcher falls silent then and does
    // not switch to the plain signals.
    if (m_objectMode) {
        // The object's own signals only while it exists.
        if (QObject* object = m_object.data()) {
            if (active)
                emit activated(object);
            else
                emit deactivated(object);
        }
        return;
    }
    if (active)
        emit activated();
    else
        emit deactivated();
}

} // namespace Orbel::UIUtil
