#pragma once

#include "tests/support/mapviewof.h"

#include <QEvent>
#include <QPoint>

#include <functional>

class QWidget;

namespace Orbel::Test {

// Mouse input on a widget (the map's viewport) as a user gives it. The
// events carry a clock of their own, far enough apart that separate clicks
// never make a double click unless one is asked for.
class ViewportMouse
{
public:
    explicit ViewportMouse(std::function<QWidget*()> target);

    void send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void doubleClick(const QPoint& at);
    // Press, the moves in equal steps, release.
    void drag(const QPoint& from, const QPoint& to, int steps);

private:
    std::function<QWidget*()> m_target;
    qint64 m_clock = 0;
};

} // namespace Orbel::Test
