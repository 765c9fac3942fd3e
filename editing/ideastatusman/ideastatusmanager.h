/*
 * Lets the user set a status marker on ideas and shows the marker of the focused view. Choices
 * arrive at the marker slots or at setIdeaStatus() and go to the tracked view; focus, view and
 * lock events arrive at the other slots and handlers and lead to a refresh of the commands. Both
 * directions share the guarded pointers in m_ui.
 */
#pragma once

#include "app/base/manager.h"
#include "editing/viewtracking.h"
#include "model/document/docguard.h"

#include <QAction>
#include <QActionGroup>
#include <QList>
#include <QPointer>

#include <array>
#include <memory>

namespace Orbel::IdeaStatusMan {

class IdeaStatusToolButtonMenu;
// Only declared here. As it is the parameter type of a slot, Q_MOC_INCLUDE below gives the code
// made by moc the full type.
class IdeaStatusView;

// Guarded pointers to the marker commands: the picture button, the status
// menu command, the seventeen marker commands by number and their group.
struct IdeaStatusManagerUIWidgets
{
    QPointer<IdeaStatusToolButtonMenu> toolButton;
    QPointer<QAction> statusMenuAction;
    // The index is the marker number. The size must equal IdeaStatusManager::markerCount, which is
    // declared further down.
    std::array<QPointer<QAction>, 17> markerActions;
    QPointer<QActionGroup> markerGroup;
};

// The status-marker commands of a document window (container slot 10): one
// checkable command per marker in a "Status Markers" menu and a picture
// button, applied to the selected ideas of the focused view.
class IdeaStatusManager : public OrbelBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT
    Q_MOC_INCLUDE("app/ideastatusman/ideastatusview.h")

public:
    static constexpr int managerId = 10;
    // Valid numbers run from 0 to 16. A further marker needs a table row, a slot and a larger
    // markerActions array as well.
    static constexpr int markerCount = 17;

    explicit IdeaStatusManager(OrbelBase::Container* container);
    ~IdeaStatusManager() override;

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

    IdeaStatusManagerUIWidgets* ui() const { return m_ui.get(); }
    QObject* connectedViewObject() const { return m_connectedView.object(); }
    bool isUpdating() const { return m_updating; }

public slots:
    void onObjectFocusActivated(QObject* view) override;
    void onObjectFocusDeactivated(QObject* view) override;

    void onDocLocked(int kind, const QString& key);
    void onDocUnlocked(int kind, const QString& key);
    void setIdeaStatus(int status);
    // Changes only the display; setIdeaStatus() changes the view.
    void setIdeaStatusChecked(int status);
    void updateButtonsOnce(Orbel::IdeaStatusMan::IdeaStatusView* view,
                           Orbel::IdeaStatusMan::IdeaStatusManagerUIWidgets* ui);
    void statusMarkerUnkown();
    void statusMarkerWorkingOnIt();
    void statusMarkerDone();
    void statusMarkerLoveIt();
    void statusMarkerFavourite();
    void statusMarkerHappy();
    void statusMarkerUnhappy();
    void statusMarkerBug();
    void statusMarkerLightsOn();
    void statusMarkerLightsOff();
    void statusMarkerError();
    void statusMarkerDontTouch();
    void statusMarkerWarning();
    void statusMarkerFlash();
    void statusMarkerRedFlag();
    void statusMarkerYellowFlag();
    void statusMarkerGreenFlag();

private:
    IdeaStatusView* connectedView() const;
    void applyMarker(int status);

    // destroyActions() empties the struct but keeps it allocated.
    std::unique_ptr<IdeaStatusManagerUIWidgets> m_ui;
    EditMan::TrackedViewOf<IdeaStatusView> m_connectedView;
    // True only while updateButtonsOnce() is at work; applyMarker() does nothing during that time.
    bool m_updating = false;
};

} // namespace Orbel::IdeaStatusMan
