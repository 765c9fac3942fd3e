/*
 * Checks the key tip, a small window that shows the keys for a control, from its constructor
 * values to its placement and painting. The position follows from an anchor point and an alignment
 * number. That arithmetic is tested alone with fixed numbers, and real tips are then compared with
 * the same function, since their size depends on the font. Keys are set before a tip is placed,
 * because placing fits its size to them. Painting is reached by grabbing the tip.
 */
#include "tests/support/testenvironment.h"
#include "widgets/windows/keytip.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

using Orbel::UIUtil::KeyTip;

class TestKeyTip : public QObject
{
    Q_OBJECT

private slots:
    void tipTakesItsArguments()
    {
        // Locals are destroyed in reverse order, so target goes before window. Otherwise the
        // window would try to delete a child that lives on the stack.
        QWidget window;
        QPushButton target(&window);
        QAction action(QStringLiteral("Open"));
        QObject item;
        KeyTip tip(&window, &target, QStringLiteral("&Open"), QPoint(5, 6), 9, true, &action, true, &item);
        QCOMPARE(tip.owner(), &window);
        QCOMPARE(tip.target(), &target);
        QCOMPARE(tip.action(), &action);
        QCOMPARE(tip.item(), &item);
        QCOMPARE(tip.label(), QStringLiteral("&Open"));
        QCOMPARE(tip.anchor(), QPoint(5, 6));
        QCOMPARE(tip.alignment(), 9);
        QVERIFY(tip.directClick());
        QVERIFY(tip.targetEnabled());
        // Whatever the arguments, a new tip starts unusable and without keys; these are set later
        // through the setters.
        QVERIFY(!tip.usable());
        QVERIFY(!tip.keysAssigned());
        QVERIFY(tip.keys().isEmpty());
        QVERIFY(tip.presetKeys().isEmpty());
        QVERIFY(tip.windowFlags() & Qt::ToolTip);
        QCOMPARE(tip.focusPolicy(), Qt::NoFocus);
        QCOMPARE(tip.windowOpacity(), 1.0);

        tip.setUsable(true);
        tip.setPresetKeys(QStringLiteral("FO"));
        tip.setKeysAssigned(true);
        QVERIFY(tip.usable());
        QCOMPARE(tip.presetKeys(), QStringLiteral("FO"));
        QVERIFY(tip.keysAssigned());
    }

    void cornerFollowsTheAlignment_data()
    {
        // The number is a sum of flags: 1 centres horizontally, 2 puts the right edge at the
        // anchor, 4 centres vertically and 8 puts the bottom edge there. Thus 9 is 1 + 8.
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QPoint>("corner");
        // Anchor (100, 50), tip 21 x 15: the halves are truncated.
        QTest::newRow("0: top-left at the anchor") << 0 << QPoint(100, 50);
        QTest::newRow("1: centred horizontally") << 1 << QPoint(90, 50);
        // 100 - 21 = 79, the full width to the left of the anchor.
        QTest::newRow("2: right edge") << 2 << QPoint(79, 50);
        // 1 + 2 ask for both; centring is used, giving 100 - 21 / 2 = 90 and not 79.
        QTest::newRow("3: centring wins") << 3 << QPoint(90, 50);
        QTest::newRow("4: centred vertically") << 4 << QPoint(100, 43);
        QTest::newRow("5: centred") << 5 << QPoint(90, 43);
        QTest::newRow("8: bottom edge") << 8 << QPoint(100, 35);
        QTest::newRow("9: status-bar tips") << 9 << QPoint(90, 35);
        // 4 + 8 behave likewise: 50 - 15 / 2 = 43 and not 35.
        QTest::newRow("12: centring wins") << 12 << QPoint(100, 43);
    }

    void cornerFollowsTheAlignment()
    {
        QFETCH(int, alignment);
        QFETCH(QPoint, corner);
        QCOMPARE(KeyTip::topLeftAt(QPoint(100, 50), QSize(21, 15), alignment), corner);
    }

    void placingSizesTheTipToItsKeys_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("0") << 0;
        QTest::newRow("5") << 5;
        QTest::newRow("9") << 9;
    }

    void placingSizesTheTipToItsKeys()
    {
        QFETCH(int, alignment);
        QWidget window;
        const QPoint anchor(300, 200);
        KeyTip one(&window, nullptr, QStringLiteral("&Fit"), anchor, alignment, true, nullptr, false, nullptr);
        one.setKeys(QStringLiteral("I"));
        one.placeAtAnchor();
        QVERIFY(one.width() >= 16);
        QVERIFY(one.height() >= 15);
        // Compared through the tip's own size, as the exact width varies with the font.
        QCOMPARE(one.pos(), KeyTip::topLeftAt(anchor, one.size(), alignment));
        if (alignment == 5)
            QVERIFY((one.geometry().center() - anchor).manhattanLength() <= 2);

        KeyTip two(&window, nullptr, QStringLiteral("&Fit"), anchor, alignment, true, nullptr, false, nullptr);
        two.setKeys(QStringLiteral("WW"));
        two.placeAtAnchor();
        // More text widens the tip but must not make it taller.
        QVERIFY(two.width() > one.width());
        QCOMPARE(two.height(), one.height());
    }

    void tipOfADisabledControlIsHalfTransparent()
    {
        QWidget window;
        KeyTip tip(&window, nullptr, QStringLiteral("&Cut"), QPoint(), 0, false, nullptr, false, nullptr);
        QVERIFY(!tip.targetEnabled());
        QVERIFY(!tip.isEnabled());
        // With 255 steps, one half becomes 127 / 255 = 0.498 or 128 / 255 = 0.502, so an exact
        // comparison would fail.
        QVERIFY(qAbs(tip.windowOpacity() - 0.5) < 0.01); // kept in eight bits
        tip.setKeys(QStringLiteral("X"));
        tip.placeAtAnchor();
        QVERIFY(!tip.grab().isNull());
    }

    void tipOutlivesItsTarget()
    {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Save"), &window);
        auto* action = new QAction(QStringLiteral("Save"));
        // The button is passed both as target and as item, so deleting it has to clear both
        // pointers.
        KeyTip tip(&window, button, QStringLiteral("&Save"), QPoint(10, 10), 0, true, action, false, button);
        tip.setKeys(QStringLiteral("S"));
        tip.placeAtAnchor();
        delete button;
        delete action;
        QVERIFY(!tip.target());
        QVERIFY(!tip.item());
        QVERIFY(!tip.action());
        QCOMPARE(tip.keys(), QStringLiteral("S"));
        // Painting after the deletion shows that the tip draws without its target or action. The
        // sizes below match only at a device pixel ratio of 1, since the image counts device
        // pixels.
        const QImage picture = tip.grab().toImage();
        QCOMPARE(picture.size(), tip.size());
    }

    void anchorsOfMenuEntriesAndStatusBarButtons()
    {
        // The anchor lies 12 to the right of and 12 below the entry's top-left corner, and
        // alignment 0 puts the tip's own top-left corner there.
        QCOMPARE(KeyTip::menuEntryAnchor(QRect(10, 20, 100, 24)), QPoint(22, 32));
        QCOMPARE(KeyTip::MenuEntryAlignment, 0);
        // x is the middle, 10 + 31 / 2 = 25, and y is 4 below the button, 20 + 20 + 4 = 44. With
        // alignment 9 the tip's bottom edge sits at that height.
        QCOMPARE(KeyTip::statusBarButtonAnchor(QRect(10, 20, 31, 20)), QPoint(25, 44));
        QCOMPARE(KeyTip::StatusBarButtonAlignment, 9);
    }

    void accessKeyIsTheLetterAfterASingleAmpersand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("&File") << QStringLiteral("&File") << QStringLiteral("F");
        QTest::newRow("Save && Close") << QStringLiteral("Save && Close") << QString();
        // The doubled ampersand has to be skipped as a pair; otherwise its second half would mark
        // B. The key comes back in upper case.
        QTest::newRow("A&&B &c") << QStringLiteral("A&&B &c") << QStringLiteral("C");
        QTest::newRow("inner letter") << QStringLiteral("E&xit") << QStringLiteral("X");
        // No letter follows the marker, so there is no key.
        QTest::newRow("trailing ampersand") << QStringLiteral("Fit&") << QString();
        QTest::newRow("no marker") << QStringLiteral("Zoom") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void accessKeyIsTheLetterAfterASingleAmpersand()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        // QString compares null and empty as equal, so either one passes for a text without a key.
        QCOMPARE(KeyTip::accessKey(text), key);
    }
};

ORBEL_TEST_MAIN(TestKeyTip)
#include "tst_keytip.moc"
