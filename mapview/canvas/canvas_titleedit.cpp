// Canvas: what happens when an in-place title edit ends, the commands that
// act on every selected idea or link, keeping the item lists free of dead
// nodes, and tracking the start idea of a link drawn by clicking.
#include "mapview/canvas/canvas.h"

#include "core/global/ideanodetypes.h"
#include "core/util/exception.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/mapviewlog.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "windows/docwindow.h"

#include <QApplication>
#include <QGraphicsLineItem>
#include <QPen>

namespace Orbel::MMView {

namespace {

// The level of the log window's error lines.
constexpr int ErrorLevel = 6416;

// The selected children of the node that are drawable (ideas only when
// ideasOnly), in selection order.
QList<Document::DrawableNode*> selectedDrawables(const Document::Node* parent, bool ideasOnly)
{
    // The nodes are gathered into a list of their own, so a caller can run actions that change the
    // selection without disturbing a live selection iterator. A null parent gives an empty list,
    // and callers need no check of their own.
    QList<Document::DrawableNode*> selected;
    if (!parent)
        return selected;
    Document::NodeVectorIterator selection = parent->selectionIterator();
    for (bool more = selection.toFirst(Document::Node::PlainNodeType); more;
         more = selection.next(Document::Node::PlainNodeType)) {
        Document::Node* node = selection.currentNode();
        // With ideasOnly set, anything but an idea casts to null and is dropped below. The callers
        // that static_cast the results to IdeaNode depend on this.
        Document::DrawableNode* drawable = ideasOnly ? Document::ideaNodeCast(node) : Document::drawableNodeCast(node);
        if (drawable)
            selected.append(drawable);
    }
    return selected;
}

// The items of the list whose title editor is open, ideas first, found
// before any closes (a closing editor may change the lists). The list keeps
// every item whose editor was not closed: one hidden only with its item
// shows again when the item does.
QList<QPointer<CanvasItem>> stillOpenTitleEdits(QList<QPointer<CanvasItem>>* shown, const Canvas* canvas)
{
    QList<QPointer<CanvasItem>> open;
    QList<QPointer<CanvasItem>> kept;
    for (const QPointer<CanvasItem>& item : std::as_const(*shown)) {
        if (!item || item->canvas() != canvas)
            continue;
        const CanvasTitleEdit* editor = item->titleEdit();
        // Visibility is asked relative to the parent item, so an editor hidden merely because its
        // item is hidden still passes. One that was hidden itself is dropped here and has to be
        // noted again through noteTitleEditShown.
        if (!editor || !editor->isVisibleTo(editor->parentItem()))
            continue;
        kept.append(item);
        if (item->isIdea() && item->isTitleEditOpen())
            open.append(item);
    }
    for (const QPointer<CanvasItem>& item : std::as_const(kept)) {
        if (!item->isIdea() && item->isTitleEditOpen())
            open.append(item);
    }
    *shown = kept;
    return open;
}

} // namespace

// Neither flag is set, which leaves plain brainstorming running after a non-empty title but ends
// linked brainstorming.
void Canvas::handleTitleEditClosed(CanvasItem* item)
{
    titleEditEnded(item, false, false);
}

void Canvas::handleTitleEditClosedByReturn(CanvasItem* item)
{
    titleEditEnded(item, true, false);
}

// Ctrl+Return also counts as Return, so both flags are set and the branches that test byReturn
// alone run for it too.
void Canvas::handleTitleEditClosedByCtrlReturn(CanvasItem* item)
{
    titleEditEnded(item, true, true);
}

// Decides how brainstorming goes on once a title editor has closed; outside the two brainstorm
// modes it does nothing. An empty idea title is dealt with first, then plain brainstorming, then
// linked brainstorming.
void Canvas::titleEditEnded(CanvasItem* item, bool byReturn, bool byCtrlReturn)
{
    const Document::DocumentObj* document = m_documentNode ? m_documentNode->document() : nullptr;
    // Endings that arrive while m_creatingFocusedIdea is set are ignored, so they neither end the
    // brainstorm nor add a further idea.
    if (!item || !document || !document->undoStack() || m_creatingFocusedIdea)
        return;
    const int layer = currentLayer();
    const int current = mode();
    const bool brainstorming = current == BrainstormMode || current == LinkedBrainstormMode;
    const bool emptyTitle = brainstorming && item->isIdea() && item->title().isEmpty();
    // Removing the empty idea below may destroy the item, so the later branches go through this
    // guarded pointer instead of the raw one.
    const QPointer<CanvasItem> guarded(item);
    if (emptyTitle) {
        const CanvasIdeaNode* focus = m_focusItem.data();
        Document::IdeaNode* focusIdea = focus ? focus->ideaNode() : nullptr;
        // The level above is taken from the focus idea, not from the edited item. Without a focus
        // or a parent on this layer, Ctrl+Return on an empty idea ends the brainstorm like any
        // other ending.
        const Document::IdeaNode* focusParent = focusIdea ? focusIdea->constParentIdea(layer) : nullptr;
        if (byCtrlReturn && current == LinkedBrainstormMode && focusParent) {
            // Ctrl+Return on the empty idea: it goes, and brainstorming goes
            // on one level up.
            CanvasIdeaNode* parentItem = canvasItemForId(focusParent);
            removeEmptyBrainstormIdea();
            m_focusItem = parentItem;
            // Clearing the flag stops the linked branch below from moving the focus back to the
            // edited item. byReturn stays true, so the next idea is added with the parent as
            // focus.
            byCtrlReturn = false;
        } else {
            // An empty idea ends the brainstorm; its tree is tidied first
            // when the map arranges itself.
            if (current == LinkedBrainstormMode && autoArrange() && focusIdea) {
                if (Document::IdeaNode* central = focusIdea->centralIdea(layer))
                    central->autoArrangeQuietly(layer, true, 0.0, false);
            }
            setMode(NormalMode);
            if (byReturn)
                m_returnEndedBrainstorm = true;
            return;
        }
    }
    if (current == BrainstormMode && byReturn) {
        // Null when the item is a link or has gone; the type test then fails and addIdeaNear is
        // called with null.
        CanvasIdeaNode* ideaItem = guarded ? guarded->asIdea() : nullptr;
        const int kind = ideaItem ? ideaItem->ideaType() : 0;
        if (kind == Document::IdeaNodeTypes::Hyperlink || kind == Document::IdeaNodeTypes::BibRef) {
            int textShare = 0;
            int mapShare = 0;
            const auto* window = qobject_cast<const DocWindowMan::DocWindow*>(docWindow());
            Document::IdeaNode* idea = ideaItem->ideaNode();
            // splitShares has to run before mapShare is read, so the order of these conditions
            // matters. Whether or not the edit action runs, Return on these two idea types adds no
            // new idea.
            if (idea && window && window->splitShares(textShare, mapShare) && mapShare == 10000) {
                try {
                    idea->editAction(layer, containerId());
                } catch (const Util::Exception& error) {
                    emit logMessage(ErrorLevel, error.message());
                }
            }
            return;
        }
        if (!addIdeaNear(ideaItem))
            QApplication::beep();
        return;
    }
    if (current == LinkedBrainstormMode) {
        if (!byReturn) {
            setMode(NormalMode);
            return;
        }
        // Return keeps the focus, Ctrl+Return moves it to the idea just edited. With focus A and
        // edited idea B, Return adds the next idea to A, while Ctrl+Return makes B the focus and
        // adds to B.
        if (byCtrlReturn && guarded && guarded->isIdea())
            m_focusItem = guarded->asIdea();
        if (!addLinkedIdeaToFocus())
            QApplication::beep();
    }
}

void Canvas::selectedItemsAction()
{
    const QList<Document::DrawableNode*> selected = selectedDrawables(m_documentNode.data(), true);
    for (Document::DrawableNode* node : selected) {
        // The cast holds because the list was collected with ideasOnly set.
        auto* idea = static_cast<Document::IdeaNode*>(node);
        // The try block sits inside the loop, so an exception from one idea is logged and the
        // remaining ideas still get their action.
        try {
            idea->doAction(currentLayer(), containerId());
        } catch (const Util::Exception& error) {
            emit logMessage(ErrorLevel, error.message());
        }
    }
}

void Canvas::selectedItemsEditAction()
{
    const QList<Document::DrawableNode*> selected = selectedDrawables(m_documentNode.data(), true);
    for (Document::DrawableNode* node : selected) {
        try {
            static_cast<Document::IdeaNode*>(node)->editAction(currentLayer(), containerId());
        } catch (const Util::Exception& error) {
            emit logMessage(ErrorLevel, error.message());
        }
    }
}

void Canvas::selectedItemsEditCloseAction()
{
    const QList<Document::DrawableNode*> selected = selectedDrawables(m_documentNode.data(), true);
    for (Document::DrawableNode* node : selected) {
        try {
            static_cast<Document::IdeaNode*>(node)->closeAction(currentLayer(), containerId());
        } catch (const Util::Exception& error) {
            emit logMessage(ErrorLevel, error.message());
        }
    }
}

void Canvas::selectedItemsTitleEditAction()
{
    // Only opening editors is barred in a read-only canvas; selectedItemsTitleEditCloseAction has
    // no such test, so open editors can still be closed.
    if (isReadOnly())
        return;
    // Links take part here as well, since a title edit needs only a drawable node.
    const QList<Document::DrawableNode*> selected = selectedDrawables(m_documentNode.data(), false);
    for (Document::DrawableNode* node : selected)
        node->titleEditAction(currentLayer(), containerId());
}

void Canvas::selectedItemsTitleEditCloseAction()
{
    const QList<Document::DrawableNode*> selected = selectedDrawables(m_documentNode.data(), false);
    for (Document::DrawableNode* node : selected)
        node->titleEditCloseAction();
}

void Canvas::titleFitSelectedItems()
{
    const QList<CanvasIdeaNode*> selected = selectedCanvasIdeas();
    for (CanvasIdeaNode* item : selected) {
        item->fitShapeToTitle();
        item->refreshGeometry();
    }
}

void Canvas::handleSelectedIsCentralChanged()
{
    emit selectedIsCentralChanged();
}

// An item has to be noted here for handleSelectionChanged to start its walk; it returns early
// while this list is empty. Null and repeated items are ignored.
void Canvas::noteStaleItem(CanvasItem* item)
{
    if (item && !m_staleItems.contains(item))
        m_staleItems.append(item);
}

// Takes at most one stale item off the canvas per call, ideas before links. With stale items A and
// B, the first call removes A, the second drops A's entry and removes B, and the third finds the
// list empty and returns.
void Canvas::handleSelectionChanged()
{
    auto stale = [](const CanvasItem* item) {
        const Document::DrawableNode* node = item->node();
        return !node || node->state() == Document::Node::Zombie;
    };
    // Selecting item by item sends a notice per item: the walk below runs
    // only while an item of a deleted node is still on the canvas.
    m_staleItems.removeIf([this, &stale](const QPointer<CanvasItem>& item) {
        // An entry goes when its item was destroyed, has left this scene, or has a live node
        // again. Removed items therefore clear their own entries on the next call.
        return !item || item->scene() != this || !stale(item.data());
    });
    if (m_staleItems.isEmpty())
        return;
    for (qsizetype i = 0; i < m_ideaItems.size(); ++i) {
        CanvasIdeaNode* item = m_ideaItems.at(i).data();
        if (!item || !stale(item))
            continue;
        m_ideaItems.removeAt(i);
        ++m_itemListEdits;
        m_extentValid = false;
        // The id may by now map to another item, so the index entry is removed only if it still
        // points to this one.
        if (m_ideaIndex.value(item->nodeId()) == item)
            m_ideaIndex.remove(item->nodeId());
        // The list, the index and the scene let go of the item before removeFromCanvas, and
        // nothing touches it afterwards. Returning at once also avoids going on with an index into
        // a list that removal may have changed.
        removeItem(item);
        item->removeFromCanvas();
        return;
    }
    for (qsizetype i = 0; i < m_linkItems.size(); ++i) {
        CanvasLinkNode* item = m_linkItems.at(i).data();
        if (!item || !stale(item))
            continue;
        m_linkItems.removeAt(i);
        ++m_itemListEdits;
        m_extentValid = false;
        if (m_linkIndex.value(item->nodeId()) == item)
            m_linkIndex.remove(item->nodeId());
        removeItem(item);
        item->removeFromCanvas();
        return;
    }
}

void Canvas::noteTitleEditShown(CanvasItem* item)
{
    if (item && !m_shownTitleEdits.contains(item))
        m_shownTitleEdits.append(item);
}

void Canvas::noteLinkOverAnIdea(CanvasLinkNode* item)
{
    if (item && !m_linksOverIdeas.contains(item))
        m_linksOverIdeas.append(item);
}

// Prunes the noted links, then tells whether one is left. A link is dropped only if its z value is
// below MaxZ and it stands below its ideas; one at exactly MaxZ stays. Only links passed to
// noteLinkOverAnIdea are considered.
bool Canvas::anyLinkOverAnIdea()
{
    m_linksOverIdeas.removeIf([this](const QPointer<CanvasLinkNode>& item) {
        return !item || item->canvas() != this
            || (item->zValue() < CanvasIdeaNode::MaxZ && item->standsBelowItsIdeas());
    });
    return !m_linksOverIdeas.isEmpty();
}

void Canvas::closeAllTitleEditors()
{
    for (const QPointer<CanvasItem>& item : stillOpenTitleEdits(&m_shownTitleEdits, this)) {
        // Closing one editor can destroy an item later in the list, so each guarded pointer is
        // tested just before use.
        if (item)
            item->hideTitleEdit();
    }
}

void Canvas::commitTitleEdits()
{
    for (const QPointer<CanvasItem>& item : stillOpenTitleEdits(&m_shownTitleEdits, this)) {
        if (item)
            item->commitTitleEdit();
    }
}

void Canvas::closeAllTitleEdits()
{
    if (!m_documentNode)
        return;
    for (const QPointer<CanvasItem>& item : stillOpenTitleEdits(&m_shownTitleEdits, this)) {
        if (item)
            item->hideTitleEdit();
    }
    beginUpdate();
    // Tested again because closing the editors may have taken the document node away. The test
    // sits inside the update pair, so beginUpdate and endUpdate stay balanced either way.
    if (m_documentNode)
        m_documentNode->clearSelection();
    endUpdate();
}

void Canvas::setItemSelected(CanvasItem* item, bool selected)
{
    // Selection is set on the document node, not on the graphics item, so an item without a node
    // is left alone.
    if (Document::DrawableNode* node = item ? item->node() : nullptr)
        node->setSelected(selected, false);
}

void Canvas::toggleItemSelected(CanvasItem* item)
{
    if (Document::DrawableNode* node = item ? item->node() : nullptr)
        node->setSelected(!node->isSelected(), false);
}

CanvasIdeaNode* Canvas::focusIdeaItem() const
{
    return m_focusItem.data();
}

void Canvas::setFocusIdeaItem(CanvasIdeaNode* item)
{
    m_focusItem = item;
}

CanvasIdeaNode* Canvas::linkStartItem() const
{
    return m_linkStartItem.data();
}

bool Canvas::hasLinkStartItem() const
{
    return !m_linkStartItem.isNull();
}

// Moves the canvas from LinkStartMode to LinkEndMode with this item as the start. In other modes
// it does nothing, and a null item stops any tracking without changing the mode.
void Canvas::startLinkTracking(CanvasIdeaNode* item)
{
    if (mode() != LinkStartMode)
        return;
    if (!item) {
        stopLinkTracking();
        return;
    }
    m_linkPoints.clear();
    // The former start item is disconnected before the pointer is replaced. Otherwise its signals
    // would still reach the tracking, and starting again from the same item would connect its move
    // handler twice.
    if (m_linkStartItem)
        stopHearingLinkStart();
    m_linkStartItem = item;
    connect(item, &QObject::destroyed, this, &Canvas::handleLinkStartNodeDeleted);
    connect(item, &CanvasIdeaNode::movedTo, this,
            [this](const QUuid&, int layer, const QPointF& position, bool) {
                handleLinkStartNodeMovedTo(layer, position);
            });
    // Points are relative to the start item's position. Two of them make one segment, of no length
    // until its end point changes.
    m_linkPoints << QPointF(0, 0) << QPointF(0, 0);
    setMode(LinkEndMode);
}

void Canvas::startLinkTrackingForNode(Document::Node* node)
{
    if (mode() == LinkStartMode)
        startLinkTracking(canvasItemForId(node));
}

void Canvas::restartLinkTracking()
{
    CanvasIdeaNode* item = m_linkStartItem.data();
    if (!item) {
        stopLinkTracking();
        return;
    }
    clearLinkPreviewLines();
    refreshScene();
    m_linkPoints.clear();
    // startLinkTracking acts only in LinkStartMode, so the mode is set back before the same item
    // is started again.
    setMode(LinkStartMode);
    startLinkTracking(item);
}

void Canvas::stopLinkTracking()
{
    clearLinkPreviewLines();
    refreshScene();
    // The connections are dropped while m_linkStartItem is still set, because stopHearingLinkStart
    // reads the sender from it. The canvas mode is left as it is.
    if (m_linkStartItem)
        stopHearingLinkStart();
    m_linkStartItem = nullptr;
    m_linkPoints.clear();
}

void Canvas::stopHearingLinkStart()
{
    // Only the link tracking's own connections: the item's title-edit
    // endings, moves, collapse and context menus still reach this canvas.
    CanvasIdeaNode* item = m_linkStartItem.data();
    disconnect(item, &QObject::destroyed, this, &Canvas::handleLinkStartNodeDeleted);
    // The lambda connected in startLinkTracking cannot be named here, so nullptr is passed as the
    // slot to match it.
    disconnect(item, &CanvasIdeaNode::movedTo, this, nullptr);
}

void Canvas::handleLinkStartNodeDeleted()
{
    stopLinkTracking();
}

void Canvas::handleLinkStartNodeMovedTo(int, const QPointF&)
{
}

void Canvas::addLinkPreviewLine()
{
    auto* line = new QGraphicsLineItem(0, 0, 0, 0);
    QPen pen(m_linkPreviewPenColor);
    pen.setWidth(m_linkPreviewPenWidth);
    line->setPen(pen);
    // The scene takes ownership of the line; m_linkPreviewLines keeps a plain pointer for updating
    // and deleting it.
    addItem(line);
    m_linkPreviewLines.append(line);
}

void Canvas::updateLinkPreviewLine()
{
    const CanvasIdeaNode* start = m_linkStartItem.data();
    if (!start)
        return;
    // Each segment between two points needs a line, and a call adds at most one. Two points and no
    // lines give 0 < 1, so the first line is added; no points give 0 < -1, so none is.
    if (m_linkPreviewLines.size() < m_linkPoints.size() - 1)
        addLinkPreviewLine();
    if (m_linkPreviewLines.isEmpty() || m_linkPoints.size() < 2)
        return;
    QGraphicsLineItem* line = m_linkPreviewLines.last();
    // Read afresh on each update, so the line follows a start item that has moved. With the item
    // at (100, 50) and points (0, 0) and (30, 20), the line runs from (100, 50) to (130, 70).
    // Earlier segments are not redrawn.
    const QPointF offset = start->pos();
    line->hide();
    line->setLine(QLineF(m_linkPoints.at(m_linkPoints.size() - 2) + offset, m_linkPoints.last() + offset));
    line->show();
}

void Canvas::clearLinkPreviewLines()
{
    // Deleting a graphics item also takes it out of its scene, so no removeItem is needed. The
    // list must be cleared afterwards, as qDeleteAll leaves the dead pointers in it.
    qDeleteAll(m_linkPreviewLines);
    m_linkPreviewLines.clear();
}

} // namespace Orbel::MMView
