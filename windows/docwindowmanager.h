#pragma once

#include "app/base/manager.h"

#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QString>

class QAction;


namespace Orbel::DocWindowMan {

class DocViewFrame;
class DocViewFrameCreator;
class DocWindow;

// The window-level commands of one document window (slot 3): close, quit,
// another window on the same document, which views show and how they are
// arranged, minimise, maximise and resize. It also keeps the view creators
// through which the window builds its views.
class DocWindowManager : public OrbelBase::Manager
{
    Q_OBJECT

public:
    static constexpr int managerId = 3;
    static constexpr int multipleWindowsFeature = 62;
    static constexpr int statusBarGroup = 0;

    explicit DocWindowManager(OrbelBase::Container* container);
    // Runs destroyActions first.
    ~DocWindowManager() override;

    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override;
    void start() override;
    void attachWindow(QObject* window) override;
    void setMainWindow(QObject* window) override;
    void destroyActions() override;
    void logStarting() override;
    QString name() const override;
    void doUpdateButtons() override;

    virtual QWidget* mainWindow() const;
    virtual DocViewFrame* activeViewFrame() const;
    virtual bool isTextViewShown() const;
    virtual int documentWindowCount() const;
    virtual void closeAllWindows();
    // Adds no entry.
    virtual void addContextMenuEntries(DocViewFrame* frame, QMenu* menu, bool flag);

    // Replaces an earlier creator of the key. Not owned.
    void registerViewCreator(const QString& key, DocViewFrameCreator* creator);
    // None for a key never registered.
    DocViewFrameCreator* viewCreator(const QString& key) const;
    // The served window when it is a document window.
    DocWindow* window() const;
    void showSplitView();
    // "splitviewvermt" for a widget taller than wide, else "splitviewhormt".
    void updateSplitMenuIcon(QWidget* widget);

    // The command of a registry name ("fileclose", "newwindow", ...); none
    // when it was not made or is gone.
    QAction* command(const QString& name) const;
    QMenu* splitViewsMenu() const { return m_splitMenu.data(); }

public slots:
    void onNewDocWindowInFocus();
    void setFullScreen(bool on);
    void refreshCurrentView();
    void addWindow();
    void closeWindow();
    void showMindmapView();
    void showTextView();
    void showSplitViewHorMT();
    void showSplitViewHorTM();
    void showSplitViewVerMT();
    void showSplitViewVerTM();
    void minimizeMainWindow();
    void toggleMaximizeMainWindow();
    void resizeTo1024x768();
    void onObjectFocusActivated(QObject* object) override;
    void onObjectFocusDeactivated(QObject* object) override;

private:
    QAction* makeCommand(const QString& name, const QString& text, const QString& iconName,
                         const QString& toolTip, const QString& title, const QString& description, bool checkable,
                         int feature = -1);
    // The home-page window when it is shown, else the served window.
    QWidget* windowToMinimiseOrMaximise() const;
    QIcon iconFor(const QString& name) const;

    QPointer<QWidget> m_window;
    QHash<QString, QPointer<QAction>> m_commands;
    QPointer<QMenu> m_splitMenu;
    QHash<QString, DocViewFrameCreator*> m_creators;
};

} // namespace Orbel::DocWindowMan
