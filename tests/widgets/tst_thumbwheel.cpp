/*
 * Checks ThumbWheel through the input it gets, from values set in code to mouse drags, wheel
 * notches and keys, and then through the pixels it paints. Synthetic events go straight to the
 * widget, so the value can be compared right after each one. Unless a test passes its own limits,
 * the range is -180 to 180, a span of 360 from which the expected values follow.
 */
#include "tests/support/testenvironment.h"
#include "widgets/controls/thumbwheel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using Orbel::UIUtil::ThumbWheel;

namespace {

// A parent that notes the keys its children pass on.
class KeyParent : public QWidget
{
public:
    QList<int> keys;

protected:
    // A child's ignored key event travels up to its parent, so the list fills only with keys the
    // wheel did not take.
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

// Qt counts wheel turns in eighths of a degree, so a delta of 120 is one usual notch of 15
// degrees.
void turnWheel(ThumbWheel& wheel, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(wheel.width() / 2.0, wheel.height() / 2.0);
    QWheelEvent event(at, wheel.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&wheel, &event);
}

} // namespace

class TestThumbWheel : public QObject
{
    Q_OBJECT

private slots:
    void setValueWrapsOrClamps_data()
    {
        QTest::addColumn<bool>("wrapping");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("result");
        // Wrapping adds or takes away the span of 360 once, and then the range is enforced: 181 -
        // 360 = -179, but -1000 + 360 = -640 is still too low and becomes -180.
        QTest::newRow("wrap above") << true << 181 << -179;
        QTest::newRow("wrap below") << true << -181 << 179;
        QTest::newRow("wrap once, then clamp") << true << -1000 << -180;
        QTest::newRow("wrap far above") << true << 1000 << 180;
        QTest::newRow("inside") << true << 180 << 180;
        QTest::newRow("clamp above") << false << 181 << 180;
        QTest::newRow("clamp below") << false << -1000 << -180;
        QTest::newRow("extreme") << true << std::numeric_limits<int>::min() << -180;
    }

    void setValueWrapsOrClamps()
    {
        QFETCH(bool, wrapping);
        QFETCH(int, value);
        QFETCH(int, result);
        ThumbWheel wheel;
        QCOMPARE(wheel.minimum(), -180);
        QCOMPARE(wheel.maximum(), 180);
        wheel.setWrapping(wrapping);
        wheel.setValue(value);
        QCOMPARE(wheel.value(), result);
    }

    void doublesAreTruncated_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("result");
        QTest::newRow("2.9") << 2.9 << 2;
        QTest::newRow("-2.9") << -2.9 << -2;
        // 1e300 does not fit an int, and such a cast is undefined in C++, so the value has to be
        // bounded before the conversion.
        QTest::newRow("huge") << 1e300 << 180;
        QTest::newRow("not a number") << std::nan("") << 7;
    }

    void doublesAreTruncated()
    {
        QFETCH(double, value);
        QFETCH(int, result);
        ThumbWheel wheel;
        // A start other than 0 lets the last row show that not-a-number leaves the value alone and
        // is not turned into 0.
        wheel.setValue(7);
        wheel.setValue(value);
        QCOMPARE(wheel.value(), result);
    }

    void dragAlongTheWheel_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("tracking");
        QTest::newRow("horizontal") << int(Qt::Horizontal) << true;
        QTest::newRow("vertical") << int(Qt::Vertical) << true;
        QTest::newRow("horizontal, applied on release") << int(Qt::Horizontal) << false;
    }

    void dragAlongTheWheel()
    {
        QFETCH(int, orientation);
        QFETCH(bool, tracking);
        ThumbWheel wheel;
        wheel.setWheelOrientation(orientation);
        wheel.setDragTracking(tracking);
        wheel.resize(orientation == Qt::Horizontal ? QSize(200, 20) : QSize(20, 200));
        wheel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wheel));
        wheel.setValue(0);
        const bool horizontal = orientation == Qt::Horizontal;
        // Before the near end counts as the near end, beyond the far end as
        // the far end: half a turn, half the range.
        const QPoint before = horizontal ? QPoint(-5, 10) : QPoint(10, -5);
        const QPoint beyond = horizontal ? QPoint(250, 10) : QPoint(10, 250);
        // The drag adds the difference between these two positions to the value at the press: 0 -
        // (-180) = 180, so 0 becomes 180.
        QCOMPARE(wheel.valueAt(before), -180);
        QCOMPARE(wheel.valueAt(beyond), 0);

        QTest::mousePress(&wheel, Qt::LeftButton, {}, before);
        QCOMPARE(wheel.value(), 0);
        // A move has no button of its own; the held left button in the mask is what makes it a
        // drag.
        QMouseEvent move(QEvent::MouseMove, beyond, wheel.mapToGlobal(beyond), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&wheel, &move);
        // Without tracking, the move leaves the value at 0, and the release alone applies the 180.
        QCOMPARE(wheel.value(), tracking ? 180 : 0);
        QTest::mouseRelease(&wheel, Qt::LeftButton, {}, beyond);
        QCOMPARE(wheel.value(), 180);
    }

    void pressesThatDoNotDrag()
    {
        ThumbWheel wheel;
        wheel.resize(20, 200);
        wheel.show();
        wheel.setValue(10);
        QTest::mousePress(&wheel, Qt::LeftButton, {}, QPoint(10, 50));
        QTest::mouseRelease(&wheel, Qt::LeftButton, {}, QPoint(10, 50));
        QCOMPARE(wheel.value(), 10);
        // A release without a left press, and a right-button drag.
        QTest::mouseRelease(&wheel, Qt::LeftButton, {}, QPoint(10, 150));
        QCOMPARE(wheel.value(), 10);
        // This drag covers nearly the whole length, so the wheel would turn by almost half its
        // range if the right button counted.
        QTest::mousePress(&wheel, Qt::RightButton, {}, QPoint(10, 0));
        QTest::mouseRelease(&wheel, Qt::RightButton, {}, QPoint(10, 199));
        QCOMPARE(wheel.value(), 10);
    }

    void mouseWheelNotches()
    {
        ThumbWheel wheel(nullptr, -1000, 1000);
        wheel.resize(20, 100);
        wheel.setPageStep(10);
        wheel.setSingleStep(1);
        wheel.setValue(0);
        QSignalSpy changed(&wheel, &ThumbWheel::valueChanged);
        // One notch moves 15 degrees times the page step, against the sign of the delta: 0 - 15 *
        // 10 = -150. With Ctrl the single step counts instead: -150 - 15 = -165, and then two
        // notches back add 30 and give -135.
        turnWheel(wheel, 120, Qt::NoModifier);
        QCOMPARE(wheel.value(), -150);
        turnWheel(wheel, 120, Qt::ControlModifier);
        QCOMPARE(wheel.value(), -165);
        turnWheel(wheel, -240, Qt::ControlModifier);
        QCOMPARE(wheel.value(), -135);
        QCOMPARE(changed.size(), 3);
    }

    void keys_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("passedOn");
        const int h = Qt::Horizontal;
        const int v = Qt::Vertical;
        // From the start value of 10, arrows move by the single step of 1 and page keys by 5.
        // Arrows across the wheel's axis change nothing but are still taken, so the parent does
        // not see them.
        QTest::newRow("Home") << h << int(Qt::Key_Home) << -180 << false;
        QTest::newRow("End") << v << int(Qt::Key_End) << 180 << false;
        QTest::newRow("Left, horizontal") << h << int(Qt::Key_Left) << 9 << false;
        QTest::newRow("Right, horizontal") << h << int(Qt::Key_Right) << 11 << false;
        QTest::newRow("Left, vertical: eaten") << v << int(Qt::Key_Left) << 10 << false;
        QTest::newRow("Right, vertical: eaten") << v << int(Qt::Key_Right) << 10 << false;
        QTest::newRow("Up, vertical") << v << int(Qt::Key_Up) << 9 << false;
        QTest::newRow("Down, vertical") << v << int(Qt::Key_Down) << 11 << false;
        QTest::newRow("Up, horizontal: eaten") << h << int(Qt::Key_Up) << 10 << false;
        QTest::newRow("Down, horizontal: eaten") << h << int(Qt::Key_Down) << 10 << false;
        QTest::newRow("Page Up") << v << int(Qt::Key_PageUp) << 5 << false;
        QTest::newRow("Page Down") << h << int(Qt::Key_PageDown) << 15 << false;
        QTest::newRow("Space passes on") << h << int(Qt::Key_Space) << 10 << true;
        QTest::newRow("a letter passes on") << v << int(Qt::Key_A) << 10 << true;
    }

    void keys()
    {
        QFETCH(int, orientation);
        QFETCH(int, key);
        QFETCH(int, value);
        QFETCH(bool, passedOn);
        KeyParent parent;
        auto* wheel = new ThumbWheel(&parent);
        wheel->setWheelOrientation(orientation);
        wheel->setSingleStep(1);
        wheel->setPageStep(5);
        wheel->setValue(10);
        parent.show();
        QTest::keyClick(wheel, Qt::Key(key));
        QCOMPARE(wheel->value(), value);
        QCOMPARE(parent.keys, passedOn ? QList<int>{ key } : QList<int>());
    }

    void tabMovesTheFocusOn()
    {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* wheel = new ThumbWheel(&window);
        auto* next = new QLineEdit(&window);
        layout->addWidget(wheel);
        layout->addWidget(next);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Qt gives keyboard focus only in the active window, and activation depends on the window
        // system, so the test waits for it and then polls for the focus.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        wheel->setFocus();
        QTRY_VERIFY(wheel->hasFocus());
        QTest::keyClick(wheel, Qt::Key_Tab);
        QTRY_VERIFY(next->hasFocus());
        QCOMPARE(wheel->value(), 0);
    }

    void ribsRepeatEveryTwelveDegrees()
    {
        ThumbWheel wheel;
        wheel.setWheelOrientation(Qt::Horizontal);
        wheel.resize(160, 24);
        wheel.setValue(-180);
        const QImage atMinimum = wheel.grab().toImage();
        // 12 values on is one whole rib, so the picture repeats; -174 is half a rib and must look
        // different.
        wheel.setValue(-168);
        QCOMPARE(wheel.grab().toImage(), atMinimum);
        wheel.setValue(-174);
        QVERIFY(wheel.grab().toImage() != atMinimum);
        // Twice the turns: the same look after half the values.
        wheel.setRatio(2.0);
        // At this ratio, 6 values above the minimum turn the ribs by 12 degrees, one whole rib.
        wheel.setValue(-174);
        QCOMPARE(wheel.grab().toImage(), atMinimum);
    }

    void disabledRibsAreMidlight()
    {
        ThumbWheel wheel;
        wheel.setWheelOrientation(Qt::Vertical);
        wheel.resize(24, 160);
        wheel.setEnabled(false);
        const QImage image = wheel.grab().toImage();
        // A widget's palette answers for its current state, so the colour has to be read while the
        // wheel is disabled.
        const QColor midlight = wheel.palette().color(QPalette::Midlight);
        // Inside a rib, clear of its edge lines.
        int ribPixels = 0;
        // Column 12 is the middle of the 24-pixel width. Of the 140 rows read, more than 100 must
        // have the rib colour, which leaves room for the edge lines.
        for (int y = 10; y < 150; ++y)
            ribPixels += image.pixel(12, y) == midlight.rgb() ? 1 : 0;
        QVERIFY2(ribPixels > 100, qPrintable(QString::number(ribPixels)));
        wheel.setEnabled(true);
        QVERIFY(wheel.grab().toImage() != image);
    }
};

ORBEL_TEST_MAIN(TestThumbWheel)
#include "tst_thumbwheel.moc"
