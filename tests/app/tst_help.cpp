/*
 * Checks the help system from end to end: the client that starts an external viewer and sends it
 * pages, the manager behind the help menu, and the about and support dialogs. A script takes the
 * place of the viewer and writes what it receives to a record file, which the tests poll since it
 * comes from another process. Web, mail and file addresses go to a recorder instead of the
 * desktop. init builds the singletons around a temporary program folder without a viewer; a test
 * that needs one calls installViewer before it creates the client or the window. An environment
 * variable tells the script how to behave.
 */
#include "app/appenv.h"
#include "app/appregistration.h"
#include "app/base/uiwidgetregistry.h"
#include "app/containerimpl.h"
#include "app/help/helpaboutdialogimpl.h"
#include "app/help/helplib.h"
#include "app/help/helpmanager.h"
#include "app/help/helpsupportdialogimpl.h"
#include "app/help/helpviewerclient.h"
#include "app/productdata.h"
#include "core/features/featuremanager.h"
#include "core/options/generalvariables.h"
#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "model/document/docregistrysingleton.h"
#include "model/programoptions.h"
#include "tests/support/testenvironment.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPicture>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <csignal>
#include <memory>

#include <sys/types.h>

using Orbel::HelpLib::HelpAboutDialogImpl;
using Orbel::HelpLib::HelpSupportDialogImpl;
using Orbel::HelpMan::HelpManager;
using Orbel::HelpMan::HelpViewerClient;
using Orbel::OrbelBase::AppEnv;
namespace Var = Orbel::OptionsUI::GeneralVariables;

namespace {

// Takes the addresses the desktop would open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // The opened addresses in order. init empties the list, so a test sees only its own.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this by its name through the meta-object, so it must stay a slot with
    // a single QUrl parameter, and its name must match the one given in initTestCase.
    void record(const QUrl& url) { urls.append(url); }
};

// The manager with product addresses of the test's choosing.
class AddressedHelpManager : public HelpManager
{
public:
    using HelpManager::HelpManager;
    // A field without an entry gives an empty address, which is how a test describes a product
    // that lacks it.
    QHash<int, QString> addresses;

protected:
    QString productAddress(int field) const override { return addresses.value(field); }
};

// Signal 0 delivers nothing and only asks whether the process exists. The test for a positive
// number matters because kill with 0 addresses the caller's own process group and would succeed. A
// child that has ended counts as running until its parent has collected it, so callers wait for
// false with a retry.
bool processRuns(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

class TstHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clientSendsPages();
    void clientReadsPortAfterOtherLines();
    void clientStartsAnewAfterViewerClosed();
    void clientForgetsViewerThatFails_data();
    void clientForgetsViewerThatFails();
    void clientEndsViewerWhenDestroyed();

    void actionsAreRegistered_data();
    void actionsAreRegistered();
    void contentsFollowsEnableHelp();
    void webCommandsOpenProductAddresses_data();
    void webCommandsOpenProductAddresses();
    void gettingStartedWish_data();
    void gettingStartedWish();
    void viewerErrorIsShown();
    void closingWindowEndsViewer();

    void identificationText();
    void copyrightFileChoice_data();
    void copyrightFileChoice();
    void aboutShowsCopyrightText_data();
    void aboutShowsCopyrightText();
    void aboutExtraTextAndClosing();
    void linksOpenOnlyWebAddresses_data();
    void linksOpenOnlyWebAddresses();
    void supportDialogStaysUntilParentGoes();

private:
    // A folder holding the test viewer as "HelpViewer".
    void installViewer(const QString& folder);
    QStringList recorded() const;
    qint64 recordedPid() const;
    // A test that wants the contents command must install the viewer before calling this, as
    // actionsAreRegistered shows.
    void makeWindow();

    // The temporary folder of the current test, holding the program folder and the record file.
    // cleanup removes it last.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_viewerFolder;
    QString m_record;
    UrlRecorder m_urls;
    std::unique_ptr<Orbel::OrbelApp::ContainerSDIImpl> m_container;
    std::unique_ptr<QMainWindow> m_window;
    // A fixed path beside the test executable, outside the temporary folder, so it has to be
    // removed separately before and after each test.
    QString m_appCopyright;
};

void TstHelp::initTestCase()
{
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_urls, "record");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "record");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_urls, "record");
    // File addresses are taken over as well, so a link that is wrongly followed shows up in the
    // list instead of opening something on the machine.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "record");
    m_appCopyright = QCoreApplication::applicationDirPath() + QStringLiteral("/Copyright.html");
}

void TstHelp::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_viewerFolder = m_dir->filePath(QStringLiteral("install"));
    QVERIFY(QDir().mkpath(m_viewerFolder));
    m_record = m_dir->filePath(QStringLiteral("record.txt"));
    // The viewer inherits these variables when it is started, so a test that wants another mode
    // must change it before the first page is requested.
    qputenv("HELPVIEWER_RECORD", QFile::encodeName(m_record));
    qputenv("HELPVIEWER_MODE", "serve");
    m_urls.urls.clear();
    // A run that was broken off may have left this file behind, and the about dialog would then
    // show its text.
    QFile::remove(m_appCopyright);

    // Settings come first because the program folder is stored in them before the installation
    // singletons are created.
    Orbel::Util::Settings::create();
    // The program folder, where the application's own viewer is looked for.
    Orbel::Util::Settings::systemSettings()->setValue(QStringLiteral("ProgramInstallFolder"), m_viewerFolder);
    Orbel::UIUtil::SettingsVariableContainerSingleton::create();
    Orbel::Util::VariableDefCatalogue::create();
    Orbel::FeatureMan::FeatureManager::create();
    Orbel::Util::InstallationInfo::create();
    Orbel::OrbelUtil::OrbelInstallationInfo::create();
    Orbel::UIUtil::GUIAppEnv::create();
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::UIUtil::WidgetActivationSwitcherQueue::create();
    AppEnv::create();
    // The registration comes last, when all the singletons above exist. makeWindow then builds its
    // managers from what is registered here.
    Orbel::OrbelApp::registerAppLibrary();
}

void TstHelp::cleanup()
{
    // The window and the container go before the singletons they were built on, and the temporary
    // folder stays until the end, as a viewer started from it may run as long as its client lives.
    m_window.reset();
    m_container.reset();
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets)
        delete widget;
    // Both creators are overwritten with nullptr, so the next init registers its library without
    // this test's entries in place.
    Orbel::OrbelApp::ContainerImpl::registerManagerCreator(HelpManager::managerId, nullptr);
    Orbel::OrbelApp::ContainerImpl::registerManagerCreator(4, nullptr);
    Orbel::Util::Singleton::destroyAll();
    QFile::remove(m_appCopyright);
    m_dir.reset();
}

// Copies the script under the program name that the client starts. A failed check in here only
// leaves this function; the calling test goes on and fails later for want of a viewer.
void TstHelp::installViewer(const QString& folder)
{
    const QString script = QFINDTESTDATA("helpviewer_test.py");
    QVERIFY(!script.isEmpty());
    const QString target = folder + QStringLiteral("/HelpViewer");
    // QFile::copy does not overwrite an existing file, so an older copy has to go first.
    QFile::remove(target);
    QVERIFY(QFile::copy(script, target));
    // Without the execute permission, the copy could not be started as a program.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Reads the whole record anew at each call. As long as no viewer has written anything, the file is
// missing and the list is empty, so the function can be used inside a retry loop.
QStringList TstHelp::recorded() const
{
    QFile file(m_record);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Finds the process number in the first "started" line: for "started 1234", mid(8) skips the eight
// characters up to the number and leaves 1234. With several viewers it is the first one's number;
// without any line it is 0, which processRuns answers with false.
qint64 TstHelp::recordedPid() const
{
    for (const QString& line : recorded()) {
        if (line.startsWith(QLatin1String("started ")))
            return line.mid(8).toLongLong();
    }
    return 0;
}

void TstHelp::makeWindow()
{
    m_container = std::make_unique<Orbel::OrbelApp::ContainerSDIImpl>(nullptr);
    // The managers are created before the window is handed over, and their user interface comes
    // last because it is built into that window.
    m_container->setupManagers();
    m_window = std::make_unique<QMainWindow>();
    m_container->setMainWindow(m_window.get());
    m_container->createManagerUI(m_window.get());
}

// Two requests while the viewer starts: only the second page is sent; a
// request while connected goes at once, without a second viewer.
void TstHelp::clientSendsPages()
{
    installViewer(m_viewerFolder);
    HelpViewerClient client(m_viewerFolder, nullptr, "client");
    QCOMPARE(client.objectName(), QStringLiteral("client"));
    QSignalSpy opened(&client, &HelpViewerClient::HelpViewerOpened);
    client.showPage(QStringLiteral("first"));
    // No event loop runs between the two calls, so the client cannot have connected yet and the
    // second page replaces the first as the pending one.
    client.showPage(QStringLiteral("second"));
    QVERIFY(opened.wait(20000));
    QVERIFY(client.isOpen());
    QVERIFY(client.property("open").toBool());
    // The signal says that the connection stands, not that the page has arrived. The viewer writes
    // its record in its own time, so the list is polled.
    QTRY_COMPARE(recorded().filter(QStringLiteral("page ")), QStringList { QStringLiteral("page second") });

    client.showPage(QStringLiteral("contents"));
    QTRY_COMPARE(recorded().filter(QStringLiteral("page ")),
                 (QStringList { QStringLiteral("page second"), QStringLiteral("page contents") }));
    // Still one start after three requests: a connected viewer is used again.
    QCOMPARE(recorded().filter(QStringLiteral("started ")).size(), 1);
    QCOMPARE(recorded().filter(QStringLiteral("bad arguments")).size(), 0);
    QCOMPARE(opened.size(), 1);
}

void TstHelp::clientReadsPortAfterOtherLines()
{
    qputenv("HELPVIEWER_MODE", "junk");
    installViewer(m_viewerFolder);
    HelpViewerClient client(m_viewerFolder, nullptr, "");
    QSignalSpy opened(&client, &HelpViewerClient::HelpViewerOpened);
    // The message is demanded here, and the opened signal must follow all the same. A first
    // attempt that fails to connect therefore does not end the search for the port.
    QTest::ignoreMessage(QtWarningMsg, "Cannot connect to HelpViewer.");
    client.showPage(QStringLiteral("index"));
    QVERIFY(opened.wait(20000));
    QTRY_VERIFY(recorded().contains(QStringLiteral("page index")));
}

// A viewer the user closed is replaced by a new one at the next request;
// opening again directly sends the last pending page again.
void TstHelp::clientStartsAnewAfterViewerClosed()
{
    qputenv("HELPVIEWER_MODE", "closeafterone");
    installViewer(m_viewerFolder);
    HelpViewerClient client(m_viewerFolder, nullptr, "");
    QSignalSpy opened(&client, &HelpViewerClient::HelpViewerOpened);
    QSignalSpy closed(&client, &HelpViewerClient::HelpViewerClosed);
    client.showPage(QStringLiteral("a"));
    QVERIFY(closed.wait(20000));
    QVERIFY(!client.isOpen());
    // The process has to be forgotten along with the connection, otherwise the next request would
    // wait for a viewer that is gone.
    QVERIFY(!client.hasProcess());

    client.showPage(QStringLiteral("b"));
    // The total is polled instead of waiting for one more signal, so it makes no difference if the
    // viewer closes before the wait begins.
    QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 2, 20000);
    QCOMPARE(recorded().filter(QStringLiteral("page ")), (QStringList { QStringLiteral("page a"), QStringLiteral("page b") }));

    // This call names no page, so the client falls back to the last one. The record then holds the
    // pages a, b and b after three starts.
    client.openHelpViewer();
    QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 3, 20000);
    QCOMPARE(recorded().filter(QStringLiteral("started ")).size(), 3);
    QCOMPARE(recorded().filter(QStringLiteral("page ")).last(), QStringLiteral("page b"));
}

void TstHelp::clientForgetsViewerThatFails_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<bool>("install");
    // Three ways to fail: the program cannot be started, it ends without a connection, or it runs
    // on without printing a port. Only a time limit can end the last case.
    QTest::newRow("no viewer program") << QByteArray("serve") << false;
    QTest::newRow("viewer ends at once") << QByteArray("exit") << true;
    QTest::newRow("viewer prints nothing") << QByteArray("silent") << true;
}

// A viewer that never connects is reported and forgotten, so that the next
// request tries a new one.
void TstHelp::clientForgetsViewerThatFails()
{
    QFETCH(QByteArray, mode);
    QFETCH(bool, install);
    qputenv("HELPVIEWER_MODE", mode);
    if (install)
        installViewer(m_viewerFolder);
    HelpViewerClient client(m_viewerFolder, nullptr, "");
    QSignalSpy errors(&client, &HelpViewerClient::error);
    client.showPage(QStringLiteral("contents"));
    // The silent viewer uses up the client's whole time limit, so the wait is that limit plus ten
    // seconds for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, HelpViewerClient::portLineTimeoutMs + 10000);
    QCOMPARE(errors.constFirst().constFirst().toString(),
             QStringLiteral("Cannot start HelpViewer %1").arg(m_viewerFolder + QStringLiteral("/HelpViewer")));
    QVERIFY(!client.hasProcess());
    QVERIFY(!client.isOpen());

    // The first row has no program, hence no process whose end could be checked and no start that
    // could be recorded.
    if (install) {
        // Reporting the error is not enough: a viewer that is still running, as in the silent
        // mode, must be ended too.
        QTRY_VERIFY(!processRuns(recordedPid()));
        // The next request starts another viewer.
        client.showPage(QStringLiteral("contents"));
        QTRY_COMPARE_WITH_TIMEOUT(recorded().filter(QStringLiteral("started ")).size(), 2, 20000);
        // Waiting for the second failure as well shows that the client can fail repeatedly and
        // reports each attempt once.
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 2, HelpViewerClient::portLineTimeoutMs + 10000);
    }
}

void TstHelp::clientEndsViewerWhenDestroyed()
{
    installViewer(m_viewerFolder);
    // Held by a pointer so that the test chooses the moment of destruction.
    auto client = std::make_unique<HelpViewerClient>(m_viewerFolder, nullptr, "");
    QSignalSpy opened(client.get(), &HelpViewerClient::HelpViewerOpened);
    client->showPage(QStringLiteral("contents"));
    QVERIFY(opened.wait(20000));
    const qint64 pid = recordedPid();
    // This guards the last check: with no recorded number, processRuns would be false from the
    // start and the end of the viewer would prove nothing.
    QVERIFY(processRuns(pid));
    client.reset();
    QTRY_VERIFY(!processRuns(pid));
}

void TstHelp::actionsAreRegistered_data()
{
    QTest::addColumn<bool>("viewerInstalled");
    QTest::newRow("without viewer") << false;
    QTest::newRow("with viewer") << true;
}

void TstHelp::actionsAreRegistered()
{
    QFETCH(bool, viewerInstalled);
    if (viewerInstalled)
        installViewer(m_viewerFolder);
    makeWindow();
    QVERIFY(m_container->helpManager());
    // The container reaches the help manager by its number and by its own accessor, and both must
    // give the same object.
    QCOMPARE(m_container->manager(13), m_container->helpManager());
    Orbel::OrbelBase::UIWidgetRegistry* registry = m_container->uiWidgetRegistry();
    // These four commands exist with or without a viewer. The cast also checks that the registered
    // object is an action, and the key is printed if one fails.
    for (const char* key : { "helpabouthelp", "animatedhelphelp", "homepagehelp", "technicalsupporthelp" })
        QVERIFY2(qobject_cast<QAction*>(registry->widgetByKey(QString::fromLatin1(key))), key);
    // The contents command is registered only if a viewer was installed when the window was made.
    QCOMPARE(registry->widgetByKey(QStringLiteral("helpcontentshelpan")) != nullptr, viewerInstalled);
    auto* about = qobject_cast<QAction*>(registry->widgetByKey(QStringLiteral("helpabouthelp")));
    // On macOS, Qt uses this role to move the entry to the application menu.
    QCOMPARE(about->menuRole(), QAction::AboutRole);
    QCOMPARE(about->text(), QStringLiteral("&About..."));
}

void TstHelp::contentsFollowsEnableHelp()
{
    installViewer(m_viewerFolder);
    // The option is switched off before the window exists, so the action has to start out hidden.
    // Switching it on later must reach the same action without building the window again.
    Orbel::UIUtil::SettingsVariableContainerSingleton::Instance()->setVariable(Var::enableHelp, 0, false);
    makeWindow();
    auto* contents = qobject_cast<QAction*>(m_container->uiWidgetRegistry()->widgetByKey(QStringLiteral("helpcontentshelpan")));
    QVERIFY(contents);
    QVERIFY(!contents->isVisible());
    Orbel::UIUtil::SettingsVariableContainerSingleton::Instance()->setVariable(Var::enableHelp, 0, true);
    QVERIFY(contents->isVisible());
}

void TstHelp::webCommandsOpenProductAddresses_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("knowledgeBase");
    QTest::addColumn<QString>("expected");
    QTest::newRow("home page") << "website" << true << "https://web.example/";
    QTest::newRow("tutorials") << "animatedHelp" << true << "https://kb.example/";
    // Without a knowledge base address, the tutorials command falls back to the support address.
    QTest::newRow("tutorials without knowledge base") << "animatedHelp" << false << "https://support.example/";
    QTest::newRow("beta information") << "betaInformation" << true << "https://beta.example/";
}

void TstHelp::webCommandsOpenProductAddresses()
{
    QFETCH(QString, command);
    QFETCH(bool, knowledgeBase);
    QFETCH(QString, expected);
    AddressedHelpManager manager(nullptr);
    manager.addresses = { { Orbel::ProductInfo::WebSiteField, QStringLiteral("https://web.example/") },
                          { Orbel::ProductInfo::SupportWebField, QStringLiteral("https://support.example/") },
                          { Orbel::ProductInfo::BetaInformationField, QStringLiteral("https://beta.example/") } };
    if (knowledgeBase)
        manager.addresses.insert(Orbel::ProductInfo::KnowledgeBaseField, QStringLiteral("https://kb.example/"));
    // The command is called by its name, and invokeMethod returns false if there is no such slot.
    // A renamed command fails here.
    QVERIFY(QMetaObject::invokeMethod(&manager, command.toLatin1().constData()));
    // Comparing the whole list also shows that exactly one address was opened.
    QCOMPARE(m_urls.urls, QList<QUrl> { QUrl(expected) });
}

void TstHelp::gettingStartedWish_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    // The wish is kept as the version whose page was seen: equal to the running version means
    // seen, anything else means wanted. A true therefore turns a seen version into 0.0.0000, but
    // leaves 99.98.1 alone because the page is wanted already. A false stores the running version,
    // and a text "true" is ignored since it is not a bool.
    const QString running = QCoreApplication::applicationVersion();
    QTest::newRow("not a bool") << running << QVariant(QStringLiteral("true")) << running;
    QTest::newRow("true while not wanted") << running << QVariant(true) << "0.0.0000";
    QTest::newRow("true while wanted") << "99.98.1" << QVariant(true) << "99.98.1";
    QTest::newRow("false") << "0.0.0000" << QVariant(false) << running;
}

void TstHelp::gettingStartedWish()
{
    QFETCH(QString, stored);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::Instance();
    store->setVariable(Var::seenStartupPageForVersion, 0, stored);
    HelpManager manager(nullptr);
    manager.setLoadGettingStartedPage(value);
    QCOMPARE(store->variable(Var::seenStartupPageForVersion).toString(), expected);

    // The page itself goes to the documentation server, for this program.
    manager.loadGettingStartedPage();
    // The page is opened in every row, whatever the stored wish says, because it is asked for
    // directly.
    QCOMPARE(m_urls.urls.size(), 1);
    const QUrl url = m_urls.urls.constFirst();
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.path(), QStringLiteral("/cgi-bin/animations.cgi"));
    // The check stops after "lang=" and goes on at the type, since the language between them
    // depends on the system.
    QVERIFY(url.query().startsWith(QStringLiteral("program=%1&lang=").arg(QCoreApplication::applicationName())));
    QVERIFY(url.query().endsWith(QStringLiteral("&type=gettingstartedlink")));
}

void TstHelp::viewerErrorIsShown()
{
    // No viewer is installed for this test, so the request below is bound to fail.
    makeWindow();
    m_container->helpManager()->showPage(QStringLiteral("contents"));
    QMessageBox* box = nullptr;
    // The assignment sits inside the retried condition, so the search is repeated until the error
    // arrives and the box is there. It is a child of the window and goes with it in cleanup.
    QTRY_VERIFY((box = m_window->findChild<QMessageBox*>()));
    QCOMPARE(box->windowTitle(), QStringLiteral("HelpViewer Error"));
    QVERIFY(box->text().startsWith(QStringLiteral("Cannot start HelpViewer ")));
}

void TstHelp::closingWindowEndsViewer()
{
    installViewer(m_viewerFolder);
    makeWindow();
    HelpManager* manager = m_container->helpManager();
    // Asking for the client here creates or fetches it before the command runs, so the spy is in
    // place when the signal comes.
    QSignalSpy opened(manager->helpClient(), &HelpViewerClient::HelpViewerOpened);
    manager->helpContents();
    QVERIFY(opened.wait(20000));
    QTRY_VERIFY(recorded().contains(QStringLiteral("page contents")));
    const qint64 pid = recordedPid();
    QVERIFY(processRuns(pid));
    // Taking down the user interface is enough to drop the client and, with it, the viewer; the
    // manager itself still exists and can be asked.
    m_container->destroyManagerUI();
    QVERIFY(!manager->hasHelpClient());
    QTRY_VERIFY(!processRuns(pid));
}

void TstHelp::identificationText()
{
    const QString text = Orbel::HelpLib::aboutInfoText();
    // The build version is fixed when the test is compiled, the runtime version comes from the
    // loaded library. The two can differ, so the text must name each.
    QVERIFY2(text.contains(QStringLiteral("Qt build version <b>%1</b>").arg(QStringLiteral(QT_VERSION_STR))),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Qt runtime version <b>%1</b>").arg(QString::fromLatin1(qVersion()))));
    QVERIFY(!text.contains(QStringLiteral("6.5.7")));
    // The SSL line appears exactly when Qt can use SSL on this machine, so the test holds on
    // either kind.
    QCOMPARE(text.contains(QStringLiteral("SSL support: ")), QSslSocket::supportsSsl());
}

void TstHelp::copyrightFileChoice_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    // All rows ask for German. A file for that language wins over the general one, and a file for
    // another language is not considered.
    QTest::newRow("language file") << QStringList { "Copyright_de.html", "Copyright.html" } << "Copyright_de.html";
    QTest::newRow("only the general file") << QStringList { "Copyright.html" } << "Copyright.html";
    QTest::newRow("another language") << QStringList { "Copyright_fr.html" } << "Copyright.html";
    QTest::newRow("neither") << QStringList() << "Copyright.html";
}

void TstHelp::copyrightFileChoice()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    // The files stay empty because only their existence decides.
    for (const QString& name : files) {
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The folder is given with a needless "/./", which must be gone from the result. In the last
    // two rows the general name is returned although no such file exists.
    QCOMPARE(HelpAboutDialogImpl::copyrightFilePath(m_dir->path() + QStringLiteral("/./"), QStringLiteral("de")),
             m_dir->filePath(expected));
}

void TstHelp::aboutShowsCopyrightText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("expected");
    const QString failed = QStringLiteral("FAILED TO FIND COPYRIGHT FILE!");
    QTest::newRow("file") << QByteArray("<p>Our own terms</p>") << true << "Our own terms";
    QTest::newRow("no file, download allowed") << QByteArray() << true << failed;
    QTest::newRow("no file, no download") << QByteArray() << false << QString();
    // One byte over the limit is enough to have the file treated like a missing one.
    QTest::newRow("file over 1 MiB") << QByteArray(HelpAboutDialogImpl::maxCopyrightFileBytes + 1, 'x') << true
                                     << failed;
}

// The copyright text beside the executable, else a notice naming the file.
void TstHelp::aboutShowsCopyrightText()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, download);
    QFETCH(QString, expected);
    // Rows without content leave the file out. Where it is written, it is closed at the end of
    // this block, before the dialog below reads it.
    if (!content.isEmpty()) {
        QFile file(m_appCopyright);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    // The dialog is never shown; its texts are ready once the constructor returns.
    HelpAboutDialogImpl dialog(nullptr, false, download, false, QString());
    const QString shown = dialog.infoTextBrowser()->toPlainText();
    if (expected.isEmpty()) {
        QVERIFY(shown.isEmpty());
    } else {
        QVERIFY2(shown.contains(expected), qPrintable(shown.left(200)));
        // The notice has to name the path as well, so that the reader knows where a file was
        // expected.
        if (expected.startsWith(QLatin1String("FAILED")))
            QVERIFY(shown.contains(m_appCopyright));
    }
    QVERIFY(dialog.infoTextLabel()->text().contains(QStringLiteral(QT_VERSION_STR)));
}

void TstHelp::aboutExtraTextAndClosing()
{
    QPicture picture;
    {
        // The inner block ends the painter, and with it the recording, before the picture is
        // passed on.
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 40, 20), Qt::red);
    }
    auto* parent = new QWidget;
    // The dialogs delete themselves when closed. A QPointer turns null at that moment, so the test
    // can see it without touching freed memory.
    QPointer<QWidget> withoutExtra = Orbel::HelpLib::createAboutDialog(QPicture(), parent, true, false, false, QString());
    QVERIFY(withoutExtra->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(withoutExtra->isModal());
    withoutExtra->show();
    // Without extra text, the lower browser is hidden, and an empty picture leaves the label
    // without a pixmap.
    QVERIFY(withoutExtra->findChild<QTextBrowser*>(QStringLiteral("extraInfoTB"))->isHidden());
    QVERIFY(withoutExtra->findChild<QLabel*>(QStringLiteral("infoPixmapLabelTop"))->pixmap().isNull());

    QPointer<QWidget> withExtra =
        Orbel::HelpLib::createAboutDialog(picture, parent, false, false, true, QStringLiteral("<b>Features</b>"));
    auto* about = qobject_cast<HelpAboutDialogImpl*>(withExtra);
    QVERIFY(about);
    about->show();
    QVERIFY(!about->extraInfoBrowser()->isHidden());
    QCOMPARE(about->extraInfoBrowser()->toPlainText(), QStringLiteral("Features"));
    // The pixmap may be set only after the dialog is shown, so this check retries.
    QTRY_VERIFY(!about->pictureLabel()->pixmap().isNull());

    // OK closes, says so and the box goes away by itself.
    QSignalSpy closing(about, &HelpAboutDialogImpl::closingDialog);
    QTest::mouseClick(about->okButton(), Qt::LeftButton);
    QCOMPARE(closing.size(), 1);
    // Deletion on close happens through the event loop, so the pointer does not turn null at the
    // click itself.
    QTRY_VERIFY(withExtra.isNull());
    // Closing without the OK button must delete the dialog too.
    withoutExtra->close();
    QTRY_VERIFY(withoutExtra.isNull());
    delete parent;
}

void TstHelp::linksOpenOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://www.qt.io/" << true;
    QTest::newRow("mailto") << "mailto:help@orbel.example" << true;
    // The remaining rows are addresses that must not be followed: local files, with and without a
    // scheme, and a scheme that is neither web nor mail.
    QTest::newRow("file") << "file:///bin/sh" << false;
    QTest::newRow("local path") << "/bin/sh" << false;
    QTest::newRow("other scheme") << "ftp://files.example/x" << false;
}

// A clicked link opens outside only when it is a web or mail address; either
// box keeps its text.
void TstHelp::linksOpenOnlyWebAddresses()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    HelpAboutDialogImpl about(nullptr, false, true, false, QString());
    // A text browser may follow a link by itself and replace its content. Comparing the HTML
    // before and after shows that it stays on its text.
    const QString before = about.infoTextBrowser()->toHtml();
    // Sending the signal directly has the same effect on its receivers as a click, without
    // searching for the link on the screen.
    emit about.infoTextBrowser()->anchorClicked(QUrl(link));
    QCOMPARE(about.infoTextBrowser()->toHtml(), before);
    QCOMPARE(m_urls.urls.size(), opened ? 1 : 0);

    auto* support = Orbel::HelpLib::createSupportDialog(nullptr, false);
    // The dialog has no parent and does not delete itself, so the test has to own it.
    std::unique_ptr<HelpSupportDialogImpl> owner(support);
    const QString supportBefore = support->infoBrowser()->toHtml();
    emit support->infoBrowser()->anchorClicked(QUrl(link));
    QCOMPARE(support->infoBrowser()->toHtml(), supportBefore);
    // The list still holds the address from the about dialog, so a link that is opened makes two
    // by now.
    QCOMPARE(m_urls.urls.size(), opened ? 2 : 0);
    if (opened)
        QCOMPARE(m_urls.urls.constLast(), QUrl(link));
}

void TstHelp::supportDialogStaysUntilParentGoes()
{
    auto* parent = new QWidget;
    QPointer<HelpSupportDialogImpl> support = Orbel::HelpLib::createSupportDialog(parent, false);
    QCOMPARE(support->objectName(), QStringLiteral("HelpSupportDialogBase"));
    QCOMPARE(support->windowTitle(), QStringLiteral("Support Information"));
    QVERIFY(support->infoBrowser()->toHtml().contains(QStringLiteral(QT_VERSION_STR)));
    QVERIFY(!support->gotoSupportButton()->autoDefault());
    support->show();
    QTest::mouseClick(support->okButton(), Qt::LeftButton);
    // OK only hides this dialog, unlike the about dialog, which deletes itself when closed.
    QVERIFY(support->isHidden());
    // Pending deletions are carried out at once. If closing had scheduled one, the pointer would
    // be null in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(support);
    delete parent;
    // The parent owns the dialog, and deleting it is what finally removes the dialog.
    QVERIFY(support.isNull());
}

ORBEL_TEST_MAIN(TstHelp)
#include "tst_help.moc"
