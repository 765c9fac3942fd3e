// The canvas's hover search set beside the scene's own search, pixel by
// pixel over a view's viewport.
#pragma once

#include <QString>

class QGraphicsItem;
class QGraphicsView;
class QPoint;

namespace Orbel::MMView {
class Canvas;
}

namespace Orbel::Test {

// The scene's own answer: the first item of its search at the pixel that
// takes hover.
QGraphicsItem* sceneHoverItem(MMView::Canvas* canvas, QGraphicsView* view, const QPoint& at);

// Empty where the canvas's hover search agrees with the scene's at every
// pixel probed (every stepX-th of a row, every stepY-th row), else where and
// how they differ. Counts the probed pixels over an item in onItems and,
// when watched is given, those whose item is watched or one of its children
// in onWatched.
QString compareHoverSearch(MMView::Canvas* canvas, QGraphicsView* view, int stepX, int stepY, int* onItems,
                           const QGraphicsItem* watched = nullptr, int* onWatched = nullptr);

} // namespace Orbel::Test
