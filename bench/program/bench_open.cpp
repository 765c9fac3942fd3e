// Opening the 10,000-idea native map the way the program opens a named file,
// into a real window offscreen, beside the native reader alone on the same
// bytes in the same run; and saving it with Ctrl+S in that window beside the
// native writer alone.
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
// it. ORBEL_BENCH_IDEAS scales the map down.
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
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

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

private:
    // The map opened through the open queue, up to its first paint; the
    // window. With moments, the times of the steps.
    DocWindow* open(Clock& clock, OpenMoments* moments);
    void closeAll();

    QTemporaryDir m_folder;
    QString m_path;
    QByteArray m_bytes;
    int m_ideas = 0;
    MainStartup* m_startup = nullptr;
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

void BenchOpen::openLayOutAndPaint()
{
    // The reader alone on the same bytes, and its XML parse alone.
    std::vector<double> importMs;
    std::vector<double> parseMs;
    for (int run = 0; run < runs; ++run) {
        Clock clock;
        clock.start();
        auto doc = std::make_unique<Orbel::Document::DocumentObj>();
        Orbel::Document::DocumentObj* target = doc.get();
        QBuffer buffer(&m_bytes);
        Orbel::Persistence::XMLDocImporter importer;
        importer.Import(&buffer, m_path, target, false);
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
        DocWindow* window = open(clock, &moments);
        const double total = clock.processor();
        const double wall = clock.wallMs();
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

ORBEL_TEST_MAIN(BenchOpen)

#include "bench_open.moc"
