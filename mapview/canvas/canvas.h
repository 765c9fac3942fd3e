#pragma once

#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/uuidkey.h"
#include "mapview/canvas/canvasstateroot.h"
#include "model/node/nodeactor.h"

#include <QColor>
#include <QFont>
#include <QGraphicsScene>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QRectF>
#include <QStringList>
#include <QSizeF>
#include <QTimer>
#include <QTransform>
#include <QUuid>
#include <QVariant>

#include <memory>

class QGraphicsLineItem;
class QImage;
class QUrl;
class QMimeData;
class QGraphicsView;
class QMenu;

namespace Orbel::Document {
class CanvasNode;
class LayeredNodeChild;
class DocumentSettings;
class IdeaMapStyle;
class IdeaNode;
class LayeredNode;
class Node;
class PresentationStyle;
} // namespace Orbel::Document

namespace Orbel::BibRefLib {
class BibRefStruct;
} // namespace Orbel::BibRefLib

namespace Orbel::ShapeLib {
class Shape;
class TitleFitPool;
} // namespace Orbel::ShapeLib

namespace Orbel::UIUtil {
class ColorAnimation;
class VariantAnimation;
} // namespace Orbel::UIUtil

namespace Orbel::MMView {

class CanvasGrid;
class CanvasHoverIndex;
class CanvasIdeaNode;
class CanvasItem;
class CanvasLinkNode;
class CanvasStyleRelay;
class LayerTransitionAnimation;
class ThreeDTransitionAnimation;

// The scene of one idea-map view. It mirrors the ideas and links of a
// document node as one canvas item each and keeps that set equal to the
// document as nodes come and go; it is the view-state root of its view and
// the node visitor that turns nodes into items. Commands change the document
// only through undoable operations of its nodes.
//
// The item lists keep creation order; beside them an index by node id serves
// the lookups. Both hold guarded pointers: an entry whose item has gone is
// skipped by every walk.
//
// The sources are split by topic: canvas.cpp (construction, the mirror,
// batching, lookups), canvas_items.cpp (making items, adding at a point),
// canvas_linkrules.cpp, canvas_move.cpp, canvas_titleedit.cpp (selection
// actions, title-edit endings, link tracking) and canvas_scenerect.cpp
// (scene rectangle, background, grid, rotation).
class Canvas : public QGraphicsScene, public CanvasStateRoot, public Document::NodeActor
{
    Q_OBJECT

public:
    // The container is the window's container of managers (not owned). The
    // constructor makes no items: setDocumentNode does.
    Canvas(QObject* parent, Document::LayeredNode* documentNode, OrbelBase::Container* container,
           const QUuid& containerId);
    ~Canvas() override;

    // The Qt meta-object would otherwise see only the scene's.
    using CanvasStateRoot::tilt;

    // No coordinate of the scene rectangle, and no axis of an idea's shape,
    // lies beyond this: a scene of that size is still one QGraphicsScene can
    // index.
    static constexpr double MaxSceneCoordinate = 1e7;

    // --- Document and mirror ---------------------------------------------

    // Attaches the canvas to a document node and rebuilds every item.
    void setDocumentNode(Document::LayeredNode* documentNode);
    Document::LayeredNode* documentNode() const;
    Document::CanvasNode* canvasNode() const;
    Document::IdeaMapStyle* ideaMapStyle() const;

    // NodeActor: ideas and links get their items.
    void postIdea(Document::IdeaNode* idea) override;
    void postLink(Document::LinkNode* link) override;

    // Batched updates: the scene repaints once when the outermost batch ends.
    void beginUpdate();
    void endUpdate();
    virtual void refreshScene();
    int updateBatchCount() const { return m_updateBatchCount; }

    // Lookups.
    CanvasIdeaNode* findCanvasIdea(const QUuid& id) const;
    CanvasIdeaNode* canvasItemForId(const Document::Node* node) const;
    CanvasLinkNode* canvasLinkForNode(const Document::LinkNode* link) const;
    CanvasItem* canvasItemForNode(const Document::Node* node) const;
    // Among the items, those visible and not collapsed on the current
    // layer, in the given order.
    QList<CanvasIdeaNode*> canvasIdeasOf(const QList<QGraphicsItem*>& items) const;
    QList<CanvasLinkNode*> canvasLinksOf(const QList<QGraphicsItem*>& items) const;
    // The newest idea item that still exists.
    CanvasIdeaNode* lastIdeaItem() const;
    int ideaItemCount() const;
    int linkItemCount() const;
    // Every live idea (link) item in creation order.
    QList<CanvasIdeaNode*> ideaItems() const;
    QList<CanvasLinkNode*> linkItems() const;
    // The kept lists themselves, dead entries included, without a copy: for
    // searches that look at every item on each mouse move.
    const QList<QPointer<CanvasIdeaNode>>& ideaItemSlots() const { return m_ideaItems; }
    const QList<QPointer<CanvasLinkNode>>& linkItemSlots() const { return m_linkItems; }
    // A link of the current layer joins the two items, either way round.
    bool hasLinkBetween(const CanvasIdeaNode* a, const CanvasIdeaNode* b) const;
    QGraphicsView* firstView() const;
    // Top-left of the canvas node's rectangle on the current layer.
    QPointF canvasOrigin() const;

    // The state's read-only flag, mode 6, or a document locked by a key or
    // by its user.
    bool isReadOnly() const;
    // The zoom animation or the 3D transition runs.
    bool isAnimating() const;
    // Every item synced with its idea's place and every link rebuilt where
    // that changes it; an item already at its place announces no move.
    // Answers whether every item stood at its place.
    bool refreshAllItems();
    void refreshLinkItems();
    // refreshAllItems for the items an attach has just made.
    void refreshItemsAfterAttach();
    // The rotation centre an attach ends with, told to the holders.
    void announceRotationCentreAfterAttach();
    void applyIdeaMapStyleOptions();
    void selectLastIdeaItem();
    void setIdeasRenderingForOutput(bool rendering);
    void clearStickyIdeaIds();
    const QList<QUuid>& stickyIdeaIds() const { return m_stickyIdeaIds; }
    void resetInteraction();
    int linkPreviewPenWidth() const { return m_linkPreviewPenWidth; }
    QColor linkPreviewPenColor() const { return m_linkPreviewPenColor; }
    // The animations the canvas drives: the zoom, the turn into and out of
    // 3D, the background colour and the move between layers.
    UIUtil::VariantAnimation* zoomAnimation() const { return m_zoomAnimation.get(); }
    ThreeDTransitionAnimation* threeDAnimation() const { return m_threeDAnimation.get(); }
    UIUtil::ColorAnimation* backgroundAnimation() const { return m_backgroundAnimation.get(); }
    LayerTransitionAnimation* layerTransition() const;

    // --- View-state root -------------------------------------------------

    OrbelWidgets::MainWindow* mainWindow() const override;
    // Found by the document window's class name.
    QMainWindow* docWindow() const override;
    void onCanvasStateChanged(int changes) override;
    void onCanvasModeChanged() override;
    void onDisplayOptionsChanged(int options) override;
    // Starts the layer transition first.
    void setCurrentLayer(int layer) override;
    // Also sets the perspective distance from the rectangle's size.
    void setCanvasRect(const QRectF& rect) override;
    // Ending the deferral hands the items' selection to the document.
    void setSelectionSyncDeferred(bool deferred) override;

    // --- Adding at a point (scene points) ------------------------------------

    Document::IdeaNode* createTextIdeaAtViewPos(const QPointF& scenePoint);
    Document::IdeaNode* createHyperlinkIdeaAtViewPos(const QPointF& scenePoint);
    Document::IdeaNode* createReferenceIdeaAtViewPos(const QPointF& scenePoint);
    // One undoable link when the linking rules allow it; hint may be none.
    void addLinkWithPoints(CanvasIdeaNode* fromItem, CanvasIdeaNode* toItem, const UIUtil::Vec2DList& points,
                           CanvasIdeaNode* hint);
    // The part of the scene the first view shows.
    QPolygonF visiblePolygon() const;
    void connectItemSignals(CanvasItem* item);
    // The items of the link's two end ideas, the from-idea's first, when
    // both exist and differ.
    bool findEndItems(const Document::LinkNode* link, CanvasIdeaNode*& fromItem, CanvasIdeaNode*& toItem) const;

    // --- Linking rules ---------------------------------------------------

    bool canLinkIdeas(CanvasIdeaNode* fromItem, const QList<CanvasIdeaNode*>& toItems);
    // True when the rule set has handled the pair (told the user or offered
    // a remedy) and the link must not be made.
    bool linkRulesUnattached(int toKind, int fromKind);
    bool linkRulesOneAttached(int toKind, int fromKind);
    bool linkRulesBothAttached(int toKind, int fromKind);

    // --- Moving ------------------------------------------------------------

    QList<CanvasIdeaNode*> selectedCanvasIdeas() const;
    QList<CanvasLinkNode*> selectedCanvasLinks() const;
    QList<CanvasItem*> selectedCanvasItems() const;
    // The selected idea items in the scene's item order.
    QList<CanvasIdeaNode*> selectedIdeaItems() const;
    CanvasIdeaNode* singleSelectedIdeaItem() const;
    int selectedNodeCount() const;
    bool hasNoSelection() const;
    double itemZ(const CanvasIdeaNode* item) const;
    void setItemZ(CanvasIdeaNode* item, double z);
    bool sceneRectRecalcEnabled() const { return m_sceneRectRecalcEnabled; }

    // --- Title editing and link tracking -----------------------------------

    void closeAllTitleEditors();
    void closeAllTitleEdits();
    // Hands what the open title editors hold to the document (before it is
    // saved or judged changed) and leaves them open.
    void commitTitleEdits();
    // An item tells the canvas when it shows its title editor, so closing
    // every editor reads those items only, not every item of the map.
    void noteTitleEditShown(CanvasItem* item);
    // A link tells the canvas when it is stacked at the top (above every
    // idea) or not below both its ideas, so that asking whether any link
    // stands over one of its ideas reads those links only. While none does,
    // raising an idea moves no link.
    void noteLinkOverAnIdea(CanvasLinkNode* item);
    bool anyLinkOverAnIdea();
    void setItemSelected(CanvasItem* item, bool selected);
    // An item whose node was deleted: the next selection notice takes it
    // out unless the document takes the node back first.
    void noteStaleItem(CanvasItem* item);
    void toggleItemSelected(CanvasItem* item);
    CanvasIdeaNode* focusIdeaItem() const;
    void setFocusIdeaItem(CanvasIdeaNode* item);
    // Set when Return on an empty title ended a brainstorm; the key handling
    // reads and clears it.
    bool returnEndedBrainstorm() const { return m_returnEndedBrainstorm; }
    void setReturnEndedBrainstorm(bool ended) { m_returnEndedBrainstorm = ended; }
    // Set by an item whose title editor Return closed; the key handling
    // reads it.
    bool returnClosedTitleEdit() const { return m_returnClosedTitleEdit; }
    void setReturnClosedTitleEdit(bool closed) { m_returnClosedTitleEdit = closed; }
    bool creatingFocusedIdea() const { return m_creatingFocusedIdea; }
    void setCreatingFocusedIdea(bool creating) { m_creatingFocusedIdea = creating; }
    CanvasIdeaNode* linkStartItem() const;
    bool hasLinkStartItem() const;
    const QPolygonF& linkPoints() const { return m_linkPoints; }
    QPolygonF& linkPoints() { return m_linkPoints; }
    int linkPreviewLineCount() const { return int(m_linkPreviewLines.size()); }
    void startLinkTracking(CanvasIdeaNode* item);
    void startLinkTrackingForNode(Document::Node* node);
    void restartLinkTracking();
    void stopLinkTracking();
    void addLinkPreviewLine();
    void updateLinkPreviewLine();
    void clearLinkPreviewLines();

    // --- Pointer input (canvas_input.cpp) ------------------------------------

    // Set by an idea item's plain left press, cleared by its release; the
    // view postpones scrolling while it is set.
    bool ideaPressed() const { return m_ideaPressed; }
    void setIdeaPressed(bool pressed) { m_ideaPressed = pressed; }
    // An idea item, a link item or a drag point whose shape holds the point.
    bool hasItemAt(const QPointF& scenePoint) const;
    // Selected ideas near the point make their size handles, so that the
    // pointer finds them there (CanvasIdeaNode::makeSizeHandlesNear).
    void makeSizeHandlesNear(const QPointF& scenePoint);
    // Kept for the arrangement at the end of sticky mode; no duplicates.
    void rememberStuckIdea(const QUuid& id);
    // A double click or the end of a rubber band: the next release that
    // reaches the scene only clears it.
    bool skipNextRelease() const { return m_skipNextRelease; }
    void setSkipNextRelease(bool skip) { m_skipNextRelease = skip; }
    // A drop that cannot be taken says why, once.
    void refuseDrop(const QString& text);
    // The map node holds at least one idea.
    bool hasIdeas() const;
    // Whether the scene is a canvas emptying itself for good: its items need
    // not leave it one by one, they go as Qt deletes them.
    static bool emptiesForGood(const QGraphicsScene* scene);
    // Presentation: every idea item takes the style's highlight of the
    // current idea (on or off, colour, line width); false without a style.
    bool preparePresentation(const Document::PresentationStyle* style);
    // An HTML map named main with one rect area per idea item.
    QString imageMapHtml() const;
    // The whole scene drawn on a transparent picture of its size, each side
    // truncated, scaled down to fit the bound, and never beyond
    // MaxMapImageSide a side (one far-away idea would otherwise ask for a
    // gigapixel picture); an empty bound: that square. ARGB32, but for a
    // bound: ARGB32_Premultiplied. Null for an empty scene or a picture
    // that cannot be made.
    QImage mapImage(const QSize& bound = QSize());
    static constexpr double MaxMapImageSide = 8192.0;
    // Animated unless an undo, redo or layer transition runs.
    void setZoom(double zoom) override;
    // The zoom at once, without the animation: for a map's first picture,
    // which shows it as it is to stay.
    void setZoomAtOnce(double zoom);
    // Starts the turn into or out of 3D.
    void set3DMode(bool on) override;

    // --- Adding ideas (canvas_addidea.cpp) ------------------------------------

    void addTextIdeaAt(const QPointF& scenePoint);
    void addHyperlinkIdeaAt(const QPointF& scenePoint);
    void addTocIdeaAt(const QPointF& scenePoint);
    void addBibliographyIdeaAt(const QPointF& scenePoint);
    void addReferenceIdeaAt(const QPointF& scenePoint);
    void addTableIdeaAt(const QPointF& scenePoint);
    void addLotIdeaAt(const QPointF& scenePoint);
    void addImageIdeaAt(const QPointF& scenePoint);
    void addLoiIdeaAt(const QPointF& scenePoint);
    // The command of the kind code; in 3D a layer without a rotation-centre
    // idea gets one.
    void addIdeaOfKind(int kind, const QPointF& scenePoint);
    // The idea kind a new idea of the current layer has.
    int defaultIdeaKind() const;
    // Where a new idea goes when no point is given.
    QPointF defaultCentrePoint();
    // A point near (x, y) where no item stands: inside the shown part of the
    // scene when it has one, else elsewhere in the scene, else the nearest
    // free point outward along an axis. Always true: a full map still
    // gives a spot.
    bool findFreeSpot(int x, int y, int size, QPoint& spot);
    bool isSpotOccupied(const QPointF& scenePoint) const;
    bool addIdeaAtFreeSpot(int x, int y, int size);
    bool addIdeaNear(CanvasIdeaNode* item);
    Document::IdeaNode* addLinkedTextIdea(Document::IdeaNode* parent);
    bool addLinkedIdeaToFocus();
    bool hasVisibleTitleEditor() const;
    // The free-spot search's random numbers; tests seed them.
    void setFreeSpotSeed(quint32 seed) { m_freeSpotRandom.seed(seed); }
    // A run of many new ideas made in a row: between these, the free-spot
    // searches test candidate points first against what stood in the scene
    // at the first search, gathered once, and query the scene only for a
    // point that was free then; the bounds of the ideas and links made since
    // are kept for the run, each taken again when its item tells of a
    // change. A new idea is selected but neither scrolled to nor given its
    // title editor.
    void beginFreeSpotRun();
    void endFreeSpotRun();
    // From the canvas's items: the item's bounds, place, visibility,
    // opacity or members changed, or it goes.
    static void noteFreeSpotChange(const QGraphicsItem* item);
    // Removes the empty idea the last brainstorm step made, when it is still
    // empty; true when something was removed.
    bool removeEmptyBrainstormIdea();

    // --- Inserting material (canvas_insert.cpp) --------------------------------

    // Each needs a document with an operation stack. One step "add
    // references" per reference, each a central reference idea titled with
    // its tag at a free spot near the point; the last one ends selected.
    void insertReferencesAt(const QList<BibRefLib::BibRefStruct>& references, const QPointF& scenePoint);
    // A central hyperlink idea in one step "add hyperlink", titled with the
    // given title, else the address's file name, else its host and path; a
    // picture, when given, is drawn through the placeholder shape.
    Document::IdeaNode* insertHyperlinkAt(const QUrl& url, const QPointF& scenePoint, const QString& title,
                                          const QImage& picture);
    // In one step "add image": an image idea, or (clipart, asTextIdea, or as
    // the features say) a text idea with the picture as its shape, held to
    // the icon size. The int is not read.
    void insertImageAt(const QImage& image, const QPointF& scenePoint, int unused, const QString& title,
                       bool asTextIdea, bool openEditor);
    // Pictures that become idea shapes are held to the icon size the options
    // give (a picture kept whole would put every pixel of a huge photograph
    // into the document) and made transparent when the options say so.
    static void prepareAsIdeaIcon(ShapeLib::Shape& shape);
    // Whether the data holds anything a drop or a paste makes ideas or shapes
    // of: pictures in any format (also those Qt cannot decode itself, such as
    // a drawing), text, HTML, addresses, a built-in shape or copied ideas.
    static bool offersPastableContent(const QMimeData* data);
    // A picture shape of its own named after the title; the idea keeps a copy.
    static void giveImageShape(Document::IdeaNode* idea, const QImage& picture, const QString& title);
    // The same for the bytes of an animated picture, in one step "add movie".
    void insertMovieAt(const QByteArray& data, const QPointF& scenePoint, int unused, const QString& title,
                       bool asTextIdea);

    // --- Content as ideas (canvas_content.cpp) ----------------------------------

    // Files larger than this are not read when dropped or pasted.
    static constexpr qint64 MaxInsertedFileSize = qint64(16) * 1024 * 1024;
    // A regular file of at most MaxInsertedFileSize bytes; a file too large
    // is refused by name (refuseDrop), a missing one or a folder quietly.
    bool isInsertableFile(const QString& path);
    // In one step "add svg image": a text idea with the drawing as its
    // shape; titleLocation -1 lets the drawing choose. Only the new idea is
    // selected and its title editor opened.
    void insertSvgIdea(const QString& svgText, const QPointF& scenePoint, const QString& title, int titleLocation);
    // In one step "add idea": a text idea taking a copy of the shape.
    void insertShapeIdea(const ShapeLib::Shape* shape, const QPointF& scenePoint, const QString& title);
    // Each local file by what it holds: a gallery or document shape, a
    // drawing, an animation, a picture, a shape file, else a hyperlink idea.
    // Web addresses make nothing here. names[i] (when given) names urls[i].
    void insertUrls(const QList<QUrl>& urls, const QPointF& scenePoint, const QStringList& names);

    // --- Text and tables as ideas (canvas_pastetext.cpp) ------------------------

    // Longer texts, and more lines or cells as ideas, are refused.
    static constexpr qsizetype MaxInsertedTextSize = qsizetype(4) * 1024 * 1024;
    static constexpr int MaxInsertedIdeaCount = 2000;
    // A web address goes to insertUrls; one line becomes one idea; several
    // lines ask whether they become one idea or several.
    void insertText(const QString& text, const QPointF& scenePoint);
    // Asks whether the rows become a tree of ideas (pasteTableAsIdeas) or
    // one table idea holding them.
    void insertCsvTable(const QList<QStringList>& rows, const QPointF& scenePoint);
    // The rows as a tree under an untitled root, the new ideas on a square
    // spiral, pasted in one step "paste idea nodes".
    void pasteTableAsIdeas(const QList<QStringList>& rows, const QPointF& scenePoint);
    // Copied ideas merged around the point in one step "paste idea nodes",
    // exactly the new ones selected; a drop that does not read says so.
    void pasteNodesAt(const QMimeData* data, const QPointF& scenePoint, bool dropped);
    // The cookie insertText hands to its two slots.
    static QVariant textCookie(const QString& text, const QPointF& scenePoint);

    // --- Removing (canvas_remove.cpp) -----------------------------------------

    // Hides an idea shown on several layers on the current one; otherwise
    // deletes it.
    void deleteIdeaOnCurrentLayer(Document::LayeredNodeChild* node);
    void deleteNode(Document::LayeredNodeChild* node);

    // --- Drawing a link by clicks (canvas_linkdraw.cpp) ------------------------

    // A bend point of the pending link, relative to the start idea.
    void addLinkBendPoint(const QPointF& scenePoint);
    // The free end of the pending link's rubber line.
    void moveLinkEndPoint(const QPointF& scenePoint);
    // Links the start idea to the target along the clicked points.
    void finishLinkAt(CanvasIdeaNode* target);
    // Unless the two are already joined on the current layer.
    void linkWithPoints(CanvasIdeaNode* fromItem, CanvasIdeaNode* toItem, const UIUtil::Vec2DList& path);
    // A straight link from one item to the other.
    void linkAsChild(CanvasIdeaNode* fromItem, CanvasIdeaNode* toItem, CanvasIdeaNode* hint);

    // --- Scene rectangle, background, grid -----------------------------------

    // The rectangle about the ideas and links of the current layer, with a
    // margin, rounded to multiples of 200 about its centre; with growOnly a
    // larger stored rectangle stays.
    void recalculateSceneRect(bool growOnly);
    // The same, asked for by one item's change: inside an update batch it
    // runs once, when the outermost batch ends.
    void requestSceneRectRecalculation(bool growOnly);
    // Width and height rounded up to multiples of 200, the centre kept.
    static QRectF roundedSceneRect(const QRectF& rect);
    // Before a drag step moves the items by delta (flat): when the step
    // will grow the scene rectangle, which files every item in the scene's
    // index afresh, the index lets go of every item first.
    void unfileBeforeGrowingMove(const QList<CanvasIdeaNode*>& moving, const UIUtil::Vec2D& delta);
    QRectF projectedMapBounds(int tilt) const;
    int tiltLimit() const;
    QPointF rotationCenter() const;
    // A scene point, mapped back to the flat map, becomes the rotation
    // centre; tilt, rotation and centre are announced.
    void setRotationCenter(const QPointF& scenePoint);
    void setRotationTimerRunning(bool running);
    bool isRotationTimerRunning() const { return m_rotateTimer.isActive(); }
    QColor backgroundColor() const;
    void updateBackground();
    void restoreBackgroundBrush();
    void setBackgroundBrushColor(const QColor& color);
    void createGrid();
    CanvasGrid* grid() const;
    QColor gridColor() const;
    int gridVisibility() const;
    // The title and shape size of the idea on the current layer as a forced
    // measurement gives it, remembered until the idea or its look changes.
    QSizeF cachedTitleShapeSize(const Document::IdeaNode* idea) const;
    // An item that moved on screen since the last measurement of the map;
    // a grow-only recalculation looks at these alone.
    void noteItemMoved(CanvasItem* item);
    // The next recalculation measures every item again.
    void invalidateExtent() { m_extentValid = false; }
    // How many times the extent was measured over every item.
    int extentWalkCount() const { return m_extentWalks; }
    // Hands the map style's signals on to the idea items; made on first use.
    CanvasStyleRelay* styleRelay();
    // Where the pointer's hover search looks, made on first use
    // (CanvasHoverIndex::of).
    CanvasHoverIndex* hoverIndex() const { return m_hoverIndex; }

    // --- Context menus ---
    // Appends copying the map as a picture, the background colour and the
    // grid submenu; nothing without a menu.
    void fillBackgroundContextMenu(QMenu* menu);

public slots:
    // The text of a cookie from textCookie as one idea holding it, or as
    // ideas, one per line or a tree of comma paths.
    void insertOneIdea(const QVariant& cookie);
    void insertMultipleIdeas(const QVariant& cookie);
    void handleNodeAdded(const QUuid& id);
    void handleNodeDeleted(const QUuid& id);
    void copyMapAsImage();
    void rotate(int rotation);
    void tilt(int tilt);
    void rotateTick();
    void setShowNumberLabels(bool show) override;
    void setShowIdeaPoints(bool show) override;
    void setShowWordCount(bool show) override;
    void setShowLocks(bool show) override;
    void setShowModifiedAge(bool show) override;
    void setLabelSize(int size) override;
    void handleSelectedItemLineWidthChanged(int width);
    void handleZoomAnimationChanged(const QVariant& value);
    void handleZoomAnimationStarted();
    void handleZoomAnimationFinished();
    // Removes the empty idea that ended a brainstorm, without a redo step.
    void deleteLastIdea();
    void onHighlightCentralIdeaChanged(bool on);
    // The remedies the linking questions offer: a new reference list, a
    // copy of the selected references.
    void createNewLOR();
    void createCopyOfBibRefCopy();
    void createCopyOfBibRefPaste();

    // Moving.
    void selectedCanvasIdeasStartLocalMove();
    // From an idea item whose local move starts, so that the end of the
    // move finds the moving items without a walk over every item.
    void noteLocalMoveItem(CanvasIdeaNode* item);
    // Whether ideas follow the pointer now, in a drag not yet written back.
    bool isDraggingItems() const;
    void selectedCanvasIdeasLocalMoveBy(const Orbel::UIUtil::Vec2D& delta,
                                        Orbel::MMView::CanvasIdeaNode* pExceptThisOne);
    void selectedCanvasIdeasEndLocalMove();
    void moveToFront();
    void moveToBack();
    void handleCanvasIdeaNodeLocalMovedTo(const QUuid& id, int layer, const QPointF& position, bool shown);
    void handleCanvasIdeaNodeMovedTo(const QUuid& id, int layer, const QPointF& position, bool shown);
    void handleCanvasItemVisibilityChanged(const QUuid& id, int layer, bool visible);
    void handleCanvasItemCollapsedChanged(const QUuid& id, int layer, bool collapsed);

    // Selection actions and title-edit endings.
    void handleTitleEditClosed(Orbel::MMView::CanvasItem* item);
    void handleTitleEditClosedByReturn(Orbel::MMView::CanvasItem* item);
    void handleTitleEditClosedByCtrlReturn(Orbel::MMView::CanvasItem* item);
    void selectedItemsAction();
    void selectedItemsEditAction();
    void selectedItemsEditCloseAction();
    void selectedItemsTitleEditAction();
    void selectedItemsTitleEditCloseAction();
    void titleFitSelectedItems();
    void handleSelectedIsCentralChanged();
    void handleSelectionChanged();
    void handleLinkStartNodeDeleted();
    void handleLinkStartNodeMovedTo(int layer, const QPointF& position);

    // Scene rectangle, 3D transition, rotation.
    void adjustSceneRect();
    void handleCanvasRectChanged(const QUuid& id, int layer, const QRectF& rect);
    // The document's own insertion or deletion of a layer: the current layer
    // keeps its content under its new number, or, deleted, gives way to the
    // one below.
    void handleLayerInserted(int before);
    void handleLayerDeleted(int layer);
    void handle3DAnimationStarted();
    void handle3DAnimationFinished();
    void handle3DAnimationTiltRotChanged(const QPoint& tiltRotation);
    void handle3DAnimationSceneRectChanged(const QRectF& rect);
    void handle3DAnimationGridColorChanged(const QColor& color);
    void switchCanvasViewAnchorToCenter();
    void switchCanvasViewAnchorToMouse();
    void handleCanvasRotationCenterIdeaIdChanged(const QUuid& id, int layer, const QUuid& ideaId);
    void handleSetReadOnly(bool readOnly);

    // Background.
    void setBackgroundColor(const QColor& color);
    void handleBackgroundColorChanged(const QUuid& id, int layer, const QColor& color);
    void handleBackgroundColorAnimationChanged(const QVariant& value);
    void handleBackgroundColorAnimationFinished();

    // Grid.
    void setGridColor(const QColor& color);
    void setGridLineWidth(int width);
    void setGridLineDistance(int distance) override;
    void setSnapToGrid(bool snap) override;
    void toggleSnapToGrid();
    void setGridVisibility(Orbel::Global::Enums::GridVisibility visibility);
    void setGridVisibilityNone();
    void setGridVisibilityIn3DOnly();
    void setGridVisibilityAlways();
    void handleCanvasSnapToGridChanged(const QUuid& id, int layer, bool snap);
    void handleCanvasGridLineDistanceChanged(const QUuid& id, int layer, int distance);

signals:
    void ideaCreated();
    void linkCreated();
    void logMessage(int level, const QString& text);
    void showSelectionContextMenu(const QPoint& screenPos);
    void selectedIsCentralChanged();
    // An idea item's move to a new document position has ended.
    void ideaMoveAnimationFinished();
    void undoKeyPressed();
    void redoKeyPressed();
    void deleteKeyPressed();
    void copyKeyPressed();
    void pasteKeyPressed();
    void cutKeyPressed();
    void showCanvasContextMenu(const QPoint& screenPos);
    // The background menu's colour entry: the view asks for a colour.
    void chooseBackgroundColor();
    // The document inserted or deleted a layer, and the current layer's
    // number or content moved with it.
    void currentLayerMoved();

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // setSceneRect, remembering whether the rectangle was null.
    void applySceneRect(const QRectF& rect);
    // Two passes over the node's children, ideas first, so that every link
    // finds its end items.
    void attachChildren(Document::Node* parent);
    // The title fits the items of attachChildren will ask, answered on
    // several threads for the memo open around it while the items are made;
    // null where threads do not pay. Keep it while the items are made
    // (canvas_prefit.cpp).
    std::unique_ptr<ShapeLib::TitleFitPool> prefitTitles(Document::Node* parent);
    // Hands ends to link items that were made before the items of their ideas.
    void attachWaitingLinks(const QUuid& ideaId);
    void rememberWaitingLink(CanvasLinkNode* item);
    // Takes every item out of the scene and the lists.
    void removeAllItems();
    void disconnectFromDocument();
    void handleItemNodeIdChanged(const QUuid& oldId, const QUuid& newId);
    // What an item adds to the map's extent: its idea's rectangle at the
    // stored and at the shown place, or the squares about a link's path.
    void uniteExtentOf(CanvasItem* item, QRectF& area) const;
    // The scene rectangle about a measured extent: margin, rounding, limits.
    static QRectF sceneRectAbout(QRectF area);
    // The view values the flat extent was measured under.
    struct ExtentMapping
    {
        int layer = -1;
        double tilt = 0;
        double rotation = 0;
        QPointF centre;
        QPointF offset;
        double distance = 0;
        bool operator==(const ExtentMapping& other) const = default;
    };
    ExtentMapping currentExtentMapping() const;
    void clearMovedItems();
    void handleDocumentNodeChanged(int flags);
    // Runs what the closed update batch owes the scene rectangle.
    void runPendingSceneRect();
    // The ending of an in-place title edit.
    void titleEditEnded(CanvasItem* item, bool byReturn, bool byCtrlReturn);
    // The shown message boxes of the linking rules.
    void linkWarning(const QString& text);
    // Yes runs the remedy slot (SLOT macro form).
    void linkQuestion(const QString& text, const char* remedy);
    // The undoable z-order change of the one selected idea.
    void moveSelectedInZ(bool toFront);

    int m_linkPreviewPenWidth = 0;
    QColor m_linkPreviewPenColor;
    std::unique_ptr<UIUtil::VariantAnimation> m_zoomAnimation;
    std::unique_ptr<ThreeDTransitionAnimation> m_threeDAnimation;
    // Set while a frame of the 3D switch turns the map.
    bool m_applying3DFrame = false;
    QTimer m_rotateTimer;
    int m_updateBatchCount = 0;
    QList<QPointer<CanvasIdeaNode>> m_ideaItems;
    // The order the next idea item takes (CanvasIdeaNode::canvasOrder).
    quint64 m_ideaItemOrder = 0;
    // The items that started a local move since the last end of one, each
    // once or more.
    QList<QPointer<CanvasIdeaNode>> m_localMoveItems;
    QList<QPointer<CanvasLinkNode>> m_linkItems;
    Util::UuidHash<QPointer<CanvasIdeaNode>> m_ideaIndex;
    Util::UuidHash<QPointer<CanvasLinkNode>> m_linkIndex;
    // Items that showed their title editor since the last closing of all;
    // the editor of each may have closed since.
    QList<QPointer<CanvasItem>> m_shownTitleEdits;
    // Links stacked at the top or over one of their ideas since the last
    // question; some may be below both again by now.
    QList<QPointer<CanvasLinkNode>> m_linksOverIdeas;
    // Link items still without ends, by the ids of the ideas they wait for.
    QMultiHash<Util::UuidKey, QPointer<CanvasLinkNode>> m_waitingLinks;
    QList<QUuid> m_stickyIdeaIds;
    std::unique_ptr<UIUtil::ColorAnimation> m_backgroundAnimation;
    bool m_sceneRectRecalcEnabled = true;
    QPointer<Document::LayeredNode> m_documentNode;
    QPointer<Document::CanvasNode> m_canvasNode;
    QPointer<Document::DocumentSettings> m_documentSettings;
    QPointer<Document::IdeaMapStyle> m_ideaMapStyle;
    QPointer<CanvasGrid> m_grid;
    QPointer<LayerTransitionAnimation> m_layerTransition;

    QPointer<CanvasIdeaNode> m_focusItem;
    bool m_returnEndedBrainstorm = false;
    bool m_returnClosedTitleEdit = false;
    bool m_creatingFocusedIdea = false;
    QPointer<CanvasIdeaNode> m_linkStartItem;
    QPolygonF m_linkPoints;
    QList<QGraphicsLineItem*> m_linkPreviewLines;

    struct TitleSize
    {
        int layer = -1;
        const void* shape = nullptr;
        QString title;
        QFont font;
        QTransform matrix;
        int titleLocation = 0;
        QSizeF size;
    };
    mutable Util::UuidHash<TitleSize> m_titleSizes;
    // Ideas whose stored position is no usable number are left out of the
    // scene rectangle; the first is logged.
    mutable bool m_badPositionLogged = false;
    // Set by refreshItemsAfterAttach when every idea item stood at its place
    // and every link path was current.
    bool m_itemsInPlaceAfterAttach = false;
    // The raw union of the last full measurement, grown by every grow-only
    // one since; valid until the document or the mapping changes.
    QRectF m_extent;
    bool m_extentValid = false;
    ExtentMapping m_extentMapping;
    QList<QPointer<CanvasItem>> m_movedItems;
    bool m_ideaPressed = false;
    bool m_skipNextRelease = false;
    // A left press on the empty canvas that may become a rubber band, and
    // whether it has.
    bool m_bandPressed = false;
    bool m_bandActive = false;
    QPointF m_bandPressedAt;
    UIUtil::Vec2D m_rotateDragVector;
    QRandomGenerator m_freeSpotRandom{ 1 };
    // The idea the last brainstorm step made and the undo stack's count and
    // index right after it: ending the brainstorm removes that idea only.
    QUuid m_brainstormIdeaId;
    // The idea the last add-idea command made, or none.
    QPointer<Document::IdeaNode> m_lastAddedIdea;
    int m_brainstormStackCount = -1;
    int m_brainstormStackIndex = -1;
    void noteBrainstormIdea(const Document::IdeaNode* idea);
    // The command of a kind other than text, in its operation.
    Document::IdeaNode* addIdeaOfKindCommand(int kind, const QPointF& scenePoint, const QString& operation);
    // The new idea is selected, shown, and made ready for editing.
    void finishAddedIdea(int kind);
    // The first point free of items stepping outward from the point along
    // either axis, the nearest of the four.
    QPoint freeSpotOutward(const QPoint& from, int step) const;
    // The scene bounds of the items on a line that make a spot taken.
    QList<QRectF> spotBoundsOn(const QRectF& line) const;
    bool isSpotTaken(const QPointF& scenePoint);
    // isSpotOccupied in a free-spot run whose kept bounds have been brought
    // up to date.
    bool isSpotHeldInRun(const QPointF& scenePoint) const;
    struct SpotIndex;
    std::shared_ptr<SpotIndex> m_spotIndex;
    // Counts the entries m_ideaItems and m_linkItems lost.
    quint64 m_itemListEdits = 0;
    // The inserts need a document with an operation stack and a canvas that
    // takes edits.
    bool canInsert() const;
    // The flat map point of a scene point, snapped to the grid when snapping
    // is on.
    UIUtil::Vec2D insertionPoint(const QPointF& scenePoint) const;
    // The scene rectangle this canvas last set was null: the scene then
    // answers sceneRect() with the bounds of every item, a walk over all of
    // them that adjustSceneRect need not make.
    bool m_sceneRectUnset = true;
    // Items whose nodes turned zombie since the last selection notice.
    QList<QPointer<CanvasItem>> m_staleItems;
    // What the open update batch owes the scene rectangle: nothing, a
    // grow-only or a full recalculation.
    enum PendingSceneRect { NoSceneRect, GrowSceneRect, FullSceneRect };
    PendingSceneRect m_pendingSceneRect = NoSceneRect;
    // Items moved outside a batch since the last full recalculation, and
    // whether the event loop has been asked to run it.
    bool m_sceneRectStale = false;
    bool m_sceneRectQueued = false;

    // Adding at a point: a free point is taken as it is, not rounded to the
    // whole numbers of the free-spot search.
    bool addIdeaAtFreeSpot(const QPointF& scenePoint, int size);
    // A child object: it outlives the items the scene deletes.
    CanvasStyleRelay* m_styleRelay = nullptr;
    // Drops the link tracking's connections to the link start item.
    void stopHearingLinkStart();

    // The exact extent between full measurements (canvas_scenerect.cpp):
    // each side's value and the items that reach it, the items changed since
    // it was measured, and the count of document changes these items' own
    // nodes account for; see recalculateSceneRect.
    struct ExtentSide
    {
        double value = 0;
        QList<const CanvasItem*> items;
        bool crowded = false;
    };
    ExtentSide m_sides[4];
    bool m_sidesValid = false;
    ExtentMapping m_sidesMapping;
    qsizetype m_sidesIdeaCount = 0;
    qsizetype m_sidesLinkCount = 0;
    QList<QPointer<CanvasItem>> m_changedSinceSides;
    QHash<const CanvasItem*, QMetaObject::Connection> m_watchedItems;
    int m_documentChanges = 0;
    int m_watchedChanges = 0;
    bool m_extentValidBeforeChanges = false;
    bool m_unattributedChange = false;
    int m_extentWalks = 0;
    void measureAllSides(const ExtentMapping& mapping);
    bool updateSidesFromChanges(const ExtentMapping& mapping);
    void resetExtentTracking();
    void watchChangedItem(CanvasItem* item);
    void handleWatchedNodeChanged(const QPointer<CanvasItem>& item, int flags);
    bool reportChangesExtent(int flags) const;
    struct ExtentEdges
    {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    };
    // What the item adds to the extent; false for nothing.
    bool extentEdgesOf(CanvasItem* item, ExtentEdges& edges) const;
    void uniteSides(const CanvasItem* item, const ExtentEdges& edges);
    QRectF sidesRect() const;

    // A child of the canvas: the items that tell it of their last changes
    // while the scene clears go after the canvas has stopped being one.
    friend class CanvasHoverIndex;
    CanvasHoverIndex* m_hoverIndex = nullptr;
    // Set while the canvas empties itself on its way out: the items then
    // leave no index behind them.
    bool m_tearingDown = false;
};

} // namespace Orbel::MMView
