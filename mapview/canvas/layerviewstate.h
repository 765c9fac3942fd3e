#pragma once

#include <QRectF>

namespace Orbel::MMView {

// What the canvas remembers of one layer between visits: whether it has been
// shown yet, and the canvas rectangle it had then with the one before it.
struct LayerViewState
{
    bool firstVisit = true;
    QRectF canvasRect;
    QRectF previousCanvasRect;
};

} // namespace Orbel::MMView
