#pragma once

#include "core/uiutil/vec2d.h"
#include "mapview/items/canvasitem.h"
#include "shapes/shapeclient.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QUuid>

namespace Orbel::Document {
class IdeaNode;
}

namespace Orbel::MMView {

// The canvas item of one idea: it stands at the idea's position on the
// current layer, mapped into the tilted and rotated view, draws the idea's
// shape with its title, and is itself the shape client that draws it.
class CanvasIdeaNode : public CanvasItem, public ShapeLib::ShapeClient
{
    Q_OBJECT

public:
    enum { Type = UserType + 201 };

    CanvasIdeaNode(Canvas* canvas, Document::IdeaNode* idea);
    ~CanvasIdeaNode() override;

    int type() const override { return Type; }
    Document::DrawableNode* node() const override;
    Document::IdeaNode* ideaNode() const;
    bool isIdea() const override { return true; }
    CanvasIdeaNode* asIdea() override { return this; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void removeFromCanvas() override;
    void refreshGeometry() override;
    // Re-applies the idea's stored position on the current layer.
    virtual void syncPositionFromDocument();
    // The colour behind titles drawn beside the shape.
    void setCanvasBackgroundColor(const QColor& color);
    QColor canvasBackgroundColor() const { return m_backgroundColor; }
    // While set, selection is not drawn: the scene is being rendered into a
    // picture or an image.
    void setRenderingForOutput(bool rendering);
    bool isRenderingForOutput() const { return m_renderingForOutput; }

    // The idea is central on the current layer.
    bool isCentral() const { return m_isCentral; }
    // Visible and not collapsed on the layer.
    bool isShownOnLayer(int layer) const;

    // Local moves: the item moves on screen only; ending the move writes its
    // flat position into the idea and commits the idea's pending rotation.
    bool isLocalMoveActive() const { return m_localMoveActive; }
    void setLocalMoveActive(bool active);
    bool localMoveBy(const UIUtil::Vec2D& delta, bool withSubtree, bool followDocumentOffsets);
    void localMoveTo(const UIUtil::Vec2D& target, bool withSubtree, bool followDocumentOffsets);
    // The item's position in flat map coordinates.
    UIUtil::Vec2D flatPosition() const;

    void canvasStateChanged(int changes) override;

public slots:
    void handleXYChanged(const QUuid& id, int layer, const Orbel::UIUtil::Vec2D& position);
    void handleTitleChanged(const QUuid& id, const QString& title) override;
    void handleIsCentralChanged(const QUuid& id, int layer, bool central);

signals:
    // The last argument: the idea is visible and not collapsed on the layer.
    void movedTo(const QUuid& id, int layer, const QPointF& position, bool shown);
    void localMovedTo(const QUuid& id, int layer, const QPointF& position, bool shown);

protected:
    void connectToNode() override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // Position and stacking from the idea's stored position.
    void placeAtDocumentPosition();

    QPointer<Document::IdeaNode> m_ideaNode;
    QColor m_backgroundColor = Qt::white;
    bool m_isCentral = true;
    bool m_localMoveActive = false;
    bool m_renderingForOutput = false;
};

} // namespace Orbel::MMView
