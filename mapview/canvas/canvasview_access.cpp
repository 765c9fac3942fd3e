// The canvas view's side of the map's accessibility.
#include "mapview/access/accessiblecanvasview.h"
#include "mapview/access/canvasaccessiblefactory.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"

#include <QAccessible>

namespace Orbel::MMView {

// Hands out the screen-reader interface for the view and, from then on, passes the scene's
// selection changes to tellScreenReaders(); the created and deleted slots send their own fixed
// event the same way.
QAccessibleInterface* CanvasView::createAccessibleInterface()
{
    // Qt::UniqueConnection keeps a second call from reporting each selection change twice.
    if (m_canvas)
        connect(m_canvas.data(), &QGraphicsScene::selectionChanged, this,
                &CanvasView::onAccessibleCanvasSelectionChanged, Qt::UniqueConnection);
    return new AccessibleCanvasView(this);
}

void CanvasView::onAccessibleCanvasSelectionChanged()
{
    tellScreenReaders(this, QAccessible::SelectionWithin);
}

void CanvasView::onAccessibleCanvasItemCreated()
{
    tellScreenReaders(this, QAccessible::ObjectCreated);
}

void CanvasView::onAccessibleCanvasItemDeleted()
{
    tellScreenReaders(this, QAccessible::ObjectDestroyed);
}

} // namespace Orbel::MMView
