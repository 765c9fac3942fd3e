/*
 * Sends mouse events, stamped by a clock of its own, straight to the widget that a callback names
 * anew for each event. Clicks, double clicks and drags are all sequences of send(), which does the
 * stamping.
 */
#include "helper_mapinput.h"


#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

#include <utility>

namespace Orbel::Test {

ViewportMouse::ViewportMouse(std::function<QWidget*()> target)
    : m_target(std::move(target))
{
}

void ViewportMouse::send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons,
                         Qt::KeyboardModifiers modifiers)
{
    QWidget* target = m_target();
    // The clock moves on before the event: a first double click has its events at 10000, 10010,
    // 10020 and 10030, and the next press comes at 20030.
    m_clock += type == QEvent::MouseButtonPress ? 10000 : 10;
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, modifiers,
                      QPointingDevice::primaryPointingDevice());
    event.setTimestamp(quint64(m_clock));
    QApplication::sendEvent(target, &event);
}

void ViewportMouse::click(const QPoint& at, Qt::KeyboardModifiers modifiers)
{
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
}

void ViewportMouse::doubleClick(const QPoint& at)
{
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // The second press, which Qt delivers as the double click, follows the
    // first release closely: the ideas on the map tell a double click by
    // the releases' times.
    send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void ViewportMouse::drag(const QPoint& from, const QPoint& to, int steps)
{
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // From x = 0 to 100 in 4 steps the moves go to 25, 50, 75 and 100, so the last is at the
    // release point. With 0 steps there are none.
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

} // namespace Orbel::Test
