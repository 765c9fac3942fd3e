#pragma once

#include "core/uiutil/vec2d.h"

namespace Orbel::MMView {

class CanvasStateRoot;

// Base of every object that follows the shared view state of one map view
// (the view, the items, titles, title editors, the grid). A holder registers
// with its root and hears of changes by bit sets (CanvasStateRoot's
// StateChange and DisplayOption); a root destroyed first leaves it with
// none.
class CanvasState
{
public:
    // root may be none.
    explicit CanvasState(CanvasStateRoot* root);
    virtual ~CanvasState();

    CanvasState(const CanvasState&) = delete;
    CanvasState& operator=(const CanvasState&) = delete;

    virtual void canvasStateChanged(int changes) = 0;
    virtual void canvasModeChanged() = 0;
    virtual void displayOptionsChanged(int options) = 0;
    virtual void snapToGridChanged() {}
    // The root's snapped point, or the point itself without a root.
    virtual UIUtil::Vec2D snapToGridPoint(const UIUtil::Vec2D& point) const;

    CanvasStateRoot* root() const { return m_root; }
    // Leaves the old root first; none is allowed.
    void setRoot(CanvasStateRoot* root);

protected:
    // The holder has nothing to do on a notice that leaves every point of
    // the picture where it was (CanvasStateRoot::noticeKeepsPlaces): the
    // root passes it by on such notices from then on.
    void passNoticesKeepingPlaces() { m_passesNoticesKeepingPlaces = true; }

private:
    friend class CanvasStateRoot;

    CanvasStateRoot* m_root = nullptr;
    bool m_passesNoticesKeepingPlaces = false;
    // The holder's slot in its root's list, so that leaving costs no search.
    int m_slot = -1;
};

} // namespace Orbel::MMView
