// Link titles on a 10,000-idea generated map ("bushy", a link per idea)
// shown in a 1920 x 1080 map view, 2,000 of its links titled (those nearest
// the middle of the view), in the same run:
// - one frame of a zoom (the zoom set, then the paint) with every title laid
//   along its link, against the same frame with every title centred (goal
//   <= 1.5): a title along its link lays its glyphs out again on every zoom;
// - one step of dragging an idea in the middle (its paint included) with
//   the titles centred and narrowing between the ideas, against the same
//   step on the map without titles (goal <= 1.3).
// Printed: the median frame or step both ways, their ratio and the goal.
#include "bench/mapview/mapbench.h"
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QElapsedTimer>
#include <QLineF>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using Orbel::Document::LinkNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasView;
using Orbel::Test::GeneratedMap;

namespace {

constexpr int titled = 2000;
constexpr int frames = 20;

const QStringList words = {QStringLiteral("because"), QStringLiteral("leads to"), QStringLiteral("see also"),
                           QStringLiteral("depends on the outcome of"), QStringLiteral("example"),
                           QStringLiteral("contrasts with the earlier chapter")};

// The median frame of a zoom in small steps from the current zoom and back.
double zoomFrames(Canvas* canvas)
{
    const double start = canvas->zoom();
    std::vector<double> times;
    for (int frame = 1; frame <= frames; ++frame) {
        QElapsedTimer timer;
        timer.start();
        canvas->setZoomAtOnce(start * (1.0 + 0.02 * frame));
        QCoreApplication::processEvents();
        times.push_back(Orbel::Bench::elapsedMs(timer));
    }
    canvas->setZoomAtOnce(start);
    QCoreApplication::processEvents();
    return Orbel::Bench::median(times);
}

} // namespace

class BenchLinkTitles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Bench::makeMapServices(); }
    void cleanupTestCase()
    {
        Orbel::Bench::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void titlesOnTheMap()
    {
        GeneratedMap map(QStringLiteral("bushy"), Orbel::Bench::ideaCount(10000));
        QVERIFY(map.isComplete());
        Orbel::Bench::ShownMap shown;
        QVERIFY(shown.show(map));
        Canvas* canvas = shown.view()->canvas();
        CanvasView* view = shown.view()->canvasView();
        Orbel::Document::LayeredNode* layers = map.document()->documentNode();
        const QPointF middle = view->mapToScene(view->viewport()->rect().center());

        // The links nearest the middle of the view carry the titles.
        QList<CanvasLinkNode*> links = canvas->linkItems();
        std::sort(links.begin(), links.end(), [&](const CanvasLinkNode* a, const CanvasLinkNode* b) {
            return QLineF(a->sceneBoundingRect().center(), middle).length()
                < QLineF(b->sceneBoundingRect().center(), middle).length();
        });
        links = links.mid(0, std::min<qsizetype>(titled, links.size()));
        QList<LinkNode*> nodes;
        for (const CanvasLinkNode* link : links)
            nodes.append(link->linkNode());
        const auto setAll = [&](const char* name, const std::function<void(LinkNode*, int)>& set) {
            const auto operation = layers->startOperation(QString::fromLatin1(name));
            for (int i = 0; i < nodes.size(); ++i)
                set(nodes.at(i), i);
        };
        const auto giveTitles = [&] {
            setAll("titles", [](LinkNode* link, int i) { link->setTitle(words.at(i % words.size())); });
            QCoreApplication::processEvents();
        };

        // A press where an idea is topmost with the titles shown, so that
        // both drags take the same idea rather than a title.
        giveTitles();
        const QPoint from = Orbel::Bench::pointOnAnIdea(view);
        map.stack()->undo();
        QCoreApplication::processEvents();
        QVERIFY2(!from.isNull(), "no idea is on top near the middle of the view");

        std::vector<double> untitledSteps;
        std::vector<double> titledSteps;
        std::vector<double> centredFrames;
        std::vector<double> alongFrames;
        for (int round = 0; round < 3; ++round) {
            canvas->clearSelection();
            QCoreApplication::processEvents();
            ORBEL_CALLGRIND_START();
            untitledSteps.push_back(Orbel::Bench::dragSteps(view, from, 10));
            ORBEL_CALLGRIND_STOP("drag, no titles");
            QCOMPARE(map.stack()->undoText(), QStringLiteral("Move Ideas"));
            map.stack()->undo();
            map.stack()->afterUndoRedo();
            QTRY_VERIFY(!canvas->isAnimating());

            giveTitles();
            canvas->clearSelection();
            QCoreApplication::processEvents();
            ORBEL_CALLGRIND_START();
            titledSteps.push_back(Orbel::Bench::dragSteps(view, from, 10));
            ORBEL_CALLGRIND_STOP("drag, titled links");
            QCOMPARE(map.stack()->undoText(), QStringLiteral("Move Ideas"));
            map.stack()->undo();
            map.stack()->afterUndoRedo();
            QTRY_VERIFY(!canvas->isAnimating());

            centredFrames.push_back(zoomFrames(canvas));
            setAll("along", [](LinkNode* link, int) {
                link->setTitleLocation(Orbel::Global::Enums::LinkTitleAlong);
            });
            QCoreApplication::processEvents();
            ORBEL_CALLGRIND_START();
            alongFrames.push_back(zoomFrames(canvas));
            ORBEL_CALLGRIND_STOP("zoom frames, titles along");
            // Back to the untitled map.
            map.stack()->undo();
            map.stack()->undo();
            map.stack()->afterUndoRedo();
            QTRY_VERIFY(!canvas->isAnimating());
            QCOMPARE(nodes.first()->title(), QString());
        }
        Orbel::Bench::reportAgainstBaseline("zoom frame, 2,000 titles along (baseline: centred)",
                                            Orbel::Bench::median(alongFrames), Orbel::Bench::median(centredFrames),
                                            1.5);
        Orbel::Bench::reportAgainstBaseline("drag step, 2,000 titled links (baseline: no titles)",
                                            Orbel::Bench::median(titledSteps), Orbel::Bench::median(untitledSteps),
                                            1.3);
    }
};

ORBEL_TEST_MAIN(BenchLinkTitles)

#include "bench_linktitles.moc"
