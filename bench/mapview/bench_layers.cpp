// Layers on a shown map of 10,000 ideas (its second layer shows the same
// tree), each against the model or canvas alone in the same run:
// - switching to the second layer through the view against the canvas's own
//   switch (goal at most 1.1x);
// - deleting a layer on which 2,000 ideas are shown and nowhere else, the
//   rescue of those ideas included, against the model's deletion alone
//   (goal at most 2x).
#include "bench/mapview/mapbench.h"
#include "tests/support/testenvironment.h"
#include "core/util/singleton.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>

using namespace Orbel;
using Orbel::Bench::elapsedMs;
using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Test::GeneratedMap;

class BenchLayers : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<GeneratedMap> m_map;
    Orbel::Bench::ShownMap m_shown;

    MMView::MindmapViewImpl* view() const { return m_shown.view(); }
    Document::LayeredNode* layers() const { return m_map->document()->documentNode(); }

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
        m_map = std::make_unique<GeneratedMap>(QStringLiteral("bushy"), ideaCount(10000));
        QVERIFY(m_map->isComplete());
        QVERIFY(m_shown.show(*m_map));
    }
    void cleanupTestCase()
    {
        m_shown.close();
        m_map.reset();
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void switchLayer()
    {
        QVERIFY(layers()->layerCount() >= 2);
        MMView::Canvas* canvas = view()->canvas();
        // Each layer visited once, so that both runs find their records.
        view()->setCurrentLayer(1);
        view()->setCurrentLayer(0);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        view()->setCurrentLayer(1);
        QCoreApplication::processEvents();
        const double measured = elapsedMs(timer);
        canvas->setCurrentLayer(0);
        QCoreApplication::processEvents();
        timer.restart();
        canvas->setCurrentLayer(1);
        QCoreApplication::processEvents();
        const double baseline = elapsedMs(timer);
        canvas->setCurrentLayer(0);
        QCoreApplication::processEvents();
        Orbel::Bench::reportAgainstBaseline("switch to a layer of 10,000 ideas", measured, baseline, 1.1);
    }

    void deleteLayerWithStrandedIdeas()
    {
        layers()->addLayer(0, true, false);
        const int layer = layers()->layerCount() - 1;
        int stranded = 0;
        {
            // The setting up fits the canvas and measures the scene once,
            // not once per idea and link.
            MMView::Canvas* canvas = view()->canvas();
            canvas->beginUpdate();
            const auto endUpdate = qScopeGuard([canvas] { canvas->endUpdate(); });
            const Document::CanvasFitHold fitHold(m_map->document()->canvasNode());
            for (Document::IdeaNode* idea : m_map->ideas()) {
                if (stranded == 2000)
                    break;
                if (idea == m_map->root())
                    continue;
                idea->showOnlyOnLayer(layer);
                ++stranded;
            }
        }
        m_map->document()->clearUndoStack();
        const int stepsBefore = m_map->stack()->index();
        QElapsedTimer timer;
        timer.start();
        view()->deleteLayer(layer);
        QCoreApplication::processEvents();
        const double measured = elapsedMs(timer);
        QCOMPARE(layers()->layerCount(), layer);
        while (m_map->stack()->index() > stepsBefore && m_map->stack()->canUndo())
            m_map->stack()->undo();
        QCoreApplication::processEvents();
        QCOMPARE(layers()->layerCount(), layer + 1);

        timer.restart();
        layers()->deleteLayer(layer);
        QCoreApplication::processEvents();
        const double baseline = elapsedMs(timer);
        Orbel::Bench::reportAgainstBaseline("delete a layer with 2,000 ideas shown nowhere else", measured, baseline,
                                            2.0);
    }
};

ORBEL_TEST_MAIN(BenchLayers)
#include "bench_layers.moc"
