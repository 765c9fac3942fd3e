/*
 * Tests the application environment through its public calls: settings modules, recent files,
 * favourite clipart folders, the ready flag, settings upload and download, autosave files and
 * shutdown. The settings module is registered once for the run, while the singletons are created
 * before each test and destroyed after it. Tests that need stored values put them into the user
 * settings before they first ask the environment for the list concerned. The module callbacks
 * report through a shared event list, and the user settings are emptied at the end of each test so
 * that nothing reaches the next.
 */
#include "app/appenv.h"
#include "core/features/featuremanager.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledef.h"
#include "core/util/variabledefcatalogue.h"
#include "model/document/docregistrysingleton.h"
#include "model/programoptions.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QDomDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

using Orbel::OrbelBase::AppEnv;

namespace {

// A settings module above the application frame, as the spelling or
// Zotero libraries register theirs.
const Orbel::Util::VariableDef moduleSetting("testmodulefolder", 12, Orbel::Util::VariableDef::StringType,
                                             Orbel::Util::VariableDef::GlobalScope, false, true);

// Order log of the module callbacks. It stands at file scope because those callbacks capture
// nothing, and init() empties it, so it holds the entries of one test only.
QStringList events;

// The smallest useful settings container: one string variable, plus an event that shows when the
// environment builds it.
class ModuleContainer : public Orbel::UIUtil::SettingsContainer
{
public:
    ModuleContainer(Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations)
        : SettingsContainer(store, declarations)
    {
        events.append(QStringLiteral("made"));
        // This default is what folder() returns while the settings hold no value of their own;
        // containersAndModules() compares against it.
        addVariable(moduleSetting, QStringLiteral("phase 0"));
    }

    QString folder() const { return stringValue(moduleSetting); }
};

// Kept apart from the container's construction. Creating the environment does not run it; the
// "declared" event appears only once registerModuleDeclarations(3) is called.
void registerModuleDeclarations()
{
    events.append(QStringLiteral("declared"));
    Orbel::Util::VariableDefCatalogue::registerVariableDef(moduleSetting);
}

// Creates the full set of singletons, with the settings first and the environment last. Creating
// the environment already builds the registered module containers and runs their defaults, so
// whatever those use has to exist by then. The shutdown test calls this a second time after
// destroyAll().
void makeServices()
{
    Orbel::Util::Settings::create();
    Orbel::UIUtil::SettingsVariableContainerSingleton::create();
    Orbel::Util::VariableDefCatalogue::create();
    Orbel::FeatureMan::FeatureManager::create();
    Orbel::Util::InstallationInfo::create();
    Orbel::OrbelUtil::OrbelInstallationInfo::create();
    Orbel::UIUtil::GUIAppEnv::create();
    Orbel::DocLib::DocRegistrySingleton::create();
    AppEnv::create();
}

// Gives the one shared settings object, so makeServices() must have run, and the reference must
// not be kept across destroyAll(). An open group is state of that object: close each beginGroup()
// before calling the environment, or other users of the object would get the group's prefix on
// their keys.
QSettings& userSettings()
{
    return *Orbel::Util::Settings::userSettings();
}

QDomDocument parsed(const QString& text)
{
    QDomDocument document;
    // Only warns, because QVERIFY returns without a value and does not fit a function that returns
    // one. The caller's later comparisons have to catch the failure.
    if (!document.setContent(text))
        qWarning("test document does not parse");
    return document;
}

// The exported line of one setting.
QString exportedLine(AppEnv* environment, const QString& name)
{
    const QStringList lines = environment->exportXml();
    for (const QString& line : lines) {
        // The closing quote belongs to the pattern, so a setting whose name merely begins with the
        // wanted one does not match.
        if (line.contains(QStringLiteral("name=\"%1\"").arg(name)))
            return line;
    }
    // A null string tells the caller that the setting is not exported; it must test isEmpty()
    // before using the line.
    return QString();
}

// Wraps exported lines as the cloud would deliver them: an XML settings text in UTF-8, matching
// its declaration, and then Base64. The lines are joined without a separator and placed unescaped,
// so they must already be complete, escaped elements.
QByteArray settingsDownload(const QStringList& variableLines)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n")
        + variableLines.join(QString()) + QStringLiteral("</Settings>\n");
    return text.toUtf8().toBase64();
}

} // namespace

// QtTest runs initTestCase() once and puts init() and cleanup() around each test, and around each
// data row. The slot ending in _data is no test itself but supplies the rows for the one it is
// named after.
class TstAppEnv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void containersAndModules();
    void recentFilesKeepNinetyNine();
    void recentFilesReadFromSettings();
    void recentFilesFromProfileKeepTheirOrder();
    void favouriteClipartFolders();
    void readyIsAnnouncedOnce();
    void settingsTravelAsUtf8();
    void downloadsLeaveMachineFoldersAlone_data();
    void downloadsLeaveMachineFoldersAlone();
    void badDownloadChangesNothing();
    void failedUploadIsRetried();
    void closedDocumentsLoseTheirAutosaveFile();
    void shutdownWritesAndUnregisters();
};

void TstAppEnv::initTestCase()
{
    // Registration has to come before the first environment is created, since creation is when the
    // containers are made. The number 3 is the key by which containersAndModules() later asks for
    // this module's declarations.
    AppEnv::registerSettingsModule(
        3, &registerModuleDeclarations,
        [](Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations) {
            // Ownership passes to the caller with the unique_ptr.
            return std::make_unique<ModuleContainer>(store, declarations);
        },
        [](Orbel::UIUtil::SettingsContainer* container) {
            // Confirms that the defaults callback is given the container made by this module's own
            // factory. On failure QVERIFY leaves the lambda, so the event is missing as well.
            QVERIFY(dynamic_cast<ModuleContainer*>(container));
            events.append(QStringLiteral("run-time defaults"));
        });
}

void TstAppEnv::init()
{
    // Must precede makeServices(), which records events itself; clearing afterwards would lose
    // what containersAndModules() checks.
    events.clear();
    makeServices();
}

void TstAppEnv::cleanup()
{
    // Destroying comes before clearing because the environment writes its lists and settings as it
    // goes down. In the opposite order those values would be back in the settings when the next
    // test starts.
    Orbel::Util::Singleton::destroyAll();
    // The shared settings object is gone by now, so a temporary one is opened. It has to name the
    // same file as the user settings, or values would leak from test to test.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
}

void TstAppEnv::containersAndModules()
{
    AppEnv* environment = AppEnv::Instance();
    // By now init() has created the environment: the container was made first, then given its
    // run-time defaults, and no declarations were registered.
    QCOMPARE(events, (QStringList{ QStringLiteral("made"), QStringLiteral("run-time defaults") }));

    auto* module = environment->settingsContainer<ModuleContainer>();
    QVERIFY(module);
    QCOMPARE(module->folder(), QStringLiteral("phase 0"));
    // The environment is itself the options container, so looking up that type must return the
    // environment and not a second object holding separate values. The model's programOptions()
    // below has to point at the same object.
    QCOMPARE(environment->settingsContainer<Orbel::OptionsUI::OptionsSettingsContainer>(),
             static_cast<Orbel::OptionsUI::OptionsSettingsContainer*>(environment));
    QCOMPARE(environment->settingsContainer<Orbel::MMViewOptionsUI::MMViewOptionsContainer>(),
             Orbel::MMViewOptionsUI::mmViewOptions());
    QCOMPARE(Orbel::Document::programOptions(), static_cast<Orbel::OptionsUI::OptionsSettingsContainer*>(environment));

    // Declarations are fetched on request by module number, and only afterwards does the catalogue
    // know the variable's name.
    AppEnv::registerModuleDeclarations(3);
    QCOMPARE(events.last(), QStringLiteral("declared"));
    QVERIFY(Orbel::Util::VariableDefCatalogue::contains(QStringLiteral("testmodulefolder")));

    // The store's change notices come through the environment.
    QSignalSpy changed(environment, qOverload<int, const QString&>(&AppEnv::variableChanged));
    environment->setMaxZoomFactor(3.0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(1).toString(), QStringLiteral("maxzoomfactor"));
}

void TstAppEnv::recentFilesKeepNinetyNine()
{
    AppEnv* environment = AppEnv::Instance();
    // One more than the list holds. Each new file goes to the front, so after map100 the oldest,
    // map1, has dropped off and map2 is last.
    for (int i = 1; i <= 100; ++i)
        environment->addRecentFile(QStringLiteral("/maps/map%1.vlod").arg(i));
    QStringList files = environment->recentFiles();
    QCOMPARE(files.size(), 99);
    QCOMPARE(files.first(), QStringLiteral("/maps/map100.vlod"));
    QCOMPARE(files.last(), QStringLiteral("/maps/map2.vlod"));

    // Adding a listed file moves it to the front instead of entering it twice. The size stays at
    // 99 and map2 keeps the last place.
    environment->addRecentFile(QStringLiteral("/maps/map50.vlod"));
    files = environment->recentFiles();
    QCOMPARE(files.size(), 99);
    QCOMPARE(files.first(), QStringLiteral("/maps/map50.vlod"));
    QCOMPARE(files.count(QStringLiteral("/maps/map50.vlod")), 1);

    environment->writeRecentFiles();
    userSettings().beginGroup(QStringLiteral("RecentFiles"));
    const QStringList keys = userSettings().childKeys();
    // Key numbers start at 1 and have two digits, so the first entry is File01 and the 99th is
    // File99.
    const QString first = userSettings().value(QStringLiteral("File01")).toString();
    const QString last = userSettings().value(QStringLiteral("File99")).toString();
    userSettings().endGroup();
    QCOMPARE(keys.size(), 99);
    QVERIFY(keys.contains(QStringLiteral("File01")) && keys.contains(QStringLiteral("File99")));
    QCOMPARE(first, QStringLiteral("/maps/map50.vlod"));
    QCOMPARE(last, QStringLiteral("/maps/map2.vlod"));

    // A shorter list leaves no key of the longer one behind.
    environment->clearRecentFiles();
    environment->addRecentFile(QStringLiteral("/maps/only.vlod"));
    // Removing a path that is not listed must leave the one entry alone.
    environment->removeRecentFile(QStringLiteral("/maps/absent.vlod"));
    environment->writeRecentFiles();
    userSettings().beginGroup(QStringLiteral("RecentFiles"));
    // The settings held File01 to File99 from the earlier write, so this passes only if the write
    // also removes File02 and up.
    QCOMPARE(userSettings().childKeys(), QStringList{ QStringLiteral("File01") });
    userSettings().endGroup();
}

void TstAppEnv::recentFilesReadFromSettings()
{
    // The environment already exists here, yet it picks these values up: the list is not fixed at
    // creation. The keys must be set before the first call that uses the list.
    userSettings().beginGroup(QStringLiteral("RecentFiles"));
    userSettings().setValue(QStringLiteral("File01"), QStringLiteral("/maps/a.vlod"));
    userSettings().setValue(QStringLiteral("File02"), QStringLiteral("/maps/b.vlod~"));
    userSettings().setValue(QStringLiteral("File03"), QStringLiteral("/maps/c.vlod"));
    userSettings().setValue(QStringLiteral("File04"), QStringLiteral("/maps/a.vlod"));
    userSettings().endGroup();

    AppEnv* environment = AppEnv::Instance();
    // Of the four stored paths, File02 is skipped for its trailing "~" and File04 repeats File01.
    // The first occurrence keeps its place, which leaves a and c.
    QCOMPARE(environment->recentFiles(), (QStringList{ QStringLiteral("/maps/a.vlod"), QStringLiteral("/maps/c.vlod") }));
    // The duplicate marks the list for writing.
    environment->writeRecentFiles();
    userSettings().beginGroup(QStringLiteral("RecentFiles"));
    // Four keys were stored and two remain, so the write drops the surplus numbers here as well.
    QCOMPARE(userSettings().childKeys().size(), 2);
    userSettings().endGroup();
}

void TstAppEnv::recentFilesFromProfileKeepTheirOrder()
{
    AppEnv* environment = AppEnv::Instance();
    // A null document is refused with false instead of being read as an empty list.
    QVERIFY(!environment->readRecentFilesXml(nullptr));
    // Absent from the expected list below, which shows that an import replaces the current files
    // and does not add to them.
    environment->addRecentFile(QStringLiteral("/old.vlod"));

    // Six elements give four files: the second B.vlod is a duplicate and the empty name is
    // skipped. The one inside Group counts too and keeps its place in document order. XML turns a
    // raw tab in an attribute into a blank but keeps a line break written as &#10;, hence
    // "two\nlines and tab".
    const QDomDocument profile = parsed(QStringLiteral(
        "<Profile><RecentFile name=\"/m/A &amp; B.vlod\" /><Group><RecentFile name=\"/m/B.vlod\" /></Group>"
        "<RecentFile name=\"/m/C.vlod\" /><RecentFile name=\"/m/B.vlod\" /><RecentFile name=\"\" />"
        "<RecentFile name=\"/m/two&#10;lines\tand tab.vlod\" /></Profile>"));
    QVERIFY(environment->readRecentFilesXml(&profile));
    const QStringList expected{ QStringLiteral("/m/A & B.vlod"), QStringLiteral("/m/B.vlod"), QStringLiteral("/m/C.vlod"),
                                QStringLiteral("/m/two\nlines and tab.vlod") };
    QCOMPARE(environment->recentFiles(), expected);

    // Export and import again: the same list.
    const QStringList lines = environment->recentFilesXml();
    QCOMPARE(lines.first(), QStringLiteral("<RecentFile name=\"/m/A &amp; B.vlod\" />\n"));
    const QDomDocument again = parsed(QStringLiteral("<Profile>") + lines.join(QString()) + QStringLiteral("</Profile>"));
    QVERIFY(environment->readRecentFilesXml(&again));
    QCOMPARE(environment->recentFiles(), expected);
}

void TstAppEnv::favouriteClipartFolders()
{
    // Folder and title form a pair. Folder2 has no Title2, so only the animals folder is read.
    userSettings().beginGroup(QStringLiteral("FavouriteClipart"));
    userSettings().setValue(QStringLiteral("Folder1"), QStringLiteral("/clipart/animals"));
    userSettings().setValue(QStringLiteral("Title1"), QStringLiteral("Animals"));
    userSettings().setValue(QStringLiteral("Folder2"), QStringLiteral("/clipart/plants"));
    userSettings().endGroup();

    AppEnv* environment = AppEnv::Instance();
    QCOMPARE(environment->favouriteClipartFolders(), QStringList{ QStringLiteral("/clipart/animals") });
    QCOMPARE(environment->favouriteClipartTitles(), QStringList{ QStringLiteral("Animals") });

    // An empty title is refused in the same way, and the count stays at 1.
    environment->addFavouriteClipartFolder(QStringLiteral("/clipart/x"), QString());
    QCOMPARE(environment->favouriteClipartFolders().size(), 1);

    // The import replaces the stored folder, and the element without a title is dropped, so two of
    // three remain. Quotes and angle brackets arrive unescaped in the list and are escaped again
    // on export.
    const QDomDocument profile = parsed(QStringLiteral(
        "<Profile><FavouriteClipartFolder name=\"/c/&quot;a&quot;\" title=\"A &lt;1&gt;\" />"
        "<FavouriteClipartFolder name=\"/c/b\" /><FavouriteClipartFolder name=\"/c/c\" title=\"C\" /></Profile>"));
    QVERIFY(environment->readFavouriteClipartFoldersXml(&profile));
    QCOMPARE(environment->favouriteClipartFolders(), (QStringList{ QStringLiteral("/c/\"a\""), QStringLiteral("/c/c") }));
    QCOMPARE(environment->favouriteClipartFoldersXml().first(),
             QStringLiteral("<FavouriteClipartFolder name=\"/c/&quot;a&quot;\" title=\"A &lt;1&gt;\" />\n"));

    environment->writeFavouriteClipartFolders();
    userSettings().beginGroup(QStringLiteral("FavouriteClipart"));
    // Numbers are given anew when writing: C was the third element in the profile but is the
    // second entry in the list, so its title lands in Title2 and no Folder3 exists.
    QCOMPARE(userSettings().value(QStringLiteral("Title2")).toString(), QStringLiteral("C"));
    QVERIFY(!userSettings().contains(QStringLiteral("Folder3")));
    userSettings().endGroup();
}

void TstAppEnv::readyIsAnnouncedOnce()
{
    AppEnv* environment = AppEnv::Instance();
    QSignalSpy changed(environment, &AppEnv::appIsReadyChanged);
    QSignalSpy ready(environment, &AppEnv::appReady);
    QVERIFY(!environment->appIsReady());
    environment->setAppIsReady(true);
    // Repeating the current value must send neither signal, so both counters stay at 1.
    environment->setAppIsReady(true);
    QVERIFY(environment->appIsReady());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toBool(), true);
    QCOMPARE(ready.count(), 1);
}

void TstAppEnv::settingsTravelAsUtf8()
{
    AppEnv* environment = AppEnv::Instance();
    QSignalSpy uploads(environment, &AppEnv::settingsAutosave);
    // Neither a fresh environment nor one marked unmodified has anything to upload, so both calls
    // stay silent.
    environment->callSettingsAutoSave();
    environment->setModified(false);
    environment->callSettingsAutoSave();
    QCOMPARE(uploads.count(), 0);

    const QString folder = QStringLiteral("/home/é/漢字");
    environment->setLastVisitedDocumentFolder(folder);
    // Changing the folder marked the settings as modified, which lets this call send one upload
    // and then clears the mark.
    environment->callSettingsAutoSave();
    QCOMPARE(uploads.count(), 1);
    const QByteArray upload = uploads.first().at(0).toByteArray();
    // The upload is plain UTF-8 text, not Base64; that is why the test encodes it before handing
    // it back.
    QVERIFY(upload.contains(folder.toUtf8()));
    QVERIFY(!environment->isModified());

    // The cloud hands the same text back, Base64-encoded.
    environment->setLastVisitedDocumentFolder(QStringLiteral("/elsewhere"));
    environment->handleSettingsFileDownloaded(upload.toBase64());
    QCOMPARE(environment->lastVisitedDocumentFolder(), folder);
}

void TstAppEnv::downloadsLeaveMachineFoldersAlone_data()
{
    // Each row names a setting that belongs to the machine and must keep its value whatever a
    // download says.
    QTest::addColumn<QString>("name");
    QTest::newRow("temporary files") << QStringLiteral("tempfilesfolder");
    QTest::newRow("main program folder") << QStringLiteral("mainprogramfolder");
    QTest::newRow("fonts folder") << QStringLiteral("fontsfolder");
}

void TstAppEnv::downloadsLeaveMachineFoldersAlone()
{
    QFETCH(QString, name);
    AppEnv* environment = AppEnv::Instance();
    const QVariant before = environment->variable(name);

    // Builds a well-formed line for the protected setting from a real exported one: first the name
    // is exchanged, then the value. The test therefore does not depend on the other attributes of
    // the export format.
    environment->setLastVisitedDocumentFolder(QStringLiteral("/downloaded"));
    QString line = exportedLine(environment, QStringLiteral("lastvisiteddocumentfolder"));
    QVERIFY(!line.isEmpty());
    line.replace(QStringLiteral("lastvisiteddocumentfolder"), name).replace(QStringLiteral("/downloaded"),
                                                                          QStringLiteral("/evil"));
    environment->setLastVisitedDocumentFolder(QStringLiteral("/here"));

    const QString kept = exportedLine(environment, QStringLiteral("lastvisiteddocumentfolder"));
    // Neither of the downloaded values, so "/here" at the end can only have come from the
    // download.
    environment->setLastVisitedDocumentFolder(QStringLiteral("/before"));
    // The protected setting stands first, so taking the second line also proves that a refused
    // line does not end the import.
    environment->handleSettingsFileDownloaded(settingsDownload({ line, kept }));
    QCOMPARE(environment->variable(name), before);
    // The rest of the download is taken.
    QCOMPARE(environment->lastVisitedDocumentFolder(), QStringLiteral("/here"));
}

void TstAppEnv::badDownloadChangesNothing()
{
    AppEnv* environment = AppEnv::Instance();
    environment->setLastVisitedDocumentFolder(QStringLiteral("/kept"));
    // The whole export is the reference, so a change to another exported setting would show up
    // too.
    const QStringList exported = environment->exportXml();

    // An empty download is tolerated, and unlike the others it has no expected warning. The other
    // three must each warn: ignoreMessage() has to be set before the call, and it fails the test
    // if the message never comes.
    environment->handleSettingsFileDownloaded(QByteArray());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a settings text")));
    environment->handleSettingsFileDownloaded(QByteArray("%%% not base64 %%%"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a settings text")));
    environment->handleSettingsFileDownloaded(QByteArray("<Other/>").toBase64());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("larger than")));
    // Four bytes over the limit. The letter A is a valid Base64 character, so the expected message
    // has to be about size and not about the encoding.
    environment->handleSettingsFileDownloaded(QByteArray(AppEnv::MaxSettingsDownloadBytes + 4, 'A'));
    QCOMPARE(environment->exportXml(), exported);
}

void TstAppEnv::failedUploadIsRetried()
{
    AppEnv* environment = AppEnv::Instance();
    QSignalSpy uploads(environment, &AppEnv::settingsAutosave);
    environment->setLastVisitedDocumentFolder(QStringLiteral("/x"));
    environment->callSettingsAutoSave();
    // The first upload cleared the modified mark. The error has to set it again, since no setting
    // changes before the next call and that call must still upload, making two.
    environment->handleSettingsFileError();
    environment->callSettingsAutoSave();
    QCOMPARE(uploads.count(), 2);
}

void TstAppEnv::closedDocumentsLoseTheirAutosaveFile()
{
    AppEnv* environment = AppEnv::Instance();
    QTemporaryFile autosave;
    // Leaves deletion to the environment; with auto-removal on, the temporary file object would
    // compete for the same job.
    autosave.setAutoRemove(false);
    QVERIFY(autosave.open());
    // Closing keeps the file on disk but frees the handle, since some platforms refuse to delete
    // an open file.
    autosave.close();
    // An empty name must be accepted without effect, before the real file is removed.
    environment->deleteAutoSaveFile(QString());
    environment->deleteAutoSaveFile(autosave.fileName());
    QVERIFY(!QFile::exists(autosave.fileName()));
}

void TstAppEnv::shutdownWritesAndUnregisters()
{
    AppEnv* environment = AppEnv::Instance();
    environment->addRecentFile(QStringLiteral("/maps/last.vlod"));
    environment->addFavouriteClipartFolder(QStringLiteral("/clipart/a"), QStringLiteral("A"));
    environment->setMaxZoomFactor(2.5);
    // No write function was called, so what is found later was saved by the destruction itself.
    // The local pointer dangles from here on, which is why the lines below ask for Instance()
    // again.
    Orbel::Util::Singleton::destroyAll();
    // Both global accessors must return null once their object is gone, not a pointer to freed
    // memory.
    QCOMPARE(Orbel::Document::programOptions(), nullptr);
    QCOMPARE(Orbel::MMViewOptionsUI::mmViewOptions(), nullptr);

    // A second set of singletons stands for the next program start and reads back what the first
    // one saved. cleanup() then destroys this set.
    makeServices();
    QCOMPARE(AppEnv::Instance()->recentFiles(), QStringList{ QStringLiteral("/maps/last.vlod") });
    QCOMPARE(AppEnv::Instance()->favouriteClipartTitles(), QStringList{ QStringLiteral("A") });
    QCOMPARE(AppEnv::Instance()->maxZoomFactor(), 2.5);
}

ORBEL_TEST_MAIN(TstAppEnv)

#include "tst_appenv.moc"
