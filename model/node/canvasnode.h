#pragma once

#include "core/uiutil/vec2d.h"
#include "model/node/layerednodechild.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRandomGenerator>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QUuid>
#include <QVector2D>

#include <memory>

class QDomNode;

namespace Orbel::Document {

class IdeaNode;

// The map canvas of a document: the one child titled "canvas" of the
// document's layered node. It keeps, once per layer, the canvas rect, the
// background (colour, image and its alignment), the grid (visibility,
// colour, line distance and width), snapping and the idea the canvas
// rotates about. The map views read the getters, repaint on the change
// signals and change values through the public setters, which push one
// merging canvas operation each.
//
// A getter asked about a layer outside its list answers a fixed default of
// its own, which is not always the value a new node or a grown list holds.
// A negative layer, or one not below LayeredNode::MaxLayerCount, is never
// stored: setters, _p setters and the operations ignore it.
class CanvasNode : public LayeredNodeChild
{
    Q_OBJECT

public:
    // A null id is replaced by a new one. One layer, with the background in
    // the program's default canvas colour.
    explicit CanvasNode(const QUuid& id = QUuid());
    ~CanvasNode() override;

    int type() const override;
    // The per-layer forms ("...v" attributes and "PNGImageZ64" elements) are
    // read only when allLayers is set; the single attributes set layer 0 when
    // no per-layer attribute was there. Never fails on a value: what does not
    // parse takes its reader's fallback.
    void readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                 bool skipMetaData, bool renewIds, QList<Node*>* readList) override;
    // Rotation-centre ids that the file used for other ids become those.
    void resolveIdsAfterLoad(const QMap<QUuid, QUuid>& idMap) override;
    // Listens to the parent's children coming and going instead of meeting
    // each sibling.
    void connectToSiblings() override;
    std::unique_ptr<Node> clone() const override;
    // Node's, then the nine value operations of every layer.
    void appendCreationOps(QList<NodeOp*>& ops) override;
    void acceptPre(NodeActor* actor) override;
    void acceptPost(NodeActor* actor) override;
    // 0x100: the appearance signals of every layer; 0x80: the rect and the
    // rotation-centre idea of every layer.
    int emitChangeSignals(int groups) override;
    // The initial canvas size on every layer.
    void fetchSettings(Node* node) override;

    void onCurrentLayerChanged(int fromLayer, int toLayer) override;
    void ensureLayerCount(int count) override;
    int storedLayerCount() const override;
    void insertLayer(int before, int templateLayer) override;
    void removeLayer(int layer) override;
    void pushLayerStateOps(int layer) override;
    bool isLinkNode() const override;
    // Every stored layer: the canvas has no visibility.
    QList<int> visibleLayers() const override;
    // Only grows the lists to the layer.
    void setVisibleOnLayer(int layer, bool visible) override;

    // Getters.
    QRectF canvasRect(int layer) const;
    QColor backgroundColor(int layer) const;
    // Util::ImageAlignment code.
    int imageAlignment(int layer) const;
    QImage image(int layer) const;
    // Global::Enums::GridVisibility value.
    int gridVisibility(int layer) const;
    QColor gridColor(int layer) const;
    int gridLineDistance(int layer) const;
    int gridLineWidth(int layer) const;
    bool snapToGrid(int layer) const;
    QUuid rotationCenterIdeaId(int layer) const;

    // Undoable setters: each pushes its operation when the value differs.
    // True when an operation was pushed.
    bool setBackgroundColor(int layer, const QColor& color);
    void setGridColor(int layer, const QColor& color);
    void setGridLineDistance(int layer, int distance);
    void setGridLineWidth(int layer, int width);
    void setGridVisibility(int layer, int visibility);
    void setImage(int layer, const QImage& image);
    void setSnapToGrid(int layer, bool snap);
    // The current id again announces it once more instead (when active).
    void setRotationCenterIdeaId(int layer, const QUuid& id);

    // Store without an operation; while active, announce the value and
    // report its change flag. Equal values do nothing.
    void setCanvasRect_p(int layer, const QRectF& rect);
    void setBackgroundColor_p(int layer, const QColor& color);
    void setImageAlignment_p(int layer, int alignment);
    void setImage_p(int layer, const QImage& image);
    void setGridVisibility_p(int layer, int visibility);
    void setGridColor_p(int layer, const QColor& color);
    void setGridLineDistance_p(int layer, int distance);
    void setGridLineWidth_p(int layer, int width);
    void setSnapToGrid_p(int layer, bool snap);
    void setRotationCenterIdeaId_p(int layer, const QUuid& id);

    // Whole lists, without operation or signal; then grown to the layer
    // count. Entries beyond LayeredNode::MaxLayerCount are dropped.
    void setCanvasRects(const QList<QRectF>& rects);
    void setBackgroundColors(const QList<QColor>& colors);
    void setImageAlignments(const QList<int>& alignments);
    void setImages(const QList<QImage>& images);
    void setGridVisibilities(const QList<int>& visibilities);
    void setGridColors(const QList<QColor>& colors);
    void setGridLineDistances(const QList<int>& distances);
    void setGridLineWidths(const QList<int>& widths);
    void setSnapToGrids(const QList<bool>& snaps);
    void setRotationCenterIdeaIds(const QList<QUuid>& ids);

    // Emit the value's signal for the layer with the getter's answer and
    // return the flag for the caller to report.
    int emitColorChanged(int layer);
    int emitImageAlignmentChanged(int layer);
    int emitImageChanged(int layer);
    int emitGridVisibilityChanged(int layer);
    int emitGridColorChanged(int layer);
    int emitGridLineDistanceChanged(int layer);
    int emitGridLineWidthChanged(int layer);
    int emitRectChanged(int layer);
    int emitRotationCenterIdeaIdChanged(int layer);

    // State, title and every per-layer list of the other node.
    void copyFrom(const CanvasNode* other);

    // Layout services over the ideas among the parent's children
    // (canvasnodeplacement.cpp). An idea counts as shown on a layer when it
    // is visible and not collapsed there. Without a parent they do nothing,
    // or answer none or (0, 0).
    // The layer's rect around its shown ideas, widened by 100 on every side;
    // (-100, -100, 200, 200) without any. No operation.
    void fitCanvasRectToIdeas(int layer);
    // While held (holds nest), an idea that shows, hides, collapses or goes
    // does not refit the rect at once; the last release refits each layer
    // that asked for it, once. Activating a whole tree so costs one fit
    // instead of one per idea.
    void holdFitToIdeas();
    void releaseFitToIdeas();
    // A merge grows the fit instead of walking every idea again. From
    // startMergeFit the fit of the ideas there is kept for every layer (the
    // layer's rect is set as fitCanvasRectToIdeas sets it); until
    // endMergeFit, a fit unites it with the ideas added after them, in their
    // order: what a walk of every idea gives while the others stay as they
    // were. An idea outside addMergedIdeas that changes how it shows or
    // goes, a change among the children before the merged ones, or
    // dropMergeFit (the merge changed other trees) makes fits walk every
    // idea again.
    void startMergeFit(int layer);
    void addMergedIdeas(const QList<Node*>& nodes);
    void dropMergeFit();
    void endMergeFit();
    // The size rounded up to a multiple of 200, centred on the rect's old
    // centre. No operation.
    void setCanvasSize(int layer, const QSizeF& size);
    // The first shown idea, in child order, whose type holds every bit of
    // typeMask and whose rect meets the square of the size with its top-left
    // corner at the point.
    IdeaNode* ideaIntersecting(int layer, const QVector2D& point, double size, int typeMask) const;
    // A spot no shown idea occupies: two steps of spacing (0: 100) along the
    // direction from start (from the rect's centre when start is (0, 0)),
    // else a random walk and random tries within the rect widened by half
    // the spacing; start when every try is occupied.
    UIUtil::Vec2D findFreePosition(int layer, const QVector2D& start, double spacing,
                                   const UIUtil::Vec2D& direction);
    // From the idea's position away from its parent; without an idea, to the
    // right of the rect's centre.
    UIUtil::Vec2D freePositionNear(int layer, const IdeaNode* idea);
    // The central, shown idea with the most connected ideas (the first of
    // equals), or the null id; undoable when the id changes.
    void chooseRotationCenterIdea(int layer);
    // The position of the layer's rotation-centre idea; (0, 0) when the id
    // names no idea.
    QVector2D rotationCenter(int layer) const;
    // The random part of the search starts from this seed each time instead
    // of the clock's milliseconds; a negative seed goes back to the clock.
    void setSearchSeed(qint64 seed);

public slots:
    void handleSiblingRegistered(const QUuid& id);
    void handleSiblingDeleted(const QUuid& id);
    void handleIdeaCollapsedChanged(const QUuid& id, int layer, bool collapsed);
    void handleIdeaVisibilityChanged(const QUuid& id, int layer, bool visible);
    void handleIdeaSetAsRotationCenter(const QUuid& id, int layer);

signals:
    void colorChanged(const QUuid& id, int layer, const QColor& color);
    void imageAlignmentChanged(const QUuid& id, int layer, int alignment);
    void imageChanged(const QUuid& id, int layer, const QImage& image);
    void gridVisibilityChanged(const QUuid& id, int layer, int visibility);
    void gridColorChanged(const QUuid& id, int layer, const QColor& color);
    void gridLineDistanceChanged(const QUuid& id, int layer, int distance);
    void gridLineWidthChanged(const QUuid& id, int layer, int width);
    void snapToGridChanged(const QUuid& id, int layer, bool snap);
    void rectChanged(const QUuid& id, int layer, const QRectF& rect);
    void rotationCenterIdeaIdChanged(const QUuid& id, int layer, const QUuid& ideaId);
    // For listeners of the rotation centre's position; never emitted here.
    void rotationCenterChanged(const QUuid& id, int layer, const QVector2D& center);

private:
    // Stores value at the layer unless it equals current (the getter's
    // answer); grows every list first. False when nothing was stored.
    template <typename T>
    bool changeValue(QList<T>& list, int layer, const T& value, const T& current);
    // Fits the layer now, or after the last hold is released.
    void requestFitToIdeas(int layer);
    // The layers' rects fitted to their ideas, grown while a merge's fit
    // holds.
    void fitLayers(const QList<int>& layers);
    // A change the idea announces: a merge's fit holds only for merged
    // ideas and those not yet active.
    void noteIdeaChange(const QUuid& id);

    QList<QRectF> m_rects;
    QList<QColor> m_colors;
    QList<int> m_imageAlignments;
    QList<QImage> m_images;
    QList<int> m_gridVisibilities;
    QList<QColor> m_gridColors;
    QList<int> m_gridLineDistances;
    QList<int> m_gridLineWidths;
    QList<bool> m_snapToGrids;
    QList<QUuid> m_rotationCenterIdeaIds;
    // The free-position search's own generator, so that no other user of a
    // process-wide one is disturbed.
    QRandomGenerator m_random;
    qint64 m_searchSeed = -1;
    int m_fitHolds = 0;
    QList<int> m_pendingFitLayers;
    struct MergeFit
    {
        // Each layer's fit when the merge began, and the last of the
        // children then (by place, and the node).
        QList<QRectF> fitted;
        int lastPlace = -1;
        const Node* lastChild = nullptr;
        QSet<const Node*> merged;
        bool dropped = false;
    };
    std::unique_ptr<MergeFit> m_mergeFit;
    // The fit of every layer that the last walk of all the parent's ideas
    // found, taken again while nothing that could move it has happened
    // since (placementChangeCount). Kept only when every idea shown had its
    // title shape size stored: a size worked out from the title, font and
    // shape would follow changes that are not counted.
    struct KeptFit
    {
        const Node* parent = nullptr;
        quint64 changes = 0;
        QList<QRectF> fitted;
    };
    std::unique_ptr<KeptFit> m_keptFit;
    QList<QRectF> fitsOfEveryLayer(const Node* parent);
};

// A merge's fit (CanvasNode::startMergeFit) for its lifetime; a canvas gone
// meanwhile is let be.
class CanvasMergeFit
{
public:
    CanvasMergeFit(CanvasNode* canvas, int layer);
    ~CanvasMergeFit();
    CanvasMergeFit(const CanvasMergeFit&) = delete;
    CanvasMergeFit& operator=(const CanvasMergeFit&) = delete;

private:
    QPointer<CanvasNode> m_canvas;
};

// Holds the canvas node's fit to its ideas for its lifetime (see
// CanvasNode::holdFitToIdeas); a canvas gone meanwhile is let be.
class CanvasFitHold
{
public:
    explicit CanvasFitHold(CanvasNode* canvas);
    ~CanvasFitHold();
    CanvasFitHold(const CanvasFitHold&) = delete;
    CanvasFitHold& operator=(const CanvasFitHold&) = delete;

private:
    QPointer<CanvasNode> m_canvas;
};

// The node as a canvas node when its type holds every canvas bit, or none.
CanvasNode* canvasNodeCast(Node* node);
const CanvasNode* canvasNodeCast(const Node* node);
// Node::deleteChild's routine for canvas nodes: one operation in which the
// parent pushes the deletion. Nothing without a parent.
void deleteCanvasNode(CanvasNode* canvas);

} // namespace Orbel::Document
