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

void MindmapViewManager::refreshCommandStates(MindmapView* view, MindmapViewManagerUI* ui)
{
    if (!ui || !Manager::container())
        return;
    ++m_refreshCount;
    // Some seventy queries of one selection: one reading serves them all,
    // and nothing here changes the map while they read.
    auto* impl = dynamic_cast<MindmapViewImpl*>(view);
    const MindmapViewImpl::SelectionReading reading(impl, MindmapViewImpl::SelectionReading::CommandStates);
    const bool wereBlocked = blockSignals(true);
    m_updatingActions = true;
    MindmapViewManagerUI& r = *ui;

    bool expand = false;
    bool collapse = false;
    bool centralEnabled = false;
    bool centralChecked = false;
    bool branchThis = true;
    bool branchNext = true;
    bool branchPrevious = true;
    bool linkedIdeas = false;
    bool fillFlag = false;
    bool automaticFillFlag = false;
    bool outlineFlag = false;
    bool noOutlineFlag = false;
    bool automaticOutlineFlag = false;
    bool dateColours = true;
    bool ageWidgets = false;
    bool newIdeaMenu = false;
    bool newText = false;
    bool newTable = false;
    bool newImage = false;
    bool newLOI = false;
    bool newLOT = false;
    bool newTOC = false;
    bool newLOR = false;
    bool newHyperlink = false;
    bool newBibRef = false;
    bool widthCombo = false;
    bool styleCombo = false;
    bool addPoint = true;
    bool removePoint = true;
    bool lockIdeas = true;
    bool lockLinks = true;
    bool ideaStylePopup = false;
    bool linkStylePopup = false;
    bool selectAllIdeas = true;
    bool selectAllLinks = true;
    bool selectConnected = true;
    bool selectSame = true;
    bool selectSubtreeIdeas = true;
    bool selectSubtreeLinks = true;

    AIStateInputs ai;
    if (view) {
        const int expandAnswer = view->canExpandSubtreeIdeas();
        expand = expandAnswer == 1;
        collapse = view->canCollapseSubtreeIdeas() == 1;
        centralEnabled = view->canSetAsCentral();
        const int selectedIdeas = view->selectedIdeaCount();
        const int selectedLinks = view->selectedLinkCount();
        // Each query is asked once; the AI commands read the same answers.
        const bool aiCommands = hasAIActions(ui);
        const int selectedCentrals
            = (centralEnabled || aiCommands) ? view->selectedCentralIdeaCount() : 0;
        centralChecked = centralEnabled && selectedCentrals == 1;
        branchThis = view->canCollapseEverythingButSubtreeIdeas();
        branchNext = view->canCollapseEverythingButNextSubtreeIdeas();
        branchPrevious = view->canCollapseEverythingButPreviousSubtreeIdeas();
        // Both questions walk the selection's branches for a folded idea:
        // the expand answer is the same one whenever some selected idea
        // counts (it is -1 only while none does).
        m_expandNextLevelEnabled = m_expandAllLevelsEnabled
            = expandAnswer >= 0 ? expandAnswer == 1 : view->isSubtreeCollapsed();
        linkedIdeas = view->canCreateLinkedIdeas();

        // (The linked-ideas mode is checked with the other modes below.)
        setChecked(r.showNumberLabelsAction, view->showNumberLabels());
        setChecked(r.showLocksAction, view->showLocks());
        setChecked(r.ideaPointsAction, view->showIdeaPoints());
        setChecked(r.showWordCountAction, view->showWordCount());
        setChecked(r.showTouchPointsAction, view->showTouchPoints());
        setChecked(r.showUpdateRateAction, view->showUpdateRate());
        setChecked(r.showModifiedAgeAction, view->showModifiedAge());

        // Colours.
        setColour(r.ideaFillColorAction, view->fillColor());
        fillFlag = true;
        setChecked(r.ideaAutomaticColorAction, view->useAutomaticFillColor());
        automaticFillFlag = true;
        const QColor linkColour = view->lineColor();
        if (linkColour.isValid())
            setColour(r.linkFillColorAction, linkColour);
        const QColor titleFill = view->linkTitleFillColor();
        if (titleFill.isValid())
            setColour(r.linkTitleBackgroundColorAction, titleFill);
        setColour(r.canvasBackgroundColorAction, view->canvasBackgroundColor());
        const QColor titleText = view->linkTextColor();
        if (titleText.isValid() && r.linkTitleTextColorAction) {
            if (auto* textColour = qobject_cast<OrbelWidgets::TextColorAction*>(r.linkTitleTextColorAction.data()))
                textColour->setTextColor(titleText);
        }

        // Modified age.
        if (r.showModifiedAgeAction) {
            if (r.showModifiedAgeAction->isChecked()) {
                const std::pair<QColor, QColor> ages = view->getDateModifiedColor();
                m_ageYoungestColor = ages.second;
                m_ageOldestColor = ages.first;
                setColour(r.dateModifiedYoungestColorAction, ages.second);
                setColour(r.dateModifiedOldestColorAction, ages.first);
                ageWidgets = true;
                dateColours = true;
            } else {
                dateColours = false;
                ageWidgets = false;
            }
            if (r.dateModifiedComboBox)
                r.dateModifiedComboBox->setEditable(false);
        }

        // Grid.
        setColour(r.gridColorAction, view->gridColor());
        const int grid = view->gridVisibility();
        setChecked(r.gridAlwaysVisibleAction, grid == Global::Enums::GridVisibleAlways);
        setChecked(r.gridVisible3DOnlyAction, grid == Global::Enums::GridVisibleIn2D);
        setChecked(r.gridHiddenAction, grid == Global::Enums::GridNotVisible);
        setChecked(r.snapToGridAction, view->isSnapToGrid());

        // Outline.
        const QColor outline = view->ideaLineColor();
        if (outline.isValid())
            setColour(r.ideaOutlineColorAction, outline);
        outlineFlag = true;
        automaticOutlineFlag = true;
        if (view->useAutomaticLineColor()) {
            setChecked(r.ideaOutlineAutomaticColorAction, true);
        } else if (selectedIdeas != 0) {
            setChecked(r.ideaOutlineAutomaticColorAction, false);
            if (outline.isValid())
                setColour(r.ideaOutlineColorAction, outline);
        }
        setChecked(r.ideaTextAutomaticColorAction, view->useAutomaticTextColor());
        if (selectedLinks != 0) {
            noOutlineFlag = false;
            setChecked(r.ideaNoOutlineColorAction, false);
        } else {
            noOutlineFlag = true;
            // The colour the outline command shows, as the view gave it:
            // the command draws a transparent colour visibly.
            const QColor shown = outline.isValid() ? outline : colourOf(r.ideaOutlineColorAction);
            setChecked(r.ideaNoOutlineColorAction, r.ideaOutlineColorAction && shown.isValid() && shown.alpha() == 0);
        }

        // New ideas.
        newIdeaMenu = r.newIdeaMenuAction;
        newText = view->canInsertTextIdea();
        newTable = view->canInsertTableIdea();
        newImage = view->canInsertImageIdea();
        newLOI = view->canInsertLOIIdea();
        newLOT = view->canInsertLOTIdea();
        newTOC = view->canInsertTOCIdea();
        newLOR = view->canInsertBibIdea();
        newHyperlink = view->canInsertHyperlinkIdea();
        newBibRef = view->canInsertBibRefIdea();
        if (aiCommands)
            ai = AIStateInputs{true, selectedIdeas, selectedLinks, selectedCentrals, newText};

        // Combo boxes, arrows, widths, pens.
        const int width = view->itemLineWidth();
        const int direction = view->linkDirection();
        const int arrow = view->linkArrowStyle();
        widthCombo = true;
        selectWidthComboItems(r.linkWidthComboBox, width);
        styleCombo = true;
        selectLinkStyleComboItem(direction, arrow, ui);
        setChecked(r.linkStyleOutlineUpAction, direction == 2 && arrow == 1);
        setChecked(r.linkStyleOutlineDownAction, direction == 1 && arrow == 1);
        setChecked(r.linkStyleOutlineBothAction, direction == 3 && arrow == 1);
        setChecked(r.linkStyleFilledUpAction, direction == 2 && arrow == 2);
        setChecked(r.linkStyleFilledDownAction, direction == 1 && arrow == 2);
        setChecked(r.linkStyleFilledBothAction, direction == 3 && arrow == 2);
        setChecked(r.linkStyleTriangleUpAction, direction == 2 && arrow == 3);
        setChecked(r.linkStyleTriangleDownAction, direction == 1 && arrow == 3);
        setChecked(r.linkStyleTriangleBothAction, direction == 3 && arrow == 3);
        if (r.linkWidthMenuAction)
            setLinkWidthChecked(width);
        const int pen = int(view->penStyle());
        setChecked(r.linkLineStyleSolidAction, pen == 1);
        setChecked(r.linkLineStyleDashAction, pen == 2);
        setChecked(r.linkLineStyleDotAction, pen == 3);
        setChecked(r.linkLineStyleDashDotAction, pen == 4);
        setChecked(r.linkLineStyleDashDotDotAction, pen == 5);
        const int colourScheme = view->linkLineColorAlgorithm();
        setChecked(r.linkSolidLineColorAction, colourScheme == 0);
        setChecked(r.linkGradientLineColorAction, colourScheme == 1);
        setChecked(r.linkFillColorUpIdeaAction, colourScheme == 2);
        setChecked(r.linkFillColorDownIdeaAction, colourScheme == 3);
        const int lineStyle = view->linkLineStyle();
        setChecked(r.linkOrganicStyleAction, lineStyle == 3);
        setChecked(r.linkNormalStyleAction, lineStyle == 0);
        const int widthStyle = view->linkLineWidthStyle();
        setChecked(r.linkGraduatedLinkWidthAction, widthStyle == 1);
        setChecked(r.linkConstantLinkWidthAction, widthStyle == 0);
        const int titlePlace = view->linkTitleLocation();
        setChecked(r.linkTitleCenteredAction, titlePlace == 0);
        setChecked(r.linkTitleAlongAction, titlePlace == 3);
        setChecked(r.linkTitleHiddenAction, titlePlace == 5);
        if (r.linkAddPointAction)
            addPoint = selectedLinks != 0 && view->canAddLinkPoint();
        if (r.linkRemovePointAction)
            removePoint = selectedLinks != 0 && view->canRemoveLinkPoint();
        const int titleFillScheme = view->linkTitleFillColorAlgorithm();
        setChecked(r.linkTitleSolidColorAction, titleFillScheme == 0);
        setChecked(r.linkTitleMatchLinkColorAction, titleFillScheme == 1);
        setChecked(r.linkTitleFillBackgroundColorAction, titleFillScheme == 2);
        const int titleTextScheme = view->linkTitleTextColorAlgorithm();
        setChecked(r.linkTitleTextColorSolidAction, titleTextScheme == 0);
        setChecked(r.linkTitleTextColorLinkAction, titleTextScheme == 1);
        setChecked(r.linkTitleTextColorOppositeAction, titleTextScheme == 2);
        const int ideaTitle = view->titleLocation();
        setChecked(r.ideaAlignTitleCenterAction, ideaTitle == 0);
        setChecked(r.ideaAlignTitleUnderneathAction, ideaTitle == 1);
        setChecked(r.ideaAlignTitleAboveAction, ideaTitle == 2);
        setChecked(r.ideaAlignTitleHiddenAction, ideaTitle == 5);
        const int fit = view->fitTitleOption();
        setChecked(r.ideaManualAdjustTitleAction, fit == 0);
        setChecked(r.ideaAdjustFontForShapeAction, fit == 2);
        setChecked(r.ideaAdjustShapeForTitleAction, fit == 1);
        setChecked(r.ideaAdjustSingleLineAction, fit == 3);
        if (r.gridLineWidthSB)
            r.gridLineWidthSB->setValue(view->gridLineWidth());
        if (r.gridLineDistanceSB)
            r.gridLineDistanceSB->setValue(view->gridLineDistance());

        // Locks.
        lockIdeas = selectedIdeas != 0;
        setLockText(r.lockIdeasAction, view->ideasLocked());
        lockLinks = selectedLinks != 0;
        setLockText(r.lockLinksAction, view->linksLocked());

        syncModeActions(ui, view);
        if (r.ideaStyleButton)
            ideaStylePopup = view->hasStyleIdeas();
        if (r.linkStyleButton)
            linkStylePopup = view->hasStyleLinks();

        selectAllIdeas = view->canSelectAllIdeas();
        selectAllLinks = view->canSelectAllLinks();
        selectConnected = view->canSelectConnectedIdeas();
        selectSame = view->canSelectSameIdeas();
        selectSubtreeIdeas = view->canSelectSubtreeIdeas();
        selectSubtreeLinks = view->canSelectSubtreeLinks();
    }

    // Another holder's lock closes every command that would change the
    // document; the colour commands and "set as central" among them.
    const bool locked = lockedByOther();
    bool hasView = view != nullptr;
    if (locked) {
        hasView = false;
        linkedIdeas = widthCombo = styleCombo = expand = collapse = ageWidgets = false;
        ideaStylePopup = linkStylePopup = addPoint = removePoint = false;
        newIdeaMenu = newText = newTable = newImage = newLOI = newLOT = newTOC = newLOR = newHyperlink = newBibRef
            = false;
        dateColours = lockIdeas = lockLinks = false;
        fillFlag = automaticFillFlag = outlineFlag = noOutlineFlag = automaticOutlineFlag = false;
        centralEnabled = false;
    }
    const bool g = !locked;
    // The AI commands keep their own states.
    refreshAIStates(ui, ai, locked);
    bool rotateAndTilt = hasView;
    if (rotateAndTilt && impl)
        rotateAndTilt = impl->is3DEnabled();

    setEnabledIfChanged(r.createLinksAction, hasView);
    setEnabledIfChanged(r.brainstormAction, hasView);
    setEnabledIfChanged(r.createLinkedIdeasAction, linkedIdeas);
    setEnabledIfChanged(r.rotateAndTiltAction, rotateAndTilt);
    setEnabledIfChanged(r.stickyIdeasAction, hasView);
    setEnabled(r.setCentralAction, centralEnabled);
    setChecked(r.setCentralAction, centralChecked);
    setEnabledIfChanged(r.dateModifiedComboBox, ageWidgets);
    setEnabledIfChanged(r.dateModifiedSpinBox, ageWidgets);
    setEnabledIfChanged(r.linkWidthComboBox, widthCombo);
    setEnabledIfChanged(r.linkStyleComboBox, styleCombo);
    // (Checked from the view above.)
    setEnabled(r.showNumberLabelsAction, hasView);
    setEnabled(r.ideaPointsAction, view != nullptr);
    setEnabled(r.showWordCountAction, view != nullptr);
    setEnabled(r.showLocksAction, hasView);

    setEnabled(r.expandSubtreeAction, expand);
    setEnabled(r.collapseSubtreeAction, collapse);
    setEnabled(r.expandCollapseAction, true);
    setEnabled(r.expandThisBranchAction, branchThis);
    setEnabled(r.expandNextBranchAction, branchNext);
    setEnabled(r.expandPreviousBranchAction, branchPrevious);
    setEnabled(r.expandNextBranchLevelAction, m_expandNextLevelEnabled);
    setEnabled(r.expandAllBranchLevelAction, m_expandAllLevelsEnabled);

    setEnabled(r.selectAllIdeasAction, selectAllIdeas);
    setEnabled(r.selectAllLinksAction, selectAllLinks);
    for (QAction* same : {r.selectSameStatusIdeasAction.data(), r.selectSameShapeIdeasAction.data(),
                          r.selectSameLevelIdeasAction.data(), r.selectSameTypeIdeasAction.data(),
                          r.selectSameColorIdeasAction.data()})
        setEnabled(same, selectSame);
    setEnabled(r.selectSubtreeIdeasAction, selectSubtreeIdeas);
    setEnabled(r.selectConnectedIdeasAction, selectConnected);
    setEnabled(r.selectSubtreeLinksAction, selectSubtreeLinks);

    for (QAction* layout :
         {r.mapSubtreeLayoutStarAction.data(), r.mapSubtreeLayoutTopDownAction.data(),
          r.mapSubtreeLayoutBottomUpAction.data(), r.mapSubtreeLayoutLeftToRightAction.data(),
          r.mapSubtreeLayoutRightToLeftAction.data(), r.mapSubtreeLayoutSimpleListLeftAction.data(),
          r.mapSubtreeLayoutSimpleListRightAction.data(), r.mapSubtreeLayoutSimpleListAlternatingAction.data(),
          r.mapSubtreeLayoutChainLeftAction.data(), r.mapSubtreeLayoutChainRightAction.data(),
          r.mapSubtreeLayoutChainAlternatingAction.data(), r.mapSubtreeLayoutCircularChainClockwiseAction.data(),
          r.mapSubtreeLayoutCircularChainAntiClockwiseAction.data(), r.mapSubtreeLayoutSidewaysAction.data(),
          r.mapSubtreeLayoutSandwichAction.data()})
        setEnabled(layout, g);
    setEnabled(r.mapSubtreeLayoutMenuAction, view != nullptr);

    for (QAction* title : {r.ideaAlignTitleCenterAction.data(), r.ideaAlignTitleUnderneathAction.data(),
                           r.ideaAlignTitleAboveAction.data(), r.ideaAlignTitleHiddenAction.data(),
                           r.ideaManualAdjustTitleAction.data(), r.ideaAdjustShapeForTitleAction.data(),
                           r.ideaAdjustFontForShapeAction.data()})
        setEnabled(title, g);
    setEnabled(r.ideaAdjustSingleLineAction, true);

    setEnabled(r.linkAddPointAction, addPoint);
    setEnabled(r.linkRemovePointAction, removePoint);
    for (QAction* general :
         {r.linkTitleSolidColorAction.data(), r.linkTitleMatchLinkColorAction.data(),
          r.linkTitleFillBackgroundColorAction.data(), r.linkSolidLineColorAction.data(),
          r.linkGradientLineColorAction.data(), r.linkFillColorUpIdeaAction.data(),
          r.linkFillColorDownIdeaAction.data(), r.linkOrganicStyleAction.data(), r.linkNormalStyleAction.data(),
          r.linkTitleCenteredAction.data(), r.linkTitleAlongAction.data(), r.linkTitleHiddenAction.data(),
          r.linkGraduatedLinkWidthAction.data(), r.linkConstantLinkWidthAction.data(),
          r.linkStyleOutlineUpAction.data(), r.linkStyleOutlineDownAction.data(),
          r.linkStyleOutlineBothAction.data(), r.linkStyleFilledUpAction.data(), r.linkStyleFilledDownAction.data(),
          r.linkStyleFilledBothAction.data(), r.linkStyleTriangleUpAction.data(),
          r.linkStyleTriangleDownAction.data(), r.linkStyleTriangleBothAction.data(), r.linkFillColorAction.data(),
          r.linkTitleBackgroundColorAction.data(), r.gridHiddenAction.data(), r.gridVisible3DOnlyAction.data(),
          r.gridAlwaysVisibleAction.data(), r.canvasBackgroundColorAction.data(), r.gridColorAction.data(),
          r.linkTitleTextColorSolidAction.data(), r.linkTitleTextColorLinkAction.data(),
          r.linkTitleTextColorOppositeAction.data(), r.automaticFillTextColorByLevelAction.data(),
          r.automaticFillTextColorByPriorityAction.data()})
        setEnabled(general, g);
    setEnabled(r.linkTitleTextColorAction, hasView);

    setEnabled(r.newIdeaMenuAction, newIdeaMenu);
    setEnabled(r.newTextIdeaAction, newText);
    setEnabled(r.newTableIdeaAction, newTable);
    setEnabled(r.newImageIdeaAction, newImage);
    setEnabled(r.newLOIIdeaAction, newLOI);
    setEnabled(r.newLOTIdeaAction, newLOT);
    setEnabled(r.newTOCIdeaAction, newTOC);
    setEnabled(r.newLORIdeaAction, newLOR);
    setEnabled(r.newHyperlinkIdeaAction, newHyperlink);
    setEnabled(r.newBibRefIdeaAction, newBibRef);
    setEnabled(r.ideaFillColorAction, fillFlag);
    setEnabled(r.ideaAutomaticColorAction, automaticFillFlag);
    setEnabled(r.ideaOutlineColorAction, outlineFlag);

    setEnabled(r.linkWidthMenuAction, hasView);
    for (QAction* width : {r.linkWidth1Action.data(), r.linkWidth2Action.data(), r.linkWidth3Action.data(),
                           r.linkWidth4Action.data(), r.linkWidth5Action.data(), r.linkWidth6Action.data(),
                           r.linkWidth7Action.data(), r.linkWidth8Action.data(), r.linkWidth9Action.data()})
        setEnabled(width, hasView);
    setEnabled(r.dateModifiedYoungestColorAction, dateColours);
    setEnabled(r.dateModifiedOldestColorAction, dateColours);

    setEnabled(r.ideaNoOutlineColorAction, noOutlineFlag);
    setEnabled(r.ideaOutlineAutomaticColorAction, automaticOutlineFlag);
    setEnabled(r.ideaTextAutomaticColorAction, g);

    setEnabled(r.lockIdeasAction, lockIdeas);
    setEnabled(r.lockLinksAction, lockLinks);
    if (r.ideaStyleButton)
        r.ideaStyleButton->setEnabled(ideaStylePopup);
    if (r.linkStyleButton)
        r.linkStyleButton->setEnabled(linkStylePopup);

    if (r.automaticFillTextColorByLevelAction && r.automaticFillTextColorByPriorityAction && view) {
        const int algorithm = view->automaticFillColorAlgorithm();
        if (algorithm >= 0 && algorithm <= 2) {
            r.automaticFillTextColorByLevelAction->setChecked(algorithm == 1);
            r.automaticFillTextColorByPriorityAction->setChecked(algorithm == 2);
        }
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
