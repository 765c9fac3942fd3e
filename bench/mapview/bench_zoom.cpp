// One zoom step of the map view at fit zoom, on generated "bushy" maps of
// 2,000 and 10,000 ideas in a 1920 x 1080 window:
// - a step's frame: the zoom of a wheel step (the zoom animation's value
//   handed to the canvas, as each frame of the animation hands it) and the
//   paint of the viewport that shows it, against a repaint of the same
//   viewport at that zoom with nothing changed (goal: ratio <= 1.5), over
//   five steps in from fit zoom, each to a zoom not shown before;
// - a whole wheel step (Ctrl and the wheel on the viewport, the zoom to its
//   end and the paint that shows it): wall and processor time and the
//   frames painted, beside the repaint (goal: ratio <= 1.5).
// Under callgrind (--instr-atstart=no) each frame, each repaint and the
// wheel step are dumps of their own.
#include "app/containerimpl.h"
#include "bench/mapview/mapbench.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWheelEvent>

#include <ctime>
#include <memory>
#include <vector>

using Orbel::MMView::Canvas;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::GeneratedMap;

namespace {

// Counts the paints of the viewport and notes the zoom of the last.
class PaintCount : public QObject
{
public:
    int paints = 0;
    double paintedZoom = 0;
    const Canvas* canvas = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            paintedZoom = canvas ? canvas->zoom() : 0.0;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class BenchZoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Bench::makeMapServices(); }
    void cleanupTestCase()
    {
        Orbel::Bench::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void zoomStepAtFitZoom_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("2,000 ideas") << 2000;
        QTest::newRow("10,000 ideas") << 10000;
    }
    void zoomStepAtFitZoom()
    {
        QFETCH(int, count);
        count = Orbel::Bench::ideaCount(count);
        GeneratedMap map(QStringLiteral("bushy"), count);
        QVERIFY(map.isComplete());
        map.document()->addUse(MindmapViewImpl::viewUseKind);
        auto container = std::make_unique<Orbel::OrbelApp::ContainerImpl>(nullptr);
        auto view = std::make_unique<MindmapViewImpl>(nullptr, "mmview", Qt::WindowFlags(), container.get(),
                                                      map.document());
        view->resize(1920, 1080);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        Canvas* canvas = view->canvas();
        QTRY_VERIFY_WITH_TIMEOUT(!canvas->isAnimating(), 60000);
        canvas->setMode(0);
        QWidget* viewport = view->canvasView()->viewport();
        for (int round = 0; round < 10; ++round)
            QCoreApplication::processEvents();
        const double fit = canvas->zoom();
        PaintCount count_;
        count_.canvas = canvas;
        viewport->installEventFilter(&count_);

        // Frames: the zoom handed over, and the paint that follows.
        std::vector<double> frames;
        std::vector<double> repaints;
        double zoom = fit;
        for (int step = 0; step < 5; ++step) {
            zoom *= 1.1;
            count_.paints = 0;
            QElapsedTimer timer;
            ORBEL_CALLGRIND_START();
            timer.start();
            canvas->handleZoomAnimationChanged(QVariant(zoom));
            while (count_.paints == 0 && timer.elapsed() < 60000)
                QCoreApplication::processEvents();
            frames.push_back(Orbel::Bench::elapsedMs(timer));
            ORBEL_CALLGRIND_STOP("zoom frame");
            QCOMPARE(canvas->zoom(), zoom);
            for (int round = 0; round < 5; ++round)
                QCoreApplication::processEvents();
            // The same viewport at the same zoom, painted again.
            ORBEL_CALLGRIND_START();
            timer.restart();
            viewport->repaint();
            repaints.push_back(Orbel::Bench::elapsedMs(timer));
            ORBEL_CALLGRIND_STOP("repaint");
        }
        const double frame = Orbel::Bench::median(frames);
        const double repaint = Orbel::Bench::median(repaints);
        const double ratio = repaint > 0 ? frame / repaint : 0.0;
        qInfo("%d ideas, fit zoom %.3f: a zoom step's frame %.1f ms, a repaint at its zoom %.1f ms, ratio %.2f "
              "(goal <= 1.5) %s",
              count, fit, frame, repaint, ratio, ratio <= 1.5 ? "met" : "MISSED");

        // The whole wheel step, back out towards fit zoom: until the
        // viewport has painted the zoom it ends at.
        count_.paints = 0;
        const double target = zoom / 1.1;
        QElapsedTimer wall;
        const QPoint middle = viewport->rect().center();
        QWheelEvent wheel(QPointF(middle), QPointF(viewport->mapToGlobal(middle)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        const double before = Orbel::Test::processorMilliseconds();
        ORBEL_CALLGRIND_START();
        wall.start();
        QCoreApplication::sendEvent(viewport, &wheel);
        QCoreApplication::processEvents();
        while ((canvas->isAnimating() || count_.paints == 0 || count_.paintedZoom != target)
               && wall.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double stepWall = Orbel::Bench::elapsedMs(wall);
        ORBEL_CALLGRIND_STOP("wheel step");
        const double stepProcessor = Orbel::Test::processorMilliseconds() - before;
        QCOMPARE(canvas->zoom(), target);
        const double stepRatio = repaint > 0 ? stepWall / repaint : 0.0;
        qInfo("%d ideas: a wheel step took %.1f ms (%.1f ms of processor time), %d paints, against a repaint "
              "of %.1f ms: ratio %.2f (goal <= 1.5) %s",
              count, stepWall, stepProcessor, count_.paints, repaint, stepRatio, stepRatio <= 1.5 ? "met" : "MISSED");
        viewport->removeEventFilter(&count_);
        view.reset();
        container.reset();
        map.document()->removeUse(MindmapViewImpl::viewUseKind);
        Orbel::Bench::flushDeferredDeletes();
    }
};

ORBEL_TEST_MAIN(BenchZoom)

#include "bench_zoom.moc"
