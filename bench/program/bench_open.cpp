// Opening the 10,000-idea native map the way the program opens a named file,
// into a real window offscreen, beside the native reader alone on the same
// bytes in the same run; saving it with Ctrl+S in that window beside the
// native writer alone; closing its window after Discard beside deleting the
// same document in the model alone; and the whole program: the executable
// started on the map under Xvfb until the map is painted, beside this
// process's open and the executable's start without a file.
//
// The program runs as main starts it (its start-up machine to ready, with
// its blank start-up document). An open goes through the document manager's
// open queue (detection, reading, activation, the new window with its map
// view and items) and ends at the first completed paint of the map view's
// viewport, seen by an event filter. The split comes from the manager's own
// log lines, the window's Show event and the viewport's Paint event: queue
// and detection, read (the XML parse, measured alone on the same bytes),
// model build (the rest of reading and activation), items (the window, its
// views and the map's items), layout (show, fit and layout up to the
// paint) and paint.
//
// Times are processor time of this process (the machine is shared; wall
// time says more about its load than about the work) and wall time beside
// it. ORBEL_BENCH_IDEAS scales the map down. Under callgrind
// (--instr-atstart=no) each measured open into a window is a dump, the
// model's deletes and each close after Discard others.
#include "app/appenv.h"
#include "app/commandline.h"
#include "core/util/singleton.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "program/mainstartup.h"
#include "program/runprogram.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/mapviewof.h"
#include "tests/support/outsideprogram.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include <unistd.h>

using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Bench::median;
using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::MMView::CanvasView;
using Orbel::MMView::MindmapViewImpl;
using Orbel::OrbelApp::MainStartup;
using Orbel::OrbelBase::AppEnv;
using Orbel::Test::mapViewOf;

namespace {

constexpr int startTimeoutMs = 120000;
constexpr int runs = 3;
constexpr double openGoalMs = 300.0;
constexpr double saveGoalMs = 50.0;
constexpr double closeGoalRatio = 1.5;
constexpr double wholeProgramGoalRatio = 1.3;
const QString program = QStringLiteral(ORBEL_PROGRAM);

// The processor time of a process so far (its user and system time), from
// /proc; -1 when it cannot be read.
double processorMsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = double(fields.at(11).toLongLong() + fields.at(12).toLongLong());
    return ticks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

struct ProgramPaint
{
    double processorMs = -1;
    double wallMs = -1;
};

// The executable started on the display until a window with the title shows
// painted; then ended with SIGTERM.
ProgramPaint startUntilPainted(const Orbel::Test::OutsideDisplay& display, const Orbel::Test::OutsideUser& user,
                               const QStringList& arguments, const QString& title)
{
    ProgramPaint result;
    QElapsedTimer wall;
    wall.start();
    std::unique_ptr<QProcess> orbel = user.start(program, display, arguments);
    if (!orbel->waitForStarted())
        return result;
    const qint64 pid = orbel->processId();
    const bool painted = QTest::qWaitFor(
        [&] {
            if (orbel->state() != QProcess::Running)
                return true;
            // Titles carry the file's path, shortened in the middle.
            const QStringList ids = display.windowsNamed(QRegularExpression::escape(title) + QLatin1Char('$'));
            for (const QString& id : ids) {
                const QRect area = display.geometry(id);
                if (Orbel::Test::isWindowPainted(display.screen(), area)) {
                    result.processorMs = processorMsOf(pid);
                    result.wallMs = double(wall.nsecsElapsed()) / 1e6;
                    return true;
                }
            }
            return false;
        },
        startTimeoutMs);
    if (!painted || orbel->state() != QProcess::Running)
        result = {};
    QString error;
    Orbel::Test::endWithSigterm(*orbel, &error);
    return result;
}

// Processor time of this process and wall time, in milliseconds.
struct Clock
{
    QElapsedTimer wall;
    std::clock_t processorStart = 0;

    void start()
    {
        processorStart = std::clock();
        wall.start();
    }
    double processor() const { return double(std::clock() - processorStart) * 1000.0 / CLOCKS_PER_SEC; }
    double wallMs() const { return double(wall.nsecsElapsed()) / 1e6; }
};

// The moments of one open: the manager's reading lines, the window's Show
// and the first Paint of a map view's viewport.
class OpenMoments : public QObject
{
public:
    explicit OpenMoments(const Clock& clock)
        : m_clock(clock)
    {
        qApp->installEventFilter(this);
        connect(DocumentManagerSingleton::Instance(), &DocumentManagerSingleton::logMessage, this,
                [this](int, const QString& text) {
                    if (text.startsWith(QLatin1String("Reading document")))
                        reading = m_clock.processor();
                    else if (text.startsWith(QLatin1String("Loaded document")))
                        loaded = m_clock.processor();
                });
    }
    ~OpenMoments() override { qApp->removeEventFilter(this); }

    double reading = -1;
    double loaded = -1;
    double shown = -1;
    double paintStarted = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && shown < 0 && qobject_cast<DocWindow*>(watched)) {
            shown = m_clock.processor();
            m_window = static_cast<QWidget*>(watched);
        } else if (event->type() == QEvent::Paint && paintStarted < 0 && m_window) {
            // Only the new window's map: another window may repaint meanwhile.
            const auto* view = qobject_cast<CanvasView*>(watched->parent());
            if (view && view->viewport() == watched && view->window() == m_window)
                paintStarted = m_clock.processor();
        }
        return false;
    }

private:
    const Clock& m_clock;
    QPointer<QWidget> m_window;
};

} // namespace

class BenchOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openLayOutAndPaint();
    void saveWithCtrlS();
    void closeAfterDiscard();
    void wholeProgram();

private:
    // The map opened through the open queue, up to its first paint; the
    // window. With moments, the times of the steps.
    DocWindow* open(Clock& clock, OpenMoments* moments);
    // The map's bytes read by the native reader alone into a document.
    std::unique_ptr<Orbel::Document::DocumentObj> readAlone();
    void closeAll();

    QTemporaryDir m_folder;
    QString m_path;
    QByteArray m_bytes;
    int m_ideas = 0;
    MainStartup* m_startup = nullptr;
    // The in-process open to the first paint (openLayOutAndPaint), for the
    // whole program's row: processor and wall milliseconds.
    double m_openMs = -1;
    double m_openWallMs = -1;
};

void BenchOpen::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("ConfloraJx8"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.0002"));
    m_ideas = ideaCount(10000);
    m_bytes = Orbel::Bench::generatedFile(m_ideas);
    m_path = m_folder.filePath(QStringLiteral("bench%1.vlod").arg(m_ideas));
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(m_bytes), m_bytes.size());
    file.close();

    Orbel::OrbelApp::makeFirstServices();
    m_startup = new MainStartup();
    Orbel::OrbelApp::prepareStartupWindow(
        m_startup, Orbel::OrbelApp::readCommandLine({ QStringLiteral("orbel") }, QDir::currentPath()));
    QTimer::singleShot(0, m_startup, &MainStartup::startup);
    QVERIFY(QTest::qWaitFor([] { return AppEnv::hasInstance() && AppEnv::Instance()->appIsReady(); },
                            startTimeoutMs));
    QVERIFY(QTest::qWaitFor(
        [] { return DocWindowManagerSingleton::hasInstance() && DocWindowManagerSingleton::Instance()->windowCount() > 0; },
        startTimeoutMs));
}

void BenchOpen::cleanupTestCase()
{
    closeAll();
    delete m_startup;
    Orbel::Util::Singleton::destroyAll();
    flushDeferredDeletes();
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
}

void BenchOpen::closeAll()
{
    if (!DocWindowManagerSingleton::hasInstance())
        return;
    for (DocWindow* window : DocWindowManagerSingleton::Instance()->windows()) {
        if (MindmapViewImpl* view = mapViewOf(window); view && view->documentObj())
            view->documentObj()->setClean();
        window->close();
    }
    QCoreApplication::processEvents();
    flushDeferredDeletes();
}

DocWindow* BenchOpen::open(Clock& clock, OpenMoments* moments)
{
    auto* manager = DocumentManagerSingleton::Instance();
    manager->queueFile(m_path, true);
    clock.start();
    manager->loadNextFile();
    const bool painted = QTest::qWaitFor(
        [moments] {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return !moments || moments->paintStarted >= 0;
        },
        startTimeoutMs);
    if (!painted)
        return nullptr;
    auto* windows = DocWindowManagerSingleton::Instance();
    return qobject_cast<DocWindow*>(windows->findWindowByDocument(manager->findDocumentByFileName(m_path)));
}

std::unique_ptr<Orbel::Document::DocumentObj> BenchOpen::readAlone()
{
    auto doc = std::make_unique<Orbel::Document::DocumentObj>();
    Orbel::Document::DocumentObj* target = doc.get();
    QBuffer buffer(&m_bytes);
    Orbel::Persistence::XMLDocImporter importer;
    importer.Import(&buffer, m_path, target, false);
    return doc;
}

void BenchOpen::openLayOutAndPaint()
{
    // The reader alone on the same bytes, and its XML parse alone.
    std::vector<double> importMs;
    std::vector<double> parseMs;
    for (int run = 0; run < runs; ++run) {
        Clock clock;
        clock.start();
        auto doc = readAlone();
        importMs.push_back(clock.processor());
        doc.reset();
        flushDeferredDeletes();

        clock.start();
        QDomDocument dom;
        QVERIFY(dom.setContent(m_bytes));
        parseMs.push_back(clock.processor());
    }

    // The program: a warm-up open, then the measured ones.
    std::map<QString, std::vector<double>> steps;
    std::vector<double> programMs;
    std::vector<double> wallMs;
    for (int run = -1; run < runs; ++run) {
        Clock clock;
        OpenMoments moments(clock);
        if (run >= 0)
            ORBEL_CALLGRIND_START();
        DocWindow* window = open(clock, &moments);
        const double total = clock.processor();
        const double wall = clock.wallMs();
        if (run >= 0)
            ORBEL_CALLGRIND_STOP("open into a window");
        QVERIFY2(window, "the map did not open into a window");
        QVERIFY(moments.reading >= 0 && moments.loaded >= moments.reading && moments.shown >= moments.loaded
                && moments.paintStarted >= moments.shown);
        MindmapViewImpl* view = mapViewOf(window);
        QVERIFY(view);
        QCOMPARE(view->canvas()->ideaItemCount(), m_ideas);
        QVERIFY(!view->documentObj()->isDirty());
        if (run >= 0) {
            programMs.push_back(total);
            wallMs.push_back(wall);
            steps["queue and detection"].push_back(moments.reading);
            steps["reading and activation"].push_back(moments.loaded - moments.reading);
            steps["items (window, views, items)"].push_back(moments.shown - moments.loaded);
            steps["layout (show, fit, layout)"].push_back(moments.paintStarted - moments.shown);
            steps["paint"].push_back(total - moments.paintStarted);
        }
        closeAll();
    }

    const double baseline = median(importMs);
    const double program = median(programMs);
    const double parse = median(parseMs);
    const double reading = median(steps["reading and activation"]);
    qInfo("open of %d ideas into a window, processor ms (median of %d): baseline XMLDocImporter::Import %.1f, "
          "program %.1f (wall %.1f), ratio %.2f, goal program <= baseline + %.0f = %.1f: %s",
          m_ideas, runs, baseline, program, median(wallMs), program / baseline, openGoalMs, baseline + openGoalMs,
          program <= baseline + openGoalMs ? "met" : "NOT met");
    m_openMs = program;
    m_openWallMs = median(wallMs);
    qInfo("  split: queue and detection %.1f, read (XML parse alone) %.1f, model build (rest of reading and "
          "activation) %.1f, items (window, views, items) %.1f, layout %.1f, paint %.1f",
          median(steps["queue and detection"]), parse, reading - parse, median(steps["items (window, views, items)"]),
          median(steps["layout (show, fit, layout)"]), median(steps["paint"]));
}

void BenchOpen::saveWithCtrlS()
{
    Clock clock;
    DocWindow* window = open(clock, nullptr);
    QVERIFY(window);
    QTRY_VERIFY(mapViewOf(window) && mapViewOf(window)->canvas()->ideaItemCount() == m_ideas);
    Orbel::Document::DocumentObj* doc = mapViewOf(window)->documentObj();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    const QString alone = m_folder.filePath(QStringLiteral("alone.vlod"));
    std::vector<double> writerMs;
    std::vector<double> saveMs;
    for (int run = -1; run < runs; ++run) {
        clock.start();
        Orbel::Persistence::XMLStreamDocExporter writer;
        writer.layersEnabled = true;
        QVERIFY(writer.exportToFile(alone, doc));
        if (run >= 0)
            writerMs.push_back(clock.processor());

        // A clean document is not written again: the save follows a change.
        doc->setDirty();
        clock.start();
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        const double saved = clock.processor();
        QVERIFY2(!doc->isDirty(), "Ctrl+S did not save");
        if (run >= 0)
            saveMs.push_back(saved);
    }
    const double baseline = median(writerMs);
    const double program = median(saveMs);
    qInfo("save of %d ideas, processor ms (median of %d): baseline XMLStreamDocExporter::exportToFile %.1f, "
          "program Ctrl+S %.1f, ratio %.2f, goal program <= baseline + %.0f = %.1f: %s; file %.1f MB",
          m_ideas, runs, baseline, program, program / baseline, saveGoalMs, baseline + saveGoalMs,
          program <= baseline + saveGoalMs ? "met" : "NOT met", QFileInfo(m_path).size() / (1024.0 * 1024.0));
    closeAll();
}

void BenchOpen::closeAfterDiscard()
{
    // The model alone: the same bytes read into a document, which is then
    // deleted.
    std::vector<double> modelMs;
    for (int run = 0; run < runs; ++run) {
        auto doc = readAlone();
        Clock clock;
        clock.start();
        ORBEL_CALLGRIND_START();
        doc.reset();
        flushDeferredDeletes();
        ORBEL_CALLGRIND_STOP("delete document");
        modelMs.push_back(clock.processor());
    }

    // The program: the window of the changed map closed, the save question
    // answered with Discard, until window and document are gone.
    std::vector<double> closeMs;
    std::vector<double> closeWallMs;
    for (int run = -1; run < runs; ++run) {
        Clock clock;
        OpenMoments moments(clock);
        DocWindow* window = open(clock, &moments);
        QVERIFY2(window, "the map did not open into a window");
        QPointer<Orbel::Document::DocumentObj> doc = mapViewOf(window)->documentObj();
        QPointer<DocWindow> guarded = window;
        doc->setDirty();
        QVERIFY(!window->close());
        QMessageBox* question = nullptr;
        QVERIFY(QTest::qWaitFor([&question] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                    question = box;
            }
            return question != nullptr;
        }));
        QAbstractButton* discard = question->button(QMessageBox::Discard);
        QVERIFY(discard);

        clock.start();
        ORBEL_CALLGRIND_START();
        discard->click();
        QVERIFY(QTest::qWaitFor(
            [&] {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                flushDeferredDeletes();
                return !guarded && !doc;
            },
            startTimeoutMs));
        ORBEL_CALLGRIND_STOP("close after discard");
        if (run >= 0) {
            closeMs.push_back(clock.processor());
            closeWallMs.push_back(clock.wallMs());
        }
    }
    const double baseline = median(modelMs);
    const double program = median(closeMs);
    qInfo("close of %d ideas after Discard, processor ms (median of %d): baseline deleting the read document %.1f, "
          "program %.1f (wall %.1f), ratio %.2f, goal ratio <= %.1f: %s",
          m_ideas, runs, baseline, program, median(closeWallMs), program / baseline, closeGoalRatio,
          program <= closeGoalRatio * baseline ? "met" : "NOT met");
}

void BenchOpen::wholeProgram()
{
    if (const QString tool = Orbel::Test::missingTool({ QStringLiteral("Xvfb"), QStringLiteral("xwininfo") });
        !tool.isEmpty())
        QSKIP(qPrintable(tool + QStringLiteral(" is not installed (xvfb, x11-utils)")));
    if (m_openMs < 0)
        QSKIP("the in-process open (openLayOutAndPaint) did not run");
    Orbel::Test::OutsideDisplay display;
    QString error;
    QVERIFY2(display.start(&error), qPrintable(error));

    const QString title = QFileInfo(m_path).fileName() + QStringLiteral(" - Orbel");
    std::vector<double> startupMs, startupWallMs, openMs, openWallMs;
    // One user, whose first start (the warm-up) makes the program's folders.
    const Orbel::Test::OutsideUser user;
    for (int run = -1; run < runs; ++run) {
        const ProgramPaint blank = startUntilPainted(display, user, {}, QStringLiteral("Document1 - Orbel"));
        QVERIFY2(blank.processorMs >= 0, "the program without a file showed no window");
        const ProgramPaint map = startUntilPainted(display, user, { m_path }, title);
        QVERIFY2(map.processorMs >= 0, "the program showed no painted map");
        if (run >= 0) {
            startupMs.push_back(blank.processorMs);
            startupWallMs.push_back(blank.wallMs);
            openMs.push_back(map.processorMs);
            openWallMs.push_back(map.wallMs);
        }
    }
    const double startup = median(startupMs);
    const double program = median(openMs);
    const double goal = wholeProgramGoalRatio * m_openMs + startup;
    qInfo("the executable on %d ideas until the map is painted, processor ms of its process (median of %d): "
          "program %.1f (wall %.1f); baseline in-process open %.1f (wall %.1f), start-up without a file %.1f "
          "(wall %.1f); goal program <= %.1f x open + start-up = %.1f: %s",
          m_ideas, runs, program, median(openWallMs), m_openMs, m_openWallMs, startup, median(startupWallMs),
          wholeProgramGoalRatio, goal, program <= goal ? "met" : "NOT met");
    qInfo("  difference program - open - start-up: %.1f ms processor", program - m_openMs - startup);
}

ORBEL_TEST_MAIN(BenchOpen)

#include "bench_open.moc"
