#include "fuzz/fuzzsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace Orbel::Fuzz {

namespace {

void dropMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // A fatal message still ends the run, so that libFuzzer reports it, and
    // so does a soft assertion: a service used before the set-up made it is
    // a programmer error, whether in the target or in the reader.
    if (type == QtFatalMsg || message.startsWith(QLatin1String("SOFT ASSERT"))) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

void setFolder(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}

} // namespace

void startGuiApplication(ApplicationMaker make)
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");

    // Settings written by a reader must never reach the user's files. Left
    // for the process's lifetime; the folder goes when the run ends normally.
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/orbel-fuzz-XXXXXX"));
    const QString home = root.path() + QStringLiteral("/home");
    setFolder("HOME", home);
    setFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    setFolder("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    setFolder("XDG_CONFIG_DIRS", root.path() + QStringLiteral("/etc-xdg"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home + QStringLiteral("/.config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, root.path() + QStringLiteral("/etc-xdg"));

    qInstallMessageHandler(dropMessage);

    // Qt keeps the argument count by reference; libFuzzer's own arguments are
    // not for Qt.
    static int argc = 1;
    static char name[] = "orbel-fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: libFuzzer ends the process with exit(), and tearing
    // the application down there would race the static objects of Qt.
    if (make)
        make(argc, argv);
    else
        new QGuiApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orbel"));
    QCoreApplication::setApplicationName(QStringLiteral("Orbel"));
    QStandardPaths::setTestModeEnabled(true);
}

QString writeInputFile(const QString& name, const QByteArray& bytes)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace Orbel::Fuzz
