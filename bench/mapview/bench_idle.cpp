// The map view idling with one idea selected: the selected idea pulses, and
// nothing else of the map should cost anything while it does. 10 seconds of
// the event loop (ORBEL_BENCH_IDLE_SECONDS asks for another length) with one
// idea of a generated "bushy" map selected, shown in the map view at fit
// zoom in a 1920 x 1080 window: the processor time of the process on 10,000
// ideas against the same on 200 ideas, in the same run (goal: ratio <= 1.2),
// with the paints of the viewport and the area they covered. Three rows:
// the overview in its corner shown, switched off, and shown while the
// selected idea's title editor is open and focused, its cursor blinking;
// each row prints the overview's pictures drawn while idle. Under callgrind
// (--instr-atstart=no) each idle stretch is a dump of its own.
#include "app/containerimpl.h"
#include "bench/mapview/mapbench.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvas/minicanvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <memory>

using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::GeneratedMap;

namespace {

struct Idle
{
    double processor = 0;
    int paints = 0;
    qint64 area = 0;
    // Of the overview, while idle; -1 when it was not shown.
    int pictures = -1;
};

enum class Overview { Shown, Off, ShownWhileEditing };

// The map shown in a map view at fit zoom with one idea selected, then the
// event loop left to run for the seconds given.
Idle idleWithSelection(GeneratedMap& map, int seconds, Overview overview)
{
    Idle idle;
    const int count = int(map.ideas().size());
    map.document()->addUse(MindmapViewImpl::viewUseKind);
    {
        auto container = std::make_unique<Orbel::OrbelApp::ContainerImpl>(nullptr);
        auto view = std::make_unique<MindmapViewImpl>(nullptr, "mmview", Qt::WindowFlags(), container.get(),
                                                      map.document());
        view->resize(1920, 1080);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qWarning("The view was not shown.");
        if (!QTest::qWaitFor([&view] { return !view->canvas()->isAnimating(); }, 60000))
            qWarning("The view is still animating.");
        view->canvas()->setMode(0);
        // An idea of the middle of the map, selected as a click selects it.
        Orbel::Document::IdeaNode* chosen = map.ideas()[map.ideas().size() / 2];
        Orbel::MMView::CanvasIdeaNode* item = view->canvas()->canvasItemForId(chosen);
        if (item) {
            view->canvas()->clearSelection();
            item->setSelected(true);
        }
        Orbel::MMView::MiniCanvasViewWidget* mini = view->canvasView()->miniCanvasView();
        if (mini) {
            mini->setMiniCanvasViewEnabled(overview != Overview::Off);
            mini->setAlwaysVisible(true);
            view->canvasView()->placeMiniCanvasView();
        }
        if (overview == Overview::ShownWhileEditing && item) {
            view->activateWindow();
            if (!QTest::qWaitForWindowActive(view.get()))
                qWarning("The view is not the active window: its editor will not blink.");
            item->showTitleEdit();
            // The editor takes the focus a moment after it opens.
            if (!QTest::qWaitFor([&] { return view->canvas()->focusItem() == item->titleEdit(); }, 10000))
                qWarning("The title editor did not take the focus.");
            // Zoomed out, the editor opens by growing to its natural size,
            // repainting the map beneath it at each step: that is the
            // opening, no part of the idling.
            const Orbel::MMView::CanvasTitleEdit* edit = item->titleEdit();
            const double grown = edit && edit->zoomFactor() < 1.0 ? 1.0 / edit->zoomFactor() : 1.0;
            if (edit && !QTest::qWaitFor([&] { return qFuzzyCompare(edit->scale(), grown); }, 10000))
                qWarning("The title editor is still growing.");
        }
        // The first paint after the selection (and after the editor's last
        // step), and the overview's first picture, are no part of the idling.
        for (int round = 0; round < 10; ++round)
            QCoreApplication::processEvents();
        Orbel::MMView::MiniCanvasView* shown = mini && mini->isVisible() ? mini->miniView() : nullptr;
        if (shown)
            shown->refreshPicture();
        const int picturesBefore = shown ? shown->picturesDrawn() : 0;

        Orbel::Bench::PaintMeter meter;
        meter.viewportSize = view->canvasView()->viewport()->size();
        view->canvasView()->viewport()->installEventFilter(&meter);
        int paints = 0;
        struct Counter : QObject
        {
            int* paints;
            explicit Counter(int* count)
                : paints(count)
            {
            }
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    ++*paints;
                return QObject::eventFilter(watched, event);
            }
        } counter(&paints);
        view->canvasView()->viewport()->installEventFilter(&counter);

        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        const double before = Orbel::Test::processorMilliseconds();
        ORBEL_CALLGRIND_START();
        loop.exec();
        ORBEL_CALLGRIND_STOP(qPrintable(QStringLiteral("idle, %1 ideas, overview %2").arg(count).arg(int(overview))));
        idle.processor = Orbel::Test::processorMilliseconds() - before;
        idle.paints = paints;
        idle.area = meter.painted;
        if (shown)
            idle.pictures = shown->picturesDrawn() - picturesBefore;
        view->canvasView()->viewport()->removeEventFilter(&counter);
        view->canvasView()->viewport()->removeEventFilter(&meter);
        view.reset();
        container.reset();
    }
    map.document()->removeUse(MindmapViewImpl::viewUseKind);
    Orbel::Bench::flushDeferredDeletes();
    return idle;
}

} // namespace

class BenchIdle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Bench::makeMapServices(); }
    void cleanupTestCase()
    {
        Orbel::Bench::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void idleWithOneSelectedIdea()
    {
        const int asked = qEnvironmentVariableIntValue("ORBEL_BENCH_IDLE_SECONDS");
        const int seconds = asked > 0 ? asked : 10;
        const int large = Orbel::Bench::ideaCount(10000);
        GeneratedMap smallMap(QStringLiteral("bushy"), 200);
        GeneratedMap bigMap(QStringLiteral("bushy"), large);
        QVERIFY(smallMap.isComplete() && bigMap.isComplete());
        const struct
        {
            Overview overview;
            const char* name;
        } rows[] = {
            { Overview::Shown, "overview shown" },
            { Overview::Off, "overview off" },
            { Overview::ShownWhileEditing, "overview shown, the idea's title editor open and blinking" },
        };
        for (const auto& row : rows) {
            const Idle small = idleWithSelection(smallMap, seconds, row.overview);
            const Idle big = idleWithSelection(bigMap, seconds, row.overview);
            QVERIFY(small.paints > 0 && big.paints > 0);
            const double ratio = small.processor > 0 ? big.processor / small.processor : 0.0;
            qInfo("idle %d s with one idea selected, %s: %d ideas %.1f ms of processor time (%d paints, %lld px, "
                  "%d overview pictures), 200 ideas %.1f ms (%d paints, %lld px, %d overview pictures), ratio %.2f "
                  "(goal <= 1.2) %s",
                  seconds, row.name, large, big.processor, big.paints, qlonglong(big.area), big.pictures,
                  small.processor, small.paints, qlonglong(small.area), small.pictures, ratio,
                  ratio <= 1.2 ? "met" : "MISSED");
        }
    }
};

ORBEL_TEST_MAIN(BenchIdle)

#include "bench_idle.moc"
