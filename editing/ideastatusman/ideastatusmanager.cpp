/*
 * Offers seventeen status markers as checkable commands in a menu, and as a picture button if that
 * feature is on, and passes the chosen marker number to the tracked view. The number links the
 * parts: it is the row in the table, the index in the command array and the value that each marker
 * slot applies. In the other direction updateButtonsOnce() reads the view's status and shows it in
 * the commands, while m_updating keeps that refresh from being taken for a choice. A document lock
 * held by someone else disables the commands.
 */
#include "editing/ideastatusman/ideastatusmanager.h"

#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/ideastatusman/ideastatusview.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "docmanager/documentmanager.h"
#include "editing/ideastatusman/ideastatustoolbuttonmenu.h"
#include "media/icons/markerdatabaseimpl.h"
#include "widgets/actions/action.h"

#include <QMainWindow>
#include <QMenu>

namespace Orbel::IdeaStatusMan {

namespace {

constexpr int statusFeature = FeatureMan::Features::IdeaStatus;
// Tested only after statusFeature has passed, so the button is never made without the marker
// commands.
constexpr int buttonFeature = FeatureMan::Features::IdeaStatusToolButtonMenu;

// One marker command as data. The row's position is its marker number and must agree with the
// number its slot applies: row 2, "Done", points to statusMarkerDone(), which calls
// applyMarker(2).
struct MarkerRow
{
    // Only marked for translation in the table; tr() translates it when the command is made.
    const char* text;
    // Name of the picture in the marker database. It need not resemble the text: "Love it" uses
    // "Heart".
    const char* picture;
    const char* objectName;
    // Name of the command in the registry, within the group "ideastatus".
    const char* name;
    // Receives the triggered signal of the command made from this row.
    void (IdeaStatusManager::*slot)();
    const char* title;
    const char* description;
};

using M = IdeaStatusManager;

// By marker number.
const MarkerRow markerRows[IdeaStatusManager::markerCount] = {
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Unknown"), "Question",
     "IdeaStatus:IdeaStatusMarkerUnknown", "statusunknown", &M::statusMarkerUnkown,
     "Edit Idea Status Marker to unknown", "Click to set the idea status marker to unknown."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Working on it"), "Wrench",
     "IdeaStatus:IdeaStatusMarkerWorkingOnIt", "statusworkingonit", &M::statusMarkerWorkingOnIt,
     "Edit Idea Status Marker to Working On It", "Click to set the idea status marker to working on it."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Done"), "Checkmark_Green",
     "IdeaStatus:IdeaStatusMarkerDone", "statusdone", &M::statusMarkerDone, "Edit Idea Status Marker to Done",
     "Click to edit the idea status marker to done."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Love it"), "Heart",
     "IdeaStatus:IdeaStatusMarkerLoveIt", "statusloveit", &M::statusMarkerLoveIt,
     "Edit Idea Status Marker to Love It", "Click to edit the idea status marker to love it."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Favourite"), "Favorite",
     "IdeaStatus:IdeaStatusMarkerFavourite", "statusfavourite", &M::statusMarkerFavourite,
     "Edit Idea Status Marker to Favourite", "Click to edit the idea status marker to favourite."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Happy"), "Smiley_Face",
     "IdeaStatus:IdeaStatusMarkerHappy", "statushappy", &M::statusMarkerHappy, "Edit Idea Status Marker to Happy",
     "Click to edit the idea status marker to happy."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Unhappy"), "Unhappy_Face",
     "IdeaStatus:IdeaStatusMarkerUnhappy", "statusunhappy", &M::statusMarkerUnhappy,
     "Edit Idea Status Marker to Unhappy", "Click to edit the idea status marker to unhappy."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Bug"), "Bug", "IdeaStatus:IdeaStatusMarkerBug",
     "statusbug", &M::statusMarkerBug, "Edit Idea Status Marker to Bug",
     "Click to edit the idea status marker to bug."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Light on"), "Bulb_On",
     "IdeaStatus:IdeaStatusMarkerLightsOn", "statuslightson", &M::statusMarkerLightsOn,
     "Edit Idea Status Marker to Bulb On", "Click to edit the idea status marker to bulb on."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Light off"), "Bulb_Off",
     "IdeaStatus:IdeaStatusMarkerLightsOff", "statuslightsoff", &M::statusMarkerLightsOff,
     "Edit Idea Status Marker to Bulb Off", "Click to edit the idea status marker to bulb off."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Error"), "Error",
     "IdeaStatus:IdeaStatusMarkerError", "statuserror", &M::statusMarkerError, "Edit Idea Status Marker to Error",
     "Click to edit the idea status marker to error."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Don't touch"), "No_Entry",
     "IdeaStatus:IdeaStatusMarkerDontTouch", "statusdonttouch", &M::statusMarkerDontTouch,
     "Edit Idea Status Marker to Don't Touch", "Click to edit the idea status marker to don't touch."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Warning"), "Warning",
     "IdeaStatus:IdeaStatusMarkerWarning", "statuswarning", &M::statusMarkerWarning,
     "Edit Idea Status Marker to Warning", "Click to edit the idea status marker to warning."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Flash"), "Lightning",
     "IdeaStatus:IdeaStatusMarkerFlash", "statusflash", &M::statusMarkerFlash, "Edit Idea Status Marker to Flash",
     "Click to edit the idea status marker to flash."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Red flag"), "Flag_Red",
     "IdeaStatus:IdeaStatusMarkerRedFlag", "statusredflag", &M::statusMarkerRedFlag,
     "Edit Idea Status Marker to Red Flag", "Click to edit the idea status marker to red flag."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Yellow flag"), "Flag_Yellow",
     "IdeaStatus:IdeaStatusMarkerYellowFlag", "statusyellowflag", &M::statusMarkerYellowFlag,
     "Edit Idea Status Marker to Yellow Flag", "Click to edit the idea status marker to yellow flag."},
    {QT_TRANSLATE_NOOP("Orbel::IdeaStatusMan::IdeaStatusManager", "Green flag"), "Flag_Green",
     "IdeaStatus:IdeaStatusMarkerGreenFlag", "statusgreenflag", &M::statusMarkerGreenFlag,
     "Edit Idea Status Marker to Green Flag", "Click to edit the idea status marker to green flag."},
};

// Gives an empty icon when there is no marker database, so the commands are still made, just
// without pictures.
QIcon markerIcon(const char* name)
{
    if (!IconDB::MarkerDatabaseImpl::hasInstance())
        return {};
    return QIcon(IconDB::MarkerDatabaseImpl::Instance()->pixmap(QString::fromLatin1(name)));
}

} // namespace

// The guard gets the same text that name() returns. The lock slots compare keys with name(), so
// the two texts should change together.
IdeaStatusManager::IdeaStatusManager(OrbelBase::Container* container)
    : OrbelBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("IdeaStatusManager"))
    , m_ui(std::make_unique<IdeaStatusManagerUIWidgets>())
{
    setObjectName(QStringLiteral("IdeaStatusManager"));
}

// The commands, the menu and the button are made for the window, not for this object, so without
// this call they could outlive the manager whose slots they serve. In a destructor the call
// reaches this class's own destroyActions().
IdeaStatusManager::~IdeaStatusManager()
{
    destroyActions();
}

QString IdeaStatusManager::name() const
{
    return tr("IdeaStatusManager");
}

void IdeaStatusManager::logStarting()
{
    emitLogMessage(6148, tr("Starting %1...").arg(name()));
}

void IdeaStatusManager::createActions(int pass, QMainWindow* window)
{
    // All the work belongs to pass 0; a call with another pass number leaves the commands as they
    // are.
    if (pass != 0 || !window || !m_ui || !FeatureMan::FeatureManager::isEnabled(statusFeature))
        return;
    OrbelBase::Container* owner = Manager::container();
    OrbelBase::UIWidgetRegistry* registry = owner ? owner->uiWidgetRegistry() : nullptr;
    const QString group = QStringLiteral("ideastatus");

    auto* menuAction = new OrbelWidgets::Action(markerIcon("Question"), tr("Status Markers"), window);
    menuAction->setObjectName(QStringLiteral("IdeaStatus:IdeaStatusMarkerMenu"));
    menuAction->setCheckable(true);
    menuAction->setTitle(tr("Edit Idea Status Marker", "AT"));
    menuAction->setDescription(tr("Click to edit the idea status markers.", "AD"));
    m_ui->statusMenuAction = menuAction;
    if (registry)
        registry->registerAction(menuAction, group, QStringLiteral("statusmenu"), statusFeature);

    // Being exclusive, the group unchecks the former marker when another is checked.
    // setIdeaStatusChecked() relies on this and never unchecks a marker itself.
    auto* markers = new QActionGroup(this);
    markers->setExclusive(true);
    markers->setEnabled(true);
    m_ui->markerGroup = markers;
    auto* menu = new QMenu(menuAction->text(), window);
    for (int number = 0; number < markerCount; ++number) {
        const MarkerRow& row = markerRows[number];
        auto* action = new OrbelWidgets::Action(markerIcon(row.picture), tr(row.text), window);
        action->setObjectName(QString::fromLatin1(row.objectName));
        action->setCheckable(true);
        action->setTitle(tr(row.title, "AT"));
        action->setDescription(tr(row.description, "AD"));
        // The signal triggered comes from a user's choice and not from setChecked(), so showing a
        // status does not call the slot.
        connect(action, &QAction::triggered, this, row.slot, Qt::UniqueConnection);
        if (registry)
            registry->registerAction(action, group, QString::fromLatin1(row.name), statusFeature);
        m_ui->markerActions[std::size_t(number)] = action;
        markers->addAction(action);
        menu->addAction(action);
    }
    menuAction->setMenu(menu);

    // Without this feature toolButton stays null and the menu works alone, so each later use of
    // the button tests the pointer first.
    if (!FeatureMan::FeatureManager::isEnabled(buttonFeature))
        return;
    auto* button = new IdeaStatusToolButtonMenu(window, nullptr);
    button->setVisible(true);
    connect(button, &IdeaStatusToolButtonMenu::clicked, this, &IdeaStatusManager::setIdeaStatus);
    m_ui->toolButton = button;
    if (registry)
        registry->registerIdeaStatusSelector(button, group, QStringLiteral("ideastatusmenu"),
                                             tr("Idea Status Selection"), statusFeature, buttonFeature);
}

void IdeaStatusManager::afterDestroyActions() {}

void IdeaStatusManager::start()
{
    OrbelBase::Container* owner = Manager::container();
    if (DocMan::DocumentManager* documents = owner ? owner->documentManager() : nullptr) {
        // A second start() with the same document manager adds no second connection, so one lock
        // change still causes one call of the slot.
        connect(documents, &DocMan::DocumentManager::docLocked, this, &IdeaStatusManager::onDocLocked,
                Qt::UniqueConnection);
        connect(documents, &DocMan::DocumentManager::docUnlocked, this, &IdeaStatusManager::onDocUnlocked,
                Qt::UniqueConnection);
    }
}

void IdeaStatusManager::attachWindow(QObject*) {}

void IdeaStatusManager::setMainWindow(QObject*) {}

// Deletes what createActions() made. A guarded pointer is null for whatever the window has already
// deleted, so nothing is deleted twice, and a further call finds nothing to do.
void IdeaStatusManager::destroyActions()
{
    if (!m_ui)
        return;
    // QAction::setMenu() does not take ownership, and the menu can be reached here only through
    // its command, so it has to go before the command does.
    if (m_ui->statusMenuAction)
        delete m_ui->statusMenuAction->menu();
    delete m_ui->statusMenuAction.data();
    for (const QPointer<QAction>& marker : m_ui->markerActions)
        delete marker.data();
    delete m_ui->toolButton.data();
    delete m_ui->markerGroup.data();
    *m_ui = IdeaStatusManagerUIWidgets();
}

IdeaStatusView* IdeaStatusManager::connectedView() const
{
    return m_connectedView.view();
}

void IdeaStatusManager::doUpdateButtons()
{
    updateButtonsOnce(connectedView(), m_ui.get());
}

// Shows the status of a view in the commands and the button. A null view means status -1 and
// everything disabled; a null ui means there is nothing to refresh. The check mark is set through
// m_ui rather than ui, so callers pass m_ui.get().
void IdeaStatusManager::updateButtonsOnce(IdeaStatusView* view, IdeaStatusManagerUIWidgets* ui)
{
    if (!ui)
        return;
    // This silences only the manager's own signals, not those of the commands or the button. The
    // former state is put back at the end, so a caller that had already blocked signals finds them
    // still blocked.
    const bool wereBlocked = blockSignals(true);
    m_updating = true;
    int status = -1;
    bool enabled = false;
    if (view) {
        status = view->ideaStatus();
        enabled = view->canSetIdeaStatus();
    }
    // A lock held by someone else overrides what the view allows; a lock held by this manager does
    // not.
    if (isDocLocked() && !isDocLockedByThis())
        enabled = false;
    setIdeaStatusChecked(status);
    if (ui->statusMenuAction)
        ui->statusMenuAction->setEnabled(enabled);
    for (const QPointer<QAction>& marker : ui->markerActions) {
        if (marker)
            marker->setEnabled(enabled);
    }
    if (ui->toolButton) {
        ui->toolButton->setButtonEnabled(enabled);
        // The button needs an index, so a missing status falls back to 0: with no view, -1 becomes
        // 0. The check marks have no such fallback and keep the last marker.
        ui->toolButton->setCurrentIndex(status < 0 ? 0 : status);
    }
    m_updating = false;
    blockSignals(wereBlocked);
}

// Changes only what is shown, not the view. Numbers outside 0 to 16 are ignored, so -1 leaves the
// check mark and the menu command's icon and text as they were.
void IdeaStatusManager::setIdeaStatusChecked(int status)
{
    if (!m_ui || status < 0 || status >= markerCount)
        return;
    QAction* marker = m_ui->markerActions[std::size_t(status)];
    if (!marker)
        return;
    marker->setChecked(true);
    // The menu command takes on the look of the current marker: status 2 gives it the text "Done"
    // and that marker's picture. Icons are compared by cacheKey() because QIcon has no equality
    // operator.
    if (m_ui->statusMenuAction) {
        // Every new icon tells each button showing the command to change.
        if (m_ui->statusMenuAction->icon().cacheKey() != marker->icon().cacheKey())
            m_ui->statusMenuAction->setIcon(marker->icon());
        m_ui->statusMenuAction->setText(marker->text());
    }
}

// The button's clicks come straight here. Unlike applyMarker(), this neither looks at m_updating
// nor asks for a refresh.
void IdeaStatusManager::setIdeaStatus(int status)
{
    if (IdeaStatusView* view = connectedView())
        view->setIdeaStatus(status);
}

// The common path of the marker slots. A call during a refresh is dropped, since it would write
// the status being shown back to the view. After a real choice updateButtons() is called so that
// the commands follow what the view holds.
void IdeaStatusManager::applyMarker(int status)
{
    if (m_updating)
        return;
    if (IdeaStatusView* view = connectedView()) {
        view->setIdeaStatus(status);
        updateButtons();
    }
}

// Each number must equal the index of the table row that names the slot. The user sees the row's
// text but the view gets this number, so a mismatch would set a different marker from the one
// chosen.
void IdeaStatusManager::statusMarkerUnkown() { applyMarker(0); }
void IdeaStatusManager::statusMarkerWorkingOnIt() { applyMarker(1); }
void IdeaStatusManager::statusMarkerDone() { applyMarker(2); }
void IdeaStatusManager::statusMarkerLoveIt() { applyMarker(3); }
void IdeaStatusManager::statusMarkerFavourite() { applyMarker(4); }
void IdeaStatusManager::statusMarkerHappy() { applyMarker(5); }
void IdeaStatusManager::statusMarkerUnhappy() { applyMarker(6); }
void IdeaStatusManager::statusMarkerBug() { applyMarker(7); }
void IdeaStatusManager::statusMarkerLightsOn() { applyMarker(8); }
void IdeaStatusManager::statusMarkerLightsOff() { applyMarker(9); }
void IdeaStatusManager::statusMarkerError() { applyMarker(10); }
void IdeaStatusManager::statusMarkerDontTouch() { applyMarker(11); }
void IdeaStatusManager::statusMarkerWarning() { applyMarker(12); }
void IdeaStatusManager::statusMarkerFlash() { applyMarker(13); }
void IdeaStatusManager::statusMarkerRedFlag() { applyMarker(14); }
void IdeaStatusManager::statusMarkerYellowFlag() { applyMarker(15); }
void IdeaStatusManager::statusMarkerGreenFlag() { applyMarker(16); }

void IdeaStatusManager::onObjectFocusActivated(QObject* view)
{
    Manager::onObjectFocusActivated(view);
    // A view already tracked is not tracked again. Focus on an object without idea statuses leaves
    // the present view connected.
    if (!view || view == m_connectedView.object() || !dynamic_cast<IdeaStatusView*>(view))
        return;
    // A view that goes leaves the commands disabled.
    m_connectedView.track(view, this, {"selectionChanged()", "stateChanged()"},
                          [this] { updateButtonsOnce(nullptr, m_ui.get()); });
}

void IdeaStatusManager::onObjectFocusDeactivated(QObject* view)
{
    Manager::onObjectFocusDeactivated(view);
    // Only a status view that loses the focus ends the tracking; other objects do not touch it.
    if (view && dynamic_cast<IdeaStatusView*>(view))
        m_connectedView.release();
}

void IdeaStatusManager::onViewChanged(QObject* view)
{
    if (!view || view != m_connectedView.object())
        return;
    // The button gets the style of the view's map before the refresh is asked for. Changes in
    // views other than the tracked one are ignored above.
    if (m_ui && m_ui->toolButton) {
        if (IdeaStatusView* statusView = connectedView())
            m_ui->toolButton->setIdeaMapStyle(statusView->ideaMapStyle());
    }
    updateButtons();
}

// The leaving view is still the tracked one here, so the refresh gets a null view directly;
// doUpdateButtons() would read the status from the leaving view. A null argument passes the test
// when nothing is tracked, and the commands are then simply disabled again.
void IdeaStatusManager::onViewRemoved(QObject* view)
{
    if (view != m_connectedView.object())
        return;
    if (m_ui && m_ui->toolButton)
        m_ui->toolButton->clearIdeaMapStyle();
    updateButtonsOnce(nullptr, m_ui.get());
}

void IdeaStatusManager::onDocLocked(int, const QString& key)
{
    // A lock under this manager's own name needs no refresh, because updateButtonsOnce() does not
    // let its own lock disable the commands.
    if (key != name())
        updateButtons();
}

void IdeaStatusManager::onDocUnlocked(int, const QString& key)
{
    // The counterpart of onDocLocked(): when another holder lets go, the commands may become
    // available again.
    if (key != name())
        updateButtons();
}

} // namespace Orbel::IdeaStatusMan
