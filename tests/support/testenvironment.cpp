/*
 * Gives a test process a private home, configuration, cache and temporary folder under one root
 * directory, which is made on first use and removed at exit. prepareEnvironment() redirects the
 * environment variables and the QSettings paths there; prepareApplication() sets the application's
 * identity and the test mode of the standard paths.
 */
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace Orbel::Test {

namespace {

QTemporaryDir* rootDir()
{
    // Deliberately leaked: the folder must outlive every static object that
    // may still write settings during teardown. It is removed at exit, after
    // the objects made since its first use are gone, so that runs leave no
    // folders behind.
    static QTemporaryDir* dir = [] {
        auto* made = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/orbel-test-XXXXXX"));
        // The handler runs after the static pointer is set, so rootDir() returns the existing
        // folder and makes no new one.
        std::atexit([] { rootDir()->remove(); });
        return made;
    }();
    return dir;
}

void setEnv(const char* name, const QString& value)
{
    qputenv(name, QFile::encodeName(value));
}

// Can be called repeatedly for the same folder, since mkpath() also succeeds when the path exists.
QString makeFolder(const QString& relative)
{
    const QString path = rootDir()->path() + QLatin1Char('/') + relative;
    QDir().mkpath(path);
    return path;
}

} // namespace

void prepareEnvironment()
{
    // A platform chosen by the caller is kept. Qt reads the variable when the GUI application is
    // constructed, so this must run earlier.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setEnv("HOME", makeFolder(QStringLiteral("home")));
    setEnv("XDG_CONFIG_HOME", makeFolder(QStringLiteral("home/.config")));
    setEnv("XDG_DATA_HOME", makeFolder(QStringLiteral("home/.local/share")));
    setEnv("XDG_CACHE_HOME", makeFolder(QStringLiteral("home/.cache")));
    setEnv("XDG_CONFIG_DIRS", makeFolder(QStringLiteral("etc-xdg")));
    // The root already exists by now, so it lies in the outer temporary folder and only later
    // temporary files go below it.
    setEnv("TMPDIR", makeFolder(QStringLiteral("tmp")));
    setEnv("USER", QStringLiteral("tester"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, userSettingsFolder());
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, systemSettingsFolder());
}

void prepareApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orbel"));
    QCoreApplication::setApplicationName(QStringLiteral("Orbel"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QStandardPaths::setTestModeEnabled(true);
}

QString testRoot()
{
    return rootDir()->path();
}

QString userSettingsFolder()
{
    return makeFolder(QStringLiteral("home/.config"));
}

QString systemSettingsFolder()
{
    return makeFolder(QStringLiteral("etc-xdg"));
}

QString testDataFolder()
{
    const QString fromEnv = qEnvironmentVariable("ORBEL_TEST_DATA");
    return fromEnv.isEmpty() ? QStringLiteral(ORBEL_SOURCE_DIR "/tests/data") : fromEnv;
}

} // namespace Orbel::Test
