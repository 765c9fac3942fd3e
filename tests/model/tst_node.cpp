/*
 * Tests the basic node of the document tree on its own: titles and ids, adding, removing and
 * deleting children, recorded connections, operations pushed without a usable undo stack, lookups,
 * type codes, iterators, actors and cloning. Most tests build a small tree from stack nodes or a
 * document fixture, attach signal spies once the setup is done, make one change and then compare
 * signals, lists and lookups. Two rules run through many of them: a deleted node stays in memory
 * as a zombie until deferred deletes are flushed, and lookups must agree with the child list after
 * every change. Methods with the suffix _p are called directly on nodes that have no document,
 * while the undo stack is looked at only where a fixture supplies one.
 */
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "model/node/nodeactor.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Test::addChild;
using Orbel::Test::DocumentFixture;
using Orbel::Test::FixedTypeNode;

// Qt Test runs init() and cleanup() around every data row, not just around every test function, so
// each row starts with fresh singletons. Only static counters, such as those of CountingOp,
// outlive a row and must be reset by the test.
class TestNode : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::DocLib::DocRegistrySingleton::create(); }
    void cleanup()
    {
        // Nodes still waiting for their deferred delete are destroyed first, while the singletons
        // exist. In the other order their destructors would run after destroyAll().
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void equalValuesMakeNoOperation()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("idea"));
        // The count and the spy are taken after the child is set up, so what addChild() itself
        // does is not counted.
        const int before = fixture.stack()->count();
        QSignalSpy titles(node, &Node::titleChanged);

        node->setTitle(QStringLiteral("idea"));
        node->setId(node->id());
        // Text that does not occur leaves the title equal to the old one, so this too must end
        // without an operation or a signal.
        node->replaceInTitle(QStringLiteral("missing"), QStringLiteral("x"));

        QCOMPARE(fixture.stack()->count(), before);
        QCOMPARE(titles.count(), 0);
    }

    void titleIsAnnouncedOnlyWhenActive_data()
    {
        QTest::addColumn<int>("state");
        // Holds the nodeChanged values expected, in order. Its size also serves as the expected
        // number of titleChanged signals, so an empty list means complete silence.
        QTest::addColumn<QList<int>>("changes");
        QTest::newRow("created") << int(Node::Created) << QList<int>();
        QTest::newRow("restoring") << int(Node::Restoring) << QList<int>();
        QTest::newRow("active") << int(Node::Active) << QList<int>{ 0x840 };
    }

    void titleIsAnnouncedOnlyWhenActive()
    {
        QFETCH(int, state);
        QFETCH(QList<int>, changes);
        Node node;
        // The state is set before the spies exist, otherwise the report of the state change would
        // be counted with that of the title.
        node.setState(state);
        QSignalSpy titles(&node, &Node::titleChanged);
        QSignalSpy nodeChanges(&node, &Node::nodeChanged);

        node.setTitle(QStringLiteral("new"));

        // The title is stored in every state; only the announcement depends on the state.
        QCOMPARE(node.title(), QStringLiteral("new"));
        QCOMPARE(titles.count(), changes.size());
        QList<int> reported;
        for (const QList<QVariant>& arguments : nodeChanges)
            reported << arguments.at(0).toInt();
        QCOMPARE(reported, changes);
    }

    void unknownTypeCodesMakeNoChild_data()
    {
        QTest::addColumn<int>("type");
        // 777 is 0x309 and 265 is 0x109, which typeNames_data() lists as Idea and Drawable. So a
        // code can have a name and still be refused here, because it does not say which concrete
        // node to make.
        QTest::newRow("idea without kind") << 777;
        QTest::newRow("drawable") << 265;
        QTest::newRow("zero") << 0;
    }

    void unknownTypeCodesMakeNoChild()
    {
        QFETCH(int, type);
        Node parent;
        QSignalSpy registered(&parent, &Node::childRegistered);
        const QUuid id = QUuid::createUuid();
        // Must come before the call. Qt Test also fails the row when the announced warning never
        // appears, so this checks the message as well as hiding it.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("Node::createChild_p(): unknown node type %1").arg(type)));

        parent.createChild_p(type, id);

        // A refused type must leave nothing behind: no entry in the list, none under the id, and
        // no signal.
        QVERIFY(parent.childNodes().isEmpty());
        QVERIFY(!parent.childById(id));
        QCOMPARE(registered.count(), 0);
    }

    void creatingAChildAnnouncesIt_data()
    {
        QTest::addColumn<int>("parentState");
        QTest::addColumn<QStringList>("expected");
        // The order is part of the check: childReady comes before childRegistered, and the
        // parent's own nodeChanged comes last. A parent that is not yet active sends the first two
        // only.
        QTest::newRow("active parent") << int(Node::Active)
                                       << QStringList{ "parent childReady", "parent childRegistered",
                                                       "parent nodeChanged 0x2" };
        QTest::newRow("created parent") << int(Node::Created)
                                        << QStringList{ "parent childReady", "parent childRegistered" };
    }

    void creatingAChildAnnouncesIt()
    {
        QFETCH(int, parentState);
        QFETCH(QStringList, expected);
        Node parent;
        parent.setState(parentState);
        Orbel::Test::SignalLog log;
        // Watching starts after setState(), so the log holds nothing but what createChild_p()
        // causes.
        log.watch(&parent, QStringLiteral("parent"));
        const QUuid id = QUuid::createUuid();

        parent.createChild_p(Node::PlainNodeType, id);

        QCOMPARE(log.entries, expected);
        Node* child = parent.childById(id);
        QVERIFY(child);
        QCOMPARE(child->parentNode(), &parent);
        // A new child starts as Created even under an active parent; activating it is a separate
        // step.
        QCOMPARE(child->state(), int(Node::Created));
        // The child's reports reach its parent.
        child->setState(Node::Active);
        // This holds in both rows, so a parent passes on its child's report even while it is
        // itself only Created.
        QCOMPARE(log.entries.last(), QStringLiteral("parent nodeChanged 0x840"));
    }

    void deletedChildIsAZombieUntilTheEventLoop()
    {
        Node parent;
        parent.setState(Node::Active);
        Node* child = addChild(&parent, QStringLiteral("child"));
        Node* grandchild = addChild(child, QStringLiteral("grandchild"));
        const QUuid id = child->id();
        // A QPointer turns null when its object is destroyed, which lets the test tell a zombie
        // that is still in memory from a node that is gone.
        QPointer<Node> guard(child);
        QSignalSpy deleted(&parent, &Node::childDeleted);
        QSignalSpy changes(&parent, &Node::nodeChanged);

        parent.deleteChild_p(child);

        // Right after the call the node still exists, so pointers held further up the call stack
        // stay usable. The zombie state has reached the grandchild as well, and the parent has
        // already dropped the child from its list and its id lookup.
        QVERIFY(guard);
        QCOMPARE(child->state(), int(Node::Zombie));
        QCOMPARE(grandchild->state(), int(Node::Zombie));
        // Deleting clears the parent pointer, unlike removeChild_p(), which
        // orphanKeepsItsParentPointer() shows leaving it in place.
        QVERIFY(!child->parentNode());
        QVERIFY(!parent.childById(id));
        QVERIFY(parent.childNodes().isEmpty());
        QCOMPARE(deleted.count(), 1);
        // The signal carries the id, not the node, so receivers can use it after the node is gone.
        QCOMPARE(deleted.at(0).at(0).toUuid(), id);
        QCOMPARE(changes.count(), 2);
        // Stands in for the return to the event loop; only now is the object destroyed.
        Orbel::Test::flushDeferredDeletes();
        QVERIFY(!guard);
    }

    void orphanKeepsItsParentPointer()
    {
        Node parent;
        Node* child = addChild(&parent, QStringLiteral("child"));

        // Takes the child out of the list without deleting it or changing its state. Ownership
        // passes to the caller, which is why the test deletes the child itself at the end.
        parent.removeChild_p(child);

        QVERIFY(!parent.childById(child->id()));
        QVERIFY(parent.childNodes().isEmpty());
        QCOMPARE(child->parentNode(), &parent);
        QCOMPARE(child->state(), int(Node::Active));
        delete child;
    }

    void recordedConnectionIsMadeOnce()
    {
        Node sender;
        Node receiver;
        QSignalSpy relayed(&receiver, &Node::nodeChanged);

        // The same connection is asked for twice. If both were made, the single emit below would
        // be relayed twice and the spy would count 2.
        for (int i = 0; i < 2; ++i) {
            sender.connect_p(&sender, SIGNAL(nodeChanged( int )), &receiver, SLOT(handleNodeChanged(int)));
        }
        emit sender.nodeChanged(0x40);

        QCOMPARE(relayed.count(), 1);
        // Sender and receiver each keep one record, so either side knows of the connection.
        QCOMPARE(sender.connectionRecords().size(), 1);
        QCOMPARE(receiver.connectionRecords().size(), 1);

        // The signal is spelled without the inner spaces used when connecting, so records have to
        // match whatever the spacing. The count staying at 1 shows the Qt connection is gone, not
        // just its records.
        sender.disconnect_p(&sender, SIGNAL(nodeChanged(int)), &receiver, SLOT(handleNodeChanged(int)));
        emit sender.nodeChanged(0x40);
        QCOMPARE(relayed.count(), 1);
        QVERIFY(sender.connectionRecords().isEmpty());
        QVERIFY(receiver.connectionRecords().isEmpty());
    }

    void pushWithoutUsableStackRunsAndDeletes_data()
    {
        QTest::addColumn<bool>("inDocument");
        QTest::addColumn<bool>("execute");
        QTest::newRow("no document, execute") << false << true;
        QTest::newRow("no document, discard") << false << false;
        // There is no row for a busy stack with discard; the busy case is covered only with
        // execution.
        QTest::newRow("busy stack, execute") << true << true;
    }

    void pushWithoutUsableStackRunsAndDeletes()
    {
        QFETCH(bool, inDocument);
        QFETCH(bool, execute);
        // The counters are static and would otherwise carry over from the row before.
        Orbel::Test::CountingOp::resetCounts();
        DocumentFixture fixture;
        Node detached;
        Node* node = inDocument ? addChild(fixture.root(), QStringLiteral("n")) : &detached;
        // Only the node under the fixture's root belongs to this stack's document; for the
        // detached node there is no document to take a stack from.
        fixture.stack()->setBusy(true);
        const int before = fixture.stack()->count();

        node->pushOp(new Orbel::Test::CountingOp(node, 0), execute);

        // The operation runs once or not at all, but in each row it is destroyed exactly once:
        // pushOp() takes ownership even when it can store nothing, so callers must not touch the
        // operation afterwards.
        QCOMPARE(Orbel::Test::CountingOp::redone, execute ? 1 : 0);
        QCOMPARE(Orbel::Test::CountingOp::destroyed, 1);
        QCOMPARE(fixture.stack()->count(), before);
        fixture.stack()->setBusy(false);
    }

    void lookupsSkipZombies()
    {
        Node parent;
        Node* zombie = addChild(&parent, QStringLiteral("gone"));
        Node* grandchild = addChild(zombie, QStringLiteral("below"));
        Node* other = addChild(&parent, QStringLiteral("other"));
        // Setting the state by hand gives a zombie that is still listed, which deleteChild_p()
        // would not leave behind.
        zombie->setState(Node::Zombie);

        QVERIFY(!parent.childById(zombie->id()));
        QVERIFY(!parent.childByTitle(QStringLiteral("gone"), Node::PlainNodeType, false));
        // The raw list still contains the zombie, so code that walks childNodes() has to check the
        // state itself.
        QCOMPARE(parent.childNodes(), (QList<Node*>{ zombie, other }));
        QCOMPARE(other->siblings(), QList<Node*>());
        // Three nodes lie below the parent, but only one counts: the zombie is left out together
        // with the grandchild under it.
        QCOMPARE(parent.countDescendants(Node::PlainNodeType), 1);
        QCOMPARE(parent.descendantsOfType(Node::PlainNodeType), QList<Node*>{ other });
        // The exception among these lookups: it searches below a zombie too and still finds the
        // grandchild.
        QCOMPARE(parent.findDescendantById(grandchild->id()), grandchild);
    }

    void titleLookupByExactOrContainedType()
    {
        Node parent;
        const QUuid rootId = QUuid::createUuid();
        parent.createChild_p(Node::RootNodeType, rootId);
        Node* typed = parent.childById(rootId);
        typed->setTitle_p(QStringLiteral("canvas"));

        // With true the type must be equal; with false it is enough that the node's type contains
        // the bits asked for. By the codes in typeNames_data(), root is 0x3 and plain is 0x1: 0x3
        // & 0x1 gives 0x1, so the plain type matches when contained but not when exact.
        QCOMPARE(parent.childByTitle(QStringLiteral("canvas"), Node::RootNodeType, true), typed);
        QCOMPARE(parent.childByTitle(QStringLiteral("canvas"), Node::PlainNodeType, false), typed);
        QVERIFY(!parent.childByTitle(QStringLiteral("canvas"), Node::PlainNodeType, true));
        // Titles are compared with case.
        QVERIFY(!parent.childByTitle(QStringLiteral("Canvas"), Node::PlainNodeType, false));
    }

    // The canvas is found by title past thousands of other children; the
    // first living child of the canvas's type with the title answers, as a
    // walk from the front finds it, after every change of the list.
    void canvasLookupFindsWhatAWalkFinds_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("none yet, then one added") << "added";
        QTest::newRow("the first gone, then back") << "zombie";
        QTest::newRow("an earlier child replaced by a canvas") << "replaced";
        QTest::newRow("renamed") << "renamed";
    }
    void canvasLookupFindsWhatAWalkFinds()
    {
        QFETCH(QString, change);
        Node parent;
        QList<Node*> others;
        for (int i = 0; i < 50; ++i)
            others.append(addChild(&parent, QStringLiteral("idea %1").arg(i)));
        // createChild_p() returns nothing, so the new canvas is fetched by its id; the result is
        // null if none was made.
        const auto addCanvas = [&parent] {
            const QUuid id = QUuid::createUuid();
            parent.createChild_p(Node::CanvasNodeType, id);
            Node* canvas = parent.childById(id);
            if (canvas)
                canvas->setTitle_p(QStringLiteral("canvas"));
            return canvas;
        };
        const auto lookup = [&parent] {
            return parent.childByTitle(QStringLiteral("canvas"), Node::CanvasNodeType, false);
        };
        // It already has its title before it enters the list, so the lookup must notice the
        // replacement itself; no later title change will point to it.
        FixedTypeNode replacement(Node::CanvasNodeType);
        replacement.setTitle_p(QStringLiteral("canvas"));
        if (change == QLatin1String("added")) {
            // Looking up before the canvas exists makes sure that an earlier failed search does
            // not hide one added later.
            QVERIFY(!lookup());
            // Has the right title but the plain type, and stands before the canvas: a lookup that
            // went by title alone would return it.
            addChild(&parent, QStringLiteral("canvas"));
            Node* canvas = addCanvas();
            QVERIFY(canvas);
            QCOMPARE(lookup(), canvas);
        } else if (change == QLatin1String("zombie")) {
            Node* first = addCanvas();
            addChild(&parent, QStringLiteral("between"));
            Node* second = addCanvas();
            QVERIFY(first && second);
            QCOMPARE(lookup(), first);
            // Here only a state changes and the list stays as it was, yet the answer must move to
            // the second canvas and, once the first is active again, back to it.
            first->setState(Node::Zombie);
            QCOMPARE(lookup(), second);
            first->setState(Node::Active);
            QCOMPARE(lookup(), first);
        } else if (change == QLatin1String("replaced")) {
            Node* canvas = addCanvas();
            QVERIFY(canvas);
            QCOMPARE(lookup(), canvas);
            // The canvas stands at index 50, after the fifty ideas, and the replacement takes
            // index 3. The first match therefore changes although the old canvas is untouched.
            parent.replaceReferences(others.at(3), &replacement);
            QCOMPARE(lookup(), &replacement);
        } else if (change == QLatin1String("renamed")) {
            Node* first = addCanvas();
            Node* second = addCanvas();
            QVERIFY(first && second);
            QCOMPARE(lookup(), first);
            // The first canvas drops out under its old title and must be found under the new one,
            // so both titles are looked up.
            first->setTitle_p(QStringLiteral("old canvas"));
            QCOMPARE(lookup(), second);
            QCOMPARE(parent.childByTitle(QStringLiteral("old canvas"), Node::CanvasNodeType, true), first);
        }
        // A walk from the front over the same list.
        Node* walked = nullptr;
        for (Node* child : parent.childNodes()) {
            if (child && child->state() != Node::Zombie && (child->type() & Node::CanvasNodeType) == Node::CanvasNodeType
                && child->title() == QLatin1String("canvas")) {
                walked = child;
                break;
            }
        }
        QCOMPARE(lookup(), walked);
        // An ordinary title is still found in every row; index 7 is not touched by the replacement
        // at index 3.
        QCOMPARE(parent.childByTitle(QStringLiteral("idea 7"), Node::PlainNodeType, false), others.at(7));
        // The parent deletes what it lists: the replaced child goes back.
        if (change == QLatin1String("replaced"))
            parent.replaceReferences(&replacement, others.at(3));
    }

    void nodeWithoutParentHasNoSiblings()
    {
        Node lonely;
        QVERIFY(lonely.siblings().isEmpty());
        QVERIFY(!lonely.siblingById(QUuid::createUuid()));
    }

    void resourcesNodeIsFoundFromBelow()
    {
        DocumentFixture fixture;
        // The fixture's root already has this child, so the test does not create it.
        Node* resources = fixture.root()->childByTitle(QStringLiteral("resources"), Node::PlainNodeType, true);
        QVERIFY(resources);
        Node* blob = addChild(resources, QStringLiteral("blob"));
        QCOMPARE(blob->resourcesNode(), resources);
        // The search begins at the node itself, not at its parent.
        QCOMPARE(resources->resourcesNode(), resources);
        QCOMPARE(blob->document(), fixture.document());
        QCOMPARE(blob->rootNode(), fixture.root());

        // A detached subtree finds its own resources node among its ancestors.
        Node top;
        // Being an ancestor with this title is enough; neither a root node nor a document is
        // needed.
        Node* ownResources = addChild(&top, QStringLiteral("resources"));
        Node* below = addChild(ownResources, QStringLiteral("shape"));
        QCOMPARE(below->resourcesNode(), ownResources);
        QVERIFY(!below->document());
    }

    void typeNames_data()
    {
        // Codes are sets of bits, and specific types contain the general ones: 0x1309 & 0x309
        // gives 0x309, so Text is also an Idea and the narrower name has to win. The last row,
        // 0x11, contains the node bit 0x1 but must give Unknown, so that bit alone does not earn
        // the name Node.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("node") << 0x1 << "Node";
        QTest::newRow("root") << 0x3 << "Node";
        QTest::newRow("layered") << 0x5 << "Node";
        QTest::newRow("layered child") << 0x9 << "Node";
        QTest::newRow("canvas") << 0x29 << "Canvas";
        QTest::newRow("blob") << 0x41 << "Blob";
        QTest::newRow("shape") << 0x81 << "Shape";
        QTest::newRow("drawable") << 0x109 << "Drawable";
        QTest::newRow("idea") << 0x309 << "Idea";
        QTest::newRow("link") << 0x509 << "Link";
        QTest::newRow("hyperlink") << 0xB09 << "Hyperlink";
        QTest::newRow("text") << 0x1309 << "Text";
        QTest::newRow("toc") << 0x2309 << "TOC";
        QTest::newRow("bibliography") << 0x4309 << "Bibliography";
        QTest::newRow("reference") << 0x8309 << "Reference";
        QTest::newRow("table") << 0x10309 << "Table";
        QTest::newRow("lot") << 0x20309 << "LOT";
        QTest::newRow("image") << 0x40309 << "Image";
        QTest::newRow("loi") << 0x80309 << "LOI";
        QTest::newRow("unknown") << 0x11 << "Unknown";
    }

    void typeNames()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        const FixedTypeNode node(type);
        QCOMPARE(node.typeName(), name);
    }

    void iteratorSkipsDeletedEntries()
    {
        auto a = std::make_unique<Node>();
        auto b = std::make_unique<Node>();
        auto c = std::make_unique<Node>();
        NodeVectorIterator it(QList<Node*>{ a.get(), b.get(), c.get() });
        // Destroyed while the iterator holds it; the iterator has to notice this and not follow a
        // dangling pointer.
        b.reset();

        QCOMPARE(it.currentNode(), a.get());
        QVERIFY(it.next(Node::PlainNodeType));
        QCOMPARE(it.currentNode(), c.get());
        QVERIFY(it.previous(Node::PlainNodeType));
        QCOMPARE(it.currentNode(), a.get());
        // A failed step back stays on the first entry, whereas the failed next() further down
        // moves past the last one, to position 3 in a list of three.
        QVERIFY(!it.previous(Node::PlainNodeType));
        QCOMPARE(it.position(), 0);
        QVERIFY(it.atStart());

        QVERIFY(it.seek(c.get()));
        // The deleted entry keeps its slot: c is still at index 2, not 1.
        QCOMPARE(it.position(), 2);
        QVERIFY(!it.next(Node::PlainNodeType));
        QVERIFY(it.atEnd());
        QCOMPARE(it.position(), 3);
        c.reset();
        // With b and c both gone, the last living entry is a, at index 0.
        it.toLast();
        QCOMPARE(it.position(), 0);
    }

    void iteratorToFirstLandsOnFirstMatch()
    {
        FixedTypeNode canvas(Node::CanvasNodeType);
        FixedTypeNode link(Node::LinkNodeType);
        FixedTypeNode idea(Node::TextIdeaType);
        NodeVectorIterator it(QList<Node*>{ &canvas, &link, &idea });

        // The link shares bits with the idea type but not all of them: 0x509 & 0x309 gives 0x109,
        // so it is passed over. The text idea, 0x1309, contains 0x309 in full.
        QVERIFY(it.toFirst(Node::IdeaNodeType));
        QCOMPARE(it.currentNode(), &idea);
        // Without a match the iterator is left at the end, not where it stood before.
        QVERIFY(!it.toFirst(Node::BlobNodeType));
        QVERIFY(it.atEnd());
    }

    void childIteratorIsNotDisturbedByChanges()
    {
        Node parent;
        Node* first = addChild(&parent, QStringLiteral("first"));
        Node* second = addChild(&parent, QStringLiteral("second"));
        // The iterator works on the list as it is now, so the third child added next is never
        // visited.
        NodeVectorIterator it = parent.childIterator();

        addChild(&parent, QStringLiteral("third"));
        parent.deleteChild_p(second);
        // Without the flush the second child would still be in memory as a zombie; here its entry
        // is really gone when next() is called.
        Orbel::Test::flushDeferredDeletes();

        QCOMPARE(it.currentNode(), first);
        QVERIFY(!it.next(Node::PlainNodeType));
    }

    void rootActorFallsBackToNode()
    {
        // Overrides only the general node callbacks, so a root node has to arrive through them.
        struct Actor : NodeActor
        {
            QList<Node*> pre;
            QList<Node*> post;
            void preNode(Node* node) override { pre << node; }
            void postNode(Node* node) override { post << node; }
        } actor;
        RootNode root;
        Node plain;

        root.acceptPre(&actor);
        plain.acceptPre(&actor);
        root.acceptPost(&actor);
        // A null actor is accepted and does nothing.
        root.acceptPre(nullptr);

        QCOMPARE(actor.pre, (QList<Node*>{ &root, &plain }));
        QCOMPARE(actor.post, QList<Node*>{ &root });
    }

    void cloneCopiesStateTitleAndInterval()
    {
        RootNode root;
        root.setTitle(QStringLiteral("root"));
        root.setState(Node::Active);
        addChild(&root, QStringLiteral("child"));
        // Started before cloning so that the copy has an interval to take over, checked as 2
        // below.
        root.startTask(nullptr);

        const std::unique_ptr<Node> copy = root.clone();

        QCOMPARE(copy->type(), int(Node::RootNodeType));
        // The copy gets an id of its own, as two nodes with one id could not be told apart by
        // lookups. It also comes without children or parent, so the caller has to place it.
        QVERIFY(copy->id() != root.id());
        QCOMPARE(copy->title(), QStringLiteral("root"));
        QCOMPARE(copy->state(), int(Node::Active));
        QCOMPARE(copy->taskInterval(), 2);
        QVERIFY(copy->childNodes().isEmpty());
        QVERIFY(!copy->parentNode());
    }

    void renewedIdIsRekeyedInTheParent()
    {
        Node parent;
        Node* child = addChild(&parent, QStringLiteral("child"));
        const QUuid before = child->id();

        child->renewId();

        QVERIFY(child->id() != before);
        // The parent finds children by id, so its key must move with the id: the old id finds
        // nothing and the new one finds the same child.
        QVERIFY(!parent.childById(before));
        QCOMPARE(parent.childById(child->id()), child);
    }

    // Whether a child ever took an id another child held: the repair after a
    // merge looks for repeated ids among the children only then.
    void childIdsMayRepeatOnceAnIdWasTaken_data()
    {
        // Selects the case in the switch below; 0 falls to the default and changes nothing.
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("mayRepeat");
        QTest::newRow("distinct ids") << 0 << false;
        QTest::newRow("an id renewed") << 1 << false;
        QTest::newRow("an id given up, then taken by a sibling") << 2 << false;
        QTest::newRow("a sibling's id taken") << 3 << true;
        QTest::newRow("a child made under a sibling's id") << 4 << true;
        QTest::newRow("a sibling's id taken and given back") << 5 << true;
    }

    void childIdsMayRepeatOnceAnIdWasTaken()
    {
        QFETCH(int, steps);
        QFETCH(bool, mayRepeat);
        Node parent;
        Node* first = addChild(&parent, QStringLiteral("first"));
        Node* second = addChild(&parent, QStringLiteral("second"));
        const QUuid firstId = first->id();
        switch (steps) {
        case 1: first->renewId(); break;
        case 2:
            // The first child gives up its id before the second takes it, so at no moment do two
            // children hold the same one. Case 3 leaves out this step and creates the repeat.
            first->setId_p(QUuid::createUuid());
            second->setId_p(firstId);
            break;
        case 3: second->setId_p(firstId); break;
        case 4: parent.createChild_p(Node::PlainNodeType, firstId); break;
        case 5:
            second->setId_p(firstId);
            // All ids are distinct again after this, yet the answer stays true: it records that a
            // repeat has occurred, not that one exists now.
            second->setId_p(QUuid::createUuid());
            break;
        default: break;
        }
        QCOMPARE(parent.childIdsMayRepeat(), mayRepeat);
    }

    void idChangesTravelUpToTheRoot()
    {
        DocumentFixture fixture;
        Node* child = addChild(fixture.root(), QStringLiteral("child"));
        Node* grandchild = addChild(child, QStringLiteral("grandchild"));
        QSignalSpy ids(fixture.root(), &Node::idChanged);
        const QUuid before = grandchild->id();
        const QUuid after = QUuid::createUuid();

        grandchild->setId(after);

        // The grandchild is two levels below the root, and the change arrives there exactly once,
        // with the old id first and the new one second.
        QCOMPARE(ids.count(), 1);
        QCOMPARE(ids.at(0).at(0).toUuid(), before);
        QCOMPARE(ids.at(0).at(1).toUuid(), after);
        // The direct parent has also rekeyed the grandchild, as it does for renewId().
        QCOMPARE(child->childById(after), grandchild);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestNode)

#include "tst_node.moc"
