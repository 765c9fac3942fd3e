// Sessions: what a log-out write records, and the windows a restore brings
// back, through the real document manager, windows and settings store.
#include "app/appenv.h"
#include "app/sessions/sessionentries.h"
#include "core/uiutil/screenconfiguration.h"
#include "core/util/settings.h"
#include "docmanager/documentmanagersingleton.h"
#include "docmanager/session/sessionmanager.h"
#include "model/document/documentobj.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <memory>

using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::SessionMan::SessionManager;

namespace {

// The tests read and alter the same settings that the session manager uses, so a test can also lay
// out a session by hand.
QSettings* store()
{
    return Orbel::Util::Settings::userSettings();
}

// A missing key and an empty value both give an empty string. Tests that need to know a key is
// absent ask the store with contains() instead.
QString value(const QString& key)
{
    return store()->value(QStringLiteral("Sessions/") + key).toString();
}

// Returns the list by value, so a loop may close windows while it runs over the result.
QList<DocWindow*> openWindows()
{
    return DocWindowManagerSingleton::Instance()->windows();
}

} // namespace

// Most tests write a session, inspect or change its keys in the store, close everything and
// restore it. A session is a group under "Sessions/" with numbered documents and, below them,
// numbered windows. For a document, "filename" is its own name, "realfilename" the file to read
// and "autosave" whether that file is an autosave copy. Closing must be complete before a restore,
// or documents still open would blur the result.
class TestSessions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writeRecordsChangedThroughAutosave_data();
    void writeRecordsChangedThroughAutosave();
    void documentWithoutWindowOnlyNamed();
    void secondWriteLeavesOnlyItsDocuments();
    void oneWritePerRequest();
    void autosaveOfTheSessionSurvivesTheQuit();
    void restoreReopensBothAndActivates();
    void screensDecideTheGeometry_data();
    void screensDecideTheGeometry();
    void unknownIdRestoresNothing();
    void groupGoneAfterFailedRestore();
    void autosaveValues_data();
    void autosaveValues();
    void foreignAutosaveNameIsAPlainDocument();

private:
    QString path(const QString& name) const { return QDir(m_services->documentsFolder()).filePath(name); }
    DocWindow* fileWindow(const QString& name, bool changed);

    std::unique_ptr<Orbel::Test::DocManagerServices> m_services;
};

void TestSessions::init()
{
    m_services = std::make_unique<Orbel::Test::DocManagerServices>(true, true);
    // Created after the services and before any test body, since the tests reach it through
    // Instance().
    SessionManager::create();
}

void TestSessions::cleanup()
{
    // Closes by force, so that a test that stopped halfway with changed documents raises no
    // question here. The windows go before the services they were opened through.
    for (DocWindow* window : openWindows())
        window->forceClose();
    Orbel::Test::flushDeferredDeletes();
    m_services.reset();
}

// Returns null if the file cannot be written. A changed window has one idea more than its file.
DocWindow* TestSessions::fileWindow(const QString& name, bool changed)
{
    const QString file = path(name);
    if (!Orbel::Test::writeFile(file, Orbel::Test::nativeBytes(3)))
        return nullptr;
    DocWindow* window = Orbel::Test::fileWindow(m_services->manager(), file);
    if (window && changed)
        Orbel::Test::addIdeas(Orbel::Test::documentOf(window), { QStringLiteral("Since the last save") });
    return window;
}

// The modes differ in what happens to the changed document: its copy is written at log-out, its
// copy cannot be made, or the session is only a snapshot at suspension.
void TestSessions::writeRecordsChangedThroughAutosave_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("autosave succeeds") << "succeeds";
    QTest::newRow("autosave fails") << "fails";
    QTest::newRow("suspension snapshot") << "suspension";
}

void TestSessions::writeRecordsChangedThroughAutosave()
{
    QFETCH(QString, mode);
    DocWindow* clean = fileWindow(QStringLiteral("clean.vlod"), false);
    DocWindow* changed = fileWindow(QStringLiteral("changed.vlod"), true);
    QVERIFY(clean && changed);
    auto* doc = Orbel::Test::documentOf(changed);
    // Switching autosave off for this one document is how the failure is brought about; the clean
    // document is unaffected.
    if (mode == QLatin1String("fails"))
        doc->setAutoSaveEnabled(false);
    // The suspension handler is given no id; its session is expected under "saved".
    const QString id = mode == QLatin1String("suspension") ? QStringLiteral("saved") : QStringLiteral("s1");
    if (mode == QLatin1String("suspension"))
        SessionManager::Instance()->handleApplicationStateChanged(Qt::ApplicationSuspended);
    else
        SessionManager::Instance()->writeSession(id);

    QCOMPARE(value(id + "/desktopgeometry"), Orbel::UIUtil::screenConfigurationKey());
    // Numbering starts at 1 and follows the order of opening, so the clean document is number 1
    // and the changed one number 2.
    QCOMPARE(value(id + "/document1/filename"), clean->doc()->fileName());
    QCOMPARE(value(id + "/document1/realfilename"), clean->doc()->fileName());
    QCOMPARE(value(id + "/document1/autosave"), QStringLiteral("false"));
    QVERIFY(!value(id + "/document1/window1/geometry").isEmpty());
    QCOMPARE(value(id + "/document2/filename"), doc->fileName());
    if (mode == QLatin1String("fails")) {
        // The changes are nowhere else: the entry names the file, and the
        // document still asks before it closes.
        QCOMPARE(value(id + "/document2/realfilename"), doc->fileName());
        QCOMPARE(value(id + "/document2/autosave"), QStringLiteral("false"));
        QVERIFY(doc->isDirty());
    } else {
        // "filename" still names the document, while "realfilename" points to the copy with the
        // tilde, which holds the changes.
        QCOMPARE(value(id + "/document2/realfilename"), doc->fileName() + QLatin1Char('~'));
        QCOMPARE(value(id + "/document2/autosave"), QStringLiteral("true"));
        QVERIFY(QFileInfo(doc->fileName() + QLatin1Char('~')).isFile());
        // Only the log-out write, after which the program quits, marks clean.
        QCOMPARE(doc->isDirty(), mode == QLatin1String("suspension"));
    }
}

void TestSessions::documentWithoutWindowOnlyNamed()
{
    DocWindow* window = fileWindow(QStringLiteral("a.vlod"), true);
    QVERIFY(window);
    // A second document, open without a window.
    const QString other = path(QStringLiteral("nowindow.vlod"));
    QVERIFY(Orbel::Test::writeFile(other, Orbel::Test::nativeBytes(2)));
    // Held only by this pointer and shown in no window, yet the session still lists it as the
    // second document.
    std::unique_ptr<Orbel::Document::DocumentObj> loose =
        m_services->manager()->readNativeDocumentThrow(other, other, false, false, false, false);
    QVERIFY(loose);
    // Even with changes, such a document gets no copy and keeps its dirty mark; the session
    // records its name and nothing more.
    loose->setDirty(true);
    SessionManager::Instance()->writeSession(QStringLiteral("s"));
    QCOMPARE(value("s/document2/filename"), other);
    QVERIFY(!store()->contains(QStringLiteral("Sessions/s/document2/realfilename")));
    QVERIFY(!store()->contains(QStringLiteral("Sessions/s/document2/autosave")));
    QVERIFY(loose->isDirty());
    QVERIFY(!QFileInfo::exists(other + QLatin1Char('~')));
}

void TestSessions::secondWriteLeavesOnlyItsDocuments()
{
    DocWindow* first = fileWindow(QStringLiteral("one.vlod"), false);
    DocWindow* second = fileWindow(QStringLiteral("two.vlod"), false);
    QVERIFY(first && second);
    SessionManager::Instance()->writeSession(QStringLiteral("s"));
    QVERIFY(store()->contains(QStringLiteral("Sessions/s/document2/filename")));
    QVERIFY(second->close());
    // Waits for the document, not just the window, to go: a document without a window would still
    // be listed in the second write.
    QTRY_COMPARE(Orbel::Test::liveDocumentCount(), 1);
    SessionManager::Instance()->writeSession(QStringLiteral("s"));
    QVERIFY(store()->contains(QStringLiteral("Sessions/s/document1/filename")));
    // The second write uses the same id, so entries of the first must be cleared away. If they
    // were merely overwritten, document2 would remain and a restore would reopen a file closed
    // long before.
    QVERIFY(!store()->contains(QStringLiteral("Sessions/s/document2/filename")));
}

// The desktop's session manager asks once for the commit data and once for
// the state: the second must keep the autosave copy the first recorded.
void TestSessions::oneWritePerRequest()
{
    DocWindow* window = fileWindow(QStringLiteral("changed.vlod"), true);
    QVERIFY(window);
    const QString copy = window->doc()->fileName() + QLatin1Char('~');
    // The second argument identifies the request: the same key stands for the same request, a new
    // key for a new one.
    SessionManager::Instance()->writeSessionOnce(QStringLiteral("xsmp"), QStringLiteral("key1"));
    QVERIFY(!window->doc()->isDirty());
    // By now the document counts as clean. Judged by that alone, the entry would name the file and
    // the changes in the copy would be lost to the restore.
    SessionManager::Instance()->writeSessionOnce(QStringLiteral("xsmp"), QStringLiteral("key1"));
    QCOMPARE(value("xsmp/document1/realfilename"), copy);
    QCOMPARE(value("xsmp/document1/autosave"), QStringLiteral("true"));

    // A checkpoint the program outlives: the next request still finds the
    // changes in the copy, not in the file.
    SessionManager::Instance()->writeSessionOnce(QStringLiteral("xsmp"), QStringLiteral("key2"));
    QCOMPARE(value("xsmp/document1/realfilename"), copy);
    QCOMPARE(value("xsmp/document1/autosave"), QStringLiteral("true"));
    // Changed since: autosaved anew into its copy.
    Orbel::Test::addIdeas(Orbel::Test::documentOf(window), { QStringLiteral("After the checkpoint") });
    QVERIFY(window->doc()->isDirty());
    SessionManager::Instance()->writeSessionOnce(QStringLiteral("xsmp"), QStringLiteral("key3"));
    QCOMPARE(value("xsmp/document1/realfilename"), copy);
    QVERIFY(!window->doc()->isDirty());
    // Saved into its file: the file is what the session names.
    QVERIFY(m_services->manager()->saveWindowDocument(window));
    // The result is not checked, as the save may already have removed the copy.
    QFile::remove(copy);
    // With the changes in the file and no copy left, the entry has to return to the plain file
    // name.
    SessionManager::Instance()->writeSessionOnce(QStringLiteral("xsmp"), QStringLiteral("key4"));
    QCOMPARE(value("xsmp/document1/realfilename"), window->doc()->fileName());
    QCOMPARE(value("xsmp/document1/autosave"), QStringLiteral("false"));
}

// Follows one changed document through log-out, quit and the next start.
void TestSessions::autosaveOfTheSessionSurvivesTheQuit()
{
    DocWindow* window = fileWindow(QStringLiteral("kept.vlod"), true);
    QVERIFY(window);
    const QString file = window->doc()->fileName();
    const QString copy = file + QLatin1Char('~');
    SessionManager::Instance()->writeSession(QStringLiteral("logout"));
    QVERIFY(QFileInfo(copy).isFile());
    // The program quits: every window closes and every document goes.
    for (DocWindow* open : openWindows())
        QVERIFY(open->close());
    Orbel::Test::flushDeferredDeletes();
    QTRY_COMPARE(openWindows().size(), 0);
    // Closing may not tidy this copy away, as it is the only place that holds the changes.
    QVERIFY(QFileInfo(copy).isFile());

    SessionManager::Instance()->restoreSession(QStringLiteral("logout"));
    QCOMPARE(openWindows().size(), 1);
    DocWindow* back = openWindows().first();
    QCOMPARE(back->doc()->fileName(), file);
    // Restored under the name of the original file but with the content of the copy, so it has to
    // count as changed and remember the copy as its autosave file.
    QVERIFY(back->isModified());
    QVERIFY(back->windowTitle().endsWith(QLatin1String(" *")));
    QCOMPARE(Orbel::Test::documentOf(back)->autoSaveFileName(), copy);
    // A session is used up by its restore, so the same windows do not come back a second time.
    QVERIFY(!SessionManager::Instance()->sessionIds().contains(QStringLiteral("logout")));
}

void TestSessions::restoreReopensBothAndActivates()
{
    DocWindow* clean = fileWindow(QStringLiteral("c.vlod"), false);
    DocWindow* changed = fileWindow(QStringLiteral("d.vlod"), true);
    QVERIFY(clean && changed);
    SessionManager::Instance()->writeSession(QStringLiteral("s"));
    // The second is the active one.
    store()->setValue(QStringLiteral("Sessions/s/document2/window1/isactive"), QStringLiteral("true"));
    for (DocWindow* open : openWindows())
        QVERIFY(open->close());
    QTRY_COMPARE(Orbel::Test::liveDocumentCount(), 0);

    SessionManager::Instance()->restoreSession(QStringLiteral("s"));
    const QList<DocWindow*> windows = openWindows();
    QCOMPARE(windows.size(), 2);
    // Windows come back in the order of the recorded documents: the clean one first, then the
    // changed one.
    QCOMPARE(windows.at(0)->doc()->fileName(), path(QStringLiteral("c.vlod")));
    QVERIFY(!windows.at(0)->isModified());
    QCOMPARE(windows.at(1)->doc()->fileName(), path(QStringLiteral("d.vlod")));
    QVERIFY(windows.at(1)->isModified());
    QVERIFY(windows.at(0)->isVisible() && windows.at(1)->isVisible());
    // Activation depends on the window system and may come late, so it is polled.
    QTRY_VERIFY(windows.at(1)->isActiveWindow());
}

void TestSessions::screensDecideTheGeometry_data()
{
    QTest::addColumn<bool>("sameScreens");
    QTest::newRow("same screens: stored geometry") << true;
    QTest::newRow("other screens: automatic placement") << false;
}

void TestSessions::screensDecideTheGeometry()
{
    QFETCH(bool, sameScreens);
    DocWindow* window = fileWindow(QStringLiteral("g.vlod"), false);
    QVERIFY(window);
    window->setGeometry(QRect(40, 50, 611, 433));
    // Read back instead of reusing the numbers above, in case the window did not take exactly the
    // size asked for.
    const QRect stored = window->geometry();
    SessionManager::Instance()->writeSession(QStringLiteral("s"));
    // Replaces the recorded screen layout with another, as if the session came from a different
    // set of monitors.
    if (!sameScreens)
        store()->setValue(QStringLiteral("Sessions/s/desktopgeometry"), QStringLiteral("sc=2,{i=0,tl={0,0},br={1,1}}"));
    // The size the next automatic placement remembers differs.
    window->setGeometry(QRect(60, 70, 520, 401));
    QVERIFY(window->close());
    QTRY_COMPARE(Orbel::Test::liveDocumentCount(), 0);

    SessionManager::Instance()->restoreSession(QStringLiteral("s"));
    QCOMPARE(openWindows().size(), 1);
    DocWindow* back = openWindows().first();
    // Only the size is compared, as the window's position may be settled by the window manager.
    // The flag makes the test demand a difference in the other row.
    QCOMPARE(back->geometry().size() == stored.size(), sameScreens);
}

void TestSessions::unknownIdRestoresNothing()
{
    DocWindow* window = fileWindow(QStringLiteral("u.vlod"), false);
    QVERIFY(window);
    SessionManager::Instance()->writeSession(QStringLiteral("Known"));
    window->forceClose();
    Orbel::Test::flushDeferredDeletes();
    // Ids must match exactly: different case, an unknown name and a path that leads back to the
    // group all restore nothing. The real session has to survive these attempts.
    SessionManager::Instance()->restoreSession(QStringLiteral("known"));
    SessionManager::Instance()->restoreSession(QStringLiteral("other"));
    SessionManager::Instance()->restoreSession(QStringLiteral("../Known"));
    QCOMPARE(openWindows().size(), 0);
    QVERIFY(SessionManager::Instance()->sessionIds().contains(QStringLiteral("Known")));
}

// Builds a session by hand in which neither document can be opened: the first file does not exist,
// and the second is no map and has no "realfilename".
void TestSessions::groupGoneAfterFailedRestore()
{
    store()->setValue(QStringLiteral("Sessions/crash/desktopgeometry"), QStringLiteral("sc=0"));
    store()->setValue(QStringLiteral("Sessions/crash/document1/filename"), path(QStringLiteral("gone.vlod")));
    store()->setValue(QStringLiteral("Sessions/crash/document1/realfilename"), path(QStringLiteral("gone.vlod")));
    store()->setValue(QStringLiteral("Sessions/crash/document1/autosave"), QStringLiteral("false"));
    const QString broken = path(QStringLiteral("broken.vlod"));
    QVERIFY(Orbel::Test::writeFile(broken, "not a map"));
    store()->setValue(QStringLiteral("Sessions/crash/document2/filename"), broken);
    SessionManager::Instance()->restoreSession(QStringLiteral("crash"));
    QCOMPARE(openWindows().size(), 0);
    // The group goes even though nothing opened, so a session that cannot be restored is not tried
    // again at each start.
    QVERIFY(!SessionManager::Instance()->sessionIds().contains(QStringLiteral("crash")));
}

// "true" counts in any case, as does "1"; other words such as "yes" count as no.
void TestSessions::autosaveValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("asAutoSave");
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("yes") << "yes" << false;
}

void TestSessions::autosaveValues()
{
    QFETCH(QString, stored);
    QFETCH(bool, asAutoSave);
    const QString file = path(QStringLiteral("v.vlod"));
    QVERIFY(Orbel::Test::writeFile(file, Orbel::Test::nativeBytes(2)));
    // The copy holds a different number of ideas from the file, so both exist and can be read, and
    // only the stored value decides how the copy is treated.
    QVERIFY(Orbel::Test::writeFile(file + QLatin1Char('~'), Orbel::Test::nativeBytes(4)));
    store()->setValue(QStringLiteral("Sessions/v/document1/filename"), file);
    store()->setValue(QStringLiteral("Sessions/v/document1/realfilename"), file + QLatin1Char('~'));
    store()->setValue(QStringLiteral("Sessions/v/document1/autosave"), stored);
    // The key gives the document a window entry, though without a usable geometry.
    store()->setValue(QStringLiteral("Sessions/v/document1/window1/geometry"), QString());
    SessionManager::Instance()->restoreSession(QStringLiteral("v"));
    QCOMPARE(openWindows().size(), 1);
    auto* doc = Orbel::Test::documentOf(openWindows().first());
    // Taken as an autosave copy, the document opens as changed and remembers the copy. With "yes"
    // it opens unchanged and has no autosave file.
    QCOMPARE(doc->isDirty(), asAutoSave);
    QCOMPARE(doc->autoSaveFileName() == file + QLatin1Char('~'), asAutoSave);
}

void TestSessions::foreignAutosaveNameIsAPlainDocument()
{
    // A session that names some other file as a document's autosave copy:
    // it opens as a document of its own and is never taken for a copy the
    // program may delete.
    const QString file = path(QStringLiteral("w.vlod"));
    // Lies in another folder and is not the document's name plus a tilde, so it cannot be that
    // document's copy, although the session says "true".
    const QString other = QDir(m_services->root()).filePath(QStringLiteral("precious.vlod"));
    QVERIFY(Orbel::Test::writeFile(other, Orbel::Test::nativeBytes(2)));
    store()->setValue(QStringLiteral("Sessions/f/document1/filename"), file);
    store()->setValue(QStringLiteral("Sessions/f/document1/realfilename"), other);
    store()->setValue(QStringLiteral("Sessions/f/document1/autosave"), QStringLiteral("true"));
    store()->setValue(QStringLiteral("Sessions/f/document1/window1/geometry"), QString());
    SessionManager::Instance()->restoreSession(QStringLiteral("f"));
    QCOMPARE(openWindows().size(), 1);
    auto* doc = Orbel::Test::documentOf(openWindows().first());
    QVERIFY(doc->autoSaveFileName().isEmpty());
    // The document takes the name of the file actually read, not the name the session gives.
    QCOMPARE(doc->fileName(), other);
    for (DocWindow* open : openWindows())
        open->forceClose();
    Orbel::Test::flushDeferredDeletes();
    // Closing the document must leave the file in place; this is where treating it as a copy would
    // do harm.
    QVERIFY(QFileInfo(other).isFile());
}

ORBEL_TEST_MAIN(TestSessions)

#include "tst_sessions.moc"
