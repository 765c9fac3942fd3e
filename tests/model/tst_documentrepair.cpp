/*
 * Builds small trees of ideas and links, damages them by setting node values directly, and checks
 * what repairNodeTree() mends and what cleanUp() throws away. A test fills a Map, spoils one thing
 * and calls Map::repair(), which empties the undo stack first, so that the step count afterwards
 * tells what the repair itself recorded. Nodes can be destroyed late, so tests flush deferred
 * deletes before they check that a node is gone. The registry and the shapes factory are made anew
 * for each test and each data row.
 */
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/shapenode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::DocLib::DocRegistrySingleton;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;

namespace {

// A document with a few ideas and links, built without operations, and
// the damage a test names.
struct Map
{
    DocumentFixture fixture;
    LayeredNode* layers = nullptr;
    QList<IdeaNode*> ideas;
    // Guarded pointers, because a repair may delete a link: the entry then turns null instead of
    // dangling, and repairMendsTheDamage() tests for that.
    QList<QPointer<LinkNode>> links;

    Map()
    {
        // The result is dropped on purpose: the call is here to give the document a canvas.
        // Without one a repair renews ids and leaves other damage alone, as
        // withoutCanvasOnlyIdsAreRenewed() shows.
        Orbel::Test::documentCanvas(fixture);
        layers = fixture.document()->documentNode();
    }
    IdeaNode* idea()
    {
        IdeaNode* made = addTreeIdea(layers);
        // The number is the list size before the idea is added, so the titles run from "idea 0".
        made->setTitle_p(QStringLiteral("idea %1").arg(ideas.size()));
        ideas << made;
        return made;
    }
    LinkNode* link(IdeaNode* from, IdeaNode* to)
    {
        LinkNode* made = addTreeLink(layers, from, to);
        links << made;
        return made;
    }
    void repair()
    {
        // Must come before the repair: the tests read count() as the repair's own steps, and the
        // undo loop must stop at the damaged state.
        fixture.stack()->clear();
        fixture.document()->repairNodeTree(false);
    }
};

// Blob bytes; their content does not matter to what keeps a blob.
QByteArray blobBytes()
{
    return QByteArray("stored picture bytes");
}

} // namespace

class TestDocumentRepair : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }
    void cleanup()
    {
        // Objects waiting for a deferred delete go first, while the singletons still exist.
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    // Each text is a key that the test compares twice, once to do the damage and once to check the
    // repair. A new row needs a branch in both chains, or it passes without checking anything.
    void repairMendsTheDamage_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("link with one end") << "broken link";
        QTest::newRow("two trees without central") << "no central";
        QTest::newRow("two centrals in one tree") << "two centrals";
        QTest::newRow("collapsed central") << "collapsed";
        QTest::newRow("central hidden everywhere") << "hidden";
        QTest::newRow("list of images with a tree layout") << "list layout";
        QTest::newRow("ring of tree links") << "loop";
    }

    // Starts from two separate trees, a-b and c-d, so that one set of ideas serves damage within a
    // tree as well as damage that joins the two.
    void repairMendsTheDamage()
    {
        QFETCH(QString, damage);
        Map map;
        IdeaNode* a = map.idea();
        IdeaNode* b = map.idea();
        IdeaNode* c = map.idea();
        IdeaNode* d = map.idea();
        map.link(a, b);
        map.link(c, d);

        if (damage == QLatin1String("broken link")) {
            // Made as a bare child instead of through Map::link(), which takes two ends; this link
            // gets a as its only neighbour.
            LinkNode* broken = linkNodeCast(Orbel::Test::addTypedChild(map.layers, Node::LinkNodeType));
            broken->setVisible_p(0, true);
            broken->addNeighbour_p(0, a);
            map.links << broken;
        } else if (damage == QLatin1String("no central")) {
            a->setCentral_p(0, false, false);
            c->setCentral_p(0, false, false);
        } else if (damage == QLatin1String("two centrals")) {
            // Joins the trees into one chain a-b-c-d, in which both a and c are then central. The
            // repair has to keep a and demote c.
            map.link(b, c);
            c->setCentral_p(0, true, false);
        } else if (damage == QLatin1String("collapsed")) {
            a->setCollapsed_p(0, true);
        } else if (damage == QLatin1String("hidden")) {
            a->setVisible_p(0, false);
        } else if (damage == QLatin1String("list layout")) {
            IdeaNode* list = addTreeIdea(map.layers, 256);
            list->setSubtreeLayout_p(0, 5);
            map.ideas << list;
        } else if (damage == QLatin1String("loop")) {
            // Closes the ring a-b-c-d-a. The links now stand in the order a-b, c-d, b-c, d-a.
            map.link(b, c);
            map.link(d, a);
        }

        map.repair();

        if (damage == QLatin1String("broken link")) {
            // A QPointer turns null only when its object is destroyed, so a pending deletion has
            // to run before the check.
            Orbel::Test::flushDeferredDeletes();
            QVERIFY(!map.links.last());
            QVERIFY(map.links.at(0) && map.links.at(1));
            // The deletion is one undoable step among the repair's.
            QVERIFY(map.fixture.stack()->count() >= 1);
        } else if (damage == QLatin1String("no central")) {
            QVERIFY(a->isCentral(0));
            QVERIFY(c->isCentral(0));
            QVERIFY(!b->isCentral(0));
            QVERIFY(!d->isCentral(0));
        } else if (damage == QLatin1String("two centrals")) {
            QVERIFY(a->isCentral(0));
            QVERIFY(!c->isCentral(0));
        } else if (damage == QLatin1String("collapsed")) {
            QVERIFY(!a->isCollapsed(0));
        } else if (damage == QLatin1String("hidden")) {
            QVERIFY(a->isVisible(0));
        } else if (damage == QLatin1String("list layout")) {
            QCOMPARE(map.ideas.last()->subtreeLayout(0), 0);
        } else if (damage == QLatin1String("loop")) {
            // The first link of the ring, in child order, is the one whose
            // ends stay joined without it: it alone becomes a reference.
            QVERIFY(map.links.at(0)->isReference());
            // Without a-b the path b-c-d-a still joins all four ideas, so the other three links
            // must stay tree links.
            for (int i = 1; i < map.links.size(); ++i)
                QVERIFY2(!map.links.at(i)->isReference(), qPrintable(QString::number(i)));
            // Each bool counts as 0 or 1, so the sum says that the ring ends up with exactly one
            // central idea, whichever it is.
            QCOMPARE(int(a->isCentral(0)) + int(b->isCentral(0)) + int(c->isCentral(0)) + int(d->isCentral(0)), 1);
        }
    }

    void aDeletedBrokenLinkComesBackOnUndo()
    {
        Map map;
        IdeaNode* a = map.idea();
        LinkNode* broken = linkNodeCast(Orbel::Test::addTypedChild(map.layers, Node::LinkNodeType));
        broken->setVisible_p(0, true);
        broken->addNeighbour_p(0, a);
        // The id is kept because the deleted link object does not survive; what undo brings back
        // can only be found by its id.
        const QUuid id = broken->id();

        map.repair();
        QVERIFY(!map.layers->childById(id));
        // Undoes everything, since the repair may have recorded more than the deletion.
        while (map.fixture.stack()->canUndo())
            map.fixture.stack()->undo();

        QVERIFY(map.layers->childById(id));
    }

    void aRepeatedIdIsRenewedWithoutAnUndoStep()
    {
        Map map;
        IdeaNode* first = map.idea();
        IdeaNode* second = map.idea();
        const QUuid shared = first->id();
        second->setId_p(shared);
        // Makes sure the damage took hold; otherwise the checks below could pass without a repair.
        QCOMPARE(second->id(), shared);

        map.repair();

        QCOMPARE(first->id(), shared);
        QVERIFY(second->id() != shared);
        QVERIFY(!second->id().isNull());
        // The lookup by id has to follow the renewal, not just the node's own value.
        QCOMPARE(map.layers->childById(second->id()), second);
        QCOMPARE(map.fixture.stack()->count(), 0);
    }

    void nothingIsRepairedWhileAnUndoRuns()
    {
        Map map;
        IdeaNode* a = map.idea();
        a->setCollapsed_p(0, true);
        map.fixture.stack()->clear();

        // repairNodeTree() is called directly here, since Map::repair() would clear the stack
        // while it is marked busy.
        map.fixture.stack()->setBusy(true);
        map.fixture.document()->repairNodeTree(false);
        map.fixture.stack()->setBusy(false);

        QVERIFY(a->isCollapsed(0));
        QCOMPARE(map.fixture.stack()->count(), 0);
    }

    // Sets two kinds of damage, a collapsed idea and a repeated id. With the canvas gone, only the
    // second is mended.
    void withoutCanvasOnlyIdsAreRenewed()
    {
        Map map;
        IdeaNode* first = map.idea();
        IdeaNode* second = map.idea();
        first->setCollapsed_p(0, true);
        second->setId_p(first->id());
        map.layers->deleteChild_p(map.fixture.document()->canvasNode());
        Orbel::Test::flushDeferredDeletes();
        QVERIFY(!map.fixture.document()->canvasNode());

        map.repair();

        QVERIFY(second->id() != first->id());
        QVERIFY(first->isCollapsed(0));
    }

    // The name match respects letter case, so "Pic.png" does not keep "pic.png", but it decodes
    // percent signs, so "my%20pic.png" keeps "my pic.png". One row puts the tag at the very start
    // of the text, where a position of 0 must still count as found.
    void cleanUpKeepsWhatAnHtmlShowsAndDropsTheRest_data()
    {
        QTest::addColumn<QString>("blobName");
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("kept");
        QTest::newRow("shown") << "pic.png" << "<p><img src=\"pic.png\"></p>" << true;
        QTest::newRow("other letter case") << "pic.png" << "<p><img src=\"Pic.png\"></p>" << false;
        QTest::newRow("percent encoded") << "my pic.png" << "<p><img src=\"my%20pic.png\"></p>" << true;
        QTest::newRow("first thing in the text") << "pic.png" << "<img src=\"pic.png\">" << true;
        QTest::newRow("not shown") << "pic.png" << "<p>no picture</p>" << false;
    }

    void cleanUpKeepsWhatAnHtmlShowsAndDropsTheRest()
    {
        QFETCH(QString, blobName);
        QFETCH(QString, html);
        QFETCH(bool, kept);
        Map map;
        DocumentObj* doc = map.fixture.document();
        // Splits at the last dot: "my pic.png" gives "my pic" and "png".
        const int dot = blobName.lastIndexOf(QLatin1Char('.'));
        const QString stored =
            addBlobToResources(doc->resourcesNode(), blobName.left(dot), blobName.mid(dot + 1), blobBytes());
        // The HTML refers to the blob by this name, so a name changed on storing would spoil the
        // test.
        QCOMPARE(stored, blobName);
        // A tip is HTML the idea keeps as well as its body.
        map.idea()->setTip_p(html);
        map.fixture.stack()->clear();

        doc->cleanUp();

        Orbel::Test::flushDeferredDeletes();
        const bool present = doc->resourcesNode()->childByTitle(blobName, Node::BlobNodeType, true) != nullptr;
        QCOMPARE(present, kept);
        // A clean-up that finds nothing to drop must not leave an empty step on the stack.
        QCOMPARE(map.fixture.stack()->count(), kept ? 0 : 1);
    }

    void unusedShapesGoInOneUndoStep()
    {
        Map map;
        DocumentObj* doc = map.fixture.document();
        ShapeNode* used = createShapeNode(doc->resourcesNode(), QStringLiteral("circle"));
        ShapeNode* unused = createShapeNode(doc->resourcesNode(), QStringLiteral("box"));
        // A second unused shape, so that the single step checked below has to cover two deletions.
        ShapeNode* unused2 = createShapeNode(doc->resourcesNode(), QStringLiteral("box"));
        QVERIFY(used && unused && unused2);
        // Read now, because the pointer must not be used once cleanUp() has deleted the shape.
        const QUuid unusedId = unused->id();
        map.idea()->setShapeNodeId_p(used->id(), false);
        map.fixture.stack()->clear();

        doc->cleanUp();

        QCOMPARE(map.fixture.stack()->count(), 1);
        QCOMPARE(map.fixture.stack()->command(0)->text(), QStringLiteral("remove unneeded resources"));
        QVERIFY(doc->resourcesNode()->childById(used->id()));
        QVERIFY(!doc->resourcesNode()->childById(unusedId));
        map.fixture.stack()->undo();
        QVERIFY(doc->resourcesNode()->childById(unusedId));
    }
};

// The .moc include after this is needed because a class with Q_OBJECT is declared in a .cpp file.
ORBEL_TEST_GUILESS_MAIN(TestDocumentRepair)

#include "tst_documentrepair.moc"
