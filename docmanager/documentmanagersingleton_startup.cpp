// The start-up document flow: unnamed autosaves offered back, then the
// Getting Started example or a blank document, then the queued files or the
// getting-started question, and the home page. Each step after a question
// is a slot the question's button calls.
#include "app/appenv.h"
#include "app/help/helpmanager.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/util/exception.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentobj.h"
#include "widgets/dialogs/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace Orbel::DocMan {

using Document::DocumentObj;
using FeatureMan::FeatureManager;
using FeatureMan::Features;

namespace {

// Without an AppEnv instance the result is empty, and callers must test for that: QDir on an empty
// path means the working directory.
QString userDocumentsFolder()
{
    return OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance()->userDocumentsFolder() : QString();
}

} // namespace

// Guard around the throwing form below. Qt doesn't support exceptions passing through its event
// loop, so a Util::Exception ends here in an error box over the first main window.
void DocumentManagerSingleton::doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDoc()
{
    try {
        doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDocThrow();
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(firstMainWindow(), e);
    }
}

// Collects the copies that may be offered, takes a lock on each and asks one question about them
// all. When nothing can be offered, it goes straight on to the start-up document.
void DocumentManagerSingleton::doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDocThrow()
{
    emitLogMessage(LogInfo, tr("Checking for unnamed autosave files..."));
    const QString folder = userDocumentsFolder();
    // The test for an empty folder keeps the working directory from being searched. Hidden files
    // are listed too, and the sorting by name fixes the order in which copies are restored.
    const QStringList names =
        folder.isEmpty() ? QStringList()
                         : QDir(folder).entryList({ unnamedAutoSavePattern() }, QDir::Files | QDir::Hidden,
                                                  QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty()) {
        doLoadStartupOrMakeEmptyDocThrow();
        return;
    }
    // Destroying a QLockFile releases it, so leftovers of an earlier pass are dropped before the
    // copies are tried again.
    m_unnamedAutoSaves.clear();
    m_offeredAutoSaveLocks.clear();
    for (const QString& name : names) {
        // The id is the part of the name before the first dot. A name that starts with a dot, or
        // whose first part is no UUID, gives a null id and is skipped, as is the copy of a
        // document already registered here.
        const QUuid id = QUuid::fromString(name.section(QLatin1Char('.'), 0, 0));
        if (id.isNull() || isDocumentRegistered(id))
            continue;
        // A copy another running instance still writes is its own; the lock
        // stays taken while the questions are open.
        std::unique_ptr<QLockFile> lock = tryLockAutoSaveCopy(QDir(folder).filePath(name));
        if (!lock)
            continue;
        // The file name is the key that later joins the lock to its list entry. With three names
        // found, one without an id and one locked elsewhere, a single entry remains and the
        // question speaks of 1 file.
        m_offeredAutoSaveLocks[name] = std::move(lock);
        m_unnamedAutoSaves.append({ name, false });
    }
    if (m_unnamedAutoSaves.isEmpty()) {
        doLoadStartupOrMakeEmptyDocThrow();
        return;
    }
    // The answers arrive as slot calls without arguments, so the names and locks have to wait in
    // members until then.
    UIUtil::MessageBox::question(
        firstMainWindow(), tr("Autosave Files found, restore?"),
        tr("Found %1 unnamed file(s) that have been saved automatically, do you want to restore them?")
            .arg(m_unnamedAutoSaves.size()),
        { { QMessageBox::Yes, {}, this, SLOT(doRestoreUnnamedAutoSave()) },
          { QMessageBox::No, {}, this, SLOT(askUserIfDeleteUnnamedAutoSave()) } },
        QMessageBox::Yes);
}

void DocumentManagerSingleton::doRestoreUnnamedAutoSave()
{
    try {
        doRestoreUnnamedAutoSaveThrow();
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(firstMainWindow(), e);
    }
}

// Opens each offered copy in its own window and hands over its lock. A copy that gives no document
// or no window is passed over and the loop goes on.
void DocumentManagerSingleton::doRestoreUnnamedAutoSaveThrow()
{
    const qsizetype count = m_unnamedAutoSaves.size();
    emitLogMessage(LogInfo, tr("Restoring %1 unnamed autosave files...").arg(count));
    const QString folder = userDocumentsFolder();
    // Counts windows rather than documents read: if two of three copies get a window, the start is
    // complete, and only a count of 0 falls back to the start-up document.
    int windowsMade = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QString path = folder + QLatin1Char('/') + m_unnamedAutoSaves.at(i).fileName;
        emitLogMessage(LogInfo, tr("Restoring unnamed autosave file %1 (%2 of %3)").arg(path).arg(i).arg(count));
        nextUntitledNumber();
        auto doc = readNativeDocumentThrow(path, QString(), true, false, false, false);
        if (!doc)
            continue;
        // Taken before the move, because doc is empty afterwards. The QPointer turns null if the
        // document is destroyed while its window is being shown.
        const QPointer<DocumentObj> restored = doc.get();
        // A null result means no window was made; the document was then destroyed with the
        // argument, and the lock stays in the map.
        if (showInNewWindow(std::move(doc), path, QRect(), false)) {
            m_unnamedAutoSaves[i].restored = true;
            ++windowsMade;
            // The restored document writes this copy from now on.
            auto lock = m_offeredAutoSaveLocks.find(m_unnamedAutoSaves.at(i).fileName);
            // Moving the lock out leaves an empty pointer in the map, so the clear() after the
            // loop releases only the locks of copies that were not restored.
            if (restored && lock != m_offeredAutoSaveLocks.end())
                holdAutoSaveLock(restored, path, std::move(lock->second));
        }
    }
    m_offeredAutoSaveLocks.clear();
    // Restored windows are the start: no blank document and no question;
    // queued files load when the application is ready.
    if (windowsMade == 0)
        doLoadStartupOrMakeEmptyDoc();
}

void DocumentManagerSingleton::askUserIfDeleteUnnamedAutoSave()
{
    // The locks are still held during this second question. No leaves the files on disk, and the
    // start-up step then releases them.
    UIUtil::MessageBox::question(
        firstMainWindow(), tr("Delete Autosave Files?"),
        tr("Do you want to remove the %1 autosave files?").arg(m_unnamedAutoSaves.size()),
        { { QMessageBox::Yes, {}, this, SLOT(doDeleteUnnamedAutoSaveAndLoadStartupOrMakeEmptyDoc()) },
          { QMessageBox::No, {}, this, SLOT(doLoadStartupOrMakeEmptyDoc()) } },
        QMessageBox::Yes);
}

void DocumentManagerSingleton::doDeleteUnnamedAutoSaveAndLoadStartupOrMakeEmptyDoc()
{
    const QString folder = userDocumentsFolder();
    for (const UnnamedAutoSaveEntry& entry : std::as_const(m_unnamedAutoSaves)) {
        const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') + entry.fileName);
        emitLogMessage(LogInfo, tr("Deleting %1").arg(path));
        // A file that can't be removed costs only a warning in the log; the start goes on with the
        // next one.
        if (!QFile::remove(path))
            emitLogMessage(LogWarning, tr("Failed to delete '%1'").arg(path));
    }
    // The catching form is used because this slot has no handler of its own.
    doLoadStartupOrMakeEmptyDoc();
}

void DocumentManagerSingleton::doLoadStartupOrMakeEmptyDoc()
{
    try {
        doLoadStartupOrMakeEmptyDocThrow();
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(firstMainWindow(), e);
    }
}

// Common end of every path that restored no window. It starts at most one follow-up by timer, so
// that the calling slot can return to the event loop first.
void DocumentManagerSingleton::doLoadStartupOrMakeEmptyDocThrow()
{
    // The copies offered and neither restored nor deleted are free again.
    m_offeredAutoSaveLocks.clear();
    if (windowCount() == 0 && queuedFileCount() > 0) {
        // Files to open come first, and the start-up document only when none
        // of them opens: a blank window shown for the moment of reading and
        // closed again is not what the user started the program for.
        m_openingStartupFiles = true;
        QTimer::singleShot(0, this, &DocumentManagerSingleton::loadNextFile);
        return;
    }
    // A start that already has a window gets no further document. With no window and files queued,
    // the block above has already returned.
    if (windowCount() == 0)
        makeStartupDocumentWindowThrow();
    if (queuedFileCount() > 0)
        QTimer::singleShot(0, this, &DocumentManagerSingleton::loadNextFile);
    else if (FeatureManager::isEnabled(Features::LoadGettingStartedPage))
        QTimer::singleShot(0, this, &DocumentManagerSingleton::askUserIfLoadGettingStartedPage);
    else if (FeatureManager::isEnabled(Features::OpenFilePreviewDialog))
        QTimer::singleShot(0, this, &DocumentManagerSingleton::runInitialOpenFileDialog);
}

// Tries the Getting Started document and falls through to a blank one if the feature or setting is
// off, no path is found, or the read or the window yields null. An exception from the read goes to
// the caller instead.
void DocumentManagerSingleton::makeStartupDocumentWindowThrow()
{
    if (FeatureManager::isEnabled(Features::LoadStartupFile) && OrbelBase::AppEnv::hasInstance()
        && OrbelBase::AppEnv::Instance()->loadStartupFile()) {
        const QString path = gettingStartedDocumentPath();
        if (!path.isEmpty()) {
            if (auto doc = readNativeDocumentThrow(path, path, false, true, true, false)) {
                // Read in a statement of its own, since the next call moves doc away and the order
                // in which arguments are evaluated is not fixed.
                const QString caption = doc->caption();
                if (showInNewWindow(std::move(doc), caption, QRect(), false))
                    return;
            }
        }
    }
    newDocWindowFromEmptyDoc(QRect());
}

QString DocumentManagerSingleton::gettingStartedDocumentPath() const
{
    if (!OrbelBase::AppEnv::hasInstance())
        return {};
    bool found = false;
    const QString folder = OrbelBase::AppEnv::Instance()->gettingStartedFolder(&found);
    if (!found)
        return {};
    const QStringList names =
        QDir(folder).entryList({ documentFilePattern() }, QDir::AllEntries | QDir::System | QDir::Hidden,
                               QDir::Name | QDir::IgnoreCase);
    // The first name in case-insensitive order wins: of "b" and "A" it is "A". constFirst() must
    // not be called on an empty list, hence the test.
    return names.isEmpty() ? QString() : QDir(folder).filePath(names.constFirst());
}

void DocumentManagerSingleton::askUserIfLoadGettingStartedPage()
{
    const bool newVersion = OrbelBase::AppEnv::hasInstance() && OrbelBase::AppEnv::Instance()->loadStartupPage();
    // The question's Yes and Don't Ask Again act through the help manager:
    // without one there is nothing to ask, and the start goes on as for a
    // version already seen.
    if (newVersion && helpManager()) {
        const QString application = QCoreApplication::applicationName();
        UIUtil::MessageBox::question(
            firstMainWindow(), tr("Want to know how to use %1?").arg(application),
            tr("Want to know how to use %1?").arg(application),
            tr("It looks like you have never used this version of %1. If you are a new user click <b>Yes</b> to get "
               "to grips with %1. It only takes a couple of minutes!")
                .arg(application),
            { { QMessageBox::Yes, {}, this, SLOT(onGettingStartedYes()) },
              { QMessageBox::No, {}, this, SLOT(onGettingStartedNo()) },
              { 0, tr("Don't Ask Again"), this, SLOT(onGettingStartedDontAskAgain()) } },
            QMessageBox::Yes);
        // The home page waits for the answer: the button slots show it, so it does not appear
        // together with the question.
        return;
    }
    if (FeatureManager::isEnabled(Features::OpenFilePreviewDialog))
        QTimer::singleShot(0, this, &DocumentManagerSingleton::runInitialOpenFileDialog);
}

// The help manager is looked up again because it is reached through the first main window, which
// may have gone while the question was open.
void DocumentManagerSingleton::onGettingStartedYes()
{
    if (HelpMan::HelpManager* manager = helpManager())
        manager->loadGettingStartedPage();
    if (FeatureManager::isEnabled(Features::OpenFilePreviewDialog))
        runInitialOpenFileDialog();
}

void DocumentManagerSingleton::onGettingStartedNo()
{
    if (FeatureManager::isEnabled(Features::OpenFilePreviewDialog))
        runInitialOpenFileDialog();
}

void DocumentManagerSingleton::onGettingStartedDontAskAgain()
{
    if (HelpMan::HelpManager* manager = helpManager())
        manager->setLoadGettingStartedPage(QVariant(false));
    runInitialOpenFileDialog();
}

// Opens no file dialog: it shows and raises the home page window, and does nothing when there is
// no main window or no home page.
void DocumentManagerSingleton::runInitialOpenFileDialog()
{
    showHomePageWindow();
}

} // namespace Orbel::DocMan
