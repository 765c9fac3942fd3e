#pragma once

#include "app/base/manager.h"
#include "editing/viewtracking.h"
#include "windows/dock/dockwidgetfactory.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QToolBar>

#include <memory>

namespace Orbel::FindMan {

class FindView;

struct FindManagerUI
{
    QPointer<QAction> findAction;
    QPointer<QToolBar> findToolBar;
};

// The Find command of a document window (container slot 9) and its find
// tool bar: each search typed into the bar goes to the focused view that
// can be searched, and the number of matches goes to the status bar.
class FindManager : public OrbelBase::Manager, public DockWidgetMan::DockWidgetFactory
{
    Q_OBJECT

public:
    static constexpr int managerId = 9;
    // The tool-bar key of the find bar with the dock widget manager.
    static constexpr int finderToolBarKey = 33;
    // The flags of the search reports in the window's log.
    static constexpr int reportFlags = 2048;

    explicit FindManager(OrbelBase::Container* container);
    ~FindManager() override;

    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override;
    void start() override;
    void attachWindow(QObject* window) override;
    void setMainWindow(QObject* window) override;
    void destroyActions() override;
    void logStarting() override;
    QString name() const override;
    void doUpdateButtons() override;
    void onViewChanged(QObject* view) override;
    void onViewRemoved(QObject* view) override;

    // --- DockWidgetFactory ---
    QToolBar* createToolBar(int key, QWidget* parent) override;

    FindView* currentFindView() const;
    QObject* trackedViewObject() const { return m_trackedView.object(); }
    FindManagerUI* ui() const { return m_ui.get(); }

public slots:
    void onObjectFocusActivated(QObject* view) override;
    void onObjectFocusDeactivated(QObject* view) override;

    void showFinder(bool show);
    void handleFinderVisibilityChanged(bool visible);
    void handleFindClicked(const QString& what, int how);
    void handleClearClicked();

private:
    void setEnabledAll(bool enabled);

    std::unique_ptr<FindManagerUI> m_ui;
    EditMan::TrackedViewOf<FindView> m_trackedView;
};

} // namespace Orbel::FindMan
