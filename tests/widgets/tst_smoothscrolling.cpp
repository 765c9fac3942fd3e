/*
 * Drives a SmoothScrollAreaAnimation over a real QScrollArea and reads the outcome back from the
 * scroll bars. Each test builds its own ScrolledArea, asks for moves and then sets the time of the
 * inner QVariantAnimation by hand, so nothing waits for the animation's full second. Setting a
 * time partway shows how a running move reacts to a second move, a jump or the loss of its area.
 */
#include "tests/support/testenvironment.h"
#include "widgets/anim/smoothscrollareaanimation.h"

#include <QApplication>
#include <QEasingCurve>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

using Orbel::UIUtil::SmoothScrollAreaAnimation;

namespace {

// A shown scroll area over 3000 x 3000 pixels of content.
struct ScrolledArea
{
    explicit ScrolledArea(QSize viewport = QSize(400, 300), QSize content = QSize(3000, 3000))
    {
        area = std::make_unique<QScrollArea>();
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* inner = new QWidget;
        inner->setFixedSize(content);
        area->setWidget(inner);
        area->show();
        // Both bars are always shown and take their room from the area, so their thickness is
        // added to the requested size. The viewport then has exactly the size asked for, on which
        // the expected positions in ensureVisible() depend.
        const QSize bars(area->verticalScrollBar()->sizeHint().width(),
                         area->horizontalScrollBar()->sizeHint().height());
        area->resize(viewport + bars);
        QCoreApplication::processEvents();
        smooth = std::make_unique<SmoothScrollAreaAnimation>(area.get());
        animation = smooth->findChild<QVariantAnimation*>();
    }

    QPoint position() const
    {
        return QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    }

    // Runs the animation to its end without waiting for it.
    void finish() const
    {
        animation->setCurrentTime(animation->duration());
    }

    std::unique_ptr<QScrollArea> area;
    std::unique_ptr<SmoothScrollAreaAnimation> smooth;
    QVariantAnimation* animation = nullptr;
};

} // namespace

class TestSmoothScrolling : public QObject
{
    Q_OBJECT

private slots:
    void fractionsOfAPage()
    {
        ScrolledArea scrolled;
        QVERIFY(scrolled.animation);
        QCOMPARE(scrolled.animation->duration(), 1000);
        // An odd page shows the rounding: half of 301 is 150.5 and moves 150, so 1000 goes up to
        // 850, and a whole page from there ends at 1151.
        scrolled.area->verticalScrollBar()->setPageStep(301);
        scrolled.smooth->scrollDown(0.5);
        QCOMPARE(scrolled.animation->state(), QAbstractAnimation::Running);
        QCOMPARE(scrolled.animation->easingCurve().type(), QEasingCurve::InOutCubic);
        scrolled.finish();
        QCOMPARE(scrolled.position(), QPoint(0, 150));

        scrolled.smooth->scrollTo(0, 1000, false);
        scrolled.smooth->scrollUp(0.5);
        scrolled.finish();
        QCOMPARE(scrolled.position(), QPoint(0, 850));

        scrolled.smooth->scrollPage(1, 1);
        scrolled.finish();
        QCOMPARE(scrolled.position(), QPoint(scrolled.area->horizontalScrollBar()->pageStep(), 1151));
    }

    void aSecondMoveGoesOnFromTheFirst()
    {
        ScrolledArea scrolled;
        scrolled.smooth->scrollBy(0, 100);
        scrolled.animation->setCurrentTime(400);
        const QPoint between = scrolled.position();
        // InOutCubic at 400 of 1000 ms has covered 4 * 0.4^3 = 0.256 of the way, about 26 of the
        // 100 pixels.
        QVERIFY(between.y() > 0 && between.y() < 100);

        scrolled.smooth->scrollBy(0, 100);
        QCOMPARE(scrolled.animation->state(), QAbstractAnimation::Running);
        // The second move drops the slow start, and its goal counts from where the view is now:
        // about 26 + 100, not 200.
        QCOMPARE(scrolled.animation->easingCurve().type(), QEasingCurve::OutCubic);
        QCOMPARE(scrolled.animation->startValue().toPoint(), between);
        scrolled.finish();
        QCOMPARE(scrolled.position(), between + QPoint(0, 100));
    }

    void aJumpLeavesARunningMoveAlone()
    {
        ScrolledArea scrolled;
        scrolled.smooth->scrollBy(0, 200);
        scrolled.animation->setCurrentTime(300);
        const QPoint between = scrolled.position();
        // The jump moves the bars at once but leaves the animation's end value as it was, so the
        // next step of the running move overwrites it and the 10 pixels to the right are lost.
        scrolled.smooth->scrollBy(10, 10, false);
        QCOMPARE(scrolled.position(), between + QPoint(10, 10));
        QCOMPARE(scrolled.animation->state(), QAbstractAnimation::Running);
        QCOMPARE(scrolled.animation->endValue().toPoint(), QPoint(0, 200));
        scrolled.finish();
        QCOMPARE(scrolled.position(), QPoint(0, 200));
    }

    void ensureVisible_data()
    {
        QTest::addColumn<QSize>("viewport");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("withMargins");
        QTest::addColumn<QPoint>("expected");

        QTest::newRow("well inside: still")
            << QSize(400, 300) << QPoint(500, 500) << QRect(600, 600, 20, 20) << true << QPoint(500, 500);
        // The view goes to the left edge less the margin: 480 - 50 = 430. In the next row the view
        // is only 60 wide, so the margin shrinks to 30 and the result is 450.
        QTest::newRow("20 left of the view: 50 inside")
            << QSize(400, 300) << QPoint(500, 500) << QRect(480, 600, 10, 10) << true << QPoint(430, 500);
        QTest::newRow("20 left of a narrow view: half the view inside")
            << QSize(60, 300) << QPoint(500, 500) << QRect(480, 600, 10, 10) << true << QPoint(450, 500);
        // QRect's bottom is inclusive: 900 + 10 - 1 = 909, plus the margin 959, less the view
        // height of 300 gives 659.
        QTest::newRow("below the view")
            << QSize(400, 300) << QPoint(500, 500) << QRect(600, 900, 10, 10) << true << QPoint(500, 659);
        QTest::newRow("without margins: the corner")
            << QSize(400, 300) << QPoint(500, 500) << QRect(600, 600, 10, 10) << false << QPoint(600, 600);
    }

    void ensureVisible()
    {
        QFETCH(QSize, viewport);
        QFETCH(QPoint, start);
        QFETCH(QRect, rect);
        QFETCH(bool, withMargins);
        QFETCH(QPoint, expected);

        ScrolledArea scrolled(viewport);
        QCOMPARE(scrolled.area->viewport()->size(), viewport);
        scrolled.smooth->setScrollPosition(start.x(), start.y());
        scrolled.smooth->ensureVisible(rect, withMargins, 50, 50);
        // Here no animation may even start; the position alone would not reveal a move to the same
        // place.
        if (expected == start) {
            QCOMPARE(scrolled.animation->state(), QAbstractAnimation::Stopped);
        } else {
            scrolled.finish();
        }
        QCOMPARE(scrolled.position(), expected);
    }

    void contentThatFitsDoesNotMove()
    {
        // Content smaller than the viewport gives both bars the range 0 to 0, so a move has
        // nowhere to go.
        ScrolledArea scrolled(QSize(400, 300), QSize(200, 100));
        scrolled.smooth->scrollBy(0, 100);
        scrolled.finish();
        scrolled.smooth->scrollPageRight();
        scrolled.finish();
        QCOMPARE(scrolled.position(), QPoint(0, 0));
    }

    void aDestroyedAreaEndsEverything()
    {
        ScrolledArea scrolled;
        scrolled.smooth->scrollBy(0, 100);
        scrolled.animation->setCurrentTime(300);
        // The area dies with the move at 300 ms. From here position() would dereference a null
        // area, so the last checks ask smooth itself, which answers with (0, 0) and an invalid
        // page size.
        scrolled.area.reset();
        scrolled.finish();
        scrolled.smooth->scrollBy(0, 100);
        scrolled.smooth->ensureVisible(10, 10, true, 50, 50);
        QCOMPARE(scrolled.smooth->scrollPosition(), QPoint(0, 0));
        QVERIFY(!scrolled.smooth->pageSteps().isValid());
    }
};

ORBEL_TEST_MAIN(TestSmoothScrolling)
#include "tst_smoothscrolling.moc"
