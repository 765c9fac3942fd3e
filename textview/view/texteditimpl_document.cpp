// The block list of the text view: binding a document, making and dropping
// blocks, the reading order and the document's signals that change it.
#include "textview/view/texteditimpl.h"

#include "core/ops/operationhandle.h"
#include "core/uiutil/mousecursorhandle.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/ideanodeneighbouriterator.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/rootnode.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "textview/blocks/ideabodyeditor.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/blocks/ideaheadingidview.h"
#include "textview/blocks/ideatitleeditor.h"
#include "textview/view/blockcolumn.h"
#include "textview/textviewlog.h"
#include "widgets/anim/smoothscrollareaanimation.h"

#include <QApplication>
#include <QHash>
#include <QScrollBar>
#include <QSet>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace Orbel::TView {

using Document::IdeaNode;
using Document::Node;

namespace {

constexpr int ideaMask = Node::IdeaNodeType;

// QList's own comparison hands memcmp the null data of an empty list.
bool sameEditors(const QList<IdeaEditor*>& a, const QList<IdeaEditor*>& b)
{
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

// Whether no idea is joined to this one on the layer, other than by
// reference links: what a connected count of one says, read from the
// idea's own links instead of walking its whole tree (which on a large map
// cost more than the rest of the reading order).
bool isLoneIdea(const IdeaNode* idea, int layer)
{
    // The links read in place: a copy of them for each of thousands of
    // ideas, three times per layer switch, cost more than the test.
    for (const QPointer<Document::DrawableNode>& entry : idea->neighbourEntries(layer)) {
        const Document::DrawableNode* node = entry.data();
        const Document::LinkNode* link
            = Document::DrawableNode::isLivingNeighbour(node) ? Document::constLinkNodeCast(node) : nullptr;
        if (!link || link->isReference())
            continue;
        for (const IdeaNode* end : {link->toIdea(), link->fromIdea()}) {
            if (end && end != idea)
                return false;
        }
    }
    return true;
}

} // namespace

bool TextEditImpl::qualifies(const IdeaNode* idea) const
{
    return idea && !idea->isHiddenReferenceIdea();
}

void TextEditImpl::onDocPtrChanged(DocLib::Doc* oldDoc, DocLib::Doc* newDoc)
{
    if (Document::DocumentObj* previous = Document::DocumentObj::toDocumentObj(oldDoc)) {
        disconnect(previous, nullptr, this, nullptr);
        if (Node* node = previous->documentNode())
            disconnect(node, nullptr, this, nullptr);
        if (Node* root = previous->rootNode())
            disconnect(root, nullptr, this, nullptr);
        if (Document::DocumentSettings* settings = previous->documentSettings())
            if (Document::TextViewStyle* style = settings->textViewStyle())
                disconnect(style, nullptr, this, nullptr);
    }
    deleteAllEditors();
    m_blocksDeferred = false;
    m_pendingBodyEdit = QUuid();
    Document::DocumentObj* current = Document::DocumentObj::toDocumentObj(newDoc);
    m_documentNode = nullptr;
    if (current) {
        m_documentNode = current->documentNode();
        if (!m_documentNode) {
            qCWarning(textViewLog, "Fatal error: document non zero, but document node zero");
            return;
        }
        connectDocument(current);
    }
    m_rebuildPending = false;
    if (m_documentNode && !isSeen()) {
        m_blocksDeferred = true;
        return;
    }
    makeBlocks();
}

bool TextEditImpl::isSeen() const
{
    return isVisible() && width() > 0 && height() > 0;
}

void TextEditImpl::ensureBlocks()
{
    if (!m_blocksDeferred)
        return;
    m_blocksDeferred = false;
    makeBlocks();
    // A selection made while nobody saw the view is shown once it is seen.
    scheduleSelectionScroll();
    // On the next turn: the window that opens the pane focuses the view
    // after the pane has its size.
    if (!m_pendingBodyEdit.isNull())
        QTimer::singleShot(0, this, [this] {
            if (const QUuid pending = std::exchange(m_pendingBodyEdit, QUuid()); !pending.isNull())
                editBodyOf(findEditor(pending), m_pendingBodyEditLayer, false);
        });
}

void TextEditImpl::scheduleSelectionScroll()
{
    m_selectionScrollPending = true;
    // One scroll per turn: renumbering a large tree reports a change for
    // every idea it renumbers, and each scroll places the whole column.
    if (m_selectionScrollQueued)
        return;
    m_selectionScrollQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_selectionScrollQueued = false;
        // Not seen yet: the next show or resize asks again.
        if (!m_selectionScrollPending || !isSeen())
            return;
        m_selectionScrollPending = false;
        scrollToFirstSelectedIdea();
    });
}

void TextEditImpl::makeBlocks()
{
    if (m_documentNode) {
        m_progressChannel = QStringLiteral("main");
        m_progressId = QUuid::createUuid().toString();
        const QString pattern = QStringLiteral("%1,%2,%3");
        emitLogMessage(0x22000, pattern.arg(m_progressChannel, m_progressId).arg(0));
        const QList<Node*> ideas = m_documentNode->childNodesOfType(ideaMask);
        QList<IdeaNode*> qualifying;
        for (Node* node : ideas) {
            IdeaNode* idea = Document::ideaNodeCast(node);
            if (qualifies(idea))
                qualifying.append(idea);
        }
        const QString count = QString::number(qualifying.size());
        int index = 0;
        for (IdeaNode* idea : std::as_const(qualifying)) {
            createEditor(idea->id());
            ++index;
            if (index % 256 == 0 || index == qualifying.size()) {
                emitLogMessage(0xA000, pattern.arg(m_progressChannel, m_progressId, count));
                emitLogMessage(0x12000, pattern.arg(m_progressChannel, m_progressId).arg(index));
            }
        }
        emitLogMessage(0x42000, pattern.arg(m_progressChannel, m_progressId).arg(0));
    }
    m_rebuildPending = false;
    rebuildEditorList();
    refresh(true);
}

bool TextEditImpl::hasQualifyingIdea() const
{
    if (!m_documentNode)
        return false;
    const QList<Node*> ideas = m_documentNode->childNodesOfType(ideaMask);
    return std::any_of(ideas.cbegin(), ideas.cend(),
                       [this](Node* node) { return qualifies(Document::ideaNodeCast(node)); });
}

void TextEditImpl::connectDocument(Document::DocumentObj* document)
{
    constexpr auto unique = Qt::UniqueConnection;
    connect(document, &Document::DocumentObj::documentChanged, this, &TextEditImpl::handleDocumentChanged, unique);
    connect(m_documentNode, &Node::selectionChanged, this, &TextEditImpl::handleDocumentSelectionChanged, unique);
    connect(m_documentNode, &Node::childReady, this, &TextEditImpl::handleNodeReady, unique);
    connect(m_documentNode, &Node::childDeleted, this, &TextEditImpl::handleNodeDeleted, unique);
    connect(m_documentNode, &Node::selectionChanged, this, &TextEditImpl::selectionChanged, unique);
    connect(document, &Document::DocumentObj::editBodyTextRequested, this,
            &TextEditImpl::handleEditBodyTextRequested, unique);
    if (Document::RootNode* root = document->rootNode())
        connect(root, qOverload<int, const QString&>(&Document::RootNode::variableChanged), this,
                &TextEditImpl::handleVariableChanged, unique);
    Document::DocumentSettings* settings = document->documentSettings();
    if (Document::TextViewStyle* style = settings ? settings->textViewStyle() : nullptr)
        connect(style, &Document::TextViewStyle::includeIdeaTitlesInTextChanged, this,
                &TextEditImpl::handleIncludeIdeaTitlesInTextChanged, unique);
}

void TextEditImpl::deleteAllEditors()
{
    const QList<QPointer<IdeaEditor>> editors = m_editors;
    for (const QPointer<IdeaEditor>& editor : editors) {
        if (editor) {
            disconnect(editor, nullptr, this, nullptr);
            delete editor.data();
        }
    }
    for (QPointer<IdeaEditor>& slot : m_editors)
        slot = nullptr;
    m_freeSlots = m_editors.size();
    m_slotOf.clear();
    m_editorsById.clear();
    m_orderedEditors.clear();
    m_laidOutEditors.clear();
    m_editorContainer->setBlocks({});
    m_loneTitles.clear();
}

IdeaEditor* TextEditImpl::createEditor(const QUuid& ideaId)
{
    auto* editor = new IdeaEditor(m_editorContainer, m_container.data(), documentObj(), m_documentNode.data(), ideaId,
                                  m_currentLayer);
    ++m_createdEditorCount;
    connect(editor, qOverload<const QString&>(&IdeaEditor::anchorClicked), this,
            qOverload<const QString&>(&TextEditImpl::handleAnchorClicked));
    connect(editor, qOverload<const QUuid&>(&IdeaEditor::anchorClicked), this,
            qOverload<const QUuid&>(&TextEditImpl::handleAnchorClicked));
    connect(editor, &IdeaEditor::anchorDoubleClicked, this, &TextEditImpl::handleAnchorDoubleClicked);
    connect(editor, &IdeaEditor::resetAllTextBackgroundColor, this, &TextEditImpl::handleResetAllTextBackgroundColor);
    connect(editor, &IdeaEditor::nextIdeaEditor, this, &TextEditImpl::handleNextIdeaEditor);
    connect(editor, &IdeaEditor::previousIdeaEditor, this, &TextEditImpl::handlePreviousIdeaEditor);
    connect(editor, qOverload<const QUuid&, const QRect&>(&IdeaEditor::ensureVisible), this,
            &TextEditImpl::handleEnsureVisible);
    connect(editor, qOverload<>(&IdeaEditor::selectionChanged), this, &TextEditImpl::selectionChanged);
    connect(editor, &IdeaEditor::placedHeightChanged, m_editorContainer, &BlockColumn::blockHeightChanged);
    connect(editor, &IdeaEditor::ideaIdChanged, this, [this, editor](const QUuid& oldId, const QUuid& newId) {
        if (m_editorsById.value(oldId) == editor)
            m_editorsById.remove(oldId);
        m_editorsById.insert(newId, editor);
    });
    connect(editor, &IdeaEditor::partsMade, this, [this, editor] {
        ++m_partsMadeCount;
        m_blocksWithParts.append(editor);
        handlePartsMade(editor);
        schedulePartsPass();
    });
    // Slots freed by dropped blocks are used again; without any, a search
    // for one per block made the view's build quadratic.
    const qsizetype freeSlot = m_freeSlots > 0 ? m_editors.indexOf(QPointer<IdeaEditor>()) : -1;
    if (freeSlot >= 0) {
        m_editors[freeSlot] = editor;
        --m_freeSlots;
    } else {
        m_editors.append(editor);
    }
    m_slotOf.insert(editor, freeSlot >= 0 ? freeSlot : m_editors.size() - 1);
    m_editorsById.insert(ideaId, editor);
    // Until the order places it, a block stays out of sight.
    editor->hide();
    return editor;
}

IdeaEditor* TextEditImpl::findEditor(const QUuid& ideaId) const
{
    const_cast<TextEditImpl*>(this)->ensureBlocks();
    IdeaEditor* editor = m_editorsById.value(ideaId);
    if (editor && editor->ideaId() == ideaId)
        return editor;
    // An idea that changed its id is found by its new one.
    for (const QPointer<IdeaEditor>& candidate : m_editors) {
        if (candidate && candidate->ideaId() == ideaId)
            return candidate.data();
    }
    return nullptr;
}

QList<IdeaEditor*> TextEditImpl::editors() const
{
    const_cast<TextEditImpl*>(this)->ensureBlocks();
    QList<IdeaEditor*> list;
    for (const QPointer<IdeaEditor>& editor : m_editors) {
        if (editor)
            list.append(editor.data());
    }
    return list;
}

QList<IdeaEditor*> TextEditImpl::orderedEditors()
{
    ensureBlocks();
    settleRebuild();
    return m_orderedEditors;
}

void TextEditImpl::dropEditor(IdeaEditor* editor)
{
    if (!editor)
        return;
    // Gone from every list at once: no walk reaches a freed block.
    m_orderedEditors.removeAll(editor);
    m_laidOutEditors.removeAll(editor);
    m_editorContainer->removeBlock(editor);
    if (m_editorsById.value(editor->ideaId()) == editor)
        m_editorsById.remove(editor->ideaId());
    if (const qsizetype slot = m_slotOf.value(editor, -1); slot >= 0 && m_editors.at(slot) == editor) {
        m_editors[slot] = nullptr;
        ++m_freeSlots;
    }
    m_slotOf.remove(editor);
    disconnect(editor, nullptr, this, nullptr);
    editor->hide();
    editor->deleteLater();
}

void TextEditImpl::purgeDeletedEditors()
{
    const QList<IdeaEditor*> all = editors();
    for (IdeaEditor* editor : all) {
        IdeaNode* idea = editor->idea();
        if (!idea || idea->state() == Node::Zombie)
            dropEditor(editor);
    }
}

IdeaEditor* TextEditImpl::firstEditor() const
{
    const_cast<TextEditImpl*>(this)->ensureBlocks();
    for (const QPointer<IdeaEditor>& editor : m_editors) {
        if (editor)
            return editor.data();
    }
    return nullptr;
}

IdeaEditor* TextEditImpl::lastEditor() const
{
    const_cast<TextEditImpl*>(this)->ensureBlocks();
    for (auto it = m_editors.crbegin(); it != m_editors.crend(); ++it) {
        if (*it)
            return it->data();
    }
    return nullptr;
}

IdeaEditor* TextEditImpl::firstSelectedEditor() const
{
    const_cast<TextEditImpl*>(this)->ensureBlocks();
    for (const QPointer<IdeaEditor>& editor : m_editors) {
        if (editor && editor->idea() && editor->idea()->isSelected())
            return editor.data();
    }
    return nullptr;
}

IdeaEditor* TextEditImpl::lastSelectedEditor() const
{
    const_cast<TextEditImpl*>(this)->ensureBlocks();
    for (auto it = m_editors.crbegin(); it != m_editors.crend(); ++it) {
        if (*it && (*it)->idea() && (*it)->idea()->isSelected())
            return it->data();
    }
    return nullptr;
}

IdeaEditor* TextEditImpl::nextOrderedEditor(IdeaEditor* editor)
{
    const QList<IdeaEditor*> ordered = orderedEditors();
    const int index = ordered.indexOf(editor);
    return index >= 0 && index + 1 < ordered.size() ? ordered.at(index + 1) : nullptr;
}

IdeaEditor* TextEditImpl::previousOrderedEditor(IdeaEditor* editor)
{
    const QList<IdeaEditor*> ordered = orderedEditors();
    const int index = ordered.indexOf(editor);
    return index > 0 ? ordered.at(index - 1) : nullptr;
}

// --- The reading order ---

QList<QUuid> TextEditImpl::readingOrder() const
{
    QList<QUuid> order;
    if (!m_documentNode)
        return order;
    const int layer = m_currentLayer;
    QSet<const IdeaNode*> listed;
    listed.reserve(m_editorsById.size());
    order.reserve(m_editorsById.size());
    QList<IdeaNode*> centrals;
    for (Document::NodeVectorIterator it = IdeaNode::centralIdeaIterator(layer, m_documentNode); !it.atEnd();
         it.next(0)) {
        if (IdeaNode* central = Document::ideaNodeCast(it.currentNode()))
            centrals.append(central);
    }
    // Trees first, depth-first in pre-order. A link cycle or an idea reached
    // twice ends the walk there; a hidden reference idea hides its subtree.
    QList<IdeaNode*> stack;
    QList<IdeaNode*> children;
    QList<IdeaNode*> loneCentrals;
    for (IdeaNode* central : std::as_const(centrals)) {
        if (isLoneIdea(central, layer)) {
            loneCentrals.append(central);
            continue;
        }
        stack.append(central);
        while (!stack.isEmpty()) {
            IdeaNode* idea = stack.takeLast();
            if (!idea || listed.contains(idea) || idea->isHiddenReferenceIdea())
                continue;
            listed.insert(idea);
            order.append(idea->id());
            children.clear();
            for (Document::IdeaNodeNeighbourIterator child = idea->childIdeaIterator(layer); !child.atEnd();
                 child.next())
                children.append(child.neighbourIdea());
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                stack.append(*it);
        }
    }
    // Then the lone central ideas by title; equal titles keep their order.
    QList<QPair<QString, QUuid>> lone;
    for (IdeaNode* central : std::as_const(loneCentrals)) {
        if (!central->isHiddenReferenceIdea() && !listed.contains(central))
            lone.append({central->title(), central->id()});
    }
    std::stable_sort(lone.begin(), lone.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& entry : std::as_const(lone))
        order.append(entry.second);
    return order;
}

bool TextEditImpl::loneTitlesChanged() const
{
    for (auto it = m_loneTitles.cbegin(); it != m_loneTitles.cend(); ++it) {
        IdeaEditor* editor = m_editorsById.value(it.key());
        IdeaNode* idea = editor ? editor->idea() : nullptr;
        if (!idea || idea->title() != it.value())
            return true;
    }
    return false;
}

void TextEditImpl::scheduleRebuild()
{
    if (m_rebuildPending || m_blocksDeferred)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, &TextEditImpl::settleRebuild);
}

void TextEditImpl::settleRebuild()
{
    if (!m_rebuildPending)
        return;
    m_rebuildPending = false;
    rebuildEditorList();
}

bool TextEditImpl::rebuildEditorList()
{
    if (m_blocksDeferred)
        return true;
    Document::DocumentObj* document = documentObj();
    if (document && !document->neighbourSequenceUpdatesEnabled())
        return true;
    m_rebuildPending = false;
    ++m_rebuildCount;
    const QList<QUuid> order = readingOrder();
    QList<IdeaEditor*> ordered;
    ordered.reserve(order.size());
    for (const QUuid& id : order) {
        IdeaEditor* editor = findEditor(id);
        if (!editor) {
            // An idea the order lists without a block (it became ready while
            // signals were held back) gets one now.
            IdeaNode* idea = m_documentNode ? Document::ideaNodeCast(m_documentNode->childById(id)) : nullptr;
            if (!qualifies(idea))
                return false;
            editor = createEditor(id);
        }
        ordered.append(editor);
    }
    m_loneTitles.clear();
    for (IdeaEditor* editor : std::as_const(ordered)) {
        IdeaNode* idea = editor->idea();
        if (idea && idea->isCentral(m_currentLayer) && isLoneIdea(idea, m_currentLayer))
            m_loneTitles.insert(idea->id(), idea->title());
    }
    if (!sameEditors(ordered, m_orderedEditors))
        m_orderedEditors = ordered;
    layoutEditors();
    return true;
}

void TextEditImpl::layoutEditors()
{
    if (sameEditors(m_orderedEditors, m_laidOutEditors))
        return;
    // Only the stretch between the common head and tail of the old and the
    // new order changed: blocks that left it are hidden, those in it shown
    // as their ideas say and given their numbers. The column moves only the
    // blocks from the first difference on.
    const QList<IdeaEditor*>& now = m_orderedEditors;
    const QList<IdeaEditor*>& before = m_laidOutEditors;
    const qsizetype common = std::min(now.size(), before.size());
    qsizetype head = 0;
    while (head < common && now.at(head) == before.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < common - head && now.at(now.size() - 1 - tail) == before.at(before.size() - 1 - tail))
        ++tail;
    const QSet<IdeaEditor*> changed(now.cbegin() + head, now.cend() - tail);
    for (auto it = before.cbegin() + head; it != before.cend() - tail; ++it) {
        if (!changed.contains(*it))
            (*it)->hide();
    }
    for (auto it = now.cbegin() + head; it != now.cend() - tail; ++it) {
        (*it)->setVisible((*it)->shouldBeVisible());
        if (!m_refreshAllFollows)
            (*it)->refresh(IdeaEditorWidget::HeadingIdHint);
    }
    QList<QWidget*> blocks;
    blocks.reserve(now.size());
    for (IdeaEditor* editor : now)
        blocks.append(editor);
    m_editorContainer->setBlocks(blocks);
    m_laidOutEditors = m_orderedEditors;
    m_editorContainer->place();
    updateGeometry();
    schedulePartsPass();
}

// --- Parts on demand ---

qsizetype TextEditImpl::blocksPlaced() const
{
    return m_editorContainer->blocksPlaced();
}

void TextEditImpl::schedulePartsPass()
{
    if (m_partsPassPending)
        return;
    m_partsPassPending = true;
    QTimer::singleShot(0, this, [this] {
        m_partsPassPending = false;
        makePartsNearViewport();
    });
}

void TextEditImpl::makePartsNearViewport()
{
    if (!isVisible() || !m_scrollArea)
        return;
    settleRebuild();
    m_editorContainer->place();
    const int viewportHeight = m_scrollArea->viewport()->height();
    const int top = m_scrollArea->verticalScrollBar()->value() - viewportHeight;
    const int bottom = top + 3 * viewportHeight;
    // While a move is under way only the blocks in sight get their parts: a
    // long move passes thousands of blocks, each frame's seen for a moment,
    // and the blocks around the visible part follow when it stops.
    const bool moving = m_scrollAnimation->isMoving();
    const int makeTop = moving ? top + viewportHeight : top;
    const int makeBottom = moving ? makeTop + viewportHeight : bottom;
    // The last step of a move may leave the scroll bar where it was.
    if (moving)
        QTimer::singleShot(50, this, &TextEditImpl::schedulePartsPass);
    // The column's blocks are the laid-out ones, in the same order.
    const qsizetype count = std::min(m_editorContainer->blockCount(), m_laidOutEditors.size());
    for (qsizetype index = m_editorContainer->blockIndexAt(makeTop);
         index < count && m_editorContainer->blockTop(index) <= makeBottom; ++index) {
        IdeaEditor* editor = m_laidOutEditors.at(index);
        if (!editor->hasParts() && !editor->isHidden())
            editor->ensureParts();
    }
    // Only scrolling lets parts go: a block made on demand elsewhere (a find
    // hit, travel) stays made until the view moves.
    if (std::exchange(m_scrolledSincePass, false))
        releaseFarParts(top - 2 * viewportHeight, bottom + 2 * viewportHeight);
    if (m_scrollTarget) {
        m_editorContainer->place();
        followScrollTarget();
    }
}

void TextEditImpl::releaseFarParts(int keepTop, int keepBottom)
{
    // Scrolling through a long text made the parts of every block it passed;
    // those well away from the visible part go again (their heights stay,
    // so nothing moves). Kept: blocks of selected ideas, blocks with find
    // marks, and all of them while presenting.
    if (m_presenting)
        return;
    auto marked = [](const QTextEdit* edit) { return edit && !edit->extraSelections().isEmpty(); };
    for (auto it = m_blocksWithParts.begin(); it != m_blocksWithParts.end();) {
        IdeaEditor* editor = it->data();
        if (!editor || !editor->hasParts()) {
            it = m_blocksWithParts.erase(it);
            continue;
        }
        const QRect place = m_editorContainer->placeOf(editor);
        const bool far = place.isNull() || place.bottom() < keepTop || place.top() > keepBottom;
        const IdeaNode* idea = editor->idea();
        if (far && idea && !idea->isSelected() && !marked(editor->titleTextEdit())
            && !marked(editor->bodyTextEdit()) && editor->releaseParts(place.isNull() ? -1 : place.height())) {
            it = m_blocksWithParts.erase(it);
            continue;
        }
        ++it;
    }
}

// --- Following the document ---

void TextEditImpl::handleDocumentChanged(int flags)
{
    if (flags & (Node::ChangeStructure | Node::ChangeLinks)) {
        scheduleRebuild();
    } else if ((flags & Node::ChangeTitle) && loneTitlesChanged()) {
        // A retitle inside a tree moves nothing.
        scheduleRebuild();
    }
    if (flags & Node::ChangeStructure) {
        scheduleSelectionScroll();
        scheduleNumbersRefresh();
    }
}

void TextEditImpl::scheduleNumbersRefresh()
{
    if (m_numbersRefreshPending || m_blocksDeferred)
        return;
    m_numbersRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_numbersRefreshPending = false;
        for (const QPointer<IdeaEditor>& editor : std::as_const(m_blocksWithParts)) {
            if (IdeaHeadingIdView* number = editor ? editor->headingIdView() : nullptr)
                number->refresh(IdeaEditorWidget::HeadingIdHint);
        }
    });
}

void TextEditImpl::handleNodeReady(const QUuid& id)
{
    Document::DocumentObj* document = documentObj();
    Node* holder = document ? document->documentNode() : nullptr;
    Node* node = holder ? holder->findDescendantById(id) : nullptr;
    if (m_blocksDeferred || !node || (node->type() & ideaMask) != ideaMask)
        return;
    IdeaNode* idea = Document::ideaNodeCast(node);
    // One block per idea and view, whatever other views of the document do.
    if (!qualifies(idea) || findEditor(id))
        return;
    createEditor(id);
    scheduleRebuild();
}

void TextEditImpl::handleNodeDeleted(const QUuid& id)
{
    if (m_blocksDeferred)
        return;
    // Most deleted children are links: one look-up each, no walk over every
    // block per child.
    if (IdeaEditor* editor = m_editorsById.value(id); editor && editor->ideaId() == id)
        dropEditor(editor);
    scheduleRebuild();
}

void TextEditImpl::handleEditBodyTextRequested(const QUuid& id, int layer)
{
    if (m_blocksDeferred) {
        // The opener shows the view and asks at once; the view makes its
        // blocks only once it is seen. A view in a hidden window keeps
        // nothing.
        if (isVisible()) {
            m_pendingBodyEdit = id;
            m_pendingBodyEditLayer = layer;
        }
        return;
    }
    // A body made before heard its idea itself.
    IdeaEditor* editor = findEditor(id);
    editBodyOf(editor, layer, editor && editor->hasParts());
}

void TextEditImpl::editBodyOf(IdeaEditor* editor, int layer, bool bodyHeard)
{
    // A block made this turn is placed (and shown) by the order first.
    settleRebuild();
    if (!editor || editor->isHidden() || !editor->ensureParts())
        return;
    IdeaBodyEditor* body = editor->bodyEditor();
    if (!body)
        return;
    if (!bodyHeard)
        body->handleIdeaNodeEditBodyTextAction(editor->ideaId(), layer);
    ensureVisible(editor->ideaId());
}

void TextEditImpl::handleVariableChanged(int group, const QString&)
{
    if (group == 13)
        refresh(false);
}

void TextEditImpl::handleDocumentSelectionChanged()
{
    if (!m_documentNode || m_blocksDeferred)
        return;
    if (!isActive()) {
        purgeDeletedEditors();
        // On the next turn: a selection made inside an edit of the map
        // (a new idea selected) is scrolled to once the order holds it.
        scheduleSelectionScroll();
        return;
    }
    // Once per turn: a split or a paste selects each idea it makes in turn,
    // and each focus would make that block's parts and settle the order.
    if (m_selectionFocusQueued)
        return;
    m_selectionFocusQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_selectionFocusQueued = false;
        focusSelectedTitle();
    });
}

void TextEditImpl::focusSelectedTitle()
{
    if (!m_documentNode || m_blocksDeferred || !isActive())
        return;
    QList<IdeaEditor*> selected;
    for (const QPointer<Node>& entry : m_documentNode->selectionEntries()) {
        if (IdeaEditor* editor = entry ? findEditor(entry->id()) : nullptr)
            selected.append(editor);
    }
    for (IdeaEditor* editor : std::as_const(selected)) {
        if (editor->hasFocusInside())
            return;
    }
    for (IdeaEditor* editor : std::as_const(selected)) {
        if (!editor->ensureParts() || !editor->titleEditor())
            continue;
        QTextEdit* title = editor->titleTextEdit();
        if (!title)
            continue;
        settleRebuild();
        title->setFocus(Qt::OtherFocusReason);
        if (title->toPlainText() == tr("[Idea Title]"))
            title->selectAll();
        return;
    }
}

void TextEditImpl::scrollToFirstSelectedIdea()
{
    if (!m_documentNode || m_blocksDeferred)
        return;
    ++m_selectionScrollCount;
    for (const QPointer<Node>& entry : m_documentNode->selectionEntries()) {
        if (entry && Document::ideaNodeCast(entry.data())) {
            ensureVisible(entry->id());
            return;
        }
    }
}

void TextEditImpl::handleIncludeIdeaTitlesInTextChanged(bool include)
{
    // One switch of the style, one undo step for every idea the view lists.
    if (!m_documentNode)
        return;
    const OrbelUtil::OperationHandle operation
        = m_documentNode->startOperation(include ? tr("Include Idea Titles") : tr("Exclude Idea Titles"));
    for (IdeaEditor* editor : orderedEditors()) {
        IdeaNode* idea = editor->idea();
        if (idea && idea->showTitleInTextView(m_currentLayer) != include)
            idea->setShowTitleInTextView(m_currentLayer, include);
    }
}

void TextEditImpl::setCurrentLayer(int layer)
{
    if (layer == m_currentLayer)
        return;
    UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    m_currentLayer = layer;
    // Renumbered before the blocks take the layer: the numbers' changes
    // reach blocks still on the old one, and every block is refreshed on
    // the new layer below, each part once with its final number and font.
    if (m_documentNode) {
        for (Document::NodeVectorIterator it = IdeaNode::centralIdeaIterator(layer, m_documentNode); !it.atEnd();
             it.next(0)) {
            IdeaNode* central = Document::ideaNodeCast(it.currentNode());
            if (central && !isLoneIdea(central, layer))
                central->updateNeighbourSequence(layer, false, false);
        }
    }
    for (const QPointer<IdeaEditor>& editor : std::as_const(m_editors)) {
        if (editor)
            editor->setLayer(layer);
    }
    // Every block is refreshed below: the new order need not refresh those
    // it moves as well.
    m_refreshAllFollows = true;
    rebuildEditorList();
    m_refreshAllFollows = false;
    refresh(true);
}

} // namespace Orbel::TView
