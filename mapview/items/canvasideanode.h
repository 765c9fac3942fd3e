#pragma once

#include "core/global/enums.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "mapview/items/canvasitem.h"
#include "shapes/shapeclient.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QTransform>
#include <QUuid>

#include <memory>
#include <optional>

namespace Orbel::Document {
class IdeaNode;
}

namespace Orbel::UIUtil {
class CountdownMouseCursor;
}

namespace Orbel::OrbelBase {
class Container;
}

class QMimeData;

namespace Orbel::MMView {

class CanvasDragPoint;
class CanvasIdeaTitle;

// The canvas item of one idea: it stands at the idea's position on the
// current layer, mapped into the tilted and rotated view, and is itself the
// shape client that draws the idea's shape; its title is a child item.
//
// Showing a map never writes to it: what the item computes to show an idea
// (axes lengthened to a visible size, a title fitted into its shape) stays
// in its own drawing data. Only a fit that follows a change of the idea's
// title, font, shape, title location or fit option, made while the
// document's undo stack is idle, is written back, inside that change's step.
class CanvasIdeaNode : public CanvasItem, public ShapeLib::ShapeClient
{
    Q_OBJECT

public:
    enum { Type = UserType + 201 };
    // Stacking values stay within the range of the background items
    // (-1e7), so that a small difference keeps its meaning.
    static constexpr double MaxZ = 1e7;
    // While one is held for a canvas, its ideas come to the top without
    // telling their links: the holder has seen that no link of the canvas
    // stands at the top or over one of its ideas, so a raise moves none of
    // them. Without one, a raise asks the canvas the same.
    class QuietRaise
    {
    public:
        explicit QuietRaise(const Canvas* canvas);
        ~QuietRaise();
        QuietRaise(const QuietRaise&) = delete;
        QuietRaise& operator=(const QuietRaise&) = delete;

    private:
        const Canvas* m_previous;
    };

    CanvasIdeaNode(Canvas* canvas, Document::IdeaNode* idea);
    ~CanvasIdeaNode() override;

    // The node's values by these names; the drawing data's as
    // ShapeDrawData::font() and so on.
    using CanvasItem::fillStyle;
    using CanvasItem::font;
    using CanvasItem::lineColor;
    // The drawn fill (the layer transition interpolates it).
    using ShapeLib::ShapeClient::setFillColor;

    // Makes the editor window of the item's idea over the document window
    // and connects its anchor signals to the item; null for a kind without
    // a window. The editing library registers it at start-up.
    using EditWindowCreator = QWidget* (*)(CanvasIdeaNode* item, QWidget* docWindow,
                                           OrbelBase::Container* container, int layer);
    static void setEditWindowCreator(EditWindowCreator creator);
    // The idea's open editor window; none until one is opened, and again
    // once it has closed.
    QWidget* editWindow() const;

    int type() const override { return Type; }
    Document::DrawableNode* node() const override;
    Document::IdeaNode* ideaNode() const;
    bool isIdea() const override { return true; }
    QString accessibleName() const override;
    QAccessible::State accessibleState() const override;
    QAccessibleInterface* createAccessibleInterface() override;
    CanvasIdeaNode* asIdea() override { return this; }

    // --- Bounds and painting ------------------------------------------------
    // The drawing rectangle, and beyond it what paint draws outside it (the
    // ring of a highlighted central idea, the points badge below), so that
    // a repaint of the item reaches all it drew.
    QRectF boundingRect() const override;
    // The drawing size centred on the origin: where the shape, its title,
    // handles and badges are laid out, and what a pointer hits.
    QRectF drawingRect() const;
    QRectF sceneDrawingRect() const { return mapRectToScene(drawingRect()); }
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int itemWidth() const override;
    int itemHeight() const override;
    QSizeF itemSize() const override;
    QColor fillColor() const override;
    QColor textColor() const override;
    // The idea's font, enlarged with the zoom above 1.
    QFont titleFont() const;
    // The perspective scale times the view scale.
    double effectiveScale() const { return m_effectiveScale; }
    // The idea's own picture, else the shape's.
    QImage image() const;
    QPolygonF outlinePolygon() const;
    bool outlineIntersection(const QPointF& from, const QPointF& to, QPointF& crossing) const;
    // The first segment of a line that crosses the outline at a finite
    // point, as outlineIntersection answers each (backward: from its later
    // point to its earlier one); its index, or -1.
    qsizetype outlineCrossingAlong(const QPolygonF& line, bool backward, QPointF& crossing) const;
    void updateZValue();
    void updateSizeHandleAppearance(double opacity);
    QRectF expandButtonRect() const { return m_expandButtonRect; }
    bool expandButtonShown() const { return m_expandButtonShown; }
    CanvasIdeaTitle* titleItem() const;
    // Rectangles of the badges in item coordinates, as painting places them:
    // top left, inside bottom left, inside bottom right, below bottom left.
    QRectF badgeRect(int corner) const;
    // The radius of the ring about a highlighted central idea.
    double ringRadius() const;
    enum BadgeCorner { TopLeft = 0, BottomLeft = 1, BottomRight = 2, BelowBottomLeft = 3 };

    // --- Content --------------------------------------------------------------
    void removeFromCanvas() override;
    void refreshGeometry() override;
    virtual void syncPositionFromDocument();
    void setCanvasBackgroundColor(const QColor& color);
    QColor canvasBackgroundColor() const { return m_backgroundColor; }
    // While set, selection is not drawn: the scene is being rendered into a
    // picture or an image.
    void setRenderingForOutput(bool rendering);
    bool isRenderingForOutput() const { return m_renderingForOutput; }
    bool isCentral() const { return m_isCentral; }
    int ideaType() const { return m_ideaType; }
    int priority() const { return m_priority; }
    int level() const { return m_level; }
    int orientation() const { return m_orientation; }
    bool taskDone() const { return m_taskDone; }
    int examPoints() const { return m_examPoints; }
    int subtreeWordCount() const { return m_subtreeWordCount; }
    int requiredWordCount() const { return m_requiredWordCount; }
    int statusMarker() const { return m_statusMarker; }
    // What this idea rests on while dragged, as the hover-to-link gesture
    // sees it: the shown ideas whose shape meets its own (in no set order),
    // and the topmost shown link whose shape meets it (none while a locked
    // link near holds the gesture off).
    QList<CanvasIdeaNode*> ideasTouching() const;
    CanvasLinkNode* linkTouching() const;
    double ideaX() const;
    double ideaY() const;
    void updateFillColor();
    // Repaints the links joined to the idea on the current layer.
    void repaintLinks();
    void updateLineColor();
    void updateTextColor();
    void updateTitleText();
    void updateTitleItem();
    void updateExpandButtonRect();
    void positionSizeHandles();
    // Shows the eight size handles, made on the first call.
    void showSizeHandles();
    void hideSizeHandles();
    // A selected idea makes its handles only once they may be seen or hit:
    // when the pointer comes within a handle's edge of its rectangle (the
    // scene point), rests on it as it is selected, or a caller asks for
    // them. Most selected ideas are never resized. True when they were made.
    bool makeSizeHandlesNear(const QPointF& scenePos);
    // Scales the matrix of every selected idea by the factors, each as one
    // change of its idea; a factor of 0 or one that is no number, or
    // (1, 1), only re-places the handles. No axis grows beyond the
    // canvas's coordinate bound.
    void scaleSelectedIdeas(double sx, double sy);
    // Shows the title fitted as the idea's fit option asks; the fit is
    // written to the idea only when it follows a change of the idea made
    // while its document's undo stack is idle.
    virtual void fitToTitle();
    // The user's "fit to title": writes the fitted shape to the idea.
    void fitShapeToTitle();
    void setShapeId(const QUuid& id);
    bool setTransform(const QTransform& transform) override;
    bool setSize(const QSizeF& size) override;
    void setCanvasSuggestedTextColor(const QColor& color) override;
    CanvasTitleEdit* titleEdit() const override;
    void updateTitleEditState() override;
    // The move to a document position runs as an animation; true while it
    // runs.
    bool isMoveAnimationRunning() const;
    // The next move to a new position is made at once.
    void setJumpToNextPosition(bool jump) { m_jumpToNextPosition = jump; }
    // One frame of the move animation: the item stands at `at` (the shared
    // move driver steps every moving item once a frame).
    void stepMoveAnimation(const QPointF& at);
    // Ends a running move where the item stands.
    void stopMoveAnimation();

    // Local moves: the item moves on screen only; ending the move writes its
    // flat position into the idea and commits the idea's pending rotation.
    bool isLocalMoveActive() const { return m_localMoveActive; }
    void setLocalMoveActive(bool active);
    // The item's place among the canvas's idea items: later items have
    // larger ones.
    quint64 canvasOrder() const { return m_canvasOrder; }
    void setCanvasOrder(quint64 order) { m_canvasOrder = order; }
    bool localMoveBy(const UIUtil::Vec2D& delta, bool withSubtree, bool followDocumentOffsets);
    void localMoveTo(const UIUtil::Vec2D& target, bool withSubtree, bool followDocumentOffsets);
    // The item's position in flat map coordinates.
    UIUtil::Vec2D flatPosition() const;
    // During a local move, the place the move reckons with, in flat map
    // coordinates: the item is shown where its write-back puts it, which
    // the idea stores in single precision.
    UIUtil::Vec2D dragFlatPosition() const;
    // A new local move reckons from where the item stands.
    void dropDragPlace() { m_dragPlaceKept = false; }
    // Before the write-back: the item goes back to the place the move
    // reckoned with unless the place it shows gives the same stored value.
    void settleDragPlace();

    void canvasStateChanged(int changes) override;
    void canvasModeChanged() override;
    void displayOptionsChanged(int options) override;
    // Turning snap to grid on puts a central idea on the nearest grid point.
    void snapToGridChanged() override;

    // The size handles: those of a selected idea are made when first asked
    // for; an idea never selected has none.
    QList<CanvasDragPoint*> sizeHandles() const;

    // syncPositionFromDocument for an item the canvas has just made: an item
    // that stands where its idea's place maps to announces no move; false
    // when the item was synced as syncPositionFromDocument syncs.
    bool syncPositionFromDocumentInPlace();

public slots:
    void updateAutomaticColor();
    // Connected once the item has an accessibility interface: screen
    // readers hear it shown, hidden and moved.
    void onAccessibleEnabledChanged() {}
    void onAccessibleRotationChanged() {}
    void onAccessibleScaleChanged() {}
    void onAccessibleVisibleChanged();
    void onAccessibleXYZChanged();
    void doAction() override;
    void editAction() override;
    void closeAction() override;

    void handleNodeStateChanged(int state) override;
    void handleTitleChanged(const QUuid& id, const QString& title) override;
    void handleFontChanged(const QUuid& id, const QFont& font) override;
    void handleFillStyleChanged(const QUuid& id, int style) override;
    void handleFillColorChanged(const QUuid& id, const QColor& color) override;
    void handleLineColorChanged(const QUuid& id, const QColor& color) override;
    void handleTextColorChanged(const QUuid& id, const QColor& color) override;
    void handleCollapsedChanged(const QUuid& id, int layer, bool collapsed) override;
    void handleVisibilityChanged(const QUuid& id, int layer, bool visible) override;
    void handleIsSelectedChanged(const QUuid& id, bool selected) override;
    void handleTypeConverted();
    void handleXYChanged(const QUuid& id, int layer, const Orbel::UIUtil::Vec2D& position);
    void handleShapeIDChanged(const QUuid& id, const QUuid& shapeNodeId);
    void handleUseAutomaticFillColorChanged(const QUuid& id, bool use);
    void handleUseAutomaticLineColorChanged(const QUuid& id, bool use);
    void handleUseAutomaticTextColorChanged(const QUuid& id, bool use);
    void handleTitleLocationChanged(const QUuid& id, int location);
    void handleisCentralChanged(const QUuid& id, int layer, bool central);
    void handlePriorityChanged(const QUuid& id, int layer, int priority);
    void handleLevelChanged(const QUuid& id, int layer, int level);
    void handleOrientationChanged(const QUuid& id, int layer, int orientation);
    void handleRequiredWordCountChanged(const QUuid& id, int layer, int count);
    void handleSubtreeWordCountChanged(const QUuid& id, int layer, int count);
    void handleShowTitleInTextViewChanged(const QUuid& id, int layer, bool show);
    void handleWordCountChanged(const QUuid& id, int count);
    void handleExamPointsChanged(const QUuid& id, int points);
    void handleTaskDoneChanged(const QUuid& id, bool done);
    void handleStatusChanged(const QUuid& id, int status);
    void handleShowInTOCChanged(const QUuid& id, bool show);
    void handleWMatrixChanged(const QUuid& id, const QTransform& matrix);
    void handleImageChanged(const QUuid& id, const QImage& image);
    void handleSubtreeCollapsedChanged(const QUuid& id, int layer, bool collapsed);
    void handleHeadingIdChanged(const QUuid& id, int layer, const QString& headingId);
    void handleFitTitleChanged(const QUuid& id, Orbel::Global::Enums::FitTitleOption option);
    void handleLinkedToNode(const QUuid& id, int layer);
    void handleDoAction(const QUuid& id, int layer, const QUuid& originator);
    void handleEditAction(const QUuid& id, int layer, const QUuid& originator);
    void handleCloseAction(const QUuid& id, int layer, const QUuid& originator);
    // A click on an idea link in the editor window selects that idea alone;
    // a double click opens its editor.
    void handleAnchorClicked(const QUuid& id);
    void handleAnchorDoubleClicked(const QUuid& id);
    void handleIdeaColorAlgorithmChanged(int algorithm);
    void handleDateModifiedTimerFinnished();
    void setPresentationHighlightCurrentIdea(bool highlight);
    void setPresentationHighlightCurrentIdeaColor(const QColor& color);
    void setPresentationHighlightCurrentIdeaLineWidth(int width);
    void setSelectedItemLineWidth(int width);
    void handleFillColorAnimationChanged(const QVariant& value);
    void handleTextColorAnimationChanged(const QVariant& value);

    // The size handles (canvasideanode_handles.cpp): a handle moved,
    // by its place on the rectangle; the pointer came or went; a drag
    // began or ended.
    void handlePointsMovedTL();
    void handlePointsMovedT();
    void handlePointsMovedTR();
    void handlePointsMovedR();
    void handlePointsMovedBR();
    void handlePointsMovedB();
    void handlePointsMovedBL();
    void handlePointsMovedL();
    void handleMouseOverPoint();
    void handleMouseNotOverPoint();
    void handleMousePressPoint();
    void handleMouseReleasePoint();

    // Pointer input forwarded by the title item.
    void handleMouseMovedOnTitle(QGraphicsSceneMouseEvent* event);
    void handleMousePressedOnTitle(QGraphicsSceneMouseEvent* event);
    void handleMouseReleasedOnTitle(QGraphicsSceneMouseEvent* event);
    void handleHoverEnteredOnTitle(QGraphicsSceneHoverEvent* event);
    void handleHoverMovedOnTitle(QGraphicsSceneHoverEvent* event);
    void handleHoverLeftOnTitle(QGraphicsSceneHoverEvent* event);
    void handleTitleSelectedChanged(bool selected);
    // After a drag in sticky mode: the dragged ideas join the idea below.
    void handleMouseReleaseInStickyMode();
    // Holding a dragged idea over another idea or a link links them.
    void handleHoverToLinkRetest();
    void handleHoverToLinkDo();

signals:
    // The last argument: the idea is visible and not collapsed on the layer.
    void movedTo(const QUuid& id, int layer, const QPointF& position, bool shown);
    void localMovedTo(const QUuid& id, int layer, const QPointF& position, bool shown);
    void sizeChanged(const QUuid& id, int layer, const QSizeF& size);
    void shapeChanged();

protected:
    void connectToNode() override;
    void disconnectFromNode() override;
    void connectToStyle(Document::IdeaMapStyle* style) override;
    void createTitleEdit() override;
    bool announceBoundsChange() override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

public:
    // The drawing data with which the item made for idea on canvas first
    // fits its shape to its title; none when it fits none as it is made.
    static std::optional<ShapeLib::ShapeDrawData> firstFitData(const Canvas* canvas, const Document::IdeaNode* idea);
    // The cursor the pointer shows over the item at the item point (canvashover.cpp asks).
    Qt::CursorShape hoverCursorAt(const QPointF& pos) const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

public:
    // Takes dropped or pasted data into the idea; true when something was
    // taken.
    virtual bool dropMimeData(const QMimeData* data);

private:
    // Input is refused while the canvas or the idea is gone or the canvas
    // animates.
    bool inputBlocked() const;
    bool bodyInputBlocked() const;
    // The left release that completes a Shift-click link to this idea.
    void shiftLinkSelectionHere();
    // Link-by-click steps of a left release in modes 1 and 2.
    void linkByClickRelease();
    // Whether the pointer has left the drag distance about the left press
    // (in screen pixels) since that press; a click that stays within it
    // moves nothing and links nothing.
    bool dragStarted(const QGraphicsSceneMouseEvent* event);
    // The local move of the selection by the pointer's step; the first step
    // of a drag goes the whole way from the press.
    void dragSelectionBy(QGraphicsSceneMouseEvent* event);
    void detectHoverToLink();
    bool isHoverToLinkValid() const;
    bool overlapsMoreThan(const CanvasItem* other, double fraction) const;
    void cancelHoverToLink();
    void startHoverCountdown();
    static bool containsLockedItem(const QList<CanvasItem*>& items);
    // Rule A and rule B of the subtree's following, and the parent layout's
    // follow-up of a dragged child (canvasideanode_follow.cpp).
    void moveSubtreeRigidly(const UIUtil::Vec2D& delta, bool followDocumentOffsets);
    // Shows the item of a local move at its stored place for the move's own
    // place at (scene coordinates).
    void showDragPlace(const QPointF& at);
    void rotateSubtree(const UIUtil::Vec2D& delta);
    void followParentLayout(const UIUtil::Vec2D& delta);

    bool isLive() const;
    // Closes the title editor without taking its text.
    void dropTitleEditor();
    // The idea's matrix as it is shown: every axis at least 10 long.
    static QTransform shownMatrix(const QTransform& matrix);
    // Position, depth scale and stacking from the idea's stored position.
    void mapDocumentPosition(QPointF& at, double& depth) const;
    void animateMoveTo(const QPointF& target);
    void notifyParent(bool sizeChangedToo);
    void refreshSiblingLinks();
    // A selected idea stands on top of every idea and link not selected.
    void raiseToTop();
    void createSizeHandles();
    // Takes the handles out of the scene and deletes them later.
    void dropSizeHandles();
    // The factor of the handle at the position code from its distance to
    // the rectangle's centre; corners by the larger of the two ratios.
    void resizeByHandle(int positionCode);
    // Writes are allowed while a change of the idea is being followed.
    bool fitMayWrite() const;
    // Whether an undo or redo is bringing back the idea's stored values.
    bool isRestoringStored() const;
    void fitFollowingChange();
    void adjustFontToTitle(bool write);
    void emitSizeChanged();
    // Shared repaint of the modified-age dots of one scene.
    void armModifiedAgeRepaint();
    // Notes whether paint may draw the ring or the points badge, preparing
    // the change of the bounds when that changes.
    void updatePaintReach();
    // Takes the idea's picture into the drawing data if the bound shape draws
    // it and it is not taken yet. Only such a shape reads the picture; for
    // every other shape it stays undecoded in the idea, as read, until
    // something else asks for it.
    void takePictureIfShown();
    // The idea's picture again, as a full follow of the idea reads it.
    void refreshPicture();
    // Decodes the picture whose size alone the drawing data holds; one that
    // does not decode to that size is followed as a changed picture after
    // the paint.
    void decodeShownPicture();

    // What a selection change reads, side by side: find all and select all
    // turn thousands of items, each read cold.
    QPointer<CanvasTitleEdit> m_titleEditor;
    QPointer<CanvasIdeaTitle> m_titleItem;
    QPointer<Document::IdeaNode> m_ideaNode;
    QList<QPointer<CanvasDragPoint>> m_sizeHandles;
    bool m_pointerOverItem = false;
    bool m_pointerOverTitle = false;
    bool m_pointerOverHandle = false;
    bool m_localMoveActive = false;
    // A selection change is under way: it leaves the bounds as they are.
    bool m_changingSelection = false;

    // The pointer left the drag distance since the left press.
    bool m_dragStarted = false;
    // This step of the drag is its first.
    bool m_firstDragStep = false;
    // Hover-to-link: the idea or links the dragged idea rests on, where it
    // rested when the countdown was last armed.
    QPointer<CanvasIdeaNode> m_hoveredIdea;
    QList<QPointer<CanvasLinkNode>> m_hoveredLinks;
    QPointF m_hoverArmedAt;
    std::shared_ptr<UIUtil::CountdownMouseCursor> m_countdown;
    QPointer<CanvasIdeaNode> m_parentIdeaItem;
    double m_effectiveScale = 1.0;
    QColor m_animatedFillColor;
    QColor m_animatedTextColor;
    QColor m_backgroundColor = Qt::white;
    bool m_isCentral = true;
    int m_ideaType = 1;
    int m_orientation = 1;
    int m_priority = 0;
    int m_level = 0;
    int m_examPoints = 0;
    int m_subtreeWordCount = 0;
    int m_wordCount = 0;
    int m_requiredWordCount = 0;
    bool m_taskDone = false;
    int m_statusMarker = 0;
    bool m_showInTOC = true;
    bool m_showTitleInTextView = true;
    int m_linkHoverTime = 5;
    bool m_collapseExpandEnabled = true;
    bool m_showModifiedAgeEnabled = false;
    QRectF m_expandButtonRect;
    bool m_expandButtonShown = false;
    bool m_presentationHighlightCurrentIdea = true;
    // Open from a size handle's press to the end of its drag: the whole
    // resize is one undo step.
    OrbelUtil::OperationHandle m_resizeOperation;
    bool m_jumpToNextPosition = true;
    // The local move's own place and the place shown for it (see
    // dragFlatPosition); kept while the item stands at the shown place.
    QPointF m_dragAt;
    QPointF m_dragShown;
    bool m_dragPlaceKept = false;
    quint64 m_canvasOrder = 0;
    bool m_renderingForOutput = false;
    // What the bounds hold beyond the drawing rectangle (see boundingRect).
    bool m_ringReach = false;
    bool m_pointsReach = false;
    // Set while a change of the idea that may carry a fit is followed.
    bool m_followingChange = false;
    bool m_constructed = false;
    // The idea's picture has not been taken into the drawing data.
    bool m_picturePending = true;
    // The drawing data holds the picture's size alone; the picture is
    // decoded at the first paint.
    bool m_pictureUndecoded = false;

    // The shared move driver's slot of this item's running move (-1: none).
    friend class IdeaMoveDriver;
    int m_moveSlot = -1;

    // Notes a receiver connected to movedTo itself (not through a listener
    // of all signals): syncPositionFromDocumentInPlace leaves it its moves.
    void connectNotify(const QMetaMethod& signal) override;
    bool m_movesHeard = false;

    // The editor windows (canvasideanode_editwindows.cpp).
    void openEditWindow(int layer);
    bool raiseEditWindow();
    QPointer<QWidget> m_editWindow;
};

} // namespace Orbel::MMView
