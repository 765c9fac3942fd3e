/*
 * Checks a registry that files actions, menus and widgets under a text key and tells their kind,
 * texts, shortcut and required features. A test registers an object under a group and a name, then
 * asks for it back by the two joined as name plus group. The registry does not own what it lists:
 * it drops an entry when the object is destroyed, and the tests end objects early to see that.
 * Deferred entries hold a maker function in place of a widget until the widget is first asked for.
 * In each test the registry is declared before the objects, so it outlives them and is still there
 * when they go.
 */
#include "app/base/uiwidgetregistry.h"
#include "tests/support/testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

using Orbel::OrbelBase::UIWidgetRegistry;

class TestUIWidgetRegistry : public QObject
{
    Q_OBJECT

private slots:
    void keyIsNameThenGroup();
    void firstRegistrationWins();
    void destroyedObjectIsForgotten();
    void requiredFeatures_data();
    void requiredFeatures();
    void kindsAndTexts_data();
    void kindsAndTexts();
    void nullObjectIsIgnored();
    void deferredWidgetIsMadeOnFirstAsk();
    void deferredWidgetsGoWithTheirOwner();
};

void TestUIWidgetRegistry::keyIsNameThenGroup()
{
    // Name and group are joined with nothing between them: group "findman" and name
    // "showfindtoolbar" give "showfindtoolbarfindman". The reversed order is an unknown key, for
    // which the kind is 0 and the widget is null.
    UIWidgetRegistry registry;
    QAction action(QStringLiteral("Find"));
    registry.registerAction(&action, QStringLiteral("findman"), QStringLiteral("showfindtoolbar"));
    QCOMPARE(registry.kindByKey(QStringLiteral("showfindtoolbarfindman")), int(UIWidgetRegistry::PlainAction));
    QCOMPARE(registry.widgetByKey(QStringLiteral("showfindtoolbarfindman")), &action);
    QCOMPARE(registry.kindByKey(QStringLiteral("findmanshowfindtoolbar")), 0);
    QCOMPARE(registry.widgetByKey(QStringLiteral("findmanshowfindtoolbar")), nullptr);
    // Keys are case-sensitive.
    QCOMPARE(registry.kindByKey(QStringLiteral("ShowFindToolbarFindman")), 0);
}

// A key that is taken refuses later registrations without any error, whatever kind they are.
// Callers that reuse a group and name keep getting the first object.
void TestUIWidgetRegistry::firstRegistrationWins()
{
    UIWidgetRegistry registry;
    QAction first(QStringLiteral("First"));
    QAction second(QStringLiteral("Second"));
    registry.registerAction(&first, QStringLiteral("g"), QStringLiteral("n"));
    // Registered as another kind on purpose: had it replaced the record, or only its kind, the
    // PlainAction check below would fail.
    registry.registerCheckableAction(&second, QStringLiteral("g"), QStringLiteral("n"));
    QCOMPARE(registry.widgetByKey(QStringLiteral("ng")), &first);
    QCOMPARE(registry.kindByKey(QStringLiteral("ng")), int(UIWidgetRegistry::PlainAction));
    // The second object is not tracked: its end leaves the first in place.
    {
        // This action dies at the end of the block. If the refused registration had still tied its
        // destruction to the key "ng", the entry of the first action would vanish with it.
        QAction third(QStringLiteral("Third"));
        registry.registerAction(&third, QStringLiteral("g"), QStringLiteral("n"));
    }
    QCOMPARE(registry.widgetByKey(QStringLiteral("ng")), &first);
}

void TestUIWidgetRegistry::destroyedObjectIsForgotten()
{
    UIWidgetRegistry registry;
    // Held by a unique_ptr so that the test can destroy the action while the registry and the menu
    // live on.
    auto action = std::make_unique<QAction>(QStringLiteral("Undo"));
    QMenu menu(QStringLiteral("Menu"));
    registry.registerAction(action.get(), QStringLiteral("opman"), QStringLiteral("undoaction"));
    registry.registerMenu(&menu, QStringLiteral("opman"), QStringLiteral("menu"));
    QCOMPARE(registry.count(), 2);
    action.reset();
    QCOMPARE(registry.kindByKey(QStringLiteral("undoactionopman")), 0);
    QCOMPARE(registry.widgetByKey(QStringLiteral("undoactionopman")), nullptr);
    // Only the entry of the destroyed action has gone. The menu shares the group "opman" but has
    // its own key, so it stays.
    QCOMPARE(registry.count(), 1);
    QCOMPARE(registry.widgetByKey(QStringLiteral("menuopman")), &menu);
    // The key is free again.
    QAction again(QStringLiteral("Again"));
    registry.registerAction(&again, QStringLiteral("opman"), QStringLiteral("undoaction"));
    QCOMPARE(registry.widgetByKey(QStringLiteral("undoactionopman")), &again);
}

// The three feature numbers become one list. Negative values mean no requirement and are left out,
// 0 is a real feature, and the order of the arguments is kept: 0, -5, 7 gives {0, 7}.
void TestUIWidgetRegistry::requiredFeatures_data()
{
    QTest::addColumn<int>("feature1");
    QTest::addColumn<int>("feature2");
    QTest::addColumn<int>("feature3");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("-1, 89, -1") << -1 << 89 << -1 << QList<int>{89};
    QTest::newRow("none") << -1 << -1 << -1 << QList<int>{};
    QTest::newRow("0 counts") << 0 << -5 << 7 << QList<int>{0, 7};
    QTest::newRow("order kept") << 62 << 99 << 1 << QList<int>{62, 99, 1};
}

void TestUIWidgetRegistry::requiredFeatures()
{
    QFETCH(int, feature1);
    QFETCH(int, feature2);
    QFETCH(int, feature3);
    QFETCH(QList<int>, expected);
    UIWidgetRegistry registry;
    QAction action(QStringLiteral("A"));
    registry.registerAction(&action, QStringLiteral("g"), QStringLiteral("a"), feature1, feature2, feature3);
    const UIWidgetRegistry::Record* record = registry.recordByKey(QStringLiteral("ag"));
    // An unknown key would give no record. QVERIFY leaves the test on failure, so the next line
    // cannot read through a null pointer.
    QVERIFY(record);
    QCOMPARE(record->requiredFeatures, expected);
}

// The kinds are written as plain numbers instead of enumerators, so renumbering the enumeration
// makes rows fail. The other columns tell where a record takes its text, tool tip and shortcut
// from, which differs by kind.
void TestUIWidgetRegistry::kindsAndTexts_data()
{
    QTest::addColumn<QString>("kindName");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("action") << "action" << 9 << "&Undo" << "Undo it" << QKeySequence(QStringLiteral("Ctrl+Z"));
    QTest::newRow("checkable") << "checkable" << 16 << "&Undo" << "Undo it" << QKeySequence(QStringLiteral("Ctrl+Z"));
    QTest::newRow("colour") << "colour" << 10 << "&Undo" << "Undo it" << QKeySequence(QStringLiteral("Ctrl+Z"));
    QTest::newRow("text colour") << "textcolour" << 17 << "&Undo" << "Undo it"
                                 << QKeySequence(QStringLiteral("Ctrl+Z"));
    // The menu's text is its title, while its shortcut is the key combination handed over at
    // registration as a combined integer.
    QTest::newRow("menu") << "menu" << 3 << "Menu title" << "Menu tip" << QKeySequence(Qt::CTRL | Qt::Key_M);
    // A spin box has no caption, so the text of its record is the value it shows, here 42.
    QTest::newRow("spin box") << "spin" << 7 << "42" << "Spin tip" << QKeySequence();
    // For a tool bar the text is the one given at registration, and the tool tip stays empty
    // although the widget has one. The menu button below differs: its own tool tip is taken.
    QTest::newRow("tool bar") << "toolbar" << 4 << "Given" << "" << QKeySequence();
    QTest::newRow("menu button") << "menubutton" << 21 << "Given" << "Button tip" << QKeySequence();
    QTest::newRow("status selector") << "status" << 20 << "Idea Status Selection" << "" << QKeySequence();
}

void TestUIWidgetRegistry::kindsAndTexts()
{
    QFETCH(QString, kindName);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QKeySequence, shortcut);
    UIWidgetRegistry registry;
    const QString group = QStringLiteral("g");
    const QString name = QStringLiteral("n");
    // All the objects are built for every row, but just the one chosen by kindName is registered.
    // Their texts differ from one another, so a value taken from the wrong object shows up.
    QAction action(QStringLiteral("&Undo"));
    action.setToolTip(QStringLiteral("Undo it"));
    action.setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    QMenu menu(QStringLiteral("Menu title"));
    menu.setToolTip(QStringLiteral("Menu tip"));
    QSpinBox spin;
    spin.setValue(42);
    spin.setToolTip(QStringLiteral("Spin tip"));
    QWidget toolBar;
    toolBar.setToolTip(QStringLiteral("ignored"));
    QToolButton button;
    button.setToolTip(QStringLiteral("Button tip"));

    // A kindName that matches no branch registers nothing, and the row then fails at
    // QVERIFY(record). A new kind needs both a data row and a branch here.
    if (kindName == QLatin1String("action"))
        registry.registerAction(&action, group, name);
    else if (kindName == QLatin1String("checkable"))
        registry.registerCheckableAction(&action, group, name);
    else if (kindName == QLatin1String("colour"))
        registry.registerColorAction(&action, group, name);
    else if (kindName == QLatin1String("textcolour"))
        registry.registerTextColorAction(&action, group, name);
    else if (kindName == QLatin1String("menu"))
        registry.registerMenu(&menu, group, name, QKeyCombination(Qt::CTRL | Qt::Key_M).toCombined());
    else if (kindName == QLatin1String("spin"))
        registry.registerSpinBox(&spin, group, name);
    else if (kindName == QLatin1String("toolbar"))
        registry.registerToolBar(&toolBar, group, name, QStringLiteral("Given"));
    else if (kindName == QLatin1String("menubutton"))
        registry.registerMenuButton(&button, group, name, QStringLiteral("Given"));
    else if (kindName == QLatin1String("status"))
        registry.registerIdeaStatusSelector(&button, group, name, QStringLiteral("Idea Status Selection"));

    const UIWidgetRegistry::Record* record = registry.recordByKey(QStringLiteral("ng"));
    QVERIFY(record);
    QCOMPARE(record->kind, kind);
    QCOMPARE(registry.kindByKey(QStringLiteral("ng")), kind);
    QCOMPARE(record->text, text);
    QCOMPARE(record->toolTip, toolTip);
    QCOMPARE(record->shortcut, shortcut);
}

// Registering null leaves no entry at all, not even a key with an empty widget.
void TestUIWidgetRegistry::nullObjectIsIgnored()
{
    UIWidgetRegistry registry;
    registry.registerAction(nullptr, QStringLiteral("g"), QStringLiteral("n"));
    registry.registerMenu(nullptr, QStringLiteral("g"), QStringLiteral("m"));
    QCOMPARE(registry.count(), 0);
    QCOMPARE(registry.kindByKey(QStringLiteral("ng")), 0);
}

// Follows one deferred entry through its life: known but not made, made on the first ask, then
// dropped when the widget is destroyed.
void TestUIWidgetRegistry::deferredWidgetIsMadeOnFirstAsk()
{
    UIWidgetRegistry registry;
    QObject owner;
    int made = 0;
    // The test owns the widget. The maker hands the registry a bare pointer, so resetting this
    // later is what destroys the spin box.
    std::unique_ptr<QSpinBox> spin;
    registry.registerDeferredWidget(
        UIWidgetRegistry::SpinBox, &owner,
        [&made, &spin]() -> QObject* {
            ++made;
            spin = std::make_unique<QSpinBox>();
            return spin.get();
        },
        QStringLiteral("mindmapview"), QStringLiteral("gridlinedistance"), QStringLiteral("10"),
        QStringLiteral("Distance"), 5);
    const QString key = QStringLiteral("gridlinedistancemindmapview");
    // Known by kind without being made.
    QCOMPARE(registry.kindByKey(key), int(UIWidgetRegistry::SpinBox));
    QVERIFY(registry.isDeferred(key));
    QCOMPARE(registry.count(), 1);
    // Asking for the kind, the deferred state or the count must not run the maker. Otherwise
    // merely looking through the registry would build the widgets.
    QCOMPARE(made, 0);
    // A second registration of the key still loses.
    QSpinBox other;
    registry.registerSpinBox(&other, QStringLiteral("mindmapview"), QStringLiteral("gridlinedistance"));
    QCOMPARE(made, 0);
    // Made once, on the first ask, with the record told before.
    QCOMPARE(registry.widgetByKey(key), spin.get());
    QCOMPARE(registry.widgetByKey(key), spin.get());
    QCOMPARE(made, 1);
    QVERIFY(!registry.isDeferred(key));
    const UIWidgetRegistry::Record* record = registry.recordByKey(key);
    QVERIFY(record);
    // A new QSpinBox shows 0, so "10" can only come from the registration: making the widget does
    // not overwrite the stored text.
    QCOMPARE(record->text, QStringLiteral("10"));
    QCOMPARE(record->toolTip, QStringLiteral("Distance"));
    QCOMPARE(record->requiredFeatures, QList<int>{5});
    // From now on it is an object like the others: gone when destroyed, and
    // the owner no longer matters.
    spin.reset();
    QCOMPARE(registry.kindByKey(key), 0);
    QCOMPARE(registry.count(), 0);
}

// Covers the two ways a deferred entry ends without a widget: its maker returns null, or its owner
// is destroyed first.
void TestUIWidgetRegistry::deferredWidgetsGoWithTheirOwner()
{
    UIWidgetRegistry registry;
    auto owner = std::make_unique<QObject>();
    int made = 0;
    // Counts its calls and makes nothing. Both entries share it, so the counter tells whether
    // either of them was asked to build.
    const auto maker = [&made]() -> QObject* {
        ++made;
        return nullptr;
    };
    registry.registerDeferredWidget(UIWidgetRegistry::SpinBox, owner.get(), maker, QStringLiteral("g"),
                                    QStringLiteral("a"), QString(), QString());
    registry.registerDeferredWidget(UIWidgetRegistry::ComboBox, owner.get(), maker, QStringLiteral("g"),
                                    QStringLiteral("b"), QString(), QString());
    QCOMPARE(registry.count(), 2);
    // A maker that gives nothing leaves no key behind.
    QCOMPARE(registry.widgetByKey(QStringLiteral("ag")), nullptr);
    // The failed maker ran once and its entry "ag" is dropped, so a later ask does not try again.
    // The entry "bg" is still waiting.
    QCOMPARE(made, 1);
    QCOMPARE(registry.kindByKey(QStringLiteral("ag")), 0);
    // The owner going takes the widgets still waiting: the key is free again.
    owner.reset();
    QCOMPARE(registry.count(), 0);
    // Still 1: the end of the owner discards the waiting entry without running its maker.
    QCOMPARE(made, 1);
    QAction action;
    registry.registerAction(&action, QStringLiteral("g"), QStringLiteral("b"));
    QCOMPARE(registry.widgetByKey(QStringLiteral("bg")), &action);
}

// Widgets can be built only while a QApplication exists, so a main without one would not do here.
// The moc file is included below because the Q_OBJECT class is declared in a .cpp file.
ORBEL_TEST_MAIN(TestUIWidgetRegistry)
#include "tst_uiwidgetregistry.moc"
