/*
 * Starts the running test executable a second time inside a virtual X server and sends real mouse
 * and key input there. The parent passes one test name to the child, waits for it and judges it by
 * how it exits. In the child the platform is xcb, which onXcb() reports; clickAt(), keys() and
 * type() build arguments there and hand them to xdotool(), which runs the tool and waits.
 */
#include "tests/tables/helper_xserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace Orbel::Test {

bool onXcb()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QString xServerMissing()
{
    // The first tool not found is the one named, even when both are missing.
    for (const char* tool : { "xvfb-run", "xdotool" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    }
    return QString();
}

bool runUnderXServer(const QString& test, QByteArray* output)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // With -a xvfb-run looks for a free server number, so runs side by side do not collide.
    run.start(QStringLiteral("xvfb-run"), { QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                                            QCoreApplication::applicationFilePath(), test });
    // 480000 ms is eight minutes; past that, finished is false and so is the result, whatever
    // output came.
    const bool finished = run.waitForFinished(480000);
    *output = run.readAll();
    QFile log(QCoreApplication::applicationDirPath() + QLatin1Char('/') + test + QStringLiteral(".log"));
    if (log.open(QIODevice::WriteOnly))
        log.write(*output);
    return finished && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

void xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
}

void clickAt(const QPoint& global, int button)
{
    xdotool({ QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()) });
    xdotool({ QStringLiteral("click"), QString::number(button) });
}

void keys(const QStringList& names)
{
    xdotool(QStringList{ QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30") } + names);
}

void type(const QString& text)
{
    xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text });
}

} // namespace Orbel::Test
