/*
 * Checks the options container against a real settings store, from registered defaults and typed
 * getters to change signals, export and password records. Services are built before each test and
 * destroyed after it, while one temporary installation folder serves the whole run. A test makes a
 * container over the store, which registers the first defaults, then acts through the container or
 * writes to the store directly. Store changes travel on to the container's signaller, where a log
 * of signal spies counts what comes out. Tests that look at the user's ini file save the store
 * first, because automatic sync is switched off.
 */
#include "core/features/featuremanager.h"
#include "core/options/generalvariables.h"
#include "core/options/optionssettingscontainer.h"
#include "core/options/optionssignaller.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/settingsvariablecontainerproxy.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>

#include <memory>

using Orbel::FeatureMan::FeatureManager;
using Orbel::OptionsUI::OptionsSettingsContainer;
using Orbel::OptionsUI::OptionsSignaller;
using Orbel::UIUtil::SettingsVariableContainerSingleton;
using Orbel::Util::Settings;
using Orbel::Util::Singleton;

namespace GeneralVariables = Orbel::OptionsUI::GeneralVariables;

namespace {

QString userIniFile()
{
    // The temporary object is made only to ask QSettings for the path, so the location follows the
    // platform's rules instead of being spelled out here.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orbel"), QStringLiteral("Orbel"))
        .fileName();
}

// Gives an empty array when the file can't be opened. A test that expects some text to be absent
// should therefore first show that the file has content, as passwordNeverStoredInClear() does.
QByteArray userIniBytes()
{
    // Brings pending changes to disk first, since the file is read directly and not through the
    // settings object.
    Settings::Instance()->sync();
    QFile file(userIniFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user's program folder of this version, as the system names it.
QString userProgramFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Orbel/1.0");
}

// One folder option: how it is set and read, and what its default is.
struct FolderOption
{
    const char* name;
    // Setter and getter are member pointers so that one test body can drive all the folder
    // options.
    void (OptionsSettingsContainer::*set)(const QString&);
    QString (OptionsSettingsContainer::*get)() const;
    // Chooses two things in the test: the base folder that defaultPath is joined to, and which of
    // the two default switches governs the option.
    bool isProgramFolder;
    // Relative to the installation folder for program folders, to the user
    // program folder for user folders; a leading "/" is an absolute path.
    const char* defaultPath;
};

// The expected paths depend on the folders made in initTestCase() and on the language code de_CH.
// A trailing slash marks a path that the option yields with one: documentation resolves to
// "Resources/de/", while examples, which have no language folder, stay "Resources/Examples". The
// templates getter gives the folder without its language part, although the stored default checked
// in phaseOneDefaults() ends in "de/".
const FolderOption folderOptions[] = {
    { "shapes", &OptionsSettingsContainer::setShapesFolder, &OptionsSettingsContainer::shapesFolder, true,
      "Resources/Shapes" },
    { "main program", &OptionsSettingsContainer::setMainProgramFolder, &OptionsSettingsContainer::mainProgramFolder,
      true, "" },
    { "background images", &OptionsSettingsContainer::setBackgroundImagesFolder,
      &OptionsSettingsContainer::backgroundImagesFolder, true, "Resources/Backgrounds/" },
    { "documentation in the language folder", &OptionsSettingsContainer::setDocumentationFolder,
      &OptionsSettingsContainer::documentationFolder, true, "Resources/de/" },
    { "tips in the first language folder that has them", &OptionsSettingsContainer::setTipsFolder,
      &OptionsSettingsContainer::tipsFolder, true, "Resources/en/Tips/" },
    { "examples without a language folder", &OptionsSettingsContainer::setProgramExamplesFolder,
      &OptionsSettingsContainer::programExamplesFolder, true, "Resources/Examples" },
    { "templates without the language", &OptionsSettingsContainer::setProgramTemplatesFolder,
      &OptionsSettingsContainer::programTemplatesFolder, true, "Resources/Templates" },
    { "user templates", &OptionsSettingsContainer::setUserTemplatesFolder,
      &OptionsSettingsContainer::userTemplatesFolder, false, "Templates" },
    { "user styles", &OptionsSettingsContainer::setUserStylesFolder, &OptionsSettingsContainer::userStylesFolder,
      false, "Styles" },
    { "user subject dictionaries", &OptionsSettingsContainer::setUserSubjectDictionariesFolder,
      &OptionsSettingsContainer::userSubjectDictionariesFolder, false, "SubjectDictionaries" },
};

// Records every signal of a signaller.
class SignallerLog
{
public:
    explicit SignallerLog(OptionsSignaller* signaller)
    {
        // The signals are found through the meta-object, so a signal added to the signaller is
        // logged without a change here. Starting at methodOffset() leaves out those inherited from
        // QObject, such as destroyed().
        const QMetaObject* meta = signaller->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.emplace_back(QString::fromLatin1(method.name()), std::make_unique<QSignalSpy>(signaller, method));
        }
    }

    // Sums the emissions of all signals since the log was made. Comparing it with 1 or 0 shows
    // that no unexpected signal came along with the expected one.
    int total() const
    {
        int count = 0;
        for (const auto& [name, spy] : m_spies)
            count += int(spy->size());
        return count;
    }

    // Returns the first spy with that signal name, or null when the signaller declares no such
    // signal. The log keeps ownership, so the pointer is good only as long as the log lives.
    QSignalSpy* spy(const QString& name) const
    {
        for (const auto& [signalName, spy] : m_spies) {
            if (signalName == name)
                return spy.get();
        }
        return nullptr;
    }

    // Counts declared signals, not emissions.
    int signalCount() const { return int(m_spies.size()); }

private:
    // The spies are held by pointer because a QSignalSpy is a QObject and can't be copied or moved
    // when the vector grows.
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> m_spies;
};

} // namespace

class TestOptionsSettings : public QObject
{
    Q_OBJECT

private:
    // Filled once in initTestCase() and kept for all tests, so a test that changed its folders
    // would affect those after it.
    QTemporaryDir m_install;
    // Not owned. It is set in init() and is valid until cleanup() destroys the singletons.
    SettingsVariableContainerSingleton* m_store = nullptr;

    // An empty relative path gives the installation folder without a trailing separator, which is
    // the form the "main program" row expects.
    QString installPath(const QString& relative) const
    {
        return relative.isEmpty() ? m_install.path() : m_install.path() + QLatin1Char('/') + relative;
    }

    void makeFolder(const QString& relative) { QVERIFY(QDir().mkpath(installPath(relative))); }

    // The caller owns the container. Tests keep it in a local variable, so it is gone before
    // cleanup() destroys the store it points to. Making it is enough to register the phase-zero
    // defaults.
    std::unique_ptr<OptionsSettingsContainer> makeContainer()
    {
        return std::make_unique<OptionsSettingsContainer>(m_store, m_store->declarationTable());
    }

private slots:
    // The folders differ on purpose: templates have a "de" folder, "de" itself has no Tips while
    // "en" has, and examples, shapes and styles have no language folder. Each arrangement leads to
    // a different result in the folder lookups.
    void initTestCase()
    {
        QVERIFY(m_install.isValid());
        makeFolder(QStringLiteral("Resources/Templates/de"));
        makeFolder(QStringLiteral("Resources/Styles"));
        makeFolder(QStringLiteral("Resources/Examples"));
        makeFolder(QStringLiteral("Resources/Shapes"));
        makeFolder(QStringLiteral("Resources/de"));
        makeFolder(QStringLiteral("Resources/en/Tips"));
    }

    // The services the options read, made in start-up order once the
    // installation's settings are in place.
    void init()
    {
        Settings::create();
        Settings::systemSettings()->setValue(QStringLiteral("ProgramInstallFolder"), m_install.path());
        // No folder is named "de_CH", so the lookups have to shorten the code to "de", and for the
        // tips go on to "en".
        Settings::userSettings()->setValue(QStringLiteral("LanguageCode"), QStringLiteral("de_CH"));
        Orbel::Util::InstallationInfo::create();
        Orbel::OrbelUtil::OrbelInstallationInfo::create();
        Orbel::UIUtil::GUIAppEnv::create();
        FeatureManager::create();
        Orbel::Util::VariableDefCatalogue::create();
        m_store = SettingsVariableContainerSingleton::create();
        // Tests that inspect the ini file call saveVariables() themselves, which keeps the moment
        // of writing under their control.
        m_store->setAutoSync(false);
    }

    void cleanup()
    {
        // The singletons go before the file is removed, as a settings object that is still alive
        // could write the file again.
        Singleton::destroyAll();
        m_store = nullptr;
        // The next test must find no stored options, or its defaults would be hidden by values
        // from this one.
        QFile::remove(userIniFile());
    }

    // Expected values are what the store holds, not what the getters return. The icon size is the
    // name "small" here, and gettersOnDefaults() reads the same entry as 1.
    void phaseZeroDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("integer") << "autosaveintervalsecs" << QVariant(30);
        QTest::newRow("snapshot interval") << "autosnapshotsaveintervalsecs" << QVariant(300);
        QTest::newRow("icon size name") << "iconsize" << QVariant(QStringLiteral("small"));
        QTest::newRow("switch on") << "showribbon" << QVariant(true);
        QTest::newRow("switch off") << "enablemovetoolbars" << QVariant(false);
        QTest::newRow("feature switch") << "enablestickyideas" << QVariant(true);
        QTest::newRow("size") << "mainwindowsize" << QVariant(QSize(0, 0));
        QTest::newRow("point") << "mainwindowpos" << QVariant(QPoint(0, 0));
        QTest::newRow("document setting") << "iconpreviewfilesizelimit" << QVariant(64);
        // A size kept as "width,height" text, which homePageIconSize() turns into QSize(256, 144).
        QTest::newRow("home page icon size") << "homepageiconsize" << QVariant(QStringLiteral("256,144"));
        QTest::newRow("style") << "guistyle" << QVariant(QStringLiteral("CalmBlue"));
        QTest::newRow("profiles keep the table's empty text") << "userprofilesfolder" << QVariant(QString());
        QTest::newRow("styles keep the table's empty text") << "userstylesfolder" << QVariant(QString());
        QTest::newRow("user templates") << "usertemplatesfolder" << QVariant(userProgramFolder() + "/Templates");
        QTest::newRow("user clipart") << "userclipartfolder" << QVariant(userProgramFolder() + "/Clipart");
        // Nothing creates this folder in the test installation, so the default must not depend on
        // its existence.
        QTest::newRow("background images") << "backgroundimagesfolder"
                                           << QVariant(m_install.path() + "/Resources/Backgrounds/");
        QTest::newRow("temporary files") << "tempfilesfolder" << QVariant(QDir::tempPath());
        // An invalid QVariant means that the store has no value for the key, which differs from a
        // stored empty text as in the profiles row.
        QTest::newRow("no default") << "languagecode" << QVariant();
        QTest::newRow("reference viewer has none") << "enablereferenceviewer" << QVariant();
    }

    void phaseZeroDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);

        // The container is not used again, but constructing it is what puts the defaults into the
        // store.
        const auto container = makeContainer();
        QCOMPARE(m_store->variable(key), expected);
    }

    void gettersOnDefaults()
    {
        const auto container = makeContainer();
        // The stored name "small" is size number 1 and 24 pixels. The name "large", tried in
        // settersWriteOnlyOnChange(), is number 3 and 48 pixels.
        QCOMPARE(container->iconSize(), 1);
        QCOMPARE(container->iconSizePixels(), 24);
        QCOMPARE(container->homePageIconSize(), QSize(256, 144));
        // The page is due because no startup page has been recorded as seen for the running
        // version.
        QVERIFY(container->loadStartupPage());
        QVERIFY(container->animateActionButtons());
        QVERIFY(container->autoSaveFiles());
        QVERIFY(!container->dockWindowsMovable());
        QVERIFY(container->enableZoteroViewer());
        QVERIFY(!container->hasPassword());
        QCOMPARE(container->autoSaveIntervalSecs(), 30);
    }

    void phaseOneDefaults()
    {
        const auto container = makeContainer();
        // Until the application environment asks for them, the
        // installation-dependent defaults are absent.
        QVERIFY(!m_store->declarationTable()->contains(QStringLiteral("programtemplatesfolder")));

        // Phase one adds the defaults that depend on the installation, so it has to run before
        // these keys can be read from the store.
        container->addDefaults(1);
        QCOMPARE(m_store->variable(QStringLiteral("programexamplesfolder")).toString(),
                 installPath(QStringLiteral("Resources/Examples")));
        // The language folder "de" serves "de_CH".
        QCOMPARE(m_store->variable(QStringLiteral("programtemplatesfolder")).toString(),
                 installPath(QStringLiteral("Resources/Templates/de/")));
        // Resources/Styles has no language folder, so the plain path is stored, without the
        // trailing slash that the templates path gets from its "de/" part.
        QCOMPARE(m_store->variable(QStringLiteral("programstylesfolder")).toString(),
                 installPath(QStringLiteral("Resources/Styles")));

        // Other phases add nothing.
        const qsizetype declared = m_store->declarationTable()->size();
        // Only the number of declarations is compared, taken after phase one, so phase two must
        // not declare a single new key.
        container->addDefaults(2);
        QCOMPARE(m_store->declarationTable()->size(), declared);
    }

    void folderDefaultsFollowTheirSwitch_data()
    {
        // The table carries just the row index, which spares passing a struct of member pointers
        // through QVariant.
        QTest::addColumn<int>("option");
        for (int i = 0; i < int(std::size(folderOptions)); ++i)
            QTest::newRow(folderOptions[i].name) << i;
    }

    // While the default switch is on, the getter answers with the default even after a folder has
    // been set. The chosen folder is kept all the same and appears once the switch is turned off.
    void folderDefaultsFollowTheirSwitch()
    {
        QFETCH(int, option);
        const FolderOption& folder = folderOptions[option];
        const auto container = makeContainer();
        container->addDefaults(1);

        const QString relative = QString::fromLatin1(folder.defaultPath);
        const QString expected = folder.isProgramFolder ? installPath(relative)
                                                        : userProgramFolder() + QLatin1Char('/') + relative;
        // The raw pointer is needed because std::unique_ptr has no ->* operator.
        QCOMPARE((container.get()->*folder.get)(), expected);

        const QString chosen = QStringLiteral("/srv/chosen/folder");
        (container.get()->*folder.set)(chosen);
        // The setter has stored the chosen folder, but the switch is still on and hides it.
        QCOMPARE((container.get()->*folder.get)(), expected);

        // Program folders and user folders have separate switches, so the one for the option's own
        // group must be turned off for the chosen folder to show.
        if (folder.isProgramFolder)
            container->setUseDefaultProgramFolders(false);
        else
            container->setUseDefaultUserFolders(false);
        QCOMPARE((container.get()->*folder.get)(), chosen);
    }

    // This folder has no row in folderOptions because the default switch plays no part in it. With
    // the switch untouched, the getter gives the empty stored text first and then the new path as
    // written.
    void userProfilesFolderIsAlwaysTheStoredText()
    {
        const auto container = makeContainer();
        QCOMPARE(container->userProfilesFolder(), QString());
        m_store->setVariable(GeneralVariables::userProfilesFolder, QStringLiteral("/srv/profiles"));
        QCOMPARE(container->userProfilesFolder(), QStringLiteral("/srv/profiles"));
    }

    void settersWriteOnlyOnChange()
    {
        const auto container = makeContainer();
        // The signal is overloaded, so qOverload picks the form that carries a number and the key.
        QSignalSpy changes(m_store,
                           qOverload<int, const QString&>(&SettingsVariableContainerSingleton::variableChanged));

        // These calls repeat the values that the defaults already give, such as icon size 1 for
        // "small" and a startup page that is due, so none of them may reach the store as a change.
        container->setShowRibbon(true);
        container->setAutoSaveIntervalSecs(30);
        container->setIconSize(1);
        container->setLoadStartupPage(true);
        container->setHomePageIconSize(QSize(256, 144));
        // 10 differs from 30, but the clamped 30 is what is stored already.
        container->setAutoSaveIntervalSecs(10);
        QCOMPARE(changes.size(), 0);

        container->setShowRibbon(false);
        container->setShowRibbon(false);
        QCOMPARE(changes.size(), 1);
        // The change carries the number 7 and then the key. The signaller looks at both:
        // signallerIgnoresOtherNames() sends the same key with 18 and gets no signal.
        QCOMPARE(changes.at(0).at(0).toInt(), 7);
        QCOMPARE(changes.at(0).at(1).toString(), QStringLiteral("showribbon"));
        QVERIFY(!container->showRibbon());

        // The interval is moved to 60 first so that the clamp has something to change: 10 is
        // raised to the minimum of 30 and replaces the 60.
        container->setAutoSaveIntervalSecs(60);
        container->setAutoSaveIntervalSecs(10);
        QCOMPARE(container->autoSaveIntervalSecs(), 30);

        container->setIconSize(3);
        QCOMPARE(m_store->variable(GeneralVariables::iconSize).toString(), QStringLiteral("large"));
        QCOMPARE(container->iconSizePixels(), 48);
    }

    // The page is due when the major and minor numbers of the stored version differ from the
    // running ones. The build number is not compared, so with 1.0 running, "1.0.0042" counts as
    // seen.
    void startupPageDueByMajorAndMinorVersion()
    {
        const auto container = makeContainer();
        QVERIFY(container->loadStartupPage());
        // Turning the page off records the running version as seen, instead of storing a plain
        // false.
        container->setLoadStartupPage(false);
        QVERIFY(!container->loadStartupPage());
        QCOMPARE(m_store->variable(GeneralVariables::seenStartupPageForVersion).toString(),
                 QCoreApplication::applicationVersion());

        // Seen in another build of this version: not due.
        m_store->setVariable(GeneralVariables::seenStartupPageForVersion, QStringLiteral("1.0.0042"));
        QVERIFY(!container->loadStartupPage());
        // A stored 1.1 is later than the running 1.0 and still makes the page due, so a difference
        // in either direction counts.
        m_store->setVariable(GeneralVariables::seenStartupPageForVersion, QStringLiteral("1.1.0000"));
        QVERIFY(container->loadStartupPage());

        // The stored 1.1 already makes the page due, and asking for a state that holds already
        // writes nothing. Turning it off first makes the next call store its own value,
        // "0.0.0000".
        container->setLoadStartupPage(false);
        container->setLoadStartupPage(true);
        QCOMPARE(m_store->variable(GeneralVariables::seenStartupPageForVersion).toString(),
                 QStringLiteral("0.0.0000"));
    }

    void styleFallsBackToTheWidgetStyle()
    {
        const auto container = makeContainer();
        QCOMPARE(container->guiStyle(), QStringLiteral("CalmBlue"));
        // An empty style name makes the getter answer with the name of the style that QApplication
        // is using.
        container->setGuiStyle(QString());
        QCOMPARE(container->guiStyle(), QApplication::style()->objectName());
    }

    // The reset puts back the interval and the icon size but leaves the ribbon switch as the user
    // set it, so it must not clear the whole store.
    void resetGeneralOptionsKeepsOtherSettings()
    {
        const auto container = makeContainer();
        container->setAutoSaveIntervalSecs(60);
        container->setIconSize(4);
        container->setShowRibbon(false);

        container->resetGeneralOptions();
        QCOMPARE(container->autoSaveIntervalSecs(), 30);
        QCOMPARE(container->iconSize(), 1);
        QVERIFY(!container->showRibbon());
    }

    // Each row names a key, the raw value written to the store, and the signal with the converted
    // value that should follow. Several signals are not named after their key, so the rows also
    // pin down that mapping.
    void signallerEmitsOneTypedSignalPerKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("bool") << "showribbon" << QVariant(false) << "showRibbonChanged" << QVariant(false);
        QTest::newRow("movable tool bars") << "enablemovetoolbars" << QVariant(true) << "toolBarsMovableChanged"
                                           << QVariant(true);
        // The names cross over here: enablemovetoolbars raises toolBarsMovableChanged, and
        // enableunlocktoolbars raises enableMoveToolBarsChanged.
        QTest::newRow("unlockable tool bars") << "enableunlocktoolbars" << QVariant(false)
                                              << "enableMoveToolBarsChanged" << QVariant(false);
        QTest::newRow("sticky ideas") << "enablestickyideas" << QVariant(false) << "enableStickyIdeasChanged"
                                      << QVariant(false);
        QTest::newRow("snapshots") << "autosnapshotsave" << QVariant(true) << "historySaveChanged" << QVariant(true);
        QTest::newRow("dock widgets") << "dockwindowsmovable" << QVariant(true) << "dockWidgetsMovableChanged"
                                      << QVariant(true);
        QTest::newRow("integer") << "autosaveintervalsecs" << QVariant(90) << "autoSaveIntervalChanged"
                                 << QVariant(90);
        QTest::newRow("text") << "tempfilesfolder" << QVariant(QStringLiteral("/srv/tmp"))
                              << "temporaryFilesFolderChanged" << QVariant(QStringLiteral("/srv/tmp"));
        QTest::newRow("background") << "backgroundimagesfolder" << QVariant(QStringLiteral("/srv/bg"))
                                    << "backgroundFolderChanged" << QVariant(QStringLiteral("/srv/bg"));
        QTest::newRow("size") << "mainwindowsize" << QVariant(QSize(640, 480)) << "mainWindowSizeChanged"
                              << QVariant(QSize(640, 480));
        QTest::newRow("icon size name") << "iconsize" << QVariant(QStringLiteral("large")) << "iconSizeChanged"
                                        << QVariant(3);
        // A name outside the known sizes is still signalled, with -1, so receivers must be ready
        // for a number that is no valid size.
        QTest::newRow("unknown icon size") << "iconsize" << QVariant(QStringLiteral("giant")) << "iconSizeChanged"
                                           << QVariant(-1);
        // The version text becomes a bool. With 1.0 running, "0.0.0000" means that the page is due
        // and "1.0.0007" that it has been seen.
        QTest::newRow("page due again") << "seenstartuppageforversion" << QVariant(QStringLiteral("0.0.0000"))
                                        << "loadStartupPageChanged" << QVariant(true);
        QTest::newRow("page seen") << "seenstartuppageforversion" << QVariant(QStringLiteral("1.0.0007"))
                                   << "loadStartupPageChanged" << QVariant(false);
        QTest::newRow("home page size") << "homepageiconsize" << QVariant(QStringLiteral("96,72"))
                                        << "homePageIconSizeChanged" << QVariant(QSize(96, 72));
        // The text must hold exactly two numbers. One or three give QSize(0, 0), and the signal is
        // still sent.
        QTest::newRow("one number") << "homepageiconsize" << QVariant(QStringLiteral("96"))
                                    << "homePageIconSizeChanged" << QVariant(QSize(0, 0));
        QTest::newRow("three numbers") << "homepageiconsize" << QVariant(QStringLiteral("1,2,3"))
                                       << "homePageIconSizeChanged" << QVariant(QSize(0, 0));
        QTest::newRow("empty font") << "appfont" << QVariant(QString()) << "appFontChanged" << QVariant(QFont());
    }

    void signallerEmitsOneTypedSignalPerKey()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, written);
        QFETCH(QString, signal);
        QFETCH(QVariant, expected);

        const auto container = makeContainer();
        OptionsSignaller* signaller = container->signaller();
        QVERIFY(signaller);
        QCOMPARE(signaller->objectName(), QStringLiteral("optionssignaller"));
        // The signaller is a child of the store, so it is deleted with the store and can outlive
        // the container that handed it out. Asking again returns the same object.
        QCOMPARE(signaller->parent(), m_store);
        QCOMPARE(container->signaller(), signaller);
        SignallerLog log(signaller);
        // Counts the signals that the signaller class declares, so this number has to change
        // whenever one is added or removed.
        QCOMPARE(log.signalCount(), 94);

        // Written to the store, not through the container.
        m_store->setVariable(m_store->declaration(key), written);
        // The total is checked before the named signal, so a second signal for the same write
        // would fail the test even if the right one was sent.
        QCOMPARE(log.total(), 1);
        QSignalSpy* spy = log.spy(signal);
        QVERIFY(spy);
        QCOMPARE(spy->size(), 1);
        QCOMPARE(spy->at(0).at(0), expected);
    }

    void signallerIgnoresOtherNames()
    {
        const auto container = makeContainer();
        OptionsSignaller* signaller = container->signaller();
        SignallerLog log(signaller);

        // The slot is called directly to try arguments that the store would not send. The right
        // key with the wrong number is ignored, and so is the right number with a key that differs
        // only in case.
        signaller->handleVariableChanged(18, QStringLiteral("showribbon"));
        signaller->handleVariableChanged(7, QStringLiteral("ShowRibbon"));
        m_store->setVariable(GeneralVariables::mainWindowGeometry, QStringLiteral("AAAA"));
        m_store->setVariable(GeneralVariables::fontsFolder, QStringLiteral("/srv/fonts"));
        QCOMPARE(log.total(), 0);
    }

    // The language code has no default, so its first write adds the variable instead of changing
    // it. The signaller reports changes only, which means that code needing the first value must
    // watch variableAdded as well.
    void optionWithoutDefaultSignalsFromItsSecondWrite()
    {
        const auto container = makeContainer();
        SignallerLog log(container->signaller());
        QSignalSpy added(m_store, &SettingsVariableContainerSingleton::variableAdded);

        m_store->setVariable(GeneralVariables::languageCode, QStringLiteral("de"));
        QCOMPARE(added.size(), 1);
        QCOMPARE(log.total(), 0);

        m_store->setVariable(GeneralVariables::languageCode, QStringLiteral("fr"));
        QCOMPARE(log.spy(QStringLiteral("languageCodeChanged"))->size(), 1);
        QCOMPARE(log.spy(QStringLiteral("languageCodeChanged"))->at(0).at(0).toString(), QStringLiteral("fr"));
    }

    void signallerNeedsAnObjectStore()
    {
        // Declared before the container, which holds its address, so that it is destroyed after
        // it.
        Orbel::UIUtil::SettingsVariableContainerProxy proxy(m_store);
        OptionsSettingsContainer container(&proxy, proxy.declarationTable());
        // Over the proxy there is no signaller and the result is null, so callers have to test it.
        // Reading options works as before.
        QVERIFY(!container.signaller());
        QVERIFY(container.showRibbon());
    }

    void machineFoldersStayOutOfTheExport()
    {
        const auto container = makeContainer();
        container->addDefaults(1);
        // All three options are given values other than their defaults, so the absence of the
        // folder and the switch can't be explained by an export that skips unchanged values.
        // Finding showribbon shows that the export has content.
        container->setShowRibbon(false);
        container->setProgramTemplatesFolder(QStringLiteral("/srv/templates"));
        container->setUseDefaultProgramFolders(false);

        const QString exported = m_store->exportXml().join(QString());
        QVERIFY(exported.contains(QStringLiteral("\"showribbon\"")));
        QVERIFY(!exported.contains(QStringLiteral("programtemplatesfolder")));
        QVERIFY(!exported.contains(QStringLiteral("usedefaultprogramfolders")));
    }

    void catalogueRegistration()
    {
        using Orbel::Util::VariableDefCatalogue;
        // init() makes an empty catalogue for each test, so the definitions have to be registered
        // here before they can be looked up.
        Orbel::OptionsUI::registerGeneralVariableDefs();

        QCOMPARE(VariableDefCatalogue::variableDef(QStringLiteral("iconpreviewfilesizelimit")).group(), 4);
        QCOMPARE(VariableDefCatalogue::variableDef(QStringLiteral("languagecode")).group(), 7);
        QVERIFY(!VariableDefCatalogue::variableDef(QStringLiteral("shapesfolder")).isExported());
        QVERIFY(!VariableDefCatalogue::variableDef(QStringLiteral("password")).isExported());
        // These names are known as variables but have no catalogue entry. userclipartfolder even
        // has a phase-zero default, so having a default does not imply being registered.
        QVERIFY(!VariableDefCatalogue::contains(QStringLiteral("mainwindowgeometry")));
        QVERIFY(!VariableDefCatalogue::contains(QStringLiteral("userclipartfolder")));
        QVERIFY(!VariableDefCatalogue::contains(QStringLiteral("enablereferenceviewer")));
    }

    // Follows one password through each place it could surface: the change signal, the ini file
    // and the XML export.
    void passwordNeverStoredInClear()
    {
        const QString password = QStringLiteral("Tr0ub4dor&3-Kennwort");
        const auto container = makeContainer();
        SignallerLog log(container->signaller());

        container->setPassword(password);
        QVERIFY(container->hasPassword());
        QVERIFY(container->checkPassword(password));
        QVERIFY(!container->checkPassword(password.toLower()));
        QVERIFY(!container->checkPassword(QString()));

        QCOMPARE(log.spy(QStringLiteral("passwordChanged"))->size(), 1);
        // The signal carries the stored record, so receivers never get the typed password from it.
        QVERIFY(!log.spy(QStringLiteral("passwordChanged"))->at(0).at(0).toString().contains(password));

        m_store->saveVariables();
        const QByteArray ini = userIniBytes();
        // Shows that the file was read and holds the entry. Without this, an empty result would
        // satisfy the next check as well.
        QVERIFY(ini.contains("password"));
        QVERIFY(!ini.contains(password.toUtf8()));
        QVERIFY(!m_store->exportXml().join(QString()).contains(QStringLiteral("password")));

        // Setting the same password again keeps its record, salt and all.
        const QString record = m_store->variable(GeneralVariables::password).toString();
        container->setPassword(password);
        // A record made anew would have another salt and so another text. Equality shows that the
        // setter recognised the password and wrote nothing.
        QCOMPARE(m_store->variable(GeneralVariables::password).toString(), record);

        // An empty password removes the protection. checkPassword() then accepts any text, so
        // hasPassword() is what tells the two states apart.
        container->setPassword(QString());
        QVERIFY(!container->hasPassword());
        QVERIFY(container->checkPassword(QStringLiteral("anything")));
    }

    void handWrittenPasswordIsReplacedByItsDigest()
    {
        // A stored option is a Type and a Value under "Settings/" and its key. The entry is
        // written before the container is made, as a user editing the file between two runs would
        // leave it.
        Settings::userSettings()->setValue(QStringLiteral("Settings/password/Type"), QStringLiteral("String"));
        Settings::userSettings()->setValue(QStringLiteral("Settings/password/Value"), QStringLiteral("letmein"));

        const auto container = makeContainer();
        QVERIFY(container->checkPassword(QStringLiteral("letmein")));
        QVERIFY(!container->checkPassword(QStringLiteral("letmeout")));
        // The clear text stays in the file until the store is saved, when the digest takes its
        // place.
        m_store->saveVariables();
        QVERIFY(!userIniBytes().contains("letmein"));
    }

    // Text-field fonts are set per widget class through QApplication, not through the style sheet,
    // so a sheet set by other code must survive each font change unaltered.
    void textFieldFontLeavesTheStyleSheetAlone()
    {
        const QString sheet = QStringLiteral("QToolBar { background-color: rgb(222,250,251); }");
        qApp->setStyleSheet(sheet);

        const auto container = makeContainer();
        container->setTextFieldFont(QFont(QStringLiteral("DejaVu Sans"), 17));
        QCOMPARE(qApp->styleSheet(), sheet);
        QCOMPARE(QApplication::font("QLineEdit").pointSize(), 17);
        QCOMPARE(QApplication::font("QPlainTextEdit").pointSize(), 17);
        QCOMPARE(container->textFieldFont().pointSize(), 17);

        // A new application font keeps the text-field font.
        container->setAppFont(QFont(QStringLiteral("DejaVu Sans"), 13));
        // Setting the application font without a class name makes QApplication drop its per-class
        // fonts, so the text-field font has to be applied again afterwards. The 13 and 17 points
        // show that both are in force.
        container->setUseAppFont(true);
        QCOMPARE(QApplication::font().pointSize(), 13);
        QCOMPARE(QApplication::font("QLineEdit").pointSize(), 17);

        // Another container, as the options page makes one, applies the
        // stored fonts again and still leaves the sheet.
        const auto second = makeContainer();
        QCOMPARE(qApp->styleSheet(), sheet);
        QCOMPARE(QApplication::font("QLineEdit").pointSize(), 17);
        // The application object outlives the test and cleanup() does not touch it, so the sheet
        // is taken off here.
        qApp->setStyleSheet(QString());
    }
};

// Style, fonts and style sheet belong to QApplication, so these tests need a full widget
// application.
ORBEL_TEST_MAIN(TestOptionsSettings)

#include "tst_optionssettings.moc"
