// The command states: every map command shows what the focused map view's
// selection holds (enabled, checked, colour, "Lock"/"Unlock"), and the
// editing commands close while another holder locks the document.
#include "mapview/manager/mindmapviewmanager.h"

#include "app/base/container.h"
#include "mapview/manager/commandicons.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/icons/icondatabase.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "model/settings/documentsettings.h"
#include "widgets/actions/coloraction.h"
#include "widgets/actions/textcoloraction.h"

#include <QSignalBlocker>

#include <array>
#include <cstddef>
#include <type_traits>

namespace Orbel::MMView {

namespace {

// Reads what a map view's selection holds and allows, and writes it to the actions, boxes and
// buttons of a manager UI. Document and settings notices end in scheduleRefresh(), which folds
// them into one queued refresh. refreshCommandStates() turns the view's answers into flags and
// numbers, lowers the flags another holder's lock closes, and lets two constant tables carry them
// to the actions. selectionChanged() is the lighter path that rewrites a few states from the
// current view. m_refreshPending marks a refresh still owed, and m_updatingActions drops the
// notices caused by a refresh's own writes.
void setEnabled(QAction* action, bool enabled)
{
    if (action)
        action->setEnabled(enabled);
}

// A changed checked state emits toggled() but not triggered(), so a command connected to
// triggered() does not run because a refresh ticked it. A null action is passed over, which lets
// callers hand in any UI pointer without testing it.
void setChecked(QAction* action, bool checked)
{
    if (action)
        action->setChecked(checked);
}

// Some states are only written when they change: those objects repaint on
// every write.
void setEnabledIfChanged(QAction* action, bool enabled)
{
    if (action && action->isEnabled() != enabled)
        action->setEnabled(enabled);
}

// The overload for boxes. QWidget::isEnabled() also answers false while a parent is disabled, so
// in that case a request to enable is written again on each call, and a request to disable is
// skipped.
void setEnabledIfChanged(QWidget* widget, bool enabled)
{
    if (widget && widget->isEnabled() != enabled)
        widget->setEnabled(enabled);
}

// The cast gives null both for a null action and for one that is not a ColorAction, so either is
// left alone. An invalid colour is passed on as it is; callers that want to keep the last colour
// test isValid() first.
void setColour(QAction* action, const QColor& colour)
{
    if (auto* colourAction = qobject_cast<OrbelWidgets::ColorAction*>(action))
        colourAction->setColor(colour);
}

// Answers an invalid colour when there is no ColorAction to ask, so the caller has to test
// isValid() before it reads the alpha.
QColor colourOf(QAction* action)
{
    auto* colourAction = qobject_cast<OrbelWidgets::ColorAction*>(action);
    return colourAction ? colourAction->color() : QColor();
}

// The database is asked only once its instance exists; before that the caller gets a null icon
// instead of reaching for an instance that is not there.
QIcon svgIcon(const char* name)
{
    return IconDB::IconDatabase::hasInstance() ? IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name))
                                               : QIcon();
}

// Takes the view's lock answer as a number, not a bool, because a selection can give more than two
// answers.
void setLockText(QAction* action, int locked)
{
    if (!action)
        return;
    // Only 1 offers "Unlock". With 0, or any other answer such as -1, the command reads "Lock".
    const bool unlock = locked == 1;
    // Text and icon change together; a new icon repaints every button of
    // the action, and the refresh runs after every click.
    const QString text = unlock ? MindmapViewManager::tr("Unlock") : MindmapViewManager::tr("Lock");
    // The text serves as the memory of the last state, so no extra field is kept. If the text
    // already fits, the icon is taken to fit as well and is not set.
    if (action->text() == text)
        return;
    action->setText(text);
    action->setIcon(svgIcon(unlock ? "unlock" : "lock"));
}

// Every item of the width combo box that shows the width, the last one
// current.
void selectWidthComboItems(QComboBox* box, int width)
{
    if (!box)
        return;
    // The loop does not stop at the first match, which is what makes the last match current. With
    // no match the box keeps the index it had.
    for (int i = 0; i < box->count(); ++i) {
        bool ok = false;
        // toInt() runs before ok is read, so ok belongs to this item. An item without a number
        // converts to 0 with ok false; without the test, a width of 0 would select it.
        if (box->itemData(i, Qt::UserRole).toInt(&ok) == width && ok)
            box->setCurrentIndex(i);
    }
}

} // namespace

// A lock held through this manager's own side does not count: with isDocLocked() and
// isDocLockedByThis() both true the answer is false, and the editing commands stay open to the
// holder.
bool MindmapViewManager::lockedByOther() const
{
    return isDocLocked() && !isDocLockedByThis();
}

void MindmapViewManager::doUpdateButtons()
{
    // This refresh reads everything a waiting one would.
    m_refreshPending = false;
    // The view passed is the current one, so the comparison at the end of refreshCommandStates()
    // finds no difference and the light refresh is not run on top.
    refreshCommandStates(currentMindmapView(), m_ui.get());
}

void MindmapViewManager::scheduleRefresh()
{
    // A select-all tells of every item it selects, a command of each item it
    // changes: the notices of one turn of the event loop share one refresh.
    // Notices sent by a refresh's own writes ask for nothing.
    if (m_updatingActions || m_refreshPending)
        return;
    // Raised before the call is queued, so every further notice in this turn returns early. The
    // flag, not the queued call, says whether a refresh is still owed.
    m_refreshPending = true;
    // The queued connection makes the call wait for the event loop, by which time the command that
    // sent the notices has finished its changes.
    QMetaObject::invokeMethod(this, &MindmapViewManager::runScheduledRefresh, Qt::QueuedConnection);
}

void MindmapViewManager::runScheduledRefresh()
{
    // A direct refresh may have run since the call was queued. doUpdateButtons() lowered the flag
    // then, and this late call does nothing.
    if (m_refreshPending)
        updateButtons();
}

// Brings a waiting refresh forward for a caller that needs the states now. The queued call cannot
// be taken back, but it finds the flag lowered. While a refresh is writing, the call is ignored,
// which keeps one refresh from starting inside another.
void MindmapViewManager::flushPendingRefresh()
{
    if (m_refreshPending && !m_updatingActions)
        updateButtons();
}

namespace {

// The changes that can change a command's state; moves, texts and titles
// change none, and they come with every drag and keystroke.
constexpr int stateChanges = Document::Node::ChangeChildAdded | Document::Node::ChangeChildRemoved
                           | Document::Node::ChangeLinks | Document::Node::ChangeIdeaKind
                           | Document::Node::ChangeAppearance | Document::Node::ChangeStructure
                           | Document::Node::ChangeShapeDefinition;

} // namespace

// One matching bit is enough: a change that carries ChangeLinks together with bits outside the
// mask still asks for a refresh, while one with only outside bits is dropped.
void MindmapViewManager::handleDocumentChanged(int flags)
{
    if (flags & stateChanges)
        scheduleRefresh();
}

// Call it with follow true when the manager takes up a document and with false when it lets go of
// it; otherwise a document left behind would go on asking for refreshes.
void MindmapViewManager::followDocumentChanges(DocLib::Doc* doc, bool follow)
{
    // An undo or a redo, and a map setting changed by any means, change what
    // the commands show without a notice from the view.
    Document::DocumentObj* document = Document::DocumentObj::toDocumentObj(doc);
    // A document of another kind converts to null and has none of these signals to follow.
    if (!document)
        return;
    Document::DocumentSettings* settings = document->documentSettings();
    if (!follow) {
        // The null slot removes every connection from this signal to this manager, also one made
        // outside this method. The same holds for the two signals below.
        disconnect(document, &Document::DocumentObj::documentChanged, this, nullptr);
        disconnect(document, &Document::DocumentObj::undoStackChanged, this, nullptr);
        if (settings)
            disconnect(settings, &Document::DocumentSettings::ideaMapStyleChanged, this, nullptr);
        return;
    }
    // Qt::UniqueConnection makes a repeated follow harmless: a second connect of the same signal
    // and slot fails instead of doubling the calls. It works only with member function slots, so a
    // lambda here would lose that.
    connect(document, &Document::DocumentObj::documentChanged, this, &MindmapViewManager::handleDocumentChanged,
            Qt::UniqueConnection);
    // This goes straight to scheduleRefresh(), past the stateChanges mask, because an undo step
    // tells nothing about which kind of change it took back.
    connect(document, &Document::DocumentObj::undoStackChanged, this, &MindmapViewManager::scheduleRefresh,
            Qt::UniqueConnection);
    if (settings)
        connect(settings, &Document::DocumentSettings::ideaMapStyleChanged, this,
                &MindmapViewManager::scheduleRefresh, Qt::UniqueConnection);
}

// Writes only the checked side of the five mode commands; the enabled side depends on the lock and
// is written by the callers. The full refresh carries the same five states through its table, so a
// new mode has to be added in both places.
void MindmapViewManager::syncModeActions(MindmapViewManagerUI* ui, MindmapView* view)
{
    if (!ui || !view)
        return;
    setChecked(ui->createLinksAction, view->createLinks());
    setChecked(ui->brainstormAction, view->brainstormMode());
    setChecked(ui->createLinkedIdeasAction, view->createLinkedIdeas());
    setChecked(ui->rotateAndTiltAction, view->rotateAndTilt());
    setChecked(ui->stickyIdeasAction, view->stickyIdeas());
}

namespace {

// The flags and numbers the command states are written from.
enum Flag : quint8 {
    // A flag's value is its index into the flags array and is what a row stores as its source.
    // This one is true on every refresh, for commands that are enabled whatever the view or lock.
    Always,
    // True whenever there is a view, lock or no lock; HasView below also needs the document to be
    // free of another holder's lock.
    AnyView,
    HasView,
    // Depends on the lock alone, so a command written from it stays enabled even with no view.
    Open,
    // Whether linked ideas can be created, for the enabled state. LinkedIdeasMode further down is
    // whether the mode is on, for the tick. RotateAndTilt and RotateAndTiltMode are split the same
    // way.
    LinkedIdeas,
    RotateAndTilt,
    CentralEnabled,
    CentralChecked,
    Expand,
    Collapse,
    BranchThis,
    BranchNext,
    BranchPrevious,
    ExpandNextLevel,
    ExpandAllLevels,
    SelectAllIdeas,
    SelectAllLinks,
    SelectSame,
    SelectSubtreeIdeas,
    SelectConnected,
    SelectSubtreeLinks,
    AddPoint,
    RemovePoint,
    NewIdeaMenu,
    NewText,
    NewTable,
    NewImage,
    NewLOI,
    NewLOT,
    NewTOC,
    NewLOR,
    NewHyperlink,
    NewBibRef,
    FillFlag,
    AutomaticFillFlag,
    OutlineFlag,
    NoOutlineFlag,
    AutomaticOutlineFlag,
    DateColours,
    LockIdeas,
    LockLinks,
    // Checked states read from the view.
    ShowNumberLabels,
    ShowLocks,
    ShowIdeaPoints,
    ShowWordCount,
    ShowTouchPoints,
    ShowUpdateRate,
    ShowModifiedAge,
    AutomaticFill,
    SnapToGrid,
    AutomaticText,
    CreateLinksMode,
    BrainstormMode,
    LinkedIdeasMode,
    RotateAndTiltMode,
    StickyIdeasMode,
    // Has to stay last, since it sizes the flags array. It stands at 56 now, and a row's six
    // source bits can name up to 64.
    FlagCount
};

// A separate index from Flag, counted from 0 again: source 0 means Always in an Enable row but
// Grid in a CheckWhen row. The row's kind decides which array is read.
enum Number : quint8 {
    Grid,
    // The link direction and the arrow style, as arrow() gives them.
    Arrow,
    Pen,
    LinkColourScheme,
    LinkLineStyle,
    LinkWidthStyle,
    LinkTitlePlace,
    LinkTitleFill,
    LinkTitleText,
    IdeaTitle,
    FitTitle,
    NumberCount
};

// A row's arrow: the link direction times 16 plus the arrow style. A value
// outside 0 to 15 (a mixed selection's -1 among them) gives -1, which no row
// holds.
constexpr int arrow(int direction, int style)
{
    // Direction 2 with style 1 gives 33, and 3 with 3 gives 51. The bound of 16 keeps each pair
    // distinct and the largest result at 15 * 16 + 15 = 255, which still fits a row's one-byte
    // value. A row built from a pair out of bounds would not compile, as -1 does not fit that
    // byte.
    return direction >= 0 && direction < 16 && style >= 0 && style < 16 ? direction * 16 + style : -1;
}

// One write of a command's state: enabled from a flag (only when it
// changes, for actions that repaint on every write), checked from a flag,
// or checked while a number is the row's value. Four bytes a row: a click's
// refresh walks both tables, and they are read cold.
struct StateWrite
{
    // The four kinds use values 0 to 3 and fill the two bits of the field below; a fifth kind
    // needs a wider field, taken from the source bits.
    enum Kind : quint8 {
        Enable,
        EnableIfChanged,
        Check,
        CheckWhen,
    };
    // Where the action's guarded pointer lies in MindmapViewManagerUI.
    quint16 slot;
    // Shares one byte with source: two bits for the kind and six for the index.
    quint8 kind : 2;
    quint8 source : 6;
    quint8 value = 0;
};

// Two bytes of offset, one shared byte and one byte of value. A wider member would break this
// check and the reason for the packing.
static_assert(sizeof(StateWrite) == 4);
static_assert(FlagCount <= 64 && NumberCount <= 64, "a row's source has six bits");
// The rows find their actions by offset.
static_assert(std::is_standard_layout_v<MindmapViewManagerUI>);
// An offset has to fit the sixteen bits of slot; past that the cast in STATE_SLOT would cut it off
// without a word.
static_assert(sizeof(MindmapViewManagerUI) <= 0xffff);

using UI = MindmapViewManagerUI;
using W = StateWrite;

// The name has to be a QPointer<QAction> member. The macro takes any member, and writeStates()
// casts whatever lies at the offset to that type, so a combo box or button must be written by hand
// instead.
#define STATE_SLOT(name) quint16(offsetof(MindmapViewManagerUI, name))

// The checked states shown while there is a view.
const StateWrite checkedWrites[] = {
    { STATE_SLOT(showNumberLabelsAction), W::Check, ShowNumberLabels },
    { STATE_SLOT(showLocksAction), W::Check, ShowLocks },
    { STATE_SLOT(ideaPointsAction), W::Check, ShowIdeaPoints },
    { STATE_SLOT(showWordCountAction), W::Check, ShowWordCount },
    { STATE_SLOT(showTouchPointsAction), W::Check, ShowTouchPoints },
    { STATE_SLOT(showUpdateRateAction), W::Check, ShowUpdateRate },
    { STATE_SLOT(showModifiedAgeAction), W::Check, ShowModifiedAge },
    { STATE_SLOT(ideaAutomaticColorAction), W::Check, AutomaticFill },
    { STATE_SLOT(gridAlwaysVisibleAction), W::CheckWhen, Grid, Global::Enums::GridVisibleAlways },
    { STATE_SLOT(gridVisible3DOnlyAction), W::CheckWhen, Grid, Global::Enums::GridVisibleIn2D },
    { STATE_SLOT(gridHiddenAction), W::CheckWhen, Grid, Global::Enums::GridNotVisible },
    { STATE_SLOT(snapToGridAction), W::Check, SnapToGrid },
    { STATE_SLOT(ideaTextAutomaticColorAction), W::Check, AutomaticText },
    { STATE_SLOT(linkStyleOutlineUpAction), W::CheckWhen, Arrow, arrow(2, 1) },
    { STATE_SLOT(linkStyleOutlineDownAction), W::CheckWhen, Arrow, arrow(1, 1) },
    { STATE_SLOT(linkStyleOutlineBothAction), W::CheckWhen, Arrow, arrow(3, 1) },
    { STATE_SLOT(linkStyleFilledUpAction), W::CheckWhen, Arrow, arrow(2, 2) },
    { STATE_SLOT(linkStyleFilledDownAction), W::CheckWhen, Arrow, arrow(1, 2) },
    { STATE_SLOT(linkStyleFilledBothAction), W::CheckWhen, Arrow, arrow(3, 2) },
    { STATE_SLOT(linkStyleTriangleUpAction), W::CheckWhen, Arrow, arrow(2, 3) },
    { STATE_SLOT(linkStyleTriangleDownAction), W::CheckWhen, Arrow, arrow(1, 3) },
    { STATE_SLOT(linkStyleTriangleBothAction), W::CheckWhen, Arrow, arrow(3, 3) },
    { STATE_SLOT(linkLineStyleSolidAction), W::CheckWhen, Pen, 1 },
    { STATE_SLOT(linkLineStyleDashAction), W::CheckWhen, Pen, 2 },
    { STATE_SLOT(linkLineStyleDotAction), W::CheckWhen, Pen, 3 },
    { STATE_SLOT(linkLineStyleDashDotAction), W::CheckWhen, Pen, 4 },
    { STATE_SLOT(linkLineStyleDashDotDotAction), W::CheckWhen, Pen, 5 },
    { STATE_SLOT(linkSolidLineColorAction), W::CheckWhen, LinkColourScheme, 0 },
    { STATE_SLOT(linkGradientLineColorAction), W::CheckWhen, LinkColourScheme, 1 },
    { STATE_SLOT(linkFillColorUpIdeaAction), W::CheckWhen, LinkColourScheme, 2 },
    { STATE_SLOT(linkFillColorDownIdeaAction), W::CheckWhen, LinkColourScheme, 3 },
    { STATE_SLOT(linkOrganicStyleAction), W::CheckWhen, LinkLineStyle, 3 },
    { STATE_SLOT(linkNormalStyleAction), W::CheckWhen, LinkLineStyle, 0 },
    { STATE_SLOT(linkGraduatedLinkWidthAction), W::CheckWhen, LinkWidthStyle, 1 },
    { STATE_SLOT(linkConstantLinkWidthAction), W::CheckWhen, LinkWidthStyle, 0 },
    { STATE_SLOT(linkTitleCenteredAction), W::CheckWhen, LinkTitlePlace, 0 },
    { STATE_SLOT(linkTitleAlongAction), W::CheckWhen, LinkTitlePlace, 3 },
    { STATE_SLOT(linkTitleHiddenAction), W::CheckWhen, LinkTitlePlace, 5 },
    { STATE_SLOT(linkTitleSolidColorAction), W::CheckWhen, LinkTitleFill, 0 },
    { STATE_SLOT(linkTitleMatchLinkColorAction), W::CheckWhen, LinkTitleFill, 1 },
    { STATE_SLOT(linkTitleFillBackgroundColorAction), W::CheckWhen, LinkTitleFill, 2 },
    { STATE_SLOT(linkTitleTextColorSolidAction), W::CheckWhen, LinkTitleText, 0 },
    { STATE_SLOT(linkTitleTextColorLinkAction), W::CheckWhen, LinkTitleText, 1 },
    { STATE_SLOT(linkTitleTextColorOppositeAction), W::CheckWhen, LinkTitleText, 2 },
    { STATE_SLOT(ideaAlignTitleCenterAction), W::CheckWhen, IdeaTitle, 0 },
    { STATE_SLOT(ideaAlignTitleUnderneathAction), W::CheckWhen, IdeaTitle, 1 },
    { STATE_SLOT(ideaAlignTitleAboveAction), W::CheckWhen, IdeaTitle, 2 },
    { STATE_SLOT(ideaAlignTitleHiddenAction), W::CheckWhen, IdeaTitle, 5 },
    { STATE_SLOT(ideaManualAdjustTitleAction), W::CheckWhen, FitTitle, 0 },
    { STATE_SLOT(ideaAdjustFontForShapeAction), W::CheckWhen, FitTitle, 2 },
    { STATE_SLOT(ideaAdjustShapeForTitleAction), W::CheckWhen, FitTitle, 1 },
    { STATE_SLOT(ideaAdjustSingleLineAction), W::CheckWhen, FitTitle, 3 },
    { STATE_SLOT(createLinksAction), W::Check, CreateLinksMode },
    { STATE_SLOT(brainstormAction), W::Check, BrainstormMode },
    { STATE_SLOT(createLinkedIdeasAction), W::Check, LinkedIdeasMode },
    { STATE_SLOT(rotateAndTiltAction), W::Check, RotateAndTiltMode },
    { STATE_SLOT(stickyIdeasAction), W::Check, StickyIdeasMode },
};

// The enabled states, with or without a view.
const StateWrite enabledWrites[] = {
    { STATE_SLOT(createLinksAction), W::EnableIfChanged, HasView },
    { STATE_SLOT(brainstormAction), W::EnableIfChanged, HasView },
    { STATE_SLOT(createLinkedIdeasAction), W::EnableIfChanged, LinkedIdeas },
    { STATE_SLOT(rotateAndTiltAction), W::EnableIfChanged, RotateAndTilt },
    { STATE_SLOT(stickyIdeasAction), W::EnableIfChanged, HasView },
    { STATE_SLOT(setCentralAction), W::Enable, CentralEnabled },
    { STATE_SLOT(setCentralAction), W::Check, CentralChecked },
    { STATE_SLOT(showNumberLabelsAction), W::Enable, HasView },
    { STATE_SLOT(ideaPointsAction), W::Enable, AnyView },
    { STATE_SLOT(showWordCountAction), W::Enable, AnyView },
    { STATE_SLOT(showLocksAction), W::Enable, HasView },
    { STATE_SLOT(expandSubtreeAction), W::Enable, Expand },
    { STATE_SLOT(collapseSubtreeAction), W::Enable, Collapse },
    { STATE_SLOT(expandCollapseAction), W::Enable, Always },
    { STATE_SLOT(expandThisBranchAction), W::Enable, BranchThis },
    { STATE_SLOT(expandNextBranchAction), W::Enable, BranchNext },
    { STATE_SLOT(expandPreviousBranchAction), W::Enable, BranchPrevious },
    { STATE_SLOT(expandNextBranchLevelAction), W::Enable, ExpandNextLevel },
    { STATE_SLOT(expandAllBranchLevelAction), W::Enable, ExpandAllLevels },
    { STATE_SLOT(selectAllIdeasAction), W::Enable, SelectAllIdeas },
    { STATE_SLOT(selectAllLinksAction), W::Enable, SelectAllLinks },
    { STATE_SLOT(selectSameStatusIdeasAction), W::Enable, SelectSame },
    { STATE_SLOT(selectSameShapeIdeasAction), W::Enable, SelectSame },
    { STATE_SLOT(selectSameLevelIdeasAction), W::Enable, SelectSame },
    { STATE_SLOT(selectSameTypeIdeasAction), W::Enable, SelectSame },
    { STATE_SLOT(selectSameColorIdeasAction), W::Enable, SelectSame },
    { STATE_SLOT(selectSubtreeIdeasAction), W::Enable, SelectSubtreeIdeas },
    { STATE_SLOT(selectConnectedIdeasAction), W::Enable, SelectConnected },
    { STATE_SLOT(selectSubtreeLinksAction), W::Enable, SelectSubtreeLinks },
    { STATE_SLOT(mapSubtreeLayoutStarAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutTopDownAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutBottomUpAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutLeftToRightAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutRightToLeftAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutSimpleListLeftAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutSimpleListRightAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutSimpleListAlternatingAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutChainLeftAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutChainRightAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutChainAlternatingAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutCircularChainClockwiseAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutCircularChainAntiClockwiseAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutSidewaysAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutSandwichAction), W::Enable, Open },
    { STATE_SLOT(mapSubtreeLayoutMenuAction), W::Enable, AnyView },
    { STATE_SLOT(ideaAlignTitleCenterAction), W::Enable, Open },
    { STATE_SLOT(ideaAlignTitleUnderneathAction), W::Enable, Open },
    { STATE_SLOT(ideaAlignTitleAboveAction), W::Enable, Open },
    { STATE_SLOT(ideaAlignTitleHiddenAction), W::Enable, Open },
    { STATE_SLOT(ideaManualAdjustTitleAction), W::Enable, Open },
    { STATE_SLOT(ideaAdjustShapeForTitleAction), W::Enable, Open },
    { STATE_SLOT(ideaAdjustFontForShapeAction), W::Enable, Open },
    { STATE_SLOT(ideaAdjustSingleLineAction), W::Enable, Always },
    { STATE_SLOT(linkAddPointAction), W::Enable, AddPoint },
    { STATE_SLOT(linkRemovePointAction), W::Enable, RemovePoint },
    { STATE_SLOT(linkTitleSolidColorAction), W::Enable, Open },
    { STATE_SLOT(linkTitleMatchLinkColorAction), W::Enable, Open },
    { STATE_SLOT(linkTitleFillBackgroundColorAction), W::Enable, Open },
    { STATE_SLOT(linkSolidLineColorAction), W::Enable, Open },
    { STATE_SLOT(linkGradientLineColorAction), W::Enable, Open },
    { STATE_SLOT(linkFillColorUpIdeaAction), W::Enable, Open },
    { STATE_SLOT(linkFillColorDownIdeaAction), W::Enable, Open },
    { STATE_SLOT(linkOrganicStyleAction), W::Enable, Open },
    { STATE_SLOT(linkNormalStyleAction), W::Enable, Open },
    { STATE_SLOT(linkTitleCenteredAction), W::Enable, Open },
    { STATE_SLOT(linkTitleAlongAction), W::Enable, Open },
    { STATE_SLOT(linkTitleHiddenAction), W::Enable, Open },
    { STATE_SLOT(linkGraduatedLinkWidthAction), W::Enable, Open },
    { STATE_SLOT(linkConstantLinkWidthAction), W::Enable, Open },
    { STATE_SLOT(linkStyleOutlineUpAction), W::Enable, Open },
    { STATE_SLOT(linkStyleOutlineDownAction), W::Enable, Open },
    { STATE_SLOT(linkStyleOutlineBothAction), W::Enable, Open },
    { STATE_SLOT(linkStyleFilledUpAction), W::Enable, Open },
    { STATE_SLOT(linkStyleFilledDownAction), W::Enable, Open },
    { STATE_SLOT(linkStyleFilledBothAction), W::Enable, Open },
    { STATE_SLOT(linkStyleTriangleUpAction), W::Enable, Open },
    { STATE_SLOT(linkStyleTriangleDownAction), W::Enable, Open },
    { STATE_SLOT(linkStyleTriangleBothAction), W::Enable, Open },
    { STATE_SLOT(linkFillColorAction), W::Enable, Open },
    { STATE_SLOT(linkTitleBackgroundColorAction), W::Enable, Open },
    { STATE_SLOT(gridHiddenAction), W::Enable, Open },
    { STATE_SLOT(gridVisible3DOnlyAction), W::Enable, Open },
    { STATE_SLOT(gridAlwaysVisibleAction), W::Enable, Open },
    { STATE_SLOT(canvasBackgroundColorAction), W::Enable, Open },
    { STATE_SLOT(gridColorAction), W::Enable, Open },
    { STATE_SLOT(linkTitleTextColorSolidAction), W::Enable, Open },
    { STATE_SLOT(linkTitleTextColorLinkAction), W::Enable, Open },
    { STATE_SLOT(linkTitleTextColorOppositeAction), W::Enable, Open },
    { STATE_SLOT(automaticFillTextColorByLevelAction), W::Enable, Open },
    { STATE_SLOT(automaticFillTextColorByPriorityAction), W::Enable, Open },
    { STATE_SLOT(linkTitleTextColorAction), W::Enable, HasView },
    { STATE_SLOT(newIdeaMenuAction), W::Enable, NewIdeaMenu },
    { STATE_SLOT(newTextIdeaAction), W::Enable, NewText },
    { STATE_SLOT(newTableIdeaAction), W::Enable, NewTable },
    { STATE_SLOT(newImageIdeaAction), W::Enable, NewImage },
    { STATE_SLOT(newLOIIdeaAction), W::Enable, NewLOI },
    { STATE_SLOT(newLOTIdeaAction), W::Enable, NewLOT },
    { STATE_SLOT(newTOCIdeaAction), W::Enable, NewTOC },
    { STATE_SLOT(newLORIdeaAction), W::Enable, NewLOR },
    { STATE_SLOT(newHyperlinkIdeaAction), W::Enable, NewHyperlink },
    { STATE_SLOT(newBibRefIdeaAction), W::Enable, NewBibRef },
    { STATE_SLOT(ideaFillColorAction), W::Enable, FillFlag },
    { STATE_SLOT(ideaAutomaticColorAction), W::Enable, AutomaticFillFlag },
    { STATE_SLOT(ideaOutlineColorAction), W::Enable, OutlineFlag },
    { STATE_SLOT(linkWidthMenuAction), W::Enable, HasView },
    { STATE_SLOT(linkWidth1Action), W::Enable, HasView },
    { STATE_SLOT(linkWidth2Action), W::Enable, HasView },
    { STATE_SLOT(linkWidth3Action), W::Enable, HasView },
    { STATE_SLOT(linkWidth4Action), W::Enable, HasView },
    { STATE_SLOT(linkWidth5Action), W::Enable, HasView },
    { STATE_SLOT(linkWidth6Action), W::Enable, HasView },
    { STATE_SLOT(linkWidth7Action), W::Enable, HasView },
    { STATE_SLOT(linkWidth8Action), W::Enable, HasView },
    { STATE_SLOT(linkWidth9Action), W::Enable, HasView },
    { STATE_SLOT(dateModifiedYoungestColorAction), W::Enable, DateColours },
    { STATE_SLOT(dateModifiedOldestColorAction), W::Enable, DateColours },
    { STATE_SLOT(ideaNoOutlineColorAction), W::Enable, NoOutlineFlag },
    { STATE_SLOT(ideaOutlineAutomaticColorAction), W::Enable, AutomaticOutlineFlag },
    { STATE_SLOT(ideaTextAutomaticColorAction), W::Enable, Open },
    { STATE_SLOT(lockIdeasAction), W::Enable, LockIdeas },
    { STATE_SLOT(lockLinksAction), W::Enable, LockLinks },
};

#undef STATE_SLOT

// Walks one table and writes each row to its action. The row count comes from the array type, so
// both tables share this code without passing a length. The arrays must be filled before the call,
// because rows are written at once and in order.
template <size_t Rows>
void writeStates(MindmapViewManagerUI& ui, const StateWrite (&rows)[Rows], const std::array<bool, FlagCount>& flags,
                 const std::array<int, NumberCount>& numbers)
{
    // Slots are byte offsets, so the arithmetic has to be done on a char pointer; on a pointer to
    // the UI struct it would step by whole structs.
    const auto* base = reinterpret_cast<const char*>(&ui);
    for (const StateWrite& row : rows) {
        QAction* action = reinterpret_cast<const QPointer<QAction>*>(base + row.slot)->data();
        // A command that was not built, or was destroyed since, leaves its guarded pointer null;
        // its row is passed over.
        if (!action)
            continue;
        switch (row.kind) {
        case StateWrite::Enable:
            action->setEnabled(flags[row.source]);
            break;
        case StateWrite::EnableIfChanged:
            // For the mode commands, whose rows ask for a write only on a change.
            setEnabledIfChanged(action, flags[row.source]);
            break;
        case StateWrite::Check:
            action->setChecked(flags[row.source]);
            break;
        case StateWrite::CheckWhen:
            // The number is compared as an int, so -1 for a mixed selection equals no byte value,
            // and all rows of that number end up unchecked. A grid visibility equal to one row's
            // value ticks that row and unticks the other two.
            action->setChecked(numbers[row.source] == int(row.value));
            break;
        }
    }
}

} // namespace

// Writes every state from one view into the given UI. The order matters: seed the flags, overwrite
// them from the view, write the ticks, apply the lock, and write the enabled states last, when no
// flag can change any more. With no view the ticks in checkedWrites keep their last state.
void MindmapViewManager::refreshCommandStates(MindmapView* view, MindmapViewManagerUI* ui)
{
    // Returns before signals are blocked or m_updatingActions is raised, so nothing has to be put
    // back.
    if (!ui || !Manager::container())
        return;
    ++m_refreshCount;
    // Some seventy answers about one selection, read at once; nothing here
    // changes the map while they are read.
    auto* impl = dynamic_cast<MindmapViewImpl*>(view);
    // Stays in scope until the method returns, so the later is3DEnabled() question falls within
    // the same reading.
    const MindmapViewImpl::SelectionReading reading(impl, MindmapViewImpl::SelectionReading::CommandStates);
    // Holds back the manager's own signals, not those of the actions it writes. The former state
    // is kept because a caller may already have blocked them.
    const bool wereBlocked = blockSignals(true);
    // From here to the end, notices that the writes below send back to scheduleRefresh() are
    // dropped; without it a refresh could keep asking for the next one.
    m_updatingActions = true;
    MindmapViewManagerUI& r = *ui;

    // The braces start every flag at false, so a flag that is neither seeded nor set from the view
    // closes its command. Without a view that holds for the new idea and fill commands.
    std::array<bool, FlagCount> on{};
    std::array<int, NumberCount> numbers{};
    // What holds without a view.
    for (const Flag flag : { Always, BranchThis, BranchNext, BranchPrevious, DateColours, AddPoint, RemovePoint,
                             LockIdeas, LockLinks, SelectAllIdeas, SelectAllLinks, SelectConnected, SelectSame,
                             SelectSubtreeIdeas, SelectSubtreeLinks })
        on[flag] = true;

    AIStateInputs ai;
    bool ideaStylePopup = false;
    bool linkStylePopup = false;
    // -1 stands for no scheme known and leaves the two automatic fill commands untouched at the
    // end.
    int fillScheme = -1;
    if (view) {
        MindmapView::CommandStates s;
        // All answers are gathered in one call, so the lines below work from one consistent
        // picture of the selection.
        view->readCommandStates(s);
        on[AnyView] = true;
        // The answer is a number that can also be -1, so it is compared with 1; used as a bool, -1
        // would enable the command.
        on[Expand] = s.canExpandSubtree == 1;
        on[Collapse] = s.canCollapseSubtree == 1;
        on[CentralEnabled] = s.canSetAsCentral;
        // Ticked only for exactly one selected central idea. With two selected the command may be
        // enabled but is shown unticked.
        on[CentralChecked] = s.canSetAsCentral && s.selectedCentrals == 1;
        on[BranchThis] = s.canCollapseButSubtree;
        on[BranchNext] = s.canCollapseButNextSubtree;
        on[BranchPrevious] = s.canCollapseButPreviousSubtree;
        // Both questions walk the selection's branches for a folded idea:
        // the expand answer is the same one whenever some selected idea
        // counts (it is -1 only while none does).
        m_expandNextLevelEnabled = m_expandAllLevelsEnabled
            = s.canExpandSubtree >= 0 ? s.canExpandSubtree == 1 : s.subtreeCollapsed;
        on[LinkedIdeas] = s.canCreateLinkedIdeas;
        on[ShowNumberLabels] = s.showNumberLabels;
        on[ShowLocks] = s.showLocks;
        on[ShowIdeaPoints] = s.showIdeaPoints;
        on[ShowWordCount] = s.showWordCount;
        on[ShowTouchPoints] = s.showTouchPoints;
        on[ShowUpdateRate] = s.showUpdateRate;
        on[ShowModifiedAge] = s.showModifiedAge;
        on[AutomaticFill] = s.useAutomaticFillColor;
        on[SnapToGrid] = s.snapToGrid;
        on[AutomaticText] = s.useAutomaticTextColor;
        on[CreateLinksMode] = s.createLinks;
        on[BrainstormMode] = s.brainstormMode;
        on[LinkedIdeasMode] = s.createLinkedIdeas;
        on[RotateAndTiltMode] = s.rotateAndTilt;
        on[StickyIdeasMode] = s.stickyIdeas;
        numbers[Grid] = s.gridVisibility;
        // Folds two answers into one number, so each arrow row needs a single comparison. If
        // either the direction or the style is mixed, no arrow command is ticked.
        numbers[Arrow] = arrow(s.linkDirection, s.linkArrowStyle);
        numbers[Pen] = int(s.penStyle);
        numbers[LinkColourScheme] = s.linkLineColorAlgorithm;
        numbers[LinkLineStyle] = s.linkLineStyle;
        numbers[LinkWidthStyle] = s.linkLineWidthStyle;
        numbers[LinkTitlePlace] = s.linkTitleLocation;
        numbers[LinkTitleFill] = s.linkTitleFillColorAlgorithm;
        numbers[LinkTitleText] = s.linkTitleTextColorAlgorithm;
        numbers[IdeaTitle] = s.titleLocation;
        numbers[FitTitle] = s.fitTitleOption;
        // Has to come after all numbers are set and before the modified age part below, which
        // reads the tick this call has just written. It runs only with a view: otherwise the zeros
        // in numbers would tick every row whose value is 0.
        writeStates(r, checkedWrites, on, numbers);

        // Colours.
        setColour(r.ideaFillColorAction, s.fillColor);
        on[FillFlag] = on[AutomaticFillFlag] = true;
        // An invalid colour means there is none to show, so the command keeps its last one. The
        // title colours below follow the same rule, while the fill and canvas colours are written
        // as they come.
        if (s.lineColor.isValid())
            setColour(r.linkFillColorAction, s.lineColor);
        if (s.linkTitleFillColor.isValid())
            setColour(r.linkTitleBackgroundColorAction, s.linkTitleFillColor);
        setColour(r.canvasBackgroundColorAction, s.canvasBackgroundColor);
        if (s.linkTextColor.isValid() && r.linkTitleTextColorAction) {
            if (auto* textColour = qobject_cast<OrbelWidgets::TextColorAction*>(r.linkTitleTextColorAction.data()))
                textColour->setTextColor(s.linkTextColor);
        }

        // Modified age.
        if (r.showModifiedAgeAction) {
            // Reads back the tick written from ShowModifiedAge a moment ago, so it matches the
            // view and not the last click.
            const bool ages = r.showModifiedAgeAction->isChecked();
            if (ages) {
                // The pair holds the oldest colour first and the youngest second, so the two
                // assignments are crossed. The members and the commands are updated only while
                // ages are shown, and keep the last colours otherwise.
                m_ageYoungestColor = s.dateModifiedColor.second;
                m_ageOldestColor = s.dateModifiedColor.first;
                setColour(r.dateModifiedYoungestColorAction, s.dateModifiedColor.second);
                setColour(r.dateModifiedOldestColorAction, s.dateModifiedColor.first);
            }
            // With ages off, the colour commands and the two age boxes close together. If the
            // command was not built, the seeded true stays.
            on[DateColours] = ages;
            if (r.dateModifiedComboBox)
                r.dateModifiedComboBox->setEditable(false);
        }
        setColour(r.gridColorAction, s.gridColor);

        // Outline.
        const QColor& outline = s.ideaLineColor;
        if (outline.isValid())
            setColour(r.ideaOutlineColorAction, outline);
        on[OutlineFlag] = on[AutomaticOutlineFlag] = true;
        // An automatic outline ticks the command even with nothing selected. It is unticked only
        // when ideas are selected, so an empty selection without an automatic outline leaves the
        // tick as it was.
        if (s.useAutomaticLineColor) {
            setChecked(r.ideaOutlineAutomaticColorAction, true);
        } else if (s.selectedIdeas != 0) {
            setChecked(r.ideaOutlineAutomaticColorAction, false);
            if (outline.isValid())
                setColour(r.ideaOutlineColorAction, outline);
        }
        // "No outline" applies to ideas alone: one selected link is enough to disable and untick
        // it, even when ideas are selected as well.
        on[NoOutlineFlag] = s.selectedLinks == 0;
        if (s.selectedLinks != 0) {
            setChecked(r.ideaNoOutlineColorAction, false);
        } else {
            // The colour the outline command shows, as the view gave it:
            // the command draws a transparent colour visibly.
            const QColor shown = outline.isValid() ? outline : colourOf(r.ideaOutlineColorAction);
            // Ticked when the outline is fully transparent. A valid colour with alpha 0 ticks it
            // and alpha 255 does not. An invalid one falls back to the colour the outline command
            // holds, and without that command the tick is off.
            setChecked(r.ideaNoOutlineColorAction, r.ideaOutlineColorAction && shown.isValid() && shown.alpha() == 0);
        }

        // New ideas.
        on[NewIdeaMenu] = r.newIdeaMenuAction;
        on[NewText] = s.canInsertTextIdea;
        on[NewTable] = s.canInsertTableIdea;
        on[NewImage] = s.canInsertImageIdea;
        on[NewLOI] = s.canInsertLOIIdea;
        on[NewLOT] = s.canInsertLOTIdea;
        on[NewTOC] = s.canInsertTOCIdea;
        on[NewLOR] = s.canInsertBibIdea;
        on[NewHyperlink] = s.canInsertHyperlinkIdea;
        on[NewBibRef] = s.canInsertBibRefIdea;
        // The inputs are filled only when there are AI commands to feed; otherwise the default
        // value goes to refreshAIStates().
        if (hasAIActions(ui))
            ai = AIStateInputs{ true, s.selectedIdeas, s.selectedLinks, s.selectedCentrals, s.canInsertTextIdea };

        // Combo boxes, widths, bend points.
        selectWidthComboItems(r.linkWidthComboBox, s.itemLineWidth);
        selectLinkStyleComboItem(s.linkDirection, s.linkArrowStyle, ui);
        if (r.linkWidthMenuAction)
            setLinkWidthChecked(s.itemLineWidth);
        // The seeded true is replaced only when the command exists. A selection with no links
        // closes it whatever the view says about points.
        if (r.linkAddPointAction)
            on[AddPoint] = s.selectedLinks != 0 && s.canAddLinkPoint;
        if (r.linkRemovePointAction)
            on[RemovePoint] = s.selectedLinks != 0 && s.canRemoveLinkPoint;
        // setValue() emits valueChanged when the number differs, and the manager's blockSignals()
        // does not hold that back. It happens while m_updatingActions is up.
        if (r.gridLineWidthSB)
            r.gridLineWidthSB->setValue(s.gridLineWidth);
        if (r.gridLineDistanceSB)
            r.gridLineDistanceSB->setValue(s.gridLineDistance);

        // Locks.
        on[LockIdeas] = s.selectedIdeas != 0;
        // Runs even when the command is about to be disabled, so its text always follows the
        // latest selection.
        setLockText(r.lockIdeasAction, s.ideasLocked);
        on[LockLinks] = s.selectedLinks != 0;
        setLockText(r.lockLinksAction, s.linksLocked);

        on[SelectAllIdeas] = s.canSelectAllIdeas;
        on[SelectAllLinks] = s.canSelectAllLinks;
        on[SelectConnected] = s.canSelectConnected;
        on[SelectSame] = s.canSelectSame;
        on[SelectSubtreeIdeas] = s.canSelectSubtreeIdeas;
        on[SelectSubtreeLinks] = s.canSelectSubtreeLinks;
        ideaStylePopup = s.hasStyleIdeas;
        linkStylePopup = s.hasStyleLinks;
        fillScheme = s.automaticFillColorAlgorithm;
    }

    // Another holder's lock closes every command that would change the
    // document; the colour commands and "set as central" among them.
    const bool locked = lockedByOther();
    // Computed outside the view block, so commands written from Open are right without a view too.
    on[Open] = !locked;
    on[HasView] = view && !locked;
    // Runs after the view's answers and overrides them: an image idea the view would accept is
    // still refused under another holder's lock. The select flags, the branch flags and AnyView
    // are left out and keep their answers. A new flag for an editing command has to be added here
    // unless its row uses Open or HasView.
    if (locked) {
        for (const Flag flag : { LinkedIdeas, Expand, Collapse, AddPoint, RemovePoint, NewIdeaMenu, NewText, NewTable,
                                 NewImage, NewLOI, NewLOT, NewTOC, NewLOR, NewHyperlink, NewBibRef, DateColours,
                                 LockIdeas, LockLinks, FillFlag, AutomaticFillFlag, OutlineFlag, NoOutlineFlag,
                                 AutomaticOutlineFlag, CentralEnabled })
            on[flag] = false;
    }
    const bool open = !locked;
    // DateColours is seeded true without a view, so the view is tested here as well; otherwise the
    // boxes would open with no map to act on.
    const bool ageWidgets = open && view && on[DateColours] && r.showModifiedAgeAction;
    // The AI commands keep their own states.
    refreshAIStates(ui, ai, locked);
    // HasView already carries the lock. A view that is not a MindmapViewImpl cannot be asked about
    // 3D and counts as able to rotate.
    on[RotateAndTilt] = on[HasView] && (!impl || impl->is3DEnabled());
    // These two come from members set while a view was read. Without a view they show the last
    // answers kept, and the lock does not close them.
    on[ExpandNextLevel] = m_expandNextLevelEnabled;
    on[ExpandAllLevels] = m_expandAllLevelsEnabled;

    setEnabledIfChanged(r.dateModifiedComboBox, ageWidgets);
    setEnabledIfChanged(r.dateModifiedSpinBox, ageWidgets);
    setEnabledIfChanged(r.linkWidthComboBox, open && view);
    setEnabledIfChanged(r.linkStyleComboBox, open && view);
    // Comes after the lock and the late flags above, since each row is written as it is read. The
    // tick of "set as central" is in this table, so it is cleared when there is no view.
    writeStates(r, enabledWrites, on, numbers);
    if (r.ideaStyleButton)
        r.ideaStyleButton->setEnabled(open && ideaStylePopup);
    if (r.linkStyleButton)
        r.linkStyleButton->setEnabled(open && linkStylePopup);

    // Scheme 0 unticks both, 1 ticks the level command and 2 the priority command. A number
    // outside 0 to 2, among them the -1 used without a view, changes neither. Both commands must
    // exist, as they are written as a pair.
    if (r.automaticFillTextColorByLevelAction && r.automaticFillTextColorByPriorityAction && fillScheme >= 0
        && fillScheme <= 2) {
        r.automaticFillTextColorByLevelAction->setChecked(fillScheme == 1);
        r.automaticFillTextColorByPriorityAction->setChecked(fillScheme == 2);
    }

    updateMapStyleAction();
    updateMapViewAction();
    // Lowered only after the last write, and before the light refresh below, which must not run
    // with the flag still up.
    m_updatingActions = false;
    blockSignals(wereBlocked);
    // The light refresh writes what this one just wrote from the same view,
    // and its queries walk the selection's branches again: it runs only
    // when the view refreshed for is not the current one.
    if (view != currentMindmapView())
        selectionChanged();
}

// The light refresh after a change of selection. It works on the manager's own UI and current view
// and covers folding, the mode commands, the link boxes and the two style buttons; the other
// states wait for a full refresh.
void MindmapViewManager::selectionChanged()
{
    const bool wereBlocked = blockSignals(true);
    if (!m_ui) {
        // Puts the signals back on this path too; leaving without it would keep the manager silent
        // for good.
        blockSignals(wereBlocked);
        return;
    }
    MindmapViewManagerUI& r = *m_ui;
    MindmapView* view = currentMindmapView();
    // Groups the questions below into one reading of the selection, as in the full refresh.
    const MindmapViewImpl::SelectionReading reading(dynamic_cast<MindmapViewImpl*>(view),
                                                    MindmapViewImpl::SelectionReading::CommandStates);
    // All answers start at false, so with no view the folding, linked idea and style commands
    // close.
    bool expand = false;
    bool collapse = false;
    bool linkedIdeas = false;
    bool ideaStylePopup = false;
    bool linkStylePopup = false;
    if (view) {
        // Each question that walks the selection is asked only if its command or box exists to
        // show the answer.
        if (r.expandSubtreeAction)
            expand = view->canExpandSubtreeIdeas() == 1;
        if (r.collapseSubtreeAction)
            collapse = view->canCollapseSubtreeIdeas() == 1;
        if (r.createLinkedIdeasAction)
            linkedIdeas = view->canCreateLinkedIdeas();
        selectWidthComboItems(r.linkWidthComboBox, view->itemLineWidth());
        if (r.linkStyleComboBox)
            selectLinkStyleComboItem(view->linkDirection(), view->linkArrowStyle(), m_ui.get());
        // Only ticks are written here. Of the five mode commands, just the linked ideas one has
        // its enabled state renewed below, as it depends on the selection.
        syncModeActions(m_ui.get(), view);
        if (r.ideaStyleButton)
            ideaStylePopup = view->hasStyleIdeas();
        if (r.linkStyleButton)
            linkStylePopup = view->hasStyleLinks();
    }
    // Asked afresh on every call, so this path closes its editing commands under another holder's
    // lock just as the full refresh does.
    const bool open = !lockedByOther();
    setEnabled(r.expandSubtreeAction, open && expand);
    setEnabled(r.collapseSubtreeAction, open && collapse);
    if (r.ideaStyleButton)
        r.ideaStyleButton->setEnabled(open && ideaStylePopup);
    if (r.linkStyleButton)
        r.linkStyleButton->setEnabled(open && linkStylePopup);
    // Written only on a change, as its row in enabledWrites asks, so that both paths spare the
    // same repaint.
    setEnabledIfChanged(r.createLinkedIdeasAction, open && linkedIdeas);
    blockSignals(wereBlocked);
}

} // namespace Orbel::MMView
