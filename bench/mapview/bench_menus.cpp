// The map's context menus on large maps, shown in a map view:
// - the selection menu with every idea of a 5,000-idea "comb" and "bushy"
//   map selected, against one walk of the selection list reading the flags
//   its groups decide by (kind, lock, task, style flag, text-view flags,
//   status, whether ideas lie below); goal <= 2 x. A group that walks the
//   selection again per entry, or a branch walk per selected idea, misses it;
// - the background menu on a 10,000-idea map (its "show all" test walks the
//   map's items), against one walk of the children's visibility; goal
//   <= 1.5 x.
// Each case prints its figure, the baseline of the same run, the ratio and
// the goal.
#include "bench/mapview/mapbench.h"
#include "core/util/singleton.h"
#include "mapview/view/mindmapviewimpl.h"
#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QTest>

#include <memory>
#include <vector>

using namespace Orbel::Document;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::GeneratedMap;

namespace {

constexpr int rounds = 15;

// What the selection menu's groups read of each selected item, in one walk.
int readSelectionFlags(const Node* documentNode, int layer)
{
    int seen = 0;
    Orbel::MMView::forEachSelected(documentNode, [&](Node* node) {
        if (const IdeaNode* idea = ideaNodeCast(node)) {
            seen += idea->ideaType() + int(idea->isLocked()) + int(idea->taskDone()) + int(idea->isStyle())
                    + int(idea->showInTextView(layer)) + int(idea->showTitleInTextView(layer)) + idea->status()
                    + int(!idea->childIdeaConstIterator(layer).atEnd());
        } else if (const LinkNode* link = linkNodeCast(node)) {
            seen += int(link->isLocked()) + int(link->isReference());
        }
        return true;
    });
    return seen;
}

int countVisibleChildren(const Node* documentNode, int layer)
{
    int visible = 0;
    for (NodeVectorIterator it = documentNode->childIterator(); !it.atEnd(); it.next(1)) {
        const Node* node = it.currentNode();
        const DrawableNode* item = constIdeaNodeCast(node);
        if (!item)
            item = constLinkNodeCast(node);
        if (item && item->isVisible(layer))
            ++visible;
    }
    return visible;
}

// The mark names the runs under callgrind.
template <typename Run>
double medianMs(const char* mark, Run run)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        run();
        ORBEL_CALLGRIND_STOP(mark);
        times.push_back(Orbel::Bench::elapsedMs(timer));
    }
    return Orbel::Bench::median(times);
}

} // namespace

class BenchMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Bench::makeMapServices(); }
    void cleanupTestCase()
    {
        Orbel::Bench::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void selectionMenu_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("comb") << "comb";
        QTest::newRow("bushy") << "bushy";
    }
    void selectionMenu()
    {
        QFETCH(QString, shape);
        GeneratedMap map(shape, Orbel::Bench::ideaCount(5000));
        QVERIFY(map.isComplete());
        Orbel::Bench::ShownMap shown;
        QVERIFY(shown.show(map));
        MindmapViewImpl* view = shown.view();
        LayeredNode* documentNode = map.document()->documentNode();
        QList<QUuid> ids;
        for (const IdeaNode* idea : map.ideas())
            ids.append(idea->id());
        documentNode->selectNodesById(ids, true);
        const int layer = view->currentLayer();

        int sink = 0;
        const double baseline = medianMs("selection flags", [&] { sink += readSelectionFlags(documentNode, layer); });
        const double menu = medianMs("selection menu", [&] {
            QMenu built;
            view->fillSelectionContextMenu(&built, nullptr, true, false, false);
            sink += int(built.actions().size());
        });
        QBENCHMARK {
            QMenu built;
            view->fillSelectionContextMenu(&built, nullptr, true, false, false);
        }
        QVERIFY(sink > 0);
        const QByteArray what = "selection menu, every idea of a " + shape.toUtf8() + " map of "
                                + QByteArray::number(int(ids.size())) + " selected";
        Orbel::Bench::reportAgainstBaseline(what.constData(), menu, baseline, 2.0);
    }

    void backgroundMenu()
    {
        GeneratedMap map(QStringLiteral("bushy"), Orbel::Bench::ideaCount(10000));
        QVERIFY(map.isComplete());
        Orbel::Bench::ShownMap shown;
        QVERIFY(shown.show(map));
        MindmapViewImpl* view = shown.view();
        const LayeredNode* documentNode = map.document()->documentNode();
        const int layer = view->currentLayer();

        int sink = 0;
        const double baseline = medianMs("visible children", [&] { sink += countVisibleChildren(documentNode, layer); });
        const double menu = medianMs("background menu", [&] {
            QMenu built;
            view->fillCanvasContextMenu(&built, true);
            sink += int(built.actions().size());
        });
        QBENCHMARK {
            QMenu built;
            view->fillCanvasContextMenu(&built, true);
        }
        QVERIFY(sink > 0);
        const QByteArray what = "background menu, " + QByteArray::number(int(map.ideas().size())) + "-idea map";
        Orbel::Bench::reportAgainstBaseline(what.constData(), menu, baseline, 1.5);
    }
};

ORBEL_TEST_MAIN(BenchMenus)
#include "bench_menus.moc"
