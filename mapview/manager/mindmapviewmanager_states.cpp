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

namespace Orbel::MMView {

namespace {

void setEnabled(QAction* action, bool enabled)
{
    if (action)
        action->setEnabled(enabled);
}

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

void setEnabledIfChanged(QWidget* widget, bool enabled)
{
    if (widget && widget->isEnabled() != enabled)
        widget->setEnabled(enabled);
}

void setColour(QAction* action, const QColor& colour)
{
    if (auto* colourAction = qobject_cast<OrbelWidgets::ColorAction*>(action))
        colourAction->setColor(colour);
}

QColor colourOf(QAction* action)
{
    auto* colourAction = qobject_cast<OrbelWidgets::ColorAction*>(action);
    return colourAction ? colourAction->color() : QColor();
}

QIcon svgIcon(const char* name)
{
    return IconDB::IconDatabase::hasInstance() ? IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name))
                                               : QIcon();
}

void setLockText(QAction* action, int locked)
{
    if (!action)
        return;
    const bool unlock = locked == 1;
    // Text and icon change together; a new icon repaints every button of
    // the action, and the refresh runs after every click.
    const QString text = unlock ? MindmapViewManager::tr("Unlock") : MindmapViewManager::tr("Lock");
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
    for (int i = 0; i < box->count(); ++i) {
        bool ok = false;
        if (box->itemData(i, Qt::UserRole).toInt(&ok) == width && ok)
            box->setCurrentIndex(i);
    }
}

} // namespace

bool MindmapViewManager::lockedByOther() const
{
    return isDocLocked() && !isDocLockedByThis();
}

void MindmapViewManager::doUpdateButtons()
{
    // This refresh reads everything a waiting one would.
    m_refreshPending = false;
    refreshCommandStates(currentMindmapView(), m_ui.get());
}

void MindmapViewManager::scheduleRefresh()
{
    // A select-all tells of every item it selects, a command of each item it
    // changes: the notices of one turn of the event loop share one refresh.
    // Notices sent by a refresh's own writes ask for nothing.
    if (m_updatingActions || m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &MindmapViewManager::runScheduledRefresh, Qt::QueuedConnection);
}

void MindmapViewManager::runScheduledRefresh()
{
    if (m_refreshPending)
        updateButtons();
}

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

void MindmapViewManager::handleDocumentChanged(int flags)
{
    if (flags & stateChanges)
        scheduleRefresh();
}

void MindmapViewManager::followDocumentChanges(DocLib::Doc* doc, bool follow)
{
    // An undo or a redo, and a map setting changed by any means, change what
    // the commands show without a notice from the view.
    Document::DocumentObj* document = Document::DocumentObj::toDocumentObj(doc);
    if (!document)
        return;
    Document::DocumentSettings* settings = document->documentSettings();
    if (!follow) {
        disconnect(document, &Document::DocumentObj::documentChanged, this, nullptr);
        disconnect(document, &Document::DocumentObj::undoStackChanged, this, nullptr);
        if (settings)
            disconnect(settings, &Document::DocumentSettings::ideaMapStyleChanged, this, nullptr);
        return;
    }
    connect(document, &Document::DocumentObj::documentChanged, this, &MindmapViewManager::handleDocumentChanged,
            Qt::UniqueConnection);
    connect(document, &Document::DocumentObj::undoStackChanged, this, &MindmapViewManager::scheduleRefresh,
            Qt::UniqueConnection);
    if (settings)
        connect(settings, &Document::DocumentSettings::ideaMapStyleChanged, this,
                &MindmapViewManager::scheduleRefresh, Qt::UniqueConnection);
}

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
    Always,
    AnyView,
    HasView,
    Open,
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
    FlagCount
};

enum Number : quint8 {
    Grid,
    // The link direction in the high 16 bits, the arrow style in the low.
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

constexpr int arrow(int direction, int style)
{
    return direction * 65536 + style;
}

// One write of a command's state: enabled from a flag (only when it
// changes, for actions that repaint on every write), checked from a flag,
// or checked while a number is the row's value.
struct StateWrite
{
    enum Kind : quint8 {
        Enable,
        EnableIfChanged,
        Check,
        CheckWhen,
    };
    QPointer<QAction> MindmapViewManagerUI::*action;
    Kind kind;
    quint8 source;
    int value = 0;
};

using UI = MindmapViewManagerUI;
using W = StateWrite;

// The checked states shown while there is a view.
const StateWrite checkedWrites[] = {
    { &UI::showNumberLabelsAction, W::Check, ShowNumberLabels },
    { &UI::showLocksAction, W::Check, ShowLocks },
    { &UI::ideaPointsAction, W::Check, ShowIdeaPoints },
    { &UI::showWordCountAction, W::Check, ShowWordCount },
    { &UI::showTouchPointsAction, W::Check, ShowTouchPoints },
    { &UI::showUpdateRateAction, W::Check, ShowUpdateRate },
    { &UI::showModifiedAgeAction, W::Check, ShowModifiedAge },
    { &UI::ideaAutomaticColorAction, W::Check, AutomaticFill },
    { &UI::gridAlwaysVisibleAction, W::CheckWhen, Grid, Global::Enums::GridVisibleAlways },
    { &UI::gridVisible3DOnlyAction, W::CheckWhen, Grid, Global::Enums::GridVisibleIn2D },
    { &UI::gridHiddenAction, W::CheckWhen, Grid, Global::Enums::GridNotVisible },
    { &UI::snapToGridAction, W::Check, SnapToGrid },
    { &UI::ideaTextAutomaticColorAction, W::Check, AutomaticText },
    { &UI::linkStyleOutlineUpAction, W::CheckWhen, Arrow, arrow(2, 1) },
    { &UI::linkStyleOutlineDownAction, W::CheckWhen, Arrow, arrow(1, 1) },
    { &UI::linkStyleOutlineBothAction, W::CheckWhen, Arrow, arrow(3, 1) },
    { &UI::linkStyleFilledUpAction, W::CheckWhen, Arrow, arrow(2, 2) },
    { &UI::linkStyleFilledDownAction, W::CheckWhen, Arrow, arrow(1, 2) },
    { &UI::linkStyleFilledBothAction, W::CheckWhen, Arrow, arrow(3, 2) },
    { &UI::linkStyleTriangleUpAction, W::CheckWhen, Arrow, arrow(2, 3) },
    { &UI::linkStyleTriangleDownAction, W::CheckWhen, Arrow, arrow(1, 3) },
    { &UI::linkStyleTriangleBothAction, W::CheckWhen, Arrow, arrow(3, 3) },
    { &UI::linkLineStyleSolidAction, W::CheckWhen, Pen, 1 },
    { &UI::linkLineStyleDashAction, W::CheckWhen, Pen, 2 },
    { &UI::linkLineStyleDotAction, W::CheckWhen, Pen, 3 },
    { &UI::linkLineStyleDashDotAction, W::CheckWhen, Pen, 4 },
    { &UI::linkLineStyleDashDotDotAction, W::CheckWhen, Pen, 5 },
    { &UI::linkSolidLineColorAction, W::CheckWhen, LinkColourScheme, 0 },
    { &UI::linkGradientLineColorAction, W::CheckWhen, LinkColourScheme, 1 },
    { &UI::linkFillColorUpIdeaAction, W::CheckWhen, LinkColourScheme, 2 },
    { &UI::linkFillColorDownIdeaAction, W::CheckWhen, LinkColourScheme, 3 },
    { &UI::linkOrganicStyleAction, W::CheckWhen, LinkLineStyle, 3 },
    { &UI::linkNormalStyleAction, W::CheckWhen, LinkLineStyle, 0 },
    { &UI::linkGraduatedLinkWidthAction, W::CheckWhen, LinkWidthStyle, 1 },
    { &UI::linkConstantLinkWidthAction, W::CheckWhen, LinkWidthStyle, 0 },
    { &UI::linkTitleCenteredAction, W::CheckWhen, LinkTitlePlace, 0 },
    { &UI::linkTitleAlongAction, W::CheckWhen, LinkTitlePlace, 3 },
    { &UI::linkTitleHiddenAction, W::CheckWhen, LinkTitlePlace, 5 },
    { &UI::linkTitleSolidColorAction, W::CheckWhen, LinkTitleFill, 0 },
    { &UI::linkTitleMatchLinkColorAction, W::CheckWhen, LinkTitleFill, 1 },
    { &UI::linkTitleFillBackgroundColorAction, W::CheckWhen, LinkTitleFill, 2 },
    { &UI::linkTitleTextColorSolidAction, W::CheckWhen, LinkTitleText, 0 },
    { &UI::linkTitleTextColorLinkAction, W::CheckWhen, LinkTitleText, 1 },
    { &UI::linkTitleTextColorOppositeAction, W::CheckWhen, LinkTitleText, 2 },
    { &UI::ideaAlignTitleCenterAction, W::CheckWhen, IdeaTitle, 0 },
    { &UI::ideaAlignTitleUnderneathAction, W::CheckWhen, IdeaTitle, 1 },
    { &UI::ideaAlignTitleAboveAction, W::CheckWhen, IdeaTitle, 2 },
    { &UI::ideaAlignTitleHiddenAction, W::CheckWhen, IdeaTitle, 5 },
    { &UI::ideaManualAdjustTitleAction, W::CheckWhen, FitTitle, 0 },
    { &UI::ideaAdjustFontForShapeAction, W::CheckWhen, FitTitle, 2 },
    { &UI::ideaAdjustShapeForTitleAction, W::CheckWhen, FitTitle, 1 },
    { &UI::ideaAdjustSingleLineAction, W::CheckWhen, FitTitle, 3 },
    { &UI::createLinksAction, W::Check, CreateLinksMode },
    { &UI::brainstormAction, W::Check, BrainstormMode },
    { &UI::createLinkedIdeasAction, W::Check, LinkedIdeasMode },
    { &UI::rotateAndTiltAction, W::Check, RotateAndTiltMode },
    { &UI::stickyIdeasAction, W::Check, StickyIdeasMode },
};

// The enabled states, with or without a view.
const StateWrite enabledWrites[] = {
    { &UI::createLinksAction, W::EnableIfChanged, HasView },
    { &UI::brainstormAction, W::EnableIfChanged, HasView },
    { &UI::createLinkedIdeasAction, W::EnableIfChanged, LinkedIdeas },
    { &UI::rotateAndTiltAction, W::EnableIfChanged, RotateAndTilt },
    { &UI::stickyIdeasAction, W::EnableIfChanged, HasView },
    { &UI::setCentralAction, W::Enable, CentralEnabled },
    { &UI::setCentralAction, W::Check, CentralChecked },
    { &UI::showNumberLabelsAction, W::Enable, HasView },
    { &UI::ideaPointsAction, W::Enable, AnyView },
    { &UI::showWordCountAction, W::Enable, AnyView },
    { &UI::showLocksAction, W::Enable, HasView },
    { &UI::expandSubtreeAction, W::Enable, Expand },
    { &UI::collapseSubtreeAction, W::Enable, Collapse },
    { &UI::expandCollapseAction, W::Enable, Always },
    { &UI::expandThisBranchAction, W::Enable, BranchThis },
    { &UI::expandNextBranchAction, W::Enable, BranchNext },
    { &UI::expandPreviousBranchAction, W::Enable, BranchPrevious },
    { &UI::expandNextBranchLevelAction, W::Enable, ExpandNextLevel },
    { &UI::expandAllBranchLevelAction, W::Enable, ExpandAllLevels },
    { &UI::selectAllIdeasAction, W::Enable, SelectAllIdeas },
    { &UI::selectAllLinksAction, W::Enable, SelectAllLinks },
    { &UI::selectSameStatusIdeasAction, W::Enable, SelectSame },
    { &UI::selectSameShapeIdeasAction, W::Enable, SelectSame },
    { &UI::selectSameLevelIdeasAction, W::Enable, SelectSame },
    { &UI::selectSameTypeIdeasAction, W::Enable, SelectSame },
    { &UI::selectSameColorIdeasAction, W::Enable, SelectSame },
    { &UI::selectSubtreeIdeasAction, W::Enable, SelectSubtreeIdeas },
    { &UI::selectConnectedIdeasAction, W::Enable, SelectConnected },
    { &UI::selectSubtreeLinksAction, W::Enable, SelectSubtreeLinks },
    { &UI::mapSubtreeLayoutStarAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutTopDownAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutBottomUpAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutLeftToRightAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutRightToLeftAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutSimpleListLeftAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutSimpleListRightAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutSimpleListAlternatingAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutChainLeftAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutChainRightAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutChainAlternatingAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutCircularChainClockwiseAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutCircularChainAntiClockwiseAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutSidewaysAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutSandwichAction, W::Enable, Open },
    { &UI::mapSubtreeLayoutMenuAction, W::Enable, AnyView },
    { &UI::ideaAlignTitleCenterAction, W::Enable, Open },
    { &UI::ideaAlignTitleUnderneathAction, W::Enable, Open },
    { &UI::ideaAlignTitleAboveAction, W::Enable, Open },
    { &UI::ideaAlignTitleHiddenAction, W::Enable, Open },
    { &UI::ideaManualAdjustTitleAction, W::Enable, Open },
    { &UI::ideaAdjustShapeForTitleAction, W::Enable, Open },
    { &UI::ideaAdjustFontForShapeAction, W::Enable, Open },
    { &UI::ideaAdjustSingleLineAction, W::Enable, Always },
    { &UI::linkAddPointAction, W::Enable, AddPoint },
    { &UI::linkRemovePointAction, W::Enable, RemovePoint },
    { &UI::linkTitleSolidColorAction, W::Enable, Open },
    { &UI::linkTitleMatchLinkColorAction, W::Enable, Open },
    { &UI::linkTitleFillBackgroundColorAction, W::Enable, Open },
    { &UI::linkSolidLineColorAction, W::Enable, Open },
    { &UI::linkGradientLineColorAction, W::Enable, Open },
    { &UI::linkFillColorUpIdeaAction, W::Enable, Open },
    { &UI::linkFillColorDownIdeaAction, W::Enable, Open },
    { &UI::linkOrganicStyleAction, W::Enable, Open },
    { &UI::linkNormalStyleAction, W::Enable, Open },
    { &UI::linkTitleCenteredAction, W::Enable, Open },
    { &UI::linkTitleAlongAction, W::Enable, Open },
    { &UI::linkTitleHiddenAction, W::Enable, Open },
    { &UI::linkGraduatedLinkWidthAction, W::Enable, Open },
    { &UI::linkConstantLinkWidthAction, W::Enable, Open },
    { &UI::linkStyleOutlineUpAction, W::Enable, Open },
    { &UI::linkStyleOutlineDownAction, W::Enable, Open },
    { &UI::linkStyleOutlineBothAction, W::Enable, Open },
    { &UI::linkStyleFilledUpAction, W::Enable, Open },
    { &UI::linkStyleFilledDownAction, W::Enable, Open },
    { &UI::linkStyleFilledBothAction, W::Enable, Open },
    { &UI::linkStyleTriangleUpAction, W::Enable, Open },
    { &UI::linkStyleTriangleDownAction, W::Enable, Open },
    { &UI::linkStyleTriangleBothAction, W::Enable, Open },
    { &UI::linkFillColorAction, W::Enable, Open },
    { &UI::linkTitleBackgroundColorAction, W::Enable, Open },
    { &UI::gridHiddenAction, W::Enable, Open },
    { &UI::gridVisible3DOnlyAction, W::Enable, Open },
    { &UI::gridAlwaysVisibleAction, W::Enable, Open },
    { &UI::canvasBackgroundColorAction, W::Enable, Open },
    { &UI::gridColorAction, W::Enable, Open },
    { &UI::linkTitleTextColorSolidAction, W::Enable, Open },
    { &UI::linkTitleTextColorLinkAction, W::Enable, Open },
    { &UI::linkTitleTextColorOppositeAction, W::Enable, Open },
    { &UI::automaticFillTextColorByLevelAction, W::Enable, Open },
    { &UI::automaticFillTextColorByPriorityAction, W::Enable, Open },
    { &UI::linkTitleTextColorAction, W::Enable, HasView },
    { &UI::newIdeaMenuAction, W::Enable, NewIdeaMenu },
    { &UI::newTextIdeaAction, W::Enable, NewText },
    { &UI::newTableIdeaAction, W::Enable, NewTable },
    { &UI::newImageIdeaAction, W::Enable, NewImage },
    { &UI::newLOIIdeaAction, W::Enable, NewLOI },
    { &UI::newLOTIdeaAction, W::Enable, NewLOT },
    { &UI::newTOCIdeaAction, W::Enable, NewTOC },
    { &UI::newLORIdeaAction, W::Enable, NewLOR },
    { &UI::newHyperlinkIdeaAction, W::Enable, NewHyperlink },
    { &UI::newBibRefIdeaAction, W::Enable, NewBibRef },
    { &UI::ideaFillColorAction, W::Enable, FillFlag },
    { &UI::ideaAutomaticColorAction, W::Enable, AutomaticFillFlag },
    { &UI::ideaOutlineColorAction, W::Enable, OutlineFlag },
    { &UI::linkWidthMenuAction, W::Enable, HasView },
    { &UI::linkWidth1Action, W::Enable, HasView },
    { &UI::linkWidth2Action, W::Enable, HasView },
    { &UI::linkWidth3Action, W::Enable, HasView },
    { &UI::linkWidth4Action, W::Enable, HasView },
    { &UI::linkWidth5Action, W::Enable, HasView },
    { &UI::linkWidth6Action, W::Enable, HasView },
    { &UI::linkWidth7Action, W::Enable, HasView },
    { &UI::linkWidth8Action, W::Enable, HasView },
    { &UI::linkWidth9Action, W::Enable, HasView },
    { &UI::dateModifiedYoungestColorAction, W::Enable, DateColours },
    { &UI::dateModifiedOldestColorAction, W::Enable, DateColours },
    { &UI::ideaNoOutlineColorAction, W::Enable, NoOutlineFlag },
    { &UI::ideaOutlineAutomaticColorAction, W::Enable, AutomaticOutlineFlag },
    { &UI::ideaTextAutomaticColorAction, W::Enable, Open },
    { &UI::lockIdeasAction, W::Enable, LockIdeas },
    { &UI::lockLinksAction, W::Enable, LockLinks },
};

template <size_t Rows>
void writeStates(MindmapViewManagerUI& ui, const StateWrite (&rows)[Rows], const std::array<bool, FlagCount>& flags,
                 const std::array<int, NumberCount>& numbers)
{
    for (const StateWrite& row : rows) {
        QAction* action = (ui.*row.action).data();
        if (!action)
            continue;
        switch (row.kind) {
        case StateWrite::Enable:
            action->setEnabled(flags[row.source]);
            break;
        case StateWrite::EnableIfChanged:
            setEnabledIfChanged(action, flags[row.source]);
            break;
        case StateWrite::Check:
            action->setChecked(flags[row.source]);
            break;
        case StateWrite::CheckWhen:
            action->setChecked(numbers[row.source] == row.value);
            break;
        }
    }
}

} // namespace

void MindmapViewManager::refreshCommandStates(MindmapView* view, MindmapViewManagerUI* ui)
{
    if (!ui || !Manager::container())
        return;
    ++m_refreshCount;
    // Some seventy answers about one selection, read at once; nothing here
    // changes the map while they are read.
    auto* impl = dynamic_cast<MindmapViewImpl*>(view);
    const MindmapViewImpl::SelectionReading reading(impl, MindmapViewImpl::SelectionReading::CommandStates);
    const bool wereBlocked = blockSignals(true);
    m_updatingActions = true;
    MindmapViewManagerUI& r = *ui;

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
    int fillScheme = -1;
    if (view) {
        MindmapView::CommandStates s;
        view->readCommandStates(s);
        on[AnyView] = true;
        on[Expand] = s.canExpandSubtree == 1;
        on[Collapse] = s.canCollapseSubtree == 1;
        on[CentralEnabled] = s.canSetAsCentral;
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
        writeStates(r, checkedWrites, on, numbers);

        // Colours.
        setColour(r.ideaFillColorAction, s.fillColor);
        on[FillFlag] = on[AutomaticFillFlag] = true;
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
            const bool ages = r.showModifiedAgeAction->isChecked();
            if (ages) {
                m_ageYoungestColor = s.dateModifiedColor.second;
                m_ageOldestColor = s.dateModifiedColor.first;
                setColour(r.dateModifiedYoungestColorAction, s.dateModifiedColor.second);
                setColour(r.dateModifiedOldestColorAction, s.dateModifiedColor.first);
            }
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
        if (s.useAutomaticLineColor) {
            setChecked(r.ideaOutlineAutomaticColorAction, true);
        } else if (s.selectedIdeas != 0) {
            setChecked(r.ideaOutlineAutomaticColorAction, false);
            if (outline.isValid())
                setColour(r.ideaOutlineColorAction, outline);
        }
        on[NoOutlineFlag] = s.selectedLinks == 0;
        if (s.selectedLinks != 0) {
            setChecked(r.ideaNoOutlineColorAction, false);
        } else {
            // The colour the outline command shows, as the view gave it:
            // the command draws a transparent colour visibly.
            const QColor shown = outline.isValid() ? outline : colourOf(r.ideaOutlineColorAction);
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
        if (hasAIActions(ui))
            ai = AIStateInputs{ true, s.selectedIdeas, s.selectedLinks, s.selectedCentrals, s.canInsertTextIdea };

        // Combo boxes, widths, bend points.
        selectWidthComboItems(r.linkWidthComboBox, s.itemLineWidth);
        selectLinkStyleComboItem(s.linkDirection, s.linkArrowStyle, ui);
        if (r.linkWidthMenuAction)
            setLinkWidthChecked(s.itemLineWidth);
        if (r.linkAddPointAction)
            on[AddPoint] = s.selectedLinks != 0 && s.canAddLinkPoint;
        if (r.linkRemovePointAction)
            on[RemovePoint] = s.selectedLinks != 0 && s.canRemoveLinkPoint;
        if (r.gridLineWidthSB)
            r.gridLineWidthSB->setValue(s.gridLineWidth);
        if (r.gridLineDistanceSB)
            r.gridLineDistanceSB->setValue(s.gridLineDistance);

        // Locks.
        on[LockIdeas] = s.selectedIdeas != 0;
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
    on[Open] = !locked;
    on[HasView] = view && !locked;
    if (locked) {
        for (const Flag flag : { LinkedIdeas, Expand, Collapse, AddPoint, RemovePoint, NewIdeaMenu, NewText, NewTable,
                                 NewImage, NewLOI, NewLOT, NewTOC, NewLOR, NewHyperlink, NewBibRef, DateColours,
                                 LockIdeas, LockLinks, FillFlag, AutomaticFillFlag, OutlineFlag, NoOutlineFlag,
                                 AutomaticOutlineFlag, CentralEnabled })
            on[flag] = false;
    }
    const bool open = !locked;
    const bool ageWidgets = open && view && on[DateColours] && r.showModifiedAgeAction;
    // The AI commands keep their own states.
    refreshAIStates(ui, ai, locked);
    on[RotateAndTilt] = on[HasView] && (!impl || impl->is3DEnabled());
    on[ExpandNextLevel] = m_expandNextLevelEnabled;
    on[ExpandAllLevels] = m_expandAllLevelsEnabled;

    setEnabledIfChanged(r.dateModifiedComboBox, ageWidgets);
    setEnabledIfChanged(r.dateModifiedSpinBox, ageWidgets);
    setEnabledIfChanged(r.linkWidthComboBox, open && view);
    setEnabledIfChanged(r.linkStyleComboBox, open && view);
    writeStates(r, enabledWrites, on, numbers);
    if (r.ideaStyleButton)
        r.ideaStyleButton->setEnabled(open && ideaStylePopup);
    if (r.linkStyleButton)
        r.linkStyleButton->setEnabled(open && linkStylePopup);

    if (r.automaticFillTextColorByLevelAction && r.automaticFillTextColorByPriorityAction && fillScheme >= 0
        && fillScheme <= 2) {
        r.automaticFillTextColorByLevelAction->setChecked(fillScheme == 1);
        r.automaticFillTextColorByPriorityAction->setChecked(fillScheme == 2);
    }

    updateMapStyleAction();
    updateMapViewAction();
    m_updatingActions = false;
    blockSignals(wereBlocked);
    // The light refresh writes what this one just wrote from the same view,
    // and its queries walk the selection's branches again: it runs only
    // when the view refreshed for is not the current one.
    if (view != currentMindmapView())
        selectionChanged();
}

void MindmapViewManager::selectionChanged()
{
    const bool wereBlocked = blockSignals(true);
    if (!m_ui) {
        blockSignals(wereBlocked);
        return;
    }
    MindmapViewManagerUI& r = *m_ui;
    MindmapView* view = currentMindmapView();
    const MindmapViewImpl::SelectionReading reading(dynamic_cast<MindmapViewImpl*>(view),
                                                    MindmapViewImpl::SelectionReading::CommandStates);
    bool expand = false;
    bool collapse = false;
    bool linkedIdeas = false;
    bool ideaStylePopup = false;
    bool linkStylePopup = false;
    if (view) {
        if (r.expandSubtreeAction)
            expand = view->canExpandSubtreeIdeas() == 1;
        if (r.collapseSubtreeAction)
            collapse = view->canCollapseSubtreeIdeas() == 1;
        if (r.createLinkedIdeasAction)
            linkedIdeas = view->canCreateLinkedIdeas();
        selectWidthComboItems(r.linkWidthComboBox, view->itemLineWidth());
        if (r.linkStyleComboBox)
            selectLinkStyleComboItem(view->linkDirection(), view->linkArrowStyle(), m_ui.get());
        syncModeActions(m_ui.get(), view);
        if (r.ideaStyleButton)
            ideaStylePopup = view->hasStyleIdeas();
        if (r.linkStyleButton)
            linkStylePopup = view->hasStyleLinks();
    }
    const bool open = !lockedByOther();
    setEnabled(r.expandSubtreeAction, open && expand);
    setEnabled(r.collapseSubtreeAction, open && collapse);
    if (r.ideaStyleButton)
        r.ideaStyleButton->setEnabled(open && ideaStylePopup);
    if (r.linkStyleButton)
        r.linkStyleButton->setEnabled(open && linkStylePopup);
    setEnabledIfChanged(r.createLinkedIdeasAction, open && linkedIdeas);
    blockSignals(wereBlocked);
}

} // namespace Orbel::MMView
