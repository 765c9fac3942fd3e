/*
 * Edits a document's layers in two tiers. The public slots hand the call to the master, check the
 * request and push undo operations; the _p methods, which those operations apply, change the lists
 * and emit the signals, and for an insertion or deletion also reach the living children. Readers
 * such as layerCount() answer from the master's lists while the _p methods write to the node's
 * own. Names and types are parallel lists whose lengths may differ, so a write to either is
 * bounded by that list's own size. readDom() grows the document through addLayer(), then stores
 * names and types directly.
 */
#include "model/node/layerednode.h"

#include "core/global/ideanodetypes.h"
#include "core/uiutil/animatedimage.h"
#include "core/uiutil/listtext.h"
#include "core/util/exception.h"
#include "core/util/pathutils.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/ideatypepixmap.h"
#include "model/modellog.h"
#include "model/node/layerednodechild.h"
#include "model/node/nodeactor.h"
#include "model/node/placementchanges.h"
#include "model/notifiersingleton.h"
#include "model/ops/ideanodecentralideaop.h"
#include "model/ops/layerednodedeletelayerop.h"
#include "model/ops/layerednodeinsertlayerop.h"
#include "model/ops/layerednodesetlayernameop.h"
#include "model/ops/layerednodesetlayertypeop.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPixmap>
#include <QSet>
#include <QUrl>

namespace Orbel::Document {

namespace {

using Global::Enums::LayerType;

QList<int> allIdeaTypes()
{
    QList<int> kinds;
    const QList<IdeaNodeTypes::IdeaNodeType> list = IdeaNodeTypes::ideaTypeList();
    for (const IdeaNodeTypes::IdeaNodeType kind : list)
        kinds.append(kind);
    return kinds;
}

// Collects the living children that hold per-layer values. The result is a separate list, so
// callers can change the children or push operations while they walk it. Zombies are left out:
// they take no part in layer changes.
QList<LayeredNodeChild*> layeredChildren(const Node* node)
{
    QList<LayeredNodeChild*> children;
    const QList<Node*> nodes = node->childNodes();
    for (Node* child : nodes) {
        if (child->state() == Node::Zombie)
            continue;
        if (LayeredNodeChild* layered = layeredNodeChildCast(child))
            children.append(layered);
    }
    return children;
}

// Plain text itself: QMimeData::hasText also answers true for URLs alone,
// which would refuse every dropped file.
bool hasPlainText(const QMimeData* data)
{
    return data->hasFormat(QStringLiteral("text/plain"));
}

// Whether every URL of the data names a readable local picture.
bool urlsArePictures(const QList<QUrl>& urls)
{
    // An empty list passes, since no URL fails the test. The checks run from cheap to costly:
    // locality, readability, the animation test, then decoding.
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            return false;
        const QString path = url.toLocalFile();
        if (!Util::isReadableFile(path))
            return false;
        if (UIUtil::isAnimatedImageFile(path))
            continue;
        // The picture is decoded in full rather than judged by its suffix or header, so a damaged
        // file is refused too. Large files therefore cost time here.
        QImageReader reader(path);
        if (reader.read().isNull())
            return false;
    }
    return true;
}

} // namespace

// Both lists start with one entry. deleteLayer_p() refuses to remove the last name, so a layer
// count of at least 1 holds from here on.
LayeredNode::LayeredNode(const QUuid& id)
    : Node(id)
    , m_layerNames{ QStringLiteral("default") }
    , m_layerTypes{ Global::Enums::NormalLayer }
{
}

LayeredNode::~LayeredNode() = default;

int LayeredNode::type() const
{
    return LayeredNodeType;
}

LayeredNode* LayeredNode::masterLayeredNode() const
{
    // Nearly every layered node is its own master, and every layer count
    // asks (each idea and link read, each neighbour resolved): no chain, so
    // no set to guard it against loops.
    const LayeredNode* first = m_master.data();
    // A master that was destroyed reads as null through the QPointer, and a zombie counts as gone.
    // In both cases the node falls back to its own lists, which setParentNode() and
    // ensureLayerCount() have kept long enough to stand alone.
    if (!first || first == this || first->state() == Zombie)
        return const_cast<LayeredNode*>(this);
    const LayeredNode* node = this;
    // Follows the masters up to the topmost living one. The set starts with this node, so a loop
    // ends as soon as a step would revisit a node: with A following B and B following A, a call on
    // A moves to B, finds A already seen and stops.
    QSet<const LayeredNode*> seen{ node };
    for (;;) {
        const LayeredNode* master = node->m_master.data();
        if (!master || master == node || master->state() == Zombie || seen.contains(master))
            break;
        seen.insert(master);
        node = master;
    }
    // The constness is dropped because the slots edit the node returned here, while the getters
    // only read it.
    return const_cast<LayeredNode*>(node);
}

int LayeredNode::layerCount() const
{
    // The names list alone defines the count; the types list may be shorter and is not asked.
    return int(masterLayeredNode()->m_layerNames.size());
}

QString LayeredNode::layerName(int index) const
{
    const LayeredNode* master = masterLayeredNode();
    if (index < 0 || index >= master->m_layerNames.size())
        return QString();
    return master->m_layerNames.at(index);
}

int LayeredNode::layerType(int index) const
{
    const LayeredNode* master = masterLayeredNode();
    // Checked against the types list itself, not layerCount(): with three names and two types,
    // layer 2 exists and reads as Normal.
    if (index < 0 || index >= master->m_layerTypes.size())
        return Global::Enums::NormalLayer;
    return master->m_layerTypes.at(index);
}

QStringList LayeredNode::layerNames() const
{
    return masterLayeredNode()->m_layerNames;
}

QList<int> LayeredNode::layerTypes() const
{
    return masterLayeredNode()->m_layerTypes;
}

int LayeredNode::ownLayerCount() const
{
    return int(m_layerNames.size());
}

void LayeredNode::setLayerName_p(int index, const QString& name)
{
    // The index must lie within the master's layers and within this node's own list. A follower
    // with two names under a master with three ignores index 2, and so does one with three names
    // under a master with two.
    if (index < 0 || index >= layerCount() || index >= m_layerNames.size())
        return;
    m_layerNames[index] = name;
    emit layerNameChanged(index, name);
}

void LayeredNode::setLayerType_p(int index, int type)
{
    if (index < 0 || index >= layerCount() || index >= m_layerTypes.size())
        return;
    m_layerTypes[index] = type;
    emit layerTypeChanged(index, static_cast<LayerType>(type));
}

void LayeredNode::setParentNode(Node* parent)
{
    // The base class goes first. The cast then gives null for a parent that is missing or not
    // layered, which clears the master and leaves the node with the lists it already has. Under a
    // layered parent the lists can grow to the master's count but are not cut when they are
    // longer.
    Node::setParentNode(parent);
    m_master = layeredNodeCast(parent);
    if (LayeredNode* master = m_master.data())
        ensureLayerCount(master->layerCount());
}

std::unique_ptr<Node> LayeredNode::clone() const
{
    // The master stays null in the copy, so the copy answers from its own lists until
    // setParentNode() gives it a layered parent.
    auto copy = std::make_unique<LayeredNode>();
    copyNodeState(copy.get(), this);
    copy->m_layerNames = m_layerNames;
    copy->m_layerTypes = m_layerTypes;
    return copy;
}

void LayeredNode::acceptPre(NodeActor* actor)
{
    if (actor)
        actor->preLayered(this);
}

void LayeredNode::acceptPost(NodeActor* actor)
{
    if (actor)
        actor->postLayered(this);
}

// Only grows. Each list is filled from its own length: with two names, one type and a count of 4,
// two names and three types are appended. A count at or below the current lengths changes nothing
// here but is still passed down, since a child may lag behind.
void LayeredNode::ensureLayerCount(int count)
{
    if (count > MaxLayerCount) {
        qCWarning(lcModel, "LayeredNode::ensureLayerCount() refused %d layers", count);
        count = MaxLayerCount;
    }
    // Announced before the lists change, and only when the number of names will grow; filling up
    // missing types alone adds no layer.
    if (m_layerNames.size() < count)
        notePlacementChange();
    while (m_layerNames.size() < count)
        m_layerNames.append(tr("Unnamed Layer"));
    while (m_layerTypes.size() < count)
        m_layerTypes.append(Global::Enums::NormalLayer);
    const QList<Node*> children = childNodes();
    for (Node* child : children) {
        if (LayeredNode* layered = layeredNodeCast(child); layered && layered->state() != Zombie)
            layered->ensureLayerCount(count);
    }
}

void LayeredNode::syncLayerCount()
{
    // The count comes from the master, so a follower also brings its own lists up to it before its
    // children.
    ensureLayerCount(layerCount());
}

void LayeredNode::insertLayer_p(int before, int templateLayer)
{
    // Accepts -1 for an append and any position up to the size, which also appends. With three
    // layers, 1 puts the new one between the first and second, while -1 and 3 both put it at index
    // 3.
    if (before < -1 || before > m_layerNames.size())
        return;
    if (m_layerNames.size() >= MaxLayerCount) {
        qCWarning(lcModel, "LayeredNode::insertLayer_p() refused a layer beyond %d", MaxLayerCount);
        return;
    }
    const qsizetype at = before == -1 ? m_layerNames.size() : before;
    notePlacementChange();
    m_layerNames.insert(at, tr("Unnamed Layer"));
    // The two lists have the same length, but a stored history may differ.
    m_layerTypes.insert(qMin(at, m_layerTypes.size()), Global::Enums::NormalLayer);
    const QList<LayeredNodeChild*> children = layeredChildren(this);
    // The children receive the original before value, not the resolved position, so they have to
    // understand -1 as an append themselves. The same holds for receivers of layerInserted().
    for (LayeredNodeChild* child : children)
        child->insertLayer(before, templateLayer);
    emit layerInserted(before);
    emit noOfLayersChanged(int(m_layerTypes.size()));
}

void LayeredNode::deleteLayer_p(int index)
{
    // The bounds are those of the node's own names, and the last remaining layer stays. The rule
    // about keeping a Normal layer is not checked here but in deleteLayer().
    if (m_layerNames.size() <= 1 || index < 0 || index >= m_layerNames.size())
        return;
    notePlacementChange();
    m_layerNames.removeAt(index);
    if (index < m_layerTypes.size())
        m_layerTypes.removeAt(index);
    const QList<LayeredNodeChild*> children = layeredChildren(this);
    for (LayeredNodeChild* child : children) {
        // A child read from an older file may hold fewer layers.
        if (index < child->storedLayerCount())
            child->removeLayer(index);
    }
    emit layerDeleted(index);
}

void LayeredNode::pushLayerStateOps(int index)
{
    // These operations set the values the layer already has. Executing them leaves name and type
    // as they are; their purpose is to put the values on the undo stack ahead of the deletion.
    pushOp(new LayeredNodeSetLayerNameOp(this, index, layerName(index)), true);
    pushOp(new LayeredNodeSetLayerTypeOp(this, index, layerType(index)), true);
    const QList<LayeredNodeChild*> children = layeredChildren(this);
    for (LayeredNodeChild* child : children) {
        if (index < child->storedLayerCount())
            child->pushLayerStateOps(index);
    }
    // The ideas' central flags come last. Applying "central" renumbers the
    // idea's tree, which must not change values still to be recorded or
    // re-applied; and undo, running backwards, then restores the flags
    // first, before the priorities that clearing a flag resets. A layer is
    // inserted with every idea central, so only the others are recorded.
    for (LayeredNodeChild* child : children) {
        IdeaNode* idea = ideaNodeCast(child);
        if (idea && index < idea->storedLayerCount() && !idea->isCentral(index))
            pushOp(new IdeaNodeCentralIdeaOp(idea, index, false), true);
    }
}

void LayeredNode::deleteLayer(int index)
{
    LayeredNode* master = masterLayeredNode();
    if (master != this) {
        master->deleteLayer(index);
        return;
    }
    const int count = layerCount();
    // Layer 0 cannot be deleted, so the first layer of a document stays. A valid index runs from 1
    // to count - 1.
    if (count <= 1 || index < 1 || index > count - 1)
        return;
    // At least one Normal layer must remain. With the types Presentation and Normal, deleting
    // index 1 is refused although two layers exist.
    if (layerType(index) == Global::Enums::NormalLayer && m_layerTypes.count(Global::Enums::NormalLayer) < 2)
        return;
    const OrbelUtil::OperationHandle operation = startOperation(QStringLiteral("delete layer %1").arg(index));
    // The state must be recorded before the deletion, while the layer's values still exist. Undo
    // runs backwards: it first brings the layer back, then restores its values.
    pushLayerStateOps(index);
    pushOp(new LayeredNodeDeleteLayerOp(this, index), true);
}

void LayeredNode::addLayer(int templateLayer, bool hideIdeas, bool)
{
    LayeredNode* master = masterLayeredNode();
    if (master != this) {
        master->addLayer(templateLayer, hideIdeas);
        return;
    }
    const OrbelUtil::OperationHandle operation = startOperation(QStringLiteral("add layer"));
    const int before = layerCount();
    insertLayer(-1, templateLayer);
    // insertLayer() can refuse at MaxLayerCount. Without this comparison the last index would then
    // name an old layer, and the ideas on it would be hidden.
    if (layerCount() == before || !hideIdeas)
        return;
    // The layer was appended with -1, so it is the last one.
    const int added = layerCount() - 1;
    const QList<Node*> children = childNodesOfType(IdeaNodeType);
    for (Node* child : children) {
        if (IdeaNode* idea = ideaNodeCast(child); idea && idea->state() != Zombie)
            idea->setVisible(added, false);
    }
}

void LayeredNode::insertLayer(int beforeLayerNo, int templateLayerNo)
{
    LayeredNode* master = masterLayeredNode();
    if (master != this) {
        master->insertLayer(beforeLayerNo, templateLayerNo);
        return;
    }
    // Position and limit are checked before the operation starts, so a refused request leaves
    // nothing on the undo stack. insertLayer_p() repeats both checks because stored histories
    // reach it without passing through here.
    if (beforeLayerNo < -1 || beforeLayerNo > m_layerTypes.size())
        return;
    if (layerCount() >= MaxLayerCount) {
        qCWarning(lcModel, "LayeredNode::insertLayer() refused a layer beyond %d", MaxLayerCount);
        return;
    }
    const OrbelUtil::OperationHandle operation =
        startOperation(QStringLiteral("insert layer before %1").arg(beforeLayerNo));
    pushOp(new LayeredNodeInsertLayerOp(this, beforeLayerNo, templateLayerNo), true);
}

void LayeredNode::setLayerName(int index, const QString& name)
{
    LayeredNode* master = masterLayeredNode();
    if (master != this) {
        master->setLayerName(index, name);
        return;
    }
    if (index < 0 || index > m_layerTypes.size() - 1)
        return;
    pushOp(new LayeredNodeSetLayerNameOp(this, index, name), true);
}

void LayeredNode::setLayerType(int index, Global::Enums::LayerType type)
{
    LayeredNode* master = masterLayeredNode();
    if (master != this) {
        master->setLayerType(index, type);
        return;
    }
    if (index < 0 || index > m_layerTypes.size() - 1)
        return;
    // Collected before anything changes; the list serves both the refusal below and the choice of
    // a fallback layer.
    QList<int> normalLayers;
    for (int i = 0; i < m_layerTypes.size(); ++i) {
        if (m_layerTypes.at(i) == Global::Enums::NormalLayer)
            normalLayers.append(i);
    }
    if (normalLayers.size() <= 1 && layerType(index) == Global::Enums::NormalLayer
        && type != Global::Enums::NormalLayer) {
        NotifierSingleton::warning(tr("Failed to set Layer Type"), tr("Must have at least one \"Normal\" layer."));
        return;
    }
    // The fallback is the first Normal layer other than the one being changed. With the types
    // Normal, AllImages, Normal and index 0, it is layer 2. Layer 0 remains only when no other
    // Normal layer is found.
    int fallback = 0;
    for (const int normal : std::as_const(normalLayers)) {
        if (normal != index) {
            fallback = normal;
            break;
        }
    }
    // Types outside this range restrict no idea kinds, so the type is simply set. The range test
    // relies on AllImagesLayer lying between the other two in the enum.
    if (type < Global::Enums::AllReferencesLayer || type > Global::Enums::AllTablesLayer) {
        pushOp(new LayeredNodeSetLayerTypeOp(this, index, type), true);
        return;
    }
    const OrbelUtil::OperationHandle operation =
        startOperation(tr("Change layer type to %1").arg(Global::Enums::layerTypeDisplayName(type)));
    const QList<Node*> children = childNodesOfType(IdeaNodeType);
    for (Node* child : children) {
        IdeaNode* idea = ideaNodeCast(child);
        if (!idea || idea->state() == Zombie)
            continue;
        // Hiding comes before the test for visible layers. An image visible only on a layer that
        // becomes AllTables is hidden there, then has no visible layer left and is shown on the
        // fallback, so it does not vanish from the map.
        if (!isIdeaTypeAllowed(type, idea->ideaType()))
            idea->setVisible(index, false);
        if (idea->visibleLayerIndexes().isEmpty())
            idea->setVisible(fallback, true);
    }
    // The type is pushed last, so undo restores it first and the ideas' visibility afterwards.
    pushOp(new LayeredNodeSetLayerTypeOp(this, index, type), true);
}

QList<int> LayeredNode::allowedIdeaTypes(int layerType)
{
    switch (layerType) {
    case Global::Enums::AllReferencesLayer:
        return { IdeaNodeTypes::BibRef };
    case Global::Enums::AllImagesLayer:
        return { IdeaNodeTypes::Image };
    case Global::Enums::AllTablesLayer:
        return { IdeaNodeTypes::Table };
    default:
        return allIdeaTypes();
    }
}

// Gives the rule of allowedIdeaTypes() without building a list. A new restricting type needs a
// case in both switches, and in defaultIdeaType(), or the answers drift apart.
bool LayeredNode::isIdeaTypeAllowed(int layerType, int ideaType)
{
    // Asked by several command states on every selection change: no list is
    // made for the answer.
    switch (layerType) {
    case Global::Enums::AllReferencesLayer:
        return ideaType == IdeaNodeTypes::BibRef;
    case Global::Enums::AllImagesLayer:
        return ideaType == IdeaNodeTypes::Image;
    case Global::Enums::AllTablesLayer:
        return ideaType == IdeaNodeTypes::Table;
    default:
        // Any kind that maps to a node type is admitted; a number that maps to none is refused.
        return IdeaNodeTypes::nodeTypeOfIdeaType(ideaType) != 0;
    }
}

// For the three restricting types this is the single kind isIdeaTypeAllowed() admits, so a new
// idea fits its layer.
int LayeredNode::defaultIdeaType(int layerType)
{
    switch (layerType) {
    case Global::Enums::AllReferencesLayer:
        return IdeaNodeTypes::BibRef;
    case Global::Enums::AllImagesLayer:
        return IdeaNodeTypes::Image;
    case Global::Enums::AllTablesLayer:
        return IdeaNodeTypes::Table;
    default:
        return IdeaNodeTypes::Text;
    }
}

QPixmap LayeredNode::layerTypePixmap(int layerType)
{
    // Unlike the switches above, the default does not stand for Normal: an unknown value gets no
    // icon instead of a misleading one.
    switch (layerType) {
    case Global::Enums::NormalLayer:
    case Global::Enums::PresentationLayer:
        return IdeaNodeTypes::ideaTypePixmap(IdeaNodeTypes::Text);
    case Global::Enums::AllReferencesLayer:
        return IdeaNodeTypes::ideaTypePixmap(IdeaNodeTypes::BibRef);
    case Global::Enums::AllImagesLayer:
        return IdeaNodeTypes::ideaTypePixmap(IdeaNodeTypes::Image);
    case Global::Enums::AllTablesLayer:
        return IdeaNodeTypes::ideaTypePixmap(IdeaNodeTypes::Table);
    default:
        return QPixmap();
    }
}

bool LayeredNode::canPasteOnLayer(int layer, const QMimeData* data) const
{
    // An index outside the layers reads as Normal through layerType(), and then any data is
    // accepted.
    if (!data)
        return false;
    // The node data of the clipboard joins these rules when the clipboard
    // reader is built: every idea read must be of a kind the layer admits.
    switch (layerType(layer)) {
    case Global::Enums::AllReferencesLayer:
    case Global::Enums::AllTablesLayer:
        return !(hasPlainText(data) || data->hasImage() || data->hasHtml()
                 || data->hasFormat(QStringLiteral("image/svg")) || data->hasFormat(QStringLiteral("image/svgx")));
    case Global::Enums::AllImagesLayer:
        // Text is refused first, even when picture URLs come with it. Data without URLs, such as a
        // bare bitmap, passes; with URLs, one that is not a readable picture refuses the whole
        // drop.
        if (hasPlainText(data))
            return false;
        return !data->hasUrls() || urlsArePictures(data->urls());
    default:
        return true;
    }
}

void LayeredNode::readDom(const QDomNode& element, QMap<QUuid, QUuid>*, bool, bool allLayers, bool skipMetaData,
                          bool, QList<Node*>*)
{
    // Node's reading of title, id and children follows the layer data.
    if (!allLayers)
        return;
    DocumentObj* doc = document();
    LayeredNode* documentLayers = doc ? doc->documentNode() : nullptr;
    if (!documentLayers)
        return;
    const QDomElement attributes = element.toElement();
    // Starts from the layers already present, so a file with fewer layers does not shrink the
    // node.
    int count = layerCount();
    QStringList names;
    if (attributes.hasAttribute(QStringLiteral("layernames"))) {
        names = UIUtil::stringToStringList(attributes.attribute(QStringLiteral("layernames")), QStringLiteral(";"));
        // The size is capped one above the limit: the value fits an int and still trips the check
        // below. 300 names give 257, which is refused, while 256 pass.
        count = qMax(count, int(qMin<qsizetype>(names.size(), MaxLayerCount + 1)));
    }
    QList<int> types;
    if (attributes.hasAttribute(QStringLiteral("layertype"))) {
        types = Global::Enums::stringToLayerTypeList(attributes.attribute(QStringLiteral("layertype")));
        count = qMax(count, int(qMin<qsizetype>(types.size(), MaxLayerCount + 1)));
    }
    // Thrown while only local lists have been filled, so a refused file leaves the document's
    // layers untouched.
    if (count > MaxLayerCount) {
        throw Util::Exception(
            tr("The document has more than %1 layers and cannot be read.").arg(MaxLayerCount));
    }
    // The longer list decides the count and the shorter is padded. Two names and three types give
    // three layers, the third called "Unnamed Layer". Afterwards both lists hold exactly count
    // entries, which the indexing below relies on.
    while (names.size() < count)
        names.append(tr("Unnamed Layer"));
    while (types.size() < count)
        types.append(Global::Enums::NormalLayer);
    // A file merged into an open map brings its ideas into the layers the
    // map already has: those keep the names and types the user gave them;
    // only the layers the file adds take the file's.
    if (skipMetaData) {
        for (int i = 0; i < count && i < documentLayers->layerCount(); ++i) {
            names[i] = documentLayers->layerName(i);
            types[i] = documentLayers->layerType(i);
        }
    }

    // Taken before the loop, because the later test must know whether this reading added layers.
    const int layersBefore = documentLayers->layerCount();
    while (documentLayers->layerCount() < count) {
        const int before = documentLayers->layerCount();
        // Existing ideas are hidden on the added layers, so content of an open map does not appear
        // there. From two layers to four, the loop runs twice and hides them on layers 2 and 3.
        documentLayers->addLayer(-1, true, false);
        // An addition that was refused would otherwise repeat forever.
        if (documentLayers->layerCount() == before)
            break;
    }
    // Writes into the lists without operations or signals, each list bounded by its own length.
    // The signals follow once all lists are final.
    const auto takeLists = [&names, &types, count](LayeredNode* node) {
        for (int i = 0; i < count && i < node->m_layerNames.size(); ++i)
            node->m_layerNames[i] = names.at(i);
        for (int i = 0; i < count && i < node->m_layerTypes.size(); ++i)
            node->m_layerTypes[i] = types.at(i);
    };
    takeLists(documentLayers);
    // The children of an open map hold every layer of it: each joins with
    // them and each layer added or deleted reaches each child. A merge that
    // adds no layer leaves them as they are, unwalked.
    if (!skipMetaData || this != documentLayers || count > layersBefore)
        ensureLayerCount(count);
    // Comes after ensureLayerCount(), since takeLists() fills existing entries and appends none.
    // When this node is the document's own, it stores the same values again.
    takeLists(this);
    for (int i = 0; i < count; ++i) {
        emit layerNameChanged(i, names.at(i));
        emit layerTypeChanged(i, static_cast<LayerType>(types.at(i)));
    }
}

LayeredNode* layeredNodeCast(Node* node)
{
    // The type bits are compared first, which settles most nodes without a meta-object lookup.
    // Types with further bits beside the layered ones pass, and the qobject_cast then confirms the
    // class.
    if (!node || (node->type() & Node::LayeredNodeType) != Node::LayeredNodeType)
        return nullptr;
    return qobject_cast<LayeredNode*>(node);
}

const LayeredNode* layeredNodeCast(const Node* node)
{
    // Constness is cast away only to share the check; the result is const again.
    return layeredNodeCast(const_cast<Node*>(node));
}

void deleteLayeredNode(Node* node)
{
    Node* parent = node ? node->parentNode() : nullptr;
    if (!parent || parent->state() == Node::Zombie)
        return;
    // The operation and the deletion belong to the parent, which outlasts the child in the tree.
    // The translation context is spelled out because a free function has no tr() of its own.
    const OrbelUtil::OperationHandle operation =
        parent->startOperation(QCoreApplication::translate("Orbel::Document::LayeredNode", "delete layered node"));
    parent->pushDeleteChildOp(node);
}

} // namespace Orbel::Document
