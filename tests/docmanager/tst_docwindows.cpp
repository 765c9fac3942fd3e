// Documents reaching windows: blank documents, the open queue's chain with
// the start-up window it replaces, and the document view part of views.
#include "app/appenv.h"
#include "app/docview/docview.h"
#include "app/handovermessage.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentobj.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <memory>

using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::Test::DocManagerServices;
using Orbel::Test::writeFile;

class TestDocWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void blankDocumentGetsAWindow();
    void queuedFilesOpenInOrderAndReplaceAnEmptyStartWindow_data();
    void queuedFilesOpenInOrderAndReplaceAnEmptyStartWindow();
    void openFileIsRaisedNotReadAgain();
    void damagedQueuedFileShowsTheReadingError();
    void startingWithFilesMakesNoBlankDocument_data();
    void startingWithFilesMakesNoBlankDocument();
    void showMessageRaisesTheWindow_data();
    void showMessageRaisesTheWindow();
    void unnamedAutosavesRestoredIntoWindows();
    void startWithoutAutosavesMakesABlankDocument_data();
    void startWithoutAutosavesMakesABlankDocument();
    void docViewDefaults();

private:
    QString documentPath(const QString& name) const { return QDir(m_services->documentsFolder()).filePath(name); }

    std::unique_ptr<DocManagerServices> m_services;
    DocumentManagerSingleton* m_manager = nullptr;
};

void TestDocWindows::init()
{
    m_services = std::make_unique<DocManagerServices>(true);
    m_manager = m_services->manager();
}

void TestDocWindows::cleanup()
{
    m_manager = nullptr;
    m_services.reset();
}

void TestDocWindows::blankDocumentGetsAWindow()
{
    const QUuid id = m_manager->newBlankDocument();
    QVERIFY(!id.isNull());
    QCOMPARE(m_manager->windowCount(), 1);
    auto* window = qobject_cast<DocWindow*>(m_manager->firstMainWindow());
    QVERIFY(window);
    QVERIFY(window->doc());
    QCOMPARE(window->doc()->uuid(), id);
    QCOMPARE(window->doc()->caption(), QStringLiteral("Document1"));
    QVERIFY(!window->doc()->isDirty());
}

void TestDocWindows::queuedFilesOpenInOrderAndReplaceAnEmptyStartWindow_data()
{
    QTest::addColumn<bool>("startHasIdeas");

    QTest::newRow("blank start window closes") << false;
    QTest::newRow("start window with ideas stays") << true;
}

void TestDocWindows::queuedFilesOpenInOrderAndReplaceAnEmptyStartWindow()
{
    QFETCH(bool, startHasIdeas);

    if (startHasIdeas) {
        const QString start = documentPath(QStringLiteral("start.vlod"));
        QVERIFY(writeFile(start, Orbel::Test::nativeBytes(2)));
        auto doc = m_manager->readNativeDocumentThrow(start, start, false, false, false, false);
        QVERIFY(doc);
        DocWindow* window = DocWindowManagerSingleton::Instance()->createWindow(doc.get(), start, QRect(), false);
        QVERIFY(window);
        (void)doc.release();
        window->show();
    } else {
        QVERIFY(!m_manager->newBlankDocument().isNull());
    }
    QPointer<QWidget> startWindow = m_manager->firstMainWindow();
    QVERIFY(startWindow);

    const QString a = documentPath(QStringLiteral("a.vlod"));
    const QString b = documentPath(QStringLiteral("b.vlod"));
    QVERIFY(writeFile(a, Orbel::Test::nativeBytes(1)));
    QVERIFY(writeFile(b, Orbel::Test::nativeBytes(3)));
    m_manager->queueFile(a, true);
    m_manager->queueFile(b, true);
    QSignalSpy windows(DocWindowManagerSingleton::Instance(), &DocWindowManagerSingleton::docWindowCountChanged);
    m_manager->startLoadNextFile();

    QTRY_VERIFY_WITH_TIMEOUT(m_manager->isFileOpen(b) && m_manager->queuedFileCount() == 0, 10000);
    QVERIFY(m_manager->isFileOpen(a));
    const QStringList log = m_services->log();
    const auto at = [&log](const QString& line) { return log.indexOf(line); };
    const QString loading = QStringLiteral("%1 Loading %2").arg(int(DocumentManagerSingleton::LogInfo));
    QVERIFY(at(loading.arg(a)) >= 0);
    QVERIFY(at(loading.arg(a)) < at(loading.arg(b)));
    QTRY_COMPARE(bool(startWindow), startHasIdeas);
    QCOMPARE(m_manager->windowCount(), startHasIdeas ? 3 : 2);
    auto* first = qobject_cast<DocWindow*>(DocWindowManagerSingleton::Instance()->findWindowByDocument(
        m_manager->findDocumentByFileName(a)));
    QVERIFY(first);
    QVERIFY(!first->doc()->isDirty());
}

void TestDocWindows::openFileIsRaisedNotReadAgain()
{
    const QString a = documentPath(QStringLiteral("a.vlod"));
    QVERIFY(writeFile(a, Orbel::Test::nativeBytes(1)));
    m_manager->queueFile(a, true);
    m_manager->loadNextFile();
    QCOMPARE(m_manager->windowCount(), 1);
    const int live = Orbel::Test::liveDocumentCount();
    m_manager->queueFile(a, true);
    m_manager->loadNextFile();
    QCOMPARE(m_manager->windowCount(), 1);
    QCOMPARE(Orbel::Test::liveDocumentCount(), live);

    // A queued name of a missing file is no open untitled document: it is
    // refused for what it is.
    QVERIFY(!m_manager->newBlankDocument().isNull());
    const QString missing = documentPath(QStringLiteral("gone.vlod"));
    m_manager->queueFile(missing, true);
    m_manager->loadNextFile();
    QMessageBox* box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Cannot open \"%1\": it does not exist.").arg(missing));
    QCOMPARE(m_manager->windowCount(), 2);
    box->button(QMessageBox::Ok)->click();
}

void TestDocWindows::damagedQueuedFileShowsTheReadingError()
{
    QVERIFY(!m_manager->newBlankDocument().isNull());
    const QPointer<QWidget> startWindow = m_manager->firstMainWindow();
    QVERIFY(startWindow);
    // A native file cut in the middle, and a sound one behind it.
    const QString broken = documentPath(QStringLiteral("broken.vlod"));
    QVERIFY(QFile::copy(Orbel::Test::testDataFolder() + QStringLiteral("/../program/data/broken.vlod"), broken));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QString next = documentPath(QStringLiteral("next.vlod"));
    QVERIFY(writeFile(next, Orbel::Test::nativeBytes(1)));
    m_manager->queueFile(broken, true);
    m_manager->queueFile(next, true);
    const int live = Orbel::Test::liveDocumentCount();

    m_manager->loadNextFile();

    // The reader's own words in a box over the start window: not the
    // context that names the file again, nor the version probe's line.
    // Over the start window, which gives way to the next file and takes
    // the box with it.
    const QPointer<QMessageBox> box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Cannot Open File"));
    const QString text = box->text();
    QVERIFY2(text.startsWith(QStringLiteral("Cannot open \"%1\": it is damaged:<br>").arg(broken)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Failed to parse file")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Failed to load file")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Failed to determine file version")), qPrintable(text));
    QCOMPARE(box->parentWidget(), startWindow.data());
    const QString failed =
        QStringLiteral("%1 Failed to load document %2 (error").arg(int(DocumentManagerSingleton::LogError)).arg(broken);
    const QStringList log = m_services->log();
    QVERIFY(std::any_of(log.begin(), log.end(), [&failed](const QString& line) { return line.startsWith(failed); }));
    // No document of it; the chain goes on with the next name.
    QCOMPARE(Orbel::Test::liveDocumentCount(), live);
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->isFileOpen(next), 10000);
    QVERIFY(!m_manager->isFileOpen(broken));
    QTRY_VERIFY(!box);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestDocWindows::startingWithFilesMakesNoBlankDocument_data()
{
    QTest::addColumn<QStringList>("names"); // in the documents folder; "gone" names a missing file
    QTest::addColumn<QString>("firstWindow"); // its document's caption, or the file's name

    QTest::newRow("one file") << QStringList{ "a.vlod" } << "a.vlod";
    QTest::newRow("a missing file before a sound one") << QStringList{ "gone.vlod", "a.vlod" } << "a.vlod";
    QTest::newRow("none opens") << QStringList{ "gone.vlod" } << "Document1";
}

void TestDocWindows::startingWithFilesMakesNoBlankDocument()
{
    QFETCH(QStringList, names);
    QFETCH(QString, firstWindow);

    QVERIFY(writeFile(documentPath(QStringLiteral("a.vlod")), Orbel::Test::nativeBytes(2)));
    for (const QString& name : names)
        m_manager->queueFile(documentPath(name), true);
    QStringList shown;
    connect(DocWindowManagerSingleton::Instance(), &DocWindowManagerSingleton::docWindowCountChanged, this, [&shown] {
        for (DocWindow* window : DocWindowManagerSingleton::Instance()->windows()) {
            const QString name = window->doc()->fileName().isEmpty() ? window->doc()->caption()
                                                                      : QFileInfo(window->doc()->fileName()).fileName();
            if (!shown.contains(name))
                shown.append(name);
        }
    });
    QSignalSpy opened(m_manager, &DocumentManagerSingleton::startupFilesOpened);

    m_manager->doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDoc();
    QVERIFY(m_manager->isOpeningStartupFiles());
    QCOMPARE(m_manager->windowCount(), 0);
    QVERIFY(opened.wait(10000));
    QVERIFY(!m_manager->isOpeningStartupFiles());
    QTRY_COMPARE(m_manager->queuedFileCount(), 0);
    QCOMPARE(shown, QStringList{ firstWindow });
    // A missing file was refused in a box of its own.
    if (names.contains(QStringLiteral("gone.vlod"))) {
        QMessageBox* box = Orbel::Test::shownMessageBox();
        QVERIFY(box);
        QVERIFY2(box->text().endsWith(QStringLiteral("it does not exist.")), qPrintable(box->text()));
        box->button(QMessageBox::Ok)->click();
    }
    QCOMPARE(opened.count(), 1);
}

void TestDocWindows::showMessageRaisesTheWindow_data()
{
    QTest::addColumn<bool>("minimized");

    QTest::newRow("hidden") << false;
    QTest::newRow("minimized") << true;
}

void TestDocWindows::showMessageRaisesTheWindow()
{
    QFETCH(bool, minimized);

    QVERIFY(!m_manager->newBlankDocument().isNull());
    QWidget* window = m_manager->firstMainWindow();
    QVERIFY(window);
    if (minimized)
        window->showMinimized();
    else
        window->hide();
    QCOMPARE(bool(window->windowState() & Qt::WindowMinimized), minimized);
    QCOMPARE(window->isVisible(), minimized);

    m_manager->handleFilesMessage(QStringLiteral("show"));
    QVERIFY(window->isVisible());
    QVERIFY(!(window->windowState() & Qt::WindowMinimized));
    QCOMPARE(m_manager->windowCount(), 1);
    QCOMPARE(m_manager->queuedFileCount(), 0);
}

void TestDocWindows::unnamedAutosavesRestoredIntoWindows()
{
    const QString first = QUuid::createUuid().toString() + QStringLiteral(".vlod~");
    const QString second = QUuid::createUuid().toString() + QStringLiteral(".vlod~");
    QVERIFY(writeFile(documentPath(first), Orbel::Test::nativeBytes(1)));
    QVERIFY(writeFile(documentPath(second), Orbel::Test::nativeBytes(2)));

    m_manager->doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDoc();
    QMessageBox* box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Autosave Files found, restore?"));
    QVERIFY2(box->text().contains(QStringLiteral("Found 2 unnamed file(s)")), qPrintable(box->text()));
    box->button(QMessageBox::Yes)->click();

    QTRY_COMPARE_WITH_TIMEOUT(m_manager->windowCount(), 2, 10000);
    const QStringList log = m_services->log();
    // In name order, counted from 0.
    for (int i = 0; i < 2; ++i) {
        const QString name = i == 0 ? qMin(first, second) : qMax(first, second);
        const QStringList lines = log.filter(QStringLiteral("Restoring unnamed autosave file"));
        QVERIFY2(lines.size() == 2 && lines.at(i).contains(name)
                     && lines.at(i).endsWith(QStringLiteral("(%1 of 2)").arg(i)),
                 qPrintable(log.join(QLatin1Char('\n'))));
    }
    for (const auto& entry : m_manager->unnamedAutoSaveList())
        QVERIFY(entry.restored);
    // Two dirty untitled documents and nothing else: no blank document, no
    // further question.
    const QList<DocWindow*> windows = DocWindowManagerSingleton::Instance()->windows();
    for (DocWindow* window : windows) {
        QVERIFY(window && window->doc());
        QVERIFY(window->doc()->isDirty());
        QVERIFY(window->doc()->fileName().isEmpty());
        QVERIFY(window->doc()->caption().startsWith(QLatin1String("Document")));
    }
    QVERIFY(!Orbel::Test::shownMessageBox());
    // The files stay until the restored documents are saved.
    QVERIFY(QFile::exists(documentPath(first)));
}

void TestDocWindows::startWithoutAutosavesMakesABlankDocument_data()
{
    QTest::addColumn<bool>("loadStartupFile");
    QTest::addColumn<QString>("autosave");

    QTest::newRow("no start-up file") << false << QString();
    QTest::newRow("start-up file, no Getting Started folder") << true << QString();
    QTest::newRow("only a named document's autosave") << false << QStringLiteral("notes.vlod~");
}

void TestDocWindows::startWithoutAutosavesMakesABlankDocument()
{
    QFETCH(bool, loadStartupFile);
    QFETCH(QString, autosave);

    Orbel::OrbelBase::AppEnv::Instance()->setLoadStartupFile(loadStartupFile);
    if (!autosave.isEmpty())
        QVERIFY(writeFile(documentPath(autosave), Orbel::Test::nativeBytes(1)));
    m_manager->doRestoreUnnamedAutoSaveOrLoadStartupOrMakeNewEmptyDoc();

    QVERIFY(!Orbel::Test::shownMessageBox());
    QCOMPARE(m_manager->windowCount(), 1);
    auto* window = qobject_cast<DocWindow*>(m_manager->firstMainWindow());
    QVERIFY(window && window->doc());
    QCOMPARE(window->doc()->caption(), QStringLiteral("Document1"));
    QVERIFY(!window->doc()->isDirty());
    QVERIFY(window->doc()->fileName().isEmpty());
}

void TestDocWindows::docViewDefaults()
{
    auto container = std::make_unique<QObject>();
    Orbel::DocMan::DocView view(container.get());
    QVERIFY(!view.canImport(1));
    QVERIFY(!view.importTargetDocument());
    // No edit-command part: nothing to paste the link into.
    QVERIFY(!view.insertUrl(QUrl(QStringLiteral("https://example.org/"))));
    QCOMPARE(view.owner(), container.get());

    container.reset();
    QVERIFY(!view.owner());
    QObject viewObject;
    QWidget focusWidget;
    view.registerFocusWidget(&viewObject, &focusWidget, true); // the container is gone: nothing
    QVERIFY(!view.owner());
}

ORBEL_TEST_MAIN(TestDocWindows)
#include "tst_docwindows.moc"
