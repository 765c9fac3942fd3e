// A tool bar of a document window that the dock widget manager placed: the
// wrapper keeps its key, the user's choice to switch it off and its place in
// the user settings under "ToolBars/<KEY>", and passes on its signals.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QToolBar>

class QMainWindow;

namespace Orbel::DockWidgetMan {

class DockWidgetManager;

class ManagedToolBar : public QObject
{
    Q_OBJECT

public:
    // Registers the tool bar with the window (a program main window) and
    // leaves it fixed. The window owns the tool bar, the manager the wrapper.
    ManagedToolBar(QToolBar* toolBar, DockWidgetManager* manager, int key, bool persistent, QMainWindow* window,
                   const QString& title, Qt::Orientation orientation);
    ~ManagedToolBar() override;

    QToolBar* toolBar() const { return m_toolBar; }
    int key() const { return m_key; }
    bool isPersistent() const { return m_persistent; }
    bool isUserDisabled() const { return m_userDisabled; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    bool isEnabled() const;
    // True while nothing was added to the tool bar.
    bool hasNoItems() const;
    QMainWindow* mainWindow() const;

    void setUserEnabled(bool enabled);
    void toggleUserEnabled();
    // Shows or hides the tool bar without changing the user's choice.
    void setVisible(bool visible);

    // False when not persistent or nothing is stored; a stored value Qt
    // would refuse is left out.
    bool restoreState();
    void saveState();

    static QString settingsGroup(int key);

signals:
    void actionTriggered(QAction* action);
    void allowedAreasChanged(Qt::ToolBarAreas areas);
    void iconSizeChanged(const QSize& size);
    void movableChanged(bool movable);
    void orientationChanged(Qt::Orientation orientation);
    void toolButtonStyleChanged(Qt::ToolButtonStyle style);
    void topLevelChanged(bool topLevel);
    void visibilityChanged(bool visible);

private:
    QPointer<QToolBar> m_toolBar;
    QPointer<DockWidgetManager> m_manager;
    int m_key;
    bool m_persistent;
    bool m_userDisabled = false;
    QString m_title;
};

} // namespace Orbel::DockWidgetMan
