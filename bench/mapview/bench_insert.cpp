// Content inserted onto a generated map of 10,000 ideas shown in a canvas
// view, each beside its baseline in the same run:
// - text as 1,000 ideas (insertMultipleIdeas, 100 paths of 10) against the
//   same tree pasted as nodes (read from node data and merged, as a paste of
//   nodes does), goal at most 2x;
// - a table of 1,000 cells as ideas (pasteTableAsIdeas) against the merge of
//   the same nodes, goal at most 1.3x;
// - fifty 1024 x 1024 PNG files (insertUrls) against reading them with the
//   checked reader and insertImageAt, goal at most 1.2x.
// Times are processor time. Each run counts the ideas it made and fails when
// one is missing: a fast paste that loses lines proves nothing.
#include "bench/mapview/mapbench.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/binarytext.h"
#include "core/util/singleton.h"
#include "format/nodewriterregistration.h"
#include "core/util/wholefileio.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/support/generatedmap.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Orbel;
using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Test::GeneratedMap;
using Orbel::Test::ProcessorTimer;

namespace {

// The map shown in a canvas view, as the program shows it.
class ShownMap
{
public:
    ShownMap()
        : m_map(QStringLiteral("bushy"), ideaCount(10000))
    {
        Document::LayeredNode* layers = m_map.document()->documentNode();
        m_canvas = new MMView::Canvas(nullptr, layers, nullptr, QUuid::createUuid());
        m_view = std::make_unique<MMView::CanvasView>(m_canvas, nullptr);
        m_view->setFitOnNextShow(false);
        m_view->resize(1600, 1000);
        m_canvas->setDocumentNode(layers);
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            qWarning("the canvas view was not exposed");
        m_canvas->setFreeSpotSeed(3);
        m_map.document()->clearUndoStack();
        QCoreApplication::processEvents();
    }
    ~ShownMap()
    {
        m_view->setScene(nullptr);
        m_view.reset();
        delete m_canvas;
        flushDeferredDeletes();
    }
    ShownMap(const ShownMap&) = delete;
    ShownMap& operator=(const ShownMap&) = delete;

    MMView::Canvas* canvas() const { return m_canvas; }
    Document::DocumentObj* document() const { return m_map.document(); }
    bool isComplete() const { return m_map.isComplete(); }

    // The canvas's paste of copied ideas, as the map's Ctrl+V and a drop use it.
    void pasteNodes(const QMimeData& data) { m_canvas->pasteNodesAt(&data, QPointF(0, 0), false); }

private:
    GeneratedMap m_map;
    MMView::Canvas* m_canvas = nullptr;
    std::unique_ptr<MMView::CanvasView> m_view;
};

// The ideas of the pasted tree: a root, 100 topics and 900 items.
constexpr int TreeIdeas = 1 + 100 + 100 * 9;

// A root with `branches` children of `leaves` children each, written as
// node data the way a copy writes it.
void writeTree(QMimeData& data, int branches, int leaves)
{
    Document::DocumentObj scratch;
    scratch.ensureDefaultNodes();
    Document::LayeredNode* layers = scratch.documentNode();
    Document::IdeaNode* root = Document::createIdeaOnLayer(layers, 0, Document::IdeaNodeTypes::Text);
    root->setCentral(0, true);
    QList<Document::Node*> nodes{ root };
    int placed = 0;
    const auto add = [&](Document::IdeaNode* parent, const QString& title) {
        Document::IdeaNode* idea = Document::createIdeaOnLayer(layers, 0, Document::IdeaNodeTypes::Text);
        idea->setTitle(title);
        ++placed;
        idea->moveTo(0, UIUtil::Vec2D((placed % 40) * 150.0, (placed / 40) * 150.0), false, false, false);
        idea->setCentral(0, true);
        nodes.append(idea);
        if (Document::LinkNode* link =
                Document::addLinkBetween(layers, 0, parent->id(), idea->id(), UIUtil::Vec2DList(), parent->id()))
            nodes.append(link);
        return idea;
    };
    for (int branch = 0; branch < branches; ++branch) {
        Document::IdeaNode* topic = add(root, QStringLiteral("Topic %1").arg(branch));
        for (int leaf = 0; leaf < leaves; ++leaf)
            add(topic, QStringLiteral("Item %1").arg(leaf));
    }
    Document::writeNodesToMimeData(&data, nodes, 0);
}

// Prints the figures; a run that made fewer ideas than asked says so in
// place of the verdict, and the caller fails on it.
bool report(const char* what, double measured, double baseline, double goal, int made, int expected)
{
    const double ratio = baseline > 0 ? measured / baseline : 0.0;
    const bool complete = made == expected;
    qInfo("%s: %.1f ms, baseline %.1f ms, ratio %.2f, goal <= %.1f: %s (%d of %d ideas made)", what, measured,
          baseline, ratio, goal, !complete ? "IDEAS LOST" : ratio <= goal ? "met" : "missed", made, expected);
    return complete;
}

} // namespace

class BenchInsert : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
        // The baselines paste nodes through the clipboard.
        Orbel::Persistence::registerNodeWriter();
    }
    void cleanupTestCase()
    {
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void textAsIdeas()
    {
        QString text;
        for (int branch = 0; branch < 100; ++branch) {
            for (int leaf = 0; leaf < 9; ++leaf)
                text += QStringLiteral("Topic %1,Item %2\n").arg(branch).arg(leaf);
        }
        double baseline = 0;
        {
            ShownMap shown;
            QVERIFY(shown.isComplete());
            QMimeData data;
            writeTree(data, 100, 9);
            const int before = shown.canvas()->ideaItemCount();
            ProcessorTimer timer;
            timer.start();
            ORBEL_CALLGRIND_START();
            shown.pasteNodes(data);
            QCoreApplication::processEvents();
            ORBEL_CALLGRIND_STOP("nodes pasted");
            baseline = double(timer.elapsed());
            QCOMPARE(shown.canvas()->ideaItemCount() - before, TreeIdeas);
        }
        ShownMap shown;
        const int before = shown.canvas()->ideaItemCount();
        ProcessorTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        shown.canvas()->insertMultipleIdeas(MMView::Canvas::textCookie(text, QPointF(0, 0)));
        QCoreApplication::processEvents();
        ORBEL_CALLGRIND_STOP("text as ideas");
        const double measured = double(timer.elapsed());
        QVERIFY2(report("text as 1,000 ideas", measured, baseline, 2.0, shown.canvas()->ideaItemCount() - before,
                        TreeIdeas),
                 "lines of the text were lost");
    }

    void tableAsIdeas()
    {
        QList<QStringList> rows;
        for (int branch = 0; branch < 100; ++branch) {
            for (int leaf = 0; leaf < 9; ++leaf)
                rows.append({ QStringLiteral("Topic %1").arg(branch), QStringLiteral("Item %1").arg(leaf) });
        }
        double baseline = 0;
        {
            ShownMap shown;
            QMimeData data;
            writeTree(data, 100, 9);
            ProcessorTimer timer;
            timer.start();
            ORBEL_CALLGRIND_START();
            shown.pasteNodes(data);
            QCoreApplication::processEvents();
            ORBEL_CALLGRIND_STOP("nodes pasted");
            baseline = double(timer.elapsed());
        }
        ShownMap shown;
        const int before = shown.canvas()->ideaItemCount();
        ProcessorTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        shown.canvas()->pasteTableAsIdeas(rows, QPointF(0, 0));
        QCoreApplication::processEvents();
        ORBEL_CALLGRIND_STOP("table as ideas");
        QVERIFY2(report("a table of 1,000 cells as ideas", double(timer.elapsed()), baseline, 1.3,
                        shown.canvas()->ideaItemCount() - before, TreeIdeas),
                 "cells of the table were lost");
    }

    void fiftyPictures()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QList<QUrl> urls;
        for (int index = 0; index < 50; ++index) {
            QImage image(1024, 1024, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(index * 7 % 360, 160, 200));
            const QString path = folder.filePath(QStringLiteral("picture%1.png").arg(index));
            QVERIFY(image.save(path, "PNG"));
            urls.append(QUrl::fromLocalFile(path));
        }
        double baseline = 0;
        {
            ShownMap shown;
            ProcessorTimer timer;
            timer.start();
            for (const QUrl& url : std::as_const(urls)) {
                const QImage image = UIUtil::imageFromBytes(Util::readFileBytes(url.toLocalFile()), QString());
                shown.canvas()->insertImageAt(image, QPointF(0, 0), 0, url.fileName(), false, false);
            }
            QCoreApplication::processEvents();
            baseline = double(timer.elapsed());
        }
        ShownMap shown;
        const int before = shown.canvas()->ideaItemCount();
        ProcessorTimer timer;
        timer.start();
        shown.canvas()->insertUrls(urls, QPointF(0, 0), {});
        QCoreApplication::processEvents();
        QVERIFY2(report("fifty 1024 x 1024 pictures dropped", double(timer.elapsed()), baseline, 1.2,
                        shown.canvas()->ideaItemCount() - before, int(urls.size())),
                 "pictures were lost");
    }
};

ORBEL_TEST_MAIN(BenchInsert)

#include "bench_insert.moc"
