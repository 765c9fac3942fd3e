// The first manager of every document window: it makes the window's side
// panels and managed tool bars on request from its tables, restores and
// saves their state, keeps the side panels of one family together, fills the
// window's menu of tool bars and panels and switches tool bars movable.
#pragma once

#include "app/base/manager.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <optional>

class QAction;
class QDomDocument;
class QMainWindow;
class QMenu;
class QSettings;
class QToolBar;

namespace Orbel::DockWidgetMan {

class DockWidget;
class DockWidgetManager;
class DockWidgetFactory;
class ManagedToolBar;

// Tool-bar keys without a name in the enumeration.
inline constexpr int CanvasToolBarKey = 13;
inline constexpr int RibbonQuickToolsKey = 39;
inline constexpr int RibbonToolBarKey = 40;

// Registers the settings the docks use ("initialcanvaswidth",
// "initialcanvasheight", "defaultideasize"); declared by the document
// options.
void registerVariableDefs();

struct DockWidgetDef
{
    int key;
    const char* title;
    int initialArea; // Qt::DockWidgetArea, 0 for none
    bool floating;
    bool shownByDefault;
};

struct ToolBarDef
{
    int key;
    const char* title;
    int feature;
    int initialArea; // Qt::ToolBarArea
    int allowedAreas;
    bool lineBreakAfter;
    bool userEnabledDefault;
    bool persistent;
    bool createAtStart;
};

// A stored whole number under "ToolBars/<KEY>", or nothing when the text is
// no number.
std::optional<int> storedInt(const QSettings& settings, const QString& key);

// Logs, as a detail, that a stored value of a panel or tool bar ("what") is
// not usable and the thing ("kind") keeps its default.
void logRefusedState(DockWidgetManager* manager, const QString& group, const QString& what, const QString& kind);

// The tables, in menu order; a key outside them gets the defaults.
const QList<DockWidgetDef>& dockWidgetDefs();
const QList<ToolBarDef>& toolBarDefs();
// Keys whose docks share one tabbed stack; the families of docks; the side
// panels that exclude each other.
const QList<int>& tabbedDockWidgetKeys();
const QList<QList<int>>& dockGroups();
const QList<int>& sidePanelKeys();

class DockWidgetManager : public OrbelBase::Manager
{
    Q_OBJECT

public:
    // The container's slot of this manager.
    static constexpr int managerId = 0;

    explicit DockWidgetManager(OrbelBase::Container* container);
    ~DockWidgetManager() override;

    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override;
    void start() override;
    void attachWindow(QObject* window) override;
    void setMainWindow(QObject* window) override;
    void destroyActions() override;
    void logStarting() override;
    QString name() const override;
    void doUpdateButtons() override;

    DockWidget* findOrCreateDockWidget(int key, QMainWindow* window);
    void hideOtherSidePanels(int key);
    ManagedToolBar* findOrCreateManagedToolBar(int key, QMainWindow* window);
    QToolBar* findOrCreateToolBar(int key, QMainWindow* window);
    ManagedToolBar* managedToolBar(int key) const;
    QToolBar* toolBar(int key) const;
    DockWidget* dockWidget(int key) const;

    // A null factory or one that is no QObject is ignored.
    void registerDockWidgetFactory(int key, DockWidgetFactory* factory);
    DockWidgetFactory* dockWidgetFactory(int key) const;

    void fillDockWidgetMenu(QMenu* menu);
    void restoreDefaultLayout();
    void onDockWidgetClosed(int key);
    void onDockWidgetShown(int key);

    QStringList userProfileEntries() const;
    bool readUserProfile(QDomDocument* document);

    // The container's main window, when it is a QMainWindow.
    QMainWindow* mainWindow() const;
    int firstTabbedKey() const { return m_firstTabbedKey; }
    // One Detail line in the log (a stored state that was not used).
    void logDetail(const QString& text);

signals:
    void dockClipartClose();
    void dockPresenterClose();
    void dockReferencesClose();

public slots:
    void slotArrangeInPreferredArea();
    void slotArrangeInBottomArea();
    void slotArrangeInFrameArea();
    void dockWidgetMenuActionTriggered(QAction* action);
    void setDockWidgetVisible(int key, bool visible);
    void setToolBarVisible(int key, bool visible);
    void onAdvancedModeClicked();
    void onToggleMoveToolBars();
    void setToolBarsMovable(bool movable);

private:
    void arrangeToolBars();

    QMap<int, QPointer<DockWidget>> m_dockWidgets;
    QMap<int, QPointer<ManagedToolBar>> m_toolBars;
    QMap<int, QPointer<QObject>> m_factories;
    int m_firstTabbedKey = -1;
};

} // namespace Orbel::DockWidgetMan
