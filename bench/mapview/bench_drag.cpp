// Dragging one idea of a 10,000-idea map (one generated "bushy" map, a link
// per idea) at fit zoom in a 1920 x 1080 view: mouse moves on the viewport
// (10 over the whole way; ORBEL_BENCH_DRAG_STEPS asks for another count,
// e.g. 30), then the release that writes the move back as one "Move Ideas".
// Once for a leaf and once for an idea with about 100 ideas below it.
// Baseline, in the same run: the same final move (the place the drag wrote
// back) written through the model alone, in one operation, without a canvas
// (the median of several runs), measured after the drag.
// Printed: the time of each step (goal <= 4 ms, or the baseline where that
// is larger), the release (goal <= 3 x baseline), and the area each step
// repainted beside its bound (twice the union of the old and new viewport
// rectangles of the moved items, titles and selection frames included, and
// of the links that moved with them), the time of the paint that follows
// a step, and in how many steps the scene rectangle changed. Then ten hover moves beside the release point, each
// timed.
// The rows at zoom 1 drag the same idea with the view at zoom 1: a step
// with its paint at fit zoom is set beside the same at zoom 1 (goal <= 2),
// and at each zoom the paint after a step beside a paint of what changed
// alone (the moved ideas with their titles and handles and the links that
// moved, drawn into the region the step repainted; goal <= 2). Under callgrind (--instr-atstart=no) the last baseline run is a
// dump, each step and each paint one, the release another, and each hover
// move one.
// The rows "over drag pictures" drag the same ideas with the view keeping
// pictures of the still links and ideas for the steps to paint over (the
// program keeps none unless asked): at fit zoom, the first step's paint
// (which paints into them) and the later steps' beside the paint after a
// step without them (goal: neither dearer), with how many times the pictures were begun, and each step with
// its paint beside the same step without them (goal: the worst no dearer
// than the worst without), with what its paint did.
// In a session the platform's pointer is where the events say; Qt would
// search the scene for the items at it whenever an item under it changed
// its cursor and when a release ended a drag that changed the viewport's
// cursor, which the canvas avoids by keeping the cursor on the viewport
// itself. An offscreen run leaves the pointer elsewhere: the row "pointer
// on the view" puts it at each event's place first, as a session would, and
// times the first hover over the map (a dump of its own), which files the
// map's items for the canvas's hover search.
#include "bench/mapview/mapbench.h"
#include "core/features/featuremanager.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QRegion>
#include <QStyleOptionGraphicsItem>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasView;
using Orbel::Test::GeneratedMap;

using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Bench::PaintMeter;
using Orbel::Bench::regionArea;

namespace {

void sendMouse(QWidget* viewport, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(viewport, &event);
}

// The idea whose subtree is nearest to the size, itself included.
// The ideas whose subtrees hold size ideas, give or take a fifth, nearest
// first and, at equal distance, later in the map's order first (at fit zoom
// a later idea lies over an earlier one).
QList<IdeaNode*> ideasWithSubtree(const GeneratedMap& map, int size)
{
    std::vector<std::pair<int, qsizetype>> found;
    const std::vector<IdeaNode*> ideas = map.ideas();
    for (std::size_t k = 0; k < ideas.size(); ++k) {
        if (ideas[k] == map.root())
            continue;
        const int distance = std::abs(ideas[k]->subtreeIdeaCount(0) - size);
        if (distance <= size / 5)
            found.emplace_back(distance, -qsizetype(k));
    }
    std::sort(found.begin(), found.end());
    QList<IdeaNode*> nearest;
    for (const auto& [distance, negativeIndex] : found)
        nearest.append(ideas[std::size_t(-negativeIndex)]);
    return nearest;
}

// The viewport point nearest the centre of item where a press reaches it
// (the item or one of its own children is topmost there); a null point when
// none does.
QPoint topmostPointOf(const QGraphicsView* view, const QGraphicsItem* item)
{
    const QPoint centre = view->mapFromScene(item->pos());
    const QRect area = view->mapFromScene(item->sceneBoundingRect()).boundingRect();
    QPoint best;
    int bestDistance = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint at(x, y);
            const int distance = (at - centre).manhattanLength();
            if (!best.isNull() && distance >= bestDistance)
                continue;
            const QList<QGraphicsItem*> found = view->items(at);
            if (found.isEmpty())
                continue;
            const QGraphicsItem* top = found.first();
            while (top && top != item)
                top = top->parentItem();
            if (top == item) {
                best = at;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Places the platform's pointer on the viewport without letting the move
// it reports reach the view: the bench's own events drive the view, and the
// platform's would come with no button held in the middle of a drag.
class PlatformPointer : public QObject
{
public:
    explicit PlatformPointer(QWidget* viewport)
        : m_viewport(viewport)
    {
        m_viewport->installEventFilter(this);
    }
    ~PlatformPointer() override { m_viewport->removeEventFilter(this); }
    void moveTo(const QPoint& at)
    {
        QCursor::setPos(m_viewport->mapToGlobal(at));
        QCoreApplication::processEvents();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (event->spontaneous()
            && (type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_viewport;
};

} // namespace

class BenchDrag : public QObject
{
    Q_OBJECT

    // A step with its paint at fit zoom, by the ideas below the dragged
    // one and whether over drag pictures, for the rows at zoom 1 to be set
    // beside.
    QHash<QPair<int, bool>, double> m_fitStepsWithPaints;
    // The paint after a step without the drag pictures, at fit zoom, and
    // each step with its paint.
    QHash<int, double> m_plainPaints;
    QHash<int, std::vector<double>> m_plainStepsWithPaints;
    QHash<int, std::vector<long>> m_plainStepFaults;

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
    }
    void cleanupTestCase()
    {
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void dragOneIdea_data()
    {
        QTest::addColumn<int>("below");
        QTest::addColumn<bool>("pointerOnView");
        QTest::addColumn<bool>("zoomOne");
        QTest::addColumn<bool>("pictures");
        // The rows "over drag pictures" ask the view for the pictures the
        // steps paint over, which it keeps only when asked; the others drag
        // as the program does. Each runs before the rows set beside it.
        QTest::newRow("a leaf") << 0 << false << false << false;
        QTest::newRow("a leaf, over drag pictures") << 0 << false << false << true;
        QTest::newRow("a leaf at zoom 1") << 0 << false << true << false;
        QTest::newRow("a leaf at zoom 1, over drag pictures") << 0 << false << true << true;
        QTest::newRow("100 ideas below") << 100 << false << false << false;
        QTest::newRow("100 ideas below, over drag pictures") << 100 << false << false << true;
        QTest::newRow("100 ideas below at zoom 1") << 100 << false << true << false;
        QTest::newRow("100 ideas below at zoom 1, over drag pictures") << 100 << false << true << true;
        QTest::newRow("a leaf, pointer on the view") << 0 << true << false << false;
    }
    void dragOneIdea()
    {
        QFETCH(int, below);
        QFETCH(bool, pointerOnView);
        QFETCH(bool, zoomOne);
        QFETCH(bool, pictures);
        const int count = ideaCount(10000);
        GeneratedMap map(QStringLiteral("bushy"), count);
        QVERIFY(map.isComplete());
        const QList<IdeaNode*> candidates = ideasWithSubtree(map, below + 1);
        QVERIFY(!candidates.isEmpty());
        QElapsedTimer timer;

        auto* canvas = new Canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
        auto view = std::make_unique<CanvasView>(canvas, nullptr);
        view->setFitOnNextShow(false);
        view->setKeepsDragBackdrop(pictures);
        view->resize(1920, 1080);
        canvas->setDocumentNode(map.document()->documentNode());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->fitToView();
        QTRY_VERIFY(!canvas->isAnimating());
        // At fit zoom the ideas of this dense map overlap, a later one over
        // an earlier one: the idea dragged is one a press can reach.
        IdeaNode* dragged = nullptr;
        CanvasIdeaNode* item = nullptr;
        for (auto candidate = candidates.cbegin(); candidate != candidates.cend() && !dragged; ++candidate) {
            CanvasIdeaNode* candidateItem = canvas->canvasItemForId(*candidate);
            if (candidateItem && !topmostPointOf(view.get(), candidateItem).isNull()) {
                dragged = *candidate;
                item = candidateItem;
            }
        }
        QVERIFY2(dragged, "no idea of the size asked for is on top anywhere at fit zoom");
        const QList<IdeaNode*> subtree = dragged->subtreeIdeas(0, false);
        qInfo("dragging an idea with %lld ideas below it, map of %d ideas", qlonglong(subtree.size() - 1), count);
        const Orbel::UIUtil::Vec2D start = dragged->position(0);
        if (zoomOne) {
            canvas->Orbel::MMView::CanvasStateRoot::setZoom(1.0);
            QCoreApplication::processEvents();
        }
        view->centerOn(item);
        QCoreApplication::processEvents();

        QWidget* viewport = view->viewport();
        PaintMeter meter;
        meter.viewportSize = viewport->size();
        viewport->installEventFilter(&meter);

        // The items that move, and every link: a link follows an idea it
        // is drawn from or to, which may be a sibling's (lists and chains
        // draw later children from the first).
        QList<const QGraphicsItem*> moving;
        for (const IdeaNode* idea : subtree) {
            if (const CanvasIdeaNode* movingItem = canvas->canvasItemForId(idea))
                moving.append(movingItem);
        }
        const int movingIdeas = int(moving.size());
        const QList<CanvasLinkNode*> links = canvas->linkItems();
        // Each item with what it carries: an idea's title and the handles
        // of its selection frame are its children.
        const auto sceneArea = [](const QGraphicsItem* shown) {
            return shown->sceneBoundingRect() | shown->mapRectToScene(shown->childrenBoundingRect());
        };
        const auto onViewport = [&](const QRectF& area) {
            return view->mapFromScene(area).boundingRect().adjusted(-4, -4, 4, 4);
        };
        std::vector<QRectF> linkAreas;
        linkAreas.reserve(size_t(links.size()));
        for (const CanvasLinkNode* link : links)
            linkAreas.push_back(sceneArea(link));
        const auto movingRegion = [&]() {
            QRegion region;
            for (const QGraphicsItem* movingItem : std::as_const(moving))
                region += onViewport(sceneArea(movingItem));
            return region;
        };
        // The links whose place changed since the last call, old and new;
        // the links themselves are kept for the paint of what changed.
        QList<const QGraphicsItem*> movedLinks;
        const auto movedLinksRegion = [&]() {
            QRegion region;
            movedLinks.clear();
            for (qsizetype k = 0; k < links.size(); ++k) {
                const QRectF now = sceneArea(links.at(k));
                if (now != linkAreas[size_t(k)]) {
                    region += onViewport(linkAreas[size_t(k)]);
                    region += onViewport(now);
                    linkAreas[size_t(k)] = now;
                    movedLinks.append(links.at(k));
                }
            }
            return region;
        };
        // What changed alone, drawn into the region a step repainted: the
        // moved ideas with their children (titles, handles) and the links
        // that moved, each item as the view draws it.
        const auto paintChangedAlone = [&](const QRegion& region) {
            QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setClipRegion(region);
            const QTransform toView = view->viewportTransform();
            const QRectF exposed(region.boundingRect());
            const auto draw = [&](const auto& self, QGraphicsItem* shown) -> void {
                if (!shown->isVisible())
                    return;
                const QTransform toDevice = shown->sceneTransform() * toView;
                painter.save();
                painter.setTransform(toDevice);
                QStyleOptionGraphicsItem option;
                option.exposedRect = toDevice.inverted().mapRect(exposed) & shown->boundingRect();
                shown->paint(&painter, &option, viewport);
                painter.restore();
                for (QGraphicsItem* child : shown->childItems())
                    self(self, child);
            };
            for (const QGraphicsItem* link : std::as_const(movedLinks))
                draw(draw, const_cast<QGraphicsItem*>(link));
            for (const QGraphicsItem* movingItem : std::as_const(moving))
                draw(draw, const_cast<QGraphicsItem*>(movingItem));
        };

        // The press goes where the idea is on top, nearest its centre.
        const QPoint from = topmostPointOf(view.get(), item);
        QVERIFY(!from.isNull());
        const QPoint to = from + QPoint(150, 90);
        std::unique_ptr<PlatformPointer> pointer;
        if (pointerOnView) {
            // The pointer came over the idea before the press.
            pointer = std::make_unique<PlatformPointer>(viewport);
            pointer->moveTo(from);
            QVERIFY(view->underMouse());
            // The first hover over the map files its items for the search.
            ORBEL_CALLGRIND_START();
            timer.restart();
            sendMouse(viewport, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
            const double firstHover = double(timer.nsecsElapsed()) / 1e6;
            ORBEL_CALLGRIND_STOP("first hover");
            qInfo("first hover over the map: %.2f ms", firstHover);
            QCoreApplication::processEvents();
        }
        sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        movedLinksRegion(); // the press selects: the steps start from here
        const int asked = std::max(1, qEnvironmentVariableIntValue("ORBEL_BENCH_DRAG_STEPS"));
        const int stepCount = qEnvironmentVariableIsSet("ORBEL_BENCH_DRAG_STEPS") ? asked : 10;
        std::vector<double> steps;
        std::vector<double> paints;
        std::vector<double> stepsWithPaints;
        // The pages each step with its paint touched for the first time.
        std::vector<long> stepFaults;
        std::vector<double> alonePaints;
        // What each step's paint did with the pictures: painted each item
        // once into them (the first, or one widened to grow them ahead of
        // the pointer), or only put them down; "begun" paints without them,
        // which are begun after it.
        std::vector<const char*> kinds;
        bool layeredOnce = false;
        qint64 worstArea = 0;
        qint64 worstBound = 0;
        bool overBound = false;
        int rectChanges = 0;
        for (int i = 1; i <= stepCount; ++i) {
            const QPoint at = from + (to - from) * i / stepCount;
            if (pointer)
                pointer->moveTo(at);
            const QRegion before = movingRegion();
            const QRectF rectBefore = canvas->sceneRect();
            meter.painted = 0;
            meter.region = QRegion();
            const int begunBefore = view->dragBackdropsBegun();
            const int layeredBefore = view->dragBackdropLayeredPaints();
            QElapsedTimer step;
            const Orbel::Bench::Usage usageBefore = Orbel::Bench::usage();
            ORBEL_CALLGRIND_START();
            step.start();
            sendMouse(viewport, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            steps.push_back(double(step.nsecsElapsed()) / 1e6);
            ORBEL_CALLGRIND_STOP("step");
            rectChanges += canvas->sceneRect() != rectBefore ? 1 : 0;
            // Paint outside the step's timing, timed on its own.
            ORBEL_CALLGRIND_START();
            step.restart();
            QCoreApplication::processEvents();
            paints.push_back(double(step.nsecsElapsed()) / 1e6);
            ORBEL_CALLGRIND_STOP("paint");
            stepsWithPaints.push_back(steps.back() + paints.back());
            stepFaults.push_back((Orbel::Bench::usage() - usageBefore).faults);
            if (view->dragBackdropLayeredPaints() != layeredBefore) {
                kinds.push_back(layeredOnce ? "grow-ahead" : "first");
                layeredOnce = true;
            } else if (view->dragBackdropsBegun() != begunBefore) {
                kinds.push_back("begun");
            } else {
                kinds.push_back(view->dragBackdropPictures() > 0 ? "ordinary" : "plain");
            }
            const qint64 bound = 2 * regionArea(before + movingRegion() + movedLinksRegion());
            // What changed, alone, in the region the step repainted.
            ORBEL_CALLGRIND_START();
            step.restart();
            paintChangedAlone(meter.region);
            alonePaints.push_back(double(step.nsecsElapsed()) / 1e6);
            ORBEL_CALLGRIND_STOP("paint of what changed alone");
            worstArea = std::max(worstArea, meter.painted);
            worstBound = std::max(worstBound, bound);
            overBound = overBound || meter.painted > bound;
        }
        const int beganPictures = view->dragBackdropsBegun();
        const int walksBefore = canvas->extentWalkCount();
        ORBEL_CALLGRIND_START();
        timer.restart();
        sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        const double release = double(timer.nsecsElapsed()) / 1e6;
        ORBEL_CALLGRIND_STOP("release");
        const int releaseWalks = canvas->extentWalkCount() - walksBefore;
        QCoreApplication::processEvents();
        viewport->removeEventFilter(&meter);

        // The pointer moves on over the released idea and the links there,
        // no button held.
        std::vector<double> hovers;
        for (int i = 1; i <= 10; ++i) {
            const QPoint at = to + QPoint(2 * i, i);
            if (pointer)
                pointer->moveTo(at);
            ORBEL_CALLGRIND_START();
            timer.restart();
            sendMouse(viewport, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            hovers.push_back(double(timer.nsecsElapsed()) / 1e6);
            ORBEL_CALLGRIND_STOP("hover");
            QCoreApplication::processEvents();
        }
        pointer.reset();

        QCOMPARE(map.stack()->undoText(), QStringLiteral("Move Ideas"));
        // The hover search after the release tests the shape of every item
        // whose bounds hold the pointer's pixel, and Qt builds a path for
        // each before asking it: no index can pass these over.
        const QRectF pixel = view->viewportTransform().inverted().mapRect(QRectF(to, QSizeF(1, 1)));
        int coveringLinks = 0;
        for (const CanvasLinkNode* link : links)
            coveringLinks += link->sceneBoundingRect().intersects(pixel) ? 1 : 0;
        // Baseline: the same final move through the model alone, once the
        // canvas has gone and the drag's step is undone.
        const Orbel::UIUtil::Vec2D end = dragged->position(0);
        QVERIFY2(end.x != start.x || end.y != start.y, "the drag moved another idea");
        view.reset();
        delete canvas;
        flushDeferredDeletes();
        // Undone as the program undoes: the tree repair after it renumbers
        // the ideas, so the baseline starts from the stored heading numbers
        // the drag started from.
        map.stack()->undo();
        map.stack()->afterUndoRedo();
        QCOMPARE(dragged->position(0).x, start.x);
        // The median of several runs, each undone before the next: one
        // shot is too much at the mercy of the machine's load.
        std::vector<double> baselines;
        const int baselineRuns = 9;
        for (int run = 0; run < baselineRuns; ++run) {
            // Under callgrind the last run is a dump of its own.
            const bool marked = run == baselineRuns - 1;
            if (marked)
                ORBEL_CALLGRIND_START();
            timer.start();
            {
                const Orbel::OrbelUtil::OperationHandle operation =
                    map.document()->documentNode()->startOperation(QStringLiteral("Move Ideas"));
                dragged->moveTo(0, end, true, false, false);
            }
            baselines.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (marked)
                ORBEL_CALLGRIND_STOP("baseline");
            map.stack()->undo();
            map.stack()->afterUndoRedo();
            QCOMPARE(dragged->position(0).x, start.x);
        }
        const double baseline = Orbel::Bench::median(baselines);
        // The same move with the caches emptied first (a buffer larger than
        // the last-level cache written over), as the release finds them after
        // the paint of a step: the warm baseline above moves one idea nine
        // times over memory it has just read.
        std::vector<double> coldBaselines;
        {
            std::vector<char> evict(std::size_t(64) * 1024 * 1024);
            for (int run = 0; run < baselineRuns; ++run) {
                std::fill(evict.begin(), evict.end(), char(run));
                timer.start();
                {
                    const Orbel::OrbelUtil::OperationHandle operation =
                        map.document()->documentNode()->startOperation(QStringLiteral("Move Ideas"));
                    dragged->moveTo(0, end, true, false, false);
                }
                coldBaselines.push_back(double(timer.nsecsElapsed()) / 1e6);
                map.stack()->undo();
                map.stack()->afterUndoRedo();
                QCOMPARE(dragged->position(0).x, start.x);
            }
        }
        const double coldBaseline = Orbel::Bench::median(coldBaselines);

        std::sort(steps.begin(), steps.end());
        const double worstStep = steps.back();
        const double stepGoal = std::max(4.0, baseline);
        std::sort(baselines.begin(), baselines.end());
        qInfo("%d moving ideas and their links, %d steps; baseline (model move) median of %d runs %.2f ms "
              "(fastest %.2f ms, slowest %.2f ms)",
              movingIdeas, stepCount, baselineRuns, baseline, baselines.front(), baselines.back());
        qInfo("step: median %.2f ms, worst %.2f ms (goal <= %.2f ms) %s", steps[steps.size() / 2], worstStep,
              stepGoal, worstStep <= stepGoal ? "met" : "MISSED");
        // The first step's paint also makes the picture the later steps
        // paint over.
        const double firstPaint = paints.front();
        std::vector<double> laterPaints(paints.begin() + 1, paints.end());
        const double laterPaint = Orbel::Bench::median(laterPaints);
        std::sort(paints.begin(), paints.end());
        qInfo("paint after a step: median %.2f ms, worst %.2f ms, the first step's %.2f ms, the later steps' median "
              "%.2f ms; drag pictures begun %d times",
              paints[paints.size() / 2], paints.back(), firstPaint, laterPaint, beganPictures);
        const bool fit = !zoomOne && !pointerOnView;
        if (!pictures && fit) {
            m_plainPaints[below] = Orbel::Bench::median(paints);
            m_plainStepsWithPaints[below] = stepsWithPaints;
            m_plainStepFaults[below] = stepFaults;
        } else if (!pictures || !fit) {
            // Set beside nothing here.
        } else if (beganPictures == 0) {
            // Refused (the dragged ideas pass under still ones): the drag
            // ran the same paints as without them, and any difference is the
            // machine's.
            qInfo("drag pictures refused for this drag: each step paints as without them");
        } else if (m_plainPaints.contains(below)) {
            // Step by step beside the same step of the drag without them,
            // which ran just before in this process.
            const std::vector<double>& plainSteps = m_plainStepsWithPaints[below];
            const std::vector<long>& plainFaults = m_plainStepFaults[below];
            int slower = 0;
            for (std::size_t k = 0; k < stepsWithPaints.size() && k < plainSteps.size(); ++k) {
                qInfo("step %d with its paint: without pictures %.2f ms (%ld page faults), with %.2f ms (%ld, %s)",
                      int(k + 1), plainSteps[k], k < plainFaults.size() ? plainFaults[k] : 0L, stepsWithPaints[k],
                      stepFaults[k], kinds[k]);
                slower += stepsWithPaints[k] > plainSteps[k] ? 1 : 0;
            }
            const auto summary = [](std::vector<double> times) {
                const double first = times.front();
                std::sort(times.begin(), times.end());
                return QStringLiteral("worst %1 ms, median %2 ms, first %3 ms")
                    .arg(times.back(), 0, 'f', 2)
                    .arg(times[times.size() / 2], 0, 'f', 2)
                    .arg(first, 0, 'f', 2);
            };
            qInfo("a step with its paint without pictures: %s; with: %s; worst with against worst without %.2f "
                  "(goal <= 1.0) %s; steps slower than the same step without: %d of %d",
                  qPrintable(summary(plainSteps)), qPrintable(summary(stepsWithPaints)),
                  *std::max_element(stepsWithPaints.begin(), stepsWithPaints.end())
                      / *std::max_element(plainSteps.begin(), plainSteps.end()),
                  *std::max_element(stepsWithPaints.begin(), stepsWithPaints.end())
                          <= *std::max_element(plainSteps.begin(), plainSteps.end())
                      ? "met"
                      : "MISSED",
                  slower, int(stepsWithPaints.size()));
            // No step's paint may cost more than a step's paint without the
            // pictures (median, same run): the first makes them.
            const double plain = m_plainPaints.value(below);
            qInfo("paint after a step against the same without pictures (median %.2f ms): first step %.2f, later "
                  "steps %.2f (goal <= 1.0) %s",
                  plain, plain > 0 ? firstPaint / plain : 0.0, plain > 0 ? laterPaint / plain : 0.0,
                  firstPaint <= plain && laterPaint <= plain ? "met" : "MISSED");
        }
        const double paint = Orbel::Bench::median(paints);
        const double alone = Orbel::Bench::median(alonePaints);
        qInfo("paint after a step against a paint of what changed alone (%.2f ms) in the region it repainted: "
              "ratio %.2f (goal <= 2.0) %s",
              alone, alone > 0 ? paint / alone : 0.0, paint <= 2.0 * alone ? "met" : "MISSED");
        const double withPaint = Orbel::Bench::median(stepsWithPaints);
        if (fit) {
            m_fitStepsWithPaints[{ below, pictures }] = withPaint;
        } else if (zoomOne && m_fitStepsWithPaints.contains({ below, pictures })) {
            const double fitStep = m_fitStepsWithPaints.value({ below, pictures });
            qInfo("a step with its paint: fit zoom %.2f ms, zoom 1 %.2f ms, ratio %.2f (goal <= 2.0) %s", fitStep,
                  withPaint, withPaint > 0 ? fitStep / withPaint : 0.0, fitStep <= 2.0 * withPaint ? "met" : "MISSED");
        }
        qInfo("the scene rectangle changed in %d of %d steps", rectChanges, stepCount);
        qInfo("release: %.2f ms, ratio %.2f (goal <= 3.0) %s; the map's extent measured over every item %d times",
              release, baseline > 0 ? release / baseline : 0.0, release <= 3.0 * baseline ? "met" : "MISSED",
              releaseWalks);
        qInfo("release against the baseline with emptied caches (median of %d runs %.2f ms): ratio %.2f", baselineRuns,
              coldBaseline, coldBaseline > 0 ? release / coldBaseline : 0.0);
        qInfo("links whose bounds hold the pixel released on: %d of %lld", coveringLinks, qlonglong(links.size()));
        std::sort(hovers.begin(), hovers.end());
        qInfo("hover move after the release: median %.2f ms, worst %.2f ms", hovers[hovers.size() / 2], hovers.back());
        qInfo("painted area per step: worst %lld px, bound %lld px %s; whole viewport repainted: %s",
              qlonglong(worstArea), qlonglong(worstBound), overBound ? "EXCEEDED" : "within",
              meter.fullViewport ? "yes" : "no");
    }
};

ORBEL_TEST_MAIN(BenchDrag)

#include "bench_drag.moc"
