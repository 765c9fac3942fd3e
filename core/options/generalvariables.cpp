/*
 * Defines general options as constant descriptions and hands a list of them to the catalogue. Two
 * helpers build nearly all of them and differ in one flag, which decides whether an option goes
 * into the user's exported settings. No value or default is given here: a definition gets only a
 * name, group, type, scope and two flags. The constants are set up during static initialisation,
 * and registerGeneralVariableDefs() has to run after that. Defining an option does not register
 * it; its entry in that function's list does.
 */
#include "core/options/generalvariables.h"

#include "core/util/variabledefcatalogue.h"

using Orbel::Util::VariableDef;

namespace Orbel::OptionsUI {

namespace {

// A general option that travels with the user's exported settings.
VariableDef userOption(const char* name, int type)
{
    // The last argument, true, is the only difference from machineOption() and marks the option
    // for export. The false before it is the flag that the cloud credential settings set to true.
    // For example, userOption("iconsize", VariableDef::StringType) gives an exported global string
    // setting called iconsize in generalOptionsGroup.
    return VariableDef(name, generalOptionsGroup, type, VariableDef::GlobalScope, false, true);
}

// A general option that stays on this machine (or holds a secret).
VariableDef machineOption(const char* name, int type)
{
    // False in the last place leaves the option out of exported settings. Scope and group are as
    // in userOption(), so moving an option between the helpers changes its export and nothing
    // else.
    return VariableDef(name, generalOptionsGroup, type, VariableDef::GlobalScope, false, false);
}

} // namespace

namespace GeneralVariables {

// Built directly because the helpers fix the group to generalOptionsGroup, and this one is given
// group 4. Its scope and flags equal those of userOption(), so it is exported too.
const VariableDef iconPreviewFileSizeLimit("iconpreviewfilesizelimit", 4, VariableDef::IntType,
                                           VariableDef::GlobalScope, false, true);

// The string is the C++ name in lower case, here and in the definitions below:
// lastVisitedDocumentFolder becomes lastvisiteddocumentfolder. Values are looked up in the
// settings store by this string, so changing it points the option at a different setting and
// leaves a stored value behind under the old name.
const VariableDef lastVisitedDocumentFolder = userOption("lastvisiteddocumentfolder", VariableDef::StringType);
const VariableDef startMaximised = userOption("startmaximised", VariableDef::BoolType);
// Size and position are two settings, each with a type of its own, so one can be present without
// the other and code that restores the window has to cope with that.
const VariableDef mainWindowSize = userOption("mainwindowsize", VariableDef::SizeType);
const VariableDef mainWindowPos = userOption("mainwindowpos", VariableDef::PointType);
const VariableDef mainWindowGeometry = userOption("mainwindowgeometry", VariableDef::StringType);
const VariableDef desktopGeometry = userOption("desktopgeometry", VariableDef::StringType);
const VariableDef loadStartupFile = userOption("loadstartupfile", VariableDef::BoolType);
const VariableDef seenStartupPageForVersion = userOption("seenstartuppageforversion", VariableDef::StringType);
const VariableDef showTipsAtStartup = userOption("showtipsatstartup", VariableDef::BoolType);
const VariableDef lastTipViewed = userOption("lasttipviewed", VariableDef::StringType);
const VariableDef showStatusBar = userOption("showstatusbar", VariableDef::BoolType);
const VariableDef dockWindowsMovable = userOption("dockwindowsmovable", VariableDef::BoolType);
const VariableDef usesTextLabel = userOption("usestextlabel", VariableDef::BoolType);
// StringType here, while mainWindowSize uses SizeType: code that treats this value as a size has
// to parse it first. The same goes for homePageIconSize at the end.
const VariableDef iconSize = userOption("iconsize", VariableDef::StringType);
const VariableDef animateActionButtons = userOption("animateactionbuttons", VariableDef::BoolType);
const VariableDef autoFitIdeaMapToWindow = userOption("autofitideamaptowindow", VariableDef::BoolType);
const VariableDef autoSaveFiles = userOption("autosavefiles", VariableDef::BoolType);
// The switch and its interval are separate settings, so turning autoSaveFiles off leaves the
// interval as it was. IntType sets no range, so zero and negative numbers fit the type too. The
// snapshot pair below is built the same way.
const VariableDef autoSaveIntervalSecs = userOption("autosaveintervalsecs", VariableDef::IntType);
const VariableDef autoSnapshotSave = userOption("autosnapshotsave", VariableDef::BoolType);
const VariableDef autoSnapshotSaveIntervalSecs = userOption("autosnapshotsaveintervalsecs", VariableDef::IntType);
const VariableDef toolTipFont = userOption("tooltipfont", VariableDef::FontType);
const VariableDef textFieldFont = userOption("textfieldfont", VariableDef::FontType);
const VariableDef guiStyle = userOption("guistyle", VariableDef::StringType);
const VariableDef showRibbon = userOption("showribbon", VariableDef::BoolType);
const VariableDef languageCode = userOption("languagecode", VariableDef::StringType);
const VariableDef appFont = userOption("appfont", VariableDef::FontType);
// Held apart from appFont, so the chosen font can be kept while the switch is off.
const VariableDef useAppFont = userOption("useappfont", VariableDef::BoolType);
const VariableDef useDefaultUserFolders = userOption("usedefaultuserfolders", VariableDef::BoolType);
const VariableDef programExamplesFolder = userOption("programexamplesfolder", VariableDef::StringType);
// Export follows the helper, not the first word of the name: programExamplesFolder above is
// exported, while this folder and programStylesFolder are not.
const VariableDef programTemplatesFolder = machineOption("programtemplatesfolder", VariableDef::StringType);
const VariableDef programStylesFolder = machineOption("programstylesfolder", VariableDef::StringType);
const VariableDef phraseBankFolder = userOption("phrasebankfolder", VariableDef::StringType);
const VariableDef userDocumentsFolder = userOption("userdocumentsfolder", VariableDef::StringType);
const VariableDef userTemplatesFolder = userOption("usertemplatesfolder", VariableDef::StringType);
const VariableDef userDictionariesFolder = userOption("userdictionariesfolder", VariableDef::StringType);
const VariableDef userSubjectDictionariesFolder = userOption("usersubjectdictionariesfolder", VariableDef::StringType);
const VariableDef userPhraseBankFolder = userOption("userphrasebankfolder", VariableDef::StringType);
const VariableDef userClipartFolder = userOption("userclipartfolder", VariableDef::StringType);
const VariableDef userStylesFolder = userOption("userstylesfolder", VariableDef::StringType);
// A machineOption among the user folders: an export carries its neighbours, such as
// userStylesFolder, but not this path.
const VariableDef userProfilesFolder = machineOption("userprofilesfolder", VariableDef::StringType);
const VariableDef backgroundImagesFolder = userOption("backgroundimagesfolder", VariableDef::StringType);
const VariableDef tempFilesFolder = userOption("tempfilesfolder", VariableDef::StringType);
// This switch stays on the machine along with the program folders that follow, while
// useDefaultUserFolders is exported. An export therefore carries the choice made for user folders
// but not the one for program folders.
const VariableDef useDefaultProgramFolders = machineOption("usedefaultprogramfolders", VariableDef::BoolType);
const VariableDef mainProgramFolder = machineOption("mainprogramfolder", VariableDef::StringType);
const VariableDef programDataFolder = machineOption("programdatafolder", VariableDef::StringType);
const VariableDef documentationFolder = machineOption("documentationfolder", VariableDef::StringType);
const VariableDef tipsFolder = machineOption("tipsfolder", VariableDef::StringType);
const VariableDef animationsFolder = machineOption("animationsfolder", VariableDef::StringType);
const VariableDef shapesFolder = machineOption("shapesfolder", VariableDef::StringType);
const VariableDef fontsFolder = machineOption("fontsfolder", VariableDef::StringType);
const VariableDef dictionariesFolder = machineOption("dictionariesfolder", VariableDef::StringType);
const VariableDef subjectDictionariesFolder = machineOption("subjectdictionariesfolder", VariableDef::StringType);
// Has to remain a machineOption: with userOption() the password would go out with the exported
// settings.
const VariableDef password = machineOption("password", VariableDef::StringType);
// Exported, unlike the password above. Each switch in this run is a setting of its own; nothing
// here makes protectToolsOptions imply the more specific ones that follow.
const VariableDef protectToolsOptions = userOption("protecttoolsoptions", VariableDef::BoolType);
const VariableDef protectToolsOptionsGeneral = userOption("protecttoolsoptionsgeneral", VariableDef::BoolType);
const VariableDef protectToolsOptionsAccessControl =
    userOption("protecttoolsoptionsaccesscontrol", VariableDef::BoolType);
const VariableDef protectToolsOptionsUserProfiles =
    userOption("protecttoolsoptionsuserprofiles", VariableDef::BoolType);
const VariableDef protectFileProperties = userOption("protectfileproperties", VariableDef::BoolType);
const VariableDef protectEditDocumentSettings = userOption("protecteditdocumentsettings", VariableDef::BoolType);
const VariableDef restrictFileDialog = userOption("restrictfiledialog", VariableDef::BoolType);
const VariableDef restrictClipartViewer = userOption("restrictclipartviewer", VariableDef::BoolType);
// From here to enableMoveToolBars the options are exported booleans. The definitions hold no
// default, so a missing value does not by itself mean on or off; that is settled where the setting
// is declared or read.
const VariableDef enableAutoRotate = userOption("enableautorotate", VariableDef::BoolType);
const VariableDef enableAutoArrange = userOption("enableautoarrange", VariableDef::BoolType);
const VariableDef enableTextToSpeech = userOption("enabletexttospeech", VariableDef::BoolType);
const VariableDef enablePresenter = userOption("enablepresenter", VariableDef::BoolType);
const VariableDef enableOrbelsFlying = userOption("enableorbelsflying", VariableDef::BoolType);
const VariableDef enableCreateLinkedIdeas = userOption("enablecreatelinkedideas", VariableDef::BoolType);
const VariableDef enableSpellChecker = userOption("enablespellchecker", VariableDef::BoolType);
const VariableDef enableScribble = userOption("enablescribble", VariableDef::BoolType);
const VariableDef enableHelp = userOption("enablehelp", VariableDef::BoolType);
const VariableDef enableRemoteControl = userOption("enableremotecontrol", VariableDef::BoolType);
const VariableDef enableClipartViewer = userOption("enableclipartviewer", VariableDef::BoolType);
const VariableDef enablePhraseBankViewer = userOption("enablephrasebankviewer", VariableDef::BoolType);
const VariableDef enableReferenceViewer = userOption("enablereferenceviewer", VariableDef::BoolType);
const VariableDef enableBatchConverter = userOption("enablebatchconverter", VariableDef::BoolType);
const VariableDef enableUserProfiles = userOption("enableuserprofiles", VariableDef::BoolType);
const VariableDef enableTestwright = userOption("enabletestwright", VariableDef::BoolType);
const VariableDef enableZoteroViewer = userOption("enablezoteroviewer", VariableDef::BoolType);
const VariableDef enableThreeDeeView = userOption("enablethreedeeview", VariableDef::BoolType);
const VariableDef enableFullScreen = userOption("enablefullscreen", VariableDef::BoolType);
const VariableDef enableAddHyperlinks = userOption("enableaddhyperlinks", VariableDef::BoolType);
const VariableDef enableDropImages = userOption("enabledropimages", VariableDef::BoolType);
const VariableDef enableDropDocuments = userOption("enabledropdocuments", VariableDef::BoolType);
const VariableDef enableIdeaAndLinkStyle = userOption("enableideaandlinkstyle", VariableDef::BoolType);
const VariableDef enableLaunchHyperlinks = userOption("enablelaunchhyperlinks", VariableDef::BoolType);
const VariableDef enableEmbedDocuments = userOption("enableembeddocuments", VariableDef::BoolType);
const VariableDef enableLockIdeas = userOption("enablelockideas", VariableDef::BoolType);
const VariableDef enableHideSubtree = userOption("enablehidesubtree", VariableDef::BoolType);
const VariableDef enableHideIdeaInTextView = userOption("enablehideideaintextview", VariableDef::BoolType);
const VariableDef enableHideTitleInTextView = userOption("enablehidetitleintextview", VariableDef::BoolType);
const VariableDef enableSaveAsTemplate = userOption("enablesaveastemplate", VariableDef::BoolType);
// Each format has its own switch, so one can be turned off without touching the rest. A new format
// needs a new definition and a list entry, not a new value of an existing option.
const VariableDef enableOpenRTFDocument = userOption("enableopenrtfdocument", VariableDef::BoolType);
const VariableDef enableOpenMSDOCDocument = userOption("enableopenmsdocdocument", VariableDef::BoolType);
const VariableDef enableOpenHTMLDocument = userOption("enableopenhtmldocument", VariableDef::BoolType);
const VariableDef enableOpenBookmarkDocument = userOption("enableopenbookmarkdocument", VariableDef::BoolType);
const VariableDef enableOpenCSVDocument = userOption("enableopencsvdocument", VariableDef::BoolType);
const VariableDef enableWebUpload = userOption("enablewebupload", VariableDef::BoolType);
const VariableDef enableOpenInspirationDocument = userOption("enableopeninspirationdocument", VariableDef::BoolType);
const VariableDef enableOpenMindGeniusDocument = userOption("enableopenmindgeniusdocument", VariableDef::BoolType);
const VariableDef enableOpenMindViewDocument = userOption("enableopenmindviewdocument", VariableDef::BoolType);
const VariableDef enableOpenMindManagerDocument = userOption("enableopenmindmanagerdocument", VariableDef::BoolType);
const VariableDef enableOpenTabOutlineDocument = userOption("enableopentaboutlinedocument", VariableDef::BoolType);
const VariableDef enableStickyIdeas = userOption("enablestickyideas", VariableDef::BoolType);
const VariableDef enableUnlockToolBars = userOption("enableunlocktoolbars", VariableDef::BoolType);
const VariableDef enableHideToolBars = userOption("enablehidetoolbars", VariableDef::BoolType);
const VariableDef enableMoveToolBars = userOption("enablemovetoolbars", VariableDef::BoolType);
const VariableDef homePageIconSize = userOption("homepageiconsize", VariableDef::StringType);

} // namespace GeneralVariables

// Call it once static initialisation is over, for example from main(): the order between source
// files is not fixed, so a call from another file's initialiser could hand over definitions that
// are not built yet. It keeps no record of having run, so a second call passes the same
// definitions to the catalogue again.
void registerGeneralVariableDefs()
{
    using namespace GeneralVariables;
    // The list holds addresses, not copies, so the catalogue is given the very objects defined
    // above, which have static storage duration and outlive the function. The compiler does not
    // compare the list with the definitions, so adding an option means editing both places.
    static const VariableDef* const definitions[] = {
        &iconPreviewFileSizeLimit,
        &lastVisitedDocumentFolder,
        &startMaximised,
        &mainWindowSize,
        &mainWindowPos,
        &desktopGeometry,
        &loadStartupFile,
        &seenStartupPageForVersion,
        &showTipsAtStartup,
        &lastTipViewed,
        &showStatusBar,
        &dockWindowsMovable,
        &usesTextLabel,
        &iconSize,
        &animateActionButtons,
        &autoFitIdeaMapToWindow,
        &autoSaveFiles,
        &autoSaveIntervalSecs,
        &autoSnapshotSave,
        &autoSnapshotSaveIntervalSecs,
        &toolTipFont,
        &textFieldFont,
        &guiStyle,
        &showRibbon,
        &languageCode,
        &appFont,
        &useAppFont,
        &useDefaultUserFolders,
        &programExamplesFolder,
        &programTemplatesFolder,
        &programStylesFolder,
        &phraseBankFolder,
        &userDocumentsFolder,
        &userTemplatesFolder,
        &userDictionariesFolder,
        &userSubjectDictionariesFolder,
        &userPhraseBankFolder,
        &userStylesFolder,
        &userProfilesFolder,
        &backgroundImagesFolder,
        &tempFilesFolder,
        &useDefaultProgramFolders,
        &mainProgramFolder,
        &programDataFolder,
        &documentationFolder,
        &tipsFolder,
        &animationsFolder,
        &shapesFolder,
        &fontsFolder,
        &dictionariesFolder,
        &subjectDictionariesFolder,
        &password,
        &protectToolsOptions,
        &protectToolsOptionsGeneral,
        &protectToolsOptionsAccessControl,
        &protectToolsOptionsUserProfiles,
        &protectFileProperties,
        &protectEditDocumentSettings,
        &restrictFileDialog,
        &restrictClipartViewer,
        &enableAutoRotate,
        &enableAutoArrange,
        &enableTextToSpeech,
        &enablePresenter,
        &enableOrbelsFlying,
        &enableCreateLinkedIdeas,
        &enableSpellChecker,
        &enableScribble,
        &enableHelp,
        &enableRemoteControl,
        &enableClipartViewer,
        &enablePhraseBankViewer,
        &enableBatchConverter,
        &enableUserProfiles,
        &enableTestwright,
        &enableZoteroViewer,
        &enableThreeDeeView,
        &enableFullScreen,
        &enableAddHyperlinks,
        &enableDropImages,
        &enableDropDocuments,
        &enableIdeaAndLinkStyle,
        &enableLaunchHyperlinks,
        &enableEmbedDocuments,
        &enableLockIdeas,
        &enableHideSubtree,
        &enableHideIdeaInTextView,
        &enableHideTitleInTextView,
        &enableSaveAsTemplate,
        &enableOpenRTFDocument,
        &enableOpenMSDOCDocument,
        &enableOpenHTMLDocument,
        &enableOpenBookmarkDocument,
        &enableOpenCSVDocument,
        &enableWebUpload,
        &enableOpenInspirationDocument,
        &enableOpenMindGeniusDocument,
        &enableOpenMindViewDocument,
        &enableOpenMindManagerDocument,
        &enableOpenTabOutlineDocument,
        &enableStickyIdeas,
        &enableUnlockToolBars,
        &enableHideToolBars,
        &enableMoveToolBars,
        &homePageIconSize,
    };
    // Registers in list order, starting with iconPreviewFileSizeLimit. The loop takes its length
    // from the array, so a new entry needs no count to be updated.
    for (const VariableDef* definition : definitions)
        Orbel::Util::VariableDefCatalogue::registerVariableDef(*definition);
}

} // namespace Orbel::OptionsUI
