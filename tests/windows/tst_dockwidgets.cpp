// Side panels and managed tool bars of a document window: families of
// panels, saved state across windows, refused stored values, the window's
// menu of tool bars and panels and the movable switch.
#include "core/options/optionssettingscontainer.h"
#include "core/util/settings.h"
#include "tests/support/testenvironment.h"
#include "tests/support/ribboncontainer.h"
#include "tests/support/ribbonservices.h"
#include "windows/dock/dockwidget.h"
#include "windows/dock/dockwidgetmanager.h"
#include "windows/dock/managedtoolbar.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::DockWidgetMan::DockWidget;
using Orbel::DockWidgetMan::DockWidgetManager;
using Orbel::DockWidgetMan::ManagedToolBar;

namespace {

// One document window with its container and dock widget manager.
struct Window
{
    // The container knows its main window before the manager is made on it. The window is sized
    // but not shown: each test shows it when it needs real visibility.
    Window()
        : container(std::make_unique<Orbel::Test::RibbonTestContainer>())
        , window(std::make_unique<Orbel::Test::PlainMainWindow>())
    {
        container->setMainWindow(window.get());
        manager = new DockWidgetManager(container.get());
        container->setDockWidgetManager(manager, manager);
        container->putManager(0, manager);
        window->resize(900, 700);
    }
    // Saves the panels while window and container still exist; the members go after this body, the
    // window before the container. After close() this is a second call of destroyActions on the
    // same manager, if it is still there.
    ~Window()
    {
        if (manager)
            manager->destroyActions();
    }
    // Closing saves every dock and tool bar.
    void close() { manager->destroyActions(); }

    DockWidget* dock(int key) { return manager->findOrCreateDockWidget(key, window.get()); }
    // Adds an item only to a bar without actions, so asking for the same key again does not add a
    // second one. Pass withItem as false to get an empty bar.
    QToolBar* bar(int key, bool withItem = true)
    {
        QToolBar* toolBar = manager->findOrCreateToolBar(key, window.get());
        if (withItem && toolBar && toolBar->actions().isEmpty())
            toolBar->addAction(QStringLiteral("Item %1").arg(key));
        return toolBar;
    }

    std::unique_ptr<Orbel::Test::RibbonTestContainer> container;
    std::unique_ptr<Orbel::Test::PlainMainWindow> window;
    // Guarded, so the destructor can tell whether the manager has already gone.
    QPointer<DockWidgetManager> manager;
};

// The tests call beginGroup and setValue through separate calls of this, which works because they
// all reach the same settings object.
QSettings& store()
{
    return *Orbel::Util::Settings::userSettings();
}

} // namespace

class TestDockWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Removing the group removes all keys under it, so a test starts with no saved panel or tool
    // bar state, whatever the windows of the last test wrote when they closed.
    void init()
    {
        m_services = std::make_unique<Orbel::Test::RibbonServices>();
        store().remove(QStringLiteral("ToolBars"));
    }
    // Runs after the test function has returned, also when a check failed, so the test's local
    // windows are gone before the services are.
    void cleanup() { m_services.reset(); }

    void showingAPanelClosesTheOtherFamilies();
    void sidePanelsExcludeEachOther();
    void panelsNotShownByDefaultComeUpHidden();
    void savedStateRestoresAcrossWindows();
    void floatingPanelOnAGoneScreenIsDocked();
    void refusedPanelValuesKeepTheDefaults_data();
    void refusedPanelValuesKeepTheDefaults();
    void refusedToolBarValuesKeepTheDefaults_data();
    void refusedToolBarValuesKeepTheDefaults();
    void ribbonToolBarsReadAndWriteNothing();
    void menuListsTheTableOrder();
    void menuActionsToggle();
    void movableSwitchReachesEveryWindow();
    void firstTabbedDockIsTheAnchor();

private:
    std::unique_ptr<Orbel::Test::RibbonServices> m_services;
};

// Keys 0 and 1 form one family, 3 and 4 another, 7 belongs to a third and 12 to none. Showing a
// member brings up its whole family and closes the other families.
void TestDockWidgets::showingAPanelClosesTheOtherFamilies()
{
    Window w;
    DockWidget* icons = w.dock(0);
    DockWidget* shapes = w.dock(1);
    DockWidget* layers = w.dock(3);
    DockWidget* visibility = w.dock(4);
    DockWidget* phrases = w.dock(7);
    DockWidget* spelling = w.dock(12);
    w.window->show();
    icons->hide();
    shapes->hide();
    layers->show();
    visibility->show();
    spelling->show();
    // The one step under test: shapes was hidden above and is not shown by hand, so it can only
    // come back through its family.
    icons->show();
    QVERIFY(icons->isVisible());
    QVERIFY(shapes->isVisible());
    // Showing the icons closed the layer family; spelling is in no family.
    QVERIFY(!layers->isVisible());
    QVERIFY(!visibility->isVisible());
    QVERIFY(spelling->isVisible());

    phrases->show();
    QVERIFY(phrases->isVisible());
    QVERIFY(!icons->isVisible());
    QVERIFY(!shapes->isVisible());
    QVERIFY(spelling->isVisible());
}

// The key passed to hideOtherSidePanels is the panel that stays. Layers stays open as well, so the
// call does not reach every dock.
void TestDockWidgets::sidePanelsExcludeEachOther()
{
    Window w;
    DockWidget* icons = w.dock(0);
    DockWidget* spelling = w.dock(12);
    DockWidget* layers = w.dock(3);
    w.window->show();
    spelling->show();
    layers->show();
    w.manager->hideOtherSidePanels(12);
    QVERIFY(spelling->isVisible());
    QVERIFY(!icons->isVisible());
    QVERIFY(layers->isVisible());
}

void TestDockWidgets::panelsNotShownByDefaultComeUpHidden()
{
    store().setValue(QStringLiteral("ToolBars/SPELLCHECKER/Hidden"), false);
    // The area is stored along with the hidden flag because it still counts: the panel takes its
    // saved side even though it does not come up.
    store().setValue(QStringLiteral("ToolBars/SPELLCHECKER/Dock"), int(Qt::LeftDockWidgetArea));
    Window w;
    DockWidget* spelling = w.dock(12);
    QVERIFY(!spelling->isVisible());
    QCOMPARE(w.window->dockWidgetArea(spelling), Qt::LeftDockWidgetArea);
    QCOMPARE(spelling->title(), QStringLiteral("Spelling"));
}

// The first window saves a floating panel, a docked one and a tool bar switched off by the user.
// Later windows read these back, one making the Zotero panel first and the other the icons, since
// it is the first tabbed panel of a window that gets its saved place.
void TestDockWidgets::savedStateRestoresAcrossWindows()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Measured from the primary screen's free area, because a floating place that lies on no
    // screen is not restored.
    const QRect floatingPlace(screen.left() + 40, screen.top() + 30, 220, 160);
    {
        Window first;
        DockWidget* icons = first.dock(0);
        DockWidget* zotero = first.dock(5);
        first.window->show();
        icons->setFloating(true);
        icons->setGeometry(floatingPlace);
        icons->show();
        // removeDockWidget also hides the panel, so it needs the show() below after it is added on
        // the left.
        first.window->removeDockWidget(zotero);
        first.window->addDockWidget(Qt::LeftDockWidgetArea, zotero);
        // Showing the Zotero panel closes the icons' family.
        zotero->show();
        QVERIFY(!icons->isVisible());
        QToolBar* file = first.bar(1);
        first.window->removeToolBar(file);
        first.window->addToolBar(Qt::BottomToolBarArea, file);
        // Switched off as the user would do it, which is stored as UserEnabled and kept apart from
        // the bar's place.
        first.manager->managedToolBar(1)->setUserEnabled(false);
        // Writes the state to the store, where the checks after this block read it.
        first.close();
    }
    QCOMPARE(store().value(QStringLiteral("ToolBars/ZOTEROVIEWER/Dock")).toInt(), int(Qt::LeftDockWidgetArea));
    QCOMPARE(store().value(QStringLiteral("ToolBars/ZOTEROVIEWER/Hidden")).toBool(), false);
    QCOMPARE(store().value(QStringLiteral("ToolBars/FILE/UserEnabled")).toBool(), false);

    {
        // Held in its own block so that this window has closed, and saved once more, before the
        // next one reads the store.
        Window second;
        DockWidget* zotero = second.dock(5);
        second.window->show();
        QCOMPARE(second.window->dockWidgetArea(zotero), Qt::LeftDockWidgetArea);
        QVERIFY(zotero->isVisible());
    }
    // The first tabbed panel of a window is placed as it was saved.
    Window second;
    DockWidget* icons = second.dock(0);
    QVERIFY(icons->isFloating());
    // Saved as hidden, because showing the Zotero panel in the first window closed it.
    QVERIFY(icons->isHidden());
    // The frame's position as it was saved.
    QCOMPARE(icons->pos(), QPoint(store().value(QStringLiteral("ToolBars/CLIPARTVIEWER/X")).toInt(),
                                  store().value(QStringLiteral("ToolBars/CLIPARTVIEWER/Y")).toInt()));
    // pos() includes the window frame and geometry() does not, so the place may shift by the
    // frame's size. An overlap of more than 100 of the 220 pixels is enough.
    QVERIFY((icons->geometry() & floatingPlace).width() > 100);
    QToolBar* file = second.bar(1);
    QCOMPARE(second.window->toolBarArea(file), Qt::BottomToolBarArea);
    // This window is not shown, so isVisible would be false for any bar in it. isHidden reads the
    // bar's own hidden state instead.
    QVERIFY(file->isHidden());
    QVERIFY(second.manager->managedToolBar(1)->isUserDisabled());
    // The user switches it on again from the menu; the next close keeps that.
    second.manager->managedToolBar(1)->toggleUserEnabled();
    QVERIFY(!file->isHidden());
    second.close();
    QCOMPARE(store().value(QStringLiteral("ToolBars/FILE/UserEnabled")).toBool(), true);
}

void TestDockWidgets::floatingPanelOnAGoneScreenIsDocked()
{
    // A place far beyond every screen, as a second monitor that is gone.
    store().beginGroup(QStringLiteral("ToolBars/CLIPARTVIEWER"));
    // The area to fall back on when the floating place is refused.
    store().setValue(QStringLiteral("Dock"), int(Qt::RightDockWidgetArea));
    // With a width of 300 the panel would span x from 40000 to 40299.
    store().setValue(QStringLiteral("X"), 40000);
    store().setValue(QStringLiteral("Y"), 100);
    store().setValue(QStringLiteral("Hidden"), false);
    store().setValue(QStringLiteral("Floating"), true);
    store().setValue(QStringLiteral("Width"), 300);
    store().setValue(QStringLiteral("Height"), 400);
    // The settings object is shared, so an open group would be put in front of the keys the window
    // reads.
    store().endGroup();
    Window w;
    DockWidget* icons = w.dock(0);
    QVERIFY(!icons->isFloating());
    QCOMPARE(w.window->dockWidgetArea(icons), Qt::RightDockWidgetArea);
}

void TestDockWidgets::refusedPanelValuesKeepTheDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    // The dock areas are 1, 2, 4 and 8, so 16 is the first bit past them.
    QTest::newRow("area out of range") << "Dock" << QVariant(16);
    QTest::newRow("area not a number") << "Dock" << QVariant(QStringLiteral("left"));
    QTest::newRow("negative width") << "Width" << QVariant(-300);
    // 1 << 30 is 1073741824: it fits an int, but no screen is that high.
    QTest::newRow("huge height") << "Height" << QVariant(1 << 30);
    QTest::newRow("x not a number") << "X" << QVariant(QStringLiteral("\x01\x02"));
}

// Stores a full set of good values and then spoils one, so each row shows what a single bad value
// does. A bad area costs only the area, while a bad size or position costs the whole floating
// place.
void TestDockWidgets::refusedPanelValuesKeepTheDefaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    store().beginGroup(QStringLiteral("ToolBars/ZOTEROVIEWER"));
    store().setValue(QStringLiteral("Dock"), int(Qt::RightDockWidgetArea));
    store().setValue(QStringLiteral("X"), screen.left() + 10);
    store().setValue(QStringLiteral("Y"), screen.top() + 10);
    store().setValue(QStringLiteral("Floating"), true);
    store().setValue(QStringLiteral("Width"), 200);
    store().setValue(QStringLiteral("Height"), 200);
    // Has to come after the good values, as it overwrites one of them.
    store().setValue(key, value);
    store().endGroup();
    Window w;
    DockWidget* zotero = w.dock(5);
    if (key == QLatin1String("Dock")) {
        // The area is left alone; the floating place still applies.
        QVERIFY(zotero->isFloating());
    } else {
        // Without a usable place the panel docks on its stored side, although Floating is stored
        // as true.
        QVERIFY(!zotero->isFloating());
        QCOMPARE(w.window->dockWidgetArea(zotero), Qt::RightDockWidgetArea);
    }
}

void TestDockWidgets::refusedToolBarValuesKeepTheDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    // The tool bar areas are 1, 2, 4 and 8; 99 is none of them.
    QTest::newRow("area out of range") << "Dock" << QVariant(99);
    // A valid area for Qt, but one this bar does not accept.
    QTest::newRow("area not allowed") << "Dock" << QVariant(int(Qt::LeftToolBarArea));
    QTest::newRow("area not a number") << "Dock" << QVariant(QStringLiteral("bottom"));
    // Qt has only 1 for horizontal and 2 for vertical.
    QTest::newRow("orientation out of range") << "Orientation" << QVariant(7);
}

// One value of a good set is replaced by a bad one, and the bar still has to come up at the top,
// horizontal and shown.
void TestDockWidgets::refusedToolBarValuesKeepTheDefaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    store().beginGroup(QStringLiteral("ToolBars/FILE"));
    store().setValue(QStringLiteral("Dock"), int(Qt::TopToolBarArea));
    store().setValue(QStringLiteral("NextLine"), false);
    store().setValue(QStringLiteral("Orientation"), int(Qt::Horizontal));
    store().setValue(key, value);
    store().endGroup();
    Window w;
    QToolBar* file = w.bar(1);
    w.window->show();
    QCOMPARE(w.window->toolBarArea(file), Qt::TopToolBarArea);
    QCOMPARE(file->orientation(), Qt::Horizontal);
    QVERIFY(!file->isHidden());
}

void TestDockWidgets::ribbonToolBarsReadAndWriteNothing()
{
    // The path names no tool bar. A bar without a key string would read this value as its own and
    // come up switched off.
    store().setValue(QStringLiteral("ToolBars/UserEnabled"), false);
    Window w;
    QToolBar* ribbonBar = w.bar(40);
    w.window->show();
    // Shown in spite of the stored false, so the ribbon bar did not read it.
    QVERIFY(!ribbonBar->isHidden());
    QVERIFY(!w.manager->managedToolBar(40)->restoreState());
    // The canvas tool bar (no key string) keeps its values in "ToolBars/".
    QToolBar* canvas = w.bar(13);
    QVERIFY(canvas->isHidden());
    w.close();
    // The ribbon bar was enabled when the window closed; had it written its state here, the value
    // could have turned true.
    QCOMPARE(store().value(QStringLiteral("ToolBars/UserEnabled")).toBool(), false);
}

// An entry's data is 100 plus the key for a tool bar and 200 plus the key for a panel, so bar 34
// is 134 and panel 5 is 205. Bars come before panels, and neither follows the order in which they
// were made.
void TestDockWidgets::menuListsTheTableOrder()
{
    Window w;
    // Made in another order than the tables'.
    w.bar(34);
    w.bar(1);
    w.bar(0);
    w.bar(22, false); // empty: not listed
    w.dock(12);
    w.dock(5);
    w.dock(0);
    QMenu menu;
    w.manager->fillDockWidgetMenu(&menu);
    QList<int> data;
    QStringList texts;
    for (QAction* action : menu.actions()) {
        // A separator carries no data and would add a 0 to the list.
        if (action->isSeparator())
            continue;
        data.append(action->data().toInt());
        texts.append(action->text());
    }
    QCOMPARE(data, (QList<int>{100, 101, 134, 200, 205, 212}));
    QCOMPARE(texts.first(), QStringLiteral("Menu Bar"));
    QCOMPARE(texts.last(), QStringLiteral("Spelling"));
}

// Triggers one tool bar entry and one panel entry, found by their data as in the order test: 101
// is bar 1 and 200 is panel 0.
void TestDockWidgets::menuActionsToggle()
{
    Window w;
    QToolBar* file = w.bar(1);
    DockWidget* icons = w.dock(0);
    w.window->show();
    QMenu menu;
    w.manager->fillDockWidgetMenu(&menu);
    QAction* fileEntry = nullptr;
    QAction* iconsEntry = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->data() == QVariant(101))
            fileEntry = action;
        if (action->data() == QVariant(200))
            iconsEntry = action;
    }
    QVERIFY(fileEntry && iconsEntry);
    fileEntry->trigger();
    QVERIFY(file->isHidden());
    QVERIFY(w.manager->managedToolBar(1)->isUserDisabled());
    // Read just before the trigger, since the test needs only that the state flips, not which
    // state it starts from.
    const bool iconsVisible = icons->isVisible();
    iconsEntry->trigger();
    QCOMPARE(icons->isVisible(), !iconsVisible);

    // Data that only spells a number does nothing.
    QAction text(QStringLiteral("File"));
    // The text would convert to 101 with toInt(). If the handler took it, bar 1 would be switched
    // on again and the check below would fail.
    text.setData(QStringLiteral("101"));
    w.manager->dockWidgetMenuActionTriggered(&text);
    QVERIFY(file->isHidden());
}

// The two windows share one options object but hold different bars, so a change of the option has
// to reach both managers.
void TestDockWidgets::movableSwitchReachesEveryWindow()
{
    Window first;
    Window second;
    QToolBar* a = first.bar(1);
    QToolBar* b = second.bar(2);
    Orbel::OptionsUI::OptionsSettingsContainer& options = m_services->options();
    // Set to true first, so that the false seen after the passes must come from them.
    options.setDockWindowsMovable(true);
    first.container->createManagerUI(first.window.get());
    // Pass 2 fixes the window's tool bars and stores that.
    QVERIFY(!options.dockWindowsMovable());
    QVERIFY(!a->isMovable());

    // Flipping first makes sure a change happens. Starting at false, this line sets true and the
    // next changes nothing; starting at true, it sets false and the next sets true. Either way the
    // bars have been told of true in the end.
    options.setToolBarsMovable(!options.toolBarsMovable());
    options.setToolBarsMovable(true);
    QVERIFY(a->isMovable());
    QVERIFY(b->isMovable());
    options.setToolBarsMovable(false);
    QVERIFY(!a->isMovable());
    QVERIFY(!b->isMovable());
}

// The panel made first is the anchor, not the one with the lowest key: 5 stays the anchor after 0
// and 7 are made, and both of these dock in its area.
void TestDockWidgets::firstTabbedDockIsTheAnchor()
{
    Window w;
    DockWidget* zotero = w.dock(5);
    DockWidget* icons = w.dock(0);
    QCOMPARE(w.manager->firstTabbedKey(), 5);
    QCOMPARE(w.window->dockWidgetArea(icons), w.window->dockWidgetArea(zotero));
    DockWidget* phrases = w.dock(7);
    QCOMPARE(w.manager->firstTabbedKey(), 5);
    QCOMPARE(w.window->dockWidgetArea(phrases), w.window->dockWidgetArea(zotero));
}

ORBEL_TEST_MAIN(TestDockWidgets)

#include "tst_dockwidgets.moc"
