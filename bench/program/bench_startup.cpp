// The start-up step machine from startup() to the application being ready,
// in-process and offscreen with a fresh home, and beside it the services
// the machine makes, made directly: the difference is what the steps add.
#include "app/appenv.h"
#include "app/commandline.h"
#include "core/features/featuremanager.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "media/icons/cursordatabaseimpl.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "program/mainstartup.h"
#include "program/runprogram.h"
#include "shapes/shapesfactory.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <map>

using Orbel::OrbelApp::MainStartup;
using Orbel::OrbelBase::AppEnv;

namespace {

// Puts the home back to blank between runs. The Documents folder under the current home is deleted
// with all its contents, so the process must run with a throwaway home.
void forgetSettings()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
    QDir(QDir::homePath() + QStringLiteral("/Documents")).removeRecursively();
}

// Runs of each measurement; the median is reported.
constexpr int runCount = 7;

} // namespace

class BenchStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stepMachine();
    void servicesAlone();
};

void BenchStartup::initTestCase()
{
    // forgetSettings() finds the settings file by this application name, so it has to be set
    // before the first run.
    QCoreApplication::setApplicationName(QStringLiteral("ConfloraJx8"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.0002"));
}

void BenchStartup::stepMachine()
{
    // Time of each step, summed over the runs, and of each whole run from
    // startup() until the application is ready; the making of the first
    // services and the teardown are not counted.
    std::map<int, qint64> stepNanoseconds;
    // Kept in run order for the printed list; the median is taken from a sorted copy.
    std::vector<qint64> runs;
    for (int run = 0; run < runCount; ++run) {
        Orbel::OrbelApp::makeFirstServices();
        auto* startup = new MainStartup();
        Orbel::OrbelApp::prepareStartupWindow(
            startup, Orbel::OrbelApp::readCommandLine({ QStringLiteral("orbel") }, QDir::currentPath()));
        QElapsedTimer step;
        int current = -1;
        // A step has no end signal: the title of the next one ends it. If one title comes and the
        // next follows 5 ms later, those 5 ms go to the first id. The lambda holds step and
        // current by reference, which is sound because startup, the sender, is deleted before they
        // leave scope.
        connect(startup, &MainStartup::messageLogged, startup,
                [&](const QString&, const QString& message, const QDateTime&, int) {
                    for (int id = MainStartup::SetupLogWindow; id <= MainStartup::StartupFinished; ++id) {
                        if (message != MainStartup::stepTitle(id))
                            continue;
                        // Before the first title current is -1 and there is no step to credit, so
                        // that stretch counts in the whole run only.
                        if (current >= 0)
                            stepNanoseconds[current] += step.nsecsElapsed();
                        current = id;
                        step.start();
                    }
                });

        QElapsedTimer whole;
        whole.start();
        startup->startup();
        // Work left after startup() returns runs from the event loop, so events are pumped here.
        // The call does not wait when the queue is empty, so readiness is noticed without a sleep
        // in between.
        while (!(AppEnv::hasInstance() && AppEnv::Instance()->appIsReady()))
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        runs.push_back(whole.nsecsElapsed());
        // No title follows the last step, so its time is closed by hand once the application is
        // ready.
        stepNanoseconds[current] += step.nsecsElapsed();

        // The order matters: the step machine goes before the singletons, and the settings are
        // cleared last, so that anything written during teardown is gone before the next run.
        delete startup;
        Orbel::Util::Singleton::destroyAll();
        forgetSettings();
    }

    std::vector<qint64> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    QString all;
    for (const qint64 run : runs)
        all += QStringLiteral(" %1").arg(run / 1e6, 0, 'f', 1);
    qInfo("startup() to ready, ms:%s", qPrintable(all));
    // With seven runs the index is 7 / 2 = 3, the fourth smallest; dividing by 1e6 turns
    // nanoseconds into milliseconds.
    QTest::setBenchmarkResult(sorted[sorted.size() / 2] / 1e6, QTest::WalltimeMilliseconds);

    // The time stands first in the pair so that sorting compares times, and ids only on a tie.
    // Each sum is divided by all runs, which gives a mean, unlike the median above.
    std::vector<std::pair<qint64, int>> slowest;
    for (const auto& [id, nanoseconds] : stepNanoseconds)
        slowest.emplace_back(nanoseconds / runCount, id);
    // Sorting through reverse iterators puts the largest time at the front.
    std::sort(slowest.rbegin(), slowest.rend());
    for (std::size_t i = 0; i < std::min<std::size_t>(3, slowest.size()); ++i) {
        qInfo("slowest step %zu: %d \"%s\" %.1f ms (mean)", i + 1, slowest[i].second,
              qPrintable(MainStartup::stepTitle(slowest[i].second)), slowest[i].first / 1e6);
    }
}

void BenchStartup::servicesAlone()
{
    std::vector<qint64> runs;
    for (int run = 0; run < runCount; ++run) {
        // Only the create() calls are timed; destroying the services and clearing the settings
        // come after the reading, as in stepMachine().
        QElapsedTimer timer;
        timer.start();
        Orbel::Util::Settings::create();
        Orbel::UIUtil::SettingsVariableContainerSingleton::create();
        Orbel::Util::VariableDefCatalogue::create();
        Orbel::FeatureMan::FeatureManager::create();
        Orbel::IconDB::PixmapDatabaseImpl::create();
        Orbel::IconDB::SVGIconDatabase::create(1);
        Orbel::IconDB::CursorDatabaseImpl::create();
        Orbel::IconDB::MarkerDatabaseImpl::create();
        Orbel::ShapeLib::ShapesFactory::create();
        runs.push_back(timer.nsecsElapsed());
        Orbel::Util::Singleton::destroyAll();
        forgetSettings();
    }
    std::sort(runs.begin(), runs.end());
    QTest::setBenchmarkResult(runs[runs.size() / 2] / 1e6, QTest::WalltimeMilliseconds);
}

ORBEL_TEST_MAIN(BenchStartup)

#include "bench_startup.moc"
