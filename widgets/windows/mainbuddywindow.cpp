/*
 * Lets two top-level windows take turns on the screen. Once setBuddy has made them point at each
 * other, showEvent copies the visible buddy's state and hides it, and hideEvent shows it again.
 * Which of the two is visible decides whether a hide passes the turn on, and m_closing, set in
 * closeEvent, stops that for good.
 */
#include "widgets/windows/mainbuddywindow.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QShowEvent>

namespace Orbel::OrbelWidgets {

namespace {

constexpr Qt::WindowStates placeStates = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

// Shows the window maximised, full-screen or normal as the other one is.
void showLike(QWidget* window, const QWidget* model)
{
    if (model->isMaximized())
        window->showMaximized();
    else if (model->isFullScreen())
        window->showFullScreen();
    else
        window->showNormal();
}

} // namespace

MainBuddyWindow::MainBuddyWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
}

MainBuddyWindow::~MainBuddyWindow() = default;

void MainBuddyWindow::setBuddy(MainBuddyWindow* buddy)
{
    if (buddy == m_buddy)
        return;
    disconnect(m_titleConnection);
    m_buddy = buddy;
    if (!buddy)
        return;
    // The buddy calls back here and returns at the check above because m_buddy is already set;
    // assigned after this call, the two would recurse without end.
    buddy->setBuddy(this);
    m_titleConnection =
        connect(this, &QWidget::windowTitleChanged, buddy, &MainBuddyWindow::handleWindowTitleChanged);
}

void MainBuddyWindow::handleWindowTitleChanged(const QString& title)
{
    if (windowTitle() != title)
        setWindowTitle(title);
}

void MainBuddyWindow::showEvent(QShowEvent* event)
{
    if (m_buddy && m_buddy->isVisible() && !event->spontaneous()) {
        Qt::WindowState state = Qt::WindowNoState;
        if (m_buddy->isMaximized())
            state = Qt::WindowMaximized;
        else if (m_buddy->isFullScreen())
            state = Qt::WindowFullScreen;
        setWindowState((windowState() & ~placeStates) | state);
        if (!isMaximized() && !isFullScreen())
            setGeometry(m_buddy->geometry());
        update();
    }
    QMainWindow::showEvent(event);
    // Hidden only now that this window counts as visible: the buddy's hideEvent sees that and does
    // not show itself or this window anew.
    if (m_buddy && m_buddy->isVisible())
        m_buddy->hide();
}

void MainBuddyWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    if (m_closing || !m_buddy || m_buddy->isVisible() || isMinimized())
        return;
    showLike(m_buddy, this);
}

void MainBuddyWindow::closeEvent(QCloseEvent* event)
{
    m_closing = true;
    QMainWindow::closeEvent(event);
}

} // namespace Orbel::OrbelWidgets
