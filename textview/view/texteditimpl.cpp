/*
 * Shows a document's ideas as blocks in one scrolling column and moves the view, the focus and the
 * selection between them. Scroll bar changes schedule a parts pass, which gives blocks near the
 * visible part their contents. Those contents can change block heights, so a scroll to a block is
 * remembered as a target and its aim corrected by followScrollTarget() until the blocks rest. The
 * user's own scrolling drops that target. Making the blocks can be deferred until the view is
 * seen, and show and resize events pick that work up.
 */
#include "textview/view/texteditimpl.h"

#include "app/appenv.h"
#include "app/base/container.h"
#include "app/opman/operationmanager.h"
#include "editing/textedit/textedit.h"
#include "media/icons/icondatabase.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/blockcolumn.h"
#include "textview/view/textviewimpl.h"
#include "widgets/anim/smoothscrollareaanimation.h"
#include "widgets/links/documentlinks.h"

#include <QGestureEvent>
#include <QPanGesture>
#include <QScrollBar>
#include <QSwipeGesture>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

namespace Orbel::TView {

// The manager bases all get the same container. A null or empty name becomes "tview", and an
// object that is not a DocLib::Doc reaches DocContainer as null.
TextEditImpl::TextEditImpl(QWidget* parent, const char* name, Qt::WindowFlags flags,
                           OrbelBase::Container* container, QObject* document)
    : DocWindowMan::DocViewFrame(parent, name && *name ? name : "tview", flags, container, true)
    , TextView(container)
    , EditMan::EditView(container)
    , DocLib::DocContainer(qobject_cast<DocLib::Doc*>(document), viewUseKind)
    , DockWidgetMan::DockView(container)
    , OpMan::UndoView(container)
    , RibbonMan::RibbonView(container)
    , ViewMan::ManagedFocusView(container)
    , FindMan::FindView(container)
    , IdeaStatusMan::IdeaStatusView(container)
    , m_container(container)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("tview"));
    registerWithManagers();
    if (IconDB::IconDatabase::hasInstance())
        m_viewIcon = IconDB::IconDatabase::Instance()->pixmap(QStringLiteral("textview"));

    m_scrollArea = new TextEditScrollArea(this);
    connect(m_scrollArea, &TextEditScrollArea::delta, this, &TextEditImpl::handleWheelDelta);
    m_scrollAnimation = new UIUtil::SmoothScrollAreaAnimation(m_scrollArea, this);
    // Connected before the animation's slot: Qt runs slots in the order of connection, so the old
    // target is gone before the new scroll starts.
    connect(m_scrollArea, &TextEditScrollArea::scrollTo, this, &TextEditImpl::dropScrollTarget);
    connect(m_scrollArea, &TextEditScrollArea::scrollTo, m_scrollAnimation, &UIUtil::SmoothScrollAreaAnimation::scrollTo);
    // Lets the scroll area size the column to the viewport, but never below the minimum size the
    // column sets from its content height.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);
    m_editorContainer = new BlockColumn(m_scrollArea);
    // Every block of the column is one of the view's.
    m_editorContainer->setHeightOf([](const QWidget* block, int width) {
        // The cast is unchecked, so only IdeaEditor widgets may be put in the column. A negative
        // height makes the column measure the block by its size limits instead.
        return static_cast<const IdeaEditor*>(block)->placedHeight(width);
    });
    // This makes the viewport the column's parent, and the column reads its parent's height to
    // tell which blocks are near the visible part.
    m_scrollArea->setWidget(m_editorContainer);
    // Blocks near the visible part get their parts as the view scrolls.
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        m_scrolledSincePass = true;
        schedulePartsPass();
    });
    // The range follows the column's height and the viewport's, so other blocks may be near
    // although the scroll value stayed the same.
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TextEditImpl::schedulePartsPass);
    // The user's own scrolling ends a scroll to a block.
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::actionTriggered, this, &TextEditImpl::dropScrollTarget);

    grabGesture(Qt::PinchGesture);
    grabGesture(Qt::PanGesture);
    grabGesture(Qt::SwipeGesture);
    // The document came in through the constructor, so the change from none to this one is
    // reported by hand, after the scroll area, column and animation exist.
    onDocPtrChanged(nullptr, doc());
}

TextEditImpl::~TextEditImpl()
{
    // The blocks go with the children; none may reach the view on its way.
    for (const QPointer<IdeaEditor>& editor : std::as_const(m_editors)) {
        // Child widgets are deleted in the QWidget destructor, when this class's members are
        // already gone; a block's signal would then run a slot on a half-destroyed view.
        if (editor)
            disconnect(editor, nullptr, this, nullptr);
    }
}

// Several bases have a registerFocusWidget(), so each call names its base; an unqualified call
// would be ambiguous.
void TextEditImpl::registerWithManagers()
{
    DockWidgetMan::DockView::registerFocusWidget(this, this, true);
    TextView::registerFocusWidget(this, this, true);
    OpMan::UndoView::registerFocusWidget(this, this, true);
    EditMan::EditView::registerFocusWidget(this, this, true);
    RibbonMan::RibbonView::registerFocusWidget(this, this, true);
    ViewMan::ManagedFocusView::registerFocusWidget(this, this, true);
    FindMan::FindView::registerFocusWidget(this, this, true);
    IdeaStatusMan::IdeaStatusView::registerFocusWidget(this, this, true);
}

Document::DocumentObj* TextEditImpl::documentObj() const
{
    return Document::DocumentObj::toDocumentObj(doc());
}

Document::Node* TextEditImpl::documentNode() const
{
    return m_documentNode.data();
}

// --- Frame ---

void TextEditImpl::initConnections()
{
    DocViewFrame::initConnections();
    // The unique connection keeps a repeated call from delivering each variable change twice.
    if (OrbelBase::AppEnv::hasInstance())
        connect(OrbelBase::AppEnv::Instance(), qOverload<int, const QString&>(&OrbelBase::AppEnv::variableChanged),
                this, &TextEditImpl::handleVariableChanged, Qt::UniqueConnection);
}

void TextEditImpl::closeEditors()
{
    for (const QPointer<IdeaEditor>& editor : std::as_const(m_editors)) {
        // The list holds guarded pointers: a block deleted elsewhere leaves a null entry behind,
        // so loops over m_editors test each one.
        if (editor)
            editor->setSafe();
    }
}

// Works on the document and node held at the moment of the call, so it has to run before either is
// replaced.
void TextEditImpl::disconnectDocument()
{
    if (Document::DocumentObj* document = documentObj())
        disconnect(document, nullptr, this, nullptr);
    if (m_documentNode)
        disconnect(m_documentNode, nullptr, this, nullptr);
}

bool TextEditImpl::acceptsInput() const
{
    return doc() != nullptr;
}

QAbstractScrollArea* TextEditImpl::scrollArea() const
{
    return m_scrollArea;
}

QString TextEditImpl::viewName() const
{
    return tr("Text View");
}

QPixmap TextEditImpl::viewPixmap() const
{
    return m_viewIcon;
}

void TextEditImpl::refresh(bool visible)
{
    // Lives until the function returns and so spans the refresh of all blocks.
    const IdeaEditor::EstimatePass pass;
    for (const QPointer<IdeaEditor>& editor : std::as_const(m_editors)) {
        if (!editor)
            continue;
        editor->refresh(IdeaEditorWidget::EverythingHint);
        // Bodies are fitted only for a visible view; a missing body or one of another type gives a
        // null cast and is skipped.
        if (visible)
            if (auto* body = qobject_cast<TextEditUI::TextEdit*>(editor->bodyTextEdit()))
                body->fitHeightToContents();
    }
}

void TextEditImpl::reload()
{
    // Builds no blocks itself, it only makes sure that document changes are heard, once however
    // often it is called.
    if (Document::DocumentObj* document = documentObj())
        connect(document, &Document::DocumentObj::documentChanged, this, &TextEditImpl::handleDocumentChanged,
                Qt::UniqueConnection);
}

void TextEditImpl::onDocViewFrameActivated()
{
    DocViewFrame::onDocViewFrameActivated();
}

void TextEditImpl::onDocViewFrameDeactivated()
{
    DocViewFrame::onDocViewFrameDeactivated();
}

// --- Scrolling ---

void TextEditImpl::handleWheelDelta(int degrees)
{
    dropScrollTarget();
    // Only the sign counts: 15 and 120 both scroll up by the same 0.5, and 0 moves nothing.
    if (degrees < 0)
        m_scrollAnimation->scrollDown(0.5);
    else if (degrees > 0)
        m_scrollAnimation->scrollUp(0.5);
}

void TextEditImpl::wheelEvent(QWheelEvent* event)
{
    // Steps may be negative: -2 calls handleWheelDelta(-15) twice, which asks for two half scrolls
    // down.
    const int notches = m_notches.add(event->angleDelta().y());
    for (int i = 0; i < qAbs(notches); ++i)
        handleWheelDelta(notches > 0 ? 15 : -15);
    // Accepted even when no whole step came together, so that the parent widget does not scroll
    // for the same event.
    event->accept();
}

bool TextEditImpl::event(QEvent* event)
{
    if (event->type() != QEvent::Gesture)
        return DocViewFrame::event(event);
    auto* gestures = static_cast<QGestureEvent*>(event);
    // Gestures move the view over the text as the scroll bar does: the
    // column places its blocks for where the view stands.
    QScrollBar* bar = m_scrollArea ? m_scrollArea->verticalScrollBar() : nullptr;
    const int contentHeight = m_scrollArea && m_scrollArea->widget() ? m_scrollArea->widget()->height() : 0;
    // A swipe is looked for first; a pan in the same event is then left out.
    if (auto* swipe = static_cast<QSwipeGesture*>(gestures->gesture(Qt::SwipeGesture))) {
        if (swipe->state() == Qt::GestureFinished && bar) {
            dropScrollTarget();
            // A jump by the whole column's height reaches the end of the range, as setValue()
            // clamps. With a column of 3000 and a viewport of 800 the range is 0 to 2200, so an
            // upward swipe at 500 asks for -2500 and lands at 0.
            if (swipe->verticalDirection() == QSwipeGesture::Up)
                bar->setValue(bar->value() - contentHeight);
            else if (swipe->verticalDirection() == QSwipeGesture::Down)
                bar->setValue(bar->value() + contentHeight);
        }
        update();
    } else if (auto* pan = static_cast<QPanGesture*>(gestures->gesture(Qt::PanGesture))) {
        if (bar) {
            dropScrollTarget();
            // The text follows the finger: a drag of 30 pixels downwards takes the value from 200
            // to 170.
            bar->setValue(bar->value() - static_cast<int>(pan->delta().y()));
        }
        update();
    }
    event->accept();
    return true;
}

void TextEditImpl::resizeEvent(QResizeEvent* event)
{
    DocViewFrame::resizeEvent(event);
    // Show and resize make the same check, so deferred work starts at whichever event first finds
    // isSeen() true. Blocks come first, since a scroll to the selection needs them.
    if (m_blocksDeferred && isSeen())
        ensureBlocks();
    else if (m_selectionScrollPending && isSeen())
        scheduleSelectionScroll();
    schedulePartsPass();
}

void TextEditImpl::showEvent(QShowEvent* event)
{
    DocViewFrame::showEvent(event);
    if (m_blocksDeferred && isSeen())
        ensureBlocks();
    else if (m_selectionScrollPending && isSeen())
        scheduleSelectionScroll();
    schedulePartsPass();
}

void TextEditImpl::ensureVisible(const QUuid& id)
{
    IdeaEditor* editor = findEditor(id);
    // A hidden block has a null place, whose corner (0, 0) would send the view to the top.
    if (!editor || editor->isHidden())
        return;
    // The latest aim wins over a scroll to the selection still to come.
    m_selectionScrollPending = false;
    // A block far away gets its parts now, and the order its place, so that
    // the scroll lands where the block will stay.
    settleRebuild();
    // The order matters: new parts can change the block's height, and placeOf() answers only from
    // the last placing, so the column must place before the target is read.
    editor->ensureParts();
    m_editorContainer->place();
    const QPoint target(m_editorContainer->placeOf(editor).topLeft());
    m_scrollTarget = editor;
    m_scrollTargetPoint = target;
    // Remembered so that the first followScrollTarget() can tell whether any block moved since
    // this aim was taken.
    m_placedAtFollow = m_editorContainer->blocksPlaced();
    m_arrivedLooks = 0;
    // A view already there starts no move, yet the target stays set, so later shifts of the block
    // are still followed.
    if (m_scrollAnimation->scrollPosition() != target)
        m_scrollAnimation->ensureVisible(QRect(target, QSize(1, 1)), false, 50, 50);
}

void TextEditImpl::followScrollTarget()
{
    IdeaEditor* editor = m_scrollTarget.data();
    // The block may have been deleted or hidden on the way; there is nothing left to follow.
    if (!editor || editor->isHidden()) {
        m_scrollTarget.clear();
        return;
    }
    const QPoint target(m_editorContainer->placeOf(editor).topLeft());
    const qsizetype placed = m_editorContainer->blocksPlaced();
    // Compares with the count of the previous look and stores the new one: 40 then and 43 now
    // means blocks moved, and the next look compares with 43.
    const bool blocksStill = std::exchange(m_placedAtFollow, placed) == placed;
    if (target != m_scrollTargetPoint) {
        // Moving on, the move takes the new aim; arrived, the view follows
        // at once.
        m_scrollTargetPoint = target;
        m_arrivedLooks = 0;
        if (m_scrollAnimation->isMoving())
            m_scrollAnimation->ensureVisible(QRect(target, QSize(1, 1)), false, 50, 50);
        else
            m_scrollAnimation->setScrollPosition(target.x(), target.y());
    } else if (!m_scrollAnimation->isMoving()) {
        // Arrived, the view is done once a pass moved no block. Until then
        // the parts made around where the move ended can still move the
        // aim: what one pass makes brings further blocks near, which the
        // next pass makes. A bounded number of looks, should blocks never
        // come to rest.
        constexpr int mostLooks = 16;
        // Looks are counted only while blocks still move. Since the aim last changed, 16 of them
        // ask for another pass and the 17th gives up.
        if (blocksStill || ++m_arrivedLooks > mostLooks)
            m_scrollTarget.clear();
        else
            schedulePartsPass();
    }
}

void TextEditImpl::handleEnsureVisible(const QUuid& id, const QRect& rect)
{
    IdeaEditor* editor = findEditor(id);
    if (!editor || editor->isHidden())
        return;
    // Otherwise followScrollTarget() could pull the view back to the earlier block.
    dropScrollTarget();
    m_selectionScrollPending = false;
    const QSize viewport = m_scrollArea->viewport()->size();
    // The column knows where a block far from the visible part belongs.
    m_editorContainer->place();
    const QPoint blockTop = m_editorContainer->placeOf(editor).topLeft();
    // The rectangle is relative to the block: y 20 in a block placed at 3000 becomes 3020 in the
    // column. The margin is 50 but at most half the viewport, so a viewport 60 high gives 30.
    m_scrollAnimation->ensureVisible(rect.translated(blockTop), true, qMin(50, viewport.width() / 2),
                                     qMin(50, viewport.height() / 2));
}

// --- Links and anchors ---

void TextEditImpl::handleHyperlinkClicked(const QString& link)
{
    UIUtil::openDocumentLink(link, this);
}

void TextEditImpl::handleAnchorClicked(const QString& href)
{
    // Only "#" or "#h" followed by an idea's id leads anywhere.
    const QUuid id = ideaIdFromAnchor(href);
    if (!id.isNull())
        handleAnchorClicked(id);
}

void TextEditImpl::handleAnchorClicked(const QUuid& id)
{
    if (id.isNull() || !m_documentNode)
        return;
    Document::IdeaNode* idea = Document::ideaNodeCast(m_documentNode->childById(id));
    // An idea with a block here is scrolled to; one without gets its edit action for the current
    // layer instead.
    if (findEditor(id))
        ensureVisible(id);
    else if (idea && m_container)
        idea->editAction(m_currentLayer, m_container->id());
    // Leaves before the selection is cleared, so an id that leads to no idea keeps the old
    // selection.
    if (!idea)
        return;
    m_documentNode->clearSelection();
    idea->setSelected(true, false);
}

void TextEditImpl::handleAnchorDoubleClicked(const QUuid& id)
{
    if (id.isNull() || !m_documentNode || !m_container)
        return;
    if (Document::IdeaNode* idea = Document::ideaNodeCast(m_documentNode->childById(id)))
        idea->editAction(m_currentLayer, m_container->id());
}

void TextEditImpl::handleUndoPressed()
{
    // The container's operation manager does the undoing, not a single block; without a manager
    // nothing happens.
    if (m_container && m_container->operationManager())
        m_container->operationManager()->undo();
}

void TextEditImpl::handleRedoPressed()
{
    if (m_container && m_container->operationManager())
        m_container->operationManager()->redo();
}

void TextEditImpl::handleResetAllTextBackgroundColor()
{
    for (const QPointer<IdeaEditor>& editor : std::as_const(m_editors)) {
        if (editor)
            editor->resetBodyTextBackgroundColor();
    }
}

// --- Travel between blocks ---

void TextEditImpl::handleNextIdeaEditor(const QUuid& currentId, int pos)
{
    const QList<IdeaEditor*> ordered = orderedEditors();
    const int index = ordered.indexOf(findEditor(currentId));
    // Needed here because an index of -1 would start the search at 0 and focus the first block.
    if (index < 0)
        return;
    for (int i = index + 1; i < ordered.size(); ++i) {
        IdeaEditor* next = ordered.at(i);
        // Passes over blocks that should not be visible; if none is left below, the focus stays
        // where it is.
        if (next && next->ideaId() != currentId && next->shouldBeVisible()) {
            next->setFocusAt(pos, false);
            return;
        }
    }
}

void TextEditImpl::handlePreviousIdeaEditor(const QUuid& currentId, int pos)
{
    const QList<IdeaEditor*> ordered = orderedEditors();
    const int index = ordered.indexOf(findEditor(currentId));
    // Needs no check for an unknown block: an index of -1 starts at -2 and the loop never runs.
    for (int i = index - 1; i >= 0; --i) {
        IdeaEditor* previous = ordered.at(i);
        if (previous && previous->ideaId() != currentId && previous->shouldBeVisible()) {
            // The flag is true when coming from below and false in handleNextIdeaEditor(), while
            // pos is handed on unchanged.
            previous->setFocusAt(pos, true);
            return;
        }
    }
}

} // namespace Orbel::TView
