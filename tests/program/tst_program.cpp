// The built program, run from outside under an X server of its own: it
// shows its start-up window, runs to ready, keeps one instance per user and
// display, opens the files it is given on its command line and by a second
// start, and ends cleanly on SIGTERM.
#include "tests/support/generatednativefile.h"
#include "tests/support/outsideprogram.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/types.h>

using Orbel::Test::OutsideDisplay;
using Orbel::Test::OutsideUser;

namespace {

// Runs the built program as a separate process and judges it only by what shows outside: window
// titles and pictures of an X display, exit codes, standard error and the files it leaves. The
// tests share one display, prepared before the first of them, and each makes users of its own. A
// start is followed by a wait for a window, then by a check that the process still runs. A start
// that finds an instance to take its file is expected to end by itself with code 0. Instances that
// stay up are ended before the test returns, because their windows would count in the next test's
// checks.
const QString program = QStringLiteral(ORBEL_PROGRAM);
constexpr int startTimeoutMs = 120000;

} // namespace

class TstProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startsShowsItsWindowAndEndsOnSigterm();
    void oneInstancePerUser();
    void oneInstancePerDisplay();
    void opensTheFilesItIsGiven();

private:
    // The caller owns the process. A failed check returns from the test at once, and destroying
    // the QProcess then kills a program that is still running.
    std::unique_ptr<QProcess> start(const OutsideUser& user, const QStringList& arguments) const
    {
        return user.start(program, m_display, arguments);
    }
    static void endWithSigterm(QProcess& process);
    // With the default only start-up windows are listed, so an empty list means "not shown yet" or
    // "hidden again", and callers have to tell the two apart. Passing false lists the document
    // windows as well.
    QStringList viewableProgramWindows(bool startupOnly = true) const
    {
        return m_display.viewableProgramWindows(startupOnly);
    }
    bool hasWindowTitled(const QString& part) const { return m_display.hasWindowTitled(part); }

    OutsideDisplay m_display;
};

void TstProgram::initTestCase()
{
    ORBEL_PREPARE_OUTSIDE(m_display, program, QStringList());
}

// QVERIFY2 returns from this helper only: a failure is recorded, but the calling test goes on with
// its next line. The call inside needs its full qualification, as the member of the same name
// would be found first.
void TstProgram::endWithSigterm(QProcess& process)
{
    QString error;
    QVERIFY2(Orbel::Test::endWithSigterm(process, &error), qPrintable(error));
}

void TstProgram::startsShowsItsWindowAndEndsOnSigterm()
{
    OutsideUser user;
    std::unique_ptr<QProcess> orbel = start(user, {});
    QVERIFY2(orbel->waitForStarted(), qPrintable(orbel->errorString()));
    // The second condition stops the wait as soon as the program dies. The check after it then
    // fails with the program's own error output instead of after two minutes of waiting.
    QTRY_VERIFY_WITH_TIMEOUT(!viewableProgramWindows().isEmpty() || orbel->state() != QProcess::Running,
                             startTimeoutMs);
    QVERIFY2(orbel->state() == QProcess::Running, orbel->readAllStandardError().constData());

    const QImage screen = m_display.screen();
    QVERIFY(!screen.isNull());
    const QString artefact = QCoreApplication::applicationDirPath() + QStringLiteral("/tst_program-startup.png");
    QVERIFY(screen.save(artefact));
    qInfo("start-up window saved to %s", qPrintable(artefact));

    // Ready: the start-up window is hidden and stays the log window.
    QTRY_VERIFY_WITH_TIMEOUT(viewableProgramWindows().isEmpty(), startTimeoutMs);
    // A program that crashed has no start-up window either, so the empty list alone does not prove
    // that it became ready.
    QCOMPARE(orbel->state(), QProcess::Running);
    // With no file named, the program shows a blank document.
    QTRY_COMPARE_WITH_TIMEOUT(viewableProgramWindows(false), QStringList{ QStringLiteral("Document1 - Orbel") },
                              startTimeoutMs);
    const QImage document = m_display.screen();
    QVERIFY(document.save(QCoreApplication::applicationDirPath() + QStringLiteral("/tst_program-document.png")));
    endWithSigterm(*orbel);

    // Read after the program has been ended, so that the file holds what it stored during its run
    // and on its way out.
    QSettings settings(user.settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("4.2/SubVersionRun")).toString(), QStringLiteral("4.2.0002"));
}

void TstProgram::oneInstancePerUser()
{
    OutsideUser user;
    std::unique_ptr<QProcess> first = start(user, {});
    QVERIFY(first->waitForStarted());
    // Both waits are needed in this order. Before the program has drawn anything the list is empty
    // too, so waiting only for an empty list would succeed at once, with the first instance not
    // yet ready.
    QTRY_VERIFY_WITH_TIMEOUT(!viewableProgramWindows().isEmpty(), startTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(viewableProgramWindows().isEmpty(), startTimeoutMs);

    // A second start hands its file over and ends.
    std::unique_ptr<QProcess> second = start(user, { QStringLiteral("a.vlod") });
    QVERIFY(second->waitForStarted());
    // This test never creates a.vlod. The exit code 0 below therefore tells of the hand-over, not
    // of a document that was opened.
    QVERIFY(second->waitForFinished(30000));
    // The exit code means nothing after a crash, so the kind of ending is checked first.
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    // A running instance that does not answer keeps no file and says so.
    ::kill(pid_t(first->processId()), SIGSTOP);
    std::unique_ptr<QProcess> unanswered = start(user, { QStringLiteral("b.vlod") });
    QVERIFY(unanswered->waitForFinished(40000));
    ::kill(pid_t(first->processId()), SIGCONT);
    // Code 1 sets the failed hand-over apart from the 0 of an accepted one, and standard error has
    // to name the file that was not taken.
    QCOMPARE(unanswered->exitCode(), 1);
    const QByteArray errors = unanswered->readAllStandardError();
    QVERIFY2(errors.contains("b.vlod"), errors.constData());

    // "--nosingleapp" starts beside it.
    std::unique_ptr<QProcess> beside = start(user, { QStringLiteral("--nosingleapp") });
    QVERIFY(beside->waitForStarted());
    // The first instance is still running, but its start-up window was already seen to hide, so a
    // start-up window found now belongs to the new process.
    QTRY_VERIFY_WITH_TIMEOUT(!viewableProgramWindows().isEmpty() || beside->state() != QProcess::Running,
                             startTimeoutMs);
    QCOMPARE(beside->state(), QProcess::Running);
    QTRY_VERIFY_WITH_TIMEOUT(viewableProgramWindows().isEmpty(), startTimeoutMs);
    endWithSigterm(*beside);

    // Another user never sees this user's instance.
    OutsideUser otherUser;
    std::unique_ptr<QProcess> other = start(otherUser, { QStringLiteral("c.vlod") });
    QVERIFY(other->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!viewableProgramWindows().isEmpty() || other->state() != QProcess::Running,
                             startTimeoutMs);
    // Had c.vlod been handed to the first user's instance, this process would have ended as the
    // second start did. Still running, it is an instance of its own.
    QCOMPARE(other->state(), QProcess::Running);
    QTRY_VERIFY_WITH_TIMEOUT(viewableProgramWindows().isEmpty(), startTimeoutMs);
    endWithSigterm(*other);

    endWithSigterm(*first);
}

void TstProgram::oneInstancePerDisplay()
{
    OutsideDisplay secondDisplay;
    QString error;
    QVERIFY2(secondDisplay.start(&error), qPrintable(error));

    // One user on two displays: two instances, each on its own.
    OutsideUser user;
    std::unique_ptr<QProcess> first = start(user, {});
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_display.hasWindowTitled(QStringLiteral("Document1")) || first->state() != QProcess::Running,
                             startTimeoutMs);
    // Calls the user directly, because the start() of this class uses the shared display.
    std::unique_ptr<QProcess> second = user.start(program, secondDisplay, {});
    QVERIFY(second->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(secondDisplay.hasWindowTitled(QStringLiteral("Document1"))
                                 || second->state() != QProcess::Running,
                             startTimeoutMs);
    // Both are checked once the second is up: neither handed over to the other, and the second
    // start did not end the first.
    QVERIFY2(first->state() == QProcess::Running, first->readAllStandardError().constData());
    QVERIFY2(second->state() == QProcess::Running, second->readAllStandardError().constData());

    // A third start on the first display hands its file to the first.
    const QString path = user.path("home") + QStringLiteral("/third.vlod");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Orbel::Bench::generatedFile(3));
    // Closing flushes QFile's buffer, so the next process finds the whole file on disk.
    file.close();
    std::unique_ptr<QProcess> third = start(user, { path });
    QVERIFY(third->waitForFinished(30000));
    QCOMPARE(third->exitStatus(), QProcess::NormalExit);
    QCOMPARE(third->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_display.hasWindowTitled(QStringLiteral("third.vlod")), startTimeoutMs);
    // Means something only after the wait above: by now the file is open somewhere, and that must
    // not be the second display.
    QVERIFY(!secondDisplay.hasWindowTitled(QStringLiteral("third.vlod")));

    endWithSigterm(*second);
    endWithSigterm(*first);
}

void TstProgram::opensTheFilesItIsGiven()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed (xdotool)");
    OutsideUser user;
    const QString first = user.path("home") + QStringLiteral("/first.vlod");
    const QString second = user.path("home") + QStringLiteral("/second.vlod");
    for (const QString& path : { first, second }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Orbel::Bench::generatedFile(3));
    }
    // A fresh call stands for what was written to the files, so the comparison at the end relies
    // on generatedFile(3) giving the same bytes each time.
    const QByteArray bytes = Orbel::Bench::generatedFile(3);
    // Taken before the program starts, so that a save at a later point shows as a newer time.
    const QDateTime written = QFileInfo(first).lastModified();

    std::unique_ptr<QProcess> orbel = start(user, { first });
    QVERIFY(orbel->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(hasWindowTitled(QStringLiteral("first.vlod")) || orbel->state() != QProcess::Running,
                             startTimeoutMs);
    QVERIFY2(orbel->state() == QProcess::Running, orbel->readAllStandardError().constData());
    // The document named is shown in place of a blank one, unchanged.
    QVERIFY(!hasWindowTitled(QStringLiteral("Document1")));
    // The trailing asterisk in the title marks a document with unsaved changes.
    QVERIFY(!hasWindowTitled(QStringLiteral("first.vlod - Orbel *")));

    // Ctrl+S in the window of an unchanged document writes nothing.
    const QByteArray ids = m_display.run(QStringLiteral("xdotool"),
                                        { QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("first\\.vlod") });
    // The search prints one window id per line, and the first is used: "123\n456\n" gives "123".
    // Without a match the output is empty, and so is the id.
    const QString id = QString::fromLatin1(ids.split('\n').value(0)).trimmed();
    QVERIFY2(!id.isEmpty(), "no window found for first.vlod");
    // The key press below names no window and goes to whichever has the focus, so the focus must
    // have arrived first; "--sync" waits for that.
    m_display.run(QStringLiteral("xdotool"), { QStringLiteral("windowfocus"), QStringLiteral("--sync"), id });
    m_display.run(QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                              QStringLiteral("ctrl+s") });

    // A second start hands its file over; a second window shows it.
    std::unique_ptr<QProcess> handOver = start(user, { second });
    QVERIFY(handOver->waitForFinished(30000));
    QCOMPARE(handOver->exitStatus(), QProcess::NormalExit);
    QCOMPARE(handOver->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(hasWindowTitled(QStringLiteral("second.vlod")), startTimeoutMs);
    QVERIFY(hasWindowTitled(QStringLiteral("first.vlod")));
    QVERIFY(m_display.screen().save(QCoreApplication::applicationDirPath() + QStringLiteral("/tst_program-opened.png")));

    QFile file(first);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    // The time is compared besides the bytes because saving an unchanged document could write
    // identical content. A new QFileInfo is made, as an existing one may answer from its cache.
    QCOMPARE(QFileInfo(first).lastModified(), written);
    endWithSigterm(*orbel);
}

ORBEL_TEST_MAIN(TstProgram)

#include "tst_program.moc"
