#pragma once

#include "mapview/canvas/canvasstate.h"

#include <QColor>
#include <QGraphicsLineItem>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUuid>

class QGraphicsEllipseItem;
class QGraphicsScene;

namespace Orbel::Document {
class CanvasNode;
}

namespace Orbel::MMView {

// One dotted grid line, kept with its flat end points so that it can be
// projected again whenever the view turns or tilts.
class CanvasGridLine : public QGraphicsLineItem
{
public:
    enum { Type = UserType + 401 };

    CanvasGridLine();
    ~CanvasGridLine() override;

    int type() const override { return Type; }

    int x1 = 0;
    int x2 = 0;
    int y1 = 0;
    int y2 = 0;
    int projectedX1 = 0;
    int projectedX2 = 0;
    int projectedY1 = 0;
    int projectedY2 = 0;
    bool inUse = false;
};

// The background grid of the current layer: line items at the very back of
// the scene, following the canvas node's grid settings of that layer and
// projected through the view's tilt and rotation. A marker shows the
// rotation centre in 3D.
class CanvasGrid : public QObject, public CanvasState
{
    Q_OBJECT

public:
    // The scene is also the parent.
    CanvasGrid(QGraphicsScene* scene, CanvasStateRoot* root, Document::CanvasNode* canvasNode);
    ~CanvasGrid() override;

    void setCanvasNode(Document::CanvasNode* canvasNode);
    Document::CanvasNode* canvasNode() const;

    // Visibility 3 always, 2 in 3D and during the 3D transition.
    bool isGridVisible() const;
    int lineDistance() const { return m_lineDistance; }
    int lineWidth() const { return m_lineWidth; }
    QColor color() const { return m_color; }
    int visibility() const { return m_visibility; }
    QRectF rect() const { return m_rect; }
    bool is3DAnimation() const { return m_3DAnimation; }
    // Deletes every line item and the centre marker.
    void clearLines();
    // The scene is about to delete every item it holds, the grid's lines
    // with them: the grid forgets them and the scene.
    void leaveScene();
    // The lines in use, horizontal ones first.
    QList<CanvasGridLine*> lines() const;

    void canvasStateChanged(int changes) override;
    void canvasModeChanged() override {}
    void displayOptionsChanged(int) override {}

public slots:
    void setLineColor(const QColor& color);
    void set3DAnimation(bool on);
    void handleGridVisibilityChanged(const QUuid& id, int layer, int visibility);
    void handleGridColorChanged(const QUuid& id, int layer, const QColor& color);
    void handleGridLineDistanceChanged(const QUuid& id, int layer, int distance);
    void handleGridLineWidthChanged(const QUuid& id, int layer, int width);
    void handleRectChanged(const QUuid& id, int layer, const QRectF& rect);

private:
    int layer() const;
    bool accepts(int layer) const;
    void rebuildLines();
    void applyVisibility();
    void applyPen();
    void project();

    QPointer<QGraphicsScene> m_scene;
    QGraphicsEllipseItem* m_centreMarker = nullptr;
    QList<CanvasGridLine*> m_lines;
    int m_lineDistance = 100;
    int m_lineWidth = 2;
    QColor m_color = Qt::gray;
    int m_visibility = 2;
    QRectF m_rect;
    bool m_3DAnimation = false;
    // The lines were last projected while hidden: their places are old.
    bool m_linesStale = false;
    QPointer<Document::CanvasNode> m_canvasNode;
};

} // namespace Orbel::MMView
