// The command frame every map command runs in: the guard, one named
// operation, the canvas update and selection-change brackets, the lock
// report, and the selection counts the commands decide by.
#include "mapview/view/mindmapviewimpl.h"

#include "core/ops/operationstack.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/selectionsnapshot.h"
#include "mapview/view/selectionwalk.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"

#include <limits>

namespace Orbel::MMView {

namespace {

// The selected entries of one kind (picked by the cast) that count on the
// layer, up to limit: the selection list only, never all children. Locked
// entries count only while the lock feature is on; the feature is asked
// once, and only when a locked entry is met.
int countSelected(const MindmapViewImpl* view, bool ideas, int limit)
{
    const int layer = view->currentLayer();
    int count = 0;
    // Here -1 means the lock feature has not been asked yet. The variable lives outside the walk
    // so that the answer found at the first locked entry serves the entries after it.
    int lockedCounts = -1;
    // Null outside a selection reading; the shortcut below is then skipped and the walk gets no
    // snapshot.
    const SelectionSnapshot* snapshot = view->selectionSnapshot();
    Document::Node* soleNode = nullptr;
    Document::IdeaNode* soleIdea = nullptr;
    Document::LinkNode* soleLink = nullptr;
    if (snapshot && snapshot->soleEntry(soleNode, soleIdea, soleLink)) {
        // A click's selection: its one entry counts or not.
        const Document::DrawableNode* node = ideas ? static_cast<Document::DrawableNode*>(soleIdea)
                                                   : static_cast<Document::DrawableNode*>(soleLink);
        return snapshot->soleCounts(node, layer, view->readingCommandStates()) ? 1 : 0;
    }
    forEachSelectedEntry(view->documentNode(), snapshot,
                         [&](Document::Node*, Document::IdeaNode* idea, Document::LinkNode* link) {
                             // Both arms are cast because pointers to ideas and links have no
                             // common type for the conditional. An entry of the other kind arrives
                             // as null, stays null through the cast and is passed over.
                             const Document::DrawableNode* node = ideas ? static_cast<Document::DrawableNode*>(idea)
                                                                        : static_cast<Document::DrawableNode*>(link);
                             if (!node || !countsAsSelected(node, layer, lockedCounts))
                                 return true;
                             // Returning false ends the walk once limit is reached. With limit 2
                             // and five matching entries, the second makes ++count < limit false,
                             // so the result is 2 and the other three are not looked at.
                             return ++count < limit;
                         });
    return count;
}

} // namespace

// --- Command frame ---

MindmapViewImpl::CommandFrame::CommandFrame(MindmapViewImpl* view, const QString& name, int brackets,
                                            bool waitCursor)
    : m_view(view)
    , m_name(name)
    , m_brackets(brackets)
{
    // A null view gives an inert frame: no operation, no hold and no bracket, and the destructor
    // finds nothing to undo.
    if (!view)
        return;
    // The operation opens before the holds and brackets, so what happens when they end still falls
    // inside it. Without a stack the command runs all the same, only with no named operation
    // around it.
    if (OrbelUtil::OperationStack* stack = view->operationStack())
        m_handle = stack->createOperationHandle(name, waitCursor);
    // Ideas that show, hide or go meanwhile refit the canvas rectangle once,
    // at the end, instead of once each.
    m_heldCanvasNode = view->canvasNode();
    // The node is remembered instead of being asked for again at the end, so the release goes to
    // the same node that was held.
    if (m_heldCanvasNode)
        m_heldCanvasNode->holdFitToIdeas();
    if (m_brackets & CanvasUpdate)
        view->beginCanvasUpdate();
    if (m_brackets & SelectionChange)
        view->beginSelectionChange();
}

// Undoes the constructor's steps in reverse: selection bracket, canvas bracket, fit hold, then the
// operation. Held selection notices therefore go out while the canvas update, if still open, and
// the operation are in force.
MindmapViewImpl::CommandFrame::~CommandFrame()
{
    if (m_view) {
        if (m_brackets & SelectionChange)
            m_view->endSelectionChange();
        if (m_brackets & CanvasUpdate)
            m_view->endCanvasUpdate();
    }
    if (m_heldCanvasNode)
        m_heldCanvasNode->releaseFitToIdeas();
    // m_handle closes the operation last, when it goes.
}

// Call this once, after the last change to the items: it ends the frame's canvas update even when
// there are no locked titles to report.
void MindmapViewImpl::CommandFrame::reportLocked(Family family)
{
    if (m_view && (m_brackets & CanvasUpdate)) {
        m_view->endCanvasUpdate();
        // With the bit cleared the destructor does not end the same update a second time, which
        // would unbalance the begin and end calls.
        m_brackets &= ~CanvasUpdate;
    }
    if (!m_view || m_lockedTitles.isEmpty())
        return;
    // The family only chooses the wording (item, idea or link); the operation name and titles are
    // the same in each case.
    switch (family) {
    case ItemFamily:
        m_view->reportLockedItems(m_name, m_lockedTitles);
        break;
    case IdeaFamily:
        m_view->reportLockedIdeas(m_name, m_lockedTitles);
        break;
    case LinkFamily:
        m_view->reportLockedLinks(m_name, m_lockedTitles);
        break;
    }
}

// The guard that commands call first. True means the document is there and the map can be edited,
// plus the style or resources node if asked for, so a command may use those members afterwards
// without testing them again. A command that needs neither passes no arguments.
bool MindmapViewImpl::commandAllowed(bool needsStyle, bool needsResources) const
{
    if (!m_documentNode)
        return false;
    if (needsStyle && !m_ideaMapStyle)
        return false;
    if (needsResources && !m_resourcesNode)
        return false;
    return !isReadOnly();
}

// --- Brackets ---

void MindmapViewImpl::beginSelectionChange()
{
    if (!m_documentNode)
        return;
    // The hold is counted, not a flag, so brackets can nest: a command that opens its own bracket
    // inside another one tells nothing until the outer one ends.
    ++m_selectionHoldCount;
    m_documentNode->beginChangeBatch();
}

// Counterpart of beginSelectionChange, one call for each begin. The hold is lowered first and the
// document's batch ended next, so that the last step can tell what was kept back, provided no
// other hold is left.
void MindmapViewImpl::endSelectionChange()
{
    if (!m_documentNode)
        return;
    if (m_selectionHoldCount > 0)
        --m_selectionHoldCount;
    m_documentNode->endChangeBatch();
    tellHeldSelectionChange();
}

namespace {

// The live selected nodes in selection order; entries whose node is gone are left out. The pointer
// hold uses two such lists to see whether a gesture changed anything, so order counts: A,B and B,A
// are different selections.
QList<const Document::Node*> selectedInOrder(const Document::Node* parent)
{
    QList<const Document::Node*> nodes;
    if (!parent)
        return nodes;
    nodes.reserve(parent->selectionCount());
    for (const QPointer<Document::Node>& entry : parent->selectionEntries()) {
        if (entry)
            nodes.append(entry.data());
    }
    return nodes;
}

} // namespace

void MindmapViewImpl::holdPointerSelectionNotices()
{
    // Only the outermost hold records the selection. A nested one must not overwrite it, or the
    // release would compare with a state from the middle of the gesture.
    if (m_pointerHoldDepth++ == 0)
        m_selectionBeforePointer = selectedInOrder(m_documentNode.data());
    ++m_selectionHoldCount;
}

// Ends one pointer hold. The shared count drops before the comparison, because pending notices may
// be discarded only when no command bracket is still holding them for its own end.
void MindmapViewImpl::releasePointerSelectionNotices()
{
    if (m_selectionHoldCount > 0)
        --m_selectionHoldCount;
    if (m_pointerHoldDepth > 0 && --m_pointerHoldDepth == 0) {
        // A release on one of several selected parts of an idea deselects
        // everything and selects the idea again: no change to tell.
        if (m_selectionHoldCount == 0 && m_selectionChangePending
            && selectedInOrder(m_documentNode.data()) == m_selectionBeforePointer) {
            // Example: with A selected, the gesture clears the selection and selects A again. Both
            // lists are then A, so the pending notice and the pending scroll are dropped and the
            // call below has nothing to tell.
            m_selectionChangePending = false;
            m_scrollToSelectionPending = false;
        }
        m_selectionBeforePointer.clear();
    }
    tellHeldSelectionChange();
}

// Sends what the holds kept back, once the last of them is gone. The scroll part is handled before
// the general notice.
void MindmapViewImpl::tellHeldSelectionChange()
{
    if (m_selectionHoldCount > 0)
        return;
    if (m_scrollToSelectionPending) {
        // Each flag is cleared before its handler runs, so a handler that gets back here does not
        // send the same notice again.
        m_scrollToSelectionPending = false;
        handleDocumentSelectionChanged();
    }
    if (m_selectionChangePending) {
        m_selectionChangePending = false;
        tellSelectionChanged();
    }
}

// The way to announce a selection change from anywhere in the view. During a hold, repeated calls
// only set the same flag: three calls inside one bracket give one signal when it ends.
void MindmapViewImpl::emitSelectionChanged()
{
    if (m_selectionHoldCount > 0) {
        m_selectionChangePending = true;
        return;
    }
    tellSelectionChanged();
}

void MindmapViewImpl::tellSelectionChanged()
{
    // The managers' refreshes ask some thirty queries of one selection.
    const SelectionReading reading(this);
    // The reading above must be alive during the emit: slots called directly then share one
    // snapshot, which goes with the reading on return.
    emit selectionChanged();
}

MindmapViewImpl::SelectionReading::SelectionReading(const MindmapViewImpl* view, Use use)
    : m_view(view)
    , m_use(use)
{
    if (!view)
        return;
    // Readings nest by count. While the count is above zero, selectionSnapshot() hands out a
    // snapshot; at zero it returns null.
    ++view->m_selectionNoticeDepth;
    if (use == CommandStates) {
        ++view->m_commandStateDepth;
        // A reading shared with the notice that asks for this refresh may
        // keep what an earlier refresh looked up.
        if (view->m_selectionSnapshot)
            view->m_selectionSnapshot->forgetKept();
    }
}

MindmapViewImpl::SelectionReading::~SelectionReading()
{
    if (!m_view)
        return;
    if (m_use == CommandStates)
        --m_view->m_commandStateDepth;
    // Only the outermost reading drops the snapshot, so an inner reading that ends leaves it
    // usable for the outer one.
    if (--m_view->m_selectionNoticeDepth == 0)
        m_view->m_selectionSnapshot.reset();
}

namespace {

// A new reading, out of the way of the check every query makes.
Q_NEVER_INLINE const SelectionSnapshot* readSelection(std::unique_ptr<SelectionSnapshot>& slot,
                                                      const Document::Node* parent)
{
    // The slot owns the snapshot. Assigning a new one destroys the old, so a pointer from an
    // earlier call is dead after this.
    slot = std::make_unique<SelectionSnapshot>(parent);
    return slot.get();
}

} // namespace

// The snapshot shared by the queries of one reading, made at the first request. Callers have to
// accept null, and should ask again after a selection change instead of keeping the pointer.
const SelectionSnapshot* MindmapViewImpl::selectionSnapshot() const
{
    if (m_selectionNoticeDepth <= 0)
        return nullptr;
    const Document::Node* parent = m_documentNode.data();
    if (!parent)
        return nullptr;
    const SelectionSnapshot* current = m_selectionSnapshot.get();
    // Checked at each request, since a slot may change the selection in the middle of a notice; an
    // outdated snapshot is replaced and not reused.
    if (current && current->isCurrentFor(parent))
        return current;
    return readSelection(m_selectionSnapshot, parent);
}

void MindmapViewImpl::beginCanvasUpdate()
{
    if (m_canvas)
        m_canvas->beginUpdate();
}

void MindmapViewImpl::endCanvasUpdate()
{
    if (m_canvas)
        m_canvas->endUpdate();
}

void MindmapViewImpl::closeTitleEdits()
{
    if (m_canvas)
        m_canvas->closeAllTitleEdits();
}

// --- Lock report ---

void MindmapViewImpl::reportLockedItems(const QString& operation, const QStringList& titles)
{
    if (titles.isEmpty())
        return;
    const QString text = titles.size() == 1 ? tr("Could not %1 for %2 because the item is locked")
                                            : tr("Could not %1 for %2 because the items are locked");
    // The two-argument form of arg() fills both places in one pass, so a title that itself
    // contains %1 is left as typed. Two chained calls would replace inside the title.
    emit logMessage(2048, text.arg(operation, titles.join(QLatin1Char(','))));
}

void MindmapViewImpl::reportLockedIdeas(const QString& operation, const QStringList& titles)
{
    if (titles.isEmpty())
        return;
    const QString text = titles.size() == 1 ? tr("Could not %1 for %2 because the idea is locked")
                                            : tr("Could not %1 for %2 because the ideas are locked");
    emit logMessage(2048, text.arg(operation, titles.join(QLatin1Char(','))));
}

void MindmapViewImpl::reportLockedLinks(const QString& operation, const QStringList& titles)
{
    if (titles.isEmpty())
        return;
    const QString text = titles.size() == 1 ? tr("Could not %1 for %2 because the link is locked")
                                            : tr("Could not %1 for %2 because the links are locked");
    // For example, "set line color" with the locked links A and B gives "Could not set line color
    // for A,B because the links are locked".
    emit logMessage(2048, text.arg(operation, titles.join(QLatin1Char(','))));
}

// Arranges each tree that has a selected idea. The central ideas are collected first and arranged
// afterwards, so the selection is not being walked while ideas move.
void MindmapViewImpl::autoArrangeSelectedTrees()
{
    if (!m_documentNode)
        return;
    const int layer = currentLayer();
    QList<QPointer<Document::IdeaNode>> centrals;
    forEachSelected(m_documentNode.data(), [&](Document::Node* node) {
        Document::IdeaNode* idea = Document::ideaNodeCast(node);
        Document::IdeaNode* central = idea ? idea->centralIdea(layer) : nullptr;
        // Several selected ideas can share a central idea: three from one tree add it once, and
        // the tree is arranged once.
        if (central && !centrals.contains(central))
            centrals.append(central);
        return true;
    });
    for (const QPointer<Document::IdeaNode>& central : centrals) {
        // The guarded pointer is null if the idea was destroyed after it was collected, for
        // instance while an earlier tree was arranged.
        if (central)
            central->autoArrangeQuietly(layer, true, 0.0, false);
    }
}

// --- Counts ---

// The selection list holds every selected child, so the counts walk it
// instead of all children: a click on a large map costs the selection only.
int MindmapViewImpl::selectedIdeaCount() const
{
    // The largest int serves as no limit. Callers that only need to know whether there are one or
    // two do better with the UpTo form, which stops early.
    return selectedIdeaCountUpTo(std::numeric_limits<int>::max());
}

int MindmapViewImpl::selectedLinkCount() const
{
    return selectedLinkCountUpTo(std::numeric_limits<int>::max());
}

int MindmapViewImpl::selectedIdeaCountUpTo(int limit) const
{
    return m_documentNode ? countSelected(this, true, limit) : 0;
}

int MindmapViewImpl::selectedLinkCountUpTo(int limit) const
{
    return m_documentNode ? countSelected(this, false, limit) : 0;
}

int MindmapViewImpl::selectedCentralIdeaCount() const
{
    if (!m_documentNode)
        return 0;
    const int layer = currentLayer();
    int count = 0;
    forEachSelectedEntry(m_documentNode.data(), selectionSnapshot(),
                         [&](Document::Node*, const Document::IdeaNode* idea, Document::LinkNode*) {
                             // Unlike selectedIdeaCount(), this does not look at locks: a locked
                             // central idea counts whenever it is visible on the layer.
                             if (idea && idea->isVisible(layer) && idea->isCentral(layer))
                                 ++count;
                             return true;
                         });
    return count;
}

int MindmapViewImpl::visibleIdeaCount() const
{
    return visibleIdeaCountUpTo(std::numeric_limits<int>::max());
}

int MindmapViewImpl::visibleLinkCount() const
{
    return visibleLinkCountUpTo(std::numeric_limits<int>::max());
}

// Walks all children of the document, selected or not, so the cost grows with the map. The limit
// is tested before each step, and a limit of 0 gives 0 without looking at a child.
int MindmapViewImpl::visibleIdeaCountUpTo(int limit) const
{
    if (!m_documentNode)
        return 0;
    const int layer = currentLayer();
    int count = 0;
    for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd() && count < limit;
         it.next(anyNode)) {
        const Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
        if (idea && idea->isVisible(layer))
            ++count;
    }
    return count;
}

// Same walk as for ideas, with the link cast. Locks play no part in either count.
int MindmapViewImpl::visibleLinkCountUpTo(int limit) const
{
    if (!m_documentNode)
        return 0;
    const int layer = currentLayer();
    int count = 0;
    for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd() && count < limit;
         it.next(anyNode)) {
        const Document::LinkNode* link = Document::linkNodeCast(it.currentNode());
        if (link && link->isVisible(layer))
            ++count;
    }
    return count;
}

} // namespace Orbel::MMView
