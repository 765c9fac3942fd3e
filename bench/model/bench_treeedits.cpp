// Editing the tree of a generated "bushy" map through the model alone, the
// costs the map view's delete, link and drag commands stand on:
// - deleting ideas in one operation (leaves, or ideas with children, whose
//   children each become a tree of their own) and undoing it;
// - linking a leaf back to its parent (addLinkBetween), per link;
// - moving one idea with its subtree (moveTo in one operation), per move;
// - a new body for a leaf or an idea with children (setText), its words
//   recounted, per edit.
// Printed: milliseconds per row. ORBEL_BENCH_IDEAS scales the maps down.
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace Orbel::Document;
using Orbel::Bench::elapsedMs;
using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Bench::median;
using Orbel::Test::GeneratedMap;
using Orbel::UIUtil::Vec2D;

// Each test function builds its own map for each row, so edits made in one row cannot slow or
// change another. The times are printed and not checked against a limit; the QVERIFY lines test
// that the work was done.
class BenchTreeEdits : public QObject
{
    Q_OBJECT

private slots:
    // Both singletons are set up before the first map is built.
    void initTestCase()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }
    // A failed QVERIFY leaves its function before the flush at its end, so the flush here picks up
    // what such a row left behind, while the singletons still exist.
    void cleanupTestCase()
    {
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    // Each row selects a tenth of its map.
    void deleteIdeas_data()
    {
        QTest::addColumn<int>("mapSize");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("withChildren");
        QTest::newRow("1000 leaves of 10000") << 10000 << 1000 << false;
        QTest::newRow("300 ideas with children of 3000") << 3000 << 300 << true;
    }
    void deleteIdeas()
    {
        QFETCH(int, mapSize);
        QFETCH(int, selected);
        QFETCH(bool, withChildren);
        const int count = ideaCount(mapSize);
        GeneratedMap map(QStringLiteral("bushy"), count);
        QVERIFY(map.isComplete());
        // The cap keeps the selection to a fifth of a scaled-down map: with 1000 ideas, at most
        // 200 of the 1000 leaves asked for. The printed line therefore gives the real number,
        // which may differ from the row's name. Choosing happens before the timer starts.
        const QList<IdeaNode*> chosen = map.ideasFromTheEnd(std::min(selected, count / 5), withChildren);
        LayeredNode* layers = map.document()->documentNode();
        QElapsedTimer timer;
        timer.start();
        {
            // The handle's scope is the operation. It has to close before the undo below, which
            // then takes back all the deletions as one step, and before the time is read, so that
            // closing the operation counts as part of deleting.
            const Orbel::OrbelUtil::OperationHandle operation = layers->startOperation(QStringLiteral("delete"));
            for (IdeaNode* idea : chosen)
                layers->deleteChild(idea);
        }
        const double deleting = elapsedMs(timer);
        timer.restart();
        map.stack()->undo();
        const double undoing = elapsedMs(timer);
        qInfo("%lld ideas of %d: delete %.1f ms, undo %.1f ms", qlonglong(chosen.size()), count, deleting, undoing);
        // Flushed after both times are taken, and while the map is still alive.
        flushDeferredDeletes();
    }

    // A leaf's up-link deleted, then the leaf linked to its parent again:
    // only the link is timed.
    void linkLeaf_data()
    {
        QTest::addColumn<int>("mapSize");
        QTest::newRow("3000") << 3000;
        QTest::newRow("10000") << 10000;
    }
    void linkLeaf()
    {
        QFETCH(int, mapSize);
        const int count = ideaCount(mapSize);
        GeneratedMap map(QStringLiteral("bushy"), count);
        QVERIFY(map.isComplete());
        LayeredNode* layers = map.document()->documentNode();
        const QList<IdeaNode*> leaves = map.ideasFromTheEnd(50, false);
        std::vector<double> times;
        for (IdeaNode* leaf : leaves) {
            // A leaf without an up-link gives a null parent, and QVERIFY then returns before
            // deleteLink is reached. The parent has to be fetched first, since the link that leads
            // to it is about to go.
            LinkNode* up = leaf->upLink(0);
            IdeaNode* parent = up ? up->fromIdea() : nullptr;
            QVERIFY(parent);
            LinkNode::deleteLink(up);
            QElapsedTimer timer;
            timer.start();
            // Each leaf is linked again before the next one is cut loose, so every link is timed
            // on a map with a single detached leaf.
            LinkNode* made = addLinkBetween(layers, 0, parent->id(), leaf->id(), Orbel::UIUtil::Vec2DList(), QUuid());
            times.push_back(elapsedMs(timer));
            // A reference link would also be non-null, but it would not put the leaf back into the
            // tree.
            QVERIFY(made && !made->isReference());
        }
        qInfo("map of %d: linking a leaf, median %.3f ms", count, median(times));
        flushDeferredDeletes();
    }

    void moveIdea_data()
    {
        QTest::addColumn<bool>("withChildren");
        QTest::newRow("a leaf") << false;
        QTest::newRow("an idea with children") << true;
    }
    void moveIdea()
    {
        QFETCH(bool, withChildren);
        // Both rows use the same size, so their medians show what the children add.
        const int count = ideaCount(10000);
        GeneratedMap map(QStringLiteral("bushy"), count);
        QVERIFY(map.isComplete());
        LayeredNode* layers = map.document()->documentNode();
        const QList<IdeaNode*> moved = map.ideasFromTheEnd(20, withChildren);
        std::vector<double> times;
        for (IdeaNode* idea : moved) {
            // Read at the idea's own turn, as the moves are not undone and an earlier one may have
            // shifted it. An idea at (100, 200) goes to (250, 290).
            const Vec2D start = idea->position(0);
            QElapsedTimer timer;
            timer.start();
            {
                // One operation for each move, closed before the time is read, so its closing cost
                // is included.
                const Orbel::OrbelUtil::OperationHandle operation = layers->startOperation(QStringLiteral("Move Ideas"));
                idea->moveTo(0, Vec2D(start.x + 150, start.y + 90), true, false, false);
            }
            times.push_back(elapsedMs(timer));
        }
        qInfo("map of %d: moving one idea, median %.3f ms", count, median(times));
        flushDeferredDeletes();
    }

    void editText_data()
    {
        QTest::addColumn<bool>("withChildren");
        QTest::newRow("a leaf") << false;
        QTest::newRow("an idea with children") << true;
    }
    void editText()
    {
        QFETCH(bool, withChildren);
        const int count = ideaCount(10000);
        GeneratedMap map(QStringLiteral("bushy"), count);
        QVERIFY(map.isComplete());
        // Counted as a read document is.
        for (int layer = 0; layer < map.document()->documentNode()->layerCount(); ++layer)
            map.root()->recalculateTreeWordCount(layer);
        // Taken after the counting above, so the first edit does not pay for the initial word
        // count.
        const QList<IdeaNode*> edited = map.ideasFromTheEnd(50, withChildren);
        std::vector<double> times;
        int words = 0;
        for (IdeaNode* idea : edited) {
            QElapsedTimer timer;
            timer.start();
            // The title makes the new body differ from idea to idea. Building the string falls
            // inside the timing, but is small beside a costly edit.
            idea->setText(QStringLiteral("<html><body><p>Some new words in the body of %1</p></body></html>")
                              .arg(idea->title()));
            times.push_back(elapsedMs(timer));
            // Read after the time is stored, so the query stays out of the figure. The value of
            // the last edit is the one checked.
            words = map.root()->subtreeWordCount(0);
        }
        // This also fails if no idea was edited, since words would still be 0.
        QVERIFY(words > 0);
        qInfo("map of %d: a text edit, median %.3f ms", count, median(times));
        flushDeferredDeletes();
    }
};

ORBEL_TEST_MAIN(BenchTreeEdits)

#include "bench_treeedits.moc"
