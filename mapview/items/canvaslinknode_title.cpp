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

#include <QFontMetricsF>
#include <QLineF>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace Enums = Global::Enums;

namespace {

// The same size of title rectangle without a title item.
constexpr double PlainTitleWidth = 100.0;
constexpr double PlainTitleHeight = 25.0;

} // namespace

// Null until updateTitle() has made the item, so callers test the result before use.
CanvasLinkTitle* CanvasLinkNode::titleItem() const
{
    return m_titleItem.data();
}

// Null until createTitleEdit() has run, which it does only for a live link while link titles may
// be edited.
CanvasTitleEdit* CanvasLinkNode::titleEdit() const
{
    return m_titleEdit.data();
}

// --- Where the title stands --------------------------------------------------------------

QPointF CanvasLinkNode::pointAlongCentreLine(double fraction) const
{
    // Measures the whole line first, then walks it again to the wanted share of its length. For
    // (0,0), (10,0), (10,30) and a fraction of 0.5 the total is 40 and the target 20; the second
    // segment takes the walk to 40, 20 too far, so the result lies a third of the way along it, at
    // (10,10).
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
        // A segment without length cannot be divided by, so the walk passes over it even when the
        // target is already reached.
        if (walked >= target && segment.length() > 0.0) {
            // Back from the reached point by the overshoot.
            const double back = walked - target;
            return segment.pointAt(1.0 - back / segment.length());
        }
    }
    // Reached when no segment has any length, as with a single point, or when the sum never gets
    // to the target.
    return m_centreLine.last();
}

// Gives the point the title is centred on, not its corner. The branches are tried in order and the
// first that fits wins: the link's middle, a straight link of a list, a bent link of three or four
// points, a longer link of a list, then everything else. A null point means the link cannot be
// measured yet, so callers that must not move the title to the origin check the centre line first.
QPoint CanvasLinkNode::titlePoint() const
{
    const Document::LinkNode* link = m_linkNode.data();
    if (!isLive() || !hasEndItems() || m_centreLine.size() < 2)
        return {};
    const QPolygonF& line = m_centreLine;
    const qsizetype n = line.size();
    const int layout = m_fromSubtreeLayout;
    const int location = link->titleLocation();
    const int layer = link->linkLayer();
    const bool firstChild = toIsFirstChild();
    const bool listOrChain = Enums::isListOrChainLayout(layout);
    const Document::IdeaNode* from = link->constFromIdea();
    const Document::IdeaNode* to = link->constToIdea();
    // Where the to-idea's outline crosses the segment; its end where it
    // does not.
    const auto toCrossing = [this](const QPointF& a, const QPointF& b, bool* found = nullptr) {
        QPointF crossing;
        // A crossing with a coordinate that is not finite counts as none, so the segment's end is
        // used and the bad value does not spread into the title's place.
        const bool crosses = m_toItem->outlineIntersection(a, b, crossing) && LinkPath::isFinite(crossing);
        if (found)
            *found = crosses;
        return crosses ? crossing : b;
    };
    // A title the user placed keeps its centre where no rule below places
    // it; any other title stands at its link's middle there, never at the
    // scene's origin or the link's first point.
    const bool placed = location == Enums::LinkTitleMoveable && m_titleItem;
    const auto unmeasured = [&]() {
        if (!placed)
            return pointAlongCentreLine(0.5);
        // titlePos() is a corner, as placeTitle() sets it, so half the size is added to get back
        // to the centre this method returns.
        const QRectF area = m_titleItem->boundingRect();
        return m_titleItem->titlePos() + QPointF(area.width() / 2, area.height() / 2);
    };
    QPointF point;
    // A first child in a list, chain or circular layout is treated like a star link or a
    // reference: none of the sibling rules below apply to it.
    const bool middle = layout == Enums::Star || m_isReference
        || ((listOrChain || Enums::isCircularLayout(layout)) && firstChild);
    if (middle) {
        point = n == 2 ? (m_fromEnd + m_toEnd) / 2.0 : pointAlongCentreLine(0.5);
    } else if (n == 2 && !firstChild && from && to && listOrChain) {
        // A straight link of a list: its title stands off the to-idea by
        // half the room the nearest sibling leaves before it.
        const UIUtil::Vec2D f0 = from->position(layer);
        const UIUtil::Vec2D t0 = to->position(layer);
        const QPointF d(t0.x - f0.x, t0.y - f0.y);
        // The squared distance between the two ideas. Dividing by it below turns each sibling's
        // projection into a share of the way, 0 at the from-idea and 1 at the to-idea. When it is
        // zero, f stays 1 and the title ends at the middle of the link.
        const double e = d.x() * d.x() + d.y() * d.y();
        double f = 1.0;
        if (e > 0.0) {
            const QList<const Document::IdeaNode*> children = from->constSubtreeIdeas(layer, true);
            for (qsizetype i = 0; i + 1 < children.size(); ++i) {
                const UIUtil::Vec2D at = children.at(i)->position(layer);
                // With the to-idea 300 along the line and a sibling at 200, k is 2/3 and f drops
                // to 1/3; halved, the title stands a sixth of the way back from the to-idea's end.
                // The to-idea itself gives k = 1 and is passed over, and a sibling behind the
                // from-idea has a negative k, which leaves f at 1.
                const double k = ((at.x - f0.x) * d.x() + (at.y - f0.y) * d.y()) / e;
                if (k < 1.0)
                    f = std::min(f, 1.0 - k);
            }
        }
        f *= 0.5;
        point = (1.0 - f) * m_toEnd + f * m_fromEnd;
    } else if (n == 3 || n == 4) {
        // A bent link carries its title on its last leg, halfway to where
        // that leg meets the to-idea.
        const QPointF start = line.at(n - 2);
        point = (start + toCrossing(start, line.at(n - 1))) / 2.0;
    } else if (listOrChain && from && from->lastDownLink(layer) && from->lastDownLink(layer)->constToIdea()
               && from->firstDownLink(layer) && from->firstDownLink(layer)->constToIdea()) {
        const Canvas* owner = canvas();
        const CanvasIdeaNode* firstItem
            = owner ? owner->findCanvasIdea(from->firstDownLink(layer)->constToIdea()->id()) : nullptr;
        const CanvasIdeaNode* lastItem
            = owner ? owner->findCanvasIdea(from->lastDownLink(layer)->constToIdea()->id()) : nullptr;
        // Here the title follows the last leg of the control points, not of the centre line, which
        // by now has more than four points or only one bend rule left to it.
        if (location == Enums::LinkTitleOffLink && m_controlPoints.count() == 3) {
            const QPointF c1(m_controlPoints.at(1).x, m_controlPoints.at(1).y);
            const QPointF c2(m_controlPoints.at(2).x, m_controlPoints.at(2).y);
            point = (c1 + toCrossing(c1, c2)) / 2.0;
        } else if (!firstItem || !lastItem) {
            point = unmeasured();
        } else {
            // Halfway across the list's line, measured square to it.
            QPointF v = firstItem->pos() - lastItem->pos();
            // Scaled to length one so that the cross product in the lambda below is a true
            // distance. With the first child at (0,0) and the last at (0,100), v is (0,-1), and a
            // point 30 to the right of the link's start and 50 below it measures 30: only the
            // sideways part counts.
            const double length = std::hypot(v.x(), v.y());
            if (length > 0.0)
                v /= length;
            const QPointF p0 = line.at(0);
            const auto across = [&](const QPointF& q) {
                return std::abs((q.x() - p0.x()) * v.y() - (q.y() - p0.y()) * v.x());
            };
            // Starts as the distance of the link's last point and is replaced by each crossing
            // found, so the crossing nearest the link's end decides.
            double reach = across(line.at(n - 1));
            for (qsizetype i = 1; i < n; ++i) {
                bool found = false;
                const QPointF crossing = toCrossing(line.at(i - 1), line.at(i), &found);
                if (found)
                    reach = across(crossing);
            }
            // Nothing across to halve (the list's first and last child in
            // one place, or the link along the list's line): the walk below
            // would stop at the link's first point.
            if (!(reach > 0.0)) {
                point = unmeasured();
            } else {
                qsizetype j = 0;
                double value = 0.0;
                while (j < n - 1 && value < reach / 2) {
                    ++j;
                    value = across(line.at(j - 1));
                }
                point = line.at(j);
                const QPointF back = line.at(std::max<qsizetype>(j - 1, 0)) - point;
                const double backLength = std::hypot(back.x(), back.y());
                if (backLength > 0.0)
                    point += back / backLength * (2.0 * (value - reach / 2));
            }
        }
    } else {
        // An end title stands 70 percent of the way along the link, any other at its middle. An
        // off-link title in a tree starts from here too and is then moved below.
        point = pointAlongCentreLine(location == Enums::LinkTitleEnd ? 0.7 : 0.5);
        double phi = 0.0;
        bool beside = false;
        if (location == Enums::LinkTitleOffLink && from && to) {
            switch (from->subtreeLayout(layer)) {
            case Enums::TopDown:
            case Enums::BottomUp:
            case Enums::Sandwich:
                phi = m_tangentAngle;
                beside = true;
                break;
            case Enums::LeftToRight:
            case Enums::RightToLeft:
            case Enums::Sideways:
                // A quarter turn on from the vertical trees, so that the title is moved along the
                // other axis.
                phi = m_tangentAngle + 1.57079632675;
                beside = true;
                break;
            default:
                break;
            }
        }
        if (beside) {
            // Off the link: level with the to-idea, across the tree's
            // direction.
            const QPointF b = m_toItem->pos();
            const int dx = int(point.x() - b.x());
            const int dy = int(point.y() - b.y());
            // Keeps only the part of the offset from the to-idea that runs along (sin phi, cos
            // phi). With phi a quarter turn, the to-idea at (200,100) and the point at (120,60),
            // the offset is (-80,-40), o is -80 and the title goes to (120,100).
            const double o = dx * std::sin(phi) + dy * std::cos(phi);
            point = QPointF(int(o * std::sin(phi)) + b.x(), int(o * std::cos(phi)) + b.y());
        }
    }
    // Must come before the conversion below: turning NaN or infinity into an int is undefined in
    // C++.
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return {};
    return { int(point.x()), int(point.y()) };
}

// Wraps the title to a smaller width when it touches the link's own ideas, or the ideas or titles
// of the links before and after it. It works from the title's present place and size, so
// updateTitle() calls it last, after the text is set and the title is placed.
void CanvasLinkNode::narrowTitle()
{
    CanvasLinkTitle* title = m_titleItem.data();
    const Document::LinkNode* link = m_linkNode.data();
    Canvas* owner = canvas();
    const Document::IdeaNode* from = link ? link->constFromIdea() : nullptr;
    const CanvasIdeaNode* fromSide = hasEndItems() && from ? fromSideItem(true) : nullptr;
    if (!title || !owner || !fromSide || link->titleLocation() == Enums::LinkTitleAlong)
        return;
    const QRectF area = title->boundingRect();
    const QPointF centre = title->scenePos() + QPointF(area.width() / 2, area.height() / 2);
    // The free width and height about the title's centre among the items it
    // touches.
    double freeWidth = 0.0;
    double freeHeight = 0.0;
    const auto keepClear = [&](const QPointF& at, const QSizeF& size) {
        // The widest a title could be about this centre before meeting the other item. With
        // centres 60 apart and the other item 80 wide it is 120 - 80 = 40: 20 to each side, just
        // reaching the item's edge. The result is negative where the centre lies within the item's
        // extent.
        const double w = std::abs(2 * (centre.x() - at.x())) - size.width();
        const double h = std::abs(2 * (centre.y() - at.y())) - size.height();
        // A figure of zero or less counts as not measured yet, so the next item's figure replaces
        // it instead of being compared with it.
        freeWidth = freeWidth > 0.0 ? std::min(freeWidth, w) : w;
        freeHeight = freeHeight > 0.0 ? std::min(freeHeight, h) : h;
    };
    const auto keepClearOfIdea = [&](const CanvasIdeaNode* item) {
        if (item && title->collidesWithItem(item))
            keepClear(item->pos(), QSizeF(item->itemWidth(), item->itemHeight()));
    };
    keepClearOfIdea(fromSide);
    keepClearOfIdea(m_toItem.data());
    const int layer = link->linkLayer();
    for (const Document::LinkNode* neighbour :
         { from->nextDownLink(layer, link, false), from->previousDownLink(layer, link, false) }) {
        // Either neighbour may be null at the ends of the row, and a node may have no item on this
        // canvas; both are passed over.
        const CanvasLinkNode* other = neighbour ? owner->canvasLinkForNode(neighbour) : nullptr;
        if (!other)
            continue;
        keepClearOfIdea(other->toItem());
        const CanvasLinkTitle* otherTitle = other->titleItem();
        if (!other->title().isEmpty() && otherTitle && title->collidesWithItem(otherTitle)) {
            const QRectF otherArea = otherTitle->boundingRect();
            keepClear(otherTitle->scenePos() + QPointF(otherArea.width() / 2, otherArea.height() / 2),
                      otherArea.size());
        }
    }
    const QFontMetricsF metrics(title->font());
    double width = 0.0;
    // Free width is used directly if it holds the font's widest character and exceeds the free
    // height. Otherwise the title keeps its area and trades width for height: 120 by 20 with 40 of
    // free height becomes 60 wide. If the height does not exceed one line either, the width stays
    // as it is.
    if (freeWidth > metrics.maxWidth() && freeWidth > freeHeight)
        width = freeWidth;
    else if (freeHeight > metrics.height())
        width = area.height() * area.width() / freeHeight;
    // A width that holds the whole title on one line would wrap nothing, so it is not set.
    if (width > 0.0 && width < metrics.horizontalAdvance(m_title)) {
        title->setTextWidth(width);
        // The new width changes the title's size, and its corner was worked out from the old one.
        if (!m_centreLine.isEmpty())
            placeTitle();
    }
}

void CanvasLinkNode::placeTitle()
{
    CanvasLinkTitle* title = m_titleItem.data();
    if (!title)
        return;
    const QRect area = title->boundingRect().toRect();
    // Turns the centre into the corner the title is set by, in whole units: a title 51 by 20 is
    // moved by 25 and 10. Whoever changes the title's size has to call this again to keep it
    // centred.
    title->setTitlePos(titlePoint() - QPoint(area.width() / 2, area.height() / 2));
}

// The size passed in is not used. The result is the title item's own rectangle where it now stands
// or, before there is an item, a plain one about titlePoint().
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
    // The tests for a live link with both end items have to come first, since the lines below use
    // the link and the items without checking them.
    if (!s_showLinkTitles || m_title.isEmpty() || !isLive() || !hasEndItems())
        return false;
    if (!m_fromItem->isVisible() || !m_toItem->isVisible() || link->state() != Document::Node::Active)
        return false;
    if (!link->isVisible(currentLayer()) || isCollapsed() || link->titleLocation() == Enums::LinkTitleHidden)
        return false;
    // The open editor stands in for the title.
    return !isTitleEditOpen();
}

// Safe to call repeatedly: a title already on show is not filled again. It also runs when the
// editor opens or closes, through the connection made in createTitleEdit().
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
    // Fills and places the title before it appears. It can return without having made an item,
    // hence the test that follows.
    updateTitle();
    if (m_titleItem)
        m_titleItem->showTitleItem();
    endGeometryChange();
}

void CanvasLinkNode::hideTitle()
{
    if (!m_titleItem || !m_titleItem->isVisible())
        return;
    // These begin and end calls may nest, since handleTitleChanged() has already opened a pair
    // when it gets here, so each begin needs its end.
    beginGeometryChange();
    m_titleItem->hideTitleItem();
    endGeometryChange();
}

// Makes the title item if there is none and brings all it shows up to date. The order matters:
// font, full width and text settle the size, the size settles the place, and narrowing needs both.
// It does not show the item; that is left to showTitle().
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
        // The editor may have been made while there was no title item and been given null, so it
        // is told of the new one here.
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
    // Just above its own link, so that the line does not run over the text.
    title->setTitleZValue(linkZ + 0.1);
    title->setLinkItem(this);
    title->setEndItems(m_fromItem.data(), m_toItem.data());
    // Without a centre line titlePoint() gives the null point, which would throw the title to the
    // origin; it stays where it is instead.
    if (!m_centreLine.isEmpty())
        placeTitle();
    narrowTitle();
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
    // The test for an existing editor also keeps the connection below from being made twice, which
    // would run the handler twice for each change.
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
    // setSize() keeps the top left corner, so the enlarged rectangle has to be centred again. A 60
    // by 18 title asks for 64 by 22, and the editor's minimum then replaces whichever side is
    // still too small.
    area.moveCenter(titlePoint());
    editor->setEditGeometry(area);
}

void CanvasLinkNode::openTitleEdit()
{
    Canvas* owner = canvas();
    if (!isLive() || isLocked() || !owner || owner->isReadOnly())
        return;
    showTitleEdit();
    // The call above may leave the editor closed; hiding the title in that case would leave
    // nothing on show.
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
    // Selection comes before the editor opens. Whether the canvas is read-only is checked only in
    // openTitleEdit(), so the link can become selected without an editor.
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
    // The base handler goes first because updateTitle() reads m_title and not the argument. Unlike
    // the font and colour handlers, this one updates without an existing item, so that a link's
    // first title can make it.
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
    // With no item there is nothing to refresh: one made later takes m_font in updateTitle().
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
    // The title takes its colours anew through updateColors() in updateTitle().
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
    // The base handler runs even for a link that is no longer live or is changing layers; only the
    // title's part is held back then. A link with neither item nor title text has nothing to show
    // or hide.
    CanvasItem::handleVisibilityChanged(id, layer, visible);
    if (isLive() && !layerTransitionRunning() && (m_titleItem || !m_title.isEmpty()))
        updateTitleVisibility();
}

void CanvasLinkNode::handleCollapsedChanged(const QUuid& id, int layer, bool collapsed)
{
    // Same order as for visibility: titleShown() asks isCollapsed(), so the base class hears of
    // the change first.
    CanvasItem::handleCollapsedChanged(id, layer, collapsed);
    if (isLive() && !layerTransitionRunning() && (m_titleItem || !m_title.isEmpty()))
        updateTitleVisibility();
}

} // namespace Orbel::MMView
