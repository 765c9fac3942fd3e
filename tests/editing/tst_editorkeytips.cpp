// Key tips in an idea editor window: the keys the window's buttons and
// combo boxes get, typing that narrows the tips and activates a control,
// what leaves key-tip mode, and a button's menu chosen by its key opening
// with fresh tips shown.
#include "editing/docui/docuisubwindowwidget.h"
#include "widgets/windows/keytip.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using Orbel::DocUI::DocUISubWindowWidget;

namespace {

// A window of buttons and combo boxes, as an editor window holds them.
std::unique_ptr<DocUISubWindowWidget> makeWindow(const QStringList& buttons, int combos)
{
    auto window =
        std::make_unique<DocUISubWindowWidget>(nullptr, nullptr, nullptr, nullptr, 0, QStringLiteral("Editor"));
    // The unique_ptr owns the window. If closing deleted it as well, it would be destroyed twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(window.get());
    // Buttons are created in list order and findChildren() keeps that order, so the tests can pick
    // a button by its place in the list.
    for (const QString& text : buttons)
        layout->addWidget(new QPushButton(text, window.get()));
    for (int index = 0; index < combos; ++index) {
        auto* combo = new QComboBox(window.get());
        combo->addItems({ QStringLiteral("one"), QStringLiteral("two") });
        layout->addWidget(combo);
    }
    window->resize(300, 300);
    window->show();
    return window;
}

QStringList keysOf(const DocUISubWindowWidget* window)
{
    // The result keeps the window's order of tips, and the tests compare it as an ordered list.
    // Tips that have already been destroyed read as null through QPointer and are left out.
    QStringList keys;
    for (const QPointer<Orbel::UIUtil::KeyTip>& tip : window->keyTips())
        if (tip)
            keys.append(tip->keys());
    return keys;
}

} // namespace

// The tests share no state: each makes its own window. Most enter key-tip mode by calling
// handleAltKeyReleased() directly; the text test sends real Alt events, since there the route
// through the focused widget matters.
class TestEditorKeyTips : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void typedKeysNarrowThenActivate();
    void typedKeysTypeNothingIntoTheText();
    void leaving_data();
    void leaving();
    void buttonMenuOpensWithFreshTips();
    void disabledButtonDoesNothing();
};

void TestEditorKeyTips::keys_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("combos");
    QTest::addColumn<QStringList>("keys");
    // "Save" and "Search" both start with S, so each takes a second letter: SA and SE. The marked
    // O of "&Open" collides with nothing and stays a single key.
    QTest::newRow("shared first letters") << QStringList{ "Save", "Search", "&Open" } << 0
                                          << QStringList{ "SA", "SE", "O" };
    // A doubled ampersand stands for a literal one and marks no letter, so the key is the first
    // letter A and not B.
    QTest::newRow("doubled ampersand") << QStringList{ "A&&B" } << 0 << QStringList{ "A" };
    // Combo boxes have no text of their own to take a key from; three of them still have to get
    // three different keys.
    QTest::newRow("combo boxes") << QStringList{} << 3 << QStringList{ "CB", "CO", "CM" };
}

void TestEditorKeyTips::keys()
{
    QFETCH(QStringList, buttons);
    QFETCH(int, combos);
    QFETCH(QStringList, keys);
    const auto window = makeWindow(buttons, combos);
    window->handleAltKeyReleased();
    QVERIFY(window->keyTipsActive());
    QCOMPARE(keysOf(window.get()), keys);
    for (const QPointer<Orbel::UIUtil::KeyTip>& tip : window->keyTips())
        QVERIFY(tip->isVisible());
}

void TestEditorKeyTips::typedKeysNarrowThenActivate()
{
    const auto window = makeWindow({ "Save", "Search", "&Open" }, 0);
    auto* search = window->findChildren<QPushButton*>().at(1);
    QSignalSpy clicked(search, &QAbstractButton::clicked);
    window->handleAltKeyReleased();
    // S alone fits both SA and SE, so nothing is activated yet: the tip O drops out and the mode
    // stays on. The E then completes SE.
    QTest::keyClick(window.get(), Qt::Key_S);
    QCOMPARE(keysOf(window.get()), (QStringList{ "SA", "SE" }));
    QVERIFY(window->keyTipsActive());
    QTest::keyClick(window.get(), Qt::Key_E);
    // wait() counts only signals that arrive during the wait, so the click has to come after the
    // key has been handled, as it does with an animated click.
    QVERIFY(clicked.wait(2000));
    QVERIFY(!window->keyTipsActive());
    QVERIFY(window->keyTips().isEmpty());
}

// The keys of a tip, typed while the cursor is in the window's text (which
// the window hands its focus to, as the editor windows do), press the button
// and leave the text as it was.
void TestEditorKeyTips::typedKeysTypeNothingIntoTheText()
{
    const auto window = makeWindow({ "Save", "Search" }, 0);
    auto* text = new QTextEdit(window.get());
    window->layout()->addWidget(text);
    window->setFocusProxy(text);
    text->setPlainText(QStringLiteral("roots"));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    text->setFocus();
    QTRY_VERIFY(text->hasFocus());
    auto* search = window->findChildren<QPushButton*>().at(1);
    QSignalSpy clicked(search, &QAbstractButton::clicked);
    QTest::keyPress(text, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(text, Qt::Key_Alt);
    QTRY_VERIFY(window->keyTipsActive());
    // The focus widget is asked for again before each key, as a real key goes to whichever widget
    // has the focus at that moment, and entering the mode may have moved it.
    for (const char key : { 's', 'e' })
        QTest::keyClick(QApplication::focusWidget(), key);
    QVERIFY(clicked.wait(2000));
    QCOMPARE(text->toPlainText(), QStringLiteral("roots"));
}

void TestEditorKeyTips::leaving_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("stays");
    QTest::newRow("Escape stays") << "escape" << true;
    QTest::newRow("Alt leaves") << "alt" << false;
    QTest::newRow("a click leaves") << "click" << false;
    QTest::newRow("an activation change leaves") << "activation" << false;
}

void TestEditorKeyTips::leaving()
{
    QFETCH(QString, how);
    QFETCH(bool, stays);
    const auto window = makeWindow({ "Save" }, 0);
    window->handleAltKeyReleased();
    QVERIFY(window->keyTipsActive());
    if (how == u"escape") {
        QTest::keyClick(window.get(), Qt::Key_Escape);
    } else if (how == u"alt") {
        // Only the release is sent. The same event that turns the mode on from outside turns it
        // off when it is already active.
        QTest::keyRelease(window.get(), Qt::Key_Alt);
    } else if (how == u"click") {
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(2, 2));
    } else {
        QEvent change(QEvent::ActivationChange);
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack and the checks below need no waiting.
        QCoreApplication::sendEvent(window.get(), &change);
    }
    QCOMPARE(window->keyTipsActive(), stays);
    // The mode and its tips must agree: tips remain exactly when the mode does.
    QCOMPARE(window->keyTips().isEmpty(), !stays);
}

void TestEditorKeyTips::buttonMenuOpensWithFreshTips()
{
    const auto window = makeWindow({ "&Format" }, 0);
    auto* button = window->findChild<QPushButton*>();
    QMenu menu;
    menu.addAction(QStringLiteral("Bold"));
    // setMenu() does not take ownership, so the menu can be a local. It is declared after the
    // window and therefore destroyed before it.
    button->setMenu(&menu);
    // The menu runs its own loop: what it shows is looked at from inside.
    bool menuShown = false;
    QStringList visibleTips;
    // aboutToShow comes before the menu is visible. The zero timer puts the look off until the
    // menu's own loop is running, and closing the menu there ends that loop so the test can go on.
    connect(&menu, &QMenu::aboutToShow, &menu, [&] {
        QTimer::singleShot(0, &menu, [&] {
            menuShown = menu.isVisible();
            for (const QPointer<Orbel::UIUtil::KeyTip>& tip : window->keyTips())
                if (tip && tip->isVisible())
                    visibleTips.append(tip->keys());
            menu.close();
        });
    });
    window->handleAltKeyReleased();
    QCOMPARE(keysOf(window.get()), QStringList{ "F" });
    QTest::keyClick(window.get(), Qt::Key_F);
    QTRY_VERIFY(menuShown);
    // Typing F used up the first tip's key, yet a visible F must be there while the menu is open,
    // so the window has to show its tips afresh.
    QCOMPARE(visibleTips, QStringList{ "F" });
    // The menu's closing ends key-tip mode.
    QTRY_VERIFY(!window->keyTipsActive());
}

void TestEditorKeyTips::disabledButtonDoesNothing()
{
    const auto window = makeWindow({ "Save" }, 0);
    auto* save = window->findChild<QPushButton*>();
    save->setEnabled(false);
    window->handleAltKeyReleased();
    QTest::keyClick(window.get(), Qt::Key_S);
    // Activating a button ends the mode, as typedKeysNarrowThenActivate() checks, so a mode still
    // on after the matching key shows that nothing was activated.
    QVERIFY(window->keyTipsActive());
    // An animated click presses the button at once.
    QVERIFY(!save->isDown());
}

QTEST_MAIN(TestEditorKeyTips)
#include "tst_editorkeytips.moc"
