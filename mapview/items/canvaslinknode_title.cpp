// The link item's title: the title item it makes on first need, fills,
// places and shows or hides, and the in-place editor over it.
#include "mapview/items/canvaslinknode.h"

#include "core/global/enums.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinktitle.h"
#include "mapview/items/canvaslinktitleedit.h"
#include "mapview/items/canvaslinktitletextedit.h"
#include "mapview/items/linkpath.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

#include <QLineF>

#include <cmath>

namespace Orbel::MMView {

namespace Enums = Global::Enums;

namespace {

// The same size of title rectangle without a title item.
constexpr double PlainTitleWidth = 100.0;
constexpr double PlainTitleHeight = 25.0;

} // namespace

CanvasLinkTitle* CanvasLinkNode::titleItem() const
{
    return m_titleItem.data();
}

CanvasTitleEdit* CanvasLinkNode::titleEdit() const
{
    return m_titleEdit.data();
}

// --- Where the title stands --------------------------------------------------------------

QPointF CanvasLinkNode::pointAlongCentreLine(double fraction) const
{
    const qsizetype n = m_centreLine.size();
    if (n == 0)
        return {};
    double total = 0.0;
    for (qsizetype i = 1; i < n; ++i)
        total += QLineF(m_centreLine.at(i - 1), m_centreLine.at(i)).length();
    const double target = total * fraction;
    double walked = 0.0;
    for (qsizetype i = 1; i < n; ++i) {
        const QLineF segment(m_centreLine.at(i - 1), m_centreLine.at(i));
        walked += segment.length();
        if (walked >= target && segment.length() > 0.0) {
            // Back from the reached point by the overshoot.
            const double back = walked - target;
            return segment.pointAt(1.0 - back / segment.length());
        }
    }
    return m_centreLine.last();
}

QPoint CanvasLinkNode::titlePoint() const
{
    const Document::LinkNode* link = m_linkNode.data();
    if (!isLive() || !hasEndItems() || m_centreLine.size() < 2)
        return {};
    const qsizetype n = m_centreLine.size();
    const int layout = m_fromSubtreeLayout;
    const bool firstChild = toIsFirstChild();
    const bool middle = layout == Enums::Star || m_isReference
        || ((Enums::isListOrChainLayout(layout) || Enums::isCircularLayout(layout)) && firstChild);
    QPointF point;
    if (middle) {
        point = n == 2 ? (m_fromEnd + m_toEnd) / 2.0 : pointAlongCentreLine(0.5);
    } else if (n == 3 || n == 4) {
        // A bent link carries its title on its last leg, halfway to where
        // that leg meets the to-idea.
        const QPointF start = m_centreLine.at(n - 2);
        QPointF crossing = m_centreLine.at(n - 1);
        QPointF found;
        if (m_toItem->outlineIntersection(start, crossing, found) && LinkPath::isFinite(found))
            crossing = found;
        point = (start + crossing) / 2.0;
    } else {
        point = pointAlongCentreLine(link->titleLocation() == Enums::LinkTitleEnd ? 0.7 : 0.5);
    }
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return {};
    return { int(point.x()), int(point.y()) };
}

void CanvasLinkNode::placeTitle()
{
    CanvasLinkTitle* title = m_titleItem.data();
    if (!title)
        return;
    const QRect area = title->boundingRect().toRect();
    title->setTitlePos(titlePoint() - QPoint(area.width() / 2, area.height() / 2));
}

QRectF CanvasLinkNode::centredRect(const QSizeF&) const
{
    if (!isLive())
        return {};
    if (const CanvasLinkTitle* title = m_titleItem.data())
        return title->boundingRect().translated(title->pos());
    const QPointF centre = titlePoint();
    return { centre - QPointF(PlainTitleWidth / 2, PlainTitleHeight / 2), QSizeF(PlainTitleWidth, PlainTitleHeight) };
}

// --- Making, filling and showing the title ---------------------------------------------------

bool CanvasLinkNode::titleShown() const
{
    const Document::LinkNode* link = m_linkNode.data();
    if (!s_showLinkTitles || m_title.isEmpty() || !isLive() || !hasEndItems())
        return false;
    if (!m_fromItem->isVisible() || !m_toItem->isVisible() || link->state() != Document::Node::Active)
        return false;
    if (!link->isVisible(currentLayer()) || isCollapsed() || link->titleLocation() == Enums::LinkTitleHidden)
        return false;
    // The open editor stands in for the title.
    return !isTitleEditOpen();
}

void CanvasLinkNode::updateTitleVisibility()
{
    if (!titleShown()) {
        hideTitle();
        return;
    }
    // A shown title follows its content by the content's own handlers.
    if (!m_titleItem || !m_titleItem->isVisible())
        showTitle();
}

void CanvasLinkNode::showTitle()
{
    if (!isLive())
        return;
    beginGeometryChange();
    updateTitle();
    if (m_titleItem)
        m_titleItem->showTitleItem();
    endGeometryChange();
}

void CanvasLinkNode::hideTitle()
{
    if (!m_titleItem || !m_titleItem->isVisible())
        return;
    beginGeometryChange();
    m_titleItem->hideTitleItem();
    endGeometryChange();
}

void CanvasLinkNode::updateTitle()
{
    Document::LinkNode* link = m_linkNode.data();
    Canvas* owner = canvas();
    if (!link || !owner || !s_showLinkTitles)
        return;
    // The node's own visibility: a fading item may not have caught up yet.
    if (m_title.isEmpty() || !link->isVisible(currentLayer()) || isCollapsed()) {
        if (m_titleItem)
            m_titleItem->hideTitleItem();
        return;
    }
    if (!m_titleItem) {
        auto* title = new CanvasLinkTitle(owner, link, currentLayer(), m_centreLine);
        connect(title, &CanvasLinkTitle::showLinkTitleEdit, this, &CanvasLinkNode::handleOpenTitleEdit);
        connect(title, &CanvasLinkTitle::selectedChanged, this, &CanvasLinkNode::handleIsSelectedChanged);
        connect(title, &CanvasLinkTitle::showSelectionContextMenu, this,
                &CanvasLinkNode::handleShowSelectionContextMenu);
        owner->addItem(title);
        m_titleItem = title;
        if (CanvasLinkTitleTextEdit* text = m_titleEdit ? m_titleEdit->textEdit() : nullptr)
            text->setTitleItem(title);
    }
    CanvasLinkTitle* title = m_titleItem.data();
    title->setTitleFont(m_font);
    title->updateColors();
    // Narrowed or widened by an editor before: the title takes its own
    // width again.
    title->setTextWidth(-1);
    title->setTitleHtml(CanvasLinkTitle::titleHtml(m_title));
    title->storeTitleSize();
    // While the editor is open the link stands raised in front of all.
    const double linkZ = isTitleEditOpen() ? m_titleEdit->savedLinkZValue() : zValue();
    title->setTitleZValue(linkZ + 0.1);
    title->setLinkItem(this);
    title->setEndItems(m_fromItem.data(), m_toItem.data());
    if (!m_centreLine.isEmpty())
        placeTitle();
}

// --- The editor ----------------------------------------------------------------------------

bool CanvasLinkNode::titleEditable() const
{
    const Document::LinkNode* link = m_linkNode.data();
    if (!link)
        return false;
    if (link->isReference())
        return true;
    const int layout = link->fromIdeaSubtreeLayout();
    return !Enums::isChainLayout(layout) && !Enums::isCircularLayout(layout);
}

void CanvasLinkNode::createTitleEdit()
{
    if (!isLive() || !s_editLinkTitles || m_titleEdit)
        return;
    m_titleEdit = new CanvasLinkTitleEdit(this);
    if (CanvasLinkTitleTextEdit* text = m_titleEdit->textEdit())
        text->setTitleItem(m_titleItem.data());
    // The title steps aside while its editor is open.
    connect(this, &CanvasItem::titleEditOpenChanged, this, &CanvasLinkNode::updateTitleVisibility);
}

void CanvasLinkNode::updateTitleEditState()
{
    CanvasLinkTitleEdit* editor = m_titleEdit.data();
    if (!isLive() || !editor)
        return;
    CanvasItem::updateTitleEditState();
    editor->setEditFont(m_font);
    editor->setEditTextColor(m_textColor);
    QRectF area = centredRect(QSizeF());
    // No smaller than the editor can be, so that it stays centred on the
    // title.
    area.setSize((area.size() + QSizeF(4, 4)).expandedTo(editor->effectiveSizeHint(Qt::MinimumSize)));
    area.moveCenter(titlePoint());
    editor->setEditGeometry(area);
}

void CanvasLinkNode::openTitleEdit()
{
    Canvas* owner = canvas();
    if (!isLive() || isLocked() || !owner || owner->isReadOnly())
        return;
    showTitleEdit();
    if (!isTitleEditOpen())
        return;
    if (m_titleItem)
        m_titleItem->hideTitleItem();
    if (CanvasLinkTitleTextEdit* text = m_titleEdit ? m_titleEdit->textEdit() : nullptr)
        text->setTitleItem(m_titleItem.data());
}

void CanvasLinkNode::handleOpenTitleEdit()
{
    if (!isLive() || isLocked())
        return;
    if (!isSelected())
        setSelected(true);
    openTitleEdit();
}

// --- What the title follows --------------------------------------------------------------------

void CanvasLinkNode::handleTitleChanged(const QUuid& id, const QString& title)
{
    if (!isLive() || layerTransitionRunning() || title == m_title)
        return;
    beginGeometryChange();
    CanvasItem::handleTitleChanged(id, title);
    updateTitle();
    updateTitleVisibility();
    endGeometryChange();
}

void CanvasLinkNode::handleFontChanged(const QUuid& id, const QFont& font)
{
    if (!isLive() || layerTransitionRunning() || font == m_font)
        return;
    beginGeometryChange();
    CanvasItem::handleFontChanged(id, font);
    if (m_titleItem)
        updateTitle();
    endGeometryChange();
}

void CanvasLinkNode::handleFillColorChanged(const QUuid& id, const QColor& color)
{
    if (!isLive() || layerTransitionRunning() || color == m_fillColor)
        return;
    beginGeometryChange();
    CanvasItem::handleFillColorChanged(id, color);
    if (m_titleItem)
        updateTitle();
    endGeometryChange();
}

void CanvasLinkNode::handleTextColorChanged(const QUuid& id, const QColor& color)
{
    if (!isLive() || layerTransitionRunning() || color == m_textColor)
        return;
    beginGeometryChange();
    CanvasItem::handleTextColorChanged(id, color);
    if (m_titleItem)
        updateTitle();
    endGeometryChange();
}

void CanvasLinkNode::handleVisibilityChanged(const QUuid& id, int layer, bool visible)
{
    CanvasItem::handleVisibilityChanged(id, layer, visible);
    if (isLive() && !layerTransitionRunning() && (m_titleItem || !m_title.isEmpty()))
        updateTitleVisibility();
}

void CanvasLinkNode::handleCollapsedChanged(const QUuid& id, int layer, bool collapsed)
{
    CanvasItem::handleCollapsedChanged(id, layer, collapsed);
    if (isLive() && !layerTransitionRunning() && (m_titleItem || !m_title.isEmpty()))
        updateTitleVisibility();
}

} // namespace Orbel::MMView
