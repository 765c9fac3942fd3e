/*
 * Keeps a link's title settings in members and shows them either as a flat text block or as glyphs
 * along the link's centre line. Changes come in through the link's signals, through setters such
 * as setCentreLine(), and through canvasStateChanged() when the view moves. These paths refresh
 * colours, font or glyph layout as needed and ask for a repaint, and paint() then picks the form
 * by the title's location. Selection runs both ways, from the link through
 * handleIsSelectedChanged() and from the scene through itemChange(). Link, link item and end items
 * are held by weak pointers, so code that uses them must expect null.
 */
#include "mapview/items/canvaslinktitle.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/enums.h"
#include "core/options/mmviewoptionscontainer.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/pulsebackdrop.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QLineF>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

namespace Orbel::MMView {

namespace Enums = Global::Enums;

CanvasLinkTitle::CanvasLinkTitle(Canvas* canvas, Document::LinkNode* link, int layer, const QPolygonF& centreLine)
    : QGraphicsTextItem(link ? link->title() : QString())
    , CanvasState(canvas)
    , m_linkNode(link)
    , m_layer(layer)
    , m_centreLine(centreLine)
{
    // A notice that moves no point of the picture leaves the depth as it is.
    passNoticesKeepingPlaces();
    // Hover comes from the canvas (CanvasHover); the text item would accept
    // it from its scene. The canvas's hover index follows the title's moves
    // and the size of its text, which Qt lays out by itself.
    setAcceptHoverEvents(false);
    // Adds to the flags the text item already has. Without ItemSendsGeometryChanges, Qt would not
    // report moves to itemChange(), and the hover index would keep the title's old place.
    setFlags(flags() | ItemIsSelectable | ItemSendsGeometryChanges);
    if (QAbstractTextDocumentLayout* layout = document()->documentLayout())
        connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { CanvasHoverIndex::noteGeometry(this); });
    // Formatting counts as a change of contents too, so it also makes the next storeTitleSize()
    // fit the text anew.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_fitStale = true; });
    // Without a link nothing is drawn. With a link but no canvas, drawn() stays false at least
    // until setEndItems() supplies both ends.
    if (!link || !canvas)
        return;
    m_titleLocation = link->titleLocation();
    m_graduated = link->lineWidthStyle() == Enums::LineWidthGraduated;
    // An end whose item the canvas does not find stays null, and the title undrawn, until
    // setEndItems() hands it over.
    if (const Document::IdeaNode* from = link->constFromIdea())
        m_fromItem = canvas->canvasItemForId(from);
    if (const Document::IdeaNode* to = link->constToIdea())
        m_toItem = canvas->canvasItemForId(to);
    using Document::LinkNode;
    // Qt drops these connections when either side is destroyed, so no slot runs for a title or
    // link that is gone.
    connect(link, &LinkNode::titleChanged, this, &CanvasLinkTitle::handleLinkTitleChanged);
    connect(link, &LinkNode::fontChanged, this, &CanvasLinkTitle::handleLinkFontChanged);
    connect(link, &LinkNode::textColorChanged, this, &CanvasLinkTitle::handleLinkTextColorChanged);
    connect(link, &LinkNode::fillColorChanged, this, &CanvasLinkTitle::handleLinkFillColorChanged);
    connect(link, &LinkNode::isSelectedChanged, this, &CanvasLinkTitle::handleIsSelectedChanged);
    connect(link, &LinkNode::isLockedChanged, this, &CanvasLinkTitle::handleIsLockedChanged);
    connect(link, &LinkNode::titleLocationChanged, this, &CanvasLinkTitle::handleLinkTitleLocationChanged);
    connect(link, &LinkNode::titleFillColorAlgorithmChanged, this,
            &CanvasLinkTitle::handleTitleFillColorAlgorithmChanged);
    connect(link, &LinkNode::titleTextColorAlgorithmChanged, this,
            &CanvasLinkTitle::handleTitleTextColorAlgorithmChanged);
    connect(link, &LinkNode::lineWidthStyleChanged, this, &CanvasLinkTitle::handleLineWidthStyleChanged);
    connect(link, &LinkNode::lineWidthChanged, this, &CanvasLinkTitle::handleLineWidthChanged);
    m_titleFillColorAlgorithm = link->titleFillColorAlgorithm();
    m_titleTextColorAlgorithm = link->titleTextColorAlgorithm();
    // The canvas tells its link items of a new background; they pass it on.
    m_canvasBackgroundColor = canvas->backgroundColor();
    updateColors();
    m_linkItem = canvas->canvasLinkForNode(link);
    m_selectionAnimationEnabled = FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::AnimateSelectedItems);
    layoutTitle();
}

CanvasLinkTitle::~CanvasLinkTitle()
{
    // Leaving the scene here, while the object is still a CanvasLinkTitle, lets its own
    // itemChange() hear of it. From the base destructor the call would no longer reach that
    // override.
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
}

// Null once the link has been destroyed, as the title does not own it.
Document::LinkNode* CanvasLinkTitle::linkNode() const
{
    return m_linkNode.data();
}

CanvasLinkNode* CanvasLinkTitle::linkItem() const
{
    return m_linkItem.data();
}

QString CanvasLinkTitle::titleHtml(const QString& title)
{
    // Spaces and line breaks stay as typed.
    return QStringLiteral("<center style=\"white-space: pre-wrap\">") + title.toHtmlEscaped()
        + QStringLiteral("</center>");
}

void CanvasLinkTitle::setLinkItem(CanvasLinkNode* item)
{
    m_linkItem = item;
    layoutTitle();
}

void CanvasLinkTitle::setEndItems(CanvasIdeaNode* fromItem, CanvasIdeaNode* toItem)
{
    // A null argument keeps the end known so far, so one end can be replaced alone.
    if (fromItem)
        m_fromItem = fromItem;
    if (toItem)
        m_toItem = toItem;
}

void CanvasLinkTitle::setCentreLine(const QPolygonF& line)
{
    // A line of fewer than two points is accepted, but paint() then falls back to the flat block.
    m_centreLine = line;
    update();
    layoutTitle();
}

// The result holds for the title's present position only, so move the title before scaling its
// font.
double CanvasLinkTitle::depthFactor() const
{
    return depthFactorAt(titlePos());
}

QFont CanvasLinkTitle::perspectiveFont(double depth) const
{
    QFont font = m_baseFont;
    // The negated comparison also catches NaN. NaN, zero, negative depths and depth 1 all give the
    // base font unscaled.
    if (!(depth > 0.0) || depth == 1.0)
        return font;
    // QFont reports a pixel size of -1 for a font set in points, so a negative quotient selects
    // the point branch. There, 12 points at depth 1.5 become 8.
    if (font.pixelSize() / depth < 0) {
        const int size = int(font.pointSizeF() / depth);
        // The cast cuts off the fraction and can reach 0, which is no valid font size: 4 points at
        // depth 5 give int(0.8) = 0, and the base size stays.
        if (size > 0)
            font.setPointSize(size);
    } else {
        // Fonts set in pixels stay in pixels: 20 at depth 2 becomes 10.
        const int size = int(font.pixelSize() / depth);
        if (size > 0)
            font.setPixelSize(size);
    }
    return font;
}

void CanvasLinkTitle::setTitleFont(const QFont& font)
{
    // The unscaled font is kept apart from the one shown, so each change of depth scales from the
    // original and roundings do not add up.
    m_baseFont = font;
    setTextFont(perspectiveFont(depthFactor()));
    update();
}

void CanvasLinkTitle::storeTitleSize()
{
    // The link measures its own title for the layouts; the item only fits
    // its text. The fit lays the text out several times over; the same
    // text in the same font at the width the last fit gave fits as it did.
    const QFont shown = font();
    // Font equality compares the attribute values but not which of them were set explicitly, so
    // the resolve masks are compared as well. A text width set elsewhere since the last fit also
    // forces a new one.
    if (!m_fitStale && textWidth() == m_fittedWidth && shown == m_fittedFont
        && shown.resolveMask() == m_fittedFont.resolveMask())
        return;
    adjustSize();
    m_fittedFont = shown;
    m_fittedWidth = textWidth();
    // Cleared last, so a contents notice raised during the fit does not leave the new result
    // marked stale.
    m_fitStale = false;
}

void CanvasLinkTitle::updateColors()
{
    const Document::LinkNode* link = m_linkNode.data();
    // Once the link is gone, the last colours stay.
    if (!link)
        return;
    // The link works out the colour for this layer. fillBrush() uses it directly for
    // LinkTitleFillNone and otherwise as a fallback.
    m_titleFillColor = link->effectiveFillColor(m_layer);
    update();
    setTitleTextColor(link->effectiveTextColor(m_layer));
}

void CanvasLinkTitle::setCanvasBackgroundColor(const QColor& color)
{
    if (color == m_canvasBackgroundColor)
        return;
    // Stored before updateColors(), whose repaint reads it through fillBrush() when the algorithm
    // calls for the background colour.
    m_canvasBackgroundColor = color;
    updateColors();
}

void CanvasLinkTitle::emitSelectedChanged(bool selected)
{
    // With the link gone the signal carries a null id, which receivers must be ready for.
    emit selectedChanged(m_linkNode ? m_linkNode->id() : QUuid(), selected);
}

// --- Following the link ------------------------------------------------------------------

void CanvasLinkTitle::handleLinkTitleChanged(const QUuid&, const QString& title)
{
    // Must come before the text changes, because Qt needs the old bounding rectangle to clear the
    // area the title covered.
    prepareGeometryChange();
    setTitleHtml(titleHtml(title));
    layoutTitle();
    update();
}

void CanvasLinkTitle::handleLinkFontChanged(const QUuid&, const QFont& font)
{
    prepareGeometryChange();
    setTitleFont(font);
    layoutTitle();
    update();
}

void CanvasLinkTitle::handleLinkTextColorChanged(const QUuid&, const QColor&)
{
    // The colour shown is the link's effective one, which the algorithm
    // may take from elsewhere.
    prepareGeometryChange();
    updateColors();
}

void CanvasLinkTitle::handleLinkFillColorChanged(const QUuid&, const QColor&)
{
    prepareGeometryChange();
    updateColors();
}

void CanvasLinkTitle::handleLinkTitleLocationChanged(const QUuid&, int layer, int location)
{
    // A title belongs to one layer, so a change on another must leave it alone.
    if (layer != m_layer)
        return;
    prepareGeometryChange();
    m_titleLocation = location;
    // Clearing the flag makes Qt deselect a selected item, which runs through itemChange().
    setFlag(ItemIsSelectable, location != Enums::LinkTitleAlong);
    layoutTitle();
    // Whether and where it shows follows the location.
    if (CanvasLinkNode* item = m_linkItem.data())
        item->updateTitleVisibility();
    update();
}

void CanvasLinkTitle::handleIsSelectedChanged(const QUuid&, bool selected)
{
    // Ends the round trip: a selection made in the scene goes to the link by itemChange() and may
    // come back here as the link's signal.
    if (selected == isSelected())
        return;
    prepareGeometryChange();
    setSelected(selected);
    // Started after setSelected(), because pulseGoesOn() asks isSelected().
    pulse();
    update();
}

void CanvasLinkTitle::pulse()
{
    // The feature flag was read once at construction, while the option below is read at each
    // start. Without an options object the pulse runs.
    if (!m_selectionAnimationEnabled || pulses())
        return;
    const MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
    if (!options || options->animateOpacityOfSelectedItems())
        SelectionPulse::join(this);
}

// It swings back and forth for as long as the link stays selected.
bool CanvasLinkTitle::pulseGoesOn() const
{
    return isSelected();
}

void CanvasLinkTitle::pulseStepped()
{
    update();
}

double CanvasLinkTitle::selectionPulseValue() const
{
    return pulseValue();
}

void CanvasLinkTitle::handleTitleFillColorAlgorithmChanged(const QUuid&, int layer, int algorithm)
{
    if (layer != m_layer)
        return;
    prepareGeometryChange();
    m_titleFillColorAlgorithm = algorithm;
    updateColors();
}

void CanvasLinkTitle::handleTitleTextColorAlgorithmChanged(const QUuid&, int layer, int algorithm)
{
    if (layer != m_layer)
        return;
    prepareGeometryChange();
    m_titleTextColorAlgorithm = algorithm;
    updateColors();
}

void CanvasLinkTitle::handleLineWidthStyleChanged(const QUuid&, int, int style)
{
    prepareGeometryChange();
    m_graduated = style == Enums::LineWidthGraduated;
    layoutTitle();
    update();
}

void CanvasLinkTitle::handleLineWidthChanged(const QUuid&, int)
{
    prepareGeometryChange();
    layoutTitle();
    update();
}

void CanvasLinkTitle::canvasStateChanged(int changes)
{
    const int moving = CanvasStateRoot::OffsetOrRectChanged | CanvasStateRoot::AnglesChanged
        | CanvasStateRoot::ZoomChanged;
    // One of these bits is enough. Other view changes affect neither the depth nor the layout
    // here.
    if (!(changes & moving))
        return;
    const double depth = depthFactor();
    setTextFont(perspectiveFont(depth));
    // Greater depth means farther away and a lower z value, so nearer titles cover farther ones:
    // depth 1 gives -0.9, depth 2 gives -1.9.
    setTitleZValue(0.1 - depth);
    layoutTitle();
    update();
}

// --- Drawing -------------------------------------------------------------------------------

bool CanvasLinkTitle::isTreeLinkOfChain() const
{
    const Document::LinkNode* link = m_linkNode.data();
    const Document::IdeaNode* from = link ? link->constFromIdea() : nullptr;
    // Reference links are not part of the tree, so they keep their title whatever layout the idea
    // has.
    if (!from || link->isReference())
        return false;
    // The layout is that of the upper idea's subtree on the link's own layer, not on the layer
    // being viewed.
    const int layout = from->subtreeLayout(link->linkLayer());
    return Enums::isChainLayout(layout) || Enums::isCircularLayout(layout);
}

bool CanvasLinkTitle::drawn() const
{
    const Document::LinkNode* link = m_linkNode.data();
    if (!link || !m_fromItem || !m_toItem || m_titleLocation == Enums::LinkTitleHidden)
        return false;
    // Without a view state the title's own layer counts as current, so the layer check cannot hide
    // it.
    const int current = root() ? root()->currentLayer() : m_layer;
    if (current != m_layer || link->isCollapsed(current))
        return false;
    return !isTreeLinkOfChain();
}

QBrush CanvasLinkTitle::fillBrush() const
{
    // The title's own algorithm is settled first. Only LinkTitleFillLinkColor goes on to the
    // second switch, which follows the colouring of the line.
    switch (m_titleFillColorAlgorithm) {
    case Enums::LinkTitleFillNone:
        return m_titleFillColor;
    case Enums::LinkTitleFillLinkColor:
        break;
    default:
        return m_canvasBackgroundColor.isValid() ? m_canvasBackgroundColor : m_titleFillColor;
    }
    const CanvasIdeaNode* from = m_fromItem.data();
    const CanvasIdeaNode* to = m_toItem.data();
    const Document::LinkNode* link = m_linkNode.data();
    switch (link ? link->lineColorAlgorithm() : 0) {
    case Enums::LinkLineColorGradient:
        if (from && to) {
            // The brush is used in the item's coordinates, so the ideas' positions are mapped from
            // the scene. Otherwise the gradient would shift with the title's place.
            QLinearGradient gradient(mapFromScene(from->pos()), mapFromScene(to->pos()));
            gradient.setColorAt(0, from->fillColor());
            gradient.setColorAt(1, to->fillColor());
            return gradient;
        }
        break;
    case Enums::LinkLineColorUpIdea:
        if (from)
            return from->fillColor();
        break;
    case Enums::LinkLineColorDownIdea:
        if (to)
            return to->fillColor();
        break;
    default:
        break;
    }
    // Also reached when an end item the algorithm needs is missing, so a link that has lost an end
    // still gets its plain line colour.
    return link ? link->lineColor() : m_titleFillColor;
}

void CanvasLinkTitle::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (PulseBackdrop::setsAside(this, painter, option, widget))
        return;
    if (!painter || !isVisible() || !drawn())
        return;
    // Selected, the title pulses between full and half opacity.
    painter->setOpacity(painter->opacity() * (selectionPulseValue() * 0.5 + 0.5));
    // A single point gives no direction to write along, so the flat block is drawn instead.
    if (m_titleLocation == Enums::LinkTitleAlong && m_centreLine.size() > 1) {
        paintAlong(painter);
        return;
    }
    // Keeps the missing pen and the fill brush from reaching the text drawn next. The opacity was
    // set before the save, so it applies to both fill and text.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(fillBrush());
    painter->drawRect(QGraphicsTextItem::boundingRect());
    painter->restore();
    QGraphicsTextItem::paint(painter, option, widget);
}

// --- Pointer ---------------------------------------------------------------------------------

QVariant CanvasLinkTitle::itemChange(GraphicsItemChange change, const QVariant& value)
{
    CanvasHoverIndex::follow(this, change, value);
    if (change == ItemSelectedChange && m_linkNode && value.canConvert<bool>()) {
        const CanvasStateRoot* state = root();
        // While syncing is deferred the link is not touched, and the signal alone reports the
        // change.
        if (state && state->selectionSyncDeferred())
            emitSelectedChanged(value.toBool());
        else if (isVisible())
            m_linkNode->setSelected(value.toBool(), false);
    }
    return QGraphicsTextItem::itemChange(change, value);
}

void CanvasLinkTitle::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (!event)
        return;
    if (!isVisible()) {
        // Ignoring the event lets Qt offer it to the items below.
        event->ignore();
        return;
    }
    // Selection is announced before the menu is asked for, so that the menu can act on this link.
    emitSelectedChanged(true);
    emit showSelectionContextMenu(event->screenPos());
    event->accept();
}

void CanvasLinkTitle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Skips the text item's own handler. QGraphicsItem selects a selectable item on a left press,
    // which the click and double click handling below builds on.
    QGraphicsItem::mousePressEvent(event);
}

void CanvasLinkTitle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event)
        return;
    // The distance is in scene units and the limit is exclusive: 3 across and 4 down make exactly
    // 5.0, which no longer counts as a click.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier
        && QLineF(event->buttonDownScenePos(Qt::LeftButton), event->lastScenePos()).length() < 5.0) {
        // A click on the title: the press selected the link.
        event->accept();
        return;
    }
    QGraphicsItem::mouseReleaseEvent(event);
}

void CanvasLinkTitle::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (!event)
        return;
    const Document::LinkNode* link = m_linkNode.data();
    if (!link) {
        event->ignore();
        return;
    }
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier) {
        QGraphicsItem::mouseDoubleClickEvent(event);
        return;
    }
    // Accepted before the checks below, so a plain left double click does not pass to items
    // underneath even when no editor opens.
    event->accept();
    if (!isSelected())
        return;
    // The tree links of chains carry no title of their own.
    if (!isTreeLinkOfChain())
        emit showLinkTitleEdit();
}

} // namespace Orbel::MMView
