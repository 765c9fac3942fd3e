/*
 * Keeps the program's general options in a settings store and turns them into ready-made values:
 * flags, numbers, fonts, sizes and folders. Construction declares the options with their defaults
 * first, then replaces a plain-text password by its digest record, then puts the stored fonts into
 * effect; the later steps read options that the first one declares. Getters convert the stored
 * text on each call, and setters write to the store, with the font setters also changing the
 * running application. Folder getters first ask one of two switches, for user or program folders,
 * whether to work out the standard place or read the stored path. The few defaults of phase 1 are
 * left for a separate call to addDefaults.
 */
#include "core/options/optionssettingscontainer.h"

#include "core/features/featuremanager.h"
#include "core/options/generalvariables.h"
#include "core/options/optionssignaller.h"
#include "core/options/passworddigest.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/localizedfolders.h"
#include "core/uiutil/sizehelpers.h"
#include "core/uiutil/valuetext.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/pathutils.h"
#include "core/util/programfolders.h"
#include "core/util/userorbelfolders.h"
#include "core/util/versionid.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFont>
#include <QSize>
#include <QStyle>
#include <QToolTip>

using Orbel::FeatureMan::FeatureManager;
using Orbel::FeatureMan::Features;
using Orbel::OrbelUtil::OrbelInstallationInfo;
using Orbel::OrbelUtil::UserOrbelFolders;
using Orbel::Util::VariableDef;

namespace Orbel::OptionsUI {

namespace {

namespace Var = GeneralVariables;

// Every option whose default is a fixed text, in registration order.
const Orbel::UIUtil::VariableDefault defaultTable[] = {
    { &Var::lastVisitedDocumentFolder, "" },
    { &Var::showStatusBar, "true" },
    { &Var::dockWindowsMovable, "false" },
    { &Var::usesTextLabel, "true" },
    { &Var::startMaximised, "false" },
    { &Var::mainWindowSize, "0,0" },
    { &Var::mainWindowPos, "0,0" },
    { &Var::desktopGeometry, "" },
    { &Var::mainWindowGeometry, "" },
    { &Var::loadStartupFile, "true" },
    { &Var::seenStartupPageForVersion, "" },
    { &Var::showTipsAtStartup, "true" },
    { &Var::lastTipViewed, "" },
    { &Var::iconPreviewFileSizeLimit, "64" },
    { &Var::autoFitIdeaMapToWindow, "true" },
    { &Var::autoSaveFiles, "true" },
    { &Var::autoSaveIntervalSecs, "30" },
    { &Var::autoSnapshotSave, "false" },
    { &Var::autoSnapshotSaveIntervalSecs, "300" },
    { &Var::iconSize, "small" },
    { &Var::showRibbon, "true" },
    { &Var::animateActionButtons, "true" },
    { &Var::toolTipFont, "Arial,12" },
    { &Var::textFieldFont, "Arial,12" },
    { &Var::appFont, "Arial,12" },
    { &Var::useAppFont, "false" },
    { &Var::useDefaultProgramFolders, "true" },
    { &Var::useDefaultUserFolders, "true" },
    { &Var::mainProgramFolder, "" },
    { &Var::programDataFolder, "" },
    { &Var::documentationFolder, "" },
    { &Var::tipsFolder, "" },
    { &Var::animationsFolder, "" },
    { &Var::shapesFolder, "" },
    { &Var::fontsFolder, "" },
    { &Var::dictionariesFolder, "" },
    { &Var::subjectDictionariesFolder, "" },
    { &Var::userProfilesFolder, "" },
    { &Var::userStylesFolder, "" },
    { &Var::password, "" },
    { &Var::protectToolsOptions, "false" },
    { &Var::protectToolsOptionsGeneral, "false" },
    { &Var::protectToolsOptionsAccessControl, "false" },
    { &Var::protectToolsOptionsUserProfiles, "false" },
    { &Var::protectFileProperties, "false" },
    { &Var::protectEditDocumentSettings, "false" },
    { &Var::restrictFileDialog, "false" },
    { &Var::restrictClipartViewer, "false" },
    { &Var::enableAutoRotate, "true" },
    { &Var::enableAutoArrange, "true" },
    { &Var::enableTextToSpeech, "true" },
    { &Var::enablePresenter, "true" },
    { &Var::enableOrbelsFlying, "true" },
    { &Var::enableCreateLinkedIdeas, "true" },
    { &Var::enableSpellChecker, "true" },
    { &Var::enableScribble, "true" },
    { &Var::enableHelp, "true" },
    { &Var::enableRemoteControl, "true" },
    { &Var::enableClipartViewer, "true" },
    { &Var::enablePhraseBankViewer, "true" },
    { &Var::enableBatchConverter, "true" },
    { &Var::enableUserProfiles, "true" },
    { &Var::enableTestwright, "true" },
    { &Var::enableZoteroViewer, "true" },
    { &Var::enableThreeDeeView, "true" },
    { &Var::enableFullScreen, "true" },
    { &Var::enableAddHyperlinks, "true" },
    { &Var::enableDropImages, "true" },
    { &Var::enableDropDocuments, "true" },
    { &Var::enableIdeaAndLinkStyle, "true" },
    { &Var::enableLaunchHyperlinks, "true" },
    { &Var::enableEmbedDocuments, "true" },
    { &Var::enableLockIdeas, "true" },
    { &Var::enableHideSubtree, "true" },
    { &Var::enableHideIdeaInTextView, "true" },
    { &Var::enableHideTitleInTextView, "true" },
    { &Var::enableSaveAsTemplate, "true" },
    { &Var::enableOpenRTFDocument, "true" },
    { &Var::enableOpenMSDOCDocument, "true" },
    { &Var::enableOpenHTMLDocument, "true" },
    { &Var::enableOpenBookmarkDocument, "true" },
    { &Var::enableOpenCSVDocument, "true" },
    { &Var::enableWebUpload, "true" },
    { &Var::enableOpenInspirationDocument, "true" },
    { &Var::enableOpenMindGeniusDocument, "true" },
    { &Var::enableOpenMindViewDocument, "true" },
    { &Var::enableOpenMindManagerDocument, "true" },
    { &Var::enableOpenTabOutlineDocument, "true" },
    { &Var::enableStickyIdeas, "true" },
    { &Var::enableUnlockToolBars, "true" },
    { &Var::enableHideToolBars, "true" },
    { &Var::enableMoveToolBars, "false" },
    { nullptr, nullptr },
};

// The floor for both the auto-save and the snapshot interval. It is applied when an interval is
// set, not when it is read, so a smaller number already in the settings is returned as it stands.
constexpr int minimumSaveIntervalSecs = 30;
// Serves both as the declared default and as the value that resetHomePageIconSize writes, so the
// two can't drift apart.
const QSize defaultHomePageIconSize(256, 144);

// The widget classes whose text the text-field font is for.
const char* const textFieldClasses[] = {
    "QLineEdit", "QTextEdit", "QSpinBox", "QPlainTextEdit", "QDateEdit", "QTimeEdit", "QDateTimeEdit", "QInputDialog",
};

// Gives null both when there is no application object and when the program runs with a plain
// QCoreApplication, as a command-line tool would. Fonts and styles need a real QApplication, so
// callers test this result before touching them.
QApplication* widgetApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Asked afresh on each call rather than kept, so a folder worked out from it follows the language
// that GUIAppEnv reports at that moment.
QString languageCode()
{
    return Orbel::UIUtil::GUIAppEnv::Instance()->languageCode();
}

// Used for the declared default as well as by backgroundImagesFolder(), which keeps both the same.
// The result ends in a separator, and on Windows its slashes become backslashes.
QString defaultBackgroundImagesFolder()
{
    return QDir::toNativeSeparators(Orbel::Util::InstallationInfo::installFolder()
                                    + QStringLiteral("/Resources/Backgrounds/"));
}

// The family and size of a font, leaving everything else to the
// application font.
QFont textFieldFontOf(const QFont& font)
{
    // A default-constructed QFont has no attribute marked as set, so only the family and size set
    // below override the application font. Copying the given font instead would also carry over
    // its weight, italics and the rest.
    QFont result;
    result.setFamily(font.family());
    // A QFont is sized in points or in pixels, and the measure not in use reads -1. A font made
    // with setPixelSize(16) has a pointSizeF() of -1, so it takes the second branch and stays at
    // 16 pixels.
    if (font.pointSizeF() > 0)
        result.setPointSizeF(font.pointSizeF());
    else if (font.pixelSize() > 0)
        result.setPixelSize(font.pixelSize());
    return result;
}

} // namespace

// Runs phase 0 of the defaults only; the program folder defaults of phase 1 exist once
// addDefaults(1) has been called. The container can be built without a QApplication, in which case
// the font steps do nothing.
OptionsSettingsContainer::OptionsSettingsContainer(Orbel::Util::VariableContainer* store,
                                                   Orbel::UIUtil::VariableDeclarationTable* declarations)
    : SettingsContainer(store, declarations)
{
    // Has to come first: the password, the useAppFont flag and the three fonts read below are all
    // declared here.
    addDefaults(0);
    // Done at construction so that a password typed into the settings by hand is turned into a
    // digest record as soon as the options are loaded.
    protectStoredPassword();
    // Must come before the two steps below, because setting the application font drops the fonts
    // set per widget class. With this option on, the tool-tip and text-field fonts are simply set
    // twice; with it off, the steps below are what sets them.
    if (useAppFont())
        applyAppFont();
    if (widgetApplication())
        QToolTip::setFont(toolTipFont());
    applyTextFieldFont(textFieldFont());
}

OptionsSettingsContainer::~OptionsSettingsContainer() = default;

// Declares the options in two phases, and any other phase number does nothing. Phase 0 covers what
// can be worked out at construction; phase 1 adds the examples, templates and styles folders of
// the program, two of which depend on the language code.
void OptionsSettingsContainer::addDefaults(int phase)
{
    if (phase == 0) {
        // Goes first because the earlier declaration of an option wins over a later one. Moving
        // this call below the folder defaults would change the defaults of the options that appear
        // in both places.
        addVariables(defaultTable);
        // The folder defaults from here on are computed, so they can't sit in the table of fixed
        // texts. They matter when the user switches the default folders off without having stored
        // a folder of their own.
        addVariable(Var::userDocumentsFolder, Orbel::Util::userDocumentsFolder());
        addVariable(Var::backgroundImagesFolder, defaultBackgroundImagesFolder());
        addVariable(Var::tempFilesFolder, Orbel::Util::tempFolder(false));
        addVariable(Var::userTemplatesFolder, UserOrbelFolders::templatesFolder(false, false));
        addVariable(Var::userDictionariesFolder, UserOrbelFolders::dictionariesFolder(false));
        // Already declared with an empty default by the table, which wins.
        addVariable(Var::userProfilesFolder, UserOrbelFolders::profilesFolder(false));
        // This option is in the table too, with an empty default, so the same precedence applies
        // as for the profiles folder above.
        addVariable(Var::userStylesFolder, UserOrbelFolders::stylesFolder(false, false));
        addVariable(Var::userPhraseBankFolder, UserOrbelFolders::phrasebanksFolder(false, false));
        addVariable(Var::userClipartFolder, UserOrbelFolders::clipartFolder(false, false));
        // This platform has no Vista style; Fusion stands in for it.
        if (FeatureManager::isEnabled(Features::CalmBlueStyle))
            addVariable(Var::guiStyle, QStringLiteral("CalmBlue"));
        else if (FeatureManager::isEnabled(Features::WindowsVistaStyle))
            addVariable(Var::guiStyle, QStringLiteral("Fusion"));
        addVariable(Var::homePageIconSize, Orbel::UIUtil::sizeToString(defaultHomePageIconSize));
        // Options without a default still carry their group when they change.
        addDeclaration(Var::guiStyle);
        // These have no default value at all, unlike an option declared with an empty text in the
        // table. The style is declared above in the same way because it gets a default only if one
        // of the two style features is enabled.
        addDeclaration(Var::languageCode);
        addDeclaration(Var::phraseBankFolder);
        addDeclaration(Var::userSubjectDictionariesFolder);
        addDeclaration(Var::enableReferenceViewer);
    } else if (phase == 1) {
        // Not reached from the constructor, so whoever needs these three defaults has to ask for
        // phase 1. The language code is read here, once, and the defaults of the templates and
        // styles folders stay with the language of that moment.
        addVariable(Var::programExamplesFolder, OrbelInstallationInfo::examplesFolder());
        addVariable(Var::programTemplatesFolder,
                    Orbel::Util::localisedSubFolder(OrbelInstallationInfo::templatesFolder(), languageCode()));
        addVariable(Var::programStylesFolder,
                    Orbel::Util::localisedSubFolder(OrbelInstallationInfo::stylesFolder(), languageCode()));
    }
}

// Creates the signaller on first use and hands out the same one afterwards. The result is null
// while the store has no object to attach to, so callers must check it; nothing is remembered in
// that case, and a later call tries again.
OptionsSignaller* OptionsSettingsContainer::signaller()
{
    if (m_signaller)
        return m_signaller;
    QObject* object = storeObject();
    if (!object)
        return nullptr;
    // The store's object is passed along with the store, which is why the missing object is ruled
    // out first.
    m_signaller = new OptionsSignaller(store(), object, "optionssignaller");
    return m_signaller;
}

// The common reading path of the folder getters. The separators are converted on the way out only,
// so the store keeps the text as it was set: on Windows a stored "C:/Maps/Tips" is returned as
// "C:\Maps\Tips", while elsewhere it comes back unchanged.
QString OptionsSettingsContainer::storedFolder(const VariableDef& definition) const
{
    return QDir::toNativeSeparators(stringValue(definition));
}

// Returned exactly as stored, without the separator conversion that storedFolder() does. The
// default is empty, so a caller must cope with there being no folder yet.
QString OptionsSettingsContainer::lastVisitedDocumentFolder() const
{
    return stringValue(Var::lastVisitedDocumentFolder);
}

void OptionsSettingsContainer::setLastVisitedDocumentFolder(const QString& folder)
{
    setStringValue(Var::lastVisitedDocumentFolder, folder);
}

bool OptionsSettingsContainer::startMaximised() const
{
    return boolValue(Var::startMaximised);
}

void OptionsSettingsContainer::setStartMaximised(bool on)
{
    setBoolValue(Var::startMaximised, on);
}

// The store holds text but the geometry is raw bytes, so each byte is kept as the Latin-1
// character of the same number: byte 0xD9 is stored as U+00D9 and read back as 0xD9. Reader and
// writer must use the same encoding; UTF-8 here would turn that one byte into two.
QByteArray OptionsSettingsContainer::mainWindowGeometry() const
{
    return stringValue(Var::mainWindowGeometry).toLatin1();
}

void OptionsSettingsContainer::setMainWindowGeometry(const QByteArray& geometry)
{
    // Compares the decoded bytes, so an unchanged window position causes no write.
    if (mainWindowGeometry() != geometry)
        writeValue(Var::mainWindowGeometry, QString::fromLatin1(geometry));
}

void OptionsSettingsContainer::setDesktopGeometry(const QString& geometry)
{
    setStringValue(Var::desktopGeometry, geometry);
}

bool OptionsSettingsContainer::loadStartupFile() const
{
    return boolValue(Var::loadStartupFile);
}

void OptionsSettingsContainer::setLoadStartupFile(bool on)
{
    setBoolValue(Var::loadStartupFile, on);
}

// Only the major and minor numbers count. With 12.1.3 seen and 12.1.7 running the page is not due,
// while 12.0 seen and 12.1 running makes it due. Any difference will do, so going back to an
// earlier minor version brings the page up as well.
bool OptionsSettingsContainer::isStartupPageDue(const QString& seenVersion)
{
    const Orbel::Util::VersionId seen(seenVersion);
    const Orbel::Util::VersionId running(QCoreApplication::applicationVersion());
    return seen.major() != running.major() || seen.minor() != running.minor();
}

// There is no stored flag for this option; the answer is derived from the version for which the
// page was last seen.
bool OptionsSettingsContainer::loadStartupPage() const
{
    return isStartupPageDue(stringValue(Var::seenStartupPageForVersion));
}

// Turning the page off records the running version instead of a plain "no", so the page becomes
// due again once the major or minor number changes. If the wanted answer already holds, the
// recorded version is left alone.
void OptionsSettingsContainer::setLoadStartupPage(bool show)
{
    if (show == loadStartupPage())
        return;
    // "0.0.0000" matches no program version, so the page shows again.
    writeValue(Var::seenStartupPageForVersion,
               show ? QStringLiteral("0.0.0000") : QCoreApplication::applicationVersion());
}

bool OptionsSettingsContainer::showStatusBar() const
{
    return boolValue(Var::showStatusBar);
}

// The feature switch overrides the stored choice. The setter stores the choice regardless, so it
// is kept while the feature is off and counts again once the feature is on.
bool OptionsSettingsContainer::dockWindowsMovable() const
{
    return FeatureManager::isEnabled(Features::EnableLockToolBars)
        && boolValue(Var::dockWindowsMovable);
}

void OptionsSettingsContainer::setDockWindowsMovable(bool on)
{
    setBoolValue(Var::dockWindowsMovable, on);
}

void OptionsSettingsContainer::setUsesTextLabel(bool on)
{
    setBoolValue(Var::usesTextLabel, on);
}

// The store holds a word such as "small", while callers work with the numeric code it stands for.
int OptionsSettingsContainer::iconSize() const
{
    return Orbel::UIUtil::iconSizeFromKey(stringValue(Var::iconSize));
}

int OptionsSettingsContainer::iconSizePixels() const
{
    return Orbel::UIUtil::iconSizePixels(iconSize());
}

void OptionsSettingsContainer::setIconSize(int code)
{
    // The codes are compared, not the words, so a stored word that already maps to the wanted code
    // is not rewritten.
    if (code != iconSize())
        writeValue(Var::iconSize, Orbel::UIUtil::iconSizeKey(code));
}

// Reads as off without the feature, whatever is stored, so a caller can't tell from this result
// which of the two said no.
bool OptionsSettingsContainer::animateActionButtons() const
{
    return FeatureManager::isEnabled(Features::AnimateActionButtons)
        && boolValue(Var::animateActionButtons);
}

void OptionsSettingsContainer::setAnimateActionButtons(bool on)
{
    setBoolValue(Var::animateActionButtons, on);
}

// Auto-save needs the program to be able to save at all, hence the SaveFile feature is checked
// first. The snapshot option below depends on the same feature.
bool OptionsSettingsContainer::autoSaveFiles() const
{
    return FeatureManager::isEnabled(Features::SaveFile) && boolValue(Var::autoSaveFiles);
}

void OptionsSettingsContainer::setAutoSaveFiles(bool on)
{
    setBoolValue(Var::autoSaveFiles, on);
}

int OptionsSettingsContainer::autoSaveIntervalSecs() const
{
    return intValue(Var::autoSaveIntervalSecs);
}

// Raises anything below the floor to 30 seconds: asking for 10 while 300 is stored writes 30. A
// caller that shows the interval should therefore read it back instead of assuming that its own
// number was taken.
void OptionsSettingsContainer::setAutoSaveIntervalSecs(int seconds)
{
    if (seconds != autoSaveIntervalSecs())
        writeValue(Var::autoSaveIntervalSecs, qMax(seconds, minimumSaveIntervalSecs));
}

bool OptionsSettingsContainer::autoSnapshotSave() const
{
    return FeatureManager::isEnabled(Features::SaveFile) && boolValue(Var::autoSnapshotSave);
}

void OptionsSettingsContainer::setAutoSnapshotSave(bool on)
{
    setBoolValue(Var::autoSnapshotSave, on);
}

int OptionsSettingsContainer::autoSnapshotSaveIntervalSecs() const
{
    return intValue(Var::autoSnapshotSaveIntervalSecs);
}

// Follows the same rule and floor as the auto-save interval, though the default here is 300
// seconds rather than 30.
void OptionsSettingsContainer::setAutoSnapshotSaveIntervalSecs(int seconds)
{
    if (seconds != autoSnapshotSaveIntervalSecs())
        writeValue(Var::autoSnapshotSaveIntervalSecs, qMax(seconds, minimumSaveIntervalSecs));
}

QFont OptionsSettingsContainer::toolTipFont() const
{
    return fontValue(Var::toolTipFont);
}

// Stores the font and applies it at once. Without a QApplication only the stored value changes,
// and the font takes effect when the options are next loaded by a program with widgets.
void OptionsSettingsContainer::setToolTipFont(const QFont& font)
{
    setFontValue(Var::toolTipFont, font);
    if (widgetApplication())
        QToolTip::setFont(font);
}

QFont OptionsSettingsContainer::textFieldFont() const
{
    return fontValue(Var::textFieldFont);
}

// The store gets the whole font, but the widgets take only its family and size. A bold font is
// thus stored as bold without making the text fields bold.
void OptionsSettingsContainer::setTextFieldFont(const QFont& font)
{
    setFontValue(Var::textFieldFont, font);
    applyTextFieldFont(font);
}

// Falls back to the name of the style now in use when nothing is stored and no style feature
// supplied a default. Without a QApplication there is no style to ask, so the result can be empty.
QString OptionsSettingsContainer::guiStyle() const
{
    const QString style = stringValue(Var::guiStyle);
    if (!style.isEmpty() || !widgetApplication())
        return style;
    return QApplication::style()->objectName();
}

// Only records the choice; the style of the running application is not changed here.
void OptionsSettingsContainer::setGuiStyle(const QString& style)
{
    setStringValue(Var::guiStyle, style);
}

bool OptionsSettingsContainer::showRibbon() const
{
    return boolValue(Var::showRibbon);
}

void OptionsSettingsContainer::setShowRibbon(bool on)
{
    setBoolValue(Var::showRibbon, on);
}

QFont OptionsSettingsContainer::appFont() const
{
    return fontValue(Var::appFont);
}

// The font is stored in either case but reaches the application only while useAppFont is on, so a
// font can be chosen first and switched on later.
void OptionsSettingsContainer::setAppFont(const QFont& font)
{
    setFontValue(Var::appFont, font);
    if (useAppFont())
        makeApplicationFont(font);
}

bool OptionsSettingsContainer::useAppFont() const
{
    return boolValue(Var::useAppFont);
}

// Switching on takes effect at once, using the font already stored. Switching off just records the
// choice: the application font set earlier stays in place for the rest of the run as far as this
// method goes.
void OptionsSettingsContainer::setUseAppFont(bool on)
{
    if (on == useAppFont())
        return;
    // Works before the flag is written because applyAppFont() doesn't look at the flag.
    if (on)
        applyAppFont();
    writeValue(Var::useAppFont, on);
}

// Decides for the user folder getters below whether the stored paths count. The setters store a
// path whatever this says, so a folder set while the switch is on shows up only after it is turned
// off, and turning it on again loses nothing.
bool OptionsSettingsContainer::useDefaultUserFolders() const
{
    return boolValue(Var::useDefaultUserFolders);
}

void OptionsSettingsContainer::setUseDefaultUserFolders(bool on)
{
    setBoolValue(Var::useDefaultUserFolders, on);
}

// The pattern of the folder getters that follow: with the switch on, the standard folder is worked
// out on each call and the stored one is ignored; otherwise the stored one is returned with native
// separators.
QString OptionsSettingsContainer::userDocumentsFolder() const
{
    if (useDefaultUserFolders())
        return Orbel::Util::userDocumentsFolder();
    return storedFolder(Var::userDocumentsFolder);
}

void OptionsSettingsContainer::setUserDocumentsFolder(const QString& folder)
{
    setStringValue(Var::userDocumentsFolder, folder);
}

QString OptionsSettingsContainer::userTemplatesFolder() const
{
    if (useDefaultUserFolders())
        return UserOrbelFolders::templatesFolder(false, false);
    return storedFolder(Var::userTemplatesFolder);
}

void OptionsSettingsContainer::setUserTemplatesFolder(const QString& folder)
{
    setStringValue(Var::userTemplatesFolder, folder);
}

QString OptionsSettingsContainer::userDictionariesFolder() const
{
    if (useDefaultUserFolders())
        return UserOrbelFolders::dictionariesFolder(false);
    return storedFolder(Var::userDictionariesFolder);
}

void OptionsSettingsContainer::setUserDictionariesFolder(const QString& folder)
{
    setStringValue(Var::userDictionariesFolder, folder);
}

QString OptionsSettingsContainer::userSubjectDictionariesFolder() const
{
    if (useDefaultUserFolders())
        return UserOrbelFolders::subjectDictionariesFolder(false);
    return storedFolder(Var::userSubjectDictionariesFolder);
}

void OptionsSettingsContainer::setUserSubjectDictionariesFolder(const QString& folder)
{
    setStringValue(Var::userSubjectDictionariesFolder, folder);
}

QString OptionsSettingsContainer::userPhraseBankFolder() const
{
    if (useDefaultUserFolders())
        return UserOrbelFolders::phrasebanksFolder(false, false);
    return storedFolder(Var::userPhraseBankFolder);
}

void OptionsSettingsContainer::setUserPhraseBankFolder(const QString& folder)
{
    setStringValue(Var::userPhraseBankFolder, folder);
}

QString OptionsSettingsContainer::userStylesFolder() const
{
    if (useDefaultUserFolders())
        return UserOrbelFolders::stylesFolder(false, false);
    return storedFolder(Var::userStylesFolder);
}

void OptionsSettingsContainer::setUserStylesFolder(const QString& folder)
{
    setStringValue(Var::userStylesFolder, folder);
}

// An exception among the user folders: it does not consult useDefaultUserFolders() and returns the
// stored text with its separators untouched. Its default is the empty text from the table, so a
// caller has to allow for an empty result.
QString OptionsSettingsContainer::userProfilesFolder() const
{
    return stringValue(Var::userProfilesFolder);
}

// Counts as a user folder, so it follows the user switch and not the program one.
QString OptionsSettingsContainer::temporaryFilesFolder() const
{
    if (useDefaultUserFolders())
        return Orbel::Util::tempFolder(false);
    return storedFolder(Var::tempFilesFolder);
}

void OptionsSettingsContainer::setTemporaryFilesFolder(const QString& folder)
{
    setStringValue(Var::tempFilesFolder, folder);
}

// The counterpart of useDefaultUserFolders() for the folders that come with the program. The two
// switches are independent, so own user folders can be combined with standard program folders.
bool OptionsSettingsContainer::useDefaultProgramFolders() const
{
    return boolValue(Var::useDefaultProgramFolders);
}

void OptionsSettingsContainer::setUseDefaultProgramFolders(bool on)
{
    setBoolValue(Var::useDefaultProgramFolders, on);
}

// With the default folders in use, this and programDataFolder() both give the installation folder;
// they can differ only once the switch is off and each has its own stored path.
QString OptionsSettingsContainer::mainProgramFolder() const
{
    if (useDefaultProgramFolders())
        return QDir::toNativeSeparators(Orbel::Util::InstallationInfo::installFolder());
    return storedFolder(Var::mainProgramFolder);
}

void OptionsSettingsContainer::setMainProgramFolder(const QString& folder)
{
    setStringValue(Var::mainProgramFolder, folder);
}

QString OptionsSettingsContainer::programDataFolder() const
{
    if (useDefaultProgramFolders())
        return QDir::toNativeSeparators(Orbel::Util::InstallationInfo::installFolder());
    return storedFolder(Var::programDataFolder);
}

void OptionsSettingsContainer::setProgramDataFolder(const QString& folder)
{
    setStringValue(Var::programDataFolder, folder);
}

QString OptionsSettingsContainer::backgroundImagesFolder() const
{
    if (useDefaultProgramFolders())
        return defaultBackgroundImagesFolder();
    return storedFolder(Var::backgroundImagesFolder);
}

void OptionsSettingsContainer::setBackgroundImagesFolder(const QString& folder)
{
    setStringValue(Var::backgroundImagesFolder, folder);
}

// Looks up the language folder on each call, so the standard answer follows a change of language
// without anything being stored.
QString OptionsSettingsContainer::programExamplesFolder() const
{
    if (useDefaultProgramFolders())
        return Orbel::Util::localisedSubFolder(OrbelInstallationInfo::examplesFolder(), languageCode());
    return storedFolder(Var::programExamplesFolder);
}

void OptionsSettingsContainer::setProgramExamplesFolder(const QString& folder)
{
    setStringValue(Var::programExamplesFolder, folder);
}

QString OptionsSettingsContainer::programTemplatesFolder() const
{
    if (useDefaultProgramFolders())
        return OrbelInstallationInfo::templatesFolder();
    return storedFolder(Var::programTemplatesFolder);
}

void OptionsSettingsContainer::setProgramTemplatesFolder(const QString& folder)
{
    setStringValue(Var::programTemplatesFolder, folder);
}

QString OptionsSettingsContainer::programStylesFolder() const
{
    if (useDefaultProgramFolders())
        return OrbelInstallationInfo::stylesFolder();
    return storedFolder(Var::programStylesFolder);
}

void OptionsSettingsContainer::setProgramStylesFolder(const QString& folder)
{
    setStringValue(Var::programStylesFolder, folder);
}

// The documentation, tips, animations and subject dictionary folders use localized lookups for
// their standard places, in contrast to the shapes, fonts and dictionaries folders further down.
QString OptionsSettingsContainer::documentationFolder() const
{
    if (useDefaultProgramFolders())
        return Orbel::UIUtil::localizedResourcesFolder(nullptr);
    return storedFolder(Var::documentationFolder);
}

void OptionsSettingsContainer::setDocumentationFolder(const QString& folder)
{
    setStringValue(Var::documentationFolder, folder);
}

QString OptionsSettingsContainer::tipsFolder() const
{
    if (useDefaultProgramFolders())
        return Orbel::UIUtil::localizedTipsFolder(nullptr);
    return storedFolder(Var::tipsFolder);
}

void OptionsSettingsContainer::setTipsFolder(const QString& folder)
{
    setStringValue(Var::tipsFolder, folder);
}

QString OptionsSettingsContainer::animationsFolder() const
{
    if (useDefaultProgramFolders())
        return Orbel::UIUtil::localizedDemosFolder(nullptr);
    return storedFolder(Var::animationsFolder);
}

void OptionsSettingsContainer::setAnimationsFolder(const QString& folder)
{
    setStringValue(Var::animationsFolder, folder);
}

QString OptionsSettingsContainer::subjectDictionariesFolder() const
{
    if (useDefaultProgramFolders())
        return Orbel::UIUtil::localizedSubjectDictionariesFolder(nullptr);
    return storedFolder(Var::subjectDictionariesFolder);
}

void OptionsSettingsContainer::setSubjectDictionariesFolder(const QString& folder)
{
    setStringValue(Var::subjectDictionariesFolder, folder);
}

QString OptionsSettingsContainer::shapesFolder() const
{
    if (useDefaultProgramFolders())
        return OrbelInstallationInfo::shapesFolder();
    return storedFolder(Var::shapesFolder);
}

void OptionsSettingsContainer::setShapesFolder(const QString& folder)
{
    setStringValue(Var::shapesFolder, folder);
}

QString OptionsSettingsContainer::fontsFolder() const
{
    if (useDefaultProgramFolders())
        return OrbelInstallationInfo::fontsFolder();
    return storedFolder(Var::fontsFolder);
}

void OptionsSettingsContainer::setFontsFolder(const QString& folder)
{
    setStringValue(Var::fontsFolder, folder);
}

QString OptionsSettingsContainer::dictionariesFolder() const
{
    if (useDefaultProgramFolders())
        return OrbelInstallationInfo::dictionariesFolder();
    return storedFolder(Var::dictionariesFolder);
}

void OptionsSettingsContainer::setDictionariesFolder(const QString& folder)
{
    setStringValue(Var::dictionariesFolder, folder);
}

// Tells whether a password is set at all, which checkPassword() can't, since that accepts any text
// when none is set.
bool OptionsSettingsContainer::hasPassword() const
{
    return !stringValue(Var::password).isEmpty();
}

// With no password set every text is accepted, so callers may ask without calling hasPassword()
// first. Otherwise the form of the stored text decides how to compare: a digest record is matched
// through the digest, anything else as plain text.
bool OptionsSettingsContainer::checkPassword(const QString& text) const
{
    const QString stored = stringValue(Var::password);
    if (stored.isEmpty())
        return true;
    if (isPasswordDigestRecord(stored))
        return passwordMatchesDigestRecord(text, stored);
    // Written into the settings by hand and not yet replaced by its digest.
    return text == stored;
}

// An empty text removes the password. It is stored as empty and not as a digest, because
// hasPassword() takes any non-empty text as a password being set.
void OptionsSettingsContainer::setPassword(const QString& text)
{
    if (text.isEmpty()) {
        setStringValue(Var::password, QString());
        return;
    }
    const QString stored = stringValue(Var::password);
    // Setting the same password again leaves its record untouched. A stored plain text doesn't
    // pass this test even if it equals the new password, so it goes on to be replaced by a digest
    // record.
    if (isPasswordDigestRecord(stored) && passwordMatchesDigestRecord(text, stored))
        return;
    writeValue(Var::password, passwordDigestRecord(text));
}

// Both tests are needed. Digesting an empty text would create a password where none was set, and
// digesting an existing record would make the real password stop matching. Thanks to the second
// test, running this again changes nothing.
void OptionsSettingsContainer::protectStoredPassword()
{
    const QString stored = stringValue(Var::password);
    if (!stored.isEmpty() && !isPasswordDigestRecord(stored))
        writeValue(Var::password, passwordDigestRecord(stored));
}

// This and the other protect options report the stored flag alone. They don't check whether a
// password exists; a caller that wants to ask for one combines them with hasPassword() and
// checkPassword().
bool OptionsSettingsContainer::protectToolsOptions() const
{
    return boolValue(Var::protectToolsOptions);
}

bool OptionsSettingsContainer::protectToolsOptionsGeneral() const
{
    return boolValue(Var::protectToolsOptionsGeneral);
}

bool OptionsSettingsContainer::protectFileProperties() const
{
    return boolValue(Var::protectFileProperties);
}

bool OptionsSettingsContainer::protectEditDocumentSettings() const
{
    return boolValue(Var::protectEditDocumentSettings);
}

bool OptionsSettingsContainer::restrictFileDialog() const
{
    return boolValue(Var::restrictFileDialog);
}

bool OptionsSettingsContainer::restrictClipartViewer() const
{
    return boolValue(Var::restrictClipartViewer);
}

// The enable options from here on are "true" in the default table, so a function is available
// unless the settings turn it off. These getters don't consult the feature manager, unlike
// autoSaveFiles(), so a caller that depends on a feature must check it separately.
bool OptionsSettingsContainer::enablePresenter() const
{
    return boolValue(Var::enablePresenter);
}

bool OptionsSettingsContainer::enableHelp() const
{
    return boolValue(Var::enableHelp);
}

bool OptionsSettingsContainer::enableClipartViewer() const
{
    return boolValue(Var::enableClipartViewer);
}

bool OptionsSettingsContainer::enablePhraseBankViewer() const
{
    return boolValue(Var::enablePhraseBankViewer);
}

bool OptionsSettingsContainer::enableBatchConverter() const
{
    return boolValue(Var::enableBatchConverter);
}

bool OptionsSettingsContainer::enableUserProfiles() const
{
    return boolValue(Var::enableUserProfiles);
}

bool OptionsSettingsContainer::enableZoteroViewer() const
{
    return boolValue(Var::enableZoteroViewer);
}

bool OptionsSettingsContainer::enableThreeDeeView() const
{
    return boolValue(Var::enableThreeDeeView);
}

bool OptionsSettingsContainer::enableAddHyperlinks() const
{
    return boolValue(Var::enableAddHyperlinks);
}

bool OptionsSettingsContainer::enableDropImages() const
{
    return boolValue(Var::enableDropImages);
}

bool OptionsSettingsContainer::enableDropDocuments() const
{
    return boolValue(Var::enableDropDocuments);
}

bool OptionsSettingsContainer::enableIdeaAndLinkStyle() const
{
    return boolValue(Var::enableIdeaAndLinkStyle);
}

bool OptionsSettingsContainer::enableEmbedDocuments() const
{
    return boolValue(Var::enableEmbedDocuments);
}

bool OptionsSettingsContainer::enableLockIdeas() const
{
    return boolValue(Var::enableLockIdeas);
}

bool OptionsSettingsContainer::enableHideIdeaInTextView() const
{
    return boolValue(Var::enableHideIdeaInTextView);
}

bool OptionsSettingsContainer::enableHideTitleInTextView() const
{
    return boolValue(Var::enableHideTitleInTextView);
}

bool OptionsSettingsContainer::enableSaveAsTemplate() const
{
    return boolValue(Var::enableSaveAsTemplate);
}

bool OptionsSettingsContainer::enableOpenHTMLDocument() const
{
    return boolValue(Var::enableOpenHTMLDocument);
}

bool OptionsSettingsContainer::enableOpenBookmarkDocument() const
{
    return boolValue(Var::enableOpenBookmarkDocument);
}

bool OptionsSettingsContainer::enableOpenCSVDocument() const
{
    return boolValue(Var::enableOpenCSVDocument);
}

bool OptionsSettingsContainer::enableOpenInspirationDocument() const
{
    return boolValue(Var::enableOpenInspirationDocument);
}

bool OptionsSettingsContainer::enableOpenMindGeniusDocument() const
{
    return boolValue(Var::enableOpenMindGeniusDocument);
}

bool OptionsSettingsContainer::enableOpenMindViewDocument() const
{
    return boolValue(Var::enableOpenMindViewDocument);
}

bool OptionsSettingsContainer::enableOpenMindManagerDocument() const
{
    return boolValue(Var::enableOpenMindManagerDocument);
}

bool OptionsSettingsContainer::enableOpenTabOutlineDocument() const
{
    return boolValue(Var::enableOpenTabOutlineDocument);
}

// Differs from the other enable options in the default table by starting as "false": toolbars stay
// put until this is switched on.
bool OptionsSettingsContainer::toolBarsMovable() const
{
    return boolValue(Var::enableMoveToolBars);
}

void OptionsSettingsContainer::setToolBarsMovable(bool on)
{
    // Written without comparing first, since the store itself drops a write that changes nothing.
    writeValue(Var::enableMoveToolBars, on);
}

QSize OptionsSettingsContainer::homePageIconSize() const
{
    return Orbel::UIUtil::stringToSize(stringValue(Var::homePageIconSize));
}

void OptionsSettingsContainer::setHomePageIconSize(const QSize& size)
{
    // The store itself drops a write of the text it already holds.
    writeValue(Var::homePageIconSize, Orbel::UIUtil::sizeToString(size));
}

// Writes the default size as an ordinary value through the setter, instead of going through
// resetValue() as resetGeneralOptions() does.
void OptionsSettingsContainer::resetHomePageIconSize()
{
    setHomePageIconSize(defaultHomePageIconSize);
}

// Doesn't check useAppFont(); that is up to the callers. setUseAppFont() relies on this, as it
// calls here while the stored flag is still off.
void OptionsSettingsContainer::applyAppFont()
{
    makeApplicationFont(appFont());
}

// Takes the font as a parameter so that setAppFont() can pass on the one it has just been given,
// while applyAppFont() passes the stored one.
void OptionsSettingsContainer::makeApplicationFont(const QFont& font)
{
    if (!widgetApplication())
        return;
    // Setting the application font drops the fonts set per widget class, so
    // the tool-tip and text-field fonts are set again on top of it.
    QApplication::setFont(font);
    // Both fonts are read back from the store, so a new tool-tip or text-field font has to be
    // stored before this runs or the old one returns.
    QToolTip::setFont(toolTipFont());
    applyTextFieldFont(textFieldFont());
}

// Sets the font per widget class, which reaches existing and future fields alike without visiting
// each widget. It has to be repeated after any change of the application font, as
// makeApplicationFont() does.
void OptionsSettingsContainer::applyTextFieldFont(const QFont& font)
{
    if (!widgetApplication())
        return;
    const QFont fieldFont = textFieldFontOf(font);
    for (const char* className : textFieldClasses)
        QApplication::setFont(fieldFont, className);
}

// Resets the listed options and leaves the rest alone, among them the folders, the password, and
// the application font with its switch. An option added to this group has to be added to the list
// as well, or a reset will skip it. No font is applied from here; the method works on the stored
// values.
void OptionsSettingsContainer::resetGeneralOptions()
{
    static const VariableDef* const generalPageOptions[] = {
        &Var::showTipsAtStartup,
        &Var::lastTipViewed,
        &Var::guiStyle,
        &Var::toolTipFont,
        &Var::textFieldFont,
        &Var::autoFitIdeaMapToWindow,
        &Var::autoSaveFiles,
        &Var::autoSaveIntervalSecs,
        &Var::autoSnapshotSave,
        &Var::autoSnapshotSaveIntervalSecs,
        &Var::iconSize,
        &Var::animateActionButtons,
        &Var::enableZoteroViewer,
    };
    for (const VariableDef* definition : generalPageOptions)
        resetValue(*definition);
}

} // namespace Orbel::OptionsUI
