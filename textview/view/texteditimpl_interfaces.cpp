// What the editable text view answers the window's managers through their
// view interfaces.
#include "textview/view/texteditimpl.h"

#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "textview/blocks/ideaeditor.h"

#include <QTextEdit>

namespace Orbel::TView {

// --- Document view and holder ---

bool TextEditImpl::canImport(int) const
{
    // Refuses whatever kind is asked about.
    return false;
}

bool TextEditImpl::insertUrl(const QUrl&)
{
    return false;
}

DocLib::Doc* TextEditImpl::importTargetDocument() const
{
    return doc();
}

void TextEditImpl::resetView()
{
    closeEditors();
}

// --- Text view ---

bool TextEditImpl::canAddSubIdea() const
{
    // True for exactly one selected idea. Other nodes and null entries don't count, because
    // ++selected is reached only for ideas: one idea plus one other node gives true, and a second
    // idea ends the loop with false.
    if (!m_documentNode)
        return false;
    int selected = 0;
    for (const QPointer<Document::Node>& entry : m_documentNode->selectionEntries()) {
        if (entry && Document::ideaNodeCast(entry.data()) && ++selected > 1)
            return false;
    }
    return selected == 1;
}

// Relies on canAddSubIdea() for a non-null document node and a single selected idea, so the first
// idea found in the loop is the right one.
void TextEditImpl::addSubIdea()
{
    if (!canAddSubIdea())
        return;
    for (const QPointer<Document::Node>& entry : m_documentNode->selectionEntries()) {
        if (Document::IdeaNode* idea = entry ? Document::ideaNodeCast(entry.data()) : nullptr) {
            // The new idea's title takes the cursor, its placeholder
            // selected, so that typing names it.
            Document::IdeaNode* child = idea->addSubSectionIdea(m_currentLayer, 1);
            // Both the child and its block can be null; then the cursor stays where it is.
            IdeaEditor* block = child ? findEditor(child->id()) : nullptr;
            if (block) {
                orderedEditors();
                // Focus comes before selectAll(), so that placing the cursor can't undo the
                // selection of the title.
                block->setFocusAt(0, false);
                if (QTextEdit* title = block->titleTextEdit())
                    title->selectAll();
            }
            // Leaving at once also keeps the loop from going on over the selection entries after
            // an idea has been added.
            return;
        }
    }
}

bool TextEditImpl::hasSelection() const
{
    // Nodes that aren't ideas count here too, unlike in canAddSubIdea().
    return m_documentNode && m_documentNode->selectionCount() > 0;
}

// --- Edit view ---

void TextEditImpl::setShowParagraphStructure(bool show)
{
    Document::DocumentObj* document = documentObj();
    Document::DocumentSettings* settings = document ? document->documentSettings() : nullptr;
    // Without a style nothing happens and the blocks stay open. Otherwise they are closed before
    // the setting changes, so none made under the old setting is still open when it does.
    if (Document::TextViewStyle* style = settings ? settings->textViewStyle() : nullptr) {
        closeEditors();
        style->setShowParagraphStructure(show);
    }
}

bool TextEditImpl::showParagraphStructure() const
{
    Document::DocumentObj* document = documentObj();
    Document::DocumentSettings* settings = document ? document->documentSettings() : nullptr;
    Document::TextViewStyle* style = settings ? settings->textViewStyle() : nullptr;
    // Reads as false when there is no document, settings or style.
    return style && style->showParagraphStructure();
}

// --- Undo view ---

OrbelUtil::OperationStack* TextEditImpl::operationStack() const
{
    // Null without a document, so callers must check before using the stack.
    Document::DocumentObj* document = documentObj();
    return document ? document->undoStack() : nullptr;
}

void TextEditImpl::repairDocument(bool force)
{
    if (Document::DocumentObj* document = documentObj())
        document->repairNodeTree(force);
}

void TextEditImpl::clearUndoHistory()
{
    if (Document::DocumentObj* document = documentObj())
        document->clearUndoStack();
}

// --- Ribbon and docks ---

QStringList TextEditImpl::ribbonPages()
{
    return {QStringLiteral("Nothing")};
}

QList<Global::Enums::ToolBarKey> TextEditImpl::toolBarKeys() const
{
    QList<Global::Enums::ToolBarKey> keys;
    // The list keeps this order, which isn't numeric: 14 comes before 10, and 4 before 3. The
    // numbers are cast unchecked, so they must stay in step with the values of ToolBarKey.
    for (int key : {0, 1, 2, 12, 14, 10, 4, 3, 5, 6, 7, 35})
        keys.append(static_cast<Global::Enums::ToolBarKey>(key));
    return keys;
}

} // namespace Orbel::TView
