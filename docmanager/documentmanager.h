// The File-command manager of one document window (manager id 1 of its
// container). It follows the focused document view, answers the callbacks
// of the window's document (lock notices, the autosave request with its
// gates), asks before a changed window closes, and hands new, save and
// template requests to the application-wide document manager together
// with its window.
#pragma once

#include "app/base/manager.h"
#include "docmanager/documentmanageractions.h"
#include "model/document/documentmanagerdocif.h"
#include "windows/docwindowclient.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QAction;
class QMenu;

namespace Orbel::UIUtil {
class PieMenu;
}

namespace Orbel::DocMan {

class DocView;
class DocumentManagerSingleton;

class DocumentManager : public OrbelBase::Manager,
                        public DocWindowMan::DocWindowClient,
                        public DocLib::DocumentManagerDocIF
{
    Q_OBJECT

public:
    static constexpr int managerId = 1;

    explicit DocumentManager(OrbelBase::Container* container);
    ~DocumentManager() override;

    // Manager.
    void createActions(int pass, QMainWindow* window) override;
    void afterDestroyActions() override;
    void start() override;
    // The base's pass; the window comes through setMainWindow.
    void attachWindow(QObject* window) override;
    // Becomes a client of the window when it is a document window.
    void setMainWindow(QObject* window) override;
    void destroyActions() override;
    void logStarting() override;
    QString name() const override;
    void doUpdateButtons() override;

    // Window client: false keeps the window open while the "Save
    // Document?" prompt waits for an answer.
    bool queryClose(DocWindowMan::DocWindow* window) override;
    void windowClosed(DocWindowMan::DocWindow* window) override;

    // The document's autosave request: the gates (no document, nothing
    // unsaved, undo running, saving switched off, a modal window open), then
    // the singleton's autosave.
    bool autoSave(DocLib::Doc* doc) override;

    // The focused view while it lives and is a document view, else none.
    DocView* currentDocView() const;
    QObject* currentDocViewObject() const { return m_currentDocView.data(); }
    // The window of this manager's container, or none.
    DocWindowMan::DocWindow* window() const;
    DocumentManagerActions& actions() { return *m_actions; }

    // The import dialog for the view's document, over the importer types
    // (none: every type); nothing while the window shows no document.
    void importIntoCurrentView(DocView* view, const QList<int>& importerTypes);
    // The properties dialog of the document, behind the password when the
    // options protect it; none for a document that is no DocumentObj.
    void showDocumentProperties(DocLib::Doc* doc);

    // Inserts the Save action when asked to and when it exists.
    void addToPieMenu(bool add, UIUtil::PieMenu* menu);
    void addToContextMenu(bool add, QMenu* menu);

    // Switches the import command (or commands) of an importer type; a type
    // without a command, or a command never made, is skipped.
    static void setImportCommandEnabled(DocumentManagerActions& actions, int importerType, bool enabled);
    // The folder the Open dialog starts in: the last one visited, else the
    // user's documents folder.
    static QString openStartFolder();
    // Recent entries longer than this are not shown.
    static constexpr int maxRecentFileLength = 4096;

signals:
    // The lock notices of the window's document: its registry index and
    // the key.
    void docLocked(int registryIndex, const QString& key) override;
    void docUnlocked(int registryIndex, const QString& key) override;

public slots:
    void dontSaveFileAndClose(const QVariant& windowId);
    void doSaveFileAndClose(const QVariant& windowId);
    void newDocWindowToRegisterWith(Orbel::DocWindowMan::DocWindow* window);
    void fileNewBlankDoc();
    // The Open dialog over the native and mind-map types.
    void fileOpen();
    // The same dialog over every type the program reads.
    void fileImport();
    void save();
    void saveAs(int saveAsType, int exporterType);
    void saveAs(int saveAsType);
    void showAutoSaveInfo();
    // A dated copy beside the file; an unchanged document gets none.
    void saveSnapshot();
    // The export commands: each one save-as with its writer.
    void exportTextToDOCX();
    void exportOutlineToDOCX();
    void exportTextToPPTX();
    void exportTextToPDF();
    void exportMapToPDF();
    void exportMapToBMP();
    void exportMapToJPG();
    void exportMapToPNG();
    void exportMapToSVG();
    void exportTextToHTML();
    void exportAsCSV();
    void exportBibliographyAsXML();
    void exportOutlineToHTML();
    // The import commands: the import dialog over the types of each.
    void importAnyFile();
    void importIdeamapFile();
    void importInspirationFile();
    void importMindGeniusFile();
    void importMindViewFile();
    void importMindManagerFile();
    void importSVGFile();
    void importHtmlFile();
    void importCSVFile();
    void importTextFile();
    void importImageFile();
    void importRISFile();
    void importPubMedXMLFile();
    void importENWFile();
    void importMSXmlBibliographyFile();
    void importWakeletJsonFile();
    void saveAs();
    void saveAsMap();
    void saveAsText();
    void doFileRename(Orbel::DocWindowMan::DocWindow* window);
    void saveAsTemplate();
    void publish();
    void batchConvert();
    void saveSettings();
    void doSaveFileAndClose();
    void toggleLoadGettingStartedDocument();
    // Opens the path in a window of its own.
    void doOpenStartupFile(const QVariant& path);
    // Opens the entry's file, or says that it is gone and drops it.
    void recentFilesMenuActionTriggered(QAction* action);
    void recentFilesMenuAboutToShow();
    void clearRecentFiles();
    // The window's views hand over their pending edits; then the dialog.
    void editDocumentProperties();
    void onObjectFocusActivated(QObject* view) override;
    void onObjectFocusDeactivated(QObject* view) override;

private:
    void connectDocView(QObject* object);
    void disconnectDocView(QObject* object);
    QWidget* mainWidget() const;
    // The commands by table (documentmanager_actions.cpp).
    void createFileCommands(QWidget* parent);
    void createSaveCommands(QWidget* parent);
    void createExportCommands(QWidget* parent);
    void createTemplateCommands(QWidget* parent);
    void createImportCommands(QWidget* parent);
    DocumentManagerSingleton* singleton() const;

    QPointer<QObject> m_currentDocView;
    std::unique_ptr<DocumentManagerActions> m_actions;
    QStringList m_recentFiles;
};

// Registers the creator of manager slot 1 with the window containers.
void registerDocManagerLibrary();

} // namespace Orbel::DocMan
