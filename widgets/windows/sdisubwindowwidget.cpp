/*
 * Creates a tool window as a child of the main window, if there is one, and enters it in that
 * window's list.
 */
#include "widgets/windows/sdisubwindowwidget.h"

#include "widgets/windows/sdimainwindow.h"

namespace Orbel::OrbelWidgets {

SDISubWindowWidget::SDISubWindowWidget(SDIMainWindow* mainWindow, Qt::WindowFlags flags)
    : QWidget(mainWindow, flags | Qt::Tool)
    , m_mainWindow(mainWindow)
{
    if (mainWindow)
        mainWindow->addSubWindowWidget(this);
    setWindowFlags(flags | Qt::Tool);
}

SDISubWindowWidget::~SDISubWindowWidget() = default;

} // namespace Orbel::OrbelWidgets
