/*
 * Checks the canvas's hover lookup against Qt's scene search. compareHoverSearch() walks a grid of
 * viewport pixels, asks both for the item at each one and stops at the first mismatch, with
 * sceneHoverItem() giving the expected answer.
 */
#include "tests/mapview/helper_hovercompare.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashover.h"

#include <QGraphicsItem>
#include <QGraphicsView>

namespace Orbel::Test {

using MMView::CanvasHover;

QGraphicsItem* sceneHoverItem(MMView::Canvas* canvas, QGraphicsView* view, const QPoint& at)
{
    // The pixel's square taken back to the scene, so it shrinks as the zoom grows: at zoom 2 it is
    // half a scene unit wide.
    const QRectF pixel = view->viewportTransform().inverted().mapRect(QRectF(at, QSizeF(1, 1)));
    for (QGraphicsItem* item :
         canvas->items(pixel, Qt::IntersectsItemShape, Qt::DescendingOrder, view->viewportTransform())) {
        if (CanvasHover::takesHover(item))
            return item;
    }
    return nullptr;
}

QString compareHoverSearch(MMView::Canvas* canvas, QGraphicsView* view, int stepX, int stepY, int* onItems,
                           const QGraphicsItem* watched, int* onWatched)
{
    // The counters are added to, not reset, so the caller zeroes them first; onItems must not be
    // null, and both steps must be positive.
    QWidget* viewport = view->viewport();
    for (int y = 1; y < viewport->height(); y += stepY) {
        for (int x = 2; x < viewport->width(); x += stepX) {
            const QPoint at(x, y);
            QGraphicsItem* expected = sceneHoverItem(canvas, view, at);
            QGraphicsItem* found =
                CanvasHover::hoverItemAt(canvas, viewport->mapToGlobal(at), view->mapToScene(at), viewport);
            if (found != expected)
                return QStringLiteral("at %1, %2: found type %3, scene type %4")
                    .arg(x)
                    .arg(y)
                    .arg(found ? found->type() : 0)
                    .arg(expected ? expected->type() : 0);
            *onItems += expected ? 1 : 0;
            if (watched && onWatched) {
                // Climbing the parents lets a hit on a child count for watched, at most once per
                // pixel.
                for (const QGraphicsItem* item = expected; item; item = item->parentItem())
                    *onWatched += item == watched ? 1 : 0;
            }
        }
    }
    return {};
}

} // namespace Orbel::Test
