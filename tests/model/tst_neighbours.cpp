/*
 * Checks the neighbour lists that drawable nodes keep for each layer. Linking or unlinking two
 * nodes changes the lists at both ends, whereas reordering or replacing an entry touches one list
 * only. A list can also be given as ids, which wait as pending until initChildren() or
 * resolveNeighbours() turns them into live neighbours. The tests create nodes below the document
 * node with add(), then compare list order, signals and, for the undoable calls, the undo stack.
 */
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::TestDrawable;

class TestNeighbours : public QObject
{
    Q_OBJECT

private:
    // Owns the document; the layered node below belongs to it and becomes invalid when cleanup()
    // resets the fixture.
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;

    // Nodes are active unless told otherwise. The tests that resolve stored ids as after loading
    // pass Node::Created instead.
    DrawableNode* add(int state = Node::Active)
    {
        return drawableNodeCast(Orbel::Test::addTypedChild(m_layers, Node::DrawableNodeType, state));
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        // Comes before any test calls add(), which asks for nodes by type. The document is then
        // given two layers, so 0 and 1 are valid in the tests, while -1, 3 and 5 are deliberately
        // outside.
        TestDrawable::registerClass();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_layers->ensureLayerCount(2);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // B announces first, then A; a second call changes and emits nothing.
    void addingIsMutualAndAnnouncedOtherEndFirst()
    {
        DrawableNode* a = add();
        DrawableNode* b = add();
        // Both nodes write into one list, because two separate spies could count the signals but
        // not show which end came first.
        QStringList order;
        connect(a, &DrawableNode::linkedToNode, this,
                [&order](const QUuid&, int layer) { order << QStringLiteral("A%1").arg(layer); });
        connect(b, &DrawableNode::linkedToNode, this,
                [&order](const QUuid&, int layer) { order << QStringLiteral("B%1").arg(layer); });
        QSignalSpy aSpy(a, &DrawableNode::linkedToNode);

        a->addNeighbour_p(1, b);
        QCOMPARE(order, (QStringList{ "B1", "A1" }));
        // The signal carries the id of the other node, not that of the sender.
        QCOMPARE(aSpy.at(0).at(0).toUuid(), b->id());
        QCOMPARE(a->neighbours(1), QList<DrawableNode*>{ b });
        QCOMPARE(b->neighbours(1), QList<DrawableNode*>{ a });
        // The link exists on layer 1 only, so layer 0 stays empty at both ends.
        QVERIFY(a->neighbours(0).isEmpty());
        QVERIFY(b->isNeighbour(1, a));
        QVERIFY(!b->isNeighbour(0, a));
        QVERIFY(!b->isNeighbour(1, nullptr));

        // The link is already there, so repeating it from either end must not add an entry or a
        // signal. The negative layer and the null node further down are ignored likewise.
        a->addNeighbour_p(1, b);
        b->addNeighbour_p(1, a);
        QCOMPARE(order.size(), 2);
        QCOMPARE(a->neighbourCount(1), 1);

        a->addNeighbour_p(-1, b);
        a->addNeighbour_p(1, nullptr);
        QCOMPARE(order.size(), 2);
    }

    void deadEntriesAreSkippedAndReusedByAddOnly()
    {
        DrawableNode* a = add();
        DrawableNode* first = add();
        DrawableNode* second = add();
        a->addNeighbour_p(0, first);
        a->addNeighbour_p(0, second);
        // The entry of the deleted node stays in the list but is not counted: index 0 now means
        // the second node, and index 1 is past the end.
        delete first;
        QCOMPARE(a->neighbourCount(0), 1);
        QCOMPARE(a->neighbourAt(0, 0), second);
        QCOMPARE(a->neighbourAt(0, 1), nullptr);
        QCOMPARE(a->neighbourIds(0), QList<QUuid>{ second->id() });

        DrawableNode* added = add();
        a->addNeighbour_p(0, added);
        // The added node takes over the dead first place and so comes before the second node,
        // although it was linked later.
        QCOMPARE(a->neighbours(0), (QList<DrawableNode*>{ added, second }));

        DrawableNode* b = add();
        DrawableNode* gone = add();
        DrawableNode* kept = add();
        b->insertNeighbour_p(0, gone);
        b->insertNeighbour_p(0, kept);
        delete gone;
        DrawableNode* inserted = add();
        b->insertNeighbour_p(0, inserted);
        // Inserting leaves the dead place alone and appends. The stored order is dead, kept,
        // inserted, and since positions count living nodes only, the inserted one is at 1.
        QCOMPARE(b->neighbours(0), (QList<DrawableNode*>{ kept, inserted }));
        QCOMPARE(b->neighbourAt(0, 1), inserted);
    }

    void adjacentNeighbours()
    {
        DrawableNode* a = add();
        DrawableNode* b = add();
        DrawableNode* c = add();
        DrawableNode* d = add();
        a->addNeighbour_p(0, b);
        a->addNeighbour_p(0, c);
        a->addNeighbour_p(0, d);
        delete c;
        // From b the search steps over the dead entry of c to reach d; with false it goes the
        // other way, from d back to b. It yields null at the end of the list, for a node that is
        // not in it, and for a layer that does not exist.
        QCOMPARE(a->adjacentNeighbour(0, b, true), d);
        QCOMPARE(a->adjacentNeighbour(0, d, false), b);
        QCOMPARE(a->adjacentNeighbour(0, d, true), nullptr);
        QCOMPARE(a->adjacentNeighbour(0, a, true), nullptr);
        QCOMPARE(a->adjacentNeighbour(5, b, true), nullptr);
    }

    // A link lists its from-idea first whichever end resolves first.
    void readingRestoresTheStoredOrder_data()
    {
        // Each letter stands for one node, link, from or to, and the string gives the order in
        // which they resolve their ids.
        QTest::addColumn<QString>("order");
        QTest::newRow("link first") << "LFT";
        QTest::newRow("to-idea first") << "TLF";
        QTest::newRow("to, from, link") << "TFL";
        QTest::newRow("from, to, link") << "FTL";
    }
    void readingRestoresTheStoredOrder()
    {
        QFETCH(QString, order);
        DrawableNode* from = add(Node::Created);
        DrawableNode* link = add(Node::Created);
        DrawableNode* to = add(Node::Created);
        link->setNeighbourIds_p(0, { from->id(), to->id() });
        from->setNeighbourIds_p(0, { link->id() });
        // The random id belongs to no node. It must be dropped on resolving rather than stay
        // pending or leave a gap in the list.
        to->setNeighbourIds_p(0, { link->id(), QUuid::createUuid() });
        for (const QChar which : order) {
            DrawableNode* node = which == u'L' ? link : which == u'F' ? from : to;
            node->initChildren();
        }
        // With "TLF" the to-idea resolves before the from-idea, yet the link must still list from
        // first. The order therefore has to come from the stored ids and not from who resolved
        // first.
        QCOMPARE(link->neighbours(0), (QList<DrawableNode*>{ from, to }));
        QCOMPARE(from->neighbours(0), QList<DrawableNode*>{ link });
        QCOMPARE(to->neighbours(0), QList<DrawableNode*>{ link });
        QVERIFY(!link->hasPendingNeighbourIds());
        QVERIFY(!to->hasPendingNeighbourIds());
    }

    void idsReadAreMappedThenResolved()
    {
        DrawableNode* a = add(Node::Created);
        DrawableNode* b = add(Node::Created);
        // Stands for an id as it was stored, before the map given to resolveIdsAfterLoad()
        // replaces it with the id of b. The mapping only changes the pending list; the neighbours
        // appear in the separate step after it.
        const QUuid stored = QUuid::createUuid();
        a->setNeighbourIds_p(1, { stored });
        a->resolveIdsAfterLoad({ { stored, b->id() } });
        QCOMPARE(a->pendingNeighbourIds(1), QList<QUuid>{ b->id() });
        a->resolveNeighbours();
        QCOMPARE(a->neighbours(1), QList<DrawableNode*>{ b });
        // Node b had no ids of its own, so its entry comes from a resolving its side.
        QCOMPARE(b->neighbours(1), QList<DrawableNode*>{ a });
    }

    // Even without a neighbour relation the Qt connections from the other
    // node to this one are cut; nothing is announced.
    void removingCutsConnectionsEvenFromNonNeighbours()
    {
        DrawableNode* a = add();
        DrawableNode* b = add();
        connect(b, &DrawableNode::tipChanged, a, &DrawableNode::updateSpelling);
        QSignalSpy aSpy(a, &DrawableNode::unlinkedFromNode);
        QSignalSpy bSpy(b, &DrawableNode::unlinkedFromNode);
        a->removeNeighbour_p(0, b);
        // disconnect() returns false when it finds nothing to cut, so this proves that
        // removeNeighbour_p() has already cut the connection made above.
        QVERIFY(!disconnect(b, nullptr, a, nullptr));
        QCOMPARE(aSpy.count() + bSpy.count(), 0);
    }

    void removingIsMutualAndAnnouncedOtherEndFirst()
    {
        DrawableNode* a = add();
        DrawableNode* b = add();
        a->addNeighbour_p(1, b);
        QStringList order;
        connect(a, &DrawableNode::unlinkedFromNode, this, [&order](const QUuid&, int) { order << "A"; });
        connect(b, &DrawableNode::unlinkedFromNode, this, [&order](const QUuid&, int) { order << "B"; });
        // One call on a is enough to empty the lists of both nodes.
        a->removeNeighbour_p(1, b);
        QCOMPARE(order, (QStringList{ "B", "A" }));
        QVERIFY(a->neighbours(1).isEmpty());
        QVERIFY(b->neighbours(1).isEmpty());
    }

    void movingSwapsLivingEntries()
    {
        DrawableNode* a = add(Node::Created);
        DrawableNode* b = add(Node::Created);
        DrawableNode* c = add(Node::Created);
        a->addNeighbour_p(0, b);
        a->addNeighbour_p(0, c);
        QSignalSpy spy(a, &DrawableNode::neighbourOrderChanged);
        // An unknown id, a node swapped with itself and a layer outside the range must all change
        // nothing and emit nothing.
        a->moveNeighbour(0, b->id(), QUuid::createUuid());
        a->moveNeighbour(0, b->id(), b->id());
        a->moveNeighbour(3, b->id(), c->id());
        QCOMPARE(spy.count(), 0);
        a->moveNeighbour(0, b->id(), c->id());
        QCOMPARE(a->neighbours(0), (QList<DrawableNode*>{ c, b }));
        QCOMPARE(spy.count(), 1);
        // Unlike the link signals, this one names the node whose list was reordered.
        QCOMPARE(spy.at(0).at(0).toUuid(), a->id());
    }

    void replacingReferencesTouchesOnlyThisList()
    {
        DrawableNode* a = add();
        DrawableNode* old = add();
        DrawableNode* replacement = add();
        a->addNeighbour_p(1, old);
        a->replaceReferences(old, replacement);
        QCOMPARE(a->neighbours(1), QList<DrawableNode*>{ replacement });
        // After the call the relation is one-sided: the old node still lists a, and the
        // replacement does not. A caller that needs both ends to agree has to update the other two
        // nodes itself.
        QCOMPARE(old->neighbours(1), QList<DrawableNode*>{ a });
        QVERIFY(replacement->neighbours(1).isEmpty());
    }

    // The comparison is with the live ids, not with the pending ones.
    void settingIdsComparesWithTheLiveList()
    {
        DrawableNode* a = add();
        DrawableNode* b = add();
        a->setNeighbourIds_p(0, { b->id() });
        const int steps = m_fixture->stack()->count();
        // The id of b is only pending and the live list is still empty, so setting the same id
        // counts as a change and adds to the undo stack.
        a->setNeighbourIds(0, { b->id() });
        QVERIFY(m_fixture->stack()->count() > steps);
        QVERIFY(a->neighbours(0).isEmpty());
        a->initChildren();
        QCOMPARE(a->neighbours(0), QList<DrawableNode*>{ b });
        const int linked = m_fixture->stack()->count();
        a->setNeighbourIds(0, { b->id() });
        // Now b is a live neighbour, the given ids equal the live ones, and nothing is added to
        // the stack.
        QCOMPARE(m_fixture->stack()->count(), linked);
    }

    void linkingIsUndoable()
    {
        DrawableNode* a = add();
        DrawableNode* b = add();
        DrawableNode* c = add();
        a->linkTo(1, b);
        a->linkTo(1, c);
        QCOMPARE(a->neighbours(1), (QList<DrawableNode*>{ b, c }));
        a->unlinkFrom(1, b);
        QCOMPARE(a->neighbours(1), QList<DrawableNode*>{ c });
        m_fixture->stack()->undo();
        // Back, appended rather than at the old place.
        QCOMPARE(a->neighbours(1), (QList<DrawableNode*>{ c, b }));
        // The first undo took back the unlinking; these two take back the links to c and b, so
        // that both ends are empty again.
        m_fixture->stack()->undo();
        m_fixture->stack()->undo();
        QVERIFY(a->neighbours(1).isEmpty());
        QVERIFY(b->neighbours(1).isEmpty());
        a->linkTo(1, nullptr);
        a->unlinkFrom(1, nullptr);
        QVERIFY(a->neighbours(1).isEmpty());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestNeighbours)

#include "tst_neighbours.moc"
