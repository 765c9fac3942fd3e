// The File commands of a window: made once, in the first set-up pass, in the
// order the ribbon's registry keeps them.
#include "app/appenv.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/global/enums.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/options/optionssignaller.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docexporter.h"
#include "format/docimporter.h"
#include "format/importerfactory.h"
#include "media/icons/icondatabase.h"
#include "widgets/actions/action.h"

#include <QImageReader>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>

#include <type_traits>

namespace Orbel::DocMan {

using FeatureMan::Features;
using Persistence::DocExporter;
using Persistence::DocImporter;
using OrbelWidgets::Action;

namespace {

// Builds the File commands of a document manager as actions, keeps them in m_actions and enters
// them in the container's widget registry under the group below. createActions drives the builders
// in a fixed order; each describes its commands as CommandRow values, which makeCommand turns into
// a connected, registered action or into null when the command's feature is off. Because a command
// may be missing, menus are filled after their entries have been made and skip the null ones.
// Grouping commands and their menus have no parent, so destroyActions has to take them down, along
// with the remaining actions.
const QString group = QStringLiteral("docman");
// Stands for "no feature" in a row. makeCommand compares it with madeWhen to skip the feature
// test, but passes it on unchanged when it is the registry entry's feature.
constexpr int noFeature = -1;

// Without a feature manager each feature counts as off. Commands with a madeWhen feature and the
// recent files menu are then not made, while rows with noFeature still are, since makeCommand does
// not ask here for them.
bool featureEnabled(int feature)
{
    return FeatureMan::FeatureManager::hasInstance() && FeatureMan::FeatureManager::isEnabled(feature);
}

// Gives an empty icon for a null name or when no icon database exists, so commands can be made
// without the database. They then keep whatever icon they were made with, as nothing here asks
// again later.
QIcon iconFor(const char* name)
{
    if (!name || !IconDB::IconDatabase::hasInstance())
        return QIcon();
    return IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name));
}

// One row of a command table; the texts are translated by the caller.
struct CommandRow
{
    // The key of the command in the registry. Two commands may share text and slot but need
    // different names, as "filesave" and "filesavequicktoolbar" do.
    const char* name;
    QString text;
    const char* icon; // none: no icon
    int madeWhen; // the feature the command needs to exist, or none
    // Independent of madeWhen, and the two often differ. The DOCX export is made only with
    // Features::ExportDOCX but registered with noFeature; the Save menu command is the reverse,
    // made regardless and registered with Features::SaveFile.
    int registeredWith; // the feature its registry entry names, or none
    QString toolTip;
    QString title;
    QString description;
    // Last and defaulted, so a row can leave it out; the action's object name then stays unset.
    const char* objectName = nullptr;
};

} // namespace

// Acts only in pass 0, and only with a window to parent the actions and an m_actions to hold them.
// The builders assign over the pointers they find, so one set of actions should be taken down with
// destroyActions before another is made.
void DocumentManager::createActions(int pass, QMainWindow* window)
{
    if (pass != 0 || !window || !m_actions)
        return;
    // Has to come before createSaveCommands, which uses the singleton's instance without a null
    // check to ask for the save filters.
    DocumentManagerSingleton::create();
    createFileCommands(window);
    createSaveCommands(window);
    createExportCommands(window);
    // The print commands come here with the print manager.
    createTemplateCommands(window);
    createImportCommands(window);
}

namespace {

// Makes, names, connects and registers one command; none when its feature is
// off.
template<typename Slot>
QAction* makeCommand(DocumentManager* manager, QWidget* parent, const CommandRow& row, Slot slot)
{
    // Returns before anything is made or registered. The caller stores the null in its QPointer,
    // and the code that fills the menus passes over it.
    if (row.madeWhen != noFeature && !featureEnabled(row.madeWhen))
        return nullptr;
    // The choice depends on whether the row names an icon, not on whether the icon is found: a
    // named icon without an icon database still takes the first constructor, with an empty QIcon.
    auto* action = row.icon ? new Action(iconFor(row.icon), row.text, parent) : new Action(row.text, parent);
    if (row.objectName)
        action->setObjectName(QString::fromLatin1(row.objectName));
    // An empty tooltip, as the grouping rows and the New commands have, makes a QAction fall back
    // on its text.
    action->setToolTip(row.toolTip);
    action->setTitle(row.title);
    action->setDescription(row.description);
    // Commands that only open a menu pass nullptr as slot. The test is made at compile time, so
    // for them the connect call is not instantiated and need not accept a null slot. With the
    // manager as receiver, the connection ends when the manager is destroyed.
    if constexpr (!std::is_same_v<Slot, std::nullptr_t>)
        QObject::connect(action, &QAction::triggered, manager, slot);
    // Without a container the command is still made and connected, but the registry does not know
    // it. Registration comes last, so the registry receives an action whose texts and object name
    // are already set.
    if (OrbelBase::Container* container = manager->container())
        container->uiWidgetRegistry()->registerAction(action, group, QString::fromLatin1(row.name),
                                                      row.registeredWith);
    return action;
}

// Gives the grouping command its parentless menu, titled with its text and
// holding those entries that exist.
void attachGroupingMenu(DocumentManagerActions& actions, QAction* command, const QList<QPointer<QAction>>& entries)
{
    // A grouping command that was not made gets no menu, so nothing is left behind without an
    // action to show it.
    if (!command)
        return;
    // The title is taken from the command's text at this moment; a later change of the text does
    // not reach it through this code.
    auto* menu = new QMenu(command->text());
    // The entries are the pointers as they stand at the call, so they have to be made before it.
    // The menu shows the same actions that the registry holds and does not own them. If none
    // exist, the command still gets its menu, just an empty one.
    for (const QPointer<QAction>& entry : entries) {
        if (entry)
            menu->addAction(entry.data());
    }
    // QAction::setMenu does not take ownership and the menu has no parent, so the list in
    // m_actions is what lets destroyActions find and delete it.
    command->setMenu(menu);
    actions.groupingMenus.append(menu);
}

} // namespace

// The two New commands depend on Features::NewFile; Open and Import are made regardless. The
// actions belong to the parent, the window, and go with it unless destroyActions deletes them
// first.
void DocumentManager::createFileCommands(QWidget* parent)
{
    DocumentManagerActions& a = *m_actions;
    a.fileNew = makeCommand(this, parent,
                            { "filenew", tr("New Document"), "filenew", Features::NewFile, Features::NewFile, QString(),
                              tr("New File", "AT"), tr("Create a new file", "AD") },
                            &DocumentManager::fileNewBlankDoc);
    // A second action for the same slot as fileNew, so that the tool bar can have its own text,
    // "&New" instead of "New Document", and its own registry name.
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

    // The menu is made empty. Its slot runs each time the menu is about to open, so the list can
    // be brought up to date then rather than here. With the feature off there is neither a menu
    // nor a registry entry.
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

// Makes the plain commands first and the Save menu last, because the menu takes the pointers of
// commands made above it. Text and map saving are optional; the other commands here are made
// whatever the features say.
void DocumentManager::createSaveCommands(QWidget* parent)
{
    DocumentManagerActions& a = *m_actions;
    // This local is the tooltip of Save As, not the command a.saveAsText made further down. The
    // description repeats the same English with "AD" as disambiguation, which lets translators
    // word the two differently.
    const QString saveAsText = tr("Save the currently active document using a different file name or file format.");
    const QString saveAsDescription =
        tr("Save the currently active document using a different file name or file format.", "AD");

    // save has overloads, so its bare name would be ambiguous. qOverload<>() picks the one without
    // parameters, and the checked flag that triggered carries is dropped instead of being taken
    // for an argument.
    a.save = makeCommand(this, parent,
                         { "filesave", tr("&Save"), "save", noFeature, noFeature,
                           tr("Save the currently active document."), tr("Save File", "AT"),
                           tr("Save the currently active document", "AD") },
                         qOverload<>(&DocumentManager::save));
    // Ctrl+S belongs to the window, not to the action: a second window's
    // ribbon button showing the action never takes the key, and a disabled
    // Save makes the key do nothing.
    if (QWidget* windowWidget = mainWidget() ? mainWidget() : parent; windowWidget && a.save) {
        // The key goes to the main widget if there is one, otherwise to the window passed in. The
        // sequence itself goes through tr with the context "File|Save", so a translation can
        // assign another key.
        auto* shortcut = new QShortcut(QKeySequence(tr("Ctrl+S", "File|Save")), windowWidget);
        // Limits the key to times when the focus is in this widget or one of its children. A
        // window-wide or application-wide context would also react to focus outside that subtree.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Goes through QAction::trigger rather than calling save directly, since trigger does
        // nothing on a disabled action. The action is the receiver, so the connection ends with
        // it.
        connect(shortcut, &QShortcut::activated, a.save.data(), &QAction::trigger);
        // Kept because the shortcut's parent may be the main widget, which can outlive the
        // actions; destroyActions needs the pointer to release the key.
        a.saveShortcut = shortcut;
    }
    a.saveSnapshot = makeCommand(this, parent,
                                 { "filesavesnapshot", tr("Save Snapshot"), "savesnapshot", noFeature, noFeature,
                                   tr("Save the current document as snapshot."), tr("Save Snapshot", "AT"),
                                   tr("Save the currently active document as snapshot", "AD") },
                                 &DocumentManager::saveSnapshot);
    // Runs the same save as a.save but has no key of its own. This is also the action that the
    // Save menu below shows as its first entry.
    a.saveQuickToolBar = makeCommand(this, parent,
                                     { "filesavequicktoolbar", tr("&Save"), "monosavefile", noFeature, noFeature,
                                       tr("Save the currently active document."), tr("Save File", "AT"),
                                       tr("Save the currently active document", "AD") },
                                     qOverload<>(&DocumentManager::save));
    // Differs from saveSnapshot in its registry entry, which names Features::Snapshots. It is made
    // even when that feature is off, because its madeWhen is noFeature.
    a.saveSnapshotQuickToolBar =
        makeCommand(this, parent,
                    { "filesavesnapshotquicktoolbar", tr("Take snapshot of current file"), "monosnapshot", noFeature,
                      Features::Snapshots, tr("Save a snapshot of the current file."), tr("Save Snapshot", "AT"),
                      tr("Save a snapshot of the current file.", "AD") },
                    &DocumentManager::saveSnapshot);
    a.autoSaveQuickToolBar =
        makeCommand(this, parent,
                    { "fileautosavequicktoolbar", tr("Display Autosave Information in the Status Bar"),
                      "monoautosaveon", noFeature, noFeature, tr("Autosave Information"),
                      tr("Autosave Information", "AT"),
                      tr("Check whether autosave is enabled or disbaled, if it is enabled show how long away the next "
                         "autosave is",
                         "AD") },
                    &DocumentManager::showAutoSaveInfo);
    // saveAs is overloaded as well, so the variant without parameters has to be picked explicitly
    // here too.
    a.saveAs = makeCommand(this, parent,
                           { "filesaveas", tr("Save &As..."), "monosavefileas", noFeature, noFeature, saveAsText,
                             tr("Save As", "AT"), saveAsDescription },
                           qOverload<>(&DocumentManager::saveAs));
    // Saving the text or the map alone needs a writer for it: without one
    // the command would end in "Saving aborted".
    DocumentManagerSingleton* manager = DocumentManagerSingleton::Instance();
    // An empty filter list leaves a.saveAsText null, and the Save menu then omits it. The filters
    // are asked for once, at this point, so a writer registered later does not bring the command
    // back.
    if (!manager->offeredSaveFilters(Global::Enums::SaveAsText, true, false).isEmpty()) {
        const QString tip =
            tr("Save the currently active document's text using a different file name or file format.");
        a.saveAsText = makeCommand(this, parent,
                                   { "filesaveastext", tr("Save &Text As..."), "monosavefileas", noFeature, noFeature,
                                     tip, tr("Save File As Text", "AT"),
                                     tr("Save the currently active document's text using a different file name or "
                                        "file format.",
                                        "AD") },
                                   &DocumentManager::saveAsText);
    }
    // Decided apart from the text command: with a map writer and no text writer, Save Map As
    // appears alone.
    if (!manager->offeredSaveFilters(Global::Enums::SaveAsMap, true, false).isEmpty()) {
        const QString tip =
            tr("Save the currently active document's map using a different file name or file format.");
        a.saveAsMap = makeCommand(this, parent,
                                  { "filesaveasmap", tr("Save &Map As..."), "monosavefileas", noFeature, noFeature,
                                    tip, tr("Save File As Map", "AT"),
                                    tr("Save the currently active document's map using a different file name or "
                                       "file format.",
                                       "AD") },
                                  &DocumentManager::saveAsMap);
    }
    // Has no slot, so triggering it saves nothing by itself; its use is to carry the menu attached
    // below.
    a.saveActionMenu =
        makeCommand(this, parent,
                    { "saveactionmenu", tr("&Save"), "save", noFeature, Features::SaveFile,
                      tr("<html><body><p>Save Action</p><p>Save the currently active document using a different file "
                         "name or file format.</p></body></html>"),
                      tr("Save Action", "AT"), saveAsDescription, "MindMap::SaveAction" },
                    nullptr);
    if (a.saveActionMenu) {
        // Not added to groupingMenus like the menus of the other grouping commands; it has its own
        // pointer and its own clean-up.
        auto* menu = new QMenu(a.saveActionMenu->text());
        // The menu has no parent: it goes with its command.
        connect(a.saveActionMenu.data(), &QObject::destroyed, menu, &QObject::deleteLater);
        // The menu order is Save, Save As, Save Text As, Save Map As. With neither a text nor a
        // map writer, the last two pointers are null and the menu holds two entries.
        for (const QPointer<QAction>& entry : { a.saveQuickToolBar, a.saveAs, a.saveAsText, a.saveAsMap }) {
            if (entry)
                menu->addAction(entry.data());
        }
        a.saveActionMenu->setMenu(menu);
        // Lets destroyActions delete the menu directly. The connection above covers the other
        // case, where the command goes first, for instance together with its parent window.
        a.saveActionMenuMenu = menu;
    }
    // Upload To Cloud comes here with the cloud store.
}

// Each command here depends on its own feature. Save As Template and the converter also follow an
// option, so there are two levels: feature off means the action does not exist, option off means
// it exists but is hidden.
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
        // Sets the state that holds now; the signal reports only later changes. Without this line
        // the command would stay visible until the option next changed, even if it was off from
        // the start.
        a.saveAsTemplate->setVisible(env->enableSaveAsTemplate());
        // With no signaller the visibility stays as just set. Otherwise the signal's value goes
        // straight into setVisible, and as the action is the receiver, the connection ends when
        // the action is deleted.
        if (OptionsUI::OptionsSignaller* signaller = static_cast<OptionsUI::OptionsSettingsContainer*>(env)->signaller())
            connect(signaller, &OptionsUI::OptionsSignaller::enableSaveAsTemplateChanged, a.saveAsTemplate.data(),
                    &QAction::setVisible);
    }
    a.batchConvert = makeCommand(this, parent,
                                 { "batchconvert", tr("&Idea Map Converter..."), "batchconvert",
                                   Features::BatchConvert, Features::BatchConvert,
                                   tr("Convert the currently active file to a different file format "),
                                   tr("Convert File", "AT"),
                                   tr("Convert the currently active file to a different file format ", "AD") },
                                 &DocumentManager::batchConvert);
    if (a.batchConvert && OrbelBase::AppEnv::hasInstance()) {
        OrbelBase::AppEnv* env = OrbelBase::AppEnv::Instance();
        // Same scheme as for Save As Template, with the converter's own option and signal.
        a.batchConvert->setVisible(env->enableBatchConverter());
        if (OptionsUI::OptionsSignaller* signaller = static_cast<OptionsUI::OptionsSettingsContainer*>(env)->signaller())
            connect(signaller, &OptionsUI::OptionsSignaller::enableBatchConverterChanged, a.batchConvert.data(),
                    &QAction::setVisible);
    }
    a.fileProperties = makeCommand(this, parent,
                                   { "fileproperties", tr("Propert&ies..."), "properties", Features::FileProperties,
                                     Features::FileProperties,
                                     tr("Shows the properties of the currently active document."),
                                     tr("Properties", "AT"),
                                     tr("Shows the properties of the currently active document.", "AD") },
                                   &DocumentManager::editDocumentProperties);
    // The line break in the text splits the label over two lines wherever the text is shown as it
    // is.
    a.saveSettings = makeCommand(this, parent,
                                 { "savesettings", tr("S&ave Settings\n as Blank Template..."), "savesettings",
                                   Features::SaveSettings, Features::SaveSettings,
                                   tr(" Saves the default settings for future documents (in the blank template)."),
                                   tr("Save Settings", "AT"),
                                   tr("Saves the default settings for future documents (in the blank template).",
                                      "AD") },
                                 &DocumentManager::saveSettings);
}

// Works in two steps: a table gives the single export commands, then grouping commands collect
// them in menus by text, outline and map, and one more menu collects those groups. A command can
// be missing for two reasons, an unregistered writer or a feature that is off.
void DocumentManager::createExportCommands(QWidget* parent)
{
    DocumentManagerActions& a = *m_actions;
    struct ExportRow
    {
        // Points at the member of m_actions to fill, so one loop can serve every row. It stays
        // null when the row is skipped or makeCommand returns null.
        QPointer<QAction>* command;
        // Several rows may name the same writer: the text and the map PDF both use
        // DocExporter::PDF and differ in their slots, so registering that one writer enables both.
        int writer;
        CommandRow row;
        // The rows share one slot type, a member function without parameters, so an export method
        // that takes arguments does not fit in this table.
        void (DocumentManager::*slot)();
    };
    // The row order is the order of making and registering, not of the menus: the rows go BMP,
    // JPG, PNG, the map menu BMP, PNG, JPG. The bibliography export is made and registered here
    // but is put in none of the menus below.
    const ExportRow rows[] = {
        { &a.exportTextDocx, DocExporter::AutomationDOCX,
          { "fileexporttextdocx", tr("Word (&DOCX)"), "worddocument", Features::ExportDOCX, noFeature,
            tr("Export text as Microsoft Word 2007 (DOCX) document."), tr("Export text to DOCX (Word)", "AT"),
            tr("Export the current text of the file to a DOCX (Word) file", "AD") },
          &DocumentManager::exportTextToDOCX },
        { &a.exportOutlineDocx, DocExporter::AutomationDOCXOutline,
          { "fileexportoutlinedocx", tr("Word (&DOCX)"), "worddocument", Features::ExportDOCX, noFeature,
            tr("Export outline as Microsoft Word 2007 (DOCX) document."), tr("Export OutLine to DOCX (Word)", "AT"),
            tr("Export the current outline of the file to a DOCX (word) file", "AD") },
          &DocumentManager::exportOutlineToDOCX },
        { &a.exportTextPptx, DocExporter::AutomationPPTX,
          { "fileexporttextpptx", tr("PowerPoint (&PPTX)"), "powerpointdocument", Features::ExportPPTX, noFeature,
            tr("Export as Microsoft PowerPoint 2007 (PPTX) document."), tr("Export text to PPTX (PowerPoint)", "AT"),
            tr("Export the current text of the file to a PPTX ( PowerPoint) file", "AD") },
          &DocumentManager::exportTextToPPTX },
        { &a.exportTextPdf, DocExporter::PDF,
          { "fileexporttextpdf", tr("&PDF"), "pdfdocument", Features::ExportPDF, noFeature,
            tr("Export text as Portable Document Format (PDF) document."), tr("Export Text to PDF", "AT"),
            tr("Export text as Portable Document Format (PDF) document.", "AD") },
          &DocumentManager::exportTextToPDF },
        { &a.exportMapPdf, DocExporter::PDF,
          { "fileexportmappdf", tr("&PDF"), "pdfdocument", Features::ExportPDF, noFeature,
            tr("Export map as Portable Document Format (PDF) document."), tr("Export Map as PDF", "AT"),
            tr("Export map as Portable Document Format (PDF) document.", "AD") },
          &DocumentManager::exportMapToPDF },
        { &a.exportMapBmp, DocExporter::ImageBMP,
          { "fileexportmapbmp", tr("&BMP"), "bmpfile", noFeature, noFeature,
            tr("Export map as Bitmap Graphics File (BMP)."), tr("Export Map as BMP", "AT"),
            tr("Export map as Bitmap Graphics File (BMP).", "AD") },
          &DocumentManager::exportMapToBMP },
        { &a.exportMapJpg, DocExporter::ImageJPEG,
          { "fileexportmapjpg", tr("&JPG"), "jpgfile", noFeature, noFeature,
            tr("Export Map as Joint Photographic Experts Group Image File (JPEG)."), tr("Export Map as JPEG", "AT"),
            tr("Export Map as Joint Photographic Experts Group Image File (JPEG).", "AD") },
          &DocumentManager::exportMapToJPG },
        { &a.exportMapPng, DocExporter::ImagePNG,
          { "fileexportmappng", tr("PNG"), "pngfile", noFeature, noFeature,
            tr("Export map as Portable Graphics Format Image File (PNG)."), tr("Export Map as PNG", "AT"),
            tr("Export map as Portable Graphics Format Image File (PNG).", "AD") },
          &DocumentManager::exportMapToPNG },
        { &a.exportMapSvg, DocExporter::SVG,
          { "fileexportmapsvg", tr("SVG"), "svgfile", noFeature, noFeature,
            tr("Export map as Scalable Vector Graphics File (SVG)."), tr("Export Map as SVG", "AT"),
            tr("Export map as Scalable Vector Graphics File (SVG).", "AD") },
          &DocumentManager::exportMapToSVG },
        { &a.exportTextHtml, DocExporter::HTMLText,
          { "fileexporttexthtml", tr("&HTML"), "htmldocument", noFeature, noFeature,
            tr("Export text as Hyper Text Markup Language (HTML) document."), tr("Export Text as HTML", "AT"),
            tr("Export text as Hyper Text Markup Language (HTML) document.", "AD") },
          &DocumentManager::exportTextToHTML },
        { &a.exportTextCsv, DocExporter::CSV,
          { "fileexporttextcsv", tr("&CSV"), "csvfile", noFeature, noFeature,
            tr("Export file as Comma-Separated Values File (CSV)."), tr("Export File as CSV (Excel)", "AT"),
            tr("Export file as Comma-Separated Values File (CSV).", "AD") },
          &DocumentManager::exportAsCSV },
        { &a.exportBibliographyXml, DocExporter::MSXmlBibliography,
          { "fileexportbibliographyxml", tr("&XML"), "xmlfile", noFeature, noFeature,
            tr("Export Bibliography as XML file (XML)."), tr("Bibliography Export", "AT"),
            tr("Export Bibliography as XML file (XML).", "AD") },
          &DocumentManager::exportBibliographyAsXML },
        { &a.exportOutlineHtml, DocExporter::HTMLOutline,
          { "fileexportoutlinehtml", tr("&HTML"), "htmldocument", noFeature, noFeature,
            tr("Export outline as Hyper Text Markup Language (HTML) document."), tr("Export Outline to HTML", "AT"),
            tr("Export outline as Hyper Text Markup Language (HTML) document.", "AD") },
          &DocumentManager::exportOutlineToHTML },
    };
    // A command whose writer is not registered would end in "Saving
    // aborted": it is not made, and a library that registers the writer at
    // start-up makes it appear here.
    for (const ExportRow& row : rows) {
        // Both conditions have to hold. PDF needs its writer here and Features::ExportPDF inside
        // makeCommand, while PNG has noFeature and needs only its writer.
        if (DocExporter::isTypeRegistered(row.writer))
            *row.command = makeCommand(this, parent, row.row, row.slot);
    }

    // Makes a command without slot, tooltip or feature condition, so it exists even when all its
    // entries are missing. The title serves as description too. The null parent means that the
    // window does not delete it; destroyActions does.
    const auto grouping = [this](const char* name, const QString& text, const char* objectName, const char* icon,
                                 const QString& title) {
        return makeCommand(this, nullptr,
                           { name, text, icon, noFeature, noFeature, QString(), title, title, objectName }, nullptr);
    };
    a.textExporterMenu = grouping("textexportermenu", tr("&Text Exporter"), "Export::Text exporter menu", nullptr,
                                  tr("Text Exporter", "AT"));
    // Comes after the loop, because the list copies the pointers. Without the CSV writer, for
    // example, the menu holds at most DOCX, PPTX, PDF and HTML, in that order.
    attachGroupingMenu(a, a.textExporterMenu,
                       { a.exportTextDocx, a.exportTextPptx, a.exportTextPdf, a.exportTextCsv, a.exportTextHtml });
    a.outlineExporterMenu = grouping("outlineexportermenu", tr("&Outline Exporter"), "Export::Outline exporter menu",
                                     nullptr, tr("Outline Exporter", "AT"));
    // If neither outline writer is registered, the command remains with an empty menu.
    attachGroupingMenu(a, a.outlineExporterMenu, { a.exportOutlineDocx, a.exportOutlineHtml });
    a.mapExporterMenu = grouping("mapexportermenu", tr("&Map Exporter"), "Export::Map exporter menu", nullptr,
                                 tr("Map Exporter", "AT"));
    attachGroupingMenu(a, a.mapExporterMenu,
                       { a.exportMapPdf, a.exportMapBmp, a.exportMapPng, a.exportMapJpg, a.exportMapSvg });
    a.exporterMenu =
        grouping("exportermenu", tr("&Export"), "Export::Exporter menu", "worddocument", tr("Exporter", "AT"));
    // The entries are grouping commands that already have menus, so they open as submenus: Export,
    // then Map Exporter, then PNG. They have to be made before this call, or the list would hold
    // nulls.
    attachGroupingMenu(a, a.exporterMenu, { a.textExporterMenu, a.outlineExporterMenu, a.mapExporterMenu });
}

// Follows the same two steps as the exports, with importers in place of writers: single commands
// from a table, then groups, then one menu over the groups.
void DocumentManager::createImportCommands(QWidget* parent)
{
    DocumentManagerActions& a = *m_actions;
    QStringList formats;
    // Asks Qt which image formats it can read, image plug-ins included. The list is read once, so
    // the texts below show what was available when the commands were made.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        formats.append(QString::fromLatin1(format));
    // Fills the %1 in both the tooltip and the description of the image import. With only png and
    // gif readable, in that order, the tooltip would end in "(png,gif)".
    const QString imageFormats = formats.join(QLatin1Char(','));
    struct ImportRow
    {
        QPointer<QAction>* command;
        int importer; // needs to be registered; none for Any File
        CommandRow row;
        void (DocumentManager::*slot)();
    };
    // The bibliography rows name a feature besides their importer and so need both; the other rows
    // have noFeature. A new row also needs its pointer added to a menu below and to the list in
    // destroyActions.
    const ImportRow rows[] = {
        { &a.importAnyFile, DocImporter::NoImporterType,
          { "importanyfile", tr("Any File"), "allfile", noFeature, noFeature,
            tr("Imports Any map file onto the current map"), tr("Import Any File", "AT"),
            tr("Imports Any map file onto the current map", "AD") },
          &DocumentManager::importAnyFile },
        { &a.importIdeamapFile, DocImporter::XMLDoc,
          { "importideamapfile", tr("&Idea Map\nFile"), "vlodfile", noFeature, noFeature,
            tr("Imports an Idea Map File (VLOD) onto the map"), tr("Import Idea Map File", "AT"),
            tr("Imports an Idea Map File (VLOD) onto the map", "AD") },
          &DocumentManager::importIdeamapFile },
        { &a.importInspirationFile, DocImporter::Inspiration,
          { "importinspirationfile", tr("&Inspiration\nFile"), "isffile", noFeature, noFeature,
            tr("Imports a Inspiration File (ISF,IST) onto the map"), tr("Import Inspiration File", "AT"),
            tr("Imports a Inspiration File (ISF,IST) onto the map", "AD") },
          &DocumentManager::importInspirationFile },
        { &a.importMindGeniusFile, DocImporter::MindGenius,
          { "importmindgeniusfile", tr("&Mind Genius\nFile"), "mgmxfile", noFeature, noFeature,
            tr("Imports a Mind Genius File (MGMX) onto the map"), tr("Import Mind Genius", "AT"),
            tr("Imports a Mind Genius File (MGMX) onto the map", "AD") },
          &DocumentManager::importMindGeniusFile },
        { &a.importMindViewFile, DocImporter::MindView,
          { "importmindviewfile", tr("&Mind View\nFile"), "mvdxfile", noFeature, noFeature,
            tr("Imports a Mind View File (MVDX) onto the map"), tr("Import Mind View File", "AT"),
            tr("Imports a Mind View File (MVDX) onto the map", "AD") },
          &DocumentManager::importMindViewFile },
        { &a.importMindManagerFile, DocImporter::MindManager,
          { "importmindmanagerfile", tr("&Mind Manager\nFile"), "mmapfile", noFeature, noFeature,
            tr("Imports a Mind Manager File (MMAP) file into the map"), tr("Import Mind Manager File", "AT"),
            tr("Imports a Mind Manager File (MMAP) file into the map", "AD") },
          &DocumentManager::importMindManagerFile },
        // The Wakelet collection comes here with the download service.
        { &a.importSvgFile, DocImporter::SVG,
          { "importsvgfile", tr("&SVG File"), "svgfile", noFeature, noFeature,
            tr("Imports a Scalable Vector Graphics (SVG) file into the map"), tr("Import (SVG) file", "AT"),
            tr("Imports a Scalable Vector Graphics (SVG) file into the map", "AD") },
          &DocumentManager::importSVGFile },
        { &a.importHtmlFile, DocImporter::HTML,
          { "importhtmlfile", tr("&HTML File"), "htmldocument", noFeature, noFeature,
            tr("Imports a Hypertext Markup Language (HTML) file onto the current map"), tr("Import HTML", "AT"),
            tr("Imports a Hypertext Markup Language (HTML) file onto the current map", "AD") },
          &DocumentManager::importHtmlFile },
        { &a.importCsvFile, DocImporter::CSV,
          { "importcsvfile", tr("&CSV File"), "csvfile", noFeature, noFeature,
            tr("Imports a Comma-Separated File (CSV) file onto the map"), tr("Import CSV file", "AT"),
            tr("Imports a Comma-Separated File (CSV) file onto the map", "AD") },
          &DocumentManager::importCSVFile },
        { &a.importTextFile, DocImporter::TextDoc,
          { "importtextfile", tr("&Text File"), "txtfile", noFeature, noFeature,
            tr("Imports a Text (TXT) file onto the map"), tr("Import Text File", "AT"),
            tr("Imports a Text (TXT) file onto the map", "AD") },
          &DocumentManager::importTextFile },
        { &a.importImageFile, DocImporter::Image,
          { "importimagefile", tr("&Image"), "imagefile", noFeature, noFeature,
            tr("Imports an Image File (%1)").arg(imageFormats, 0, QLatin1Char(' ')),
            tr("accessible name pImportImageFile", "AT"),
            tr("Imports an Image File (%1)", "AD").arg(imageFormats, 0, QLatin1Char(' ')) },
          &DocumentManager::importImageFile },
        { &a.importRisFile, DocImporter::RIS,
          { "importrisfile", tr("&RIS"), "risfile", Features::ImportRIS, noFeature,
            tr("Imports a Bibliographic Reference File in RIS format."),
            tr("Import Bibliographic Reference (.RIS)", "AT"),
            tr("Imports a Bibliographic Reference File in RIS format.", "AD") },
          &DocumentManager::importRISFile },
        { &a.importPubMedXmlFile, DocImporter::PubMedXML,
          { "importpubmedxmlfile", tr("&Pubmed\nXML"), "xmlbibfile", Features::ImportPubMed, noFeature,
            tr("Import Bibliographic Reference File in PubMed XML format."),
            tr("Import Bibliographic Reference (.XML)", "AT"),
            tr("Import Bibliographic Reference File in PubMed XML format.", "AD") },
          &DocumentManager::importPubMedXMLFile },
        { &a.importEnwFile, DocImporter::EndNoteXML,
          { "importenwfile", tr("&ENW"), "enwfile", Features::ImportEndNoteXML, noFeature,
            tr("Import Bibliographic Reference File in EndNote (ENW) format."),
            tr("Import Bibliographic Reference (.ENW)", "AT"),
            tr("Import Bibliographic Reference File in EndNote (ENW) format.", "AD") },
          &DocumentManager::importENWFile },
        { &a.importMsXmlBibFile, DocImporter::MSXmlBibliography,
          { "importmsxmlbibfile", tr("&Microsoft\nXML"), "xmlbibfile", Features::ImportMSXmlBibliography,
            noFeature, tr("Imports a Microsoft Bibliographic Reference (XML) File."),
            tr("Import Microsoft Bibliographic Reference (.XML)", "AT"),
            tr("Imports a Microsoft Bibliographic Reference (XML) File.", "AD") },
          &DocumentManager::importMSXmlBibliographyFile },
    };
    // As with the writers: a format without its importer gets no command.
    for (const ImportRow& row : rows) {
        // Any File has no importer of its own to look up and no feature, so it is made in every
        // case. For RIS, a registered importer is not enough: makeCommand still returns null when
        // Features::ImportRIS is off.
        if (row.importer == DocImporter::NoImporterType || Persistence::isImporterTypeRegistered(row.importer))
            *row.command = makeCommand(this, parent, row.row, row.slot);
    }

    // As with the export groups, these commands have no parent and no slot, and they exist whether
    // or not any of their entries do.
    const auto grouping = [this](const char* name, const QString& text, const char* objectName, const char* icon,
                                 const QString& title) {
        return makeCommand(this, nullptr,
                           { name, text, icon, noFeature, noFeature, QString(), title, title, objectName }, nullptr);
    };
    a.imageImporterMenu = grouping("imageimportermenu", tr("&Image importer"), "Import::Import menu", "imagefile",
                                   tr("Importer", "AT"));
    // SVG is grouped with the images although it has its own importer type, so either entry can be
    // present without the other.
    attachGroupingMenu(a, a.imageImporterMenu, { a.importSvgFile, a.importImageFile });
    a.textImporterMenu = grouping("textimportermenu", tr("&Text importer"), "Import::Text import menu", "txtfile",
                                  tr("Text importer", "AT"));
    // The menu order is Text, HTML, CSV, which differs from the order of the rows.
    attachGroupingMenu(a, a.textImporterMenu, { a.importTextFile, a.importHtmlFile, a.importCsvFile });
    a.mmFileImporterMenu = grouping("mmfileimportermenu", tr("&Mind Map importer"), "Import::Mind Map import menu",
                                    "vlodfile", tr("Mind Map importer", "AT"));
    attachGroupingMenu(a, a.mmFileImporterMenu,
                       { a.importIdeamapFile, a.importInspirationFile, a.importMindGeniusFile, a.importMindViewFile,
                         a.importMindManagerFile });
    // A grouping command like the others, although its member name lacks the "Menu" ending.
    a.biblioImporter = grouping("biblioimporter", tr("&Bibliography importer"), "Import::Bibliography import menu",
                                "risfile", tr("Bibliography importer", "AT"));
    // With all four bibliography features off, the command stays and its menu is empty.
    attachGroupingMenu(a, a.biblioImporter,
                       { a.importRisFile, a.importPubMedXmlFile, a.importEnwFile, a.importMsXmlBibFile });
    a.importerMenu =
        grouping("importermenu", tr("&Import"), "Import::Import menu", "imagefile", tr("Importer", "AT"));
    // Four submenus followed by Any File as a direct entry. As Any File is always made, this menu
    // offers a working command even when no importer is registered.
    attachGroupingMenu(a, a.importerMenu,
                       { a.imageImporterMenu, a.textImporterMenu, a.mmFileImporterMenu, a.biblioImporter,
                         a.importAnyFile });
}

// Undoes what the builders made but keeps m_actions itself. The QPointers turn null when their
// objects die, so actions that already went with their window are passed over, and deleting the
// same action twice cannot happen.
void DocumentManager::destroyActions()
{
    if (!m_actions)
        return;
    DocumentManagerActions& a = *m_actions;
    // The shortcut goes before the Save action it triggers. If its parent lived on and the
    // shortcut with it, the key would stay taken in that widget with nothing behind it.
    delete a.saveShortcut.data();
    // Deleted ahead of its command. That ends the connection to the command's destroyed signal, so
    // no deferred delete is asked for when the command goes further down.
    delete a.saveActionMenuMenu.data();
    // Deleting a menu leaves the actions added to it alive, since it does not own them; they are
    // deleted one by one below. as_const keeps the loop from detaching the list.
    for (const QPointer<QMenu>& menu : std::as_const(a.groupingMenus))
        delete menu.data();
    // Drops the pointers, now null, so that a later set-up starts with an empty list.
    a.groupingMenus.clear();
    // Written out by hand: a command added to m_actions has to be added here too. One with a
    // parent would otherwise live until its window goes, and a grouping command would leak.
    // Members that the builders above do not fill, such as a.fileDownload, are listed as well; for
    // a null pointer delete does nothing. Deleting an action also removes it from the widgets that
    // show it.
    for (QPointer<QAction>* action :
         { &a.save, &a.fileNew, &a.fileNewToolBarBlank, &a.fileOpen, &a.fileDownload, &a.fileImport, &a.saveSnapshot,
           &a.saveQuickToolBar, &a.saveSnapshotQuickToolBar, &a.autoSaveQuickToolBar, &a.saveAs, &a.saveAsText,
           &a.saveAsMap, &a.saveActionMenu, &a.saveToCloud, &a.saveAsTemplate, &a.batchConvert, &a.fileProperties,
           &a.saveSettings, &a.importAnyFile, &a.importIdeamapFile, &a.importInspirationFile,
           &a.importMindGeniusFile, &a.importMindViewFile, &a.importMindManagerFile, &a.importHtmlFile,
           &a.importCsvFile, &a.importTextFile, &a.importImageFile, &a.importSvgFile, &a.importRisFile,
           &a.importPubMedXmlFile, &a.importEnwFile, &a.importMsXmlBibFile, &a.loadGettingStarted,
           &a.exportTextDocx, &a.exportOutlineDocx, &a.exportTextPptx, &a.exportTextPdf, &a.exportMapPdf,
           &a.exportMapBmp, &a.exportMapJpg, &a.exportMapPng, &a.exportMapSvg, &a.exportTextHtml, &a.exportTextCsv,
           &a.exportBibliographyXml, &a.exportOutlineHtml, &a.textExporterMenu, &a.outlineExporterMenu,
           &a.mapExporterMenu, &a.exporterMenu, &a.imageImporterMenu, &a.textImporterMenu, &a.mmFileImporterMenu,
           &a.biblioImporter, &a.importerMenu })
        delete action->data();
    // This menu is a child of the window; deleting it here takes it out of the window's children,
    // so the window does not delete it again.
    delete a.recentFilesMenu.data();
}

} // namespace Orbel::DocMan
