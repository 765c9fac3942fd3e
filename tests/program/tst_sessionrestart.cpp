// The real program restarted by the desktop after a log-out: Qt hands it
// "-session <id>_<key>", and the session stored under that id reopens its
// documents in their windows, the changed one from its autosave copy. Once
// with a session written by hand, once through a real session manager
// (xsm): a log-out with its checkpoint, then a log-in into that session.
#include "tests/support/generatednativefile.h"
#include "tests/support/outsideprogram.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <memory>

#include <csignal>

#include <sys/types.h>

using Orbel::Test::OutsideDisplay;
using Orbel::Test::OutsideUser;

namespace {

const QString program = QStringLiteral(ORBEL_PROGRAM);
constexpr int startTimeoutMs = 120000;
const QString sessionsGroup = QStringLiteral("4.2/Sessions/");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TstSessionRestart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void restartWithSessionReopensItsDocuments();
    void logOutAndInUnderXsm();

private:
    void click(const QPoint& at) const;
    // A click that opens a menu and picks the entry at `entry`.
    void pick(const QPoint& button, const QPoint& entry) const;
    QRect windowNamed(const QString& pattern) const;

    OutsideDisplay m_display;
};

void TstSessionRestart::initTestCase()
{
    ORBEL_PREPARE_OUTSIDE(m_display, program, QStringList());
}

void TstSessionRestart::restartWithSessionReopensItsDocuments()
{
    OutsideUser user;
    const QDir home(user.path("home"));
    const QString clean = home.filePath(QStringLiteral("clean.vlod"));
    const QString changed = home.filePath(QStringLiteral("changed.vlod"));
    QVERIFY(writeFile(clean, Orbel::Bench::generatedFile(3)));
    QVERIFY(writeFile(changed, Orbel::Bench::generatedFile(3)));
    // The changes the log-out kept: the autosave copy holds more.
    QVERIFY(writeFile(changed + QLatin1Char('~'), Orbel::Bench::generatedFile(5)));

    // The session as the log-out wrote it.
    const QString id = QStringLiteral("10d3a9c2e8f54b7a");
    {
        QSettings settings(user.settingsFile(), QSettings::IniFormat);
        const QString group = sessionsGroup + id;
        settings.setValue(group + QStringLiteral("/desktopgeometry"), QStringLiteral("sc=0"));
        settings.setValue(group + QStringLiteral("/document1/filename"), clean);
        settings.setValue(group + QStringLiteral("/document1/realfilename"), clean);
        settings.setValue(group + QStringLiteral("/document1/autosave"), QStringLiteral("false"));
        settings.setValue(group + QStringLiteral("/document1/window1/geometry"), QString());
        settings.setValue(group + QStringLiteral("/document2/filename"), changed);
        settings.setValue(group + QStringLiteral("/document2/realfilename"), changed + QLatin1Char('~'));
        settings.setValue(group + QStringLiteral("/document2/autosave"), QStringLiteral("true"));
        settings.setValue(group + QStringLiteral("/document2/window1/geometry"), QString());
        settings.setValue(group + QStringLiteral("/document2/window1/isactive"), QStringLiteral("true"));
    }
    user.takeOwnership();

    std::unique_ptr<QProcess> orbel =
        user.start(program, m_display, { QStringLiteral("-session"), id + QStringLiteral("_a1b2c3") });
    QVERIFY(orbel->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT((m_display.hasWindowTitled(QStringLiteral("clean.vlod - Orbel"))
                              && m_display.hasWindowTitled(QStringLiteral("changed.vlod - Orbel *")))
                                 || orbel->state() != QProcess::Running,
                             startTimeoutMs);
    QVERIFY2(orbel->state() == QProcess::Running, orbel->readAllStandardError().constData());
    // Neither "-session" nor its id was taken for a file, and the clean
    // document came back clean.
    QVERIFY(!m_display.hasWindowTitled(QStringLiteral("Cannot Open File")));
    QVERIFY(!m_display.hasWindowTitled(QStringLiteral("clean.vlod - Orbel *")));
    QVERIFY(!m_display.hasWindowTitled(QStringLiteral("Document1")));

    QString error;
    QVERIFY2(Orbel::Test::endWithSigterm(*orbel, &error), qPrintable(error));
    // Read once: a later log-in with the same id starts empty.
    QSettings settings(user.settingsFile(), QSettings::IniFormat);
    QVERIFY(!settings.childGroups().isEmpty());
    settings.beginGroup(QStringLiteral("4.2/Sessions"));
    QVERIFY2(!settings.childGroups().contains(id), qPrintable(settings.childGroups().join(QLatin1Char(' '))));
}

void TstSessionRestart::click(const QPoint& at) const
{
    m_display.run(QStringLiteral("xdotool"), { QStringLiteral("mousemove"), QString::number(at.x()),
                                               QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1") });
}

void TstSessionRestart::pick(const QPoint& button, const QPoint& entry) const
{
    m_display.run(QStringLiteral("xdotool"), { QStringLiteral("mousemove"), QString::number(button.x()),
                                               QString::number(button.y()), QStringLiteral("mousedown"),
                                               QStringLiteral("1") });
    // The menu is up once it is painted where the entry will be.
    (void)QTest::qWaitFor([&] { return m_display.screen().pixel(entry) != m_display.screen().pixel(entry + QPoint(0, 400)); }, 3000);
    m_display.run(QStringLiteral("xdotool"), { QStringLiteral("mousemove"), QString::number(entry.x()),
                                               QString::number(entry.y()), QStringLiteral("mouseup"),
                                               QStringLiteral("1") });
}

QRect TstSessionRestart::windowNamed(const QString& pattern) const
{
    QString id;
    (void)QTest::qWaitFor(
        [&] {
            id = m_display.windowsNamed(pattern).value(0);
            return !id.isEmpty() && m_display.geometry(id).width() > 0;
        },
        30000);
    return id.isEmpty() ? QRect() : m_display.geometry(id);
}

void TstSessionRestart::logOutAndInUnderXsm()
{
    const QString missing =
        Orbel::Test::missingTool({ QStringLiteral("xsm"), QStringLiteral("iceauth"), QStringLiteral("xdotool") });
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed (x11-session-utils, x11-xserver-utils)")));
    OutsideUser user;
    const QDir home(user.path("home"));
    const QString path = home.filePath(QStringLiteral("xsm.vlod"));
    QVERIFY(QFile::copy(Orbel::Test::testDataFolder() + QStringLiteral("/../program/data/three-ideas.vlod"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // The new session's first program: the map.
    QVERIFY(writeFile(home.filePath(QStringLiteral(".xsmstartup")), (program + QLatin1Char(' ') + path + QLatin1Char('\n')).toLocal8Bit()));
    user.takeOwnership();
    const QString name = QStringLiteral("orbeltest");

    std::unique_ptr<QProcess> xsm = user.start(QStringLiteral("xsm"), m_display, { QStringLiteral("-session"), name });
    QVERIFY(xsm->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_display.hasWindowTitled(QStringLiteral("xsm.vlod - Orbel")), startTimeoutMs);
    const QString window = m_display.windowsNamed(QStringLiteral("xsm\\.vlod - Orbel")).value(0);
    QVERIFY(!window.isEmpty());
    m_display.focus(window);
    m_display.keys({ QStringLiteral("Return") });
    m_display.type(QStringLiteral("Kept by the session"));
    m_display.keys({ QStringLiteral("Return"), QStringLiteral("Escape") });
    QTRY_VERIFY_WITH_TIMEOUT(m_display.hasWindowTitled(QStringLiteral("xsm.vlod - Orbel *")), 30000);

    // Log out: xsm's Shutdown, With Checkpoint, then Shutdown in its box.
    // Under load xsm's own window may not carry its name yet when the
    // program's window is up.
    QTRY_VERIFY_WITH_TIMEOUT(!m_display.windowsNamed(QStringLiteral("^xsm: ")).isEmpty(), 30000);
    const QString manager = m_display.windowsNamed(QStringLiteral("^xsm: ")).value(0);
    m_display.run(QStringLiteral("xdotool"), { QStringLiteral("windowraise"), manager });
    const QRect buttons = m_display.geometry(manager);
    const QPoint shutdown(buttons.left() + buttons.width() * 3 / 4, buttons.top() + buttons.height() * 3 / 4);
    pick(shutdown, QPoint(shutdown.x() + 10, buttons.bottom() + 8));
    const QRect box = windowNamed(QStringLiteral("^Shutdown$"));
    QVERIFY2(box.isValid(), "xsm's Shutdown box did not open");
    // A new session is named in the box first.
    m_display.focus(m_display.windowsNamed(QStringLiteral("^Shutdown$")).value(0));
    m_display.run(QStringLiteral("xdotool"), { QStringLiteral("mousemove"), QString::number(box.left() + 150),
                                               QString::number(box.top() + 14) });
    m_display.type(name);
    // Its Shutdown button, first in the row along its bottom edge (the box's
    // height follows the fonts the server has).
    click(QPoint(box.left() + 30, box.bottom() - 16));
    const bool ended = xsm->waitForFinished(60000);
    if (!ended)
        m_display.screen().save(QCoreApplication::applicationDirPath() + QStringLiteral("/xsm-not-ended.png"));
    QVERIFY2(ended, "xsm did not end the session");
    QTRY_VERIFY_WITH_TIMEOUT(!m_display.hasWindowTitled(QStringLiteral("xsm.vlod - Orbel")), 30000);

    // The program recorded the map through its autosave copy, which
    // outlived it; the file itself is as it was.
    {
        QSettings settings(user.settingsFile(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("4.2/Sessions"));
        const QStringList ids = settings.childGroups();
        QCOMPARE(ids.size(), 1);
        QCOMPARE(settings.value(ids.first() + QStringLiteral("/document1/realfilename")).toString(),
                 path + QLatin1Char('~'));
        QCOMPARE(settings.value(ids.first() + QStringLiteral("/document1/autosave")).toString(), QStringLiteral("true"));
    }
    QVERIFY(QFileInfo(path + QLatin1Char('~')).isFile());

    // Log in to the same session: xsm starts the program with its session.
    xsm = user.start(QStringLiteral("xsm"), m_display, { QStringLiteral("-session"), name });
    QVERIFY(xsm->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_display.hasWindowTitled(QStringLiteral("xsm.vlod - Orbel *")), startTimeoutMs);
    QVERIFY(!m_display.hasWindowTitled(QStringLiteral("Cannot Open File")));
    const QString restored = m_display.windowsNamed(QStringLiteral("xsm\\.vlod - Orbel")).value(0);
    const QImage picture = m_display.screen();
    picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/xsm-restored.png"));

    // Done: the program ends on SIGTERM (its changes kept once more), then
    // the session manager.
    const qint64 pid =
        m_display.run(QStringLiteral("xdotool"), { QStringLiteral("getwindowpid"), restored }).trimmed().toLongLong();
    QVERIFY(pid > 0);
    QVERIFY(::kill(pid_t(pid), SIGTERM) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_display.hasWindowTitled(QStringLiteral("xsm.vlod - Orbel")), 30000);
    xsm->terminate();
    QVERIFY(xsm->waitForFinished(10000));
}

ORBEL_TEST_MAIN(TstSessionRestart)

#include "tst_sessionrestart.moc"
