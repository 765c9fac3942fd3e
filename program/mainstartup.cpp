/*
 * Runs the program's start-up as a chain of steps, one per turn of the event loop, while the log
 * window shows each step's title and progress. startup() prepares what the steps rely on and arms
 * a timer; doStartupStep() runs the step in m_step, moves on and arms the next turn. Later steps
 * use singletons made by earlier ones, so their order matters. The chain closes in
 * finishStartup(), which hides the window and leaves the program running, or in endStartup(),
 * which leaves the event loop; m_ended makes turns still pending do nothing.
 */
#include "program/mainstartup.h"

#include "app/ai/aiservice.h"
#include "app/appenv.h"
#include "app/applicationstyles.h"
#include "app/checkifrunonce.h"
#include "app/containerimpl.h"
#include "app/logwindowsingleton.h"
#include "app/modelnotices.h"
#include "app/productdata.h"
#include "app/productinfosetting.h"
#include "app/programparameterssingleton.h"
#include "core/features/featuremanager.h"
#include "core/global/ideanodetypes.h"
#include "core/options/generalvariables.h"
#include "core/options/mmviewvariables.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/logclient.h"
#include "core/uiutil/sizehelpers.h"
#include "core/util/applicationstrings.h"
#include "core/util/exception.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/pathutils.h"
#include "core/util/programfolders.h"
#include "core/util/settings.h"
#include "core/util/userorbelfolders.h"
#include "core/util/versionid.h"
#include "docmanager/documentmanagersingleton.h"
#include "docmanager/session/sessionmanager.h"
#include "format/nodewriterregistration.h"
#include "media/icons/cursordatabaseimpl.h"
#include "media/icons/icondatabase.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/notifiersingleton.h"
#include "model/style/ideamapstyle.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"
#include "shapes/shapesfactory.h"
#include "widgets/dialogs/msgbox.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/docwindowmanagersingleton.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>

#include <iterator>
#include <memory>

namespace Orbel::OrbelApp {

namespace {

using Orbel::FeatureMan::FeatureManager;
using Orbel::FeatureMan::Features;
using Orbel::OrbelBase::AppEnv;
using Orbel::UIUtil::LogClient;
using Orbel::UIUtil::LogWindowSingleton;

constexpr int stepMessageFlags = LogClient::Info | LogClient::StatusBar | LogClient::Record; // 6148

// Translation files larger than this are not read.
constexpr qint64 maxTranslationFileBytes = 16 * 1024 * 1024;

// The settings modules in the order the start-up enters their declarations
// in the catalogue; the text editor, table editor and home page are never
// entered.
enum DeclarationGroup {
    ClipartViewGroup,
    GeneralOptionsGroup,
    SpeechGroup,
    SpellingGroup,
    MMViewGroup,
    DocumentGroup,
    ZoteroGroup,
};

bool featureEnabled(int feature)
{
    return FeatureManager::isEnabled(feature);
}

// Progress messages carry their number as text: step 12 gives "log,12".
QString progressText(int value)
{
    return QStringLiteral("log,%1").arg(value);
}

} // namespace

MainStartup::MainStartup()
    : LogWindowImpl(QString(), nullptr, -1)
{
    setObjectName(QStringLiteral("MainStartup"));
    setPictureMode(true);
    // Until the first document window exists, closing a message box or this window could otherwise
    // quit the program in mid start-up. finishStartup() turns the setting on again.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

MainStartup::~MainStartup() = default;

// A number without a case still gets a title that shows it, so a stray step is visible in the log
// before doStartupStep() ends the start-up.
QString MainStartup::stepTitle(int step)
{
    switch (step) {
    case Initialization:
        return tr("Initialization");
    case SetupLogWindow:
        return tr("Setting up Log Window");
    case InitializeApplicationEnvironment:
        return tr("Initialize Application Environment...");
    case SetupFonts:
        return tr("Setting up Fonts...");
    case LoadFonts:
        return tr("Loading Fonts...");
    case CreateIcons:
        return tr("Creating Icons...");
    case AdjustLogIcons:
        return tr("Adjusting Log Icons...");
    case SetupDocumentFileData:
        return tr("Setup Document File Data");
    case CheckForUpdates:
        return tr("Checking for Updates...");
    case AdjustSplashScreen:
        return tr("Adjusting Splash Screen...");
    case AdjustFeatures:
        return tr("Adjusting Features...");
    case CreateSettingsAndProgramStrings:
        return tr("Creating Settings and Program Strings...");
    case CopyProgramResources:
        return tr("Copying Program Resources...");
    case LoadTranslations:
        return tr("Loading Translations...");
    case SetApplicationStyle:
        return tr("Setting Application Style...");
    case AdjustTooltips:
        return tr("Adjusting Tooltips...");
    case CreateIdeaStatusIcons:
        return tr("Creating Idea Status Icons...");
    case SetupPrinter:
        return tr("Setting up Printer...");
    case SetupShapes:
        return tr("Setting up Shapes...");
    case CreateProgramContainer:
        return tr("Creating Program Container...");
    case RestoreSession:
        return tr("Restoring Session...");
    case OpenCommandLineFiles:
        return tr("Opening Command Line Files...");
    case StartupFinished:
        return tr("Startup Finished.");
    case AbortStartup:
        return tr("Aborting Startup.");
    default:
        return tr("Unkown Startup Step %1").arg(step);
    }
}

// Goes through the event loop instead of calling the step directly, so painting and input such as
// Quit are handled between steps. Each call arms its own timer and cancels none: two calls give
// two turns. As this is the context object, a pending turn is dropped if the window is destroyed.
void MainStartup::armNextTurn(int delayMs)
{
    QTimer::singleShot(delayMs, this, &MainStartup::doStartupStep);
}

// --- Step control ----------------------------------------------------------

void MainStartup::startup()
{
    m_starting = true;
    // The product comes first, because the translation step reads the family name back from this
    // setting.
    Orbel::ProductInfo::ProductInfoSetting::create()->setProduct(Orbel::ProductInfo::OrbelProduct);
    Orbel::UIUtil::ProgramParametersSingleton::create();
    setupCompanyStrings();
    setupVariableDefs();
    // The work of Initialization was done in the calls above, so the first turn begins at the step
    // after it.
    m_step = SetupLogWindow;
    armNextTurn();
}

// The methods that move the step check no range; a number that matches no case in doStartupStep()
// ends the start-up there.
void MainStartup::previousStartupStep()
{
    --m_step;
    armNextTurn();
}

void MainStartup::gotoStartupStep(StartupSteps step)
{
    m_step = step;
    armNextTurn();
}

// Leaves m_step alone, so the same step runs again from its beginning after timeout milliseconds.
void MainStartup::retryCurrentStartupStep(int timeout)
{
    armNextTurn(timeout);
}

void MainStartup::retryCurrentStartupStep()
{
    armNextTurn();
}

void MainStartup::nextStartupStep()
{
    ++m_step;
    armNextTurn();
}

// May be called while a turn is already armed, for instance by Quit. That turn then finds
// AbortStartup in m_step and ends the start-up, and the second turn returns at once because
// m_ended is set.
void MainStartup::abortStartup()
{
    m_step = AbortStartup;
    armNextTurn();
}

// Halts the chain but leaves the event loop running, whereas endStartup() also makes the loop
// return.
void MainStartup::stopStartup()
{
    m_ended = true;
    m_starting = false;
}

// A case that breaks goes on to the following step. A case that returns has finished or ended the
// start-up, has armed a turn itself, or waits for a signal that will.
void MainStartup::doStartupStep()
{
    if (m_ended)
        return;
    // Kept apart from m_step, which a quit during the step can change; the comparison after the
    // switch relies on this copy.
    const int current = m_step;
    logMessage(stepMessageFlags, stepTitle(current));
    logMessage(LogClient::ProgressValue, progressText(current));
    if (!isVisible())
        show();

    switch (current) {
    case Initialization:
        m_step = SetupLogWindow;
        armNextTurn();
        return;
    case SetupLogWindow:
        // The cloud's log messages join this window once the cloud client
        // exists.
        addQuitTarget(this, &MainStartup::abortStartup);
        logMessage(LogClient::ProgressShow, progressText(0));
        // The total is the number of the last regular step, on the same scale as the value sent
        // each turn, so the bar is full at StartupFinished.
        logMessage(LogClient::ProgressTotalSteps, progressText(StartupFinished));
        break;
    case InitializeApplicationEnvironment:
        Orbel::DocWindowMan::DocWindowManagerSingleton::create();
        // The environment is made again in step 11, whose failure ends the
        // start-up; failing here must not leave a start-up that never ends.
        try {
            initializeApplicationEnvironment();
        } catch (const Orbel::Util::Exception& error) {
            failStartup(error);
            return;
        }
        break;
    case SetupFonts:
        // Only reads the font files. The next step, LoadFonts, chooses the application's font,
        // which can then be one of those just read.
        AppEnv::Instance()->loadFonts(AppEnv::Instance()->fontsFolder());
        break;
    case LoadFonts:
        setupFonts();
        break;
    case CreateIcons:
        setupIconDatabase();
        break;
    case AdjustLogIcons:
        setupSplashScreenIcons();
        break;
    case SetupDocumentFileData:
        setupDocumentFileData();
        break;
    case CheckForUpdates:
        checkUpdateInfo();
        break;
    case AdjustSplashScreen:
        if (windowFlags() & Qt::WindowStaysOnTopHint) {
            // Qt hides a window when its flags change, so the visibility is noted first and the
            // window shown again afterwards.
            const bool wasVisible = isVisible();
            setWindowFlag(Qt::WindowStaysOnTopHint, false);
            if (wasVisible)
                show();
        }
        break;
    case AdjustFeatures:
        makeFeatureManagerForThisProduct();
        break;
    case CreateSettingsAndProgramStrings:
        // On false, failStartup() has already shown the error and ended the start-up, so nothing
        // more may be armed.
        if (!makeSettingsAndAppEnvSingletons())
            return;
        setupStringsForThisProduct();
        break;
    case CopyProgramResources:
        copyProgramResourcesIfNecessary();
        break;
    case LoadTranslations:
        loadTranslations();
        // Replaces the family name given by setupStringsForThisProduct(), now that a translator
        // may be installed.
        Orbel::UIUtil::GUIAppEnv::Instance()->setProductFamilyName(
            Orbel::ProductInfo::ProductInfoSetting::Instance()->productFamilyName());
        break;
    case SetApplicationStyle:
        setupApplicationStyle();
        break;
    case AdjustTooltips:
        break;
    case CreateIdeaStatusIcons:
        if (featureEnabled(Features::IdeaStatus))
            Orbel::IconDB::MarkerDatabaseImpl::create();
        break;
    case SetupPrinter:
        Orbel::UIUtil::GUIAppEnv::Instance()->createPrinter();
        break;
    case SetupShapes:
        setupShapesFactory();
        break;
    case CreateProgramContainer: {
        // Static, because only its address is handed over and the object has to outlive this step.
        static Orbel::OrbelApp::ContainerFactoryImpl containerFactory;
        Orbel::OrbelBase::setContainerFactory(&containerFactory);
        break;
    }
    case RestoreSession:
        restoreSession();
        break;
    case OpenCommandLineFiles:
        openCommandLineFiles();
        // While files are still being opened, no turn is armed here; the manager's signal moves
        // the machine on later.
        if (waitForCommandLineFiles())
            return;
        break;
    case StartupFinished:
        finishStartup();
        return;
    // AbortStartup has no case of its own and arrives here, as does any number outside the known
    // steps.
    default:
        endStartup();
        return;
    }

    // A step may have moved the machine itself (Quit pressed while it ran):
    // then the next turn is armed already.
    if (m_step == current && !m_ended) {
        // Done only if the step left m_step alone. If Quit came during RestoreSession, m_step is
        // AbortStartup by now, and writing current + 1 would lose the abort.
        m_step = current + 1;
        armNextTurn();
    }
}

void MainStartup::endStartup()
{
    // Set before leaving the loop, so a turn that still fires returns at the top of
    // doStartupStep().
    m_ended = true;
    m_starting = false;
    // runProgram destroys the services once the event loop has returned.
    QCoreApplication::exit(-1);
}

// --- Steps -----------------------------------------------------------------

void MainStartup::setupCompanyStrings()
{
    // A null entry means the product has no text of its own for that index; the string is then
    // left as it was.
    for (int index = 0; index < Orbel::Util::ApplicationStrings::Count; ++index) {
        if (const char* text = Orbel::ProductInfo::productApplicationString(Orbel::ProductInfo::OrbelProduct, index))
            Orbel::Util::setApplicationString(index, text);
    }
}

void MainStartup::setupVariableDefs()
{
    // This table, not the numbers passed below, decides the order of entry: module 3, general
    // options, 7, 6, the map view, documents, 10. Moving a row changes the order in the catalogue.
    static const DeclarationGroup order[] = {
        ClipartViewGroup, GeneralOptionsGroup, SpeechGroup, SpellingGroup, MMViewGroup, DocumentGroup, ZoteroGroup,
    };
    for (const DeclarationGroup group : order) {
        switch (group) {
        case ClipartViewGroup:
            AppEnv::registerModuleDeclarations(3);
            break;
        case GeneralOptionsGroup:
            Orbel::OptionsUI::registerGeneralVariableDefs();
            break;
        case SpeechGroup:
            AppEnv::registerModuleDeclarations(7);
            break;
        case SpellingGroup:
            AppEnv::registerModuleDeclarations(6);
            break;
        case MMViewGroup:
            Orbel::MMViewOptionsUI::registerMMViewVariableDefs();
            break;
        case DocumentGroup:
            Orbel::DockWidgetMan::registerVariableDefs();
            break;
        case ZoteroGroup:
            AppEnv::registerModuleDeclarations(10);
            break;
        }
    }
}

void MainStartup::initializeApplicationEnvironment()
{
    Orbel::Util::InstallationInfo::create();
    Orbel::OrbelUtil::OrbelInstallationInfo::create();
    Orbel::UIUtil::GUIAppEnv::create();
    Orbel::DocLib::DocRegistrySingleton::create();
    // The notices are connected as soon as the notifier exists, ahead of the later steps that
    // restore a session or open files.
    connectModelNotices(Orbel::Document::NotifierSingleton::create());
    Orbel::Persistence::registerNodeWriter();
    AppEnv::create();
    // Without a registered backend it offers no AI command.
    Orbel::AI::AIService::create();
}

void MainStartup::setupFonts()
{
    AppEnv* environment = AppEnv::Instance();
    // The font is replaced only if the product allows it and the environment asks for it;
    // otherwise Qt's font and the log's stay as they are.
    if (featureEnabled(Features::ChangeApplicationFont) && environment->useAppFont()) {
        const QFont font = environment->appFont();
        QApplication::setFont(font);
        setLogFont(font);
    }
    // Tooltips keep a font separate from the application's, so it is set in either case.
    QToolTip::setFont(environment->toolTipFont());
}

// Gives an index from 0 to 4 for 16, 24, 32, 48 and 64 pixels when a size feature is on, and the
// environment's own choice when none is.
int MainStartup::iconSizeIndex()
{
    int index = AppEnv::Instance()->iconSize();
    static const int onlySizes[] = {
        Features::ButtonSize16Only, Features::ButtonSize24Only, Features::ButtonSize32Only,
        Features::ButtonSize48Only, Features::ButtonSize64Only,
    };
    // The loop does not stop at a match, so the largest enabled size wins: with 24 and 48 both on,
    // index becomes 1 and then 3.
    for (int size = 0; size < int(std::size(onlySizes)); ++size) {
        if (featureEnabled(onlySizes[size]))
            index = size;
    }
    return index;
}

void MainStartup::setupIconDatabase()
{
    Orbel::IconDB::PixmapDatabaseImpl::create();
    // The size is read from AppEnv at this moment, so the environment must have been created in an
    // earlier step.
    Orbel::IconDB::SVGIconDatabase::create(iconSizeIndex());
    Orbel::IconDB::CursorDatabaseImpl::create();
    Orbel::UIUtil::WidgetActivationSwitcherQueue::create();
}

void MainStartup::setupSplashScreenIcons()
{
    static const char* const names[] = { "information", "cancel", "refresh", "delete", "logout", "quit" };
    // Needs the databases made by setupIconDatabase(), which is why the log gets its icons a step
    // later.
    Orbel::IconDB::IconDatabase* icons = Orbel::IconDB::IconDatabase::Instance();
    for (const char* name : names) {
        const QString iconName = QString::fromLatin1(name);
        LogWindowSingleton::setIcon(iconName, icons->icon(iconName));
    }
    // Called after the loop, when all the names are registered with the log window.
    setupIcons();
}

void MainStartup::setupDocumentFileData()
{
    // The first entries of the product's document and template lists replace
    // the manager's built-in extensions.
    auto* manager = Orbel::DocMan::DocumentManagerSingleton::create();
    // Extensions are given without the leading dot.
    manager->setDocumentExtension(QStringLiteral("vlod"));
    manager->setTemplateExtension(QStringLiteral("vlot"));
}

void MainStartup::checkUpdateInfo()
{
    // The update check joins with the cloud client.
}

void MainStartup::makeFeatureManagerForThisProduct()
{
    QList<int> ids;
    // The table has no count; a row with a null name marks its end, so that row must stay last.
    for (const Orbel::FeatureMan::FeatureRow* row = Features::table(); row->name; ++row) {
        // A mask of 0 leaves the feature out; a single bit for whichever platform is enough to put
        // it in.
        if (row->platformMask != 0)
            ids.append(row->id);
    }
    QList<int> ideaTypes;
    for (const auto type : Orbel::Document::IdeaNodeTypes::ideaTypeList())
        ideaTypes.append(type);
    // Replaces the set of features as a whole, so both lists are completed before the call.
    FeatureManager::readjust(ids, ideaTypes);
}

bool MainStartup::makeSettingsAndAppEnvSingletons()
{
    // Missing settings are turned into the same exception that creating the environment may raise,
    // so both failures meet in one handler.
    try {
        if (!Orbel::Util::Settings::userSettings())
            throw Orbel::Util::Exception("failed to access settings");
        AppEnv::create();
    } catch (const Orbel::Util::Exception& error) {
        failStartup(error);
        return false;
    }
    return true;
}

// Reports to the log, the console and a message box, then ends the start-up. Callers must return
// afterwards without arming a turn.
void MainStartup::failStartup(const Orbel::Util::Exception& error)
{
    const QString title = tr("%1 - Fatal Error").arg(QCoreApplication::applicationName());
    // The log and the console take the message as it is; only the box further down needs the
    // escaped form, so the text is built twice.
    const QString text = tr("Fatal Error when initializing\n%1").arg(error.message());
    logMessage(LogClient::FatalError | LogClient::Record, text);
    // The texts go in as arguments, not as the format, so a percent sign in the message is printed
    // literally.
    qCritical("%s: %s", qUtf8Printable(title), qUtf8Printable(text));
    // The message may name files: shown as text.
    Orbel::UIUtil::MsgBox::critical(nullptr, title,
                                    tr("Fatal Error when initializing\n%1").arg(error.message().toHtmlEscaped()),
                                    QMessageBox::Ok, QMessageBox::Ok);
    // Comes after the box, so the user has seen the reason before the event loop is told to
    // return.
    endStartup();
}

void MainStartup::setupStringsForThisProduct()
{
    using namespace Orbel::ProductInfo;
    Orbel::UIUtil::GUIAppEnv* gui = Orbel::UIUtil::GUIAppEnv::Instance();
    gui->setCopyright(productCopyright(OrbelProduct));
    gui->setProductFamilyName(Orbel::ProductInfo::productFamilyName(OrbelProduct));
    gui->setProductName(Orbel::ProductInfo::productName(OrbelProduct));

    using Orbel::Document::IdeaMapStyle;
    // These defaults come from the feature manager, so this follows
    // makeFeatureManagerForThisProduct(), and it precedes the steps that restore or open
    // documents.
    IdeaMapStyle::setProgramDefaultCanvasColor(FeatureManager::defaultColor());
    IdeaMapStyle::setProgramDefaultIdeaShapeName(FeatureManager::defaultShapeName());
    IdeaMapStyle::setProgramDefaultFont(FeatureManager::defaultFont());
    IdeaMapStyle::setProgramDefaultIdeaFillColorPalette(FeatureManager::ideaFillColorPalette());
    IdeaMapStyle::setProgramDefaultIdeaTextColorPalette(FeatureManager::ideaTextColorPalette());
    IdeaMapStyle::setProgramDefaultIdeaLineColorPalette(FeatureManager::ideaLineColorPalette());
    Orbel::Document::TextViewStyle::setProgramDefaultFont(FeatureManager::defaultFont());

    // The switches are handed over as plain values: a later FeatureManager::readjust() does not
    // reach them unless this method runs again.
    IdeaMapStyle::setIdeaEditorSubWindowsEnabled(featureEnabled(Features::IdeaEditorSubWindows));
    IdeaMapStyle::setSimpleListLayoutEnabled(featureEnabled(Features::SimpleListLayout));
    IdeaMapStyle::setTreeLayoutEnabled(featureEnabled(Features::TreeLayout));
    IdeaMapStyle::setThreeDViewEnabled(featureEnabled(Features::ThreeDView));
    Orbel::Document::TOCStyle::setShowWordCountEnabled(featureEnabled(Features::ShowWordCount));
}

void MainStartup::copyProgramResourcesIfNecessary()
{
    const Orbel::UIUtil::CheckIfRunOnce* record = Orbel::UIUtil::CheckIfRunOnce::create();
    // A missing folder counts like a first run, so a user who deleted it gets it back even without
    // a new version.
    const bool create = record->isFirstRunOfMajorVersion()
        || !Orbel::Util::userProgramFolderExists(Orbel::Util::VersionId());
    if (create)
        Orbel::Util::createUserFolders();
    // Also entered when the folders were just created, since the subfolders are then missing even
    // if this version has run before. The flags are positional booleans, so swapping two of them
    // would compile without a complaint.
    if (record->isFirstRunOfThisVersion() || create) {
        Orbel::OrbelUtil::UserOrbelFolders::ensureUserFolders(
            featureEnabled(Features::NewFromTemplateFile), featureEnabled(Features::UserProfiles), featureEnabled(Features::Scribble),
            featureEnabled(Features::SpellChecker), featureEnabled(Features::SubjectDictionaries),
            featureEnabled(Features::StylesFolder), featureEnabled(Features::PhraseBank), false);
    }
}

void MainStartup::loadTranslations()
{
    // Without a folder the program simply keeps the texts built into its code.
    const QString folder = AppEnv::Instance()->translationsFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // The code takes the place of %1: for an application named App and the code it, the file is
    // App_it.qm.
    const QString pattern = QCoreApplication::applicationName() + QStringLiteral("_%1");

    QStringList codes = Orbel::UIUtil::GUIAppEnv::Instance()->languageList();
    // Languages skipped even when the user's list names them. The codes must match exactly, so pt
    // and pt_br each need an entry.
    static const char* const untranslated[] = { "en_ca", "de", "nl", "fr", "pt", "pt_br", "es", "ja", "sv", "cs" };
    for (const char* code : untranslated)
        codes.removeAll(QString::fromLatin1(code));

    // The list's order is the order of preference: the first file that loads is installed and ends
    // the search, and a code without a usable file is passed over.
    for (const QString& code : std::as_const(codes)) {
        const QString path =
            QDir::fromNativeSeparators(folder) + QLatin1Char('/') + QString(pattern).arg(code) + QStringLiteral(".qm");
        // isFile() and size() follow a symbolic link to its target, so links are refused by a test
        // of their own. A file of exactly 16 MiB still passes.
        const QFileInfo file(path);
        // A translation is read whole: only a plain file of sane size.
        if (!Orbel::Util::isReadableFile(path) || file.isSymLink() || !file.isFile()
            || file.size() > maxTranslationFileBytes)
            continue;
        // Held by the pointer while loading, so a translator whose file fails to load is deleted
        // before the next code is tried.
        auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
        if (translator->load(path)) {
            // Installing does not take ownership. After release() the application object, given as
            // parent, deletes the translator.
            QCoreApplication::installTranslator(translator.release());
            return;
        }
    }
}

void MainStartup::setupApplicationStyle()
{
    // The feature only switches the ribbon on; when it is off, the environment's setting is left
    // untouched.
    AppEnv* environment = AppEnv::Instance();
    if (featureEnabled(Features::InitialShowRibbon))
        environment->setShowRibbon(true);
    if (!environment->allowGuiSelect())
        return;
    const QString style = environment->guiStyle();
    // A stored style that this installation does not offer is ignored, and the current style
    // stays.
    if (Orbel::OrbelUtil::availableStyles().contains(style))
        Orbel::OrbelUtil::applyStyle(style);
}

void MainStartup::setupShapesFactory()
{
    Orbel::ShapeLib::ShapesFactory* factory = Orbel::ShapeLib::ShapesFactory::create();
    if (featureEnabled(Features::IdeaTitleAlwaysUnderneath))
        factory->setDefaultTitleLocation(1);
}

void MainStartup::restoreSession()
{
    // Created even if there is nothing to restore, because the list of session ids is needed to
    // check the argument.
    auto* sessions = Orbel::SessionMan::SessionManager::create();
    QString id;
    // A session restored by the desktop takes precedence over the command line.
    if (qGuiApp && qGuiApp->isSessionRestored()) {
        id = qGuiApp->sessionId();
    } else if (m_arguments.size() > 2
               && (m_arguments.at(1) == QLatin1String("/restart") || m_arguments.at(1) == QLatin1String("--restart"))
               && sessions->sessionIds().contains(m_arguments.at(2))) {
        // The id directly follows the switch, as in "--restart id", and is accepted only if the
        // manager knows it; an unknown one leaves id empty and nothing is restored.
        id = m_arguments.at(2);
    }
    if (!id.isEmpty())
        sessions->restoreSession(id);
}

void MainStartup::openCommandLineFiles()
{
    // A restored session has its windows already.
    if (Orbel::DocWindowMan::DocWindowManagerSingleton::Instance()->windowCount() > 0)
        return;
    // Files are opened in this order: those of the command line, those queued by second starts,
    // then the openFile parameter. An empty name marks the end of the queue.
    auto* manager = Orbel::DocMan::DocumentManagerSingleton::create();
    // Names that second starts queued meanwhile follow the command line's.
    for (QString name = manager->takeNextQueuedFile(); !name.isEmpty(); name = manager->takeNextQueuedFile())
        m_commandLineFiles.append(name);
    const QString openFile = Orbel::UIUtil::ProgramParametersSingleton::Instance()->value(QStringLiteral("openFile"));
    if (!openFile.isEmpty())
        m_commandLineFiles.append(openFile);
    try {
        for (const QString& path : std::as_const(m_commandLineFiles)) {
            // Logged before the file is queued, so the window names it first.
            logMessage(stepMessageFlags, QCoreApplication::translate("Orbel::Orbel::Main", "Loading '%1'...").arg(path));
            manager->queueFile(path, true);
        }
        // Shows its own failures, over the first main window.
        manager->doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDoc();
    } catch (const Orbel::Util::Exception& error) {
        // Start-up goes on: the program runs without the files.
        Orbel::UIUtil::MsgBox::fatalError(nullptr, error);
    }
}

// Returns true if the machine has to pause at this step. It must be asked right after
// openCommandLineFiles(), which starts the opening.
bool MainStartup::waitForCommandLineFiles()
{
    auto* manager = Orbel::DocMan::DocumentManagerSingleton::Instance();
    if (!manager->isOpeningStartupFiles())
        return false;
    // This window stays, naming the file being read, until the first
    // document window is there to take its place.
    connect(
        manager, &Orbel::DocMan::DocumentManagerSingleton::startupFilesOpened, this,
        [this] {
            // Quit may have moved the machine to AbortStartup during the wait; going on would then
            // step past the abort.
            if (m_step == OpenCommandLineFiles)
                nextStartupStep();
        },
        Qt::SingleShotConnection);
    // The connection fires once at most, so the step cannot be advanced twice by it.
    return true;
}

// Ends the chain by arming no further turn. m_ended is not set here, and unlike endStartup() this
// leaves the event loop running.
void MainStartup::finishStartup()
{
    AppEnv::Instance()->setAppIsReady(true);
    setPictureMode(false);
    setHideButtonsHidden(false);
    // The target was added in SetupLogWindow with this object. The object is only hidden here, not
    // destroyed, so the call is made by hand.
    onQuitTargetDestroyed(this);
    logMessage(LogClient::ProgressHide, progressText(0));
    // Undoes the constructor's setting: from here on, closing the last window ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    hide();
    m_starting = false;
}

void MainStartup::onUserLoginFailed()
{
}

} // namespace Orbel::OrbelApp
