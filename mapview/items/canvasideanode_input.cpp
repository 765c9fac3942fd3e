// CanvasIdeaNode: pointer and hover input on an idea and on its title:
// selecting, dragging the selection, clicks and double clicks, the expand
// button, Shift-click linking, link-by-click steps, sticky mode and the
// hover-to-link gesture. The document changes only through the canvas's
// link routines and the model's undoable operations.
#include "mapview/items/canvasideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/util/exception.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashover.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "widgets/cursors/countdownmousecursor.h"
#include "widgets/dialogs/messagebox.h"

#include "core/uiutil/binarytext.h"
#include "core/util/pathutils.h"
#include "core/util/wholefileio.h"
#include "shapes/shape.h"
#include "shapes/shapepicture.h"
#include "shapes/shapesfactory.h"
#include "mapview/view/clipboardcontent.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace Orbel::MMView {

namespace {

bool isPlain(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

// The last release on an idea that may begin a double click: a plain left
// click that moved nothing. Any other release on an idea clears it, so a
// click on one idea, a Shift-click on another and a click back on the first
// are three clicks, as the press's own double click would count them.
struct LastClick
{
    QPointer<const QGraphicsObject> item;
    quint64 timestamp = 0;
};

LastClick& lastClick()
{
    static LastClick click;
    return click;
}

bool editingMode(int mode)
{
    return mode == CanvasStateRoot::NormalMode || mode == CanvasStateRoot::BrainstormMode;
}

double area(const QRectF& rect)
{
    return rect.width() * rect.height();
}

// The items whose bounds meet the item's, topmost first, as
// QGraphicsItem::collidingItems orders them: a shape lies within its bounds,
// so the scene's bounds query narrows the shape tests down to these.
QList<QGraphicsItem*> itemsNear(const QGraphicsItem* item)
{
    const QGraphicsScene* scene = item->scene();
    if (!scene)
        return {};
    return scene->items(item->sceneBoundingRect(), Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
}

// Those of the candidates whose shape meets the item's, in their order.
template <typename List>
List touchingOf(const QGraphicsItem* item, const List& candidates)
{
    List found;
    for (auto* other : candidates) {
        if (static_cast<const QGraphicsItem*>(other) != item && item->collidesWithItem(other, Qt::IntersectsItemShape))
            found.append(other);
    }
    return found;
}

// The items of one type among those near, in their order.
QList<QGraphicsItem*> ofType(const QList<QGraphicsItem*>& near, int type)
{
    QList<QGraphicsItem*> found;
    for (QGraphicsItem* other : near) {
        if (other->type() == type)
            found.append(other);
    }
    return found;
}

// Whether the scene's bounds query over the area finds the parentless,
// transformed item: hidden items and items under a thousandth opaque are
// passed over, and a bounding rectangle of zero width or height is widened
// by a hair first, as the scene does.
bool foundByBoundsQuery(const QGraphicsItem* item, const QRectF& area)
{
    if (!item->isVisible() || item->opacity() < 0.001)
        return false;
    QRectF bounds = item->sceneBoundingRect();
    if (bounds.width() == 0.0 || bounds.height() == 0.0) {
        bounds = item->boundingRect();
        if (bounds.width() == 0.0)
            bounds.adjust(-0.00001, 0.0, 0.00001, 0.0);
        if (bounds.height() == 0.0)
            bounds.adjust(0.0, -0.00001, 0.0, 0.00001);
        const QTransform toScene = item->sceneTransform();
        bounds = toScene.type() <= QTransform::TxTranslate ? bounds.translated(toScene.dx(), toScene.dy())
                                                           : toScene.mapRect(bounds);
    }
    return area.intersects(bounds);
}

// The quick part of that test for a walkable item: bounds of some width and
// height that lie wholly beyond one side of the area.
bool clearOf(const QGraphicsItem* item, const QRectF& area)
{
    const QRectF bounds = item->sceneBoundingRect();
    return bounds.width() > 0.0 && bounds.height() > 0.0
        && (bounds.left() > area.right() || bounds.right() < area.left() || bounds.top() > area.bottom()
            || bounds.bottom() < area.top());
}

// Whether a walk over the canvas's own item lists can stand in for the
// scene's query for this item: a child or an item that ignores
// transformations is searched differently by the scene.
bool walkable(const QGraphicsItem* item)
{
    return !item->parentItem()
        && !(item->flags() & (QGraphicsItem::ItemIgnoresTransformations | QGraphicsItem::ItemClipsToShape));
}

// The topmost of the links, as the scene stacks them.
qsizetype topmostOf(const QList<CanvasLinkNode*>& links)
{
    qsizetype top = 0;
    for (qsizetype i = 1; i < links.size(); ++i) {
        if (links.at(i)->isStackedAbove(links.at(top)))
            top = i;
    }
    return top;
}

} // namespace

bool CanvasIdeaNode::inputBlocked() const
{
    return !m_canvas || !ideaNode() || m_canvas->isAnimating();
}

bool CanvasIdeaNode::bodyInputBlocked() const
{
    return inputBlocked() || isInactive() || isTitleEditOpen();
}

// --- Body -----------------------------------------------------------------------------

void CanvasIdeaNode::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event)
        return;
    if (inputBlocked()) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton && isPlain(event->modifiers()))
        m_canvas->setIdeaPressed(true);
    if (event->button() == Qt::LeftButton)
        m_dragStarted = false;
    cancelHoverToLink();
    if (isInactive() || isTitleEditOpen()) {
        event->ignore();
        return;
    }
    const int mode = root() ? root()->mode() : 0;
    // A Shift press leaves the selection alone: its release links the
    // selection to this idea.
    if (editingMode(mode) && event->button() == Qt::LeftButton && event->modifiers() == Qt::ShiftModifier) {
        event->accept();
        return;
    }
    CanvasItem::mousePressEvent(event);
}

void CanvasIdeaNode::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event)
        return;
    if (inputBlocked() || isInactive()) {
        event->ignore();
        return;
    }
    if (!dragStarted(event)) {
        event->accept();
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && isPlain(event->modifiers()))
        dragSelectionBy(event);
    detectHoverToLink();
    CanvasItem::mouseMoveEvent(event);
}

bool CanvasIdeaNode::dragStarted(const QGraphicsSceneMouseEvent* event)
{
    m_firstDragStep = false;
    if (m_dragStarted)
        return true;
    if (!(event->buttons() & Qt::LeftButton))
        return false;
    // Screen pixels: a hand's jitter is the same at every zoom, and a view
    // that scrolls under a still pointer moves the scene point, not this.
    const QPoint travelled = event->screenPos() - event->buttonDownScreenPos(Qt::LeftButton);
    if (travelled.manhattanLength() < QApplication::startDragDistance())
        return false;
    m_dragStarted = true;
    m_firstDragStep = true;
    return true;
}

void CanvasIdeaNode::dragSelectionBy(QGraphicsSceneMouseEvent* event)
{
    if (!m_canvas)
        return;
    CanvasHover::showCursor(event->widget(), Qt::ClosedHandCursor);
    // The ideas held still until the pointer left the drag distance; they
    // catch up with it at once.
    const QPointF from = m_firstDragStep ? event->buttonDownScenePos(Qt::LeftButton) : event->lastScenePos();
    const QPointF last = root() ? root()->mapFrom3D(from) : from;
    const QPointF now = root() ? root()->mapFrom3D(event->scenePos()) : event->scenePos();
    const QPointF step = now - last;
    if (step.isNull() || !std::isfinite(step.x()) || !std::isfinite(step.y()))
        return;
    m_canvas->selectedCanvasIdeasLocalMoveBy(UIUtil::Vec2D(step.x(), step.y()), nullptr);
}

void CanvasIdeaNode::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event)
        return;
    if (inputBlocked()) {
        event->ignore();
        return;
    }
    m_canvas->setIdeaPressed(false);
    m_dragStarted = false;
    cancelHoverToLink();
    // Every path below but the plain click leaves no click to continue.
    const LastClick previous = std::exchange(lastClick(), LastClick{});
    const int mode = root() ? root()->mode() : 0;
    // The canvas's hover after the release gives the pointer its cursor.
    if (isLocalMoveActive()) {
        m_canvas->selectedCanvasIdeasEndLocalMove();
        if (mode == CanvasStateRoot::StickyMode)
            handleMouseReleaseInStickyMode();
        event->accept();
        return;
    }
    if (isInactive() || isTitleEditOpen()) {
        event->ignore();
        return;
    }
    const bool left = event->button() == Qt::LeftButton;
    if (mode == CanvasStateRoot::LinkStartMode || mode == CanvasStateRoot::LinkEndMode) {
        if (left)
            linkByClickRelease();
        event->accept();
        return;
    }
    const bool plain = isPlain(event->modifiers());
    const bool onButton = m_expandButtonShown && m_expandButtonRect.contains(event->pos());
    if (left && plain && !onButton) {
        // Measured on the events' own clock, as the press's double click
        // is: events that come in quickly but were made far apart (replayed
        // or queued behind a slow step) are two clicks, not one double.
        const quint64 now = event->timestamp();
        const bool twice = previous.item == this && now >= previous.timestamp
            && now - previous.timestamp < quint64(QApplication::doubleClickInterval());
        lastClick() = LastClick{ this, now };
        if (twice) {
            doAction();
            event->accept();
            return;
        }
    }
    if (m_pointerOverItem && plain && onButton && m_collapseExpandEnabled) {
        Document::IdeaNode* idea = ideaNode();
        const int layer = currentLayer();
        const bool collapsed = idea->hasCollapsedNeighbour(layer);
        {
            const OrbelUtil::OperationHandle operation =
                idea->startOperation(collapsed ? tr("Expand Branch") : tr("Collapse Branch"));
            if (collapsed)
                idea->setSubtreeExpanded(layer, true, false);
            else
                idea->setSubtreeCollapsed(layer, true);
        }
        if (root() && root()->autoArrange()) {
            if (Document::IdeaNode* central = idea->centralIdea(layer))
                central->autoArrangeQuietly(layer, true, 0.0, false);
        }
        event->accept();
        return;
    }
    if (editingMode(mode) && left && (event->modifiers() & Qt::ShiftModifier)) {
        shiftLinkSelectionHere();
        event->accept();
        return;
    }
    CanvasItem::mouseReleaseEvent(event);
    if (!left || mode != CanvasStateRoot::NormalMode || !m_canvas || !ideaNode())
        return;
    // References released over one reference list join it, collapsed.
    const QList<CanvasIdeaNode*> below = m_canvas->canvasIdeasOf(collidingItems(Qt::IntersectsItemShape));
    if (below.size() != 1 || !below.first()->ideaNode()
        || below.first()->ideaType() != Document::IdeaNodeTypes::Bib)
        return;
    const QList<CanvasIdeaNode*> selected = m_canvas->selectedCanvasIdeas();
    if (selected.isEmpty())
        return;
    for (const CanvasIdeaNode* item : selected) {
        if (item->ideaType() != Document::IdeaNodeTypes::BibRef)
            return;
    }
    const QPointer<CanvasIdeaNode> bibliography = below.first();
    const int layer = currentLayer();
    for (const QPointer<CanvasIdeaNode> item : selected) {
        if (!bibliography || !item || !item->ideaNode() || !m_canvas)
            continue;
        m_canvas->addLinkWithPoints(bibliography.data(), item.data(), UIUtil::Vec2DList(), nullptr);
        if (Document::IdeaNode* reference = item ? item->ideaNode() : nullptr) {
            reference->setSelected(false, false);
            reference->setCollapsed(layer, true);
        }
    }
}

void CanvasIdeaNode::linkByClickRelease()
{
    if (!m_canvas || !root())
        return;
    if (root()->mode() == CanvasStateRoot::LinkStartMode) {
        m_canvas->startLinkTracking(this);
        return;
    }
    if (m_canvas->linkStartItem() == this) {
        m_canvas->stopLinkTracking();
        root()->setMode(CanvasStateRoot::LinkStartMode);
        return;
    }
    const QPointer<CanvasIdeaNode> self(this);
    m_canvas->finishLinkAt(this);
    if (self && m_canvas)
        m_canvas->restartLinkTracking();
}

void CanvasIdeaNode::shiftLinkSelectionHere()
{
    Canvas* owner = m_canvas.data();
    Document::IdeaNode* idea = ideaNode();
    if (!owner || !idea)
        return;
    QList<CanvasIdeaNode*> selection = owner->selectedCanvasIdeas();
    selection.removeAll(this);
    owner->selectedItemsTitleEditCloseAction();
    if (selection.isEmpty() || !owner->canLinkIdeas(this, selection))
        return;
    const int layer = currentLayer();
    QPointer<Document::IdeaNode> lone;
    if (selection.size() == 1) {
        Document::IdeaNode* only = selection.first()->ideaNode();
        if (only && only->isCentral(layer) && only->neighbourCount(layer) == 0)
            lone = only;
    }
    CanvasIdeaNode* hint = selection.size() >= 2 ? this : nullptr;
    QList<QPointer<CanvasIdeaNode>> guarded;
    for (CanvasIdeaNode* item : selection)
        guarded.append(item);
    const QPointer<CanvasIdeaNode> self(this);
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(guarded)) {
        if (item && self && owner)
            owner->addLinkWithPoints(item.data(), this, UIUtil::Vec2DList(), hint);
    }
    if (!self || !ideaNode() || !root() || !root()->autoArrange())
        return;
    if (lone)
        lone->placeAfterLastSibling(layer);
    if (Document::IdeaNode* central = ideaNode()->centralIdea(layer))
        central->autoArrangeQuietly(layer, true, 0.0, false);
}

// --- Title ----------------------------------------------------------------------------

void CanvasIdeaNode::handleMousePressedOnTitle(QGraphicsSceneMouseEvent* event)
{
    if (!event || inputBlocked())
        return;
    if (event->button() == Qt::LeftButton && isPlain(event->modifiers()))
        m_canvas->setIdeaPressed(true);
    if (event->button() == Qt::LeftButton)
        m_dragStarted = false;
    cancelHoverToLink();
    event->accept();
}

void CanvasIdeaNode::handleMouseMovedOnTitle(QGraphicsSceneMouseEvent* event)
{
    if (!event || inputBlocked())
        return;
    if (dragStarted(event)) {
        if (event->buttons() & Qt::LeftButton)
            dragSelectionBy(event);
        detectHoverToLink();
    }
    event->accept();
}

void CanvasIdeaNode::handleMouseReleasedOnTitle(QGraphicsSceneMouseEvent* event)
{
    if (!event || inputBlocked())
        return;
    m_dragStarted = false;
    cancelHoverToLink();
    const int mode = root() ? root()->mode() : 0;
    const bool moved = isLocalMoveActive();
    if (m_canvas->ideaPressed() || moved) {
        m_canvas->setIdeaPressed(false);
        // A click that moved nothing writes nothing.
        if (moved) {
            m_canvas->selectedCanvasIdeasEndLocalMove();
            if (mode == CanvasStateRoot::StickyMode)
                handleMouseReleaseInStickyMode();
        }
    }
    if (moved || isTitleEditOpen() || !m_canvas || !ideaNode()) {
        event->ignore();
        return;
    }
    const bool plain = isPlain(event->modifiers());
    if (event->button() == Qt::LeftButton) {
        const QPointF pressedAt = event->buttonDownScenePos(Qt::LeftButton);
        const bool click = QLineF(pressedAt, event->scenePos()).length() < 10.0;
        if (plain && click && editingMode(mode) && !isLocked()) {
            setSelected(true);
            showTitleEdit();
        }
        if (editingMode(mode) && (event->modifiers() & Qt::ShiftModifier)) {
            shiftLinkSelectionHere();
            event->accept();
            return;
        }
    }
    if (plain && m_canvas && ideaNode())
        setSelected(true);
    if (event->button() == Qt::LeftButton
        && (mode == CanvasStateRoot::LinkStartMode || mode == CanvasStateRoot::LinkEndMode))
        linkByClickRelease();
    event->accept();
}

void CanvasIdeaNode::handleHoverEnteredOnTitle(QGraphicsSceneHoverEvent* event)
{
    m_pointerOverTitle = true;
    update();
    if (event)
        event->accept();
}

void CanvasIdeaNode::handleHoverMovedOnTitle(QGraphicsSceneHoverEvent* event)
{
    if (event)
        event->accept();
}

void CanvasIdeaNode::handleHoverLeftOnTitle(QGraphicsSceneHoverEvent* event)
{
    m_pointerOverTitle = false;
    update();
    if (event)
        event->accept();
}

void CanvasIdeaNode::handleTitleSelectedChanged(bool selected)
{
    // A title selected while the idea takes no input does not select it.
    if (selected && (inputBlocked() || isInactive() || isTitleEditOpen()))
        return;
    if (isSelected() != selected)
        setSelected(selected);
}

// --- Hover ----------------------------------------------------------------------------

void CanvasIdeaNode::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    if (!event)
        return;
    if (!m_canvas || !ideaNode() || isInactive()) {
        event->ignore();
        return;
    }
    CanvasItem::hoverEnterEvent(event);
    m_pointerOverItem = true;
    update();
    event->accept();
}

void CanvasIdeaNode::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    if (!event)
        return;
    CanvasItem::hoverLeaveEvent(event);
    m_pointerOverItem = false;
    setToolTip(QString());
    update();
    event->accept();
}

void CanvasIdeaNode::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (!event)
        return;
    QGraphicsObject::hoverMoveEvent(event);
    event->accept();
}

Qt::CursorShape CanvasIdeaNode::hoverCursorAt(const QPointF& pos) const
{
    const Document::IdeaNode* idea = ideaNode();
    const bool onButton = m_collapseExpandEnabled && idea && idea->subtreeIdeaCount(currentLayer()) > 1
        && m_expandButtonRect.contains(pos);
    return onButton ? Qt::ArrowCursor : Qt::OpenHandCursor;
}

// --- Sticky mode ----------------------------------------------------------------------

void CanvasIdeaNode::handleMouseReleaseInStickyMode()
{
    Canvas* owner = m_canvas.data();
    if (!owner || !ideaNode())
        return;
    const QList<CanvasIdeaNode*> below = owner->canvasIdeasOf(collidingItems(Qt::IntersectsItemShape));
    if (below.size() != 1 || !below.first()->ideaNode())
        return;
    const QPointer<CanvasIdeaNode> target = below.first();
    // The dragged ideas are the selection: taken before the editors close,
    // as closing the title edits also clears the selection.
    QList<QPointer<CanvasIdeaNode>> selected;
    for (CanvasIdeaNode* item : owner->selectedCanvasIdeas())
        selected.append(item);
    owner->closeAllTitleEditors();
    const int layer = currentLayer();
    Document::IdeaNode* targetIdea = target->ideaNode();
    OrbelUtil::OperationHandle operation;
    if (targetIdea && targetIdea->document() && targetIdea->document()->undoStack() && owner->documentNode())
        operation = owner->documentNode()->startOperation(tr("stick ideas together"));
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(selected)) {
        if (!item || !item->ideaNode() || !target || !target->ideaNode() || item == target)
            continue;
        targetIdea = target->ideaNode();
        Document::LinkNode* last = targetIdea->lastDownLink(layer);
        QPointer<Document::IdeaNode> formerLast = last ? last->toIdea() : nullptr;
        const bool list = Global::Enums::isListOrChainLayout(targetIdea->subtreeLayout(layer));
        owner->addLinkWithPoints(target.data(), item.data(), UIUtil::Vec2DList(), nullptr);
        if (list && formerLast)
            formerLast->makeLastItemOfParent(layer);
        if (!item || !item->ideaNode() || !target || !target->ideaNode())
            continue;
        Document::IdeaNode* stuck = item->ideaNode();
        targetIdea = target->ideaNode();
        if (stuck->level(layer) < targetIdea->level(layer)) {
            targetIdea->setSelected(false, false);
            targetIdea->setCollapsed(layer, true);
            owner->rememberStuckIdea(stuck->id());
        } else {
            stuck->setSelected(false, false);
            stuck->setCollapsed(layer, true);
            owner->rememberStuckIdea(targetIdea->id());
        }
    }
}

// --- Hover to link --------------------------------------------------------------------

bool CanvasIdeaNode::containsLockedItem(const QList<CanvasItem*>& items)
{
    for (const CanvasItem* item : items) {
        if (item && item->isLocked())
            return true;
    }
    return false;
}

bool CanvasIdeaNode::overlapsMoreThan(const CanvasItem* other, double fraction) const
{
    if (!other)
        return false;
    // Drawn areas: the ring of a central idea is no part of it.
    const QRectF mine = sceneDrawingRect();
    const QRectF theirs = other->isIdea() ? static_cast<const CanvasIdeaNode*>(other)->sceneDrawingRect()
                                          : other->sceneBoundingRect();
    const QRectF smaller = area(theirs) < area(mine) ? theirs : mine;
    const double smallerArea = area(smaller);
    if (smallerArea <= 0.0)
        return false;
    return area(mine.intersected(theirs)) / smallerArea > fraction;
}

void CanvasIdeaNode::startHoverCountdown()
{
    if (!m_countdown) {
        m_countdown = std::make_shared<UIUtil::CountdownMouseCursor>(nullptr, true);
        connect(m_countdown.get(), &UIUtil::CountdownMouseCursor::intervalReached, this,
                &CanvasIdeaNode::handleHoverToLinkRetest);
        connect(m_countdown.get(), &UIUtil::CountdownMouseCursor::zero, this, &CanvasIdeaNode::handleHoverToLinkDo);
    }
    m_countdown->start(m_linkHoverTime * 100, m_linkHoverTime);
}

void CanvasIdeaNode::detectHoverToLink()
{
    Canvas* owner = m_canvas.data();
    Document::IdeaNode* idea = ideaNode();
    const int mode = root() ? root()->mode() : 0;
    if (!owner || !idea || !editingMode(mode) || owner->selectedNodeCount() < 1)
        return;
    const int layer = currentLayer();
    // A link's shape (the costly test) only once no idea decides.
    const QList<CanvasIdeaNode*> ideas = ideasTouching();
    QList<CanvasItem*> ideaItemsBelow;
    for (CanvasIdeaNode* item : ideas)
        ideaItemsBelow.append(item);
    if (!ideas.isEmpty() && !isLocked() && !containsLockedItem(ideaItemsBelow) && ideas.first()) {
        CanvasIdeaNode* first = ideas.first();
        const Document::IdeaNode* firstIdea = first->ideaNode();
        if (ideas.size() == 1 && !first->isSelected() && firstIdea && !idea->isConnectedTo(layer, firstIdea)) {
            if (m_hoveredIdea != first) {
                m_hoveredIdea = first;
                m_hoveredLinks.clear();
            }
            m_hoverArmedAt = pos();
            if (overlapsMoreThan(first, 0.2))
                startHoverCountdown();
        }
        return;
    }
    if (idea->subtreeIdeaCount(layer) != 1 || owner->selectedCanvasIdeas().size() != 1) {
        cancelHoverToLink();
        return;
    }
    CanvasLinkNode* first = linkTouching();
    if (!first)
        return;
    bool known = false;
    for (const QPointer<CanvasLinkNode>& hovered : std::as_const(m_hoveredLinks))
        known = known || hovered == first;
    if (!known) {
        m_hoveredIdea = nullptr;
        m_hoveredLinks.clear();
        if (first->isSelected()) {
            for (CanvasLinkNode* selected : owner->selectedCanvasLinks())
                m_hoveredLinks.append(selected);
        } else {
            m_hoveredLinks.append(first);
        }
    }
    m_hoverArmedAt = pos();
    const Document::LinkNode* link = first->linkNode();
    if (!link)
        return;
    const CanvasIdeaNode* fromItem = link->fromIdea() ? owner->findCanvasIdea(link->fromIdea()->id()) : nullptr;
    const CanvasIdeaNode* toItem = link->toIdea() ? owner->findCanvasIdea(link->toIdea()->id()) : nullptr;
    if (!overlapsMoreThan(fromItem, 0.5) && !overlapsMoreThan(toItem, 0.5))
        startHoverCountdown();
}

QList<CanvasIdeaNode*> CanvasIdeaNode::ideasTouching() const
{
    // The shapes of the ideas whose bounds meet this one's, which are all a
    // collision query looks at, in the order of the canvas's idea items.
    // The scene's index is no help: every long link whose bounds cover the
    // spot comes along, and a drag that grows the map has just emptied it.
    const Canvas* owner = m_canvas.data();
    if (!owner || scene() != owner)
        return {};
    const QRectF area = sceneBoundingRect();
    const int layer = owner->currentLayer();
    const auto touches = [&](CanvasIdeaNode* other) {
        return !clearOf(other, area) && other->scene() == owner && foundByBoundsQuery(other, area)
            && other->isShownOnLayer(layer) && collidesWithItem(other, Qt::IntersectsItemShape);
    };
    // While every other idea item stands on its own, the hover index files
    // each by its bounds: those near come from its cells, and the canvas's
    // order (its list's) is the order they were made in.
    CanvasHoverIndex* index = owner->hoverIndex();
    std::vector<QGraphicsItem*> near;
    if (index && index->ideasPlainBut(this) && index->ideasMeeting(area, &near)) {
        QList<CanvasIdeaNode*> found;
        for (QGraphicsItem* root : near) {
            if (root == this)
                continue;
            auto* other = static_cast<CanvasIdeaNode*>(root);
            if (touches(other))
                found.append(other);
        }
        std::sort(found.begin(), found.end(), [](const CanvasIdeaNode* a, const CanvasIdeaNode* b) {
            return a->canvasOrder() < b->canvasOrder();
        });
        return found;
    }
    // A walk over the idea items finds the same.
    QList<CanvasIdeaNode*> found;
    for (const QPointer<CanvasIdeaNode>& slot : owner->ideaItemSlots()) {
        CanvasIdeaNode* other = slot.data();
        if (!other || other == this)
            continue;
        if (!walkable(other))
            return touchingOf(this, owner->canvasIdeasOf(ofType(itemsNear(this), CanvasIdeaNode::Type)));
        if (touches(other))
            found.append(other);
    }
    return found;
}

CanvasLinkNode* CanvasIdeaNode::linkTouching() const
{
    const Canvas* owner = m_canvas.data();
    if (!owner || scene() != owner)
        return nullptr;
    const QRectF area = sceneBoundingRect();
    const int layer = owner->currentLayer();
    // The links whose bounds meet this idea's and that count on the layer:
    // whether any is locked, and those whose centre line comes near enough
    // for their shape to meet this one's.
    bool lockedNear = false;
    QList<CanvasLinkNode*> near;
    bool walked = true;
    for (const QPointer<CanvasLinkNode>& slot : owner->linkItemSlots()) {
        CanvasLinkNode* link = slot.data();
        if (!link)
            continue;
        if (!walkable(link)) {
            walked = false;
            break;
        }
        if (clearOf(link, area))
            continue;
        // Without both ends or a centre line a link has no shape to meet.
        bool close = link->linkNode() && link->hasEndItems() && link->centreLine().size() >= 2;
        if (close) {
            const QTransform toScene = link->sceneTransform();
            if (toScene.type() <= QTransform::TxTranslate)
                close = link->mayMeet(area.translated(-toScene.dx(), -toScene.dy()));
        }
        const bool locked = link->isLocked();
        if ((!close && !locked) || link->scene() != owner || !foundByBoundsQuery(link, area)
            || !link->isShownOnLayer(layer))
            continue;
        lockedNear = lockedNear || locked;
        if (close)
            near.append(link);
    }
    if (!walked) {
        // The scene's query, topmost first.
        near = owner->canvasLinksOf(ofType(itemsNear(this), CanvasLinkNode::Type));
        lockedNear = false;
        for (const CanvasLinkNode* link : std::as_const(near))
            lockedNear = lockedNear || link->isLocked();
    }
    // A locked link touching this stops the hover; while none near is
    // locked, the topmost touching link is all that counts.
    if (lockedNear) {
        const QList<CanvasLinkNode*> links = touchingOf(this, near);
        for (const CanvasLinkNode* link : links) {
            if (link->isLocked())
                return nullptr;
        }
        if (links.isEmpty())
            return nullptr;
        return walked ? links.at(topmostOf(links)) : links.first();
    }
    if (!walked) {
        for (CanvasLinkNode* link : std::as_const(near)) {
            if (collidesWithItem(link, Qt::IntersectsItemShape))
                return link;
        }
        return nullptr;
    }
    // The near links from the top down, until one touches.
    while (!near.isEmpty()) {
        const qsizetype top = topmostOf(near);
        CanvasLinkNode* link = near.at(top);
        if (collidesWithItem(link, Qt::IntersectsItemShape))
            return link;
        near.removeAt(top);
    }
    return nullptr;
}

bool CanvasIdeaNode::isHoverToLinkValid() const
{
    const Canvas* owner = m_canvas.data();
    if (!owner || !ideaNode())
        return false;
    const QList<QGraphicsItem*> near = itemsNear(this);
    const bool rested = QLineF(pos(), m_hoverArmedAt).length() < 10.0;
    if (m_hoveredIdea) {
        const QList<CanvasIdeaNode*> ideas = touchingOf(this, owner->canvasIdeasOf(ofType(near, CanvasIdeaNode::Type)));
        return ideas.size() == 1 && ideas.first() == m_hoveredIdea && rested
            && overlapsMoreThan(m_hoveredIdea.data(), 0.25);
    }
    if (m_hoveredLinks.isEmpty())
        return false;
    const QList<CanvasLinkNode*> links = touchingOf(this, owner->canvasLinksOf(ofType(near, CanvasLinkNode::Type)));
    if (links.size() != 1 || !rested)
        return false;
    bool known = false;
    for (const QPointer<CanvasLinkNode>& hovered : m_hoveredLinks)
        known = known || hovered == links.first();
    const Document::LinkNode* link = links.first()->linkNode();
    if (!known || !link)
        return false;
    const CanvasIdeaNode* fromItem = link->fromIdea() ? owner->findCanvasIdea(link->fromIdea()->id()) : nullptr;
    const CanvasIdeaNode* toItem = link->toIdea() ? owner->findCanvasIdea(link->toIdea()->id()) : nullptr;
    return !overlapsMoreThan(fromItem, 0.5) && !overlapsMoreThan(toItem, 0.5);
}

void CanvasIdeaNode::cancelHoverToLink()
{
    if (m_countdown)
        m_countdown->stop();
    m_hoveredIdea = nullptr;
    m_hoveredLinks.clear();
}

void CanvasIdeaNode::handleHoverToLinkRetest()
{
    if (!isHoverToLinkValid())
        cancelHoverToLink();
}

void CanvasIdeaNode::handleHoverToLinkDo()
{
    Canvas* owner = m_canvas.data();
    if (!owner || !isHoverToLinkValid()) {
        cancelHoverToLink();
        return;
    }
    try {
        if (m_hoveredIdea) {
            const QList<CanvasIdeaNode*> selected = owner->selectedCanvasIdeas();
            if (owner->canLinkIdeas(m_hoveredIdea.data(), selected)) {
                QList<QPointer<CanvasIdeaNode>> guarded;
                for (CanvasIdeaNode* item : selected)
                    guarded.append(item);
                const QPointer<CanvasIdeaNode> target = m_hoveredIdea;
                for (const QPointer<CanvasIdeaNode>& item : std::as_const(guarded)) {
                    if (item && target && owner)
                        owner->addLinkWithPoints(target.data(), item.data(), UIUtil::Vec2DList(), nullptr);
                }
            }
        } else if (Document::IdeaNode* idea = ideaNode()) {
            QList<Document::LinkNode*> links;
            for (const QPointer<CanvasLinkNode>& item : std::as_const(m_hoveredLinks)) {
                if (item && item->linkNode())
                    links.append(item->linkNode());
            }
            if (!links.isEmpty())
                Document::insertIdeaIntoLinks(currentLayer(), links, idea);
        }
    } catch (const Util::Exception& error) {
        UIUtil::MessageBox::warning(nullptr, tr("Failed to link ideas"),
                                    tr("Failed to link ideas.\n") + error.message());
    }
    cancelHoverToLink();
}

// --- Drops from outside ------------------------------------------------------------

void CanvasIdeaNode::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    if (!event)
        return;
    if (!m_canvas || !ideaNode() || m_canvas->isReadOnly() || isLocked() || !event->mimeData()) {
        event->ignore();
        return;
    }
    const ClipboardContent content(event->mimeData());
    // Unreadable pictures are let in too, so that the drop can say why it
    // takes nothing.
    if (content.hasImage || content.hasText || content.hasUrls || content.hasLocalFile || content.hasPicture
        || content.hasBuiltinShape || content.hasBadPicture)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CanvasIdeaNode::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    dragEnterEvent(event);
}

void CanvasIdeaNode::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    if (!event)
        return;
    if (!m_canvas || !ideaNode() || m_canvas->isReadOnly() || isLocked()) {
        event->ignore();
        return;
    }
    event->setAccepted(dropMimeData(event->mimeData()));
}

bool CanvasIdeaNode::dropMimeData(const QMimeData* data)
{
    if (!data || !m_canvas || !ideaNode())
        return false;
    const ClipboardContent content(data);
    if (content.hasBadPicture) {
        m_canvas->refuseDrop(tr("The dropped picture could not be read."));
        return false;
    }
    Document::IdeaNode* idea = ideaNode();
    const bool imageIdea = idea->ideaType() == Document::IdeaNodeTypes::Image;
    // A drawing or shape becomes the idea's shape, its title underneath.
    const auto takeShape = [idea, imageIdea](ShapeLib::Shape& shape) {
        if (imageIdea)
            return false;
        Canvas::prepareAsIdeaIcon(shape);
        const OrbelUtil::OperationHandle operation = idea->startOperation(tr("paste image"));
        idea->setShape(&shape, true);
        if (!idea->title().isEmpty())
            idea->setTitleLocation(1);
        return true;
    };
    // A picture replaces an image idea's own, else becomes a picture shape.
    const auto takePicture = [idea, imageIdea](const QImage& image) {
        const OrbelUtil::OperationHandle operation = idea->startOperation(tr("paste image"));
        if (imageIdea)
            idea->setImage(image);
        else
            Canvas::giveImageShape(idea, image, tr("image"));
        return true;
    };
    if (content.hasPicture) {
        const std::unique_ptr<ShapeLib::Shape> shape(
            ShapeLib::ShapesFactory::createPictureShape(content.svgBytes, content.title));
        return shape && takeShape(*shape);
    }
    if (content.hasImage)
        return takePicture(content.image);
    if (content.hasLocalFile) {
        const QFileInfo file(content.localFilePath);
        if (!Util::isReadableFile(content.localFilePath) || !file.isFile()) {
            m_canvas->refuseDrop(tr("The file %1 cannot be read.").arg(file.fileName().toHtmlEscaped()));
            return false;
        }
        if (file.size() > Canvas::MaxInsertedFileSize) {
            m_canvas->refuseDrop(
                tr("The file %1 is too large to be dropped onto an idea.").arg(file.fileName().toHtmlEscaped()));
            return false;
        }
        if (const std::unique_ptr<ShapeLib::Shape> shape(ShapeLib::ShapesFactory::loadShapeFile(file.filePath()));
            shape)
            return takeShape(*shape);
        // The checked reader refuses a picture whose header claims a size
        // beyond the limits before decoding it.
        const QImage image =
            UIUtil::imageFromBytes(Util::readFileBytes(file.filePath(), Canvas::MaxInsertedFileSize), QString());
        return !image.isNull() && takePicture(image);
    }
    if (content.hasBuiltinShape) {
        const ShapeLib::Shape* shape = ShapeLib::shapeById(content.builtinShapeId);
        if (!shape)
            return false;
        const OrbelUtil::OperationHandle operation = idea->startOperation(tr("paste image"));
        idea->setShape(shape, false);
        return true;
    }
    return false;
}

} // namespace Orbel::MMView
