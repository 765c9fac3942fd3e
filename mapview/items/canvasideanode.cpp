#include "mapview/items/canvasideanode.h"

#include "mapview/canvas/canvas.h"
#include "model/idea/ideanode.h"

#include <QGraphicsScene>
#include <QPainter>

#include <cmath>

namespace Orbel::MMView {

namespace {

// Room around the shape for the selection frame.
constexpr double FrameMargin = 4.0;

} // namespace

CanvasIdeaNode::CanvasIdeaNode(Canvas* canvas, Document::IdeaNode* idea)
    : CanvasItem(canvas, idea)
    , ShapeLib::ShapeClient(idea ? idea->shape() : nullptr, idea ? idea->wMatrix() : QTransform(), 1.0,
                            idea ? idea->title() : QString(), idea ? idea->font() : QFont(),
                            idea ? idea->titleLocation() : 0)
    , m_ideaNode(idea)
{
    if (canvas)
        m_backgroundColor = canvas->backgroundColor();
    setFlag(ItemSendsGeometryChanges);
    if (idea) {
        const int layer = currentLayer();
        m_isCentral = idea->isCentral(layer);
        setFillColor(idea->effectiveFillColor(layer));
        setLineColor(idea->effectiveLineColor(layer));
        setTextColor(idea->effectiveTextColor(layer));
        setFillStyle(idea->fillStyle());
    }
    // The title is laid out once, at the depth the item stands at.
    if (idea && root()) {
        const UIUtil::Vec2D at = idea->position(currentLayer());
        const double depth = root()->depthFactorAt(QPointF(at.x, at.y));
        if (std::isfinite(depth) && depth > 0)
            setZoom(1.0 / depth, false);
    }
    applyZoom();
    placeAtDocumentPosition();
    connectToNode();
}

CanvasIdeaNode::~CanvasIdeaNode()
{
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
}

Document::DrawableNode* CanvasIdeaNode::node() const
{
    return m_ideaNode.data();
}

Document::IdeaNode* CanvasIdeaNode::ideaNode() const
{
    return m_ideaNode.data();
}

QRectF CanvasIdeaNode::boundingRect() const
{
    const QSizeF itemSize = size();
    return QRectF(-itemSize.width() / 2, -itemSize.height() / 2, itemSize.width(), itemSize.height())
        .adjusted(-FrameMargin, -FrameMargin, FrameMargin, FrameMargin);
}

void CanvasIdeaNode::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!painter)
        return;
    const bool selected = isSelected() && !m_renderingForOutput;
    // The shape fills with the painter's brush.
    painter->setBrush(fillBrush());
    ShapeClient::paint(painter, selected, QColor(Qt::blue), false, 1.0, false, 1.0);
    painter->setPen(textColor());
    painter->setFont(font());
    const QSizeF itemSize = size();
    painter->drawText(QRectF(-itemSize.width() / 2, -itemSize.height() / 2, itemSize.width(), itemSize.height()),
                      Qt::AlignCenter | Qt::TextWordWrap, m_title);
}

void CanvasIdeaNode::removeFromCanvas()
{
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
    disconnectFromNode();
    m_ideaNode = nullptr;
    deleteLater();
    if (Canvas* owner = canvas())
        owner->recalculateSceneRect(false);
}

void CanvasIdeaNode::refreshGeometry()
{
    prepareGeometryChange();
    applyZoom();
    update();
}

void CanvasIdeaNode::syncPositionFromDocument()
{
    if (Document::IdeaNode* idea = ideaNode()) {
        const int layer = currentLayer();
        handleXYChanged(idea->id(), layer, idea->position(layer));
    }
}

void CanvasIdeaNode::setCanvasBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void CanvasIdeaNode::setRenderingForOutput(bool rendering)
{
    if (rendering == m_renderingForOutput)
        return;
    m_renderingForOutput = rendering;
    update();
}

bool CanvasIdeaNode::isShownOnLayer(int layer) const
{
    const Document::IdeaNode* idea = ideaNode();
    return idea && idea->isVisible(layer) && !idea->isCollapsed(layer);
}

UIUtil::Vec2D CanvasIdeaNode::flatPosition() const
{
    const QPointF at = pos();
    if (!root())
        return { at.x(), at.y() };
    const QPointF flat = root()->mapFrom3D(at);
    return { flat.x(), flat.y() };
}

void CanvasIdeaNode::placeAtDocumentPosition()
{
    Document::IdeaNode* idea = ideaNode();
    if (!idea)
        return;
    const UIUtil::Vec2D position = idea->position(currentLayer());
    double x = position.x;
    double y = position.y;
    double depth = 1.0;
    if (root())
        root()->mapTo3DWithDepth(position.x, position.y, x, y, depth);
    // A stored position that is no number must not reach the scene index.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    // A new depth lays the title out again; most moves keep it.
    if (1.0 / depth != zoom()) {
        prepareGeometryChange();
        setZoom(1.0 / depth, true);
    }
    setZValue(-depth);
    setPos(x, y);
}

void CanvasIdeaNode::handleXYChanged(const QUuid& id, int layer, const UIUtil::Vec2D&)
{
    if (!ideaNode() || !canvas() || layer != currentLayer() || m_localMoveActive)
        return;
    placeAtDocumentPosition();
    emit movedTo(id, layer, pos(), isShownOnLayer(layer));
}

void CanvasIdeaNode::handleTitleChanged(const QUuid& id, const QString& title)
{
    CanvasItem::handleTitleChanged(id, title);
    if (const Document::IdeaNode* idea = ideaNode()) {
        prepareGeometryChange();
        updateText(idea->title(), false);
    }
}

void CanvasIdeaNode::handleIsCentralChanged(const QUuid&, int layer, bool central)
{
    if (layer == currentLayer())
        m_isCentral = central;
}

void CanvasIdeaNode::setLocalMoveActive(bool active)
{
    if (active == m_localMoveActive)
        return;
    m_localMoveActive = active;
    if (active)
        return;
    Document::IdeaNode* idea = ideaNode();
    if (!idea || !canvas())
        return;
    const int layer = currentLayer();
    // Every moved item writes its own position, so the idea's subtree is
    // not moved a second time by the model.
    idea->moveTo(layer, flatPosition(), false, false, false);
    idea->applyCircleCentreRotation(layer);
}

bool CanvasIdeaNode::localMoveBy(const UIUtil::Vec2D& delta, bool withSubtree, bool followDocumentOffsets)
{
    if (!ideaNode() || !canvas())
        return false;
    const UIUtil::Vec2D from = flatPosition();
    localMoveTo(UIUtil::Vec2D(from.x + delta.x, from.y + delta.y), withSubtree, followDocumentOffsets);
    return true;
}

void CanvasIdeaNode::localMoveTo(const UIUtil::Vec2D& target, bool, bool)
{
    Document::IdeaNode* idea = ideaNode();
    if (!idea || !canvas() || !std::isfinite(target.x) || !std::isfinite(target.y))
        return;
    // This item alone; the layouts' subtree rules come with the item's
    // pointer interaction.
    m_localMoveActive = true;
    const QPointF flat(target.x, target.y);
    setPos(root() ? root()->mapTo3D(flat) : flat);
    const int layer = currentLayer();
    emit localMovedTo(idea->id(), layer, flat, isShownOnLayer(layer));
}

void CanvasIdeaNode::canvasStateChanged(int changes)
{
    CanvasItem::canvasStateChanged(changes);
    if (!ideaNode())
        return;
    // Tilt and rotation move every idea; a new layer places it anew (the
    // layer transition's end announces both).
    const int placing = CanvasStateRoot::AnglesChanged | CanvasStateRoot::CurrentLayerChanged;
    if ((changes & placing) && !layerTransitionRunning() && !m_localMoveActive) {
        if (changes & CanvasStateRoot::CurrentLayerChanged)
            m_isCentral = ideaNode()->isCentral(currentLayer());
        placeAtDocumentPosition();
    }
}

QVariant CanvasIdeaNode::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemPositionHasChanged && m_ready) {
        if (Canvas* owner = canvas())
            owner->noteItemMoved(this);
    }
    return CanvasItem::itemChange(change, value);
}

void CanvasIdeaNode::connectToNode()
{
    CanvasItem::connectToNode();
    Document::IdeaNode* idea = ideaNode();
    if (!idea)
        return;
    connect(idea, &Document::IdeaNode::movedTo, this, &CanvasIdeaNode::handleXYChanged, Qt::UniqueConnection);
    connect(idea, &Document::IdeaNode::isCentralChanged, this, &CanvasIdeaNode::handleIsCentralChanged,
            Qt::UniqueConnection);
}

} // namespace Orbel::MMView
