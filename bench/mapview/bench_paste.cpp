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
            auto scratch = std::make_unique<Document::Node>();
            QVERIFY(Document::readNodesFromMimeData(data.get(), scratch.get(), nullptr, 2));
            readMs = elapsedMs(timer);
            timer.restart();
            QList<QUuid> ids;
            {
                const OrbelUtil::OperationHandle operation = layers->startOperation(QStringLiteral("paste"));
                ids = document->mergeNodes(scratch.get(), 0, 0, 0);
            }
            mergeMs = elapsedMs(timer);
            timer.restart();
            auto* canvas = new MMView::Canvas(nullptr, layers, nullptr, QUuid::createUuid());
            auto view = std::make_unique<MMView::CanvasView>(canvas, nullptr);
            view->setFitOnNextShow(false);
            view->resize(1920, 1080);
            canvas->setDocumentNode(layers);
            view->show();
            QCoreApplication::processEvents();
            itemsMs = elapsedMs(timer);
            timer.restart();
            layers->selectNodesById(ids, true);
            QCoreApplication::processEvents();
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
        QApplication::clipboard()->setMimeData(copyOf(*data));
        const int before = shown.view()->visibleIdeaCount();
        QElapsedTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        shown.view()->editPasteAtPos(QPoint(0, 0));
        QCoreApplication::processEvents();
        ORBEL_CALLGRIND_STOP("paste");
        const double measured = elapsedMs(timer);
        QCOMPARE(shown.view()->selectedIdeaCount(), shown.view()->visibleIdeaCount() - before);

        qInfo("baseline split: read %.1f ms, merge %.1f ms, items %.1f ms, selection %.1f ms", readMs, mergeMs,
              itemsMs, selectMs);
        qInfo("%d ideas pasted", shown.view()->selectedIdeaCount());
        Orbel::Bench::reportAgainstBaseline("paste of copied ideas", measured, baseline, 1.25);
        QApplication::clipboard()->clear();
    }
};

ORBEL_TEST_MAIN(BenchPaste)
#include "bench_paste.moc"
