// The bend-point handles of a selected link and the bending they drive.
#include "mapview/items/canvaslinknode.h"

#include "core/global/enums.h"
#include "core/uiutil/colorhelpers.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinkpoint.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"

#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

#include <algorithm>

namespace Orbel::MMView {

namespace {

QPointF toPointF(const UIUtil::Vec2D& point)
{
    return { point.x, point.y };
}

UIUtil::Vec2D toVec2D(const QPointF& point)
{
    return { point.x(), point.y() };
}

} // namespace

QList<CanvasLinkPoint*> CanvasLinkNode::linkPoints() const
{
    QList<CanvasLinkPoint*> points;
    for (const QPointer<CanvasLinkPoint>& point : m_linkPoints) {
        if (point)
            points.append(point.data());
    }
    return points;
}

void CanvasLinkNode::syncLinkPoints(bool make)
{
    // Most links are never selected: they get no handles until they are.
    if (m_linkPoints.isEmpty() && !make) {
        m_handlesSynced = true;
        return;
    }
    m_handlesSynced = false;
    if (m_linkPoints.size() == m_controlPoints.count()) {
        for (qsizetype i = 0; i < m_linkPoints.size(); ++i) {
            if (CanvasLinkPoint* point = m_linkPoints.at(i).data())
                point->setPos(mapFromScene(toPointF(m_controlPoints.at(int(i)))));
        }
        m_handlesSynced = true;
        return;
    }
    for (const QPointer<CanvasLinkPoint>& point : std::as_const(m_linkPoints)) {
        if (!point)
            continue;
        point->setVisible(false);
        if (QGraphicsScene* owner = point->scene())
            owner->removeItem(point);
        // Out of the scene it is no longer a child of this link, which may go
        // before it does.
        QObject::disconnect(point, nullptr, point, nullptr);
        point->deleteLater();
    }
    m_linkPoints.clear();
    const QColor colour = UIUtil::contrastingColor(m_backgroundColor);
    for (int i = 0; i < m_controlPoints.count(); ++i) {
        auto* point = new CanvasLinkPoint(this, m_handleSize, mapFromScene(toPointF(m_controlPoints.at(int(i)))), colour);
        point->setVisible(false);
        // Heard in the handle's own name: Qt looks up the sender of each
        // signal the link's node sends it among every connection made to the
        // link, newest first, and a selected link has handles as long as it
        // stays selected. A handle is a child of this link and goes with it.
        connect(point, &QGraphicsObject::xChanged, point, [this] { handlePointsMoved(); });
        connect(point, &QGraphicsObject::yChanged, point, [this] { handlePointsMoved(); });
        m_linkPoints.append(point);
    }
    updateLinkPointsVisibility();
    m_handlesSynced = true;
}

void CanvasLinkNode::updateLinkPointsVisibility()
{
    const Document::LinkNode* link = m_linkNode.data();
    const bool shown = isLive() && isSelected() && hasEndItems() && m_fromItem->isVisible() && m_toItem->isVisible()
        && link->canEditPoints() && link->state() == Document::Node::Active && link->isVisible(currentLayer())
        && !isCollapsed() && opacity() > 0.5;
    if (shown && m_linkPoints.size() != m_controlPoints.count()) {
        // Making the handles shows them through this call again.
        syncLinkPoints(true);
        return;
    }
    const QColor colour = UIUtil::contrastingColor(m_backgroundColor);
    for (const QPointer<CanvasLinkPoint>& point : std::as_const(m_linkPoints)) {
        if (!point)
            continue;
        if (shown)
            point->setColor(colour);
        point->setVisible(shown);
    }
}

void CanvasLinkNode::handlePointsMoved()
{
    if (!isLive() || !m_handlesSynced || isLocked() || m_linkNode->isLocked())
        return;
    Document::LinkNode* link = m_linkNode.data();
    beginGeometryChange();
    m_storingPoints = true;
    link->setUseDefaultShape(false);
    m_useDefaultShape = false;
    storeHandlePoints();
    m_storingPoints = false;
    updateCentreLine();
    updateOutline();
    updateDashHoles();
    endGeometryChange();
}

void CanvasLinkNode::storeHandlePoints()
{
    Document::LinkNode* link = m_linkNode.data();
    const qsizetype count = std::min<qsizetype>(m_linkPoints.size(), m_controlPoints.count());
    if (count < 2)
        return;
    // The ends stay on the ideas: their handles go back.
    m_handlesSynced = false;
    for (qsizetype i = 0; i < count; ++i) {
        CanvasLinkPoint* point = m_linkPoints.at(i).data();
        if (!point)
            continue;
        if (i == 0 || i == count - 1)
            point->setPos(mapFromScene(toPointF(m_controlPoints.at(int(i)))));
        else
            m_controlPoints.setPointAt(int(i), toVec2D(mapToScene(point->pos())));
    }
    m_handlesSynced = true;
    UIUtil::Vec2DList bend;
    for (int i = 0; i < m_controlPoints.count(); ++i) {
        if (i == 0)
            bend.append(UIUtil::Vec2D(0.0, 0.0));
        else if (i == m_controlPoints.count() - 1)
            bend.append(UIUtil::Vec2D(0.0, 1.0));
        else
            bend.append(link->toLinkFrame(toFlat(toPointF(m_controlPoints.at(int(i))))));
    }
    m_bendPoints = bend;
    // A middle child of a list or chain keeps its points with the layout,
    // outside the undo history.
    if (!m_isReference && Global::Enums::isListOrChainLayout(m_fromSubtreeLayout) && !toIsFirstChild()
        && !toIsLastChild())
        link->setLayoutPoints(bend);
    else
        link->setPoints(bend);
}

void CanvasLinkNode::takeHandleEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
        // The switch to a shape of its own and every point of the drag are
        // one step.
        if (static_cast<QGraphicsSceneMouseEvent*>(event)->button() == Qt::LeftButton && isLive() && !isLocked()
            && !m_linkNode->isLocked() && m_canvas && m_canvas->documentNode())
            m_pointsOperation = m_canvas->documentNode()->startOperation(tr("change points"));
        break;
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::UngrabMouse:
        m_pointsOperation = OrbelUtil::OperationHandle();
        // A handle the link did not take (a locked link's) goes back.
        if (isLive() && m_linkPoints.size() == m_controlPoints.count())
            syncLinkPoints(false);
        break;
    default:
        break;
    }
}

} // namespace Orbel::MMView
