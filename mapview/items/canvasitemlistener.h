#pragma once

#include "model/node/selectionfollower.h"

#include <QGraphicsObject>
#include <QPointer>
#include <QVarLengthArray>

#include <array>
#include <utility>
#include <vector>

namespace Orbel::MMView {

// The graphics object beneath every canvas item: it hears every signal of
// the objects the item follows through one connection per object, and hands
// each signal on to the item's slots that a route table names for it, in the
// table's order. A map of many ideas so makes one connection per node and
// item instead of tens, and no object of its own per item to receive them.
//
// The connection takes all the sender's signals (Qt's signal index -1), so
// it is heard after the receivers of the one signal emitted, and it stays
// until the item forgets the sender or either side goes. Another item is
// heard through that item's own connection to itself, which hands its
// signals on to the items that hear it in the order they started to: each
// idea item so makes one connection for all the links that follow it.
//
// The first listener of a model node is its selection follower: while no
// other receiver could hear the node's isSelectedChanged(), the node calls
// it instead of sending the signal, and it hands the change on as it would
// the signal.
class CanvasItemListener : public QGraphicsObject, public Document::SelectionFollower
{
public:
    // Slots of the item by the signal that reaches them: built once per
    // item class from the item's routes.
    class Table
    {
    public:
        void add(int signalIndex, int slotIndex);
        // Closes the table: the slots of each signal in the order added.
        void finish();
        // The slots a signal reaches, [first, last).
        const int* slotsBegin(int signalIndex) const;
        const int* slotsEnd(int signalIndex) const;
        bool isEmpty() const { return m_pairs.empty() && m_slots.empty(); }

    private:
        std::vector<std::pair<int, int>> m_pairs;
        std::vector<int> m_offsets;
        std::vector<int> m_slots;
    };

    explicit CanvasItemListener(QGraphicsItem* parent = nullptr);
    ~CanvasItemListener() override;

    // The item hears sender's signals through the table from now on, after
    // the tables it already hears the sender through; nothing when it does.
    void listen(QObject* sender, const Table* table);
    // Stops hearing the sender through any table, and takes away every
    // other connection from the sender to this object with it.
    void forget(QObject* sender);

    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;
    void followSelection(Document::Node* node, const QUuid& id, bool selected) override;

    // For a loop that selects many nodes in turn: asks the processor, some
    // nodes ahead, for the first lines of the item that follows the node's
    // selection, so that the turn of that node need not wait for them.
    static void prefetchFollower(const Document::Node* node);

protected:
    // The one slot the followed node's selection changes reach, or -1.
    int selectionSlot() const { return m_selectionSlot; }

private:
    struct Binding
    {
        // Compared with the sender of a signal: a sender's guard is cleared
        // before it sends destroyed().
        const QObject* address = nullptr;
        QPointer<QObject> sender;
        // The first two tables the sender is heard through (an item hears
        // most senders through one); any further ones wait in m_moreTables.
        std::array<const Table*, 2> tables{};
        // Further tables of the sender wait in m_moreTables: each signal
        // reads that list only then.
        bool moreTables = false;
        // Heard through the sender's hand-on to the items that hear it.
        bool handedOn = false;
        // A model node told that this item has no use for its nodeChanged().
        bool changeBlind = false;
        // An idea told that this item has no use for its rectChanged() and
        // movedBy().
        bool placeBlind = false;
        // A model node told of the connection to all its signals, and
        // whether this item is its selection follower.
        bool countedAtNode = false;
        bool followsSelection = false;
    };
    // Whether a table routes the sender's nodeChanged() to a slot.
    static bool routesChanges(const Table* table);
    // Tells the node, once, that the binding's tables route none of its
    // changes, or takes that back.
    static void setChangeBlind(Binding& binding, bool blind);
    // Whether a table routes an idea's rectChanged() or movedBy() to a slot.
    static bool routesPlaceDetails(const Table* table);
    // The same for those two signals of an idea.
    static void setPlaceBlind(Binding& binding, bool blind);
    // Tells the sender what this binding has no use for, or takes all of
    // it back.
    static void setBlind(Binding& binding, bool blind);
    // Tells a model node sender of the connection to all its signals, and
    // makes this item its selection follower when it has none.
    void joinNode(Binding& binding);
    // Takes back what joinNode told a sender still there.
    void leaveNode(Binding& binding);
    // Hands the signal on to this item's slots that its tables name for
    // the sender; false when a slot deleted this item.
    bool handOn(QObject* from, int signal, void** arguments);
    // The items that hear this one, in the order they started to; an item
    // that stops while a signal is handed on leaves a null entry until the
    // hand-on ends.
    void addHearer(CanvasItemListener* hearer);
    void dropHearer(const CanvasItemListener* hearer);
    // A table with a route for destroyed() is heard by a connection of its
    // own: the hand-on ends before the sender's QObject part sends it.
    static bool handsOnWhole(const QObject* sender, const Table* table);
    void dropDeadBindings();
    // Notes the sender of the one binding connected to the listener's
    // method, or none when several are; after every change of bindings.
    void noteConnectedSenders();
    bool hears(const QObject* sender, const Table* table) const;
    // The tables the sender is heard through, in the order added.
    void tablesOf(const QObject* sender, QVarLengthArray<const Table*, 4>& out) const;
    void dropMoreTables(const QObject* sender);
    // Notes the one slot the followed node's selection changes reach, or
    // none; after every change of bindings or tables.
    void noteSelectionRoute();

    // While this item follows the selection of one node only, and its
    // tables route that node's isSelectedChanged() to one slot, that slot:
    // a change reaches it without a look through the bindings. Beside the
    // follower's own pointer, which the node reads to call it; -1 otherwise.
    int m_selectionSlot = -1;
    // Set while a signal is handed on: the flag the destructor raises.
    bool* m_deleted = nullptr;
    // Room for the senders of a link item (its node and its two ends)
    // without a block of their own.
    QVarLengthArray<Binding, 3> m_bindings;
    std::vector<std::pair<const QObject*, const Table*>> m_moreTables;
    const QObject* m_onlyConnectedSender = nullptr;
    // Room for the links of an idea in a tree: its parent's and two
    // children's.
    QVarLengthArray<CanvasItemListener*, 3> m_hearers;
    int m_handingOn = 0;
    bool m_hearersDropped = false;
    bool m_hearsItself = false;
};

} // namespace Orbel::MMView
