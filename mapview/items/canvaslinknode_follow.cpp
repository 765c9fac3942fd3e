// The link item follows its link, the map style and its end items. Every
// handler rebuilds what it changes for drawing only: none writes to the
// document, so that showing a map or dragging an idea leaves the document
// and its undo history as they were until the drag's own write-back.
#include "mapview/items/canvaslinknode.h"

#include "core/global/enums.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinktitle.h"
#include "mapview/items/ideamovedriver.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

namespace Orbel::MMView {

namespace Enums = Global::Enums;

namespace {

// Rebuilds inside one geometry bracket.
class GeometryChange
{
public:
    explicit GeometryChange(CanvasItem* item)
        : m_item(item)
    {
        m_item->beginGeometryChange();
    }
    ~GeometryChange() { m_item->endGeometryChange(); }
    GeometryChange(const GeometryChange&) = delete;
    GeometryChange& operator=(const GeometryChange&) = delete;

private:
    CanvasItem* m_item;
};

} // namespace

void CanvasLinkNode::rebuildTail()
{
    updateControlPoints();
    updateCentreLine();
}

void CanvasLinkNode::handleDestruction()
{
}

void CanvasLinkNode::handleDirectionChanged(const QUuid&, int layer, int direction)
{
    if (!isLive() || layerTransitionRunning() || layer != m_linkNode->linkLayer())
        return;
    const GeometryChange change(this);
    m_direction = direction;
    updateWidthsAndEnds();
}

void CanvasLinkNode::handleIsReferenceChanged(const QUuid&, int layer, bool reference)
{
    if (!isLive() || layerTransitionRunning() || layer != m_linkNode->linkLayer())
        return;
    const GeometryChange change(this);
    m_isReference = reference;
    if (m_useDefaultShape)
        rebuildTail();
}

void CanvasLinkNode::handleArrowStyleChanged(const QUuid&, int layer, int style)
{
    if (!isLive() || layerTransitionRunning() || layer != m_linkNode->linkLayer())
        return;
    const GeometryChange change(this);
    m_arrowStyle = style;
    updateWidthsAndEnds();
}

void CanvasLinkNode::handleLineStyleChanged(const QUuid&, int layer, int style)
{
    if (!isLive() || layerTransitionRunning() || layer != m_linkNode->linkLayer())
        return;
    // Inside a hold (a command) the new style waits: a layout sets the
    // style of links whose ends are about to move, and the move's first
    // frame rebuilds them anyway. A built link that draws alike has nothing
    // to wait for: taken at once, it is not read again when the hold ends.
    if (IdeaMoveDriver::collectsLinks()) {
        if (!m_restyleWaits && !m_rebuildWaits && m_built && drawsAlike(m_lineStyle, style)) {
            m_lineStyle = style;
            return;
        }
        if (!m_restyleWaits && !m_rebuildWaits)
            IdeaMoveDriver::deferRebuild(this);
        m_restyleWaits = true;
        return;
    }
    takeLineStyle(style);
}

bool CanvasLinkNode::drawsAlike(int old, int style) const
{
    // The ends and the control points do not depend on the style: only the
    // line through the points does, when it turns curved or straight (three
    // points or more), and the organic style's body and arrows.
    const auto curved = [](int s) { return s == Enums::LineSpline || s == Enums::LineOrganic; };
    const bool organic = (old == Enums::LineOrganic) != (style == Enums::LineOrganic);
    return !organic && (m_controlPoints.count() < 3 || curved(old) == curved(style));
}

void CanvasLinkNode::takeLineStyle(int style)
{
    const int old = m_lineStyle;
    m_lineStyle = style;
    m_restyleWaits = false;
    // A style drawn alike leaves the path as it is, current or not: what
    // made it out of date rebuilds it.
    const bool drawnAlike = drawsAlike(old, style);
    if (!m_rebuildWaits && drawnAlike && m_built)
        return;
    if (m_rebuildWaits || !builtFromCurrentInputs()) {
        const GeometryChange change(this);
        updateGeometry(true);
        return;
    }
    if (drawnAlike)
        return;
    const GeometryChange change(this);
    updateCentreLine();
    if (Canvas* owner = canvas())
        owner->noteItemMoved(this);
}

bool CanvasLinkNode::waitForRebuild()
{
    // Inside a hold (a command) the rebuild waits, as a new style does.
    if (!IdeaMoveDriver::collectsLinks())
        return false;
    if (!m_rebuildWaits && !m_restyleWaits)
        IdeaMoveDriver::deferRebuild(this);
    m_rebuildWaits = true;
    return true;
}

void CanvasLinkNode::followWaitingRebuild()
{
    if (!m_rebuildWaits && !m_restyleWaits)
        return;
    const Document::LinkNode* link = m_linkNode.data();
    if (!isLive() || layerTransitionRunning()) {
        m_rebuildWaits = false;
        m_restyleWaits = false;
        if (link)
            m_lineStyle = link->lineStyle();
        return;
    }
    if (!m_rebuildWaits) {
        takeLineStyle(link->lineStyle());
        return;
    }
    const GeometryChange change(this);
    updateGeometry(true);
}

bool CanvasLinkNode::endsAreMoving() const
{
    return (m_fromItem && m_fromItem->isMoveAnimationRunning()) || (m_toItem && m_toItem->isMoveAnimationRunning());
}

void CanvasLinkNode::handleLineColorAlgorithmChanged(const QUuid&, int layer, int algorithm)
{
    if (!isLive() || layerTransitionRunning() || layer != m_linkNode->linkLayer())
        return;
    const GeometryChange change(this);
    m_lineColorAlgorithm = algorithm;
}

void CanvasLinkNode::handleLineWidthStyleChanged(const QUuid&, int layer, int style)
{
    if (!isLive() || layerTransitionRunning() || layer != m_linkNode->linkLayer())
        return;
    const GeometryChange change(this);
    m_graduated = style == Enums::LineWidthGraduated;
    // The effective width follows the other factor: the band and the holes
    // change with the widths.
    updateOutline();
    updateDashHoles();
    updateWidthsAndEnds();
}

void CanvasLinkNode::handlePointsChanged(const QUuid&, int layer)
{
    if (!isLive() || layerTransitionRunning() || layer != m_linkNode->linkLayer() || m_storingPoints)
        return;
    const Document::LinkNode* link = m_linkNode.data();
    // A neighbour's move announces the points again, mostly the same ones:
    // a link built for these ends, points and layout stays as it is. Lists
    // and circles draw from other ideas too, and are built again.
    if (!m_rebuildWaits && builtFromCurrentInputs() && !Enums::isListOrChainLayout(m_fromSubtreeLayout)
        && !Enums::isCircularLayout(m_fromSubtreeLayout) && m_fromSubtreeLayout == link->fromIdeaSubtreeLayout()
        && m_useDefaultShape == link->useDefaultShape() && m_bendPoints == link->points())
        return;
    m_bendPoints = link->points();
    // Drawn straight for lack of points, the link takes its own shape again
    // once it has them.
    m_useDefaultShape = link->useDefaultShape();
    // A rebuild already waiting takes the points with it.
    if ((m_rebuildWaits || m_restyleWaits) && waitForRebuild())
        return;
    const GeometryChange change(this);
    updateGeometry(true);
}

void CanvasLinkNode::handleUseDefaultShapeChanged(const QUuid&, bool use)
{
    if (!isLive() || layerTransitionRunning() || m_storingPoints)
        return;
    const GeometryChange change(this);
    m_useDefaultShape = use;
    m_bendPoints = m_linkNode->points();
    rebuildTail();
}

void CanvasLinkNode::handleSubtreeLayoutChanged(const QUuid&, int layer, int layout)
{
    if (!isLive() || layerTransitionRunning() || layer != m_linkNode->linkLayer())
        return;
    // A list or chain draws later children from a sibling and routes them
    // along the row: the ends change too, not only the curve between them.
    m_fromSubtreeLayout = layout;
    if (!waitForRebuild()) {
        const GeometryChange change(this);
        updateGeometry(true);
    }
    updateLinkPointsVisibility();
}

void CanvasLinkNode::handleNeighbourOrderChanged(const QUuid&, int layer)
{
    if (!isLive() || layerTransitionRunning() || layer != m_linkNode->linkLayer())
        return;
    // The ends are taken again in the link's new order: swapped when the
    // link's from and to ideas traded places.
    CanvasIdeaNode* from = nullptr;
    CanvasIdeaNode* to = nullptr;
    if (canvas()->findEndItems(m_linkNode.data(), from, to))
        setEndItems(from, to, true);
}

void CanvasLinkNode::handleLinkedToNode(const QUuid&, int)
{
    Canvas* owner = canvas();
    if (hasEndItems() || !owner || !linkNode())
        return;
    CanvasIdeaNode* from = nullptr;
    CanvasIdeaNode* to = nullptr;
    if (owner->findEndItems(linkNode(), from, to))
        setEndItems(from, to, true);
}

void CanvasLinkNode::handleShowSelectionContextMenu(const QPoint& screenPos)
{
    if (isLive())
        emit showSelectionContextMenu(screenPos);
}

void CanvasLinkNode::handleIdeaSizeChanged(const QUuid&, int, const QSizeF&)
{
    if (!isLive() || layerTransitionRunning())
        return;
    if (IdeaMoveDriver::collectsLinks()) {
        IdeaMoveDriver::deferResize(this);
        return;
    }
    // The ends lie on the ideas' outlines, which moved with the size.
    const GeometryChange change(this);
    updateGeometry(false);
}

void CanvasLinkNode::handleIdeaShapeIDChanged()
{
    handleIdeaSizeChanged(QUuid(), 0, QSizeF());
}

void CanvasLinkNode::handleMoved(const QUuid&, int layer)
{
    if (!isLive() || layerTransitionRunning() || layer != m_linkNode->linkLayer())
        return;
    const GeometryChange change(this);
    updateGeometry(true);
}

void CanvasLinkNode::handleFromMovedTo(const QUuid&, int layer, const QPointF&, bool)
{
    if (!isLive() || layerTransitionRunning() || layer != currentLayer())
        return;
    // While a frame of the move animations moves the ideas, the link is
    // rebuilt once at its end, not once per moving end.
    if (IdeaMoveDriver::collectsLinks()) {
        IdeaMoveDriver::deferLink(this, layer, false);
        return;
    }
    if (inputsUnchanged())
        return;
    const GeometryChange change(this);
    updateGeometry(true);
}

void CanvasLinkNode::handleToMovedTo(const QUuid&, int layer, const QPointF&, bool)
{
    Canvas* owner = canvas();
    if (!isLive() || layerTransitionRunning() || layer != currentLayer())
        return;
    if (IdeaMoveDriver::collectsLinks()) {
        IdeaMoveDriver::deferLink(this, layer, true);
        return;
    }
    if (inputsUnchanged())
        return;
    const Document::LinkNode* link = m_linkNode.data();
    const Document::IdeaNode* from = link->constFromIdea();
    const bool reference = m_isReference || link->isReference();
    if (from && !reference) {
        const int linkLayer = link->linkLayer();
        const int layout = from->subtreeLayout(linkLayer);
        if (Enums::isListOrChainLayout(layout) && toIsLastChild()) {
            // The last child bounds the row every sibling's route runs along.
            for (const QPointer<Document::DrawableNode>& entry : from->neighbourEntries(linkLayer)) {
                if (!Document::DrawableNode::isLivingNeighbour(entry.data()))
                    continue;
                const auto* sibling = qobject_cast<const Document::LinkNode*>(entry.data());
                if (!sibling || sibling == link || sibling->isReference() || sibling->constFromIdea() != from)
                    continue;
                if (CanvasLinkNode* item = owner->canvasLinkForNode(sibling))
                    item->refreshGeometry();
            }
        } else if (Enums::isCircularLayout(layout) && !toIsFirstChild() && !toIsLastChild()) {
            // The next link of the circle starts at this idea.
            const auto* next = qobject_cast<const Document::LinkNode*>(from->adjacentNeighbour(linkLayer, link, true));
            if (CanvasLinkNode* item = next ? owner->canvasLinkForNode(next) : nullptr)
                item->refreshGeometry();
        }
    }
    const GeometryChange change(this);
    m_fromSubtreeLayout = link->fromIdeaSubtreeLayout();
    updateGeometry(true);
}

void CanvasLinkNode::handleFromLocalMovedTo(const QUuid& id, int layer, const QPointF& position, bool shown)
{
    handleFromMovedTo(id, layer, position, shown);
}

void CanvasLinkNode::handleToLocalMovedTo(const QUuid& id, int layer, const QPointF& position, bool shown)
{
    handleToMovedTo(id, layer, position, shown);
}

void CanvasLinkNode::handleIdeaVisibilityChanged()
{
    if (!isLive())
        return;
    updateLinkPointsVisibility();
    // An end shown late brings a title that was never made yet.
    if (m_titleItem || !m_title.isEmpty())
        updateTitleVisibility();
}

void CanvasLinkNode::handleIdeaAddedToChain(const QUuid&, int layer)
{
    if (!isLive() || layerTransitionRunning() || layer != currentLayer() || !m_fromItem)
        return;
    const GeometryChange change(this);
    rebuildTail();
}

void CanvasLinkNode::handleIdeaZValueChanged()
{
    if (!isLive())
        return;
    keepBelow(m_fromItem.data());
    keepBelow(m_toItem.data());
}

void CanvasLinkNode::handleDottedReferenceLinkChanged(bool dotted)
{
    if (!isLive() || dotted == m_dottedReferenceLink)
        return;
    const GeometryChange change(this);
    m_dottedReferenceLink = dotted;
}

void CanvasLinkNode::handleConstantLinkWidthFactorChanged(double factor)
{
    if (!isLive() || factor == m_constantLinkWidthFactor)
        return;
    const GeometryChange change(this);
    m_constantLinkWidthFactor = factor;
    updateOutline();
    updateDashHoles();
    updateWidthsAndEnds();
}

void CanvasLinkNode::handleGraduatedLinkWidthFactorChanged(double factor)
{
    if (!isLive() || factor == m_graduatedLinkWidthFactor)
        return;
    const GeometryChange change(this);
    m_graduatedLinkWidthFactor = factor;
    updateOutline();
    updateDashHoles();
    updateWidthsAndEnds();
}

void CanvasLinkNode::handleNodeStateChanged(int state)
{
    CanvasItem::handleNodeStateChanged(state);
    if (!isLive() || layerTransitionRunning() || state != Document::Node::Active)
        return;
    const Document::LinkNode* link = m_linkNode.data();
    const GeometryChange change(this);
    m_direction = link->direction();
    m_isReference = link->isReference();
    m_arrowStyle = link->arrowStyle();
    m_lineStyle = link->lineStyle();
    m_lineColorAlgorithm = link->lineColorAlgorithm();
    m_graduated = link->lineWidthStyle() == Enums::LineWidthGraduated;
    m_fromSubtreeLayout = link->fromIdeaSubtreeLayout();
    handlePointsChanged(link->id(), link->linkLayer());
}

void CanvasLinkNode::handleLineColorChanged(const QUuid& id, const QColor& color)
{
    if (!isLive() || color == lineColor())
        return;
    CanvasItem::handleLineColorChanged(id, color);
}

void CanvasLinkNode::handlePenStyleChanged(const QUuid& id, Qt::PenStyle style)
{
    if (!isLive() || layerTransitionRunning() || int(style) == m_penStyle)
        return;
    const GeometryChange change(this);
    CanvasItem::handlePenStyleChanged(id, style);
    updateDashHoles();
}

void CanvasLinkNode::handleLineWidthChanged(const QUuid& id, int width)
{
    if (!isLive() || layerTransitionRunning() || isLocked() || width == m_lineWidth)
        return;
    const GeometryChange change(this);
    CanvasItem::handleLineWidthChanged(id, width);
    updateOutline();
    updateDashHoles();
    updateWidthsAndEnds();
}

void CanvasLinkNode::handleIsSelectedChanged(const QUuid& id, bool selected)
{
    CanvasItem::handleIsSelectedChanged(id, selected);
    if (isLive())
        updateLinkPointsVisibility();
}

void CanvasLinkNode::canvasStateChanged(int changes)
{
    if (!isLive())
        return;
    CanvasItem::canvasStateChanged(changes);
    // Only what moves the items on screen moves the link: not the zoom,
    // the mode or the display options.
    const int moving = CanvasStateRoot::OffsetOrRectChanged | CanvasStateRoot::AnglesChanged
        | CanvasStateRoot::CentreChanged | CanvasStateRoot::CurrentLayerChanged;
    if (!(changes & moving) || inputsUnchanged())
        return;
    const GeometryChange change(this);
    updateGeometry(true);
}

} // namespace Orbel::MMView
