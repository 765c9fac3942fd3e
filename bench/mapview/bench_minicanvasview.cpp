// The overview in the corner of a 1920 x 1080 canvas view over a 10,000-idea
// generated map ("bushy", a link per idea) at fit zoom: dragging one idea
// (a press, 10 mouse moves on the viewport, each followed by the paint it
// asks for, a release) with the overview shown, against the same drag with
// it switched off, in the same run. Printed: the median step with its paint
// both ways, their ratio (goal <= 1.5), the same by the processor time of
// the whole drag, a scroll of a few pixels with its paint both ways (goal <=
// 1.5), and what the overview's picture of the whole map costs when it is
// drawn anew once the steps pause.
#include "bench/mapview/mapbench.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvas/minicanvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/ops/documentundostack.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasView;
using Orbel::MMView::MiniCanvasViewWidget;
using Orbel::Test::GeneratedMap;

using Orbel::Bench::dragSteps;
using Orbel::Bench::pointOnAnIdea;

class BenchMiniCanvasView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Bench::makeMapServices(); }
    void cleanupTestCase()
    {
        Orbel::Bench::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void dragWithTheOverview()
    {
        const int count = Orbel::Bench::ideaCount(10000);
        GeneratedMap map(QStringLiteral("bushy"), count);
        QVERIFY(map.isComplete());
        auto* canvas = new Canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
        auto view = std::make_unique<CanvasView>(canvas, nullptr);
        view->setFitOnNextShow(false);
        view->resize(1920, 1080);
        canvas->setDocumentNode(map.document()->documentNode());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->fitToView();
        QTRY_VERIFY(!canvas->isAnimating());
        MiniCanvasViewWidget* mini = view->miniCanvasView();
        QVERIFY(mini);
        const QPoint from = pointOnAnIdea(view.get());
        QVERIFY2(!from.isNull(), "no idea is on top near the middle of the view");

        // The overview shown, its picture drawn, and the drag's paints done.
        const auto showOverview = [&](bool on) {
            mini->setMiniCanvasViewEnabled(on);
            mini->setAlwaysVisible(true);
            view->placeMiniCanvasView();
            QCoreApplication::processEvents();
            if (on)
                mini->miniView()->refreshPicture();
            QCoreApplication::processEvents();
        };
        const int stepCount = 10;
        std::vector<double> shown;
        std::vector<double> hidden;
        // The processor time of each whole drag as well: on a loaded machine
        // the wall clock of a step counts the waits for a core.
        std::vector<double> shownProcessor;
        std::vector<double> hiddenProcessor;
        // Alternating, so that the machine's load falls on both alike.
        for (int round = 0; round < 3; ++round) {
            for (const bool on : {true, false}) {
                // Unselected, so that the press meets the idea and not one of
                // its size handles.
                canvas->clearSelection();
                showOverview(on);
                QVERIFY(mini->isVisible() == on);
                const double processorBefore = Orbel::Bench::processorMilliseconds();
                ORBEL_CALLGRIND_START();
                (on ? shown : hidden).push_back(dragSteps(view.get(), from, stepCount));
                ORBEL_CALLGRIND_STOP(on ? "drag, overview shown" : "drag, overview hidden");
                (on ? shownProcessor : hiddenProcessor)
                    .push_back((Orbel::Bench::processorMilliseconds() - processorBefore) / stepCount);
                QCOMPARE(map.stack()->undoText(), QStringLiteral("Move Ideas"));
                map.stack()->undo();
                map.stack()->afterUndoRedo();
                QTRY_VERIFY(!canvas->isAnimating());
                QCoreApplication::processEvents();
            }
        }
        // Scrolls of a few pixels, each with its paint, the overview shown
        // and switched off, alternating; its pause is held long enough that
        // no picture of the map falls within them, even under valgrind.
        QScrollBar* bar = view->horizontalScrollBar();
        // At fit zoom the view holds a little room to scroll.
        const int by = std::min(4, bar->maximum() - bar->minimum());
        QVERIFY(by > 0);
        bar->setValue(bar->minimum());
        QCoreApplication::processEvents();
        mini->miniView()->setRefreshPause(600000);
        const int scrollCount = 20;
        std::vector<double> scrollShown;
        std::vector<double> scrollHidden;
        for (int round = 0; round < 3; ++round) {
            for (const bool on : {true, false}) {
                showOverview(on);
                QVERIFY(mini->isVisible() == on);
                const int start = bar->value();
                const double processorBefore = Orbel::Bench::processorMilliseconds();
                ORBEL_CALLGRIND_START();
                for (int step = 0; step < scrollCount; ++step) {
                    bar->setValue(start + (step % 2 == 0 ? by : 0));
                    QCoreApplication::processEvents();
                }
                ORBEL_CALLGRIND_STOP(on ? "scroll, overview shown" : "scroll, overview hidden");
                (on ? scrollShown : scrollHidden)
                    .push_back((Orbel::Bench::processorMilliseconds() - processorBefore) / scrollCount);
            }
        }
        mini->miniView()->setRefreshPause(1000);

        // What the overview pays once the drag pauses.
        showOverview(true);
        QElapsedTimer timer;
        std::vector<double> pictures;
        for (int run = 0; run < 3; ++run) {
            timer.start();
            ORBEL_CALLGRIND_START();
            mini->miniView()->refreshPicture();
            ORBEL_CALLGRIND_STOP("overview picture");
            pictures.push_back(double(timer.nsecsElapsed()) / 1e6);
        }

        const QSize overviewSize = mini->size();
        // The view with no overview at all: what a second view on the scene
        // costs while hidden.
        delete mini;
        QCoreApplication::processEvents();
        std::vector<double> without;
        for (int round = 0; round < 3; ++round) {
            canvas->clearSelection();
            QCoreApplication::processEvents();
            without.push_back(dragSteps(view.get(), from, stepCount));
            map.stack()->undo();
            map.stack()->afterUndoRedo();
            QTRY_VERIFY(!canvas->isAnimating());
            QCoreApplication::processEvents();
        }

        const double withOverview = Orbel::Bench::median(shown);
        const double baseline = Orbel::Bench::median(hidden);
        const double ratio = baseline > 0 ? withOverview / baseline : 0.0;
        qInfo("map of %d ideas, overview %dx%d", count, overviewSize.width(), overviewSize.height());
        qInfo("drag step with its paint, overview hidden (baseline): %.2f ms", baseline);
        qInfo("drag step with its paint, overview shown: %.2f ms, ratio %.2f (goal <= 1.5) %s", withOverview, ratio,
              ratio <= 1.5 ? "met" : "MISSED");
        const double shownSteps = Orbel::Bench::median(shownProcessor);
        const double hiddenSteps = Orbel::Bench::median(hiddenProcessor);
        const double processorRatio = hiddenSteps > 0 ? shownSteps / hiddenSteps : 0.0;
        qInfo("processor time of a whole drag per step, overview hidden (baseline): %.2f ms, shown: %.2f ms, "
              "ratio %.2f (goal <= 1.5) %s",
              hiddenSteps, shownSteps, processorRatio, processorRatio <= 1.5 ? "met" : "MISSED");
        const double scrollWith = Orbel::Bench::median(scrollShown);
        const double scrollWithout = Orbel::Bench::median(scrollHidden);
        const double scrollRatio = scrollWithout > 0 ? scrollWith / scrollWithout : 0.0;
        qInfo("scroll of %d pixels with its paint, processor time, overview hidden (baseline): %.2f ms, shown: %.2f ms, "
              "ratio %.2f (goal <= 1.5) %s",
              by, scrollWithout, scrollWith, scrollRatio, scrollRatio <= 1.5 ? "met" : "MISSED");
        qInfo("the overview's picture drawn anew once changes pause: %.2f ms", Orbel::Bench::median(pictures));
        qInfo("drag step with its paint, no overview made at all: %.2f ms", Orbel::Bench::median(without));

        view.reset();
        delete canvas;
        Orbel::Bench::flushDeferredDeletes();
    }
};

ORBEL_TEST_MAIN(BenchMiniCanvasView)

#include "bench_minicanvasview.moc"
