// Autosave as the timer drives it: where the copy goes, what a save and a
// close do to it, what is refused, and a link planted at the copy's name.
#include "app/appenv.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentobj.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <memory>

#include <unistd.h>

using Orbel::DocMan::DocumentManager;
using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Document::DocumentObj;
using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::OrbelBase::AppEnv;
using Orbel::Test::DocManagerServices;
using Orbel::Test::readFile;

namespace {

// Below the options page's own minimum, as a test needs it.
void setInterval(int seconds)
{
    // The same string is passed for both of the first two arguments of setVariable. The value is a
    // whole number of seconds, and 0 means no timer runs, as noTimerWithoutAnInterval checks.
    const QString name = QStringLiteral("autosaveintervalsecs");
    AppEnv::Instance()->setVariable(name, name, QVariant(seconds));
}

// Whether a lock is held by a live owner (this process counts).
bool lockIsHeld(const QString& lockPath)
{
    // The check works by trying to take the lock once, without waiting. If that succeeds the probe
    // gives the lock up again when it goes out of scope, so a free path is left with no lock file,
    // and a leftover file naming an ended process is removed on the way. Call it only where losing
    // such a leftover does not matter.
    QLockFile probe(lockPath);
    // Zero turns off expiry by age, so a lock counts as abandoned only when the process it names
    // no longer runs. A second QLockFile in this same process therefore still finds the lock
    // taken.
    probe.setStaleLockTime(0);
    return !probe.tryLock(0);
}

// The lock an instance leaves when it is killed: written as this process
// writes it, naming a process that has ended.
bool writeLockOfDeadProcess(const QString& lockPath)
{
    // A real child process supplies an id that was valid a moment ago. The sleep only has to
    // outlast the few calls before the kill. False is returned as soon as a step fails, so the
    // caller must check the result.
    QProcess child;
    child.start(QStringLiteral("sleep"), { QStringLiteral("60") });
    if (!child.waitForStarted(5000))
        return false;
    // The id has to be read while the child runs, since QProcess reports 0 once it has ended.
    const QByteArray deadPid = QByteArray::number(child.processId());
    child.kill();
    // Waiting also reaps the child. A killed child that nobody has waited for keeps its process
    // id, and the lock would still seem to have a living owner.
    if (!child.waitForFinished(5000))
        return false;
    QByteArray contents;
    {
        // The block takes a real lock to get genuine contents, and the file is read while the lock
        // is held. Leaving the block removes the file, which clears the path for the altered one
        // written below.
        QLockFile live(lockPath);
        if (!live.tryLock(0))
            return false;
        contents = readFile(lockPath);
    }
    // The owner's process id is the first line of the lock file, so only the text before the first
    // newline is exchanged. With an id of 4321 and a dead id of 5005, "4321\napp\nhost\n" becomes
    // "5005\napp\nhost\n", as mid(end) keeps the newline. An end of -1 (no newline) or 0 (no id)
    // means there is nothing usable to alter.
    const qsizetype end = contents.indexOf('\n');
    if (end <= 0)
        return false;
    return Orbel::Test::writeFile(lockPath, deadPid + contents.mid(end));
}

} // namespace

// Drives autosave through real windows and documents, with a fresh set of services and folders for
// each test function and each data row. Most tests open a changed document, then either let its
// one-second timer run or call the autosave directly, and look at the copy on disk, the document's
// state and the log. A named document's copy is its file name plus "~"; an untitled one's is its
// uuid plus ".vlod~" in the documents folder, guarded by a lock file. Question boxes do not block,
// so the tests click their buttons and then wait for the outcome.
class TestAutoSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noTimerWithoutAnInterval();
    void untitledDocumentOfferedBackAfterACrash();
    void namedDocumentBesideItsFileUntilSaved();
    void unchangedDocumentIsNotAutosaved();
    void switchedOffStopsTheWrites();
    void modalWindowHoldsTheTimer();
    void readOnlyCopyIsLeftAlone();
    void plantedLinkIsReplaced();
    void failedAutosaveKeepsTheLastCopy();
    void restoredIdOnlyFromTheDocument();
    void restoredDocumentAsksBeforeClosing();
    void discardedChangesAreNotWrittenWhileClosing();
    void autoSaveInfo();
    void copyOfAnotherLiveInstanceIsLeftAlone_data();
    void copyOfAnotherLiveInstanceIsLeftAlone();
    void untitledCopyLockedWhileItsDocumentIsOpen_data();
    void untitledCopyLockedWhileItsDocumentIsOpen();
    void copyHeldByAnotherInstanceIsNotWrittenOver();

private:
    // Only builds the path; nothing is created there.
    QString documentPath(const QString& name) const { return QDir(m_services->documentsFolder()).filePath(name); }
    DocWindow* changedNamedWindow(const QString& name);

    std::unique_ptr<DocManagerServices> m_services;
    // Borrowed from m_services, which destroys the manager, so it is valid only between init and
    // cleanup.
    DocumentManagerSingleton* m_manager = nullptr;
};

void TestAutoSave::init()
{
    // Both flags are needed: the tests open real windows and ask them for their own document
    // manager.
    m_services = std::make_unique<DocManagerServices>(true, true);
    m_manager = m_services->manager();
    // The option is set for each test because some tests switch it off. One second keeps the waits
    // short: the 5000 ms limits below leave room for several ticks.
    AppEnv::Instance()->setAutoSaveFiles(true);
    setInterval(1);
}

void TestAutoSave::cleanup()
{
    // The borrowed pointer is cleared first, so it never outlives the services that own its
    // target.
    m_manager = nullptr;
    m_services.reset();
}

// Writes a native file of two ideas, opens it and adds a third, which leaves a named document with
// unsaved changes. The title "Since the last save" exists only in memory, so finding it in a copy
// proves that the copy holds the unsaved state. Returns null when the file cannot be written or
// opened, so callers verify the window before using it.
DocWindow* TestAutoSave::changedNamedWindow(const QString& name)
{
    const QString path = documentPath(name);
    if (!Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(2)))
        return nullptr;
    DocWindow* window = Orbel::Test::fileWindow(m_manager, path);
    if (window)
        Orbel::Test::addIdeas(Orbel::Test::documentOf(window), { QStringLiteral("Since the last save") });
    return window;
}

void TestAutoSave::noTimerWithoutAnInterval()
{
    // Set before the window opens, so the document starts out with no interval.
    setInterval(0);
    DocWindow* window = changedNamedWindow(QStringLiteral("never.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(!doc->isAutoSaveTimerActive());
    QVERIFY(doc->nextAutoSaveTime().isNull());
    // The document is already open here, so this checks that a changed interval reaches existing
    // documents and not just new ones.
    setInterval(1);
    QVERIFY(doc->isAutoSaveTimerActive());
}

void TestAutoSave::untitledDocumentOfferedBackAfterACrash()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(!Orbel::Test::addIdeas(doc, { QStringLiteral("Untitled work") }).isEmpty());
    // An untitled document has no file to sit beside, so its copy's name comes from its uuid and
    // lies in the documents folder.
    const QString expected = documentPath(doc->uuid().toString() + QStringLiteral(".vlod~"));

    // The document's own timer, through the window manager's gates.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(expected), 5000);
    QCOMPARE(doc->autoSaveFileName(), expected);
    // An autosave is not a save: the document stays dirty and gets no file name from the copy.
    QVERIFY(doc->isDirty());
    QVERIFY(doc->fileName().isEmpty());
    QVERIFY(m_services->logHas(DocumentManagerSingleton::LogInfo, QStringLiteral("Autosaved to \"%1\"").arg(expected)));
    // Kept in memory because deleting the window below also removes the file.
    const QByteArray copy = readFile(expected);
    QVERIFY(copy.contains("Untitled work"));

    // A crash: the window goes, and the copy with it only because the
    // registry lets the document go; put it back as a crash leaves it.
    delete window;
    // The document's deferred deletion must have run before the copy is written back, or it could
    // remove the file just restored.
    Orbel::Test::flushDeferredDeletes();
    QVERIFY(Orbel::Test::writeFile(expected, copy));

    // Finds the copy and asks about it without blocking, which is why the box can be looked up on
    // the next line.
    m_manager->doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDoc();
    QMessageBox* box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Autosave Files found, restore?"));
    box->button(QMessageBox::Yes)->click();
    // The restored window appears some time after the click. The count starts from none, as the
    // first window was deleted above.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->windowCount(), 1, 10000);
    auto* restored = Orbel::Test::documentOf(DocWindowManagerSingleton::Instance()->windows().value(0));
    QVERIFY(restored);
    // The restored content has no file of its own yet, so the document must come back dirty and
    // unnamed; otherwise it could be closed without a question.
    QVERIFY(restored->isDirty());
    QVERIFY(restored->ideaCount() > 0);
    QVERIFY(restored->fileName().isEmpty());
}

void TestAutoSave::namedDocumentBesideItsFileUntilSaved()
{
    DocWindow* window = changedNamedWindow(QStringLiteral("plan.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const QString copy = doc->fileName() + QLatin1Char('~');
    // Goes through the window's own document manager, without waiting for a tick.
    QVERIFY(Orbel::Test::documentManagerOf(window)->autoSave(doc));
    QVERIFY(QFileInfo::exists(copy));
    QCOMPARE(doc->autoSaveFileName(), copy);
    QVERIFY(doc->isDirty());

    // A real save makes the copy obsolete, so both the file and the name the document remembers
    // for it must go.
    QVERIFY(m_manager->saveWindowDocument(window));
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(doc->autoSaveFileName().isEmpty());
}

void TestAutoSave::unchangedDocumentIsNotAutosaved()
{
    const QString path = documentPath(QStringLiteral("still.vlod"));
    QVERIFY(Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(2)));
    DocWindow* window = Orbel::Test::fileWindow(m_manager, path);
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(!doc->isDirty());
    // Runs directly what a timer tick would run, so the test need not wait.
    doc->callAutoSave();
    QVERIFY(!QFileInfo::exists(path + QLatin1Char('~')));
    // The time is recorded even though nothing was written, which shows that the call did run and
    // that the missing copy is not just a tick that never came.
    QVERIFY(doc->lastAutoSaveTime().isValid());
}

void TestAutoSave::switchedOffStopsTheWrites()
{
    DocWindow* window = changedNamedWindow(QStringLiteral("off.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    // Checked first, so that the inactive timer below can be put down to the option.
    QVERIFY(doc->isAutoSaveTimerActive());
    AppEnv::Instance()->setAutoSaveFiles(false);
    QVERIFY(!doc->isAutoSaveTimerActive());
    // A whole interval and more passes without a copy.
    QSignalSpy log(m_manager, &DocumentManagerSingleton::logMessage);
    // wait returns false when no signal arrives in time. At a one-second interval, 1500 ms would
    // hold at least one tick, and a written copy would show as an "Autosaved to" line in this log.
    QVERIFY(!log.wait(1500));
    QVERIFY(!QFileInfo::exists(doc->fileName() + QLatin1Char('~')));
}

void TestAutoSave::modalWindowHoldsTheTimer()
{
    DocWindow* window = changedNamedWindow(QStringLiteral("held.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    // This listens to the window's own document manager, which reports the held autosave, and not
    // to the singleton. Argument 0 of the signal is the level, argument 1 the text.
    QSignalSpy log(Orbel::Test::documentManagerOf(window), &DocumentManager::logMessage);
    QDialog options;
    // Shown with show and not exec, so the test keeps control and the timer keeps ticking while
    // the modal window is up.
    options.setModal(true);
    options.show();
    QTRY_VERIFY_WITH_TIMEOUT(!log.isEmpty(), 5000);
    QCOMPARE(log.at(0).at(1).toString(),
             QStringLiteral("Autosave: Cannot autosave while there is a settings or options window open"));
    QVERIFY(!QFileInfo::exists(doc->fileName() + QLatin1Char('~')));
    // A held tick must leave the document marked as needing an autosave. That is what lets a later
    // tick write the copy once the window is hidden.
    QVERIFY(doc->needsAutoSave());
    options.hide();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(doc->fileName() + QLatin1Char('~')), 5000);
    QTRY_VERIFY(!doc->needsAutoSave());
}

void TestAutoSave::readOnlyCopyIsLeftAlone()
{
    if (geteuid() == 0)
        QSKIP("file permissions do not bind the superuser");
    DocWindow* window = changedNamedWindow(QStringLiteral("ro.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const QString copy = doc->fileName() + QLatin1Char('~');
    QVERIFY(Orbel::Test::writeFile(copy, "an older copy"));
    // Only the copy is read-only; its folder stays writable. Replacing the file by a rename would
    // therefore still work, so the refusal has to come from looking at the copy's own permissions.
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner));
    QVERIFY(!m_manager->autoSave(doc));
    // Restored before the checks, because a failing check leaves the function at once.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(readFile(copy), QByteArray("an older copy"));
    QVERIFY(m_services->logHas(DocumentManagerSingleton::LogWarning,
                               QStringLiteral("Failed to autosave because \"%1\" is Read-Only.").arg(doc->fileName())));
}

void TestAutoSave::plantedLinkIsReplaced()
{
    DocWindow* window = changedNamedWindow(QStringLiteral("linked.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const QString victim = QDir(m_services->root()).filePath(QStringLiteral("victim.txt"));
    QVERIFY(Orbel::Test::writeFile(victim, "precious"));
    const QString copy = doc->fileName() + QLatin1Char('~');
    // The link stands at the copy's name and points to the victim file. Simply opening that name
    // for writing would follow the link and overwrite the victim.
    QVERIFY(QFile::link(victim, copy));

    QVERIFY(m_manager->autoSave(doc));
    QCOMPARE(readFile(victim), QByteArray("precious"));
    // isSymLink looks at the entry itself, while readFile would follow a link. Together the three
    // checks show that the victim is untouched and that a regular file with the new content has
    // taken the link's place.
    QVERIFY(!QFileInfo(copy).isSymLink());
    QVERIFY(readFile(copy).contains("Since the last save"));
}

void TestAutoSave::failedAutosaveKeepsTheLastCopy()
{
    DocWindow* window = changedNamedWindow(QStringLiteral("full.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    const QString copy = doc->fileName() + QLatin1Char('~');
    QVERIFY(Orbel::Test::writeFile(copy, "the last good copy"));
    // Declared outside the block so the result can be checked after the limit is lifted; the limit
    // should affect the autosave and not the test's own output.
    bool written = true;
    {
        Orbel::Test::FileSizeLimit limit(256);
        written = m_manager->autoSave(doc);
    }
    QVERIFY(!written);
    // The old copy survives only if the new content is not written straight over it: truncating
    // the file first would lose the last good state when the write fails.
    QCOMPARE(readFile(copy), QByteArray("the last good copy"));
    QVERIFY(m_services->logHas(DocumentManagerSingleton::LogWarning,
                               QStringLiteral("Failed to autosave document to %1.").arg(copy)));
    // A failed autosave is reported in the log alone, so it does not interrupt the user with a
    // box.
    QVERIFY(!Orbel::Test::shownMessageBox());
}

void TestAutoSave::restoredIdOnlyFromTheDocument()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(!Orbel::Test::addIdeas(doc, { QStringLiteral("Untitled") }).isEmpty());
    const QString own = documentPath(doc->uuid().toString() + QStringLiteral(".vlod~"));

    // A name from elsewhere is not written to; one where untitled copies
    // live is kept.
    for (const QString& stored :
         { QStringLiteral("../../outside.vlod~"), QDir(m_services->root()).filePath(QStringLiteral("outside.vlod~")) }) {
        // Two stored names are tried, a relative one that climbs out of the folder and an absolute
        // one under the test root. Both must give way to the name made from the document's own
        // uuid.
        doc->setAutoSaveFileName(stored);
        QCOMPARE(m_manager->autoSavePathFor(doc), own);
    }
    const QString inside = documentPath(QStringLiteral("{00000000-0000-0000-0000-000000000001}.vlod~"));
    // This name has a different uuid but lies in the documents folder, so it is kept. A restored
    // document depends on that to go on using the copy it came from.
    doc->setAutoSaveFileName(inside);
    QCOMPARE(m_manager->autoSavePathFor(doc), inside);
}

void TestAutoSave::restoredDocumentAsksBeforeClosing()
{
    // A fresh uuid that belongs to no open document, as for a copy left by an earlier run.
    const QString copy = documentPath(QUuid::createUuid().toString() + QStringLiteral(".vlod~"));
    QVERIFY(Orbel::Test::writeFile(copy, Orbel::Test::nativeBytes(2)));
    m_manager->doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDoc();
    QMessageBox* question = Orbel::Test::shownMessageBox();
    QVERIFY(question);
    question->button(QMessageBox::Yes)->click();
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->windowCount(), 1, 10000);
    DocWindow* window = DocWindowManagerSingleton::Instance()->windows().value(0);
    QVERIFY(window);

    QPointer<DocWindow> guarded = window;
    // close returns false because the question is still open; the window may go only after the
    // answer.
    QVERIFY(!window->close());
    QMessageBox* box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Save Document?"));
    QCOMPARE(box->text(), QStringLiteral("The document has changed."));
    // Until the question is answered the copy is the only file holding this content, so asking
    // must not remove it.
    QVERIFY(QFileInfo::exists(copy));
    box->button(QMessageBox::Discard)->click();
    QTRY_VERIFY(!guarded || !guarded->isVisible());
    // Discarding closes the window, and the copy goes with the document, whose deletion may still
    // be pending.
    Orbel::Test::flushDeferredDeletes();
    QTRY_VERIFY(!QFileInfo::exists(copy));
}

void TestAutoSave::discardedChangesAreNotWrittenWhileClosing()
{
    DocWindow* window = changedNamedWindow(QStringLiteral("discarded.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(doc->needsAutoSave());
    const QString copy = documentPath(QStringLiteral("discarded.vlod~"));
    // Both objects can be deleted during the close, and a QPointer turns null when that happens,
    // so the checks below never touch a dead object.
    QPointer<DocWindow> guarded = window;
    QPointer<DocumentObj> guardedDoc = doc;

    QVERIFY(!window->close());
    QMessageBox* box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    box->button(QMessageBox::Discard)->click();
    // The timer's tick on a close slow enough to let it come.
    QVERIFY(guardedDoc);
    // The document is still alive and still differs from its file at this point. The tick must
    // nevertheless write nothing, since the user has just given up those changes.
    doc->callAutoSave();

    QVERIFY2(!QFileInfo::exists(copy), "the discarded change was written to the autosave copy");
    QTRY_VERIFY(!guarded || !guarded->isVisible());
    Orbel::Test::flushDeferredDeletes();
    // Checked again once the close has finished, in case a late step wrote the copy.
    QVERIFY(!QFileInfo::exists(copy));
}

void TestAutoSave::autoSaveInfo()
{
    DocWindow* window = changedNamedWindow(QStringLiteral("info.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    DocumentManager* manager = Orbel::Test::documentManagerOf(window);
    QSignalSpy log(manager, &DocumentManager::logMessage);
    const QString name = doc->fileName();

    manager->showAutoSaveInfo();
    // Only the beginning is compared, as the time left varies from run to run.
    QVERIFY(log.last().at(1).toString().startsWith(
        QStringLiteral("Autosave is enabled for \"%1\", next autosave in ").arg(name)));
    QCOMPARE(log.last().at(0).toInt(), int(DocumentManagerSingleton::LogStatus));

    QVERIFY(manager->autoSave(doc));
    // Marks the current version as the autosaved one, which is what "has not changed since last
    // autosave" is judged by.
    doc->setAutoSaveVersion(doc->version());
    manager->showAutoSaveInfo();
    QCOMPARE(log.last().at(1).toString(),
             QStringLiteral("Autosave is enabled for \"%1\", but file has not changed since last autosave.").arg(name));

    // The version still matches, yet the report now speaks of the option: a switched-off option is
    // reported ahead of an unchanged document.
    AppEnv::Instance()->setAutoSaveFiles(false);
    manager->showAutoSaveInfo();
    QCOMPARE(log.last().at(1).toString(),
             QStringLiteral("Autosave property is enabled for \"%1\", but disabled in options (check "
                            "Tools->Options->General->AutoSave).")
                 .arg(name));

    // The option is still off here, so this also shows that the document's own setting is reported
    // ahead of the option.
    doc->setAutoSaveEnabled(false);
    manager->showAutoSaveInfo();
    QCOMPARE(log.last().at(1).toString(),
             QStringLiteral("Autosave is disabled for \"%1\". Enable autosave by uploading the file.").arg(name));
}

void TestAutoSave::copyOfAnotherLiveInstanceIsLeftAlone_data()
{
    QTest::addColumn<QString>("lock");
    QTest::addColumn<bool>("offered");

    // The rows differ only in the lock beside the copy. A missing lock and one naming an ended
    // process both leave the copy free to offer; a lock with a living owner keeps it off the list.
    QTest::newRow("no lock") << QStringLiteral("none") << true;
    QTest::newRow("lock of a killed instance") << QStringLiteral("stale") << true;
    QTest::newRow("lock of a running instance") << QStringLiteral("live") << false;
}

void TestAutoSave::copyOfAnotherLiveInstanceIsLeftAlone()
{
    QFETCH(QString, lock);
    QFETCH(bool, offered);

    const QString name = QUuid::createUuid().toString() + QStringLiteral(".vlod~");
    const QString copy = documentPath(name);
    const QString lockPath = DocumentManagerSingleton::autoSaveLockPath(copy);
    // A copy nobody holds, so that the questions come in every row.
    const QString freeName = QUuid::createUuid().toString() + QStringLiteral(".vlod~");
    const QString freeCopy = documentPath(freeName);
    for (const QString& path : { copy, freeCopy })
        QVERIFY(Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(1)));
    // A second lock object in this process stands in for the other instance. It takes the lock in
    // the "live" row alone and holds it until the function ends.
    QLockFile otherInstance(lockPath);
    otherInstance.setStaleLockTime(0);
    if (lock == QLatin1String("live"))
        QVERIFY(otherInstance.tryLock(0));
    else if (lock == QLatin1String("stale"))
        QVERIFY(writeLockOfDeadProcess(lockPath));

    m_manager->doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDocThrow();
    QStringList listed;
    for (const auto& entry : m_manager->unnamedAutoSaveList())
        listed.append(entry.fileName);
    // The free copy must be listed in each row, so a missing entry for the other one comes from
    // its lock and not from a search that found nothing.
    QCOMPARE(listed.contains(name), offered);
    QVERIFY(listed.contains(freeName));
    QMessageBox* box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    // The number in the text counts offered copies only: 2 in the first two rows, 1 when the other
    // instance holds its copy.
    QVERIFY2(box->text().contains(QStringLiteral("Found %1 unnamed file(s)").arg(offered ? 2 : 1)),
             qPrintable(box->text()));
    // While the questions are open the offered copies are this instance's.
    QVERIFY(lockIsHeld(lockPath));
    QVERIFY(lockIsHeld(DocumentManagerSingleton::autoSaveLockPath(freeCopy)));

    // Declining the restore leads to a second question, whether to delete the files. The title is
    // waited for so that the click below cannot land on the first box.
    box->button(QMessageBox::No)->click();
    QTRY_VERIFY(Orbel::Test::shownMessageBox()
                && Orbel::Test::shownMessageBox()->windowTitle() == QStringLiteral("Delete Autosave Files?"));
    Orbel::Test::shownMessageBox()->button(QMessageBox::Yes)->click();
    QTRY_VERIFY(!Orbel::Test::shownMessageBox());

    QVERIFY(!QFile::exists(freeCopy));
    // Agreeing to delete covers only what was offered, so the copy survives in the "live" row
    // alone.
    QCOMPARE(QFile::exists(copy), !offered);
    // Nothing of this instance's is left behind; the other's lock stays.
    QVERIFY(!QFileInfo::exists(DocumentManagerSingleton::autoSaveLockPath(freeCopy)));
    // With no lock at the start, the one taken for the questions is gone again; the dead process's
    // lock has been taken over and removed too. Only the "live" row still has a lock file.
    QCOMPARE(QFileInfo::exists(lockPath), lock == QLatin1String("live"));
}

void TestAutoSave::untitledCopyLockedWhileItsDocumentIsOpen_data()
{
    QTest::addColumn<bool>("restored");

    // A copy comes to belong to a document in two ways, by a first autosave or by a restore, and
    // the lock must behave the same in both.
    QTest::newRow("written by the timer") << false;
    QTest::newRow("restored at start") << true;
}

void TestAutoSave::untitledCopyLockedWhileItsDocumentIsOpen()
{
    QFETCH(bool, restored);

    DocWindow* window = nullptr;
    QString copy;
    if (restored) {
        copy = documentPath(QUuid::createUuid().toString() + QStringLiteral(".vlod~"));
        QVERIFY(Orbel::Test::writeFile(copy, Orbel::Test::nativeBytes(2)));
        m_manager->doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDocThrow();
        QMessageBox* box = Orbel::Test::shownMessageBox();
        QVERIFY(box);
        box->button(QMessageBox::Yes)->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_manager->windowCount(), 1, 10000);
        window = DocWindowManagerSingleton::Instance()->windows().value(0);
        QVERIFY(window);
        // The restored document remembers the file it came from, so later autosaves and the
        // removal at the end act on that file.
        QCOMPARE(Orbel::Test::documentOf(window)->autoSaveFileName(), copy);
    } else {
        window = Orbel::Test::blankWindow(m_manager);
        QVERIFY(window);
        DocumentObj* doc = Orbel::Test::documentOf(window);
        QVERIFY(!Orbel::Test::addIdeas(doc, { QStringLiteral("Untitled work") }).isEmpty());
        copy = documentPath(doc->uuid().toString() + QStringLiteral(".vlod~"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copy), 5000);
    }
    const QString lockPath = DocumentManagerSingleton::autoSaveLockPath(copy);
    // The lock outlasts the write or the restore. Another instance starting now would find it held
    // and not offer this copy.
    QVERIFY(lockIsHeld(lockPath));

    delete window;
    // The comma expression flushes pending deletions on each poll and then counts, because the
    // document may go later than its window. The copy and its lock are checked only once no
    // document is left.
    QTRY_VERIFY((Orbel::Test::flushDeferredDeletes(), Orbel::Test::liveDocumentCount() == 0));
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(!QFileInfo::exists(lockPath));
}

void TestAutoSave::copyHeldByAnotherInstanceIsNotWrittenOver()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(!Orbel::Test::addIdeas(doc, { QStringLiteral("Mine") }).isEmpty());
    // The path is known from the uuid before any autosave, so the test can occupy it first.
    const QString copy = documentPath(doc->uuid().toString() + QStringLiteral(".vlod~"));
    QVERIFY(Orbel::Test::writeFile(copy, "the other instance's copy"));
    QLockFile otherInstance(DocumentManagerSingleton::autoSaveLockPath(copy));
    otherInstance.setStaleLockTime(0);
    QVERIFY(otherInstance.tryLock(0));

    // The refusal must come before the file is touched, which the unchanged content below
    // confirms.
    QVERIFY(!m_manager->autoSave(doc));
    QCOMPARE(readFile(copy), QByteArray("the other instance's copy"));
    QVERIFY(m_services->logHas(DocumentManagerSingleton::LogWarning,
                               QStringLiteral("Failed to autosave document to %1.").arg(copy)));
    // A refused autosave must not leave the document claiming a copy that belongs to someone else.
    QVERIFY(doc->autoSaveFileName().isEmpty());

    // Once that instance is gone the copy is this one's.
    otherInstance.unlock();
    // The earlier refusal is not remembered: the next attempt takes the free lock, writes over the
    // old content and goes on holding the lock afterwards.
    QVERIFY(m_manager->autoSave(doc));
    QVERIFY(readFile(copy).contains("Mine"));
    QVERIFY(lockIsHeld(DocumentManagerSingleton::autoSaveLockPath(copy)));
}

ORBEL_TEST_MAIN(TestAutoSave)
#include "tst_autosave.moc"
