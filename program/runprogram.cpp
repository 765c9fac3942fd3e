#include "program/runprogram.h"

#include "app/application.h"
#include "app/applicationdefaults.h"
#include "app/commandline.h"
#include "app/handovermessage.h"
#include "app/logwindowsingleton.h"
#include "core/features/featuremanager.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/uiutil/themecolors.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledefcatalogue.h"
#include "docmanager/documentmanagersingleton.h"
#include "docmanager/session/sessionmanager.h"
#include "mapview/access/canvasaccessiblefactory.h"
#include "media/icons/svgdatabase.h"
#include "media/icons/svgdatabaseimpl.h"
#include "media/images/imageioplugins.h"
#include "program/mainstartup.h"
#include "program/registerlibraries.h"
#include "program/terminationsignals.h"
#include "shapes/shapesfactory.h"
#include "widgets/controls/combobox.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QPicture>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

// The root artwork (splash and home-page pictures, the icon files) is
// registered again at start, which counts once; the macro must be used
// outside any namespace.
static void registerRootArtwork()
{
    Q_INIT_RESOURCE(orbel_root_artwork);
}

namespace Orbel::OrbelApp {

namespace {

const QString applicationName = QStringLiteral("ConfloraJx8");
const QString applicationVersion = QStringLiteral("4.2.0002");
constexpr int handOverTimeoutMs = 5000;

QStringList argumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    return arguments;
}

void printToStandardError(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Hands the files to the running instance. Returns the exit code when this
// process is to end; -2 when it is to start after all (the running instance
// died and its lock was taken over).
int handOver(Orbel::UIUtil::SingleApplication& application, const CommandLine& commandLine, const char* program)
{
    const QString message = encodeHandOverMessage(commandLine.files);
    const HandOverMessage check = decodeHandOverMessage(message);
    if (check.kind == HandOverMessage::Invalid) {
        printToStandardError(QStringLiteral("%1: cannot hand the files to the running instance (%2): %3")
                                 .arg(applicationName, check.error, commandLine.files.join(QStringLiteral(", "))));
        return 1;
    }
    if (application.sendMessage(message, handOverTimeoutMs)) {
        qWarning("%s: already found %s running, exiting...", program, qPrintable(applicationName));
        return 0;
    }
    if (!application.isRunning())
        return -2;
    if (commandLine.files.isEmpty()) {
        printToStandardError(QStringLiteral("%1: the running instance does not answer").arg(applicationName));
    } else {
        printToStandardError(QStringLiteral("%1: the running instance does not answer; not opened: %2")
                                 .arg(applicationName, commandLine.files.join(QStringLiteral(", "))));
    }
    return 1;
}

// Set once a termination signal has ended the program: the code it ends with.
std::optional<int> terminationExitCode;

// SIGTERM comes from a log-out, a shutdown or a service manager: nobody is
// there to answer a question, and the desktop does not wait long. Nothing
// asks and nothing is lost: every unsaved change goes into its autosave
// copy, which the next start offers back, and the windows close as after
// their Discard.
void terminate(MainStartup* startup)
{
    if (terminationExitCode)
        return;
    if (startup)
        startup->stopStartup();
    bool kept = true;
    if (Orbel::DocMan::DocumentManagerSingleton::hasInstance())
        kept = Orbel::DocMan::DocumentManagerSingleton::Instance()->keepUnsavedChangesForNextStart();
    if (!kept)
        printToStandardError(QStringLiteral("%1: ended by a signal; some unsaved changes could not be kept")
                                 .arg(applicationName));
    terminationExitCode = kept ? 0 : 1;
    if (Orbel::DocWindowMan::DocWindowManagerSingleton::hasInstance()) {
        for (Orbel::DocWindowMan::DocWindow* window : Orbel::DocWindowMan::DocWindowManagerSingleton::Instance()->windows())
            window->forceClose();
    }
    // The rest (boxes, dialogs, the home page) closes as well; one that
    // refuses does not keep the program.
    QApplication::closeAllWindows();
    QCoreApplication::exit(*terminationExitCode);
}

} // namespace

void makeFirstServices()
{
    Orbel::Util::Settings::create();
    Orbel::UIUtil::SettingsVariableContainerSingleton::create();
    Orbel::Util::VariableDefCatalogue::create();
    Orbel::FeatureMan::FeatureManager::create();
    registerLibraries();
    Orbel::IconDB::SVGDatabaseImpl::create();
    Orbel::UIUtil::LogWindowSingleton::create();
}

void prepareStartupWindow(MainStartup* startup, const CommandLine& commandLine)
{
    Orbel::IconDB::SVGDatabase* pictures = Orbel::IconDB::SVGDatabase::Instance();
    QPicture splashPicture;
    QColor frameColor = Qt::transparent;
    if (pictures->contains(QStringLiteral("SplashPicture.svg"))) {
        splashPicture = pictures->picture(QStringLiteral("SplashPicture.svg"));
        frameColor = Orbel::UIUtil::themeColor(1);
    }

    Orbel::UIUtil::LogWindowSingleton::setLogWindowIfNone(startup);
    startup->setBackgroundColor(frameColor);
    startup->setBackgroundPicture(splashPicture);
    startup->setAttribute(Qt::WA_DeleteOnClose, false);
    startup->setArguments(commandLine.arguments);
    startup->setCommandLineFiles(commandLine.files);
    startup->setDocumentFileData(documentFileTypeDescriptor());
    startup->setTemplateFileData(templateFileTypeDescriptor());
    startup->setShowCancelButton(false);
    startup->setHideButtonsHidden(true);
}

int runProgram(int argc, char** argv)
{
    const QStringList rawArguments = argumentList(argc, argv);
    const CommandLine commandLine = readCommandLine(rawArguments, QDir::currentPath());

    QLocale::setDefault(QLocale::system());
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setApplicationVersion(applicationVersion);
    applyApplicationDefaults();
    QCoreApplication::setOrganizationName(QStringLiteral("Orbel"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("orbel.example"));

    QGuiApplication::setDesktopSettingsAware(true);
    auto application = std::make_unique<Application>(
        QStringLiteral("%1-%2").arg(applicationName, applicationVersion), argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QGuiApplication::setQuitOnLastWindowClosed(false);

    registerRootArtwork();
    Orbel::ShapeLib::registerShapeResources();
    Orbel::UIUtil::registerImageIOPlugins();
    // Screen readers see the map's view, ideas and links through the
    // canvas's factory, and the combo boxes through their own.
    QAccessible::installFactory(&Orbel::MMView::canvasAccessibleFactory);
    QAccessible::installFactory(&Orbel::OrbelWidgets::comboBoxAccessibleFactory);
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, true);

    if (!commandLine.noSingleApp && application->isRunning()) {
        const int code = handOver(*application, commandLine, argc > 0 ? argv[0] : "orbel");
        if (code != -2)
            return code;
    }

    const QIcon productIcon(QFile::exists(QStringLiteral(":/Product.ico")) ? QStringLiteral(":/Product.ico")
                                                                             : QString());
    if (!productIcon.isNull())
        QApplication::setWindowIcon(productIcon);

    makeFirstServices();
    // Hears the desktop's log-out from here on.
    Orbel::SessionMan::SessionManager::create();
    // The log window until the program ends; deleted after the services.
    QPointer<MainStartup> startup = new MainStartup();
    prepareStartupWindow(startup, commandLine);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const int w = area.width();
        const int h = area.height();
        startup->setGeometry(area.x() + w / 2 - w / 4, area.y() + h / 2 - h / 4, w / 2, h / 2);
    }
    startup->show();

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, application.get(),
                     [startup](int) { terminate(startup); });

    QTimer::singleShot(0, startup, &MainStartup::startup);
    const int result = QApplication::exec();

    Orbel::Util::Singleton::destroyAll();
    delete startup.data();
    application.reset();
    return terminationExitCode.value_or(result);
}

} // namespace Orbel::OrbelApp
