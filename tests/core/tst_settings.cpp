/*
 * Tests the two settings stores, the lookup of other versions' settings and the program folders,
 * with INI files in place of the registry. Before each test the singletons are destroyed and the
 * files of both scopes are emptied. Tests that depend on existing values write them with
 * writeScope before they call Settings::create, then check which scope the main store opened on.
 * Results are read through the live stores, or through separate QSettings objects and raw file
 * bytes where the file itself matters.
 */
#include "core/util/programfolders.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/versionid.h"
#include "tests/support/testenvironment.h"

#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

using namespace Orbel::Util;

namespace {

// The INI file that stands in for one registry scope of the program.
QString iniFile(QSettings::Scope scope)
{
    // A short-lived QSettings is asked for its path, so the helper follows the INI folders
    // wherever the environment has put them. Constructing it writes no file.
    return QSettings(QSettings::IniFormat, scope, QStringLiteral("Orbel"), QStringLiteral("Orbel")).fileName();
}

// This store opens no group, so key has to carry the version itself, as in
// 1.0/ProgramInstallFolder.
void writeScope(QSettings::Scope scope, const QString& key, const QVariant& value)
{
    QSettings store(QSettings::IniFormat, scope, QStringLiteral("Orbel"), QStringLiteral("Orbel"));
    store.setValue(key, value);
    // Puts the value in the file before returning, so the caller can change the file's permissions
    // or open other stores on it next.
    store.sync();
}

// A file that cannot be opened gives an empty array, so a contains check on it fails like one on
// missing text.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Live stores go first, so that none of them can write its values back after the files
        // have been emptied.
        Singleton::destroyAll();
        for (QSettings::Scope scope : { QSettings::UserScope, QSettings::SystemScope }) {
            // This acts only when a folder stands at the INI path, as
            // syncReportsAnUnwritableUserStore makes one. An ordinary file is left alone here and
            // emptied by clear below.
            QDir(iniFile(scope)).removeRecursively();
            QSettings store(QSettings::IniFormat, scope, QStringLiteral("Orbel"), QStringLiteral("Orbel"));
            store.clear();
            store.sync();
        }
    }

    void cleanup()
    {
        Singleton::destroyAll();
        QDir(iniFile(QSettings::UserScope)).removeRecursively();
    }

    void storesLiveUnderTheVersionGroup()
    {
        Settings::create();
        QSettings* user = Settings::userSettings();
        QVERIFY(user);
        QCOMPARE(user->fileName(), iniFile(QSettings::UserScope));
        QVERIFY(user->fileName().startsWith(Orbel::Test::userSettingsFolder()));
        QCOMPARE(user->group(), QStringLiteral("1.0"));
        user->setValue(QStringLiteral("RecentFile"), QStringLiteral("/maps/a.vlod"));
        // The value has to reach the disk through this teardown, as nothing in the test calls
        // sync. fileBytes then reads the file itself and not the cache that QSettings objects
        // share within a process.
        Singleton::destroyAll();
        QVERIFY(fileBytes(iniFile(QSettings::UserScope)).contains("RecentFile=/maps/a.vlod"));
        // Opened without a group, so the full path shows that the version group is really part of
        // the stored key.
        QSettings raw(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orbel"), QStringLiteral("Orbel"));
        QCOMPARE(raw.value(QStringLiteral("1.0/RecentFile")).toString(), QStringLiteral("/maps/a.vlod"));
    }

    void mainStoreFallsBackToUserScope_data()
    {
        QTest::addColumn<QString>("systemKey");
        QTest::newRow("no machine-wide settings") << QString();
        // Leaves group 1.0 with a child group but no value directly in it, which is not enough to
        // make the main store machine-wide.
        QTest::newRow("only sub-groups for this version") << "1.0/Sub/key";
        QTest::newRow("settings of another version only") << "4.2/ProgramInstallFolder";
    }

    void mainStoreFallsBackToUserScope()
    {
        QFETCH(QString, systemKey);
        if (!systemKey.isEmpty())
            writeScope(QSettings::SystemScope, systemKey, QStringLiteral("x"));
        Settings::create();
        QSettings* main = Settings::systemSettings();
        QSettings* user = Settings::userSettings();
        QVERIFY(main && user);
        // The fallback is a second object on the same file and group, not the user store handed
        // out twice.
        QVERIFY(main != user);
        QCOMPARE(main->scope(), QSettings::UserScope);
        QCOMPARE(main->fileName(), user->fileName());
        QCOMPARE(main->group(), user->group());
    }

    void mainStoreIsMachineWideWhenPopulated()
    {
        writeScope(QSettings::SystemScope, QStringLiteral("1.0/ProgramInstallFolder"), QStringLiteral("/opt/orbel"));
        Settings::create();
        QSettings* main = Settings::systemSettings();
        QCOMPARE(main->scope(), QSettings::SystemScope);
        QCOMPARE(main->fileName(), iniFile(QSettings::SystemScope));
        // The store already stands in the version group, so the key goes without 1.0/.
        QCOMPARE(main->value(QStringLiteral("ProgramInstallFolder")).toString(), QStringLiteral("/opt/orbel"));
        // The user store reads what it does not hold from the machine-wide file,
        // and its own value wins once it has one.
        QSettings* user = Settings::userSettings();
        QCOMPARE(user->scope(), QSettings::UserScope);
        QCOMPARE(user->value(QStringLiteral("ProgramInstallFolder")).toString(), QStringLiteral("/opt/orbel"));
        user->setValue(QStringLiteral("ProgramInstallFolder"), QStringLiteral("/home/tester/orbel"));
        // The write above went to the user's file alone. The machine-wide value is hidden from the
        // user store but not changed.
        QCOMPARE(main->value(QStringLiteral("ProgramInstallFolder")).toString(), QStringLiteral("/opt/orbel"));
    }

    void shutdownReleasesStores()
    {
        Settings* settings = Settings::create();
        QCOMPARE(Settings::Instance(), settings);
        QVERIFY(Settings::userSettings());
        settings->shutdown();
        QVERIFY(!Settings::userSettings());
        // The main store fell back to the user scope, which is writable.
        QVERIFY(!Settings::systemSettings());
        // With both stores released there is nothing left to write, and that counts as success.
        QVERIFY(settings->sync());
    }

    void readOnlyMainStoreStaysOpen()
    {
        if (geteuid() == 0)
            QSKIP("File permissions do not bind the superuser");
        writeScope(QSettings::SystemScope, QStringLiteral("1.0/ProgramInstallFolder"), QStringLiteral("/opt/orbel"));
        const QString systemFile = iniFile(QSettings::SystemScope);
        // Changed after writeScope has written the file and before create, so the main store opens
        // on a file that is already read-only.
        QFile::setPermissions(systemFile, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        Settings::create()->shutdown();
        QVERIFY(Settings::systemSettings());
        QVERIFY(!Settings::userSettings());
        Singleton::destroyAll();
        // The owner may write again, so that the next init can empty the file.
        QFile::setPermissions(systemFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void syncReportsAnUnwritableUserStore()
    {
        writeScope(QSettings::SystemScope, QStringLiteral("1.0/ProgramInstallFolder"), QStringLiteral("/opt/orbel"));
        // A folder where the user's INI file belongs cannot be written, even
        // by the superuser.
        QFile::remove(iniFile(QSettings::UserScope));
        // mkpath fails where a plain file of that name exists, hence the removal just before.
        QVERIFY(QDir().mkpath(iniFile(QSettings::UserScope)));
        Settings::create();
        QVERIFY(!Settings::userSettings()->isWritable());
        Settings::systemSettings()->setValue(QStringLiteral("SharedKey"), 7);
        // The user store makes the overall result false, but the main store must still be written
        // and not be skipped because of it.
        QVERIFY(!Settings::Instance()->sync());
        QVERIFY(fileBytes(iniFile(QSettings::SystemScope)).contains("SharedKey=7"));
    }

    void settingsOfOtherVersions()
    {
        // An empty version finds nothing, and neither does a version for which no group is stored.
        QVERIFY(!settingsForVersion(VersionId(), false));
        QVERIFY(!settingsForVersion(VersionId("3.7"), false));

        writeScope(QSettings::UserScope, QStringLiteral("3.7/LanguageCode"), QStringLiteral("de"));
        // Only the first two numbers pick the group: 3.7.12 opens what was stored under 3.7.
        const std::unique_ptr<QSettings> older = settingsForVersion(VersionId("3.7.12"), false);
        QVERIFY(older);
        QCOMPARE(older->scope(), QSettings::UserScope);
        QCOMPARE(older->value(QStringLiteral("LanguageCode")).toString(), QStringLiteral("de"));
        // With true as the second argument the group in the user scope does not count, so the
        // version that was just found is now missing.
        QVERIFY(!settingsForVersion(VersionId("3.7"), true));
        QVERIFY(!settingsForVersion(VersionId("3.8"), false));
    }

    void keyExistence_data()
    {
        // A path reads organisation, application, then groups. It must name at least the
        // application, and its last part must be a group, not a value.
        QTest::addColumn<bool>("machineScope");
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<bool>("exists");

        QTest::newRow("application file") << false << "Orbel/Orbel" << true;
        QTest::newRow("version group") << false << "Orbel/Orbel/1.0" << true;
        QTest::newRow("nested group") << false << "Orbel/Orbel/1.0/Settings" << true;
        QTest::newRow("a value is not a group") << false << "Orbel/Orbel/1.0/TopValue" << false;
        QTest::newRow("other version") << false << "Orbel/Orbel/2.0" << false;
        QTest::newRow("other application") << false << "Orbel/Other" << false;
        QTest::newRow("organisation only") << false << "Orbel" << false;
        QTest::newRow("empty") << false << "" << false;
        QTest::newRow("machine scope") << true << "Orbel/Orbel/1.0" << false;
    }

    void keyExistence()
    {
        QFETCH(bool, machineScope);
        QFETCH(QString, keyPath);
        QFETCH(bool, exists);
        writeScope(QSettings::UserScope, QStringLiteral("1.0/TopValue"), 1);
        // Makes Settings a group that holds no value itself, only the sub-group language. It must
        // be found all the same.
        writeScope(QSettings::UserScope, QStringLiteral("1.0/Settings/language/Type"), QStringLiteral("String"));
        QCOMPARE(registryKeyExists(machineScope ? QSettings::SystemScope : QSettings::UserScope, keyPath), exists);
        // Looking never makes a file.
        QVERIFY(!QFileInfo::exists(Orbel::Test::userSettingsFolder() + QStringLiteral("/Orbel/Other.ini")));
    }

    void userProgramFolders()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString expected = documents + QStringLiteral("/Orbel/1.0");
        // An empty version stands for the running one, here 1.0. With false the path is only
        // worked out, so the folder must still be missing on the next line.
        QCOMPARE(userProgramFolder(false, VersionId()), expected);
        QVERIFY(!userProgramFolderExists(VersionId()));
        // With true the folder is created as well, and 1.0.5 shares the folder of 1.0.
        QCOMPARE(userProgramFolder(true, VersionId("1.0.5")), expected);
        QVERIFY(QFileInfo(expected).isDir());
        QVERIFY(userProgramFolderExists(VersionId()));

        QCOMPARE(userProgramFolder(true, VersionId("3.7")), documents + QStringLiteral("/Orbel/3.7"));
        QVERIFY(userProgramFolderExists(VersionId("3.7")));
        QVERIFY(!userProgramFolderExists(VersionId("3.8")));
    }

    void machineWideUserFolderName_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("expected");
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QTest::newRow("with a macro") << "%USERDOCUMENTS%/Custom" << documents + "/Custom";
        // A configured name without a macro is passed over, so the result is the default folder
        // under the user's documents.
        QTest::newRow("without a macro is ignored") << "/srv/orbel" << documents + "/Orbel/1.0";
    }

    void machineWideUserFolderName()
    {
        QFETCH(QString, configured);
        QFETCH(QString, expected);
        writeScope(QSettings::SystemScope, QStringLiteral("1.0/UserApplicationDataFolderName"), configured);
        QCOMPARE(userProgramFolder(true, VersionId()), expected);
        // A configured folder is the installation's business: never made here.
        if (configured.contains(QLatin1Char('%')))
            QVERIFY(!QFileInfo::exists(expected));
    }

    void systemFolders()
    {
        QCOMPARE(tempFolder(false), QDir::tempPath());
        // Checks the test environment too: without its redirection the program would be using the
        // real temporary folder.
        QVERIFY(tempFolder(false).startsWith(Orbel::Test::testRoot()));
        QCOMPARE(userDocumentsFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QCOMPARE(userPicturesFolder(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        createUserFolders();
        QVERIFY(QFileInfo(userProgramFolder(false, VersionId())).isDir());
        QVERIFY(QFileInfo(tempFolder(false)).isDir());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
