// Drags by handles on a 10,000-idea generated map ("bushy", a link per idea)
// shown in a 1920 x 1080 map view, each step with the paint it asks for, in
// one open operation as the press opens it:
// - a corner handle dragged outwards on 1 and on 100 selected ideas, against
//   IdeaNode::setWMatrix of the same ideas by a like factor;
// - a link's middle bend point dragged, against LinkNode::setPoints of a like
//   bend.
// Printed: the median step both ways, their ratio and the goal (<= 2).
#include "bench/mapview/mapbench.h"
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideapoint.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinkpoint.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QElapsedTimer>
#include <QTransform>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasDragPoint;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasIdeaPoint;
using Orbel::MMView::CanvasLinkNode;
using Orbel::Test::GeneratedMap;
using Orbel::UIUtil::Vec2D;
using Orbel::UIUtil::Vec2DList;

namespace {

// Moves in one drag, and so the number of timings behind each median. The step index runs from 1
// to 20, so a handle moved by 2 units per step ends 40 units from its start.
constexpr int steps = 20;

// Times one move together with the events it leaves queued: without processEvents() inside the
// timed span, a repaint that is only posted would not be counted.
double stepOf(const std::function<void(int)>& step, int i)
{
    QElapsedTimer timer;
    timer.start();
    step(i);
    QCoreApplication::processEvents();
    return Orbel::Bench::elapsedMs(timer);
}

// The median step of one drag of steps moves, in one operation, undone
// afterwards.
double drag(Orbel::Document::LayeredNode* layers, Orbel::Document::DocumentUndoStack* stack, const char* mark,
            const std::function<void(int)>& step)
{
    std::vector<double> times;
    {
        // The inner block bounds the lifetime of this object: it spans every step and is gone
        // before undo() is called below.
        const auto operation = layers->startOperation(QStringLiteral("bench"));
        ORBEL_CALLGRIND_START();
        for (int i = 1; i <= steps; ++i)
            times.push_back(stepOf(step, i));
        ORBEL_CALLGRIND_STOP(mark);
    }
    // Events still pending from the drag are handled before the undo, and those the undo causes
    // are handled after it. Both passes are outside the timings, so neither is charged to the
    // first step of the next drag.
    QCoreApplication::processEvents();
    if (stack->canUndo())
        stack->undo();
    QCoreApplication::processEvents();
    return Orbel::Bench::median(times);
}

} // namespace

// Both benchmarks share one map and one view, built once in initTestCase(). The rounds are
// comparable because drag() undoes its moves, and each benchmark clears its selection at the end.
class BenchHandles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<GeneratedMap> m_map;
    Orbel::Bench::ShownMap m_shown;
    // Borrowed from the view held by m_shown, so it must not be used once cleanupTestCase() has
    // closed that view.
    Canvas* m_canvas = nullptr;

    Orbel::Document::LayeredNode* layers() const { return m_map->document()->documentNode(); }

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
        m_map = std::make_unique<GeneratedMap>(QStringLiteral("bushy"), Orbel::Bench::ideaCount(10000));
        QVERIFY(m_map->isComplete());
        QVERIFY(m_shown.show(*m_map));
        m_canvas = m_shown.view()->canvas();
    }
    void cleanupTestCase()
    {
        // The view is closed before the map it shows is destroyed. Deferred deletions are then
        // flushed while the singletons still exist, and those go last.
        m_shown.close();
        m_map.reset();
        Orbel::Bench::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void cornerHandle_data()
    {
        QTest::addColumn<int>("selected");
        QTest::newRow("1 idea") << 1;
        QTest::newRow("100 ideas") << 100;
    }
    void cornerHandle()
    {
        QFETCH(int, selected);
        // The size check also guarantees that ideas.first() below has an element to return.
        const QList<IdeaNode*> ideas = m_map->ideasFromTheEnd(selected, false);
        QCOMPARE(ideas.size(), selected);
        QList<QUuid> ids;
        for (const IdeaNode* idea : ideas)
            ids.append(idea->id());
        layers()->selectNodesById(ids, true);
        // The selection is made in the model, so the view's items are given a pass of the event
        // loop to follow it before the handles are looked up.
        QCoreApplication::processEvents();
        CanvasIdeaNode* first = m_canvas->findCanvasIdea(ideas.first()->id());
        QVERIFY(first && first->isSelected());
        CanvasDragPoint* corner = nullptr;
        for (CanvasDragPoint* handle : first->sizeHandles()) {
            const auto* point = qobject_cast<CanvasIdeaPoint*>(handle);
            if (point && point->positionCode() == CanvasIdeaPoint::BottomRight)
                corner = handle;
        }
        QVERIFY2(corner, "the selected idea shows no corner handle");
        // Every step places the handle relative to this fixed start, not to its last position, so
        // steps do not accumulate and each round repeats the same path.
        const QPointF from = corner->pos();
        // Horizontal distance from the middle of the idea to the handle, kept at 1 or more because
        // it is the divisor in the first model step.
        const double halfWidth = std::max(1.0, from.x() - first->drawingRect().center().x());

        std::vector<double> handleSteps;
        std::vector<double> modelSteps;
        // Handle and model drags alternate within a round, so a slow spell of the machine tends to
        // fall on both sides of the ratio.
        for (int round = 0; round < 3; ++round) {
            handleSteps.push_back(drag(layers(), m_map->stack(), "handle drag", [&](int i) {
                corner->setPos(from + QPointF(2.0 * i, 2.0 * i));
            }));
            modelSteps.push_back(drag(layers(), m_map->stack(), "setWMatrix", [&](int i) {
                // The matrix read below already holds the earlier steps, so the factor covers only
                // the latest one. With a half width of 60 the factors are 62/60, 64/62 and so on;
                // their product after 20 steps is 100/60, the growth of a corner dragged out by
                // 40.
                const double factor = (halfWidth + 2.0 * i) / (halfWidth + 2.0 * (i - 1));
                for (IdeaNode* idea : ideas) {
                    QTransform matrix = idea->wMatrix();
                    matrix.scale(factor, factor);
                    idea->setWMatrix(matrix);
                }
            }));
        }
        layers()->selectNodesById({}, true);
        QCoreApplication::processEvents();
        Orbel::Bench::reportAgainstBaseline(selected == 1 ? "corner handle step, 1 idea"
                                                          : "corner handle step, 100 ideas",
                                            Orbel::Bench::median(handleSteps), Orbel::Bench::median(modelSteps), 2.0);
    }

    void bendPoint()
    {
        // A link of a tree near the map's end, which curves and so has
        // points between its ends, selected so that they show.
        const QList<IdeaNode*> parents = m_map->ideasFromTheEnd(1, true);
        QVERIFY(!parents.isEmpty());
        // This change is made outside drag() and is needed by every round, since the link chosen
        // below must keep its curve.
        parents.first()->setSubtreeLayout(0, Orbel::Global::Enums::TopDown, false);
        QCoreApplication::processEvents();
        CanvasLinkNode* item = nullptr;
        // The loop does not stop at a match, so with several links leaving this parent the last
        // one listed is used.
        for (CanvasLinkNode* candidate : m_canvas->linkItems()) {
            if (candidate->fromItem() && candidate->fromItem()->ideaNode() == parents.first())
                item = candidate;
        }
        QVERIFY(item && item->linkNode());
        LinkNode* link = item->linkNode();
        layers()->selectNodesById({link->id()}, true);
        QCoreApplication::processEvents();
        // Keeps running the event loop until the points appear or the wait times out, as a single
        // pass may not be enough.
        QTRY_VERIFY(!item->linkPoints().isEmpty());
        const QList<Orbel::MMView::CanvasLinkPoint*> points = item->linkPoints();
        // With three or more points the middle index is never an end: 3 gives index 1, and 4 gives
        // index 2 of 0 to 3.
        QVERIFY(points.size() >= 3);
        auto* middle = points.at(points.size() / 2);
        const QPointF from = middle->pos();

        Vec2DList bend;
        bend.append(Vec2D(0.0, 0.0));
        bend.append(Vec2D(0.2, 0.3));
        bend.append(Vec2D(0.0, 1.0));
        std::vector<double> pointSteps;
        std::vector<double> modelSteps;
        for (int round = 0; round < 3; ++round) {
            pointSteps.push_back(drag(layers(), m_map->stack(), "bend point drag",
                                      [&](int i) { middle->setPos(from + QPointF(3.0 * i, -2.0 * i)); }));
            modelSteps.push_back(drag(layers(), m_map->stack(), "setPoints", [&](int i) {
                // Starts from a fresh copy each time, so the offset depends on i alone: the middle
                // point goes from (0.21, 0.29) at step 1 to (0.40, 0.10) at step 20, while both
                // ends stay put.
                Vec2DList moved = bend;
                moved.setPointAt(1, Vec2D(0.2 + 0.01 * i, 0.3 - 0.01 * i));
                link->setPoints(moved);
            }));
        }
        layers()->selectNodesById({}, true);
        Orbel::Bench::reportAgainstBaseline("bend point step", Orbel::Bench::median(pointSteps),
                                            Orbel::Bench::median(modelSteps), 2.0);
    }
};

ORBEL_TEST_MAIN(BenchHandles)

#include "bench_handles.moc"
