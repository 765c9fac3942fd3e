// The link item: construction, its ends, the node's wiring and the pointer.
#include "mapview/items/canvaslinknode.h"

#include "core/features/featuremanager.h"
#include "core/global/enums.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinkpoint.h"
#include "mapview/items/canvaslinktitle.h"
#include "mapview/items/canvaslinktitleedit.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"

#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>

#include <vector>

namespace Orbel::MMView {

using Global::Enums::isCircularLayout;
using Global::Enums::isListOrChainLayout;

// Binds a link of the document to the items of its two ideas. The constructor copies the link's
// values into members and wires the node's signals; setEndItems hands over the end items later and
// connects their moves, size, shape, visibility and stacking to this item. New ends, refreshes and
// selection changes alter the geometry between beginGeometryChange and endGeometryChange. Stacking
// is shared work: keepBelow lowers the link when its ends arrive, and itemChange reports it to the
// canvas when it ends up over an idea later. removeFromCanvas undoes the wiring before it clears
// m_linkNode, and from then on isLive turns pointer events and refreshes away.
bool CanvasLinkNode::s_editLinkTitles = true;
bool CanvasLinkNode::s_showLinkTitles = true;

CanvasLinkNode::CanvasLinkNode(Canvas* canvas, Document::LinkNode* link)
    // Long links cross much of the view: painting needs the exposed area to
    // skip those that only pass by it.
    : CanvasItem(canvas, link, ItemUsesExtendedStyleOption)
    , m_linkNode(link)
{
    // A new canvas rectangle, or the distance that follows it on an
    // untilted map, leaves both ends and every bend where they were.
    passNoticesKeepingPlaces();
    // Without a canvas the member keeps its default, white.
    if (canvas)
        m_backgroundColor = canvas->backgroundColor();
    // Plain curves, kept as their types.
    setShowAnimation(QEasingCurve::InOutQuad, 500);
    setHideAnimation(QEasingCurve::InOutQuad, 100);
    // Both flags are static, so making one new link also changes the answer for the links that
    // already exist.
    s_editLinkTitles = FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::EditLinkTitles);
    s_showLinkTitles = FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::ShowLinkTitles);
    // Without a link the members keep the header's defaults, such as -1 for direction, styles and
    // layout.
    if (link) {
        m_direction = link->direction();
        m_arrowStyle = link->arrowStyle();
        m_bendPoints = link->points();
        m_isReference = link->isReference();
        m_useDefaultShape = link->useDefaultShape();
        m_lineStyle = link->lineStyle();
        m_fromSubtreeLayout = link->fromIdeaSubtreeLayout();
        m_lineColorAlgorithm = link->lineColorAlgorithm();
        // A width style other than graduated counts as constant; effectiveLineWidth picks its
        // factor by this flag.
        m_graduated = link->lineWidthStyle() == Global::Enums::LineWidthGraduated;
        // Reads through m_linkNode, which the initializer list has already set.
        readStyleValues();
    }
    m_handleSize = CanvasDragPoint::standardSize();
    // A virtual call inside a constructor reaches this class's version, so an override in a class
    // derived from this one would not run here.
    connectToNode();
}

// After removeFromCanvas the item has no scene, so the first step is skipped. m_titleItem is a
// QPointer and reads null once the scene has deleted the title; asking a title that still awaits
// deletion for deleteLater again does no harm.
CanvasLinkNode::~CanvasLinkNode()
{
    // Out of the scene while still a map item, unless the canvas empties
    // itself whole.
    if (QGraphicsScene* owner = scene(); owner && !Canvas::emptiesForGood(owner))
        owner->removeItem(this);
    // The title stands in the scene on its own; a scene being cleared may
    // delete it first.
    if (m_titleItem)
        m_titleItem->deleteLater();
}

Document::DrawableNode* CanvasLinkNode::node() const
{
    return m_linkNode.data();
}

Document::LinkNode* CanvasLinkNode::linkNode() const
{
    return m_linkNode.data();
}

// m_linkNode is a QPointer, so this turns false by itself when the link is deleted, as well as
// after removeFromCanvas has cleared it.
bool CanvasLinkNode::isLive() const
{
    return m_linkNode && canvas();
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

// With the default factors, 2.0 for constant and 1.0 for graduated links, a line width of 3 gives
// 6 for a constant link and 3 for a graduated one.
double CanvasLinkNode::effectiveLineWidth() const
{
    return m_lineWidth * (m_graduated ? m_graduatedLinkWidthFactor : m_constantLinkWidthFactor);
}

// Each step towards the style may be missing: no link, no settings or no style leaves the members
// as they were, which in a new item means arrow size 10, dotted references and factors 2.0 and
// 1.0.
void CanvasLinkNode::readStyleValues()
{
    const Document::DocumentSettings* settings = m_linkNode ? m_linkNode->documentSettings() : nullptr;
    const Document::IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr;
    if (!style)
        return;
    m_arrowSize = style->defaultLinkArrowSize();
    m_dottedReferenceLink = style->dottedReferenceLink();
    m_constantLinkWidthFactor = style->constantLinkWidthFactor();
    m_graduatedLinkWidthFactor = style->graduatedLinkWidthFactor();
}

// --- Neighbourhood -----------------------------------------------------------------

UIUtil::Vec2D CanvasLinkNode::toFlat(const QPointF& point) const
{
    // Without a view state the point passes unchanged here and in toView, so the two still undo
    // each other.
    if (const CanvasStateRoot* state = root())
        return state->mapFrom3D(UIUtil::Vec2D(point.x(), point.y()));
    return { point.x(), point.y() };
}

QPointF CanvasLinkNode::toView(const UIUtil::Vec2D& point) const
{
    const QPointF flat(point.x, point.y);
    if (const CanvasStateRoot* state = root())
        return state->mapTo3D(flat);
    return flat;
}

Document::IdeaNode* CanvasLinkNode::fromIdea() const
{
    return m_linkNode ? m_linkNode->fromIdea() : nullptr;
}

Document::IdeaNode* CanvasLinkNode::toIdea() const
{
    return m_linkNode ? m_linkNode->toIdea() : nullptr;
}

// A to-idea can only come from a link that exists, so testing it also covers the use of m_linkNode
// after it. An only child is both first and last.
bool CanvasLinkNode::toIsFirstChild() const
{
    const Document::IdeaNode* to = toIdea();
    return to && m_linkNode->constFirstChildOfFromIdea() == to;
}

bool CanvasLinkNode::toIsLastChild() const
{
    const Document::IdeaNode* to = toIdea();
    return to && m_linkNode->lastChildOfFromIdea() == to;
}

// In a list with children A, B and C, the link to A is drawn from the parent's item and the links
// to B and C from A's. In a circular layout the link to C is drawn from B's item. Other layouts,
// reference links and links to a first child keep the from item.
CanvasIdeaNode* CanvasLinkNode::fromSideItem(bool previousInTree) const
{
    Canvas* owner = canvas();
    const Document::LinkNode* link = m_linkNode.data();
    // Only list, chain and circular layouts draw from another item; their
    // tests against the document come after.
    const bool listOrChain = isListOrChainLayout(m_fromSubtreeLayout);
    if (!listOrChain && !isCircularLayout(m_fromSubtreeLayout))
        return m_fromItem.data();
    // The first child has no earlier sibling to draw from, so its link starts at the parent
    // itself.
    if (!owner || !link || m_isReference || link->isReference() || !toIdea() || toIsFirstChild())
        return m_fromItem.data();
    const int layer = link->linkLayer();
    const Document::IdeaNode* substitute = nullptr;
    if (listOrChain) {
        substitute = link->constFirstChildOfFromIdea();
    } else if (isCircularLayout(m_fromSubtreeLayout)) {
        if (previousInTree) {
            // The tree order is asked for the idea before the to-idea, with the from-idea passed
            // along as a bound.
            const Document::IdeaNode* from = link->constFromIdea();
            substitute = toIdea()->previousIdeaInTree(layer, from);
        } else if (const Document::IdeaNode* from = link->constFromIdea()) {
            // Here the neighbour is itself a link of the from-idea, and the idea at its far end is
            // the one wanted. The cast gives null when there is no such neighbour or it is no
            // link.
            const auto* before = Document::constLinkNodeCast(from->adjacentNeighbour(layer, link, false));
            substitute = before ? before->constToIdea() : nullptr;
        }
    } else {
        return m_fromItem.data();
    }
    // Null, not the from item, when the layout calls for a substitute but there is none or it has
    // no item on the canvas; callers must be ready for that.
    return substitute ? owner->findCanvasIdea(substitute->id()) : nullptr;
}

// A missing end counts as satisfied. The comparison is strict because at equal z values the scene
// stacks items by their order, which could put the link on top.
bool CanvasLinkNode::standsBelowItsIdeas() const
{
    const double z = zValue();
    const CanvasIdeaNode* from = m_fromItem.data();
    const CanvasIdeaNode* to = m_toItem.data();
    return (!from || z < from->zValue()) && (!to || z < to->zValue());
}

// Only ever lowers the link, so calling it for one end and then the other leaves it below both.
// With the link at 3, the from item at 3 and the to item at 2, the first call gives 2.9999 and the
// second 1.9999.
void CanvasLinkNode::keepBelow(const CanvasIdeaNode* item)
{
    if (item && item->zValue() <= zValue())
        setZValue(item->zValue() - 0.0001);
}

// --- Ends ---------------------------------------------------------------------------

void CanvasLinkNode::connectEndItem(CanvasIdeaNode* item, bool from)
{
    // A link may have just one end item, or none yet.
    if (!item)
        return;
    // Six connections per end and link: by method indices looked up once.
    static const std::vector<ResolvedRoute> fromRoutes = resolveRoutes(
        staticMetaObject,
        { route<&CanvasIdeaNode::movedTo, &CanvasLinkNode::handleFromMovedTo>(
              "handleFromMovedTo(QUuid,int,QPointF,bool)"),
          route<&CanvasIdeaNode::localMovedTo, &CanvasLinkNode::handleFromLocalMovedTo>(
              "handleFromLocalMovedTo(QUuid,int,QPointF,bool)"),
          route<&CanvasIdeaNode::sizeChanged, &CanvasLinkNode::handleIdeaSizeChanged>(
              "handleIdeaSizeChanged(QUuid,int,QSizeF)"),
          route<&CanvasIdeaNode::shapeChanged, &CanvasLinkNode::handleIdeaShapeIDChanged>(
              "handleIdeaShapeIDChanged()"),
          route<&QGraphicsObject::visibleChanged, &CanvasLinkNode::handleIdeaVisibilityChanged>(
              "handleIdeaVisibilityChanged()"),
          route<&QGraphicsObject::zChanged, &CanvasLinkNode::handleIdeaZValueChanged>("handleIdeaZValueChanged()") });
    // The two tables differ only in the slots for moves; size, shape, visibility and stacking
    // share one handler for both ends. The text beside each pair is the slot's normalized
    // signature, without const and reference signs, and must be kept in step with the slot's
    // declaration in the header.
    static const std::vector<ResolvedRoute> toRoutes = resolveRoutes(
        staticMetaObject,
        { route<&CanvasIdeaNode::movedTo, &CanvasLinkNode::handleToMovedTo>("handleToMovedTo(QUuid,int,QPointF,bool)"),
          route<&CanvasIdeaNode::localMovedTo, &CanvasLinkNode::handleToLocalMovedTo>(
              "handleToLocalMovedTo(QUuid,int,QPointF,bool)"),
          route<&CanvasIdeaNode::sizeChanged, &CanvasLinkNode::handleIdeaSizeChanged>(
              "handleIdeaSizeChanged(QUuid,int,QSizeF)"),
          route<&CanvasIdeaNode::shapeChanged, &CanvasLinkNode::handleIdeaShapeIDChanged>(
              "handleIdeaShapeIDChanged()"),
          route<&QGraphicsObject::visibleChanged, &CanvasLinkNode::handleIdeaVisibilityChanged>(
              "handleIdeaVisibilityChanged()"),
          route<&QGraphicsObject::zChanged, &CanvasLinkNode::handleIdeaZValueChanged>("handleIdeaZValueChanged()") });
    connectRoutes(item, from ? fromRoutes : toRoutes);
}

void CanvasLinkNode::disconnectEndItem(CanvasIdeaNode* item)
{
    // An end item that has been destroyed reads as null from its QPointer, and Qt has dropped its
    // connections already.
    if (item)
        disconnectRoutes(item);
}

// Either item may be null. The call returns early when the ends are the same and nothing the path
// was built from has changed, even if recalculate is set.
void CanvasLinkNode::setEndItems(CanvasIdeaNode* fromItem, CanvasIdeaNode* toItem, bool recalculate)
{
    if (!linkNode())
        return;
    const bool sameEnds = fromItem == m_fromItem.data() && toItem == m_toItem.data();
    if (sameEnds && inputsUnchanged())
        return;
    // From here to endGeometryChange there must be no early return, or the change would stay open.
    beginGeometryChange();
    if (!sameEnds) {
        // The old items are known only through these members, so they are disconnected before the
        // members are overwritten. Both are let go even if just one differs, so that the end that
        // stays is not wired twice.
        disconnectEndItem(m_fromItem.data());
        disconnectEndItem(m_toItem.data());
        m_fromItem = fromItem;
        m_toItem = toItem;
        connectEndItem(fromItem, true);
        connectEndItem(toItem, false);
        keepBelow(fromItem);
        keepBelow(toItem);
    }
    // Runs after the new ends are stored, because the path is built from m_fromItem and m_toItem.
    updateGeometry(recalculate);
    endGeometryChange();
}

void CanvasLinkNode::setBackgroundColor(const QColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    updateLinkPointsVisibility();
    if (m_titleItem)
        m_titleItem->setCanvasBackgroundColor(color);
}

// The item outlives this call until the event loop carries out deleteLater, so everything that
// could still reach it in between is cut here.
void CanvasLinkNode::removeFromCanvas()
{
    // Assigning an empty handle lets go of the operation a handle drag may have open, as the
    // release that would end it may not arrive any more.
    m_pointsOperation = OrbelUtil::OperationHandle();
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
    disconnectEndItem(m_fromItem.data());
    disconnectEndItem(m_toItem.data());
    if (m_titleEdit) {
        // Leaving the map takes nothing from the editor.
        disconnect(m_titleEdit.data(), nullptr, this, nullptr);
        // Hiding an editor takes its focus away, and what it signals at that moment must no longer
        // find a slot here; hence the disconnect first.
        m_titleEdit->setVisible(false);
        m_titleEdit->deleteLater();
    }
    if (m_titleItem) {
        // Hidden at once, as the title is not taken out with the link and its deletion waits for
        // the event loop.
        m_titleItem->hide();
        m_titleItem->deleteLater();
    }
    // node() answers from m_linkNode, so the wiring is undone before that pointer is cleared
    // below.
    disconnectFromNode();
    setNode(nullptr);
    m_linkNode = nullptr;
    deleteLater();
    // Asked last, when the link has left the scene and its bounds no longer count.
    if (Canvas* owner = canvas())
        owner->requestSceneRectRecalculation(false);
}

void CanvasLinkNode::refreshGeometry()
{
    // While a layer transition runs the rebuild is skipped, not queued by this method.
    if (!isLive() || layerTransitionRunning())
        return;
    beginGeometryChange();
    // Rebuilds with fresh bend points even if the inputs are unchanged, unlike setEndItems.
    updateGeometry(true);
    endGeometryChange();
}

// --- Node wiring ----------------------------------------------------------------------

void CanvasLinkNode::connectToNode()
{
    Document::LinkNode* link = linkNode();
    // Without a link or a canvas only the base's wiring is made.
    if (!link || !canvas()) {
        CanvasItem::connectToNode();
        return;
    }
    using Document::DrawableNode;
    using Document::LinkNode;
    // By method indices looked up once, as the idea items do: a map makes
    // tens of these per link. The link's own signals come first, so that
    // the sender's signal list is made once at its full length.
    static const std::vector<ResolvedRoute> routes = resolveRoutes(
        staticMetaObject,
        { route<&QObject::destroyed, &CanvasLinkNode::handleDestruction>("handleDestruction()"),
          route<&LinkNode::directionChanged, &CanvasLinkNode::handleDirectionChanged>(
              "handleDirectionChanged(QUuid,int,int)"),
          route<&LinkNode::isReferenceChanged, &CanvasLinkNode::handleIsReferenceChanged>(
              "handleIsReferenceChanged(QUuid,int,bool)"),
          route<&LinkNode::arrowStyleChanged, &CanvasLinkNode::handleArrowStyleChanged>(
              "handleArrowStyleChanged(QUuid,int,int)"),
          route<&LinkNode::lineStyleChanged, &CanvasLinkNode::handleLineStyleChanged>(
              "handleLineStyleChanged(QUuid,int,int)"),
          route<&LinkNode::linkLineColorAlgorithmChanged, &CanvasLinkNode::handleLineColorAlgorithmChanged>(
              "handleLineColorAlgorithmChanged(QUuid,int,int)"),
          route<&LinkNode::lineWidthStyleChanged, &CanvasLinkNode::handleLineWidthStyleChanged>(
              "handleLineWidthStyleChanged(QUuid,int,int)"),
          route<&LinkNode::subtreeLayoutChanged, &CanvasLinkNode::handleSubtreeLayoutChanged>(
              "handleSubtreeLayoutChanged(QUuid,int,int)"),
          route<&LinkNode::pointsChanged, &CanvasLinkNode::handlePointsChanged>("handlePointsChanged(QUuid,int)"),
          route<&LinkNode::defaultShapeChanged, &CanvasLinkNode::handleUseDefaultShapeChanged>(
              "handleUseDefaultShapeChanged(QUuid,bool)"),
          route<&DrawableNode::neighbourOrderChanged, &CanvasLinkNode::handleNeighbourOrderChanged>(
              "handleNeighbourOrderChanged(QUuid,int)"),
          route<&LinkNode::moved, &CanvasLinkNode::handleMoved>("handleMoved(QUuid,int)"),
          route<&LinkNode::neighbourMoved, &CanvasLinkNode::handleMoved>("handleMoved(QUuid,int)"),
          route<&DrawableNode::linkedToNode, &CanvasLinkNode::handleLinkedToNode>("handleLinkedToNode(QUuid,int)"),
          route<&LinkNode::ideaAddedToChain, &CanvasLinkNode::handleIdeaAddedToChain>(
              "handleIdeaAddedToChain(QUuid,int)") });
    // Each call adds this link's connections from one shared table. moved and neighbourMoved both
    // lead to handleMoved. As with the end items, the signature texts must follow the slot
    // declarations.
    connectRoutes(link, routes);
    CanvasItem::connectToNode();
}

void CanvasLinkNode::connectToStyle(Document::IdeaMapStyle* style)
{
    // On a canvas the links hear the style through the canvas's relay.
    if (joinStyleRelay(style))
        return;
    CanvasItem::connectToStyle(style);
    using Document::IdeaMapStyle;
    // These three settings are the ones readStyleValues copied; without the connections the copies
    // would go stale when the style changes.
    connect(style, &IdeaMapStyle::dottedReferenceLinkChanged, this, &CanvasLinkNode::handleDottedReferenceLinkChanged);
    connect(style, &IdeaMapStyle::constantLinkWidthFactorChanged, this,
            &CanvasLinkNode::handleConstantLinkWidthFactorChanged);
    connect(style, &IdeaMapStyle::graduatedLinkWidthFactorChanged, this,
            &CanvasLinkNode::handleGraduatedLinkWidthFactorChanged);
}

void CanvasLinkNode::disconnectFromNode()
{
    // The base removes every connection from the node and its map style.
    CanvasItem::disconnectFromNode();
}

// --- Pointer ----------------------------------------------------------------------------

QVariant CanvasLinkNode::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // The base sees the change first, and its answer is what Qt receives, whatever is done below.
    const QVariant result = CanvasItem::itemChange(change, value);
    // Set at the top, or over an idea (a title editor gives back the
    // stacking it found, which an end may have gone beneath meanwhile): the
    // ideas' raises tell the link again until it is below both.
    if (change == ItemZValueHasChanged && (zValue() >= CanvasIdeaNode::MaxZ || !standsBelowItsIdeas())) {
        if (Canvas* owner = canvas())
            owner->noteLinkOverAnIdea(this);
    }
    if (change == ItemSelectedHasChanged && isLive()) {
        // A selected constant link outlines its handles instead of its band.
        beginGeometryChange();
        // The outline depends on whether the link is selected and can change its bounds, so it is
        // rebuilt inside the geometry change.
        updateOutline();
        updateLinkPointsVisibility();
        endGeometryChange();
    }
    return result;
}

bool CanvasLinkNode::takesPointer(QGraphicsSceneMouseEvent* event)
{
    // The position is in item coordinates, as contains expects.
    if (isLive() && contains(event->pos()))
        return true;
    // Off the link the event goes on to the items beneath.
    event->ignore();
    return false;
}

bool CanvasLinkNode::isPlainLeft(const QGraphicsSceneMouseEvent* event)
{
    // button() names the button that caused the event; buttons() would no longer hold it on a
    // release. With a modifier such as Ctrl held, the click is left to the base.
    return event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
}

bool CanvasLinkNode::inEditingMode() const
{
    const int mode = root() ? root()->mode() : 0;
    return mode == CanvasStateRoot::NormalMode || mode == CanvasStateRoot::BrainstormMode
        || mode == CanvasStateRoot::LinkedBrainstormMode;
}

void CanvasLinkNode::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // When a press is ignored, Qt offers it to the items beneath and this item does not become the
    // mouse grabber.
    if (!event || !takesPointer(event))
        return;
    CanvasItem::mousePressEvent(event);
}

void CanvasLinkNode::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event || !takesPointer(event))
        return;
    if (inEditingMode() && isPlainLeft(event)) {
        // Measured in scene units, so zoom changes how far that is on the screen. From (100, 100)
        // to (103, 103) is about 4.24 and counts as a click; to (103, 104) is exactly 5 and goes
        // on to the base as the end of a drag.
        if (QLineF(event->buttonDownScenePos(Qt::LeftButton), event->scenePos()).length() < 5.0) {
            // A click on the link: the press selected it, nothing further.
            event->accept();
            return;
        }
    }
    CanvasItem::mouseReleaseEvent(event);
}

void CanvasLinkNode::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event || !takesPointer(event))
        return;
    // A locked link, or one whose title may not be typed, leaves the double click to the base.
    if (inEditingMode() && isPlainLeft(event) && !isLocked() && titleEditable()) {
        openTitleEdit();
        event->accept();
        return;
    }
    CanvasItem::mouseDoubleClickEvent(event);
}

void CanvasLinkNode::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (!event)
        return;
    // takesPointer accepts mouse events only, so its test is repeated here, with hidden and
    // collapsed links turned away as well. Ignoring the event lets the items beneath show their
    // own menu.
    if (!isLive() || !isVisible() || isCollapsed() || !contains(event->pos())) {
        event->ignore();
        return;
    }
    CanvasItem::contextMenuEvent(event);
}

} // namespace Orbel::MMView
