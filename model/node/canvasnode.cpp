/*
 * Keeps the canvas settings of a document layer by layer, in parallel lists where index n of each
 * list belongs to layer n. An undoable setter pushes an op when the value differs; the matching _p
 * setter stores the value and, while the node is Active, emits the signal and passes on a change
 * flag. The list setters replace a whole list without ops or signals and serve reading and
 * copying. The lists may differ in length, so reads go through getters that answer a fixed value
 * for a missing layer, and writes first grow the lists. Layers held for a later fit are kept by
 * number and must move with the lists when a layer is inserted or removed.
 */
#include "model/node/canvasnode.h"

#include "core/global/enums.h"
#include "core/uiutil/binarytext.h"
#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/listtext.h"
#include "core/uiutil/valuetext.h"
#include "core/util/imagealignment.h"
#include "model/modellog.h"
#include "model/node/domattributes.h"
#include "model/node/layerednode.h"
#include "model/node/nodeactor.h"
#include "model/ops/canvasnodecolorop.h"
#include "model/ops/canvasnodegridcolorop.h"
#include "model/ops/canvasnodegridlinedistanceop.h"
#include "model/ops/canvasnodegridlinewidthop.h"
#include "model/ops/canvasnodegridvisibilityop.h"
#include "model/ops/canvasnodeimagealignmentop.h"
#include "model/ops/canvasnodeimageop.h"
#include "model/ops/canvasnoderotationcenterideaidop.h"
#include "model/ops/canvasnodesnaptogridop.h"
#include "model/style/ideamapstyle.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QDomNode>

#include <memory>

namespace Orbel::Document {

namespace {

// What a getter answers for a layer outside its list.
const QColor outsideColor = Qt::white;
// These differ from the fill values below, so a layer can read differently once it has been
// appended: its grid line width answers 5 while it is missing and 2 after ensureLayerCount has
// added it.
constexpr int outsideAlignment = Util::ImageCentered;
constexpr int outsideGridVisibility = Global::Enums::GridNotVisible;
const QColor outsideGridColor = Qt::blue;
constexpr int outsideGridLineDistance = 100;
constexpr int outsideGridLineWidth = 5;

// What ensureLayerCount appends.
const QColor fillColor = Qt::white;
constexpr int fillAlignment = Util::ImageNotAligned;
constexpr int fillGridVisibility = Global::Enums::GridVisibleIn2D;
const QColor fillGridColor = Qt::lightGray;
constexpr int fillGridLineDistance = 100;
constexpr int fillGridLineWidth = 2;

// The upper bound keeps a stray layer number from growing every list without limit, since
// changeValue and setVisibleOnLayer extend the lists up to the layer they are given.
bool isStorableLayer(int layer)
{
    return layer >= 0 && layer < LayeredNode::MaxLayerCount;
}

} // namespace

// Each list starts with one entry, so layer 0 exists at once. Its values are not all those of an
// appended layer: its picture alignment is ImageStretched, where ensureLayerCount fills in
// ImageNotAligned, and its colour comes from the program default.
CanvasNode::CanvasNode(const QUuid& id)
    : LayeredNodeChild(id)
    , m_rects{ QRectF() }
    , m_colors{ IdeaMapStyle::programDefaultCanvasColor() }
    , m_imageAlignments{ Util::ImageStretched }
    , m_images{ QImage() }
    , m_gridVisibilities{ Global::Enums::GridVisibleIn2D }
    , m_gridColors{ QColor(Qt::lightGray) }
    , m_gridLineDistances{ 100 }
    , m_gridLineWidths{ 2 }
    , m_snapToGrids{ false }
    , m_rotationCenterIdeaIds{ QUuid() }
{
}

CanvasNode::~CanvasNode() = default;

// canvasNodeCast tests these bits before it tries the class, so the two must stay in step.
int CanvasNode::type() const
{
    return CanvasNodeType;
}

// Reading ---------------------------------------------------------------

void CanvasNode::readDom(const QDomNode& element, QMap<QUuid, QUuid>*, bool, bool allLayers, bool, bool,
                         QList<Node*>*)
{
    // The settings come in two forms: names ending in "v" hold a list with one value per layer,
    // plain names hold a single value for layer 0. The list forms are read only with allLayers.
    // Nothing here creates an op.
    const QList<DomAttribute> attributes = domAttributes(element);
    bool perLayerForms = false;
    if (allLayers) {
        for (const DomAttribute& attribute : attributes) {
            const QString& name = attribute.name;
            const QString& value = attribute.value;
            bool known = true;
            if (name == QLatin1String("colorv"))
                setBackgroundColors(UIUtil::stringToColorList(value));
            else if (name == QLatin1String("gridcolorv"))
                setGridColors(UIUtil::stringToColorList(value));
            else if (name == QLatin1String("alignmentv"))
                setImageAlignments(UIUtil::stringToImageAlignmentList(value));
            else if (name == QLatin1String("gridvisibilityv"))
                setGridVisibilities(Global::Enums::stringToGridVisibilityList(value));
            else if (name == QLatin1String("gridlinedistancev"))
                setGridLineDistances(UIUtil::stringToIntList(value));
            else if (name == QLatin1String("gridlinewidthv"))
                setGridLineWidths(UIUtil::stringToIntList(value));
            else if (name == QLatin1String("snaptogridv"))
                setSnapToGrids(UIUtil::stringToBoolList(value));
            else if (name == QLatin1String("rotationcenterideaidv"))
                setRotationCenterIdeaIds(UIUtil::stringToBracedUuidList(value));
            else
                known = false;
            // One recognised list attribute is enough to switch off all the single forms below.
            // With "colorv" and "gridcolor" both present, "gridcolor" is ignored and the grid
            // colours stay as they were.
            perLayerForms = perLayerForms || known;
        }

        // Pictures only for layers the document has; the rest are ignored.
        QList<QImage> images(qMin(layerCount(), int(LayeredNode::MaxLayerCount)));
        // Pictures do not set perLayerForms, so an element with pictures but only single-value
        // attributes still gets both. When two children name the same layer, the later one
        // decides, even if it reads as a null image.
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (child.tagName().toLower() != QLatin1String("pngimagez64")
                || !child.hasAttribute(QStringLiteral("layer")))
                continue;
            const int layer = UIUtil::stringToInt(child.attribute(QStringLiteral("layer")));
            // The list was sized beforehand and is not grown here, so this test is what keeps the
            // index below in range.
            if (layer < 0 || layer >= images.size())
                continue;
            // A damaged or oversized picture reads as a null image.
            const QString text = UIUtil::cdataText(child);
            // An element without text is a legitimate null picture; the warning is kept for text
            // that was there but gave no image.
            images[layer] = UIUtil::imageFromCompressedBase64(text, QStringLiteral("PNG"));
            if (images.at(layer).isNull() && !text.trimmed().isEmpty())
                qCWarning(lcModel, "CanvasNode::readDom(): the picture of layer %d is damaged or too large", layer);
        }
        // This runs even when no picture element was found, so reading with allLayers replaces any
        // pictures held before with null ones.
        setImages(images);
    }
    if (perLayerForms)
        return;

    // Reached without allLayers, or when no list attribute was found. The _p setters leave other
    // layers' stored values alone and stay silent unless the node is already Active.
    for (const DomAttribute& attribute : attributes) {
        const QString& name = attribute.name;
        const QString& value = attribute.value;
        // An empty alignment keeps the present value. The other attributes have no such test:
        // whatever their converter makes of an empty text is stored.
        if (name == QLatin1String("alignment")) {
            if (!value.isEmpty())
                setImageAlignment_p(0, Util::stringToImageAlignment(value));
        } else if (name == QLatin1String("gridvisibility")) {
            setGridVisibility_p(0, Global::Enums::stringToGridVisibility(value));
        } else if (name == QLatin1String("gridcolor")) {
            setGridColor_p(0, UIUtil::stringToColor(value));
        } else if (name == QLatin1String("color")) {
            setBackgroundColor_p(0, UIUtil::stringToColor(value));
        } else if (name == QLatin1String("gridlinedistance")) {
            setGridLineDistance_p(0, UIUtil::stringToInt(value));
        } else if (name == QLatin1String("gridlinewidth")) {
            setGridLineWidth_p(0, UIUtil::stringToInt(value));
        } else if (name == QLatin1String("snaptogrid")) {
            setSnapToGrid_p(0, UIUtil::stringToBool(value));
        } else if (name == QLatin1String("rotationcenterideaid")) {
            setRotationCenterIdeaId_p(0, UIUtil::stringToUuid(value));
        }
    }
}

// readDom ignores its id map and stores the rotation centres as written, so ids that were renewed
// during loading are replaced here. An id missing from the map, such as one that was not renewed,
// maps to itself. No signal is emitted.
void CanvasNode::resolveIdsAfterLoad(const QMap<QUuid, QUuid>& idMap)
{
    for (QUuid& id : m_rotationCenterIdeaIds)
        id = idMap.value(id, id);
}

// Tree ------------------------------------------------------------------

void CanvasNode::connectToSiblings()
{
    // The canvas listens to its parent rather than to each sibling, so it needs a parent at the
    // time of the call. SIGNAL and SLOT turn the signatures into strings matched at run time:
    // renaming either slot will not be caught by the compiler here.
    Node* parent = parentNode();
    if (!parent)
        return;
    connect_p(parent, SIGNAL(childReady(QUuid)), this, SLOT(handleSiblingRegistered(QUuid)));
    connect_p(parent, SIGNAL(childDeleted(QUuid)), this, SLOT(handleSiblingDeleted(QUuid)));
}

std::unique_ptr<Node> CanvasNode::clone() const
{
    auto copy = std::make_unique<CanvasNode>();
    copy->copyFrom(this);
    return copy;
}

// Replaces whole lists, without ops or signals. Held fits are not taken over from the other node,
// and setCanvasRects drops those this node had. A new per-layer list must be added here as well,
// or clones lose it.
void CanvasNode::copyFrom(const CanvasNode* other)
{
    if (!other)
        return;
    copyNodeState(this, other);
    setCanvasRects(other->m_rects);
    setBackgroundColors(other->m_colors);
    setImageAlignments(other->m_imageAlignments);
    setImages(other->m_images);
    setGridVisibilities(other->m_gridVisibilities);
    setGridColors(other->m_gridColors);
    setGridLineDistances(other->m_gridLineDistances);
    setGridLineWidths(other->m_gridLineWidths);
    setSnapToGrids(other->m_snapToGrids);
    setRotationCenterIdeaIds(other->m_rotationCenterIdeaIds);
}

// The ops of the base class come first, then those that set each layer's values. The loop follows
// the document's layer count, not the list lengths, so a layer missing from a list is written with
// the getter's fallback. The canvas rect gets no op.
void CanvasNode::appendCreationOps(QList<NodeOp*>& ops)
{
    Node::appendCreationOps(ops);
    const int layers = qMin(layerCount(), int(LayeredNode::MaxLayerCount));
    for (int layer = 0; layer < layers; ++layer) {
        ops.append(new CanvasNodeColorOp(this, layer, backgroundColor(layer)));
        ops.append(new CanvasNodeImageAlignmentOp(this, layer, imageAlignment(layer)));
        ops.append(new CanvasNodeImageOp(this, layer, image(layer)));
        ops.append(new CanvasNodeGridVisibilityOp(this, layer, gridVisibility(layer)));
        ops.append(new CanvasNodeGridColorOp(this, layer, gridColor(layer)));
        ops.append(new CanvasNodeGridLineDistanceOp(this, layer, gridLineDistance(layer)));
        ops.append(new CanvasNodeGridLineWidthOp(this, layer, gridLineWidth(layer)));
        ops.append(new CanvasNodeSnapToGridOp(this, layer, snapToGrid(layer)));
        ops.append(new CanvasNodeRotationCenterIdeaIdOp(this, layer, rotationCenterIdeaId(layer)));
    }
}

void CanvasNode::acceptPre(NodeActor* actor)
{
    if (actor)
        actor->preCanvas(this);
}

void CanvasNode::acceptPost(NodeActor* actor)
{
    if (actor)
        actor->postCanvas(this);
}

// Returns the flags that were really served: those of the base class plus the two handled here.
// With no layers, neither is added. The rotation centre goes with the geometry group, the other
// settings except the rect with appearance.
int CanvasNode::emitChangeSignals(int groups)
{
    int covered = Node::emitChangeSignals(groups);
    for (int layer = 0; layer < layerCount(); ++layer) {
        if (groups & ChangeAppearance) {
            emitColorChanged(layer);
            emitImageAlignmentChanged(layer);
            emitImageChanged(layer);
            emitGridVisibilityChanged(layer);
            emitGridColorChanged(layer);
            emitGridLineDistanceChanged(layer);
            emitGridLineWidthChanged(layer);
            emit snapToGridChanged(id(), layer, snapToGrid(layer));
            covered |= ChangeAppearance;
        }
        if (groups & ChangeGeometry) {
            emitRectChanged(layer);
            emitRotationCenterIdeaIdChanged(layer);
            covered |= ChangeGeometry;
        }
    }
    return covered;
}

// Layers ----------------------------------------------------------------

void CanvasNode::onCurrentLayerChanged(int fromLayer, int toLayer)
{
    // When the layer left behind no longer exists, for instance number 3 in a document that now
    // has 3 layers, its getters would answer fallback values or stale entries. Comparing with
    // those could hide a real change, so everything compared below is then reported.
    const bool fromOutside = fromLayer >= layerCount();
    if (fromOutside || canvasRect(fromLayer) != canvasRect(toLayer))
        emitRectChanged(toLayer);
    if (fromOutside || backgroundColor(fromLayer) != backgroundColor(toLayer))
        emitColorChanged(toLayer);
    if (fromOutside || imageAlignment(fromLayer) != imageAlignment(toLayer))
        emitImageAlignmentChanged(toLayer);
    // QImage compares contents, so two large pictures that are equal but do not share data are
    // compared pixel by pixel on a layer switch.
    if (fromOutside || image(fromLayer) != image(toLayer))
        emitImageChanged(toLayer);
    if (fromOutside || gridVisibility(fromLayer) != gridVisibility(toLayer))
        emitGridVisibilityChanged(toLayer);
    if (fromOutside || gridLineDistance(fromLayer) != gridLineDistance(toLayer))
        emitGridLineDistanceChanged(toLayer);
    if (fromOutside || gridLineWidth(fromLayer) != gridLineWidth(toLayer))
        emitGridLineWidthChanged(toLayer);
    if (fromOutside || gridColor(fromLayer) != gridColor(toLayer))
        emitGridColorChanged(toLayer);
    // Announced on each switch, without a comparison, even when both layers name the same idea.
    emitRotationCenterIdeaIdChanged(toLayer);
}

// Only ever grows: a list that is already long enough keeps its entries, and a count of zero or
// less does nothing. Each list is measured on its own, since a list setter can leave one longer
// than the rest. With a count of 4, a colour list of 2 gets white for layers 2 and 3, while one of
// 5 is left alone.
void CanvasNode::ensureLayerCount(int count)
{
    count = qMin(count, int(LayeredNode::MaxLayerCount));
    const auto grow = [count](auto& list, const auto& fill) {
        if (list.size() < count)
            list.resize(count, fill);
    };
    grow(m_rects, QRectF());
    grow(m_colors, fillColor);
    grow(m_imageAlignments, fillAlignment);
    grow(m_images, QImage());
    grow(m_gridVisibilities, fillGridVisibility);
    grow(m_gridColors, fillGridColor);
    grow(m_gridLineDistances, fillGridLineDistance);
    grow(m_gridLineWidths, fillGridLineWidth);
    grow(m_snapToGrids, false);
    grow(m_rotationCenterIdeaIds, QUuid());
}

// The rect list stands for all of them. Other lists can be longer or shorter after a list setter,
// so this number is no valid bound for indexing them directly.
int CanvasNode::storedLayerCount() const
{
    return int(m_rects.size());
}

// A before of -1 appends. With three layers, before 1 and template 0, the new layer 1 repeats
// layer 0 and the old layers 1 and 2 become 2 and 3. The template is counted in the old numbering.
// A full node or a position out of range changes nothing.
void CanvasNode::insertLayer(int before, int templateLayer)
{
    const int at = before == -1 ? storedLayerCount() : before;
    if (at < 0 || at >= LayeredNode::MaxLayerCount || storedLayerCount() >= LayeredNode::MaxLayerCount)
        return;
    // Taken before the lists grow: a template beyond them gives the values
    // of a missing layer.
    const QRectF rect = canvasRect(templateLayer);
    const QColor color = backgroundColor(templateLayer);
    const int alignment = imageAlignment(templateLayer);
    const QImage picture = image(templateLayer);
    const int visibility = gridVisibility(templateLayer);
    const QColor lineColor = gridColor(templateLayer);
    const int distance = gridLineDistance(templateLayer);
    const int width = gridLineWidth(templateLayer);
    const bool snap = snapToGrid(templateLayer);
    const QUuid centerId = rotationCenterIdeaId(templateLayer);
    // Every list reaches the insertion point first.
    ensureLayerCount(at);
    // All lists have to shift together: one left out would give the layers above the insertion
    // point their neighbour's value. The same holds for removeLayer.
    m_rects.insert(at, rect);
    m_colors.insert(at, color);
    m_imageAlignments.insert(at, alignment);
    m_images.insert(at, picture);
    m_gridVisibilities.insert(at, visibility);
    m_gridColors.insert(at, lineColor);
    m_gridLineDistances.insert(at, distance);
    m_gridLineWidths.insert(at, width);
    m_snapToGrids.insert(at, snap);
    m_rotationCenterIdeaIds.insert(at, centerId);
    // A fit held for a layer follows it to its new number.
    for (int& pending : m_pendingFitLayers) {
        // After an insertion at 1, held layers 0, 1 and 2 become 0, 2 and 3. The new layer takes
        // over the template's values but not its held fit.
        if (pending >= at)
            ++pending;
    }
}

// Removes the values without ops or signals. The range is checked per list, because a layer may be
// present in one list and missing from a shorter one.
void CanvasNode::removeLayer(int layer)
{
    const auto remove = [layer](auto& list) {
        if (layer >= 0 && layer < list.size())
            list.removeAt(layer);
    };
    remove(m_rects);
    remove(m_colors);
    remove(m_imageAlignments);
    remove(m_images);
    remove(m_gridVisibilities);
    remove(m_gridColors);
    remove(m_gridLineDistances);
    remove(m_gridLineWidths);
    remove(m_snapToGrids);
    remove(m_rotationCenterIdeaIds);
    // A fit held for the layer goes with it; those above follow their layer.
    m_pendingFitLayers.removeAll(layer);
    // The order matters. With 2 and 3 held and layer 2 removed, the 2 is dropped first and the 3
    // then becomes 2; shifting first would turn the 3 into a 2 and drop that as well.
    for (int& pending : m_pendingFitLayers) {
        if (pending > layer)
            --pending;
    }
}

// Pushes an op for each setting with the value it has now. Unlike the undoable setters it makes no
// comparison, since here the values are meant to be recorded although they do not change. The rect
// is not among them.
void CanvasNode::pushLayerStateOps(int layer)
{
    if (!isStorableLayer(layer))
        return;
    pushOp(new CanvasNodeColorOp(this, layer, backgroundColor(layer)), true);
    pushOp(new CanvasNodeImageAlignmentOp(this, layer, imageAlignment(layer)), true);
    pushOp(new CanvasNodeImageOp(this, layer, image(layer)), true);
    pushOp(new CanvasNodeGridVisibilityOp(this, layer, gridVisibility(layer)), true);
    pushOp(new CanvasNodeGridColorOp(this, layer, gridColor(layer)), true);
    pushOp(new CanvasNodeGridLineWidthOp(this, layer, gridLineWidth(layer)), true);
    pushOp(new CanvasNodeGridLineDistanceOp(this, layer, gridLineDistance(layer)), true);
    pushOp(new CanvasNodeSnapToGridOp(this, layer, snapToGrid(layer)), true);
    pushOp(new CanvasNodeRotationCenterIdeaIdOp(this, layer, rotationCenterIdeaId(layer)), true);
}

bool CanvasNode::isLinkNode() const
{
    return false;
}

// A canvas has no visibility of its own: each layer it stores counts as visible.
QList<int> CanvasNode::visibleLayers() const
{
    QList<int> layers;
    for (int layer = 0; layer < storedLayerCount(); ++layer)
        layers.append(layer);
    return layers;
}

// The flag is ignored, so hiding a canvas on a layer has no effect beyond making sure the layer
// has entries. Layer 3 grows the lists to at least 4.
void CanvasNode::setVisibleOnLayer(int layer, bool)
{
    if (isStorableLayer(layer))
        ensureLayerCount(layer + 1);
}

// Getters ---------------------------------------------------------------

QRectF CanvasNode::canvasRect(int layer) const
{
    // QList::value returns the given fallback for a negative index as well as for one past the
    // end, so callers may ask for any layer. The other getters work the same way.
    return m_rects.value(layer, QRectF());
}

QColor CanvasNode::backgroundColor(int layer) const
{
    return m_colors.value(layer, outsideColor);
}

int CanvasNode::imageAlignment(int layer) const
{
    return m_imageAlignments.value(layer, outsideAlignment);
}

QImage CanvasNode::image(int layer) const
{
    return m_images.value(layer, QImage());
}

int CanvasNode::gridVisibility(int layer) const
{
    return m_gridVisibilities.value(layer, outsideGridVisibility);
}

QColor CanvasNode::gridColor(int layer) const
{
    return m_gridColors.value(layer, outsideGridColor);
}

int CanvasNode::gridLineDistance(int layer) const
{
    return m_gridLineDistances.value(layer, outsideGridLineDistance);
}

int CanvasNode::gridLineWidth(int layer) const
{
    return m_gridLineWidths.value(layer, outsideGridLineWidth);
}

bool CanvasNode::snapToGrid(int layer) const
{
    return m_snapToGrids.value(layer, false);
}

QUuid CanvasNode::rotationCenterIdeaId(int layer) const
{
    return m_rotationCenterIdeaIds.value(layer, QUuid());
}

// Undoable setters ------------------------------------------------------

bool CanvasNode::setBackgroundColor(int layer, const QColor& color)
{
    // An equal value pushes nothing, which keeps steps without effect out of the undo history. The
    // result tells the caller whether an op was pushed.
    if (!isStorableLayer(layer) || color == backgroundColor(layer))
        return false;
    pushOp(new CanvasNodeColorOp(this, layer, color), true);
    return true;
}

void CanvasNode::setGridColor(int layer, const QColor& color)
{
    if (isStorableLayer(layer) && color != gridColor(layer))
        pushOp(new CanvasNodeGridColorOp(this, layer, color), true);
}

void CanvasNode::setGridLineDistance(int layer, int distance)
{
    if (isStorableLayer(layer) && distance != gridLineDistance(layer))
        pushOp(new CanvasNodeGridLineDistanceOp(this, layer, distance), true);
}

void CanvasNode::setGridLineWidth(int layer, int width)
{
    if (isStorableLayer(layer) && width != gridLineWidth(layer))
        pushOp(new CanvasNodeGridLineWidthOp(this, layer, width), true);
}

void CanvasNode::setGridVisibility(int layer, int visibility)
{
    if (isStorableLayer(layer) && visibility != gridVisibility(layer))
        pushOp(new CanvasNodeGridVisibilityOp(this, layer, visibility), true);
}

void CanvasNode::setImage(int layer, const QImage& picture)
{
    if (isStorableLayer(layer) && picture != image(layer))
        pushOp(new CanvasNodeImageOp(this, layer, picture), true);
}

void CanvasNode::setSnapToGrid(int layer, bool snap)
{
    if (isStorableLayer(layer) && snap != snapToGrid(layer))
        pushOp(new CanvasNodeSnapToGridOp(this, layer, snap), true);
}

void CanvasNode::setRotationCenterIdeaId(int layer, const QUuid& ideaId)
{
    if (!isStorableLayer(layer))
        return;
    // Choosing the idea that is already the centre pushes no op but still emits the signal while
    // the node is Active; the other undoable setters stay silent for an equal value.
    if (ideaId != rotationCenterIdeaId(layer))
        pushOp(new CanvasNodeRotationCenterIdeaIdOp(this, layer, ideaId), true);
    else if (state() == Active)
        emitRotationCenterIdeaIdChanged(layer);
}

// Private setters -------------------------------------------------------

template <typename T>
bool CanvasNode::changeValue(QList<T>& list, int layer, const T& value, const T& current)
{
    // The caller passes the getter's answer as current, because the list may not reach the layer
    // yet. Setting width 7 on layer 3 of a one-layer node compares 7 with the fallback 5, grows
    // all lists to 4, which gives layers 1 and 2 width 2, and then stores 7. The layers added on
    // the way are not signalled.
    if (!isStorableLayer(layer) || value == current)
        return false;
    ensureLayerCount(layer + 1);
    list[layer] = value;
    return true;
}

// The held fit is dropped before the comparison, so it goes even when the rect turns out to be
// equal.
void CanvasNode::setCanvasRect_p(int layer, const QRectF& rect)
{
    // A rect set while the fit is held is the last word on the layer, as it
    // was when every request fitted at once: the held fit must not replace
    // it at the release.
    m_pendingFitLayers.removeAll(layer);
    // QRectF compares fuzzily; the rect reports no change flag of its own.
    if (changeValue(m_rects, layer, rect, canvasRect(layer)) && state() == Active)
        emitRectChanged(layer);
}

void CanvasNode::setBackgroundColor_p(int layer, const QColor& color)
{
    // changeValue must stand first in the condition: it does the storing, and a node that is not
    // Active still has to take the value, only without signals. The emitter runs before
    // notifyNodeChanged, which receives the flag it returns. The setters below follow the same
    // pattern.
    if (changeValue(m_colors, layer, color, backgroundColor(layer)) && state() == Active)
        notifyNodeChanged(emitColorChanged(layer));
}

void CanvasNode::setImageAlignment_p(int layer, int alignment)
{
    if (changeValue(m_imageAlignments, layer, alignment, imageAlignment(layer)) && state() == Active)
        notifyNodeChanged(emitImageAlignmentChanged(layer));
}

void CanvasNode::setImage_p(int layer, const QImage& picture)
{
    if (changeValue(m_images, layer, picture, image(layer)) && state() == Active)
        notifyNodeChanged(emitImageChanged(layer));
}

void CanvasNode::setGridVisibility_p(int layer, int visibility)
{
    if (changeValue(m_gridVisibilities, layer, visibility, gridVisibility(layer)) && state() == Active)
        notifyNodeChanged(emitGridVisibilityChanged(layer));
}

void CanvasNode::setGridColor_p(int layer, const QColor& color)
{
    if (changeValue(m_gridColors, layer, color, gridColor(layer)) && state() == Active)
        notifyNodeChanged(emitGridColorChanged(layer));
}

void CanvasNode::setGridLineDistance_p(int layer, int distance)
{
    if (changeValue(m_gridLineDistances, layer, distance, gridLineDistance(layer)) && state() == Active)
        notifyNodeChanged(emitGridLineDistanceChanged(layer));
}

void CanvasNode::setGridLineWidth_p(int layer, int width)
{
    if (changeValue(m_gridLineWidths, layer, width, gridLineWidth(layer)) && state() == Active)
        notifyNodeChanged(emitGridLineWidthChanged(layer));
}

void CanvasNode::setSnapToGrid_p(int layer, bool snap)
{
    if (changeValue(m_snapToGrids, layer, snap, snapToGrid(layer)) && state() == Active) {
        // This signal has no emitter function that returns a flag, so the flag is given by hand.
        emit snapToGridChanged(id(), layer, snapToGrid(layer));
        notifyNodeChanged(ChangeAppearance);
    }
}

void CanvasNode::setRotationCenterIdeaId_p(int layer, const QUuid& ideaId)
{
    if (changeValue(m_rotationCenterIdeaIds, layer, ideaId, rotationCenterIdeaId(layer)) && state() == Active)
        notifyNodeChanged(emitRotationCenterIdeaIdChanged(layer));
}

// List setters ----------------------------------------------------------

void CanvasNode::setCanvasRects(const QList<QRectF>& rects)
{
    // All rects are replaced, so no held fit may survive to overwrite one of them later.
    m_pendingFitLayers.clear();
    m_rects = rects.mid(0, LayeredNode::MaxLayerCount);
    ensureLayerCount(layerCount());
}

void CanvasNode::setBackgroundColors(const QList<QColor>& colors)
{
    // Entries beyond the maximum are cut off, then a list shorter than the document is filled up.
    // One colour for three layers leaves layers 1 and 2 white.
    m_colors = colors.mid(0, LayeredNode::MaxLayerCount);
    ensureLayerCount(layerCount());
}

void CanvasNode::setImageAlignments(const QList<int>& alignments)
{
    // An empty list does not bring back the constructor's value: in a document with layers, layer
    // 0 then gets the fill value ImageNotAligned, not ImageStretched.
    m_imageAlignments = alignments.mid(0, LayeredNode::MaxLayerCount);
    ensureLayerCount(layerCount());
}

void CanvasNode::setImages(const QList<QImage>& images)
{
    m_images = images.mid(0, LayeredNode::MaxLayerCount);
    ensureLayerCount(layerCount());
}

void CanvasNode::setGridVisibilities(const QList<int>& visibilities)
{
    m_gridVisibilities = visibilities.mid(0, LayeredNode::MaxLayerCount);
    ensureLayerCount(layerCount());
}

void CanvasNode::setGridColors(const QList<QColor>& colors)
{
    m_gridColors = colors.mid(0, LayeredNode::MaxLayerCount);
    ensureLayerCount(layerCount());
}

void CanvasNode::setGridLineDistances(const QList<int>& distances)
{
    m_gridLineDistances = distances.mid(0, LayeredNode::MaxLayerCount);
    ensureLayerCount(layerCount());
}

void CanvasNode::setGridLineWidths(const QList<int>& widths)
{
    m_gridLineWidths = widths.mid(0, LayeredNode::MaxLayerCount);
    ensureLayerCount(layerCount());
}

void CanvasNode::setSnapToGrids(const QList<bool>& snaps)
{
    m_snapToGrids = snaps.mid(0, LayeredNode::MaxLayerCount);
    ensureLayerCount(layerCount());
}

void CanvasNode::setRotationCenterIdeaIds(const QList<QUuid>& ids)
{
    // The ids are stored as given; after loading, resolveIdsAfterLoad has to run before they can
    // be relied on to name renewed ideas.
    m_rotationCenterIdeaIds = ids.mid(0, LayeredNode::MaxLayerCount);
    ensureLayerCount(layerCount());
}

// Signal emitters -------------------------------------------------------

int CanvasNode::emitColorChanged(int layer)
{
    // The value is read back through the getter, so the signal carries what is stored and the
    // emitter can also be called when nothing was set. The returned flag lets a setter hand it
    // straight to notifyNodeChanged.
    emit colorChanged(id(), layer, backgroundColor(layer));
    return ChangeAppearance;
}

int CanvasNode::emitImageAlignmentChanged(int layer)
{
    emit imageAlignmentChanged(id(), layer, imageAlignment(layer));
    return ChangeAppearance;
}

int CanvasNode::emitImageChanged(int layer)
{
    emit imageChanged(id(), layer, image(layer));
    return ChangeAppearance;
}

int CanvasNode::emitGridVisibilityChanged(int layer)
{
    emit gridVisibilityChanged(id(), layer, gridVisibility(layer));
    return ChangeAppearance;
}

int CanvasNode::emitGridColorChanged(int layer)
{
    emit gridColorChanged(id(), layer, gridColor(layer));
    return ChangeAppearance;
}

int CanvasNode::emitGridLineDistanceChanged(int layer)
{
    emit gridLineDistanceChanged(id(), layer, gridLineDistance(layer));
    return ChangeAppearance;
}

int CanvasNode::emitGridLineWidthChanged(int layer)
{
    emit gridLineWidthChanged(id(), layer, gridLineWidth(layer));
    return ChangeAppearance;
}

int CanvasNode::emitRectChanged(int layer)
{
    // setCanvasRect_p discards this flag, so a new rect reaches listeners through the signal
    // alone.
    emit rectChanged(id(), layer, canvasRect(layer));
    return ChangeGeometry;
}

int CanvasNode::emitRotationCenterIdeaIdChanged(int layer)
{
    // The rotation centre counts as geometry, so setting it notifies with a different flag than
    // the colours and the grid.
    emit rotationCenterIdeaIdChanged(id(), layer, rotationCenterIdeaId(layer));
    return ChangeGeometry;
}

// Free functions --------------------------------------------------------

CanvasNode* canvasNodeCast(Node* node)
{
    // The type is a set of bits, so all bits of CanvasNodeType must be present, not just one in
    // common. The class is checked after that, and a null node or a failed test gives null.
    return node && (node->type() & Node::CanvasNodeType) == Node::CanvasNodeType ? qobject_cast<CanvasNode*>(node)
                                                                                   : nullptr;
}

const CanvasNode* canvasNodeCast(const Node* node)
{
    return node && (node->type() & Node::CanvasNodeType) == Node::CanvasNodeType
               ? qobject_cast<const CanvasNode*>(node)
               : nullptr;
}

void deleteCanvasNode(CanvasNode* canvas)
{
    // A canvas without a parent is left as it is, since the deletion is an op of the parent.
    Node* parent = canvas ? canvas->parentNode() : nullptr;
    if (!parent)
        return;
    // The handle needs a name: it has to live until the end of the function so that the push below
    // falls inside the operation. A free function has no tr(), so the translation context is
    // spelled out and must match the one in the catalogues.
    const OrbelUtil::OperationHandle operation =
        parent->startOperation(QCoreApplication::translate("Orbel::Document::CanvasNode", "delete canvas"));
    parent->pushDeleteChildOp(canvas);
}

} // namespace Orbel::Document
