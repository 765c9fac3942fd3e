#include "mapview/items/canvasitem.h"

#include "mapview/canvas/canvas.h"
#include "model/node/drawablenode.h"

namespace Orbel::MMView {

CanvasItem::CanvasItem(Canvas* canvas, Document::DrawableNode* drawable)
    : QGraphicsObject(nullptr)
    , CanvasState(canvas)
    , m_canvas(canvas)
{
    if (drawable) {
        const int layer = currentLayer();
        m_title = drawable->title();
        m_collapsed = drawable->isCollapsed(layer);
        if (m_collapsed)
            emit collapsedChanged(drawable->id(), layer, m_collapsed);
        setVisible(!m_collapsed && drawable->isVisible(layer));
        m_locked = drawable->isLocked();
        m_id = drawable->id();
    }
    setAcceptHoverEvents(true);
    setFlag(ItemIsSelectable);
    if (drawable)
        setSelected(drawable->isSelected());
    m_ready = true;
}

CanvasItem::~CanvasItem() = default;

Canvas* CanvasItem::canvas() const
{
    return m_canvas.data();
}

bool CanvasItem::isTitleEditOpen() const
{
    return false;
}

int CanvasItem::currentLayer() const
{
    return root() ? root()->currentLayer() : 0;
}

bool CanvasItem::layerTransitionRunning() const
{
    return root() && root()->layerTransitionRunning();
}

void CanvasItem::canvasStateChanged(int changes)
{
    Document::DrawableNode* drawable = node();
    if (!m_ready || !drawable)
        return;
    if (changes & CanvasStateRoot::InteractionSuspendedChanged)
        hideTitleEdit();
    if ((changes & CanvasStateRoot::CurrentLayerChanged) && root())
        drawable->onCurrentLayerChanged(root()->previousLayer(), root()->currentLayer());
}

void CanvasItem::displayOptionsChanged(int)
{
    update();
}

void CanvasItem::hideTitleEdit()
{
    // No editor is open until items have their in-place editors.
}

void CanvasItem::onIdChanged(const QUuid& oldId, const QUuid& newId)
{
    if (m_id == oldId)
        m_id = newId;
}

void CanvasItem::handleTitleChanged(const QUuid&, const QString& title)
{
    if (layerTransitionRunning())
        return;
    prepareGeometryChange();
    m_title = title;
    update();
    if (Canvas* owner = canvas())
        owner->invalidateExtent();
}

void CanvasItem::handleVisibilityChanged(const QUuid&, int layer, bool visible)
{
    if (layerTransitionRunning() || layer != currentLayer())
        return;
    setEnabled(visible && !m_collapsed);
    setVisible(visible && !m_collapsed);
    if (Canvas* owner = canvas())
        owner->invalidateExtent();
}

void CanvasItem::handleCollapsedChanged(const QUuid&, int layer, bool collapsed)
{
    if (layerTransitionRunning() || layer != currentLayer())
        return;
    const Document::DrawableNode* drawable = node();
    const bool visible = !collapsed && (!drawable || drawable->isVisible(layer));
    setEnabled(visible);
    setVisible(visible);
    setCollapsed(collapsed);
    if (Canvas* owner = canvas())
        owner->invalidateExtent();
}

void CanvasItem::handleIsSelectedChanged(const QUuid&, bool selected)
{
    if (layerTransitionRunning() || isSelected() == selected)
        return;
    setSelected(selected);
}

void CanvasItem::handleIsLockedChanged(const QUuid&, bool locked)
{
    m_locked = locked;
    update();
}

void CanvasItem::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    if (const Document::DrawableNode* drawable = node())
        emit collapsedChanged(drawable->id(), currentLayer(), collapsed);
}

void CanvasItem::connectToNode()
{
    Document::DrawableNode* drawable = node();
    if (!drawable)
        return;
    using Document::DrawableNode;
    using Document::Node;
    connect(drawable, &Node::titleChanged, this, &CanvasItem::handleTitleChanged, Qt::UniqueConnection);
    connect(drawable, &DrawableNode::visibilityChanged, this, &CanvasItem::handleVisibilityChanged,
            Qt::UniqueConnection);
    connect(drawable, &DrawableNode::collapsedChanged, this, &CanvasItem::handleCollapsedChanged,
            Qt::UniqueConnection);
    connect(drawable, &Node::isSelectedChanged, this, &CanvasItem::handleIsSelectedChanged, Qt::UniqueConnection);
    connect(drawable, &DrawableNode::isLockedChanged, this, &CanvasItem::handleIsLockedChanged,
            Qt::UniqueConnection);
    connect(drawable, &Node::idChanged, this, &CanvasItem::onIdChanged, Qt::UniqueConnection);
}

void CanvasItem::disconnectFromNode()
{
    if (Document::DrawableNode* drawable = node())
        disconnect(drawable, nullptr, this, nullptr);
}

QVariant CanvasItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedChange && m_ready) {
        Document::DrawableNode* drawable = node();
        const bool deferred = root() && root()->selectionSyncDeferred();
        if (drawable && !deferred) {
            const int layer = currentLayer();
            if (!drawable->isCollapsed(layer) && drawable->isVisible(layer))
                drawable->setSelected(value.toBool(), false);
        }
    }
    return QGraphicsObject::itemChange(change, value);
}

} // namespace Orbel::MMView
