// The application-wide document manager: the facade over the model's
// document registry with the program's file extensions and the untitled
// counter, the open queue that files from the command line and from second
// starts wait in, the reading of a file by the importer its content calls
// for, new documents from the Blank template, and the start-up document
// flow. Its sources are split by topic: _open (queue), _read (readers),
// _new (untitled and blank documents), _startup (start-up flow) and
// _windows (how a document reaches a window).
//
// Documents it makes are held in a std::unique_ptr until a window takes
// them; on every other path they are deleted, so a failed read leaves no
// document behind.
#pragma once

#include "core/uiutil/logclient.h"
#include "core/util/singleton.h"
#include "docmanager/unnamedautosaveentry.h"

#include <QList>
#include <QLockFile>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>

class QDateTime;
class QIODevice;
class QPicture;
class QPixmap;
class QUrl;
class QWidget;

namespace Orbel::HelpMan {
class HelpManager;
}

namespace Orbel::DocLib {
class Doc;
}

namespace Orbel::Document {
class DocumentObj;
}

namespace Orbel::Persistence {
class DocImporter;
}

namespace Orbel::Util {
class Exception;
}

namespace Orbel::DocWindowMan {
class DocWindow;
}

namespace Orbel::DocMan {

class ActiveDocWidgetProvider;
class CloudSaveHook;
class DocView;

class DocumentManagerSingleton : public QObject, public Orbel::Util::Singleton
{
    Q_OBJECT

public:
    // The levels of logMessage: a level of LogClient with the log window's
    // record and status-bar bits.
    enum LogLevel : int {
        LogDebug = UIUtil::LogClient::Record | UIUtil::LogClient::Debug, // 4097
        LogDetail = UIUtil::LogClient::Record | UIUtil::LogClient::Detail, // 4098
        LogInfo = UIUtil::LogClient::Record | UIUtil::LogClient::StatusBar | UIUtil::LogClient::Info, // 6148
        LogWarning = UIUtil::LogClient::Record | UIUtil::LogClient::StatusBar | UIUtil::LogClient::Warning, // 6152
        LogError = UIUtil::LogClient::Record | UIUtil::LogClient::StatusBar | UIUtil::LogClient::ShowWindow
            | UIUtil::LogClient::Error, // 6416
        LogStatus = UIUtil::LogClient::StatusBar, // 2048
    };

    // Between two names of the open queue.
    static constexpr int OpenQueueDelayMs = 100;
    // A downloaded file's name is cut to this many characters (suffix kept).
    static constexpr int MaxDownloadFileNameLength = 200;

    ~DocumentManagerSingleton() override;

    // Made at start-up after the document registry; later calls return it.
    static DocumentManagerSingleton* create();
    static DocumentManagerSingleton* Instance();
    static bool hasInstance();

    // The program's document and template extensions without the dot
    // ("vlod", "vlot" once start-up has set them).
    QString documentExtension() const { return m_documentExtension; }
    QString templateExtension() const { return m_templateExtension; }
    void setDocumentExtension(const QString& extension) { m_documentExtension = extension; }
    void setTemplateExtension(const QString& extension) { m_templateExtension = extension; }
    // "*.vlod", "*.vlot", "*.vlod~", built from the extensions when asked.
    QString documentFilePattern() const;
    QString templateFilePattern() const;
    QString unnamedAutoSavePattern() const;

    // Answers the active document window. Not owned; while none is set the
    // window registry is asked, when it exists.
    void setActiveDocWidgetProvider(ActiveDocWidgetProvider* provider);
    ActiveDocWidgetProvider* activeDocWidgetProvider() const;

    // To the head of the recent-files list.
    void addRecentFile(const QString& fileName);

    // The registry, through the model's document registry. Numbers are
    // never given back.
    int nextUntitledNumber();
    // Entries of gone documents included.
    int documentCount() const;
    DocLib::Doc* documentAt(int index) const;
    DocLib::Doc* findDocument(const QUuid& uuid) const;
    // Exact, letter case included, both names in native separators.
    DocLib::Doc* findDocumentByFileName(const QString& fileName) const;
    bool isFileOpen(const QString& fileName) const;
    bool isDocumentRegistered(const QUuid& uuid) const;

    // Open queue (documentmanagersingleton_open.cpp). Safe from any thread.
    // A name already queued is not queued again.
    void queueFile(const QString& name, bool append);
    int queuedFileCount() const;
    // Empty when the queue is empty.
    QString takeNextQueuedFile();
    QStringList queuedFiles() const;
    // The file to read for a local name: its autosave copy ("name~") when
    // one exists and the user chooses it (restored set), else the name.
    QString checkForAutoSaveFile(QWidget* parent, const QString& fileName, bool* restored = nullptr);
    // What a queued local file may be: native document or template, zipped
    // document, or one of the foreign mind-map formats.
    static QList<int> queueImporterTypes();
    // Why a local file cannot be read, as the end of a sentence for the
    // user ("it does not exist.", "it is a folder, not a file.", "you have
    // no permission to read it.", "it is empty.", ...); empty when a reader
    // may try it.
    static QString refusalReason(const QString& fileName);
    // What a reader's failure says about the file, without the lines that
    // name the file again or blame its version for a parse error.
    static QString readerMessage(const Util::Exception& error, const QString& fileName);
    // True from the start-up flow's handing over to the queued files until
    // one of them shows in a window or, none opening, the start-up
    // document does (startupFilesOpened).
    bool isOpeningStartupFiles() const { return m_openingStartupFiles; }

    // Reading (documentmanagersingleton_read.cpp). The ...Throw operations
    // throw Util::Exception; a document returned is active, named and
    // registered, owned by the caller.
    std::unique_ptr<Document::DocumentObj> makeDocumentObjFromAutoDetectTypeFileThrow(
        QWidget* parent, const QString& fileName, const QString& realFileName, const QList<int>& allowedTypes,
        bool isExample, bool isAutoSave, bool asTemplate);
    // 0 when no allowed importer accepts the file; asks before reading a
    // file of unknown type as a tab outline.
    int determineImporterType(QWidget* parent, const QString& fileName, const QList<int>& allowedTypes);
    int determineImporterTypeFromDevice(QWidget* parent, QIODevice* device, const QList<int>& allowedTypes);
    // The allowed types when a caller gives none, by features and options.
    static QList<int> defaultImporterTypes();
    // A local name for a name or address; empty when a remote address could
    // not be fetched.
    QString makeLocalFile(QWidget* parent, const QString& name);
    // The local file a remote address is fetched to: its last path segment,
    // cleaned (no separators, no control characters, not "." or "..", at
    // most MaxDownloadFileNameLength characters), inside the folder, with
    // "(K)" added while a file of that name exists; empty when the folder is
    // empty or the name would leave it.
    static QString downloadTargetFileName(const QString& folder, const QUrl& url);
    std::unique_ptr<Document::DocumentObj> readNativeDocumentThrow(const QString& fileName, const QString& realName,
                                                                   bool isAutoSave, bool isExample,
                                                                   bool dontSaveOnClosed, bool checkTemplate);
    std::unique_ptr<Document::DocumentObj> readDocumentWithImporterThrow(const QString& fileName, int type,
                                                                         bool asTemplate);
    std::unique_ptr<Document::DocumentObj> documentFromDevice(QIODevice* device, const QString& name);
    std::unique_ptr<Document::DocumentObj> readDocumentFromDeviceThrow(QIODevice* device, const QString& name,
                                                                       int type);
    // Never throws; failures are logged and give none.
    std::unique_ptr<Document::DocumentObj> makeDocumentObjFromData(const QString& name, const QByteArray& bytes,
                                                                   const QString& mimeType, bool clearFileName);
    std::unique_ptr<Document::DocumentObj> makeDocumentObjForFile(QWidget* parent, const QString& fileName,
                                                                  const QString& realFileName, bool isExample,
                                                                  bool isAutoSave, bool checkTemplate);
    // The name an imported document bears: the importer's suffix at the end
    // of the name (a trailing "~" dropped) becomes the program's document (or
    // template) extension.
    QString documentFileNameForImport(const Persistence::DocImporter& importer, const QString& fileName,
                                      bool useTemplateExtension) const;
    static bool isTemplateFileName(const QString& fileName);
    // Whether the reader fetches the name before reading it (a web address
    // or a file URL) instead of taking it as a local path.
    static bool isFetchedAddress(const QString& name);

    // The Open dialog and opening a named file
    // (documentmanagersingleton_opendialog.cpp).
    // The dialog's filters for the allowed importer types (none: every
    // type), entries joined by ";;"; only types whose importer is registered
    // are offered. 24 in the list asks for the summary entry first.
    QString openFileFilters(const QList<int>& allowedTypes, bool documents, bool templates) const;
    QString readableTemplatesFilter() const;
    QStringList openDialogSchemes() const;
    // The id of the opened (or already open) document; null for a cancel or
    // a failure, which is shown over the window.
    QUuid openWithDialog(QWidget* parent, DocWindowMan::DocWindow* window, const QString& folder,
                         const QList<int>& allowedTypes, bool asExample);
    QUuid openWithDialogThrow(QWidget* parent, DocWindowMan::DocWindow* window, const QString& folder,
                              const QList<int>& allowedTypes, bool asExample);
    // Reads realName (a path or a file URL) and puts the document into the
    // window when that holds an empty, unchanged document, else into a new
    // window at the window's geometry. Throws, also when the file gives no
    // document.
    QUuid openFileIntoWindow(DocWindowMan::DocWindow* window, const QString& name, const QString& realName,
                             const QList<int>& allowedTypes, bool asExample, bool isAutoSave, bool asTemplate);
    // Opens a named file without a dialog; failures shown over parent.
    QUuid openFile(QWidget* parent, DocWindowMan::DocWindow* window, const QString& fileName, bool asExample);

    // Importing into an open document (documentmanagersingleton_import.cpp).
    // True when something was imported; the document then counts as changed.
    // A cancel is false; failures are shown over parent.
    bool importWithDialog(QWidget* parent, DocView* view, const QString& folder, const QList<int>& allowedTypes);
    bool importWithDialogThrow(QWidget* parent, DocView* view, const QString& folder,
                               const QList<int>& allowedTypes);
    // A view without an import target gets the address through insertUrl.
    bool importFileIntoDocument(QWidget* parent, DocView* view, const QString& url, const QList<int>& allowedTypes);
    bool importIntoDocumentThrow(Document::DocumentObj* doc, QWidget* parent, const QString& file, bool merge,
                                 const QList<int>& allowedTypes);
    bool importWithImporterThrow(Document::DocumentObj* doc, const QString& file, int type, bool merge);
    bool importNativeDocumentThrow(Document::DocumentObj* doc, const QString& file, bool merge);

    // New documents (documentmanagersingleton_new.cpp).
    // "Document%1" with the next untitled number.
    QString nextUntitledCaption();
    std::unique_ptr<Document::DocumentObj> newUntitledDocument();
    void assignUntitledCaption(Document::DocumentObj* doc, bool setVersion);
    // User templates folder / language folder / "Blank.vlot".
    QString blankTemplateFileName() const;
    QString blankTemplateBaseName() const;
    std::unique_ptr<Document::DocumentObj> makeEmptyDocumentThrow();
    QUuid readTemplateIntoDocument(const QString& fileName, const QString& caption, Document::DocumentObj* doc);
    std::unique_ptr<Document::DocumentObj> makeDocumentObjFromTemplateFileThrow(const QString& fileName);
    std::unique_ptr<Document::DocumentObj> makeDocumentObjFromTemplateFile(const QString& fileName);
    // Never throws: a null id when no window could be made.
    QUuid newBlankDocument();

    // Start-up (documentmanagersingleton_startup.cpp).
    // The first step with its failures shown.
    void doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDoc();
    void doLoadStartupOrMakeEmptyDocThrow();
    QString gettingStartedDocumentPath() const;
    QList<UnnamedAutoSaveEntry> unnamedAutoSaveList() const { return m_unnamedAutoSaves; }

    // The first live main document window, or none.
    QWidget* firstMainWindow() const;
    int windowCount() const;

    // Saving (documentmanagersingleton_save.cpp). Every write goes through
    // the writer's own save file: a failed write leaves the old file.
    // Filter texts are translated; they name the exporter type they select.
    struct SaveRequest
    {
        QString name;
        // Used when name is empty.
        QString secondName;
        int exporterType = 0;
        int saveAsType = 0;
    };
    // The filters of a save-as type as the program knows them, by features.
    QStringList saveFilters(int saveAsType, bool withDocuments, bool withTemplates) const;
    // saveFilters less every filter whose type has no registered writer:
    // what a dialog may offer.
    QStringList offeredSaveFilters(int saveAsType, bool withDocuments, bool withTemplates) const;
    // The extension a filter appends; empty for a text that is no filter.
    static QString extensionForFilter(const QString& filter);
    // The exporter type a filter selects; 0 for a text that is no filter.
    static int exporterTypeForFilter(const QString& filter);
    // The single filter of an export command's exporter type, or empty.
    static QString singleFilterForExporterType(int exporterType);
    // Whether the extension (lower case, no dot) needs nothing appended.
    static bool isKnownSaveExtension(const QString& extension);
    // ":" to "-", punctuation and white space trimmed from both ends.
    static QString proposedFileName(const QString& caption);

    // True when the file was written. Failures are shown over the window.
    bool saveWindowDocument(DocWindowMan::DocWindow* window);
    bool saveAsWithDialog(int saveAsType, DocWindowMan::DocWindow* window, const QString& proposedName);
    bool saveAsWithRequest(DocWindowMan::DocWindow* window, const SaveRequest& request);
    bool saveAsWithRequestThrow(DocWindowMan::DocWindow* window, const SaveRequest& request);
    bool saveDocumentAs(DocWindowMan::DocWindow* window, const QString& fileName, const QString& selectedFilter);
    bool saveWindowDocumentToFile(DocWindowMan::DocWindow* window, int exporterType, const QString& fileName,
                                  bool overwriteSilently);
    // The one place that writes. Throws Util::Exception "Failed to save
    // document to '%1'." with the writer's message below it.
    bool writeDocument(QWidget* parent, Document::DocumentObj* doc, int layer, int exporterType,
                       const QString& fileName, bool overwriteSilently, const QPicture& picture,
                       const QPixmap& pixmap, const QString& text);
    bool saveAsTemplate(DocWindowMan::DocWindow* window);
    bool saveAsTemplateThrow(DocWindowMan::DocWindow* window);
    bool saveSettingsAsBlankTemplate(DocWindowMan::DocWindow* window);
    // The filters Save As Template offers: the template filters only, so
    // that every choice writes.
    QStringList templateSaveFilters() const;

    // Autosave (documentmanagersingleton_autosave.cpp): the ungated writer.
    bool autoSave(DocLib::Doc* doc);
    // Where the document's autosave goes: its autosave name, else its file
    // name with "~", else its own id in the user documents folder.
    QString autoSavePathFor(Document::DocumentObj* doc) const;
    // "<copy>.lock": held by the instance that writes or restored an
    // untitled copy, so that another instance's start leaves it alone.
    static QString autoSaveLockPath(const QString& copy);

    // Snapshots (documentmanagersingleton_snapshot.cpp). Writes a dated copy
    // into "<base name>_snapshots" beside the file; false with a log line on
    // failure, throws for a document without a file name. The document
    // itself stays as it was.
    bool takeSnapshot(DocLib::Doc* doc);
    // "<complete base name>_snapshots".
    static QString snapshotFolderName(const QString& fileName);
    // "<base>-yyyy-MM-dd_hh-mm-ss.<suffix>" in the folder, with "-2", "-3"
    // ... before the suffix while the name is taken.
    static QString snapshotFileName(const QString& folder, const QString& fileName, const QDateTime& time);
    // Pins the time snapshots are named by; none: the clock.
    static void setSnapshotClock(std::function<QDateTime()> clock);

    // For an end that asks nobody (SIGTERM): the autosave copy of every
    // document with changes a close would have asked about is written and
    // left on disk for the next start to offer back. False when one could
    // not be written (logged with the document's name).
    bool keepUnsavedChangesForNextStart();

    // Not owned; none unregisters.
    void setCloudSaveHook(CloudSaveHook* hook) { m_cloudSaveHook = hook; }
    CloudSaveHook* cloudSaveHook() const { return m_cloudSaveHook; }

signals:
    void logMessage(int level, const QString& text);
    void fileSnapshotCreated(const QUuid& uuid, const QString& fileName);
    void fileSnapshotDeleted(const QUuid& uuid, const QString& fileName);
    void finished();
    void newDocRegistered(const QUuid& uuid);
    // The files the start-up flow handed to the queue have had their turn:
    // the first of them shows in a window, or none opened and the start-up
    // document was made instead.
    void startupFilesOpened();

public slots:
    void emitLogMessage(int level, const QString& text);
    void onLogMessage(const QString& text, int level);
    // Throws (called directly, never from the event loop).
    QUuid newDocWindowFromEmptyDoc(const QRect& geometry);
    QUuid newDocWindowFromEmptyDoc();
    void runInitialOpenFileDialog();
    void handleFilesMessage(const QString& message);
    void startLoadNextFile(int delayMs);
    void startLoadNextFile();
    void loadNextFile();
    // Throws (called directly by the start-up step).
    void doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDocThrow();
    // The slots the start-up questions call show their own failures.
    void doRestoreUnnamedAutoSave();
    void askUserIfDeleteUnnamedAutoSave();
    void doDeleteUnnamedAutoSaveAndLoadStartupOrMakeEmptyDoc();
    void doLoadStartupOrMakeEmptyDoc();
    void askUserIfLoadGettingStartedPage();

private slots:
    // The getting-started question's buttons.
    void onGettingStartedYes();
    void onGettingStartedNo();
    void onGettingStartedDontAskAgain();

private:
    DocumentManagerSingleton();

    void doRestoreUnnamedAutoSaveThrow();
    // The copy's lock when no live instance holds it (one left by a dead
    // process is taken over), else none.
    static std::unique_ptr<QLockFile> tryLockAutoSaveCopy(const QString& copy);
    // The document's untitled copy stays locked until it is saved under a
    // name, kept for the next start, or the document goes.
    void holdAutoSaveLock(DocLib::Doc* doc, const QString& copy, std::unique_ptr<QLockFile> lock);
    void releaseAutoSaveLock(const QString& copy);
    void onAutoSaveFileNameChanged(const QUuid& uuid, const QString& fileName);
    // The Getting Started example or a blank document in the first window.
    void makeStartupDocumentWindowThrow();
    // One queued name: raised when open, refused with the reason (a reading
    // failure too), or read into a new window.
    void openQueuedFile(const QString& name);
    // The queue has run dry: ends the start-up's turn of the queued files.
    void finishOpeningStartupFiles();
    // Tells the user why the file does not open (a box that does not wait).
    void refuseFile(const QString& name, const QString& reason);
    // "Failed to load file %1.<br>": the line a reader's failure is wrapped in.
    static QString loadFailureContext(const QString& fileName);
    // Puts the document into a new window and shows it; the window takes the
    // document. None (the document deleted) when no window could be made.
    QWidget* showInNewWindow(std::unique_ptr<Document::DocumentObj> doc, const QString& title,
                             const QRect& geometry, bool maximised);
    // Whether a live window shows the file (both canonical paths non-empty).
    bool hasWindowForFile(const QString& fileName) const;
    void raiseWindowsForFile(const QString& fileName);
    void showDocumentWindows(const QString& fileName);
    // The geometry of the window, else of its visible companion window;
    // empty when neither is visible.
    QRect windowGeometryFor(QWidget* window) const;
    // Gives the document to the window when the window's own document is
    // empty and unchanged, else shows it in a new window. Returns its id;
    // null when no window could be made.
    QUuid placeOpenedDocument(std::unique_ptr<Document::DocumentObj> doc, DocWindowMan::DocWindow* window,
                              const QRect& geometry, bool maximised);
    // Closes the window when its document holds no ideas.
    void closeWindowIfEmpty(QWidget* window);
    // Whether a window's document gives way to a file being opened: it has
    // no idea, or it is untitled and holds no unsaved change (a new map's
    // brainstorm puts a first, empty idea into it without changing it).
    static bool givesWayToOpenedFile(const DocLib::Doc* doc);
    // The help manager of the first main window's container, or none.
    HelpMan::HelpManager* helpManager() const;
    bool showHomePageWindow();

    // Activates the read tree with the undo stack's recording paused, so that
    // what activation does is applied but is no undo step. Ends clean.
    static void activateDocument(Document::DocumentObj* doc, bool withDefaultNodes);
    static QString applicationLanguageCode();
    void connectImporterLog(Persistence::DocImporter& importer, bool withLogMessage);
    // The widget of the active document window, or none.
    QWidget* activeDocWidget() const;

    // The nodes hand over their editors' values and unused resources go.
    static void prepareForSave(Document::DocumentObj* doc);
    Document::DocumentObj* windowDocument(DocWindowMan::DocWindow* window) const;
    // False when the user gave up; loops while the user asks to retry.
    bool checkExistingFiles(QWidget* parent, const QStringList& paths, const QString& fileName,
                            bool overwriteSilently);

    CloudSaveHook* m_cloudSaveHook = nullptr;
    QList<QUuid> m_windowsClosingAfterUpload;
    QString m_documentExtension;
    QString m_templateExtension;
    ActiveDocWidgetProvider* m_activeDocWidgetProvider = nullptr;
    QStringList m_openQueue;
    mutable QMutex m_queueMutex;
    QList<UnnamedAutoSaveEntry> m_unnamedAutoSaves;
    // The locks of the copies offered at start, by file name, until they
    // are restored or deleted or the user keeps them.
    std::map<QString, std::unique_ptr<QLockFile>> m_offeredAutoSaveLocks;
    struct HeldAutoSaveLock
    {
        QUuid owner;
        std::unique_ptr<QLockFile> lock;
    };
    // By cleaned copy path.
    std::map<QString, HeldAutoSaveLock> m_autoSaveLocks;
    int m_untitledCounter = 1;
    bool m_openingStartupFiles = false;
    // Queued files being read now (a reader lets events through).
    int m_readsInProgress = 0;
};

} // namespace Orbel::DocMan
