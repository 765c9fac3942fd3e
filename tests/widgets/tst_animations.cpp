/*
 * Checks how animations report their running state, how colours blend between two values, and how
 * widgets fade in and out. The blending tests never start an animation: they set its time by hand
 * and read the value, so they don't depend on the clock. The fading tests and the one for an
 * animation's natural end run on real time, with short durations and a 5000 ms limit on the wait.
 */
#include "tests/support/testenvironment.h"
#include "widgets/anim/coloranimation.h"
#include "widgets/anim/fadewidget.h"
#include "widgets/anim/variantanimation.h"

#include <QApplication>
#include <QColor>
#include <QGraphicsEffect>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

using Orbel::UIUtil::ColorAnimation;
using Orbel::UIUtil::VariantAnimation;
using Orbel::UIUtil::fadeWidget;

namespace {

// The colour a ColorAnimation shows half way. InOutCubic maps 0.5 to 0.5, so
// this is the blend at fraction 0.5.
QColor halfWay(QVariantAnimation& animation, const QColor& from, const QColor& to)
{
    // No event loop is needed, since setCurrentTime() computes the value at once. With a duration
    // of 300 the time set is 150.
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.setCurrentTime(animation.duration() / 2);
    return animation.currentValue().value<QColor>();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with the suffix _data fills the table for
// its namesake. The class is declared in a .cpp file, so the moc include at the end has to stay.
class TestAnimations : public QObject
{
    Q_OBJECT

private slots:
    void variantAnimationReportsRunningChanges()
    {
        VariantAnimation animation;
        animation.setStartValue(0);
        animation.setEndValue(100);
        // A minute is long enough that the animation can't end by itself and add a "stopped" of
        // its own.
        animation.setDuration(60000);
        // Both signals write to one list, which keeps their order relative to each other. Two
        // separate spies would only give counts.
        QStringList events;
        connect(&animation, &VariantAnimation::started, this, [&] { events << "started"; });
        connect(&animation, &VariantAnimation::stopped, this, [&] { events << "stopped"; });

        animation.start();
        QCOMPARE(events, QStringList{"started"});
        // A pause counts as stopped and a resume as started, so the signals tell running from not
        // running. The list is compared without returning to the event loop, so they have to
        // arrive during the calls.
        animation.pause();
        animation.resume();
        QCOMPARE(events, (QStringList{"started", "stopped", "started"}));
        animation.stop();
        QCOMPARE(events, (QStringList{"started", "stopped", "started", "stopped"}));
        // Stopping a stopped animation, or pausing from a pause, changes nothing.
        animation.stop();
        QCOMPARE(events.size(), 4);
    }

    void variantAnimationReportsItsEnd()
    {
        VariantAnimation animation;
        animation.setStartValue(0);
        animation.setEndValue(1);
        animation.setDuration(10);
        // The spy is attached before start() so that it can't miss the signal.
        QSignalSpy stopped(&animation, &VariantAnimation::stopped);
        animation.start();
        QVERIFY(stopped.wait(5000));
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(animation.currentValue().toInt(), 1);
    }

    void colorAnimationBlendsInItsModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QColor>("from");
        QTest::addColumn<QColor>("to");
        QTest::addColumn<QColor>("expected");

        // Expected colours from Python's colorsys (HLS, hue the short way:
        // 0 -> 2/3 passes 5/6): hls_to_rgb(5/6, 0.5, 1) = (1, 0, 1).
        QTest::newRow("HSL red to blue passes magenta")
            << 4 << QColor(255, 0, 0) << QColor(0, 0, 255) << QColor(255, 0, 255);
        QTest::newRow("HSL blue to red passes magenta")
            << 4 << QColor(0, 0, 255) << QColor(255, 0, 0) << QColor(255, 0, 255);
        // hue 1/6 between red (0) and green (1/3): hls_to_rgb(1/6, 0.5, 1) = (1, 1, 0).
        QTest::newRow("HSL red to green passes yellow")
            << 4 << QColor(255, 0, 0) << QColor(0, 255, 0) << QColor(255, 255, 0);
        // Each channel is blended by itself: red goes from 255 to 0 and is 127.5 half way, blue
        // likewise. The tolerance of 1 below accepts 127 as well as 128.
        QTest::newRow("RGB red to blue")
            << 1 << QColor(255, 0, 0) << QColor(0, 0, 255) << QColor(128, 0, 128);
    }

    void colorAnimationBlendsInItsModel()
    {
        QFETCH(int, model);
        QFETCH(QColor, from);
        QFETCH(QColor, to);
        QFETCH(QColor, expected);

        ColorAnimation animation(model);
        // halfWay() relies on both defaults: the duration gives the middle time, and the symmetric
        // curve keeps the middle at 0.5.
        QCOMPARE(animation.duration(), 300);
        QCOMPARE(animation.easingCurve().type(), QEasingCurve::InOutCubic);
        const QColor blended = halfWay(animation, from, to).toRgb();
        QVERIFY2(qAbs(blended.red() - expected.red()) <= 1
                     && qAbs(blended.green() - expected.green()) <= 1
                     && qAbs(blended.blue() - expected.blue()) <= 1,
                 qPrintable(blended.name() + " instead of " + expected.name()));
    }

    void colorAnimationDefaultsToHsl()
    {
        ColorAnimation byDefault;
        ColorAnimation hsl(4);
        QCOMPARE(halfWay(byDefault, Qt::red, Qt::blue), halfWay(hsl, Qt::red, Qt::blue));
    }

    void colorAnimationWithUnknownModelBlendsAsQtDoes()
    {
        ColorAnimation animation(7);
        QVariantAnimation plain;
        plain.setDuration(animation.duration());
        plain.setEasingCurve(animation.easingCurve());
        // Both ends and the quarters of the duration. The curve makes the quarters uneven: with
        // InOutCubic, time 75 is fraction 0.25, eased to 4 * 0.25^3 = 0.0625.
        for (int time : {0, 75, 150, 225, 300}) {
            animation.setStartValue(QColor(Qt::red));
            animation.setEndValue(QColor(Qt::blue));
            plain.setStartValue(QColor(Qt::red));
            plain.setEndValue(QColor(Qt::blue));
            animation.setCurrentTime(time);
            plain.setCurrentTime(time);
            // Without this check two invalid colours would compare equal and pass.
            QVERIFY(animation.currentValue().value<QColor>().isValid());
            QCOMPARE(animation.currentValue().value<QColor>(), plain.currentValue().value<QColor>());
        }
    }

    void fadeOutHidesAndRemovesTheEffect()
    {
        QWidget widget;
        widget.show();
        fadeWidget(&widget, false, 30);
        QVERIFY(widget.graphicsEffect());
        // The widget has to stay visible while it fades; it is hidden only at the end.
        QVERIFY(widget.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!widget.isVisible(), 5000);
        QVERIFY(!widget.graphicsEffect());
    }

    void fadeInShowsAtOnceAndRemovesTheEffect()
    {
        QWidget widget;
        fadeWidget(&widget, true, 30);
        QVERIFY(widget.isVisible());
        QVERIFY(widget.graphicsEffect());
        // The wait is for the effect to go, because visibility is already true from the start and
        // can't mark the end.
        QTRY_VERIFY_WITH_TIMEOUT(!widget.graphicsEffect(), 5000);
        QVERIFY(widget.isVisible());
    }

    void fadeToTheCurrentVisibilityDoesNothing()
    {
        QWidget widget;
        // A new QWidget is hidden, so fading it out asks for the state it already has. After
        // show() the same holds for fading in.
        fadeWidget(&widget, false, 30);
        QVERIFY(!widget.graphicsEffect());
        widget.show();
        fadeWidget(&widget, true, 30);
        QVERIFY(!widget.graphicsEffect());
        fadeWidget(nullptr, true, 30);
    }

    void widgetDestroyedDuringItsFade()
    {
        auto widget = std::make_unique<QWidget>();
        widget->show();
        fadeWidget(widget.get(), false, 30);
        // The widget owns its effect, so destroying the widget has to clear this pointer too.
        QPointer<QGraphicsEffect> effect = widget->graphicsEffect();
        QVERIFY(effect);
        widget.reset();
        QVERIFY(!effect);
        // Another fade of the same length ends well after the first would have.
        QWidget witness;
        witness.show();
        // 60 ms against 30 ms keeps the event loop running past the first fade's end, where a
        // leftover callback would touch the destroyed widget.
        fadeWidget(&witness, false, 60);
        QTRY_VERIFY_WITH_TIMEOUT(!witness.isVisible(), 5000);
    }
};

ORBEL_TEST_MAIN(TestAnimations)
#include "tst_animations.moc"
