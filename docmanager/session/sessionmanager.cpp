/*
 * Turns the open documents and their windows into a stored session and opens such a session again.
 * A write walks the document registry, pairs each document with the windows showing it, autosaves
 * changed ones and hands the entries to the session store; a restore reads the entries, removes
 * them and opens one window for each document it can load. Desktop requests reach the write
 * through a filter that drops an immediate repeat, while suspension calls it directly. Documents
 * marked clean by a write are remembered with their version, so a later write still points at the
 * autosave copy.
 */
#include "docmanager/session/sessionmanager.h"

#include "app/appenv.h"
#include "app/sessions/sessionentries.h"
#include "core/uiutil/screenconfiguration.h"
#include "core/util/exception.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/doc.h"
#include "model/document/documentobj.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSessionManager>

#include <memory>

namespace Orbel::SessionMan {

namespace {

Util::SingletonInstance<SessionManager> instance("SessionManager");

DocWindowMan::DocWindowManagerSingleton* windowRegistry()
{
    return DocWindowMan::DocWindowManagerSingleton::hasInstance() ? DocWindowMan::DocWindowManagerSingleton::Instance()
                                                                  : nullptr;
}

// Whether the file may be read as the document's own autosave copy: the
// name the program gives such copies (the file name with "~", or an
// untitled document's "{uuid}" name in the user's documents folder) of an
// existing regular file. Anything else a session names is read as a plain
// document, so no later autosave clean-up can remove a file a session
// merely named.
bool isOwnAutoSaveFile(const QString& path, const QString& fileName)
{
    // Only an absolute path can be compared with the expected places below. The link test is
    // separate because isFile() follows links and would accept one that leads to a regular file.
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile() || info.isSymLink())
        return false;
    // A named document has exactly one acceptable copy beside it: for "/d/a.ext" that is
    // "/d/a.ext~". Cleaning both paths keeps a doubled slash or a "." step from making equal paths
    // differ.
    if (!fileName.isEmpty())
        return QDir::cleanPath(path) == QDir::cleanPath(fileName + QLatin1Char('~'));
    auto* manager = DocMan::DocumentManagerSingleton::hasInstance() ? DocMan::DocumentManagerSingleton::Instance()
                                                                    : nullptr;
    if (!manager || !OrbelBase::AppEnv::hasInstance())
        return false;
    const QString folder = OrbelBase::AppEnv::Instance()->userDocumentsFolder();
    if (folder.isEmpty()
        || QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(QDir(folder).absolutePath()))
        return false;
    // The group takes everything between the first dot after the brace and the closing "~", so
    // "{uuid}.abc~" gives "abc", which must equal the program's document extension exactly.
    static const QRegularExpression uuidName(QStringLiteral(
        "^\\{[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}\\.(.+)~$"));
    const QRegularExpressionMatch match = uuidName.match(info.fileName());
    return match.hasMatch() && match.captured(1) == manager->documentExtension();
}

} // namespace

SessionManager::SessionManager()
    : Singleton(instance)
{
    setObjectName(QStringLiteral("SessionManager"));
    qRegisterMetaType<Qt::ApplicationState>("Qt::ApplicationState");
    // The cast yields null without a GUI application object, and then nothing is connected, so the
    // application must exist before this object is made. Both session signals share one slot; the
    // repeat is filtered out in writeSessionOnce().
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this, &SessionManager::handleCommitDataRequest);
        connect(application, &QGuiApplication::saveStateRequest, this, &SessionManager::handleCommitDataRequest);
        connect(application, &QGuiApplication::applicationStateChanged, this,
                &SessionManager::handleApplicationStateChanged);
    }
}

SessionManager::~SessionManager() = default;

// Calling this again returns the existing object. Instance() passes this function to the holder,
// and the two do not call each other endlessly because a new object is made here when none exists.
SessionManager* SessionManager::create()
{
    return hasInstance() ? Instance() : new SessionManager();
}

SessionManager* SessionManager::Instance()
{
    return instance.get(&create);
}

bool SessionManager::hasInstance()
{
    return instance.exists();
}

QStringList SessionManager::sessionIds() const
{
    return storedSessionIds();
}

void SessionManager::writeSession(const QString& id, bool markClean)
{
    // Leaving here keeps whatever was stored under this id, since nothing has been written yet.
    if (!DocMan::DocumentManagerSingleton::hasInstance())
        return;
    DocMan::DocumentManagerSingleton* manager = DocMan::DocumentManagerSingleton::Instance();
    DocWindowMan::DocWindowManagerSingleton* windows = windowRegistry();
    SessionEntries entries;
    entries.desktopGeometry = UIUtil::screenConfigurationKey();
    const int count = manager->documentCount();
    for (int index = 0; index < count; ++index) {
        DocLib::Doc* document = manager->documentAt(index);
        // A closed document's place in the registry records nothing.
        if (!document)
            continue;
        SessionDocumentEntry entry;
        {
            entry.fileName = document->fileName();
            QList<DocWindowMan::DocWindow*> shown;
            if (windows) {
                for (DocWindowMan::DocWindow* window : windows->windows()) {
                    if (window && window->doc() == document)
                        shown.append(window);
                }
            }
            // A document without a window keeps an empty realFileName and is not autosaved; a
            // restore then falls back to its fileName.
            if (!shown.isEmpty()) {
                entry.realFileName = entry.fileName;
                // autoSave() runs only for a changed document. If it fails, the entry keeps naming
                // the document's own file, and the document stays dirty even when markClean is
                // set.
                if (document->isDirty() && manager->autoSave(document)) {
                    entry.realFileName = document->autoSaveFileName();
                    entry.autoSave = true;
                    // The program quits after a log-out write: closing must
                    // not ask about changes the session keeps.
                    if (markClean) {
                        document->setClean();
                        // Dropping the older record first leaves one record per document. The
                        // version is read after setClean(), so it is the one a later
                        // keptInAutoSave() compares with.
                        m_keptInAutoSave.removeIf([document](const auto& kept) { return kept.first == document; });
                        m_keptInAutoSave.append({ document, document->version() });
                    }
                } else if (!document->isDirty() && keptInAutoSave(document)) {
                    // Marked clean by an earlier write (a checkpoint the
                    // program outlived): its changes are in that copy only.
                    entry.realFileName = document->autoSaveFileName();
                    entry.autoSave = true;
                }
            }
            for (DocWindowMan::DocWindow* window : std::as_const(shown)) {
                SessionWindowEntry windowEntry;
                // Base64 is plain ASCII, so the trip through Latin-1 to a string here and back in
                // restoreSession() loses nothing.
                windowEntry.geometry = QString::fromLatin1(window->saveGeometry().toBase64());
                windowEntry.isActive = window->isActiveWindow();
                entry.windows.append(windowEntry);
            }
        }
        entries.documents.append(entry);
    }
    writeSessionEntries(id, entries);
}

// Goes through the whole list instead of stopping at a match, so that stale records of other
// documents are dropped too. Walking backwards lets removeAt() shift only entries already visited.
bool SessionManager::keptInAutoSave(DocLib::Doc* document)
{
    bool kept = false;
    for (qsizetype i = m_keptInAutoSave.size() - 1; i >= 0; --i) {
        const auto& [doc, version] = m_keptInAutoSave.at(i);
        if (!doc || doc->version() != version) {
            // Gone, or changed since: the next write autosaves it anew.
            m_keptInAutoSave.removeAt(i);
        } else if (doc == document) {
            // The record alone is not enough: if the copy has vanished from the disk, the session
            // must name the document's own file.
            kept = !document->autoSaveFileName().isEmpty() && QFileInfo(document->autoSaveFileName()).isFile();
        }
    }
    return kept;
}

void SessionManager::restoreSession(const QString& id)
{
    SessionEntries entries;
    // A session that cannot be read is not removed here.
    if (!readSessionEntries(id, entries))
        return;
    // Gone before any document opens: a failure cannot repeat at the next
    // start.
    removeSession(id);
    if (!DocMan::DocumentManagerSingleton::hasInstance())
        return;
    DocMan::DocumentManagerSingleton* manager = DocMan::DocumentManagerSingleton::Instance();
    DocWindowMan::DocWindowManagerSingleton* windows = windowRegistry();
    if (!windows)
        return;
    const bool sameScreens = UIUtil::screenConfigurationKey() == entries.desktopGeometry;
    QPointer<DocWindowMan::DocWindow> chosen;
    for (const SessionDocumentEntry& entry : std::as_const(entries.documents)) {
        const QString path = entry.realFileName.isEmpty() ? entry.fileName : entry.realFileName;
        if (path.isEmpty())
            continue;
        // An entry that claims an autosave but fails the check is still opened, as a plain
        // document under its own path.
        const bool isAutoSave = entry.autoSave && isOwnAutoSaveFile(path, entry.fileName);
        // A non-null name, so that an untitled autosave stays untitled.
        const QString name = entry.fileName.isNull() ? QStringLiteral("") : entry.fileName;
        std::unique_ptr<Document::DocumentObj> document;
        try {
            document = manager->readNativeDocumentThrow(path, isAutoSave ? name : path, isAutoSave, false, false, false);
        } catch (const Util::Exception&) {
            // One unreadable file must not keep the remaining documents from opening.
            continue;
        }
        if (!document)
            continue;
        // Until the window exists the unique_ptr owns the document, so a failed creation deletes
        // it. Releasing it earlier would leak it on that path, and not releasing it afterwards
        // would delete it under the window.
        DocWindowMan::DocWindow* window = windows->createWindow(document.get(), entry.fileName, QRect(), false);
        if (!window)
            continue;
        // The window's document container holds the document now.
        (void)document.release();
        // Only the first recorded window is reopened; value(0) gives a default entry when the
        // document had none.
        const SessionWindowEntry first = entry.windows.value(0);
        // Geometry is applied only under the screen configuration it was saved with, as it could
        // lie off the screens of another one.
        if (sameScreens && !first.geometry.isEmpty())
            windows->restoreStoredGeometry(window, first.geometry.toLatin1());
        window->show();
        // The first window opened is the fallback, and a later one recorded as active replaces it.
        // The QPointer becomes null if that window is destroyed while further documents open.
        if (first.isActive || !chosen)
            chosen = window;
    }
    if (chosen)
        chosen->activateWindow();
}

// Uses one fixed id, so each suspension overwrites the snapshot of the previous one.
void SessionManager::handleApplicationStateChanged(Qt::ApplicationState state)
{
    // A snapshot while the program goes on: nothing is marked clean.
    if (state == Qt::ApplicationSuspended)
        writeSession(QStringLiteral("saved"), false);
}

void SessionManager::writeSessionOnce(const QString& id, const QString& key)
{
    // The line break keeps the parts apart: without it, id "ab" with key "c" and id "a" with key
    // "bc" would look the same. It also makes the request non-empty, so the first one never equals
    // the initial empty string.
    const QString request = id + QLatin1Char('\n') + key;
    if (request == m_writtenRequest)
        return;
    m_writtenRequest = request;
    writeSession(id, true);
}

void SessionManager::handleCommitDataRequest(QSessionManager& manager)
{
    writeSessionOnce(manager.sessionId(), manager.sessionKey());
}

// Goes through the windows' own close handling, so a window can still refuse to close.
void SessionManager::handleQuit()
{
    QApplication::closeAllWindows();
}

} // namespace Orbel::SessionMan
