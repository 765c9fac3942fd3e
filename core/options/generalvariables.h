/*
 * Gives other source files access to the definitions of the general options without repeating
 * their keys, types or groups. Each name refers to one shared object that describes a setting; the
 * current value lives in a variable store and is read and written by passing the definition to it.
 * Names alone do not show the stored key or the value type, which are given where each object is
 * defined. Code that needs to look a definition up by its key has to call
 * registerGeneralVariableDefs() first.
 */
#pragma once

#include "core/util/variabledef.h"

// The declarations of the general program options, each defined once for the
// whole program.
namespace Orbel::OptionsUI {

// The settings group of the general program options.
constexpr int generalOptionsGroup = 7;

namespace GeneralVariables {

// A document setting (group 4) whose default the general options give.
extern const Orbel::Util::VariableDef iconPreviewFileSizeLimit;

// A const object at namespace scope is private to its source file by default, so extern is what
// makes all users share a single definition. Its address can therefore be put in a static table,
// as the view options do with theirs, even before the object has been constructed. Reading its
// members is different: an initialiser of a static object in another source file may run before
// the definition is ready, so such reads belong in code that runs later.
extern const Orbel::Util::VariableDef lastVisitedDocumentFolder;
extern const Orbel::Util::VariableDef startMaximised;
extern const Orbel::Util::VariableDef mainWindowSize;
extern const Orbel::Util::VariableDef mainWindowPos;
extern const Orbel::Util::VariableDef mainWindowGeometry;
extern const Orbel::Util::VariableDef desktopGeometry;
extern const Orbel::Util::VariableDef loadStartupFile;
extern const Orbel::Util::VariableDef seenStartupPageForVersion;
extern const Orbel::Util::VariableDef showTipsAtStartup;
extern const Orbel::Util::VariableDef lastTipViewed;
extern const Orbel::Util::VariableDef showStatusBar;
extern const Orbel::Util::VariableDef dockWindowsMovable;
extern const Orbel::Util::VariableDef usesTextLabel;
extern const Orbel::Util::VariableDef iconSize;
extern const Orbel::Util::VariableDef animateActionButtons;
extern const Orbel::Util::VariableDef autoFitIdeaMapToWindow;
extern const Orbel::Util::VariableDef autoSaveFiles;
// This is a variable of its own, separate from autoSaveFiles, and the same holds for the snapshot
// pair below. A change notice carries one group and one key, so code that depends on both a switch
// and its interval has to react to either key.
extern const Orbel::Util::VariableDef autoSaveIntervalSecs;
extern const Orbel::Util::VariableDef autoSnapshotSave;
extern const Orbel::Util::VariableDef autoSnapshotSaveIntervalSecs;
extern const Orbel::Util::VariableDef toolTipFont;
extern const Orbel::Util::VariableDef textFieldFont;
extern const Orbel::Util::VariableDef guiStyle;
extern const Orbel::Util::VariableDef showRibbon;
extern const Orbel::Util::VariableDef languageCode;
extern const Orbel::Util::VariableDef appFont;
extern const Orbel::Util::VariableDef useAppFont;
// The switch and the folders declared after it are separate variables, and nothing in these
// declarations links them. Code that wants a folder has to combine the two itself.
extern const Orbel::Util::VariableDef useDefaultUserFolders;
extern const Orbel::Util::VariableDef programExamplesFolder;
extern const Orbel::Util::VariableDef programTemplatesFolder;
extern const Orbel::Util::VariableDef programStylesFolder;
extern const Orbel::Util::VariableDef phraseBankFolder;
extern const Orbel::Util::VariableDef userDocumentsFolder;
extern const Orbel::Util::VariableDef userTemplatesFolder;
extern const Orbel::Util::VariableDef userDictionariesFolder;
extern const Orbel::Util::VariableDef userSubjectDictionariesFolder;
extern const Orbel::Util::VariableDef userPhraseBankFolder;
extern const Orbel::Util::VariableDef userClipartFolder;
extern const Orbel::Util::VariableDef userStylesFolder;
extern const Orbel::Util::VariableDef userProfilesFolder;
extern const Orbel::Util::VariableDef backgroundImagesFolder;
extern const Orbel::Util::VariableDef tempFilesFolder;
extern const Orbel::Util::VariableDef useDefaultProgramFolders;
extern const Orbel::Util::VariableDef mainProgramFolder;
extern const Orbel::Util::VariableDef programDataFolder;
extern const Orbel::Util::VariableDef documentationFolder;
extern const Orbel::Util::VariableDef tipsFolder;
extern const Orbel::Util::VariableDef animationsFolder;
extern const Orbel::Util::VariableDef shapesFolder;
extern const Orbel::Util::VariableDef fontsFolder;
extern const Orbel::Util::VariableDef dictionariesFolder;
extern const Orbel::Util::VariableDef subjectDictionariesFolder;
// Like its neighbours, this object only describes a setting: its key, group, type and scope. It
// holds no password text; that belongs to the store the definition is used with.
extern const Orbel::Util::VariableDef password;
extern const Orbel::Util::VariableDef protectToolsOptions;
extern const Orbel::Util::VariableDef protectToolsOptionsGeneral;
extern const Orbel::Util::VariableDef protectToolsOptionsAccessControl;
extern const Orbel::Util::VariableDef protectToolsOptionsUserProfiles;
extern const Orbel::Util::VariableDef protectFileProperties;
extern const Orbel::Util::VariableDef protectEditDocumentSettings;
extern const Orbel::Util::VariableDef restrictFileDialog;
extern const Orbel::Util::VariableDef restrictClipartViewer;
extern const Orbel::Util::VariableDef enableAutoRotate;
extern const Orbel::Util::VariableDef enableAutoArrange;
extern const Orbel::Util::VariableDef enableTextToSpeech;
extern const Orbel::Util::VariableDef enablePresenter;
extern const Orbel::Util::VariableDef enableOrbelsFlying;
extern const Orbel::Util::VariableDef enableCreateLinkedIdeas;
extern const Orbel::Util::VariableDef enableSpellChecker;
extern const Orbel::Util::VariableDef enableScribble;
extern const Orbel::Util::VariableDef enableHelp;
extern const Orbel::Util::VariableDef enableRemoteControl;
extern const Orbel::Util::VariableDef enableClipartViewer;
extern const Orbel::Util::VariableDef enablePhraseBankViewer;
extern const Orbel::Util::VariableDef enableReferenceViewer;
extern const Orbel::Util::VariableDef enableBatchConverter;
extern const Orbel::Util::VariableDef enableUserProfiles;
extern const Orbel::Util::VariableDef enableTestwright;
extern const Orbel::Util::VariableDef enableZoteroViewer;
extern const Orbel::Util::VariableDef enableThreeDeeView;
extern const Orbel::Util::VariableDef enableFullScreen;
extern const Orbel::Util::VariableDef enableAddHyperlinks;
extern const Orbel::Util::VariableDef enableDropImages;
extern const Orbel::Util::VariableDef enableDropDocuments;
extern const Orbel::Util::VariableDef enableIdeaAndLinkStyle;
extern const Orbel::Util::VariableDef enableLaunchHyperlinks;
extern const Orbel::Util::VariableDef enableEmbedDocuments;
extern const Orbel::Util::VariableDef enableLockIdeas;
extern const Orbel::Util::VariableDef enableHideSubtree;
extern const Orbel::Util::VariableDef enableHideIdeaInTextView;
extern const Orbel::Util::VariableDef enableHideTitleInTextView;
extern const Orbel::Util::VariableDef enableSaveAsTemplate;
extern const Orbel::Util::VariableDef enableOpenRTFDocument;
extern const Orbel::Util::VariableDef enableOpenMSDOCDocument;
extern const Orbel::Util::VariableDef enableOpenHTMLDocument;
extern const Orbel::Util::VariableDef enableOpenBookmarkDocument;
extern const Orbel::Util::VariableDef enableOpenCSVDocument;
extern const Orbel::Util::VariableDef enableWebUpload;
extern const Orbel::Util::VariableDef enableOpenInspirationDocument;
extern const Orbel::Util::VariableDef enableOpenMindGeniusDocument;
extern const Orbel::Util::VariableDef enableOpenMindViewDocument;
extern const Orbel::Util::VariableDef enableOpenMindManagerDocument;
extern const Orbel::Util::VariableDef enableOpenTabOutlineDocument;
extern const Orbel::Util::VariableDef enableStickyIdeas;
extern const Orbel::Util::VariableDef enableUnlockToolBars;
extern const Orbel::Util::VariableDef enableHideToolBars;
extern const Orbel::Util::VariableDef enableMoveToolBars;
// A further option needs its extern line here and exactly one definition in a source file; with
// the declaration alone, code that uses it compiles but does not link. Declaring and defining it
// still does not put it in the catalogue, which is filled separately by
// registerGeneralVariableDefs(). Its group also has to be chosen deliberately: a listener that
// filters notices by group passes over an option placed in another one, as
// iconPreviewFileSizeLimit is.
extern const Orbel::Util::VariableDef homePageIconSize;

} // namespace GeneralVariables

// Enters the general declarations in the declaration catalogue, so that they
// can be found by name. The window geometry, the user clipart folder and the
// reference viewer switch stay out.
void registerGeneralVariableDefs();

} // namespace Orbel::OptionsUI
