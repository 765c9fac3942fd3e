// The idea item's slots that follow its idea and the map style.
#include "mapview/items/canvasideanode.h"

#include "core/global/enums.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvastitleedit.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

#include <QAccessible>
#include <QColor>
#include <QMetaMethod>
#include <QSignalBlocker>
#include <QVariant>

#include <cmath>

namespace Orbel::MMView {

using namespace Global::Enums;

void CanvasIdeaNode::handleNodeStateChanged(int state)
{
    if (layerTransitionRunning())
        return;
    CanvasItem::handleNodeStateChanged(state);
    Document::IdeaNode* idea = ideaNode();
    if (state != Document::Node::Active || !idea)
        return;
    const QUuid id = idea->id();
    for (int layer = 0; layer < idea->layerCount(); ++layer) {
        const bool central = idea->isCentral(layer);
        handleisCentralChanged(id, layer, central);
        handlePriorityChanged(id, layer, central ? 1 : idea->priority(layer));
        handleLevelChanged(id, layer, central ? 1 : idea->level(layer));
        handleRequiredWordCountChanged(id, layer, idea->requiredWordCount(layer));
        handleSubtreeWordCountChanged(id, layer, idea->subtreeWordCount(layer));
        handleShowTitleInTextViewChanged(id, layer, idea->showTitleInTextView(layer));
        handleOrientationChanged(id, layer, idea->orientation(layer));
    }
    updateAutomaticColor();
    handleFitTitleChanged(id, FitTitleOption(idea->fitTitle()));
    handleUseAutomaticTextColorChanged(id, idea->useAutomaticTextColor());
    m_examPoints = idea->examPoints();
    updatePaintReach();
    m_wordCount = idea->wordCount();
    handleShowInTOCChanged(id, idea->showInTOC());
    handleWMatrixChanged(id, idea->wMatrix());
    refreshPicture();
}

void CanvasIdeaNode::handleTitleChanged(const QUuid& id, const QString& title)
{
    if (layerTransitionRunning())
        return;
    CanvasItem::handleTitleChanged(id, title);
    const bool before = m_followingChange;
    m_followingChange = true;
    updateTitleText();
    m_followingChange = before;
    updateTitleItem();
}

void CanvasIdeaNode::handleFontChanged(const QUuid& id, const QFont& font)
{
    if (layerTransitionRunning())
        return;
    CanvasItem::handleFontChanged(id, font);
    if (!isLive())
        return;
    beginGeometryChange();
    updateFont(font, false);
    endGeometryChange();
    // A font written by an adjust-font fit brings no second fit; one that
    // undo or redo brings back is fitted as opening fits it (a stored font
    // need not fit: opening stores no fit), and nothing is written then.
    if (fitTitleOption() != AdjustFont)
        fitFollowingChange();
    else if (isRestoringStored())
        adjustFontToTitle(false);
    updateTitleItem();
}

void CanvasIdeaNode::handleFillStyleChanged(const QUuid& id, int style)
{
    if (layerTransitionRunning())
        return;
    CanvasItem::handleFillStyleChanged(id, style);
    if (!isLive())
        return;
    beginGeometryChange();
    ShapeClient::setFillStyle(style);
    endGeometryChange();
}

void CanvasIdeaNode::handleFillColorChanged(const QUuid& id, const QColor& color)
{
    if (layerTransitionRunning())
        return;
    const QColor shown = fillColor();
    CanvasItem::handleFillColorChanged(id, color);
    updateFillColor();
    // Inside an update batch every view repaints whole when it ends.
    if (fillColor() != shown && m_canvas && m_canvas->updateBatchCount() == 0)
        repaintLinks();
}

void CanvasIdeaNode::repaintLinks()
{
    // A link is drawn in the fills of its ideas. A command repaints the
    // whole view when its update batch ends; an undo, a redo or a change
    // from elsewhere repaints only what asks.
    const Document::IdeaNode* idea = ideaNode();
    if (!idea || !m_canvas)
        return;
    for (const QPointer<Document::DrawableNode>& entry : idea->neighbourEntries(currentLayer())) {
        if (!Document::DrawableNode::isLivingNeighbour(entry.data()))
            continue;
        const auto* link = qobject_cast<const Document::LinkNode*>(entry.data());
        if (CanvasLinkNode* item = link ? m_canvas->canvasLinkForNode(link) : nullptr)
            item->update();
    }
}

void CanvasIdeaNode::handleLineColorChanged(const QUuid& id, const QColor& color)
{
    if (layerTransitionRunning())
        return;
    CanvasItem::handleLineColorChanged(id, color);
    updateLineColor();
}

void CanvasIdeaNode::handleTextColorChanged(const QUuid& id, const QColor& color)
{
    if (layerTransitionRunning())
        return;
    CanvasItem::handleTextColorChanged(id, color);
    updateTextColor();
}

void CanvasIdeaNode::handleCollapsedChanged(const QUuid&, int layer, bool collapsed)
{
    if (layerTransitionRunning() || layer != currentLayer() || m_isCentral)
        return;
    Document::IdeaNode* idea = ideaNode();
    if (!idea)
        return;
    const Document::IdeaNode* parent = idea->parentIdea(layer);
    m_parentIdeaItem = (parent && m_canvas) ? m_canvas->findCanvasIdea(parent->id()) : nullptr;
    const bool visible = !collapsed && idea->isVisible(layer);
    setEnabled(visible);
    setVisible(visible);
    setCollapsed(collapsed);
    updateTitleItem();
    if (m_canvas)
        m_canvas->invalidateExtent();
}

void CanvasIdeaNode::handleVisibilityChanged(const QUuid& id, int layer, bool visible)
{
    if (layerTransitionRunning() || layer != currentLayer())
        return;
    // Ideas show and hide at once; the fades are the links'.
    Q_UNUSED(id);
    const bool shown = visible && !m_collapsed;
    setEnabled(shown);
    setVisible(shown);
    if (m_canvas)
        m_canvas->invalidateExtent();
    updateTitleItem();
}

bool CanvasIdeaNode::announceBoundsChange()
{
    // Closing an open title editor may refit the idea within the change.
    if (m_changingSelection && !isTitleEditOpen())
        return false;
    prepareGeometryChange();
    return true;
}

void CanvasIdeaNode::handleIsSelectedChanged(const QUuid& id, bool selected)
{
    if (layerTransitionRunning() || !isLive())
        return;
    // A change the item passes to its node (a click) comes back before the
    // item's own flag turns: the state follows once it has (itemChange).
    if (m_passingSelection) {
        m_selectionNoticeHeld = true;
        return;
    }
    // The selection frame is drawn inside the item: the scene need not
    // refile thousands of items whose bounds stay as they were.
    m_changingSelection = true;
    CanvasItem::handleIsSelectedChanged(id, selected);
    m_changingSelection = false;
    // The state follows what the item now is, whichever way the change came.
    if (isSelected()) {
        raiseToTop();
        // Handles made once are shown again; otherwise they wait for the
        // pointer, unless it rests on the idea now, where they show at once.
        if (!m_sizeHandles.isEmpty() || m_pointerOverItem || m_pointerOverTitle)
            showSizeHandles();
    } else {
        updateZValue();
        if (m_localMoveActive) {
            settleDragPlace();
            setLocalMoveActive(false);
            const int layer = currentLayer();
            Document::IdeaNode* central = ideaNode()->centralIdea(layer);
            if (root() && root()->autoArrange() && central) {
                central->autoArrangeQuietly(layer, true, 0.0, false);
                m_canvas->adjustSceneRect();
            }
        }
        hideSizeHandles();
    }
    m_pointerOverHandle = false;
    if (m_titleItem)
        m_titleItem->setSelected(isSelected());
}

namespace {

const Canvas* quietRaiseCanvas = nullptr;

} // namespace

CanvasIdeaNode::QuietRaise::QuietRaise(const Canvas* canvas)
    : m_previous(quietRaiseCanvas)
{
    quietRaiseCanvas = canvas;
}

CanvasIdeaNode::QuietRaise::~QuietRaise()
{
    quietRaiseCanvas = m_previous;
}

void CanvasIdeaNode::raiseToTop()
{
    if (zValue() == MaxZ)
        return;
    // Each link at the idea keeps below it when told of its new stacking.
    // Unless some link of the canvas stands at the top or over one of its
    // ideas, every link is below both its ideas and a raise moves none of
    // them: telling each link at the idea cost more than the rest of a
    // click on an idea with children. An assistive client follows the
    // stacking, so it is told.
    Canvas* owner = m_canvas.data();
    if (!owner || QAccessible::isActive() || (owner != quietRaiseCanvas && owner->anyLinkOverAnIdea())) {
        setZValue(MaxZ);
        return;
    }
    const QSignalBlocker quiet(this);
    setZValue(MaxZ);
}

void CanvasIdeaNode::handleTypeConverted()
{
    if (!isLive())
        return;
    m_ideaType = ideaNode()->ideaType();
    beginGeometryChange();
    positionSizeHandles();
    endGeometryChange();
}

void CanvasIdeaNode::handleShapeIDChanged(const QUuid&, const QUuid&)
{
    if (!isLive())
        return;
    beginGeometryChange();
    setShape(ideaNode()->shape());
    takePictureIfShown();
    updateTitleEditState();
    fitFollowingChange();
    notifyParent(false);
    positionSizeHandles();
    updateTitleItem();
    endGeometryChange();
    emit shapeChanged();
}

void CanvasIdeaNode::handleUseAutomaticFillColorChanged(const QUuid&, bool)
{
    updateFillColor();
    update();
}

void CanvasIdeaNode::handleUseAutomaticLineColorChanged(const QUuid&, bool)
{
    updateLineColor();
    update();
}

void CanvasIdeaNode::handleUseAutomaticTextColorChanged(const QUuid&, bool use)
{
    if (m_titleItem)
        m_titleItem->setUseAutomaticTextColor(use);
    updateTextColor();
    update();
}

void CanvasIdeaNode::handleTitleLocationChanged(const QUuid&, int location)
{
    if (!isLive() || location == ShapeDrawData::titleLocation())
        return;
    beginGeometryChange();
    updateTitleLocation(location, false);
    fitFollowingChange();
    updateTextColor();
    notifyParent(false);
    emit shapeChanged();
    positionSizeHandles();
    updateTitleItem();
    updateExpandButtonRect();
    endGeometryChange();
}

void CanvasIdeaNode::handleisCentralChanged(const QUuid&, int layer, bool central)
{
    if (!isLive() || layer != currentLayer() || central == m_isCentral)
        return;
    if (isSelected())
        m_canvas->handleSelectedIsCentralChanged();
    m_isCentral = central;
    updatePaintReach();
    if (root() && root()->showNumberLabels())
        updateTitleText();
    updateAutomaticColor();
}

void CanvasIdeaNode::refreshSiblingLinks()
{
    Document::IdeaNode* idea = ideaNode();
    const int layer = currentLayer();
    const Document::IdeaNode* parent = idea ? idea->parentIdea(layer) : nullptr;
    if (!parent || !idea->upLink(layer) || !m_canvas)
        return;
    // The parent's own links: walking every link item of the canvas for each
    // idea made switching layers on a large map grow with its square.
    for (const Document::LinkNode* link : parent->links(layer)) {
        if (link->isReference() || (link->constFromIdea() != parent && link->constToIdea() != parent))
            continue;
        if (CanvasLinkNode* item = m_canvas->canvasLinkForNode(link))
            item->refreshGeometry();
    }
}

void CanvasIdeaNode::handlePriorityChanged(const QUuid&, int layer, int priority)
{
    if (!isLive() || layer != currentLayer() || priority == m_priority)
        return;
    m_priority = priority;
    if (root() && root()->showNumberLabels())
        updateTitleText();
    if (ideaNode()->automaticColoursFollowBranch())
        updateAutomaticColor();
    const Document::IdeaNode* parent = ideaNode()->parentIdea(layer);
    const int layout = parent ? parent->subtreeLayout(layer) : 0;
    if (isListOrChainLayout(layout) || isCircularLayout(layout))
        refreshSiblingLinks();
}

void CanvasIdeaNode::handleLevelChanged(const QUuid&, int layer, int level)
{
    if (!isLive() || layer != currentLayer() || level == m_level)
        return;
    m_level = level;
    if (root() && root()->showNumberLabels())
        updateTitleText();
    updateAutomaticColor();
    refreshSiblingLinks();
}

void CanvasIdeaNode::handleOrientationChanged(const QUuid&, int layer, int orientation)
{
    if (isLive() && layer == currentLayer())
        m_orientation = orientation;
}

void CanvasIdeaNode::handleRequiredWordCountChanged(const QUuid&, int layer, int count)
{
    if (!isLive() || layer != currentLayer() || count == m_requiredWordCount)
        return;
    beginGeometryChange();
    m_requiredWordCount = count;
    endGeometryChange();
}

void CanvasIdeaNode::handleSubtreeWordCountChanged(const QUuid&, int layer, int count)
{
    if (!isLive() || layer != currentLayer() || count == m_subtreeWordCount)
        return;
    beginGeometryChange();
    m_subtreeWordCount = count;
    endGeometryChange();
}

void CanvasIdeaNode::handleShowTitleInTextViewChanged(const QUuid&, int layer, bool show)
{
    if (isLive() && layer == currentLayer())
        m_showTitleInTextView = show;
}

void CanvasIdeaNode::handleWordCountChanged(const QUuid&, int count)
{
    if (isLive())
        m_wordCount = count;
}

void CanvasIdeaNode::handleExamPointsChanged(const QUuid&, int points)
{
    if (!isLive() || points == m_examPoints)
        return;
    beginGeometryChange();
    m_examPoints = points;
    updatePaintReach();
    endGeometryChange();
}

void CanvasIdeaNode::handleTaskDoneChanged(const QUuid&, bool done)
{
    if (!isLive() || done == m_taskDone)
        return;
    beginGeometryChange();
    m_taskDone = done;
    endGeometryChange();
}

void CanvasIdeaNode::handleStatusChanged(const QUuid&, int status)
{
    if (!isLive() || status == m_statusMarker)
        return;
    beginGeometryChange();
    m_statusMarker = status;
    endGeometryChange();
}

void CanvasIdeaNode::handleShowInTOCChanged(const QUuid&, bool show)
{
    if (isLive())
        m_showInTOC = show;
}

void CanvasIdeaNode::handleWMatrixChanged(const QUuid&, const QTransform& matrix)
{
    if (!isLive())
        return;
    const QTransform shown = shownMatrix(matrix);
    if (shown == ShapeDrawData::transform())
        return;
    beginGeometryChange();
    ShapeClient::setTransform(shown);
    // A matrix that undo or redo brings back is shown fitted to the title,
    // as opening shows a stored one: the fit opening makes is not stored,
    // and an idea read with a shape that does not fit (an identity matrix)
    // would otherwise shrink to a dot. Fits are not written while the
    // stack is busy. Other changes show the matrix as given: a resize by
    // the handles sets it before it ends the fitting.
    if (isRestoringStored()) {
        const int option = fitTitleOption();
        if ((option == AdjustShape || option == AdjustSingleLine) && ShapeDrawData::titleLocation() != TitleInvisible
            && !m_title.isEmpty())
            ShapeClient::fitShapeToTitle();
    }
    refreshTitleEdit();
    emit sizeChanged(ideaNode()->id(), currentLayer(), itemSize());
    notifyParent(true);
    positionSizeHandles();
    updateTitleItem();
    updateExpandButtonRect();
    endGeometryChange();
}

void CanvasIdeaNode::handleImageChanged(const QUuid&, const QImage& image)
{
    if (!isLive())
        return;
    beginGeometryChange();
    ShapeDrawData::setImage(image);
    m_picturePending = false;
    m_pictureUndecoded = false;
    positionSizeHandles();
    endGeometryChange();
}

void CanvasIdeaNode::handleSubtreeCollapsedChanged(const QUuid&, int layer, bool)
{
    if (!isLive() || layer != currentLayer())
        return;
    m_canvas->requestSceneRectRecalculation(false);
    update();
}

void CanvasIdeaNode::handleHeadingIdChanged(const QUuid&, int, const QString&)
{
    if (isLive() && ideaNode()->automaticColoursFollowBranch())
        updateAutomaticColor();
    if (isLive() && root() && root()->showNumberLabels())
        updateTitleText();
}

void CanvasIdeaNode::handleFitTitleChanged(const QUuid&, FitTitleOption option)
{
    if (!isLive() || int(option) == fitTitleOption())
        return;
    beginGeometryChange();
    setFitTitleOption(option);
    if (option != DontFit)
        fitFollowingChange();
    endGeometryChange();
}

void CanvasIdeaNode::handleLinkedToNode(const QUuid&, int)
{
    if (isLive() && m_localMoveActive)
        localMoveBy(UIUtil::Vec2D(0, 0), true, true);
}

void CanvasIdeaNode::handleIdeaColorAlgorithmChanged(int)
{
    // Automatic line and text colours follow the algorithm as the fill does.
    const Document::IdeaNode* idea = ideaNode();
    if (isLive()
        && (idea->useAutomaticFillColor() || idea->useAutomaticLineColor() || idea->useAutomaticTextColor()))
        updateAutomaticColor();
}

void CanvasIdeaNode::handleDateModifiedTimerFinnished()
{
    if (root() && root()->showModifiedAge() && m_showModifiedAgeEnabled)
        update();
}

void CanvasIdeaNode::setPresentationHighlightCurrentIdea(bool highlight)
{
    m_presentationHighlightCurrentIdea = highlight;
}

void CanvasIdeaNode::setPresentationHighlightCurrentIdeaColor(const QColor& color)
{
    if (!isLive() || color == presentationHighlightColor())
        return;
    beginGeometryChange();
    setPresentationHighlightColor(color);
    endGeometryChange();
}

void CanvasIdeaNode::setPresentationHighlightCurrentIdeaLineWidth(int width)
{
    if (!isLive() || width == presentationHighlightLineWidth())
        return;
    beginGeometryChange();
    setPresentationHighlightLineWidth(width);
    endGeometryChange();
}

void CanvasIdeaNode::setSelectedItemLineWidth(int width)
{
    if (width == selectedItemLineWidth())
        return;
    beginGeometryChange();
    ShapeClient::setSelectedItemLineWidth(width);
    endGeometryChange();
}

void CanvasIdeaNode::handleFillColorAnimationChanged(const QVariant& value)
{
    const QColor color = value.value<QColor>();
    if (!isLive() || !color.isValid() || color == m_animatedFillColor)
        return;
    beginGeometryChange();
    m_animatedFillColor = color;
    ShapeClient::setFillColor(color);
    endGeometryChange();
}

void CanvasIdeaNode::handleTextColorAnimationChanged(const QVariant& value)
{
    // The animated text colour is the text's, and is recorded as such.
    const QColor color = value.value<QColor>();
    if (!isLive() || !color.isValid())
        return;
    beginGeometryChange();
    m_animatedTextColor = color;
    ShapeDrawData::setTextColor(color);
    updateTitleItem();
    endGeometryChange();
}

void CanvasIdeaNode::connectNotify(const QMetaMethod& signal)
{
    static const QMetaMethod moved = QMetaMethod::fromSignal(&CanvasIdeaNode::movedTo);
    if (signal == moved)
        m_movesHeard = true;
    CanvasItem::connectNotify(signal);
}

bool CanvasIdeaNode::syncPositionFromDocumentInPlace()
{
    // Only a plain item can stand still: a local or animated move, or a
    // receiver of its moves (link items hear them otherwise, and the canvas
    // makes sure they are current), takes the whole sync.
    if (!isLive() || m_localMoveActive || isMoveAnimationRunning() || m_movesHeard) {
        syncPositionFromDocument();
        return false;
    }
    QPointF at;
    double depth = 1.0;
    mapDocumentPosition(at, depth);
    const QPointF here = pos();
    const bool placed = std::isfinite(at.x()) && std::isfinite(at.y()) && at.x() == here.x() && at.y() == here.y()
        && 1.0 / depth == zoom() && (isSelected() || zValue() == -depth);
    if (!placed) {
        syncPositionFromDocument();
        return false;
    }
    // What the sync does besides moving: the button, the scale, the handles,
    // and a move to the place the item stands at (setPos keeps it there).
    const QRectF button = m_expandButtonRect;
    updateExpandButtonRect();
    m_effectiveScale = zoom() * ShapeDrawData::fontScale();
    if (!(m_expandButtonRect.x() == button.x() && m_expandButtonRect.y() == button.y()
          && m_expandButtonRect.width() == button.width() && m_expandButtonRect.height() == button.height()))
        update(boundingRect());
    m_jumpToNextPosition = false;
    positionSizeHandles();
    return true;
}

} // namespace Orbel::MMView
