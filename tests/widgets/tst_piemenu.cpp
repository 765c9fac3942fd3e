/*
 * Sends mouse and key events to PieMenu and checks the highlighted slice, the commands that run,
 * the order of the signals, and how menus and items are placed, painted and deleted. The helper
 * struct Menu builds a menu whose items call Commands::run, and it logs the menu's signals as text
 * in the order they arrive. Mouse positions are given as a radius and an angle around the menu's
 * centre, and Menu::at turns them into screen points once the menu is shown. In highlightedIndex,
 * -2 stands for nothing highlighted and -1 for the centre; slices count from 0.
 */
#include "tests/support/testenvironment.h"
#include "widgets/controls/piemenu.h"
#include "widgets/controls/piemenuaction.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <cmath>

using Orbel::UIUtil::PieMenu;
using Orbel::UIUtil::PieMenuAction;
using Orbel::UIUtil::PieMenuItem;

// Runs the commands of the menus and notes which item ran them.
class Commands : public QObject
{
    Q_OBJECT

public:
    QStringList ran;

public slots:
    // Finds the item through sender(), which is set only while a signal is calling the slot. A
    // direct call, or a sender of another type, is logged as "?".
    void run()
    {
        const auto* item = qobject_cast<const PieMenuItem*>(sender());
        ran.append(item ? item->text() : QStringLiteral("?"));
    }
};

namespace {

constexpr double pi = 3.14159265358979323846;

// A menu like the map view's context menu: radii 20 and 90, items named
// "0", "1", ... in slice order.
struct Menu
{
    // The index -1 appends, so each item's text equals its slice number and a logged "1" means
    // slice 1 ran.
    explicit Menu(int items)
        : menu(QStringLiteral("Context"), nullptr, "contextmenu", 20, 90)
    {
        for (int i = 0; i < items; ++i)
            menu.insertItem(QString::number(i), &commands, SLOT(run()), -1);
        for (const char* name : { "aboutToShow", "aboutToHide", "canceled", "canceledAll" })
            watch(&menu, QString::fromLatin1(name));
    }

    // Adds the named signal of a menu to the log. Entries of this struct's own menu are bare, such
    // as "canceled"; those of another menu start with its text, such as "New canceled". The name
    // has to be one of the four keys in the table.
    void watch(PieMenu* watched, const QString& name)
    {
        static const QHash<QString, void (PieMenu::*)()> signalsByName{
            { QStringLiteral("aboutToShow"), &PieMenu::aboutToShow },
            { QStringLiteral("aboutToHide"), &PieMenu::aboutToHide },
            { QStringLiteral("canceled"), &PieMenu::canceled },
            { QStringLiteral("canceledAll"), &PieMenu::canceledAll },
        };
        const QString entry = (watched == &menu ? QString() : watched->text() + QLatin1Char(' ')) + name;
        // The lambda keeps a pointer to this struct, so a Menu has to stay where it was built.
        // With commands as the context object, the connection ends when commands is destroyed.
        QObject::connect(watched, signalsByName.value(name), &commands, [this, entry] { signals_.append(entry); });
    }

    // The menu's centre on the screen.
    QPoint centre() const { return menu.mapToGlobal(QPoint(90, 90)); }
    // Where the menu was placed: the position it was moved to. The offscreen
    // platform puts a frame even around a pop-up, which moves its client
    // area by the frame's width.
    static QRect placed(const QWidget* widget)
    {
        // Usable only after the widget has been shown: before that it has no window handle.
        return QRect(widget->windowHandle()->framePosition(), widget->size());
    }
    // A point at a distance from the centre in a direction (radians,
    // counter-clockwise from 3 o'clock), on the screen.
    QPoint at(double radius, double angle) const
    {
        // Screen y grows downwards while the angles run counter-clockwise, hence the minus sign:
        // at(50, pi / 2) is the centre plus (0, -50), straight up.
        return centre() + QPoint(int(std::lround(radius * std::cos(angle))), int(std::lround(-radius * std::sin(angle))));
    }

    // Members are destroyed in reverse order, so the menu goes first, while the log and the
    // command receiver that its signals reach still exist.
    Commands commands;
    QStringList signals_;
    PieMenu menu;
};

// Hands the event straight to the given widget, whichever widget has the mouse grab or lies under
// the cursor. sendEvent returns after the event has been handled, so the tests can check the
// result at once.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void press(QWidget* widget, const QPoint& global)
{
    sendMouse(widget, QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
}

void release(QWidget* widget, const QPoint& global)
{
    // A release names the button that went up but no longer lists it among the buttons held down,
    // as Qt reports it.
    sendMouse(widget, QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton);
}

// A move has no button of its own. Whether one is held is told by the last argument, which
// separates a drag from plain hovering.
void moveTo(QWidget* widget, const QPoint& global, Qt::MouseButtons buttons = Qt::NoButton)
{
    sendMouse(widget, QEvent::MouseMove, global, Qt::NoButton, buttons);
}

QPoint screenCentre()
{
    return QGuiApplication::primaryScreen()->geometry().center();
}

} // namespace

class TestPieMenu : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row too, so a cursor position left by one row cannot
    // affect the next.
    void init()
    {
        // Far from every menu: nothing is highlighted when one opens.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().topLeft());
    }

    // Slices count counter-clockwise, with slice 0 centred on the top, and each spans 2 pi divided
    // by the number of items. With 4 items slice 0 reaches from pi/4 to 3pi/4, and an angle
    // exactly on a boundary belongs to the slice that ends there: 3pi/4 gives 0, pi/4 gives 3.
    void sliceOfAnAngle_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("slice");
        QTest::newRow("1 item, right") << 1 << 0.0 << 0;
        QTest::newRow("1 item, up") << 1 << pi / 2 << 0;
        QTest::newRow("1 item, lower right") << 1 << 1.9 * pi << 0;
        QTest::newRow("2 items, up") << 2 << pi / 2 << 0;
        QTest::newRow("2 items, down") << 2 << 1.5 * pi << 1;
        // With 2 items slice 0 is the upper half. It ends at pi, so pi is still 0, while angle 0
        // is the end of slice 1.
        QTest::newRow("2 items, boundary at pi") << 2 << pi << 0;
        QTest::newRow("2 items, boundary at 0") << 2 << 0.0 << 1;
        QTest::newRow("4 items, up") << 4 << pi / 2 << 0;
        QTest::newRow("4 items, left") << 4 << pi << 1;
        QTest::newRow("4 items, down") << 4 << 1.5 * pi << 2;
        QTest::newRow("4 items, right") << 4 << 0.0 << 3;
        QTest::newRow("4 items, boundary 3pi/4") << 4 << 3 * pi / 4 << 0;
        QTest::newRow("4 items, boundary 5pi/4") << 4 << 5 * pi / 4 << 1;
        QTest::newRow("4 items, boundary 7pi/4") << 4 << 7 * pi / 4 << 2;
        QTest::newRow("4 items, boundary pi/4") << 4 << pi / 4 << 3;
        QTest::newRow("5 items, up") << 5 << pi / 2 << 0;
        QTest::newRow("5 items, left") << 5 << pi << 1;
        // Each of 5 slices spans 72 degrees, the first from 54 to 126. Slice 2 therefore covers
        // 198 to 270 and holds 250; slice 3 covers 270 to 342 and holds 300.
        QTest::newRow("5 items, lower left") << 5 << 250 * pi / 180 << 2;
        QTest::newRow("5 items, lower right") << 5 << 300 * pi / 180 << 3;
        QTest::newRow("5 items, right") << 5 << 0.0 << 4;
    }

    void sliceOfAnAngle()
    {
        QFETCH(int, items);
        QFETCH(double, angle);
        QFETCH(int, slice);
        Menu menu(items);
        QCOMPARE(menu.menu.indexAtAngle(angle), slice);
        // The same through a point far out in that direction.
        const QPoint point = QPoint(90, 90)
            + QPoint(int(std::lround(1000 * std::cos(angle + 0.01))), int(std::lround(-1000 * std::sin(angle + 0.01))));
        // Whole pixels cannot hit a boundary exactly, so the point lies 0.01 past the angle. At
        // radius 1000 rounding turns the direction by less than 0.001, which cannot undo that. The
        // expected slice is computed anew because a boundary row moves on: with 4 items 3pi/4 is
        // slice 0, but 3pi/4 + 0.01 is slice 1.
        const int after = menu.menu.indexAtAngle(angle + 0.01);
        QCOMPARE(menu.menu.indexAt(point), after);
        QCOMPARE(menu.menu.indexAt(QPoint(90, 90)), -1);
    }

    void noItemsNoSlice()
    {
        Menu menu(0);
        QCOMPARE(menu.menu.indexAtAngle(1.0), -1);
        // The point is 70 above the centre, between the radii 20 and 90, so the -1 comes from the
        // missing items and not from the position.
        QCOMPARE(menu.menu.indexAt(QPoint(90, 20)), -1);
    }

    // Left, Up and Backtab step the index up, which is counter-clockwise; Right, Down and Tab step
    // it down. From -2 the first group passes the centre, -1, before it reaches 0. The second
    // wraps at once: with 5 items -2 - 1 + 5 is 2, with 2 items -2 - 1 + 2 is -1, the centre.
    void keyboardStepsThroughTheSlices_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("highlighted");
        QTest::newRow("5: Right from nothing") << 5 << "Right" << 2;
        QTest::newRow("5: Left to the centre, then 0") << 5 << "Left Left" << 0;
        // The steps from -2 are 2, 1, 0, 4: once a slice is highlighted, stepping down from 0
        // skips the centre.
        QTest::newRow("5: Right from 0 wraps to 4") << 5 << "Down Tab Right Right" << 4;
        // The steps from -2 are -1, 0, 1, 2, 3, 4, 0.
        QTest::newRow("5: Left from 4 wraps to 0") << 5 << "Left Up Backtab Left Left Left Left" << 0;
        QTest::newRow("2: Right from nothing to the centre") << 2 << "Right" << -1;
        QTest::newRow("0: arrows change nothing") << 0 << "Left Left Backtab Right Tab" << -2;
    }

    void keyboardStepsThroughTheSlices()
    {
        QFETCH(int, items);
        QFETCH(QString, keys);
        QFETCH(int, highlighted);
        static const QHash<QString, Qt::Key> names{ { "Right", Qt::Key_Right }, { "Left", Qt::Key_Left },
                                                    { "Up", Qt::Key_Up },       { "Down", Qt::Key_Down },
                                                    { "Tab", Qt::Key_Tab },     { "Backtab", Qt::Key_Backtab } };
        Menu menu(items);
        menu.menu.popup(screenCentre());
        // Holds only because init() has put the cursor away from the menu.
        QCOMPARE(menu.menu.highlightedIndex(), -2);
        for (const QString& key : keys.split(QLatin1Char(' ')))
            QTest::keyClick(&menu.menu, names.value(key));
        QCOMPARE(menu.menu.highlightedIndex(), highlighted);
        QVERIFY(menu.menu.isVisible());
    }

    void withoutItemsTheKeyboardCanOnlyClose()
    {
        Menu menu(0);
        menu.menu.popup(screenCentre());
        QTest::keyClick(&menu.menu, Qt::Key_Backtab);
        QTest::keyClick(&menu.menu, Qt::Key_Backtab);
        QTest::keyClick(&menu.menu, Qt::Key_Return);
        // Radius 50 lies on the ring, where a menu with items would run one; here the press
        // neither runs anything nor closes the menu.
        press(&menu.menu, menu.at(50, pi / 2));
        QVERIFY(menu.menu.isVisible());
        // grab() paints the widget, so this runs the painting code with zero slices.
        QVERIFY(!menu.menu.grab().isNull());
        QTest::keyClick(&menu.menu, Qt::Key_Escape);
        QVERIFY(!menu.menu.isVisible());
        QCOMPARE(menu.signals_, (QStringList{ "aboutToShow", "aboutToHide", "canceled" }));
    }

    void returnRunsTheHighlightedItem()
    {
        Menu menu(4);
        // activated is overloaded; this spy takes the variant that carries the item's index.
        QSignalSpy index(&menu.menu, qOverload<int>(&PieMenu::activated));
        menu.menu.popup(screenCentre());
        // Three steps from -2 lead over -1 and 0 to 1.
        QTest::keyClick(&menu.menu, Qt::Key_Left);
        QTest::keyClick(&menu.menu, Qt::Key_Left);
        QTest::keyClick(&menu.menu, Qt::Key_Left);
        QTest::keyClick(&menu.menu, Qt::Key_Return);
        QCOMPARE(menu.commands.ran, QStringList{ "1" });
        QCOMPARE(index.size(), 1);
        QCOMPARE(index.at(0).at(0).toInt(), 1);
        QVERIFY(!menu.menu.isVisible());
        // Running an item hides the menu without "canceled", which is what tells a choice from a
        // dismissal.
        QCOMPARE(menu.signals_, (QStringList{ "aboutToShow", "aboutToHide" }));
    }

    // The radii sit on either side of the menu's limits of 20 and 90: 0 and 15 are on the centre
    // disc, 55 is on the ring, 110 is outside. All points lie straight up, which is slice 0 of 4.
    void pressesOnTheCentreAndBeyondCancel_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<QStringList>("signals_");
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("centre") << 0.0 << QStringList{ "aboutToShow", "aboutToHide", "canceled" } << QStringList();
        QTest::newRow("inside the disc") << 15.0 << QStringList{ "aboutToShow", "aboutToHide", "canceled" }
                                         << QStringList();
        // "canceledAll" is sent while the menu is still open, and the usual "aboutToHide" and
        // "canceled" follow it.
        QTest::newRow("beyond the ring")
            << 110.0 << QStringList{ "aboutToShow", "canceledAll", "aboutToHide", "canceled" } << QStringList();
        QTest::newRow("on a slice") << 55.0 << QStringList{ "aboutToShow", "aboutToHide" } << QStringList{ "0" };
    }

    void pressesOnTheCentreAndBeyondCancel()
    {
        QFETCH(double, radius);
        QFETCH(QStringList, signals_);
        QFETCH(QStringList, ran);
        Menu menu(4);
        menu.menu.popup(screenCentre());
        QVERIFY(menu.menu.isVisible());
        press(&menu.menu, menu.at(radius, pi / 2));
        // The press alone closes the menu; no release is needed.
        QVERIFY(!menu.menu.isVisible());
        QCOMPARE(menu.signals_, signals_);
        QCOMPARE(menu.commands.ran, ran);
        // The release of the same click still reaches the closed menu and must not run the item a
        // second time.
        release(&menu.menu, menu.at(radius, pi / 2));
        QCOMPARE(menu.commands.ran, ran);
    }

    // The direction is pi, which is slice 1 of 4. At the end of a drag only the direction counts
    // outside the centre, so a release at 200 still runs the item, although a press out there
    // would cancel. A release over the centre runs nothing and leaves the menu open.
    void aDragFromAnotherPressRunsTheItemUnderTheRelease_data()
    {
        QTest::addColumn<double>("releaseRadius");
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("on the ring") << 60.0 << QStringList{ "1" };
        QTest::newRow("beyond the ring") << 200.0 << QStringList{ "1" };
        QTest::newRow("over the centre") << 5.0 << QStringList();
    }

    void aDragFromAnotherPressRunsTheItemUnderTheRelease()
    {
        QFETCH(double, releaseRadius);
        QFETCH(QStringList, ran);
        Menu menu(4);
        // The button went down elsewhere; the menu sees only moves.
        menu.menu.popup(screenCentre());
        // Seven moves at radii 30 to 150 and the one after the loop make eight with the button
        // held, enough to count as a drag.
        for (int step = 1; step <= 7; ++step)
            moveTo(&menu.menu, menu.at(20.0 * step + 10, pi), Qt::LeftButton);
        moveTo(&menu.menu, menu.at(releaseRadius, pi), Qt::LeftButton);
        release(&menu.menu, menu.at(releaseRadius, pi));
        QCOMPARE(menu.commands.ran, ran);
        QCOMPARE(menu.menu.isVisible(), ran.isEmpty());
    }

    // Six moves with the button held are too few for a drag, so the release is ignored and a
    // slightly shaky click does not run an item.
    void fewMovesMakeNoDrag()
    {
        Menu menu(4);
        menu.menu.popup(screenCentre());
        for (int step = 1; step <= 6; ++step)
            moveTo(&menu.menu, menu.at(55, pi), Qt::LeftButton);
        release(&menu.menu, menu.at(55, pi));
        QVERIFY(menu.commands.ran.isEmpty());
        QVERIFY(menu.menu.isVisible());
    }

    void restingOnASubMenuOpensItAndItsCentreClosesOnlyIt()
    {
        Menu menu(0);
        // Has no parent and is not deleted here: a menu deletes the sub-menus inserted into it, as
        // deletingTheMenuDeletesItsItemsOnce checks.
        auto* sub = new PieMenu(QStringLiteral("New"), nullptr, "newmenu", 20, 90);
        menu.menu.insertItem(sub, -1);
        menu.menu.insertItem(QStringLiteral("1"), &menu.commands, SLOT(run()), -1);
        sub->insertItem(QStringLiteral("Idea"), &menu.commands, SLOT(run()), -1);
        QCOMPARE(sub->iconSize(), menu.menu.iconSize());
        menu.watch(sub, QStringLiteral("aboutToHide"));
        menu.watch(sub, QStringLiteral("canceled"));
        QSignalSpy highlighted(&menu.menu, &PieMenu::highlighted);

        menu.menu.popup(screenCentre());
        const QPoint centre = menu.centre();
        moveTo(&menu.menu, menu.at(55, pi / 2));
        QCOMPARE(highlighted.size(), 1);
        QCOMPARE(highlighted.at(0).at(0).toInt(), 0);
        // Highlighting alone does not open the sub-menu. It opens after a delay, so the next line
        // keeps the event loop running until it is visible or the wait times out.
        QVERIFY(!sub->isVisible());
        QTRY_VERIFY(sub->isVisible());
        // The sub-menu opens right on top of its parent, so the parent's centre is also the spot
        // that closes the sub-menu.
        QCOMPARE(Menu::placed(sub).center(), centre);
        QVERIFY(menu.menu.isSubMenuOpen());
        QCOMPARE(menu.menu.shownSubMenuIndex(), 0);
        QVERIFY(!menu.menu.grab().isNull()); // drawn dimmed

        press(sub, centre);
        QVERIFY(!sub->isVisible());
        QVERIFY(menu.menu.isVisible());
        // The highlight is cleared along with the sub-menu; the parent is back in the state it had
        // after popup().
        QCOMPARE(menu.menu.highlightedIndex(), -2);
        QVERIFY(!menu.menu.isSubMenuOpen());
        // The release of that click does nothing to the parent.
        release(&menu.menu, menu.at(55, 1.5 * pi));
        // With two items straight down is slice 1, a plain item, so a release taken for a choice
        // would show up in the log.
        QVERIFY(menu.commands.ran.isEmpty());
        QVERIFY(menu.menu.isVisible());
        // Only two signals of the sub-menu are watched, so its opening leaves no entry. The parent
        // has sent nothing since it was shown.
        QCOMPARE(menu.signals_, (QStringList{ "aboutToShow", "New aboutToHide", "New canceled" }));
    }

    void returnOnASubMenuOpensItWithItsFirstItem()
    {
        Menu menu(0);
        auto* sub = new PieMenu(QStringLiteral("New"), nullptr, "newmenu", 20, 90);
        menu.menu.insertItem(sub, -1);
        sub->insertItem(QStringLiteral("Idea"), &menu.commands, SLOT(run()), -1);
        sub->insertItem(QStringLiteral("Link"), &menu.commands, SLOT(run()), -1);
        QSignalSpy parentActivated(&menu.menu, qOverload<>(&PieMenu::activated));
        menu.menu.popup(screenCentre());
        // Two steps from -2 reach slice 0, the sub-menu's item.
        QTest::keyClick(&menu.menu, Qt::Key_Left);
        QTest::keyClick(&menu.menu, Qt::Key_Left);
        QCOMPARE(menu.menu.highlightedIndex(), 0);
        QTest::keyClick(&menu.menu, Qt::Key_Return);
        QVERIFY(sub->isVisible());
        // Opened by key, the sub-menu starts on its first item instead of -2, so a second Return
        // can run it at once.
        QCOMPARE(sub->highlightedIndex(), 0);

        // Running the sub-menu's item closes both menus.
        QTest::keyClick(sub, Qt::Key_Return);
        QCOMPARE(menu.commands.ran, QStringList{ "Idea" });
        // The parent reports an activation too when an item of its sub-menu runs, and only once.
        QCOMPARE(parentActivated.size(), 1);
        QVERIFY(!sub->isVisible());
        QVERIFY(!menu.menu.isVisible());
    }

    void aPressBeyondASubMenuDismissesTheChain()
    {
        Menu menu(0);
        auto* sub = new PieMenu(QStringLiteral("New"), nullptr, "newmenu", 20, 90);
        menu.menu.insertItem(sub, -1);
        sub->insertItem(QStringLiteral("Idea"), &menu.commands, SLOT(run()), -1);
        menu.menu.popup(screenCentre());
        QTest::keyClick(&menu.menu, Qt::Key_Left);
        QTest::keyClick(&menu.menu, Qt::Key_Left);
        QTest::keyClick(&menu.menu, Qt::Key_Return);
        QVERIFY(sub->isVisible());
        QSignalSpy all(&menu.menu, &PieMenu::canceledAll);
        // The point (2, 2) is inside the sub-menu's square but 88 left of and 88 above its centre
        // (90, 90), a distance of about 124 and so beyond the ring of 90.
        press(sub, sub->mapToGlobal(QPoint(2, 2)));
        QVERIFY(!sub->isVisible());
        QVERIFY(!menu.menu.isVisible());
        // The press went to the sub-menu; the parent passes the dismissal on by sending
        // canceledAll itself.
        QCOMPARE(all.size(), 1);
    }

    void setTextDropsMarkup()
    {
        // Must come before the constructor below, which triggers the warning. The test also fails
        // if the message never arrives.
        QTest::ignoreMessage(
            QtWarningMsg,
            "PieMenuItem::setText: HTML support not implemented until Qt 4.1. All tags removed from text.");
        PieMenuItem item(QStringLiteral("Insert<br>new <b>idea</b>"), nullptr);
        // The line break leaves a space, so the words stay apart, while the bold tags vanish
        // without a trace.
        QCOMPARE(item.text(), QStringLiteral("Insert new idea"));
        // The pattern matches any text, so from here on every warning fails the test: a lone "<"
        // must not be taken for markup.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QSignalSpy changed(&item, &PieMenuItem::changed);
        item.setText(QStringLiteral("a < b"));
        QCOMPARE(item.text(), QStringLiteral("a < b"));
        QCOMPARE(changed.size(), 1);
    }

    void insertActionFitsTheIcon()
    {
        Menu menu(0);
        QIcon twoSizes;
        for (int side : { 16, 64 }) {
            QPixmap pixmap(side, side);
            pixmap.fill(Qt::blue);
            twoSizes.addPixmap(pixmap);
        }
        QAction action(QStringLiteral("Cut"));
        menu.menu.insertAction(&action, twoSizes, QStringLiteral("Cut"), -1);
        // Neither 16 nor 64 is the menu's icon size, so the item gets an icon with the single size
        // 32 by 32.
        QCOMPARE(menu.menu.itemAt(0)->icon().availableSizes(), QList<QSize>{ QSize(32, 32) });

        // A null icon takes the action's; a fitting icon is kept as it is.
        QPixmap fitting(32, 32);
        fitting.fill(Qt::green);
        action.setIcon(QIcon(fitting));
        menu.menu.insertAction(&action, QIcon(), QStringLiteral("Copy"), 0);
        // Equal cache keys mean the very same icon, not a repainted copy. Index 0 inserts in
        // front, which moves "Cut" to 1.
        QCOMPARE(menu.menu.itemAt(0)->icon().cacheKey(), action.icon().cacheKey());
        QCOMPARE(menu.menu.itemAt(1)->text(), QStringLiteral("Cut"));
    }

    void actionItemsRunTheirAction()
    {
        Menu menu(0);
        QAction plain(QStringLiteral("Delete"));
        QAction toggle(QStringLiteral("Lock"));
        toggle.setCheckable(true);
        QAction disabled(QStringLiteral("Paste"));
        disabled.setEnabled(false);
        QSignalSpy triggered(&plain, &QAction::triggered);
        QSignalSpy disabledTriggered(&disabled, &QAction::triggered);
        for (QAction* action : { &plain, &toggle, &disabled })
            menu.menu.insertAction(action, QIcon(), action->text(), -1);
        // Emits the items' own signal without opening the menu, which leaves only the link from
        // item to action to test. Triggering checks the checkable action and does nothing on the
        // disabled one.
        for (int i = 0; i < 3; ++i)
            emit qobject_cast<PieMenuAction*>(menu.menu.itemAt(i))->activated();
        QCOMPARE(triggered.size(), 1);
        QVERIFY(toggle.isChecked());
        QCOMPARE(disabledTriggered.size(), 0);
        // The item follows its action's icon.
        QPixmap red(32, 32);
        red.fill(Qt::red);
        plain.setIcon(QIcon(red));
        QCOMPARE(menu.menu.itemAt(0)->icon().cacheKey(), plain.icon().cacheKey());
    }

    void popupKeepsTheDiscOnTheScreen_data()
    {
        QTest::addColumn<int>("corner");
        QTest::newRow("top left") << 0;
        QTest::newRow("bottom right") << 1;
        QTest::newRow("off every screen") << 2;
    }

    void popupKeepsTheDiscOnTheScreen()
    {
        QFETCH(int, corner);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint point = corner == 0   ? screen.topLeft() + QPoint(3, 3)
                             : corner == 1 ? screen.bottomRight() - QPoint(3, 3)
                                           : QPoint(-50000, -50000);
        Menu menu(3);
        menu.menu.popup(point);
        QVERIFY(menu.menu.isVisible());
        // Twice the radius of 90 plus one pixel for the centre, which gives (90, 90) as the exact
        // middle.
        QCOMPARE(menu.menu.size(), QSize(181, 181));
        QVERIFY2(screen.contains(Menu::placed(&menu.menu)), qPrintable(QStringLiteral("%1,%2")
                                                                       .arg(menu.menu.x())
                                                                       .arg(menu.menu.y())));
    }

    void popupCentresOnThePoint()
    {
        Menu menu(3);
        menu.menu.popup(screenCentre());
        QCOMPARE(Menu::placed(&menu.menu).center(), screenCentre());
        QCOMPARE(menu.menu.sizeHint(), QSize(181, 181));
        QVERIFY(!menu.menu.mask().isEmpty());
    }

    void oneItemFillsTheDisc()
    {
        Menu menu(1);
        menu.menu.popup(screenCentre());
        // A single slice covers the whole circle, so there must be no gap where the angle starts
        // over near 2 pi.
        for (double angle : { 0.0, 1.0, pi, 1.6 * pi, 1.99 * pi })
            QCOMPARE(menu.menu.indexAtAngle(angle), 0);
        moveTo(&menu.menu, menu.at(50, 1.8 * pi));
        QCOMPARE(menu.menu.highlightedIndex(), 0);
        QVERIFY(!menu.menu.grab().isNull());
    }

    // The sub-menus are reachable in two ways: as items of a menu and as QObject children of
    // another object. Deleting the menu has to delete them, and deleting the view afterwards must
    // not do so again.
    void deletingTheMenuDeletesItsItemsOnce()
    {
        auto* view = new QWidget;
        auto* menu = new PieMenu(QStringLiteral("Context"), view, "contextmenu", 20, 90);
        auto* sub = new PieMenu(QStringLiteral("New"), view, "newmenu", 20, 90);
        auto* deeper = new PieMenu(QStringLiteral("More"), sub, "moremenu", 20, 90);
        sub->insertItem(deeper, -1);
        menu->insertItem(sub, -1);
        Commands commands;
        menu->insertItem(QStringLiteral("Cut"), &commands, SLOT(run()), -1);
        const QPointer<PieMenuItem> item = menu->itemAt(1);
        const QPointer<PieMenu> subGuard = sub;
        const QPointer<PieMenu> deeperGuard = deeper;
        // An item deleted elsewhere stays as an absent entry.
        menu->insertItem(QStringLiteral("Gone"), &commands, SLOT(run()), -1);
        // Leaves an empty entry in place of the item: the count stays 3 and the other indexes do
        // not shift, so code that walks the items has to expect null.
        delete menu->itemAt(2);
        QCOMPARE(menu->count(), 3);
        QVERIFY(!menu->itemAt(2));
        menu->popup(screenCentre());
        QVERIFY(!menu->grab().isNull());

        delete menu;
        QVERIFY(!item);
        QVERIFY(!subGuard);
        QVERIFY(!deeperGuard);
        // The menus have already left the view's list of children when they were destroyed, so
        // only the view itself goes here.
        delete view;
    }

    void removeItemAtDeletesItems()
    {
        Menu menu(3);
        const QPointer<PieMenuItem> first = menu.menu.itemAt(0);
        menu.menu.removeItemAt(0);
        QVERIFY(!first);
        QCOMPARE(menu.menu.count(), 2);
        QCOMPARE(menu.menu.itemAt(0)->text(), QStringLiteral("1"));
        // An index past the end changes nothing, while -1 below removes all remaining items. In
        // insertItem the same -1 means append.
        menu.menu.removeItemAt(7);
        QCOMPARE(menu.menu.count(), 2);
        menu.menu.removeItemAt(-1);
        QCOMPARE(menu.menu.count(), 0);
    }
};

// The classes with Q_OBJECT are defined in this source file, so their generated moc code has to be
// included after them.
ORBEL_TEST_MAIN(TestPieMenu)
#include "tst_piemenu.moc"
