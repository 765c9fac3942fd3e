// The built program, run from outside under an X server of its own: it
// shows its start-up window, runs to ready, keeps one instance per user,
// opens the files it is given on its command line and by a second start, and
// ends cleanly on SIGTERM.
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <csignal>
#include <memory>

#include <sys/types.h>

namespace {

const QString program = QStringLiteral(ORBEL_PROGRAM);
constexpr int startTimeoutMs = 120000;

// A home of its own for one user of the program.
class UserFolder
{
public:
    UserFolder()
    {
        for (const char* folder : { "home/.config", "home/.local/share", "home/.cache", "runtime", "tmp" })
            QDir().mkpath(m_root.filePath(QLatin1String(folder)));
        QFile::setPermissions(m_root.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A user who has seen this version's getting-started question, so
        // that no question box stands over the windows the tests look at.
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("4.2/Settings/seenstartuppageforversion/Type"), QStringLiteral("String"));
        settings.setValue(QStringLiteral("4.2/Settings/seenstartuppageforversion/Value"), QStringLiteral("4.2.0002"));
    }

    QString path(const char* relative) const { return m_root.filePath(QLatin1String(relative)); }

    QProcessEnvironment environment(const QString& display) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), path("home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("home/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path("home/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path("home/.cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        environment.insert(QStringLiteral("TMPDIR"), path("tmp"));
        environment.remove(QStringLiteral("XDG_CONFIG_DIRS"));
        environment.remove(QStringLiteral("SESSION_MANAGER"));
        return environment;
    }

    QString settingsFile() const { return path("home/.config") + QStringLiteral("/Orbel/ConfloraJx8.ini"); }

private:
    QTemporaryDir m_root;
};

// The framebuffer Xvfb writes with -fbdir (an XWD file) as an image.
QImage readFramebuffer(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 100)
        return QImage();
    const auto field = [&bytes](int index) { return qFromBigEndian<quint32>(bytes.constData() + 4 * index); };
    const quint32 headerSize = field(0);
    const quint32 width = field(4);
    const quint32 height = field(5);
    const quint32 byteOrder = field(7);
    const quint32 bitsPerPixel = field(11);
    const quint32 bytesPerLine = field(12);
    const quint32 colors = field(19);
    const qint64 pixels = qint64(headerSize) + qint64(colors) * 12;
    if (bitsPerPixel != 32 || width == 0 || height == 0 || pixels + qint64(bytesPerLine) * height > bytes.size())
        return QImage();
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const char* line = bytes.constData() + pixels + qint64(bytesPerLine) * y;
        for (quint32 x = 0; x < width; ++x) {
            const char* pixel = line + 4 * x;
            const quint32 value = byteOrder == 0 ? qFromLittleEndian<quint32>(pixel) : qFromBigEndian<quint32>(pixel);
            image.setPixel(int(x), int(y), value | 0xff000000u);
        }
    }
    return image;
}

} // namespace

class TstProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void startsShowsItsWindowAndEndsOnSigterm();
    void oneInstancePerUser();
    void opensTheFilesItIsGiven();
    void showsTheReadingErrorOfADamagedFile();

private:
    // The output of an X client run on the test's display.
    QByteArray runOnDisplay(const QString& client, const QStringList& arguments) const;
    // Whether a viewable window's title contains the text.
    bool hasWindowTitled(const QString& part) const;
    // The program's viewable windows of a real size: the ids of the start-up
    // window (titled with the application's name) when startupOnly is set,
    // else every window's title.
    QStringList viewableProgramWindows(bool startupOnly = true) const;
    std::unique_ptr<QProcess> start(const UserFolder& user, const QStringList& arguments) const;
    static void endWithSigterm(QProcess& process);

    QProcess m_server;
    QString m_display;
    QTemporaryDir m_framebuffer;
};

void TstProgram::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed (xvfb)");
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        QSKIP("xwininfo is not installed (x11-utils)");
    QVERIFY(QFileInfo(program).isExecutable());

    // -noreset: otherwise the server resets when the last program of one test ends, and the
    // next test's program, started in that moment, cannot connect.
    m_server.start(QStringLiteral("Xvfb"), { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-fbdir"),
                                             m_framebuffer.path(), QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                             QStringLiteral("tcp"), QStringLiteral("-noreset") });
    QVERIFY(m_server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine() || m_server.state() != QProcess::Running, 30000);
    const QByteArray number = m_server.readLine().trimmed();
    QVERIFY2(!number.isEmpty(), "Xvfb named no display");
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
}

void TstProgram::cleanupTestCase()
{
    if (m_server.state() == QProcess::Running) {
        m_server.terminate();
        m_server.waitForFinished(10000);
    }
}

QStringList TstProgram::viewableProgramWindows(bool startupOnly) const
{
    QProcess tree;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    tree.setProcessEnvironment(environment);
    tree.start(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") });
    tree.waitForFinished(10000);
    static const QRegularExpression line(
        QStringLiteral("^\\s*(0x[0-9a-f]+) \"(.*)\": \\(\"[^\"]*\" \"ConfloraJx8\"\\)\\s+(\\d+)x(\\d+)"));
    QStringList ids;
    const QStringList lines = QString::fromLocal8Bit(tree.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch() || match.captured(3).toInt() < 100 || match.captured(4).toInt() < 100)
            continue;
        if (startupOnly && match.captured(2) != QLatin1String("ConfloraJx8"))
            continue;
        QProcess info;
        info.setProcessEnvironment(environment);
        info.start(QStringLiteral("xwininfo"), { QStringLiteral("-id"), match.captured(1) });
        info.waitForFinished(10000);
        if (info.readAllStandardOutput().contains("Map State: IsViewable"))
            ids.append(startupOnly ? match.captured(1) : match.captured(2));
    }
    return ids;
}

std::unique_ptr<QProcess> TstProgram::start(const UserFolder& user, const QStringList& arguments) const
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(user.environment(m_display));
    process->setWorkingDirectory(user.path("home"));
    process->start(program, arguments);
    return process;
}

void TstProgram::endWithSigterm(QProcess& process)
{
    process.terminate();
    QVERIFY2(process.waitForFinished(10000), "the program did not end within 10 s of SIGTERM");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
}

void TstProgram::startsShowsItsWindowAndEndsOnSigterm()
{
    UserFolder user;
    std::unique_ptr<QProcess> orbel = start(user, {});
    QVERIFY2(orbel->waitForStarted(), qPrintable(orbel->errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(!viewableProgramWindows().isEmpty() || orbel->state() != QProcess::Running,
                             startTimeoutMs);
    QVERIFY2(orbel->state() == QProcess::Running, orbel->readAllStandardError().constData());

    const QImage screen = readFramebuffer(m_framebuffer.filePath(QStringLiteral("Xvfb_screen0")));
    QVERIFY(!screen.isNull());
    const QString artefact = QCoreApplication::applicationDirPath() + QStringLiteral("/tst_program-startup.png");
    QVERIFY(screen.save(artefact));
    qInfo("start-up window saved to %s", qPrintable(artefact));

    // Ready: the start-up window is hidden and stays the log window.
    QTRY_VERIFY_WITH_TIMEOUT(viewableProgramWindows().isEmpty(), startTimeoutMs);
    QCOMPARE(orbel->state(), QProcess::Running);
    // With no file named, the program shows a blank document.
    QTRY_COMPARE_WITH_TIMEOUT(viewableProgramWindows(false), QStringList{ QStringLiteral("Document1 - Orbel") },
                              startTimeoutMs);
    const QImage document = readFramebuffer(m_framebuffer.filePath(QStringLiteral("Xvfb_screen0")));
    QVERIFY(document.save(QCoreApplication::applicationDirPath() + QStringLiteral("/tst_program-document.png")));
    endWithSigterm(*orbel);

    QSettings settings(user.settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("4.2/SubVersionRun")).toString(), QStringLiteral("4.2.0002"));
}

void TstProgram::oneInstancePerUser()
{
    UserFolder user;
    std::unique_ptr<QProcess> first = start(user, {});
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!viewableProgramWindows().isEmpty(), startTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(viewableProgramWindows().isEmpty(), startTimeoutMs);

    // A second start hands its file over and ends.
    std::unique_ptr<QProcess> second = start(user, { QStringLiteral("a.vlod") });
    QVERIFY(second->waitForStarted());
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    // A running instance that does not answer keeps no file and says so.
    ::kill(pid_t(first->processId()), SIGSTOP);
    std::unique_ptr<QProcess> unanswered = start(user, { QStringLiteral("b.vlod") });
    QVERIFY(unanswered->waitForFinished(40000));
    ::kill(pid_t(first->processId()), SIGCONT);
    QCOMPARE(unanswered->exitCode(), 1);
    const QByteArray errors = unanswered->readAllStandardError();
    QVERIFY2(errors.contains("b.vlod"), errors.constData());

    // "--nosingleapp" starts beside it.
    std::unique_ptr<QProcess> beside = start(user, { QStringLiteral("--nosingleapp") });
    QVERIFY(beside->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!viewableProgramWindows().isEmpty() || beside->state() != QProcess::Running,
                             startTimeoutMs);
    QCOMPARE(beside->state(), QProcess::Running);
    QTRY_VERIFY_WITH_TIMEOUT(viewableProgramWindows().isEmpty(), startTimeoutMs);
    endWithSigterm(*beside);

    // Another user never sees this user's instance.
    UserFolder otherUser;
    std::unique_ptr<QProcess> other = start(otherUser, { QStringLiteral("c.vlod") });
    QVERIFY(other->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!viewableProgramWindows().isEmpty() || other->state() != QProcess::Running,
                             startTimeoutMs);
    QCOMPARE(other->state(), QProcess::Running);
    QTRY_VERIFY_WITH_TIMEOUT(viewableProgramWindows().isEmpty(), startTimeoutMs);
    endWithSigterm(*other);

    endWithSigterm(*first);
}

QByteArray TstProgram::runOnDisplay(const QString& client, const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(client, arguments);
    process.waitForFinished(10000);
    return process.readAllStandardOutput();
}

bool TstProgram::hasWindowTitled(const QString& part) const
{
    const QStringList titles = viewableProgramWindows(false);
    return std::any_of(titles.begin(), titles.end(), [&part](const QString& title) { return title.contains(part); });
}

void TstProgram::opensTheFilesItIsGiven()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed (xdotool)");
    UserFolder user;
    const QString first = user.path("home") + QStringLiteral("/first.vlod");
    const QString second = user.path("home") + QStringLiteral("/second.vlod");
    for (const QString& path : { first, second }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Orbel::Bench::generatedFile(3));
    }
    const QByteArray bytes = Orbel::Bench::generatedFile(3);
    const QDateTime written = QFileInfo(first).lastModified();

    std::unique_ptr<QProcess> orbel = start(user, { first });
    QVERIFY(orbel->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(hasWindowTitled(QStringLiteral("first.vlod")) || orbel->state() != QProcess::Running,
                             startTimeoutMs);
    QVERIFY2(orbel->state() == QProcess::Running, orbel->readAllStandardError().constData());
    // The document named is shown in place of a blank one, unchanged.
    QVERIFY(!hasWindowTitled(QStringLiteral("Document1")));
    QVERIFY(!hasWindowTitled(QStringLiteral("first.vlod - Orbel *")));

    // Ctrl+S in the window of an unchanged document writes nothing.
    const QByteArray ids = runOnDisplay(QStringLiteral("xdotool"),
                                        { QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("first\\.vlod") });
    const QString id = QString::fromLatin1(ids.split('\n').value(0)).trimmed();
    QVERIFY2(!id.isEmpty(), "no window found for first.vlod");
    runOnDisplay(QStringLiteral("xdotool"), { QStringLiteral("windowfocus"), QStringLiteral("--sync"), id });
    runOnDisplay(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                              QStringLiteral("ctrl+s") });

    // A second start hands its file over; a second window shows it.
    std::unique_ptr<QProcess> handOver = start(user, { second });
    QVERIFY(handOver->waitForFinished(30000));
    QCOMPARE(handOver->exitStatus(), QProcess::NormalExit);
    QCOMPARE(handOver->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(hasWindowTitled(QStringLiteral("second.vlod")), startTimeoutMs);
    QVERIFY(hasWindowTitled(QStringLiteral("first.vlod")));
    const QImage screen = readFramebuffer(m_framebuffer.filePath(QStringLiteral("Xvfb_screen0")));
    QVERIFY(screen.save(QCoreApplication::applicationDirPath() + QStringLiteral("/tst_program-opened.png")));

    QFile file(first);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    QCOMPARE(QFileInfo(first).lastModified(), written);
    endWithSigterm(*orbel);
}

void TstProgram::showsTheReadingErrorOfADamagedFile()
{
    UserFolder user;
    const QString broken = user.path("home") + QStringLiteral("/broken.vlod");
    QVERIFY(QFile::copy(Orbel::Test::testDataFolder() + QStringLiteral("/../program/data/broken.vlod"), broken));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const QDateTime written = QFileInfo(broken).lastModified();

    std::unique_ptr<QProcess> orbel = start(user, { broken });
    QVERIFY(orbel->waitForStarted());
    // The reading error comes in a box of its own over the start-up
    // document, which stays; the program goes on.
    QTRY_VERIFY_WITH_TIMEOUT(hasWindowTitled(QStringLiteral("Fatal Error")) || orbel->state() != QProcess::Running,
                             startTimeoutMs);
    QVERIFY2(orbel->state() == QProcess::Running, orbel->readAllStandardError().constData());
    QTRY_VERIFY_WITH_TIMEOUT(hasWindowTitled(QStringLiteral("Document1 - Orbel")), startTimeoutMs);
    QVERIFY(!hasWindowTitled(QStringLiteral("broken.vlod")));
    const QImage screen = readFramebuffer(m_framebuffer.filePath(QStringLiteral("Xvfb_screen0")));
    QVERIFY(screen.save(QCoreApplication::applicationDirPath() + QStringLiteral("/tst_program-damaged.png")));
    QCOMPARE(orbel->state(), QProcess::Running);
    endWithSigterm(*orbel);

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    QCOMPARE(QFileInfo(broken).lastModified(), written);
}

ORBEL_TEST_MAIN(TstProgram)

#include "tst_program.moc"
