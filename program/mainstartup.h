// The start-up window and the machine that brings the program up one step
// per event-loop turn: each step does its work and re-arms the next with a
// zero-delay timer, so the window repaints and Quit is heard between steps.
// The window is the application log window in its picture look (splash
// picture, step line, progress bar); when the last step has run it leaves
// that look, hides and stays the log window.
#pragma once

#include "app/logwindowimpl.h"

#include <QString>
#include <QStringList>

namespace Orbel::Util {
class Exception;
}

namespace Orbel::OrbelApp {

class MainStartup : public Orbel::UIUtil::LogWindowImpl
{
    Q_OBJECT

public:
    enum StartupSteps {
        Initialization = 0,
        SetupLogWindow = 1,
        InitializeApplicationEnvironment = 2,
        SetupFonts = 3,
        LoadFonts = 4,
        CreateIcons = 5,
        AdjustLogIcons = 6,
        SetupDocumentFileData = 7,
        CheckForUpdates = 8,
        AdjustSplashScreen = 9,
        AdjustFeatures = 10,
        CreateSettingsAndProgramStrings = 11,
        CopyProgramResources = 12,
        LoadTranslations = 13,
        SetApplicationStyle = 14,
        AdjustTooltips = 15,
        CreateIdeaStatusIcons = 16,
        SetupPrinter = 17,
        SetupShapes = 18,
        CreateProgramContainer = 19,
        RestoreSession = 20,
        OpenCommandLineFiles = 21,
        StartupFinished = 22,
        AbortStartup = 23,
    };
    Q_ENUM(StartupSteps)

    MainStartup();
    ~MainStartup() override;

    // The translated title of a step ("Unkown Startup Step %1" for an id
    // outside the table).
    static QString stepTitle(int step);
    // The icon size index the icon database is made with: the setting
    // "iconsize", or the last enabled ButtonSize…Only feature.
    static int iconSizeIndex();

    int step() const { return m_step; }
    // True from startup() until the last step ran or the start-up ended.
    bool isStarting() const { return m_starting; }

    // The lower-cased command line, program path first.
    void setArguments(const QStringList& arguments) { m_arguments = arguments; }
    QStringList arguments() const { return m_arguments; }
    void setCommandLineFiles(const QStringList& files) { m_commandLineFiles = files; }
    QStringList commandLineFiles() const { return m_commandLineFiles; }
    // Extension, ProgID and MIME type of the documents and templates.
    void setDocumentFileData(const QStringList& data) { m_documentFileData = data; }
    QStringList documentFileData() const { return m_documentFileData; }
    void setTemplateFileData(const QStringList& data) { m_templateFileData = data; }
    QStringList templateFileData() const { return m_templateFileData; }

public slots:
    void startup();
    void doStartupStep();
    void previousStartupStep();
    void gotoStartupStep(Orbel::OrbelApp::MainStartup::StartupSteps step);
    void retryCurrentStartupStep(int timeout);
    void retryCurrentStartupStep();
    void nextStartupStep();
    void abortStartup();
    // Runs no further step and leaves the program's end to the caller (the
    // program is ending for another reason).
    void stopStartup();
    void setupSplashScreenIcons();
    void makeFeatureManagerForThisProduct();
    // False when the settings could not be made; the start-up then ends.
    bool makeSettingsAndAppEnvSingletons();
    void setupStringsForThisProduct();
    void setupDocumentFileData();
    void setupCompanyStrings();
    void setupVariableDefs();
    void restoreSession();
    void openCommandLineFiles();
    void setupApplicationStyle();
    void setupIconDatabase();
    void setupShapesFactory();
    void setupFonts();
    void checkUpdateInfo();
    void copyProgramResourcesIfNecessary();
    void loadTranslations();
    void finishStartup();
    void onUserLoginFailed();

public:
    // The body of "Initialize Application Environment...": the services
    // the environment stands on, then the environment.
    static void initializeApplicationEnvironment();

private:
    void armNextTurn(int delayMs = 0);
    // True when the document manager is opening the command line's files:
    // the last step then follows once the first of them is shown.
    bool waitForCommandLineFiles();
    // Shows why the program cannot start and ends the start-up with -1.
    void failStartup(const Orbel::Util::Exception& error);
    void endStartup();

    int m_step = Initialization;
    bool m_starting = false;
    bool m_ended = false;
    QStringList m_arguments;
    QStringList m_commandLineFiles;
    QStringList m_documentFileData;
    QStringList m_templateFileData;
};

} // namespace Orbel::OrbelApp
