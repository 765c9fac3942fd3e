// Find across the text view's blocks, and the status markers of the
// selected ideas.
#include "core/ops/operationhandle.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/blockcolumn.h"
#include "textview/view/texteditimpl.h"

#include <QTextEdit>
#include <QTimer>

namespace Orbel::TView {

using Document::IdeaNode;

namespace {

// Bits of the `how` argument of find(), tested one by one with &, so they can be combined: 4 | 16
// = 20 searches forward from the first block, while 16 alone searches backward from the last.
constexpr int findCaseSensitive = 2;
constexpr int findForward = 4;
constexpr int findMarkAll = 8;
constexpr int findFromEnd = 16;

// Selection entries are guarded pointers that can have gone null, and they can be nodes other than
// ideas. Both are skipped, and a null document node gives an empty list, so callers need no checks
// of their own.
QList<IdeaNode*> selectedIdeas(const Document::Node* documentNode)
{
    QList<IdeaNode*> ideas;
    if (!documentNode)
        return ideas;
    for (const QPointer<Document::Node>& entry : documentNode->selectionEntries()) {
        if (IdeaNode* idea = entry ? Document::ideaNodeCast(entry.data()) : nullptr)
            ideas.append(idea);
    }
    return ideas;
}

} // namespace

bool TextEditImpl::canFind() const
{
    // While the blocks are deferred the editors can't answer, so the question goes to
    // hasQualifyingIdea() instead.
    if (m_blocksDeferred)
        return hasQualifyingIdea();
    // A block without parts yet has its title edit to come.
    for (const QPointer<IdeaEditor>& editor : m_editors) {
        if (editor && editor->idea() && (!editor->hasParts() || editor->hasTextEdits()))
            return true;
    }
    return false;
}

// A cheap test that lets find() pass over blocks that can't match. True only means the block is
// worth asking; a block that already has parts is let through without looking at its text.
bool TextEditImpl::mayContain(const IdeaEditor* editor, const QString& text, Qt::CaseSensitivity sensitivity)
{
    if (editor->hasParts())
        return true;
    const IdeaNode* idea = editor->idea();
    if (!idea)
        return false;
    // Only a text idea's body is a text edit, and it shows the idea's text;
    // the other kinds are searched in their titles.
    return idea->title().contains(text, sensitivity)
           || (idea->ideaType() == 1 && idea->plainText().contains(text, sensitivity));
}

int TextEditImpl::find(const QString& what, int how)
{
    const Qt::CaseSensitivity sensitivity = how & findCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Marking adds up the answers of the blocks and returns before the code below, so it leaves
    // the selection alone and needs no start block.
    if (how & findMarkAll) {
        int count = 0;
        for (IdeaEditor* editor : editors()) {
            if (mayContain(editor, what, sensitivity))
                count += editor->find(what, how, false);
        }
        return count;
    }
    const bool forward = how & findForward;
    // Without findFromEnd the search starts at the selection: how = 4 takes the first selected
    // block, or the first block if none is selected, and how = 0 takes the last selected block, or
    // the last one.
    IdeaEditor* start = nullptr;
    if (how & findFromEnd)
        start = forward ? firstEditor() : lastEditor();
    else if (forward)
        start = firstSelectedEditor() ? firstSelectedEditor() : firstEditor();
    else
        start = lastSelectedEditor() ? lastSelectedEditor() : lastEditor();
    if (!start || !m_documentNode)
        return 0;
    // The start has been picked from the selected blocks by now, so clearing the selection can't
    // move it.
    m_documentNode->clearSelection();
    const QList<IdeaEditor*> ordered = orderedEditors();
    // This is -1 if the start isn't in the ordered list; then only the start block is asked and
    // the loop ends.
    qsizetype index = ordered.indexOf(start);
    for (IdeaEditor* editor = start; editor;) {
        // The start block is always asked: a search goes on from its last
        // hit.
        if (editor == start || mayContain(editor, what, sensitivity)) {
            if (const int answer = editor->find(what, how, true)) {
                if (IdeaNode* idea = editor->idea())
                    idea->setSelected(true, false);
                // A block made by this search settles its height on the next
                // turn of the event loop: only then is the match's place known.
                QTimer::singleShot(0, this, [this, block = QPointer<IdeaEditor>(editor)] { showFindHit(block); });
                return answer;
            }
        }
        if (index < 0)
            break;
        // There is no wrapping round. Going backward from index 1, the search asks blocks 1 and 0,
        // then index -1 gives a null editor and find() returns 0.
        index += forward ? 1 : -1;
        editor = index >= 0 && index < ordered.size() ? ordered.at(index) : nullptr;
    }
    return 0;
}

void TextEditImpl::showFindHit(IdeaEditor* editor)
{
    if (!editor)
        return;
    // The blocks must be placed before the rectangle below is taken, or the view would scroll to
    // an outdated position.
    m_editorContainer->place();
    for (QTextEdit* edit : {editor->titleTextEdit(), editor->bodyTextEdit()}) {
        if (edit && edit->textCursor().hasSelection()) {
            // cursorRect() is in viewport coordinates, so it is moved by the viewport's offset
            // within the block to become relative to the block.
            handleEnsureVisible(editor->ideaId(), edit->cursorRect().translated(edit->viewport()->mapTo(editor, QPoint())));
            return;
        }
    }
}

void TextEditImpl::clearFind()
{
    for (IdeaEditor* editor : editors())
        editor->clearFindHighlights();
}

// Gives the status shared by all selected ideas, or -1 if there are none or they differ: statuses
// 2, 2, 3 give -1.
int TextEditImpl::ideaStatus() const
{
    const QList<IdeaNode*> ideas = selectedIdeas(m_documentNode.data());
    if (ideas.isEmpty())
        return -1;
    const int status = ideas.first()->status();
    for (const IdeaNode* idea : ideas) {
        if (idea->status() != status)
            return -1;
    }
    return status;
}

// Counts entries of any kind, locked or not; setIdeaStatus() does the filtering, so true doesn't
// promise a change.
bool TextEditImpl::canSetIdeaStatus() const
{
    return m_documentNode && m_documentNode->selectionCount() > 0;
}

void TextEditImpl::setIdeaStatus(int status)
{
    const DocLib::Doc* document = doc();
    if (!document || document->isLocked() || document->isUserLocked())
        return;
    // Ideas that would really change are gathered first, so that no operation is started for
    // nothing. Setting 3 on unlocked ideas with statuses 1 and 3 touches only the first.
    QList<IdeaNode*> ideas;
    for (IdeaNode* idea : selectedIdeas(m_documentNode.data())) {
        if (!idea->isLocked() && idea->status() != status)
            ideas.append(idea);
    }
    if (ideas.isEmpty())
        return;
    // The handle lives until the function returns, so every setStatus() call falls within this one
    // operation. A non-empty list also proves that m_documentNode isn't null.
    const OrbelUtil::OperationHandle operation = m_documentNode->startOperation(tr("set status to %1").arg(status));
    for (IdeaNode* idea : std::as_const(ideas))
        idea->setStatus(status);
}

// Null if the document, its settings or the style is absent, so callers must check.
Document::IdeaMapStyle* TextEditImpl::ideaMapStyle() const
{
    Document::DocumentObj* document = documentObj();
    Document::DocumentSettings* settings = document ? document->documentSettings() : nullptr;
    return settings ? settings->ideaMapStyle() : nullptr;
}

} // namespace Orbel::TView
