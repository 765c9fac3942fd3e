/*
 * Checks how the program finds its folders: the installed ones, their versions for a language, and
 * the user's own copies. Each test starts with settings that point to an empty temporary
 * installation, creates the files it needs and only then makes the object that reads the folders.
 * Language lookups combine that object's resources folder with the language code held by the
 * application environment. Afterwards the singletons, the ini file and both folder trees are
 * cleared, so no test sees the files of another.
 */
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/localizedfolders.h"
#include "core/util/exception.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/userorbelfolders.h"
#include "tests/support/testenvironment.h"

#include <QStandardPaths>
#include <QTest>

using Orbel::OrbelUtil::OrbelInstallationInfo;
using Orbel::OrbelUtil::UserOrbelFolders;
using Orbel::UIUtil::GUIAppEnv;
using Orbel::Util::InstallationInfo;
using Orbel::Util::Settings;
using Orbel::Util::Singleton;

namespace {

QString userIniFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orbel"), QStringLiteral("Orbel"))
        .fileName();
}

// Makes missing parent folders as well. The result is true only if every byte was accepted, so a
// short write counts as a failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestOrbelInstallationInfo : public QObject
{
    Q_OBJECT

private:
    // The path stays the same for the whole run, but cleanup() empties the folder after each test.
    QTemporaryDir m_install;

    QString installPath(const QString& relative) const { return m_install.path() + QLatin1Char('/') + relative; }

private slots:
    // The folders are read when OrbelInstallationInfo is made, so each test
    // makes it once its settings are in place.
    void init()
    {
        QVERIFY(m_install.isValid());
        Settings::create();
        Settings::systemSettings()->setValue(QStringLiteral("ProgramInstallFolder"), m_install.path());
        InstallationInfo::create();
        GUIAppEnv::create();
    }

    void cleanup()
    {
        // The singletons are destroyed first, so that nothing alive can write settings again after
        // the ini file is gone.
        Singleton::destroyAll();
        QFile::remove(userIniFile());
        QVERIFY(QDir(m_install.path()).removeRecursively());
        // removeRecursively() deletes the folder itself too. It is made again under the same path
        // because m_install still refers to it.
        QVERIFY(QDir().mkpath(m_install.path()));
        // This deletes the entire Documents location that the process resolves, so the standard
        // paths must point to a test location. A folder that doesn't exist counts as success,
        // which covers the tests that never make one.
        QVERIFY(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).removeRecursively());
    }

    // The list is the search order: the full code, then the language alone, then "en" as the last
    // resort. Duplicates are left out, so "en_GB" gives two entries and "en" only one.
    void languageList_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("shortCode");

        QTest::newRow("region") << "de_DE" << QStringList{ "de_DE", "de", "en" } << "de";
        QTest::newRow("English region") << "en_GB" << QStringList{ "en_GB", "en" } << "en";
        QTest::newRow("language only") << "fr" << QStringList{ "fr", "en" } << "fr";
        QTest::newRow("English") << "en" << QStringList{ "en" } << "en";
    }

    void languageList()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, expected);
        QFETCH(QString, shortCode);

        // The code is changed on the existing instance, so the list must follow the current code
        // and can't be fixed when the environment is made.
        GUIAppEnv::Instance()->setLanguageCode(code);
        QCOMPARE(GUIAppEnv::Instance()->languageCode(), code);
        QCOMPARE(GUIAppEnv::Instance()->languageList(), expected);
        QCOMPARE(GUIAppEnv::Instance()->shortLanguageCode(), shortCode);
    }

    void installationFolders()
    {
        // Settings may move a folder; the trailing separator goes.
        Settings::userSettings()->setValue(QStringLiteral("ClipartFolder"), QStringLiteral("/srv/clipart//"));
        // The path is normalised beyond its end: the "." part goes too, which gives
        // "/srv/phrases".
        Settings::userSettings()->setValue(QStringLiteral("PhraseBankFilesFolder"), QStringLiteral("/srv/./phrases/"));
        OrbelInstallationInfo::create();

        // None of these folders has been created, so the getters give paths without checking that
        // they exist.
        QCOMPARE(OrbelInstallationInfo::resourcesFolder(), installPath(QStringLiteral("Resources")));
        QCOMPARE(OrbelInstallationInfo::examplesFolder(), installPath(QStringLiteral("Resources/Examples")));
        QCOMPARE(OrbelInstallationInfo::stylesFolder(), installPath(QStringLiteral("Resources/Styles")));
        QCOMPARE(OrbelInstallationInfo::startupFolder(), installPath(QStringLiteral("Resources/Startup")));
        QCOMPARE(OrbelInstallationInfo::documentationFolder(), installPath(QStringLiteral("Documentation")));
        QCOMPARE(OrbelInstallationInfo::helpViewerProgram(), installPath(QStringLiteral("HelpViewer")));
        QCOMPARE(OrbelInstallationInfo::clipartFolder(), QStringLiteral("/srv/clipart"));
        QCOMPARE(OrbelInstallationInfo::phrasebanksFolder(), QStringLiteral("/srv/phrases"));

        // Fixed for the run once made.
        Settings::userSettings()->setValue(QStringLiteral("ClipartFolder"), QStringLiteral("/srv/other"));
        // The value was taken when the object was made. A later change of the setting has no
        // effect until the object is made again.
        QCOMPARE(OrbelInstallationInfo::clipartFolder(), QStringLiteral("/srv/clipart"));
    }

    void missingStoreIsAFailure()
    {
        // Shuts down the settings while the singleton still exists, so that creating the
        // installation info finds no store to read.
        Settings::Instance()->shutdown();
        try {
            OrbelInstallationInfo::create();
            QFAIL("no exception");
        } catch (const Orbel::Util::Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("failed to access settings"));
        }
        // The failed creation must not leave a half-made instance registered.
        QVERIFY(!OrbelInstallationInfo::hasInstance());
    }

    // A folder that is found comes back with a trailing slash and true. Otherwise the base folder
    // comes back without one, and false.
    void localizedFolder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("found");

        QTest::newRow("short code") << "de_DE" << QStringList{ "Resources/de", "Resources/en" } << QString()
                                    << "Resources/de/" << true;
        QTest::newRow("full code first") << "de_CH" << QStringList{ "Resources/de_CH", "Resources/de" } << QString()
                                         << "Resources/de_CH/" << true;
        QTest::newRow("English last") << "fr" << QStringList{ "Resources/en" } << QString() << "Resources/en/"
                                      << true;
        // The search for "fr" tries "fr" and then "en". An installed "de" folder is no substitute,
        // so the base folder is returned.
        QTest::newRow("none") << "fr" << QStringList{ "Resources/de" } << QString() << "Resources" << false;
        QTest::newRow("no base") << "de" << QStringList() << QString() << "Resources" << false;
        // Resources/de exists but has no Tips inside, so it is passed over. A language counts only
        // if the wanted sub-folder is there.
        QTest::newRow("sub-folder decides") << "de" << QStringList{ "Resources/de", "Resources/en/Tips" } << "Tips"
                                            << "Resources/en/Tips/" << true;
        // The path "Resources/.." does exist on disk, so a mere check for existence would accept
        // it and lead out of the resources folder. The code has to be rejected as a folder name.
        QTest::newRow("code is no path") << ".." << QStringList{ "Resources" } << QString() << "Resources" << false;
    }

    void localizedFolder()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, folders);
        QFETCH(QString, subfolder);
        QFETCH(QString, expected);
        QFETCH(bool, found);

        for (const QString& folder : folders)
            QVERIFY(QDir().mkpath(installPath(folder)));
        GUIAppEnv::Instance()->setLanguageCode(code);
        OrbelInstallationInfo::create();

        // Starts as the opposite of the expected answer, so the test fails if the function leaves
        // the flag untouched.
        bool wasFound = !found;
        const QString folder =
            Orbel::UIUtil::localizedFolder(OrbelInstallationInfo::resourcesFolder(), subfolder, &wasFound);
        QCOMPARE(folder, installPath(expected));
        QCOMPARE(wasFound, found);
    }

    void translatedTipsFolder()
    {
        QVERIFY(QDir().mkpath(installPath(QStringLiteral("Resources/de/Tips"))));
        GUIAppEnv::Instance()->setLanguageCode(QStringLiteral("de"));
        OrbelInstallationInfo::create();
        bool found = false;
        QCOMPARE(Orbel::UIUtil::localizedTipsFolder(&found), installPath(QStringLiteral("Resources/de/Tips/")));
        QVERIFY(found);
        // No language has a demos folder, so the resources folder itself is returned. The flag is
        // still true from the tips lookup, and the call must set it to false.
        QCOMPARE(Orbel::UIUtil::localizedDemosFolder(&found), installPath(QStringLiteral("Resources")));
        QVERIFY(!found);
    }

    // The first argument asks for the folder to be made and the second for a refresh from the
    // installed files. With both false the call only names the path and leaves the disk alone.
    void userFolderIsMadeAndFilledOnlyOnRequest()
    {
        QVERIFY(writeFile(installPath(QStringLiteral("Resources/Templates/Essay.vlot")), "essay"));
        QVERIFY(writeFile(installPath(QStringLiteral("Resources/Templates/Science/Report.vlot")), "report"));
        OrbelInstallationInfo::create();

        const QString folder = UserOrbelFolders::templatesFolder(false, false);
        QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                     + QStringLiteral("/Orbel/1.0/Templates"));
        QVERIFY(!QFileInfo::exists(folder));

        // Making the folder copies the installed templates into it, sub-folders included.
        QCOMPARE(UserOrbelFolders::templatesFolder(true, false), folder);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Essay.vlot")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Science/Report.vlot")));

        // An existing folder gets new installed files only with refresh.
        QVERIFY(writeFile(installPath(QStringLiteral("Resources/Templates/Letter.vlot")), "letter"));
        // The folder exists by now, so asking for it again without a refresh copies nothing, and
        // Letter.vlot stays out until the next call.
        UserOrbelFolders::templatesFolder(true, false);
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Letter.vlot")));
        UserOrbelFolders::templatesFolder(true, true);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Letter.vlot")));

        const QString profiles = UserOrbelFolders::profilesFolder(true);
        QVERIFY(QFileInfo(profiles).isDir());
        // Profiles are made as an empty folder, with no installed files copied into it.
        QVERIFY(QDir(profiles).isEmpty());
    }
};

// Nothing here needs widgets or fonts, so the tests run without a graphical application.
ORBEL_TEST_GUILESS_MAIN(TestOrbelInstallationInfo)

#include "tst_orbelinstallationinfo.moc"
