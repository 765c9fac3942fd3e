#include "mapview/canvas/canvashover.h"

#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitle.h"
#include "mapview/items/canvastitleedit.h"

#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace Orbel::MMView {

namespace {

// Whether the pixel, a scene rectangle, meets the item's shape, decided as
// the scene's search decides it for an item whose bounds meet the pixel: by
// the pixel's outline mapped into the item. A link whose centre line stays
// clear of that outline is refused before the outline is built, with the
// rectangle the link itself would take from it.
bool meetsShape(const QGraphicsItem* item, const QRectF& pixel, const QTransform& deviceTransform)
{
    QPainterPath outline;
    if (item->flags() & QGraphicsItem::ItemIgnoresTransformations) {
        const QTransform toDevice = item->deviceTransform(deviceTransform);
        outline.addRect((deviceTransform * toDevice.inverted()).mapRect(pixel));
        return item->collidesWithPath(outline, Qt::IntersectsItemShape);
    }
    const QTransform toScene = item->sceneTransform();
    if (toScene.type() > QTransform::TxTranslate) {
        outline.addRect(pixel);
        return item->collidesWithPath(toScene.inverted().map(outline), Qt::IntersectsItemShape);
    }
    const double dx = toScene.dx();
    const double dy = toScene.dy();
    if (item->type() == CanvasLinkNode::Type) {
        // The outline's corners, moved as the outline would be, and the
        // rectangle they span.
        const double left = pixel.x() + (-dx);
        const double right = (pixel.x() + pixel.width()) + (-dx);
        const double top = pixel.y() + (-dy);
        const double bottom = (pixel.y() + pixel.height()) + (-dy);
        const double minX = std::min(left, right);
        const double minY = std::min(top, bottom);
        const QRectF spanned(minX, minY, std::max(left, right) - minX, std::max(top, bottom) - minY);
        if (!static_cast<const CanvasLinkNode*>(item)->mayMeet(spanned))
            return false;
    }
    outline.addRect(pixel);
    outline.translate(-dx, -dy);
    return item->collidesWithPath(outline, Qt::IntersectsItemShape);
}

// An item that keeps its children within its shape: the scene's search
// then passes over children of a parent it refuses, which a bounds-first
// search cannot tell.
bool limitsChildren(const QGraphicsItem* item)
{
    return item->flags() & (QGraphicsItem::ItemClipsChildrenToShape | QGraphicsItem::ItemContainsChildrenInShape);
}

bool isIdeaTitle(const QGraphicsItem* item)
{
    return item->type() == QGraphicsTextItem::Type && item->parentItem()
        && item->parentItem()->type() == CanvasIdeaNode::Type;
}

// The pixel of the screen point as the scene's hover search takes it: a
// scene rectangle and the view's transform, or none where the search needs
// a polygon (a turned view) or has no view.
struct PixelQuery
{
    bool plain = false;
    QRectF pixel;
    QTransform deviceTransform;
};

PixelQuery pixelQuery(const QPoint& screenPos, QWidget* viewport)
{
    PixelQuery query;
    auto* view = viewport ? qobject_cast<QGraphicsView*>(viewport->parentWidget()) : nullptr;
    if (!view)
        return query;
    query.pixel = QRectF(QPointF(viewport->mapFromGlobal(screenPos)), QSizeF(1, 1));
    if (view->isTransformed()) {
        query.deviceTransform = view->viewportTransform();
        if (query.deviceTransform.type() > QTransform::TxScale)
            return query;
        query.pixel = query.deviceTransform.inverted().mapRect(query.pixel);
    }
    query.plain = true;
    return query;
}

// Qt's own search for the pixel, where the bounds-first one cannot stand in.
QList<QGraphicsItem*> sceneItemsAtPixel(const QGraphicsScene* scene, const QPoint& screenPos,
                                               const QPointF& scenePos, QWidget* viewport)
{
    auto* view = viewport ? qobject_cast<QGraphicsView*>(viewport->parentWidget()) : nullptr;
    if (!view)
        return scene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
    const QRectF pointRect(QPointF(viewport->mapFromGlobal(screenPos)), QSizeF(1, 1));
    if (!view->isTransformed())
        return scene->items(pointRect, Qt::IntersectsItemShape, Qt::DescendingOrder);
    const QTransform transform = view->viewportTransform();
    if (transform.type() > QTransform::TxScale)
        return scene->items(transform.inverted().map(pointRect), Qt::IntersectsItemShape, Qt::DescendingOrder,
                            transform);
    return scene->items(transform.inverted().mapRect(pointRect), Qt::IntersectsItemShape, Qt::DescendingOrder,
                        transform);
}

// The items whose bounds meet the pixel, in the order of the scene's search;
// empty with false where that order cannot stand in for the search's.
bool boundsCandidates(const QGraphicsScene* scene, const PixelQuery& query, QList<QGraphicsItem*>* found)
{
    *found = scene->items(query.pixel, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder, query.deviceTransform);
    for (const QGraphicsItem* item : std::as_const(*found)) {
        if (limitsChildren(item))
            return false;
    }
    return true;
}

// The scene's search over the families the index found, topmost first, as
// the scene walks them (children behind their item, the item, children in
// front, each in stacking order), with the tests the scene makes of each:
// shown, not fully transparent, bounds that meet the pixel; then the item
// must take hover and its shape meet the pixel. 1 with the item found, 0
// for none, -1 where the index's answer cannot stand in for the scene's.
int topmostTakingHover(QGraphicsItem* item, double parentOpacity, const PixelQuery& query, QGraphicsItem** hit)
{
    if (!item->isVisible())
        return 0;
    constexpr QGraphicsItem::GraphicsItemFlags refused = QGraphicsItem::ItemClipsChildrenToShape
        | QGraphicsItem::ItemContainsChildrenInShape | QGraphicsItem::ItemIgnoresTransformations
        | QGraphicsItem::ItemIgnoresParentOpacity | QGraphicsItem::ItemDoesntPropagateOpacityToChildren;
    if (item->flags() & refused)
        return -1;
    // The opacity as the scene combines it, from the top-level item down.
    const double opacity = item->parentItem() ? parentOpacity * item->opacity() : item->opacity();
    const QList<QGraphicsItem*> children = item->childItems();
    if (opacity < 0.001) {
        // None of the children ignores its parent's opacity (those refuse):
        // all are as transparent.
        for (const QGraphicsItem* child : children) {
            if (child->flags() & QGraphicsItem::ItemIgnoresParentOpacity)
                return -1;
        }
        return 0;
    }
    qsizetype behind = 0;
    while (behind < children.size() && (children.at(behind)->flags() & QGraphicsItem::ItemStacksBehindParent))
        ++behind;
    for (qsizetype i = children.size() - 1; i >= behind; --i) {
        if (const int found = topmostTakingHover(children.at(i), opacity, query, hit))
            return found;
    }
    if (CanvasHover::takesHover(item) && query.pixel.intersects(CanvasHoverIndex::searchedBounds(item))
        && meetsShape(item, query.pixel, query.deviceTransform)) {
        *hit = item;
        return 1;
    }
    for (qsizetype i = behind - 1; i >= 0; --i) {
        if (const int found = topmostTakingHover(children.at(i), opacity, query, hit))
            return found;
    }
    return 0;
}

// The index's answer for the pixel; false where the scene must answer.
bool indexedHoverItem(const QGraphicsScene* scene, const PixelQuery& query, QGraphicsItem** hit)
{
    *hit = nullptr;
    CanvasHoverIndex* index = CanvasHoverIndex::of(const_cast<QGraphicsScene*>(scene));
    int found = 0;
    const auto visit = [&](QGraphicsItem* root) {
        found = topmostTakingHover(root, 1.0, query, hit);
        return found != 0;
    };
    if (!index || !index->familiesAt(query.pixel, visit) || found < 0) {
        *hit = nullptr;
        return false;
    }
    return true;
}

} // namespace

CanvasHover::CanvasHover(QGraphicsScene* scene)
    : QObject(scene)
    , m_scene(scene)
{
}

CanvasHover::~CanvasHover() = default;

CanvasHover* CanvasHover::of(QGraphicsScene* scene)
{
    if (!scene)
        return nullptr;
    if (auto* found = scene->findChild<CanvasHover*>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new CanvasHover(scene);
}

bool CanvasHover::takesHover(const QGraphicsItem* item)
{
    // The canvas's own classes alone: the hover index files no others.
    return item && !item->isBlockedByModalPanel() && CanvasHoverIndex::isCanvasItem(item);
}

QList<QGraphicsItem*> CanvasHover::itemsAtPixel(const QGraphicsScene* scene, const QPoint& screenPos,
                                                const QPointF& scenePos, QWidget* viewport)
{
    const PixelQuery query = pixelQuery(screenPos, viewport);
    QList<QGraphicsItem*> found;
    if (!query.plain || !boundsCandidates(scene, query, &found))
        return sceneItemsAtPixel(scene, screenPos, scenePos, viewport);
    // Then the shape test the scene's search makes of each.
    found.removeIf([&](const QGraphicsItem* item) { return !meetsShape(item, query.pixel, query.deviceTransform); });
    return found;
}

QGraphicsItem* CanvasHover::hoverItemAt(const QGraphicsScene* scene, const QPoint& screenPos, const QPointF& scenePos,
                                        QWidget* viewport)
{
    const PixelQuery query = pixelQuery(screenPos, viewport);
    QGraphicsItem* hit = nullptr;
    if (query.plain && indexedHoverItem(scene, query, &hit))
        return hit;
    QList<QGraphicsItem*> found;
    if (query.plain && boundsCandidates(scene, query, &found)) {
        // Only items that take hover need their shape asked, from the top
        // down until one meets the pixel.
        for (QGraphicsItem* item : std::as_const(found)) {
            if (takesHover(item) && meetsShape(item, query.pixel, query.deviceTransform))
                return item;
        }
        return nullptr;
    }
    for (QGraphicsItem* item : sceneItemsAtPixel(scene, screenPos, scenePos, viewport)) {
        if (takesHover(item))
            return item;
    }
    return nullptr;
}

std::optional<Qt::CursorShape> CanvasHover::cursorOf(const QGraphicsItem* item, const QPointF& scenePos)
{
    if (!item)
        return std::nullopt;
    if (item->type() == CanvasIdeaNode::Type)
        return static_cast<const CanvasIdeaNode*>(item)->hoverCursorAt(item->mapFromScene(scenePos));
    if (item->type() == CanvasDragPoint::Type)
        return static_cast<const CanvasDragPoint*>(item)->cursorShape();
    if (isIdeaTitle(item))
        return Qt::IBeamCursor;
    // An editor shows the cursor of the part of its widget under the pointer.
    if (item->type() == QGraphicsProxyWidget::Type && item->hasCursor())
        return item->cursor().shape();
    return std::nullopt;
}

void CanvasHover::showCursor(QWidget* viewport, std::optional<Qt::CursorShape> shape)
{
    if (!viewport)
        return;
    if (auto* view = qobject_cast<CanvasView*>(viewport->parentWidget())) {
        view->showPointerCursor(shape);
        return;
    }
    CanvasView::applyViewportCursor(viewport, shape);
}

void CanvasHover::dropGone()
{
    // Items removed from the scene leave the list without hearing anything.
    m_hovered.removeIf([this](const QPointer<QGraphicsObject>& item) { return !item || item->scene() != m_scene; });
}

void CanvasHover::send(int type, QGraphicsItem* item, const QGraphicsSceneHoverEvent& from)
{
    QGraphicsSceneHoverEvent event{ QEvent::Type(type) };
    event.setWidget(from.widget());
    QTransform toItem;
    if (item->flags() & QGraphicsItem::ItemIgnoresTransformations) {
        auto* view = from.widget() ? qobject_cast<QGraphicsView*>(from.widget()->parentWidget()) : nullptr;
        const QTransform viewTransform = view ? view->viewportTransform() : QTransform();
        toItem = viewTransform * item->deviceTransform(viewTransform).inverted();
    } else {
        toItem = item->sceneTransform().inverted();
    }
    event.setPos(toItem.map(from.scenePos()));
    event.setScenePos(from.scenePos());
    event.setScreenPos(from.screenPos());
    event.setLastPos(toItem.map(from.lastScenePos()));
    event.setLastScenePos(from.lastScenePos());
    event.setLastScreenPos(from.lastScreenPos());
    event.setModifiers(from.modifiers());
    event.setTimestamp(from.timestamp());
    m_scene->sendEvent(item, &event);
}

bool CanvasHover::pointerAt(const QGraphicsSceneMouseEvent& mouse)
{
    dropGone();
    QGraphicsSceneHoverEvent hover;
    hover.setWidget(mouse.widget());
    hover.setPos(mouse.pos());
    hover.setScenePos(mouse.scenePos());
    hover.setScreenPos(mouse.screenPos());
    hover.setLastPos(mouse.lastPos());
    hover.setLastScenePos(mouse.lastScenePos());
    hover.setLastScreenPos(mouse.lastScreenPos());
    hover.setModifiers(mouse.modifiers());

    QGraphicsItem* top = hoverItemAt(m_scene, mouse.screenPos(), mouse.scenePos(), mouse.widget());
    const QPointer<QGraphicsObject> target = top ? top->toGraphicsObject() : nullptr;

    // The innermost item both the pointer's old and new places share.
    QGraphicsItem* common = (top && !m_hovered.isEmpty()) ? top->commonAncestorItem(m_hovered.constLast()) : nullptr;
    while (common && !takesHover(common))
        common = common->parentItem();
    if (common && common->panel() != top->panel())
        common = nullptr;
    const qsizetype kept = common ? m_hovered.indexOf(common->toGraphicsObject()) : -1;
    // Leaves to the items the pointer left, innermost first.
    while (m_hovered.size() > kept + 1) {
        const QPointer<QGraphicsObject> left = m_hovered.takeLast();
        if (left && left->scene() == m_scene && takesHover(left))
            send(QEvent::GraphicsSceneHoverLeave, left, hover);
    }
    // Enters to the items it came over, outermost first.
    QList<QGraphicsObject*> entered;
    for (QGraphicsItem* item = top; item && item != common; item = item->parentItem()) {
        if (QGraphicsObject* object = item->toGraphicsObject())
            entered.prepend(object);
        if (item->isPanel())
            break;
    }
    QList<QPointer<QGraphicsObject>> guarded(entered.cbegin(), entered.cend());
    for (const QPointer<QGraphicsObject>& item : std::as_const(guarded)) {
        if (!item || item->scene() != m_scene)
            continue;
        m_hovered.append(item);
        if (takesHover(item))
            send(QEvent::GraphicsSceneHoverEnter, item, hover);
    }
    bool moved = false;
    if (target && target->scene() == m_scene && !m_hovered.isEmpty() && m_hovered.constLast() == target) {
        send(QEvent::GraphicsSceneHoverMove, target, hover);
        moved = true;
    }
    showCursor(mouse.widget(),
               target && target->scene() == m_scene ? cursorOf(target, mouse.scenePos()) : std::nullopt);
    return moved;
}

void CanvasHover::pointerLeft(QWidget* viewport)
{
    dropGone();
    if (m_hovered.isEmpty())
        return;
    QGraphicsSceneHoverEvent hover;
    hover.setWidget(viewport);
    if (auto* view = viewport ? qobject_cast<QGraphicsView*>(viewport->parentWidget()) : nullptr) {
        const QPoint at = QCursor::pos();
        hover.setScenePos(view->mapToScene(viewport->mapFromGlobal(at)));
        hover.setLastScenePos(hover.scenePos());
        hover.setScreenPos(at);
        hover.setLastScreenPos(at);
    }
    while (!m_hovered.isEmpty()) {
        const QPointer<QGraphicsObject> left = m_hovered.takeLast();
        if (left && left->scene() == m_scene && takesHover(left))
            send(QEvent::GraphicsSceneHoverLeave, left, hover);
    }
}

} // namespace Orbel::MMView
