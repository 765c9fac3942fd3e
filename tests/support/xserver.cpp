/*
 * Lets a test that starts headless run itself on a virtual X server, and gives it tools to act
 * there as a user or another program would. passesUnderXServer() is the entry point: it starts
 * this executable again with one test name and reads the child's printed results. In that child
 * onXcb() is true, and the test there drives its windows through xdotool and xclip, each started
 * as a separate process. Parent and child share only the output and the exit code.
 */
#include "tests/support/xserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace Orbel::Test {

bool onXcb()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QString xServerMissing(const QStringList& tools)
{
    // xvfb-run heads the list, so it is checked even when tools is empty, and the first one
    // missing gives the reason.
    for (const QString& tool : QStringList{ QStringLiteral("xvfb-run") } + tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return QStringLiteral("%1 is not installed").arg(tool);
    }
    return QString();
}

bool runUnderXServer(const QString& test, QByteArray* output)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces an inherited platform, such as offscreen, which would otherwise keep the child
    // headless.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // With -a, xvfb-run picks a free display number, so several runs can go on at once.
    run.start(QStringLiteral("xvfb-run"), { QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                                            QCoreApplication::applicationFilePath(), test });
    // The limit is 480000 ms, or 8 minutes; past it the result is false, and the output holds what
    // had arrived by then.
    const bool finished = run.waitForFinished(480000);
    *output = run.readAll();
    QFile log(QCoreApplication::applicationDirPath() + QLatin1Char('/') + test + QStringLiteral(".log"));
    if (log.open(QIODevice::WriteOnly))
        log.write(*output);
    return finished && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

void passesUnderXServer(const QString& test, const QList<QByteArray>& functions, const QStringList& tools)
{
    if (onXcb())
        QSKIP("running on the X server already");
    if (const QString missing = xServerMissing(tools); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QByteArray output;
    QVERIFY2(runUnderXServer(test, &output), output.constData());
    // A skipped function leaves the exit code at 0 as well, so only its PASS line shows that it
    // ran to its end.
    for (const QByteArray& function : functions)
        QVERIFY2(output.contains("PASS   : " + function), output.constData());
}

void xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
}

void clickAt(const QPoint& global, int button)
{
    // The click lands wherever the pointer is, so the move has to be finished first.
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

bool clipboardFromOutside(const QByteArray& bytes, const QString& type)
{
    QStringList arguments{ QStringLiteral("-selection"), QStringLiteral("clipboard") };
    if (!type.isEmpty())
        arguments << QStringLiteral("-t") << type;
    QProcess xclip;
    // The process xclip leaves behind inherits its output; the null device keeps it from holding a
    // pipe to this test open.
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"), arguments);
    if (!xclip.waitForStarted())
        return false;
    xclip.write(bytes);
    // xclip reads until end of input; without the close it would wait on and the 10 s below would
    // run out.
    xclip.closeWriteChannel();
    // The one started ends once it has read the bytes; the one it leaves
    // behind serves them.
    return xclip.waitForFinished(10000) && xclip.exitStatus() == QProcess::NormalExit && xclip.exitCode() == 0;
}

QString clipboardReadOutside()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") });
    if (!xclip.waitForStarted() || !QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000))
        return QString();
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

} // namespace Orbel::Test
