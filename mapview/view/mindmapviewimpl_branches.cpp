// Branch visibility: folding and unfolding the selected ideas' subtrees,
// keeping one branch open, showing every idea again, and what the text view
// shows of the selected ideas.
#include "mapview/view/mindmapviewimpl.h"

#include "mapview/canvas/canvas.h"
#include "mapview/view/commandwalk.h"
#include "mapview/view/selectionsnapshot.h"
#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"

#include <QSet>

namespace Orbel::MMView {

// Expanding and showing share one path, as do collapsing and hiding; only the step's name differs.
// The flag is inverted on the way because collapseSelectedSubtrees() takes the folded state: true
// here gives the untranslated name "Expand ideas" and collapse = false.
void MindmapViewImpl::setSubtreeIdeasExpanded(bool expand)
{
    collapseSelectedSubtrees(tr("%1 ideas").arg(expand ? tr("Expand") : tr("Collapse")), !expand);
}

void MindmapViewImpl::setSubtreeIdeasVisibility(bool show)
{
    collapseSelectedSubtrees(tr("%1 ideas").arg(show ? tr("Show") : tr("Hide")), !show);
}

void MindmapViewImpl::expandSubtreeIdeas()
{
    setSubtreeIdeasExpanded(true);
}

void MindmapViewImpl::collapseSubtreeIdeas()
{
    setSubtreeIdeasExpanded(false);
}

// Sets the fold state of each selected idea's subtree, in the current layer only. Selected links
// are left alone, because the loop walks ideas. With nothing selected it returns before a frame is
// opened.
void MindmapViewImpl::collapseSelectedSubtrees(const QString& name, bool collapse)
{
    if (!commandAllowed() || m_documentNode->selectionCount() == 0)
        return;
    {
        // The inner braces destroy the frame before the trees are arranged below, so the arranging
        // runs on the finished fold state and outside this frame.
        CommandFrame frame(this, name, CommandFrame::CanvasUpdate | CommandFrame::SelectionChange, true);
        const int layer = currentLayer();
        for (Document::IdeaNode* idea : selectedIdeasOf(m_documentNode.data()))
            idea->setSubtreeCollapsed(layer, collapse);
    }
    if (m_canvas && m_canvas->autoArrange())
        autoArrangeSelectedTrees();
}

void MindmapViewImpl::expandEntireSubtreeIdeas()
{
    if (!commandAllowed() || m_documentNode->selectionCount() == 0)
        return;
    {
        CommandFrame frame(this, tr("Expand Subtree Ideas"), CommandFrame::CanvasUpdate | CommandFrame::SelectionChange,
                           true);
        const int layer = currentLayer();
        for (Document::IdeaNode* idea : selectedIdeasOf(m_documentNode.data()))
            idea->setSubtreeExpanded(layer, true, true);
    }
    if (m_canvas && m_canvas->autoArrange())
        autoArrangeSelectedTrees();
}

// Holds only for a selection of exactly one entry, which must be an idea and not a visible central
// idea. The three "everything but" commands test this before they open a frame.
bool MindmapViewImpl::canCollapseEverythingButSubtreeIdeas() const
{
    if (!m_documentNode || m_documentNode->selectionCount() != 1)
        return false;
    // The first selected entry is an idea.
    const Document::IdeaNode* idea = nullptr;
    // Returning false ends the walk after the first entry. If that entry is a link, idea stays
    // null and the answer is false.
    forEachSelectedEntry(m_documentNode.data(), selectionSnapshot(),
                         [&idea](Document::Node*, Document::IdeaNode* first, Document::LinkNode*) {
                             idea = first;
                             return false;
                         });
    return idea && !idea->isVisibleCentral(currentLayer());
}

// Asks only whether the starting selection is suitable, not whether the level has a further idea.
// At the end of a level the command still runs and keeps the branch it started from.
bool MindmapViewImpl::canCollapseEverythingButNextSubtreeIdeas() const
{
    return canCollapseEverythingButSubtreeIdeas();
}

bool MindmapViewImpl::canCollapseEverythingButPreviousSubtreeIdeas() const
{
    return canCollapseEverythingButSubtreeIdeas();
}

// Folds each idea that is neither selected, nor below a selected idea, nor above one. With central
// A, its children B and C, and B1 and B2 under B, selecting B1 keeps A and B as ancestors and
// folds B2 and C. It opens no frame itself, so callers hold one around it. It also never unfolds:
// a kept idea that was folded before stays folded.
void MindmapViewImpl::collapseUnselectedBranches()
{
    if (!m_documentNode)
        return;
    const int layer = currentLayer();
    // Each selected idea's tree is walked once from its central idea, so the
    // cost follows the tree and not its square.
    QSet<const Document::IdeaNode*> walkedTrees;
    for (Document::IdeaNode* selected : selectedIdeasOf(m_documentNode.data())) {
        // Several selected ideas can share one central idea; the set makes the second one skip a
        // tree that is already done. An idea without a central idea in this layer is passed over.
        Document::IdeaNode* central = selected->centralIdea(layer);
        if (!central || walkedTrees.contains(central))
            continue;
        walkedTrees.insert(central);
        for (Document::IdeaNode* idea = central; idea; idea = idea->adjacentIdeaInTree(layer, central, true)) {
            // A selected idea is kept without searching the selection.
            if (idea->isSelected())
                continue;
            bool keep = false;
            // The whole selection is searched, not just the idea that led to this tree, so with
            // several selected branches each of them stays open.
            forEachSelected(m_documentNode.data(), [idea, layer, &keep](Document::Node* node) {
                const Document::IdeaNode* other = Document::ideaNodeCast(node);
                // Inside a selected branch, or above it.
                keep = other && (idea->isDescendantOf(layer, other) || other->isDescendantOf(layer, idea));
                // Stops at the first selected idea that justifies keeping this one. Going on would
                // let a later, unrelated idea overwrite keep with false.
                return !keep;
            });
            if (!keep)
                idea->setCollapsed(layer, true);
        }
    }
}

void MindmapViewImpl::collapseEverythingButSubtreeIdeas()
{
    if (!canCollapseEverythingButSubtreeIdeas() || !commandAllowed())
        return;
    {
        CommandFrame frame(this, tr("collapse everything but selected branch"),
                           CommandFrame::CanvasUpdate | CommandFrame::SelectionChange, true);
        collapseUnselectedBranches();
    }
    if (m_canvas && m_canvas->autoArrange())
        autoArrangeSelectedTrees();
}

void MindmapViewImpl::collapseEverythingButNextSubtreeIdeas()
{
    collapseEverythingButNeighbourBranch(true);
}

void MindmapViewImpl::collapseEverythingButPreviousSubtreeIdeas()
{
    collapseEverythingButNeighbourBranch(false);
}

// Moves the selection to the neighbouring idea on the same level and then folds all but its
// branch. The order matters: unfold the tree, move the selection, fold.
void MindmapViewImpl::collapseEverythingButNeighbourBranch(bool next)
{
    if (!canCollapseEverythingButSubtreeIdeas() || !commandAllowed())
        return;
    {
        CommandFrame frame(this,
                           next ? tr("collapse everything but next branch")
                                : tr("collapse everything but previous branch"),
                           CommandFrame::CanvasUpdate | CommandFrame::SelectionChange, true);
        const int layer = currentLayer();
        Document::IdeaNode* idea = firstSelectedIdea();
        // Taken before the selection moves, so the tree that is opened is the one holding the
        // starting idea.
        Document::IdeaNode* central = idea ? idea->centralIdea(layer) : nullptr;
        if (central) {
            // collapseUnselectedBranches() only folds, so whatever an earlier call folded, the
            // neighbour's branch included, has to be opened here first.
            central->setSubtreeExpanded(layer, true, true);
            // At the end of the level the selection stays where it was.
            if (next)
                Document::IdeaNode::selectNextIdeaOnLevel(m_documentNode.data(), layer, false, false);
            else
                Document::IdeaNode::selectPreviousIdeaOnLevel(m_documentNode.data(), layer, false, false);
            // Reads the selection afresh, so it must follow the move; called earlier, it would
            // keep the old branch open.
            collapseUnselectedBranches();
        }
    }
    if (m_canvas && m_canvas->autoArrange())
        autoArrangeSelectedTrees();
}

// Works on the whole document and needs no selection. Only the current layer's fold flags are
// cleared.
void MindmapViewImpl::showAllIdeas()
{
    if (!commandAllowed())
        return;
    CommandFrame frame(this, tr("Show ideas"), CommandFrame::CanvasUpdate | CommandFrame::SelectionChange, true);
    const int layer = currentLayer();
    // Links carry a fold flag of their own, so both kinds of node are reset; other children are
    // skipped.
    for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(anyNode)) {
        if (Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode()))
            idea->setCollapsed(layer, false);
        else if (Document::LinkNode* link = Document::linkNodeCast(it.currentNode()))
            link->setCollapsed(layer, false);
    }
}

// Applies the flag to each unlocked selected idea and everything below it, then renews the heading
// numbers. If a selected idea lies inside another selected branch it is simply set twice to the
// same value.
void MindmapViewImpl::setSelectedItemsShowInTextView(bool show)
{
    if (!commandAllowed() || m_documentNode->selectionCount() == 0)
        return;
    CommandFrame frame(this, tr("hide/show items in text view"),
                       CommandFrame::CanvasUpdate | CommandFrame::SelectionChange, true);
    const int layer = currentLayer();
    for (Document::IdeaNode* selected : selectedIdeasOf(m_documentNode.data())) {
        // The lock counts only for the selected idea itself: its branch is then skipped as a whole
        // and its title collected for the report after the loop.
        if (selected->isLocked()) {
            frame.addLockedTitle(selected->title());
            continue;
        }
        selected->setShowInTextView(layer, show);
        // The whole branch follows, locked ideas below included.
        for (Document::IdeaNode* idea = selected->adjacentIdeaInTree(layer, selected, true); idea;
             idea = idea->adjacentIdeaInTree(layer, selected, true))
            idea->setShowInTextView(layer, show);
        // The headings from the idea to the end of its tree are numbered
        // again.
        for (Document::IdeaNode* idea = selected; idea; idea = idea->adjacentIdeaInTree(layer, nullptr, true))
            idea->updateHeadingId(layer);
    }
    // Has to come after the loop, when all the locked titles are collected, and while the frame
    // still exists.
    frame.reportLocked(CommandFrame::IdeaFamily);
}

void MindmapViewImpl::showSelectedItemsInTextView()
{
    setSelectedItemsShowInTextView(true);
}

void MindmapViewImpl::hideSelectedItemsInTextView()
{
    setSelectedItemsShowInTextView(false);
}

// Unlike setSelectedItemsShowInTextView(), this touches only the selected ideas, not their
// branches, and leaves the heading numbers as they are.
void MindmapViewImpl::setSelectedItemsShowTitleInTextView(bool show)
{
    if (!commandAllowed() || m_documentNode->selectionCount() == 0)
        return;
    CommandFrame frame(this, tr("hide/show title in text view"),
                       CommandFrame::CanvasUpdate | CommandFrame::SelectionChange, true);
    const int layer = currentLayer();
    for (Document::IdeaNode* selected : selectedIdeasOf(m_documentNode.data())) {
        if (selected->isLocked())
            frame.addLockedTitle(selected->title());
        else
            selected->setShowTitleInTextView(layer, show);
    }
    frame.reportLocked(CommandFrame::IdeaFamily);
}

void MindmapViewImpl::showSelectedItemsTitleInTextView()
{
    setSelectedItemsShowTitleInTextView(true);
}

void MindmapViewImpl::hideSelectedItemsTitleInTextView()
{
    setSelectedItemsShowTitleInTextView(false);
}

} // namespace Orbel::MMView
