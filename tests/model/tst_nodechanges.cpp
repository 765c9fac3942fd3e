/*
 * Exercises how a node reports changes and how it keeps the selection of its children. The first
 * tests drive change batches, in which flags raised between begin and end are merged and reported
 * once, up through parent nodes to the document. The middle ones select and deselect children and
 * read the parent's entry list, count and signals, also while the selection is being cleared or
 * the parent destroyed. The last two block and unblock signals, directly and through the undo
 * stack. Bare nodes do, except where a test needs a root node or a document.
 */
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Test::addChild;
using Orbel::Test::DocumentFixture;

namespace {

// Script steps of the batch tests besides plain change flags.
constexpr int Begin = -1;
constexpr int End = -2;

// Takes the first argument of each recorded emission in order, so the spied signal must carry an
// int there, as nodeChanged does.
QList<int> flagsOf(const QSignalSpy& spy)
{
    QList<int> flags;
    for (const QList<QVariant>& arguments : spy)
        flags << arguments.at(0).toInt();
    return flags;
}

// Keeps the order of the nodes and dereferences each of them, so the list must hold no null.
QList<QUuid> idsOf(const QList<Node*>& nodes)
{
    QList<QUuid> ids;
    for (const Node* node : nodes)
        ids << node->id();
    return ids;
}

} // namespace

class TestNodeChanges : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::DocLib::DocRegistrySingleton::create(); }
    void cleanup()
    {
        // Objects waiting for deferred deletion go first, while the singletons still exist.
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    // Begin and end are reported at once as 0x10000 and 0x20000; the collected flags follow the
    // outermost end. In the nested row the inner end adds only its marker, and the outer one is
    // followed by 0x40 | 0x100 | 0x80 = 0x1c0. An empty batch still reports 0.
    void batchesCollectFlags_data()
    {
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<QList<int>>("reported");
        QTest::newRow("no batch") << QList<int>{ 0x40, 0x100 } << QList<int>{ 0x40, 0x100 };
        QTest::newRow("one batch") << QList<int>{ Begin, 0x40, 0x100, End }
                                   << QList<int>{ 0x10000, 0x20000, 0x140 };
        QTest::newRow("nested batches")
            << QList<int>{ Begin, 0x40, Begin, 0x100, End, 0x80, End }
            << QList<int>{ 0x10000, 0x10000, 0x20000, 0x20000, 0x1c0 };
        QTest::newRow("empty batch") << QList<int>{ Begin, End } << QList<int>{ 0x10000, 0x20000, 0 };
        QTest::newRow("flags of an earlier batch are forgotten")
            << QList<int>{ Begin, 0x40, End, Begin, 0x80, End }
            << QList<int>{ 0x10000, 0x20000, 0x40, 0x10000, 0x20000, 0x80 };
        // The stray end cancels the next begin: after both, the node is not collecting, so 0x80 is
        // reported at once and the last end brings no merged flags.
        QTest::newRow("end without begin reports at once")
            << QList<int>{ End, 0x40, Begin, 0x80, End }
            << QList<int>{ 0x20000, 0x40, 0x10000, 0x80, 0x20000 };
    }

    void batchesCollectFlags()
    {
        QFETCH(QList<int>, script);
        QFETCH(QList<int>, reported);
        Node node;
        QSignalSpy changes(&node, &Node::nodeChanged);

        // Begin and End are negative, so they cannot be mistaken for the positive flags in a
        // script.
        for (const int step : script) {
            if (step == Begin)
                node.beginChangeBatch();
            else if (step == End)
                node.endChangeBatch();
            else
                node.notifyNodeChanged(step);
        }

        QCOMPARE(flagsOf(changes), reported);
    }

    void parentCollectsChildChangesInItsBatch()
    {
        Node parent;
        parent.setState(Node::Active);
        Node* child = addChild(&parent, QStringLiteral("child"));
        Node root;
        // root is not an ancestor of parent; this connection alone feeds the reports of parent
        // into root, where the spy sees what a node further up would hear.
        root.connect_p(&parent, SIGNAL(nodeChanged(int)), &root, SLOT(handleNodeChanged(int)));
        QSignalSpy atRoot(&root, &Node::nodeChanged);

        parent.beginChangeBatch();
        child->notifyNodeChanged(0x100);
        // The begin marker passes straight up, while the child's 0x100 is held back in the
        // parent's batch.
        QCOMPARE(flagsOf(atRoot), QList<int>{ 0x10000 });
        child->setTitle(QStringLiteral("renamed"));
        parent.endChangeBatch();

        // 0x940 is the child's 0x100 merged with the 0x840 of its title change. The extra
        // parentheses keep the commas of the braced list from splitting the macro's arguments.
        QCOMPARE(flagsOf(atRoot), (QList<int>{ 0x10000, 0x20000, 0x940 }));
    }

    void activationAnnouncesTheTitle()
    {
        Node node;
        node.setTitle(QStringLiteral("idea"));
        Orbel::Test::SignalLog log;
        log.watch(&node, QStringLiteral("node"));

        node.setState(Node::Active);
        node.setState(Node::Active);

        // One activation tells the title, then the change flags, then the state; the repeated
        // setState adds no entry.
        QCOMPARE(log.entries, (QStringList{ "node titleChanged idea", "node nodeChanged 0x840",
                                            "node stateChanged 2" }));
    }

    void recursiveActivationIsOneBatch()
    {
        RootNode root;
        root.setTitle(QStringLiteral("root"));
        // The nodes below root start as Created, so that activating root has a state to change in
        // each of them.
        Node* first = addChild(&root, QStringLiteral("first"), Node::Created);
        addChild(first, QStringLiteral("below"), Node::Created);
        addChild(&root, QStringLiteral("second"), Node::Created);
        Orbel::Test::SignalLog log;
        log.watch(&root, QStringLiteral("root"));
        for (Node* node : root.descendantsOfType(Node::PlainNodeType))
            log.watch(node, node->title());

        root.setStateRecursive(Node::Active);

        const QStringList states = log.entries.filter(QStringLiteral("stateChanged"));
        // A parent is activated before its children and a whole branch before the next sibling, so
        // "below" comes ahead of "second".
        QCOMPARE(states, (QStringList{ "root stateChanged 2", "first stateChanged 2", "below stateChanged 2",
                                       "second stateChanged 2" }));
        const QStringList rootChanges = log.entries.filter(QStringLiteral("root nodeChanged"));
        // Four nodes are activated, yet root reports a single 0x840 between them, because equal
        // bits merge within the batch.
        QCOMPARE(rootChanges, (QStringList{ "root nodeChanged 0x10000", "root nodeChanged 0x20000",
                                            "root nodeChanged 0x840" }));
    }

    void documentAnnouncesOneChangePerBatch()
    {
        DocumentFixture fixture(false);
        Node* idea = addChild(fixture.root(), QStringLiteral("idea"), Node::Created);
        QSignalSpy changed(fixture.document(), &DocumentObj::documentChanged);

        idea->setTitle(QStringLiteral("before activation"));
        // A title set before activation does not reach documentChanged.
        QCOMPARE(changed.count(), 0);

        fixture.document()->setState(Node::Active);
        QCOMPARE(changed.count(), 1);
        // The canvas announces its values (0x180) as it becomes active.
        QCOMPARE(changed.takeFirst().at(0).toInt(), 0x9c0);

        Node* resources = fixture.root()->resourcesNode();
        // Neither the begin markers nor the inner end may reach documentChanged, so the count
        // stays 0 until the outer batch ends.
        fixture.root()->beginChangeBatch();
        idea->notifyNodeChanged(0x100);
        fixture.root()->beginChangeBatch();
        idea->setTitle(QStringLiteral("inside"));
        fixture.root()->endChangeBatch();
        resources->notifyNodeChanged(0x80);
        QCOMPARE(changed.count(), 0);
        fixture.root()->endChangeBatch();

        QCOMPARE(changed.count(), 1);
        // The idea's 0x100, its title change with 0x840 and the resources node's 0x80 merge into
        // 0x9c0, the same sum as at activation by another route.
        QCOMPARE(changed.at(0).at(0).toInt(), 0x9c0);

        fixture.root()->beginChangeBatch();
        fixture.root()->endChangeBatch();
        // A node reports 0 for an empty batch, but the document stays silent.
        QCOMPARE(changed.count(), 1);
    }

    void selectingTwiceRecordsOnce()
    {
        Node parent;
        Node* child = addChild(&parent, QStringLiteral("child"));
        QSignalSpy selected(child, &Node::isSelectedChanged);
        QSignalSpy selection(&parent, &Node::selectionChanged);

        // With false as the second argument the siblings keep their selection; true makes it
        // exclusive.
        child->setSelected(true, false);
        child->setSelected(true, false);

        QCOMPARE(selected.count(), 1);
        QCOMPARE(selection.count(), 1);
        QCOMPARE(parent.selectionCount(), 1);
        QCOMPARE(parent.firstSelectedChild().data(), child);
    }

    void freedSelectionEntryIsReused()
    {
        Node parent;
        Node* a = addChild(&parent, QStringLiteral("a"));
        Node* b = addChild(&parent, QStringLiteral("b"));
        Node* c = addChild(&parent, QStringLiteral("c"));
        Node* d = addChild(&parent, QStringLiteral("d"));

        for (Node* node : { a, b, c })
            node->setSelected(true, false);
        b->setSelected(false, false);
        d->setSelected(true, false);

        // Deselecting b frees the second entry and d takes it. selectionOrder counts from one,
        // hence 2 and not 3 or 4.
        QCOMPARE(d->selectionOrder(), 2);
        QCOMPARE(parent.selectionCount(), 3);
        NodeVectorIterator it = parent.selectionIterator();
        QCOMPARE(it.currentNode(), a);
        QVERIFY(it.next(Node::PlainNodeType));
        // The iterator follows the entries, so d comes right after a, although c was selected
        // earlier.
        QCOMPARE(it.currentNode(), d);
    }

    void clearingDeselectsInListOrderAndDropsFreedEntries()
    {
        Node parent;
        QList<Node*> children;
        for (int i = 0; i < 40; ++i)
            children << addChild(&parent, QStringLiteral("c%1").arg(i));
        for (Node* child : children)
            child->setSelected(true, false);
        // Freed entries in between, one of them taken again.
        children.at(3)->setSelected(false, false);
        children.at(10)->setSelected(false, false);
        children.at(3)->setSelected(true, false);
        QList<Node*> expected;
        // Copied before clearing, which empties the list. Child 3 took its old entry back, being
        // the first free one, while the entry of child 10 is still null and has to be skipped: 40
        // - 2 + 1 = 39.
        for (const QPointer<Node>& entry : parent.selectionEntries()) {
            if (entry)
                expected << entry.data();
        }
        QCOMPARE(expected.size(), 39);

        QList<Node*> order;
        QList<int> countsSeen;
        for (Node* child : children) {
            connect(child, &Node::isSelectedChanged, &parent, [&, child](const QUuid&, bool selected) {
                if (!selected) {
                    order << child;
                    countsSeen << parent.selectionCount();
                }
            });
        }
        QSignalSpy selection(&parent, &Node::selectionChanged);
        parent.clearSelection();

        QCOMPARE(order, expected);
        // The count is already lowered when a child announces its deselection: with 39 selected,
        // the first listener call sees 38 and the last sees 0.
        for (int i = 0; i < countsSeen.size(); ++i)
            QCOMPARE(countsSeen.at(i), 38 - i);
        // The parent tells of the whole clearing once, not once per child.
        QCOMPARE(selection.count(), 1);
        QCOMPARE(parent.selectionCount(), 0);
        QVERIFY(parent.selectionEntries().isEmpty());
        for (Node* child : children)
            QVERIFY(!child->isSelected());

        // A new selection starts a short list.
        children.at(20)->setSelected(true, false);
        QCOMPARE(parent.selectionEntries().size(), 1);
        QCOMPARE(parent.firstSelectedChild().data(), children.at(20));
        children.at(20)->setSelected(false, false);
        // Deselecting the last selected child empties the list rather than leaving a null entry
        // behind.
        QVERIFY(parent.selectionEntries().isEmpty());
    }

    // Freed entries are taken again front first, then the list grows; a
    // child listed already is not listed twice, nor announced.
    void freedSelectionEntriesAreTakenInOrder()
    {
        Node parent;
        QList<Node*> children;
        for (int i = 0; i < 8; ++i)
            children << addChild(&parent, QStringLiteral("c%1").arg(i));
        for (int i = 0; i < 5; ++i)
            children.at(i)->setSelected(true, false);
        // Entry 3 is freed before entry 1, yet c5 goes to entry 1 and c6 to entry 3: position
        // decides, not the time of freeing. With no free entry left, c7 is appended.
        children.at(3)->setSelected(false, false);
        children.at(1)->setSelected(false, false);
        for (int i = 5; i < 8; ++i)
            children.at(i)->setSelected(true, false);
        QSignalSpy selection(&parent, &Node::selectionChanged);
        parent.addToSelection(children.at(6));
        QCOMPARE(selection.count(), 0);
        QList<Node*> entries;
        for (const QPointer<Node>& entry : parent.selectionEntries())
            entries << entry.data();
        QCOMPARE(entries, QList<Node*>({ children.at(0), children.at(5), children.at(2), children.at(6),
                                         children.at(4), children.at(7) }));
        QCOMPARE(parent.selectionCount(), 6);
    }

    void clearingAlsoDeselectsWhatAListenerSelects()
    {
        Node parent;
        Node* a = addChild(&parent, QStringLiteral("a"));
        Node* b = addChild(&parent, QStringLiteral("b"));
        Node* c = addChild(&parent, QStringLiteral("c"));
        a->setSelected(true, false);
        b->setSelected(true, false);
        // Deselecting a selects c once.
        bool once = true;
        connect(a, &Node::isSelectedChanged, &parent, [&](const QUuid&, bool selected) {
            if (!selected && once) {
                once = false;
                c->setSelected(true, false);
            }
        });
        // c enters the list while the clearing is under way, so clearing has to pick up entries
        // added after it began; a copy taken at the start would leave c selected.
        parent.clearSelection();
        QVERIFY(!a->isSelected());
        QVERIFY(!b->isSelected());
        QVERIFY(!c->isSelected());
        QCOMPARE(parent.selectionCount(), 0);
        QVERIFY(!parent.firstSelectedChild());
    }

    // A node that goes deselects its selected children one by one in list
    // order, each heard going and the node's selection told each time, as
    // the views of a closing document's other windows hear it.
    void goingDeselectsInListOrder()
    {
        // Created on the heap so that the test can delete it midway and look at what its listeners
        // heard.
        auto* parent = new Node;
        QList<Node*> children;
        for (int i = 0; i < 40; ++i)
            children << addChild(parent, QStringLiteral("c%1").arg(i));
        for (Node* child : std::as_const(children))
            child->setSelected(true, false);
        children.at(3)->setSelected(false, false);
        children.at(10)->setSelected(false, false);
        children.at(3)->setSelected(true, false);
        QList<Node*> expected;
        for (const QPointer<Node>& entry : parent->selectionEntries()) {
            if (entry)
                expected << entry.data();
        }
        QCOMPARE(expected.size(), 39);

        QList<Node*> order;
        QList<int> countsSeen;
        // The connections hang on an object of their own that outlives parent, not on the node
        // being deleted.
        QObject listener;
        for (Node* child : std::as_const(children)) {
            connect(child, &Node::isSelectedChanged, &listener, [&, child](const QUuid&, bool selected) {
                if (!selected) {
                    order << child;
                    // This reads parent during its destruction, so the destructor must deselect
                    // the children while the selection data still exists.
                    countsSeen << parent->selectionCount();
                }
            });
        }
        int selectionTold = 0;
        connect(parent, &Node::selectionChanged, &listener, [&] { ++selectionTold; });
        const QList<QPointer<Node>> guarded(children.cbegin(), children.cend());
        delete parent;

        QCOMPARE(order, expected);
        for (int i = 0; i < countsSeen.size(); ++i)
            QCOMPARE(countsSeen.at(i), 38 - i);
        // Unlike clearSelection, which tells once, destruction tells of each of the 39
        // deselections.
        QCOMPARE(selectionTold, 39);
        // The children outlive the delete and can still be read here; they go only when their
        // deferred deletions are delivered below.
        for (Node* child : std::as_const(children))
            QVERIFY(!child->isSelected());
        // From here on the raw pointers in children dangle, so only the guarded ones may be looked
        // at.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<Node>& child : guarded)
            QVERIFY(!child);
    }

    void exclusiveSelectionDeselectsSiblings()
    {
        Node parent;
        Node* a = addChild(&parent, QStringLiteral("a"));
        Node* b = addChild(&parent, QStringLiteral("b"));
        Node* c = addChild(&parent, QStringLiteral("c"));
        a->setSelected(true, false);
        c->setSelected(true, false);
        QSignalSpy selection(&parent, &Node::selectionChanged);

        // The exclusive form drops a and c and selects b in one step.
        b->setSelected(true, true);

        QVERIFY(!a->isSelected());
        QVERIFY(b->isSelected());
        QVERIFY(!c->isSelected());
        QCOMPARE(parent.selectionCount(), 1);
        // One notice for the whole change; none when nothing changes.
        QCOMPARE(selection.count(), 1);
        b->setSelected(true, true);
        QCOMPARE(selection.count(), 1);

        // Without a parent there are no siblings to deselect and no list to enter, yet the node
        // must still become selected.
        Node lonely;
        lonely.setSelected(true, true);
        QVERIFY(lonely.isSelected());
    }

    void selectingByIdReachesDeeperNodes()
    {
        Node top;
        Node* a = addChild(&top, QStringLiteral("a"));
        Node* b = addChild(&top, QStringLiteral("b"));
        Node* deep = addChild(a, QStringLiteral("deep"));
        a->setSelected(true, false);
        QSignalSpy selection(&top, &Node::selectionChanged);

        // b is a child of top but deep is a child of a, so the ids are looked up below the direct
        // children too. The previously selected a is dropped.
        top.selectNodesById(idsOf({ b, deep }), true);

        // The clearing and the selecting are one change.
        QCOMPARE(selection.count(), 1);
        QVERIFY(!a->isSelected());
        QVERIFY(b->isSelected());
        QVERIFY(deep->isSelected());
        // Each parent lists only its own children: top counts b, and a counts deep although a
        // itself is no longer selected.
        QCOMPARE(top.selectionCount(), 1);
        QCOMPARE(a->selectionCount(), 1);

        top.clearSelection();
        QVERIFY(!b->isSelected());
        QCOMPARE(top.selectionCount(), 0);
        QVERIFY(!top.firstSelectedChild());
    }

    void unblockingReannouncesTheHint()
    {
        Node node;
        node.setTitle(QStringLiteral("quiet"));
        QSignalSpy titles(&node, &Node::titleChanged);
        QSignalSpy changes(&node, &Node::nodeChanged);

        node.setBlockSignals_p(true, 0);
        node.setBlockSignals_p(false, 0x100);

        // The title did not change while signals were blocked, yet unblocking with 0x100 sends
        // titleChanged once, without a nodeChanged.
        QCOMPARE(titles.count(), 1);
        QCOMPARE(changes.count(), 0);
    }

    void blockingIsUndoable()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        QSignalSpy titles(node, &Node::titleChanged);

        // Unlike setBlockSignals_p above, this call leaves an entry on the document's undo stack,
        // which is why the node has to live in a document.
        node->setBlockSignals(true, 0x40);
        QVERIFY(node->signalsBlocked());
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("block signals"));

        fixture.stack()->undo();
        QVERIFY(!node->signalsBlocked());
        // The one title signal comes from the undo, which unblocks the node and so announces
        // again.
        QCOMPARE(titles.count(), 1);
        fixture.stack()->redo();
        QVERIFY(node->signalsBlocked());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestNodeChanges)

#include "tst_nodechanges.moc"
