/*
 * Exercises a document window through its public calls: title text, closing with attached clients,
 * the split between map and text view, the commands, and document locks. A test gets its windows
 * from the manager singleton through newWindow, then reaches the operation, command and dock
 * managers through the window's container. Each test runs on a fixture built in init and dropped
 * in cleanup; the tests for windows lacking a view swap in another fixture before they create a
 * window. A plain check right after a call means the effect must be immediate, while the QTRY
 * macros run the event loop and so allow for effects that arrive later, such as deletion or a
 * window state change.
 */
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/containerimpl.h"
#include "app/opman/operationmanager.h"
#include "core/features/featuremanager.h"
#include "core/options/optionssettingscontainer.h"
#include "model/document/docguard.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/ops/documentundostack.h"
#include "tests/support/programoptionsfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/windows/helper_windowfixture.h"
#include "widgets/windows/mainwindow.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/docwindow.h"
#include "windows/docwindowclient.h"
#include "windows/docwindowmanager.h"
#include "windows/docwindowmanagersingleton.h"
#include "windows/docwindowsplitter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QUndoCommand>

#include <memory>

using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManager;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::Test::TestViewFrame;

namespace {

DocWindowManagerSingleton* registry()
{
    return DocWindowManagerSingleton::Instance();
}

// Without an argument each call makes a fresh document. Passing the same document twice gives two
// windows on one document, which twoWindowsOnOneDocument depends on.
DocWindow* newWindow(Orbel::DocLib::Doc* document = nullptr)
{
    if (!document)
        document = Orbel::Test::WindowFixture::newDocument();
    return registry()->createWindow(document, QStringLiteral("test"), QRect(), false);
}

// Writes its name and the call it received into a log that several clients can share, so one list
// shows the order of calls across clients as well as within one.
class Client : public Orbel::DocWindowMan::DocWindowClient
{
public:
    Client(bool answer, QStringList* log, const QString& name)
        : m_answer(answer)
        , m_log(log)
        , m_name(name)
    {
    }
    // The answer is read at the time of the call, so a test can let the same client refuse one
    // close and agree to the next.
    bool queryClose(DocWindow*) override
    {
        m_log->append(m_name + QStringLiteral(":query"));
        return m_answer;
    }
    void windowClosed(DocWindow*) override { m_log->append(m_name + QStringLiteral(":closed")); }
    // Public because refusingClientKeepsWindow flips it between two attempts to close.
    bool m_answer;

private:
    // Borrowed: the tests declare the list before the client, so it is destroyed after it.
    QStringList* m_log;
    QString m_name;
};

// An undo command that changes nothing and only carries a text. QUndoStack::push calls redo at
// once, so the empty bodies let a test fill a stack without touching a document.
class Step : public QUndoCommand
{
public:
    using QUndoCommand::QUndoCommand;
    void redo() override {}
    void undo() override {}
};

} // namespace

// QtTest runs the private slots in the order declared here, and a slot ending in _data feeds rows
// to the slot of the same name. As the class has Q_OBJECT inside a source file, the moc output
// must be included at the end of it, or its meta-object would be undefined at link time.
class TestDocWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Window
    void title_data();
    void title();
    void refusingClientKeepsWindow();
    void forceCloseAsksNobody();
    void fullScreenRestoresToolBars();
    void windowMenuListsManagedBars();
    void documentImageFallsBackToOtherFrame();
    void newDocumentRetargetsUndo();
    void twoWindowsOnOneDocument();

    // Splitter
    void freshWindowShowsMapAlone();
    void shares_data();
    void shares();
    void verticalTextOverMap();
    void windowWithoutTextView();
    void windowWithoutAnyView();

    // Commands
    void noNewWindowWithoutFeature();
    void maximisedMapChecksMapCommand();
    void tallWindowGetsVerticalSplitIcon();
    void resizingPutsNoSizeInTheStatusBar();
    void minimiseWithoutHomePage();
    void destroyActionsLeavesNothing();
    void closeAndQuitKeysReachTheirCommands();

    // Guards
    void guardFindsTheWindowsDocument();
    void lockRefusesOtherManagersOfTheWindowOnly();

private:
    // Held by pointer so that a test can replace it with one built for a different set of views.
    std::unique_ptr<Orbel::Test::WindowFixture> m_fixture;
};

// Called before each test function and also before each data row, so rows do not share windows or
// documents.
void TestDocWindow::init()
{
    m_fixture = std::make_unique<Orbel::Test::WindowFixture>();
}

// QtTest also calls this after a failed check has returned early from a test, so windows left open
// by that test still meet the fixture's end here.
void TestDocWindow::cleanup()
{
    m_fixture.reset();
}

void TestDocWindow::title_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    // 3 characters of directory, 33 letters and 4 of extension make exactly 40, the longest path
    // shown whole.
    const QString forty = QStringLiteral("/m/") + QString(33, QLatin1Char('a')) + QStringLiteral(".map");
    // With the 3 characters of the directory this makes 41. The base is 38 long, so 40 - 38 - 4 =
    // -2 and the directory is kept whole, although the result then has 44 characters.
    const QString fortyOneBase = QString(34, QLatin1Char('a')) + QStringLiteral(".map");
    // 55 characters, and 64 with the 9 of /map.vlod added. The shortened form has 28 + 12 = 40.
    const QString dir55 = QStringLiteral("/") + QString(54, QLatin1Char('d'));
    // 36 letters and the extension make a base of exactly 40, the last length that still gets a
    // directory in front.
    const QString base40 = QString(36, QLatin1Char('c')) + QStringLiteral(".map");
    const QString longBase = QString(41, QLatin1Char('b'));
    QTest::newRow("no file name: caption") << QString() << "Document1" << "Document1";
    QTest::newRow("40 characters whole") << forty << "x" << QDir::toNativeSeparators(forty);
    QTest::newRow("41 characters shortened")
        << QStringLiteral("/m/") + fortyOneBase << "x" << QDir::toNativeSeparators(QStringLiteral("/m.../") + fortyOneBase);
    QTest::newRow("64 with map.vlod") << dir55 + QStringLiteral("/map.vlod") << "x"
                                      << QDir::toNativeSeparators(dir55.left(28) + QStringLiteral(".../map.vlod"));
    QTest::newRow("base of 40 keeps whole directory")
        << QStringLiteral("/dir/") + base40 << "x" << QDir::toNativeSeparators(QStringLiteral("/dir.../") + base40);
    QTest::newRow("base over 40 alone") << QStringLiteral("/some/where/") + longBase << "x" << longBase;
}

// The title is checked twice on one window, first for a clean document and then for a changed one,
// so that the star is seen to arrive on a window that already exists.
void TestDocWindow::title()
{
    QFETCH(QString, fileName);
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    auto* document = Orbel::Test::WindowFixture::newDocument();
    document->setCaption(caption);
    document->setFileName(fileName);
    // Has to come after the caption and file name are set and before the window is made, so that
    // the first title is built from a clean document.
    document->setClean();
    DocWindow* window = newWindow(document);
    QVERIFY(window);
    QCOMPARE(window->displayFileName(), expected);
    const QString product = QCoreApplication::applicationName();
    // The last part of windowTitleText supplies the ending after the file name, so the expected
    // title holds no fixed program name.
    QCOMPARE(window->windowTitle(), QStringLiteral("%1 - %2").arg(expected, window->windowTitleText().section(
                                                                                QStringLiteral(" - "), -1)));
    QVERIFY(!window->windowTitle().endsWith(QLatin1String(" *")));
    // The flag is set on the document alone. The window must pick it up without a call of its own
    // and before the event loop runs.
    document->setDirty(true);
    QVERIFY(window->isModified());
    QVERIFY(window->windowTitle().endsWith(QLatin1String(" *")));
    QVERIFY(window->windowTitle().startsWith(expected + QStringLiteral(" - ")));
    Q_UNUSED(product);
}

// A close asks the clients in the order they were attached and stops at the first refusal. Only
// when both have agreed are they told that the window is closed.
void TestDocWindow::refusingClientKeepsWindow()
{
    // Turns null when the window is destroyed, which lets the test tell a closed window from a
    // deleted one.
    QPointer<DocWindow> window = newWindow();
    QStringList log;
    Client first(false, &log, QStringLiteral("first"));
    Client second(true, &log, QStringLiteral("second"));
    window->attachClient(&first);
    // Attaching from the client's side must count the same as attaching from the window's side,
    // hence one of each.
    second.attach(window);
    QCOMPARE(window->clients().size(), 2);
    QSignalSpy going(window.data(), &DocWindow::goingToClose);
    window->show();
    QVERIFY(!window->close());
    // The second client would have agreed, but it is not even asked once the first has refused.
    QCOMPARE(log, QStringList{QStringLiteral("first:query")});
    QVERIFY(window);
    // The signal belongs to a close that really happens, so a refused attempt must not send it.
    QCOMPARE(going.count(), 0);
    QCOMPARE(window->clients().size(), 2);

    first.m_answer = true;
    log.clear();
    QVERIFY(window->close());
    // Both questions come before the first closed notice: no client may be told of a close that a
    // later one could still refuse.
    QCOMPARE(log, (QStringList{QStringLiteral("first:query"), QStringLiteral("second:query"),
                              QStringLiteral("first:closed"), QStringLiteral("second:closed")}));
    QCOMPARE(going.count(), 1);
    // The window has to release its clients by itself, since these are locals of the test and know
    // nothing of its deletion.
    QVERIFY(first.attachedWindows().isEmpty());
    QTRY_VERIFY(!window);
}

// The client is set to refuse, so the window could not close if it were asked. The log must stay
// empty, which means it gets neither the question nor the closed notice, although it is detached.
void TestDocWindow::forceCloseAsksNobody()
{
    QPointer<DocWindow> window = newWindow();
    QStringList log;
    Client client(false, &log, QStringLiteral("client"));
    client.attach(window);
    QSignalSpy going(window.data(), &DocWindow::goingToClose);
    QSignalSpy count(registry(), &DocWindowManagerSingleton::docWindowCountChanged);
    window->show();
    window->forceClose();
    // The registry gives up the window during the call itself; the deletion is waited for only
    // afterwards.
    QCOMPARE(registry()->windowCount(), 0);
    QCOMPARE(count.count(), 1);
    QTRY_VERIFY(!window);
    QVERIFY(log.isEmpty());
    // The spy keeps what it has recorded after its sender is gone, so it can still be read here.
    QCOMPARE(going.count(), 1);
    QVERIFY(client.attachedWindows().isEmpty());
}

// One bar is visible and one is hidden before full screen, so that bringing back the earlier state
// can be told from simply showing every bar again.
void TestDocWindow::fullScreenRestoresToolBars()
{
    DocWindow* window = newWindow();
    auto* shown = new QToolBar(QStringLiteral("shown"), window);
    auto* hidden = new QToolBar(QStringLiteral("hidden"), window);
    window->addToolBar(shown);
    window->addToolBar(hidden);
    // The window must be shown first, because isVisible is false for a bar whose window is hidden,
    // whatever the bar's own state.
    window->show();
    hidden->hide();
    QVERIFY(shown->isVisible());
    window->toggleFullScreen();
    QVERIFY(window->fullScreen());
    QVERIFY(!shown->isVisible());
    window->toggleFullScreen();
    QVERIFY(!window->fullScreen());
    QVERIFY(shown->isVisible());
    QVERIFY(!hidden->isVisible());
}

// The window's own managers come from the library's registration: its
// context menu lists the ribbon's bars, and toggling one hides it.
void TestDocWindow::windowMenuListsManagedBars()
{
    DocWindow* window = newWindow();
    window->show();
    Orbel::OrbelBase::Container* container = window->container();
    QVERIFY(container->dockWidgetManager());
    QVERIFY(container->ribbonManager());
    // The caller owns the menu that createPopupMenu returns, even though its parent is the window.
    // Deleting it first also takes it off the window's list of children, so it is not deleted
    // twice.
    std::unique_ptr<QMenu> menu(static_cast<QMainWindow*>(window)->createPopupMenu());
    QVERIFY(menu);
    QCOMPARE(menu->parent(), window);
    QAction* quickTools = nullptr;
    // The entries carry the bar's key plus 100 as their data. An entry without data reads as 0.
    for (QAction* action : menu->actions())
        if (action->data().toInt() == Orbel::DockWidgetMan::RibbonQuickToolsKey + 100)
            quickTools = action;
    QVERIFY(quickTools);
    QVERIFY(quickTools->isChecked());
}

// Image and export text are set on the map alone while the text view is active, so a filled answer
// can only have come from the other frame.
void TestDocWindow::documentImageFallsBackToOtherFrame()
{
    DocWindow* window = newWindow();
    auto* map = qobject_cast<TestViewFrame*>(window->mindmapViewFrame());
    auto* text = qobject_cast<TestViewFrame*>(window->textViewFrame());
    QVERIFY(map && text);
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    map->setImage(image);
    map->setExportText(QStringLiteral("map text"));
    window->onDocViewFrameActivated(text);
    QCOMPARE(window->activeViewFrame(), text);
    QCOMPARE(window->otherViewFrame(), map);
    QCOMPARE(window->documentImage(), image);
    QCOMPARE(window->documentExportText(), QStringLiteral("map text"));
    // Neither frame was given a picture, so the search through both ends with a null one.
    QVERIFY(window->documentPicture(false).isNull());
    // With the map emptied too, the fallback finds nothing and a null image must come back.
    map->setImage(QImage());
    QVERIFY(window->documentImage().isNull());
    // Deactivation of any frame clears the active one.
    window->onDocViewFrameDeactivated(map);
    QCOMPARE(window->activeViewFrame(), nullptr);
    // Without an active frame, the map is still the answer for the other one.
    QCOMPARE(window->otherViewFrame(), map);
}

// After the window changes its document, the undo commands must work on the new document's stack
// and describe its steps.
void TestDocWindow::newDocumentRetargetsUndo()
{
    DocWindow* window = newWindow();
    auto* map = qobject_cast<TestViewFrame*>(window->mindmapViewFrame());
    Orbel::OpMan::OperationManager* operations = window->container()->operationManager();
    QVERIFY(operations);
    // The operation manager takes its stack from the current view, so a view has to be set before
    // there is a stack to compare.
    operations->setCurrentView(map);
    QCOMPARE(operations->currentStack(),
             qobject_cast<Orbel::Document::DocumentObj*>(window->doc())->undoStack());

    auto* replacement = Orbel::Test::WindowFixture::newDocument();
    // The stack takes ownership of the step. Pushing it before the switch means its text can reach
    // the tool tip only if the action is refreshed by the change of document.
    replacement->undoStack()->push(new Step(QStringLiteral("in the new one")));
    QSignalSpy changed(window, &DocWindow::docPtrChanged);
    // The current view is moved to the replacement first, so that view and window agree on the
    // document by the time setDoc is done.
    map->setDocument(replacement);
    window->setDoc(replacement);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(window->doc(), replacement);
    QCOMPARE(replacement->windowContainer(), window->container());
    QCOMPARE(operations->currentStack(), replacement->undoStack());
    QCOMPARE(operations->undoAction()->toolTip(), QStringLiteral("Undo in the new one."));
}

// The document lives as long as one window shows it. Closing the second window leaves it
// registered, and closing the first unregisters and deletes it.
void TestDocWindow::twoWindowsOnOneDocument()
{
    Orbel::DocLib::Doc* document = Orbel::Test::WindowFixture::newDocument();
    document->setAutoSaveFileName(QStringLiteral("autosave.obk"));
    DocWindow* first = newWindow(document);
    QPointer<DocWindow> second = newWindow(document);
    QCOMPARE(registry()->windowCount(), 2);
    // The signal is overloaded, so qOverload has to pick the version that takes a string.
    QSignalSpy unregistered(Orbel::DocLib::DocRegistrySingleton::Instance(),
                            qOverload<const QString&>(&Orbel::DocLib::DocRegistrySingleton::docUnregistered));
    QPointer<Orbel::DocLib::Doc> guard(document);
    QVERIFY(!second->isLastWindowOfDocument());
    second->show();
    QVERIFY(second->close());
    QTRY_VERIFY(!second);
    QVERIFY(guard);
    QCOMPARE(unregistered.count(), 0);
    // The second window was made last. Once it is gone the document must point to the container of
    // the window that remains.
    QCOMPARE(document->windowContainer(), first->container());
    QVERIFY(first->isLastWindowOfDocument());
    first->show();
    QVERIFY(first->close());
    QTRY_VERIFY(!guard);
    QCOMPARE(unregistered.count(), 1);
}

// Style 4 means the text view alone and 5 the map alone. A new window has both views in its
// splitter but reports 5.
void TestDocWindow::freshWindowShowsMapAlone()
{
    DocWindow* window = newWindow();
    window->show();
    QCOMPARE(window->viewFrames().size(), 2);
    QCOMPARE(window->viewFrames().at(0)->objectName(), QStringLiteral("mmview"));
    QCOMPARE(window->indexOfTextView(), 1);
    QCOMPARE(window->indexOfMindmapView(), 0);
    QCOMPARE(window->storedSplitStyle(), 5);
    // Fresh: the two views share the splitter, the stored style says 5.
    QCOMPARE(window->currentSplitStyle(), 5);
    window->maximiseMindmapView();
    QCOMPARE(window->currentSplitStyle(), 5);
    // The map is already alone, so a swipe to the left has nowhere to go and the style stays at 5.
    // The swipe to the right after it changes over to the text.
    window->handleSwipeLeft();
    QCOMPARE(window->currentSplitStyle(), 5);
    window->handleSwipeRight();
    QCOMPARE(window->currentSplitStyle(), 4);
    QVERIFY(window->isTextViewMaximised());
    QCOMPARE(window->activeViewFrame(), window->textViewFrame());
}

// Shares count in parts of 10000. Styles 0 to 3 are the real splits, and a view holding all 10000
// reports 4 for the text or 5 for the map, whatever split was applied before.
void TestDocWindow::shares_data()
{
    QTest::addColumn<int>("textShare");
    QTest::addColumn<int>("mapShare");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("expectedStyle");
    QTest::newRow("even horizontal") << 5000 << 5000 << 0 << 0;
    QTest::newRow("even text|map") << 5000 << 5000 << 1 << 1;
    QTest::newRow("even vertical") << 5000 << 5000 << 2 << 2;
    QTest::newRow("even text over map") << 5000 << 5000 << 3 << 3;
    QTest::newRow("text alone") << 10000 << 0 << 0 << 4;
    QTest::newRow("map alone") << 0 << 10000 << 2 << 5;
    QTest::newRow("uneven") << 3333 << 6667 << 0 << 0;
}

void TestDocWindow::shares()
{
    QFETCH(int, textShare);
    QFETCH(int, mapShare);
    QFETCH(int, style);
    QFETCH(int, expectedStyle);
    DocWindow* window = newWindow();
    window->resize(800, 600);
    window->show();
    // Splitter sizes are pixels of a laid-out window, so the shares are of no use before it is on
    // the screen.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->applySplitStyle(style);
    // Made after applySplitStyle, so that only the signal from setViewShares is counted.
    QSignalSpy moved(window, &DocWindow::splitterMoved);
    window->setViewShares(textShare, mapShare);
    QCOMPARE(moved.count(), 1);
    int text = -1;
    int map = -1;
    QVERIFY(window->splitShares(text, map));
    // Pixel sizes round the shares: each within one pixel of the total.
    const QList<int> sizes = window->splitter()->sizes();
    // One pixel is worth 10000 / total shares. With 790 pixels in the two panes that is about
    // 12.7, and the extra 1 for whole-number rounding gives a tolerance of about 13.7.
    const double total = sizes.value(0) + sizes.value(1);
    QVERIFY2(qAbs(text - textShare) <= 10000.0 / total + 1, qPrintable(QString::number(text)));
    QVERIFY2(qAbs(map - mapShare) <= 10000.0 / total + 1, qPrintable(QString::number(map)));
    // Rounding may lose a little of the total but must not hand out more than there is.
    QVERIFY(text + map <= 10000);
    QCOMPARE(window->currentSplitStyle(), expectedStyle);
    // Back from a maximised view to the stored split.
    window->maximiseMindmapView();
    QCOMPARE(window->currentSplitStyle(), 5);
    window->showBothViews();
    // Compared with the style applied, not the one expected after the shares: the row for the text
    // alone reports 4 above but has to return to split 0 here.
    QCOMPARE(window->currentSplitStyle(), style);
}

// Going from map beside text to text over map changes both the direction and the order of the
// views, and going back must undo both.
void TestDocWindow::verticalTextOverMap()
{
    DocWindow* window = newWindow();
    window->resize(800, 600);
    window->show();
    window->setSplitStyleHorMT();
    window->setSplitStyleVerTM();
    QCOMPARE(window->splitter()->orientation(), Qt::Vertical);
    QCOMPARE(window->indexOfTextView(), 0);
    QCOMPARE(window->splitter()->widget(0), window->textViewFrame());
    const QList<int> sizes = window->splitter()->sizes();
    // An odd number of pixels cannot be halved, so one pane may be a pixel larger: 595 gives 297
    // and 298.
    QVERIFY(qAbs(sizes.at(0) - sizes.at(1)) <= 1);
    QVERIFY(window->isSplitVerTM());
    window->setSplitStyleHorMT();
    QCOMPARE(window->indexOfTextView(), 1);
    QCOMPARE(window->splitter()->orientation(), Qt::Horizontal);
}

void TestDocWindow::windowWithoutTextView()
{
    // Dropped before the new one is made. Assigning alone would build the second fixture while the
    // first still exists, and then destroy the first after the second's setup.
    m_fixture.reset();
    m_fixture = std::make_unique<Orbel::Test::WindowFixture>(true, false);
    DocWindow* window = newWindow();
    window->show();
    QCOMPARE(window->viewFrames().size(), 1);
    QVERIFY(!window->textViewFrame());
    QVERIFY(window->mindmapViewFrame());
    int text = -1;
    int map = -1;
    // A single view counts as holding everything, so the call succeeds with 0 and 10000 instead of
    // failing.
    QVERIFY(window->splitShares(text, map));
    QCOMPARE(text, 0);
    QCOMPARE(map, 10000);
    QCOMPARE(window->currentSplitStyle(), 5);
    window->setSplitStyleVerTM(); // nothing to split with: no crash
    window->handleSwipeRight();
    QVERIFY(!window->isTextViewShown());
    DocWindowManager* commands = window->container()->docWindowManager();
    // Commands that need a text view must be switched off, while the one for the map stays usable.
    commands->updateButtons();
    QVERIFY(!commands->command(QStringLiteral("textview"))->isEnabled());
    QVERIFY(!commands->command(QStringLiteral("splitviewhormt"))->isEnabled());
    QVERIFY(commands->command(QStringLiteral("mindmapview"))->isEnabled());
}

void TestDocWindow::windowWithoutAnyView()
{
    m_fixture.reset();
    m_fixture = std::make_unique<Orbel::Test::WindowFixture>(false, false);
    DocWindow* window = newWindow();
    window->show();
    QVERIFY(window->viewFrames().isEmpty());
    QCOMPARE(window->splitter()->count(), 0);
    int text = -1;
    int map = -1;
    // With no view there is nothing to share out, and the call reports this by returning false.
    QVERIFY(!window->splitShares(text, map));
    QCOMPARE(window->currentSplitStyle(), 5);
    window->maximiseTextView();
    QVERIFY(window->documentImage().isNull());
}

// The command for a new window is bound to feature 62. With it the command and its registry record
// exist; without it neither is made, while commands such as quit remain.
void TestDocWindow::noNewWindowWithoutFeature()
{
    DocWindow* window = newWindow();
    DocWindowManager* commands = window->container()->docWindowManager();
    QVERIFY(commands->command(QStringLiteral("newwindow")));
    QCOMPARE(window->container()->uiWidgetRegistry()->recordByKey(QStringLiteral("newwindowdocwindowman"))
                 ->requiredFeatures,
             QList<int>{62});
    // Closed before the features change, so that the window checked below is one whose commands
    // were made under the new set.
    window->forceClose();

    QList<int> enabled;
    // Collects what is enabled now except 62, so that a command missing afterwards can only be due
    // to that one feature.
    for (int id = 0; id <= 253; ++id)
        if (id != 62 && Orbel::FeatureMan::FeatureManager::isEnabled(id))
            enabled.append(id);
    Orbel::FeatureMan::FeatureManager::readjust(enabled, {});
    DocWindow* second = newWindow();
    DocWindowManager* secondCommands = second->container()->docWindowManager();
    QVERIFY(!secondCommands->command(QStringLiteral("newwindow")));
    // The registry answers 0 for a key it does not hold.
    QCOMPARE(second->container()->uiWidgetRegistry()->kindByKey(QStringLiteral("newwindowdocwindowman")), 0);
    QVERIFY(secondCommands->command(QStringLiteral("quit")));
}

// The five view and split commands act as one choice: with the map maximised its command is
// checked, the others are not, and the split menu takes over the icon of the checked one.
void TestDocWindow::maximisedMapChecksMapCommand()
{
    DocWindow* window = newWindow();
    window->resize(800, 600);
    window->show();
    window->maximiseMindmapView();
    DocWindowManager* commands = window->container()->docWindowManager();
    window->onDocViewFrameActivated(window->mindmapViewFrame());
    commands->updateButtons();
    QVERIFY(commands->command(QStringLiteral("mindmapview"))->isChecked());
    for (const char* key : {"textview", "splitviewhormt", "splitviewhortm", "splitviewvermt", "splitviewvertm"})
        QVERIFY2(!commands->command(QString::fromLatin1(key))->isChecked(), key);
    QCOMPARE(commands->command(QStringLiteral("splitviewmenu"))->property("iconName").toString(),
             QStringLiteral("mindmapview"));
    // "viewmenu" arranges map left and text right.
    commands->command(QStringLiteral("viewmenu"))->trigger();
    QVERIFY(window->isSplitHorMT());
    QVERIFY(commands->command(QStringLiteral("splitviewhormt"))->isChecked());
}

// The split menu offers the direction that suits the window's shape: 500 by 900 is taller than
// wide and gets the vertical icon, 900 by 500 the horizontal one. The window is never shown, as
// resize changes the size of a hidden widget at once.
void TestDocWindow::tallWindowGetsVerticalSplitIcon()
{
    DocWindow* window = newWindow();
    DocWindowManager* commands = window->container()->docWindowManager();
    window->resize(500, 900);
    commands->updateSplitMenuIcon(window);
    QCOMPARE(commands->command(QStringLiteral("splitviewmenu"))->property("iconName").toString(),
             QStringLiteral("splitviewvermt"));
    window->resize(900, 500);
    commands->updateSplitMenuIcon(window);
    QCOMPARE(commands->command(QStringLiteral("splitviewmenu"))->property("iconName").toString(),
             QStringLiteral("splitviewhormt"));
}

void TestDocWindow::resizingPutsNoSizeInTheStatusBar()
{
    DocWindow* window = newWindow();
    // Set up before the window is shown, so that messages sent while it appears are checked as
    // well.
    QSignalSpy messages(window, &Orbel::OrbelWidgets::MainWindow::logMessage);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->resize(700, 500);
    window->resize(900, 600);
    // A shown window may get its new size from the window system later, so the test waits for the
    // last one before reading the messages.
    QTRY_COMPARE(window->size(), QSize(900, 600));
    // Matches a text that is nothing but a size, such as 900x600; a longer message containing one
    // is let through.
    static const QRegularExpression size(QStringLiteral("^\\d+x\\d+$"));
    for (const QList<QVariant>& message : std::as_const(messages))
        QVERIFY2(!size.match(message.at(1).toString()).hasMatch(), qPrintable(message.at(1).toString()));
}

void TestDocWindow::minimiseWithoutHomePage()
{
    DocWindow* window = newWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Makes sure of the case under test: minimising must work with no home page window to turn to.
    QVERIFY(!window->container()->homePageWindow());
    window->container()->docWindowManager()->minimizeMainWindow();
    QTRY_VERIFY(window->isMinimized());
}

void TestDocWindow::destroyActionsLeavesNothing()
{
    DocWindow* window = newWindow();
    DocWindowManager* commands = window->container()->docWindowManager();
    // Holds plain QObject pointers because the list takes the split menu besides the actions.
    QList<QPointer<QObject>> made;
    for (const char* key : {"fileclose", "textview", "mindmapview", "splitviewhormt", "splitviewhortm",
                            "splitviewvermt", "splitviewvertm", "viewmenu", "splitviewmenu", "quit", "newwindow",
                            "maximizewindow", "minimizewindow", "resizewindow"}) {
        QAction* action = commands->command(QString::fromLatin1(key));
        QVERIFY2(action, key);
        made.append(action);
    }
    made.append(commands->splitViewsMenu());
    commands->destroyActions();
    // Checked without running the event loop, so the objects must be deleted during the call; a
    // deletion merely scheduled would leave them alive here.
    for (const QPointer<QObject>& object : made)
        QVERIFY(!object);
    QCOMPARE(window->container()->uiWidgetRegistry()->kindByKey(QStringLiteral("fileclosedocwindowman")), 0);
}

// No bar places Close or Quit: their keys work because the window holds them.
void TestDocWindow::closeAndQuitKeysReachTheirCommands()
{
    DocWindow* window = newWindow();
    window->show();
    // Qt delivers shortcuts only to the active window, so the key press below depends on this.
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    DocWindowManager* commands = window->container()->docWindowManager();
    QAction* quit = commands->command(QStringLiteral("quit"));
    QVERIFY(quit);
    // An action's shortcut works only while the action belongs to a widget, so the window itself
    // has to hold it.
    QVERIFY(window->actions().contains(quit));
    QCOMPARE(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    // Taken before the key press: the window may be gone afterwards and could no longer be asked
    // for its container.
    QPointer<Orbel::OrbelBase::Container> container = window->container();
    QVERIFY(window->actions().contains(commands->command(QStringLiteral("fileclose"))));
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!container);
}

// The guard looks up the document through the container each time. It may outlive the container,
// and then has no document and refuses to lock.
void TestDocWindow::guardFindsTheWindowsDocument()
{
    DocWindow* window = newWindow();
    QPointer<Orbel::OrbelBase::Container> container = window->container();
    Orbel::DocLib::DocGuard guard(container, QStringLiteral("EditManager"));
    QCOMPARE(guard.currentDoc(), window->doc());
    window->forceClose();
    QTRY_VERIFY(!container);
    QCOMPARE(guard.currentDoc(), nullptr);
    QVERIFY(!guard.lockDoc());
}

// A lock belongs to one named manager on one document. Another manager of the same window sees it
// and is refused, while the other window has its own document and can be locked at the same time.
void TestDocWindow::lockRefusesOtherManagersOfTheWindowOnly()
{
    DocWindow* first = newWindow();
    DocWindow* other = newWindow();
    Orbel::OpMan::OperationManager* operations = first->container()->operationManager();
    Orbel::OpMan::OperationManager* otherOperations = other->container()->operationManager();
    Orbel::DocLib::DocGuard editGuard(first->container(), QStringLiteral("EditManager"));
    QVERIFY(editGuard.lockDoc());
    QVERIFY(operations->isDocLocked());
    // Locked, but by another holder: this is how a manager tells a foreign lock from its own.
    QVERIFY(!operations->isDocLockedByThis());
    QVERIFY(!operations->lockDoc());
    QVERIFY(!otherOperations->isDocLocked());
    QVERIFY(otherOperations->lockDoc());
    QVERIFY(otherOperations->unlockDoc());
    QVERIFY(editGuard.unlockDoc());
}

ORBEL_TEST_MAIN(TestDocWindow)
#include "tst_docwindow.moc"
