// The application environment: the one object through which the program
// reads and writes its options. It is at the same time the settings store
// (through its proxy part), the GUI environment (every GUIAppEnvIF call goes
// on to GUIAppEnv) and the typed options of the libraries below the
// application frame: the general options, the document options and the
// idea-map view options. The modules above the frame (home page, clipart
// view, spelling, speech, text and table editor, Zotero) register their
// containers with registerSettingsModule and are found through
// settingsContainer<T>().
//
// It also keeps the recent files and the favourite clipart folders, finds
// the installed folders and their language folders, hands the settings to
// the cloud every 30 seconds when they changed, takes settings downloaded
// from the cloud, deletes a closed document's autosave file and tells the
// program when start-up is complete.
#pragma once

#include "core/options/mmviewoptionscontainer.h"
#include "core/options/optionssettingscontainer.h"
#include "core/uiutil/guiappenvif.h"
#include "core/uiutil/settingsvariablecontainerproxy.h"
#include "core/util/singleton.h"
#include "model/settings/documentoptionscontainer.h"

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QDomDocument;
class QTimer;

namespace Orbel::OrbelBase {

class AppEnv : public QObject,
               public Orbel::UIUtil::SettingsVariableContainerProxy,
               public Orbel::Util::Singleton,
               public Orbel::UIUtil::GUIAppEnvIF,
               public Orbel::OptionsUI::OptionsSettingsContainer,
               public Orbel::Document::DocumentOptionsContainer,
               public Orbel::MMViewOptionsUI::MMViewOptionsContainer
{
    Q_OBJECT

public:
    // The recent-file list keeps at most this many entries (two-digit keys).
    static constexpr int MaxRecentFiles = 99;
    static constexpr int SettingsAutoSaveIntervalMs = 30000;
    // A settings download larger than this (Base64) is refused.
    static constexpr qsizetype MaxSettingsDownloadBytes = 4 * 1024 * 1024;

    // A module's settings container, made by the environment over its store.
    using MakeContainer = std::function<std::unique_ptr<Orbel::UIUtil::SettingsContainer>(
        Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations)>;
    // Adds the container's defaults that need the environment.
    using AddRuntimeDefaults = std::function<void(Orbel::UIUtil::SettingsContainer* container)>;

    ~AppEnv() override;

    // Needs the settings store, the GUI environment, the installation
    // folders, the feature manager and the document registry. Makes the
    // containers, adds their run-time defaults, takes over the writing of
    // the store and starts the settings autosave timer.
    static AppEnv* create();
    static AppEnv* Instance();
    static bool hasInstance();

    // A module above the application frame joins the environment under its
    // place in the order of containers (2 home page, 3 clipart view, 6
    // spelling, 7 speech, 8 text editor, 9 table editor, 10 Zotero): its
    // declarations are entered in the catalogue at start-up (by the orders
    // the start-up enters), its container is made when the environment is,
    // and its run-time defaults run with the others. A second registration
    // under the same order replaces the first. Call before the environment
    // is made.
    static void registerSettingsModule(int order, void (*registerDeclarations)(), MakeContainer makeContainer,
                                       AddRuntimeDefaults addRuntimeDefaults = AddRuntimeDefaults());
    // Enters the declarations of the module registered under the order, when
    // there is one and it gave any.
    static void registerModuleDeclarations(int order);

    // The environment's container of the type: the environment itself for
    // the general, document and idea-map view options, else a registered
    // module's; none when no module of the type is registered.
    template <typename T>
    T* settingsContainer()
    {
        if constexpr (std::is_base_of_v<T, AppEnv>) {
            return this;
        } else {
            for (const auto& container : m_moduleContainers) {
                if (auto* found = dynamic_cast<T*>(container.get()))
                    return found;
            }
            return nullptr;
        }
    }

    // The store's operations that the containers also name.
    using Orbel::UIUtil::SettingsVariableContainerProxy::declarationTable;
    using Orbel::UIUtil::SettingsVariableContainerProxy::restoreDefaults;

    // GUIAppEnvIF, answered by GUIAppEnv.
    QPrinter* printer() override;
    void createPrinter() override;
    bool fontsLoaded() const override;
    void loadFonts(const QString& folder) override;
    bool printerAvailable() const override;
    QPageSize::PageSizeId paperSize() const override;
    void setPaperSize(QPageSize::PageSizeId id) override;
    int pageOrientation() const override;
    void setPageOrientation(int orientation) override;
    bool showSplashScreen() const override;
    int doubleClickInterval() override;
    bool reservedFlag() const override;
    QString copyright() const override;
    void setCopyright(const QString& text) override;
    QString copyrightHtml() const override;
    QString productFamilyName() const override;
    void setProductFamilyName(const QString& name) override;
    QString productName() const override;
    void setProductName(const QString& name) override;
    QString languageCode() const override;
    void setLanguageCode(const QString& code) override;
    QString shortLanguageCode() const override;
    QStringList languageList() const override;

    // Recent files, most recent first, in native separators; read from the
    // user settings ("RecentFiles/File01" ...) while the list is empty.
    QStringList recentFiles();
    // Moves the path to the front (an equal entry is removed); the oldest
    // entry beyond MaxRecentFiles is dropped.
    void addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);
    void clearRecentFiles();
    // One "<RecentFile name="..." />" line per entry, for the user profile.
    QStringList recentFilesXml();
    // Replaces the list with the profile's "RecentFile" entries in document
    // order (the profile lists the most recent first), without duplicates and
    // at most MaxRecentFiles; false for no document.
    bool readRecentFilesXml(const QDomDocument* document);
    // Writes the list to the settings when it changed.
    void writeRecentFiles();

    // Favourite clipart folders and their titles ("FavouriteClipart/Folder1",
    // "Title1" ...), entry i of one list belonging to entry i of the other.
    QStringList favouriteClipartFolders();
    QStringList favouriteClipartTitles();
    // Appends the pair when neither text is empty; written at the next
    // write.
    void addFavouriteClipartFolder(const QString& folder, const QString& title);
    void clearFavouriteClipartFolders();
    QStringList favouriteClipartFoldersXml();
    // Replaces the pairs with the profile's "FavouriteClipartFolder"
    // entries whose folder and title are both given; false for no document.
    bool readFavouriteClipartFoldersXml(const QDomDocument* document);
    void writeFavouriteClipartFolders();

    // The language folder under base (then subfolder) for the first of the
    // interface languages that has one; base when none has.
    QString localizedFolder(const QString& base, const QString& subfolder, bool* found);
    QString demosFolder(bool* found);
    QString tipsFolder(bool* found);
    QString gettingStartedFolder(bool* found);
    QString localizedResourcesFolder(bool* found);
    QString localizedSubjectDictionariesFolder(bool* found);
    QString installFolder();
    QString installedDictionariesFolder();
    QString installedFontsFolder();
    QString installedShapesFolder();
    QString helpViewerProgram();
    // The "Translations" folder of the main program folder (absolute); the
    // main program folder when there is none.
    QString translationsFolder();

    // The GUISelect feature, else the user setting "AllowGUISelect".
    bool allowGuiSelect();
    bool appIsReady() const { return m_appIsReady; }
    // Emits appIsReadyChanged and appReady when the value changes.
    void setAppIsReady(bool ready);

    // Writes the settings, the recent files and the favourite clipart
    // folders, and takes the environment off the model's and the map view's
    // option accessors.
    void shutdown() override;

signals:
    void variableChanged(int group);
    void variableChanged(const QString& name);
    void variableChanged(int group, const QString& name);
    void printOptionsChanged();
    void appIsReadyChanged(bool ready);
    void appReady();
    // The exported settings text (UTF-8) when the settings changed.
    void settingsAutosave(const QByteArray& settings);

public slots:
    void deleteAutoSaveFile(const QString& path);
    void callSettingsAutoSave();
    void checkSettingsAutoSaveTimer();
    // Takes the settings of a Base64 settings text: only declared, exported
    // settings that may travel (not the program and temporary folders). A
    // download that is not such a text changes nothing and logs a warning.
    void handleSettingsFileDownloaded(const QByteArray& settings);
    // The next autosave sends the settings again.
    void handleSettingsFileError();
    void setHomePageIconSize(const QSize& size) override;

private:
    AppEnv();

    void addRuntimeDefaults();
    void readRecentFiles();
    void readFavouriteClipartFolders();

    std::vector<std::unique_ptr<Orbel::UIUtil::SettingsContainer>> m_moduleContainers;
    std::vector<std::pair<int, Orbel::UIUtil::SettingsContainer*>> m_moduleOrder;
    QStringList m_favouriteFolders;
    QStringList m_favouriteTitles;
    QStringList m_recentFiles;
    bool m_recentFilesChanged = false;
    bool m_appIsReady = false;
    QTimer* m_autoSaveTimer = nullptr;
};

} // namespace Orbel::OrbelBase
