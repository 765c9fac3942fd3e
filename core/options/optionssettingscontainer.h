#pragma once

#include "core/uiutil/settingscontainer.h"

#include <QPointer>

class QSize;

namespace Orbel::OptionsUI {

class OptionsSignaller;

// Typed access to the general program options (group 7): window and
// start-up state, automatic saving, the interface fonts, the program and
// user folders, the access-control lock and the switches that turn single
// functions off. Construction applies the interface fonts.
class OptionsSettingsContainer : public Orbel::UIUtil::SettingsContainer
{
public:
    OptionsSettingsContainer(Orbel::Util::VariableContainer* store,
                             Orbel::UIUtil::VariableDeclarationTable* declarations);
    ~OptionsSettingsContainer() override;

    // Phase 0: the fixed defaults and those computed from this machine; run
    // by the constructor. Phase 1: the defaults under the installation
    // folders, run once the application environment exists. Any other phase
    // does nothing.
    void addDefaults(int phase);

    // Made on first use, a child of the store; none when the store is not a
    // QObject.
    OptionsSignaller* signaller();

    QString lastVisitedDocumentFolder() const;
    void setLastVisitedDocumentFolder(const QString& folder);
    bool startMaximised() const;
    void setStartMaximised(bool on);
    // The window code keeps the Base64 form of the window geometry here.
    QByteArray mainWindowGeometry() const;
    void setMainWindowGeometry(const QByteArray& geometry);
    void setDesktopGeometry(const QString& geometry);
    bool loadStartupFile() const;
    void setLoadStartupFile(bool on);
    // True while the start-up page has not been seen in this major and minor
    // version of the program.
    bool loadStartupPage() const;
    void setLoadStartupPage(bool show);
    bool showStatusBar() const;
    bool dockWindowsMovable() const;
    void setDockWindowsMovable(bool on);
    void setUsesTextLabel(bool on);
    // The code of the stored icon size name; -1 for an unknown name.
    int iconSize() const;
    int iconSizePixels() const;
    void setIconSize(int code);
    bool animateActionButtons() const;
    void setAnimateActionButtons(bool on);
    bool autoSaveFiles() const;
    void setAutoSaveFiles(bool on);
    int autoSaveIntervalSecs() const;
    // At least 30 seconds are stored.
    void setAutoSaveIntervalSecs(int seconds);
    bool autoSnapshotSave() const;
    void setAutoSnapshotSave(bool on);
    int autoSnapshotSaveIntervalSecs() const;
    // At least 30 seconds are stored.
    void setAutoSnapshotSaveIntervalSecs(int seconds);
    QFont toolTipFont() const;
    // Also makes the font the tool-tip font, whether it changed or not.
    void setToolTipFont(const QFont& font);
    QFont textFieldFont() const;
    // Also applies the font to the text fields.
    void setTextFieldFont(const QFont& font);
    // The current widget style's name when none is stored.
    QString guiStyle() const;
    void setGuiStyle(const QString& style);
    bool showRibbon() const;
    void setShowRibbon(bool on);
    QFont appFont() const;
    // Also makes the font the application font while "useappfont" is on.
    void setAppFont(const QFont& font);
    bool useAppFont() const;
    // Turning it on applies the stored application font; turning it off
    // changes no font.
    void setUseAppFont(bool on);

    // The user folders: the defaults while "usedefaultuserfolders" is on,
    // else the stored folders. Setters store the text exactly as given.
    bool useDefaultUserFolders() const;
    void setUseDefaultUserFolders(bool on);
    QString userDocumentsFolder() const;
    void setUserDocumentsFolder(const QString& folder);
    QString userTemplatesFolder() const;
    void setUserTemplatesFolder(const QString& folder);
    QString userDictionariesFolder() const;
    void setUserDictionariesFolder(const QString& folder);
    QString userSubjectDictionariesFolder() const;
    void setUserSubjectDictionariesFolder(const QString& folder);
    QString userPhraseBankFolder() const;
    void setUserPhraseBankFolder(const QString& folder);
    QString userStylesFolder() const;
    void setUserStylesFolder(const QString& folder);
    // Always the stored text.
    QString userProfilesFolder() const;
    QString temporaryFilesFolder() const;
    void setTemporaryFilesFolder(const QString& folder);

    // The program folders: the installation's while
    // "usedefaultprogramfolders" is on, else the stored folders. Setters
    // store the text exactly as given.
    bool useDefaultProgramFolders() const;
    void setUseDefaultProgramFolders(bool on);
    QString mainProgramFolder() const;
    void setMainProgramFolder(const QString& folder);
    QString programDataFolder() const;
    void setProgramDataFolder(const QString& folder);
    QString backgroundImagesFolder() const;
    void setBackgroundImagesFolder(const QString& folder);
    QString programExamplesFolder() const;
    void setProgramExamplesFolder(const QString& folder);
    QString programTemplatesFolder() const;
    void setProgramTemplatesFolder(const QString& folder);
    QString programStylesFolder() const;
    void setProgramStylesFolder(const QString& folder);
    QString documentationFolder() const;
    void setDocumentationFolder(const QString& folder);
    QString tipsFolder() const;
    void setTipsFolder(const QString& folder);
    QString animationsFolder() const;
    void setAnimationsFolder(const QString& folder);
    QString subjectDictionariesFolder() const;
    void setSubjectDictionariesFolder(const QString& folder);
    QString shapesFolder() const;
    void setShapesFolder(const QString& folder);
    QString fontsFolder() const;
    void setFontsFolder(const QString& folder);
    QString dictionariesFolder() const;
    void setDictionariesFolder(const QString& folder);

    // The access-control password. Only a salted digest of it is stored, so
    // it can be set and checked but never read back.
    bool hasPassword() const;
    // True when no password is set or the text is the password.
    bool checkPassword(const QString& password) const;
    // An empty text removes the password.
    void setPassword(const QString& password);
    bool protectToolsOptions() const;
    bool protectToolsOptionsGeneral() const;
    bool protectFileProperties() const;
    bool protectEditDocumentSettings() const;
    bool restrictFileDialog() const;
    bool restrictClipartViewer() const;

    // Switches through which single functions can be turned off.
    bool enablePresenter() const;
    bool enableHelp() const;
    bool enableClipartViewer() const;
    bool enablePhraseBankViewer() const;
    bool enableBatchConverter() const;
    bool enableUserProfiles() const;
    bool enableZoteroViewer() const;
    bool enableThreeDeeView() const;
    bool enableAddHyperlinks() const;
    bool enableDropImages() const;
    bool enableDropDocuments() const;
    bool enableIdeaAndLinkStyle() const;
    bool enableEmbedDocuments() const;
    bool enableLockIdeas() const;
    bool enableHideIdeaInTextView() const;
    bool enableHideTitleInTextView() const;
    bool enableSaveAsTemplate() const;
    bool enableOpenHTMLDocument() const;
    bool enableOpenBookmarkDocument() const;
    bool enableOpenCSVDocument() const;
    bool enableOpenInspirationDocument() const;
    bool enableOpenMindGeniusDocument() const;
    bool enableOpenMindViewDocument() const;
    bool enableOpenMindManagerDocument() const;
    bool enableOpenTabOutlineDocument() const;
    bool toolBarsMovable() const;
    // Writes even an unchanged value.
    void setToolBarsMovable(bool on);

    QSize homePageIconSize() const;
    virtual void setHomePageIconSize(const QSize& size);
    // 256 by 144.
    void resetHomePageIconSize();

    // Makes the stored application font the application font.
    void applyAppFont();
    // Gives the text fields the font's family and size. Style sheets are
    // left alone: the program's theme owns the application's sheet.
    void applyTextFieldFont(const QFont& font);
    // Removes the stored values of the general options page's thirteen
    // settings, so that their defaults apply again. Applies no font.
    void resetGeneralOptions();

    // Whether the start-up page is due for a stored "seen in version" text:
    // true when its major or minor number differs from the program's.
    static bool isStartupPageDue(const QString& seenVersion);

private:
    // A stored folder with native separators.
    QString storedFolder(const Orbel::Util::VariableDef& definition) const;
    // Makes the font the application font, keeping the tool-tip and
    // text-field fonts.
    void makeApplicationFont(const QFont& font);
    // Replaces a password someone wrote into the settings by hand with its
    // digest.
    void protectStoredPassword();

    QPointer<OptionsSignaller> m_signaller;
};

} // namespace Orbel::OptionsUI
