// The map command set of a document window, each case against a baseline
// of the same run:
// - making the command set (createActions pass 0) against as many plain
//   QActions with their texts and tool tips registered in a widget registry
//   (goal at most 2x: icons, groups and connections are the difference),
//   once without program options and once with them as the program has
//   them (the mode commands then render their animation frames);
// - opening a 1,000-idea document into a window with the command set,
//   against the native read alone (the window goal, at most 1.1x), with the
//   command set's share of the window printed;
// - collapsing 1,000 selected ideas through the registered "hidesubtree"
//   command against the view's collapseSubtreeIdeas() (goal at most 1.2x).
#include "app/base/uiwidgetregistry.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/xmldocimporter.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/support/benchsupport.h"
#include "tests/support/documentservices.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/programoptionsfixture.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Orbel;
using Orbel::Bench::elapsedMs;
using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::median;

namespace {

const QString mapGroup = QStringLiteral("mindmapview");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The native reader alone, into a fresh document.
std::unique_ptr<Document::DocumentObj> readAlone(const QString& path)
{
    auto document = std::make_unique<Document::DocumentObj>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open the benchmark file");
    Persistence::XMLDocImporter importer;
    Document::DocumentObj* target = document.get();
    importer.Import(&file, path, target, false);
    return document;
}

// The file read as the open queue reads it and shown in a new window, which
// owns the document; none on failure.
DocWindowMan::DocWindow* openInWindow(const QString& path)
{
    std::unique_ptr<Document::DocumentObj> document
        = DocMan::DocumentManagerSingleton::Instance()->makeDocumentObjFromAutoDetectTypeFileThrow(
            nullptr, path, path, {}, false, false, false);
    DocWindowMan::DocWindow* window
        = document ? DocWindowMan::DocWindowManagerSingleton::Instance()->createWindow(document.get(), path, QRect(),
                                                                                        false)
                   : nullptr;
    if (!window)
        return nullptr;
    (void)document.release();
    window->show();
    return window;
}

void report(const char* what, double baselineMs, double measuredMs, double goal)
{
    const double ratio = baselineMs > 0 ? measuredMs / baselineMs : 0;
    std::printf("%s: baseline %.2f ms, measured %.2f ms, ratio %.3f, goal <= %.2f: %s\n", what, baselineMs,
                measuredMs, ratio, goal, ratio <= goal ? "met" : "MISSED");
    std::fflush(stdout);
}

} // namespace

class BenchCommandSet : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("ideas1000.vlod")); }

    static MMView::MindmapViewManager* managerOf(DocWindowMan::DocWindow* window)
    {
        return window->container()->mindmapViewManager();
    }

    // The command set made 15 times in a window of the file, against as
    // many plain actions registered; the median of each.
    void measureMaking(const char* what)
    {
        DocWindowMan::DocWindow* window = openInWindow(path());
        QVERIFY(window);
        MMView::MindmapViewManager* manager = managerOf(window);
        auto* mainWindow = qobject_cast<QMainWindow*>(window->container()->mainWindow());
        QVERIFY(manager && mainWindow);
        OrbelBase::UIWidgetRegistry* registry = window->container()->uiWidgetRegistry();

        std::vector<double> made;
        std::vector<double> plain;
        int count = 0;
        for (int run = 0; run < 15; ++run) {
            manager->destroyActions();
            flushDeferredDeletes();
            const int before = registry->count();
            QElapsedTimer timer;
            timer.start();
            ORBEL_CALLGRIND_START();
            manager->createActions(0, mainWindow);
            ORBEL_CALLGRIND_STOP("making");
            made.push_back(elapsedMs(timer));
            count = registry->count() - before;

            OrbelBase::UIWidgetRegistry baseline;
            std::vector<std::unique_ptr<QAction>> actions;
            timer.restart();
            ORBEL_CALLGRIND_START();
            for (int index = 0; index < count; ++index) {
                auto action = std::make_unique<QAction>(QStringLiteral("Command %1").arg(index));
                action->setToolTip(QStringLiteral("<html><body><p>Command %1</p><p>What it does.</p></body></html>")
                                       .arg(index));
                baseline.registerAction(action.get(), mapGroup, QStringLiteral("command%1").arg(index));
                actions.push_back(std::move(action));
            }
            ORBEL_CALLGRIND_STOP("plain");
            plain.push_back(elapsedMs(timer));
        }
        qInfo("%s: %d objects made and registered", what, count);
        report(what, median(plain), median(made), 2.0);
        delete window;
        flushDeferredDeletes();
    }

private slots:
    void initTestCase()
    {
        Bench::startDocumentServices();
        MMView::registerMapViewLibrary();
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFile(path(), Bench::generatedFile(Bench::ideaCount(1000))));
    }
    void cleanupTestCase() { Bench::stopDocumentServices(); }

    void makingTheCommandSet() { measureMaking("making the command set"); }

    // As the program makes it: with the program options, whose animated
    // command buttons make the mode commands render their frames.
    void makingTheCommandSetWithProgramOptions()
    {
        const Test::ProgramOptionsFixture options;
        options.options().setAnimateActionButtons(true);
        measureMaking("making the command set with the program options");
    }

    void openingAWindowWithTheCommandSet()
    {
        std::vector<double> read;
        std::vector<double> opened;
        std::vector<double> commands;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            ORBEL_CALLGRIND_START();
            auto alone = readAlone(path());
            ORBEL_CALLGRIND_STOP("read");
            read.push_back(elapsedMs(timer));
            alone.reset();
            flushDeferredDeletes();

            timer.restart();
            ORBEL_CALLGRIND_START();
            DocWindowMan::DocWindow* window = openInWindow(path());
            ORBEL_CALLGRIND_STOP("window");
            opened.push_back(elapsedMs(timer));
            QVERIFY(window);
            // The command set's share, made once more alone.
            MMView::MindmapViewManager* manager = managerOf(window);
            manager->destroyActions();
            flushDeferredDeletes();
            timer.restart();
            manager->createActions(0, qobject_cast<QMainWindow*>(window->container()->mainWindow()));
            commands.push_back(elapsedMs(timer));
            delete window;
            flushDeferredDeletes();
        }
        const double window = median(opened);
        qInfo("command set within the window: %.1f ms of %.1f ms (%.0f %%)", median(commands), window,
              window > 0 ? 100.0 * median(commands) / window : 0.0);
        report("opening 1,000 ideas into a window", median(read), window, 1.1);
    }

    void collapsingThroughTheRibbonCommand()
    {
        DocWindowMan::DocWindow* window = openInWindow(path());
        QVERIFY(window);
        auto* document = Document::DocumentObj::toDocumentObj(window->doc());
        QVERIFY(document);
        MMView::MindmapViewImpl* view = nullptr;
        for (MMView::MindmapViewImpl* candidate : window->findChildren<MMView::MindmapViewImpl*>())
            view = candidate;
        QVERIFY(view);
        MMView::MindmapViewManager* manager = managerOf(window);
        manager->attachView(view);
        auto* hide = qobject_cast<QAction*>(
            window->container()->uiWidgetRegistry()->widgetByKey(QStringLiteral("hidesubtree") + mapGroup));
        QVERIFY(hide);
        view->selectAllIdeas();
        QVERIFY(view->selectedIdeaCount() > 0);

        std::vector<double> direct;
        std::vector<double> ribbon;
        for (int run = 0; run < 7; ++run) {
            QElapsedTimer timer;
            timer.start();
            ORBEL_CALLGRIND_START();
            view->collapseSubtreeIdeas();
            ORBEL_CALLGRIND_STOP("direct");
            direct.push_back(elapsedMs(timer));
            document->undoStack()->undo();
            // The states as a refresh after the undo leaves them: the light
            // refresh that ran inside the undo saw the branches still folded
            // and disabled the command.
            manager->doUpdateButtons();
            QVERIFY(hide->isEnabled());
            const int steps = document->undoStack()->index();
            timer.restart();
            ORBEL_CALLGRIND_START();
            hide->trigger();
            ORBEL_CALLGRIND_STOP("ribbon");
            ribbon.push_back(elapsedMs(timer));
            QCOMPARE(document->undoStack()->index(), steps + 1);
            document->undoStack()->undo();
        }
        qInfo("%d ideas selected", view->selectedIdeaCount());
        report("hidesubtree through the ribbon command", median(direct), median(ribbon), 1.2);
        delete window;
        flushDeferredDeletes();
    }
};

ORBEL_TEST_MAIN(BenchCommandSet)
#include "bench_commandset.moc"
