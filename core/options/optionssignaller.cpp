/*
 * Translates a store's notice that a general option has changed into the typed signal belonging to
 * that option. The constructor subscribes to the parent's variableChanged; handleVariableChanged
 * then drops other groups, looks the name up in a table built once per process, reads the current
 * value from the store and hands it to the row's emitter. The emitter converts the QVariant to the
 * signal's argument type and emits it. A new option therefore needs both a signal in the class and
 * a row in the table; without the row its changes pass silently.
 */
#include "core/options/optionssignaller.h"

#include "core/options/generalvariables.h"
#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/settingscontainer.h"
#include "core/uiutil/sizehelpers.h"
#include "core/uiutil/valuetext.h"
#include "core/util/variablecontainer.h"

#include <QHash>
#include <QVariant>

namespace Orbel::OptionsUI {

namespace {

using Emitter = void (*)(OptionsSignaller*, const QVariant&);

// Pairs an option's definition with the function that emits its signal. The definition is only
// pointed to, so it must live as long as the table, which lasts until the program ends.
struct SignalRow
{
    const Orbel::Util::VariableDef* definition;
    // A plain function pointer lets signals with different argument types share one table, because
    // the conversion happens inside the function it points to.
    Emitter emitter;
};

// The signal is a template argument, so each instantiation is an ordinary function with the
// Emitter signature and needs no captured state. A text value of "false", "0" or nothing counts as
// false, other text as true.
template <auto Signal>
void emitBool(OptionsSignaller* signaller, const QVariant& value)
{
    emit (signaller->*Signal)(value.toBool());
}

// A value that cannot be read as a number reaches the receivers as 0, since toInt's success flag
// is not asked for.
template <auto Signal>
void emitInt(OptionsSignaller* signaller, const QVariant& value)
{
    emit (signaller->*Signal)(value.toInt());
}

// Passes on the store's own text. For folder options that is not necessarily the folder in effect,
// which the getters of OptionsSettingsContainer choose by the "use default folders" switches.
template <auto Signal>
void emitText(OptionsSignaller* signaller, const QVariant& value)
{
    emit (signaller->*Signal)(value.toString());
}

// Leaves the reading of the stored form to fontFromValue, so receivers get a QFont and need not
// know how fonts are kept.
template <auto Signal>
void emitFont(OptionsSignaller* signaller, const QVariant& value)
{
    emit (signaller->*Signal)(Orbel::UIUtil::fontFromValue(value));
}

// A value that is no size gives an invalid QSize (-1 by -1), which receivers can detect with
// isValid().
void emitMainWindowSize(OptionsSignaller* signaller, const QVariant& value)
{
    emit signaller->mainWindowSizeChanged(value.toSize());
}

// A value that is no point gives (0, 0), the same as a real position at the origin.
void emitMainWindowPos(OptionsSignaller* signaller, const QVariant& value)
{
    emit signaller->mainWindowPosChanged(value.toPoint());
}

// The option holds a size name but the signal carries its code, so a plain emitInt on the stored
// text would not do.
void emitIconSize(OptionsSignaller* signaller, const QVariant& value)
{
    emit signaller->iconSizeChanged(Orbel::UIUtil::iconSizeFromKey(value.toString()));
}

void emitLoadStartupPage(OptionsSignaller* signaller, const QVariant& value)
{
    emit signaller->loadStartupPageChanged(OptionsSettingsContainer::isStartupPageDue(value.toString()));
}

// Unlike the main window size, this size is kept as text, hence stringToSize instead of QVariant's
// toSize.
void emitHomePageIconSize(OptionsSignaller* signaller, const QVariant& value)
{
    emit signaller->homePageIconSizeChanged(Orbel::UIUtil::stringToSize(value.toString()));
}

// Signal by option name, built on first use.
const QHash<QString, SignalRow>& signalRows()
{
    using namespace GeneralVariables;
    using S = OptionsSignaller;
    // The row alone ties an option to its signal, and the names do not always agree:
    // autoSnapshotSave drives historySaveChanged, enableUnlockToolBars drives
    // enableMoveToolBarsChanged, and enableMoveToolBars drives toolBarsMovableChanged. Being
    // static, the array can be read by the lambda below without a capture.
    static const SignalRow rows[] = {
        { &lastVisitedDocumentFolder, &emitText<&S::lastVisitedDocumentFolderChanged> },
        { &startMaximised, &emitBool<&S::startMaximisedChanged> },
        { &mainWindowSize, &emitMainWindowSize },
        { &mainWindowPos, &emitMainWindowPos },
        { &loadStartupFile, &emitBool<&S::loadStartupFileChanged> },
        { &seenStartupPageForVersion, &emitLoadStartupPage },
        { &showTipsAtStartup, &emitBool<&S::showTipsAtStartupChanged> },
        { &lastTipViewed, &emitText<&S::lastTipViewedChanged> },
        { &showStatusBar, &emitBool<&S::showStatusBarChanged> },
        { &dockWindowsMovable, &emitBool<&S::dockWidgetsMovableChanged> },
        { &usesTextLabel, &emitBool<&S::usesTextLabelChanged> },
        { &iconSize, &emitIconSize },
        { &animateActionButtons, &emitBool<&S::animateActionButtonsChanged> },
        { &autoFitIdeaMapToWindow, &emitBool<&S::autoFitIdeaMapToWindowChanged> },
        { &autoSaveFiles, &emitBool<&S::autoSaveChanged> },
        { &autoSaveIntervalSecs, &emitInt<&S::autoSaveIntervalChanged> },
        { &autoSnapshotSave, &emitBool<&S::historySaveChanged> },
        { &autoSnapshotSaveIntervalSecs, &emitInt<&S::autoSnapshotSaveIntervalChanged> },
        { &toolTipFont, &emitFont<&S::toolTipFontChanged> },
        { &textFieldFont, &emitFont<&S::textFieldFontChanged> },
        { &guiStyle, &emitText<&S::guiStyleChanged> },
        { &showRibbon, &emitBool<&S::showRibbonChanged> },
        { &languageCode, &emitText<&S::languageCodeChanged> },
        { &appFont, &emitFont<&S::appFontChanged> },
        { &useAppFont, &emitBool<&S::useAppFontChanged> },
        { &useDefaultUserFolders, &emitBool<&S::useDefaultUserFoldersChanged> },
        { &programExamplesFolder, &emitText<&S::programExamplesFolderChanged> },
        { &programTemplatesFolder, &emitText<&S::programTemplatesFolderChanged> },
        { &userDocumentsFolder, &emitText<&S::userDocumentsFolderChanged> },
        { &userTemplatesFolder, &emitText<&S::userTemplatesFolderChanged> },
        { &userDictionariesFolder, &emitText<&S::userDictionariesFolderChanged> },
        { &userSubjectDictionariesFolder, &emitText<&S::userSubjectDictionariesFolderChanged> },
        { &userPhraseBankFolder, &emitText<&S::userPhraseBanksFolderChanged> },
        { &userProfilesFolder, &emitText<&S::userProfilesFolderChanged> },
        { &backgroundImagesFolder, &emitText<&S::backgroundFolderChanged> },
        { &tempFilesFolder, &emitText<&S::temporaryFilesFolderChanged> },
        { &useDefaultProgramFolders, &emitBool<&S::useDefaultProgramFoldersChanged> },
        { &mainProgramFolder, &emitText<&S::mainProgramFolderChanged> },
        { &programDataFolder, &emitText<&S::programDataFolderChanged> },
        { &documentationFolder, &emitText<&S::documentationFolderChanged> },
        { &tipsFolder, &emitText<&S::tipsFolderChanged> },
        { &shapesFolder, &emitText<&S::shapesFolderChanged> },
        { &subjectDictionariesFolder, &emitText<&S::subjectDictionariesFolderChanged> },
        { &password, &emitText<&S::passwordChanged> },
        { &protectToolsOptions, &emitBool<&S::protectToolsOptionsChanged> },
        { &protectToolsOptionsGeneral, &emitBool<&S::protectToolsOptionsGeneralChanged> },
        { &protectToolsOptionsAccessControl, &emitBool<&S::protectToolsOptionsAccessControlChanged> },
        { &protectToolsOptionsUserProfiles, &emitBool<&S::protectToolsOptionsUserProfilesChanged> },
        { &protectFileProperties, &emitBool<&S::protectFilePropertiesChanged> },
        { &protectEditDocumentSettings, &emitBool<&S::protectEditDocumentSettingsChanged> },
        { &restrictFileDialog, &emitBool<&S::restrictFileDialogChanged> },
        { &restrictClipartViewer, &emitBool<&S::restrictClipartViewerChanged> },
        { &enableAutoRotate, &emitBool<&S::enableAutoRotateChanged> },
        { &enableAutoArrange, &emitBool<&S::enableAutoArrangeChanged> },
        { &enableTextToSpeech, &emitBool<&S::enableTextToSpeechChanged> },
        { &enablePresenter, &emitBool<&S::enablePresenterChanged> },
        { &enableOrbelsFlying, &emitBool<&S::enableOrbelsFlyingChanged> },
        { &enableCreateLinkedIdeas, &emitBool<&S::enableCreateLinkedIdeasChanged> },
        { &enableSpellChecker, &emitBool<&S::enableSpellCheckerChanged> },
        { &enableScribble, &emitBool<&S::enableScribbleChanged> },
        { &enableHelp, &emitBool<&S::enableHelpChanged> },
        { &enableRemoteControl, &emitBool<&S::enableRemoteControlChanged> },
        { &enableClipartViewer, &emitBool<&S::enableClipartViewerChanged> },
        { &enablePhraseBankViewer, &emitBool<&S::enablePhraseBankViewerChanged> },
        { &enableReferenceViewer, &emitBool<&S::enableReferenceViewerChanged> },
        { &enableBatchConverter, &emitBool<&S::enableBatchConverterChanged> },
        { &enableUserProfiles, &emitBool<&S::enableUserProfilesChanged> },
        { &enableTestwright, &emitBool<&S::enableTestwrightChanged> },
        { &enableZoteroViewer, &emitBool<&S::enableZoteroViewerChanged> },
        { &enableThreeDeeView, &emitBool<&S::enableThreeDeeViewChanged> },
        { &enableFullScreen, &emitBool<&S::enableFullScreenChanged> },
        { &enableAddHyperlinks, &emitBool<&S::enableAddHyperlinksChanged> },
        { &enableDropImages, &emitBool<&S::enableDropImagesChanged> },
        { &enableDropDocuments, &emitBool<&S::enableDropDocumentsChanged> },
        { &enableIdeaAndLinkStyle, &emitBool<&S::enableIdeaAndLinkStyleChanged> },
        { &enableLaunchHyperlinks, &emitBool<&S::enableLaunchHyperlinksChanged> },
        { &enableEmbedDocuments, &emitBool<&S::enableEmbedDocumentsChanged> },
        { &enableLockIdeas, &emitBool<&S::enableLockIdeasChanged> },
        { &enableSaveAsTemplate, &emitBool<&S::enableSaveAsTemplateChanged> },
        { &enableOpenRTFDocument, &emitBool<&S::enableOpenRTFDocumentChanged> },
        { &enableOpenMSDOCDocument, &emitBool<&S::enableOpenMSDOCDocumentChanged> },
        { &enableOpenHTMLDocument, &emitBool<&S::enableOpenHTMLDocumentChanged> },
        { &enableWebUpload, &emitBool<&S::enableWebUploadChanged> },
        { &enableOpenInspirationDocument, &emitBool<&S::enableOpenInspirationDocumentChanged> },
        { &enableOpenMindGeniusDocument, &emitBool<&S::enableOpenMindGeniusDocumentChanged> },
        { &enableOpenMindManagerDocument, &emitBool<&S::enableOpenMindManagerDocumentChanged> },
        { &enableOpenMindViewDocument, &emitBool<&S::enableOpenMindViewDocumentChanged> },
        { &enableOpenTabOutlineDocument, &emitBool<&S::enableOpenTabOutlineDocumentChanged> },
        { &enableStickyIdeas, &emitBool<&S::enableStickyIdeasChanged> },
        { &enableUnlockToolBars, &emitBool<&S::enableMoveToolBarsChanged> },
        { &enableHideToolBars, &emitBool<&S::enableHideToolbarsChanged> },
        { &enableMoveToolBars, &emitBool<&S::toolBarsMovableChanged> },
        { &desktopGeometry, &emitText<&S::desktopGeometryChanged> },
        { &homePageIconSize, &emitHomePageIconSize },
    };
    // Filled by a lambda that runs once, on the first call; later calls only return the finished
    // table, which is never changed again.
    static const QHash<QString, SignalRow> byName = [] {
        QHash<QString, SignalRow> table;
        // The key is the definition's name exactly as spelled, so the lookup is case-sensitive.
        // Names must be unique: a second row with the same name would replace the first.
        for (const SignalRow& row : rows)
            table.insert(row.definition->name(), row);
        return table;
    }();
    return byName;
}

} // namespace

// The store comes in twice, once for reading values and once as the QObject that sends the notices
// and owns this object.
OptionsSignaller::OptionsSignaller(Orbel::Util::VariableContainer* store, QObject* parent, const char* name)
    : QObject(parent)
    , m_store(store)
{
    setObjectName(QString::fromLatin1(name));
    // The string form of connect is used because the parent is known only as a QObject, which
    // declares no variableChanged. The signatures are matched at run time, so a renamed signal or
    // slot still compiles but leaves this object silent. Without a parent there is no connection.
    if (parent)
        connect(parent, SIGNAL(variableChanged(int, const QString&)), this,
                SLOT(handleVariableChanged(int, const QString&)));
}

OptionsSignaller::~OptionsSignaller() = default;

// Gives at most one signal for each notice. For example, a notice for autoSaveIntervalSecs with
// 120 in the store finds the emitInt row and ends in autoSaveIntervalChanged(120).
void OptionsSignaller::handleVariableChanged(int group, const QString& name)
{
    // The group is tested first because the table is keyed by name alone; an option of the same
    // name in another group would otherwise set off a general signal.
    if (group != generalOptionsGroup || !m_store)
        return;
    // Both calls return the same static table, so the iterator and the end it is compared with
    // belong together.
    const auto row = signalRows().constFind(name);
    if (row == signalRows().constEnd())
        return;
    // The notice carries no value, so it is read here. Receivers see what the store holds at this
    // moment, even if the option has changed again since the notice was sent.
    row->emitter(this, m_store->variable(*row->definition));
}

} // namespace Orbel::OptionsUI
