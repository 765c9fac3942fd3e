// The real program restarted by the desktop after a log-out: Qt hands it
// "-session <id>_<key>", and the session stored under that id reopens its
// documents in their windows, the changed one from its autosave copy.
#include "tests/support/generatednativefile.h"
#include "tests/support/outsideprogram.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <memory>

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

private:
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

ORBEL_TEST_MAIN(TstSessionRestart)

#include "tst_sessionrestart.moc"
