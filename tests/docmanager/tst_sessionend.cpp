// The end of a session that asks nobody (SIGTERM): the changed documents'
// autosave copies are written and outlive their windows, for the next start
// to offer back.
#include "app/appenv.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentobj.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUuid>

#include <memory>

#include <unistd.h>

using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Document::DocumentObj;
using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::OrbelBase::AppEnv;
using Orbel::Test::DocManagerServices;
using Orbel::Test::readFile;

// Checks that ending a session without questions saves the unsaved work into autosave copies. Each
// test gets fresh services with timed autosaving off, opens windows through namedWindow, and calls
// keepUnsavedChangesForNextStart, whose result says whether all changes could be kept. One test
// then closes the windows by force and runs the startup step to see the untitled copy offered
// again. The other blocks the copy and expects a failure and a log entry.
class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void changedDocumentsKeepTheirCopies();
    void aCopyThatCannotBeWrittenIsReported();

private:
    QString documentPath(const QString& name) const { return QDir(m_services->documentsFolder()).filePath(name); }
    // With "changed" set, an idea is added after loading, so the document differs from its file.
    DocWindow* namedWindow(const QString& name, bool changed);

    std::unique_ptr<DocManagerServices> m_services;
    DocumentManagerSingleton* m_manager = nullptr;
};

void TestSessionEnd::init()
{
    m_services = std::make_unique<DocManagerServices>(true, true);
    m_manager = m_services->manager();
    // No timer writes copies meanwhile: only the session's end does.
    AppEnv::Instance()->setAutoSaveFiles(false);
}

void TestSessionEnd::cleanup()
{
    m_manager = nullptr;
    m_services.reset();
}

// Returns null if the file cannot be written or no window results; callers must check before they
// use it.
DocWindow* TestSessionEnd::namedWindow(const QString& name, bool changed)
{
    const QString path = documentPath(name);
    if (!Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(2)))
        return nullptr;
    DocWindow* window = Orbel::Test::fileWindow(m_manager, path);
    if (window && changed)
        Orbel::Test::addIdeas(Orbel::Test::documentOf(window), { QStringLiteral("Since the last save") });
    return window;
}

void TestSessionEnd::changedDocumentsKeepTheirCopies()
{
    DocWindow* changed = namedWindow(QStringLiteral("changed.vlod"), true);
    DocWindow* unchanged = namedWindow(QStringLiteral("unchanged.vlod"), false);
    DocWindow* untitled = Orbel::Test::blankWindow(m_manager);
    QVERIFY(changed && unchanged && untitled);
    DocumentObj* untitledDoc = Orbel::Test::documentOf(untitled);
    QVERIFY(!Orbel::Test::addIdeas(untitledDoc, { QStringLiteral("Never saved") }).isEmpty());
    // A second window on the changed document: one copy.
    DocWindow* second = DocWindowManagerSingleton::Instance()->createWindow(Orbel::Test::documentOf(changed),
                                                                            QStringLiteral("second"), QRect(), false);
    QVERIFY(second);
    // A named document's copy is its file name plus a tilde. An untitled one has no file name, so
    // its copy is named after the document's uuid and lies in the documents folder.
    const QString changedCopy = documentPath(QStringLiteral("changed.vlod~"));
    const QString untitledCopy = documentPath(untitledDoc->uuid().toString() + QStringLiteral(".vlod~"));

    QVERIFY(m_manager->keepUnsavedChangesForNextStart());
    QVERIFY(readFile(changedCopy).contains("Since the last save"));
    QVERIFY(readFile(untitledCopy).contains("Never saved"));
    // A document without changes gets no copy, as its file already holds everything.
    QVERIFY(!QFileInfo::exists(documentPath(QStringLiteral("unchanged.vlod~"))));

    // The windows go as after Discard; the copies stay.
    for (DocWindow* window : DocWindowManagerSingleton::Instance()->windows())
        window->forceClose();
    QTRY_COMPARE(m_manager->windowCount(), 0);
    // The comma expression flushes pending deletions at every poll and then counts, so the wait
    // can succeed only once the documents themselves are gone, not merely their windows.
    QTRY_VERIFY((Orbel::Test::flushDeferredDeletes(), Orbel::Test::liveDocumentCount() == 0));
    QVERIFY(QFileInfo::exists(changedCopy));
    QVERIFY(QFileInfo::exists(untitledCopy));

    // The next start offers the untitled one back.
    m_manager->doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDocThrow();
    // Two copies lie in the folder, but the list holds one: changed.vlod~ belongs to a named
    // document and is not among the unnamed ones.
    QCOMPARE(m_manager->unnamedAutoSaveList().size(), 1);
    QCOMPARE(m_manager->unnamedAutoSaveList().constFirst().fileName, QFileInfo(untitledCopy).fileName());
}

void TestSessionEnd::aCopyThatCannotBeWrittenIsReported()
{
    if (::geteuid() == 0)
        QSKIP("file permissions do not bind the superuser");
    DocWindow* window = namedWindow(QStringLiteral("stuck.vlod"), true);
    QVERIFY(window);
    const QString copy = documentPath(QStringLiteral("stuck.vlod~"));
    QVERIFY(Orbel::Test::writeFile(copy, "an older copy"));
    // The older copy exists and cannot be written, which makes keeping the changes fail for this
    // document.
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner));
    QVERIFY(!m_manager->keepUnsavedChangesForNextStart());
    // Made writable again before the log check, which leaves the test if it fails.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    // The entry names the document the user knows, not the copy that could not be written.
    QVERIFY(m_services->logHas(DocumentManagerSingleton::LogError,
                               QStringLiteral("The changes to %1 could not be kept.")
                                   .arg(QDir::toNativeSeparators(documentPath(QStringLiteral("stuck.vlod"))))));
}

ORBEL_TEST_MAIN(TestSessionEnd)

#include "tst_sessionend.moc"
