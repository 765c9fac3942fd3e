// Deleting 1,000 selected ideas of a generated "bushy" map shown in a map
// view: the view's delete command (one "Delete items" step in the command
// frame, the canvas refit held until its end) and the undo of that step.
// Baseline, in the same run: the model's deletion of the same ideas of the
// same map in one operation, without a view, and its undo.
// Printed: each time, the ratio of view to model; the Part sets no goal, the
// figures go into the closing note. The model's link creation re-orients the
// whole tree and tests every link of it for a loop by a walk of the tree, so
// each link made costs the square of the tree's size: the row that relinks
// children runs on a small map. QTEST_FUNCTION_TIMEOUT (ms) lifts QTest's
// five-minute limit for the full-size row.
#include "bench/mapview/mapbench.h"
#include "core/features/featuremanager.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatedmap.h"
#include "tests/support/ribboncontainer.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::GeneratedMap;

using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::elapsedMs;
using Orbel::Bench::ideaCount;

class BenchDelete : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
    }
    void cleanupTestCase()
    {
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    // Deleting a leaf detaches it from its parent; deleting an idea with
    // children also links each child to the parent, and the model's link
    // creation walks the whole tree for every new link, so that row runs on
    // a smaller map.
    void deleteIdeas_data()
    {
        QTest::addColumn<int>("mapSize");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("withChildren");
        // A tenth of the map at two sizes: the view's share must grow as
        // the model's does.
        QTest::newRow("100 leaves of 1000") << 1000 << 100 << false;
        QTest::newRow("1000 leaves of 10000") << 10000 << 1000 << false;
        QTest::newRow("30 ideas with children of 300") << 300 << 30 << true;
    }
    void deleteIdeas()
    {
        QFETCH(int, mapSize);
        QFETCH(int, selected);
        QFETCH(bool, withChildren);
        const int count = ideaCount(mapSize);
        const int wanted = std::min(selected, count / 5);

        // Baseline: the model alone deletes the same ideas in one operation.
        double modelDelete = 0;
        double modelUndo = 0;
        {
            GeneratedMap map(QStringLiteral("bushy"), count);
            QVERIFY(map.isComplete());
            const QList<IdeaNode*> chosen = map.ideasFromTheEnd(wanted, withChildren);
            LayeredNode* layers = map.document()->documentNode();
            QElapsedTimer timer;
            timer.start();
            {
                const Orbel::OrbelUtil::OperationHandle operation = layers->startOperation(QStringLiteral("delete"));
                for (IdeaNode* idea : chosen)
                    layers->deleteChild(idea);
            }
            modelDelete = elapsedMs(timer);
            timer.restart();
            map.stack()->undo();
            modelUndo = elapsedMs(timer);
            flushDeferredDeletes();
        }

        // The view: the same map shown, the same ideas selected.
        GeneratedMap map(QStringLiteral("bushy"), count);
        QVERIFY(map.isComplete());
        const QList<IdeaNode*> chosen = map.ideasFromTheEnd(wanted, withChildren);
        // The map keeps the document; the view's use of it must not end it.
        map.document()->addUse(MindmapViewImpl::viewUseKind);
        Orbel::Test::RibbonTestContainer container;
        auto view = std::make_unique<MindmapViewImpl>(nullptr, "mindmapview", Qt::WindowFlags(), &container,
                                                      map.document());
        view->resize(1920, 1080);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY(!view->canvas()->isAnimating());
        LayeredNode* layers = map.document()->documentNode();
        layers->clearSelection();
        for (IdeaNode* idea : chosen)
            idea->setSelected(true, false);
        map.document()->clearUndoStack();
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        view->editDelete();
        QCoreApplication::processEvents();
        const double viewDelete = elapsedMs(timer);
        QCOMPARE(map.stack()->undoText(), QStringLiteral("Delete items"));
        timer.restart();
        map.stack()->undo();
        QCoreApplication::processEvents();
        const double viewUndo = elapsedMs(timer);
        timer.restart();
        map.stack()->redo();
        QCoreApplication::processEvents();
        const double viewRedo = elapsedMs(timer);

        qInfo("%lld ideas selected of %d", qlonglong(chosen.size()), count);
        qInfo("delete: view %.1f ms, model %.1f ms, ratio %.2f (no goal set; reported)", viewDelete, modelDelete,
              modelDelete > 0 ? viewDelete / modelDelete : 0.0);
        qInfo("undo:   view %.1f ms, model %.1f ms, ratio %.2f (no goal set; reported)", viewUndo, modelUndo,
              modelUndo > 0 ? viewUndo / modelUndo : 0.0);
        qInfo("redo:   view %.1f ms", viewRedo);

        if (view->canvasView())
            view->canvasView()->setScene(nullptr);
        view.reset();
        map.document()->removeUse(MindmapViewImpl::viewUseKind);
        flushDeferredDeletes();
    }
};

ORBEL_TEST_MAIN(BenchDelete)

#include "bench_delete.moc"
