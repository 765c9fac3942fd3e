// Snapshots of real windows' documents: the folder beside the file, the
// dated name (a second snapshot in the same second kept beside the first),
// the refusals, and the document left as it was.
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/xmldocimporter.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "tests/docmanager/helper_services.h"
#include "windows/docwindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::DocMan::DocumentManager;
using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::DocWindowMan::DocWindow;
using Orbel::Document::DocumentObj;
using Orbel::Test::DocManagerServices;

// Every test gets fresh services from init() and a snapshot clock pinned to 2025-05-01 14:03:59,
// so the dated names can be compared as literals. The usual path is to write a file into the
// documents folder, open it in a window, edit it, and then ask for a snapshot.
class TestSnapshots : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test function and around each data row, so
    // no row sees files or versions left by another.
    void init();
    void cleanup();

    // Qt Test finds the rows for a test through this _data suffix, so the two names have to change
    // together.
    void snapshotBesideTheFile_data();
    void snapshotBesideTheFile();
    void twoInOneSecondAreBothKept();
    void unchangedDocumentIsRefused();
    void untitledShowsTheError();
    void readOnlyFolder();

private:
    // Returns null when the file cannot be written. The QVERIFY macros return void and cannot be
    // used in a helper with a result, so callers check the pointer themselves.
    DocWindow* savedWindow(const QString& name);

    // Owns the services; m_manager is only borrowed from them.
    std::unique_ptr<DocManagerServices> m_services;
    DocumentManagerSingleton* m_manager = nullptr;
};

void TestSnapshots::init()
{
    m_services = std::make_unique<DocManagerServices>(true, true);
    m_manager = m_services->manager();
    // The clock never advances, so two snapshots in one test fall in the same second.
    DocumentManagerSingleton::setSnapshotClock([] { return QDateTime(QDate(2025, 5, 1), QTime(14, 3, 59)); });
}

void TestSnapshots::cleanup()
{
    // The clock is set through a static function and would outlast this object, so it is taken
    // back here.
    DocumentManagerSingleton::setSnapshotClock(nullptr);
    // Cleared before the services go, so that it never points at a destroyed manager.
    m_manager = nullptr;
    m_services.reset();
}

DocWindow* TestSnapshots::savedWindow(const QString& name)
{
    // The name may carry a subfolder, as in "locked/plan.vlod". filePath() only joins the strings,
    // so that folder has to exist already.
    const QString path = QDir(m_services->documentsFolder()).filePath(name);
    if (!Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(4)))
        return nullptr;
    return Orbel::Test::fileWindow(m_manager, path);
}

void TestSnapshots::snapshotBesideTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // The name without its extension is used twice: plan.vlod gives the folder plan_snapshots and
    // the file prefix "plan-".
    QTest::newRow("map") << "plan.vlod" << "plan_snapshots/plan-2025-05-01_14-03-59.vlod";
    QTest::newRow("sibling extension") << "essay.trd" << "essay_snapshots/essay-2025-05-01_14-03-59.trd";
    // Only the last dot starts the extension, so the base name here is v1.2.plan.
    QTest::newRow("dots in the name") << "v1.2.plan.vlod" << "v1.2.plan_snapshots/v1.2.plan-2025-05-01_14-03-59.vlod";
}

void TestSnapshots::snapshotBesideTheFile()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    DocWindow* window = savedWindow(name);
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    Orbel::Test::addIdeas(doc, { QStringLiteral("Since the save") });
    const QString fileName = doc->fileName();
    const QString caption = doc->caption();
    QVERIFY(doc->isDirty());
    // A spy records only what is emitted after it is built, so it has to come before the snapshot.
    QSignalSpy created(m_manager, &DocumentManagerSingleton::fileSnapshotCreated);

    Orbel::Test::documentManagerOf(window)->saveSnapshot();

    const QString snapshot = QDir(m_services->documentsFolder()).filePath(expected);
    QVERIFY2(QFileInfo(snapshot).isFile(), qPrintable(snapshot));
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).toUuid(), doc->uuid());
    // The signal's path may use the platform's separators, while QDir::filePath() builds with
    // forward slashes, so it is converted before comparing.
    QCOMPARE(QDir::fromNativeSeparators(created.at(0).at(1).toString()), snapshot);
    // The document stays what it was.
    QCOMPARE(doc->fileName(), fileName);
    QCOMPARE(doc->caption(), caption);
    // A snapshot does not count as a save: the edit is still missing from the document's own file.
    QVERIFY(doc->isDirty());
    // A successful snapshot records the version it captured; readOnlyFolder() checks that a failed
    // one does not.
    QCOMPARE(doc->snapshotVersion(), doc->version());

    // Read back, it holds what the map holds, the edit included.
    Orbel::Persistence::XMLDocImporter reader;
    auto copy = std::make_unique<DocumentObj>();
    DocumentObj* target = copy.get();
    QVERIFY(reader.importFile(snapshot, target, false));
    QCOMPARE(copy->ideaCount(), doc->ideaCount());
    QFile file(snapshot);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // This looks at the raw bytes, so it relies on the format writing titles as plain text.
    QVERIFY(file.readAll().contains("Since the save"));
}

void TestSnapshots::twoInOneSecondAreBothKept()
{
    DocWindow* window = savedWindow(QStringLiteral("plan.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    DocumentManager* manager = Orbel::Test::documentManagerOf(window);
    Orbel::Test::addIdeas(doc, { QStringLiteral("First") });
    manager->saveSnapshot();
    // The second edit keeps the second call from being refused as unchanged, and its unusual word
    // tells the two files apart.
    Orbel::Test::addIdeas(doc, { QStringLiteral("Zweitidee") });
    manager->saveSnapshot();
    const QDir folder(QDir(m_services->documentsFolder()).filePath(QStringLiteral("plan_snapshots")));
    // The later snapshot gets "-2" before the extension. It is listed first because '-' sorts
    // before '.'.
    QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
             (QStringList{ "plan-2025-05-01_14-03-59-2.vlod", "plan-2025-05-01_14-03-59.vlod" }));
    QFile first(folder.filePath(QStringLiteral("plan-2025-05-01_14-03-59.vlod")));
    QVERIFY(first.open(QIODevice::ReadOnly));
    // Had the second snapshot overwritten the first, the word would be found here.
    QVERIFY(!first.readAll().contains("Zweitidee"));
}

void TestSnapshots::unchangedDocumentIsRefused()
{
    DocWindow* window = savedWindow(QStringLiteral("plan.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    DocumentManager* manager = Orbel::Test::documentManagerOf(window);
    Orbel::Test::addIdeas(doc, { QStringLiteral("First") });
    manager->saveSnapshot();
    // Both spies start after the first snapshot, so their counts cover the refused call alone.
    QSignalSpy log(manager, &DocumentManager::logMessage);
    QSignalSpy created(m_manager, &DocumentManagerSingleton::fileSnapshotCreated);
    manager->saveSnapshot();
    QCOMPARE(created.count(), 0);
    QCOMPARE(log.count(), 1);
    // The refusal is logged as a status, not as a warning or an error.
    QCOMPARE(log.at(0).at(0).toInt(), int(DocumentManagerSingleton::LogStatus));
    QCOMPARE(log.at(0).at(1).toString(), QStringLiteral("Document has not changed, snapshot not created."));
}

void TestSnapshots::untitledShowsTheError()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    Orbel::Test::addIdeas(doc, { QStringLiteral("Unsaved") });
    // Listed before the attempt and compared at the end, to show that no file or folder was
    // created.
    const QStringList before = QDir(m_services->documentsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Arranged ahead of the call, since the message box comes up as a result of it.
    Orbel::Test::answerNextMessageBox(QMessageBox::Ok);
    Orbel::Test::documentManagerOf(window)->saveSnapshot();
    // Keeps processing events until the text arrives or the wait times out, so the box may also be
    // answered after saveSnapshot() has returned.
    QTRY_VERIFY(!Orbel::Test::lastAnsweredMessageBoxText().isEmpty());
    QCOMPARE(Orbel::Test::lastAnsweredMessageBoxText(),
             QStringLiteral("Cannot take a snapshot for an unnamed file, please save the file first so that the "
                            "snapshots can be saved next to it."));
    QVERIFY(m_services->logHas(DocumentManagerSingleton::LogWarning,
                               QStringLiteral("Failed to take a snapshot before the file has been saved.")));
    QCOMPARE(QDir(m_services->documentsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestSnapshots::readOnlyFolder()
{
    const QString folder = QDir(m_services->documentsFolder()).filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    DocWindow* window = savedWindow(QStringLiteral("locked/plan.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    Orbel::Test::addIdeas(doc, { QStringLiteral("Changed") });
    // The file had to be written and opened while the folder was still writable. Read and execute
    // rights stay, so the folder can still be listed and entered.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // An administrator account, for example, can write despite the permission bits, and then the
    // failure cannot be provoked.
    if (QFileInfo(folder).isWritable())
        QSKIP("running with rights that ignore folder permissions");
    // Goes to the singleton directly, because its result tells whether a snapshot was taken.
    QVERIFY(!m_manager->takeSnapshot(doc));
    // Write access returns before the remaining checks, so a failure in one of them does not leave
    // a folder whose contents cannot be deleted.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(m_services->logHas(
        DocumentManagerSingleton::LogError,
        QStringLiteral("Failed to take a snapshot because the folder \"%1\" does not exist or is read-only.")
            .arg(QDir::toNativeSeparators(folder))));
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("plan_snapshots"))));
    QVERIFY(doc->snapshotVersion() != doc->version());
}

// Supplies main() with the application object that widgets need. The moc include below is required
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSnapshots)
#include "tst_snapshots.moc"
