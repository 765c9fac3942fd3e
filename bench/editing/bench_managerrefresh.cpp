// The command refresh of the Edit, find and idea status managers after one
// selection change on a map view of 10,000 ideas (the generated "bushy"
// map, everything selected first), beside the view's own answers that the
// refreshes ask (called directly on the same view and selection). Printed:
// refresh, baseline, ratio and the goal (<= 1.3); the same refresh beside
// every view query the Edit refresh asks (what a refresh cannot do without);
// and the refreshes each manager runs per selection change (goal: one).
#include "app/containerimpl.h"
#include "app/editman/editview.h"
#include "app/findman/findview.h"
#include "app/ideastatusman/ideastatusview.h"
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
#include <QMetaMethod>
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

// The view's change signals each manager follows, as it connects them: one
// emission is one refresh of that manager.
const char* const editSignals[] = {"selectionChanged()", "textChanged()", "cursorPositionChanged()",
                                   "stateChanged()",     "zoomChanged()", "imageChanged()"};
const char* const findSignals[] = {"selectionChanged()", "textChanged()", "cursorPositionChanged()",
                                   "stateChanged()"};
const char* const statusSignals[] = {"selectionChanged()", "stateChanged()"};

// Counts the emissions of the view's parameterless signals by signature.
class SignalCounter
{
public:
    // Spies only on signals that the view's own class declares: methodOffset() skips inherited
    // ones, and signals with parameters are left out. Counting begins here, so emissions made
    // before the counter exists are not in the sums.
    explicit SignalCounter(QObject* view)
    {
        const QMetaObject* meta = view->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.parameterCount() == 0)
                m_spies.emplace_back(QString::fromLatin1(method.methodSignature()),
                                     std::make_unique<QSignalSpy>(view, method));
        }
    }

    // Adds up the emissions of all listed signals, so one selectionChanged() and one
    // stateChanged() give 2. A signature without a spy adds nothing, which makes a misspelt name
    // look like a signal that was not emitted. N comes from the array, so lists of different
    // lengths need no count.
    template<std::size_t N>
    int emissions(const char* const (&signatures)[N]) const
    {
        int sum = 0;
        for (const char* signature : signatures) {
            for (const auto& [name, spy] : m_spies) {
                if (name == QLatin1String(signature))
                    sum += int(spy->count());
            }
        }
        return sum;
    }

private:
    // A QSignalSpy can be neither copied nor moved, so each is held by pointer and the vector is
    // free to grow.
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> m_spies;
};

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
    // Guarded pointers, not owners: nothing in this class deletes the managers directly, and a
    // pointer turns null once its manager is gone.
    QPointer<Orbel::EditMan::EditManager> m_edit;
    QPointer<Orbel::FindMan::FindManager> m_find;
    QPointer<Orbel::IdeaStatusMan::IdeaStatusManager> m_status;
    // Takes in the answers of the timed queries and is checked at the end, so that the compiler
    // cannot drop the calls as unused.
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
    // Paired with the removeUse() in cleanupTestCase, which must name the same kind.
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
    // All three managers finish a pass before the next one starts, so none is a whole pass ahead
    // of another.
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
    // Waits up to 30 seconds for the canvas to come to rest, so that animation work does not mix
    // into the times.
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->canvas()->isAnimating(), 30000);
    m_view->canvas()->setMode(0);
    // The view has the focus, as when the user clicks into the map.
    m_edit->onObjectFocusActivated(m_view.get());
    m_find->onObjectFocusActivated(m_view.get());
    m_status->onObjectFocusActivated(m_view.get());
    // Confirms that the Edit manager has taken up this view; otherwise its refresh would be timed
    // against something else than this map.
    QCOMPARE(m_edit->trackedViewObject(), m_view.get());
}

// The view goes first because it was given pointers to the container and the document. The
// document's use is released once the view is gone and before the map is destroyed. Deferred
// deletions then run while the singletons still exist. The resets do nothing on members that a
// failed setup left empty.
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

// Works in two parts. One real selection change shows how many refreshes it sets off; then
// updateButtons() is called directly and timed, with no further selection change, so that the
// rounds all measure the same selection.
void BenchManagerRefresh::refreshAfterSelectionChange()
{
    Orbel::Document::LayeredNode* documentNode = m_map->document()->documentNode();
    const std::vector<IdeaNode*>& ideas = m_map->ideas();
    QList<QUuid> all;
    for (const IdeaNode* idea : ideas)
        all.append(idea->id());
    documentNode->selectNodesById(all, true);

    // One selection change: each manager hears of it once. Whatever the
    // change leaves queued is let run before counting.
    SignalCounter counter(m_view.get());
    // This spy only tells when the change has arrived; the figures come from the counter. Both are
    // attached after everything was selected, so emissions during that first call are not counted.
    QSignalSpy changes(m_view.get(), &MindmapViewImpl::selectionChanged);
    documentNode->selectNodesById({ideas[ideas.size() / 2]->id()}, true);
    QTRY_VERIFY(changes.count() > 0);
    // A second emission queued behind the first arrives here and raises the counts; reading them
    // right after the wait would miss it.
    QCoreApplication::processEvents();
    // The signal lists overlap: a single stateChanged() or selectionChanged() adds one to all
    // three counts.
    const int editRefreshes = counter.emissions(editSignals);
    const int findRefreshes = counter.emissions(findSignals);
    const int statusRefreshes = counter.emissions(statusSignals);

    // The queries as the managers see the view, through its interfaces.
    const Orbel::EditMan::EditView* editView = m_view.get();
    const Orbel::FindMan::FindView* findView = m_view.get();
    const Orbel::IdeaStatusMan::IdeaStatusView* statusView = m_view.get();
    std::vector<double> refresh;
    std::vector<double> baseline;
    std::vector<double> allQueries;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ORBEL_CALLGRIND_START();
        m_edit->updateButtons();
        m_find->updateButtons();
        m_status->updateButtons();
        ORBEL_CALLGRIND_STOP("refresh");
        refresh.push_back(Orbel::Bench::elapsedMs(timer));

        // The six queries the refreshes are measured against.
        timer.restart();
        ORBEL_CALLGRIND_START();
        // Adding with + makes every query run, where || would stop at the first true answer.
        m_sink += editView->canCopy() + editView->hasSelection() + editView->canSelectAll() + findView->canFind()
                  + statusView->ideaStatus() + statusView->canSetIdeaStatus();
        ORBEL_CALLGRIND_STOP("baseline");
        baseline.push_back(Orbel::Bench::elapsedMs(timer));

        // Every query of the view the three refreshes ask.
        timer.restart();
        ORBEL_CALLGRIND_START();
        // The answers differ in type, so some are reduced to a number first: the font family to
        // its length, the colour to its valid flag, the zoom factor to an int. The sum itself
        // means nothing. A view query added to a manager's refresh belongs here too, and in the
        // count printed below.
        m_sink += editView->canCopy() + editView->canCut() + editView->canPaste() + editView->canDelete()
                  + editView->canSelectAll() + editView->hasSelection() + editView->canSetListStyle()
                  + editView->canAddNote() + editView->hasNextNote() + editView->hasPreviousNote()
                  + editView->canUseHighlighterPen() + editView->canSetCharVerticalAlignment()
                  + editView->canSetTextAlignment() + editView->canSetVerticalAlignment() + editView->isImageView()
                  + editView->canFormatText() + editView->canShowParagraphStructure()
                  + int(editView->imageZoomFactor()) + editView->currentFontFamily().size()
                  + editView->currentFontPointSize() + editView->boldState() + editView->underlineState()
                  + editView->italicState() + editView->charVerticalAlignment() + editView->listStyle()
                  + editView->textAlignment() + editView->currentTextColor().valid
                  + editView->showParagraphStructure() + findView->canFind() + statusView->ideaStatus()
                  + statusView->canSetIdeaStatus();
        ORBEL_CALLGRIND_STOP("queries");
        allQueries.push_back(Orbel::Bench::elapsedMs(timer));
    }
    const double refreshMs = Orbel::Bench::median(refresh);
    const double baselineMs = Orbel::Bench::median(baseline);
    const double allQueriesMs = Orbel::Bench::median(allQueries);
    // A baseline of zero gives the ratio 0, which prints as met. Otherwise 0.012 ms against 0.010
    // ms gives 1.20, within the goal of 1.3.
    const double ratio = baselineMs > 0.0 ? refreshMs / baselineMs : 0.0;
    qInfo("refresh of the Edit, find and idea status managers after one selection change: %.5f ms; baseline "
          "(canCopy, hasSelection, canSelectAll, canFind, ideaStatus, canSetIdeaStatus) %.5f ms; ratio %.2f "
          "(goal <= %.1f) %s",
          refreshMs, baselineMs, ratio, goal, ratio <= goal ? "met" : "MISSED");
    // The 31 is written by hand and has to match the calls summed for allQueries: 28 on editView,
    // one on findView and two on statusView. This ratio has no goal.
    qInfo("the same refresh beside all %d view queries it asks: %.5f ms; ratio %.2f", 31, allQueriesMs,
          allQueriesMs > 0.0 ? refreshMs / allQueriesMs : 0.0);
    // Exactly one is wanted: 0 means that none of the manager's signals came, 2 that it would
    // refresh twice. Either prints MISSED without failing the test.
    const bool once = editRefreshes == 1 && findRefreshes == 1 && statusRefreshes == 1;
    qInfo("refreshes per selection change: Edit %d, find %d, idea status %d (goal: 1 each) %s", editRefreshes,
          findRefreshes, statusRefreshes, once ? "met" : "MISSED");
    QVERIFY(m_sink >= 0);

    // Qt Test repeats this block as often as it needs for a steady figure and reports it
    // separately, with no baseline and no part in the medians above.
    QBENCHMARK {
        m_edit->updateButtons();
        m_find->updateButtons();
        m_status->updateButtons();
    }
}

QTEST_MAIN(BenchManagerRefresh)
#include "bench_managerrefresh.moc"
