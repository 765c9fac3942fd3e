// Layers on a shown map of 10,000 ideas (its second layer shows the same
// tree), each against the model or canvas alone in the same run:
// - switching to the second layer through the view against the canvas's own
//   switch in one canvas update, as every caller makes it, five rounds by
//   turns, medians (goal at most 1.1x);
// - deleting a layer on which 2,000 ideas are shown and nowhere else, the
//   rescue of those ideas included, against the model's deletion alone
//   (goal at most 2x), and against the canvas's switch to the layer below
//   with the model's deletion, which the view's deletion also makes.
// Each side starts at rest (no transition running, the overview redrawn) and
// is timed in processor time with the paint it leaves.
#include "bench/mapview/mapbench.h"
#include "mapview/canvas/layertransitionanimation.h"
#include "mapview/canvas/minicanvasview.h"
#include "tests/support/testenvironment.h"
#include "core/util/singleton.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/support/processortimer.h"

#include <QScopeGuard>
#include <QTest>

#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Orbel;
using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Test::GeneratedMap;

namespace {

// Processor time of work and the events it leaves; under callgrind, one
// dump named mark.
template <typename Work>
double timed(const char* mark, const Work& work)
{
    Orbel::Test::ProcessorTimer timer;
    timer.start();
    ORBEL_CALLGRIND_START();
    work();
    QCoreApplication::processEvents();
    ORBEL_CALLGRIND_STOP(mark);
    return double(timer.elapsed());
}

} // namespace

class BenchLayers : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<GeneratedMap> m_map;
    Orbel::Bench::ShownMap m_shown;

    MMView::MindmapViewImpl* view() const { return m_shown.view(); }
    Document::LayeredNode* layers() const { return m_map->document()->documentNode(); }

    MMView::MiniCanvasView* overview() const
    {
        const MMView::MiniCanvasViewWidget* mini = view()->canvasView()->miniCanvasView();
        return mini ? mini->miniView() : nullptr;
    }

    // Each side starts from the same rest: the transition of the switch
    // before ended (its end refreshes every item, and would otherwise fall
    // into whichever side comes next), the overview's picture redrawn, and
    // the heap settled (the frees before would otherwise be consolidated by
    // whichever side first asks for a large block).
    void settle() const
    {
        if (MMView::LayerTransitionAnimation* transition = view()->canvas()->layerTransition())
            transition->stop();
        QCoreApplication::processEvents();
        MMView::MiniCanvasView* shown = overview();
        if (shown && shown->isVisible() && shown->pictureRefreshPending())
            shown->refreshPicture();
        QCoreApplication::processEvents();
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
        m_map = std::make_unique<GeneratedMap>(QStringLiteral("bushy"), ideaCount(10000));
        QVERIFY(m_map->isComplete());
        QVERIFY(m_shown.show(*m_map));
        // The overview redraws a second after a change, which would end in
        // one side only (or, under callgrind, in any side that takes longer);
        // settle() redraws it between the sides instead.
        if (MMView::MiniCanvasView* shown = overview())
            shown->setRefreshPause(600000);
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
        // The rounds take turns, so that both sides meet the same load; the
        // medians are compared, one switch each being at the mercy of the
        // machine's other work.
        std::vector<double> measured;
        std::vector<double> baseline;
        for (int round = 0; round < 5; ++round) {
            settle();
            measured.push_back(timed("view switches", [&] { view()->setCurrentLayer(1); }));
            canvas->setCurrentLayer(0);
            settle();
            baseline.push_back(timed("canvas switches", [&] {
                canvas->beginUpdate();
                canvas->setCurrentLayer(1);
                canvas->endUpdate();
            }));
            canvas->setCurrentLayer(0);
        }
        settle();
        Orbel::Bench::reportAgainstBaseline("switch to a layer of 10,000 ideas (median of 5)",
                                            Orbel::Bench::median(measured), Orbel::Bench::median(baseline), 1.1);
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
        MMView::Canvas* canvas = view()->canvas();
        // Each side starts with the given layer shown, at rest.
        const auto show = [&](int shown) {
            canvas->setCurrentLayer(shown);
            settle();
        };
        const int stepsBefore = m_map->stack()->index();
        show(0);
        const double measured = timed("view deletes the layer", [&] { view()->deleteLayer(layer); });
        QCOMPARE(layers()->layerCount(), layer);
        while (m_map->stack()->index() > stepsBefore && m_map->stack()->canUndo())
            m_map->stack()->undo();
        QCoreApplication::processEvents();
        QCOMPARE(layers()->layerCount(), layer + 1);

        // The model deletes the layer where the view's deletion has it do so:
        // with the layer below shown.
        show(layer - 1);
        const double baseline = timed("model deletes the layer", [&] { layers()->deleteLayer(layer); });
        QCOMPARE(layers()->layerCount(), layer);
        m_map->stack()->undo();
        QCOMPARE(layers()->layerCount(), layer + 1);

        // What the deletion asks of the canvas besides the model: to show
        // the layer below the deleted one.
        show(0);
        const double switched = timed("canvas switches, model deletes", [&] {
            canvas->beginUpdate();
            canvas->setCurrentLayer(layer - 1);
            layers()->deleteLayer(layer);
            canvas->endUpdate();
        });
        QCOMPARE(layers()->layerCount(), layer);
        settle();
        Orbel::Bench::reportAgainstBaseline("delete a layer with 2,000 ideas shown nowhere else", measured, baseline,
                                            2.0);
        Orbel::Bench::reportAgainstBaseline("the same, against the canvas's switch and the model's deletion",
                                            measured, switched, 2.0);
    }
};

ORBEL_TEST_MAIN(BenchLayers)
#include "bench_layers.moc"
