// Setting the layout of a map's central idea through the map view against
// the model's change of layout: the generated "bushy" map of 5,000 ideas,
// top-down turned left-to-right.
// - Baseline: IdeaNode::changeSubtreeLayout of the central idea on a map
//   that no view shows (one operation, undoable moves), its rounds taking
//   turns with the view's. Its ideas take their shapes as a read document's
//   do (a view gives them theirs as it shows them), so that both arrange
//   ideas of the same sizes: the bench checks that both put every idea at
//   one place.
// - View: MindmapViewImpl::setMainIdeaLayout on the same kind of map shown
//   in the view: the command frame (guard, named operation, canvas update
//   and selection-change brackets, the canvas refit held), with the move
//   bounce switched off. Timed to the end of the command (every idea item
//   has its new target) and, beside it, until every item's move animation
//   has settled on the new place (every link item then drawn from where its
//   end items stand); then one full paint of the view. Under callgrind the
//   marks "command" and "frames" (the animation until settled) measure each
//   part.
// Printed: both times in processor time (on a loaded machine the wall clock
// also counts the waits for a core), the ratio against the baseline (goal
// <= 1.5), and in wall time the settling and the paint. ORBEL_BENCH_IDEAS
// scales the map down.
#include "app/containerimpl.h"
#include "bench/mapview/mapbench.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::GeneratedMap;
namespace Enums = Orbel::Global::Enums;

using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Bench::median;

namespace {

constexpr int rounds = 7;

std::vector<QPointF> positionsOf(const GeneratedMap& map)
{
    std::vector<QPointF> positions;
    positions.reserve(map.ideas().size());
    for (const IdeaNode* idea : map.ideas())
        positions.emplace_back(idea->position(0).x, idea->position(0).y);
    return positions;
}

// Whether every idea item stands where its idea is now.
bool itemsSettled(const Canvas* canvas, const GeneratedMap& map)
{
    for (const IdeaNode* idea : map.ideas()) {
        const CanvasIdeaNode* item = canvas->canvasItemForId(idea);
        if (!item)
            return false;
        const QPointF target = canvas->mapTo3D(QPointF(idea->position(0).x, idea->position(0).y));
        if (std::abs(item->pos().x() - target.x()) > 0.5 || std::abs(item->pos().y() - target.y()) > 0.5)
            return false;
    }
    return true;
}

// Whether every link item is drawn from where its end items stand.
bool linksFollow(const Canvas* canvas)
{
    for (const CanvasLinkNode* link : canvas->linkItems()) {
        if (!link->hasEndItems() || !link->isVisible())
            continue;
        if (link->toCentre() != link->toItem()->pos())
            return false;
    }
    return true;
}

} // namespace

class BenchArrange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::FeatureMan::FeatureManager::create();
        QList<int> features;
        for (int id = 0; id < 254; ++id) {
            if (id != Orbel::FeatureMan::Features::IdeaMoveBounce)
                features.append(id);
        }
        Orbel::FeatureMan::FeatureManager::readjust(features, { 1, 2, 4, 8, 16, 32, 64, 128, 256 });
        Orbel::Bench::makeMapServicesAfterFeatures();
    }

    void cleanupTestCase()
    {
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void layoutThroughView()
    {
        const int count = ideaCount(5000);

        // Baseline: the model alone, on a map of its own.
        GeneratedMap alone(QStringLiteral("bushy"), count);
        QVERIFY(alone.isComplete());
        alone.setLayout(Enums::TopDown);
        for (IdeaNode* idea : alone.ideas()) {
            if (!idea->shape())
                idea->RestoreShapePtr();
        }

        GeneratedMap map(QStringLiteral("bushy"), count);
        QVERIFY(map.isComplete());
        map.setLayout(Enums::TopDown);
        // The generated map keeps its document; the view is a second holder.
        map.document()->addUse(MindmapViewImpl::viewUseKind);
        Orbel::OrbelApp::ContainerImpl container(nullptr);
        auto view = std::make_unique<MindmapViewImpl>(nullptr, "mmview", Qt::WindowFlags(), &container,
                                                      map.document());
        view->resize(1920, 1080);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        Canvas* canvas = view->canvas();
        QVERIFY(canvas);
        QTRY_VERIFY_WITH_TIMEOUT(!canvas->isAnimating(), 30000);
        QCOMPARE(canvas->ideaItemCount(), count);

        // The rounds take turns, a baseline round then a view round, so
        // that both meet the same load on a shared machine.
        std::vector<double> baseline;
        std::vector<double> command;
        std::vector<double> settled;
        std::vector<double> paint;
        QImage image(view->canvasView()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        for (int round = 0; round < rounds; ++round) {
            {
                const double start = Orbel::Bench::processorMilliseconds();
                ORBEL_CALLGRIND_START();
                alone.root()->changeSubtreeLayout(0, Enums::LeftToRight, true);
                ORBEL_CALLGRIND_STOP("baseline");
                baseline.push_back(Orbel::Bench::processorMilliseconds() - start);
            }

            QElapsedTimer timer;
            timer.start();
            // Counted as timed: the frame's opening (which drops the undone
            // arrangement of the round before, as the baseline's does) too.
            const double start = Orbel::Bench::processorMilliseconds();
            ORBEL_CALLGRIND_START();
            view->setMainIdeaLayout(Enums::LeftToRight);
            ORBEL_CALLGRIND_STOP("command");
            command.push_back(Orbel::Bench::processorMilliseconds() - start);
            if (positionsOf(map) != positionsOf(alone))
                QFAIL("the view's layout differs from the model's alone");
            alone.stack()->undo();
            ORBEL_CALLGRIND_START();
            QTRY_VERIFY_WITH_TIMEOUT(itemsSettled(canvas, map), 30000);
            ORBEL_CALLGRIND_STOP("frames");
            settled.push_back(double(timer.nsecsElapsed()) / 1e6);
            QVERIFY(linksFollow(canvas));

            QElapsedTimer painting;
            painting.start();
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                view->canvasView()->render(&painter);
            }
            paint.push_back(double(painting.nsecsElapsed()) / 1e6);

            map.stack()->undo();
            QTRY_VERIFY_WITH_TIMEOUT(itemsSettled(canvas, map), 30000);
        }
        QCOMPARE(map.stack()->undoText(), QString());
        QCOMPARE(map.root()->subtreeLayout(0), int(Enums::TopDown));

        const double base = median(baseline);
        const double viewTime = median(command);
        const double ratio = base > 0.0 ? viewTime / base : 0.0;
        qInfo("layout %d ideas left-to-right: view command %.1f ms, baseline %.1f ms, ratio %.2f (goal <= 1.5) %s", count,
              viewTime, base, ratio, ratio <= 1.5 ? "met" : "MISSED");
        // Each view round against the baseline round just before it.
        std::vector<double> paired;
        for (size_t i = 0; i < command.size() && i < baseline.size(); ++i)
            paired.push_back(baseline[i] > 0.0 ? command[i] / baseline[i] : 0.0);
        qInfo("layout %d ideas left-to-right: round by round ratios %.2f to %.2f, median %.2f", count,
              *std::min_element(paired.begin(), paired.end()), *std::max_element(paired.begin(), paired.end()),
              median(paired));
        qInfo("layout %d ideas left-to-right: every item settled after %.1f ms (the items' 250 ms move animation "
              "included)",
              count, median(settled));
        qInfo("layout %d ideas left-to-right: next full paint of the view %.1f ms", count, median(paint));

        view.reset();
        map.document()->removeUse(MindmapViewImpl::viewUseKind);
        flushDeferredDeletes();
    }
};

ORBEL_TEST_MAIN(BenchArrange)
#include "bench_arrange.moc"
