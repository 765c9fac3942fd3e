/*
 * Gathers the answers of a map view's queries into one CommandStates, and hands focus and menu
 * requests to the window's map view manager. The record is filled by three part readers that call
 * the virtual queries of the derived view, so it shows the moment of the call and does not follow
 * later changes. The manager is looked up afresh through the guarded container pointer for each
 * request; without a container or manager the request is dropped.
 */
#include "mapview/view/mindmapview.h"

#include "app/base/container.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "widgets/controls/piemenu.h"

#include <QMenu>

namespace Orbel::MMView {

// The QPointer does not own the container and turns null when it is destroyed, so the view may
// outlive it.
MindmapView::MindmapView(OrbelBase::Container* container)
    : m_container(container)
{
}

MindmapView::~MindmapView() = default;

void MindmapView::readCommandStates(CommandStates& states) const
{
    // The parts write separate fields, so their order does not matter to the record. Together they
    // set every field, and a reused record keeps no old value. A new field needs its line in one
    // of them, or it keeps its former value and still takes part in operator==.
    readSelectionStates(states);
    readViewStates(states);
    readInsertStates(states);
}

void MindmapView::readInsertStates(CommandStates& states) const
{
    // Kept apart from the other parts so that a derived view with its own readCommandStates() can
    // still call it alone.
    states.canInsertTextIdea = canInsertTextIdea();
    states.canInsertTableIdea = canInsertTableIdea();
    states.canInsertImageIdea = canInsertImageIdea();
    states.canInsertLOIIdea = canInsertLOIIdea();
    states.canInsertLOTIdea = canInsertLOTIdea();
    states.canInsertTOCIdea = canInsertTOCIdea();
    states.canInsertBibIdea = canInsertBibIdea();
    states.canInsertHyperlinkIdea = canInsertHyperlinkIdea();
    states.canInsertBibRefIdea = canInsertBibRefIdea();
}

void MindmapView::readSelectionStates(CommandStates& states) const
{
    states.selectedIdeas = selectedIdeaCount();
    states.selectedLinks = selectedLinkCount();
    states.selectedCentrals = selectedCentralIdeaCount();
    // This and the next answer are ints, as are the two lock states below. Compare them with a
    // number: used as a bool, -1 would count as true.
    states.canExpandSubtree = canExpandSubtreeIdeas();
    states.canCollapseSubtree = canCollapseSubtreeIdeas();
    states.subtreeCollapsed = isSubtreeCollapsed();
    states.canSetAsCentral = canSetAsCentral();
    states.canCollapseButSubtree = canCollapseEverythingButSubtreeIdeas();
    states.canCollapseButNextSubtree = canCollapseEverythingButNextSubtreeIdeas();
    states.canCollapseButPreviousSubtree = canCollapseEverythingButPreviousSubtreeIdeas();
    states.canCreateLinkedIdeas = canCreateLinkedIdeas();
    states.canAddLinkPoint = canAddLinkPoint();
    states.canRemoveLinkPoint = canRemoveLinkPoint();
    states.canSelectAllIdeas = canSelectAllIdeas();
    states.canSelectAllLinks = canSelectAllLinks();
    states.canSelectConnected = canSelectConnectedIdeas();
    states.canSelectSame = canSelectSameIdeas();
    states.canSelectSubtreeIdeas = canSelectSubtreeIdeas();
    states.canSelectSubtreeLinks = canSelectSubtreeLinks();
    states.ideasLocked = ideasLocked();
    states.linksLocked = linksLocked();

    // Mixed markers are copied as they come, such as -1 or an invalid colour, so whoever reads the
    // record must expect them.
    states.fillColor = fillColor();
    states.lineColor = lineColor();
    states.ideaLineColor = ideaLineColor();
    states.linkTitleFillColor = linkTitleFillColor();
    states.linkTextColor = linkTextColor();
    states.useAutomaticFillColor = useAutomaticFillColor();
    states.useAutomaticLineColor = useAutomaticLineColor();
    states.useAutomaticTextColor = useAutomaticTextColor();
    states.itemLineWidth = itemLineWidth();
    states.linkDirection = linkDirection();
    states.linkArrowStyle = linkArrowStyle();
    states.penStyle = penStyle();
    states.linkLineColorAlgorithm = linkLineColorAlgorithm();
    states.linkLineStyle = linkLineStyle();
    states.linkLineWidthStyle = linkLineWidthStyle();
    states.linkTitleLocation = linkTitleLocation();
    states.linkTitleFillColorAlgorithm = linkTitleFillColorAlgorithm();
    states.linkTitleTextColorAlgorithm = linkTitleTextColorAlgorithm();
    states.titleLocation = titleLocation();
    states.fitTitleOption = fitTitleOption();
}

void MindmapView::readViewStates(CommandStates& states) const
{
    states.createLinks = createLinks();
    states.brainstormMode = brainstormMode();
    // Whether the mode is on; canCreateLinkedIdeas, read with the selection, tells whether it may
    // be used.
    states.createLinkedIdeas = createLinkedIdeas();
    states.rotateAndTilt = rotateAndTilt();
    states.stickyIdeas = stickyIdeas();
    states.showNumberLabels = showNumberLabels();
    states.showLocks = showLocks();
    states.showIdeaPoints = showIdeaPoints();
    states.showWordCount = showWordCount();
    states.showTouchPoints = showTouchPoints();
    states.showUpdateRate = showUpdateRate();
    states.showModifiedAge = showModifiedAge();
    states.dateModifiedColor = getDateModifiedColor();
    states.canvasBackgroundColor = canvasBackgroundColor();
    states.gridColor = gridColor();
    states.gridVisibility = gridVisibility();
    states.snapToGrid = isSnapToGrid();
    states.gridLineWidth = gridLineWidth();
    states.gridLineDistance = gridLineDistance();
    states.hasStyleIdeas = hasStyleIdeas();
    states.hasStyleLinks = hasStyleLinks();
    // This belongs to the style, not to the selected items, unlike useAutomaticFillColor in
    // readSelectionStates().
    states.automaticFillColorAlgorithm = automaticFillColorAlgorithm();
}

OrbelBase::Container* MindmapView::mindmapContainer() const
{
    return m_container.data();
}

MindmapViewManager* MindmapView::mindmapViewManager() const
{
    // The container is tested first because it may already be gone; callers must test the result
    // too.
    return m_container ? m_container->mindmapViewManager() : nullptr;
}

void MindmapView::registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren)
{
    // Nothing is remembered for later: a view registered while there is no manager has to be
    // registered again.
    if (MindmapViewManager* manager = mindmapViewManager())
        manager->registerFocusWidget(view, focusWidget, withChildren);
}

void MindmapView::addManagerContextPieEntries(QWidget* pie, bool readOnly)
{
    MindmapViewManager* manager = mindmapViewManager();
    auto* parentPie = qobject_cast<UIUtil::PieMenu*>(pie);
    // qobject_cast gives null for a null widget as well as for one that is no PieMenu. Leaving
    // here, before the new pie is made, avoids an empty "Show" entry when there is no manager to
    // fill it.
    if (!manager || !parentPie)
        return;
    auto* showPie = new UIUtil::PieMenu(QStringLiteral("Show"), parentPie->parentWidget(), nullptr, 20, 90);
    // The pie is inserted before it is filled, so "Show" appears even if the manager adds nothing.
    parentPie->insertItem(showPie, -1);
    manager->addPieMenuItems(this, showPie, readOnly);
}

void MindmapView::addManagerContextMenuEntries(QMenu* menu, bool readOnly)
{
    // Unlike the pie, the plain menu gets no "Show" level here; the manager is given the menu
    // itself.
    if (MindmapViewManager* manager = mindmapViewManager())
        manager->addContextMenuItems(this, menu, readOnly);
}

} // namespace Orbel::MMView
