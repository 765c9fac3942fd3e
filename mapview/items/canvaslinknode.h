#pragma once

#include "core/uiutil/vec2dlist.h"
#include "mapview/items/canvasitem.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QUuid>

namespace Orbel::Document {
class LinkNode;
}

namespace Orbel::MMView {

// The canvas item of one link, drawn between the items of its two end ideas
// once the canvas has handed them over.
class CanvasLinkNode : public CanvasItem
{
    Q_OBJECT

public:
    enum { Type = UserType + 301 };

    CanvasLinkNode(Canvas* canvas, Document::LinkNode* link);
    ~CanvasLinkNode() override;

    int type() const override { return Type; }
    Document::DrawableNode* node() const override;
    Document::LinkNode* linkNode() const;
    bool isLink() const override { return true; }
    CanvasLinkNode* asLink() override { return this; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void removeFromCanvas() override;
    void refreshGeometry() override;

    // Follows the two end items from now on; recalculate asks for the bend
    // points to be laid out again.
    void setEndItems(CanvasIdeaNode* fromItem, CanvasIdeaNode* toItem, bool recalculate);
    CanvasIdeaNode* fromItem() const;
    CanvasIdeaNode* toItem() const;
    bool hasEndItems() const;
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }

    // Where the link leaves its from-idea and reaches its to-idea, and the
    // points of its path from end to end, in view coordinates.
    QPointF fromEnd() const { return m_fromEnd; }
    QPointF toEnd() const { return m_toEnd; }
    UIUtil::Vec2DList pathPoints() const;
    // The same points, kept with the geometry: empty without both ends.
    const QPolygonF& path() const { return m_path; }

    void canvasStateChanged(int changes) override;

public slots:
    void handleEndMovedTo(const QUuid& id, int layer, const QPointF& position, bool shown);
    // A link joined to its ideas after its item was made takes its ends as
    // soon as both ideas have items.
    void handleLinkedToNode(const QUuid& ideaId, int layer);

protected:
    void connectToNode() override;

private:
    void updateGeometry();

    QPointer<Document::LinkNode> m_linkNode;
    QPointer<CanvasIdeaNode> m_fromItem;
    QPointer<CanvasIdeaNode> m_toItem;
    QPointF m_fromEnd;
    QPointF m_toEnd;
    QPolygonF m_path;
    QColor m_backgroundColor = Qt::white;
};

} // namespace Orbel::MMView
