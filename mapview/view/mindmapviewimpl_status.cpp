// The map's answers to the status-marker commands, and the status entries
// of the selection menu.
#include "core/uiutil/mousecursorhandle.h"
#include "mapview/view/commandwalk.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/style/ideamapstyle.h"

#include <QAction>

namespace Orbel::MMView {

void MindmapViewImpl::registerWithIdeaStatusManager()
{
    IdeaStatusMan::IdeaStatusView::registerFocusWidget(this, this, true);
}

// The answer is -1 without a document, without a selected idea, or when the ideas differ: 2, 2, 5
// gives -1, and 2, 2 gives 2.
int MindmapViewImpl::ideaStatus() const
{
    if (!m_documentNode)
        return -1;
    int status = -1;
    bool met = false;
    forEachSelected(m_documentNode.data(), [&](Document::Node* node) {
        const Document::IdeaNode* idea = Document::ideaNodeCast(node);
        if (!idea)
            return true;
        // A separate flag marks the first idea, since -1 in status already stands for no common
        // answer.
        if (!met) {
            met = true;
            status = idea->status();
            return true;
        }
        if (idea->status() != status) {
            status = -1;
            return false;
        }
        return true;
    });
    return status;
}

// This asks only for a selection, not for an idea within it.
bool MindmapViewImpl::canSetIdeaStatus() const
{
    return m_documentNode && m_documentNode->selectionCount() > 0;
}

void MindmapViewImpl::setIdeaStatus(int status)
{
    setStatusOfSelectedIdeas(status, false);
}

int MindmapViewImpl::selectedIdeasStatus() const
{
    return ideaStatus();
}

void MindmapViewImpl::setSelectedIdeasStatus(int status)
{
    if (canSetIdeaStatus())
        setIdeaStatus(status);
}

QList<QAction*> MindmapViewImpl::statusActions() const
{
    QList<QAction*> actions;
    actions.reserve(m_statusActions.size());
    // A deleted action leaves a null entry rather than a gap, so positions still match the
    // markers. Callers have to expect nulls.
    for (const QPointer<QAction>& action : m_statusActions)
        actions.append(action.data());
    return actions;
}

void MindmapViewImpl::handleSelectedItemsChangeIdeaStatusClicked(QAction* action)
{
    if (!action || !canSetIdeaStatus() || !m_ideaMapStyle)
        return;
    // Only an entry of the last selection menu names a marker; its place in
    // that menu is the marker.
    int status = -1;
    for (int i = 0; i < m_statusActions.size(); ++i) {
        if (m_statusActions.at(i) == action) {
            status = i;
            break;
        }
    }
    // The style's current list sets the upper bound: with five marker texts, places 0 to 4 pass.
    // An action not found in the menu stays at -1 and ends here too.
    if (status < 0 || status >= m_ideaMapStyle->ideaStatusMarkerTextList().size())
        return;
    setStatusOfSelectedIdeas(status, true);
}

// One step "set status" over the unlocked selected ideas, the locked ones
// named; a view that takes no edits changes nothing.
void MindmapViewImpl::setStatusOfSelectedIdeas(int status, bool waitCursor)
{
    // The order matters: the document is dereferenced only after commandAllowed() has agreed.
    if (!commandAllowed() || m_documentNode->selectionCount() == 0)
        return;
    // Declared ahead of the frame, the handle is destroyed after it, so it is still alive while
    // the frame closes.
    std::unique_ptr<UIUtil::MouseCursorHandle> cursor;
    if (waitCursor)
        cursor = std::make_unique<UIUtil::MouseCursorHandle>(Qt::WaitCursor);
    const int brackets = waitCursor ? CommandFrame::CanvasUpdate | CommandFrame::SelectionChange
                                    : CommandFrame::CanvasUpdate;
    CommandFrame frame(this, tr("set status"), brackets, waitCursor);
    // Links are passed over, as only ideas take a status here; the report below accordingly names
    // the idea family.
    applyToSelected(frame, m_documentNode.data(),
                    [status](Document::IdeaNode* idea) { idea->setStatus(status); }, passOver);
    frame.reportLocked(CommandFrame::IdeaFamily);
}

} // namespace Orbel::MMView
