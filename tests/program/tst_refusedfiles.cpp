// Files the program cannot open, given on its command line before one it
// can: the real program under an X server tells the user in a box which
// file and why, goes on running and opens the sound file after it.
#include "tests/support/generatednativefile.h"
#include "tests/support/outsideprogram.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <memory>

#include <unistd.h>

using Orbel::Test::OutsideDisplay;
using Orbel::Test::OutsideUser;

namespace {

// Gives the program two paths, a file it must refuse and then a good one, and reads the message
// box it shows. Each data row names a file and the reason expected in the box; the test builds the
// matching obstacle in a fresh user's home, starts the program and compares the text. It then
// waits for the good file's window, which shows that the refusal did not stop the program. The
// rows share one display, so the program is ended after each.
const QString program = QStringLiteral(ORBEL_PROGRAM);
constexpr int startTimeoutMs = 120000;

// True only if all bytes were accepted. Empty input works too: opening creates the file, and 0
// bytes written equals size 0.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TstRefusedFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boxNamesTheFileAndWhy_data();
    void boxNamesTheFileAndWhy();

private:
    OutsideDisplay m_display;
};

void TstRefusedFiles::initTestCase()
{
    // The parentheses around the list are needed: the preprocessor would otherwise split the
    // macro's arguments at the comma inside the braces.
    ORBEL_PREPARE_OUTSIDE(m_display, program, (QStringList{ QStringLiteral("xdotool"), QStringLiteral("xclip") }));
}

void TstRefusedFiles::boxNamesTheFileAndWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("does not exist") << "missing.vlod" << "it does not exist.";
    QTest::newRow("a folder") << "folder.vlod" << "it is a folder, not a file.";
    QTest::newRow("cannot be read") << "secret.vlod" << "you have no permission to read it.";
    QTest::newRow("empty") << "empty.vlod" << "it is empty.";
    QTest::newRow("a picture") << "picture.vlod" << "it is not a document this program reads.";
    // This reason ends in a colon because the reader's own explanation follows it; the test checks
    // that part separately.
    QTest::newRow("damaged") << "broken.vlod" << "it is damaged:";
}

void TstRefusedFiles::boxNamesTheFileAndWhy()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    // Root reads every file: the unreadable one is tried by another user.
    const bool unreadable = name == QLatin1String("secret.vlod");
    // Only the unreadable file needs another user, and only when the test runs as root. In the
    // other cases -1 is passed for the user id.
    const bool asOtherUser = unreadable && ::geteuid() == 0;
    if (asOtherUser && !Orbel::Test::missingTool({ QStringLiteral("setpriv") }).isEmpty())
        QSKIP("the test runs as root, who can read every file, and setpriv (util-linux) is missing to run the "
              "program as another user");
    OutsideUser user(asOtherUser ? Orbel::Test::otherUserId() : -1);

    const QString home = user.path("home");
    const QString refused = QDir(home).filePath(name);
    // The name picks the obstacle. "missing.vlod" matches no branch, so nothing is created for it.
    if (name == QLatin1String("folder.vlod")) {
        QVERIFY(QDir().mkpath(refused));
    } else if (name == QLatin1String("secret.vlod")) {
        QVERIFY(writeBytes(refused, Orbel::Bench::generatedFile(3)));
        // Permissions are taken away after writing, since a file without them could not be opened
        // for writing by an ordinary user.
        QVERIFY(QFile::setPermissions(refused, QFile::Permissions()));
    } else if (name == QLatin1String("empty.vlod")) {
        QVERIFY(writeBytes(refused, QByteArray()));
    } else if (name == QLatin1String("picture.vlod")) {
        QImage picture(32, 32, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // The format is given explicitly, as the suffix .vlod tells QImage of no picture format.
        QVERIFY(picture.save(refused, "PNG"));
    } else if (name == QLatin1String("broken.vlod")) {
        QVERIFY(QFile::copy(Orbel::Test::testDataFolder() + QStringLiteral("/../program/data/broken.vlod"), refused));
    }
    const QString sound = QDir(home).filePath(QStringLiteral("sound.vlod"));
    QVERIFY(writeBytes(sound, Orbel::Bench::generatedFile(3)));
    // Has to follow the last file written and come before the start, so that all the files are in
    // place when it runs.
    user.takeOwnership();
    // Left out for another user, because isReadable() answers for the test's own process, which is
    // root in that case.
    if (unreadable && !asOtherUser)
        QVERIFY2(!QFileInfo(refused).isReadable(), "the test's user can read a file without read permission");

    std::unique_ptr<QProcess> orbel = user.start(program, m_display, { refused, sound });
    QVERIFY2(orbel->waitForStarted(), qPrintable(orbel->errorString()));
    const QString title = QStringLiteral("Cannot Open File");
    QTRY_VERIFY_WITH_TIMEOUT(m_display.hasWindowTitled(title) || orbel->state() != QProcess::Running, startTimeoutMs);
    QVERIFY2(orbel->state() == QProcess::Running, orbel->readAllStandardError().constData());

    const QString text = m_display.boxText(title);
    QVERIFY2(text.contains(QDir::toNativeSeparators(refused)), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    // A damaged file's box gives the reader's own words, not a version it
    // failed to find.
    QVERIFY2(!text.contains(QStringLiteral("Failed to determine file version")), qPrintable(text));
    // Takes what follows the reason and wants more than 10 characters of it. After "it is
    // damaged:" a text such as "unexpected end" has 14 and passes, while a bare reason leaves 0
    // and fails.
    if (name == QLatin1String("broken.vlod"))
        QVERIFY2(text.section(reason, 1).trimmed().size() > 10, qPrintable(text));

    // The program goes on, with the file after it open and no blank one.
    QTRY_VERIFY_WITH_TIMEOUT(m_display.hasWindowTitled(QStringLiteral("sound.vlod")), startTimeoutMs);
    // Checked once the good file is open, when the program has settled which documents it shows.
    QVERIFY(!m_display.hasWindowTitled(QStringLiteral("Document1")));
    QString error;
    QVERIFY2(Orbel::Test::endWithSigterm(*orbel, &error), qPrintable(error));
}

ORBEL_TEST_MAIN(TstRefusedFiles)

#include "tst_refusedfiles.moc"
