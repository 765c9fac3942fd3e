/*
 * Drives the singleton window registry with real document windows and checks which list entry,
 * geometry and state a new window gets, how windows are found again, and what activating or
 * quitting does to them. QTest runs init and cleanup around each test, so each has its own window
 * fixture, while the options outlast a test and are reset first. A closing window writes its
 * options within the close call, but its registry entry may go only once events run. Tests
 * therefore wait for the count to drop before they open the next window.
 */
#include "app/base/container.h"
#include "core/options/optionssettingscontainer.h"
#include "model/document/documentobj.h"
#include "tests/support/programoptionsfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/windows/helper_windowfixture.h"
#include "windows/docwindow.h"
#include "windows/docwindowclient.h"
#include "windows/docwindowmanagersingleton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;

namespace {

DocWindowManagerSingleton* registry()
{
    return DocWindowManagerSingleton::Instance();
}

// Passes an empty rectangle and no maximised flag, which leaves the choice of geometry and state
// to the registry. The file name is set before the window exists, so lookups by file find it from
// the start.
DocWindow* newWindow(const QString& fileName = QString())
{
    auto* document = Orbel::Test::WindowFixture::newDocument();
    if (!fileName.isEmpty())
        document->setFileName(fileName);
    return registry()->createWindow(document, QStringLiteral("test"), QRect(), false);
}

// The stored geometry of a frame somewhere, as a window would write it.
QByteArray storedGeometryAt(const QRect& geometry)
{
    // The probe is never shown; saveGeometry works from the geometry just set. Base64 is the form
    // in which the option holds it.
    QWidget probe;
    probe.setGeometry(geometry);
    return probe.saveGeometry().toBase64();
}

} // namespace

class TestDocWindowRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noFactoryNoWindow();
    void freedEntryIsReused();
    void firstWindowDefaultSize();
    void closedMaximisedOpensMaximised();
    void fullScreenIsNotStored();
    void secondWindowTakesFirstsGeometry();
    void givenGeometryAndMaximised();
    void showDocumentMatchesSeparatorsExactly();
    void raiseDoesNotActivate();
    void activatingFirstMainWindowEmitsNothing();
    void storedGeometry_data();
    void storedGeometry();
    void lookups();
    void quitKeepsRefusedWindow();

private:
    // Dereferences the fixture, so it may be called only between init and cleanup.
    Orbel::OptionsUI::OptionsSettingsContainer& options() const { return m_fixture->options().options(); }
    std::unique_ptr<Orbel::Test::WindowFixture> m_fixture;
};

void TestDocWindowRegistry::init()
{
    m_fixture = std::make_unique<Orbel::Test::WindowFixture>();
    // The options live in the test's settings for the whole run.
    options().setMainWindowGeometry(QByteArray());
    // With no geometry and no maximised flag stored, a test's first window starts from the
    // defaults, whatever the test before it closed.
    options().setStartMaximised(false);
}

// QTest also calls this after a failed check has left a test early, so one test's windows don't
// reach the next.
void TestDocWindowRegistry::cleanup()
{
    m_fixture.reset();
}

void TestDocWindowRegistry::noFactoryNoWindow()
{
    Orbel::OrbelBase::setContainerFactory(nullptr);
    QSignalSpy log(registry(), &DocWindowManagerSingleton::logMessage);
    auto* document = Orbel::Test::WindowFixture::newDocument();
    // The window must be refused, yet the attempt is still logged: the message below is built from
    // the name passed here.
    QVERIFY(!registry()->createWindow(document, QStringLiteral("Document1"), QRect(), false));
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.at(0).at(1).toString(), QStringLiteral("Creating new window for Document1"));
    // No window was made to take the document over, so the test deletes it.
    delete document;
}

// A new window fills the gap a closed one left instead of going to the end. From {first, second},
// closing first and opening third gives {third, second}, not {second, third}.
void TestDocWindowRegistry::freedEntryIsReused()
{
    QPointer<DocWindow> first = newWindow();
    DocWindow* second = newWindow();
    QCOMPARE(registry()->windowCount(), 2);
    first->show();
    QVERIFY(first->close());
    // The QPointer turns null when the window is really deleted, which comes some time after close
    // returns.
    QTRY_VERIFY(!first);
    QCOMPARE(registry()->windowCount(), 1);
    // Attached after the first window has gone, so the one signal counted below belongs to the
    // third window and carries the new total, 2.
    QSignalSpy count(registry(), &DocWindowManagerSingleton::docWindowCountChanged);
    DocWindow* third = newWindow();
    QCOMPARE(registry()->windows(), (QList<DocWindow*>{third, second}));
    QCOMPARE(count.count(), 1);
    QCOMPARE(count.at(0).at(0).toInt(), 2);

    // Only window closed, then another: index 0 again, count 1.
    second->forceClose();
    third->forceClose();
    QTRY_COMPARE(registry()->windows().size(), 0);
    // Drops the signals from the two closings, leaving only the one for the fourth window.
    count.clear();
    DocWindow* fourth = newWindow();
    QCOMPARE(registry()->windows(), QList<DocWindow*>{fourth});
    QCOMPARE(count.count(), 1);
    QCOMPARE(count.at(0).at(0).toInt(), 1);
}

void TestDocWindowRegistry::firstWindowDefaultSize()
{
    // The default size applies only while no geometry is stored, so this precondition is checked
    // before the window is made.
    QVERIFY(options().mainWindowGeometry().isEmpty());
    DocWindow* window = newWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(1022, 736));
    QVERIFY(!window->isMaximized());
}

void TestDocWindowRegistry::closedMaximisedOpensMaximised()
{
    DocWindow* window = newWindow();
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());
    QVERIFY(window->close());
    // Read without waiting: the closing window has to write its state before close returns.
    QVERIFY(options().startMaximised());
    QVERIFY(!options().mainWindowGeometry().isEmpty());
    // While another window is open, a new one takes its geometry from that window. The count must
    // be 0 for the stored options to be used.
    QTRY_COMPARE(registry()->windowCount(), 0);
    DocWindow* next = newWindow();
    // The test never shows this window, so the maximised state can come only from createWindow.
    QVERIFY(next->isMaximized());
}

void TestDocWindowRegistry::fullScreenIsNotStored()
{
    DocWindow* window = newWindow();
    window->setGeometry(100, 100, 700, 500);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->setFullScreen(true);
    QVERIFY(window->fullScreen());
    // Closed while still full screen, the window must store its normal 700 by 500 geometry and
    // neither the screen's size nor a maximised flag.
    QVERIFY(window->close());
    QVERIFY(!options().startMaximised());
    QTRY_COMPARE(registry()->windowCount(), 0);
    DocWindow* next = newWindow();
    next->show();
    QVERIFY(!next->isFullScreen());
    QCOMPARE(next->size(), QSize(700, 500));
}

// Neither window is shown and the stored geometry is empty, so the second can have its rectangle
// only from the live first window.
void TestDocWindowRegistry::secondWindowTakesFirstsGeometry()
{
    DocWindow* first = newWindow();
    first->setGeometry(120, 90, 640, 480);
    DocWindow* second = newWindow();
    QCOMPARE(second->geometry(), first->geometry());
}

void TestDocWindowRegistry::givenGeometryAndMaximised()
{
    auto* document = Orbel::Test::WindowFixture::newDocument();
    DocWindow* window = registry()->createWindow(document, QString(), QRect(50, 60, 500, 400), true);
    QVERIFY(window->isMaximized());
    auto* other = Orbel::Test::WindowFixture::newDocument();
    // A window is already open here, but a rectangle given by the caller wins over the one that
    // would be taken from it.
    DocWindow* plain = registry()->createWindow(other, QString(), QRect(50, 60, 500, 400), false);
    QCOMPARE(plain->geometry(), QRect(50, 60, 500, 400));
}

void TestDocWindowRegistry::showDocumentMatchesSeparatorsExactly()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.vlod"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    DocWindow* window = newWindow(path);
    window->showMinimized();
    QTRY_VERIFY(window->isMinimized());

    // A relative path names the same file, but only hasWindowForFile sees it.
    const QString relative = QDir::current().relativeFilePath(path);
    // On Windows a path to another drive can't be made relative and comes back absolute. The
    // checks below would then prove nothing, so the test stops here.
    QVERIFY(relative != path);
    QVERIFY(registry()->hasWindowForFile(relative));
    registry()->showDocument(relative);
    QVERIFY(window->isMinimized());
    // The absolute path in the platform's own separators does match, and showing the document also
    // brings the window back from its minimised state.
    registry()->showDocument(QDir::toNativeSeparators(path));
    QTRY_VERIFY(!window->isMinimized());
    QVERIFY(!registry()->hasWindowForFile(folder.filePath(QStringLiteral("b.vlod"))));
}

void TestDocWindowRegistry::raiseDoesNotActivate()
{
    DocWindow* first = newWindow(QStringLiteral("/maps/a.vlod"));
    DocWindow* second = newWindow(QStringLiteral("/maps/b.vlod"));
    first->show();
    second->show();
    second->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(second));
    registry()->raiseWindowsForFile(QStringLiteral("/maps/a.vlod"));
    // Gives a wrongly requested activation the chance to arrive before the active window is
    // compared.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), second);
    registry()->showDocument(QStringLiteral("/maps/a.vlod"));
    QTRY_COMPARE(QApplication::activeWindow(), first);
}

// Before any activation the registry already counts the first window as the active one. Activating
// it, or passing null, is thus no change and stays silent; the second window then causes one
// signal each way, with the first as the one losing focus. The calls go straight to the registry
// and don't depend on the window system.
void TestDocWindowRegistry::activatingFirstMainWindowEmitsNothing()
{
    DocWindow* first = newWindow();
    DocWindow* second = newWindow();
    QCOMPARE(registry()->firstMainWindow(), first);
    QCOMPARE(registry()->activeDocWidget(), first);
    QSignalSpy inFocus(registry(), &DocWindowManagerSingleton::newDocWindowInFocus);
    QSignalSpy outOfFocus(registry(), &DocWindowManagerSingleton::docWindowGoesOutOfFocus);
    registry()->onWindowActivated(first);
    registry()->onWindowActivated(nullptr);
    QCOMPARE(inFocus.count(), 0);
    QCOMPARE(outOfFocus.count(), 0);
    registry()->onWindowActivated(second);
    QCOMPARE(inFocus.count(), 1);
    QCOMPARE(outOfFocus.count(), 1);
    QCOMPARE(outOfFocus.at(0).at(0).value<DocWindow*>(), first);
    QCOMPARE(registry()->activeWindow(), second);
}

void TestDocWindowRegistry::storedGeometry_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("usable");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("on screen") << storedGeometryAt(QRect(screen.topLeft() + QPoint(40, 40), QSize(600, 400)))
                               << true;
    // Starts 5000 pixels beyond the primary screen's right and bottom edges, so the bytes are
    // valid geometry but no part of the window could be seen.
    QTest::newRow("off every screen")
        << storedGeometryAt(QRect(screen.right() + 5000, screen.bottom() + 5000, 600, 400)) << false;
    QTest::newRow("not base64 of a geometry") << QByteArray("bm90IGEgZ2VvbWV0cnk=") << false;
    QTest::newRow("garbage") << QByteArray("\x01\x02\xff!!") << false;
}

void TestDocWindowRegistry::storedGeometry()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, usable);
    options().setMainWindowGeometry(stored);
    DocWindow* window = newWindow();
    window->show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (usable) {
        QCOMPARE(window->size(), QSize(600, 400));
    } else {
        // Unusable geometry falls back to the default size, centred horizontally. The 2 pixels of
        // tolerance absorb rounding when odd widths are halved.
        QCOMPARE(window->size(), QSize(1022, 736));
        QVERIFY2(qAbs(window->frameGeometry().center().x() - screen.center().x()) <= 2,
                 qPrintable(QStringLiteral("%1 %2").arg(window->frameGeometry().center().x()).arg(screen.center().x())));
    }
    QVERIFY(screen.intersects(window->frameGeometry()));
}

void TestDocWindowRegistry::lookups()
{
    DocWindow* window = newWindow(QStringLiteral("/maps/x.vlod"));
    Orbel::DocLib::Doc* document = window->doc();
    QCOMPARE(registry()->findWindowByDocument(document), window);
    QCOMPARE(registry()->findWindowByDocumentId(document->uuid()), window);
    QCOMPARE(registry()->findWindowById(window->id()), window);
    QVERIFY(registry()->hasWindowForDocument(document->uuid()));
    QVERIFY(!registry()->hasWindowForDocument(QUuid::createUuid()));
    QVERIFY(!registry()->findWindowById(QUuid::createUuid()));
}

// One client's refusal must not stop the quit for the other windows: the unattached one is closed
// and deleted, the refused one stays open and visible.
void TestDocWindowRegistry::quitKeepsRefusedWindow()
{
    class Refusing : public Orbel::DocWindowMan::DocWindowClient
    {
    public:
        bool queryClose(DocWindow*) override { return false; }
        void windowClosed(DocWindow*) override {}
    } refusing;
    QPointer<DocWindow> kept = newWindow();
    QPointer<DocWindow> closed = newWindow();
    kept->show();
    closed->show();
    refusing.attach(kept);
    registry()->handleQuit();
    QTRY_VERIFY(!closed);
    QVERIFY(kept);
    QVERIFY(kept->isVisible());
    // The client is a local object that ends with this function, while the window lives on until
    // cleanup, so it must be detached first.
    refusing.detach(kept);
}

ORBEL_TEST_MAIN(TestDocWindowRegistry)
#include "tst_docwindowregistry.moc"
