// The File commands of a window: made once, in the first set-up pass, in the
// order the ribbon's registry keeps them.
#include "app/appenv.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/options/optionssignaller.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "media/icons/icondatabase.h"
#include "widgets/actions/action.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>

#include <type_traits>

namespace Orbel::DocMan {

using FeatureMan::Features;
using OrbelWidgets::Action;

namespace {

const QString group = QStringLiteral("docman");
constexpr int noFeature = -1;

bool featureEnabled(int feature)
{
    return FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isEnabled(feature);
}

QIcon iconFor(const char* name)
{
    if (!name || !IconDB::IconDatabase::hasInstance())
        return QIcon();
    return IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name));
}

// One row of a command table; the texts are translated by the caller.
struct CommandRow
{
    const char* name;
    QString text;
    const char* icon; // none: no icon
    int madeWhen; // the feature the command needs to exist, or none
    int registeredWith; // the feature its registry entry names, or none
    QString toolTip;
    QString title;
    QString description;
    const char* objectName = nullptr;
};

} // namespace

void DocumentManager::createActions(int pass, QMainWindow* window)
{
    if (pass != 0 || !window || !m_actions)
        return;
    DocumentManagerSingleton::create();
    createFileCommands(window);
    createSaveCommands(window);
    // The export commands come here, the print commands after them.
    createTemplateCommands(window);
    // The import commands come last.
}

namespace {

// Makes, names, connects and registers one command; none when its feature is
// off.
template<typename Slot>
QAction* makeCommand(DocumentManager* manager, QWidget* parent, const CommandRow& row, Slot slot)
{
    if (row.madeWhen != noFeature && !featureEnabled(row.madeWhen))
        return nullptr;
    auto* action = row.icon ? new Action(iconFor(row.icon), row.text, parent) : new Action(row.text, parent);
    if (row.objectName)
        action->setObjectName(QString::fromLatin1(row.objectName));
    action->setToolTip(row.toolTip);
    action->setTitle(row.title);
    action->setDescription(row.description);
    if constexpr (!std::is_same_v<Slot, std::nullptr_t>)
        QObject::connect(action, &QAction::triggered, manager, slot);
    if (OrbelBase::Container* container = manager->container())
        container->uiWidgetRegistry()->registerAction(action, group, QString::fromLatin1(row.name),
                                                      row.registeredWith);
    return action;
}

} // namespace

void DocumentManager::createFileCommands(QWidget* parent)
{
    DocumentManagerActions& a = *m_actions;
    a.fileNew = makeCommand(this, parent,
                            { "filenew", tr("New Document"), "filenew", Features::NewFile, Features::NewFile, QString(),
                              tr("New File", "AT"), tr("Create a new file", "AD") },
                            &DocumentManager::fileNewBlankDoc);
    a.fileNewToolBarBlank =
        makeCommand(this, parent,
                    { "filenewtoolbarblank", tr("&New"), "filenew", Features::NewFile, Features::NewFile, QString(),
                      tr("accessible name pFileNewToolBarAction", "AT"),
                      tr("accessible description pFileNewToolBarAction", "AD") },
                    &DocumentManager::fileNewBlankDoc);
    a.fileOpen = makeCommand(this, parent,
                             { "fileopen", tr("&Open..."), "open", noFeature, noFeature, tr("Open an existing file."),
                               tr("Open File", "AT"), tr("Open an existing file.", "AD"), "open" },
                             &DocumentManager::fileOpen);
    // Open URL comes here with the web-file opener.
    a.fileImport = makeCommand(this, parent,
                               { "fileimport", tr("&Import..."), nullptr, noFeature, noFeature,
                                 tr("Import data from an existing file into the current document."),
                                 tr("Import File", "AT"),
                                 tr("Import data from an existing file into the current document.", "AD"), "Import" },
                               &DocumentManager::fileImport);

    if (featureEnabled(Features::RecentFiles)) {
        auto* menu = new QMenu(parent);
        menu->setIcon(iconFor("history"));
        a.recentFilesMenu = menu;
        connect(menu, &QMenu::aboutToShow, this, &DocumentManager::recentFilesMenuAboutToShow);
        if (container())
            container()->uiWidgetRegistry()->registerMenu(menu, group, QStringLiteral("recentfilesmenu"), 0,
                                                          Features::RecentFiles, noFeature);
    }
}

void DocumentManager::createSaveCommands(QWidget* parent)
{
    DocumentManagerActions& a = *m_actions;
    const QString saveAsText = tr("Save the currently active document using a different file name or file format.");
    const QString saveAsDescription =
        tr("Save the currently active document using a different file name or file format.", "AD");

    a.save = makeCommand(this, parent,
                         { "filesave", tr("&Save"), "save", noFeature, noFeature,
                           tr("Save the currently active document."), tr("Save File", "AT"),
                           tr("Save the currently active document", "AD") },
                         qOverload<>(&DocumentManager::save));
    // Ctrl+S belongs to the window, not to the action: a second window's
    // ribbon button showing the action never takes the key, and a disabled
    // Save makes the key do nothing.
    if (QWidget* windowWidget = mainWidget() ? mainWidget() : parent; windowWidget && a.save) {
        auto* shortcut = new QShortcut(QKeySequence(tr("Ctrl+S", "File|Save")), windowWidget);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, a.save.data(), &QAction::trigger);
        a.saveShortcut = shortcut;
    }
    // Save Snapshot comes here with snapshots.
    a.saveQuickToolBar = makeCommand(this, parent,
                                     { "filesavequicktoolbar", tr("&Save"), "monosavefile", noFeature, noFeature,
                                       tr("Save the currently active document."), tr("Save File", "AT"),
                                       tr("Save the currently active document", "AD") },
                                     qOverload<>(&DocumentManager::save));
    // The quick tool bar's snapshot command comes here with snapshots.
    a.autoSaveQuickToolBar =
        makeCommand(this, parent,
                    { "fileautosavequicktoolbar", tr("Display Autosave Information in the Status Bar"),
                      "monoautosaveon", noFeature, noFeature, tr("Autosave Information"),
                      tr("Autosave Information", "AT"),
                      tr("Check whether autosave is enabled or disbaled, if it is enabled show how long away the next "
                         "autosave is",
                         "AD") },
                    &DocumentManager::showAutoSaveInfo);
    a.saveAs = makeCommand(this, parent,
                           { "filesaveas", tr("Save &As..."), "monosavefileas", noFeature, noFeature, saveAsText,
                             tr("Save As", "AT"), saveAsDescription },
                           qOverload<>(&DocumentManager::saveAs));
    // Save Text As and Save Map As come here with the first text and map
    // writers.
    a.saveActionMenu =
        makeCommand(this, parent,
                    { "saveactionmenu", tr("&Save"), "save", noFeature, Features::SaveFile,
                      tr("<html><body><p>Save Action</p><p>Save the currently active document using a different file "
                         "name or file format.</p></body></html>"),
                      tr("Save Action", "AT"), saveAsDescription, "MindMap::SaveAction" },
                    nullptr);
    if (a.saveActionMenu) {
        auto* menu = new QMenu(a.saveActionMenu->text());
        // The menu has no parent: it goes with its command.
        connect(a.saveActionMenu.data(), &QObject::destroyed, menu, &QObject::deleteLater);
        for (const QPointer<QAction>& entry : { a.saveQuickToolBar, a.saveAs, a.saveAsText, a.saveAsMap }) {
            if (entry)
                menu->addAction(entry.data());
        }
        a.saveActionMenu->setMenu(menu);
        a.saveActionMenuMenu = menu;
    }
    // Upload To Cloud comes here with the cloud store.
}

void DocumentManager::createTemplateCommands(QWidget* parent)
{
    DocumentManagerActions& a = *m_actions;
    const QString saveAsText = tr("Save the currently active document using a different file name or file format.");
    a.saveAsTemplate = makeCommand(
        this, parent,
        { "filesaveastemplate", tr("Save &As Template..."), nullptr, Features::SaveAsTemplateFile,
          Features::SaveAsTemplateFile, saveAsText, tr("Save as Template", "AT"),
          tr("Save the currently active document using a different file name or file format.", "AD") },
        &DocumentManager::saveAsTemplate);
    if (a.saveAsTemplate && OrbelBase::AppEnv::hasInstance()) {
        OrbelBase::AppEnv* env = OrbelBase::AppEnv::Instance();
        a.saveAsTemplate->setVisible(env->enableSaveAsTemplate());
        if (OptionsUI::OptionsSignaller* signaller = static_cast<OptionsUI::OptionsSettingsContainer*>(env)->signaller())
            connect(signaller, &OptionsUI::OptionsSignaller::enableSaveAsTemplateChanged, a.saveAsTemplate.data(),
                    &QAction::setVisible);
    }
    // The converter and the properties commands come here with their dialogs.
    a.saveSettings = makeCommand(this, parent,
                                 { "savesettings", tr("S&ave Settings\n as Blank Template..."), "savesettings",
                                   Features::SaveSettings, Features::SaveSettings,
                                   tr(" Saves the default settings for future documents (in the blank template)."),
                                   tr("Save Settings", "AT"),
                                   tr("Saves the default settings for future documents (in the blank template).",
                                      "AD") },
                                 &DocumentManager::saveSettings);
}

void DocumentManager::destroyActions()
{
    if (!m_actions)
        return;
    DocumentManagerActions& a = *m_actions;
    delete a.saveShortcut.data();
    delete a.saveActionMenuMenu.data();
    for (QPointer<QAction>* action :
         { &a.save, &a.fileNew, &a.fileNewToolBarBlank, &a.fileOpen, &a.fileDownload, &a.fileImport, &a.saveSnapshot,
           &a.saveQuickToolBar, &a.saveSnapshotQuickToolBar, &a.autoSaveQuickToolBar, &a.saveAs, &a.saveAsText,
           &a.saveAsMap, &a.saveActionMenu, &a.saveToCloud, &a.saveAsTemplate, &a.batchConvert, &a.fileProperties,
           &a.saveSettings, &a.importAnyFile, &a.importIdeamapFile, &a.importInspirationFile,
           &a.importMindGeniusFile, &a.importMindViewFile, &a.importMindManagerFile, &a.importHtmlFile,
           &a.importCsvFile, &a.importTextFile, &a.importImageFile, &a.importSvgFile, &a.importRisFile,
           &a.importPubMedXmlFile, &a.importEnwFile, &a.importMsXmlBibFile, &a.loadGettingStarted })
        delete action->data();
    delete a.recentFilesMenu.data();
}

} // namespace Orbel::DocMan
