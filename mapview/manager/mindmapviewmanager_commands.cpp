// The map commands that set no style: selecting by rule, central layouts,
// renumbering, locking, display switches, canvas modes, the modified age,
// the map tool bars, the style popups and the map settings dialogs.
#include "mapview/manager/mindmapviewmanager.h"

#include "app/base/container.h"
#include "core/global/enums.h"
#include "mapview/dialogs/centralideasettingsdialog.h"
#include "mapview/dialogs/linkstylesettingsdialog.h"
#include "mapview/dialogs/linkwidthsettingsdialog.h"
#include "mapview/dialogs/lockeditemssettingsdialog.h"
#include "mapview/view/mindmapview.h"
#include "media/icons/icondatabase.h"
#include "windows/dock/dockwidgetmanager.h"

#include <QSignalBlocker>
#include <QToolBar>

namespace Orbel::MMView {

namespace Enums = Global::Enums;

namespace {

// Both constants are in minutes, the unit in which the view is given the modified age.
constexpr int minutesPerHour = 60;
constexpr int minutesPerDay = 1440;

// The age unit box's entries in order: Days, Hours, Mins.
int minutesOfUnit(int index)
{
    // The numbers must follow the order of the box's entries, and setModifiedDateAge() writes the
    // same indexes back. Everything but 0 and 1 counts as minutes, including the -1 that a combo
    // box reports when it has no current entry.
    switch (index) {
    case 0:
        return minutesPerDay;
    case 1:
        return minutesPerHour;
    default:
        return 1;
    }
}

} // namespace

// --- Selection ---

void MindmapViewManager::selectAllIdeas()
{
    onView([](MindmapView* view) { view->selectAllIdeas(); });
}

void MindmapViewManager::selectAllLinks()
{
    onView([](MindmapView* view) { view->selectAllLinks(); });
}

void MindmapViewManager::selectConnectedIdeas()
{
    onView([](MindmapView* view) { view->selectConnectedIdeas(); });
}

void MindmapViewManager::selectSameColorIdeas()
{
    onView([](MindmapView* view) { view->selectSameColorIdeas(); });
}

void MindmapViewManager::selectSameLevelIdeas()
{
    onView([](MindmapView* view) { view->selectSameLevelIdeas(); });
}

void MindmapViewManager::selectSameShapeIdeas()
{
    onView([](MindmapView* view) { view->selectSameShapeIdeas(); });
}

void MindmapViewManager::selectSameStatusIdeas()
{
    onView([](MindmapView* view) { view->selectSameStatusIdeas(); });
}

void MindmapViewManager::selectSameTypeIdeas()
{
    onView([](MindmapView* view) { view->selectSameTypeIdeas(); });
}

void MindmapViewManager::selectSubtreeIdeas()
{
    onView([](MindmapView* view) { view->selectSubtreeIdeas(); });
}

void MindmapViewManager::selectSubtreeLinks()
{
    onView([](MindmapView* view) { view->selectSubtreeLinks(); });
}

void MindmapViewManager::onSelectAllLockedIdeasTriggered()
{
    onView([](MindmapView* view) { view->selectAllLockedIdeas(); });
}

void MindmapViewManager::onSelectAllLockedLinksTriggered()
{
    onView([](MindmapView* view) { view->selectAllLockedLinks(); });
}

// --- Central layouts ---

void MindmapViewManager::mainIdeaLayout(int layout)
{
    // All fifteen layout commands below come through here, so the test whether the view can take a
    // layout now stands in one place. When it fails, the command does nothing.
    onView([layout](MindmapView* view) {
        if (view->canSetMainIdeaLayout())
            view->setMainIdeaLayout(layout);
    });
}

void MindmapViewManager::setMainIdeaLayoutStar()
{
    mainIdeaLayout(Enums::Star);
}

void MindmapViewManager::setMainIdeaLayoutTopDown()
{
    mainIdeaLayout(Enums::TopDown);
}

void MindmapViewManager::setMainIdeaLayoutBottomUp()
{
    mainIdeaLayout(Enums::BottomUp);
}

void MindmapViewManager::setMainIdeaLayoutLeftToRight()
{
    mainIdeaLayout(Enums::LeftToRight);
}

void MindmapViewManager::setMainIdeaLayoutRightToLeft()
{
    mainIdeaLayout(Enums::RightToLeft);
}

void MindmapViewManager::setMainIdeaLayoutSimpleListLeft()
{
    mainIdeaLayout(Enums::SimpleListLeft);
}

void MindmapViewManager::setMainIdeaLayoutSimpleListRight()
{
    mainIdeaLayout(Enums::SimpleListRight);
}

void MindmapViewManager::setMainIdeaLayoutSimpleListAlternating()
{
    mainIdeaLayout(Enums::SimpleListAlternating);
}

void MindmapViewManager::setMainIdeaLayoutChainLeft()
{
    mainIdeaLayout(Enums::ChainLeft);
}

void MindmapViewManager::setMainIdeaLayoutChainRight()
{
    mainIdeaLayout(Enums::ChainRight);
}

void MindmapViewManager::setMainIdeaLayoutChainAlternating()
{
    mainIdeaLayout(Enums::ChainAlternating);
}

void MindmapViewManager::setMainIdeaLayoutCircularChainClockwise()
{
    mainIdeaLayout(Enums::CircularChainClockwise);
}

void MindmapViewManager::setMainIdeaLayoutCircularChainAntiClockwise()
{
    mainIdeaLayout(Enums::CircularChainAntiClockwise);
}

void MindmapViewManager::setMainIdeaLayoutSideways()
{
    mainIdeaLayout(Enums::Sideways);
}

void MindmapViewManager::setMainIdeaLayoutSandwich()
{
    mainIdeaLayout(Enums::Sandwich);
}

// --- Structure ---

void MindmapViewManager::renumberIdeasClockwise()
{
    // Without a view the method ends before the check mark is touched, so the number labels are
    // not switched on for a renumbering that did not happen.
    MindmapView* view = currentMindmapView();
    if (!view)
        return;
    view->setRenumberClockwise();
    // Renumbering is meant to be seen: the numbers come on with it.
    if (m_ui && m_ui->showNumberLabelsAction)
        m_ui->showNumberLabelsAction->setChecked(true);
}

void MindmapViewManager::renumberIdeasCounterClockwise()
{
    MindmapView* view = currentMindmapView();
    if (!view)
        return;
    view->setRenumberCounterClockwise();
    // As in the clockwise case, numbers that are already shown stay as they are: setChecked(true)
    // on a checked action changes nothing and emits no toggled signal.
    if (m_ui && m_ui->showNumberLabelsAction)
        m_ui->showNumberLabelsAction->setChecked(true);
}

void MindmapViewManager::setAsCentral()
{
    styleCommand(true, true, [](MindmapView* view) { view->setAsCentral(); });
}

void MindmapViewManager::removeLinkPoint()
{
    styleCommand(true, true, [](MindmapView* view) { view->removeLinkPoint(); });
}

// A mixed selection is locked as a whole; only an all-locked one unlocks.
void MindmapViewManager::onLockIdeasActionTriggered()
{
    // The view answers with a number: 0 and -1 both lead to locking, 1 leads to unlocking, and
    // another value leaves the ideas alone. A selection that reads -1 is therefore locked first,
    // and a second trigger unlocks it once it reads 1.
    styleCommand(true, true, [](MindmapView* view) {
        const int locked = view->ideasLocked();
        if (locked == 0 || locked == -1)
            view->lockIdeas(true);
        else if (locked == 1)
            view->lockIdeas(false);
    });
}

void MindmapViewManager::onLockLinksActionTriggered()
{
    // Follows the same three answers as the ideas' lock above, read from the selected links
    // instead.
    styleCommand(true, true, [](MindmapView* view) {
        const int locked = view->linksLocked();
        if (locked == 0 || locked == -1)
            view->lockLinks(true);
        else if (locked == 1)
            view->lockLinks(false);
    });
}

// --- Display switches ---

void MindmapViewManager::displaySwitch(bool on, void (MindmapView::*setter)(bool))
{
    // The refresh blocks the manager's signals while it checks them.
    if (signalsBlocked())
        return;
    // The setter is a pointer to a member of the view, so each switch below differs just in the
    // method it names. Without a view nothing is stored for later.
    if (MindmapView* view = currentMindmapView())
        (view->*setter)(on);
}

void MindmapViewManager::setShowNumberLabels(bool on)
{
    displaySwitch(on, &MindmapView::setShowNumberLabels);
}

void MindmapViewManager::setShowWordCount(bool on)
{
    displaySwitch(on, &MindmapView::setShowWordCount);
}

void MindmapViewManager::setShowLocks(bool on)
{
    displaySwitch(on, &MindmapView::setShowLocks);
}

// Ends in the same view setter as setShowLocks(), but goes through onView() instead of
// displaySwitch().
void MindmapViewManager::setShowLockedItems(bool on)
{
    onView([on](MindmapView* view) { view->setShowLocks(on); });
}

void MindmapViewManager::setShowIdeaPoints(bool on)
{
    displaySwitch(on, &MindmapView::setShowIdeaPoints);
}

void MindmapViewManager::setShowTouchPoints(bool on)
{
    displaySwitch(on, &MindmapView::setEnableShowTouchPoints);
}

void MindmapViewManager::setShowUpdateRate(bool on)
{
    displaySwitch(on, &MindmapView::setEnableShowUpdateRate);
}

void MindmapViewManager::setShowModifiedAge(bool on)
{
    // Does by hand what displaySwitch() does, because updateButtons() has to follow the change.
    // Returning here while signals are blocked keeps a check mark set in that state from starting
    // another update.
    if (signalsBlocked())
        return;
    if (MindmapView* view = currentMindmapView())
        view->setShowModifiedAge(on);
    // Runs without a view too, so the buttons are brought up to date in either case.
    updateButtons();
}

// Named as text in the SLOT() of editCentralSettings(). If the name or the bool parameter changes
// here, that text must change as well; the compiler does not compare them.
void MindmapViewManager::setHighlightCentral(bool on)
{
    onView([on](MindmapView* view) { view->setHighlightCentral(on); });
}

void MindmapViewManager::snapToGrid(bool on)
{
    styleCommand(true, true, [on](MindmapView* view) { view->setSnapToGrid(on); });
}

// --- Canvas modes ---

void MindmapViewManager::modeSwitch(bool on, void (MindmapView::*setter)(bool))
{
    // The counterpart of the blocker at the end of this method. Blocking the manager does not stop
    // the actions from emitting: their toggled signals still arrive at the mode slots, and this
    // test turns them away.
    if (signalsBlocked())
        return;
    // Without a view no mode is set and no check mark is synchronised.
    MindmapView* view = currentMindmapView();
    if (!view)
        return;
    (view->*setter)(on);
    // One mode at a time: the others' check marks follow the view.
    const QSignalBlocker blocker(this);
    // Must come after the setter, as it copies the view's new modes to the actions. Turning on one
    // mode may uncheck another's action, and without the blocker that toggled(false) would run
    // modeSwitch() again from inside this call.
    syncModeActions(m_ui.get(), view);
}

void MindmapViewManager::setCreateLinks(bool on)
{
    modeSwitch(on, &MindmapView::setCreateLinks);
}

void MindmapViewManager::setBrainstormMode(bool on)
{
    modeSwitch(on, &MindmapView::setBrainstormMode);
}

void MindmapViewManager::setCreateLinkedIdeas(bool on)
{
    modeSwitch(on, &MindmapView::setCreateLinkedIdeas);
}

void MindmapViewManager::setRotateAndTilt(bool on)
{
    modeSwitch(on, &MindmapView::setRotateAndTilt);
}

void MindmapViewManager::setStickyIdeas(bool on)
{
    modeSwitch(on, &MindmapView::setStickyIdeas);
}

// --- Modified age ---

void MindmapViewManager::setModifiedDateAge(int minutes)
{
    // The view and both boxes are needed before anything happens: if one is missing, the age is
    // not applied either, so the view never gets an age from here that the boxes could not show.
    MindmapView* view = currentMindmapView();
    if (!view || !m_ui || !m_ui->dateModifiedComboBox || !m_ui->dateModifiedSpinBox)
        return;
    // The view receives the minutes unchanged. Everything after this line concerns just the two
    // boxes.
    view->setShowModifiedAgeofMins(minutes);
    // Shown as the user gave it: a larger unit only when the minutes are a
    // whole number of it, so the amount shown is the age applied.
    int unit = 2;
    // Starts from unit 2, Mins, and keeps it when neither larger unit fits: 90 minutes is no whole
    // number of hours and stays 90 Mins.
    int amount = minutes;
    // A spin box cuts a value down to its maximum, so a unit is taken only if its amount fits.
    // With a maximum of 30, 44640 minutes would be 31 days, and the day test refuses it.
    const int maximum = m_ui->dateModifiedSpinBox->maximum();
    // Days are tried before hours, since each whole number of days is also a whole number of
    // hours: 2880 minutes become 2 Days, not 48 Hours, while 120 fails here and becomes 2 Hours.
    // The test for more than 0 matters because 0 divides evenly by everything; an age of 0 stays
    // in minutes.
    if (minutes > 0 && minutes % minutesPerDay == 0 && minutes / minutesPerDay <= maximum) {
        unit = 0;
        amount = minutes / minutesPerDay;
    } else if (minutes > 0 && minutes % minutesPerHour == 0 && minutes / minutesPerHour <= maximum) {
        unit = 1;
        amount = minutes / minutesPerHour;
    }
    m_ui->dateModifiedComboBox->setCurrentIndexSilently(unit);
    // Here the spin box itself is blocked, not the manager, so setValue() emits no valueChanged
    // and showing the age is not taken for a new entry by the user.
    const QSignalBlocker blocker(m_ui->dateModifiedSpinBox.data());
    m_ui->dateModifiedSpinBox->setValue(amount);
}

// Takes a new amount from the user. Despite its name, m_ageUnit holds this amount and not the
// unit; m_ageSpan holds the age worked out from it.
void MindmapViewManager::setNoofUnitsAgeSB(int amount)
{
    // While the actions are being updated, a changed value is not the user's, and neither the
    // stored age nor the view may follow it.
    if (m_updatingActions)
        return;
    m_ageUnit = amount;
    // The value that stays when there is no view or no unit box: the amount is then kept as it is,
    // without a unit applied.
    m_ageSpan = amount;
    if (currentMindmapView() && m_ui && m_ui->dateModifiedComboBox) {
        // The unit is read from the box at this moment. An amount of 3 gives 180 minutes with
        // Hours chosen and 4320 with Days.
        m_ageSpan = amount * minutesOfUnit(m_ui->dateModifiedComboBox->comboBox()->currentIndex());
        setModifiedDateAge(m_ageSpan);
    }
    updateButtons();
}

// The index passed in is ignored, since the box already holds the new one. The amount is the one
// last stored by setNoofUnitsAgeSB().
void MindmapViewManager::setUnitAgeCB(int)
{
    if (m_updatingActions)
        return;
    m_ageSpan = m_ageUnit;
    if (currentMindmapView() && m_ui && m_ui->dateModifiedComboBox) {
        // With a stored amount of 5, going from Mins to Hours raises the age from 5 to 300
        // minutes: the number stays and its meaning changes.
        m_ageSpan = m_ageUnit * minutesOfUnit(m_ui->dateModifiedComboBox->comboBox()->currentIndex());
        setModifiedDateAge(m_ageSpan);
    }
    updateButtons();
}

// --- Tool bars ---

void MindmapViewManager::showToolBars(std::initializer_list<int> keys, bool show)
{
    // The owner, its main window and its dock manager must all exist. The m_updatingActions test
    // keeps an update of the check marks from showing or hiding tool bars.
    OrbelBase::Container* owner = Manager::container();
    if (!owner || !owner->mainWindow() || m_updatingActions || !owner->dockWidgetManager())
        return;
    // A key without a tool bar is passed over, and the others are still shown or hidden.
    for (int key : keys) {
        if (QToolBar* toolBar = owner->dockWidgetManager()->toolBar(key))
            toolBar->setVisible(show);
    }
}

// True only if each listed tool bar exists and is visible; the first one missing or hidden settles
// the answer. Qt counts a widget as visible only when its ancestors are too, so the tool bars of a
// hidden main window give false.
bool MindmapViewManager::toolBarsVisible(std::initializer_list<int> keys) const
{
    OrbelBase::Container* owner = Manager::container();
    DockWidgetMan::DockWidgetManager* docks = owner ? owner->dockWidgetManager() : nullptr;
    if (!docks)
        return false;
    for (int key : keys) {
        QToolBar* toolBar = docks->toolBar(key);
        if (!toolBar || !toolBar->isVisible())
            return false;
    }
    return true;
}

// The two keys here are the same as in updateMapStyleAction(). Change both lists together, or the
// check mark will speak for other tool bars than the command switches.
void MindmapViewManager::setShowMapStyleToolBars(bool show)
{
    showToolBars({Enums::IdeaShapeSettingsToolBar, Enums::LinkSettingsToolBar}, show);
}

void MindmapViewManager::setShowMapViewToolBars(bool show)
{
    showToolBars({Enums::EditResizeToolBar, Enums::ZoomToolBar, Enums::ViewToolBar}, show);
}

// The reverse of setShowMapStyleToolBars(): the check mark is taken from the tool bars' real
// state, so closing one of the two unchecks the action.
void MindmapViewManager::updateMapStyleAction()
{
    if (!m_ui || !m_ui->mapStyleAction)
        return;
    const QSignalBlocker blocker(this);
    m_ui->mapStyleAction->setChecked(toolBarsVisible({Enums::IdeaShapeSettingsToolBar, Enums::LinkSettingsToolBar}));
}

// Uses the three keys of setShowMapViewToolBars(), and all three tool bars must be visible for the
// check mark to be set.
void MindmapViewManager::updateMapViewAction()
{
    if (!m_ui || !m_ui->mapViewAction)
        return;
    const QSignalBlocker blocker(this);
    m_ui->mapViewAction->setChecked(
        toolBarsVisible({Enums::EditResizeToolBar, Enums::ZoomToolBar, Enums::ViewToolBar}));
}

// --- Style popups ---

void MindmapViewManager::fillStylePopup(bool link, bool popUp)
{
    // The flag picks the button; without the ui the pointer is null and the next test ends the
    // call. A button without a menu ends it too, as there is nothing to fill.
    QToolButton* button = m_ui ? (link ? m_ui->linkStyleButton.data() : m_ui->ideaStyleButton.data()) : nullptr;
    MindmapView* view = currentMindmapView();
    if (!button || !button->menu() || !view)
        return;
    // Emptied on each call, or the entries would pile up with every refill. This comes after the
    // view is known to exist, so without one the menu keeps its entries.
    button->menu()->clear();
    if (link) {
        view->fillStylePopup(button->menu());
    } else {
        // Only the idea styles need an icon size. hasInstance() is asked first, so the database is
        // not reached through Instance() when there is none; 16 then stands in.
        const int iconSize = IconDB::IconDatabase::hasInstance() ? IconDB::IconDatabase::Instance()->iconSize() : 16;
        view->fillIdeaStylePopup(button->menu(), iconSize);
    }
    // Last on purpose: showMenu() does not return until the menu is closed, so the entries must be
    // complete before it.
    if (popUp)
        button->showMenu();
}

void MindmapViewManager::showIdeaStylePopup()
{
    fillStylePopup(false, true);
}

void MindmapViewManager::showLinkStylePopup()
{
    fillStylePopup(true, true);
}

// Refills the menu without opening it; the show method above passes true for the second flag and
// does both.
void MindmapViewManager::updateIdeaStylePopup()
{
    fillStylePopup(false, false);
}

void MindmapViewManager::updateLinkStylePopup()
{
    fillStylePopup(true, false);
}

// --- Map settings dialogs ---

// Each dialog sends its changes straight to the view's slots.
void MindmapViewManager::editLinkStyleSettings()
{
    // The owner supplies the dialog's parent window, so without it no dialog is opened.
    OrbelBase::Container* owner = Manager::container();
    if (!owner)
        return;
    onView([this, owner](MindmapView* view) {
        // The view gives the starting value and is also the receiver. The slot is passed as text,
        // so renaming setDottedReferenceLink in the view would still compile here, but the
        // dialog's change would no longer reach it.
        LinkStyleSettingsDialog::open(owner->mainWindow(), m_currentMapView.data(), view->dottedReferenceLink(),
                                      SLOT(setDottedReferenceLink(bool)));
    });
}

void MindmapViewManager::editCentralSettings()
{
    OrbelBase::Container* owner = Manager::container();
    if (!owner)
        return;
    onView([this, owner](MindmapView* view) {
        // The view's setter is no slot: the manager's passes it on.
        CentralIdeaSettingsDialog::open(owner->mainWindow(), this, view->highlightCentral(),
                                        SLOT(setHighlightCentral(bool)));
    });
}

void MindmapViewManager::editLinkWidthSettings()
{
    OrbelBase::Container* owner = Manager::container();
    if (!owner)
        return;
    onView([this, owner](MindmapView* view) {
        // One dialog edits two factors, so two starting values and two slots are passed. Their
        // order must match: constant first, graduated second, in both pairs.
        LinkWidthSettingsDialog::open(owner->mainWindow(), m_currentMapView.data(), view->constantLinkWidthFactor(),
                                      view->graduatedLinkWidthFactor(), SLOT(setConstantLinkWidthFactor(double)),
                                      SLOT(setGraduatedLinkWidthFactor(double)));
    });
}

void MindmapViewManager::editLockedItemsSettings()
{
    OrbelBase::Container* owner = Manager::container();
    if (!owner)
        return;
    onView([this, owner](MindmapView* view) {
        // The receiver is the manager, so a change in the dialog runs its setShowLocks(), which
        // passes it to the view through displaySwitch().
        LockedItemsSettingsDialog::open(owner->mainWindow(), this, view->showLocks(), SLOT(setShowLocks(bool)));
    });
}

} // namespace Orbel::MMView
