#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class QGraphicsItem;
class QGraphicsObject;
class QGraphicsScene;
class QGraphicsSceneHoverEvent;
class QGraphicsSceneMouseEvent;
class QPoint;
class QPointF;
class QWidget;

namespace Orbel::MMView {

// Hover for the items of one canvas, and the pointer's cursor over it.
// No item of the map accepts hover or keeps a cursor of its own: once one
// did, Qt's scene would search all items at the pointer on every move, on
// every release and on every cursor change, which on a large map with long
// links is thousands of shape tests each time. This finds the items at the
// pointer itself, passing over links whose centre line stays clear of the
// pixel without building a path for them, and sends the hover events Qt
// would send: leaves to the items no longer under the pointer, enters from
// the outermost item in, and a move to the topmost. It then chooses the
// viewport's cursor from the item under the pointer.
class CanvasHover : public QObject
{
    Q_OBJECT

public:
    explicit CanvasHover(QGraphicsScene* scene);
    ~CanvasHover() override;
    // The scene's, made on first use; it lives as long as the scene.
    static CanvasHover* of(QGraphicsScene* scene);

    // The pointer rests at the place of a move with no button held and no
    // item grabbing the mouse, or of the release that ended a grab. True
    // when the topmost item that takes hover heard a move.
    bool pointerAt(const QGraphicsSceneMouseEvent& event);
    // The pointer left the viewport: every hovered item hears it leave.
    void pointerLeft(QWidget* viewport);

    // Whether the item hears hover from the canvas: ideas, links, titles,
    // drag points and title editors.
    static bool takesHover(const QGraphicsItem* item);
    // The items at the viewport pixel of the screen point, topmost first,
    // exactly those Qt's scene finds for a hover there.
    static QList<QGraphicsItem*> itemsAtPixel(const QGraphicsScene* scene, const QPoint& screenPos,
                                              const QPointF& scenePos, QWidget* viewport);
    // The topmost of those that takes hover, or none: what a hover there
    // reaches.
    static QGraphicsItem* hoverItemAt(const QGraphicsScene* scene, const QPoint& screenPos, const QPointF& scenePos,
                                      QWidget* viewport);
    // The cursor the item under the pointer asks for at the scene point;
    // none for the viewport's own.
    static std::optional<Qt::CursorShape> cursorOf(const QGraphicsItem* item, const QPointF& scenePos);
    // Shows the cursor on the viewport (none: the viewport's own), unless it
    // shows it already.
    static void showCursor(QWidget* viewport, std::optional<Qt::CursorShape> shape);

private:
    void send(int type, QGraphicsItem* item, const QGraphicsSceneHoverEvent& from);
    void dropGone();

    QGraphicsScene* m_scene;
    // Hovered items, outermost first, as Qt keeps them.
    QList<QPointer<QGraphicsObject>> m_hovered;
};

} // namespace Orbel::MMView
