// Paste of 1,000 copied ideas with their links (a generated map with text
// bodies and pictures, copied as the map copies) onto a shown map of 10,000
// ideas, through the map view's paste at a point, against its baseline in
// the same run: the same data read and merged by the model, plus a fresh
// canvas shown for a document holding just those ideas (the same items).
// Goal at most 1.25x; the split of both is printed.
#include "bench/mapview/mapbench.h"
#include "tests/support/testenvironment.h"
#include "core/util/singleton.h"
#include "format/nodewriterregistration.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvas/minicanvasview.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>

#include <memory>

using namespace Orbel;
using Orbel::Bench::elapsedMs;
using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Test::GeneratedMap;

namespace {

// Every idea and link of the map's first layer, as a copy writes them.
QMimeData* copiedMap(const GeneratedMap& source)
{
    QList<Document::Node*> nodes;
    Document::LayeredNode* layers = source.document()->documentNode();
    for (Document::NodeVectorIterator it = layers->childIterator(); !it.atEnd(); it.next(1)) {
        Document::Node* node = it.currentNode();
        if (Document::ideaNodeCast(node) || Document::linkNodeCast(node))
            nodes.append(node);
    }
    auto* data = new QMimeData;
    Document::writeNodesToMimeData(data, nodes, 0);
    return data;
}

QMimeData* copyOf(const QMimeData& data)
{
    auto* copy = new QMimeData;
    for (const QString& format : data.formats())
        copy->setData(format, data.data(format));
    return copy;
}

} // namespace

class BenchPaste : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
        Orbel::Persistence::registerNodeWriter();
    }
    void cleanupTestCase()
    {
        QApplication::clipboard()->clear();
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void pasteCopiedIdeas()
    {
        GeneratedMap source(QStringLiteral("bushy"), ideaCount(1000));
        QVERIFY(source.isComplete());
        const std::unique_ptr<QMimeData> data(copiedMap(source));

        // Baseline: read, merge into a document of its own, show it.
        double readMs = 0;
        double mergeMs = 0;
        double itemsMs = 0;
        double selectMs = 0;
        {
            auto document = std::make_unique<Document::DocumentObj>();
            document->createDefaultNodes();
            document->setState(Document::Node::Active);
            Document::LayeredNode* layers = document->documentNode();
            QElapsedTimer timer;
            timer.start();
            ORBEL_CALLGRIND_START();
            auto scratch = std::make_unique<Document::Node>();
            QVERIFY(Document::readNodesFromMimeData(data.get(), scratch.get(), nullptr, 2));
            ORBEL_CALLGRIND_STOP("baseline read");
            readMs = elapsedMs(timer);
            timer.restart();
            QList<QUuid> ids;
            ORBEL_CALLGRIND_START();
            {
                const OrbelUtil::OperationHandle operation = layers->startOperation(QStringLiteral("paste"));
                ids = document->mergeNodes(scratch.get(), 0, 0, 0);
            }
            ORBEL_CALLGRIND_STOP("baseline merge");
            mergeMs = elapsedMs(timer);
            timer.restart();
            ORBEL_CALLGRIND_START();
            auto* canvas = new MMView::Canvas(nullptr, layers, nullptr, QUuid::createUuid());
            auto view = std::make_unique<MMView::CanvasView>(canvas, nullptr);
            view->setFitOnNextShow(false);
            view->resize(1920, 1080);
            canvas->setDocumentNode(layers);
            view->show();
            QCoreApplication::processEvents();
            ORBEL_CALLGRIND_STOP("baseline items");
            itemsMs = elapsedMs(timer);
            timer.restart();
            ORBEL_CALLGRIND_START();
            layers->selectNodesById(ids, true);
            QCoreApplication::processEvents();
            ORBEL_CALLGRIND_STOP("baseline selection");
            selectMs = elapsedMs(timer);
            view->setScene(nullptr);
            view.reset();
            delete canvas;
            flushDeferredDeletes();
        }
        const double baseline = readMs + mergeMs + itemsMs + selectMs;

        GeneratedMap target(QStringLiteral("bushy"), ideaCount(10000));
        QVERIFY(target.isComplete());
        Orbel::Bench::ShownMap shown;
        QVERIFY(shown.show(target));
        target.document()->clearUndoStack();
        // The overview's first picture and its refresh after the showing are
        // the showing's, not the paste's.
        if (MMView::MiniCanvasViewWidget* mini = shown.view()->canvasView()->miniCanvasView()) {
            const MMView::MiniCanvasView* overview = mini->miniView();
            QVERIFY(QTest::qWaitFor(
                [overview] { return !overview->firstPicturePending() && !overview->pictureRefreshPending(); },
                60000));
        }
        QApplication::clipboard()->setMimeData(copyOf(*data));
        const int before = shown.view()->visibleIdeaCount();
        Orbel::Bench::PaintMeter meter;
        QWidget* viewport = shown.view()->canvasView()->viewport();
        meter.viewportSize = viewport->size();
        viewport->installEventFilter(&meter);
        // The repaints the showing still owes (the map beneath the
        // overview's new picture) come before the paste.
        for (int round = 0; round < 20; ++round) {
            meter.painted = 0;
            QCoreApplication::processEvents();
            if (meter.painted == 0)
                break;
        }
        meter.painted = 0;
        meter.fullViewport = false;
        const MMView::MiniCanvasViewWidget* mini = shown.view()->canvasView()->miniCanvasView();
        const int picturesBefore = mini ? mini->miniView()->picturesDrawn() : 0;
        QElapsedTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        shown.view()->editPasteAtPos(QPoint(0, 0));
        const double callMs = elapsedMs(timer);
        QCoreApplication::processEvents();
        ORBEL_CALLGRIND_STOP("paste");
        const double measured = elapsedMs(timer);
        viewport->removeEventFilter(&meter);
        QCOMPARE(shown.view()->selectedIdeaCount(), shown.view()->visibleIdeaCount() - before);

        qInfo("baseline split: read %.1f ms, merge %.1f ms, items %.1f ms, selection %.1f ms", readMs, mergeMs,
              itemsMs, selectMs);
        qInfo("%d ideas pasted; split: the paste %.1f ms, its events %.1f ms (the map painted %s, the overview "
              "drew %d pictures)",
              shown.view()->selectedIdeaCount(), callMs, measured - callMs,
              meter.fullViewport ? "whole" : (meter.painted > 0 ? "in part" : "not at all"),
              mini ? mini->miniView()->picturesDrawn() - picturesBefore : 0);
        Orbel::Bench::reportAgainstBaseline("paste of copied ideas", measured, baseline, 1.25);
        QApplication::clipboard()->clear();
    }
};

ORBEL_TEST_MAIN(BenchPaste)
#include "bench_paste.moc"
