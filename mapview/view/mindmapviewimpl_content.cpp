// What single ideas hold and are: tasks done, the required word count,
// exploding the map, splitting a text idea into its paragraphs, converting
// an idea's kind, and the selected items' own actions.
#include "mapview/view/mindmapviewimpl.h"

#include "core/global/ideanodetypes.h"
#include "core/uiutil/mousecursorhandle.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/commandwalk.h"
#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "widgets/windows/mainwindow.h"

#include <QAction>
#include <QInputDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace Orbel::MMView {

namespace {

// Both the dialog's range and the slot that takes its value use this limit, which keeps them in
// agreement.
constexpr int maxRequiredWordCount = 99999999;

} // namespace

// Gives null for no selection, for several items, and for a single selected link, so callers need
// only one test.
Document::IdeaNode* MindmapViewImpl::singleSelectedIdea() const
{
    if (!m_documentNode || m_documentNode->selectionCount() != 1)
        return nullptr;
    Document::IdeaNode* idea = nullptr;
    forEachSelected(m_documentNode.data(), [&idea](Document::Node* node) {
        idea = Document::ideaNodeCast(node);
        return false;
    });
    return idea;
}

void MindmapViewImpl::setTaskDone(bool done)
{
    // The document is used right after commandAllowed without a test of its own, so this relies on
    // that call refusing when there is no document.
    if (!commandAllowed() || m_documentNode->selectionCount() == 0)
        return;
    // An open title edit is closed before the frame is opened, which keeps it out of this
    // command's step. The selection is then tested again, since closing the editor runs other
    // code.
    selectedItemsTitleEditCloseAction();
    if (!m_documentNode || m_documentNode->selectionCount() == 0)
        return;
    CommandFrame frame(this, done ? tr("set task done") : tr("unset task done"), CommandFrame::CanvasUpdate);
    for (Document::IdeaNode* idea : selectedIdeasOf(m_documentNode.data()))
        idea->setTaskDone(done);
}

void MindmapViewImpl::taskDoneItems()
{
    setTaskDone(true);
}

void MindmapViewImpl::taskUndoneItems()
{
    setTaskDone(false);
}

// The dialog is opened without blocking: this method returns at once, and the number arrives later
// through the connected slot. For that reason the idea is not handed to the dialog, and the slot
// looks up the selection afresh.
void MindmapViewImpl::enterRequiredWordCount()
{
    const Document::IdeaNode* idea = singleSelectedIdea();
    if (!idea || isReadOnly())
        return;
    QWidget* window = m_canvas ? m_canvas->mainWindow() : nullptr;
    auto* dialog = new QInputDialog(window);
    // Nothing here keeps a pointer to the dialog, so it has to delete itself on closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setInputMode(QInputDialog::IntInput);
    dialog->setWindowTitle(tr("Required Number of Words"));
    dialog->setLabelText(tr("Required Number of Words:"));
    dialog->setIntRange(0, maxRequiredWordCount);
    dialog->setIntValue(idea->requiredWordCount(currentLayer()));
    connect(dialog, &QInputDialog::intValueSelected, this, &MindmapViewImpl::setSelectedIdeaRequiredWordCount);
    dialog->open();
}

void MindmapViewImpl::setSelectedIdeaRequiredWordCount(int count)
{
    // The range is tested again so that a call not coming from the dialog is held to the same
    // limits; 0 is accepted.
    if (count < 0 || count > maxRequiredWordCount || !commandAllowed())
        return;
    // The idea selected when the value arrives takes it.
    Document::IdeaNode* idea = singleSelectedIdea();
    // If the selection has meanwhile become empty, a link or several items, the number is dropped.
    if (!idea)
        return;
    CommandFrame frame(this, tr("Set Required Word Count"), CommandFrame::NoBracket);
    idea->setRequiredWordCount(currentLayer(), count);
    setShowWordCount(true);
}

// Removes the links by selecting them and running the ordinary delete command, then scatters the
// visible ideas at random along the edges of a rectangle around the map.
void MindmapViewImpl::explode()
{
    if (!commandAllowed() || !m_canvasNode)
        return;
    emit logMessage(6148, tr("Boom"));
    CommandFrame frame(this, tr("explode"), CommandFrame::CanvasUpdate);
    const int layer = currentLayer();
    // Only the links go: the ideas the user had selected stay.
    setAllItemsSelected(false);
    // With the ideas unselected and only links selected, the idea passes of commitDelete find
    // nothing to do. Locked links survive, as in any delete.
    for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(anyNode)) {
        if (Document::LinkNode* link = Document::linkNodeCast(it.currentNode()))
            link->setSelected(true, false);
    }
    editDelete();
    // The area is measured once, before any idea moves, so the moves cannot enlarge it. It grows
    // by 200 on each side: 1000 by 600 becomes 1400 by 1000.
    const QRectF area = m_canvasNode ? m_canvasNode->canvasRect(layer).adjusted(-200, -200, 200, 200) : QRectF();
    for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(anyNode)) {
        Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
        if (!idea || !idea->isVisible(layer) || !idea->showInTextView(layer))
            continue;
        // A quarter of the ideas per edge, whatever its length.
        const double f = m_explodeRandom.bounded(32768) / 32767.0 * 4.0;
        // f runs from 0 to 4 with both ends possible. Its whole part picks the edge and the rest
        // the position along it: 2.25 lands on the bottom edge, a quarter of the width from the
        // left. Exactly 4 falls into the last branch and gives the bottom left corner.
        UIUtil::Vec2D at;
        if (f < 1)
            at = UIUtil::Vec2D(area.left() + area.width() * f, area.top());
        else if (f < 2)
            at = UIUtil::Vec2D(area.right(), area.top() + area.height() * (f - 1));
        else if (f < 3)
            at = UIUtil::Vec2D(area.left() + area.width() * (f - 2), area.bottom());
        else
            at = UIUtil::Vec2D(area.left(), area.top() + area.height() * (f - 3));
        idea->moveTo(layer, at, false, false, false);
    }
}

// Turns each paragraph of a selected text idea into a linked idea of its own and then empties the
// original text.
void MindmapViewImpl::splitIdeas()
{
    if (!commandAllowed() || !m_canvas)
        return;
    const int layerCount = m_documentNode->layerCount();
    for (Document::IdeaNode* idea : selectedIdeasOf(m_documentNode.data())) {
        if (!m_canvas || idea->ideaType() != Document::IdeaNodeTypes::Text)
            continue;
        // Only ideas without children on every layer are split.
        bool hasChildren = false;
        // The count includes the idea itself, so 2 or more means that it has a child on that
        // layer.
        for (int layer = 0; layer < layerCount && !hasChildren; ++layer)
            hasChildren = idea->subtreeIdeaCount(layer) >= 2;
        if (hasChildren)
            continue;
        // The paragraphs are read from a separate document, so changing the idea's text later does
        // not disturb the walk.
        QTextDocument body;
        body.setHtml(idea->text());
        int paragraphs = 0;
        for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
            // An empty last paragraph does not count.
            if (block.next().isValid() || !block.text().isEmpty())
                ++paragraphs;
        }
        // An empty paragraph in the middle counts here although no idea is made from it: "a",
        // empty, "b" counts 3 and gives two ideas, while "a" followed by an empty last one counts
        // 1 and is not split.
        if (paragraphs < 2)
            continue;
        // The frame is opened per idea and only after all tests, so an idea that is not split
        // opens none.
        CommandFrame frame(this, tr("split idea"), CommandFrame::NoBracket, true);
        const int layer = currentLayer();
        for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
            QTextCursor cursor(block);
            // The selection ends before the paragraph break, so the new idea gets the paragraph's
            // formatted text without a trailing empty one.
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            if (cursor.selectedText().simplified().isEmpty())
                continue;
            Document::IdeaNode* part = m_canvas->addLinkedTextIdea(idea);
            if (!part)
                continue;
            part->setHasSeparateTitle(false);
            part->setText(cursor.selection().toHtml());
            part->setShowTitleInTextView(layer, false);
        }
        // The text is set to the HTML of an empty document rather than to an empty string.
        idea->setText(QTextDocument().toHtml());
    }
}

void MindmapViewImpl::selectedItemsConvertNode(int kind)
{
    // The one selected item may still be a link; the loop over ideas then has nothing to convert.
    if (!commandAllowed() || m_documentNode->selectionCount() != 1)
        return;
    const UIUtil::MouseCursorHandle wait(Qt::WaitCursor);
    const QString toName = Document::IdeaNodeTypes::ideaTypeTitle(kind);
    beginCanvasUpdate();
    for (Document::IdeaNode* idea : selectedIdeasOf(m_documentNode.data())) {
        if (!Document::IdeaNodeTypes::canConvertIdeaType(idea->ideaType(), kind))
            continue;
        // The old type's title must be read before setIdeaType changes it. A conversion that is
        // not allowed has already been skipped and opens no frame.
        CommandFrame frame(this,
                           tr("convert idea from %1 to %2")
                               .arg(Document::IdeaNodeTypes::ideaTypeTitle(idea->ideaType()), toName),
                           CommandFrame::NoBracket);
        idea->setIdeaType(kind);
    }
    endCanvasUpdate();
}

void MindmapViewImpl::onConvertSelectedItemsTriggered(bool)
{
    const auto* action = qobject_cast<const QAction*>(sender());
    // Only data stored as an int is accepted; a string such as "3" is refused, not converted. A
    // call that does not come from an action has no sender to read and ends here too.
    if (!action || action->data().typeId() != QMetaType::Int)
        return;
    selectedItemsConvertNode(action->data().toInt());
}

void MindmapViewImpl::selectedItemsAction()
{
    if (m_canvas)
        m_canvas->selectedItemsAction();
}

void MindmapViewImpl::selectedItemsEditAction()
{
    if (m_canvas)
        m_canvas->selectedItemsEditAction();
}

void MindmapViewImpl::selectedItemsEditCloseAction()
{
    if (m_canvas)
        m_canvas->selectedItemsEditCloseAction();
}

void MindmapViewImpl::selectedItemsTitleEditAction()
{
    if (!m_canvas || isReadOnly())
        return;
    // An editor that is still open is closed first, so its title is settled before editing starts
    // again.
    m_canvas->selectedItemsTitleEditCloseAction();
    m_canvas->selectedItemsTitleEditAction();
}

void MindmapViewImpl::selectedItemsTitleEditCloseAction()
{
    // Closing is not tied to read-only as opening is, so an editor that is already open can still
    // be closed.
    if (m_canvas)
        m_canvas->selectedItemsTitleEditCloseAction();
}

} // namespace Orbel::MMView
