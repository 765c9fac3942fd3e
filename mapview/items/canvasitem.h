#pragma once

#include "mapview/canvas/canvasstate.h"

#include <QGraphicsObject>
#include <QPointer>
#include <QString>
#include <QUuid>

namespace Orbel::Document {
class DrawableNode;
}

namespace Orbel::MMView {

class Canvas;
class CanvasIdeaNode;
class CanvasLinkNode;

// Base of the graphics items that show a document's ideas and links on the
// map canvas. An item follows its node and the canvas's view state; it
// changes the document only through the node's own setters.
class CanvasItem : public QGraphicsObject, public CanvasState
{
    Q_OBJECT

public:
    // The item registers with the canvas's view state; both may be none.
    CanvasItem(Canvas* canvas, Document::DrawableNode* drawable);
    ~CanvasItem() override;

    // The document node shown, or none once it is gone.
    virtual Document::DrawableNode* node() const = 0;
    // Takes the item and its children out of the scene and deletes it later.
    virtual void removeFromCanvas() = 0;
    // Recomputes what the item draws from its node and its neighbours.
    virtual void refreshGeometry() = 0;

    virtual bool isIdea() const { return false; }
    virtual CanvasIdeaNode* asIdea() { return nullptr; }
    virtual bool isLink() const { return false; }
    virtual CanvasLinkNode* asLink() { return nullptr; }

    // Out of line: the guarded pointer needs the complete scene class.
    Canvas* canvas() const;
    QUuid nodeId() const { return m_id; }
    QString title() const { return m_title; }
    bool isLocked() const { return m_locked; }
    // Hidden under a collapsed subtree on the current layer.
    bool isCollapsed() const { return m_collapsed; }
    // Whether the in-place title editor exists and is open; items get their
    // editors with the in-place title editing.
    bool isTitleEditOpen() const;
    // The node's current layer: the view state's, 0 without one.
    int currentLayer() const;
    // Set while the canvas has the item among those moved since it last
    // measured the map.
    bool isNotedAsMoved() const { return m_notedAsMoved; }
    void setNotedAsMoved(bool noted) { m_notedAsMoved = noted; }

    // CanvasState.
    void canvasStateChanged(int changes) override;
    void canvasModeChanged() override {}
    void displayOptionsChanged(int options) override;

public slots:
    // Commits and closes the in-place title editor; nothing when none is open.
    void hideTitleEdit();
    void onIdChanged(const QUuid& oldId, const QUuid& newId);
    virtual void handleTitleChanged(const QUuid& id, const QString& title);
    virtual void handleVisibilityChanged(const QUuid& id, int layer, bool visible);
    virtual void handleCollapsedChanged(const QUuid& id, int layer, bool collapsed);
    virtual void handleIsSelectedChanged(const QUuid& id, bool selected);
    virtual void handleIsLockedChanged(const QUuid& id, bool locked);

signals:
    void titleEditClosed(Orbel::MMView::CanvasItem* item);
    void titleEditClosedByReturn(Orbel::MMView::CanvasItem* item);
    void titleEditClosedByCtrlReturn(Orbel::MMView::CanvasItem* item);
    void showSelectionContextMenu(const QPoint& screenPos);
    void collapsedChanged(const QUuid& id, int layer, bool collapsed);
    // Declared for the canvas, which follows it; the node's own visibility
    // signal is what the item reacts to.
    void visibilityChanged(const QUuid& id, int layer, bool visible);

protected:
    // The node's signals the base follows; subclasses call it once their own
    // members are set up.
    virtual void connectToNode();
    virtual void disconnectFromNode();
    void setCollapsed(bool collapsed);
    // Whether the layer transition of the canvas is moving the items.
    bool layerTransitionRunning() const;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    QUuid m_id;
    QPointer<Canvas> m_canvas;
    QString m_title;
    bool m_collapsed = false;
    bool m_locked = false;
    bool m_ready = false;
    bool m_notedAsMoved = false;
};

} // namespace Orbel::MMView
