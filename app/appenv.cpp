/*
 * Joins the settings store, the GUI environment and the typed option containers into one object.
 * Modules register first; create then builds the environment, whose constructor makes their
 * containers over the shared store, publishes it through the option accessors, adds run-time
 * defaults and starts the autosave timer. A timer tick exports changed settings by signal, while a
 * download goes through checks into the import. The recent files and favourite clipart folders are
 * read from the user settings on demand, changed in memory and written back by shutdown.
 */
#include "app/appenv.h"

#include "app/applog.h"
#include "app/sessions/sessionentries.h"
#include "core/features/featuremanager.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/localizedfolders.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "model/document/docregistrysingleton.h"
#include "model/programoptions.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <map>

namespace Orbel::OrbelBase {

namespace {

using Orbel::UIUtil::GUIAppEnv;
using Orbel::UIUtil::SettingsVariableContainerSingleton;

Orbel::Util::SingletonInstance<AppEnv> appEnvInstance("AppEnv");

const QString recentFilesGroup = QStringLiteral("RecentFiles");
const QString favouriteClipartGroup = QStringLiteral("FavouriteClipart");

struct ModuleRegistration
{
    void (*registerDeclarations)() = nullptr;
    AppEnv::MakeContainer makeContainer;
    AppEnv::AddRuntimeDefaults addRuntimeDefaults;
};

// By place in the order of containers; filled before the environment is made.
std::map<int, ModuleRegistration>& moduleRegistrations()
{
    // Built at the first call, so a module registering from a static initialiser finds the map
    // ready whatever the order of initialisation between source files.
    static std::map<int, ModuleRegistration> registrations;
    return registrations;
}

// Modules may take places 2, 3 and 6 to 10. Places 1, 4 and 5 belong to the environment's own
// option parts, so registerSettingsModule turns them away with a warning, as it does 0 or 11.
bool isModuleOrder(int order)
{
    return order == 2 || order == 3 || (order >= 6 && order <= 10);
}

// An attribute value of the profile text: escaped, and with the white space
// an XML reader would turn into blanks written as character references, so
// that a path reads back as it was.
QString attributeText(const QString& text)
{
    // Escaping comes first: done after the replacements, it would turn the ampersand of &#10; into
    // &amp; and the path would read back with the reference as plain text. As it stands, a&b plus
    // a line feed becomes a&amp;b&#10;.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    escaped.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    return escaped;
}

QSettings* userStore()
{
    return Orbel::Util::Settings::hasInstance() ? Orbel::Util::Settings::userSettings() : nullptr;
}

Orbel::UIUtil::VariableDeclarationTable* storeDeclarations()
{
    return SettingsVariableContainerSingleton::Instance()->declarationTable();
}

} // namespace

AppEnv::AppEnv()
    : SettingsVariableContainerProxy(SettingsVariableContainerSingleton::Instance())
    , Singleton(appEnvInstance)
    , OptionsSettingsContainer(static_cast<SettingsVariableContainerProxy*>(this), storeDeclarations())
    , DocumentOptionsContainer(static_cast<SettingsVariableContainerProxy*>(this), storeDeclarations())
    , MMViewOptionsContainer(static_cast<SettingsVariableContainerProxy*>(this), storeDeclarations())
{
    // The map is sorted by place: with modules 8, 3 and 6 registered, the containers are made as
    // 3, 6, 8. A module without a maker, or whose maker returns null, leaves no entry.
    for (const auto& [order, registration] : moduleRegistrations()) {
        if (!registration.makeContainer)
            continue;
        std::unique_ptr<Orbel::UIUtil::SettingsContainer> container =
            registration.makeContainer(static_cast<SettingsVariableContainerProxy*>(this), storeDeclarations());
        if (!container)
            continue;
        // The raw pointer is taken before the move empties container. m_moduleContainers owns the
        // object and m_moduleOrder only refers to it, so an entry must not leave one list without
        // the other.
        m_moduleOrder.emplace_back(order, container.get());
        m_moduleContainers.push_back(std::move(container));
    }

    SettingsVariableContainerSingleton* store = SettingsVariableContainerProxy::store();
    connect(store, qOverload<int>(&SettingsVariableContainerSingleton::variableChanged), this,
            qOverload<int>(&AppEnv::variableChanged));
    connect(store, qOverload<const QString&>(&SettingsVariableContainerSingleton::variableChanged), this,
            qOverload<const QString&>(&AppEnv::variableChanged));
    connect(store, qOverload<int, const QString&>(&SettingsVariableContainerSingleton::variableChanged), this,
            qOverload<int, const QString&>(&AppEnv::variableChanged));
    connect(GUIAppEnv::Instance(), &GUIAppEnv::printOptionsChanged, this, &AppEnv::printOptionsChanged);
}

AppEnv::~AppEnv()
{
    // Takes this object off the accessors when shutdown has not done so. The comparison leaves
    // options that another object has set since in place.
    if (Orbel::Document::programOptions() == static_cast<OptionsSettingsContainer*>(this))
        Orbel::Document::setProgramOptions(nullptr);
    if (Orbel::MMViewOptionsUI::mmViewOptions() == static_cast<MMViewOptionsContainer*>(this))
        Orbel::MMViewOptionsUI::setMMViewOptions(nullptr);
}

AppEnv* AppEnv::create()
{
    if (hasInstance())
        return Instance();
    auto* environment = new AppEnv();
    // The accessors are set before the run-time defaults are added, so a module's defaults
    // function can already read options through them.
    Orbel::Document::setProgramOptions(environment);
    Orbel::MMViewOptionsUI::setMMViewOptions(environment);
    environment->addRuntimeDefaults();

    connect(Orbel::DocLib::DocRegistrySingleton::Instance(),
            qOverload<const QString&>(&Orbel::DocLib::DocRegistrySingleton::docUnregistered), environment,
            &AppEnv::deleteAutoSaveFile);
    // From now on the store is written at shutdown, and handed to the cloud
    // by the autosave below.
    environment->setAutoSync(false);
    environment->m_autoSaveTimer = new QTimer(environment);
    connect(environment->m_autoSaveTimer, &QTimer::timeout, environment, &AppEnv::callSettingsAutoSave);
    environment->m_autoSaveTimer->start(SettingsAutoSaveIntervalMs);
    return environment;
}

AppEnv* AppEnv::Instance()
{
    return appEnvInstance.get(&create);
}

bool AppEnv::hasInstance()
{
    return appEnvInstance.exists();
}

void AppEnv::registerSettingsModule(int order, void (*registerDeclarations)(), MakeContainer makeContainer,
                                    AddRuntimeDefaults addRuntimeDefaults)
{
    if (!isModuleOrder(order)) {
        qCWarning(lcApp) << "no settings module has the place" << order;
        return;
    }
    // A late registration is stored all the same, but the constructor has already made the
    // containers, so it gets none.
    if (hasInstance())
        qCWarning(lcApp) << "settings module" << order << "registered after the environment was made";
    moduleRegistrations()[order] =
        ModuleRegistration{ registerDeclarations, std::move(makeContainer), std::move(addRuntimeDefaults) };
}

void AppEnv::registerModuleDeclarations(int order)
{
    const auto found = moduleRegistrations().find(order);
    if (found != moduleRegistrations().end() && found->second.registerDeclarations)
        found->second.registerDeclarations();
}

void AppEnv::addRuntimeDefaults()
{
    // The order of the containers' run-time defaults: general options, home
    // page, clipart view, idea-map view, document, spelling, speech, text
    // editor, table editor, Zotero. Only the general options and the modules
    // that registered defaults have any.
    static const int order[] = { 1, 2, 3, 5, 4, 6, 7, 8, 9, 10 };
    // The walk is not in numeric order: 5 comes before 4. Place 4 matches neither special case and
    // finds no registration, since isModuleOrder refuses it, so it adds nothing.
    for (const int place : order) {
        if (place == 1) {
            OptionsSettingsContainer::addDefaults(1);
            continue;
        }
        if (place == 5) {
            ensureVariables(true);
            continue;
        }
        const auto registration = moduleRegistrations().find(place);
        if (registration == moduleRegistrations().end() || !registration->second.addRuntimeDefaults)
            continue;
        // The registration holds the function and m_moduleOrder the container made for that place.
        // A module whose maker gave no container is not listed here, so its defaults function is
        // not called.
        for (const auto& [moduleOrder, container] : m_moduleOrder) {
            if (moduleOrder == place)
                registration->second.addRuntimeDefaults(container);
        }
    }
}

// --- GUIAppEnvIF -----------------------------------------------------------

QPrinter* AppEnv::printer()
{
    // From here to languageList nothing is kept in this class: each call goes on to GUIAppEnv, so
    // both ways of asking see the same values.
    return GUIAppEnv::Instance()->printer();
}

void AppEnv::createPrinter()
{
    GUIAppEnv::Instance()->createPrinter();
}

bool AppEnv::fontsLoaded() const
{
    return GUIAppEnv::Instance()->fontsLoaded();
}

void AppEnv::loadFonts(const QString& folder)
{
    GUIAppEnv::Instance()->loadFonts(folder);
}

bool AppEnv::printerAvailable() const
{
    return GUIAppEnv::Instance()->printerAvailable();
}

QPageSize::PageSizeId AppEnv::paperSize() const
{
    return GUIAppEnv::Instance()->paperSize();
}

void AppEnv::setPaperSize(QPageSize::PageSizeId id)
{
    GUIAppEnv::Instance()->setPaperSize(id);
}

int AppEnv::pageOrientation() const
{
    return GUIAppEnv::Instance()->pageOrientation();
}

void AppEnv::setPageOrientation(int orientation)
{
    GUIAppEnv::Instance()->setPageOrientation(orientation);
}

bool AppEnv::showSplashScreen() const
{
    return GUIAppEnv::Instance()->showSplashScreen();
}

int AppEnv::doubleClickInterval()
{
    return GUIAppEnv::Instance()->doubleClickInterval();
}

bool AppEnv::reservedFlag() const
{
    return GUIAppEnv::Instance()->reservedFlag();
}

QString AppEnv::copyright() const
{
    return GUIAppEnv::Instance()->copyright();
}

void AppEnv::setCopyright(const QString& text)
{
    GUIAppEnv::Instance()->setCopyright(text);
}

QString AppEnv::copyrightHtml() const
{
    return GUIAppEnv::Instance()->copyrightHtml();
}

QString AppEnv::productFamilyName() const
{
    return GUIAppEnv::Instance()->productFamilyName();
}

void AppEnv::setProductFamilyName(const QString& name)
{
    GUIAppEnv::Instance()->setProductFamilyName(name);
}

QString AppEnv::productName() const
{
    return GUIAppEnv::Instance()->productName();
}

void AppEnv::setProductName(const QString& name)
{
    GUIAppEnv::Instance()->setProductName(name);
}

QString AppEnv::languageCode() const
{
    return GUIAppEnv::Instance()->languageCode();
}

void AppEnv::setLanguageCode(const QString& code)
{
    GUIAppEnv::Instance()->setLanguageCode(code);
}

QString AppEnv::shortLanguageCode() const
{
    return GUIAppEnv::Instance()->shortLanguageCode();
}

QStringList AppEnv::languageList() const
{
    return GUIAppEnv::Instance()->languageList();
}

// --- Recent files ----------------------------------------------------------

void AppEnv::readRecentFiles()
{
    m_recentFiles.clear();
    QSettings* store = userStore();
    if (!store)
        return;
    store->beginGroup(recentFilesGroup);
    QList<std::pair<QString, QString>> entries;
    const QStringList keys = store->childKeys();
    for (const QString& key : keys)
        entries.append({ key, store->value(key).toString() });
    store->endGroup();
    // Sorting by key restores the saved order whatever order childKeys gives. Text order equals
    // numeric order because the keys carry two digits: File02 comes before File10, where File2
    // would come after it.
    std::sort(entries.begin(), entries.end());

    for (const auto& entry : std::as_const(entries)) {
        if (!entry.second.endsWith(QLatin1Char('~')))
            m_recentFiles.append(entry.second);
    }
    if (m_recentFiles.removeDuplicates() > 0)
        m_recentFilesChanged = true;
}

QStringList AppEnv::recentFiles()
{
    if (m_recentFiles.isEmpty())
        readRecentFiles();
    return m_recentFiles;
}

void AppEnv::addRecentFile(const QString& path)
{
    if (m_recentFiles.isEmpty())
        readRecentFiles();
    const QString native = QDir::toNativeSeparators(path);
    // Removing an equal entry first turns a repeat into a move: with A, B, C listed, adding C
    // gives C, A, B. Paths are compared as text, so two that differ in letter case are separate
    // entries.
    m_recentFiles.removeAll(native);
    m_recentFiles.prepend(native);
    // A full list of 99 grows to 100 with the new path and loses its last entry. More than 99
    // would need three-digit keys, which would break the text sort in readRecentFiles.
    while (m_recentFiles.size() > MaxRecentFiles)
        m_recentFiles.removeLast();
    m_recentFilesChanged = true;
}

void AppEnv::removeRecentFile(const QString& path)
{
    if (m_recentFiles.isEmpty())
        readRecentFiles();
    m_recentFiles.removeAll(QDir::toNativeSeparators(path));
    m_recentFilesChanged = true;
}

void AppEnv::clearRecentFiles()
{
    m_recentFiles.clear();
    // The stored keys must go now, not at the next write: the getters read the store again while
    // the list is empty and would bring the old entries back.
    if (QSettings* store = userStore()) {
        store->beginGroup(recentFilesGroup);
        store->remove(QString());
        store->endGroup();
    }
    m_recentFilesChanged = true;
}

QStringList AppEnv::recentFilesXml()
{
    if (m_recentFiles.isEmpty())
        readRecentFiles();
    QStringList lines;
    for (const QString& path : std::as_const(m_recentFiles))
        lines.append(QStringLiteral("<RecentFile name=\"%1\" />\n").arg(attributeText(path)));
    return lines;
}

bool AppEnv::readRecentFilesXml(const QDomDocument* document)
{
    if (!document)
        return false;
    clearRecentFiles();
    const QDomNodeList elements = document->elementsByTagName(QStringLiteral("RecentFile"));
    // The size limit counts accepted entries, so empty and repeated names do not use up places.
    for (int i = 0; i < elements.size() && m_recentFiles.size() < MaxRecentFiles; ++i) {
        const QString name = elements.at(i).toElement().attribute(QStringLiteral("name"));
        if (name.isEmpty())
            continue;
        const QString native = QDir::toNativeSeparators(name);
        // The profile lists the most recent first: keep that order, and the
        // first (most recent) of equal entries.
        if (!m_recentFiles.contains(native))
            m_recentFiles.append(native);
    }
    m_recentFilesChanged = true;
    return true;
}

void AppEnv::writeRecentFiles()
{
    if (!m_recentFilesChanged)
        return;
    // Without a store the changed flag stays set, so a later call tries again.
    QSettings* store = userStore();
    if (!store)
        return;
    store->beginGroup(recentFilesGroup);
    // The new list may be shorter: after saving five paths and then three, File04 and File05 would
    // otherwise remain and be read back.
    store->remove(QString());
    for (int i = 0; i < m_recentFiles.size(); ++i)
        store->setValue(QStringLiteral("File%1").arg(i + 1, 2, 10, QLatin1Char('0')), m_recentFiles.at(i));
    store->endGroup();
    m_recentFilesChanged = false;
}

// --- Favourite clipart folders ---------------------------------------------

void AppEnv::readFavouriteClipartFolders()
{
    m_favouriteFolders.clear();
    m_favouriteTitles.clear();
    QSettings* store = userStore();
    if (!store)
        return;
    store->beginGroup(favouriteClipartGroup);
    // Pairs are numbered from 1, and the first number that lacks either key ends the reading: with
    // Folder1, Title1, Folder3 and Title3 stored, only the first pair is found.
    for (int n = 1;; ++n) {
        const QString folderKey = QStringLiteral("Folder%1").arg(n);
        const QString titleKey = QStringLiteral("Title%1").arg(n);
        if (!store->contains(folderKey) || !store->contains(titleKey))
            break;
        const QString folder = store->value(folderKey).toString();
        const QString title = store->value(titleKey).toString();
        // A pair with an empty half is skipped as a whole and the count goes on, which keeps the
        // two lists equal in length.
        if (!folder.isEmpty() && !title.isEmpty()) {
            m_favouriteFolders.append(folder);
            m_favouriteTitles.append(title);
        }
    }
    store->endGroup();
}

QStringList AppEnv::favouriteClipartFolders()
{
    if (m_favouriteFolders.isEmpty())
        readFavouriteClipartFolders();
    return m_favouriteFolders;
}

QStringList AppEnv::favouriteClipartTitles()
{
    if (m_favouriteTitles.isEmpty())
        readFavouriteClipartFolders();
    return m_favouriteTitles;
}

void AppEnv::addFavouriteClipartFolder(const QString& folder, const QString& title)
{
    if (folder.isEmpty() || title.isEmpty())
        return;
    m_favouriteFolders.append(folder);
    m_favouriteTitles.append(title);
}

void AppEnv::clearFavouriteClipartFolders()
{
    m_favouriteFolders.clear();
    m_favouriteTitles.clear();
    // Written at once, so that the getters, which read the store while their list is empty, find
    // nothing there.
    writeFavouriteClipartFolders();
}

QStringList AppEnv::favouriteClipartFoldersXml()
{
    if (m_favouriteTitles.isEmpty())
        readFavouriteClipartFolders();
    QStringList lines;
    for (int i = 0; i < m_favouriteFolders.size(); ++i) {
        // Each half is formatted with its own text before the two are joined. In one string with
        // chained arg calls, a folder name containing %2 would be taken for the title's place.
        lines.append(QStringLiteral("<FavouriteClipartFolder name=\"%1\"").arg(attributeText(m_favouriteFolders.at(i)))
                     + QStringLiteral(" title=\"%1\" />\n").arg(attributeText(m_favouriteTitles.at(i))));
    }
    return lines;
}

bool AppEnv::readFavouriteClipartFoldersXml(const QDomDocument* document)
{
    if (!document)
        return false;
    clearFavouriteClipartFolders();
    const QDomNodeList elements = document->elementsByTagName(QStringLiteral("FavouriteClipartFolder"));
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement element = elements.at(i).toElement();
        addFavouriteClipartFolder(element.attribute(QStringLiteral("name")),
                                  element.attribute(QStringLiteral("title")));
    }
    return true;
}

void AppEnv::writeFavouriteClipartFolders()
{
    QSettings* store = userStore();
    if (!store)
        return;
    store->beginGroup(favouriteClipartGroup);
    // The reader goes on until a number is missing, so old keys are removed before the new ones
    // are written from 1 without a gap. Otherwise the third pair of a longer old list would be
    // read after two new ones.
    store->remove(QString());
    for (int i = 0; i < m_favouriteFolders.size(); ++i) {
        store->setValue(QStringLiteral("Folder%1").arg(i + 1), QDir::toNativeSeparators(m_favouriteFolders.at(i)));
        store->setValue(QStringLiteral("Title%1").arg(i + 1), m_favouriteTitles.at(i));
    }
    store->endGroup();
}

// --- Folders ---------------------------------------------------------------

QString AppEnv::localizedFolder(const QString& base, const QString& subfolder, bool* found)
{
    // The full qualification reaches the free function; inside the class the bare name would find
    // this member and call it again without end.
    return Orbel::UIUtil::localizedFolder(base, subfolder, found);
}

QString AppEnv::demosFolder(bool* found)
{
    return Orbel::UIUtil::localizedDemosFolder(found);
}

QString AppEnv::tipsFolder(bool* found)
{
    return Orbel::UIUtil::localizedTipsFolder(found);
}

QString AppEnv::gettingStartedFolder(bool* found)
{
    return Orbel::UIUtil::localizedGettingStartedFolder(found);
}

QString AppEnv::localizedResourcesFolder(bool* found)
{
    return Orbel::UIUtil::localizedResourcesFolder(found);
}

QString AppEnv::localizedSubjectDictionariesFolder(bool* found)
{
    return Orbel::UIUtil::localizedSubjectDictionariesFolder(found);
}

QString AppEnv::installFolder()
{
    return Orbel::Util::InstallationInfo::installFolder();
}

QString AppEnv::installedDictionariesFolder()
{
    return Orbel::OrbelUtil::OrbelInstallationInfo::dictionariesFolder();
}

QString AppEnv::installedFontsFolder()
{
    return Orbel::OrbelUtil::OrbelInstallationInfo::fontsFolder();
}

QString AppEnv::installedShapesFolder()
{
    return Orbel::OrbelUtil::OrbelInstallationInfo::shapesFolder();
}

QString AppEnv::helpViewerProgram()
{
    return mainProgramFolder() + QDir::separator() + QStringLiteral("HelpViewer");
}

QString AppEnv::translationsFolder()
{
    const QString main = mainProgramFolder();
    QDir folder(QDir::fromNativeSeparators(main));
    // cd answers false and leaves the folder unchanged when Translations does not exist. The
    // caller then gets the main program folder as it came, not the absolute path made by QDir.
    if (folder.cd(QStringLiteral("Translations")))
        return folder.absolutePath();
    return main;
}

// --- State -----------------------------------------------------------------

bool AppEnv::allowGuiSelect()
{
    if (Orbel::FeatureMan::FeatureManager::isEnabled(Orbel::FeatureMan::Features::GUISelect))
        return true;
    QSettings* store = userStore();
    return store && store->value(QStringLiteral("AllowGUISelect"), false).toBool();
}

void AppEnv::setAppIsReady(bool ready)
{
    // Setting the same value again emits nothing. On a change the member is updated before the
    // signals, so a slot that asks appIsReady sees the new value.
    if (ready == m_appIsReady)
        return;
    m_appIsReady = ready;
    emit appIsReadyChanged(ready);
    emit appReady();
}

void AppEnv::shutdown()
{
    saveVariables();
    writeRecentFiles();
    writeFavouriteClipartFolders();
    if (Orbel::Document::programOptions() == static_cast<OptionsSettingsContainer*>(this))
        Orbel::Document::setProgramOptions(nullptr);
    if (Orbel::MMViewOptionsUI::mmViewOptions() == static_cast<MMViewOptionsContainer*>(this))
        Orbel::MMViewOptionsUI::setMMViewOptions(nullptr);
}

// --- Slots -----------------------------------------------------------------

void AppEnv::deleteAutoSaveFile(const QString& path)
{
    if (path.isEmpty())
        return;
    // A stored session reopens the changes from this file at the next login.
    if (SessionMan::sessionNamesAutoSaveFile(path))
        return;
    const QFileInfo file(path);
    // isFile follows a link to its target, so a link whose target is gone needs the isSymLink
    // test. A plain folder passes neither test and is left alone.
    if (file.isFile() || file.isSymLink())
        QFile::remove(path);
}

void AppEnv::callSettingsAutoSave()
{
    if (!isModified())
        return;
    // UTF-8, as the settings import reads it: every value survives the trip.
    const QByteArray settings = exportXml().join(QLatin1Char(',')).toUtf8();
    emit settingsAutosave(settings);
    // From here only later changes count. When the sending fails, handleSettingsFileError sets the
    // flag again and the next tick exports once more.
    setModified(false);
}

void AppEnv::checkSettingsAutoSaveTimer()
{
    if (!m_autoSaveTimer)
        return;
    // Starts a full interval afresh: called 20 seconds after the last tick, it moves the next one
    // from 10 to 30 seconds ahead.
    m_autoSaveTimer->stop();
    m_autoSaveTimer->start(SettingsAutoSaveIntervalMs);
}

void AppEnv::handleSettingsFileDownloaded(const QByteArray& settings)
{
    if (settings.isNull())
        return;
    // The limit applies to the encoded text, before anything is decoded: 4194304 Base64 characters
    // hold at most 3145728 bytes. A text of exactly the limit is accepted.
    if (settings.size() > MaxSettingsDownloadBytes) {
        qCWarning(lcApp) << "downloaded settings ignored: larger than" << MaxSettingsDownloadBytes << "bytes";
        return;
    }
    QDomDocument document;
    // fromBase64 skips characters outside its alphabet and reports no error, so the parse and the
    // root element's name are what reject a wrong text, before anything reaches the settings.
    if (!document.setContent(QByteArray::fromBase64(settings), true)
        || document.documentElement().tagName() != QLatin1String("Settings")) {
        qCWarning(lcApp) << "downloaded settings ignored: not a settings text";
        return;
    }
    // The temporary folder belongs to this machine, like the program
    // folders (which the import never takes).
    const QDomNodeList variables = document.elementsByTagName(QStringLiteral("Variable"));
    // The node list follows the document, so a removal shifts later nodes down. With nodes 2 and 3
    // both to go, a forward loop would remove 2, find the old 3 in its place and step past it;
    // going from the end avoids this.
    for (int i = variables.size() - 1; i >= 0; --i) {
        QDomElement variable = variables.at(i).toElement();
        if (variable.attribute(QStringLiteral("name")) == QLatin1String("tempfilesfolder"))
            variable.parentNode().removeChild(variable);
    }
    if (!importXml(&document))
        qCWarning(lcApp) << "downloaded settings ignored: the import refused them";
}

void AppEnv::handleSettingsFileError()
{
    setModified(true);
}

void AppEnv::setHomePageIconSize(const QSize& size)
{
    // The base class must be named: an unqualified call would pick this same override and recurse
    // without end.
    OptionsSettingsContainer::setHomePageIconSize(size);
}

} // namespace Orbel::OrbelBase
