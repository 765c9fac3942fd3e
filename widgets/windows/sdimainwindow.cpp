/*
 * Keeps weak pointers to the floating sub-windows and repeats the window's own raise, lower and
 * move on them. Deleted sub-windows leave null entries behind, which the loops skip.
 */
#include "widgets/windows/sdimainwindow.h"

#include <QMoveEvent>

#include <utility>

namespace Orbel::OrbelWidgets {

SDIMainWindow::SDIMainWindow(QWidget* parent, bool showStatusBar)
    : MainWindow(parent, showStatusBar)
{
}

SDIMainWindow::~SDIMainWindow() = default;

void SDIMainWindow::addSubWindowWidget(QWidget* widget)
{
    if (!widget || m_subWindowWidgets.contains(widget))
        return;
    m_subWindowWidgets.append(widget);
}

void SDIMainWindow::raiseFloatingWindows()
{
    MainWindow::raiseFloatingWindows();
    for (const QPointer<QWidget>& widget : std::as_const(m_subWindowWidgets))
        if (widget)
            widget->raise();
}

void SDIMainWindow::lowerFloatingWindows()
{
    MainWindow::lowerFloatingWindows();
    for (const QPointer<QWidget>& widget : std::as_const(m_subWindowWidgets))
        if (widget)
            widget->lower();
}

void SDIMainWindow::moveEvent(QMoveEvent* event)
{
    MainWindow::moveEvent(event);
    // Going from (100, 100) to (130, 90) gives (30, -10); adding it to each sub-window keeps its
    // offset from the main window.
    const QPoint delta = event->pos() - event->oldPos();
    for (const QPointer<QWidget>& widget : std::as_const(m_subWindowWidgets))
        if (widget)
            widget->move(widget->pos() + delta);
}

} // namespace Orbel::OrbelWidgets
