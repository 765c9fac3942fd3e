/*
 * Runs the start-up window inside the test process and checks the messages it logs, its progress
 * bar, its exit codes and the single steps that can be called alone. init() builds a throw-away
 * installation folder and the first services, makeWindow() prepares the window, and cleanup()
 * takes it all down again, so no test sees another's settings, translators or singletons. Tests of
 * a whole start queue startup() on a zero timer and let the event loop run it, with a handler on
 * messageLogged noting what happens on the way. The others call the environment, resource,
 * translation or icon size step directly and compare its result with a row of data.
 */
#include "app/appenv.h"
#include "app/checkifrunonce.h"
#include "app/commandline.h"
#include "app/logwindowsingleton.h"
#include "core/features/featuremanager.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/logclient.h"
#include "core/util/programfolders.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/versionid.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/notifiersingleton.h"
#include "model/style/ideamapstyle.h"
#include "model/style/textviewstyle.h"
#include "program/mainstartup.h"
#include "program/runprogram.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"
#include "tests/support/modaldriver.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>

using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::FeatureMan::FeatureManager;
using Orbel::FeatureMan::Features;
using Orbel::OrbelApp::MainStartup;
using Orbel::OrbelBase::AppEnv;

namespace {

const QString stepContext = QStringLiteral("Orbel::OrbelApp::MainStartup");

// Forward slashes let callers append parts such as "/Templates/Report.vlot" to the result.
QString userProgramFolder()
{
    return QDir::fromNativeSeparators(Orbel::Util::userProgramFolder(false, Orbel::Util::VersionId()));
}

// Every feature with a row, except the given ones.
void enableAllFeaturesBut(const QList<int>& off)
{
    QList<int> ids;
    // A row without a name ends the table. Rows with a platform mask of 0 are passed over, whether
    // or not they are in the given list.
    for (const Orbel::FeatureMan::FeatureRow* row = Features::table(); row->name; ++row) {
        if (row->platformMask != 0 && !off.contains(row->id))
            ids.append(row->id);
    }
    // readjust() takes the idea types beside the features. The full list goes in, so that a
    // caller's choice changes features alone.
    QList<int> ideaTypes;
    for (const auto type : Orbel::Document::IdeaNodeTypes::ideaTypeList())
        ideaTypes.append(type);
    FeatureManager::readjust(ids, ideaTypes);
}

} // namespace

// Qt Test calls init() and cleanup() around each row of a data-driven test, not just around each
// function, so every row starts with new services and an empty installation folder.
class TstStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void normalStartRunsEveryStep();
    void startupWindowNamesTheFileItReads();
    void quitDuringIconsEndsBeforeTheNextStep();
    void settingsFailureEndsTheStartup();
    void firstRunRecord_data();
    void firstRunRecord();
    void iconSizeIndex_data();
    void iconSizeIndex();
    void translations_data();
    void translations();

private:
    // Sets m_startup without deleting an earlier window, so a test calls it at most once. It
    // doesn't run the start-up: that is left to the test.
    void makeWindow(const QStringList& arguments);

    std::unique_ptr<QTemporaryDir> m_install;
    // Owned here and deleted in cleanup(). It stays null in a test that makes no window, such as
    // iconSizeIndex(), where the delete does nothing.
    MainStartup* m_startup = nullptr;
};

void TstStartup::initTestCase()
{
    // The name is part of the settings file's path, which cleanup() clears, and of the error box's
    // title in settingsFailureEndsTheStartup().
    QCoreApplication::setApplicationName(QStringLiteral("ConfloraJx8"));
    // The rows of firstRunRecord_data() are chosen around this version: 4.1.0 differs in the minor
    // number, 3.9.9 in the major one. Changing it means changing them too.
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.0002"));
}

void TstStartup::init()
{
    m_install = std::make_unique<QTemporaryDir>();
    const QDir translations(QStringLiteral(ORBEL_TEST_TRANSLATIONS));
    // QFile::copy() makes no folders, so the target has to exist before the loop.
    QDir().mkpath(m_install->filePath(QStringLiteral("Translations")));
    for (const QString& file : translations.entryList({ QStringLiteral("*.qm") }, QDir::Files))
        QVERIFY(QFile::copy(translations.filePath(file), m_install->filePath(QStringLiteral("Translations/") + file)));

    // The cleanup() of the test before has destroyed the singletons, so the services are made
    // anew. The folder setting follows at once, before a test can run a step that looks for
    // translations or templates.
    Orbel::OrbelApp::makeFirstServices();
    Orbel::Util::Settings::systemSettings()->setValue(QStringLiteral("ProgramInstallFolder"), m_install->path());
}

void TstStartup::makeWindow(const QStringList& arguments)
{
    m_startup = new MainStartup();
    // The word "orbel" stands where a command line has the program's name; the test's own
    // arguments come after it.
    Orbel::OrbelApp::prepareStartupWindow(
        m_startup, Orbel::OrbelApp::readCommandLine(QStringList{ QStringLiteral("orbel") } + arguments, QDir::currentPath()));
}

void TstStartup::cleanup()
{
    // The window goes first, while the singletons still exist.
    delete m_startup;
    m_startup = nullptr;
    // Destroying the singletons writes the running version into the user's settings, as
    // firstRunRecord() checks. The settings must therefore be cleared after this, or the row
    // "never ran" would find a record.
    Orbel::Util::Singleton::destroyAll();
    // A deleted QTranslator takes itself out of the application. Without this, the German texts of
    // one row would still show in the rows that expect English.
    qDeleteAll(qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly));
    qApp->setStyleSheet(QString());
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
    // This removes the whole Documents folder of the home in use, so the tests need a home of
    // their own.
    QDir(QDir::homePath() + QStringLiteral("/Documents")).removeRecursively();
    m_install.reset();
}

void TstStartup::normalStartRunsEveryStep()
{
    makeWindow({ QStringLiteral("/maps/one.vlod") });
    QCOMPARE(Orbel::UIUtil::LogWindowSingleton::logWindow(), m_startup);
    QVERIFY(m_startup->pictureMode());
    QStringList titles;
    QImage picture;
    // The handler runs inside the start-up, at the moment of the message, so the picture shows the
    // window as it looks during that step and not after it has been hidden.
    connect(m_startup, &MainStartup::messageLogged, this,
            [this, &titles, &picture](const QString&, const QString& message, const QDateTime&, int) {
                titles.append(message);
                if (message == MainStartup::stepTitle(MainStartup::AdjustFeatures))
                    picture = m_startup->grab().toImage();
            });
    auto* bar = m_startup->findChild<QProgressBar*>(QStringLiteral("logProgressBar"));
    QList<int> values;
    int maximum = 0;
    // The maximum is noted with each value, because the checks come only after the start, when the
    // bar is already hidden.
    connect(bar, &QProgressBar::valueChanged, this, [&values, bar, &maximum](int value) {
        values.append(value);
        maximum = bar->maximum();
    });

    // Queued, so that startup() runs from the event loop which the next line keeps turning. That
    // line asks hasInstance() first because its waiting begins before startup() has run.
    QTimer::singleShot(0, m_startup, &MainStartup::startup);
    QTRY_VERIFY_WITH_TIMEOUT(AppEnv::hasInstance() && AppEnv::Instance()->appIsReady(), 60000);

    QStringList expected;
    QList<int> steps;
    // Counts through the enum, so a step added between these two ends is expected without a change
    // here. The command-line file adds one more message, straight after the title of its own step.
    for (int step = MainStartup::SetupLogWindow; step <= MainStartup::StartupFinished; ++step) {
        expected.append(MainStartup::stepTitle(step));
        steps.append(step);
        if (step == MainStartup::OpenCommandLineFiles)
            expected.append(QStringLiteral("Loading '/maps/one.vlod'..."));
    }
    // The document manager's own messages come between the steps.
    QStringList stepTitles;
    // Only expected texts are kept, in the order they came. A step that is missing, out of place
    // or logged twice still makes the comparison fail.
    for (const QString& message : std::as_const(titles)) {
        if (expected.contains(message))
            stepTitles.append(message);
    }
    QCOMPARE(stepTitles, expected);
    // The command-line file went through the manager's queue, which found
    // no such file and said so.
    QVERIFY2(titles.contains(QStringLiteral("Loading /maps/one.vlod")), qPrintable(titles.join(QLatin1Char('\n'))));
    // The box is still open although the start has finished, so it can be found among the
    // top-level windows. It is deleted below to keep it out of the later checks and tests.
    QMessageBox* refused = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            refused = box;
    }
    QVERIFY(refused);
    QCOMPARE(refused->text(), QStringLiteral("Cannot open \"/maps/one.vlod\": it does not exist."));
    delete refused;
    QCOMPARE(DocumentManagerSingleton::Instance()->documentExtension(), QStringLiteral("vlod"));
    QCOMPARE(DocumentManagerSingleton::Instance()->templateExtension(), QStringLiteral("vlot"));
    QCOMPARE(DocumentManagerSingleton::Instance()->queuedFileCount(), 0);
    // How the window looks half way, for a person to look at.
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/tst_startup-window.png")));
    // The bar takes the number of each step as its value, once and in order.
    QCOMPARE(values, steps);
    QCOMPARE(maximum, int(MainStartup::StartupFinished));

    // The end of start-up: a hidden, ordinary log window.
    QVERIFY(!m_startup->isVisible());
    QVERIFY(!m_startup->pictureMode());
    // Asks isHidden() and not isVisible(): the window itself is hidden by now, so isVisible()
    // would be false for every button in it.
    QVERIFY(!m_startup->findChild<QPushButton*>(QStringLiteral("hidePB"))->isHidden());
    QVERIFY(m_startup->findChild<QPushButton*>(QStringLiteral("quitPB"))->isHidden());
    QVERIFY(bar->isHidden());
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    QVERIFY(!m_startup->isStarting());

    // The feature manager's document defaults went to the styles.
    Orbel::Document::IdeaMapStyle style;
    QCOMPARE(style.ideaFillColorPalette(), FeatureManager::ideaFillColorPalette());
    QCOMPARE(style.ideaTextColorPalette(), FeatureManager::ideaTextColorPalette());
    QCOMPARE(style.ideaLineColorPalette(), FeatureManager::ideaLineColorPalette());
    // Were these two palettes equal, the comparisons above could not notice one being set in place
    // of the other.
    QVERIFY(style.ideaFillColorPalette() != style.ideaTextColorPalette());
    QCOMPARE(style.defaultIdeaShapeName(), FeatureManager::defaultShapeName());
    QCOMPARE(Orbel::Document::IdeaMapStyle::programDefaultCanvasColor(), FeatureManager::defaultColor());

    // The icons of the log window's buttons are registered.
    QVERIFY(!Orbel::UIUtil::LogWindowSingleton::icon(QStringLiteral("quit")).isNull());

    // The services the windows need later are there.
    QVERIFY(Orbel::UIUtil::WidgetActivationSwitcherQueue::hasInstance());
    // The model's questions reach the user: without a box nobody says yes.
    Orbel::Test::ModalDriver driver({ Orbel::Test::ModalDriver::click(QMessageBox::Yes) });
    // The question waits for its answer, so the driver that clicks Yes has to exist before it is
    // asked.
    QVERIFY(Orbel::Document::NotifierSingleton::confirm(QStringLiteral("Go on"), QStringLiteral("Go on?")));
}

namespace {

// The titles of the windows as they are first shown.
class ShownWindows : public QObject
{
public:
    // A filter on the application sees the events of all objects in its thread, so windows made
    // later are noticed too.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    QStringList titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The test for a widget comes first, as it is what makes the cast below valid.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // The title counts as it is at the moment of showing: one set later is missed, and a
            // window shown twice is listed twice.
            if (widget->isWindow() && !widget->windowTitle().isEmpty())
                titles.append(widget->windowTitle());
        }
        // The event goes on to its receiver; the filter only watches.
        return false;
    }
};

} // namespace

void TstStartup::startupWindowNamesTheFileItReads()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("given.vlod"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Orbel::Bench::generatedFile(200));
    file.close();

    makeWindow({ path });
    auto* stepLine = m_startup->findChild<QLabel*>(QStringLiteral("logStepTL"));
    QVERIFY(stepLine);
    // What the start-up window shows when the reading begins.
    QString lineWhileReading;
    bool visibleWhileReading = false;
    // Label and visibility are copied during the message, since both have changed by the time the
    // start has ended.
    connect(m_startup, &MainStartup::messageLogged, this,
            [&](const QString&, const QString& message, const QDateTime&, int) {
                if (message.startsWith(QLatin1String("Reading document"))) {
                    lineWhileReading = stepLine->text();
                    visibleWhileReading = m_startup->isVisible() && m_startup->pictureMode();
                }
            });
    const ShownWindows shown;

    QTimer::singleShot(0, m_startup, &MainStartup::startup);
    QTRY_VERIFY_WITH_TIMEOUT(AppEnv::hasInstance() && AppEnv::Instance()->appIsReady(), 60000);

    QVERIFY2(lineWhileReading.contains(QDir::toNativeSeparators(path)), qPrintable(lineWhileReading));
    QVERIFY(visibleWhileReading);
    // The file's window is the first and only document window: no blank
    // document stood in for it.
    const QStringList documents = shown.titles.filter(QStringLiteral(" - Orbel"));
    // One entry rules out a blank document before the file's window, and also a second showing of
    // that window.
    QCOMPARE(documents.size(), 1);
    QVERIFY2(documents.constFirst().endsWith(QStringLiteral("given.vlod - Orbel")), qPrintable(documents.constFirst()));
    QVERIFY(!m_startup->isVisible());
}

void TstStartup::quitDuringIconsEndsBeforeTheNextStep()
{
    makeWindow({});
    QStringList titles;
    // The click falls in the middle of the icon step, so the start-up has to notice it before it
    // goes on to AdjustLogIcons.
    connect(m_startup, &MainStartup::messageLogged, this,
            [this, &titles](const QString&, const QString& message, const QDateTime&, int) {
                titles.append(message);
                if (message == MainStartup::stepTitle(MainStartup::CreateIcons))
                    m_startup->findChild<QPushButton*>(QStringLiteral("quitPB"))->click();
            });
    QTimer::singleShot(0, m_startup, &MainStartup::startup);
    // exec() returns the code the loop was ended with, so -1 shows that the broken-off start ended
    // the loop itself.
    QCOMPARE(QCoreApplication::exec(), -1);

    QVERIFY(titles.contains(MainStartup::stepTitle(MainStartup::CreateIcons)));
    QVERIFY(!titles.contains(MainStartup::stepTitle(MainStartup::AdjustLogIcons)));
    QCOMPARE(titles.last(), MainStartup::stepTitle(MainStartup::AbortStartup));
    QVERIFY(!m_startup->isStarting());
}

void TstStartup::settingsFailureEndsTheStartup()
{
    makeWindow({});
    // The settings store is gone: the installation folders cannot be read.
    Orbel::Util::Settings::Instance()->shutdown();
    QStringList messages;
    connect(m_startup, &MainStartup::messageLogged, this,
            [&messages](const QString&, const QString& message, const QDateTime&, int) { messages.append(message); });
    // Has to be set before the message comes. It also makes the test fail if the critical message
    // never arrives.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Fatal Error when initializing")));
    Orbel::Test::ModalDriver driver({ Orbel::Test::ModalDriver::click(QMessageBox::Ok) });
    QTimer::singleShot(0, m_startup, &MainStartup::startup);
    QCOMPARE(QCoreApplication::exec(), -1);
    QVERIFY(messages.contains(QStringLiteral("Fatal Error when initializing\nfailed to access settings")));
    // The box came first, the log window out of its way.
    QVERIFY(driver.allStepsTaken());
    QCOMPARE(driver.seen(), QStringList{ QStringLiteral("Orbel::UIUtil::MsgBox") });
    QCOMPARE(driver.texts().value(0), QStringLiteral("ConfloraJx8 - Fatal Error"));
    // The log has the text with a line break, the box has the same text with a <br> in its place.
    QVERIFY(driver.texts().contains(QStringLiteral("Fatal Error when initializing<br>failed to access settings")));
    QVERIFY(!m_startup->isVisible());
    QVERIFY(!messages.contains(MainStartup::stepTitle(MainStartup::SetupFonts)));
}

void TstStartup::firstRunRecord_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("firstOfMajor");
    QTest::addColumn<bool>("firstOfVersion");
    // The template is expected in the user's folder when the version is new there or the folder is
    // missing; one of the two is enough.
    QTest::addColumn<bool>("filled");

    QTest::newRow("older minor version") << QStringLiteral("4.1.0") << true << false << true << true;
    QTest::newRow("this version") << QStringLiteral("4.2.0002") << true << false << false << false;
    // The version has run before, so both first-run answers are false, yet the missing folder is
    // filled again.
    QTest::newRow("this version, folder gone") << QStringLiteral("4.2.0002") << false << false << false << true;
    // An empty text stands for no record: firstRunRecord() then writes no setting at all.
    QTest::newRow("never ran") << QString() << false << true << true << true;
    QTest::newRow("older major version") << QStringLiteral("3.9.9") << true << true << true << true;
}

void TstStartup::firstRunRecord()
{
    QFETCH(QString, stored);
    QFETCH(bool, folderExists);
    QFETCH(bool, firstOfMajor);
    QFETCH(bool, firstOfVersion);
    QFETCH(bool, filled);

    QDir().mkpath(m_install->filePath(QStringLiteral("Resources/Templates")));
    // An empty file will do, because the test only asks whether a copy exists.
    QFile templateFile(m_install->filePath(QStringLiteral("Resources/Templates/Report.vlot")));
    QVERIFY(templateFile.open(QIODevice::WriteOnly));
    templateFile.close();
    if (!stored.isEmpty())
        Orbel::Util::Settings::userSettings()->setValue(QStringLiteral("SubVersionRun"), stored);
    // Makes the bare folder without Templates in it, so a Report.vlot found there later can only
    // have come from the copying step.
    if (folderExists)
        QVERIFY(QDir().mkpath(userProgramFolder()));

    makeWindow({});
    MainStartup::initializeApplicationEnvironment();
    m_startup->copyProgramResourcesIfNecessary();
    const Orbel::UIUtil::CheckIfRunOnce* record = Orbel::UIUtil::CheckIfRunOnce::Instance();
    QCOMPARE(record->isFirstRunOfMajorVersion(), firstOfMajor);
    QCOMPARE(record->isFirstRunOfThisVersion(), firstOfVersion);
    QVERIFY(QFileInfo(userProgramFolder()).isDir());
    QCOMPARE(QFile::exists(userProgramFolder() + QStringLiteral("/Templates/Report.vlot")), filled);

    // The end of the run records the running version.
    Orbel::Util::Singleton::destroyAll();
    // Read through a new QSettings object, after the singletons are gone. The key lies in a group
    // named after the major and minor number: 4.2 for version 4.2.0002.
    QSettings written(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                      QCoreApplication::applicationName());
    QCOMPARE(written.value(QStringLiteral("4.2/SubVersionRun")).toString(), QStringLiteral("4.2.0002"));
}

void TstStartup::iconSizeIndex_data()
{
    QTest::addColumn<QString>("iconSize");
    QTest::addColumn<QList<int>>("onlySizes");
    // The index counts the sizes 16, 24, 32, 48 and 64 from 0, so "large" gives 3, which is 48.
    // With only 16 and 32 allowed it falls to 2, which is 32; with only 64 allowed, "small" rises
    // to 4. An unknown name gives -1.
    QTest::addColumn<int>("index");

    const QList<int> none;
    QTest::newRow("large") << QStringLiteral("large") << none << 3;
    QTest::newRow("tiny") << QStringLiteral("tiny") << none << 0;
    QTest::newRow("unknown name") << QStringLiteral("gigantic") << none << -1;
    QTest::newRow("large, 16 and 32 only") << QStringLiteral("large")
                                          << QList<int>{ Features::ButtonSize16Only, Features::ButtonSize32Only } << 2;
    QTest::newRow("small, 64 only") << QStringLiteral("small") << QList<int>{ Features::ButtonSize64Only } << 4;
}

void TstStartup::iconSizeIndex()
{
    QFETCH(QString, iconSize);
    QFETCH(QList<int>, onlySizes);
    QFETCH(int, index);

    MainStartup::initializeApplicationEnvironment();
    AppEnv::Instance()->setVariable(QStringLiteral("iconsize"), QStringLiteral("iconsize"), iconSize);
    const QList<int> allOnly{ Features::ButtonSize16Only, Features::ButtonSize24Only, Features::ButtonSize32Only,
                              Features::ButtonSize48Only, Features::ButtonSize64Only };
    // Turns the allowed sizes into the features to switch off: for 16 and 32 these are 24, 48 and
    // 64. An empty list switches off all five, which leaves the choice of size unrestricted.
    QList<int> off;
    for (const int feature : allOnly) {
        if (!onlySizes.contains(feature))
            off.append(feature);
    }
    enableAllFeaturesBut(off);
    QCOMPARE(MainStartup::iconSizeIndex(), index);
}

void TstStartup::translations_data()
{
    QTest::addColumn<QString>("languageCode");
    // The title of the last step shows which language is in force: "Startup Finished." is the text
    // without a translation.
    QTest::addColumn<QString>("finished");

    QTest::newRow("de_de has a file") << QStringLiteral("de_de") << QStringLiteral("Start beendet.");
    QTest::newRow("en_ca is never loaded") << QStringLiteral("en_ca") << QStringLiteral("Startup Finished.");
    QTest::newRow("de is never loaded") << QStringLiteral("de") << QStringLiteral("Startup Finished.");
    QTest::newRow("no file for fr_fr") << QStringLiteral("fr_fr") << QStringLiteral("Startup Finished.");
}

void TstStartup::translations()
{
    QFETCH(QString, languageCode);
    QFETCH(QString, finished);

    // The language has to be stored before loadTranslations() runs, as that is the step which acts
    // on it.
    Orbel::Util::Settings::userSettings()->setValue(QStringLiteral("LanguageCode"), languageCode);
    makeWindow({});
    MainStartup::initializeApplicationEnvironment();
    m_startup->loadTranslations();
    QCOMPARE(MainStartup::stepTitle(MainStartup::StartupFinished), finished);
}

ORBEL_TEST_MAIN(TstStartup)

#include "tst_startup.moc"
