// The open queue, the second-start message handler, the autosave question,
// and the start-up flow's checks before any window.
#include "app/appenv.h"
#include "app/handovermessage.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentobj.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/testenvironment.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <memory>

#include <unistd.h>

using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Test::DocManagerServices;
using Orbel::Test::writeFile;

class TestOpenQueue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queueKeepsOneOfEachName();
    void handlesSecondStartMessages_data();
    void handlesSecondStartMessages();
    void webAddressIsLoggedWithoutCredentialsAndTheChainGoesOn();
    void refusalReason_data();
    void refusalReason();
    void autosaveQuestion_data();
    void autosaveQuestion();
    void openingFromTheAutosaveIsDirty();

    void unnamedAutosavesOffered_data();
    void unnamedAutosavesOffered();
    void noGettingStartedQuestionWithoutHelpManager();
    void noGettingStartedFolderGivesNoPath();

private:
    QString documentPath(const QString& name) const { return QDir(m_services->documentsFolder()).filePath(name); }

    std::unique_ptr<DocManagerServices> m_services;
    DocumentManagerSingleton* m_manager = nullptr;
};

void TestOpenQueue::init()
{
    m_services = std::make_unique<DocManagerServices>();
    m_manager = m_services->manager();
}

void TestOpenQueue::cleanup()
{
    m_manager = nullptr;
    m_services.reset();
}

void TestOpenQueue::queueKeepsOneOfEachName()
{
    m_manager->queueFile(QStringLiteral("/d/b.vlod"), true);
    m_manager->queueFile(QStringLiteral("/d/a.vlod"), false);
    m_manager->queueFile(QStringLiteral("/d/b.vlod"), false);
    m_manager->queueFile(QStringLiteral("/d/B.vlod"), true);
    QCOMPARE(m_manager->queuedFiles(), (QStringList{ "/d/a.vlod", "/d/b.vlod", "/d/B.vlod" }));
    QCOMPARE(m_manager->queuedFileCount(), 3);
    QCOMPARE(m_manager->takeNextQueuedFile(), QStringLiteral("/d/a.vlod"));
    QCOMPARE(m_manager->queuedFileCount(), 2);
    m_manager->takeNextQueuedFile();
    m_manager->takeNextQueuedFile();
    QCOMPARE(m_manager->takeNextQueuedFile(), QString());
}

void TestOpenQueue::handlesSecondStartMessages_data()
{
    QTest::addColumn<QStringList>("names"); // encoded into an open message when raw is null
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QStringList>("queued"); // names relative to the documents folder, or addresses

    QTest::newRow("a, b, a") << QStringList{ "a.vlod", "b.vlod", "a.vlod" } << QString()
                             << QStringList{ "a.vlod", "b.vlod" };
    QTest::newRow("a path holding ?") << QStringList{ "why?.vlod" } << QString() << QStringList{ "why?.vlod" };
    QTest::newRow("web address") << QStringList{ "https://example.org/m.vlod" } << QString()
                                 << QStringList{ "https://example.org/m.vlod" };
    // Judged when their turn comes, which tells the user why they cannot open.
    QTest::newRow("missing file") << QStringList{ "gone.vlod", "a.vlod" } << QString()
                                  << QStringList{ "gone.vlod", "a.vlod" };
    QTest::newRow("a folder") << QStringList{ "folder" } << QString() << QStringList{ "folder" };
    QTest::newRow("open and nothing") << QStringList{} << "open " << QStringList{};
    QTest::newRow("OPEN is no open message") << QStringList{} << "OPEN x" << QStringList{};
    QTest::newRow("show") << QStringList{} << "show" << QStringList{};
}

void TestOpenQueue::handlesSecondStartMessages()
{
    QFETCH(QStringList, names);
    QFETCH(QString, raw);
    QFETCH(QStringList, queued);

    for (const char* name : { "a.vlod", "b.vlod", "why?.vlod" })
        QVERIFY(writeFile(documentPath(QString::fromUtf8(name)), Orbel::Test::nativeBytes(1)));
    QDir().mkpath(documentPath(QStringLiteral("folder")));
    const auto resolved = [this](const QStringList& list) {
        QStringList paths;
        for (const QString& name : list)
            paths.append(name.startsWith(QLatin1String("http")) ? name : documentPath(name));
        return paths;
    };

    m_manager->handleFilesMessage(raw.isNull() ? Orbel::OrbelApp::encodeHandOverMessage(resolved(names)) : raw);
    QCOMPARE(m_manager->queuedFiles(), resolved(queued));
}

void TestOpenQueue::webAddressIsLoggedWithoutCredentialsAndTheChainGoesOn()
{
    m_manager->queueFile(QStringLiteral("https://me:secret@example.org/m.vlod"), true);
    m_manager->queueFile(QStringLiteral("https://example.org/n.vlod"), true);
    m_manager->loadNextFile();
    QVERIFY(m_services->logHas(DocumentManagerSingleton::LogWarning,
                               QStringLiteral("Cannot open the web address https://example.org/m.vlod yet")));
    QVERIFY(!m_services->log().join(QLatin1Char('\n')).contains(QStringLiteral("secret")));
    // The next name follows from the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->queuedFileCount(), 0, 2000);
    QTRY_VERIFY(m_services->logHas(DocumentManagerSingleton::LogWarning,
                                   QStringLiteral("Cannot open the web address https://example.org/n.vlod yet")));
}

void TestOpenQueue::refusalReason_data()
{
    QTest::addColumn<QString>("name"); // in the documents folder, or an absolute path
    QTest::addColumn<QString>("reason");

    QTest::newRow("a document") << "a.vlod" << QString();
    QTest::newRow("missing") << "gone.vlod" << "it does not exist.";
    QTest::newRow("a folder") << "folder.vlod" << "it is a folder, not a file.";
    QTest::newRow("empty") << "empty.vlod" << "it is empty.";
    QTest::newRow("without read permission") << "secret.vlod" << "you have no permission to read it.";
    QTest::newRow("a device") << "/dev/null" << "it is not a document this program reads.";
    QTest::newRow("a link to nowhere") << "dangling.vlod" << "it does not exist.";
}

void TestOpenQueue::refusalReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    if (name == QLatin1String("secret.vlod") && ::geteuid() == 0)
        QSKIP("file permissions do not bind the superuser");
    QVERIFY(writeFile(documentPath(QStringLiteral("a.vlod")), Orbel::Test::nativeBytes(1)));
    QVERIFY(writeFile(documentPath(QStringLiteral("empty.vlod")), QByteArray()));
    QVERIFY(writeFile(documentPath(QStringLiteral("secret.vlod")), Orbel::Test::nativeBytes(1)));
    QVERIFY(QFile::setPermissions(documentPath(QStringLiteral("secret.vlod")), QFile::Permissions()));
    QVERIFY(QDir().mkpath(documentPath(QStringLiteral("folder.vlod"))));
    QVERIFY(QFile::link(documentPath(QStringLiteral("nowhere.vlod")), documentPath(QStringLiteral("dangling.vlod"))));

    const QString path = QDir::isAbsolutePath(name) ? name : documentPath(name);
    QCOMPARE(DocumentManagerSingleton::refusalReason(path), reason);
}

void TestOpenQueue::autosaveQuestion_data()
{
    QTest::addColumn<bool>("autosaveExists");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");

    QTest::newRow("no autosave, no question") << false << 0 << false;
    QTest::newRow("Yes reads the autosave") << true << int(QMessageBox::Yes) << true;
    QTest::newRow("No reads the file") << true << int(QMessageBox::No) << false;
}

void TestOpenQueue::autosaveQuestion()
{
    QFETCH(bool, autosaveExists);
    QFETCH(int, answer);
    QFETCH(bool, restored);

    const QString path = documentPath(QStringLiteral("plan <b>.vlod"));
    QVERIFY(writeFile(path, Orbel::Test::nativeBytes(1)));
    if (autosaveExists) {
        QVERIFY(writeFile(path + QLatin1Char('~'), Orbel::Test::nativeBytes(2)));
        Orbel::Test::answerNextMessageBox(QMessageBox::StandardButton(answer));
    }
    bool wasRestored = !restored;
    QCOMPARE(m_manager->checkForAutoSaveFile(nullptr, path, &wasRestored),
             restored ? path + QLatin1Char('~') : path);
    QCOMPARE(wasRestored, restored);
    if (autosaveExists) {
        // The name goes into the rich-text box escaped.
        const QString text = Orbel::Test::lastAnsweredMessageBoxText();
        QVERIFY2(text.contains(QStringLiteral("plan &lt;b&gt;.vlod")), qPrintable(text));
    }
}

void TestOpenQueue::openingFromTheAutosaveIsDirty()
{
    const QString path = documentPath(QStringLiteral("plan.vlod"));
    QVERIFY(writeFile(path, Orbel::Test::nativeBytes(1)));
    QVERIFY(writeFile(path + QLatin1Char('~'), Orbel::Test::nativeBytes(3)));
    Orbel::Test::answerNextMessageBox(QMessageBox::Yes);
    bool restored = false;
    const QString fileToRead = m_manager->checkForAutoSaveFile(nullptr, path, &restored);
    const auto doc = m_manager->makeDocumentObjFromAutoDetectTypeFileThrow(
        nullptr, path, fileToRead, DocumentManagerSingleton::queueImporterTypes(), false, restored, false);
    QVERIFY(doc);
    QCOMPARE(doc->ideaCount(), 3);
    QCOMPARE(doc->fileName(), path);
    QCOMPARE(doc->autoSaveFileName(), path + QLatin1Char('~'));
    QVERIFY(doc->isDirty());
}

void TestOpenQueue::unnamedAutosavesOffered_data()
{
    QTest::addColumn<bool>("deleteThem");

    QTest::newRow("No, then delete") << true;
    QTest::newRow("No, then keep") << false;
}

void TestOpenQueue::unnamedAutosavesOffered()
{
    QFETCH(bool, deleteThem);

    auto open = m_manager->newUntitledDocument();
    const QString mine = open->uuid().toString() + QStringLiteral(".vlod~");
    const QString left = QUuid::createUuid().toString() + QStringLiteral(".vlod~");
    for (const QString& name : { mine, left, QStringLiteral("notes.vlod~") })
        QVERIFY(writeFile(documentPath(name), Orbel::Test::nativeBytes(1)));

    m_manager->doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDocThrow();
    QCOMPARE(m_manager->unnamedAutoSaveList().size(), 1);
    QCOMPARE(m_manager->unnamedAutoSaveList().constFirst().fileName, left);
    QMessageBox* box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Autosave Files found, restore?"));
    QVERIFY2(box->text().contains(QStringLiteral("Found 1 unnamed file(s)")), qPrintable(box->text()));

    // No, then the second question: only the listed file may go.
    box->button(QMessageBox::No)->click();
    QTRY_VERIFY(Orbel::Test::shownMessageBox()
                && Orbel::Test::shownMessageBox()->windowTitle() == QStringLiteral("Delete Autosave Files?"));
    QVERIFY(Orbel::Test::shownMessageBox()->text().contains(QStringLiteral("remove the 1 autosave files")));
    Orbel::Test::shownMessageBox()->button(deleteThem ? QMessageBox::Yes : QMessageBox::No)->click();
    QTRY_VERIFY(!Orbel::Test::shownMessageBox());
    QCOMPARE(QFile::exists(documentPath(left)), !deleteThem);
    QVERIFY(QFile::exists(documentPath(mine)));
    QVERIFY(QFile::exists(documentPath(QStringLiteral("notes.vlod~"))));
    QCOMPARE(m_services->logHas(DocumentManagerSingleton::LogInfo,
                                QStringLiteral("Deleting %1").arg(QDir::toNativeSeparators(documentPath(left)))),
             deleteThem);
}

void TestOpenQueue::noGettingStartedQuestionWithoutHelpManager()
{
    // A fresh store is a new program version: still no question whose
    // buttons could not act.
    QVERIFY(Orbel::OrbelBase::AppEnv::Instance()->loadStartupPage());
    m_manager->askUserIfLoadGettingStartedPage();
    QVERIFY(!Orbel::Test::shownMessageBox());
}

void TestOpenQueue::noGettingStartedFolderGivesNoPath()
{
    QCOMPARE(m_manager->gettingStartedDocumentPath(), QString());
}

ORBEL_TEST_MAIN(TestOpenQueue)
#include "tst_openqueue.moc"
