#include "mapview/items/canvaslinknode.h"

#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/idea/linknode.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>

namespace Orbel::MMView {

CanvasLinkNode::CanvasLinkNode(Canvas* canvas, Document::LinkNode* link)
    : CanvasItem(canvas, link)
    , m_linkNode(link)
{
    if (canvas)
        m_backgroundColor = canvas->backgroundColor();
    connectToNode();
}

CanvasLinkNode::~CanvasLinkNode()
{
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
}

Document::DrawableNode* CanvasLinkNode::node() const
{
    return m_linkNode.data();
}

Document::LinkNode* CanvasLinkNode::linkNode() const
{
    return m_linkNode.data();
}

CanvasIdeaNode* CanvasLinkNode::fromItem() const
{
    return m_fromItem.data();
}

CanvasIdeaNode* CanvasLinkNode::toItem() const
{
    return m_toItem.data();
}

bool CanvasLinkNode::hasEndItems() const
{
    return m_fromItem && m_toItem;
}

QRectF CanvasLinkNode::boundingRect() const
{
    if (!hasEndItems())
        return QRectF();
    const double margin = (m_linkNode ? m_linkNode->lineWidth() : 2) + 2.0;
    return QRectF(m_fromEnd, m_toEnd).normalized().adjusted(-margin, -margin, margin, margin);
}

QPainterPath CanvasLinkNode::shape() const
{
    QPainterPath path;
    if (!hasEndItems())
        return path;
    path.moveTo(m_fromEnd);
    path.lineTo(m_toEnd);
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(2, m_linkNode ? m_linkNode->lineWidth() : 2) * 2);
    return stroker.createStroke(path);
}

void CanvasLinkNode::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const Document::LinkNode* link = linkNode();
    if (!painter || !link || !hasEndItems())
        return;
    QPen pen(link->effectiveLineColor(link->linkLayer()));
    pen.setWidthF(std::max(1, link->lineWidth()));
    if (isSelected())
        pen.setStyle(Qt::DashLine);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->drawLine(m_fromEnd, m_toEnd);
}

void CanvasLinkNode::removeFromCanvas()
{
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
    disconnectFromNode();
    m_linkNode = nullptr;
    deleteLater();
    if (Canvas* owner = canvas())
        owner->recalculateSceneRect(false);
}

void CanvasLinkNode::refreshGeometry()
{
    updateGeometry();
}

void CanvasLinkNode::setEndItems(CanvasIdeaNode* fromItem, CanvasIdeaNode* toItem, bool)
{
    if (!linkNode())
        return;
    if (fromItem == m_fromItem.data() && toItem == m_toItem.data() && fromItem && toItem) {
        // The same ends again: only the geometry is worked out anew.
        updateGeometry();
        return;
    }
    for (CanvasIdeaNode* old : { m_fromItem.data(), m_toItem.data() }) {
        if (old)
            disconnect(old, &CanvasIdeaNode::movedTo, this, &CanvasLinkNode::handleEndMovedTo);
        if (old)
            disconnect(old, &CanvasIdeaNode::localMovedTo, this, &CanvasLinkNode::handleEndMovedTo);
    }
    m_fromItem = fromItem;
    m_toItem = toItem;
    for (CanvasIdeaNode* end : { fromItem, toItem }) {
        if (!end)
            continue;
        connect(end, &CanvasIdeaNode::movedTo, this, &CanvasLinkNode::handleEndMovedTo, Qt::UniqueConnection);
        connect(end, &CanvasIdeaNode::localMovedTo, this, &CanvasLinkNode::handleEndMovedTo, Qt::UniqueConnection);
        // Links stay behind the ideas they join.
        if (end->zValue() <= zValue())
            setZValue(end->zValue() - 0.0001);
    }
    updateGeometry();
}

void CanvasLinkNode::setBackgroundColor(const QColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    update();
}

UIUtil::Vec2DList CanvasLinkNode::pathPoints() const
{
    UIUtil::Vec2DList points;
    if (!hasEndItems())
        return points;
    points.append(UIUtil::Vec2D(m_fromEnd.x(), m_fromEnd.y()));
    points.append(UIUtil::Vec2D(m_toEnd.x(), m_toEnd.y()));
    return points;
}

void CanvasLinkNode::handleEndMovedTo(const QUuid&, int, const QPointF&, bool)
{
    updateGeometry();
}

void CanvasLinkNode::handleLinkedToNode(const QUuid&, int)
{
    Canvas* owner = canvas();
    if (hasEndItems() || !owner || !linkNode())
        return;
    CanvasIdeaNode* from = nullptr;
    CanvasIdeaNode* to = nullptr;
    if (owner->findEndItems(linkNode(), from, to))
        setEndItems(from, to, true);
}

void CanvasLinkNode::connectToNode()
{
    CanvasItem::connectToNode();
    if (Document::LinkNode* link = linkNode()) {
        connect(link, &Document::DrawableNode::linkedToNode, this, &CanvasLinkNode::handleLinkedToNode,
                Qt::UniqueConnection);
    }
}

void CanvasLinkNode::canvasStateChanged(int changes)
{
    CanvasItem::canvasStateChanged(changes);
    const int moving = CanvasStateRoot::OffsetOrRectChanged | CanvasStateRoot::AnglesChanged
        | CanvasStateRoot::CentreChanged | CanvasStateRoot::ZoomChanged;
    if (changes & moving)
        updateGeometry();
}

void CanvasLinkNode::updateGeometry()
{
    if (!hasEndItems())
        return;
    const QPointF from = m_fromItem->pos();
    const QPointF to = m_toItem->pos();
    if (from == m_fromEnd && to == m_toEnd && !m_path.isEmpty())
        return;
    prepareGeometryChange();
    m_fromEnd = from;
    m_toEnd = to;
    m_path = QPolygonF({ from, to });
    update();
    if (Canvas* owner = canvas())
        owner->noteItemMoved(this);
}

} // namespace Orbel::MMView
