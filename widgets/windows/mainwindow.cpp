/*
 * Builds the common frame of a top-level window and keeps its loose parts together. The
 * constructor sets up the status bar with the log button and progress bar and ties the window to
 * the log window, reached through LogWindowLink. Tool bars and dock widgets join through the
 * register methods; their guarded lists then drive raising, lowering and moving, and entries turn
 * null when a widget is deleted. A change of the movable option comes in through the options
 * signaller and ends in setDockWidgetsMovable.
 */
#include "widgets/windows/mainwindow.h"

#include "core/options/optionssettingscontainer.h"
#include "core/options/optionssignaller.h"
#include "media/icons/icondatabase.h"
#include "model/programoptions.h"
#include "widgets/logwindowlink.h"
#include "widgets/widgetslog.h"
#include "widgets/windows/actionstatusbarbutton.h"
#include "widgets/windows/statusbarwithgroupedwidgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMoveEvent>
#include <QProgressBar>
#include <QToolBar>

#include <utility>

namespace Orbel::OrbelWidgets {

namespace {

// The flag of a log message meant for the status bars.
constexpr int statusBarMessageFlag = 2048;

// Mask for setDockWidgetsMovable: a tool bar whose allowed areas share no bit with it keeps its
// own movability.
constexpr Qt::ToolBarAreas anyToolBarArea =
    Qt::TopToolBarArea | Qt::BottomToolBarArea | Qt::LeftToolBarArea | Qt::RightToolBarArea;

} // namespace

MainWindow::MainWindow(QWidget* parent, bool showStatusBar)
    : MainBuddyWindow(parent, Qt::Window)
{
    if (OptionsUI::OptionsSettingsContainer* options = Document::programOptions()) {
        if (OptionsUI::OptionsSignaller* signaller = options->signaller())
            connect(signaller, &OptionsUI::OptionsSignaller::dockWidgetsMovableChanged, this,
                    &MainWindow::setDockWidgetsMovable);
        // Only the member is set, as no tool bar is registered yet; registerToolBar applies the
        // value to each one later.
        m_dockWidgetsMovable = options->dockWindowsMovable();
    }

    auto* statusBar = new UIUtil::StatusBarWithGroupedWidgets(this);
    statusBar->setMouseTracking(true);
    // Must come before connectLogWindow, which asks statusBar() for its receiver: without a bar
    // set, QMainWindow would make a plain one there.
    setStatusBar(statusBar);
    statusBar->setVisible(showStatusBar);

    m_showLogAction =
        new QAction(IconDB::IconDatabase::Instance()->icon(QStringLiteral("information")), tr("Show Log Messages"), this);
    m_showLogButton = new UIUtil::ActionStatusBarButton(m_showLogAction, statusBar);
    connect(m_showLogAction, &QAction::triggered, this, &MainWindow::showLogWindow);
    statusBar->addPermanentWidget(m_showLogButton, 0);

    connectLogWindow();

    m_progressBar = new QProgressBar(this);
    statusBar->addWidgetToGroup(m_progressBar, 0);
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    m_progressBar->setFocusPolicy(Qt::NoFocus);
    if (UIUtil::LogWindowLink* link = UIUtil::LogWindowLink::link())
        link->addProgressBar(QStringLiteral("main"), m_progressBar, true);
}

MainWindow::~MainWindow() = default;

void MainWindow::connectLogWindow()
{
    UIUtil::LogWindowLink* link = UIUtil::LogWindowLink::link();
    QObject* logWindow = link ? link->window() : nullptr;
    if (!logWindow)
        return;
    // The log window lives above this library and is known only as an
    // object, so both connections go by signature.
    if (!connect(this, SIGNAL(logMessage(int, QString)), logWindow, SLOT(logMessage(int, QString))))
        qCWarning(lcWidgets) << "A main window could not send its log messages to the log window"
                             << logWindow->metaObject()->className();
    if (!connect(logWindow, SIGNAL(showStatusBarMessage(QString, int)), statusBar(),
                 SLOT(showMessage(QString, int))))
        qCWarning(lcWidgets) << "A main window could not show the log window's status-bar messages from"
                             << logWindow->metaObject()->className();
}

void MainWindow::registerToolBar(QToolBar* toolBar)
{
    // A tool bar listed twice would be shifted twice by each moveEvent.
    if (!toolBar || m_toolBars.contains(toolBar))
        return;
    if (toolBar->isMovable() != m_dockWidgetsMovable)
        toolBar->setMovable(m_dockWidgetsMovable);
    m_toolBars.append(toolBar);
}

void MainWindow::registerDockWidget(QDockWidget* dockWidget)
{
    if (!dockWidget || m_dockWidgets.contains(dockWidget))
        return;
    // Unlike a tool bar, a dock widget does not get its movability changed here or in
    // setDockWidgetsMovable; it is listed for raising, lowering and moving.
    m_dockWidgets.append(dockWidget);
}

UIUtil::StatusBarWithGroupedWidgets* MainWindow::groupedStatusBar() const
{
    // Not through statusBar(), which would make a plain bar when there is
    // none. The grouped bar has no meta-object of its own.
    const QList<QStatusBar*> bars = findChildren<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    for (QStatusBar* bar : bars)
        if (auto* grouped = dynamic_cast<UIUtil::StatusBarWithGroupedWidgets*>(bar))
            return grouped;
    return nullptr;
}

void MainWindow::raiseFloatingWindows()
{
    // Docked widgets are left out, since raise() would only restack them among their siblings
    // inside the window.
    for (const QPointer<QDockWidget>& dock : std::as_const(m_dockWidgets))
        if (dock && dock->isFloating())
            dock->raise();
    for (const QPointer<QToolBar>& toolBar : std::as_const(m_toolBars))
        if (toolBar && toolBar->isFloating())
            toolBar->raise();
}

void MainWindow::lowerFloatingWindows()
{
    for (const QPointer<QDockWidget>& dock : std::as_const(m_dockWidgets))
        if (dock && dock->isFloating())
            dock->lower();
    for (const QPointer<QToolBar>& toolBar : std::as_const(m_toolBars))
        if (toolBar && toolBar->isFloating())
            toolBar->lower();
}

void MainWindow::setDockWidgetsMovable(bool movable)
{
    // The signaller also leads back to this slot. A call that brings the value already stored
    // leaves the option unchanged, so the round between windows ends there.
    m_dockWidgetsMovable = movable;
    for (const QPointer<QToolBar>& toolBar : std::as_const(m_toolBars))
        if (toolBar && (toolBar->allowedAreas() & anyToolBarArea))
            toolBar->setMovable(movable);
    // Stored only when it changed; the signaller then tells the other windows.
    if (OptionsUI::OptionsSettingsContainer* options = Document::programOptions())
        options->setDockWindowsMovable(movable);
}

void MainWindow::toggleDockWidgetsMovable()
{
    setDockWidgetsMovable(!m_dockWidgetsMovable);
}

void MainWindow::setUsesTextLabel(bool)
{
}

void MainWindow::toggleUsesTextLabel()
{
}

void MainWindow::setShowStatusBar(bool)
{
}

void MainWindow::setEnableLockToolbars(bool on)
{
    m_lockToolbarsEnabled = on;
}

void MainWindow::showLogWindow()
{
    if (UIUtil::LogWindowLink* link = UIUtil::LogWindowLink::link())
        link->showWindow(true);
}

void MainWindow::emitLogMessage(int flags, const QString& text)
{
    emit logMessage(flags, text);
}

void MainWindow::onLogMessage(int flags, const QString& text)
{
    // Compares the whole value, not the bit: 2048 is dropped, while 2048 combined with another
    // flag, such as 2049, is passed on.
    if (flags != statusBarMessageFlag)
        emitLogMessage(flags, text);
}

void MainWindow::resizeTo1024x768()
{
    // resize() excludes the window frame, so this leaves 2 pixels of 1024 and 32 of 768 for it;
    // the slot below does the same with 1280 and 720.
    resize(1022, 736);
}

void MainWindow::resizeTo1280x720()
{
    resize(1278, 688);
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    MainBuddyWindow::moveEvent(event);
    // Floating parts keep their offset to the window: a move from (100, 100) to (130, 90) gives
    // (30, -10) and takes a dock at (500, 200) to (530, 190). The event's positions exclude the
    // frame and pos() includes it, but only the difference is used, so the two never mix.
    const QPoint delta = event->pos() - event->oldPos();
    for (const QPointer<QDockWidget>& dock : std::as_const(m_dockWidgets))
        if (dock && dock->isFloating())
            dock->move(dock->pos() + delta);
    for (const QPointer<QToolBar>& toolBar : std::as_const(m_toolBars))
        if (toolBar && toolBar->isFloating())
            toolBar->move(toolBar->pos() + delta);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Sent before the base class sets m_closing, so receivers called directly still find
    // isClosing() false on a first close.
    emit aboutToClose();
    MainBuddyWindow::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        emit paletteChanged();
        // Null when the window's bar has been replaced by a plain one, which then gets no style
        // update.
        if (UIUtil::StatusBarWithGroupedWidgets* bar = groupedStatusBar())
            bar->updateStyleSheets();
    }
    MainBuddyWindow::changeEvent(event);
}

} // namespace Orbel::OrbelWidgets
