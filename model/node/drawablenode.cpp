/*
 * Holds what ideas and links have in common as drawn things: colours, font, flags per layer,
 * dates, tip and the nodes at the other end. A public setter compares first and pushes an
 * operation; the matching function ending in _p stores the value and, for an active node, sends
 * the signals. Lists with one entry per layer grow together through ensureLayerCount(), which must
 * run before an entry is written. Reading goes in steps: readDom() stores neighbours as ids,
 * resolveIdsAfterLoad() maps them, and initChildren() turns them into pointers that both ends
 * hold.
 */
#include "model/node/drawablenode.h"

#include "core/uiutil/colorhelpers.h"
#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/listtext.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linknodevectoriterator.h"
#include "model/idea/wordcountclimb.h"
#include "model/node/canvasnode.h"
#include "model/node/lastreading.h"
#include "model/node/domattributes.h"
#include "model/node/keptchildcounts.h"
#include "model/node/layerednode.h"
#include "model/node/nodeactor.h"
#include "model/node/nodetreereader.h"
#include "model/node/placementchanges.h"
#include "model/node/sharedlayerlists.h"
#include "model/ops/currenttime.h"
#include "model/ops/documentundostack.h"
#include "model/ops/drawablenodecollapsedop.h"
#include "model/ops/drawablenodedateaddedop.h"
#include "model/ops/drawablenodedatemodifiedop.h"
#include "model/ops/drawablenodedatevisitedop.h"
#include "model/ops/drawablenodefillcolorop.h"
#include "model/ops/drawablenodefillstyleop.h"
#include "model/ops/drawablenodefontop.h"
#include "model/ops/drawablenodeislockedop.h"
#include "model/ops/drawablenodeisstyleop.h"
#include "model/ops/drawablenodelinecolorop.h"
#include "model/ops/drawablenodelinewidthop.h"
#include "model/ops/drawablenodelinkop.h"
#include "model/ops/drawablenodeneighbourlistop.h"
#include "model/ops/drawablenodepenstyleop.h"
#include "model/ops/drawablenodeshowintextviewop.h"
#include "model/ops/drawablenodetextcolorop.h"
#include "model/ops/drawablenodetipop.h"
#include "model/ops/drawablenodetitleop.h"
#include "model/ops/drawablenodeunlinkop.h"
#include "model/ops/drawablenodevisibleop.h"
#include "model/spellcheckerinterface.h"

#include <QDomElement>
#include <QFontDatabase>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace Orbel::Document {

namespace {

// The canvas that follows the idea, when the node is one and its signals
// are not blocked: it hears of the visibility and collapsing first, as the
// first listener of the signals would.
CanvasNode* followingCanvas(DrawableNode* node)
{
    // The canvas is called directly and not through a signal, so blocking the node's signals would
    // not silence it by itself; this test makes it as quiet as the other listeners.
    if (node->signalsBlocked())
        return nullptr;
    const IdeaNode* idea = ideaNodeCast(node);
    return idea ? idea->followingCanvas() : nullptr;
}

// A change of the layer's visibility or collapsing, told to the following
// canvas, then to the listeners.
// Many ideas shown, hidden, folded or unfolded in one step (a layer added
// with its ideas hidden, a branch folded) fit the canvas once, after the
// step, not once per idea over every idea of the map.
void holdCanvasFitForStep(const DrawableNode* node)
{
    // A node without a document, or a document without an undo stack, has no step to hold the fit
    // for; the canvas is then told without a hold.
    if (const DocumentObj* owner = node->document()) {
        if (DocumentUndoStack* stack = owner->undoStack())
            stack->holdCanvasFitForStep();
    }
}

// The hold comes before the canvas hears, so that its handling already falls under it. The flag is
// read again for the signal: listeners get the value as it stands once the canvas has run.
void announceVisibility(DrawableNode* node, int layer)
{
    if (CanvasNode* canvas = followingCanvas(node)) {
        holdCanvasFitForStep(node);
        canvas->handleIdeaVisibilityChanged(node->id(), layer, node->isVisible(layer));
    }
    emit node->visibilityChanged(node->id(), layer, node->isVisible(layer));
}

void announceCollapsed(DrawableNode* node, int layer)
{
    if (CanvasNode* canvas = followingCanvas(node)) {
        holdCanvasFitForStep(node);
        canvas->handleIdeaCollapsedChanged(node->id(), layer, node->isCollapsed(layer));
    }
    emit node->collapsedChanged(node->id(), layer, node->isCollapsed(layer));
}

// A destroyed node reads as null through its QPointer and a deleted one is a zombie, so this one
// test covers both. The neighbour lists keep such entries in place, and their readers skip them by
// it.
bool isLiving(const Node* node)
{
    return node && node->state() != Node::Zombie;
}

// UIUtil::stringToColor of a stored colour, through the last one read for
// the written form ("#rrggbb", "#aarrggbb"). Any other text is read each
// time (a named colour may follow the palette).
QColor storedColour(const QString& text)
{
    if (!text.startsWith(QLatin1Char('#')) || (text.size() != 7 && text.size() != 9))
        return UIUtil::stringToColor(text);
    thread_local LastReading<QColor> last;
    return last.of(text, UIUtil::stringToColor);
}

// Grows the list to count entries of the value, as growTo does; a list
// still holding shared flags takes the shared ones of the new size.
void growFlags(QList<bool>& list, int count, bool value)
{
    // While a list still shares sharedFlags(true, 1), growing it to three with true makes it
    // sharedFlags(true, 3), with no storage of its own. A list of [false] shares nothing with
    // that, so it is filled up to [false, true, true]. A list that is long enough is never cut.
    const qsizetype size = list.size();
    if (size >= count)
        return;
    if (size > 0 && count <= sharedFlagCount && list.isSharedWith(sharedFlags(value, int(size)))) {
        list = sharedFlags(value, count);
        return;
    }
    list.reserve(count);
    while (list.size() < count)
        list.append(value);
}

} // namespace

// The count is clamped by the other constructor from 1 to sharedFlagCount: a count of 0 still
// gives the node one layer, and a larger count than the shared flags cover is left to
// ensureLayerCount().
DrawableNode::DrawableNode(const QUuid& id)
    : DrawableNode(id, takeLayersAtBirth())
{
}

// Made for a layered node of several layers, the node has the lists of its
// layers from the start, as joining the layered node would grow them.
DrawableNode::DrawableNode(const QUuid& id, int layers)
    : LayeredNodeChild(id)
    , m_visible(sharedFlags(true, std::clamp(layers, 1, sharedFlagCount)))
    , m_collapsed(sharedFlags(false, std::clamp(layers, 1, sharedFlagCount)))
    , m_showInTextView(sharedFlags(true, std::clamp(layers, 1, sharedFlagCount)))
    , m_pendingNeighbourIds(std::clamp(layers, 1, sharedFlagCount))
    , m_neighbours(std::clamp(layers, 1, sharedFlagCount))
    , m_spellChecker(spellChecker())
{
    // drawableNodeCast() goes by this mark and then casts without a further check, so it must be
    // set for every object of this class, whatever type() a subclass returns.
    markInstanceOf(DrawableInstance, true);
    qRegisterMetaType<Global::Enums::SpellingStatus>();
    // Read once for all three dates, so that a new node's dates are equal; three readings could
    // differ by a moment.
    const QDateTime now = currentLocalDateTime();
    m_dateAdded = now;
    m_dateModified = now;
    m_dateVisited = now;
    updateSpelling();
    if (SpellCheckerInterface* checker = m_spellChecker.data()) {
        // Both signals can change which words are marked, so both lead to the same slot. Without a
        // checker there is nothing to connect, and updateSpelling() then marks nothing.
        connect(checker, &SpellCheckerInterface::changed, this, &DrawableNode::updateSpelling, Qt::UniqueConnection);
        connect(checker, &SpellCheckerInterface::syntaxHighlighterEnabledToggled, this, &DrawableNode::updateSpelling,
                Qt::UniqueConnection);
    }
    // The spelling follows every change of state (prepareStateAnnouncement).
}

DrawableNode::~DrawableNode()
{
    // Node's destructor still runs after this one. With the mark gone, a cast made during it gives
    // null instead of a drawable node whose own members are already destroyed.
    markInstanceOf(DrawableInstance, false);
}

int DrawableNode::type() const
{
    return DrawableNodeType;
}

bool DrawableNode::isStorableLayer(int layer)
{
    // Wider than layerCount() on purpose: a setter may name a layer the lists do not reach yet,
    // and ensureLayerCount() then grows them. The upper bound keeps a wild index from making the
    // lists huge.
    return layer >= 0 && layer < LayeredNode::MaxLayerCount;
}

bool DrawableNode::isIdea() const
{
    // The whole code is compared, as a type may share some of its bits without being an idea. Were
    // the code 6, a type of 2 would give 2 & 6 = 2, which is not zero but not 6 either.
    return (type() & IdeaNodeType) == IdeaNodeType;
}

// Reading ---------------------------------------------------------------

void DrawableNode::readDom(const QDomNode& element, QMap<QUuid, QUuid>*, bool, bool allLayers, bool, bool,
                           QList<Node*>*)
{
    // The attributes are gone through twice, since they may come in any order. The first pass
    // takes the lists that hold a value per layer; only when it is done is it known whether the
    // single values for layer 0 still count in the second. Without allLayers the first pass is
    // left out, and layer 0 gets the single values.
    const QList<DomAttribute> attributes = domAttributes(element);
    // Opening a file keeps no history: the operation would store the same
    // ids and only raise the version that the reader sets back.
    const bool direct = NodeTreeReader::createsDirectly();
    const auto readNeighbourIds = [this, direct](int layer, const QList<QUuid>& ids) {
        if (direct)
            setNeighbourIds_p(layer, ids);
        else
            setNeighbourIds(layer, ids);
    };
    bool perLayerForms = false;
    if (allLayers) {
        for (const DomAttribute& attribute : attributes) {
            const QString& name = attribute.name;
            const QString& value = attribute.value;
            if (isAttribute(name, "visibleonlayerv")) {
                // Each attribute has a last reading of its own, so that the different flag lists
                // of one node do not push each other out between one node and the next.
                thread_local LastReading<QList<bool>> last;
                setVisibleList(last.of(value, UIUtil::stringToBoolList));
            } else if (isAttribute(name, "visiblev")) {
                // Kept as the collapsed flags setExpandedList() makes of it;
                // setCollapsedList() cuts them to this node's layers.
                thread_local LastReading<QList<bool>> last;
                // Despite its name this attribute tells where the node is expanded, not where it
                // is visible: flags of true, false, true are kept as collapsed false, true, false.
                setCollapsedList(last.of(value, [](const QString& text) {
                    const QList<bool> expanded = UIUtil::stringToBoolList(text);
                    QList<bool> collapsed(expanded.size());
                    for (qsizetype layer = 0; layer < expanded.size(); ++layer)
                        collapsed[layer] = !expanded.at(layer);
                    return collapsed;
                }));
            } else if (isAttribute(name, "showintextviewv")) {
                thread_local LastReading<QList<bool>> last;
                setShowInTextViewList(last.of(value, UIUtil::stringToBoolList));
            } else if (isAttribute(name, "neighboursv")) {
                const QList<QList<QUuid>> lists = capped(domUuidListList(value));
                for (int layer = 0; layer < lists.size(); ++layer)
                    readNeighbourIds(layer, lists.at(layer));
            } else {
                continue;
            }
            // Reached only when one of the four names matched; any other attribute has already
            // gone on to the next round. A single list is enough to set aside the single values of
            // all four kinds.
            perLayerForms = true;
        }
    }
    for (const DomAttribute& attribute : attributes) {
        const QString& name = attribute.name;
        const QString& value = attribute.value;
        // From here on values go to the functions that store without an operation, so that reading
        // them leaves nothing to undo. They also do nothing for a value the node already has.
        if (isAttribute(name, "linecolor")) {
            setLineColor_p(storedColour(value));
        } else if (isAttribute(name, "textcolor")) {
            setTextColor_p(storedColour(value));
        } else if (isAttribute(name, "fillcolor")) {
            setFillColor_p(storedColour(value));
        } else if (isAttribute(name, "font")) {
            // Font texts are stored escaped once more than XML escapes them.
            setFont_p(UIUtil::stringToFont(UIUtil::unescapeXmlEntities(value)));
        } else if (isAttribute(name, "linewidth")) {
            // A width outside 1 to 10 is brought to the nearer end: 0 is read as 1, and 25 as 10.
            setLineWidth_p(std::clamp(UIUtil::stringToInt(value), 1, 10));
        } else if (isAttribute(name, "fillstyle")) {
            if (!value.isEmpty())
                setFillStyle_p(Global::Enums::fillStyleFromString(value));
        } else if (isAttribute(name, "penstyle")) {
            setPenStyle_p(static_cast<Qt::PenStyle>(Global::Enums::stringToPenStyle(value)));
        } else if (isAttribute(name, "isstyle")) {
            setIsStyle_p(UIUtil::stringToBool(value));
        } else if (isAttribute(name, "islocked")) {
            setIsLocked_p(UIUtil::stringToBool(value));
        } else if (isAttribute(name, "dateadded") || isAttribute(name, "datemodified")
                   || isAttribute(name, "datevisited")) {
            // An unreadable date keeps the node's own, as a missing one does:
            // stored as invalid it would not be written, and the next read
            // would show another date.
            const QDateTime date = domDateTime(value);
            if (!date.isValid())
                continue;
            if (isAttribute(name, "dateadded"))
                setDateAdded_p(date);
            else if (isAttribute(name, "datemodified"))
                setDateModified_p(date);
            else
                setDateVisited_p(date);
        } else if (perLayerForms) {
            // The place in this chain matters. Colours, font, dates and the rest stand above it
            // and are read in either case; the four single values stand below it and would
            // otherwise overwrite what the lists gave layer 0.
            continue;
        } else if (isAttribute(name, "visibleonlayer")) {
            setVisible_p(0, UIUtil::stringToBool(value));
        } else if (isAttribute(name, "visible")) {
            // As in the list form, the attribute says expanded, so it is turned round: true means
            // not collapsed. Visibility itself is the attribute before this one.
            setCollapsed_p(0, !UIUtil::stringToBool(value));
        } else if (isAttribute(name, "showtext")) {
            setShowInTextView_p(0, UIUtil::stringToBool(value));
        } else if (isAttribute(name, "neighbours")) {
            readNeighbourIds(0, domUuidList(value));
        }
    }
    // The tip is shared by ideas and links, so it is read here; an idea
    // reads its own content elements after this.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Only direct children are looked at, so a tip further down in the element belongs to some
        // other reader. Should there be several, the last one stays.
        if (isLowerTag(child.tagName(), "rtftip"))
            setTip_p(UIUtil::cdataText(child));
    }
}

void DrawableNode::resolveIdsAfterLoad(const QMap<QUuid, QUuid>& idMap)
{
    // A layer read as the same ids as the layer before shares its list
    // (domUuidListList): it takes the mapped list of that layer instead of
    // copying and mapping the same ids again.
    const QUuid* previousUnmapped = nullptr;
    // Its own, so that writing an entry below moves no list.
    m_pendingNeighbourIds.detach();
    for (qsizetype layer = 0; layer < m_pendingNeighbourIds.size(); ++layer) {
        const QList<QUuid>& read = std::as_const(m_pendingNeighbourIds).at(layer);
        // The address of the ids as they were read, taken before any is mapped. Mapping a shared
        // list gives this layer a copy, while the next layer still holds the old address and is
        // known by it as having had the same list.
        const QUuid* unmapped = read.constData();
        if (layer > 0 && !read.isEmpty() && unmapped == previousUnmapped) {
            // Works for a whole run of equal layers. Layer 0 is mapped, layer 1 takes its list,
            // and since previousUnmapped is left as it was, layer 2 still matches and takes the
            // list of layer 1. Empty lists are kept out, as they have nothing to map and may all
            // have the same address.
            m_pendingNeighbourIds[layer] = std::as_const(m_pendingNeighbourIds).at(layer - 1);
            continue;
        }
        previousUnmapped = unmapped;
        for (qsizetype i = 0; i < read.size(); ++i) {
            // Written only where an id maps, so that a shared list is copied
            // only when it changes.
            if (const QUuid* mapped = NodeTreeReader::mappedId(idMap, read.at(i)))
                m_pendingNeighbourIds[layer][i] = *mapped;
        }
    }
}

void DrawableNode::replaceReferences(Node* old, Node* replacement)
{
    Node::replaceReferences(old, replacement);
    DrawableNode* oldNode = drawableNodeCast(old);
    DrawableNode* newNode = drawableNodeCast(replacement);
    if (!oldNode || !newNode)
        return;
    // Each entry is replaced where it stands, so that a link's first end stays its first. Only
    // this node's side is changed here: the replacement is not given this node as a neighbour, and
    // no signal is sent.
    for (QList<QPointer<DrawableNode>>& list : m_neighbours) {
        for (QPointer<DrawableNode>& entry : list) {
            if (entry.data() == oldNode && isLiving(oldNode))
                entry = newNode;
        }
    }
}

void DrawableNode::initChildren()
{
    Node::initChildren();
    // The neighbours are looked up by id among the parent's children, so this step needs the node
    // to have its parent and the nodes it names to be in that parent's list. An id that is not
    // found is dropped.
    resolveNeighbours();
}

// The operations carry the node's present values, not changes of them, so nothing is compared.
// They are added behind those of Node. Neighbours go in as the ids of the living ones; ids still
// waiting to be resolved are not among them.
void DrawableNode::appendCreationOps(QList<NodeOp*>& ops)
{
    Node::appendCreationOps(ops);
    ops.append(new DrawableNodeLineColorOp(this, m_lineColor));
    ops.append(new DrawableNodeFillColorOp(this, m_fillColor));
    ops.append(new DrawableNodeTextColorOp(this, m_textColor));
    ops.append(new DrawableNodeLineWidthOp(this, m_lineWidth));
    ops.append(new DrawableNodeFillStyleOp(this, m_fillStyle));
    ops.append(new DrawableNodePenStyleOp(this, m_penStyle));
    ops.append(new DrawableNodeFontOp(this, m_font));
    for (int layer = 0; layer < layerCount(); ++layer) {
        ops.append(new DrawableNodeVisibleOp(this, layer, isVisible(layer)));
        ops.append(new DrawableNodeCollapsedOp(this, layer, isCollapsed(layer)));
        ops.append(new DrawableNodeShowInTextViewOp(this, layer, showInTextView(layer)));
        ops.append(new DrawableNodeNeighbourListOp(this, layer, neighbourIds(layer)));
    }
    ops.append(new DrawableNodeIsStyleOp(this, m_isStyle));
    ops.append(new DrawableNodeIsLockedOp(this, m_isLocked));
    ops.append(new DrawableNodeTipOp(this, m_tip));
    ops.append(new DrawableNodeDateAddedOp(this, m_dateAdded));
    ops.append(new DrawableNodeDateModifiedOp(this, m_dateModified));
    ops.append(new DrawableNodeDateVisitedOp(this, m_dateVisited));
}

void DrawableNode::setSelected(bool selected, bool exclusive)
{
    // A call that does not change the selection ends here, even one that asks for an exclusive
    // selection. The signal that closes title editing is therefore sent once for each time the
    // node is deselected.
    if (selected == isSelected())
        return;
    Node::setSelected(selected, exclusive);
    if (!selected)
        emit titleEditCloseActionSignal(id());
}

// Sends the present values again without any change having been made. The flags per layer, style,
// lock, tip and dates go out when content or appearance is asked for; colours, font and line only
// for appearance. Signals that nobody can hear are left out by mayBeHeard().
int DrawableNode::emitChangeSignals(int groups)
{
    int result = Node::emitChangeSignals(groups);
    const bool stateGroups = groups & (ChangeContent | ChangeAppearance);
    if (stateGroups) {
        // Only an idea has a canvas that follows it.
        const IdeaNode* idea = ideaNodeCast(this);
        // Asked again before each call rather than once for the loop, because a listener of an
        // earlier signal may have blocked this node's signals or changed which canvas follows the
        // idea. As elsewhere, the canvas hears before the listeners.
        const auto canvasToTell = [this, idea]() -> CanvasNode* {
            return idea && !signalsBlocked() ? idea->followingCanvas() : nullptr;
        };
        for (int layer = 0; layer < layerCount(); ++layer) {
            if (CanvasNode* canvas = canvasToTell())
                canvas->handleIdeaVisibilityChanged(id(), layer, isVisible(layer));
            if (mayBeHeard<&DrawableNode::visibilityChanged>())
                emit visibilityChanged(id(), layer, isVisible(layer));
            if (mayBeHeard<&DrawableNode::showInTextViewChanged>())
                emit showInTextViewChanged(id(), layer, showInTextView(layer));
            if (CanvasNode* canvas = canvasToTell())
                canvas->handleIdeaCollapsedChanged(id(), layer, isCollapsed(layer));
            if (mayBeHeard<&DrawableNode::collapsedChanged>())
                emit collapsedChanged(id(), layer, isCollapsed(layer));
        }
        result |= ChangeContent | ChangeAppearance;
    }
    if (groups & ChangeAppearance) {
        if (mayBeHeard<&DrawableNode::textColorChanged>())
            emit textColorChanged(id(), m_textColor);
        if (mayBeHeard<&DrawableNode::fillColorChanged>())
            emit fillColorChanged(id(), m_fillColor);
        if (mayBeHeard<&DrawableNode::lineColorChanged>())
            emit lineColorChanged(id(), m_lineColor);
        if (mayBeHeard<&DrawableNode::fontChanged>())
            emit fontChanged(id(), m_font);
        if (mayBeHeard<&DrawableNode::lineWidthChanged>())
            emit lineWidthChanged(id(), m_lineWidth);
        if (mayBeHeard<&DrawableNode::fillStyleChanged>())
            emit fillStyleChanged(id(), m_fillStyle);
        if (mayBeHeard<&DrawableNode::penStyleChanged>())
            emit penStyleChanged(id(), m_penStyle);
        result |= ChangeAppearance;
    }
    if (stateGroups) {
        if (mayBeHeard<&DrawableNode::isStyleChanged>())
            emit isStyleChanged(id(), m_isStyle);
        if (mayBeHeard<&DrawableNode::isLockedChanged>())
            emit isLockedChanged(id(), m_isLocked);
        if (mayBeHeard<&DrawableNode::tipChanged>())
            emit tipChanged(id(), m_tip);
        if (mayBeHeard<&DrawableNode::dateAddedChanged>())
            emit dateAddedChanged(id(), m_dateAdded);
        if (mayBeHeard<&DrawableNode::dateModifiedChanged>())
            emit dateModifiedChanged(id(), m_dateModified);
        if (mayBeHeard<&DrawableNode::dateVisitedChanged>())
            emit dateVisitedChanged(id(), m_dateVisited);
        result |= ChangeContent | ChangeAppearance;
    }
    return result;
}

void DrawableNode::acceptPre(NodeActor* actor)
{
    if (actor)
        actor->preDrawable(this);
}

void DrawableNode::acceptPost(NodeActor* actor)
{
    if (actor)
        actor->postDrawable(this);
}

// Per-layer state -------------------------------------------------------

void DrawableNode::onCurrentLayerChanged(int fromLayer, int toLayer)
{
    // A selection does not carry over to another layer, so it goes before the flags are compared;
    // deselecting also closes an open title editor.
    if (isSelected())
        setSelected(false, false);
    // The layer left behind may just have been removed. Its flags can then no longer be compared,
    // and both are announced whether they differ or not. Otherwise only a difference is: visible
    // on layer 0 and hidden on layer 1 announces the visibility of layer 1, while equal collapsed
    // flags announce nothing.
    const bool fromOutside = fromLayer >= layerCount();
    if (fromOutside || isVisible(fromLayer) != isVisible(toLayer))
        announceVisibility(this, toLayer);
    if (fromOutside || isCollapsed(fromLayer) != isCollapsed(toLayer))
        announceCollapsed(this, toLayer);
}

void DrawableNode::ensureLayerCount(int count)
{
    // Lists only grow here, and added layers are visible, expanded, shown in the text view and
    // without neighbours. As the count is cut to the maximum, a caller that writes entry [layer]
    // afterwards must have checked isStorableLayer() first: the highest storable layer asks for
    // exactly the maximum, while one above it would get no entry.
    count = qMin(count, int(LayeredNode::MaxLayerCount));
    // Asked again and again while a node is read, mostly with nothing to do.
    if (m_visible.size() >= count && m_collapsed.size() >= count && m_neighbours.size() >= count
        && m_pendingNeighbourIds.size() >= count && m_showInTextView.size() >= count)
        return;
    notePlacementChange();
    growFlags(m_visible, count, true);
    growFlags(m_collapsed, count, false);
    growTo(m_neighbours, count, QList<QPointer<DrawableNode>>());
    growTo(m_pendingNeighbourIds, count, QList<QUuid>());
    growFlags(m_showInTextView, count, true);
}

int DrawableNode::storedLayerCount() const
{
    return int(m_visible.size());
}

void DrawableNode::insertLayer(int before, int templateLayer)
{
    if (before < -1 || m_visible.size() >= LayeredNode::MaxLayerCount)
        return;
    // Taken from the template before any list changes, as the insertion can move the template to
    // another index. The new layer gets these two flags from it, but starts expanded and without
    // neighbours. A template of -1 reads as hidden and shown in the text view.
    const bool visible = isVisible(templateLayer);
    const bool show = showInTextView(templateLayer);
    if (before > m_visible.size())
        ensureLayerCount(before);
    // A place of -1 means the end. One beyond the end has been reached by growing above: with
    // three layers and a place of 5, the lists first get five entries, and the new one becomes
    // index 5.
    const int at = before == -1 ? int(m_visible.size()) : before;
    notePlacementChange();
    insertAt(m_visible, at, visible);
    insertAt(m_collapsed, at, false);
    insertAt(m_neighbours, at, QList<QPointer<DrawableNode>>());
    insertAt(m_pendingNeighbourIds, at, QList<QUuid>());
    insertAt(m_showInTextView, at, show);
    // The single visible layer may have moved up.
    updateOnlyOnLayer();
    KeptChildCounts::follow(this);
}

void DrawableNode::removeLayer(int layer)
{
    // The same index goes from all five lists, so that an index keeps meaning one layer in each of
    // them. Layers above move down: a node visible only on layer 2 is visible only on layer 1 once
    // layer 0 is gone, which is why the single layer is worked out again afterwards.
    notePlacementChange();
    removeAt(m_visible, layer);
    removeAt(m_collapsed, layer);
    removeAt(m_neighbours, layer);
    removeAt(m_pendingNeighbourIds, layer);
    removeAt(m_showInTextView, layer);
    updateOnlyOnLayer();
    KeptChildCounts::follow(this);
}

void DrawableNode::pushLayerStateOps(int layer)
{
    // Unlike the setters this does not compare: the values pushed are those the layer has now, so
    // the operations record its state rather than change it.
    if (!isStorableLayer(layer))
        return;
    pushOp(new DrawableNodeVisibleOp(this, layer, isVisible(layer)), true);
    pushOp(new DrawableNodeCollapsedOp(this, layer, isCollapsed(layer)), true);
    pushOp(new DrawableNodeNeighbourListOp(this, layer, neighbourIds(layer)), true);
    pushOp(new DrawableNodeShowInTextViewOp(this, layer, showInTextView(layer)), true);
}

// Goes over every stored flag, even those past the node's layers; visibleLayerIndexes() stops at
// layerCount(). With stored flags true, false, true, true and two layers, this gives 0, 2 and 3,
// the other only 0.
QList<int> DrawableNode::visibleLayers() const
{
    QList<int> layers;
    for (int layer = 0; layer < m_visible.size(); ++layer) {
        if (m_visible.at(layer))
            layers.append(layer);
    }
    return layers;
}

QList<int> DrawableNode::visibleLayerIndexes() const
{
    QList<int> layers;
    for (int layer = 0; layer < layerCount(); ++layer) {
        if (isVisible(layer))
            layers.append(layer);
    }
    return layers;
}

void DrawableNode::setVisibleOnLayer(int layer, bool visible)
{
    if (!isStorableLayer(layer))
        return;
    // Must come before the comparison in setVisible(). Past the end of the list a layer reads as
    // hidden, so hiding it there would look like no change and be lost; once grown the layer reads
    // as visible, and hiding it is recorded.
    ensureLayerCount(layer + 1);
    setVisible(layer, visible);
}

bool DrawableNode::isVisible(int layer) const
{
    return layer >= 0 && layer < m_visible.size() && m_visible.at(layer);
}

bool DrawableNode::isCollapsed(int layer) const
{
    // The flag first: walks over the whole map ask this of every item, and
    // the layer count climbs to the layered node.
    return layer >= 0 && layer < m_collapsed.size() && m_collapsed.at(layer) && layer < layerCount();
}

bool DrawableNode::showInTextView(int layer) const
{
    // A layer outside the list counts as shown, the opposite of isVisible(), which takes such a
    // layer as hidden.
    return layer < 0 || layer >= m_showInTextView.size() || m_showInTextView.at(layer);
}

QList<bool> DrawableNode::expandedList() const
{
    QList<bool> expanded;
    expanded.reserve(m_collapsed.size());
    for (const bool collapsed : m_collapsed)
        expanded.append(!collapsed);
    return expanded;
}

void DrawableNode::updateOnlyOnLayer()
{
    // Takes the first visible layer and throws it away again unless it was the only one: false,
    // true, false gives 1, while true, true and a list without any visible layer both give -1.
    int only = -1;
    int visibleCount = 0;
    for (int layer = 0; layer < m_visible.size(); ++layer) {
        if (!m_visible.at(layer))
            continue;
        if (++visibleCount == 1)
            only = layer;
    }
    if (visibleCount != 1)
        only = -1;
    // A link lives on its layer even while it is hidden there.
    if (only == -1 && isLinkNode())
        return;
    m_onlyOnLayer = only;
}

void DrawableNode::setVisibleList(const QList<bool>& list)
{
    // Replaces the flags without an operation or a signal. The list is filled up before the single
    // layer is worked out, as added layers are visible: one flag of true on a node with two layers
    // becomes true, true, and so no single layer rather than layer 0.
    m_visible = capped(list);
    notePlacementChange();
    ensureLayerCount(layerCount());
    updateOnlyOnLayer();
}

void DrawableNode::setCollapsedList(const QList<bool>& list)
{
    // As with the visible flags, a short list is filled up to the node's layers, here with false.
    // The counts follow last, when the list is complete.
    m_collapsed = capped(list);
    notePlacementChange();
    ensureLayerCount(layerCount());
    KeptChildCounts::follow(this);
}

void DrawableNode::setExpandedList(const QList<bool>& list)
{
    const qsizetype size = capped(list).size();
    QList<bool> collapsed(size);
    // Written through one pointer, so that the check whether the list is shared is made once and
    // not for each flag.
    bool* const flags = collapsed.data();
    for (qsizetype layer = 0; layer < size; ++layer)
        flags[layer] = !list.at(layer);
    setCollapsedList(collapsed);
}

void DrawableNode::setShowInTextViewList(const QList<bool>& list)
{
    m_showInTextView = capped(list);
    ensureLayerCount(layerCount());
}

// Undoable setters ------------------------------------------------------

void DrawableNode::setLineColor(const QColor& color)
{
    // The setters in this part push only for a real change. Without the comparison, choosing the
    // value a node already has would leave an undo step that does nothing.
    if (color != m_lineColor)
        pushOp(new DrawableNodeLineColorOp(this, color), true);
}

void DrawableNode::setFillColor(const QColor& color)
{
    if (color != m_fillColor)
        pushOp(new DrawableNodeFillColorOp(this, color), true);
}

void DrawableNode::setTextColor(const QColor& color)
{
    if (color != m_textColor)
        pushOp(new DrawableNodeTextColorOp(this, color), true);
}

void DrawableNode::setLineWidth(int width)
{
    if (width != m_lineWidth)
        pushOp(new DrawableNodeLineWidthOp(this, width), true);
}

void DrawableNode::stepLineWidth(double factor)
{
    // Only the side of 1.0 the factor lies on counts, not its size: 1.2 and 3.0 both add one, 0.5
    // takes one off, and exactly 1.0 changes nothing. A width of 1 does not go lower.
    if (factor > 1.0)
        setLineWidth(m_lineWidth + 1);
    else if (factor < 1.0 && m_lineWidth > 1)
        setLineWidth(m_lineWidth - 1);
}

void DrawableNode::setFillStyle(int style)
{
    if (style != m_fillStyle)
        pushOp(new DrawableNodeFillStyleOp(this, style), true);
}

void DrawableNode::setPenStyle(Qt::PenStyle style)
{
    if (style != m_penStyle)
        pushOp(new DrawableNodePenStyleOp(this, style), true);
}

void DrawableNode::setFont(const QFont& font)
{
    if (font != m_font)
        pushOp(new DrawableNodeFontOp(this, font), true);
}

void DrawableNode::setCollapsed(int layer, bool collapsed)
{
    if (isStorableLayer(layer) && collapsed != isCollapsed(layer))
        pushOp(new DrawableNodeCollapsedOp(this, layer, collapsed), true);
}

void DrawableNode::setShowInTextView(int layer, bool show)
{
    if (isStorableLayer(layer) && show != showInTextView(layer))
        pushOp(new DrawableNodeShowInTextViewOp(this, layer, show), true);
}

void DrawableNode::setVisible(int layer, bool visible)
{
    if (!isStorableLayer(layer) || visible == isVisible(layer))
        return;
    // Hiding an idea on a layer also deletes its links there, after the flag's own operation.
    // Showing it again through this function does not bring them back. Last, the text view flag is
    // made to agree with the visibility, by an operation of its own where it differs.
    pushOp(new DrawableNodeVisibleOp(this, layer, visible), true);
    if (!visible)
        deleteLinksOnLayer(layer);
    if (visible != showInTextView(layer))
        pushOp(new DrawableNodeShowInTextViewOp(this, layer, visible), true);
}

void DrawableNode::deleteLinksOnLayer(int layer)
{
    Node* parent = parentNode();
    IdeaNode* idea = ideaNodeCast(this);
    // Links are children of the same parent as the ideas they join, so without a living parent
    // there is nothing to delete from. For a link itself this does nothing.
    if (!idea || !isLiving(parent))
        return;
    // Collected before the first is deleted, because deleting a link changes the neighbours that
    // the iterator walks over. One deletion may also take further links with it: the weak pointers
    // and the test below pass over those already gone.
    QList<QPointer<LinkNode>> links;
    for (LinkNodeVectorIterator it = idea->linkIterator(layer, false); !it.atEnd(); it.next()) {
        if (LinkNode* link = it.currentLink())
            links.append(link);
    }
    for (const QPointer<LinkNode>& link : std::as_const(links)) {
        if (isLiving(link.data()))
            parent->deleteChild(link.data());
    }
}

void DrawableNode::setIsStyle(bool isStyle)
{
    if (isStyle != m_isStyle)
        pushOp(new DrawableNodeIsStyleOp(this, isStyle), true);
}

void DrawableNode::setLocked(bool locked)
{
    if (locked != m_isLocked)
        pushOp(new DrawableNodeIsLockedOp(this, locked), true);
}

void DrawableNode::setTip(const QString& tip)
{
    if (tip != m_tip)
        pushOp(new DrawableNodeTipOp(this, tip), true);
}

void DrawableNode::setDateAdded(const QDateTime& date)
{
    if (date != m_dateAdded)
        pushOp(new DrawableNodeDateAddedOp(this, date), true);
}

void DrawableNode::setDateModified(const QDateTime& date)
{
    if (date != m_dateModified)
        pushOp(new DrawableNodeDateModifiedOp(this, date), true);
}

void DrawableNode::setDateVisited(const QDateTime& date)
{
    if (date != m_dateVisited)
        pushOp(new DrawableNodeDateVisitedOp(this, date), true);
}

void DrawableNode::setTitle(const QString& title)
{
    if (this->title() == title)
        return;
    // Order matters: the spelling and the tip are made from title(), so they are renewed only
    // after the operation has been pushed, and the follow-up for edited titles comes when both are
    // up to date.
    pushOp(new DrawableNodeTitleOp(this, title), true);
    updateSpelling();
    afterTitleEdit();
}

// Font commands -----------------------------------------------------------

void DrawableNode::pushFontOp(const QFont& font)
{
    // The font commands change a copy of m_font and hand it over here. A copy that comes out
    // equal, such as bold asked for a bold font, pushes nothing.
    if (font != m_font)
        pushOp(new DrawableNodeFontOp(this, font), true);
}

void DrawableNode::increaseFontSize()
{
    // A font sized in pixels has a point size of -1 and is left alone, as is a locked node.
    const double size = m_font.pointSizeF();
    if (m_isLocked || size <= 0)
        return;
    const QList<int> sizes = QFontDatabase::standardSizes();
    double next = size * 1.25;
    const qsizetype standard = sizes.indexOf(m_font.pointSize());
    // A standard size goes to the next one, a size between two goes to the upper one, and anything
    // else grows by a quarter. Where 12 and 14 are neighbours and 72 is the last, 12 and 13 both
    // become 14, and 72 becomes 90.
    if (standard >= 0 && standard + 1 < sizes.size()) {
        next = sizes.at(standard + 1);
    } else {
        for (qsizetype i = 0; i + 1 < sizes.size(); ++i) {
            if (sizes.at(i) < size && size < sizes.at(i + 1)) {
                next = sizes.at(i + 1);
                break;
            }
        }
    }
    QFont font = m_font;
    font.setPointSizeF(next);
    pushFontOp(font);
}

void DrawableNode::decreaseFontSize()
{
    const double size = m_font.pointSizeF();
    if (m_isLocked || size <= 0)
        return;
    const QList<int> sizes = QFontDatabase::standardSizes();
    // The mirror of growing: a standard size goes to the one before, a size between two to the
    // lower one, and any other shrinks by a fifth, though not below 1. Where 12 and 14 are
    // neighbours and 6 is the first, 14 and 13 become 12, and 6 becomes 4.8.
    double next = qMax(size * 0.8, 1.0);
    const qsizetype standard = sizes.indexOf(m_font.pointSize());
    if (standard > 0) {
        next = sizes.at(standard - 1);
    } else {
        for (qsizetype i = 0; i + 1 < sizes.size(); ++i) {
            if (sizes.at(i) < size && size < sizes.at(i + 1)) {
                next = sizes.at(i);
                break;
            }
        }
    }
    QFont font = m_font;
    font.setPointSizeF(next);
    pushFontOp(font);
}

void DrawableNode::setFontBold(bool bold)
{
    QFont font = m_font;
    // Sets one of two weights, so that any other weight is lost: a light font with bold switched
    // off becomes normal, not light.
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    pushFontOp(font);
}

void DrawableNode::setFontItalic(bool italic)
{
    QFont font = m_font;
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    pushFontOp(font);
}

void DrawableNode::setFontUnderline(bool underline)
{
    QFont font = m_font;
    font.setUnderline(underline);
    pushFontOp(font);
}

void DrawableNode::setFontFamily(const QString& family)
{
    if (family.isEmpty() || family == UIUtil::primaryFontFamily(m_font))
        return;
    QFont font = m_font;
    font.setFamily(family);
    pushFontOp(font);
}

void DrawableNode::setFontFromString(const QString& text)
{
    // Starts from a fresh font and not from m_font, so the text replaces the whole font, unlike
    // the commands above, which change one property.
    QFont font;
    font.fromString(text);
    pushFontOp(font);
}

// Whole-node operations -------------------------------------------------

void DrawableNode::showOnlyOnLayer(int layer)
{
    // With -1 only the remembered single layer is cleared; the visible flags stay as they are.
    if (layer == -1) {
        m_onlyOnLayer = -1;
        return;
    }
    if (layer < 0 || layer >= layerCount())
        return;
    // Shown on the wanted layer before it is hidden on the others, so that it need not pass
    // through being visible nowhere. From true, true, false, layer 2 gives true, true, true and
    // then false, false, true. The remembered layer is not written here but left to
    // updateOnlyOnLayer(), which reads it off the flags.
    setVisible(layer, true);
    for (int other = 0; other < layerCount(); ++other) {
        if (other == layer || !isVisible(other))
            continue;
        deleteLinksOnLayer(other);
        setVisible(other, false);
    }
}

void DrawableNode::copyFrom(const DrawableNode* other)
{
    if (!other)
        return;
    // Neighbours are not copied by this function. Look, tip and dates go through the setters and
    // so push operations where they differ, while the three flag lists are stored directly.
    copyNodeState(this, other);
    setFont(other->m_font);
    setTextColor(other->m_textColor);
    setLineColor(other->m_lineColor);
    setLineWidth(other->m_lineWidth);
    setFillColor(other->m_fillColor);
    setFillStyle(other->m_fillStyle);
    setPenStyle(other->m_penStyle);
    m_visible = other->m_visible;
    notePlacementChange();
    // The other node may have fewer layers than this one. Its list is filled up first, as the
    // single layer depends on the flags added.
    ensureLayerCount(layerCount());
    updateOnlyOnLayer();
    setCollapsedList(other->m_collapsed);
    m_showInTextView = other->m_showInTextView;
    ensureLayerCount(layerCount());
    setIsStyle(other->m_isStyle);
    setLocked(other->m_isLocked);
    setTip(other->m_tip);
    setDateAdded(other->m_dateAdded);
    setDateModified(other->m_dateModified);
    setDateVisited(other->m_dateVisited);
    // Last, because it compares with the flags copied above. A value of -1 matters for a link:
    // updateOnlyOnLayer() keeps a link's old layer when no single one is found, and this clears
    // it.
    showOnlyOnLayer(other->m_onlyOnLayer);
}

void DrawableNode::titleEditAction(int layer, const QUuid& originator)
{
    // An editor is asked for only on a selected node; closing one, below, has no such condition.
    if (isSelected())
        emit titleEditActionSignal(id(), layer, originator);
}

void DrawableNode::titleEditCloseAction()
{
    emit titleEditCloseActionSignal(id());
}

QString DrawableNode::tooltipHtml(int, int, bool, bool) const
{
    // The tip is already HTML, with the title's own characters escaped by updateSpelling().
    // Escaping it here again would show its tags as text.
    return QStringLiteral("<html><body>") + m_titleTip + QStringLiteral("</body></html>");
}

// Stores ----------------------------------------------------------------

void DrawableNode::setLineColor_p(const QColor& color)
{
    // The pattern of all these stores: nothing for an equal value, then the write, then signals
    // for an active node only, so that a node in any other state changes silently. The signal of
    // the single value goes before the general one, and both find the new value stored.
    if (color == m_lineColor)
        return;
    m_lineColor = color;
    if (state() == Active) {
        emit lineColorChanged(id(), m_lineColor);
        notifyNodeChanged(ChangeAppearance);
    }
}

void DrawableNode::setFillColor_p(const QColor& color)
{
    if (color == m_fillColor)
        return;
    m_fillColor = color;
    if (state() == Active) {
        emit fillColorChanged(id(), m_fillColor);
        notifyNodeChanged(ChangeAppearance);
    }
}

void DrawableNode::setTextColor_p(const QColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    if (state() == Active) {
        emit textColorChanged(id(), m_textColor);
        notifyNodeChanged(ChangeAppearance);
    }
}

void DrawableNode::setLineWidth_p(int width)
{
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    if (state() == Active) {
        emit lineWidthChanged(id(), m_lineWidth);
        notifyNodeChanged(ChangeAppearance);
    }
}

void DrawableNode::setFillStyle_p(int style)
{
    // A style of -1 stands for none given and leaves the present one.
    if (style == -1 || style == m_fillStyle)
        return;
    m_fillStyle = style;
    if (state() == Active) {
        emit fillStyleChanged(id(), m_fillStyle);
        notifyNodeChanged(ChangeAppearance);
    }
}

void DrawableNode::setPenStyle_p(Qt::PenStyle style)
{
    if (style == m_penStyle)
        return;
    m_penStyle = style;
    if (state() == Active) {
        emit penStyleChanged(id(), m_penStyle);
        notifyNodeChanged(ChangeAppearance);
    }
}

void DrawableNode::setFont_p(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    if (state() == Active) {
        emit fontChanged(id(), m_font);
        notifyNodeChanged(ChangeAppearance);
    }
}

void DrawableNode::setVisible_p(int layer, bool visible)
{
    if (!isStorableLayer(layer))
        return;
    // An idea of a type that its layer does not allow cannot be shown there. The request is turned
    // into hiding and not just refused: an idea already hidden stays so and returns below, while
    // one that was visible becomes hidden.
    if (isIdea() && visible) {
        const LayeredNode* layered = layeredNodeCast(parentNode());
        const IdeaNode* idea = ideaNodeCast(this);
        if (layered && isLiving(layered) && idea
            && !LayeredNode::isIdeaTypeAllowed(layered->layerType(layer), idea->ideaType()))
            visible = false;
    }
    if (visible == isVisible(layer))
        return;
    // Past the end of the list a layer reads as hidden, so only showing gets this far for a layer
    // not stored yet, and the entry must exist before it is written.
    ensureLayerCount(layer + 1);
    m_visible[layer] = visible;
    notePlacementChange();
    updateOnlyOnLayer();
    if (state() == Active) {
        // Comes after the flag is stored and the single layer renewed, as the canvas and the
        // listeners are given what isVisible() now says.
        announceVisibility(this, layer);
        notifyNodeChanged(ChangeContent | ChangeAppearance);
        // A tree link hidden on its layer takes its child's words out of the
        // counts above it; shown again, it gives them back. An undo or redo
        // leaves that to the repair that follows it.
        const LinkNode* link = linkNodeCast(this);
        // The document is taken only for a tree link that changes on its own layer, so that the
        // test of the owner below stands for all these conditions. References and other layers
        // leave the word counts alone.
        const DocumentObj* owner = link && !link->isReference() && layer == link->linkLayer() ? document() : nullptr;
        const DocumentUndoStack* stack = owner ? owner->undoStack() : nullptr;
        if (owner && !(stack && (stack->isUndoing() || stack->isRedoing())))
            recountWordsAfterChildChange(link->fromIdea());
    }
}

void DrawableNode::setCollapsed_p(int layer, bool collapsed)
{
    if (!isStorableLayer(layer) || collapsed == isCollapsed(layer))
        return;
    ensureLayerCount(layer + 1);
    m_collapsed[layer] = collapsed;
    notePlacementChange();
    // The counts read the stored flag, so they follow after the write. Unlike the signals below,
    // this happens in every state of the node: counts left behind while it was not active would
    // stay wrong.
    KeptChildCounts::follow(this);
    if (state() == Active) {
        announceCollapsed(this, layer);
        notifyNodeChanged(ChangeContent | ChangeAppearance);
    }
}

void DrawableNode::setExpanded_p(int layer, bool expanded)
{
    setCollapsed_p(layer, !expanded);
}

void DrawableNode::setShowInTextView_p(int layer, bool show)
{
    if (!isStorableLayer(layer) || show == showInTextView(layer))
        return;
    // A layer past the end reads as shown, so only hiding comes here for one. With one entry and
    // layer 2, the list grows to three, the new ones true, and then the last is made false.
    ensureLayerCount(layer + 1);
    m_showInTextView[layer] = show;
    if (state() == Active) {
        emit showInTextViewChanged(id(), layer, showInTextView(layer));
        notifyNodeChanged(ChangeContent | ChangeAppearance);
    }
}

void DrawableNode::setIsStyle_p(bool isStyle)
{
    if (isStyle == m_isStyle)
        return;
    m_isStyle = isStyle;
    KeptChildCounts::follow(this);
    if (state() == Active) {
        emit isStyleChanged(id(), m_isStyle);
        notifyNodeChanged(ChangeContent | ChangeAppearance);
    }
}

void DrawableNode::setIsLocked_p(bool locked)
{
    if (locked == m_isLocked)
        return;
    m_isLocked = locked;
    if (state() == Active) {
        emit isLockedChanged(id(), m_isLocked);
        notifyNodeChanged(ChangeContent | ChangeAppearance);
    }
}

void DrawableNode::setTip_p(const QString& tip)
{
    if (tip == m_tip)
        return;
    m_tip = tip;
    if (state() == Active) {
        emit tipChanged(id(), m_tip);
        notifyNodeChanged(ChangeContent | ChangeAppearance);
    }
}

void DrawableNode::setDateAdded_p(const QDateTime& date)
{
    if (date == m_dateAdded)
        return;
    m_dateAdded = date;
    if (state() == Active) {
        emit dateAddedChanged(id(), m_dateAdded);
        notifyNodeChanged(ChangeContent | ChangeAppearance);
    }
}

void DrawableNode::setDateModified_p(const QDateTime& date)
{
    if (date == m_dateModified)
        return;
    m_dateModified = date;
    if (state() == Active) {
        emit dateModifiedChanged(id(), m_dateModified);
        notifyNodeChanged(ChangeContent | ChangeAppearance);
    }
}

void DrawableNode::setDateVisited_p(const QDateTime& date)
{
    if (date == m_dateVisited)
        return;
    m_dateVisited = date;
    if (state() == Active) {
        emit dateVisitedChanged(id(), m_dateVisited);
        notifyNodeChanged(ChangeContent | ChangeAppearance);
    }
}

namespace {

// False without a document, without an undo stack, and while the stack is busy. The two functions
// below push an operation for the date, which must not land in the middle of other work of the
// stack.
bool hasIdleUndoStack(const Node* node)
{
    const DocumentObj* doc = node->document();
    const DocumentUndoStack* stack = doc ? doc->undoStack() : nullptr;
    return stack && !stack->isBusy();
}

} // namespace

void DrawableNode::markDateAdded()
{
    // A node that is not active keeps its date: one still being read has it from the file, and
    // marking it here would put the present time in its place.
    if (state() == Active && hasIdleUndoStack(this))
        setDateAdded(currentLocalDateTime());
}

void DrawableNode::markDateVisited()
{
    if (state() == Active && hasIdleUndoStack(this))
        setDateVisited(currentLocalDateTime());
}

void DrawableNode::setSpellingStatus_p(Global::Enums::SpellingStatus status)
{
    // Sends its signal every time, for an equal status and in any state, unlike the stores above.
    m_spellingStatus = status;
    emit spellingStatusChanged(id(), m_spellingStatus);
}

void DrawableNode::prepareStateAnnouncement()
{
    // What updateSpelling() gives depends on the state, as only an active node is checked. This is
    // where a node that has just become active gets its tip.
    updateSpelling();
}

void DrawableNode::updateSpelling()
{
    // The old result is withdrawn before anything is tested. A node that is not active stops with
    // this status and keeps the tip it had.
    m_spellingStatus = Global::Enums::NotChecked;
    emit spellingStatusChanged(id(), m_spellingStatus);
    if (state() != Active)
        return;
    // Without a registered checker no dictionary is loaded and continuous
    // checking is off: nothing is marked.
    const SpellCheckerInterface* checker = m_spellChecker.data();
    // True only with a checker at hand, so the branch that asks it about words may use it without
    // testing the pointer again.
    const bool marking = checker && checker->isSyntaxHighlighterEnabled();
    const QString text = title();
    QString tip;
    bool misspelt = false;
    if (!marking) {
        // Nothing is marked: escaping goes character by character, so the
        // whole title escaped at once equals its word pieces escaped one by
        // one, without a word finder for every idea that becomes active.
        // Escaping replaces only < > & and ": a title without any of them
        // is its own escaped text, taken into one buffer without a copy.
        const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
            return c == u'<' || c == u'>' || c == u'&' || c == u'"';
        });
        // The 12 characters are those of the tags: three for the opening one, and nine for the
        // closing one, the line break and the newline.
        tip.reserve(text.size() + 12);
        tip += QLatin1String("<b>");
        tip += plain ? text : text.toHtmlEscaped();
        tip += QLatin1String("</b><br>\n");
    } else {
        tip = QStringLiteral("<b>");
        // The boundaries lie at both ends of each word, so the pieces cover the title without
        // gaps, spaces included: "red hats" has boundaries at 3, 4 and 8 and gives "red", " " and
        // "hats". An empty title has no further boundary and leaves the tags alone.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
        qsizetype start = 0;
        for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
            const QString piece = text.mid(start, end - start);
            start = end;
            // Single characters are never looked up, which keeps lone letters, spaces and
            // punctuation marks from being marked. Each piece is escaped by itself, so that the
            // marking tags stay tags.
            if (piece.size() >= 2 && !checker->isCorrect(piece)) {
                misspelt = true;
                tip += QStringLiteral("<span style=\"text-decoration: underline; color:#ff0000;\">")
                    + piece.toHtmlEscaped() + QStringLiteral("</span>");
            } else {
                tip += piece.toHtmlEscaped();
            }
        }
        tip += QStringLiteral("</b><br>\n");
    }
    m_spellingStatus = misspelt ? Global::Enums::Misspelt : Global::Enums::Checked;
    // The tip is compared as a whole, so that a new check of an unchanged title, as after a
    // dictionary change without effect, sends no tip signal.
    if (tip != m_titleTip) {
        m_titleTip = tip;
        emit titleTipChanged(id(), m_titleTip);
    }
}

// Neighbours ------------------------------------------------------------

int DrawableNode::neighbourIndex(int layer, const DrawableNode* node) const
{
    // The index counts the dead entries too, so it goes with neighbourEntry() and not with
    // neighbourAt(), which counts the living. In a list of a dead entry, A and B, A has index 1
    // here and neighbourEntry() gives it back for 1, while neighbourAt() gives B for 1 and A for
    // 0.
    if (!node || layer < 0 || layer >= m_neighbours.size())
        return -1;
    const QList<QPointer<DrawableNode>>& list = m_neighbours.at(layer);
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).data() == node && isLiving(node))
            return i;
    }
    return -1;
}

DrawableNode* DrawableNode::neighbourEntry(int layer, int index) const
{
    if (layer < 0 || layer >= m_neighbours.size() || index < 0 || index >= m_neighbours.at(layer).size())
        return nullptr;
    DrawableNode* node = m_neighbours.at(layer).at(index).data();
    return isLiving(node) ? node : nullptr;
}

QList<DrawableNode*> DrawableNode::neighbours(int layer) const
{
    QList<DrawableNode*> nodes;
    if (layer < 0 || layer >= m_neighbours.size())
        return nodes;
    const QList<QPointer<DrawableNode>>& entries = m_neighbours.at(layer);
    // Most layers of a node may have no neighbour; without entries no memory is taken.
    if (!entries.isEmpty())
        nodes.reserve(entries.size());
    for (const QPointer<DrawableNode>& entry : entries) {
        if (isLiving(entry.data()))
            nodes.append(entry.data());
    }
    return nodes;
}

const QList<QPointer<DrawableNode>>& DrawableNode::neighbourEntries(int layer) const
{
    // Gives the stored list itself, dead entries included, so the caller must test each. The
    // reference does not outlast a change of the lists: growing them moves it. A layer outside
    // gets one empty list that lives as long as the program.
    static const QList<QPointer<DrawableNode>> none;
    if (layer < 0 || layer >= m_neighbours.size())
        return none;
    return m_neighbours.at(layer);
}

QList<QUuid> DrawableNode::neighbourIds(int layer) const
{
    QList<QUuid> ids;
    // Built from the living neighbours only. Ids that were read but not yet resolved are found in
    // pendingNeighbourIds().
    const QList<DrawableNode*> nodes = neighbours(layer);
    ids.reserve(nodes.size());
    for (const DrawableNode* node : nodes)
        ids.append(node->id());
    return ids;
}

// The next three answer from the stored list without building the list of
// living neighbours: layouts and the repair ask them for every link.
int DrawableNode::neighbourCount(int layer) const
{
    if (layer < 0 || layer >= m_neighbours.size())
        return 0;
    const QList<QPointer<DrawableNode>>& list = m_neighbours.at(layer);
    return int(std::count_if(list.cbegin(), list.cend(),
                             [](const QPointer<DrawableNode>& entry) { return isLiving(entry.data()); }));
}

DrawableNode* DrawableNode::neighbourAt(int layer, int index) const
{
    if (index < 0 || layer < 0 || layer >= m_neighbours.size())
        return nullptr;
    int living = 0;
    for (const QPointer<DrawableNode>& entry : m_neighbours.at(layer)) {
        DrawableNode* node = entry.data();
        if (!isLiving(node))
            continue;
        if (living == index)
            return node;
        ++living;
    }
    return nullptr;
}

DrawableNode* DrawableNode::adjacentNeighbour(int layer, const DrawableNode* node, bool forward) const
{
    const QList<DrawableNode*> nodes = neighbours(layer);
    const qsizetype at = nodes.indexOf(node);
    if (!node || at < 0)
        return nullptr;
    // One step among the living neighbours, without going round at the ends. With A, B and C,
    // forward from B gives C and backward gives A, while forward from C gives null.
    const qsizetype next = forward ? at + 1 : at - 1;
    return next >= 0 && next < nodes.size() ? nodes.at(next) : nullptr;
}

bool DrawableNode::isNeighbour(int layer, const DrawableNode* node) const
{
    if (!node || layer < 0 || layer >= m_neighbours.size())
        return false;
    // Compares ids and not pointers, unlike neighbourIndex(): another object with the same id
    // counts as the neighbour too.
    const QUuid id = node->id();
    const QList<QPointer<DrawableNode>>& list = m_neighbours.at(layer);
    return std::any_of(list.cbegin(), list.cend(), [&id](const QPointer<DrawableNode>& entry) {
        return isLiving(entry.data()) && entry->id() == id;
    });
}

QList<QUuid> DrawableNode::pendingNeighbourIds(int layer) const
{
    return layer >= 0 && layer < m_pendingNeighbourIds.size() ? m_pendingNeighbourIds.at(layer) : QList<QUuid>();
}

bool DrawableNode::hasPendingNeighbourIds() const
{
    // The outer list has an entry for each layer even when nothing waits, so its size says nothing
    // and each layer has to be asked.
    return std::any_of(m_pendingNeighbourIds.cbegin(), m_pendingNeighbourIds.cend(),
                       [](const QList<QUuid>& ids) { return !ids.isEmpty(); });
}

void DrawableNode::linkTo(int layer, DrawableNode* node)
{
    // The operation is given the neighbour's id and not its pointer, and so does not depend on
    // this very object staying alive.
    if (node)
        pushOp(new DrawableNodeLinkOp(this, node->id(), layer), true);
}

void DrawableNode::unlinkFrom(int layer, DrawableNode* node)
{
    if (node)
        pushOp(new DrawableNodeUnlinkOp(this, node->id(), layer), true);
}

void DrawableNode::setNeighbourIds(int layer, const QList<QUuid>& ids)
{
    // The order counts in this comparison: the same two ids the other way round are a change, as a
    // link's first and second end differ.
    if (isStorableLayer(layer) && neighbourIds(layer) != ids)
        pushOp(new DrawableNodeNeighbourListOp(this, layer, ids), true);
}

void DrawableNode::setNeighbourIds_p(int layer, const QList<QUuid>& ids)
{
    if (!isStorableLayer(layer) || neighbourIds(layer) == ids)
        return;
    ensureLayerCount(layer + 1);
    // Only the ids are kept, as the nodes they name may not have been read yet. They become
    // neighbours in resolveNeighbours(), so until then neighbours() does not show them.
    m_pendingNeighbourIds[layer] = ids;
}

void DrawableNode::resolveNeighbours()
{
    const Node* parent = parentNode();
    if (!isLiving(parent))
        return;
    // Links join ideas: a stored id that names a node of this node's own
    // kind (a link's end that is a link, an idea's link that is an idea) is
    // no neighbour. Taken, it would spoil the good link it names, and the
    // repair would drop one or the other on one read and not on the next.
    const bool link = isOfType(LinkNodeType);
    const bool idea = isOfType(IdeaNodeType);
    const auto sameKind = [link, idea](const DrawableNode* node) {
        return (link && node->isOfType(LinkNodeType)) || (idea && node->isOfType(IdeaNodeType));
    };
    // Ids stored for layers that the node does not have are neither resolved nor dropped.
    const int layers = qMin(layerCount(), int(m_pendingNeighbourIds.size()));
    for (int layer = 0; layer < layers; ++layer) {
        // A copy, as insertNeighbour_p() may grow the list that holds it, which would leave a
        // reference dangling. The stored ids themselves must stay until the loop is done, because
        // insertNeighbour_p() restores the order of a link's ends from them.
        const QList<QUuid> ids = m_pendingNeighbourIds.at(layer);
        for (const QUuid& id : ids) {
            DrawableNode* node = drawableNodeCast(parent->childById(id));
            if (node && !sameKind(node))
                insertNeighbour_p(layer, node);
        }
        // Let go of the ids' memory too, which clearing keeps.
        m_pendingNeighbourIds[layer] = QList<QUuid>();
    }
}

void DrawableNode::addNeighbour_p(int layer, DrawableNode* node)
{
    if (!node || node == this || !isStorableLayer(layer))
        return;
    ensureLayerCount(layer + 1);
    // Besides refusing duplicates this ends the mutual calls: A takes B, B takes A, and B's call
    // back to A finds itself listed and returns here.
    if (neighbourIndex(layer, node) >= 0)
        return;
    QList<QPointer<DrawableNode>>& list = m_neighbours[layer];
    // A dead entry is used again before the list grows, which also keeps the place of a link's
    // end: a dead entry followed by B becomes A, B when A is added, not B, A.
    const auto dead = std::find_if(list.begin(), list.end(),
                                   [](const QPointer<DrawableNode>& entry) { return !isLiving(entry.data()); });
    if (dead != list.end())
        *dead = node;
    else
        list.append(node);
    node->addNeighbour_p(layer, this);
    // Both ends must hold each other as living neighbours before anything is announced. As the
    // inner call finishes first, the other node sends its signal before this one, and each sends
    // it once.
    if (neighbourIndex(layer, node) >= 0 && node->neighbourIndex(layer, this) >= 0)
        notifyLinkedTo(node->id(), layer);
}

void DrawableNode::insertNeighbour_p(int layer, DrawableNode* node)
{
    if (!node || node == this || !isStorableLayer(layer))
        return;
    ensureLayerCount(layer + 1);
    // Ends the mutual calls as in addNeighbour_p(). When two nodes name each other, the first to
    // be resolved makes both entries, and the second finds the work done here.
    if (neighbourIndex(layer, node) >= 0)
        return;
    QList<QPointer<DrawableNode>>& list = m_neighbours[layer];
    const QList<QUuid>& pending = m_pendingNeighbourIds.at(layer);
    // A node being read gets one entry per stored id: room for them all at
    // once instead of growing entry by entry.
    if (list.isEmpty() && pending.size() > 1)
        list.reserve(pending.size());
    // Added at the end and never in a dead entry's place. A link's ends may arrive in the wrong
    // order: with A and B stored, B may be resolved first and enter itself here, and A then makes
    // it B, A. The test below finds B where A was stored and swaps them.
    list.append(node);
    if (list.size() == 2 && pending.size() == 2 && isLiving(list.first().data())
        && list.first()->id() != pending.first()) {
        // Putting the stored order back, not a swap of a link's ends.
        DrawableNode::moveNeighbour(layer, pending.at(0), pending.at(1));
    }
    // Comes after the order is put right, so that listeners of the signals that follow see a
    // link's ends as they were stored.
    node->insertNeighbour_p(layer, this);
    if (neighbourIndex(layer, node) >= 0 && node->neighbourIndex(layer, this) >= 0)
        notifyLinkedTo(node->id(), layer);
}

void DrawableNode::removeNeighbour_p(int layer, DrawableNode* node)
{
    if (!node || !isStorableLayer(layer))
        return;
    ensureLayerCount(layer + 1);
    // Cuts what the neighbour sends to this node, whether or not it turns out to be listed. The
    // other direction is cut when the neighbour runs this same function for its side.
    disconnect_p(node, nullptr, this, nullptr);
    QList<QPointer<DrawableNode>>& list = m_neighbours[layer];
    // Takes out every entry of the node at once. A zombie is not taken out: its entry stays, is
    // skipped by the readers and may be used again by addNeighbour_p().
    const qsizetype removed = list.removeIf([node](const QPointer<DrawableNode>& entry) {
        return entry.data() == node && isLiving(node);
    });
    // Ends the mutual calls: A drops B, B drops A, and the call back to A finds nothing left.
    // Again the other end announces before this one.
    if (removed == 0)
        return;
    node->removeNeighbour_p(layer, this);
    notifyUnlinkedFrom(node->id(), layer);
}

void DrawableNode::moveNeighbour(int layer, const QUuid& id, const QUuid& otherId)
{
    // Despite the name the two entries change places and the others stay: with A, B and C, moving
    // A and C gives C, B, A. If either is not a living neighbour on the layer, nothing changes and
    // no signal is sent. No operation is pushed here.
    if (id == otherId || layer < 0 || layer >= m_neighbours.size())
        return;
    QList<QPointer<DrawableNode>>& list = m_neighbours[layer];
    qsizetype first = -1;
    qsizetype second = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const DrawableNode* entry = list.at(i).data();
        if (!isLiving(entry))
            continue;
        if (entry->id() == id)
            first = i;
        if (entry->id() == otherId)
            second = i;
    }
    if (first < 0 || second < 0)
        return;
    list.swapItemsAt(first, second);
    emit neighbourOrderChanged(this->id(), layer);
}

void DrawableNode::notifyLinkedTo(const QUuid& otherId, int layer)
{
    // The link signal goes out in every state of the node, so that those who follow links hear of
    // them during reading too; only the general change is kept for active nodes.
    emit linkedToNode(otherId, layer);
    if (state() == Active)
        notifyNodeChanged(ChangeLinks);
}

void DrawableNode::notifyUnlinkedFrom(const QUuid& otherId, int layer)
{
    emit unlinkedFromNode(otherId, layer);
    if (state() == Active)
        notifyNodeChanged(ChangeLinks);
}

DrawableNode* drawableNodeCast(Node* node)
{
    // A drawable node's type always holds the drawable code.
    return node && node->isInstanceOf(Node::DrawableInstance) ? static_cast<DrawableNode*>(node) : nullptr;
}

const DrawableNode* drawableNodeCast(const Node* node)
{
    // The test stays in one place. Only the mark is read through the pointer without const, and
    // the return type puts const back.
    return drawableNodeCast(const_cast<Node*>(node));
}

} // namespace Orbel::Document
