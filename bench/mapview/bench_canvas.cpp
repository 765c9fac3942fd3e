// The map canvas over generated documents of 1,000 and 10,000 ideas (a tree,
// so a link per idea, and a cross link on one idea in twenty), read outside
// the timing: attaching the document (every item made, the scene rectangle
// once), one mouse-move step of a drag of 50 selected ideas with the scene
// rectangle work it sets off, and writing such a drag back. Beside them, in
// the same run: the model-layer walk that any mirror must make (every idea
// and link, every position read) and the format layer's read of the same
// file.
#include "bench/mapview/mapbench.h"
#include "core/uiutil/vec2d.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapesfactory.h"
#include "shapes/titlefitpool.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGraphicsView>
#include <QTest>

#include <algorithm>
#include <map>
#include <vector>
#include <memory>

#include <time.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Orbel::Document;
using Orbel::Bench::generatedFile;
using Orbel::Bench::openedNative;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::UIUtil::Vec2D;

using Orbel::Bench::flushDeferredDeletes;

namespace {

// The median of a few timed runs of work, each after an untimed set-up.
template <typename SetUp, typename Work, typename TearDown>
double medianMilliseconds(int runs, SetUp setUp, Work work, TearDown tearDown)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        setUp();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        tearDown();
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// The heap in use, in kB: what the items hold, whether or not the pages
// were resident before (the resident size hides memory reused from freed
// documents and runs).
long heapInUseKilobytes()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
#else
    return 0;
#endif
}

} // namespace

class BenchCanvas : public QObject
{
    Q_OBJECT

private:
    std::map<int, QByteArray> m_files;
    std::map<int, std::unique_ptr<DocumentObj>> m_documents;
    std::map<int, double> m_readMs;
    std::map<int, double> m_walkMs;
    std::map<int, double> m_attachMs;

    DocumentObj* document(int ideas)
    {
        auto& doc = m_documents[ideas];
        if (!doc) {
            doc = openedNative(file(ideas));
            flushDeferredDeletes();
        }
        return doc.get();
    }
    const QByteArray& file(int ideas)
    {
        QByteArray& bytes = m_files[ideas];
        if (bytes.isEmpty())
            bytes = generatedFile(ideas);
        return bytes;
    }
    static void sizes()
    {
        QTest::addColumn<int>("ideas");
        QTest::newRow("1k") << 1000;
        QTest::newRow("10k") << 10000;
    }
    // 50 ideas spread over the tree, each with its item, selected on the
    // canvas. Without the central idea this is a drag of 50 ideas and their
    // subtrees; with it, the central idea carries the whole map.
    static QList<CanvasIdeaNode*> selectFifty(Canvas& canvas, bool withCentral)
    {
        QList<CanvasIdeaNode*> chosen;
        const QList<CanvasIdeaNode*> items = canvas.ideaItems();
        for (int i = withCentral ? 0 : items.size() / 100; i < items.size() && chosen.size() < 50;
             i += items.size() / 50) {
            if (!withCentral && items.at(i)->ideaNode()->isCentral(0))
                continue;
            items.at(i)->ideaNode()->setSelected(true, false);
            chosen.append(items.at(i));
        }
        return chosen;
    }
    // The items a local move has carried since it started.
    static int movingItemCount(const Canvas& canvas)
    {
        int count = 0;
        for (const CanvasIdeaNode* item : canvas.ideaItems())
            count += item->isLocalMoveActive() ? 1 : 0;
        return count;
    }

private slots:
    void initTestCase()
    {
        // The items read feature switches as they are made: the start-up's
        // feature manager, made here as the program makes it.
        Orbel::FeatureMan::FeatureManager::create();
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        // ORBEL_BENCH_FIT_THREADS=1 measures the attach with every title fit
        // on the attach's own thread, as before the fits were spread.
        if (const int threads = qEnvironmentVariableIntValue("ORBEL_BENCH_FIT_THREADS"); threads > 0)
            Orbel::ShapeLib::TitleFitPool::setLimits({threads, 0});
    }

    // The format layer: XMLDocImporter::Import of the same file.
    void formatRead_data() { sizes(); }
    void formatRead()
    {
        QFETCH(int, ideas);
        const QByteArray& bytes = file(ideas);
        std::unique_ptr<DocumentObj> doc;
        const double ms = medianMilliseconds(
            3, [] {}, [&] { doc = openedNative(bytes); },
            [&] {
                doc.reset();
                flushDeferredDeletes();
            });
        m_readMs[ideas] = ms;
        QTest::setBenchmarkResult(ms, QTest::WalltimeMilliseconds);
    }

    // The least a mirror must do: every idea and link, each position read.
    void modelWalk_data() { sizes(); }
    void modelWalk()
    {
        QFETCH(int, ideas);
        LayeredNode* layers = document(ideas)->documentNode();
        double sum = 0;
        int links = 0;
        const double ms = medianMilliseconds(
            5, [] {},
            [&] {
                const QList<Node*> children = layers->childNodes();
                for (Node* child : children) {
                    if (const IdeaNode* idea = ideaNodeCast(child)) {
                        const Vec2D at = idea->position(0);
                        sum += at.x + at.y;
                    } else if (const LinkNode* link = linkNodeCast(child)) {
                        links += link->neighbourCount(link->linkLayer());
                    }
                }
            },
            [] {});
        QVERIFY(links > 0 && sum != 0.5);
        m_walkMs[ideas] = ms;
        QTest::setBenchmarkResult(ms, QTest::WalltimeMilliseconds);
    }

    // setDocumentNode: every item made, the scene rectangle once.
    void attach_data() { sizes(); }
    void attach()
    {
        QFETCH(int, ideas);
        LayeredNode* layers = document(ideas)->documentNode();
        std::unique_ptr<Canvas> canvas;
        // The heap the attach takes, outside the timing.
        long heapBefore = 0;
        long heapGrowth = 0;
        std::vector<double> threadMs;
        std::vector<double> processMs;
        const double ms = medianMilliseconds(
            3,
            [&] {
                canvas = std::make_unique<Canvas>(nullptr, layers, nullptr, QUuid());
                heapBefore = heapInUseKilobytes();
            },
            [&] {
                // The attach spreads its title fits over threads: the process may take
                // more processor time than the wall clock, and the attach's own thread less.
                const double thread = Orbel::Test::clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
                const double process = Orbel::Test::clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
                ORBEL_CALLGRIND_START();
                canvas->setDocumentNode(layers);
                ORBEL_CALLGRIND_STOP("attach");
                threadMs.push_back(Orbel::Test::clockMilliseconds(CLOCK_THREAD_CPUTIME_ID) - thread);
                processMs.push_back(Orbel::Test::clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - process);
            },
            [&] {
                heapGrowth = std::max(heapGrowth, heapInUseKilobytes() - heapBefore);
                QCOMPARE(canvas->ideaItemCount(), ideas);
                canvas.reset();
                flushDeferredDeletes();
            });
        qInfo("%d ideas: heap taken by the attach %ld kB (%.0f kB per 1,000 ideas)", ideas, heapGrowth,
              1000.0 * double(heapGrowth) / ideas);
        qInfo("%d ideas: attach processor time %.1f ms on its own thread, %.1f ms in all (title fits on up to %d "
              "threads)",
              ideas, Orbel::Bench::median(threadMs), Orbel::Bench::median(processMs),
              Orbel::ShapeLib::TitleFitPool::threadsFor(ideas));
        m_attachMs[ideas] = ms;
        QTest::setBenchmarkResult(ms, QTest::WalltimeMilliseconds);
        const double walk = m_walkMs[ideas];
        const double read = m_readMs[ideas];
        qInfo("%d ideas: attach %.1f ms (goal at 10k: <= 120 ms); model walk %.2f ms (x%.0f); format read %.1f ms "
              "(attach adds %.1f %% to it)",
              ideas, ms, walk, walk > 0 ? ms / walk : 0.0, read, read > 0 ? 100.0 * ms / read : 0.0);
        if (ideas == 10000 && m_attachMs.count(1000))
            qInfo("attach 10k / 1k: %.1f (linear: 10)", ms / m_attachMs[1000]);
    }

    // The attach of maps around the size from which the title fits are
    // spread over threads, with them spread and without: wall and processor
    // time of each, the median of several runs. Where spreading starts to
    // pay is what TitleFitPool's minimum follows.
    void attachSpread_data()
    {
        QTest::addColumn<int>("ideas");
        for (int ideas : {100, 200, 300, 500, 1000, 3000})
            QTest::addRow("%d", ideas) << ideas;
    }
    void attachSpread()
    {
        QFETCH(int, ideas);
        LayeredNode* layers = document(ideas)->documentNode();
        std::unique_ptr<Canvas> canvas;
        double wall[2] = {};
        double process[2] = {};
        double own[2] = {};
        const Orbel::ShapeLib::TitleFitPool::Limits before = Orbel::ShapeLib::TitleFitPool::limits();
        for (int spread = 0; spread < 2; ++spread) {
            // A minimum of 1 spreads any map, a thread count of 1 none.
            Orbel::ShapeLib::TitleFitPool::setLimits({spread ? 0 : 1, 1});
            std::vector<double> processMs;
            std::vector<double> ownMs;
            wall[spread] = medianMilliseconds(
                7, [&] { canvas = std::make_unique<Canvas>(nullptr, layers, nullptr, QUuid()); },
                [&] {
                    const double processBefore = Orbel::Test::clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
                    const double ownBefore = Orbel::Test::clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
                    ORBEL_CALLGRIND_START();
                    canvas->setDocumentNode(layers);
                    ORBEL_CALLGRIND_STOP(spread ? "attachSpread" : "attachAlone");
                    processMs.push_back(Orbel::Test::clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore);
                    ownMs.push_back(Orbel::Test::clockMilliseconds(CLOCK_THREAD_CPUTIME_ID) - ownBefore);
                },
                [&] {
                    canvas.reset();
                    flushDeferredDeletes();
                });
            process[spread] = Orbel::Bench::median(processMs);
            own[spread] = Orbel::Bench::median(ownMs);
        }
        Orbel::ShapeLib::TitleFitPool::setLimits(before);
        qInfo("%d ideas: attach one after another %.2f ms wall, %.2f ms processor; spread %.2f ms wall, %.2f ms "
              "processor in all, %.2f ms on the attach's thread (spread from %lld distinct fits on)",
              ideas, wall[0], process[0], wall[1], process[1], own[1], static_cast<long long>(before.minimumFits));
        QTest::setBenchmarkResult(wall[1], QTest::WalltimeMilliseconds);
    }

    // The generated ideas keep the unit matrix they were written with, so
    // every item fits its shape to its title from scratch, step by step. A
    // map saved by the program holds the shapes its items were fitted to,
    // and a fit that starts fitted ends after one or two trials: the same
    // map once its ideas hold those shapes (a function of its own, so that
    // each stays within the test runner's time limit under callgrind).
    void attachFitted_data() { sizes(); }
    void attachFitted()
    {
        QFETCH(int, ideas);
        std::unique_ptr<Canvas> canvas;
        std::unique_ptr<DocumentObj> fitted = openedNative(file(ideas));
        flushDeferredDeletes();
        LayeredNode* fittedLayers = fitted->documentNode();
        {
            Canvas writer(nullptr, fittedLayers, nullptr, QUuid());
            writer.setDocumentNode(fittedLayers);
            for (CanvasIdeaNode* item : writer.ideaItems())
                item->ideaNode()->setWMatrix(static_cast<const Orbel::ShapeLib::ShapeDrawData*>(item)->transform());
        }
        flushDeferredDeletes();
        const double ms = medianMilliseconds(
            3, [&] { canvas = std::make_unique<Canvas>(nullptr, fittedLayers, nullptr, QUuid()); },
            [&] {
                ORBEL_CALLGRIND_START();
                canvas->setDocumentNode(fittedLayers);
                ORBEL_CALLGRIND_STOP("attachFitted");
            },
            [&] {
                QCOMPARE(canvas->ideaItemCount(), ideas);
                canvas.reset();
                flushDeferredDeletes();
            });
        QTest::setBenchmarkResult(ms, QTest::WalltimeMilliseconds);
        qInfo("%d ideas holding their fitted shapes: attach %.1f ms", ideas, ms);
        fitted.reset();
        flushDeferredDeletes();
    }

    // One step of a drag of 50 selected ideas as a mouse move on a selected
    // item asks for it: the canvas moves every selected idea, each with its
    // subtree (an idea another moved one carries is left to it), and grows
    // the scene rectangle once. Printed beside: the same step when the
    // selection holds the central idea, so that every step carries the whole
    // map, and the older form in which the dragged item moves itself before
    // the canvas moves the rest.
    void dragStep_data() { sizes(); }
    void dragStep()
    {
        QFETCH(int, ideas);
        LayeredNode* layers = document(ideas)->documentNode();
        Canvas canvas(nullptr, layers, nullptr, QUuid());
        canvas.setDocumentNode(layers);
        const Vec2D step(3, 2);
        for (const bool withCentral : {false, true}) {
            const QList<CanvasIdeaNode*> chosen = selectFifty(canvas, withCentral);
            QCOMPARE(chosen.size(), 50);
            CanvasIdeaNode* dragged = chosen.first();
            canvas.selectedCanvasIdeasStartLocalMove();
            // Like the steps after it, the first step looks at the moved
            // items only, not at the whole map: a selection changes no
            // place, and on this flat map nor does the rotation centre an
            // attach takes from the measured map (printed beside: how often
            // the first step measured every item).
            const int walksBefore = canvas.extentWalkCount();
            QElapsedTimer first;
            first.start();
            ORBEL_CALLGRIND_START();
            canvas.selectedCanvasIdeasLocalMoveBy(step, nullptr);
            ORBEL_CALLGRIND_STOP(withCentral ? "firstStepWholeMap" : "firstStep");
            const double firstMs = double(first.nsecsElapsed()) / 1e6;
            // Whether the first step measured every item again.
            const int firstWalks = canvas.extentWalkCount() - walksBefore;
            const int carried = movingItemCount(canvas);
            // The slowest of QBENCHMARK's steps: the map moves on with each,
            // and the steps that grow the canvas cost the most.
            double slowestMs = 0;
            if (!withCentral) {
                QBENCHMARK {
                    QElapsedTimer each;
                    each.start();
                    canvas.selectedCanvasIdeasLocalMoveBy(step, nullptr);
                    slowestMs = std::max(slowestMs, double(each.nsecsElapsed()) / 1e6);
                }
            }
            const double later = medianMilliseconds(
                5, [] {},
                [&] {
                    ORBEL_CALLGRIND_START();
                    canvas.selectedCanvasIdeasLocalMoveBy(step, nullptr);
                    ORBEL_CALLGRIND_STOP(withCentral ? "laterStepWholeMap" : "laterStep");
                },
                [] {});
            if (withCentral) {
                const double older = medianMilliseconds(
                    5, [] {},
                    [&] {
                        ORBEL_CALLGRIND_START();
                        dragged->localMoveBy(step, true, false);
                        canvas.selectedCanvasIdeasLocalMoveBy(step, dragged);
                        ORBEL_CALLGRIND_STOP("olderFormStep");
                    },
                    [] {});
                qInfo("%d ideas: with the central idea selected (%d items moved): first step %.2f ms, later steps "
                      "%.2f ms; dragged item moving itself first %.2f ms",
                      ideas, carried, firstMs, later, older);
            } else {
                qInfo("%d ideas: 50 selected ideas (%d items moved): first step %.2f ms (measuring every item %d "
                      "times), later steps %.2f ms, slowest repeated step %.2f ms (goal per step at 10k <= 8 ms)",
                      ideas, carried, firstMs, firstWalks, later, slowestMs);
            }
            canvas.selectedCanvasIdeasEndLocalMove();
            layers->clearSelection();
        }
    }

    // A full measurement of the scene rectangle, as the end of a move and
    // every change of the document ask for it.
    void fullRecalculation_data() { sizes(); }
    void fullRecalculation()
    {
        QFETCH(int, ideas);
        LayeredNode* layers = document(ideas)->documentNode();
        Canvas canvas(nullptr, layers, nullptr, QUuid());
        canvas.setDocumentNode(layers);
        QBENCHMARK {
            canvas.recalculateSceneRect(false);
        }
    }

    // Writing a drag of 50 ideas back as one undo step. Printed beside: the
    // same when the selection holds the central idea and the whole map moves.
    void endMove_data() { sizes(); }
    void endMove()
    {
        QFETCH(int, ideas);
        LayeredNode* layers = document(ideas)->documentNode();
        Canvas canvas(nullptr, layers, nullptr, QUuid());
        canvas.setDocumentNode(layers);
        for (const bool withCentral : {false, true}) {
            const QList<CanvasIdeaNode*> chosen = selectFifty(canvas, withCentral);
            QCOMPARE(chosen.size(), 50);
            const double ms = medianMilliseconds(
                withCentral ? 3 : 5,
                [&] {
                    canvas.selectedCanvasIdeasStartLocalMove();
                    for (int i = 0; i < 3; ++i)
                        canvas.selectedCanvasIdeasLocalMoveBy(Vec2D(5, 5), nullptr);
                },
                [&] {
                    ORBEL_CALLGRIND_START();
                    canvas.selectedCanvasIdeasEndLocalMove();
                    ORBEL_CALLGRIND_STOP(withCentral ? "endMoveWholeMap" : "endMove");
                },
                [] {});
            if (!withCentral) {
                QTest::setBenchmarkResult(ms, QTest::WalltimeMilliseconds);
                qInfo("%d ideas: end of a 50-idea move %.2f ms (goal at 10k: <= 30 ms)", ideas, ms);
            } else {
                // The model's share when the whole map moved: re-sequencing
                // its tree, which the write-back asks for once per tree.
                IdeaNode* central = chosen.first()->ideaNode()->centralIdea(0);
                QElapsedTimer timer;
                timer.start();
                if (central)
                    central->updateNeighbourSequence(0, true, false);
                const double sequencing = double(timer.nsecsElapsed()) / 1e6;
                qInfo("%d ideas: end of a move with the central idea selected %.2f ms, of which re-sequencing the "
                      "whole tree about %.2f ms",
                      ideas, ms, sequencing);
            }
            layers->clearSelection();
        }
    }

    void cleanupTestCase()
    {
        m_documents.clear();
        flushDeferredDeletes();
    }
};

ORBEL_TEST_MAIN(BenchCanvas)

#include "bench_canvas.moc"
