/*
 * Checks the folders the program sets up for a user, the choice of a widget style and the loading
 * of fonts from a folder. Before each test, init builds a small installation in a temporary folder
 * and points the settings at it; the folder functions then copy from its Resources into the user's
 * folders. After each test, cleanup drops the singletons, the user's folders and the stored
 * settings, so each test starts as if the program had never run. Several checks that a folder is
 * missing depend on that.
 */
#include "app/applicationstyles.h"
#include "core/uiutil/guiappenv.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/programfolders.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/userorbelfolders.h"
#include "core/util/versionid.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Orbel::OrbelUtil::UserOrbelFolders;

namespace {

// Creates the missing parent folders, then writes the file anew. A failed open and a short write
// both give false. The destructor closes the file on return, so the bytes can be read right
// afterwards.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What ensureUserFolders is asked for, one bit per folder in its order.
enum Folder {
    // Each folder is a power of two, so sets combine with a bitwise or. The start-up's set is
    // 1+2+4+8+16+32+64 = 127, which leaves out only Clipart with 128.
    Templates = 1,
    Profiles = 2,
    Icons = 4,
    Dictionaries = 8,
    SubjectDictionaries = 16,
    Styles = 32,
    Phrasebanks = 64,
    Clipart = 128,
};

} // namespace

class TstFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ensureUserFolders_data();
    void ensureUserFolders();
    void iconsFolderWithoutPictures();
    void refreshCopiesWhatChanged();
    void styles();
    void loadFontsReadsOnlyFontFiles();

private:
    // The stand-alone installation of the current test. It is released last in cleanup, after the
    // singletons that were given its path.
    std::unique_ptr<QTemporaryDir> m_install;
};

void TstFolders::init()
{
    m_install = std::make_unique<QTemporaryDir>();
    Orbel::Util::Settings::create();
    // The path is stored before the two installation singletons are created, so they find the
    // temporary folder no matter when they read it.
    Orbel::Util::Settings::systemSettings()->setValue(QStringLiteral("ProgramInstallFolder"), m_install->path());
    const QString resources = m_install->path() + QStringLiteral("/Resources/");
    // Every file holds its own relative path as content. The clipart picture lies one folder
    // deeper, which shows whether copying goes into subfolders. Profiles and icons have no
    // originals here.
    for (const char* file : { "Templates/Report.vlot", "Dictionaries/en_US.dic", "SubjectDictionaries/Biology.dic",
                              "Styles/Plain.style", "Phrasebanks/Essay.txt", "Clipart/Animals/cat.png" })
        QVERIFY(writeFile(resources + QLatin1String(file), QByteArray(file)));
    Orbel::Util::InstallationInfo::create();
    Orbel::OrbelUtil::OrbelInstallationInfo::create();
}

void TstFolders::cleanup()
{
    Orbel::Util::Singleton::destroyAll();
    // Both folders are removed with everything in them, so the home path must be one that belongs
    // to the tests.
    QDir(QDir::homePath() + QStringLiteral("/Documents")).removeRecursively();
    QDir(QDir::homePath() + QStringLiteral("/Pictures")).removeRecursively();
    // Settings live on disk and outlast the singletons. A temporary object with the same
    // organization and application name clears them for the next test.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
    m_install.reset();
}

void TstFolders::ensureUserFolders_data()
{
    QTest::addColumn<int>("flags");
    QTest::newRow("none") << 0;
    QTest::newRow("templates and profiles") << (Templates | Profiles);
    QTest::newRow("the start-up's set") << (Templates | Profiles | Icons | Dictionaries | SubjectDictionaries | Styles
                                            | Phrasebanks);
    // A single enumerator needs the cast to match the int column; the combined rows are int
    // already through the bitwise or.
    QTest::newRow("clipart alone") << int(Clipart);
    QTest::newRow("icons and styles") << (Icons | Styles);
}

void TstFolders::ensureUserFolders()
{
    QFETCH(int, flags);
    // The icons folder is made inside Pictures, so Pictures has to exist.
    // iconsFolderWithoutPictures covers the case where it does not.
    QDir().mkpath(QDir::homePath() + QStringLiteral("/Pictures"));

    // The arguments are bools in the order of the enum, and any non-zero bit counts as true: 128 &
    // 128 is 128 and asks for clipart.
    UserOrbelFolders::ensureUserFolders(flags & Templates, flags & Profiles, flags & Icons, flags & Dictionaries,
                                        flags & SubjectDictionaries, flags & Styles, flags & Phrasebanks,
                                        flags & Clipart);

    const QString user = QDir::fromNativeSeparators(Orbel::Util::userProgramFolder(false, Orbel::Util::VersionId()));
    const struct
    {
        int flag;
        QString folder;
        // A file expected in the folder after the call, relative to it; empty where the
        // installation has nothing to copy.
        QString copied;
    } expectations[] = {
        { Templates, user + QStringLiteral("/Templates"), QStringLiteral("Report.vlot") },
        { Profiles, user + QStringLiteral("/Profiles"), QString() },
        { Icons, QDir::homePath() + QStringLiteral("/Pictures/My Icons"), QString() },
        { Dictionaries, user + QStringLiteral("/Dictionaries"), QStringLiteral("en_US.dic") },
        { SubjectDictionaries, user + QStringLiteral("/SubjectDictionaries"), QStringLiteral("Biology.dic") },
        { Styles, user + QStringLiteral("/Styles"), QStringLiteral("Plain.style") },
        { Phrasebanks, user + QStringLiteral("/Phrasebanks"), QStringLiteral("Essay.txt") },
        { Clipart, user + QStringLiteral("/Clipart"), QStringLiteral("Animals/cat.png") },
    };
    for (const auto& expected : expectations) {
        const bool wanted = flags & expected.flag;
        // This checks both directions. For icons and styles the flags are 4 + 32 = 36: 36 & 32 is
        // non-zero, so Styles must exist, while 36 & 1 is 0, so Templates must not.
        QVERIFY2(QFileInfo(expected.folder).isDir() == wanted, qPrintable(expected.folder));
        if (wanted && !expected.copied.isEmpty())
            QVERIFY2(QFile::exists(expected.folder + QLatin1Char('/') + expected.copied), qPrintable(expected.copied));
        // Only Profiles gets here, as it has no file to copy and is not Icons. It must be created
        // empty.
        if (wanted && expected.copied.isEmpty() && expected.flag != Icons)
            QVERIFY(QDir(expected.folder).isEmpty());
    }
    // The path is the same in every row, even in those where the folder was not created.
    QCOMPARE(QDir::fromNativeSeparators(UserOrbelFolders::iconsFolder(false)),
             QDir::homePath() + QStringLiteral("/Pictures/My Icons"));
}

void TstFolders::iconsFolderWithoutPictures()
{
    // This holds only because cleanup removes the Pictures folder that other tests create.
    QVERIFY(!QFileInfo::exists(QDir::homePath() + QStringLiteral("/Pictures")));
    // Without Pictures, the answer is the Pictures path itself, without My Icons, and even a call
    // with true must not create it.
    QCOMPARE(QDir::fromNativeSeparators(UserOrbelFolders::iconsFolder(true)),
             QDir::homePath() + QStringLiteral("/Pictures"));
    QVERIFY(!QFileInfo::exists(QDir::homePath() + QStringLiteral("/Pictures")));
}

void TstFolders::refreshCopiesWhatChanged()
{
    // The first call makes the user's copy. After it, one file is added on the user's side and one
    // in the installation, so the refresh has something to keep and something to fetch.
    const QString user = QDir::fromNativeSeparators(UserOrbelFolders::clipartFolder(true, false));
    QVERIFY(QFile::exists(user + QStringLiteral("/Animals/cat.png")));
    QVERIFY(writeFile(user + QStringLiteral("/Animals/mine.png"), "mine"));
    QVERIFY(writeFile(m_install->path() + QStringLiteral("/Resources/Clipart/Animals/dog.png"), "dog"));

    UserOrbelFolders::clipartFolder(true, true);
    QVERIFY(QFile::exists(user + QStringLiteral("/Animals/dog.png")));
    QVERIFY(QFile::exists(user + QStringLiteral("/Animals/mine.png")));

    // Dictionaries are not refreshed once they exist.
    const QString dictionaries = QDir::fromNativeSeparators(UserOrbelFolders::dictionariesFolder(true));
    // The new dictionary arrives after the user's folder was made, so the second call must leave
    // it out, unlike the clipart refresh above.
    QVERIFY(writeFile(m_install->path() + QStringLiteral("/Resources/Dictionaries/de_DE.dic"), "de"));
    UserOrbelFolders::dictionariesFolder(true);
    QVERIFY(!QFile::exists(dictionaries + QStringLiteral("/de_DE.dic")));
}

void TstFolders::styles()
{
    const QStringList styles = Orbel::OrbelUtil::availableStyles();
    QVERIFY(styles.size() > 3);
    // The program's own three styles come last and in this order. The size check before it keeps
    // the start index positive and demands at least one platform style ahead of them.
    QCOMPARE(styles.mid(styles.size() - 3),
             (QStringList{ QStringLiteral("Kids"), QStringLiteral("CalmBlue"), QStringLiteral("PinkSky") }));
    QVERIFY(styles.contains(QStringLiteral("Fusion"), Qt::CaseInsensitive));

    Orbel::OrbelUtil::applyStyle(QStringLiteral("PinkSky"));
    QVERIFY(qApp->styleSheet().contains(QLatin1String(":/Images/PinkSky.png")));
    Orbel::OrbelUtil::applyStyle(QStringLiteral("Fusion"));
    // Going from a style with a sheet to one without must remove the sheet, or the pink background
    // would stay.
    QVERIFY(qApp->styleSheet().isEmpty());
    // The class name is compared only while no sheet is set, since Qt wraps the application style
    // in a class of its own when there is one.
    QCOMPARE(QApplication::style()->metaObject()->className(), "QFusionStyle");

    Orbel::OrbelUtil::applyStyle(QStringLiteral("CalmBlue"));
    QVERIFY(qApp->styleSheet().contains(QLatin1String(":/Images/Bluehills.png")));
    // A name the platform does not know keeps the style, without a sheet.
    Orbel::OrbelUtil::applyStyle(QStringLiteral("Kids"));
    QVERIFY(qApp->styleSheet().isEmpty());
    QCOMPARE(QApplication::style()->metaObject()->className(), "QFusionStyle");
}

void TstFolders::loadFontsReadsOnlyFontFiles()
{
    const QString sans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const QString serif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    // The test needs real font files and is skipped on a machine that lacks them.
    if (!QFile::exists(sans) || !QFile::exists(serif))
        QSKIP("DejaVu is not installed (fonts-dejavu-core)");
    QTemporaryDir fonts;
    QVERIFY(QFile::copy(sans, fonts.filePath(QStringLiteral("Body.ttf"))));
    // A real font beyond the size limit, and a real font that does not say
    // it is one: neither is read.
    QVERIFY(QFile::copy(serif, fonts.filePath(QStringLiteral("Huge.ttf"))));
    {
        QFile large(fonts.filePath(QStringLiteral("Huge.ttf")));
        // ReadWrite keeps the content, where WriteOnly would cut it. Growing the file to 40 MiB
        // leaves the font data at its start, so only the size can be the reason to pass it over.
        QVERIFY(large.open(QIODevice::ReadWrite));
        QVERIFY(large.resize(40 * 1024 * 1024));
    }
    QVERIFY(QFile::copy(serif, fonts.filePath(QStringLiteral("notes.txt"))));
    // The opposite case of notes.txt: the name says font, the content does not. It must not stop
    // the loading of the others.
    QVERIFY(writeFile(fonts.filePath(QStringLiteral("broken.otf")), "not a font"));

    Orbel::UIUtil::GUIAppEnv* environment = Orbel::UIUtil::GUIAppEnv::create();
    QVERIFY(!environment->fontsLoaded());
    environment->loadFonts(fonts.path());
    QVERIFY(environment->fontsLoaded());
    // Application fonts are numbered from 0 in the order they were added.
    QCOMPARE(QFontDatabase::applicationFontFamilies(0), QStringList{ QStringLiteral("DejaVu Sans") });
    // Only Body.ttf may have been added. The numbers count for the whole process, so no other test
    // here may add application fonts before this one.
    QVERIFY(QFontDatabase::applicationFontFamilies(1).isEmpty());
    QVERIFY(QFontDatabase::applicationFontFamilies(2).isEmpty());

    // A missing folder still counts as loaded.
    Orbel::Util::Singleton::destroyAll();
    Orbel::Util::Settings::create();
    // destroyAll has deleted the object the pointer referred to, so it has to be fetched anew
    // before use.
    environment = Orbel::UIUtil::GUIAppEnv::create();
    environment->loadFonts(fonts.path() + QStringLiteral("/missing"));
    QVERIFY(environment->fontsLoaded());
}

ORBEL_TEST_MAIN(TstFolders)

#include "tst_folders.moc"
