// The full refresh of the map commands' states on a 10,000-idea map in a
// real window with the command set: after one idea is selected and after
// select all, against the view's own answers to the same questions, which
// the refresh only adds writes to actions to. Also the refreshes one style
// command causes.
#include "app/base/container.h"
#include "docmanager/documentmanagersingleton.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "tests/support/benchsupport.h"
#include "tests/support/documentservices.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"
#include "windows/docviewframe.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Orbel;
using Orbel::Bench::elapsedMs;
using Orbel::Bench::median;

namespace {

// Each row of measure() takes 30 timings of either side and reports their medians, so a single
// disturbed run hardly shows.
constexpr int runs = 30;

// True only when the file opened and every byte was accepted, so a short write stops initTestCase
// before a truncated map is read. The QFile closes on return, which flushes the data before
// openInWindow() reads the same path.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives the shown window, or null when no document could be read or no window was made.
DocWindowMan::DocWindow* openInWindow(const QString& path)
{
    std::unique_ptr<Document::DocumentObj> document
        = DocMan::DocumentManagerSingleton::Instance()->makeDocumentObjFromAutoDetectTypeFileThrow(
            nullptr, path, path, {}, false, false, false);
    DocWindowMan::DocWindow* window
        = document ? DocWindowMan::DocWindowManagerSingleton::Instance()->createWindow(document.get(), path, QRect(),
                                                                                        false)
                   : nullptr;
    // On this path the unique_ptr still holds the document and deletes it. It is released only
    // once a window exists, since otherwise the document would be deleted on return while the
    // window still shows it.
    if (!window)
        return nullptr;
    (void)document.release();
    window->show();
    return window;
}

// Every question the full refresh asks the view, asked directly.
qint64 viewQueries(MMView::MindmapView* view, MMView::MindmapViewImpl* impl)
{
    // The total has no meaning of its own. Flags, counts, enums and colours are added up so that
    // each answer is used and the optimiser cannot drop a call. A question added to the full
    // refresh belongs here too, or the baseline becomes too small.
    qint64 sum = view->canExpandSubtreeIdeas() + view->canCollapseSubtreeIdeas() + view->canSetAsCentral();
    sum += view->selectedIdeaCount() + view->selectedLinkCount() + view->selectedCentralIdeaCount();
    sum += view->canCollapseEverythingButSubtreeIdeas() + view->canCollapseEverythingButNextSubtreeIdeas()
         + view->canCollapseEverythingButPreviousSubtreeIdeas() + view->isSubtreeCollapsed();
    sum += view->canCreateLinkedIdeas() + view->showNumberLabels() + view->showLocks() + view->showIdeaPoints()
         + view->showWordCount() + view->showTouchPoints() + view->showUpdateRate() + view->showModifiedAge();
    sum += view->createLinkedIdeas() + view->fillColor().rgba() + view->useAutomaticFillColor();
    // The colours are unsigned 32-bit values and are added as such before the result is widened to
    // 64 bits. Three opaque ones, each at least 0xFF000000, already wrap around, which is well
    // defined and harmless in a checksum.
    sum += view->lineColor().rgba() + view->linkTitleFillColor().rgba() + view->canvasBackgroundColor().rgba();
    sum += view->linkTextColor().rgba() + view->getDateModifiedColor().first.rgba() + view->gridColor().rgba();
    sum += view->gridVisibility() + view->isSnapToGrid() + view->ideaLineColor().rgba();
    sum += view->useAutomaticLineColor() + view->useAutomaticTextColor();
    sum += view->canInsertTextIdea() + view->canInsertTableIdea() + view->canInsertImageIdea()
         + view->canInsertLOIIdea() + view->canInsertLOTIdea() + view->canInsertTOCIdea() + view->canInsertBibIdea()
         + view->canInsertHyperlinkIdea() + view->canInsertBibRefIdea();
    sum += view->itemLineWidth() + view->linkDirection() + view->linkArrowStyle() + int(view->penStyle());
    sum += view->linkLineColorAlgorithm() + view->linkLineStyle() + view->linkLineWidthStyle()
         + view->linkTitleLocation();
    sum += view->canAddLinkPoint() + view->canRemoveLinkPoint() + view->linkTitleFillColorAlgorithm()
         + view->linkTitleTextColorAlgorithm() + view->titleLocation() + view->fitTitleOption();
    sum += view->gridLineWidth() + view->gridLineDistance() + view->ideasLocked() + view->linksLocked();
    sum += view->createLinks() + view->brainstormMode() + view->rotateAndTilt() + view->stickyIdeas();
    sum += view->hasStyleIdeas() + view->hasStyleLinks() + view->canSelectAllIdeas() + view->canSelectAllLinks();
    // measure() passes the same object for both parameters; only this last question goes through
    // the implementation pointer.
    sum += view->canSelectConnectedIdeas() + view->canSelectSameIdeas() + view->canSelectSubtreeIdeas()
         + view->canSelectSubtreeLinks() + view->automaticFillColorAlgorithm() + impl->is3DEnabled();
    // (The light refresh the full one ends with writes what the full one
    // just wrote, and is left out for the current view.)
    return sum;
}

// Only prints: a missed goal does not fail the test. A baseline of 2 ms against a measured 2.5 ms
// gives ratio 1.250, which meets a goal of 1.3, while 2.7 ms gives 1.350 and is MISSED. A baseline
// of zero gives ratio 0 instead of a division by zero.
void report(const char* what, double baselineMs, double measuredMs, double goal)
{
    const double ratio = baselineMs > 0 ? measuredMs / baselineMs : 0;
    std::printf("%s: baseline %.3f ms, measured %.3f ms, ratio %.3f, goal <= %.2f: %s\n", what, baselineMs,
                measuredMs, ratio, goal, ratio <= goal ? "met" : "MISSED");
    std::fflush(stdout);
}

} // namespace

// All rows share the one window opened in initTestCase, and the selection survives from row to
// row, so each test sets up its own selection before it measures.
class BenchCommandStates : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    DocWindowMan::DocWindow* m_window = nullptr;
    // The manager and the view are borrowed from the window and are usable only while it lives.
    MMView::MindmapViewManager* m_manager = nullptr;
    MMView::MindmapViewImpl* m_view = nullptr;
    // Collects the results of viewQueries() and is printed at the end, which keeps the timed calls
    // observable.
    qint64 m_sink = 0;

    QString path() const { return m_dir.filePath(QStringLiteral("ideas10000.vlod")); }

    Document::LayeredNode* documentNode() const { return m_view->documentNode(); }

    // Works on whatever selection the caller has left. Refresh and queries alternate within each
    // run, so a change in the machine's load falls on both sides alike.
    void measure(const char* what)
    {
        std::vector<double> refresh;
        std::vector<double> queries;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            m_manager->doUpdateButtons();
            refresh.push_back(elapsedMs(timer));
            timer.restart();
            m_sink += viewQueries(m_view, m_view);
            queries.push_back(elapsedMs(timer));
        }
        // The queries are the baseline: if they take 1 ms, the refresh may take 1.3 ms, which
        // leaves 0.3 ms for writing the answers to the actions.
        report(what, median(queries), median(refresh), 1.3);
        // One refresh and the queries alone for callgrind (--instr-atstart=no).
        ORBEL_CALLGRIND_START();
        m_manager->doUpdateButtons();
        ORBEL_CALLGRIND_STOP(what);
        ORBEL_CALLGRIND_START();
        m_sink += viewQueries(m_view, m_view);
        ORBEL_CALLGRIND_STOP("the view's queries alone");
        // QTest chooses the repetitions here and may call the whole test function again, so the
        // report above can appear more than once and the caller's selection code must bear
        // repeating.
        QBENCHMARK {
            m_manager->doUpdateButtons();
        }
    }

private slots:
    // The services and the map view library are set up before the window is opened, and the
    // manager is attached last, once both it and the view are known to exist.
    void initTestCase()
    {
        Bench::startDocumentServices();
        MMView::registerMapViewLibrary();
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFile(path(), Bench::generatedFile(Bench::ideaCount(10000))));
        m_window = openInWindow(path());
        QVERIFY(m_window);
        m_manager = m_window->container()->mindmapViewManager();
        m_view = qobject_cast<MMView::MindmapViewImpl*>(m_window->findChild<MMView::MindmapViewImpl*>());
        QVERIFY(m_manager && m_view);
        m_manager->attachView(m_view);
    }

    void cleanupTestCase()
    {
        m_window = nullptr;
        Bench::stopDocumentServices();
        std::printf("(checksum %lld)\n", static_cast<long long>(m_sink));
    }

    void refreshOneIdeaSelected()
    {
        Document::IdeaNode* idea = nullptr;
        // Takes the first child that is an idea: the cast gives null for other nodes, and the loop
        // ends as soon as it gives something else.
        for (Document::NodeVectorIterator it = documentNode()->childIterator(); !it.atEnd() && !idea; it.next(1))
            idea = Document::ideaNodeCast(it.currentNode());
        QVERIFY(idea);
        // Whatever an earlier row selected is dropped first, otherwise the count checked below
        // would not be 1.
        documentNode()->clearSelection();
        idea->setSelected(true, true);
        QCOMPARE(m_view->selectedIdeaCount(), 1);
        measure("full refresh, one idea selected");
    }

    void refreshAllSelected()
    {
        m_view->selectAllIdeas();
        // A loose lower bound that keeps the row from timing a nearly empty selection.
        QVERIFY(m_view->selectedIdeaCount() > 1000);
        measure("full refresh, every idea selected");
    }

    // What the user waits for: select all, told per idea, and the refreshes
    // its notices cause, against select all with no manager listening.
    void selectAllWithItsRefresh()
    {
        std::vector<double> alone;
        std::vector<double> followed;
        int refreshes = 0;
        for (int run = 0; run < 5; ++run) {
            // Clearing, detaching and then running the event loop gets pending work out of the
            // way, so the timer sees the selection alone.
            documentNode()->clearSelection();
            m_manager->detachView(m_view);
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            m_view->selectAllIdeas();
            // The scene's own updates of the selected items, as below.
            QCoreApplication::processEvents();
            alone.push_back(elapsedMs(timer));

            // Clearing and attaching can ask for refreshes themselves. They are let run before the
            // counter is read, so the difference taken below belongs to select all.
            documentNode()->clearSelection();
            m_manager->attachView(m_view);
            QCoreApplication::processEvents();
            const int before = m_manager->refreshCount();
            timer.restart();
            m_view->selectAllIdeas();
            QCoreApplication::processEvents();
            followed.push_back(elapsedMs(timer));
            // Overwritten in each run: the figure printed is that of the last of the five, whereas
            // the times are medians.
            refreshes = m_manager->refreshCount() - before;
        }
        report("select all on 10,000 ideas with the refresh, against select all alone", median(alone),
               median(followed), 1.3);
        // Exactly one refresh is wanted. None would mean the commands were not updated, and is
        // reported as MISSED as well.
        std::printf("refreshes after select all: %d, goal 1: %s\n", refreshes, refreshes == 1 ? "met" : "MISSED");
        std::fflush(stdout);
    }

    // One style command on the selection: the slot's own refresh and any
    // the notices of the changed links ask for, once the event loop ran.
    void refreshesPerStyleCommand()
    {
        documentNode()->clearSelection();
        m_view->selectAllLinks();
        // Refreshes caused by the change of selection must run now, or they would be counted as
        // the style command's.
        QCoreApplication::processEvents();
        QAction* width = m_manager->ui()->linkWidth4Action;
        QVERIFY(width);
        const int before = m_manager->refreshCount();
        QElapsedTimer timer;
        timer.start();
        // The action's directly connected slots run inside trigger(); queued work follows in
        // processEvents(). One refresh from the slot and one more from the notices would give 2,
        // and the goal would be missed.
        width->trigger();
        QCoreApplication::processEvents();
        const double ms = elapsedMs(timer);
        const int refreshes = m_manager->refreshCount() - before;
        std::printf("refreshes per style command (link width 4 on %d links, %.1f ms): %d, goal 1: %s\n",
                    m_view->selectedLinkCount(), ms, refreshes, refreshes <= 1 ? "met" : "MISSED");
        std::fflush(stdout);
    }
};

ORBEL_TEST_MAIN(BenchCommandStates)
#include "bench_commandstates.moc"
