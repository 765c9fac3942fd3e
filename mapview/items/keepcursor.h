#pragma once

#include <QCursor>
#include <QGraphicsItem>

namespace Orbel::MMView {

// Gives the item the cursor unless it has it already. Each cursor change of
// an item under the pointer has Qt search the scene for the items at the
// pointer, every item whose bounds hold that point: on a large map with long
// links that is thousands of shapes, once per drag step and per hover move,
// where the cursor stays the same.
inline void keepCursor(QGraphicsItem* item, Qt::CursorShape shape)
{
    if (!item->hasCursor() || item->cursor().shape() != shape)
        item->setCursor(shape);
}

} // namespace Orbel::MMView
