#pragma once

#include "core/anim/task.h"
#include "core/ops/operationhandle.h"
#include "core/util/iditem.h"
#include "core/util/uuidkey.h"
#include "model/node/connectionrecord.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QSet>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <memory>

class QDomNode;

namespace Orbel::Document {

class CanvasNode;
class DocumentObj;
class DocumentOp;
class DocumentSettings;
class DocumentUndoStack;
class NodeActor;
class NodeOp;
class NodeVectorIterator;
class SelectionFollower;

// The base of every object in a document's model. A document is one tree of
// nodes; every change a user can undo goes through an operation: a public
// setter builds it and hands it to pushOp, and the operation's redo and undo
// call the setter's _p twin, which changes the value without an operation.
//
// Child and selection lists only ever grow: a leaving node's entry is
// emptied in place, and every walk skips empty entries. A deleted node is a
// zombie until the event loop destroys it; lookups treat it as absent.
class Node : public QObject, public Util::IDItem, public AnimMan::Task
{
    Q_OBJECT

public:
    enum State : int {
        Created = 0,
        Restoring = 1,
        Active = 2,
        Zombie = 3,
    };

    // A node is of a class when its type() holds every bit of the class's code.
    enum TypeCode : int {
        PlainNodeType = 0x1,
        RootNodeType = 0x3,
        LayeredNodeType = 0x5,
        CanvasNodeType = 0x29,
        BlobNodeType = 0x41,
        ShapeNodeType = 0x81,
        DrawableNodeType = 0x109,
        IdeaNodeType = 0x309,
        LinkNodeType = 0x509,
        HyperlinkIdeaType = 0xB09,
        TextIdeaType = 0x1309,
        TOCIdeaType = 0x2309,
        BibliographyIdeaType = 0x4309,
        ReferenceIdeaType = 0x8309,
        TableIdeaType = 0x10309,
        LOTIdeaType = 0x20309,
        ImageIdeaType = 0x40309,
        LOIIdeaType = 0x80309,
    };

    // The groups of changes that nodeChanged reports; listeners test the bits
    // they care about.
    enum ChangeFlag : int {
        ChangeId = 0x1,
        ChangeChildAdded = 0x2,
        ChangeChildRemoved = 0x4,
        ChangeLinks = 0x8,
        ChangeIdeaKind = 0x20,
        // Texts, document variables, images, tables, references.
        ChangeContent = 0x40,
        ChangeGeometry = 0x80,
        ChangeAppearance = 0x100,
        // Structural properties of an idea; reported with 0x100 or 0x140.
        ChangeStructure = 0x200,
        // The ideas a text refers to.
        ChangeReferences = 0x400,
        // Reported together with ChangeContent.
        ChangeTitle = 0x800,
        ChangeShapeDefinition = 0x8000,
        ChangeBatchBegin = 0x10000,
        ChangeBatchEnd = 0x20000,
    };

    // Builds the node class of one type code with the given id.
    using NodeCreator = std::unique_ptr<Node> (*)(const QUuid& id);
    // Deletes a child undoably the way its class needs.
    using DeleteRoutine = void (*)(Node* child);

    // A null id is replaced by a new one.
    explicit Node(const QUuid& id = QUuid());
    ~Node() override;

    // Node classes announce themselves here (see nodeclasses.cpp) so that
    // createChild_p and deleteChild can build and delete them by type code.
    static void registerNodeClass(int typeCode, NodeCreator creator);
    // classCode: one of the class codes deleteChild tests (idea, link, shape,
    // blob, canvas, root, layered).
    static void registerDeleteRoutine(int classCode, DeleteRoutine routine);

    virtual int type() const;
    // The English name of the type code ("Node", "Idea", ...); "Unknown".
    QString typeName() const;
    // exact: the type equals mask; else it holds every bit of mask.
    bool isOfType(int mask, bool exact = false) const;

    virtual QString title() const;
    QString previousTitle() const { return m_previousTitle; }
    // Stores without an operation; announces only while Active.
    virtual void setTitle_p(const QString& title);
    virtual void setId_p(const QUuid& id);
    // Also re-keys the node in its parent's id map.
    void assignId(const QUuid& id) override;
    // One undoable title change; nothing when the text does not occur.
    virtual void replaceInTitle(const QString& before, const QString& after);
    virtual void replaceReferences(Node* old, Node* replacement);

    Node* parentNode() const { return m_parent.data(); }
    virtual void setParentNode(Node* parent);
    QObject* owner() const { return m_owner.data(); }
    virtual void setOwner(QObject* owner);

    // A receiver of all the node's signals that has no use for
    // nodeChanged() (a canvas item follows the node's own signals) says so
    // while it hears the node. While one does and no receiver of
    // nodeChanged() itself ever joined, a change reaches the relay to the
    // parent alone: a command over every link of a large map would else
    // send each link's change to its item for nothing. A receiver of all
    // signals that wants the changes beside such a one connects to
    // nodeChanged() by name too.
    void addChangeBlindReceiver() { ++m_changeBlindReceivers; }
    void removeChangeBlindReceiver();

    // A receiver of all the node's signals (a connection of signal index
    // -1) tells the node while it hears it: Qt tells a sender nothing of
    // such connections. While the one such receiver is the node's selection
    // follower and nothing ever connected to isSelectedChanged() by name, a
    // selection change reaches the follower by a call instead of the signal:
    // find all turns thousands of nodes, and Qt's delivery reads each node's
    // and each receiver's connection data for the one receiver there is. A
    // receiver of all signals that does not tell misses those changes while
    // a follower is set.
    void addEverySignalReceiver() { ++m_everySignalReceivers; }
    void removeEverySignalReceiver();
    // The follower is one of those receivers; none takes it back.
    void setSelectionFollower(SelectionFollower* follower) { m_selectionFollower = follower; }
    SelectionFollower* selectionFollower() const { return m_selectionFollower; }

    // Children. createChild_p makes the child without an operation; callers
    // find it by its id afterwards.
    void createChild_p(int type, const QUuid& id);
    void createChild(int type, const QUuid& id);
    // A plain child with a new id, made undoably; none when it failed.
    Node* createPlainChild();
    // A canvas child of parent, made undoably; none without a parent or when
    // it cannot be found after its creation.
    static CanvasNode* createCanvasNode(Node* parent);
    void deleteChild(Node* child);
    void pushDeleteChildOp(Node* child);
    void deleteChild_p(Node* child);
    // Takes the child out of the lists without deleting it.
    void removeChild_p(Node* child);
    // How many of the listed children have a body (an idea's text). A title
    // change rewrites links in its siblings' bodies and skips the walk when
    // there are none.
    int childrenWithBody() const { return m_childrenWithBody; }
    // The listed children whose body may hold an anchor (a link to another
    // node), in the order of their ids: a title change rewrites the links
    // in these bodies only, not in every sibling's.
    QList<Node*> childrenWithAnchors() const;
    // Introduces a new child to its siblings: onSibling runs for every pair
    // of the child and a sibling that watches its siblings (both ways).
    virtual void connectToSiblings();
    virtual void onSibling(Node* sibling);
    // Whether the node wants onSibling for every sibling; most nodes do not,
    // which keeps adding a child to a large parent cheap.
    virtual bool watchesSiblings() const;
    // For a node that begins to watch after it was added: runs onSibling
    // for every sibling and keeps it introduced to later ones.
    void startWatchingSiblings();
    virtual void initChildren();
    virtual void makePathsRelative(const QString& folder);
    virtual void setAllCoords(int layer, const QMap<QUuid, QPointF>& positions, const QRectF& canvasRect);
    // The positions of the idea children on the layer.
    QMap<QUuid, QPointF> ideaPositions(int layer) const;
    // The canvas child's rect on the layer; a null rect without a canvas.
    QRectF canvasRect(int layer) const;
    // Takes defaults from the document's styles; nothing here.
    virtual void fetchSettings(Node* documentNode);

    // A copy without children, parent, owner or selection, with a new id.
    virtual std::unique_ptr<Node> clone() const;
    // The part every clone shares: tick interval, state and title.
    static void copyNodeState(Node* target, const Node* source);

    // Takes ownership of op. Pushes it on the document's undo stack when
    // there is one that is not busy; otherwise runs it at once (execute) or
    // drops it.
    virtual void pushOp(DocumentOp* op, bool execute);
    virtual void beginMacro(const QString& text);
    virtual void endMacro();
    // A handle that groups the operations pushed while it lives; an empty
    // handle without a usable undo stack.
    virtual OrbelUtil::OperationHandle startOperation(const QString& text);
    // Appends the operations that re-create this node and its subtree.
    virtual void appendCreationOps(QList<NodeOp*>& ops);

    // Reading the native format: the title, the id and one child for each
    // child element of a known kind (NodeTreeReader). A class that reads
    // more calls this too. Throws Util::Exception.
    virtual void readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                         bool skipMetaData, bool renewIds, QList<Node*>* readList);
    // Turns the ids stored while reading into those of the nodes now; the
    // base passes it on to the living children in order.
    virtual void resolveIdsAfterLoad(const QMap<QUuid, QUuid>& idMap);
    // The last step of reading; the base passes it on to the living children.
    virtual void afterLoad();

    // Recorded connections. connectTo and disconnectFrom are undoable.
    virtual void connectTo(Node* sender, const char* signal, Node* receiver, const char* method);
    virtual void disconnectFrom(Node* sender, const char* signal, Node* receiver, const char* method);
    virtual void connect_p(QObject* sender, const char* signal, QObject* receiver, const char* method);
    virtual void disconnect_p(QObject* sender, const char* signal, QObject* receiver, const char* method);
    const QList<ConnectionRecord>& connectionRecords() const { return m_connections; }

    // Change notification.
    virtual void notifyNodeChanged(int flags);
    void beginChangeBatch();
    void endChangeBatch();
    // Re-emits the specific signals of the groups; returns the groups covered.
    virtual int emitChangeSignals(int groups);
    int state() const { return m_state; }
    void setState(int state);

    // The classes the casts ask for (drawableNodeCast, ideaNodeCast,
    // linkNodeCast and their const forms). The answer is qobject_cast's for
    // the class, read from the node itself: qobject_cast reads the object's
    // private data too, one more cache miss per node in the walks over a
    // large document.
    enum InstanceClass : quint8 {
        DrawableInstance = 0x1,
        IdeaInstance = 0x2,
        LinkInstance = 0x4,
    };
    bool isInstanceOf(InstanceClass instanceClass) const { return (m_instanceClasses & instanceClass) != 0; }
    virtual void onStateChanged(int oldState, int newState);
    // The node and its whole subtree; the top of the pass reports one batch.
    void setStateRecursive(int state);
    void setBlockSignals_p(bool on, int hint);

    // Selection of children.
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool exclusive);
    int selectionOrder() const { return m_selectionOrder; }
    int selectionCount() const { return m_selectionCount; }
    void addToSelection(Node* child);
    void removeFromSelection(Node* child);
    void clearSelection();
    void selectNodesById(const QList<QUuid>& ids, bool clearFirst);
    QPointer<Node> firstSelectedChild() const;

    virtual void acceptPre(NodeActor* actor);
    virtual void acceptPost(NodeActor* actor);

    // Lookups. Entries of deleted nodes are skipped; titles compare exactly.
    Node* childById(const QUuid& id) const;
    // Whether a child ever took an id that another listed child held. While
    // none did, no two children hold one id and childById finds each.
    bool childIdsMayRepeat() const { return m_childIdTakeovers != 0; }
    // exact: the type equals mask; else it holds every bit of mask.
    Node* childByTitle(const QString& title, int mask, bool exact) const;
    bool hasChildWithTitle(const QString& title, int mask) const;
    QList<Node*> childNodes() const;
    QList<Node*> childNodesOfType(int mask) const;
    NodeVectorIterator childIterator() const;
    NodeVectorIterator selectionIterator() const;
    // The selection list in place, empty slots included (read-only walks).
    const QList<QPointer<Node>>& selectionEntries() const { return m_selection; }
    Node* findDescendantById(const QUuid& id) const;
    Node* findDescendantByTitle(const QString& title, int mask, bool exact) const;
    int countDescendants(int mask) const;
    QList<Node*> descendantsOfType(int mask) const;
    QList<Node*> siblings() const;
    Node* siblingById(const QUuid& id) const;
    Node* siblingByTitle(const QString& title, int mask) const;
    Node* findInAncestors(const QString& title, int mask, bool exact) const;
    Node* rootNode() const;
    DocumentObj* document() const;
    // The settings of document(), made on first use; none without a document.
    DocumentSettings* documentSettings() const;
    Node* documentNode() const;
    Node* resourcesNode() const;

    void emitGetMyValuesFromClients();
    // Emit the signals and return the flags for the caller to report.
    int emitContentsChanged();
    int emitTitleChanged();

    // A node runs every second tick and passes the ticks on to its children.
    void startTask(QObject* owner) override;
    void stopTask() override;
    void runTask(double elapsedMs) override;

public slots:
    virtual void setTitle(const QString& n);
    virtual void setId(const QUuid& id);
    virtual void setBlockSignals(bool on, int hint);
    void handleNodeChanged(int flags);

signals:
    void idChanged(const QUuid& oldId, const QUuid& newId);
    void titleChanged(const QUuid& id, const QString& title);
    void contentsChanged();
    void contentsChanged(const QUuid& id);
    void getMyValuesFromClients();
    void childRegistered(const QUuid& id);
    void childDeleted(const QUuid& id);
    void childReady(const QUuid& id);
    void nodeChanged(int flags);
    void isSelectedChanged(const QUuid& id, bool selected);
    void selectionChanged();
    void stateChanged(int state);

protected:
    // A child calls this whenever its body or its parent may have changed;
    // the parent's childrenWithBody and childrenWithAnchors follow.
    void countInParent(bool withBody, bool withAnchors);

    // setState runs this after onStateChanged and before stateChanged is
    // emitted, except while the node's signals are blocked; nothing here.
    virtual void prepareStateAnnouncement();

    // Whether an announcement of a signal can reach a receiver. Outside an
    // announcement pass (emitChangeSignals from setState or unblocking) the
    // answer is always yes; inside one it is no only when no receiver was
    // ever connected to a signal of this node sharing the signal's bit and
    // no receiver hears all the node's signals. A receiver joined later is
    // counted as it joins.
    bool mayBeHeard(int signalMethodIndex);
    template<auto Signal>
    bool mayBeHeard()
    {
        static const int index = QMetaMethod::fromSignal(Signal).methodIndex();
        return mayBeHeard(index);
    }
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;
    // Whether a receiver was ever connected to a signal of this node sharing
    // the signal's bit (a receiver of every signal leaves none).
    bool signalBitSet(int signalMethodIndex) const
    {
        return (m_connectedSignalBits & (quint64(1) << (signalMethodIndex & 63))) != 0;
    }

    // The constructor of each class isInstanceOf() knows marks the node
    // first thing; its destructor unmarks it last, as the class's meta
    // object stops answering for the node there.
    void markInstanceOf(InstanceClass instanceClass, bool on)
    {
        if (on)
            m_instanceClasses |= instanceClass;
        else
            m_instanceClasses &= quint8(~instanceClass);
    }

private:
    // One emitChangeSignals pass: whether a receiver hears every signal of
    // the node is asked once, and again after any announcement was heard.
    struct AnnouncementPass
    {
        explicit AnnouncementPass(Node* node);
        ~AnnouncementPass();
        Node* node;
        AnnouncementPass* outer;
        int everySignalHeard = -1;
    };
    int announceChangeSignals(int groups);

    void uncountInParent();
    // Empties the selection list and what is kept about it.
    void forgetSelectionEntries();
    // Undo stack of the document when it can take an operation now.
    DocumentUndoStack* usableUndoStack() const;
    bool hasLivingChild(const Node* child) const;
    // Files the child under the id, counting a takeover of another child's.
    void fileChildId(const QUuid& id, Node* child);
    // Emits or collects flags without going through the virtual notifier.
    void deliverChangeFlags(int flags);
    void openBatch();
    void closeBatch();

    QPointer<QObject> m_owner;
    int m_batchDepth = 0;
    int m_pendingFlags = 0;
    QList<QPointer<Node>> m_selection;
    // The children listed in m_selection, and how many of its entries were
    // freed since it was last emptied.
    QSet<const Node*> m_selectionMembers;
    qsizetype m_selectionHoles = 0;
    int m_selectionCount = 0;
    int m_state = Created;
    // Next to the state, which the walks that cast read as well.
    quint8 m_instanceClasses = 0;
    // Whether a plain node ever joined the children: plain children are
    // looked up by title (the "resources" node) from every idea, and a
    // parent of thousands of ideas has none.
    bool m_mayHavePlainChild = false;
    // How many children at the front of the list are gone or of a type
    // other than the canvas's, as far as a canvas lookup has walked
    // (childByTitle).
    mutable qsizetype m_otherThanCanvasLeading = 0;
    // Whether the parent counts this node in its childrenWithBody and
    // childrenWithAnchors.
    bool m_countedWithBody = false;
    bool m_countedWithAnchors = false;
    int m_childrenWithBody = 0;
    QSet<Node*> m_childrenWithAnchors;
    QList<ConnectionRecord> m_connections;
    // The children that watch their siblings (watchesSiblings).
    QList<QPointer<Node>> m_siblingWatchers;
    QList<QPointer<Node>> m_children;
    Util::UuidHash<QPointer<Node>> m_childIdMap;
    quint64 m_childIdTakeovers = 0;
    QString m_previousTitle;
    // The parent, the title and what a selection change reads, side by side:
    // find reads every title, and a match selected next finds the rest in
    // the memory the title was read from rather than in lines of its own.
    QPointer<Node> m_parent;
    QString m_title;
    SelectionFollower* m_selectionFollower = nullptr;
    int m_selectionOrder = 0;
    int m_everySignalReceivers = 0;
    bool m_selected = false;
    // Set once anything connects to isSelectedChanged() by name; never
    // cleared (a receiver that dies is not told to the node).
    bool m_selectionSignalNamed = false;
    // The signals receivers were connected to, a bit for each method index
    // modulo 64 (signals share bits); never cleared.
    quint64 m_connectedSignalBits = 0;
    int m_changeBlindReceivers = 0;
    // The receivers connected to nodeChanged() itself, by name, and still
    // there. A disconnect of every signal at once names none, so those it
    // took stay counted: the count may stay high, never falls short.
    int m_changeReceivers = 0;
    AnnouncementPass* m_announcementPass = nullptr;

    // The relays of a child's changes and id changes to its parent, made
    // without a Qt connection while none was needed (see joinChangeRelay).
    void joinChangeRelay(Node* parent);
    void joinIdRelay(Node* parent);
    void leaveIdRelay(Node* parent);
    // Takes the relays away as a disconnect of these texts would.
    void dropRelaysMatching(const char* signal, QObject* receiver, const char* method);
    bool relaysDirectly(const QObject* receiver, int signalIndex, int methodIndex, char methodCode) const;
    void emitNodeChanged(int flags);
    void emitIdChanged(const QUuid& oldId, const QUuid& newId);
    // The node that hears this node's changes first, by a direct call.
    QPointer<Node> m_changeRelay;
    // Whether the parent hears this node's id changes first, by a direct call.
    bool m_relaysIdToParent = false;
};

} // namespace Orbel::Document
