#include "mapview/items/canvasitemlistener.h"

#include "mapview/items/canvasitem.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"

#include <QMetaMethod>

#include <algorithm>

namespace Orbel::MMView {

namespace {

// The methods the listener's connections name: past every method of any
// item class, so that only the listener's own qt_metacall takes them (Qt
// keeps the index of a connection's method in 16 bits, and hands it to
// qt_metacall as the connection names it). The item's connection to itself
// names its sender by its method, as does an item's one connection to
// another object; past that Qt is asked, which walks the connections made to
// the item, newest first, up to the sender's (as it does for the signal's
// index in any case). Whatever an item hears often goes through the
// listener, or through a connection made to another object.
constexpr int senderMethod = 0xffff;
constexpr int ownMethod = 0xfffe;

} // namespace

// --- Table ---------------------------------------------------------------------

void CanvasItemListener::Table::add(int signalIndex, int slotIndex)
{
    if (signalIndex >= 0 && slotIndex >= 0)
        m_pairs.emplace_back(signalIndex, slotIndex);
}

void CanvasItemListener::Table::finish()
{
    std::stable_sort(m_pairs.begin(), m_pairs.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    const int signalCount = m_pairs.empty() ? 0 : m_pairs.back().first + 1;
    m_offsets.assign(size_t(signalCount) + 1, 0);
    m_slots.clear();
    m_slots.reserve(m_pairs.size());
    size_t next = 0;
    for (int signal = 0; signal < signalCount; ++signal) {
        m_offsets[size_t(signal)] = int(m_slots.size());
        while (next < m_pairs.size() && m_pairs[next].first == signal)
            m_slots.push_back(m_pairs[next++].second);
    }
    m_offsets[size_t(signalCount)] = int(m_slots.size());
    m_pairs.clear();
    m_pairs.shrink_to_fit();
}

const int* CanvasItemListener::Table::slotsBegin(int signalIndex) const
{
    if (signalIndex < 0 || size_t(signalIndex) + 1 >= m_offsets.size())
        return nullptr;
    return m_slots.data() + m_offsets[size_t(signalIndex)];
}

const int* CanvasItemListener::Table::slotsEnd(int signalIndex) const
{
    if (signalIndex < 0 || size_t(signalIndex) + 1 >= m_offsets.size())
        return nullptr;
    return m_slots.data() + m_offsets[size_t(signalIndex) + 1];
}

// --- Listener ------------------------------------------------------------------

CanvasItemListener::CanvasItemListener(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
}

CanvasItemListener::~CanvasItemListener()
{
    if (m_deleted)
        *m_deleted = true;
    for (Binding& each : m_bindings) {
        if (each.handedOn) {
            if (auto* item = static_cast<CanvasItemListener*>(each.sender.data()))
                item->dropHearer(this);
        }
        setBlind(each, false);
        leaveNode(each);
    }
}

bool CanvasItemListener::routesChanges(const Table* table)
{
    static const int changed = QMetaMethod::fromSignal(&Document::Node::nodeChanged).methodIndex();
    return table->slotsBegin(changed) != table->slotsEnd(changed);
}

void CanvasItemListener::setChangeBlind(Binding& binding, bool blind)
{
    if (binding.changeBlind == blind)
        return;
    auto* node = qobject_cast<Document::Node*>(binding.sender.data());
    if (!node)
        return;
    binding.changeBlind = blind;
    if (blind)
        node->addChangeBlindReceiver();
    else
        node->removeChangeBlindReceiver();
}

bool CanvasItemListener::routesPlaceDetails(const Table* table)
{
    static const int rect = QMetaMethod::fromSignal(&Document::IdeaNode::rectChanged).methodIndex();
    static const int movedBy = QMetaMethod::fromSignal(&Document::IdeaNode::movedBy).methodIndex();
    return table->slotsBegin(rect) != table->slotsEnd(rect) || table->slotsBegin(movedBy) != table->slotsEnd(movedBy);
}

void CanvasItemListener::setPlaceBlind(Binding& binding, bool blind)
{
    if (binding.placeBlind == blind)
        return;
    auto* idea = qobject_cast<Document::IdeaNode*>(binding.sender.data());
    if (!idea)
        return;
    binding.placeBlind = blind;
    if (blind)
        idea->addPlaceBlindReceiver();
    else
        idea->removePlaceBlindReceiver();
}

void CanvasItemListener::setBlind(Binding& binding, bool blind)
{
    setChangeBlind(binding, blind);
    setPlaceBlind(binding, blind);
}

void CanvasItemListener::joinNode(Binding& binding)
{
    auto* node = qobject_cast<Document::Node*>(binding.sender.data());
    if (!node || binding.countedAtNode)
        return;
    node->addEverySignalReceiver();
    binding.countedAtNode = true;
    if (!node->selectionFollower()) {
        node->setSelectionFollower(this);
        binding.followsSelection = true;
    }
}

void CanvasItemListener::leaveNode(Binding& binding)
{
    // Only a node was told; a sender gone took what it was told with it.
    if (!binding.countedAtNode || !binding.sender)
        return;
    auto* node = static_cast<Document::Node*>(binding.sender.data());
    if (binding.followsSelection && node->selectionFollower() == this)
        node->setSelectionFollower(nullptr);
    node->removeEverySignalReceiver();
    binding.countedAtNode = false;
    binding.followsSelection = false;
}

bool CanvasItemListener::handsOnWhole(const QObject* sender, const Table* table)
{
    // Only another item hands on (every item is a CanvasItem); destroyed()
    // is signal 0.
    return qobject_cast<const CanvasItem*>(sender) && table->slotsBegin(0) == table->slotsEnd(0);
}

void CanvasItemListener::addHearer(CanvasItemListener* hearer)
{
    if (!m_hearsItself) {
        QMetaObject::connect(this, -1, this, ownMethod, Qt::DirectConnection);
        m_hearsItself = true;
    }
    m_hearers.append(hearer);
}

void CanvasItemListener::dropHearer(const CanvasItemListener* hearer)
{
    for (qsizetype i = m_hearers.size() - 1; i >= 0; --i) {
        if (m_hearers[i] != hearer)
            continue;
        if (m_handingOn > 0) {
            m_hearers[i] = nullptr;
            m_hearersDropped = true;
        } else {
            m_hearers.remove(i);
        }
    }
}

void CanvasItemListener::dropDeadBindings()
{
    for (qsizetype i = m_bindings.size() - 1; i >= 0; --i) {
        if (m_bindings[i].sender.isNull()) {
            dropMoreTables(m_bindings[i].address);
            m_bindings.remove(i);
        }
    }
    noteConnectedSenders();
    noteSelectionRoute();
}

void CanvasItemListener::dropMoreTables(const QObject* sender)
{
    if (m_moreTables.empty())
        return;
    std::erase_if(m_moreTables, [sender](const auto& each) { return each.first == sender; });
}

bool CanvasItemListener::hears(const QObject* sender, const Table* table) const
{
    for (const Binding& each : m_bindings) {
        if (each.address != sender)
            continue;
        if (each.tables[0] == table || each.tables[1] == table)
            return true;
        return each.moreTables
            && std::find(m_moreTables.begin(), m_moreTables.end(), std::make_pair(sender, table))
            != m_moreTables.end();
    }
    return false;
}

void CanvasItemListener::tablesOf(const QObject* sender, QVarLengthArray<const Table*, 4>& out) const
{
    for (const Binding& each : m_bindings) {
        if (each.address != sender)
            continue;
        for (const Table* table : each.tables) {
            if (table)
                out.append(table);
        }
        if (!each.moreTables)
            return;
        for (const auto& more : m_moreTables) {
            if (more.first == sender)
                out.append(more.second);
        }
        return;
    }
}

void CanvasItemListener::listen(QObject* sender, const Table* table)
{
    if (!sender || !table)
        return;
    dropDeadBindings();
    for (Binding& each : m_bindings) {
        if (each.address != sender)
            continue;
        if (hears(sender, table))
            return;
        if (routesChanges(table))
            setChangeBlind(each, false);
        if (routesPlaceDetails(table))
            setPlaceBlind(each, false);
        if (!each.tables[1]) {
            each.tables[1] = table;
        } else {
            m_moreTables.emplace_back(sender, table);
            each.moreTables = true;
        }
        noteSelectionRoute();
        return;
    }
    Binding& binding = m_bindings.emplace_back();
    binding.address = sender;
    binding.sender = sender;
    binding.tables[0] = table;
    binding.handedOn = handsOnWhole(sender, table);
    if (binding.handedOn) {
        static_cast<CanvasItemListener*>(sender)->addHearer(this);
        return;
    }
    QMetaObject::connect(sender, -1, this, senderMethod, Qt::DirectConnection);
    noteConnectedSenders();
    joinNode(binding);
    noteSelectionRoute();
    if (!routesChanges(table))
        setChangeBlind(binding, true);
    if (!routesPlaceDetails(table))
        setPlaceBlind(binding, true);
}

void CanvasItemListener::forget(QObject* sender)
{
    if (!sender)
        return;
    for (qsizetype i = m_bindings.size() - 1; i >= 0; --i) {
        if (m_bindings[i].address == sender) {
            if (m_bindings[i].handedOn)
                static_cast<CanvasItemListener*>(sender)->dropHearer(this);
            setBlind(m_bindings[i], false);
            leaveNode(m_bindings[i]);
            m_bindings.remove(i);
            dropMoreTables(sender);
        }
    }
    noteConnectedSenders();
    noteSelectionRoute();
    QObject::disconnect(sender, nullptr, this, nullptr);
}

int CanvasItemListener::qt_metacall(QMetaObject::Call call, int id, void** arguments)
{
    // The item classes' own methods pass through to them: Qt calls this
    // first for every method of the item, with the index as the connection
    // or caller named it.
    if (call != QMetaObject::InvokeMetaMethod || id < ownMethod)
        return QGraphicsObject::qt_metacall(call, id, arguments);
    QObject* from = id == ownMethod ? this : const_cast<QObject*>(m_onlyConnectedSender);
    if (!from)
        from = sender();
    const int signal = from ? senderSignalIndex() : -1;
    if (signal < 0)
        return -1;
    if (from != this) {
        handOn(from, signal, arguments);
        return -1;
    }
    // This item's own signal, for the items that hear it; those that start
    // to meanwhile hear the next one, as new connections would.
    bool deleted = false;
    bool* outer = m_deleted;
    m_deleted = &deleted;
    ++m_handingOn;
    const qsizetype end = m_hearers.size();
    for (qsizetype i = 0; i < end; ++i) {
        if (CanvasItemListener* hearer = m_hearers[i])
            hearer->handOn(this, signal, arguments);
        if (deleted) {
            if (outer)
                *outer = true;
            return -1;
        }
    }
    m_deleted = outer;
    if (--m_handingOn == 0 && m_hearersDropped) {
        m_hearersDropped = false;
        m_hearers.removeAll(nullptr);
    }
    return -1;
}

void CanvasItemListener::followSelection(Document::Node* node, const QUuid& id, bool selected)
{
    static const int signal = QMetaMethod::fromSignal(&Document::Node::isSelectedChanged).methodIndex();
    void* arguments[] = { nullptr, const_cast<QUuid*>(&id), &selected };
    // The one node this item follows, heard through one slot: what handOn
    // would do, without reading the bindings of each of the thousands of
    // items find all selects. Nothing of this item is read after the slot.
    if (m_selectionSlot >= 0) {
        QMetaObject::metacall(this, QMetaObject::InvokeMetaMethod, m_selectionSlot, arguments);
        return;
    }
    handOn(node, signal, arguments);
}

void CanvasItemListener::noteSelectionRoute()
{
    static const int signal = QMetaMethod::fromSignal(&Document::Node::isSelectedChanged).methodIndex();
    m_selectionSlot = -1;
    const Binding* followed = nullptr;
    for (const Binding& each : m_bindings) {
        if (!each.followsSelection)
            continue;
        if (followed)
            return;
        followed = &each;
    }
    if (!followed)
        return;
    // The tables handOn would read: those of the first binding of the
    // sender's address.
    QVarLengthArray<const Table*, 4> tables;
    tablesOf(followed->address, tables);
    int only = -1;
    int count = 0;
    for (const Table* table : std::as_const(tables)) {
        const int* end = table->slotsEnd(signal);
        for (const int* slot = table->slotsBegin(signal); slot && slot != end; ++slot) {
            only = *slot;
            ++count;
        }
    }
    if (count == 1)
        m_selectionSlot = only;
}

void CanvasItemListener::noteConnectedSenders()
{
    // Only listen() connects a sender to the listener's method, and a
    // sender forgotten or gone takes its connection with it: while one
    // binding has such a connection, every signal on it is that sender's.
    const QObject* only = nullptr;
    for (const Binding& each : m_bindings) {
        if (each.handedOn)
            continue;
        if (only) {
            only = nullptr;
            break;
        }
        only = each.address;
    }
    m_onlyConnectedSender = only;
}

bool CanvasItemListener::handOn(QObject* from, int signal, void** arguments)
{
    // A slot may change what the item hears: the tables of now.
    QVarLengthArray<const Table*, 4> tables;
    tablesOf(from, tables);
    bool deleted = false;
    bool* outer = m_deleted;
    m_deleted = &deleted;
    for (const Table* table : std::as_const(tables)) {
        const int* end = table->slotsEnd(signal);
        for (const int* slot = table->slotsBegin(signal); slot && slot != end; ++slot) {
            QMetaObject::metacall(this, QMetaObject::InvokeMetaMethod, *slot, arguments);
            if (deleted) {
                if (outer)
                    *outer = true;
                return false;
            }
            // A slot that made the item stop hearing the sender through the
            // table ends its turn, as a connection taken away would.
            if (!hears(from, table))
                break;
        }
    }
    m_deleted = outer;
    return true;
}

void CanvasItemListener::prefetchFollower(const Document::Node* node)
{
    if (const Document::SelectionFollower* follower = node->selectionFollower()) {
        const char* item = reinterpret_cast<const char*>(static_cast<const CanvasItemListener*>(follower));
        for (int line = 0; line < 4; ++line)
            __builtin_prefetch(item + 64 * line);
    }
}

} // namespace Orbel::MMView
