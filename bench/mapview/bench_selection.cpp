// Selecting on a map shown in the map view, with the manager's refresh of
// its command states, against the model's selection of the same nodes:
// 10,000 ideas of the generated "bushy" map.
// - one idea selected by a click (an exclusive selection), then one refresh;
//   the same for ideas with ideas below them, whose expand and collapse
//   states ask whether anything on the map is folded; both also without
//   the manager's refresh (what the view's own part of a click costs);
// - every idea selected in one command (one selection notice), then one
//   refresh;
// - 1,000 selected ideas deleted in one command (the canvas refit held to
//   the end), and the undo of that step, beside the model's deletion of the
//   same ideas in one operation.
// Baselines: Node::selectNodesById of the same ids; the deletion through the
// model alone. Printed: view, baseline, ratio and goal (<= 3), beside the
// 5 ms (click) and 50 ms (select all) figures.
#include "app/containerimpl.h"
#include "bench/mapview/mapbench.h"
#include "core/features/featuremanager.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/layerednodechild.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::GeneratedMap;
using CommandFrame = Orbel::MMView::MindmapViewImpl::CommandFrame;

using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;

namespace {

constexpr int rounds = 7;
// A click is short: many more runs for a steady median.
constexpr int clickRounds = 101;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void report(const char* what, double view, double baseline, double goalRatio, const char* figure)
{
    const double ratio = baseline > 0.0 ? view / baseline : 0.0;
    qInfo("%s: view %.4f ms, baseline %.4f ms, ratio %.2f (goal <= %.1f) %s; project figure %s", what, view,
          baseline, ratio, goalRatio, ratio <= goalRatio ? "met" : "MISSED", figure);
}

} // namespace

class BenchSelection : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<GeneratedMap> m_map;
    Orbel::Bench::ShownMap m_shown;
    MindmapViewImpl* m_view = nullptr;
    int m_refreshes = 0;
    // Off: the view's selection notices reach no manager.
    bool m_refreshing = true;
    // The window's map command manager, refreshing its command states as it
    // does for the focused view.
    std::unique_ptr<Orbel::MMView::MindmapViewManager> m_manager;

    // A press on an idea that is not selected, from an empty selection: the
    // scene clears its selection and selects the item, which selects the
    // idea. Returns the milliseconds; m_refreshes counts the refreshes.
    double clickThroughItem(Orbel::MMView::CanvasIdeaNode* item, const char* mark)
    {
        m_map->document()->documentNode()->selectNodesById({}, true);
        m_refreshes = 0;
        QElapsedTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        m_view->canvas()->clearSelection();
        item->setSelected(true);
        ORBEL_CALLGRIND_STOP(mark);
        return Orbel::Bench::elapsedMs(timer);
    }

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();

        const int count = ideaCount(10000);
        m_map = std::make_unique<GeneratedMap>(QStringLiteral("bushy"), count);
        QVERIFY(m_map->isComplete());
        QVERIFY(m_shown.show(*m_map));
        m_view = m_shown.view();
        // The manager refreshes once per notice of the view.
        m_manager = std::make_unique<Orbel::MMView::MindmapViewManager>(m_shown.container());
        connect(m_view, &MindmapViewImpl::selectionChanged, this,
                [this] {
                    if (m_refreshing)
                        m_manager->refreshCommandStates(m_view, m_manager->ui());
                    ++m_refreshes;
                });
    }

    void cleanupTestCase()
    {
        m_manager.reset();
        m_shown.close();
        m_map.reset();
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void clickOneIdea()
    {
        LayeredNode* documentNode = m_map->document()->documentNode();
        Canvas* canvas = m_view->canvas();
        const std::vector<IdeaNode*>& ideas = m_map->ideas();
        // The same map that no view shows: the model's own work, with no
        // canvas item or refresh answering its notices.
        GeneratedMap alone(QStringLiteral("bushy"), int(ideas.size()));
        QVERIFY(alone.isComplete());
        LayeredNode* aloneNode = alone.document()->documentNode();

        std::vector<double> view;
        std::vector<double> viewAlone;
        std::vector<double> exclusive;
        std::vector<double> attached;
        std::vector<double> baseline;
        for (int round = 0; round < clickRounds; ++round) {
            const size_t index = size_t(round * 997) % ideas.size();
            IdeaNode* idea = ideas[index];
            Orbel::MMView::CanvasIdeaNode* item = canvas->canvasItemForId(idea);
            QVERIFY(item);

            view.push_back(clickThroughItem(item, "click"));
            QCOMPARE(m_refreshes, 1);
            QCOMPARE(documentNode->selectionCount(), 1);
            QVERIFY(idea->isSelected());

            m_refreshing = false;
            viewAlone.push_back(clickThroughItem(item, "click, no refresh"));
            m_refreshing = true;
            QCOMPARE(m_refreshes, 1);

            // The model's exclusive selection walks every sibling; no click
            // runs it, shown for comparison only.
            documentNode->selectNodesById({}, true);
            m_refreshes = 0;
            QElapsedTimer timer;
            timer.start();
            idea->setSelected(true, true);
            exclusive.push_back(Orbel::Bench::elapsedMs(timer));
            QCOMPARE(m_refreshes, 1);

            // The model's selection on the shown map: the view answers its
            // notices too.
            documentNode->selectNodesById({}, true);
            timer.restart();
            documentNode->selectNodesById({ idea->id() }, true);
            attached.push_back(Orbel::Bench::elapsedMs(timer));

            IdeaNode* twin = alone.ideas()[index];
            aloneNode->selectNodesById({}, true);
            timer.restart();
            ORBEL_CALLGRIND_START();
            aloneNode->selectNodesById({ twin->id() }, true);
            ORBEL_CALLGRIND_STOP("baseline");
            baseline.push_back(Orbel::Bench::elapsedMs(timer));
            QVERIFY(twin->isSelected());
        }
        documentNode->selectNodesById({}, true);
        report("one idea selected by a click, with the refresh", median(view), median(baseline), 3.0, "5 ms");
        report("one idea selected by a click, without the refresh", median(viewAlone), median(baseline), 3.0, "5 ms");
        qInfo("  beside it: the model's exclusive selection on the shown map %.3f ms, the model's selection on "
              "the shown map (view answering) %.3f ms",
              median(exclusive), median(attached));
    }

    // Clicks on ideas with ideas below them, with and without the manager's
    // refresh, against the model's selection of the same idea on a map no
    // view shows.
    void clickIdeaWithChildren()
    {
        LayeredNode* documentNode = m_map->document()->documentNode();
        Canvas* canvas = m_view->canvas();
        const std::vector<IdeaNode*>& ideas = m_map->ideas();
        GeneratedMap alone(QStringLiteral("bushy"), int(ideas.size()));
        QVERIFY(alone.isComplete());
        LayeredNode* aloneNode = alone.document()->documentNode();
        std::vector<size_t> parents;
        for (size_t index = 0; index < ideas.size(); ++index) {
            if (ideas[index] != m_map->root() && ideas[index]->subtreeIdeaCount(0) > 1)
                parents.push_back(index);
        }
        QVERIFY(!parents.empty());

        std::vector<double> view;
        std::vector<double> viewAlone;
        std::vector<double> baseline;
        for (int round = 0; round < clickRounds; ++round) {
            const size_t index = parents[size_t(round * 97) % parents.size()];
            Orbel::MMView::CanvasIdeaNode* item = canvas->canvasItemForId(ideas[index]);
            QVERIFY(item);
            view.push_back(clickThroughItem(item, "click on an idea with children"));
            QCOMPARE(m_refreshes, 1);
            QVERIFY(ideas[index]->isSelected());
            QCOMPARE(m_view->canExpandSubtreeIdeas(), 0);
            QVERIFY(!m_view->isSubtreeCollapsed());

            m_refreshing = false;
            viewAlone.push_back(clickThroughItem(item, "click on an idea with children, no refresh"));
            m_refreshing = true;
            QCOMPARE(m_refreshes, 1);

            IdeaNode* twin = alone.ideas()[index];
            aloneNode->selectNodesById({}, true);
            QElapsedTimer timer;
            timer.start();
            ORBEL_CALLGRIND_START();
            aloneNode->selectNodesById({ twin->id() }, true);
            ORBEL_CALLGRIND_STOP("baseline, idea with children");
            baseline.push_back(Orbel::Bench::elapsedMs(timer));
        }
        documentNode->selectNodesById({}, true);
        report("one idea with children selected by a click, with the refresh", median(view), median(baseline), 3.0,
               "5 ms");
        report("one idea with children selected by a click, without the refresh", median(viewAlone),
               median(baseline), 3.0, "5 ms");
    }

    // A select-all leaves a slot per deselected idea in the selection list;
    // a click afterwards must still cost only its own selection.
    void clickAfterSelectAll()
    {
        LayeredNode* documentNode = m_map->document()->documentNode();
        Canvas* canvas = m_view->canvas();
        const std::vector<IdeaNode*>& ideas = m_map->ideas();
        QList<QUuid> ids;
        for (const IdeaNode* idea : ideas)
            ids.append(idea->id());
        {
            CommandFrame frame(m_view, QStringLiteral("select all ideas"), CommandFrame::SelectionChange);
            documentNode->selectNodesById(ids, true);
        }
        std::vector<double> view;
        for (int round = 0; round < clickRounds; ++round) {
            IdeaNode* idea = ideas[size_t(round * 997 + 1) % ideas.size()];
            Orbel::MMView::CanvasIdeaNode* item = canvas->canvasItemForId(idea);
            QVERIFY(item);
            view.push_back(clickThroughItem(item, "click after select-all"));
            QCOMPARE(m_refreshes, 1);
            QCOMPARE(m_view->selectedIdeaCount(), 1);
        }
        documentNode->selectNodesById({}, true);
        qInfo("one idea selected by a click after a select-all, with the refresh: view %.3f ms (project figure 5 ms)",
              median(view));
    }

    void selectAllIdeas()
    {
        LayeredNode* documentNode = m_map->document()->documentNode();
        QList<QUuid> ids;
        for (const IdeaNode* idea : m_map->ideas())
            ids.append(idea->id());
        std::vector<double> view;
        std::vector<double> viewById;
        std::vector<double> baseline;
        for (int round = 0; round < rounds; ++round) {
            documentNode->selectNodesById({}, true);
            m_refreshes = 0;
            QElapsedTimer timer;
            timer.start();
            {
                CommandFrame frame(m_view, QStringLiteral("select all ideas"), CommandFrame::SelectionChange);
                for (IdeaNode* idea : m_map->ideas())
                    idea->setSelected(true, false);
            }
            view.push_back(double(timer.nsecsElapsed()) / 1e6);
            QCOMPARE(m_refreshes, 1);
            QCOMPARE(m_view->selectedIdeaCount(), int(ids.size()));

            // The same command selecting through the model's one call.
            documentNode->selectNodesById({}, true);
            m_refreshes = 0;
            timer.restart();
            {
                CommandFrame frame(m_view, QStringLiteral("select all ideas"), CommandFrame::SelectionChange);
                documentNode->selectNodesById(ids, false);
            }
            viewById.push_back(double(timer.nsecsElapsed()) / 1e6);
            QCOMPARE(m_refreshes, 1);

            documentNode->selectNodesById({}, true);
            timer.restart();
            documentNode->selectNodesById(ids, true);
            baseline.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        documentNode->selectNodesById({}, true);
        report("every idea selected one by one in one command, with one refresh", median(view), median(baseline),
               3.0, "50 ms");
        report("every idea selected by ids in one command, with one refresh", median(viewById), median(baseline),
               3.0, "50 ms");
    }

    void deleteThousandIdeas()
    {
        LayeredNode* documentNode = m_map->document()->documentNode();
        DocumentUndoStack* stack = m_map->stack();
        std::vector<IdeaNode*> victims;
        for (IdeaNode* idea : m_map->ideas()) {
            if (idea != m_map->root() && idea->subtreeIdeaCount(0) == 1)
                victims.push_back(idea);
            if (victims.size() == 1000)
                break;
        }
        QList<QUuid> ids;
        for (const IdeaNode* idea : victims)
            ids.append(idea->id());

        // Baseline: the model deletes the same ideas in one operation.
        QElapsedTimer timer;
        timer.start();
        {
            const Orbel::OrbelUtil::OperationHandle operation = documentNode->startOperation(QStringLiteral("delete"));
            for (const QUuid& id : std::as_const(ids)) {
                if (Node* node = documentNode->childById(id))
                    documentNode->deleteChild(node);
            }
        }
        const double baseline = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        stack->undo();
        const double baselineUndo = double(timer.nsecsElapsed()) / 1e6;
        flushDeferredDeletes();

        // The view: the selected ideas go in one command whose frame holds
        // the canvas refit to its end.
        documentNode->selectNodesById(ids, true);
        timer.restart();
        {
            CommandFrame frame(m_view, QStringLiteral("Delete items"),
                               CommandFrame::CanvasUpdate | CommandFrame::SelectionChange);
            for (const QUuid& id : std::as_const(ids)) {
                if (auto* idea = ideaNodeCast(documentNode->childById(id)))
                    m_view->canvas()->deleteIdeaOnCurrentLayer(idea);
            }
        }
        const double view = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        stack->undo();
        const double viewUndo = double(timer.nsecsElapsed()) / 1e6;
        flushDeferredDeletes();
        QVERIFY(documentNode->childById(ids.first()));
        report("1,000 selected ideas deleted in one command", view, baseline, 3.0, "none");
        report("undo of that deletion (outside the command frame)", viewUndo, baselineUndo, 3.0, "none");
    }
};

ORBEL_TEST_MAIN(BenchSelection)
#include "bench_selection.moc"
