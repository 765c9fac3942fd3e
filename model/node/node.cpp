#include "model/node/node.h"

#include "model/document/documentobj.h"
#include "model/modellog.h"
#include "model/node/canvasnode.h"
#include "model/node/destroyednodes.h"
#include "model/node/keptchildcounts.h"
#include "model/node/layerednodechild.h"
#include "model/node/nodeactor.h"
#include "model/node/nodeclasses.h"
#include "model/node/nodetreereader.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/placementchanges.h"
#include "model/node/selectionfollower.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodeblocksignalsop.h"
#include "model/ops/nodeconnecttoop.h"
#include "model/ops/nodecreatechildop.h"
#include "model/ops/nodedeletechildop.h"
#include "model/ops/nodedisconnectfromop.h"
#include "model/ops/nodeidop.h"
#include "model/ops/nodenameop.h"
#include "model/ops/nodestateop.h"

#include <QByteArray>
#include <QHash>
#include <QMetaMethod>
#include <QPair>

#include <algorithm>
#include <array>
#include <atomic>
#include <unordered_map>
#include <utility>

namespace Orbel::Document {

namespace {

// Filled on first use by registerNodeClasses(), which every node class of
// the library adds itself to: an object file that nothing else refers to
// would be dropped from a static library together with a self-registration.
QMap<int, Node::NodeCreator>& creatorTable()
{
    static QMap<int, Node::NodeCreator> table;
    return table;
}

QMap<int, Node::DeleteRoutine>& deleteRoutineTable()
{
    static QMap<int, Node::DeleteRoutine> table;
    return table;
}

void ensureNodeClasses()
{
    static bool registered = false;
    if (registered)
        return;
    // Set first: the registrations below come back through the same tables.
    registered = true;
    registerNodeClasses();
}

// The class tests of deleteChild, in the order they are tried.
constexpr int deleteClassOrder[] = {
    Node::IdeaNodeType, Node::LinkNodeType, Node::ShapeNodeType, Node::BlobNodeType,
    Node::CanvasNodeType, Node::RootNodeType, Node::LayeredNodeType,
};

// The index of a member named by an encoded, normalised signature ("2name(args)"
// a signal, "1name(args)" a slot, else any method) in the class, -1 when it
// has none. A document's nodes connect the same few members again and
// again; the string form of QObject::connect parses and searches anew each
// time. Nodes live on one thread, so the cache is per thread.
int memberIndex(const QMetaObject* meta, const QByteArray& signature)
{
    if (!meta || signature.size() < 2)
        return -1;
    thread_local QHash<QPair<const QMetaObject*, QByteArray>, int> cache;
    const QPair<const QMetaObject*, QByteArray> key(meta, signature);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found.value();
    const char* name = signature.constData() + 1;
    int index = -1;
    if (signature.at(0) == '2')
        index = meta->indexOfSignal(name);
    else if (signature.at(0) == '1')
        index = meta->indexOfSlot(name);
    else
        index = meta->indexOfMethod(name);
    if (index >= 0 && cache.size() < 4096)
        cache.insert(key, index);
    return index;
}

// What connect_p works out for one call site: the normalised texts and the
// member indices of the signal and method texts on the two classes. Callers
// pass the same SIGNAL()/SLOT() literals for every node, so the cache is
// found by their addresses and the classes, and the texts are compared too:
// an address may come back holding other text.
struct PreparedConnection
{
    const char* signalText = nullptr;
    const char* methodText = nullptr;
    const QMetaObject* senderMeta = nullptr;
    const QMetaObject* receiverMeta = nullptr;
    QByteArray rawSignal;
    QByteArray rawMethod;
    QByteArray signal;
    QByteArray method;
    // The same texts as the records keep them.
    ConnectionRecord::Signature recordSignal;
    ConnectionRecord::Signature recordMethod;
    int signalIndex = -1;
    int methodIndex = -1;
    // A connection of these members passed Qt's signature check: later ones
    // are made by index without it.
    bool passedCheck = false;
};

// The call sites, by the addresses of their texts and the two classes. A
// table with one entry per slot let two call sites that a document uses in
// turn push each other out on every call, depending on where the loader put
// the texts: each connection then normalised its texts anew. Entries stay
// where they are when the table grows, so a returned entry outlives later
// look-ups.
struct PreparedKey
{
    const char* signal;
    const char* method;
    const QMetaObject* senderMeta;
    const QMetaObject* receiverMeta;
    friend bool operator==(const PreparedKey&, const PreparedKey&) = default;
};

struct PreparedKeyHash
{
    size_t operator()(const PreparedKey& key) const noexcept
    {
        return qHashMulti(0, quintptr(key.signal), quintptr(key.method), quintptr(key.senderMeta),
                          quintptr(key.receiverMeta));
    }
};

// A node makes a handful of connections (six for each link end, from the
// link): room for them from the first spares the list regrowing for every
// node of a read document.
template <typename Record>
void appendConnectionRecord(QList<ConnectionRecord>& records, Record&& record)
{
    constexpr qsizetype firstRoom = 8;
    if (records.capacity() == 0)
        records.reserve(firstRoom);
    records.append(std::forward<Record>(record));
}

PreparedConnection& preparedConnection(const QMetaObject* senderMeta, const char* signal,
                                       const QMetaObject* receiverMeta, const char* method)
{
    // Texts made on the fly (an undo step's stored texts) come at ever new
    // addresses: the table is emptied rather than let grow without end.
    constexpr size_t maxEntries = 1024;
    thread_local std::unordered_map<PreparedKey, PreparedConnection, PreparedKeyHash> cache;
    // The entry each slot found last answers most calls without the table.
    constexpr size_t recentSize = 64;
    thread_local std::array<PreparedConnection*, recentSize> recent{};
    const auto holdsTexts = [signal, method](const PreparedConnection& entry) {
        return qstrcmp(entry.rawSignal.constData(), signal) == 0 && qstrcmp(entry.rawMethod.constData(), method) == 0;
    };
    const size_t slot = (qHash(quintptr(signal)) ^ qHash(quintptr(method)) ^ qHash(quintptr(senderMeta))
                         ^ qHash(quintptr(receiverMeta)))
        % recentSize;
    if (PreparedConnection* last = recent[slot]; last && last->signalText == signal && last->methodText == method
        && last->senderMeta == senderMeta && last->receiverMeta == receiverMeta && holdsTexts(*last))
        return *last;
    const PreparedKey key{ signal, method, senderMeta, receiverMeta };
    auto found = cache.find(key);
    if (found != cache.end() && holdsTexts(found->second)) {
        recent[slot] = &found->second;
        return found->second;
    }
    if (found == cache.end()) {
        if (cache.size() >= maxEntries) {
            cache.clear();
            recent.fill(nullptr);
        }
        found = cache.emplace(key, PreparedConnection()).first;
    }
    PreparedConnection& entry = found->second;
    recent[slot] = &entry;
    entry.signalText = signal;
    entry.methodText = method;
    entry.senderMeta = senderMeta;
    entry.receiverMeta = receiverMeta;
    entry.rawSignal = QByteArray(signal);
    entry.rawMethod = QByteArray(method);
    entry.signal = ConnectionRecord::normalized(signal);
    entry.method = ConnectionRecord::normalized(method);
    entry.recordSignal = entry.signal;
    entry.recordMethod = entry.method;
    entry.signalIndex = memberIndex(senderMeta, entry.signal);
    entry.methodIndex = memberIndex(receiverMeta, entry.method);
    entry.passedCheck = false;
    return entry;
}

// The two signals a child relays to its parent, and the slot that takes
// its changes there.
const QMetaMethod& changeSignal()
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&Node::nodeChanged);
    return signal;
}

const QMetaMethod& idSignal()
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&Node::idChanged);
    return signal;
}

int changeSlotIndex()
{
    static const int index = Node::staticMetaObject.indexOfSlot("handleNodeChanged(int)");
    return index;
}

// The bit connectNotify sets for a signal. Receivers of every signal leave
// none, but Qt calls them after the receivers of the one signal whenever
// they joined.
quint64 signalBit(const QMetaMethod& signal)
{
    return quint64(1) << (signal.methodIndex() & 63);
}

// Whether a disconnect's text (none: any) names the member.
bool namesMember(const char* text, const char* normalisedMember)
{
    return !text || ConnectionRecord::normalized(text) == normalisedMember;
}

bool holds(int type, int mask)
{
    return (type & mask) == mask;
}

bool matches(int type, int mask, bool exact)
{
    return exact ? type == mask : holds(type, mask);
}

bool isLiving(const Node* node)
{
    return node && node->state() != Node::Zombie;
}

CanvasNode* canvasChild(const Node* node)
{
    const QList<Node*> canvases = node->childNodesOfType(Node::CanvasNodeType);
    for (Node* canvas : canvases) {
        if (isLiving(canvas))
            return canvasNodeCast(canvas);
    }
    return nullptr;
}

// Where the entry being deselected (by clearSelection or a parent going)
// stands in its node's list.
struct SelectionClearHint
{
    const Node* parent = nullptr;
    qsizetype index = 0;
};
thread_local SelectionClearHint selectionClearHint;

// Deselects the child standing at entry at of parent's selection: its
// removal starts there instead of walking the entries freed before it, which
// made deselecting thousands of children one after another quadratic.
void deselectEntry(const Node* parent, qsizetype at, Node* child)
{
    const SelectionClearHint outer = std::exchange(selectionClearHint, SelectionClearHint{ parent, at });
    child->setSelected(false, false);
    selectionClearHint = outer;
}

std::atomic<quint64> destroyedNodes{ 0 };
std::atomic<quint64> placementChanges{ 0 };

} // namespace

Node::Node(const QUuid& id)
    : IDItem(id)
{
}

Node::~Node()
{
    destroyedNodes.fetch_add(1, std::memory_order_relaxed);
    notePlacementChange();
    const QList<QPointer<Node>> selection = m_selection;
    for (qsizetype at = 0; at < selection.size(); ++at) {
        if (Node* entry = selection.at(at).data())
            deselectEntry(this, at, entry);
    }
    for (const QPointer<Node>& child : std::as_const(m_children)) {
        if (child) {
            m_childIdMap.remove(child->id());
            child->deleteLater();
        }
    }
    uncountInParent();
    KeptChildCounts::forget(this);
    if (Node* parent = m_parent.data())
        parent->removeFromSelection(this);
}

quint64 destroyedNodeCount()
{
    return destroyedNodes.load(std::memory_order_relaxed);
}

quint64 placementChangeCount()
{
    return placementChanges.load(std::memory_order_relaxed);
}

void notePlacementChange()
{
    placementChanges.fetch_add(1, std::memory_order_relaxed);
}

void Node::registerNodeClass(int typeCode, NodeCreator creator)
{
    ensureNodeClasses();
    creatorTable().insert(typeCode, creator);
}

void Node::registerDeleteRoutine(int classCode, DeleteRoutine routine)
{
    ensureNodeClasses();
    deleteRoutineTable().insert(classCode, routine);
}

int Node::type() const
{
    return PlainNodeType;
}

bool Node::isOfType(int mask, bool exact) const
{
    return matches(type(), mask, exact);
}

QString Node::typeName() const
{
    switch (type()) {
    case PlainNodeType:
    case RootNodeType:
    case LayeredNodeType:
    case 0x9: // a child of a layered node that is no class of its own
        return QStringLiteral("Node");
    case CanvasNodeType:
        return QStringLiteral("Canvas");
    case BlobNodeType:
        return QStringLiteral("Blob");
    case ShapeNodeType:
        return QStringLiteral("Shape");
    case DrawableNodeType:
        return QStringLiteral("Drawable");
    case IdeaNodeType:
        return QStringLiteral("Idea");
    case LinkNodeType:
        return QStringLiteral("Link");
    case HyperlinkIdeaType:
        return QStringLiteral("Hyperlink");
    case TextIdeaType:
        return QStringLiteral("Text");
    case TOCIdeaType:
        return QStringLiteral("TOC");
    case BibliographyIdeaType:
        return QStringLiteral("Bibliography");
    case ReferenceIdeaType:
        return QStringLiteral("Reference");
    case TableIdeaType:
        return QStringLiteral("Table");
    case LOTIdeaType:
        return QStringLiteral("LOT");
    case ImageIdeaType:
        return QStringLiteral("Image");
    case LOIIdeaType:
        return QStringLiteral("LOI");
    default:
        return QStringLiteral("Unknown");
    }
}

QString Node::title() const
{
    return m_title;
}

void Node::setTitle(const QString& n)
{
    if (n == m_title)
        return;
    pushOp(new NodeNameOp(this, n), true);
}

void Node::setTitle_p(const QString& title)
{
    if (title == m_title)
        return;
    m_previousTitle = m_title;
    m_title = title;
    if (m_state == Active) {
        emit titleChanged(id(), m_title);
        notifyNodeChanged(ChangeTitle | ChangeContent);
    }
}

void Node::replaceInTitle(const QString& before, const QString& after)
{
    QString text = m_title;
    text.replace(before, after, Qt::CaseSensitive);
    setTitle(text);
}

void Node::setId(const QUuid& id)
{
    if (id == this->id())
        return;
    pushOp(new NodeIdOp(this, id), true);
}

void Node::setId_p(const QUuid& id)
{
    if (id == this->id())
        return;
    const QUuid oldId = this->id();
    assignId(id);
    if (m_state == Active) {
        emitIdChanged(oldId, id);
        notifyNodeChanged(ChangeId);
    }
}

void Node::assignId(const QUuid& id)
{
    Node* parent = m_parent.data();
    if (parent) {
        auto entry = parent->m_childIdMap.find(this->id());
        if (entry != parent->m_childIdMap.end() && (entry->isNull() || entry->data() == this))
            parent->m_childIdMap.erase(entry);
    }
    IDItem::assignId(id);
    if (parent)
        parent->fileChildId(id, this);
}

void Node::replaceReferences(Node* old, Node* replacement)
{
    for (QPointer<Node>& entry : m_selection) {
        if (entry && entry.data() == old) {
            entry = replacement;
            m_selectionMembers.remove(old);
            if (replacement)
                m_selectionMembers.insert(replacement);
            else
                ++m_selectionHoles;
        }
    }
    const QList<QPointer<Node>> children = m_children;
    for (const QPointer<Node>& child : children) {
        if (child)
            child->replaceReferences(old, replacement);
    }
    for (QPointer<Node>& entry : m_children) {
        if (entry && entry.data() == old) {
            KeptChildCounts::lost(this);
            notePlacementChange();
            m_otherThanCanvasLeading = 0;
            entry = replacement;
            if (replacement && replacement->type() == PlainNodeType)
                m_mayHavePlainChild = true;
        }
    }
}

void Node::setParentNode(Node* parent)
{
    if (parent == this)
        return;
    // The new parent counts the body once the child is listed there (countInParent).
    uncountInParent();
    if (Node* old = m_parent.data()) {
        // Only the relay to the old parent goes: the node's own listeners
        // keep hearing its id changes.
        leaveIdRelay(old);
        old->removeFromSelection(this);
        for (QPointer<Node>& entry : old->m_children) {
            if (entry.data() == this) {
                entry.clear();
                notePlacementChange();
                KeptChildCounts::left(old, type());
            }
        }
        setParent(nullptr);
        auto mapEntry = old->m_childIdMap.find(id());
        if (mapEntry != old->m_childIdMap.end() && (mapEntry->isNull() || mapEntry->data() == this))
            old->m_childIdMap.erase(mapEntry);
        if (old->state() == Active)
            old->notifyNodeChanged(ChangeChildRemoved);
    }
    m_parent = parent;
    // A parent relays the id changes of its children, so the document hears
    // of every one.
    if (parent)
        joinIdRelay(parent);
    KeptChildCounts::follow(this);
}

// A child tells its parent of its changes and id changes before anything
// else hears them: the relays are made as the child joins, before anyone
// can listen to it. While that holds they are direct calls, made just
// before the child emits, which is where their connections stood among the
// receivers; they are counted in connectNotify as the connections would
// have been. When a receiver of the signal came first (the relay made
// again after the node's listeners joined), the relay is a connection as
// before, after them. A node no receiver ever joined needs no asking.
void Node::joinChangeRelay(Node* parent)
{
    if (!parent || m_changeRelay.data() == parent)
        return;
    if (!m_changeRelay
        && (!(m_connectedSignalBits & signalBit(changeSignal())) || !isSignalConnected(changeSignal()))) {
        m_changeRelay = parent;
        // Counted as the connection would be, but not as a receiver.
        const int receivers = m_changeReceivers;
        connectNotify(changeSignal());
        m_changeReceivers = receivers;
        return;
    }
    parent->connect_p(this, SIGNAL(nodeChanged(int)), parent, SLOT(handleNodeChanged(int)));
}

void Node::joinIdRelay(Node* parent)
{
    if (!(m_connectedSignalBits & signalBit(idSignal())) || !isSignalConnected(idSignal())) {
        m_relaysIdToParent = true;
        connectNotify(idSignal());
        return;
    }
    m_relaysIdToParent = false;
    connect(this, &Node::idChanged, parent, &Node::idChanged, Qt::UniqueConnection);
}

void Node::leaveIdRelay(Node* parent)
{
    m_relaysIdToParent = false;
    disconnect(this, &Node::idChanged, parent, &Node::idChanged);
}

bool Node::relaysDirectly(const QObject* receiver, int signalIndex, int methodIndex, char methodCode) const
{
    if (!receiver)
        return false;
    if (signalIndex == changeSignal().methodIndex())
        return methodCode == '1' && methodIndex == changeSlotIndex() && receiver == m_changeRelay.data();
    if (signalIndex == idSignal().methodIndex())
        return methodCode == '2' && methodIndex == signalIndex && m_relaysIdToParent && receiver == m_parent.data();
    return false;
}

void Node::dropRelaysMatching(const char* signal, QObject* receiver, const char* method)
{
    // Qt takes nothing away for a method without a receiver.
    if (!receiver && method)
        return;
    if (m_changeRelay && (!receiver || receiver == m_changeRelay.data()) && namesMember(signal, "2nodeChanged(int)")
        && namesMember(method, "1handleNodeChanged(int)"))
        m_changeRelay = nullptr;
    if (m_relaysIdToParent && m_parent && (!receiver || receiver == m_parent.data())
        && namesMember(signal, "2idChanged(QUuid,QUuid)") && namesMember(method, "2idChanged(QUuid,QUuid)"))
        m_relaysIdToParent = false;
}

namespace {

// Qt looks at a sender's block once, before its first receiver: a block the
// relay set meanwhile holds from the next emission on. The receivers that
// were there when the emission began hear it all the same.
template <typename Emit>
void deliverToReceivers(Node* node, Emit emitSignal)
{
    if (!node->signalsBlocked()) {
        emitSignal();
        return;
    }
    const QPointer<Node> guard(node);
    node->blockSignals(false);
    emitSignal();
    if (guard && !guard->signalsBlocked())
        guard->blockSignals(true);
}

} // namespace

void Node::emitNodeChanged(int flags)
{
    Node* hearer = m_changeRelay.data();
    if (!hearer || signalsBlocked()) {
        emit nodeChanged(flags);
        return;
    }
    // Receivers that join while the parent hears would not have heard
    // this emission.
    if (!isSignalConnected(changeSignal()) || (m_changeBlindReceivers > 0 && m_changeReceivers == 0)) {
        hearer->handleNodeChanged(flags);
        return;
    }
    const QPointer<Node> guard(this);
    hearer->handleNodeChanged(flags);
    if (guard)
        deliverToReceivers(this, [this, flags] { emit nodeChanged(flags); });
}

void Node::emitIdChanged(const QUuid& oldId, const QUuid& newId)
{
    Node* hearer = m_relaysIdToParent ? m_parent.data() : nullptr;
    if (!hearer || signalsBlocked()) {
        emit idChanged(oldId, newId);
        return;
    }
    if (!isSignalConnected(idSignal())) {
        hearer->emitIdChanged(oldId, newId);
        return;
    }
    const QPointer<Node> guard(this);
    hearer->emitIdChanged(oldId, newId);
    if (guard)
        deliverToReceivers(this, [this, &oldId, &newId] { emit idChanged(oldId, newId); });
}

void Node::setOwner(QObject* owner)
{
    m_owner = owner;
}

void Node::createChild_p(int type, const QUuid& id)
{
    ensureNodeClasses();
    const NodeCreator creator = creatorTable().value(type, nullptr);
    std::unique_ptr<Node> made;
    if (creator) {
        const LayeredNode* layered = layeredNodeCast(this);
        const LayeredNodeChild::LayersAtBirth birth(layered ? layered->layerCount() : 0);
        made = creator(id);
    }
    if (!made) {
        qCWarning(lcModel, "Node::createChild_p(): unknown node type %d", type);
        return;
    }
    // From here on the child belongs to this node's child list.
    Node* child = made.release();
    const QUuid childId = child->id();
    m_children.append(child);
    notePlacementChange();
    KeptChildCounts::joined(this, child->type());
    if (child->type() == PlainNodeType)
        m_mayHavePlainChild = true;
    fileChildId(childId, child);
    child->setParentNode(this);
    child->joinChangeRelay(this);
    child->connectToSiblings();
    if (child->parentNode() == this)
        emit childReady(childId);
    emit childRegistered(childId);
    if (m_state == Active)
        notifyNodeChanged(ChangeChildAdded);
}

void Node::createChild(int type, const QUuid& id)
{
    pushOp(new NodeCreateChildOp(this, type, id), true);
}

Node* Node::createPlainChild()
{
    const QUuid id = QUuid::createUuid();
    createChild(PlainNodeType, id);
    return findDescendantById(id);
}

CanvasNode* Node::createCanvasNode(Node* parent)
{
    if (!parent)
        return nullptr;
    const QUuid id = QUuid::createUuid();
    parent->createChild(CanvasNodeType, id);
    CanvasNode* canvas = canvasNodeCast(parent->findDescendantById(id));
    if (!canvas)
        qCWarning(lcModel, "failed to find node by id %s", id.toString().toLocal8Bit().constData());
    return canvas;
}

void Node::deleteChild(Node* child)
{
    if (!child)
        return;
    ensureNodeClasses();
    const int childType = child->type();
    for (const int classCode : deleteClassOrder) {
        if (!holds(childType, classCode))
            continue;
        if (const DeleteRoutine routine = deleteRoutineTable().value(classCode, nullptr)) {
            routine(child);
            return;
        }
        break;
    }
    pushDeleteChildOp(child);
}

void Node::pushDeleteChildOp(Node* child)
{
    if (!child)
        return;
    pushOp(new NodeDeleteChildOp(this, child->id()), true);
}

void Node::deleteChild_p(Node* child)
{
    if (!child || !hasLivingChild(child))
        return;
    // The whole subtree goes with the child. Its descendants are zombies as
    // well, so that until the event loop destroys them no lookup mistakes
    // them for the nodes an undo re-creates under the same ids.
    child->setStateRecursive(Zombie);
    child->setParentNode(nullptr);
    emit childDeleted(child->id());
    if (m_state == Active)
        notifyNodeChanged(ChangeChildRemoved);
    child->deleteLater();
}

void Node::removeChild_p(Node* child)
{
    if (!child)
        return;
    for (QPointer<Node>& entry : m_children) {
        if (entry.data() == child) {
            entry.clear();
            notePlacementChange();
            KeptChildCounts::left(this, child->type());
        }
    }
    if (child->m_parent == this)
        child->uncountInParent();
    child->setParent(nullptr);
    auto mapEntry = m_childIdMap.find(child->id());
    if (mapEntry != m_childIdMap.end() && (mapEntry->isNull() || mapEntry->data() == child))
        m_childIdMap.erase(mapEntry);
    if (m_state == Active)
        notifyNodeChanged(ChangeChildRemoved);
}

void Node::countInParent(bool withBody, bool withAnchors)
{
    Node* parent = m_parent.data();
    // Only a child its parent lists: one taken out of the lists keeps its
    // parent pointer.
    const bool counted = withBody && parent && parent->m_childIdMap.value(id()).data() == this;
    if (!counted) {
        uncountInParent();
        return;
    }
    if (!m_countedWithBody) {
        m_countedWithBody = true;
        ++parent->m_childrenWithBody;
    }
    if (withAnchors != m_countedWithAnchors) {
        m_countedWithAnchors = withAnchors;
        if (withAnchors)
            parent->m_childrenWithAnchors.insert(this);
        else
            parent->m_childrenWithAnchors.remove(this);
    }
}

void Node::uncountInParent()
{
    KeptChildCounts::leave(this);
    if (!m_countedWithBody && !m_countedWithAnchors)
        return;
    Node* parent = m_parent.data();
    // A parent already destroyed took its counts with it.
    if (parent && m_countedWithBody)
        --parent->m_childrenWithBody;
    if (parent && m_countedWithAnchors)
        parent->m_childrenWithAnchors.remove(this);
    m_countedWithBody = false;
    m_countedWithAnchors = false;
}

QList<Node*> Node::childrenWithAnchors() const
{
    QList<Node*> children(m_childrenWithAnchors.cbegin(), m_childrenWithAnchors.cend());
    std::sort(children.begin(), children.end(),
              [](const Node* a, const Node* b) { return a->id() < b->id(); });
    return children;
}

void Node::connectToSiblings()
{
    Node* parent = m_parent.data();
    if (!parent)
        return;
    if (watchesSiblings()) {
        startWatchingSiblings();
        return;
    }
    const QList<QPointer<Node>> watchers = parent->m_siblingWatchers;
    for (const QPointer<Node>& watcher : watchers) {
        if (isLiving(watcher.data()) && watcher != this && watcher->watchesSiblings())
            watcher->onSibling(this);
    }
}

void Node::startWatchingSiblings()
{
    Node* parent = m_parent.data();
    if (!parent)
        return;
    parent->m_siblingWatchers.removeAll(nullptr);
    if (!parent->m_siblingWatchers.contains(this))
        parent->m_siblingWatchers.append(this);
    const QList<Node*> others = siblings();
    for (Node* sibling : others) {
        onSibling(sibling);
        if (sibling->watchesSiblings())
            sibling->onSibling(this);
    }
}

void Node::onSibling(Node*)
{
}

bool Node::watchesSiblings() const
{
    return false;
}

void Node::initChildren()
{
    const QList<QPointer<Node>> children = m_children;
    for (const QPointer<Node>& child : children) {
        if (isLiving(child.data()))
            child->initChildren();
    }
}

void Node::makePathsRelative(const QString& folder)
{
    const QList<QPointer<Node>> children = m_children;
    for (const QPointer<Node>& child : children) {
        if (child)
            child->makePathsRelative(folder);
    }
}

void Node::setAllCoords(int layer, const QMap<QUuid, QPointF>&, const QRectF& rect)
{
    // Only idea children take positions, and ideas cannot move yet; only a
    // canvas child takes the rect.
    if (CanvasNode* canvas = canvasChild(this))
        canvas->setCanvasRect_p(layer, rect);
    if (m_state == Active)
        notifyNodeChanged(ChangeGeometry);
}

QMap<QUuid, QPointF> Node::ideaPositions(int) const
{
    return QMap<QUuid, QPointF>();
}

QRectF Node::canvasRect(int layer) const
{
    const CanvasNode* canvas = canvasChild(this);
    return canvas ? canvas->canvasRect(layer) : QRectF();
}

void Node::fetchSettings(Node*)
{
}

std::unique_ptr<Node> Node::clone() const
{
    auto copy = std::make_unique<Node>();
    copyNodeState(copy.get(), this);
    return copy;
}

void Node::copyNodeState(Node* target, const Node* source)
{
    if (!target || !source)
        return;
    target->copyTaskSettings(*source);
    target->setState(source->state());
    target->setTitle(source->title());
}

DocumentUndoStack* Node::usableUndoStack() const
{
    DocumentObj* doc = document();
    DocumentUndoStack* stack = doc ? doc->undoStack() : nullptr;
    if (!stack || stack->isBusy())
        return nullptr;
    return stack;
}

void Node::pushOp(DocumentOp* op, bool execute)
{
    std::unique_ptr<DocumentOp> owned(op);
    if (!owned)
        return;
    if (DocumentUndoStack* stack = usableUndoStack()) {
        stack->push(owned.release());
        return;
    }
    if (execute)
        owned->redo();
}

void Node::beginMacro(const QString& text)
{
    if (DocumentUndoStack* stack = usableUndoStack())
        stack->beginMacro(text);
}

void Node::endMacro()
{
    if (DocumentUndoStack* stack = usableUndoStack())
        stack->endMacro();
}

OrbelUtil::OperationHandle Node::startOperation(const QString& text)
{
    if (DocumentUndoStack* stack = usableUndoStack())
        return stack->createOperationHandle(text, false);
    return OrbelUtil::OperationHandle();
}

void Node::appendCreationOps(QList<NodeOp*>& ops)
{
    if (Node* parent = m_parent.data())
        ops.append(new NodeCreateChildOp(parent, type(), id()));
    ops.append(new NodeIdOp(this, id()));
    ops.append(new NodeStateOp(this, m_state));
    ops.append(new NodeNameOp(this, m_title));
    const QList<QPointer<Node>> children = m_children;
    for (const QPointer<Node>& child : children) {
        if (child)
            child->appendCreationOps(ops);
    }
}

void Node::readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                   bool skipMetaData, bool renewIds, QList<Node*>* readList)
{
    NodeTreeReader::readNodePart(this, element, idMap, asTemplate, allLayers, skipMetaData, renewIds, readList);
}

void Node::resolveIdsAfterLoad(const QMap<QUuid, QUuid>& idMap)
{
    const QList<QPointer<Node>> children = m_children;
    for (const QPointer<Node>& child : children) {
        if (isLiving(child.data()))
            child->resolveIdsAfterLoad(idMap);
    }
}

void Node::afterLoad()
{
    const QList<QPointer<Node>> children = m_children;
    for (const QPointer<Node>& child : children) {
        if (isLiving(child.data()))
            child->afterLoad();
    }
}

void Node::connectTo(Node* sender, const char* signal, Node* receiver, const char* method)
{
    pushOp(new NodeConnectToOp(this, sender ? sender->id() : QUuid(), QString::fromLatin1(signal),
                               receiver ? receiver->id() : QUuid(), QString::fromLatin1(method)),
           true);
}

void Node::disconnectFrom(Node* sender, const char* signal, Node* receiver, const char* method)
{
    pushOp(new NodeDisconnectFromOp(this, sender ? sender->id() : QUuid(), QString::fromLatin1(signal),
                                    receiver ? receiver->id() : QUuid(), QString::fromLatin1(method)),
           true);
}

void Node::connect_p(QObject* sender, const char* signal, QObject* receiver, const char* method)
{
    if (!sender || !signal || !receiver || !method)
        return;
    const QMetaObject* senderMeta = sender->metaObject();
    const QMetaObject* receiverMeta = receiver->metaObject();
    PreparedConnection& prepared = preparedConnection(senderMeta, signal, receiverMeta, method);
    // The texts come normalised with the indices.
    ConnectionRecord record(sender, nullptr, receiver, nullptr);
    record.signal = prepared.recordSignal;
    record.method = prepared.recordMethod;
    auto* senderNode = qobject_cast<Node*>(sender);
    auto* receiverNode = qobject_cast<Node*>(receiver);
    // A relay to the parent made as a direct call is this connection.
    if (senderNode && prepared.signal.startsWith('2') && !prepared.method.isEmpty()
        && senderNode->relaysDirectly(receiver, prepared.signalIndex, prepared.methodIndex, prepared.method.at(0)))
        return;
    // Both ends that are nodes keep every record, so the shorter list
    // answers: a parent that hears all its children stays cheap to join.
    const Node* keeper = senderNode;
    if (!keeper || (receiverNode && receiverNode->m_connections.size() < keeper->m_connections.size()))
        keeper = receiverNode;
    if (keeper && keeper->m_connections.contains(record))
        return;
    const int signalIndex = prepared.signalIndex;
    const int methodIndex = prepared.methodIndex;
    bool connected = false;
    if (signalIndex >= 0 && methodIndex >= 0 && prepared.signal.at(0) == '2') {
        // The checked connection compares the members' signatures, the
        // costliest part of joining a node; a pair of members that passed
        // once passes again. Nodes do not watch connectNotify.
        if (senderNode && prepared.passedCheck) {
            connected = bool(QMetaObject::connect(sender, signalIndex, receiver, methodIndex, Qt::UniqueConnection));
        } else {
            connected = bool(QObject::connect(sender, senderMeta->method(signalIndex), receiver,
                                              receiverMeta->method(methodIndex), Qt::UniqueConnection));
            if (connected)
                prepared.passedCheck = true;
        }
    } else {
        // The string form says what is wrong with a member it cannot find.
        connected = bool(QObject::connect(sender, signal, receiver, method, Qt::UniqueConnection));
    }
    if (!connected)
        return;
    if (senderNode)
        appendConnectionRecord(senderNode->m_connections, record);
    // The last list to keep the record takes it over.
    if (receiverNode && receiverNode != senderNode)
        appendConnectionRecord(receiverNode->m_connections, std::move(record));
}

void Node::disconnect_p(QObject* sender, const char* signal, QObject* receiver, const char* method)
{
    const ConnectionRecord record(sender, signal, receiver, method);
    if (auto* senderNode = qobject_cast<Node*>(sender)) {
        senderNode->m_connections.removeOne(record);
        senderNode->dropRelaysMatching(signal, receiver, method);
    }
    if (auto* receiverNode = qobject_cast<Node*>(receiver))
        receiverNode->m_connections.removeOne(record);
    if (sender)
        QObject::disconnect(sender, signal, receiver, method);
}

void Node::notifyNodeChanged(int flags)
{
    if (m_batchDepth <= 0)
        emitNodeChanged(flags);
    else
        m_pendingFlags |= flags;
}

void Node::deliverChangeFlags(int flags)
{
    if (m_batchDepth <= 0)
        emitNodeChanged(flags);
    else
        m_pendingFlags |= flags;
}

void Node::openBatch()
{
    if (m_batchDepth == 0)
        m_pendingFlags = 0;
    ++m_batchDepth;
}

void Node::closeBatch()
{
    --m_batchDepth;
    if (m_batchDepth == 0)
        notifyNodeChanged(m_pendingFlags);
}

void Node::beginChangeBatch()
{
    emitNodeChanged(ChangeBatchBegin);
    openBatch();
}

void Node::endChangeBatch()
{
    emitNodeChanged(ChangeBatchEnd);
    closeBatch();
}

void Node::handleNodeChanged(int flags)
{
    notifyNodeChanged(flags);
}

int Node::emitChangeSignals(int groups)
{
    if (groups & (ChangeTitle | ChangeAppearance | ChangeContent)) {
        if (mayBeHeard<&Node::titleChanged>())
            emit titleChanged(id(), m_title);
        return ChangeTitle | ChangeContent;
    }
    return 0;
}

void Node::setState(int state)
{
    if (state == m_state)
        return;
    const int oldState = m_state;
    m_state = state;
    notePlacementChange();
    // A deleted idea no longer counts as folded or as a style item.
    if (state == Zombie || oldState == Zombie) {
        KeptChildCounts::follow(this);
    }
    onStateChanged(oldState, state);
    // What a class adds before any listener hears of the state, as a
    // handler of its own signal connected first would: not while blocked.
    if (!signalsBlocked())
        prepareStateAnnouncement();
    emit stateChanged(state);
}

void Node::prepareStateAnnouncement()
{
}

void Node::onStateChanged(int oldState, int newState)
{
    // On becoming active the node announces its values once.
    if (newState == Active && oldState != Active)
        deliverChangeFlags(announceChangeSignals(ChangeAppearance | ChangeGeometry));
}

Node::AnnouncementPass::AnnouncementPass(Node* node)
    : node(node)
    , outer(node->m_announcementPass)
{
    node->m_announcementPass = this;
}

Node::AnnouncementPass::~AnnouncementPass()
{
    node->m_announcementPass = outer;
}

int Node::announceChangeSignals(int groups)
{
    const AnnouncementPass pass(this);
    return emitChangeSignals(groups);
}

bool Node::mayBeHeard(int signalMethodIndex)
{
    AnnouncementPass* pass = m_announcementPass;
    if (!pass)
        return true;
    if (m_connectedSignalBits & (quint64(1) << (signalMethodIndex & 63))) {
        // The receivers run before the next announcement and may connect
        // anything, a receiver of every signal too.
        pass->everySignalHeard = -1;
        return true;
    }
    if (pass->everySignalHeard < 0) {
        // Nothing connects to the name of a node: when that signal counts as
        // connected, a receiver hears every signal (or, harmlessly, its name).
        static const QMetaMethod probe = QMetaMethod::fromSignal(&QObject::objectNameChanged);
        pass->everySignalHeard = isSignalConnected(probe) ? 1 : 0;
    }
    return pass->everySignalHeard == 1;
}

void Node::connectNotify(const QMetaMethod& signal)
{
    m_connectedSignalBits |= quint64(1) << (signal.methodIndex() & 63);
    static const int selectionSignal = QMetaMethod::fromSignal(&Node::isSelectedChanged).methodIndex();
    if (signal.methodIndex() == selectionSignal)
        m_selectionSignalNamed = true;
    if (signal.methodIndex() == changeSignal().methodIndex())
        ++m_changeReceivers;
}

// Qt tells of each connection to the signal taken away, by a disconnect or
// by its receiver's end (a receiver of every signal names no signal). It may
// hold its own lock meanwhile: nothing here asks Qt anything.
void Node::disconnectNotify(const QMetaMethod& signal)
{
    if (signal.isValid() && signal.methodIndex() == changeSignal().methodIndex() && m_changeReceivers > 0)
        --m_changeReceivers;
}

void Node::removeChangeBlindReceiver()
{
    if (m_changeBlindReceivers > 0)
        --m_changeBlindReceivers;
}

void Node::removeEverySignalReceiver()
{
    if (m_everySignalReceivers > 0)
        --m_everySignalReceivers;
}

void Node::setStateRecursive(int state)
{
    const bool top = !m_parent;
    if (top) {
        emitNodeChanged(ChangeBatchBegin);
        openBatch();
    }
    setState(state);
    const QList<QPointer<Node>> children = m_children;
    for (const QPointer<Node>& child : children) {
        if (child)
            child->setStateRecursive(state);
    }
    if (top) {
        emitNodeChanged(ChangeBatchEnd);
        closeBatch();
    }
}

void Node::setBlockSignals(bool on, int hint)
{
    if (on == signalsBlocked())
        return;
    pushOp(new NodeBlockSignalsOp(this, on, hint), true);
}

void Node::setBlockSignals_p(bool on, int hint)
{
    if (on == signalsBlocked())
        return;
    blockSignals(on);
    if (!on)
        announceChangeSignals(hint);
}

void Node::setSelected(bool selected, bool exclusive)
{
    Node* parent = m_parent.data();
    if (selected && exclusive && parent) {
        // The parent tells of the new selection once, not once per entry.
        const QPointer<Node> guardedParent(parent);
        const bool wasBlocked = parent->blockSignals(true);
        bool changed = false;
        const QList<QPointer<Node>> children = parent->m_children;
        for (const QPointer<Node>& child : children) {
            if (!child)
                continue;
            const bool was = child->m_selected;
            if (child.data() == this)
                setSelected(true, false);
            else
                child->setSelected(false, false);
            changed = changed || (child && child->m_selected != was);
        }
        if (!guardedParent)
            return;
        guardedParent->blockSignals(wasBlocked);
        if (changed)
            emit guardedParent->selectionChanged();
        return;
    }
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (parent) {
        if (selected) {
            m_selectionOrder = parent->m_selectionCount;
            parent->addToSelection(this);
        } else {
            parent->removeFromSelection(this);
        }
    }
    if (SelectionFollower* follower = m_selectionFollower;
        follower && m_everySignalReceivers == 1 && !m_selectionSignalNamed) {
        // The follower is the one receiver there can be: it hears what the
        // signal would have brought it. The id goes by reference: an item's
        // slot ignores it, and find all turns thousands of nodes whose id
        // would else be read for nothing.
        if (!signalsBlocked())
            follower->followSelection(this, storedId(), selected);
        return;
    }
    emit isSelectedChanged(id(), selected);
}

void Node::addToSelection(Node* child)
{
    if (!child || m_selectionMembers.contains(child))
        return;
    // The child takes the first freed entry; the list is searched only when
    // one was freed, so that selecting thousands of children one by one
    // does not walk the list for each.
    qsizetype freed = -1;
    for (qsizetype at = 0; m_selectionHoles > 0 && at < m_selection.size(); ++at) {
        if (!m_selection.at(at)) {
            freed = at;
            break;
        }
    }
    if (freed >= 0) {
        m_selection[freed] = child;
        --m_selectionHoles;
    } else {
        m_selection.append(child);
    }
    m_selectionMembers.insert(child);
    ++m_selectionCount;
    emit selectionChanged();
}

void Node::removeFromSelection(Node* child)
{
    if (!child)
        return;
    // While clearSelection deselects its entries it says where the next one
    // stands: no search from the front over the entries freed before it.
    qsizetype at = 0;
    if (selectionClearHint.parent == this && selectionClearHint.index < m_selection.size()
        && m_selection.at(selectionClearHint.index).data() == child) {
        at = selectionClearHint.index;
    }
    for (; at < m_selection.size(); ++at) {
        QPointer<Node>& entry = m_selection[at];
        if (entry.data() == child) {
            entry.clear();
            m_selectionMembers.remove(child);
            ++m_selectionHoles;
            --m_selectionCount;
            // Nothing is left selected: the freed entries go, so that the
            // next selection does not walk them.
            if (m_selectionCount == 0)
                forgetSelectionEntries();
            emit selectionChanged();
            return;
        }
    }
}

void Node::clearSelection()
{
    if (m_selectionCount == 0)
        return;
    const bool wasBlocked = blockSignals(true);
    // The entries are deselected in list order, each being the first still
    // selected when its turn comes.
    const QList<QPointer<Node>> entries = m_selection;
    for (qsizetype at = 0; at < entries.size() && m_selectionCount != 0; ++at) {
        Node* child = entries.at(at).data();
        if (!child || at >= m_selection.size() || m_selection.at(at).data() != child)
            continue;
        deselectEntry(this, at, child);
    }
    // What a listener selected meanwhile is deselected as before.
    for (int round = 0; round < 100000 && m_selectionCount != 0; ++round) {
        Node* first = nullptr;
        for (const QPointer<Node>& entry : std::as_const(m_selection)) {
            if (entry) {
                first = entry.data();
                break;
            }
        }
        if (!first)
            break;
        first->setSelected(false, false);
    }
    m_selectionCount = 0;
    if (!firstSelectedChild()) {
        forgetSelectionEntries();
    } else {
        m_selectionHoles = 0;
        for (const QPointer<Node>& entry : std::as_const(m_selection)) {
            if (!entry)
                ++m_selectionHoles;
        }
    }
    blockSignals(wasBlocked);
    emit selectionChanged();
}

void Node::forgetSelectionEntries()
{
    m_selection.clear();
    m_selectionMembers.clear();
    m_selectionHoles = 0;
}

void Node::selectNodesById(const QList<QUuid>& ids, bool clearFirst)
{
    // One notice for the clearing and the selecting together.
    const bool wasBlocked = blockSignals(true);
    if (clearFirst && m_selectionCount != 0)
        clearSelection();
    for (const QUuid& id : ids) {
        if (Node* node = findDescendantById(id))
            node->setSelected(true, false);
    }
    blockSignals(wasBlocked);
    emit selectionChanged();
}

QPointer<Node> Node::firstSelectedChild() const
{
    for (const QPointer<Node>& entry : m_selection) {
        if (entry)
            return entry;
    }
    return QPointer<Node>();
}

void Node::acceptPre(NodeActor* actor)
{
    if (actor)
        actor->preNode(this);
}

void Node::acceptPost(NodeActor* actor)
{
    if (actor)
        actor->postNode(this);
}

bool Node::hasLivingChild(const Node* child) const
{
    for (const QPointer<Node>& entry : m_children) {
        if (entry.data() == child)
            return true;
    }
    return false;
}

void Node::fileChildId(const QUuid& id, Node* child)
{
    QPointer<Node>& entry = m_childIdMap[id];
    if (!entry.isNull() && entry.data() != child)
        ++m_childIdTakeovers;
    entry = child;
}

Node* Node::childById(const QUuid& id) const
{
    Node* node = m_childIdMap.value(id).data();
    return isLiving(node) ? node : nullptr;
}

Node* Node::childByTitle(const QString& title, int mask, bool exact) const
{
    if (exact && mask == PlainNodeType && !m_mayHavePlainChild)
        return nullptr;
    // The canvas is looked up by title from every idea that is linked or
    // unlinked, and a map read from a file lists it after its thousands of
    // ideas and links. Only a child of the canvas's type can answer such a
    // lookup, and the list only grows at its end (an entry is replaced only
    // in replaceReferences, which starts the count again; no listed child
    // takes on the canvas's type: only ideas change type, among idea
    // kinds): the lookup starts past the leading children of other types.
    const bool canvasKind = holds(mask, CanvasNodeType);
    qsizetype index = canvasKind ? m_otherThanCanvasLeading : 0;
    bool leading = canvasKind;
    for (const qsizetype count = m_children.size(); index < count; ++index) {
        Node* child = m_children.at(index).data();
        if (leading) {
            if (!child || !holds(child->type(), CanvasNodeType)) {
                m_otherThanCanvasLeading = index + 1;
                continue;
            }
            leading = false;
        }
        if (isLiving(child) && matches(child->type(), mask, exact) && child->title() == title)
            return child;
    }
    return nullptr;
}

bool Node::hasChildWithTitle(const QString& title, int mask) const
{
    return childByTitle(title, mask, false) != nullptr;
}

QList<Node*> Node::childNodes() const
{
    QList<Node*> nodes;
    for (const QPointer<Node>& child : m_children) {
        if (child)
            nodes.append(child.data());
    }
    return nodes;
}

QList<Node*> Node::childNodesOfType(int mask) const
{
    // Most documents hold no idea of most kinds: then no walk.
    if (!KeptChildCounts::mayHoldType(this, mask))
        return {};
    QList<Node*> nodes;
    for (const QPointer<Node>& child : m_children) {
        if (child && holds(child->type(), mask))
            nodes.append(child.data());
    }
    return nodes;
}

NodeVectorIterator Node::childIterator() const
{
    return NodeVectorIterator(m_children);
}

NodeVectorIterator Node::selectionIterator() const
{
    return NodeVectorIterator(m_selection);
}

Node* Node::findDescendantById(const QUuid& id) const
{
    if (Node* child = childById(id))
        return child;
    for (const QPointer<Node>& child : m_children) {
        if (!child)
            continue;
        if (Node* found = child->findDescendantById(id))
            return found;
    }
    return nullptr;
}

Node* Node::findDescendantByTitle(const QString& title, int mask, bool exact) const
{
    if (Node* child = childByTitle(title, mask, exact))
        return child;
    for (const QPointer<Node>& child : m_children) {
        if (!child)
            continue;
        if (Node* found = child->findDescendantByTitle(title, mask, exact))
            return found;
    }
    return nullptr;
}

int Node::countDescendants(int mask) const
{
    int count = 0;
    for (const QPointer<Node>& child : m_children) {
        if (!isLiving(child.data()))
            continue;
        if (holds(child->type(), mask))
            ++count;
        count += child->countDescendants(mask);
    }
    return count;
}

QList<Node*> Node::descendantsOfType(int mask) const
{
    QList<Node*> nodes;
    for (const QPointer<Node>& child : m_children) {
        if (!isLiving(child.data()))
            continue;
        if (holds(child->type(), mask))
            nodes.append(child.data());
        nodes.append(child->descendantsOfType(mask));
    }
    return nodes;
}

QList<Node*> Node::siblings() const
{
    QList<Node*> nodes;
    const Node* parent = m_parent.data();
    if (!parent)
        return nodes;
    const QList<Node*> children = parent->childNodes();
    for (Node* child : children) {
        if (isLiving(child) && child->id() != id())
            nodes.append(child);
    }
    return nodes;
}

Node* Node::siblingById(const QUuid& id) const
{
    const Node* parent = m_parent.data();
    return parent ? parent->childById(id) : nullptr;
}

Node* Node::siblingByTitle(const QString& title, int mask) const
{
    const Node* parent = m_parent.data();
    return parent ? parent->childByTitle(title, mask, false) : nullptr;
}

Node* Node::findInAncestors(const QString& title, int mask, bool exact) const
{
    for (const Node* ancestor = m_parent.data(); ancestor; ancestor = ancestor->m_parent.data()) {
        if (Node* found = ancestor->childByTitle(title, mask, exact))
            return found;
        if (ancestor->m_parent.data() == ancestor)
            break;
    }
    return nullptr;
}

Node* Node::rootNode() const
{
    for (const Node* node = this; node; node = node->m_parent.data()) {
        if (node->type() == RootNodeType)
            return const_cast<Node*>(node);
        if (node->m_parent.data() == node)
            break;
    }
    return nullptr;
}

DocumentObj* Node::document() const
{
    for (const Node* node = this; node; node = node->m_parent.data()) {
        if (QObject* owner = node->m_owner.data())
            return qobject_cast<DocumentObj*>(owner);
        if (node->m_parent.data() == node)
            break;
    }
    return nullptr;
}

DocumentSettings* Node::documentSettings() const
{
    DocumentObj* owner = document();
    return owner ? owner->documentSettings() : nullptr;
}

namespace {

// The document node and the resources node are found the same way.
Node* wellKnownNode(const Node* start, int typeCode, const QString& title)
{
    if (start->type() == typeCode && start->title() == title)
        return const_cast<Node*>(start);
    if (const Node* root = start->rootNode())
        return root->childByTitle(title, typeCode, true);
    for (const Node* node = start->parentNode(); node; node = node->parentNode()) {
        if (node->type() == typeCode && node->title() == title)
            return const_cast<Node*>(node);
        if (node->parentNode() == node)
            break;
    }
    return nullptr;
}

} // namespace

Node* Node::documentNode() const
{
    return wellKnownNode(this, LayeredNodeType, QStringLiteral("document"));
}

Node* Node::resourcesNode() const
{
    return wellKnownNode(this, PlainNodeType, QStringLiteral("resources"));
}

void Node::emitGetMyValuesFromClients()
{
    emit getMyValuesFromClients();
    const QList<QPointer<Node>> children = m_children;
    for (const QPointer<Node>& child : children) {
        if (child)
            child->emitGetMyValuesFromClients();
    }
}

int Node::emitContentsChanged()
{
    emit contentsChanged();
    emit contentsChanged(id());
    return ChangeContent;
}

int Node::emitTitleChanged()
{
    emit titleChanged(id(), m_title);
    return ChangeTitle | ChangeContent;
}

void Node::startTask(QObject* owner)
{
    start(2, owner);
    const QList<QPointer<Node>> children = m_children;
    for (const QPointer<Node>& child : children) {
        if (child)
            child->startTask(owner);
    }
}

void Node::stopTask()
{
    const QList<QPointer<Node>> children = m_children;
    for (const QPointer<Node>& child : children) {
        if (child)
            child->stopTask();
    }
    stop();
}

void Node::runTask(double elapsedMs)
{
    const QList<QPointer<Node>> children = m_children;
    for (const QPointer<Node>& child : children) {
        if (child)
            child->runTask(elapsedMs);
    }
}

} // namespace Orbel::Document
