#pragma once

#include "widgets/windows/actionstatusbarbutton.h"
#include "widgets/windows/iditeminterface.h"
#include "widgets/windows/mainbuddywindow.h"

#include <QAction>
#include <QDockWidget>
#include <QList>
#include <QProgressBar>
#include <QPointer>
#include <QString>
#include <QToolBar>

class QKeyEvent;
class QMenu;

namespace Orbel::UIUtil {
class StatusBarWithGroupedWidgets;
} // namespace Orbel::UIUtil

namespace Orbel::OrbelWidgets {

// Base of the program's top-level windows: an identity, a grouped status bar
// with the window's progress bar and a "Show Log Messages" button, log
// routing to the application's log window, tool bars whose movability
// follows the option "dockwindowsmovable", floating dock widgets and tool
// bars that move, rise and sink with the window, and the key-tip operations
// every concrete window implements (with KeyTip's placing and access-key
// rules).
class MainWindow : public MainBuddyWindow, public Util::IDItem
{
    Q_OBJECT
    Q_INTERFACES(Orbel::Util::IDItem)

public:
    // Always a plain top-level window with a fresh random identity.
    MainWindow(QWidget* parent, bool showStatusBar);
    ~MainWindow() override;

    // Ignored when null or already listed.
    void registerToolBar(QToolBar* toolBar);
    void registerDockWidget(QDockWidget* dockWidget);
    // The status bar when it is the grouped one, else null.
    UIUtil::StatusBarWithGroupedWidgets* groupedStatusBar() const;

    bool dockWidgetsMovable() const { return m_dockWidgetsMovable; }
    bool lockToolbarsEnabled() const { return m_lockToolbarsEnabled; }
    QAction* showLogAction() const { return m_showLogAction; }
    UIUtil::ActionStatusBarButton* showLogButton() const { return m_showLogButton; }
    QProgressBar* progressBar() const { return m_progressBar; }

    virtual void raiseFloatingWindows();
    virtual void lowerFloatingWindows();

    // Key tips. True while the window's key tips are on screen.
    virtual bool keyTipsShown() const = 0;
    // On: remembers the focus widget, focuses the window and makes the
    // window-level tips; off: removes every tip and scope and gives the
    // focus back.
    virtual void setKeyTipsActive(bool on) = 0;
    // The concrete windows answer KeyTip::accessKey(text).
    virtual QString accessKey(const QString& text) const = 0;
    // Places every tip with KeyTip::placeAtAnchor, shows it and records in
    // usable whether it is visible.
    virtual void placeKeyTips() = 0;
    // The window leads to createWindowKeyTips, a menu to createMenuKeyTips
    // and assignKeyTipTexts, another widget becomes the scope and
    // createGroupKeyTips is emitted.
    virtual void createKeyTips(QObject* scope) = 0;
    virtual void assignKeyTipTexts() = 0;
    // True when there were tips to delete.
    virtual bool hideKeyTips() = 0;
    virtual void createWindowKeyTips() = 0;
    // The open pop-up menu when the menu is null; false without a menu.
    virtual bool createMenuKeyTips(QMenu* menu) = 0;
    virtual void deleteKeyTips() = 0;
    virtual bool handleKeyTipKey(QKeyEvent* event) = 0;
    virtual void createStatusBarKeyTips() = 0;

public slots:
    virtual void setDockWidgetsMovable(bool movable);
    virtual void toggleDockWidgetsMovable();
    virtual void setUsesTextLabel(bool on);
    virtual void toggleUsesTextLabel();
    virtual void setShowStatusBar(bool on);
    virtual void setEnableLockToolbars(bool on);
    virtual void showLogWindow();
    virtual void emitLogMessage(int flags, const QString& text);
    // Passes the message on, except a status-bar message (flags 2048).
    virtual void onLogMessage(int flags, const QString& text);
    // Client areas of 1022 x 736 and 1278 x 688.
    virtual void resizeTo1024x768();
    virtual void resizeTo1280x720();

signals:
    void logMessage(int flags, const QString& text);
    void usesTextLabelToggled(bool on);
    void aboutToClose();
    void altKeyPressed();
    void paletteChanged();
    void showRibbonKeyTips(QWidget* scope);
    void createRibbonKeyTips();
    void createGroupKeyTips();

protected:
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    const QList<QPointer<QToolBar>>& toolBars() const { return m_toolBars; }
    const QList<QPointer<QDockWidget>>& dockWidgets() const { return m_dockWidgets; }

private:
    void connectLogWindow();

    bool m_lockToolbarsEnabled = true;
    bool m_dockWidgetsMovable = false;
    QList<QPointer<QToolBar>> m_toolBars;
    QList<QPointer<QDockWidget>> m_dockWidgets;
    QPointer<QAction> m_showLogAction;
    QPointer<UIUtil::ActionStatusBarButton> m_showLogButton;
    QPointer<QProgressBar> m_progressBar;
};

} // namespace Orbel::OrbelWidgets
