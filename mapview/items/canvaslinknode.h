#pragma once

#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "mapview/items/canvasitem.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QSizeF>
#include <QTransform>
#include <QUuid>

class QPainter;

namespace Orbel::Document {
class IdeaNode;
class LinkNode;
} // namespace Orbel::Document

namespace Orbel::MMView {

class CanvasLinkPoint;
class CanvasLinkTitle;
class CanvasLinkTitleEdit;

// The canvas item of one link, drawn between the items of its two end ideas
// once the canvas has handed them over.
//
// Showing and following never write to the document: the default-shape
// flag the item falls back to, the routes of list layouts and the tangent
// of a tree curve are worked out for drawing and kept here. The bend points
// the document stores are in the link's own frame and follow the ideas by
// themselves; layout routes are the model's.
//
// Geometry is built in steps, each from the one before: the ends and
// centres, the control points, the centre line, the outline, then the
// widths, end clips and dash holes of the body (canvaslinknode_geometry.cpp
// and canvaslinknode_body.cpp); painting only reads it
// (canvaslinknode_paint.cpp); canvaslinknode_follow.cpp holds the slots that
// rebuild it.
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
    QString accessibleName() const override;
    QAccessible::State accessibleState() const override;
    QAccessibleInterface* createAccessibleInterface() override;
    // The link with its title and both ends; which: 0 description, 1 help
    // (the same text).
    QString accessibleDescription(int which) const;
    CanvasLinkNode* asLink() override { return this; }

    // --- Painting and hit-testing -------------------------------------------
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF& point) const override;
    // Refuses at once a path that lies clear of the centre line by more than
    // the hit area reaches; the exact shape test answers the rest.
    bool collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode) const override;
    // Whether the scene stacks this link above the other, as its searches
    // order them (canvaslinknode_hittest.cpp); opaqueArea serves that
    // question only and is empty otherwise.
    bool isStackedAbove(const CanvasLinkNode* other) const;
    QPainterPath opaqueArea() const override;
    // False when the hit area cannot meet the rectangle (item coordinates):
    // the centre line stays farther from it than the hit area reaches.
    bool mayMeet(const QRectF& rect) const;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // An arrow head at tip pointing away from from; for the link commands'
    // icons as well. Nothing for coincident points or without a painter.
    static void drawArrowHead(const QPointF& tip, const QPointF& from, int size, int style, QPainter* painter);
    // The body of one segment of a graduated link, start factor a and end
    // factor b; empty without an item.
    QPolygonF segmentBand(double a, double b, const QPointF& p1, const QPointF& p2, const QPointF& previous,
                          const QPointF& next) const;
    // The drawn fill colour of the idea the link leaves from (the first
    // child of a list, the preceding idea of a circular chain).
    QColor upIdeaColor() const;

    // --- Item ---------------------------------------------------------------
    void removeFromCanvas() override;
    void refreshGeometry() override;
    double effectiveLineWidth() const override;

    // Follows the two end items from now on; recalculate asks for the bend
    // points of list layouts to be worked out again.
    void setEndItems(CanvasIdeaNode* fromItem, CanvasIdeaNode* toItem, bool recalculate);
    CanvasIdeaNode* fromItem() const;
    CanvasIdeaNode* toItem() const;
    // Stacked below each of its ideas it has (what raising one relies on).
    bool standsBelowItsIdeas() const;
    bool hasEndItems() const;
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }

    // Copies of the link's values.
    int direction() const { return m_direction; }
    int arrowStyle() const { return m_arrowStyle; }
    int lineStyle() const { return m_lineStyle; }
    int arrowSize() const { return m_arrowSize; }
    bool isReferenceLink() const { return m_isReference; }
    bool isGraduated() const { return m_graduated; }
    // False while the link is drawn along its own bend points.
    bool usesDefaultShape() const { return m_useDefaultShape; }
    int fromSubtreeLayout() const { return m_fromSubtreeLayout; }
    int lineColorAlgorithm() const { return m_lineColorAlgorithm; }
    double handleSize() const { return m_handleSize; }

    // --- Geometry, in view coordinates ---------------------------------------
    // Where the link leaves its from-side idea and reaches its to-idea;
    // (0, 0) without both ends.
    QPointF fromEnd() const { return m_fromEnd; }
    QPointF toEnd() const { return m_toEnd; }
    QPointF fromCentre() const { return m_fromCentre; }
    QPointF toCentre() const { return m_toCentre; }
    // The bend points drawn, in the link frame (from (0, 0), to (0, 1)).
    const UIUtil::Vec2DList& bendPoints() const { return m_bendPoints; }
    const UIUtil::Vec2DList& controlPoints() const { return m_controlPoints; }
    const QPolygonF& centreLine() const { return m_centreLine; }
    const QPolygonF& outline() const { return m_outline; }
    const QList<double>& vertexWidths() const { return m_vertexWidths; }
    const QPolygonF& fromEndClip() const;
    const QPolygonF& toEndClip() const;
    const QPainterPath& dashHoles() const { return m_dashHoles; }
    // The tangent angle of the last tree curve (radians).
    double tangentAngle() const { return m_tangentAngle; }
    // How often the geometry was built; for tests and benchmarks.
    int geometryBuildCount() const { return m_geometryBuilds; }

    // The pipeline: ends and centres, then the rest.
    void updateGeometry(bool recalculateBendPoints);
    void updateControlPoints();
    void buildStraightPoints();
    void buildTreeCurvePoints(bool vertical);
    void buildArcPoints(bool clockwise);
    void updateCentreLine();
    void updateOutline();
    // Shows the bend-point handles (made on first need) while the link is
    // selected and its points may be edited; hides them otherwise.
    void updateLinkPointsVisibility();
    // The bend-point handles, one per control point once made.
    QList<CanvasLinkPoint*> linkPoints() const;
    // The body: widths per centre-line point, the clips at both ends, the
    // holes of the dash pattern.
    void updateWidthsAndEnds();
    QPolygonF arrowClipPolygon(const QPointF& tip, const QPointF& previous, int size, int style,
                               double reach) const;
    void updateDashHoles();
    // The width factor at a distance along the centre line.
    double widthAtDistance(double distance);

    // --- Title (canvaslinknode_title.cpp) ----------------------------------
    // The title item, made on first need: only links with a title to show
    // have one.
    CanvasLinkTitle* titleItem() const;
    CanvasTitleEdit* titleEdit() const override;
    // The title's rectangle, or 100 by 25 about the title point; the size
    // is not used.
    QRectF centredRect(const QSizeF& size) const override;
    void updateTitleEditState() override;
    // Where the title is centred; (0, 0) without a path.
    QPoint titlePoint() const;
    void placeTitle();
    // Narrows the title to the room the ideas and titles it overlaps leave
    // about its centre.
    void narrowTitle();
    // Makes the title item when needed and fills it.
    void updateTitle();
    void showTitle();
    void hideTitle();
    // Whether the title is to be seen: a title, both ends shown, the link
    // live and shown on the layer, its location not hidden, no editor open.
    bool titleShown() const;
    // Shows or hides the title as titleShown says.
    void updateTitleVisibility();

    // Whether the path was built from the ends' places and the mapping of now.
    bool isPathCurrent() const;
    // A rebuild held back by a hold (a new line style or layout) is made
    // now, unless another rebuild took it already.
    void followWaitingRebuild();
    // Whether an end item's move animation is running.
    bool endsAreMoving() const;

    void canvasStateChanged(int changes) override;

public slots:
    void handleDestruction();
    void handleDirectionChanged(const QUuid& id, int layer, int direction);
    void handleIsReferenceChanged(const QUuid& id, int layer, bool reference);
    void handleArrowStyleChanged(const QUuid& id, int layer, int style);
    void handleLineStyleChanged(const QUuid& id, int layer, int style);
    void handleLineColorAlgorithmChanged(const QUuid& id, int layer, int algorithm);
    void handleLineWidthStyleChanged(const QUuid& id, int layer, int style);
    void handlePointsChanged(const QUuid& id, int layer);
    void handleUseDefaultShapeChanged(const QUuid& id, bool use);
    void handleSubtreeLayoutChanged(const QUuid& id, int layer, int layout);
    void handleNeighbourOrderChanged(const QUuid& id, int layer);
    // A link joined to its ideas after its item was made takes its ends as
    // soon as both ideas have items.
    void handleLinkedToNode(const QUuid& ideaId, int layer);
    void handleShowSelectionContextMenu(const QPoint& screenPos);
    void handleIdeaSizeChanged(const QUuid& id, int layer, const QSizeF& size);
    void handleIdeaShapeIDChanged();
    void handleMoved(const QUuid& id, int layer);
    void handleFromMovedTo(const QUuid& id, int layer, const QPointF& position, bool shown);
    void handleToMovedTo(const QUuid& id, int layer, const QPointF& position, bool shown);
    void handleFromLocalMovedTo(const QUuid& id, int layer, const QPointF& position, bool shown);
    void handleToLocalMovedTo(const QUuid& id, int layer, const QPointF& position, bool shown);
    void handleIdeaVisibilityChanged();
    void handleIdeaAddedToChain(const QUuid& id, int layer);
    void handleIdeaZValueChanged();
    void handleDottedReferenceLinkChanged(bool dotted);
    void handleConstantLinkWidthFactorChanged(double factor);
    void handleGraduatedLinkWidthFactorChanged(double factor);
    // A bend-point handle moved (canvaslinknode_points.cpp): the middle
    // points are stored, the ends stay.
    void handlePointsMoved();
    // The title item asks for the editor: unless locked, the link is
    // selected and its title opened for typing.
    void handleOpenTitleEdit();

    void handleNodeStateChanged(int state) override;
    void handleTitleChanged(const QUuid& id, const QString& title) override;
    void handleFontChanged(const QUuid& id, const QFont& font) override;
    void handleFillColorChanged(const QUuid& id, const QColor& color) override;
    void handleTextColorChanged(const QUuid& id, const QColor& color) override;
    void handleVisibilityChanged(const QUuid& id, int layer, bool visible) override;
    void handleCollapsedChanged(const QUuid& id, int layer, bool collapsed) override;
    void handleLineColorChanged(const QUuid& id, const QColor& color) override;
    void handlePenStyleChanged(const QUuid& id, Qt::PenStyle style) override;
    void handleLineWidthChanged(const QUuid& id, int width) override;
    void handleIsSelectedChanged(const QUuid& id, bool selected) override;

protected:
    void connectToNode() override;
    void disconnectFromNode() override;
    void connectToStyle(Document::IdeaMapStyle* style) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void createTitleEdit() override;
    // The scene learns the link's bounds once its rebuild has ended, and only
    // when they changed: see fileBounds.
    bool announceBoundsChange() override { return true; }
    void boundsChangeEnded() override { fileBounds(); }

private:
    friend class CanvasLinkPoint;
    // A handle's press and release, told by the handle before it takes
    // them: one drag is one step. (Not a scene event filter: the scene
    // walks all its filters for every item it takes out, so thousands of
    // handles made anew would cost time growing with their square.)
    void takeHandleEvent(QEvent* event);
    // Moves the handles onto the control points, or makes them anew when
    // their number differs; a link that never showed handles has none.
    void syncLinkPoints(bool make);
    // Takes the middle handles' places into the control points, puts the
    // end handles back and stores the points in the link.
    void storeHandlePoints();
    // Normal work or brainstorming: clicks select and edit.
    bool inEditingMode() const;
    // A pointer event on the link's outline; any other is ignored.
    bool takesPointer(QGraphicsSceneMouseEvent* event);
    static bool isPlainLeft(const QGraphicsSceneMouseEvent* event);
    // Opens the editor over the title, which hides meanwhile.
    void openTitleEdit();
    // Whether the link's title may be typed: not under a chain unless a
    // reference link.
    bool titleEditable() const;
    // The point at a fraction of the centre line's length.
    QPointF pointAlongCentreLine(double fraction) const;
    // The link is alive and the item on a canvas.
    bool isLive() const;
    // Flat map point of a view point and back, through the view state.
    UIUtil::Vec2D toFlat(const QPointF& point) const;
    QPointF toView(const UIUtil::Vec2D& point) const;
    // The link's from-idea, to-idea and the from-idea's first and last
    // children; each may be none.
    Document::IdeaNode* fromIdea() const;
    Document::IdeaNode* toIdea() const;
    // Whether the to-idea is the first (last) child of the from-idea.
    bool toIsFirstChild() const;
    bool toIsLastChild() const;
    // The item the link is drawn from: the from item, or the first child's
    // (list and chain) or the preceding idea's (circular chain) for tree
    // links to a later child. previousInTree takes the idea before the
    // to-idea in tree order instead of the preceding sibling.
    CanvasIdeaNode* fromSideItem(bool previousInTree) const;
    void connectEndItem(CanvasIdeaNode* item, bool from);
    void disconnectEndItem(CanvasIdeaNode* item);
    void keepBelow(const CanvasIdeaNode* item);
    // The tree curve's tangent angle from the from-idea's place in its
    // parent's layout, as the items stand.
    double treeCurveAngle() const;
    // The bend points fitted between the two centres, in the view.
    void fitBendPoints();
    void readStyleValues();
    void rebuildTail();
    void drawArrow(const QPointF& tip, const QPointF& from, int size, int style, QPainter* painter) const;
    QPainterPath bandPath(const QPolygonF& band) const;
    // The drawn body of centre-line segment j of a graduated link, made on
    // first need and kept until the geometry, width or pen style changes:
    // cutting the end clips and dash holes out is the costly part of
    // painting such a link.
    const QPainterPath& segmentBandPath(qsizetype j) const;
    // The bounding rectangle kept with the geometry.
    void updateBounds();
    // updateOutline without the bounds, for a pass whose body sets them.
    void buildOutline();
    // Where the line from from to to leaves the item's outline, as
    // CanvasIdeaNode::outlineIntersection answers. Within one pass of
    // updateGeometry the body asks again what the ends asked: the pass keeps
    // its answers (for the item at the same place and the same points) and
    // gives them again.
    struct EndCrossing
    {
        const CanvasIdeaNode* item = nullptr;
        QPointF itemPos;
        QPointF from;
        QPointF to;
        bool found = false;
        QPointF at;
    };
    struct EndCrossings
    {
        EndCrossing ends[2];
        int count = 0;
    };
    bool endCrossing(const CanvasIdeaNode* item, const QPointF& from, const QPointF& to, QPointF& crossing) const;
    // Whether anything the link draws can reach into the exposed area: the
    // centre line, widened by the farthest the band, pen and arrow heads
    // reach from it, against the area. Painting skips a link that cannot.
    bool reachesInto(const QRectF& exposed) const;
    // What the last build took from outside the link: the places of its end
    // items and the view mapping. A notice that changes none of it (the
    // same place again, a view change that moves nothing) builds nothing.
    struct BuildInputs
    {
        QPointF fromPos;
        QPointF toPos;
        QPointF offset;
        double tilt = 0.0;
        double rotation = 0.0;
        QPointF centre;
        double distance = 0.0;
        int layer = -1;
        bool operator==(const BuildInputs& other) const = default;
    };
    BuildInputs currentInputs() const;
    // The last build's inputs are those of now; inputsUnchanged also asks
    // that no rebuild waits.
    bool builtFromCurrentInputs() const;
    bool inputsUnchanged() const;

    // What a style notice reads of every selected link in a command over
    // many, kept together: a cache line or two fewer to fetch per link.
    int m_lineStyle = -1;
    // Within a hold the from-idea's layout (m_rebuildWaits) or the line
    // style (m_restyleWaits) changed and the path waits for its rebuild,
    // drawn meanwhile as it was, in the old style; the rebuild reads the
    // link's style anew.
    bool m_rebuildWaits = false;
    bool m_restyleWaits = false;
    bool m_built = false;
    QPointer<Document::LinkNode> m_linkNode;
    UIUtil::Vec2DList m_controlPoints;
    BuildInputs m_builtInputs;
    QPointF m_fromEnd;
    QPointF m_toEnd;
    QPointF m_fromCentre;
    QPointF m_toCentre;
    QPointer<CanvasIdeaNode> m_fromItem;
    QPointer<CanvasIdeaNode> m_toItem;
    int m_direction = -1;
    int m_arrowStyle = -1;
    // Where the move driver keeps what waits for this link.
    friend class IdeaMoveDriver;
    size_t m_pendingSlot = size_t(-1);
    // Inside a hold, marks the path for the hold's rebuild and answers
    // true; outside one the caller rebuilds at once.
    bool waitForRebuild();
    // Draws the link in the style, rebuilding only what the style changes.
    void takeLineStyle(int style);
    // Whether the link, built as it is, draws alike in both styles.
    bool drawsAlike(int old, int style) const;
    int m_arrowSize = 10;
    UIUtil::Vec2DList m_bendPoints;
    bool m_isReference = false;
    int m_fromSubtreeLayout = -1;
    bool m_dottedReferenceLink = true;
    double m_constantLinkWidthFactor = 2.0;
    double m_graduatedLinkWidthFactor = 1.0;
    int m_lineColorAlgorithm = 0;
    bool m_graduated = false;
    bool m_useDefaultShape = true;
    bool m_handlesSynced = false;
    QList<QPointer<CanvasLinkPoint>> m_linkPoints;
    // Open from a handle's press to its release.
    OrbelUtil::OperationHandle m_pointsOperation;
    // Set while the handles' points are stored: the link's own reports of
    // them change nothing the item does not know.
    bool m_storingPoints = false;
    QPolygonF m_centreLine;
    // m_centreLine.boundingRect(), set wherever the line is: the outline and
    // the bounds both ask for it on every rebuild.
    QRectF m_centreLineBounds;
    QPolygonF m_outline;
    QList<double> m_vertexWidths;
    // An end clip that is the plain outline of an idea of the ellipse family
    // is kept as the values that outline is made of, and made on first need
    // (painting or a caller): a map of many links is mostly never painted
    // whole. The clip holds a marker while its outline waits; a clip written
    // or cleared meanwhile drops it.
    struct WaitingOutline
    {
        QPointF pos;
        QTransform transform;
        QSizeF shapeSize;
        QPointF shapeOffset;
    };
    void setOutlineClip(QPolygonF& clip, WaitingOutline& waiting, const CanvasIdeaNode* item);
    const QPolygonF& endClip(QPolygonF& clip, const WaitingOutline& waiting) const;
    // Whether both points lie inside an end's clip, so that nothing between
    // them is left to draw.
    bool bothInsideEnd(QPolygonF& clip, const WaitingOutline& waiting, const QPointF& a, const QPointF& b) const;
    mutable QPolygonF m_fromEndClip;
    mutable QPolygonF m_toEndClip;
    WaitingOutline m_fromOutline;
    WaitingOutline m_toOutline;
    QPainterPath m_dashHoles;
    double m_handleSize = 0.0;
    QColor m_backgroundColor = Qt::white;
    QRectF m_bounds;
    // The bounds the scene knows, which boundingRect answers: m_bounds once
    // the change that made them has ended.
    QRectF m_filedBounds;
    void fileBounds();
    // How far from the centre line the drawing reaches, kept with m_bounds.
    double m_reach = 0.0;
    double m_tangentAngle = 0.0;
    int m_geometryBuilds = 0;
    // Set during updateGeometry only: the crossings of its pass.
    EndCrossings* m_passCrossings = nullptr;
    // The stroked hit area and the centre line and width it was made from.
    struct HitArea
    {
        QPolygonF line;
        int width = 0;
        bool valid = false;
        QPainterPath path;
    };
    mutable HitArea m_hitArea;
    // segmentBandPath's paths, with the width and pen style they were made
    // with; emptied with every new geometry.
    struct BandPaths
    {
        QList<QPainterPath> paths;
        QList<bool> made;
        double width = -1.0;
        int penStyle = -1;
    };
    mutable BandPaths m_bandPaths;
    QPointer<CanvasLinkTitleEdit> m_titleEdit;
    QPointer<CanvasLinkTitle> m_titleItem;
    // Whether link titles are typed in place and shown at all; read again
    // by every new link item.
    static bool s_editLinkTitles;
    static bool s_showLinkTitles;
};

} // namespace Orbel::MMView
