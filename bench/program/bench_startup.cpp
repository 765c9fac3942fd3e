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

void forgetSettings()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
    QDir(QDir::homePath() + QStringLiteral("/Documents")).removeRecursively();
}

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
    QCoreApplication::setApplicationName(QStringLiteral("ConfloraJx8"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.0002"));
}

void BenchStartup::stepMachine()
{
    // Time of each step, summed over the runs.
    std::map<int, qint64> stepNanoseconds;
    int runs = 0;
    QBENCHMARK {
        Orbel::OrbelApp::makeFirstServices();
        auto* startup = new MainStartup();
        Orbel::OrbelApp::prepareStartupWindow(
            startup, Orbel::OrbelApp::readCommandLine({ QStringLiteral("orbel") }, QDir::currentPath()));
        QElapsedTimer step;
        int current = -1;
        connect(startup, &MainStartup::messageLogged, startup,
                [&](const QString&, const QString& message, const QDateTime&, int) {
                    for (int id = MainStartup::SetupLogWindow; id <= MainStartup::StartupFinished; ++id) {
                        if (message != MainStartup::stepTitle(id))
                            continue;
                        if (current >= 0)
                            stepNanoseconds[current] += step.nsecsElapsed();
                        current = id;
                        step.start();
                    }
                });

        startup->startup();
        while (!(AppEnv::hasInstance() && AppEnv::Instance()->appIsReady()))
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        stepNanoseconds[current] += step.nsecsElapsed();
        ++runs;

        delete startup;
        Orbel::Util::Singleton::destroyAll();
        forgetSettings();
    }

    std::vector<std::pair<qint64, int>> slowest;
    for (const auto& [id, nanoseconds] : stepNanoseconds)
        slowest.emplace_back(nanoseconds / std::max(runs, 1), id);
    std::sort(slowest.rbegin(), slowest.rend());
    for (std::size_t i = 0; i < std::min<std::size_t>(3, slowest.size()); ++i) {
        qInfo("slowest step %zu: %d \"%s\" %.1f ms", i + 1, slowest[i].second,
              qPrintable(MainStartup::stepTitle(slowest[i].second)), slowest[i].first / 1e6);
    }
}

void BenchStartup::servicesAlone()
{
    QBENCHMARK {
        Orbel::Util::Settings::create();
        Orbel::UIUtil::SettingsVariableContainerSingleton::create();
        Orbel::Util::VariableDefCatalogue::create();
        Orbel::FeatureMan::FeatureManager::create();
        Orbel::IconDB::PixmapDatabaseImpl::create();
        Orbel::IconDB::SVGIconDatabase::create(1);
        Orbel::IconDB::CursorDatabaseImpl::create();
        Orbel::IconDB::MarkerDatabaseImpl::create();
        Orbel::ShapeLib::ShapesFactory::create();
        Orbel::Util::Singleton::destroyAll();
        forgetSettings();
    }
}

ORBEL_TEST_MAIN(BenchStartup)

#include "bench_startup.moc"
