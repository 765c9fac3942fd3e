/*
 * Writes an ini file the way an installer would and checks what InstallationInfo makes of it, then
 * checks the application strings and the build and platform texts. initTestCase writes the file
 * once, while init and cleanup build and destroy the singletons around each test. Slots run in the
 * order they are declared, and this order matters: readsOnce adds a value to the file and
 * defaultsWithoutInstallerValues deletes it, so tests that need the installer's values must stand
 * before them.
 */
#include "core/buildinfo.h"
#include "core/util/applicationstrings.h"
#include "core/util/buildtext.h"
#include "core/util/installationinfo.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "tests/support/testenvironment.h"

#include <QTest>

using Orbel::Util::InstallationInfo;
using Orbel::Util::Settings;
using Orbel::Util::Singleton;

namespace {

// The machine-wide store of the running version, as an installer leaves it.
QString machineStoreFile()
{
    return Orbel::Test::systemSettingsFolder() + QStringLiteral("/Orbel/Orbel.ini");
}

} // namespace

class TestInstallationInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QSettings machine(machineStoreFile(), QSettings::IniFormat);
        machine.beginGroup(QStringLiteral("1.0"));
        // The untidy path is deliberate: cleaned of the double slash, "." and "bin/..", it has to
        // come out as /opt/orbel. InstallUserName is left unset so that its default shows.
        machine.setValue(QStringLiteral("ProgramInstallFolder"), QStringLiteral("/opt//orbel/./bin/../"));
        machine.setValue(QStringLiteral("InstallCompanyName"), QStringLiteral("Écoles Réunies"));
        // sync() writes the file now, so the status below also covers a failed write and the
        // objects made in init() find the values.
        machine.sync();
        QCOMPARE(machine.status(), QSettings::NoError);
    }

    // Runs before each test, with cleanup() after it, so no test sees values that an earlier
    // InstallationInfo has read.
    void init()
    {
        Settings::create();
        InstallationInfo::create();
    }

    void cleanup() { Singleton::destroyAll(); }

    void readsInstallerValues()
    {
        QCOMPARE(InstallationInfo::installFolder(), QStringLiteral("/opt/orbel"));
        QCOMPARE(InstallationInfo::installCompanyName(), QStringLiteral("Écoles Réunies"));
        QCOMPARE(InstallationInfo::installUserName(), QStringLiteral("unknown user"));
        QCOMPARE(InstallationInfo::applicationFolder(), QCoreApplication::applicationDirPath());
    }

    void readsOnce()
    {
        QSettings machine(machineStoreFile(), QSettings::IniFormat);
        // init() has already built the object, so this later value must not show. It stays in the
        // file until the next test removes it.
        machine.setValue(QStringLiteral("1.0/InstallUserName"), QStringLiteral("Pat"));
        machine.sync();
        QCOMPARE(InstallationInfo::installUserName(), QStringLiteral("unknown user"));
    }

    void defaultsWithoutInstallerValues()
    {
        // Made again, it reads afresh, from a machine that holds nothing.
        Singleton::destroyAll();
        // remove() returns false for a missing file, so this also confirms that the installer's
        // file was there until now.
        QVERIFY(QFile::remove(machineStoreFile()));
        Settings::create();
        InstallationInfo::create();

        QCOMPARE(InstallationInfo::installFolder(), QDir::cleanPath(QCoreApplication::applicationDirPath()));
        QCOMPARE(InstallationInfo::installUserName(), QStringLiteral("unknown user"));
        QCOMPARE(InstallationInfo::installCompanyName(), QStringLiteral("unknown company"));
    }

    // Valid indexes run from 0 to 28. Outside them a set is ignored and a get returns an empty
    // text.
    void applicationStrings_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("stored");

        QTest::newRow("first") << 0 << true;
        QTest::newRow("update host") << 19 << true;
        QTest::newRow("last") << 28 << true;
        QTest::newRow("one past") << 29 << false;
        QTest::newRow("negative") << -1 << false;
    }

    void applicationStrings()
    {
        QFETCH(int, index);
        QFETCH(bool, stored);

        QVERIFY(Orbel::Util::applicationString(index).isEmpty());
        Orbel::Util::setApplicationString(index, "updates.example.org");
        QCOMPARE(Orbel::Util::applicationString(index), stored ? QByteArray("updates.example.org") : QByteArray());
        if (!stored)
            return;
        // A null text leaves the slot as it was; an empty one clears it.
        Orbel::Util::setApplicationString(index, nullptr);
        QCOMPARE(Orbel::Util::applicationString(index), QByteArray("updates.example.org"));
        Orbel::Util::setApplicationString(index, "");
        QVERIFY(Orbel::Util::applicationString(index).isEmpty());
    }

    void applicationStringIsACopy()
    {
        char text[] = "orbel";
        Orbel::Util::setApplicationString(3, text);
        // Changing the caller's buffer afterwards must not alter the stored text, so callers may
        // reuse or free theirs.
        text[0] = 'X';
        QCOMPARE(Orbel::Util::applicationString(3), QByteArray("orbel"));
    }

    void buildTextOfDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");

        QTest::newRow("epoch day") << QDate(2002, 1, 1) << "Build 0";
        QTest::newRow("next day") << QDate(2002, 1, 2) << "Build 1";
        QTest::newRow("a year on") << QDate(2003, 1, 1) << "Build 365";
        // The number counts days since 1 January 2002: 365 + 365 for two years, 31 for January and
        // 29 for the leap February make 790.
        QTest::newRow("over a leap day") << QDate(2004, 3, 1) << "Build 790";
        QTest::newRow("invalid") << QDate() << "Build 0";
    }

    void buildTextOfDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(Orbel::Util::buildText(date), text);
    }

    void buildTextOfThisBuild()
    {
        // The configure step writes noon UTC of the build day.
        QCOMPARE(ORBEL_BUILD_TIMESTAMP % 86400, 43200);
        // Noon is twelve hours from either midnight, so the local date equals the UTC date in
        // zones less than twelve hours away.
        const QDate built = QDateTime::fromSecsSinceEpoch(ORBEL_BUILD_TIMESTAMP).toLocalTime().date();
        QVERIFY(built > QDate(2002, 1, 1));
        QCOMPARE(Orbel::Util::buildText(), Orbel::Util::buildText(built));
    }

    // The expected texts are fixed to Linux, so this test can only pass in a build for that
    // platform.
    void platformTexts()
    {
        QCOMPARE(Orbel::Util::platformKey(), QStringLiteral("linux"));
        QCOMPARE(Orbel::Util::operatingSystemName(), QStringLiteral("Linux"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestInstallationInfo)

#include "tst_installationinfo.moc"
