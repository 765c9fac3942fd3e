// Canvas: a link drawn by clicks. Each click on the empty canvas adds a bend
// point, the pointer drags the rubber line's free end, and a click on an idea
// ends the link there; the clicked points become the link's path in its own
// frame, the start at (0, 0) and the end at (0, 1).
#include "mapview/canvas/canvas.h"

#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"

#include <cmath>

namespace Orbel::MMView {

void Canvas::addLinkBendPoint(const QPointF& scenePoint)
{
    const CanvasIdeaNode* start = linkStartItem();
    if (!start)
        return;
    m_linkPoints.append(scenePoint - start->pos());
    addLinkPreviewLine();
    updateLinkPreviewLine();
}

void Canvas::moveLinkEndPoint(const QPointF& scenePoint)
{
    const CanvasIdeaNode* start = linkStartItem();
    if (m_linkPoints.isEmpty() || !start)
        return;
    m_linkPoints.last() = scenePoint - start->pos();
    updateLinkPreviewLine();
}

void Canvas::finishLinkAt(CanvasIdeaNode* target)
{
    if (!target || mode() != LinkEndMode)
        return;
    CanvasIdeaNode* start = linkStartItem();
    if (!start) {
        stopLinkTracking();
        return;
    }
    clearLinkPreviewLines();
    const int layer = currentLayer();
    // A lone central idea joins the other tree: it is placed there after.
    QPointer<Document::IdeaNode> placed;
    const auto lone = [layer](Document::IdeaNode* idea) {
        return idea && idea->isCentral(layer) && idea->neighbourCount(layer) == 0;
    };
    if (lone(target->ideaNode()))
        placed = target->ideaNode();
    else if (lone(start->ideaNode()))
        placed = start->ideaNode();

    const QPointer<CanvasIdeaNode> guardedTarget(target);
    if (!m_linkPoints.isEmpty()) {
        QPolygonF points = m_linkPoints;
        if (points.size() == 1)
            points.append(QPointF(0, 0));
        const QPointF d = target->pos() - start->pos();
        points.last() = d;
        UIUtil::Vec2DList path(points);
        // Turns (dx, dy) into (0, distance).
        path.rotate(std::atan2(d.x(), d.y()) * 57.29577951471995);
        const double distance = std::hypot(d.x(), d.y());
        if (distance != 0.0 && std::isfinite(distance))
            path.scale(1.0 / distance, 1.0 / distance);
        else
            path.setPointAt(path.count() - 1, UIUtil::Vec2D(0, 1));
        linkWithPoints(start, target, path);
    } else {
        linkAsChild(start, target, nullptr);
    }

    Document::IdeaNode* targetIdea = guardedTarget ? guardedTarget->ideaNode() : nullptr;
    if (autoArrange() && targetIdea) {
        if (Document::IdeaNode* central = targetIdea->centralIdea(layer)) {
            if (placed)
                placed->placeAfterLastSibling(layer);
            central->autoArrangeQuietly(layer, true, 0.0, false);
        }
    }
    refreshScene();
}

void Canvas::linkWithPoints(CanvasIdeaNode* fromItem, CanvasIdeaNode* toItem, const UIUtil::Vec2DList& path)
{
    if (isReadOnly() || !fromItem || !toItem || fromItem == toItem || hasLinkBetween(fromItem, toItem))
        return;
    addLinkWithPoints(fromItem, toItem, path, nullptr);
}

void Canvas::linkAsChild(CanvasIdeaNode* fromItem, CanvasIdeaNode* toItem, CanvasIdeaNode* hint)
{
    if (isReadOnly())
        return;
    UIUtil::Vec2DList straight;
    straight.append(UIUtil::Vec2D(0, 0));
    straight.append(UIUtil::Vec2D(0, 1));
    addLinkWithPoints(fromItem, toItem, straight, hint);
}

} // namespace Orbel::MMView
