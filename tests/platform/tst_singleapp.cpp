/*
 * Checks how a second instance of a program finds the first and hands it a message. The framing
 * tests feed bytes straight to a FrameReader; the others create LocalInstance objects under a
 * shared id, mostly within this process, and talk to them over their local socket. The environment
 * decides who meets whom, so init gives each run its own runtime folder, and tests change
 * variables before they construct an instance. A sender works on a second thread while this one
 * turns the event loop. Besides running the tests, main can act as a child process that holds an
 * instance until it is killed.
 */
#include "platform/singleapp/framereader.h"
#include "platform/singleapp/localinstance.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

using Orbel::SingleApp::FrameReader;
using Orbel::SingleApp::LocalInstance;

namespace {

// A frame starts with the byte length of its text, four bytes with the highest first: header(10)
// gives 00 00 00 0a.
QByteArray header(quint32 length)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(length, bytes.data());
    return bytes;
}

// Sends from a thread of its own: the receiver answers from this thread's
// event loop, which a sender waiting here would block.
bool sendFromThread(const QString& id, const QString& message, bool* senderSawRunning)
{
    // Written by the sending thread and read by this one, hence atomic.
    std::atomic<bool> sent = false;
    std::atomic<bool> running = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        LocalInstance sender(id);
        running = sender.isRunning();
        if (running)
            sent = sender.sendMessage(message, 5000);
    }));
    thread->start();
    // The receiver answers from this thread's event loop.
    const QDeadlineTimer deadline(15000);
    // The 15 seconds exceed the sender's own 5, so a sender that gets no answer normally gives up
    // first.
    while (!thread->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The thread's function refers to locals of this one, so it has to be over before they go,
    // even past the deadline.
    thread->wait();
    // Callers that do not care pass null.
    if (senderSawRunning)
        *senderSawRunning = running;
    return sent;
}

} // namespace

class TstSingleApp : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each of its data rows, so no row meets the lock or socket
    // of an earlier one.
    void init();
    void cleanup();

    void frameReader_data();
    void frameReader();
    void frameEncoding();

    void secondInstanceHandsItsMessageOver();
    void holderThatDiedLeavesItsLockToTheNext();
    void hugeAnnouncementIsDroppedWithoutAllocation();
    void badAndSilentPeersAreDropped();
    void usersWithTheirOwnRuntimeFoldersNeverMeet();
    void oneInstancePerDisplay_data();
    void oneInstancePerDisplay();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
    // The display variables as the test found them.
    QList<std::pair<const char*, std::optional<QByteArray>>> m_displayVariables;
};

void TstSingleApp::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    // Has to be set before a test constructs its first LocalInstance.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    m_displayVariables.clear();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_ID" }) {
        // An empty optional means the variable was unset, which differs from set but empty;
        // cleanup restores the two cases differently.
        m_displayVariables.append(
            { name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt });
    }
}

void TstSingleApp::cleanup()
{
    for (const auto& [name, value] : std::as_const(m_displayVariables)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // The instances are locals of the test function, so they are gone by the time their folder is
    // removed.
    m_runtime.reset();
}

void TstSingleApp::frameReader_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");

    // 17 characters but 20 bytes in UTF-8, so a length counted in characters would not pass.
    const QByteArray text = QStringLiteral("open /tmp/é漢.vlod").toUtf8();
    const QByteArray frame = header(quint32(text.size())) + text;
    QTest::newRow("whole") << QList<QByteArray>{ frame } << int(FrameReader::Complete)
                           << QStringLiteral("open /tmp/é漢.vlod");
    QList<QByteArray> bytes;
    for (const char c : frame)
        bytes.append(QByteArray(1, c));
    QTest::newRow("byte by byte") << bytes << int(FrameReader::Complete) << QStringLiteral("open /tmp/é漢.vlod");
    // The first cut falls inside the header. The second chunk holds the header's last two bytes
    // and the first byte of the text.
    QTest::newRow("header split") << QList<QByteArray>{ frame.left(2), frame.mid(2, 3), frame.mid(5) }
                                  << int(FrameReader::Complete) << QStringLiteral("open /tmp/é漢.vlod");
    QTest::newRow("trailing bytes ignored") << QList<QByteArray>{ frame + QByteArray("junk") }
                                            << int(FrameReader::Complete) << QStringLiteral("open /tmp/é漢.vlod");
    // With one byte missing the reader still waits and gives no partial text.
    QTest::newRow("short") << QList<QByteArray>{ frame.left(frame.size() - 1) } << int(FrameReader::NeedMore)
                           << QString();
    QTest::newRow("zero length") << QList<QByteArray>{ header(0) } << int(FrameReader::Bad) << QString();
    // The header alone is enough to refuse the frame; no text follows it here.
    QTest::newRow("one byte over the cap")
        << QList<QByteArray>{ header(FrameReader::MaxFrameBytes + 1) } << int(FrameReader::Bad) << QString();
    // 0xc3 opens a two-byte character and 0x28 cannot continue one. The length is right, so only
    // the decoding can fail.
    QTest::newRow("not UTF-8") << QList<QByteArray>{ header(2) + QByteArray("\xc3\x28") } << int(FrameReader::Bad)
                               << QString();
    const QByteArray largest(int(FrameReader::MaxFrameBytes), 'a');
    QTest::newRow("at the cap") << QList<QByteArray>{ header(FrameReader::MaxFrameBytes) + largest }
                                << int(FrameReader::Complete) << QString::fromLatin1(largest);
}

void TstSingleApp::frameReader()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(int, state);
    QFETCH(QString, message);

    FrameReader reader;
    // Results of the single calls are not looked at: only the state after the last chunk counts.
    for (const QByteArray& chunk : chunks)
        reader.feed(chunk);
    QCOMPARE(int(reader.state()), state);
    QCOMPARE(reader.message(), message);
}

void TstSingleApp::frameEncoding()
{
    const QString text = QStringLiteral("show");
    FrameReader reader;
    QCOMPARE(reader.feed(FrameReader::encode(text)), FrameReader::Complete);
    QCOMPARE(reader.message(), text);

    // What the reader would refuse has no encoding either: an empty text would announce length
    // zero, and the next one is a byte over the cap.
    QVERIFY(FrameReader::encode(QString()).isEmpty());
    QVERIFY(FrameReader::encode(QString(int(FrameReader::MaxFrameBytes) + 1, QLatin1Char('a'))).isEmpty());
}

void TstSingleApp::secondInstanceHandsItsMessageOver()
{
    // The process id keeps test runs that go on side by side from sharing a name.
    const QString id = QStringLiteral("Orbel-test-%1").arg(QCoreApplication::applicationPid());
    LocalInstance first(id);
    QVERIFY(!first.isRunning());
    QVERIFY(first.isPrimary());
    QSignalSpy received(&first, &LocalInstance::messageReceived);

    bool senderSawRunning = false;
    // The percent escapes must arrive as they are, not decoded.
    const QString message = QStringLiteral("open %2Fhome%2Fu%2Fa%20b.vlod");
    QVERIFY(sendFromThread(id, message, &senderSawRunning));
    QVERIFY(senderSawRunning);
    // Waits with the event loop running, since the signal may come after the sender's thread has
    // ended.
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), message);

    // The lock and the socket are the user's alone.
    QVERIFY(QFileInfo(first.serverName()).exists());
    // Keeps only the read and write bits of group and others; none of them may be set. The owner's
    // bits do not matter here.
    QCOMPARE(QFileInfo(first.serverName()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup
                                                            | QFile::WriteGroup),
             QFile::Permissions());

    // Nobody else may send as long as the first runs.
    QVERIFY(!first.sendMessage(message, 100));
    // The refused message must not come back through the instance's own signal.
    QCOMPARE(received.count(), 1);
}

void TstSingleApp::holderThatDiedLeavesItsLockToTheNext()
{
    const QString id = QStringLiteral("Orbel-stale-%1").arg(QCoreApplication::applicationPid());
    QProcess holder;
    // Starts this same program again; the hold branch of main takes the id and the runtime folder
    // as arguments.
    holder.start(QCoreApplication::applicationFilePath(),
                 { QStringLiteral("--hold"), id, m_runtime->path() });
    QVERIFY2(holder.waitForStarted(), qPrintable(holder.errorString()));
    // Also stops waiting when the child has exited, so a holder that failed shows at once in the
    // next comparison.
    QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine() || holder.state() == QProcess::NotRunning, 10000);
    QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));

    {
        // While the holder lives its lock counts. The scope removes this instance before the next
        // one is tried.
        LocalInstance whileHeld(id);
        QVERIFY(whileHeld.isRunning());
    }

    holder.kill(); // SIGKILL: the lock file and the socket stay behind
    // The holder must really be dead before the next instance looks at its lock.
    QVERIFY(holder.waitForFinished());
    LocalInstance next(id);
    // The lock file is there, yet the file alone must not pass for a running instance.
    QVERIFY(QFileInfo::exists(next.lockFilePath()));
    QVERIFY(!next.isRunning());
    QVERIFY(next.isPrimary());

    QSignalSpy received(&next, &LocalInstance::messageReceived);
    // Taking over the lock is not enough: the new holder must also receive messages in spite of
    // the old socket.
    QVERIFY(sendFromThread(id, QStringLiteral("show"), nullptr));
    QTRY_COMPARE(received.count(), 1);
}

void TstSingleApp::hugeAnnouncementIsDroppedWithoutAllocation()
{
    FrameReader reader;
    // Announces 2 GiB, a length that would turn negative in a signed 32-bit integer. It is refused
    // from the header, before anything is buffered.
    QCOMPARE(reader.feed(header(0x80000000u)), FrameReader::Bad);
    QCOMPARE(reader.bufferedBytes(), 0);
    // Bad is final: later bytes neither change the state nor pile up.
    QCOMPARE(reader.feed(QByteArray(64, 'a')), FrameReader::Bad);
    QCOMPARE(reader.bufferedBytes(), 0);

    const QString id = QStringLiteral("Orbel-huge-%1").arg(QCoreApplication::applicationPid());
    LocalInstance instance(id);
    QVERIFY(!instance.isRunning());
    QSignalSpy received(&instance, &LocalInstance::messageReceived);

    // A bare socket, because FrameReader::encode would give no frame for such a length.
    QLocalSocket peer;
    peer.connectToServer(instance.serverName());
    QVERIFY(peer.waitForConnected(5000));
    peer.write(header(0x80000000u) + QByteArray(64, 'a'));
    // Both ends live in this thread; the waiting macro turns the event loop that lets the instance
    // read and hang up.
    QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(peer.bytesAvailable(), 0);
    QCOMPARE(received.count(), 0);
}

void TstSingleApp::badAndSilentPeersAreDropped()
{
    const QString id = QStringLiteral("Orbel-silent-%1").arg(QCoreApplication::applicationPid());
    LocalInstance instance(id);
    QVERIFY(!instance.isRunning());
    QSignalSpy received(&instance, &LocalInstance::messageReceived);

    QLocalSocket badUtf8;
    badUtf8.connectToServer(instance.serverName());
    QVERIFY(badUtf8.waitForConnected(5000));
    badUtf8.write(header(2) + QByteArray("\xc3\x28"));
    QTRY_COMPARE(badUtf8.state(), QLocalSocket::UnconnectedState);

    // Half a frame, then nothing: dropped after the silence time-out.
    QLocalSocket silent;
    silent.connectToServer(instance.serverName());
    QVERIFY(silent.waitForConnected(5000));
    silent.write(header(10) + QByteArray("abc"));
    // The header promises ten bytes and three come. The extra three seconds leave room for a slow
    // machine.
    QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, LocalInstance::SilenceTimeoutMs + 3000);
    QCOMPARE(received.count(), 0);
}

void TstSingleApp::usersWithTheirOwnRuntimeFoldersNeverMeet()
{
    const QString id = QStringLiteral("Orbel-users-%1").arg(QCoreApplication::applicationPid());
    LocalInstance first(id);
    QVERIFY(!first.isRunning());

    QTemporaryDir otherRuntime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(otherRuntime.path()));
    LocalInstance other(id);
    QVERIFY(!other.isRunning());
    QVERIFY(other.isPrimary());
    // Same id, but another folder gives another socket, so neither instance can reach the other.
    QVERIFY(other.serverName() != first.serverName());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));

    // A runtime folder others can enter is not used.
    QTemporaryDir open;
    // QTemporaryDir makes a folder for its owner alone, 0700 on Unix; this opens it to others as
    // 0705.
    QFile::setPermissions(open.path(), QFile::permissions(open.path()) | QFile::ReadOther | QFile::ExeOther);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
    LocalInstance elsewhere(id);
    // Where the instance goes instead is left open; only this folder is ruled out.
    QVERIFY(!elsewhere.serverName().startsWith(open.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
}

namespace {

// "DISPLAY|WAYLAND_DISPLAY|XDG_SESSION_ID", an empty part unset.
void setDesktop(const QString& desktop)
{
    const QStringList parts = desktop.split(QLatin1Char('|'));
    // In the order of the parts of the string.
    const char* names[] = { "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_ID" };
    for (int i = 0; i < 3; ++i) {
        // A part missing from a shorter string reads as empty and is unset too.
        if (parts.value(i).isEmpty())
            qunsetenv(names[i]);
        else
            qputenv(names[i], parts.value(i).toLocal8Bit());
    }
}

} // namespace

void TstSingleApp::oneInstancePerDisplay_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("handsOver");

    QTest::newRow("same X display") << ":57||" << ":57||" << true;
    // The screen after the dot is dropped, so :57.0 is display :57.
    QTest::newRow("screen number does not count") << ":57||" << ":57.0||" << true;
    QTest::newRow("unix host is this machine") << ":57||" << "unix:57.1||" << true;
    QTest::newRow("other X display") << ":57||" << ":58||" << false;
    QTest::newRow("same number on another host") << ":57||" << "remote:57||" << false;
    QTest::newRow("other Wayland display") << "|wayland-0|" << "|wayland-1|" << false;
    // Both displays together make up the identity, so sharing only the Wayland one is not enough.
    QTest::newRow("Wayland with and without its X server") << ":0|wayland-0|" << "|wayland-0|" << false;
    // The session id counts only when no display is set, as the next row shows.
    QTest::newRow("login session does not split a display") << ":57||4" << ":57||" << true;
    QTest::newRow("without a display the login session counts") << "||4" << "||5" << false;
    QTest::newRow("without display or session") << "||" << "||" << true;
}

void TstSingleApp::oneInstancePerDisplay()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, handsOver);

    const QString id = QStringLiteral("Orbel-display-%1").arg(QCoreApplication::applicationPid());
    setDesktop(first);
    LocalInstance running(id);
    QVERIFY(!running.isRunning());
    QSignalSpy received(&running, &LocalInstance::messageReceived);

    // The first instance keeps the name it got under the first desktop; the sender and the third
    // instance below are made under the second.
    setDesktop(second);
    bool senderSawRunning = false;
    QCOMPARE(sendFromThread(id, QStringLiteral("show"), &senderSawRunning), handsOver);
    QCOMPARE(senderSawRunning, handsOver);
    if (handsOver)
        QTRY_COMPARE(received.count(), 1);
    // A third instance, made in this thread once the sender's is gone, must come to the same
    // answer.
    LocalInstance beside(id);
    QCOMPARE(beside.isRunning(), handsOver);
    QCOMPARE(beside.serverName() == running.serverName(), handsOver);
}

// The test runs itself as the holder of an instance with "--hold <id>
// <runtime folder>", so that a real process can die holding the lock.
int main(int argc, char* argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--hold") == 0) {
        // Comes before the instance is made, so that the child uses the test's folder.
        qputenv("XDG_RUNTIME_DIR", argv[3]);
        QCoreApplication app(argc, argv);
        LocalInstance instance(QString::fromLocal8Bit(argv[2]));
        // The parent sees the child exit without its ready line.
        if (instance.isRunning())
            return 2;
        std::printf("ready\n");
        // Output to a pipe is buffered, and exec does not return until the kill, so without the
        // flush the parent would wait in vain.
        std::fflush(stdout);
        return QCoreApplication::exec();
    }
    Orbel::Test::prepareEnvironment();
    QCoreApplication app(argc, argv);
    Orbel::Test::prepareApplication();
    TstSingleApp tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_singleapp.moc"
