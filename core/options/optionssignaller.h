/*
 * Declares the object through which the program's parts follow single general options without
 * knowing option names or stored forms. Notices enter through the one public slot and leave as
 * typed signals, with the conversions done in the table of the source file. Receivers connect to
 * the signals they need and should not emit them themselves. The signals report the option's own
 * value; where another option decides whether that value is in effect, receivers must follow both.
 */
#pragma once

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

namespace Orbel::Util {
// A forward declaration is enough, since only a pointer is kept here.
class VariableContainer;
} // namespace Orbel::Util

namespace Orbel::OptionsUI {

// Turns the store's change notice of a general option into one typed signal
// named after the option, carrying its new value. A child of the store; made
// by OptionsSettingsContainer::signaller(). Options without a signal, other
// groups and names in other letter cases are ignored.
class OptionsSignaller : public QObject
{
    Q_OBJECT

public:
    // The parent is the store seen as a QObject; its
    // variableChanged(int, QString) drives the signals.
    OptionsSignaller(Orbel::Util::VariableContainer* store, QObject* parent, const char* name);
    ~OptionsSignaller() override;

signals:
    void lastVisitedDocumentFolderChanged(const QString&);
    void startMaximisedChanged(bool);
    // Carries an invalid size when the stored value is not a size.
    void mainWindowSizeChanged(const QSize&);
    void mainWindowPosChanged(const QPoint&);
    void loadStartupFileChanged(bool);
    // Whether the start-up page is due.
    void loadStartupPageChanged(bool);
    void showTipsAtStartupChanged(bool);
    void lastTipViewedChanged(const QString&);
    void showStatusBarChanged(bool);
    // Driven by the option dockWindowsMovable.
    void dockWidgetsMovableChanged(bool);
    void usesTextLabelChanged(bool);
    // The icon size code; -1 for an unknown name.
    void iconSizeChanged(int);
    void animateActionButtonsChanged(bool);
    void autoFitIdeaMapToWindowChanged(bool);
    // Driven by the option autoSaveFiles; the interval has its own signal, so a timer has to
    // follow both.
    void autoSaveChanged(bool);
    // In seconds, as stored. The minimum of 30 belongs to the setter and is not applied again
    // here.
    void autoSaveIntervalChanged(int);
    // Driven by the option autoSnapshotSave and paired with autoSnapshotSaveIntervalChanged.
    void historySaveChanged(bool);
    void autoSnapshotSaveIntervalChanged(int);
    void toolTipFontChanged(const QFont&);
    void textFieldFontChanged(const QFont&);
    // The stored style name, without the getter's fallback to the current widget style.
    void guiStyleChanged(const QString&);
    void showRibbonChanged(bool);
    void languageCodeChanged(const QString&);
    // Sent whether or not useAppFont is on, so a receiver must check that switch before treating
    // the font as the one in use.
    void appFontChanged(const QFont&);
    void useAppFontChanged(bool);
    // Turning this switch can change what several user folder getters return, yet its notice
    // produces only this signal. Whoever shows or caches a user folder needs this one besides the
    // folder's own signal.
    void useDefaultUserFoldersChanged(bool);
    void programExamplesFolderChanged(const QString&);
    void programTemplatesFolderChanged(const QString&);
    void userDocumentsFolderChanged(const QString&);
    void userTemplatesFolderChanged(const QString&);
    void userDictionariesFolderChanged(const QString&);
    void userSubjectDictionariesFolderChanged(const QString&);
    // Driven by the option userPhraseBankFolder.
    void userPhraseBanksFolderChanged(const QString&);
    void userProfilesFolderChanged(const QString&);
    // Driven by the option backgroundImagesFolder.
    void backgroundFolderChanged(const QString&);
    void temporaryFilesFolderChanged(const QString&);
    // Plays the same part for the program folders as useDefaultUserFoldersChanged does for the
    // user folders.
    void useDefaultProgramFoldersChanged(bool);
    void mainProgramFolderChanged(const QString&);
    void programDataFolderChanged(const QString&);
    void documentationFolderChanged(const QString&);
    void tipsFolderChanged(const QString&);
    void shapesFolderChanged(const QString&);
    void subjectDictionariesFolderChanged(const QString&);
    // The stored digest record; the password itself is never stored.
    void passwordChanged(const QString&);
    void protectToolsOptionsChanged(bool);
    void protectToolsOptionsGeneralChanged(bool);
    void protectToolsOptionsAccessControlChanged(bool);
    void protectToolsOptionsUserProfilesChanged(bool);
    void protectFilePropertiesChanged(bool);
    void protectEditDocumentSettingsChanged(bool);
    void restrictFileDialogChanged(bool);
    void restrictClipartViewerChanged(bool);
    void enableAutoRotateChanged(bool);
    void enableAutoArrangeChanged(bool);
    void enableTextToSpeechChanged(bool);
    void enablePresenterChanged(bool);
    void enableOrbelsFlyingChanged(bool);
    void enableCreateLinkedIdeasChanged(bool);
    void enableSpellCheckerChanged(bool);
    void enableScribbleChanged(bool);
    void enableHelpChanged(bool);
    void enableRemoteControlChanged(bool);
    void enableClipartViewerChanged(bool);
    void enablePhraseBankViewerChanged(bool);
    void enableReferenceViewerChanged(bool);
    void enableBatchConverterChanged(bool);
    void enableUserProfilesChanged(bool);
    void enableTestwrightChanged(bool);
    void enableZoteroViewerChanged(bool);
    void enableThreeDeeViewChanged(bool);
    void enableFullScreenChanged(bool);
    void enableAddHyperlinksChanged(bool);
    void enableDropImagesChanged(bool);
    void enableDropDocumentsChanged(bool);
    void enableIdeaAndLinkStyleChanged(bool);
    void enableLaunchHyperlinksChanged(bool);
    void enableEmbedDocumentsChanged(bool);
    void enableLockIdeasChanged(bool);
    void enableSaveAsTemplateChanged(bool);
    void enableOpenRTFDocumentChanged(bool);
    void enableOpenMSDOCDocumentChanged(bool);
    void enableOpenHTMLDocumentChanged(bool);
    void enableWebUploadChanged(bool);
    void enableOpenInspirationDocumentChanged(bool);
    void enableOpenMindGeniusDocumentChanged(bool);
    void enableOpenMindManagerDocumentChanged(bool);
    void enableOpenMindViewDocumentChanged(bool);
    void enableOpenTabOutlineDocumentChanged(bool);
    void enableStickyIdeasChanged(bool);
    // Driven by the option enableUnlockToolBars, not by enableMoveToolBars, whose signal is
    // toolBarsMovableChanged.
    void enableMoveToolBarsChanged(bool);
    void enableHideToolbarsChanged(bool);
    // Driven by the option enableMoveToolBars.
    void toolBarsMovableChanged(bool);
    void desktopGeometryChanged(const QString&);
    // Already converted from the stored text to a QSize.
    void homePageIconSizeChanged(const QSize&);

public slots:
    // Connected by its signature as text in the constructor, so its name and parameter types must
    // stay in step with the SLOT() there.
    void handleVariableChanged(int group, const QString& name);

private:
    // Not owned. As a child of the store this object is destroyed along with it, so the pointer is
    // not tracked; null makes the slot do nothing.
    Orbel::Util::VariableContainer* m_store = nullptr;
};

} // namespace Orbel::OptionsUI
