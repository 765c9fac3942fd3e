// The command refresh of the Edit, find and idea status managers after one
// selection change on a map view of 10,000 ideas (the generated "bushy"
// map, everything selected first), beside the view's own answers that the
// refreshes ask (called directly). Printed: refresh, baseline, ratio and the
// goal (<= 1.3), and the refreshes per selection change (goal: one per
// manager).
#include "app/containerimpl.h"
#include "core/features/featuremanager.h"
#include "core/util/singleton.h"
#include "editing/editman/editmanager.h"
#include "editing/findman/findmanager.h"
#include "editing/ideastatusman/ideastatusmanager.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using Orbel::Document::IdeaNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::GeneratedMap;

namespace {

constexpr int rounds = 201;
constexpr double goal = 1.3;

} // namespace

class BenchManagerRefresh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refreshAfterSelectionChange();

private:
    std::unique_ptr<GeneratedMap> m_map;
    std::unique_ptr<Orbel::OrbelApp::ContainerImpl> m_container;
    std::unique_ptr<QMainWindow> m_window;
    std::unique_ptr<MindmapViewImpl> m_view;
    QPointer<Orbel::EditMan::EditManager> m_edit;
    QPointer<Orbel::FindMan::FindManager> m_find;
    QPointer<Orbel::IdeaStatusMan::IdeaStatusManager> m_status;
    qint64 m_sink = 0;
};

void BenchManagerRefresh::initTestCase()
{
    Orbel::FeatureMan::FeatureManager::create();
    Orbel::IconDB::SVGIconDatabase::create(2);
    Orbel::IconDB::MarkerDatabaseImpl::create();
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
    Orbel::UIUtil::WidgetActivationSwitcherQueue::create();

    m_map = std::make_unique<GeneratedMap>(QStringLiteral("bushy"), Orbel::Bench::ideaCount(10000));
    QVERIFY(m_map->isComplete());
    m_map->document()->addUse(MindmapViewImpl::viewUseKind);
    m_container = std::make_unique<Orbel::OrbelApp::ContainerImpl>(nullptr);
    // The managers as the window's container makes them, with their
    // commands; the view registers its focus with them when it is made.
    m_edit = new Orbel::EditMan::EditManager(m_container.get());
    m_container->setManager(Orbel::EditMan::EditManager::managerId, m_edit);
    m_find = new Orbel::FindMan::FindManager(m_container.get());
    m_container->setManager(Orbel::FindMan::FindManager::managerId, m_find);
    m_status = new Orbel::IdeaStatusMan::IdeaStatusManager(m_container.get());
    m_container->setManager(Orbel::IdeaStatusMan::IdeaStatusManager::managerId, m_status);
    m_window = std::make_unique<QMainWindow>();
    for (int pass = 0; pass < 4; ++pass) {
        m_edit->createActions(pass, m_window.get());
        m_find->createActions(pass, m_window.get());
        m_status->createActions(pass, m_window.get());
    }
    m_view = std::make_unique<MindmapViewImpl>(nullptr, "mmview", Qt::WindowFlags(), m_container.get(),
                                               m_map->document());
    m_view->resize(1920, 1080);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->canvas()->isAnimating(), 30000);
    m_view->canvas()->setMode(0);
    // The view has the focus, as when the user clicks into the map.
    m_edit->onObjectFocusActivated(m_view.get());
    m_find->onObjectFocusActivated(m_view.get());
    m_status->onObjectFocusActivated(m_view.get());
    QCOMPARE(m_edit->trackedViewObject(), m_view.get());
}

void BenchManagerRefresh::cleanupTestCase()
{
    m_view.reset();
    m_window.reset();
    m_container.reset();
    if (m_map)
        m_map->document()->removeUse(MindmapViewImpl::viewUseKind);
    m_map.reset();
    Orbel::Bench::flushDeferredDeletes();
    Orbel::Util::Singleton::destroyAll();
}

void BenchManagerRefresh::refreshAfterSelectionChange()
{
    Orbel::Document::LayeredNode* documentNode = m_map->document()->documentNode();
    const std::vector<IdeaNode*>& ideas = m_map->ideas();
    QList<QUuid> all;
    for (const IdeaNode* idea : ideas)
        all.append(idea->id());
    documentNode->selectNodesById(all, true);

    // One selection change: each manager hears of it once.
    QSignalSpy changes(m_view.get(), &MindmapViewImpl::selectionChanged);
    documentNode->selectNodesById({ideas[ideas.size() / 2]->id()}, true);
    QTRY_VERIFY(changes.count() > 0);
    const int refreshesPerChange = int(changes.count());

    std::vector<double> refresh;
    std::vector<double> baseline;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        m_edit->updateButtons();
        m_find->updateButtons();
        m_status->updateButtons();
        ORBEL_CALLGRIND_STOP("refresh");
        refresh.push_back(Orbel::Bench::elapsedMs(timer));

        // What those refreshes need of the view; the find and marker answers
        // join as soon as the map gives them.
        timer.restart();
        m_sink += m_view->canCopy() + m_view->hasSelection() + m_view->canSelectAll();
        baseline.push_back(Orbel::Bench::elapsedMs(timer));
    }
    const double refreshMs = Orbel::Bench::median(refresh);
    const double baselineMs = Orbel::Bench::median(baseline);
    const double ratio = baselineMs > 0.0 ? refreshMs / baselineMs : 0.0;
    qInfo("refresh of the Edit, find and idea status managers after one selection change: %.4f ms; baseline "
          "(the view's answers alone) %.4f ms; ratio %.2f (goal <= %.1f) %s",
          refreshMs, baselineMs, ratio, goal, ratio <= goal ? "met" : "MISSED");
    qInfo("refreshes per selection change: %d per manager (goal: 1) %s", refreshesPerChange,
          refreshesPerChange == 1 ? "met" : "MISSED");
    QVERIFY(m_sink >= 0);

    QBENCHMARK {
        m_edit->updateButtons();
        m_find->updateButtons();
        m_status->updateButtons();
    }
}

QTEST_MAIN(BenchManagerRefresh)
#include "bench_managerrefresh.moc"
