/*
 * Ties a holder to at most one root: setRoot leaves the old root before joining the new one, whose
 * registerState sets m_root, and the destructor leaves whichever root is still there.
 */
#include "mapview/canvas/canvasstate.h"

#include "mapview/canvas/canvasstateroot.h"

namespace Orbel::MMView {

CanvasState::CanvasState(CanvasStateRoot* root)
{
    setRoot(root);
}

CanvasState::~CanvasState()
{
    if (m_root)
        m_root->unregisterState(this);
}

UIUtil::Vec2D CanvasState::snapToGridPoint(const UIUtil::Vec2D& point) const
{
    return m_root ? m_root->snapToGridPoint(point) : point;
}

void CanvasState::setRoot(CanvasStateRoot* root)
{
    if (root == m_root)
        return;
    if (m_root)
        m_root->unregisterState(this);
    m_root = nullptr;
    if (root)
        root->registerState(this);
}

} // namespace Orbel::MMView
