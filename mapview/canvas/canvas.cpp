// Canvas: construction, the mirror of the document node's children, batched
// updates, item lookups and the small slots.
#include "mapview/canvas/canvas.h"

#include "mapview/canvas/canvasgrid.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvas/layertransitionanimation.h"
#include "mapview/canvas/threedtransitionanimation.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/ideamovedriver.h"
#include "mapview/items/madeitemoptions.h"
#include "mapview/mapviewlog.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "shapes/titlefitmemo.h"
#include "shapes/titlefitpool.h"
#include "widgets/anim/coloranimation.h"
#include "widgets/anim/variantanimation.h"
#include "widgets/windows/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsLineItem>
#include <QGraphicsView>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace {

// The rectangle a canvas node keeps, or a null one when it is no usable
// rectangle (a damaged file).
QRectF usableRect(const QRectF& rect)
{
    const bool finite = std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
    return finite ? rect : QRectF();
}

// The first ancestor widget of the view that is a T.
template <typename T>
T* enclosing(const QGraphicsView* view)
{
    for (QWidget* widget = view ? view->parentWidget() : nullptr; widget; widget = widget->parentWidget()) {
        if (T* found = qobject_cast<T*>(widget))
            return found;
    }
    return nullptr;
}

// The same for a class known by its name.
QMainWindow* enclosingWindow(const QGraphicsView* view, const char* className)
{
    for (QWidget* widget = view ? view->parentWidget() : nullptr; widget; widget = widget->parentWidget()) {
        if (widget->inherits(className))
            return qobject_cast<QMainWindow*>(widget);
    }
    return nullptr;
}

// Levels of the scene's index: 64 cells over the scene.
constexpr int SceneIndexDepth = 6;

} // namespace

Canvas::Canvas(QObject* parent, Document::LayeredNode* documentNode, OrbelBase::Container* container,
               const QUuid& containerId)
    : QGraphicsScene(parent)
    , CanvasStateRoot(container, containerId)
    , m_zoomAnimation(std::make_unique<UIUtil::VariantAnimation>())
    , m_threeDAnimation(std::make_unique<ThreeDTransitionAnimation>())
    , m_backgroundAnimation(std::make_unique<UIUtil::ColorAnimation>(UIUtil::HslModel))
    , m_documentNode(documentNode)
    , m_layerTransition(new LayerTransitionAnimation(parent))
{
    setBackgroundBrush(QBrush(Qt::white));
    // The scene's index keeps its searches (painting a region, hit tests,
    // the drag's hover search) to the items near. Links are long and sit in
    // every cell they cross: at the depth the scene would choose (15 levels
    // on a 10,000-idea map) filing and moving them cost more than walking
    // every item, and doubled the first paint; a shallow tree does not.
    setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    setBspTreeDepth(SceneIndexDepth);
    if (documentNode) {
        m_canvasNode = Document::canvasNodeCast(
            documentNode->childByTitle(QStringLiteral("canvas"), Document::Node::CanvasNodeType, false));
    }
    applySceneRect(m_canvasNode ? usableRect(m_canvasNode->canvasRect(0)) : QRectF());
    UIUtil::VariantAnimation* zoom = m_zoomAnimation.get();
    connect(zoom, &QVariantAnimation::valueChanged, this, &Canvas::handleZoomAnimationChanged, Qt::UniqueConnection);
    connect(zoom, &UIUtil::VariantAnimation::started, this, &Canvas::handleZoomAnimationStarted, Qt::UniqueConnection);
    connect(zoom, &QAbstractAnimation::finished, this, &Canvas::handleZoomAnimationFinished, Qt::UniqueConnection);
    connect(zoom, &UIUtil::VariantAnimation::stopped, this, &Canvas::handleZoomAnimationFinished, Qt::UniqueConnection);
    ThreeDTransitionAnimation* threeD = m_threeDAnimation.get();
    connect(threeD, &ThreeDTransitionAnimation::gridColorChanged, this, &Canvas::handle3DAnimationGridColorChanged,
            Qt::UniqueConnection);
    connect(threeD, &ThreeDTransitionAnimation::tiltRotChanged, this, &Canvas::handle3DAnimationTiltRotChanged,
            Qt::UniqueConnection);
    connect(threeD, &ThreeDTransitionAnimation::sceneRectChanged, this, &Canvas::handle3DAnimationSceneRectChanged,
            Qt::UniqueConnection);
    connect(threeD, &QAbstractAnimation::finished, this, &Canvas::handle3DAnimationFinished, Qt::UniqueConnection);
    connect(threeD, &UIUtil::VariantAnimation::stopped, this, &Canvas::handle3DAnimationFinished,
            Qt::UniqueConnection);
    connect(threeD, &UIUtil::VariantAnimation::started, this, &Canvas::handle3DAnimationStarted,
            Qt::UniqueConnection);
    UIUtil::ColorAnimation* background = m_backgroundAnimation.get();
    connect(background, &QVariantAnimation::valueChanged, this, &Canvas::handleBackgroundColorAnimationChanged,
            Qt::UniqueConnection);
    connect(background, &QAbstractAnimation::finished, this, &Canvas::handleBackgroundColorAnimationFinished,
            Qt::UniqueConnection);
    connect(&m_rotateTimer, &QTimer::timeout, this, &Canvas::rotateTick, Qt::UniqueConnection);
    createGrid();
}

Canvas::~Canvas()
{
    // A batch left open lets the links go while the items are whole.
    if (m_updateBatchCount > 0) {
        m_updateBatchCount = 0;
        IdeaMoveDriver::endLinkHold();
    }
    // The views let go while this is still a canvas: the scene's own
    // destructor would detach them when they can no longer call it one.
    for (QGraphicsView* view : views())
        view->setScene(nullptr);
    // The transition gives the items their places back as it goes.
    delete m_layerTransition.data();
    disconnectFromDocument();
    // The start idea's item goes with the scene; its signals must not reach
    // this half-destroyed canvas.
    if (m_linkStartItem)
        stopHearingLinkStart();
    clearLinkPreviewLines();
    m_rotateTimer.stop();
    // Emptied at once, the scene drops its index first; items taken out one
    // by one each leave it on their own, and a grid line crosses all of it.
    m_tearingDown = true;
    delete m_hoverIndex;
    m_hoverIndex = nullptr;
    // The same for what the items register with: the view state's holder
    // list and the style relay are let go whole, not left item by item.
    releaseStates();
    delete m_styleRelay;
    m_styleRelay = nullptr;
    if (m_grid)
        m_grid->leaveScene();
    clear();
    delete m_grid.data();
    m_ideaItems.clear();
    m_linkItems.clear();
    ++m_itemListEdits;
    m_ideaIndex.clear();
    m_linkIndex.clear();
    m_waitingLinks.clear();
    m_backgroundAnimation.reset();
    m_zoomAnimation.reset();
    m_threeDAnimation.reset();
}

bool Canvas::emptiesForGood(const QGraphicsScene* scene)
{
    const auto* canvas = qobject_cast<const Canvas*>(scene);
    return canvas && canvas->m_tearingDown;
}

LayerTransitionAnimation* Canvas::layerTransition() const
{
    return m_layerTransition.data();
}

Document::LayeredNode* Canvas::documentNode() const
{
    return m_documentNode.data();
}

Document::CanvasNode* Canvas::canvasNode() const
{
    return m_canvasNode.data();
}

Document::IdeaMapStyle* Canvas::ideaMapStyle() const
{
    return m_ideaMapStyle.data();
}

CanvasGrid* Canvas::grid() const
{
    return m_grid.data();
}

void Canvas::disconnectFromDocument()
{
    if (m_documentNode)
        disconnect(m_documentNode.data(), nullptr, this, nullptr);
    if (m_canvasNode)
        disconnect(m_canvasNode.data(), nullptr, this, nullptr);
    if (m_grid)
        m_grid->setCanvasNode(nullptr);
    if (m_documentSettings)
        disconnect(m_documentSettings.data(), nullptr, this, nullptr);
    if (m_ideaMapStyle)
        disconnect(m_ideaMapStyle.data(), nullptr, this, nullptr);
}

void Canvas::removeAllItems()
{
    clearLinkPreviewLines();
    if (m_grid)
        m_grid->clearLines();
    m_ideaItems.clear();
    m_linkItems.clear();
    ++m_itemListEdits;
    m_ideaIndex.clear();
    m_linkIndex.clear();
    m_waitingLinks.clear();
    m_titleSizes.clear();
    m_movedItems.clear();
    m_extentValid = false;
    const QList<QGraphicsItem*> remaining = items();
    for (QGraphicsItem* item : remaining) {
        // Children go with their parents.
        if (!item->parentItem())
            delete item;
    }
}

void Canvas::setDocumentNode(Document::LayeredNode* documentNode)
{
    if (!documentNode)
        return;
    closeAllTitleEditors();
    removeAllItems();
    disconnectFromDocument();

    m_documentNode = documentNode;
    m_canvasNode = nullptr;
    m_documentSettings = nullptr;
    m_ideaMapStyle = nullptr;
    m_badPositionLogged = false;
    connect(documentNode, &Document::Node::childRegistered, this, &Canvas::handleNodeAdded, Qt::UniqueConnection);
    connect(documentNode, &Document::Node::childDeleted, this, &Canvas::handleNodeDeleted, Qt::UniqueConnection);
    connect(documentNode, &Document::Node::selectionChanged, this, &Canvas::handleSelectionChanged,
            Qt::UniqueConnection);
    // A document node hears of every change of its children, and of every
    // id that changes.
    connect(documentNode, &Document::Node::nodeChanged, this, &Canvas::handleDocumentNodeChanged,
            Qt::UniqueConnection);
    connect(documentNode, &Document::Node::idChanged, this, &Canvas::handleItemNodeIdChanged, Qt::UniqueConnection);
    connect(documentNode, &Document::LayeredNode::layerInserted, this, &Canvas::handleLayerInserted);
    connect(documentNode, &Document::LayeredNode::layerDeleted, this, &Canvas::handleLayerDeleted);
    // A save, a close or a look at the document's changes asks the editors
    // first: a title being typed belongs to the document.
    connect(documentNode, &Document::Node::getMyValuesFromClients, this, &Canvas::commitTitleEdits,
            Qt::UniqueConnection);

    m_documentSettings = documentNode->documentSettings();
    if (!m_documentSettings)
        return;
    m_ideaMapStyle = m_documentSettings->ideaMapStyle();
    if (!m_ideaMapStyle)
        return;
    m_canvasNode = Document::canvasNodeCast(
        documentNode->childByTitle(QStringLiteral("canvas"), Document::Node::CanvasNodeType, false));
    Document::CanvasNode* canvas = m_canvasNode.data();
    if (!canvas)
        return;

    const int layer = currentLayer();
    const QRectF rect = usableRect(canvas->canvasRect(layer));
    applySceneRect(rect);
    setCanvasRect(rect);
    CanvasStateRoot::setSnapToGrid(canvas->snapToGrid(layer));
    updateBackground();
    createGrid();

    using Document::CanvasNode;
    connect(canvas, &CanvasNode::rectChanged, this, &Canvas::handleCanvasRectChanged, Qt::UniqueConnection);
    connect(canvas, &CanvasNode::colorChanged, this, &Canvas::handleBackgroundColorChanged, Qt::UniqueConnection);
    connect(canvas, &CanvasNode::rotationCenterIdeaIdChanged, this, &Canvas::handleCanvasRotationCenterIdeaIdChanged);
    connect(canvas, &CanvasNode::snapToGridChanged, this, &Canvas::handleCanvasSnapToGridChanged);
    connect(canvas, &CanvasNode::gridLineDistanceChanged, this, &Canvas::handleCanvasGridLineDistanceChanged);
    if (m_grid)
        m_grid->setCanvasNode(canvas);

    using Document::IdeaMapStyle;
    Document::IdeaMapStyle* style = m_ideaMapStyle.data();
    connect(style, &IdeaMapStyle::showNumberLabelsChanged, this, &Canvas::setShowNumberLabels, Qt::UniqueConnection);
    connect(style, &IdeaMapStyle::showLocksChanged, this, &Canvas::setShowLocks, Qt::UniqueConnection);
    connect(style, &IdeaMapStyle::showIdeaPointsChanged, this, &Canvas::setShowIdeaPoints, Qt::UniqueConnection);
    connect(style, &IdeaMapStyle::showWordCountChanged, this, &Canvas::setShowWordCount, Qt::UniqueConnection);
    connect(style, &IdeaMapStyle::labelsSizeChanged, this, &Canvas::setLabelSize, Qt::UniqueConnection);
    connect(style, &IdeaMapStyle::showModifiedAgeChanged, this, &Canvas::setShowModifiedAge, Qt::UniqueConnection);
    connect(style, &IdeaMapStyle::selectedItemLineWidthChanged, this, &Canvas::handleSelectedItemLineWidthChanged);

    if (m_documentNode) {
        beginUpdate();
        m_sceneRectRecalcEnabled = false;
        {
            // No shape changes while the items are made: ideas that share a
            // shape, a size or a whole title are fitted through one answer,
            // worked out on other threads while the items are made where
            // that pays (the pool ends before the memo closes).
            const ShapeLib::TitleFitMemo fits;
            // Every item reads the same options: once for all of them.
            const MadeItemOptions options;
            const std::unique_ptr<ShapeLib::TitleFitPool> prefits = prefitTitles(documentNode);
            attachChildren(documentNode);
        }
        m_sceneRectRecalcEnabled = true;
        endUpdate();
        // A centre idea gives the centre before the map is measured, so that
        // the measurement is taken under the mapping the first drag sees
        // (without one the centre comes from the measured rectangle, below).
        if (m_canvasNode) {
            const QUuid centreIdea = m_canvasNode->rotationCenterIdeaId(currentLayer());
            if (findCanvasIdea(centreIdea))
                handleCanvasRotationCenterIdeaIdChanged(m_canvasNode->id(), currentLayer(), centreIdea);
        }
        // Measuring keeps a title size per idea.
        m_titleSizes.reserve(m_titleSizes.size() + m_ideaItems.size());
        recalculateSceneRect(false);
    }
    applyIdeaMapStyleOptions();
    refreshItemsAfterAttach();
    if (m_canvasNode)
        announceRotationCentreAfterAttach();
}

void Canvas::attachChildren(Document::Node* parent)
{
    // Ideas first, then the rest in child order: a link stored before its
    // ideas still finds both end items.
    const QList<Document::Node*> children = parent->childNodes();
    // The indexes by id grow once, not step by step.
    qsizetype ideas = 0;
    for (const Document::Node* child : children)
        ideas += child && Document::constIdeaNodeCast(child) ? 1 : 0;
    m_ideaIndex.reserve(m_ideaIndex.size() + ideas);
    m_ideaItems.reserve(m_ideaItems.size() + ideas);
    m_linkIndex.reserve(m_linkIndex.size() + children.size() - ideas);
    if (CanvasHoverIndex* hover = CanvasHoverIndex::of(this))
        hover->reserve(size_t(children.size()));
    for (Document::Node* child : children) {
        if (child && child->state() != Document::Node::Zombie && Document::ideaNodeCast(child))
            child->acceptPost(this);
    }
    for (Document::Node* child : children) {
        if (child && child->state() != Document::Node::Zombie && !Document::ideaNodeCast(child))
            child->acceptPost(this);
    }
}

void Canvas::handleNodeAdded(const QUuid& id)
{
    if (!m_documentNode)
        return;
    if (Document::Node* child = m_documentNode->childById(id))
        child->acceptPost(this);
}

void Canvas::handleNodeDeleted(const QUuid& id)
{
    m_titleSizes.remove(id);
    m_extentValid = false;
    if (CanvasIdeaNode* item = m_ideaIndex.take(id).data()) {
        m_ideaItems.removeOne(item);
        ++m_itemListEdits;
        removeItem(item);
        item->removeFromCanvas();
        return;
    }
    if (CanvasLinkNode* item = m_linkIndex.take(id).data()) {
        m_linkItems.removeOne(item);
        ++m_itemListEdits;
        removeItem(item);
        item->removeFromCanvas();
    }
}

void Canvas::handleItemNodeIdChanged(const QUuid& oldId, const QUuid& newId)
{
    if (oldId == newId)
        return;
    if (m_ideaIndex.contains(oldId))
        m_ideaIndex.insert(newId, m_ideaIndex.take(oldId));
    if (m_linkIndex.contains(oldId))
        m_linkIndex.insert(newId, m_linkIndex.take(oldId));
    m_titleSizes.remove(oldId);
}

void Canvas::beginUpdate()
{
    // Links whose ends move or resize in the batch are rebuilt once, at
    // its end, before the scene rectangle is measured.
    if (m_updateBatchCount++ == 0)
        IdeaMoveDriver::beginLinkHold();
}

void Canvas::endUpdate()
{
    if (m_updateBatchCount > 0 && --m_updateBatchCount == 0)
        IdeaMoveDriver::endLinkHold();
    if (m_updateBatchCount == 0) {
        runPendingSceneRect();
        refreshScene();
    }
}

void Canvas::refreshScene()
{
    if (m_updateBatchCount > 0)
        return;
    // The views repaint in full, with the items' own changes in the same
    // paint: the scene's own full update would run before the scene has
    // handed its changed items to the views, which then paint once more.
    const QList<QGraphicsView*> shown = views();
    if (shown.isEmpty())
        update();
    for (QGraphicsView* view : shown) {
        if (auto* canvasView = qobject_cast<CanvasView*>(view))
            canvasView->repaintWhole();
        else
            view->viewport()->update();
    }
}

CanvasIdeaNode* Canvas::findCanvasIdea(const QUuid& id) const
{
    CanvasIdeaNode* item = m_ideaIndex.value(id).data();
    if (!item)
        return nullptr;
    const Document::IdeaNode* idea = item->ideaNode();
    return idea && idea->id() == id ? item : nullptr;
}

CanvasIdeaNode* Canvas::canvasItemForId(const Document::Node* node) const
{
    return node ? findCanvasIdea(node->id()) : nullptr;
}

CanvasLinkNode* Canvas::canvasLinkForNode(const Document::LinkNode* link) const
{
    if (!link)
        return nullptr;
    CanvasLinkNode* item = m_linkIndex.value(link->id()).data();
    if (!item)
        return nullptr;
    const Document::LinkNode* shown = item->linkNode();
    return shown && shown->id() == link->id() ? item : nullptr;
}

CanvasItem* Canvas::canvasItemForNode(const Document::Node* node) const
{
    if (!node)
        return nullptr;
    if (CanvasIdeaNode* idea = findCanvasIdea(node->id()))
        return idea;
    CanvasLinkNode* item = m_linkIndex.value(node->id()).data();
    if (item && item->node() && item->node()->id() == node->id())
        return item;
    return nullptr;
}

QList<CanvasIdeaNode*> Canvas::canvasIdeasOf(const QList<QGraphicsItem*>& items) const
{
    QList<CanvasIdeaNode*> ideas;
    const int layer = currentLayer();
    for (QGraphicsItem* item : items) {
        if (!item || item->type() != CanvasIdeaNode::Type)
            continue;
        auto* idea = static_cast<CanvasIdeaNode*>(item);
        if (idea->isShownOnLayer(layer))
            ideas.append(idea);
    }
    return ideas;
}

QList<CanvasLinkNode*> Canvas::canvasLinksOf(const QList<QGraphicsItem*>& items) const
{
    QList<CanvasLinkNode*> links;
    const int layer = currentLayer();
    for (QGraphicsItem* item : items) {
        if (!item || item->type() != CanvasLinkNode::Type)
            continue;
        auto* link = static_cast<CanvasLinkNode*>(item);
        if (link->isShownOnLayer(layer))
            links.append(link);
    }
    return links;
}

CanvasIdeaNode* Canvas::lastIdeaItem() const
{
    for (auto it = m_ideaItems.crbegin(); it != m_ideaItems.crend(); ++it) {
        if (*it)
            return it->data();
    }
    return nullptr;
}

int Canvas::ideaItemCount() const
{
    int count = 0;
    for (const QPointer<CanvasIdeaNode>& item : m_ideaItems) {
        if (item)
            ++count;
    }
    return count;
}

int Canvas::linkItemCount() const
{
    int count = 0;
    for (const QPointer<CanvasLinkNode>& item : m_linkItems) {
        if (item)
            ++count;
    }
    return count;
}

QList<CanvasIdeaNode*> Canvas::ideaItems() const
{
    QList<CanvasIdeaNode*> live;
    for (const QPointer<CanvasIdeaNode>& item : m_ideaItems) {
        if (item)
            live.append(item.data());
    }
    return live;
}

QList<CanvasLinkNode*> Canvas::linkItems() const
{
    QList<CanvasLinkNode*> live;
    for (const QPointer<CanvasLinkNode>& item : m_linkItems) {
        if (item)
            live.append(item.data());
    }
    return live;
}

bool Canvas::hasLinkBetween(const CanvasIdeaNode* a, const CanvasIdeaNode* b) const
{
    const int layer = currentLayer();
    for (const QPointer<CanvasLinkNode>& item : m_linkItems) {
        if (!item)
            continue;
        const Document::LinkNode* link = item->linkNode();
        if (link && link->linkLayer() != layer)
            continue;
        const CanvasIdeaNode* from = item->fromItem();
        const CanvasIdeaNode* to = item->toItem();
        if ((from == a && to == b) || (from == b && to == a))
            return true;
    }
    return false;
}

QGraphicsView* Canvas::firstView() const
{
    const QList<QGraphicsView*> shown = views();
    return shown.isEmpty() ? nullptr : shown.first();
}

QPointF Canvas::canvasOrigin() const
{
    return m_canvasNode ? m_canvasNode->canvasRect(currentLayer()).topLeft() : QPointF(0, 0);
}

bool Canvas::isReadOnly() const
{
    if (!m_documentNode)
        return false;
    if (readOnly() || mode() == ReadOnlyMode)
        return true;
    const Document::DocumentObj* document = m_documentNode->document();
    return document && (document->isLocked() || document->isUserLocked());
}

bool Canvas::isAnimating() const
{
    return m_zoomAnimation->state() == QAbstractAnimation::Running
        || m_threeDAnimation->state() == QAbstractAnimation::Running;
}

bool Canvas::refreshAllItems()
{
    // An item already at its place needs no move: announcing one would only
    // make each of its links see that nothing it is built from changed, and
    // that holds for every link whose path is current (a link another
    // item's move changes is rebuilt by that move). Otherwise every item is
    // synced. A window taking its view shares refreshes the map it has just
    // attached, whose items all stand where the attach put them.
    bool linksCurrent = true;
    for (const QPointer<CanvasLinkNode>& item : std::as_const(m_linkItems)) {
        if (item && item->hasEndItems() && !item->isPathCurrent()) {
            linksCurrent = false;
            break;
        }
    }
    m_sceneRectRecalcEnabled = false;
    bool inPlace = linksCurrent;
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(m_ideaItems)) {
        if (!item)
            continue;
        if (linksCurrent)
            inPlace = item->syncPositionFromDocumentInPlace() && inPlace;
        else
            item->syncPositionFromDocument();
    }
    // Every link was current and no item moved: each would find its path
    // built from what it is built from now, and leave it.
    if (!inPlace)
        refreshLinkItems();
    m_sceneRectRecalcEnabled = true;
    return inPlace;
}

void Canvas::refreshItemsAfterAttach()
{
    // The items stand where the mapping of their making put them.
    m_itemsInPlaceAfterAttach = refreshAllItems();
}

void Canvas::refreshLinkItems()
{
    const int layer = currentLayer();
    const QList<QPointer<CanvasLinkNode>> links = m_linkItems;
    for (const QPointer<CanvasLinkNode>& item : links) {
        if (!item)
            continue;
        const Document::LinkNode* link = item->linkNode();
        if (!link || link->linkLayer() != layer || !item->hasEndItems())
            continue;
        // Not hidden meanwhile: hiding deselects an item, and the item hands
        // that on to its link, so attaching a view or pasting cleared the
        // document's selected links. Nothing follows a link item's
        // visibility, and a path built anew repaints itself.
        item->setEndItems(item->fromItem(), item->toItem(), true);
    }
}

void Canvas::applyIdeaMapStyleOptions()
{
    const Document::IdeaMapStyle* style = m_ideaMapStyle.data();
    if (!style)
        return;
    updateBackground();
    setShowNumberLabels(style->showNumberLabels());
    setShowLocks(style->showLocks());
    setShowIdeaPoints(style->showIdeaPoints());
    setShowWordCount(style->showWordCount());
    setLabelSize(style->labelsSize());
    setShowModifiedAge(style->showModifiedAge());
    m_linkPreviewPenWidth = style->defaultLinkLineWidth();
    m_linkPreviewPenColor = style->defaultLinkLineColor();
}

void Canvas::selectLastIdeaItem()
{
    if (CanvasIdeaNode* item = lastIdeaItem())
        setItemSelected(item, true);
}

void Canvas::setIdeasRenderingForOutput(bool rendering)
{
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(m_ideaItems)) {
        if (item)
            item->setRenderingForOutput(rendering);
    }
}

void Canvas::clearStickyIdeaIds()
{
    m_stickyIdeaIds.clear();
}

void Canvas::resetInteraction()
{
    setMode(NormalMode);
    selectedItemsTitleEditCloseAction();
    closeAllTitleEditors();
}

QImage Canvas::mapImage(const QSize& bound)
{
    const QRectF area = sceneRect();
    if (!(area.width() >= 1 && area.height() >= 1) || !std::isfinite(area.width())
        || !std::isfinite(area.height()))
        return {};
    const QSize largest { int(MaxMapImageSide), int(MaxMapImageSide) };
    const QSize limit = bound.isEmpty() ? largest : bound.boundedTo(largest);
    const double scale = std::min({ 1.0, limit.width() / area.width(), limit.height() / area.height() });
    // The bounded side is the bound itself, whatever the rounding of the
    // product; the other is truncated as an unscaled side is.
    const auto side = [scale](double length, int most) { return std::clamp(int(length * scale + 1e-6), 1, most); };
    const QSize size(side(area.width(), limit.width()), side(area.height(), limit.height()));
    // A bounded picture is as small as its caller asked.
    if (scale < 1.0 && bound.isEmpty())
        qCInfo(lcMapView, "The map's picture is scaled to %d x %d: the scene is %g x %g.", size.width(),
               size.height(), area.width(), area.height());
    // A bounded picture is drawn and handed on in the raster engine's own
    // premultiplied form, in half the time on a large map: it goes into a
    // pixmap, which holds that form, so converting it here would only be
    // undone there. The whole map's stays drawn as it was.
    const bool bounded = !bound.isEmpty();
    QImage image(size, bounded ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        render(&painter, QRectF(0, 0, size.width(), size.height()), area, Qt::KeepAspectRatio);
    }
    return image;
}

void Canvas::copyMapAsImage()
{
    const QImage image = mapImage();
    if (image.isNull()) {
        const QRectF area = sceneRect();
        qCWarning(lcMapView, "The map could not be copied as a picture (%g x %g).", area.width(), area.height());
        emit logMessage(2048, tr("Failed to copy map as image"));
        return;
    }
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setPixmap(QPixmap::fromImage(image));
}

void Canvas::rotate(int rotation)
{
    setRotation(rotation);
}

void Canvas::tilt(int tilt)
{
    setTilt(tilt);
}

void Canvas::rotateTick()
{
    setRotation(rotation() + 100);
}

OrbelWidgets::MainWindow* Canvas::mainWindow() const
{
    return enclosing<OrbelWidgets::MainWindow>(firstView());
}

QMainWindow* Canvas::docWindow() const
{
    return enclosingWindow(firstView(), "Orbel::DocWindowMan::DocWindow");
}

void Canvas::onDisplayOptionsChanged(int)
{
    update(sceneRect());
}

void Canvas::setCurrentLayer(int layer)
{
    if (layer == currentLayer())
        return;
    // Every idea shown on one layer and not the other announces it as its
    // item hears of the switch (or of the end of a transition still
    // running): the canvas rect is fitted to the ideas once, after the last,
    // not once per idea over every idea.
    const Document::CanvasFitHold fitHold(m_canvasNode.data());
    // The items leave their placing to the transition before the holders
    // hear of the new layer.
    if (m_layerTransition && layer >= 0 && layer < Document::LayeredNode::MaxLayerCount)
        m_layerTransition->startLayerTransition(this, m_ideaItems, m_linkItems, currentLayer(), layer, 1000);
    CanvasStateRoot::setCurrentLayer(layer);
}

void Canvas::handleLayerInserted(int before)
{
    const int shown = currentLayer();
    insertLayerViewState(before);
    if (currentLayer() != shown)
        emit currentLayerMoved();
}

void Canvas::handleLayerDeleted(int layer)
{
    const int shown = currentLayer();
    if (removeLayerViewState(layer)) {
        // The layer the view's own deletion switches to first: the one
        // below. Its items are placed at once (the vanished layer's places
        // are gone); the camera glides as on any switch.
        const int next = std::max(layer - 1, 0);
        const Document::CanvasFitHold fitHold(m_canvasNode.data());
        if (m_layerTransition)
            m_layerTransition->startLayerTransition(this, m_ideaItems, m_linkItems, next, next, 1000);
        enterLayerInPlaceOfDeleted(next);
    } else if (currentLayer() == shown) {
        return;
    }
    emit currentLayerMoved();
}

void Canvas::setCanvasRect(const QRectF& rect)
{
    CanvasStateRoot::setCanvasRect(rect);
    setPerspectiveDistance(2.0 * std::sqrt(rect.width() * rect.height()));
}

void Canvas::setSelectionSyncDeferred(bool deferred)
{
    if (!m_documentNode)
        return;
    CanvasStateRoot::setSelectionSyncDeferred(deferred);
    if (deferred)
        return;
    QList<QUuid> ids;
    const QList<QGraphicsItem*> chosen = selectedItems();
    for (QGraphicsItem* item : chosen) {
        if (item->type() != CanvasIdeaNode::Type && item->type() != CanvasLinkNode::Type)
            continue;
        if (const Document::DrawableNode* node = static_cast<CanvasItem*>(item)->node())
            ids.append(node->id());
    }
    m_documentNode->selectNodesById(ids, false);
}

void Canvas::setShowNumberLabels(bool show)
{
    CanvasStateRoot::setShowNumberLabels(show);
}

void Canvas::setShowIdeaPoints(bool show)
{
    CanvasStateRoot::setShowIdeaPoints(show);
}

void Canvas::setShowWordCount(bool show)
{
    CanvasStateRoot::setShowWordCount(show);
}

void Canvas::setShowLocks(bool show)
{
    CanvasStateRoot::setShowLocks(show);
}

void Canvas::setShowModifiedAge(bool show)
{
    CanvasStateRoot::setShowModifiedAge(show);
}

void Canvas::setLabelSize(int size)
{
    CanvasStateRoot::setLabelSize(size);
}

void Canvas::handleSelectedItemLineWidthChanged(int width)
{
    for (const QPointer<CanvasIdeaNode>& item : std::as_const(m_ideaItems)) {
        if (!item)
            continue;
        item->setSelectedItemLineWidth(width);
        item->update();
    }
}

void Canvas::handleZoomAnimationChanged(const QVariant& value)
{
    beginUpdate();
    CanvasStateRoot::setZoom(value.toDouble());
    endUpdate();
}

void Canvas::handleZoomAnimationStarted()
{
    switchCanvasViewAnchorToCenter();
}

void Canvas::handleZoomAnimationFinished()
{
    switchCanvasViewAnchorToMouse();
}

} // namespace Orbel::MMView
