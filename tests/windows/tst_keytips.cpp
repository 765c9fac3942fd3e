// Key tips: the keys every window gives its tips, the tips the ribbon makes
// for its quick tool bar, tabs and controls, and a real document window
// driven with Alt and typed keys.
#include "app/base/container.h"
#include "model/document/documentobj.h"
#include "tests/support/ribbonservices.h"
#include "tests/support/testenvironment.h"
#include "tests/windows/helper_windowfixture.h"
#include "widgets/windows/actionstatusbarbutton.h"
#include "widgets/windows/keytip.h"
#include "widgets/windows/statusbarwithgroupedwidgets.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonbutton.h"
#include "windows/ribbon/ribbonmanager.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonquicktoolbar.h"
#include "windows/ribbon/ribbonsection.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

using Orbel::DocWindowMan::DocWindow;
using Orbel::RibbonLib::Ribbon;
using Orbel::RibbonLib::RibbonButton;
using Orbel::RibbonLib::RibbonQuickToolbar;
using Orbel::RibbonLib::RibbonSection;
using Orbel::UIUtil::KeyTip;

namespace {

using TipList = QList<KeyTip*>;

// The tips of the ribbon's one answer to a request.
TipList answer(const QSignalSpy& spy)
{
    // Takes the first argument of the first signal. No signal and a signal with an empty list both
    // give an empty result, so a test that has to tell them apart checks the spy's count as well.
    return spy.isEmpty() ? TipList() : spy.first().first().value<TipList>();
}

QStringList labels(const TipList& tips)
{
    QStringList result;
    for (const KeyTip* tip : tips)
        result.append(tip->label());
    return result;
}

QStringList keysOf(const QList<QPointer<KeyTip>>& tips)
{
    QStringList result;
    // A tip that was deleted but left in the list shows up as "<gone>" and makes the comparison
    // fail, instead of being read through a dead pointer.
    for (const auto& tip : tips)
        result.append(tip ? tip->keys() : QStringLiteral("<gone>"));
    return result;
}

// The tips on screen, by their keys.
QList<KeyTip*> shownTips()
{
    QList<KeyTip*> result;
    // Tips are top-level widgets of their own, not children of the window they point into, so the
    // whole application is searched. The order of the result means nothing.
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        if (auto* tip = qobject_cast<KeyTip*>(widget); tip && tip->isVisible())
            result.append(tip);
    }
    return result;
}

// Needs the complete key, so "1" doesn't find a tip with "11". Gives null when no visible tip
// matches.
KeyTip* shownTip(const QString& keys)
{
    for (KeyTip* tip : shownTips()) {
        if (tip->keys() == keys)
            return tip;
    }
    return nullptr;
}

// The target of a tab's tip is its ribbon page; for a control it is the button or widget itself.
// Gives null when the target has no visible tip.
KeyTip* shownTipFor(const QObject* target)
{
    for (KeyTip* tip : shownTips()) {
        if (tip->target() == target)
            return tip;
    }
    return nullptr;
}

// Sends one click per character, so a longer key such as "1A" arrives as two separate key presses,
// as a user would type it.
void typeKeys(QWidget* receiver, const QString& keys)
{
    for (const QChar key : keys)
        QTest::keyClick(receiver, key.toLatin1());
}

} // namespace

// The tests build up in three layers: tips on a bare widget, a ribbon in a plain main window, and
// a full document window from shownWindow. The ribbon tests read the list the ribbon emits, while
// the window tests look for tips that are really on screen.
class TestKeyTips : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    // Keys
    void assignment_data();
    void assignment();
    void twelveEqualTextsAllReachable();

    // Ribbon
    void quickButtonNumbering_data();
    void quickButtonNumbering();
    void tabTitles();
    void splitButtonAndSpinBox();
    void clippedControlIsNotAvailable();
    void noCurrentTabNoAnswer();

    // Window
    void altShowsFirstLevel();
    void tabKeyOpensPageAndButtonKeyClicks();
    void escapeWalksBackAndRestoresFocus();
    void mouseAndMoveEndTheMode_data();
    void mouseAndMoveEndTheMode();
    void menuEntriesGetTips();
    void statusBarTips();
    void statusBarActionKeepsItsKey();
    void twelveQuickButtonsAllFire();

private:
    DocWindow* shownWindow();

    // Set only by shownWindow, so it stays empty in the key and ribbon tests, where cleanup has
    // nothing to drop.
    std::unique_ptr<Orbel::Test::WindowFixture> m_fixture;
};

void TestKeyTips::cleanup()
{
    m_fixture.reset();
}

// --- Keys ---

void TestKeyTips::assignment_data()
{
    // Texts and presets match by position. The expected keys list the tips left after the
    // assignment, so it is shorter where a tip is dropped.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("presets");
    QTest::addColumn<QStringList>("keys");
    // Both texts start from F, one through its "&" and one through its first letter. Since they
    // collide, each gets a second letter: FI and FO.
    QTest::newRow("ampersand and plain") << QStringList{"&File", "Format"} << QStringList{"", ""}
                                         << QStringList{"FI", "FO"};
    // Both start from O. The second letter comes from the start of a later word if there is one,
    // giving OR for "Open Recent"; "Open" has no later word and takes its next letter, giving OP.
    QTest::newRow("later word first") << QStringList{"Open Recent", "Open"} << QStringList{"", ""}
                                      << QStringList{"OR", "OP"};
    // The text has no further character to add, so equal tips are told apart by a number after the
    // shared one.
    QTest::newRow("counter") << QStringList{"1", "1", "1"} << QStringList{"", "", ""}
                             << QStringList{"11", "12", "13"};
    // The preset X replaces the S that the text marks, and the other tip is not affected.
    QTest::newRow("preset wins over mnemonic") << QStringList{"&Save", "&Open"} << QStringList{"X", ""}
                                               << QStringList{"X", "O"};
    QTest::newRow("empty text dropped") << QStringList{"", "&Copy"} << QStringList{"", ""} << QStringList{"C"};
    // The marked letter counts, not the first one: "H&elp" asks for E and so doesn't collide with
    // the H of "&Home".
    QTest::newRow("no collision keeps one key") << QStringList{"&Home", "H&elp"} << QStringList{"", ""}
                                                << QStringList{"H", "E"};
}

void TestKeyTips::assignment()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, presets);
    QFETCH(QStringList, keys);
    QWidget owner;
    QList<QPointer<KeyTip>> tips;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto* tip = new KeyTip(&owner, &owner, texts.at(i), QPoint(), 0, true, nullptr, false, nullptr);
        // Presets must be in place before assignKeys runs, since it weighs them against the
        // letters in the texts.
        tip->setPresetKeys(presets.at(i));
        tips.append(tip);
    }
    // Works on the list in place: it gives the tips their keys and takes out those without a text,
    // which is why the same list is compared afterwards.
    KeyTip::assignKeys(tips);
    QCOMPARE(keysOf(tips), keys);
}

void TestKeyTips::twelveEqualTextsAllReachable()
{
    QWidget owner;
    QList<QPointer<KeyTip>> tips;
    for (int i = 0; i < 12; ++i)
        tips.append(new KeyTip(&owner, &owner, QStringLiteral("1"), QPoint(), 0, true, nullptr, false, nullptr));
    KeyTip::assignKeys(tips);
    const QStringList keys = keysOf(tips);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 12);
    // With all keys equally long and all different, none is the beginning of another, so typing
    // one in full can't stop early at a shorter one.
    for (const QString& key : keys)
        QCOMPARE(key.size(), 2);
    // The counter goes on with letters after 9. Counted from 0, tip 8 gets "19", tip 9 gets "1A"
    // and tip 11 gets "1C".
    QCOMPARE(keys.mid(8, 4), (QStringList{"19", "1A", "1B", "1C"}));
}

// --- Ribbon ---

void TestKeyTips::quickButtonNumbering_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("texts");
    // The labels start again at 1 after the ninth button. These are only labels; the repeated ones
    // get different keys later, when assignKeys runs.
    QTest::newRow("twelve") << 12 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "2", "3"};
    QStringList eighteen;
    for (int i = 1; i <= 18; ++i)
        eighteen.append(QString::number(i > 9 ? i - 9 : i));
    // Two rounds of 1 to 9 make eighteen labels: button 10 is 1 again and button 18 is 9. Buttons
    // 19 and 20 get no tip.
    QTest::newRow("twenty stop after eighteen") << 20 << eighteen;
}

void TestKeyTips::quickButtonNumbering()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, texts);
    Orbel::Test::RibbonServices services;
    Orbel::Test::PlainMainWindow window;
    // The ribbon is given no pages, so the tips in its answer can come only from the quick tool
    // bar.
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &window);
    window.setCentralWidget(ribbon);
    auto* quick = new RibbonQuickToolbar(&window, &window);
    window.addToolBar(quick);
    ribbon->setQuickToolbar(quick);
    for (int i = 0; i < buttons; ++i)
        quick->addActionButton(new QAction(QStringLiteral("Action %1").arg(i), &window), QString());
    window.resize(1400, 300);
    window.show();
    // The window is exposed before tips are requested, so that the buttons are visible and laid
    // out.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The spy has to be attached before the request, because the ribbon emits its answer within
    // the call and the count is checked right after it.
    QSignalSpy created(ribbon, &Ribbon::ribbonKeyTipsCreated);
    ribbon->createRibbonKeyTips();
    QCOMPARE(created.count(), 1);
    const TipList tips = answer(created);
    QCOMPARE(labels(tips), texts);
    for (const KeyTip* tip : tips)
        QCOMPARE(tip->alignment(), KeyTip::CenterHorizontally | KeyTip::BottomEdgeAtAnchor);
}

void TestKeyTips::tabTitles()
{
    Orbel::Test::RibbonServices services;
    Orbel::Test::PlainMainWindow window;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &window);
    window.setCentralWidget(ribbon);
    // Of these five titles only two mark a key. "Plain" has no "&", the "&&" in "Save && Go"
    // stands for a literal ampersand, and the "&" of "Last&" has no letter after it. "A && b
    // &view" has both a literal ampersand and a real mark, so its key is V.
    ribbon->addPage(QStringLiteral("home"), QStringLiteral("&Home"), false);
    ribbon->addPage(QStringLiteral("plain"), QStringLiteral("Plain"), false);
    ribbon->addPage(QStringLiteral("doubled"), QStringLiteral("Save && Go"), false);
    ribbon->addPage(QStringLiteral("later"), QStringLiteral("A && b &view"), false);
    ribbon->addPage(QStringLiteral("last"), QStringLiteral("Last&"), false);
    window.resize(900, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy created(ribbon, &Ribbon::ribbonKeyTipsCreated);
    ribbon->createRibbonKeyTips();
    const TipList tips = answer(created);
    QCOMPARE(labels(tips), (QStringList{"&Home", "A && b &view"}));
    QCOMPARE(tips.at(0)->target(), ribbon->pageByName(QStringLiteral("home")));
    QCOMPARE(KeyTip::accessKey(tips.at(1)->label()), QStringLiteral("V"));
    // Below the tab's centre.
    const QRect tab = ribbon->tabBar()->tabRect(0);
    // tabRect is in the tab bar's own coordinates while a tip is placed on the screen, hence the
    // mapping. The anchor lies 15 pixels below the tab's bottom edge.
    QCOMPARE(tips.at(0)->anchor(),
             ribbon->tabBar()->mapToGlobal(QPoint(tab.center().x(), tab.bottom() + 15)));
}

void TestKeyTips::splitButtonAndSpinBox()
{
    Orbel::Test::RibbonServices services;
    Orbel::Test::PlainMainWindow window;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &window);
    window.setCentralWidget(ribbon);
    ribbon->addPage(QStringLiteral("home"), QStringLiteral("&Home"), false);
    RibbonSection* section = ribbon->addSection(QStringLiteral("home"), QStringLiteral("first"), QStringLiteral("First"));
    auto* plain = new QAction(QStringLiteral("&Bold"), &window);
    section->addButton(plain, true, QString());
    auto* menu = new QMenu(&window);
    menu->addAction(QStringLiteral("One"));
    // A menu together with an action makes a split button, which gets two tips: one for opening
    // the menu and one for the action.
    section->addMenuButton(menu, new QAction(QStringLiteral("&Paste"), &window), QIcon(), QStringLiteral("&Paste"), true,
                           false);
    auto* spin = new QSpinBox(&window);
    // The spin box has no text of its own, so its tips take their label from the tool tip.
    spin->setToolTip(QStringLiteral("Size"));
    section->addWidget(spin, QStringLiteral("size"), 1);
    window.resize(900, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy created(ribbon, &Ribbon::ribbonKeyTipsCreated);
    ribbon->createGroupKeyTips();
    QCOMPARE(created.count(), 1);
    const TipList tips = answer(created);
    const QStringList texts = labels(tips);
    // The first tips of the split button and the spin box go first, their
    // second ones last.
    QCOMPARE(texts, (QStringList{"Size&+", "Menu &Paste", "&Bold", "&Paste", "Size&-"}));
    // Both tips point at the same button, and this flag is what separates them: without it the
    // menu opens, with it the action is clicked.
    QVERIFY(!tips.at(1)->directClick());
    QVERIFY(tips.at(3)->directClick());
    QCOMPARE(tips.at(3)->target(), tips.at(1)->target());
    QVERIFY(tips.at(1)->usable() && tips.at(3)->usable());
    QCOMPARE(tips.first()->target(), spin);
    // The spin box's two tips are still part of the answer, but neither can be used.
    QVERIFY(!tips.first()->usable() && !tips.last()->usable());
}

void TestKeyTips::clippedControlIsNotAvailable()
{
    Orbel::Test::RibbonServices services;
    Orbel::Test::PlainMainWindow window;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &window);
    window.setCentralWidget(ribbon);
    ribbon->addPage(QStringLiteral("home"), QStringLiteral("&Home"), false);
    RibbonSection* section = ribbon->addSection(QStringLiteral("home"), QStringLiteral("first"), QStringLiteral("First"));
    section->addButton(new QAction(QStringLiteral("&Inside"), &window), true, QString());
    section->addButton(new QAction(QStringLiteral("&Clipped"), &window), true, QString());
    window.resize(900, 300);
    window.show();
    // The button is moved by hand only after the window is exposed, since the first layout would
    // otherwise put it back in its place.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto buttons = section->findChildren<RibbonButton*>();
    RibbonButton* clipped = nullptr;
    for (RibbonButton* button : buttons) {
        if (button->keyText() == QLatin1String("&Clipped"))
            clipped = button;
    }
    QVERIFY(clipped);
    // Half of it past the section's right edge.
    clipped->move(section->width() - clipped->width() / 2, clipped->y());

    QSignalSpy created(ribbon, &Ribbon::ribbonKeyTipsCreated);
    ribbon->createGroupKeyTips();
    const TipList tips = answer(created);
    // The clipped button still gets its tip in the usual order; only its usable flag tells that it
    // can't be reached.
    QCOMPARE(labels(tips), (QStringList{"&Inside", "&Clipped"}));
    QVERIFY(tips.at(0)->usable());
    QVERIFY(!tips.at(1)->usable());
}

// The two requests differ when there is nothing to show: the group level emits no signal without a
// current page, while the first level emits one with an empty list. The tests of the count are
// what tell these cases apart, as answer returns an empty list for both.
void TestKeyTips::noCurrentTabNoAnswer()
{
    Orbel::Test::RibbonServices services;
    Orbel::Test::PlainMainWindow window;
    auto* ribbon = new Ribbon(QIcon(), QIcon(), QIcon(), &window);
    window.setCentralWidget(ribbon);
    window.show();
    QSignalSpy created(ribbon, &Ribbon::ribbonKeyTipsCreated);
    ribbon->createGroupKeyTips();
    QCOMPARE(created.count(), 0);
    // The first level answers, if only with nothing.
    ribbon->createRibbonKeyTips();
    QCOMPARE(created.count(), 1);
    QVERIFY(answer(created).isEmpty());
}

// --- Window ---

DocWindow* TestKeyTips::shownWindow()
{
    // Made before the window and kept in a member, because it has to outlive this function;
    // cleanup drops it together with what it set up.
    m_fixture = std::make_unique<Orbel::Test::WindowFixture>();
    auto* registry = Orbel::DocWindowMan::DocWindowManagerSingleton::Instance();
    DocWindow* window = registry->createWindow(Orbel::Test::WindowFixture::newDocument(), QStringLiteral("test"),
                                               QRect(), false);
    // Failure is reported as null because QVERIFY returns without a value and can't be used in a
    // function with a result. Callers check the pointer themselves.
    if (!window)
        return nullptr;
    window->resize(1300, 800);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    // A widget gets the keyboard focus only in the active window, and the tests check where the
    // focus is, so this doesn't wait for the window system to activate it.
    QApplication::setActiveWindow(window);
    return window;
}

// Goes through the window's own container, so the ribbon is the one this window really uses.
static Ribbon* ribbonOf(DocWindow* window)
{
    return window->container()->ribbonManager()->ribbonWidgets().ribbon;
}

void TestKeyTips::altShowsFirstLevel()
{
    DocWindow* window = shownWindow();
    QVERIFY(window);
    Ribbon* ribbon = ribbonOf(window);
    QVERIFY(ribbon);
    QVERIFY(!window->keyTipsShown());

    // A full press and release of Alt with no other key in between is what switches the mode.
    QTest::keyClick(window, Qt::Key_Alt);
    QVERIFY(window->keyTipsShown());
    // The window takes the focus itself, so that the keys typed next reach it and not the control
    // that had the focus.
    QVERIFY(window->hasFocus());
    const QList<KeyTip*> tips = shownTips();
    QVERIFY(!tips.isEmpty());
    // A tip over every tab with a key, on the quick tool bar's undo.
    for (int index = 0; index < ribbon->count(); ++index) {
        auto* page = qobject_cast<Orbel::RibbonLib::RibbonPage*>(ribbon->widget(index));
        // Hidden tabs and titles without a marked key are skipped, as they get no tip. The page,
        // not the tab bar, is the tip's target.
        if (page && ribbon->isTabVisible(index) && !KeyTip::accessKey(page->title()).isEmpty())
            QVERIFY2(shownTipFor(page), qPrintable(page->title()));
    }
    // Every tip has a key of its own.
    QSet<QString> keys;
    for (KeyTip* tip : tips) {
        QVERIFY(!tip->keys().isEmpty());
        keys.insert(tip->keys());
    }
    // The set holds a repeated key once, so the sizes agree only if no two tips share a key.
    QCOMPARE(keys.size(), tips.size());

    // Alt again ends the mode and removes the tips.
    QTest::keyClick(window, Qt::Key_Alt);
    // The mode is over at once, but the tips may go a little later, so their removal is waited
    // for.
    QVERIFY(!window->keyTipsShown());
    QTRY_VERIFY(shownTips().isEmpty());
}

void TestKeyTips::tabKeyOpensPageAndButtonKeyClicks()
{
    DocWindow* window = shownWindow();
    QVERIFY(window);
    Ribbon* ribbon = ribbonOf(window);
    // The page after the current one, with a button of the test's own.
    auto* page = qobject_cast<Orbel::RibbonLib::RibbonPage*>(ribbon->widget(1));
    QVERIFY(page);
    // The test brings its own action, so the click sets off nothing but the signal that is
    // counted.
    auto* action = new QAction(QStringLiteral("&Qwerty"), window);
    RibbonSection* section = ribbon->addSection(page->name(), QStringLiteral("keytiptest"), QStringLiteral("Test"));
    QVERIFY(section);
    section->addButton(action, true, QString());
    QSignalSpy triggered(action, &QAction::triggered);

    QTest::keyClick(window, Qt::Key_Alt);
    KeyTip* tabTip = shownTipFor(page);
    QVERIFY(tabTip);
    typeKeys(window, tabTip->keys());
    // The tab switches while the last key is handled, so no waiting is needed here, unlike for the
    // tips of the new page.
    QCOMPARE(ribbon->currentWidget(), page);
    // The page's level comes once the event loop runs.
    QTRY_VERIFY(!shownTips().isEmpty() && !shownTipFor(page));
    // Opening a page is a step within the mode and doesn't end it; only the click on a control
    // below does.
    QVERIFY(window->keyTipsShown());

    KeyTip* buttonTip = nullptr;
    for (KeyTip* tip : shownTips()) {
        // Found through its action and not by its key, because the page may hold other controls
        // and the key depends on what they ask for.
        auto* button = qobject_cast<RibbonButton*>(tip->target());
        if (button && button->action() == action)
            buttonTip = tip;
    }
    QVERIFY(buttonTip);
    // Only the first letter is certain: another control asking for Q would lengthen this key.
    QVERIFY(buttonTip->keys().startsWith(QLatin1Char('Q')));
    typeKeys(window, buttonTip->keys());
    QTRY_COMPARE(triggered.count(), 1);
    QVERIFY(!window->keyTipsShown());
    QTRY_VERIFY(shownTips().isEmpty());
}

// Follows the focus and the levels there and back: Alt moves the focus from the edit to the
// window, the tab's key leads to the page's level, the first Escape returns to the tabs, and the
// second ends the mode and gives the focus back to the edit.
void TestKeyTips::escapeWalksBackAndRestoresFocus()
{
    DocWindow* window = shownWindow();
    QVERIFY(window);
    auto* edit = new QLineEdit(window->statusBar());
    window->statusBar()->addWidget(edit);
    edit->show();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    Ribbon* ribbon = ribbonOf(window);

    auto* page = qobject_cast<Orbel::RibbonLib::RibbonPage*>(ribbon->widget(1));
    QVERIFY(page);
    // A control on the page, so that its level has a tip.
    ribbon->addSection(page->name(), QStringLiteral("keytiptest"), QStringLiteral("Test"))
        ->addButton(new QAction(QStringLiteral("&Qwerty"), window), true, QString());

    // Sent to the edit and not to the window, because Alt has to start the mode from whichever
    // child has the focus.
    QTest::keyClick(edit, Qt::Key_Alt);
    QVERIFY(window->hasFocus());
    typeKeys(window, shownTipFor(page)->keys());
    // Both halves are needed: the list can be empty between the two levels, and as long as the
    // tab's tip is visible the old level is still there.
    QTRY_VERIFY(!shownTips().isEmpty() && !shownTipFor(page));

    // Back to the first level: the tabs' tips again.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(shownTipFor(page));
    // From the first level: no tips, the focus back where it was.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(shownTips().isEmpty());
    QVERIFY(!window->keyTipsShown());
    QTRY_VERIFY(edit->hasFocus());
}

void TestKeyTips::mouseAndMoveEndTheMode_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("click") << "click";
    QTest::newRow("wheel") << "wheel";
    QTest::newRow("move") << "move";
}

void TestKeyTips::mouseAndMoveEndTheMode()
{
    QFETCH(QString, ending);
    DocWindow* window = shownWindow();
    QVERIFY(window);
    QTest::keyClick(window, Qt::Key_Alt);
    QVERIFY(!shownTips().isEmpty());
    if (ending == QLatin1String("click")) {
        // The click goes to the status bar, a child of the window, so the mode has to notice mouse
        // input outside the ribbon too.
        QTest::mouseClick(window->statusBar(), Qt::LeftButton);
    } else if (ending == QLatin1String("wheel")) {
        // An angle delta of 120 is one notch of a usual wheel. The event is built by hand and
        // delivered directly, without the window system.
        QWheelEvent wheel(QPointF(5, 5), window->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window->statusBar(), &wheel);
    } else {
        window->move(window->pos() + QPoint(30, 20));
    }
    // A move may be reported only once events are processed, so the end of the mode is waited for
    // and not checked at once.
    QTRY_VERIFY(shownTips().isEmpty());
    QVERIFY(!window->keyTipsShown());
    // The next Alt starts the mode afresh.
    QTest::keyClick(window, Qt::Key_Alt);
    QVERIFY(window->keyTipsShown());
    QVERIFY(!shownTips().isEmpty());
}

void TestKeyTips::menuEntriesGetTips()
{
    DocWindow* window = shownWindow();
    QVERIFY(window);
    auto* menu = new QMenu(window);
    auto* open = menu->addAction(QStringLiteral("&Open"));
    menu->addAction(QStringLiteral("Open &Recent"));
    menu->addSeparator();
    auto* hidden = menu->addAction(QStringLiteral("&Hidden"));
    // A hidden entry gets no tip, and neither does the separator, so two tips are expected below
    // although the menu holds four items.
    hidden->setVisible(false);
    QSignalSpy opened(open, &QAction::triggered);

    QTest::keyClick(window, Qt::Key_Alt);
    // As a split button's menu opens: the menu's show leads to its level.
    QTimer::singleShot(0, menu, [menu, window] { menu->popup(window->mapToGlobal(QPoint(50, 50))); });
    QTRY_VERIFY(menu->isVisible());
    QTRY_COMPARE(shownTips().size(), 2);
    // The marked letters O and R differ, so each entry keeps a single key although both texts
    // begin with "Open".
    QVERIFY(shownTip(QStringLiteral("O")));
    QVERIFY(shownTip(QStringLiteral("R")));
    // An open popup menu receives the keyboard input, so the key goes to the menu and not to the
    // window.
    QTest::keyClick(menu, Qt::Key_O);
    QCOMPARE(opened.count(), 1);
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(!window->keyTipsShown());
    QTRY_VERIFY(shownTips().isEmpty());
}

void TestKeyTips::statusBarTips()
{
    DocWindow* window = shownWindow();
    QVERIFY(window);
    auto* bar = window->groupedStatusBar();
    QVERIFY(bar);
    auto* withKey = new QToolButton;
    withKey->setText(QStringLiteral("&Zoom"));
    auto* without = new QToolButton;
    without->setText(QStringLiteral("Plain"));
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
    bar->addWidgetToGroup(withKey, 0);
    bar->addWidgetToGroup(without, 0);
    bar->addWidgetToGroup(combo, 0);
    // Newly added widgets become visible only after the bar has been laid out, and a tip needs a
    // visible target.
    QTRY_VERIFY(combo->isVisible());

    QTest::keyClick(window, Qt::Key_Alt);
    QVERIFY(shownTipFor(withKey));
    // A button whose text marks no key gets no tip, whereas the combo box, which has no text to
    // mark, gets one with a fixed label.
    QVERIFY(!shownTipFor(without));
    KeyTip* comboTip = shownTipFor(combo);
    QVERIFY(comboTip);
    QCOMPARE(comboTip->label(), QStringLiteral("COMBOBOX"));
    QCOMPARE(comboTip->alignment(), KeyTip::StatusBarButtonAlignment);
    typeKeys(window, comboTip->keys());
    // The combo box's key opens its list instead of choosing an entry, and the mode ends there,
    // leaving the keyboard to the list.
    QTRY_VERIFY(combo->view()->isVisible());
    QVERIFY(!window->keyTipsShown());
    // Closes the popup before the window is taken down in cleanup.
    combo->hidePopup();
}

// The status bar's view buttons mirror commands that the ribbon's view
// menu also holds, and a ribbon menu shows its entries without their "&":
// the buttons keep the key their command's text gave them.
void TestKeyTips::statusBarActionKeepsItsKey()
{
    DocWindow* window = shownWindow();
    QVERIFY(window);
    auto* bar = window->groupedStatusBar();
    QVERIFY(bar);
    auto* command = new QAction(QStringLiteral("Map|&Text"), window);
    auto* button = new Orbel::UIUtil::ActionStatusBarButton(command, bar->group(0));
    bar->addWidgetToGroup(button, 0);
    // The new text differs from the old one only by the missing "&". The button shows it, but must
    // keep the earlier text as the source of its key.
    command->setText(QStringLiteral("Map|Text"));
    QCOMPARE(button->text(), QStringLiteral("Map|Text"));
    QTRY_VERIFY(button->isVisible());
    QSignalSpy triggered(command, &QAction::triggered);

    QTest::keyClick(window, Qt::Key_Alt);
    KeyTip* tip = shownTipFor(button);
    QVERIFY(tip);
    // The label is in upper case but still has its "&", so T remains the marked letter.
    QCOMPARE(tip->label(), QStringLiteral("MAP|&TEXT"));
    QVERIFY(tip->keys().startsWith(QLatin1Char('T')));
    // Every view button the window put there has its tip too.
    for (auto* view : bar->findChildren<Orbel::UIUtil::ActionStatusBarButton*>()) {
        if (view->isVisible() && !Orbel::UIUtil::KeyTip::accessKey(view->keyText()).isEmpty())
            QVERIFY2(shownTipFor(view), qPrintable(view->keyText()));
    }
    typeKeys(window, tip->keys());
    QTRY_COMPARE(triggered.count(), 1);
    QVERIFY(!window->keyTipsShown());

    // A new text of its own is the new key text.
    command->setText(QStringLiteral("&Outline"));
    // Once the words themselves change, the key text follows, even to "Plain", which marks no key.
    // Only the loss of the "&" from the same words is ignored.
    QCOMPARE(button->keyText(), QStringLiteral("&Outline"));
    command->setText(QStringLiteral("Plain"));
    QCOMPARE(button->keyText(), QStringLiteral("Plain"));
}

// Runs the whole mode once for each added button: Alt, the button's key, one trigger, and the end
// of the mode. This covers keys of one character as well as longer ones.
void TestKeyTips::twelveQuickButtonsAllFire()
{
    DocWindow* window = shownWindow();
    QVERIFY(window);
    RibbonQuickToolbar* quick = window->container()->ribbonManager()->ribbonWidgets().quickToolbar;
    QVERIFY(quick);
    // The quick tool bar's own buttons and some more, as numbered tips.
    QList<QAction*> actions;
    for (int i = 0; i < 12; ++i) {
        auto* action = new QAction(QStringLiteral("Extra %1").arg(i), window);
        actions.append(action);
        quick->addActionButton(action, QString());
    }
    // Lets the tool bar lay out the new buttons, as visibility decides below which of them are
    // tried.
    QCoreApplication::processEvents();
    for (QAction* action : std::as_const(actions)) {
        // The position in this list is compared with the limit of eighteen numbered tips, so it
        // has to count the tool bar's own buttons as well.
        const auto buttons = quick->findChildren<RibbonButton*>();
        RibbonButton* button = nullptr;
        for (RibbonButton* candidate : buttons) {
            if (candidate->action() == action)
                button = candidate;
        }
        QVERIFY(button);
        // Buttons without a tip are passed over. If the tool bar had seven buttons of its own,
        // "Extra 10" would have index 17 and be tried, while "Extra 11" with index 18 would not.
        if (!button->isVisible() || buttons.indexOf(button) >= 18)
            continue;
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keyClick(window, Qt::Key_Alt);
        KeyTip* tip = shownTipFor(button);
        QVERIFY2(tip, qPrintable(action->text()));
        typeKeys(window, tip->keys());
        QTRY_COMPARE(triggered.count(), 1);
        QVERIFY(!window->keyTipsShown());
        // The old tips must be gone before the next round, or shownTipFor could find one left over
        // from this round.
        QTRY_VERIFY(shownTips().isEmpty());
    }
}

ORBEL_TEST_MAIN(TestKeyTips)

#include "tst_keytips.moc"
