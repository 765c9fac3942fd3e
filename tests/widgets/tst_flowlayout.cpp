/*
 * Checks the flow layout through the exact rectangles it gives to boxes of fixed size. The helper
 * place() builds a layout on a fresh parent, sets its geometry directly and reads the boxes back,
 * so the row tests need neither a shown window nor an event loop. The right-to-left test takes the
 * same rows and mirrors a left-to-right result to get its expectation. The other tests cover the
 * item interface, default spacing and a live relayout.
 */
#include "tests/support/testenvironment.h"
#include "widgets/controls/flowlayout.h"

#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QWidget>

using Orbel::UIUtil::FlowLayout;

namespace {

// A widget of a fixed hinted size.
class Box : public QWidget
{
public:
    Box(QWidget* parent, QSize size)
        : QWidget(parent)
        , m_size(size)
    {
        // With a fixed policy the size hint is the one size the box accepts, so the rectangles can
        // be compared exactly.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

using Sizes = QList<QSize>;
using Rects = QList<QRect>;

// Lays the boxes out in a width (and the margins and spacing); the boxes'
// rectangles in order.
Rects place(QWidget& parent, const Sizes& sizes, int width, const QMargins& margins, int spacing)
{
    // Passing the parent installs the layout on it, so it outlives this function and rows() can
    // fetch it through parent.layout(). A widget takes one layout, so a call needs a parent that
    // has none.
    auto* layout = new FlowLayout(&parent, margins, spacing);
    QList<Box*> boxes;
    for (const QSize& size : sizes) {
        auto* box = new Box(&parent, size);
        layout->addWidget(box);
        boxes.append(box);
    }
    layout->setGeometry(QRect(0, 0, width, layout->heightForWidth(width)));
    Rects rects;
    for (Box* box : std::as_const(boxes))
        rects.append(box->geometry());
    return rects;
}

} // namespace

class TestFlowLayout : public QObject
{
    Q_OBJECT

private slots:
    void emptyLayoutMeasuresItsMargins()
    {
        QWidget parent;
        // With no items the margins remain: 3 + 7 = 10 wide and 5 + 11 = 16 high.
        FlowLayout layout(nullptr, QMargins(3, 5, 7, 11), 4);
        QCOMPARE(layout.minimumSize(), QSize(10, 16));
        QCOMPARE(layout.sizeHint(), QSize(10, 16));
        QCOMPARE(layout.heightForWidth(200), 16);
        QVERIFY(layout.hasHeightForWidth());
        QCOMPARE(layout.expandingDirections(), Qt::Vertical);
        QCOMPARE(layout.count(), 0);
        // Qt walks a layout's items until itemAt() returns null, so an index out of range has to
        // give null.
        QVERIFY(!layout.itemAt(0));
        QVERIFY(!layout.itemAt(-1));
        QVERIFY(!layout.takeAt(0));
    }

    void rows_data()
    {
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<int>("width");
        QTest::addColumn<Rects>("rects");
        QTest::addColumn<int>("height");

        // Margins 2 all round, spacing 4: the effective row is width - 4.
        QTest::newRow("exact fit stays one row")
            << Sizes{ { 40, 10 }, { 40, 20 } } << 88 << Rects{ { 2, 2, 40, 10 }, { 46, 2, 40, 20 } } << 24;
        // 83 pixels are left, but 40 + 4 + 40 = 84 are needed. The second row starts at 2 + 10 + 4
        // = 16, and the height is 16 + 20 + 2 = 38.
        QTest::newRow("one pixel less wraps")
            << Sizes{ { 40, 10 }, { 40, 20 } } << 87 << Rects{ { 2, 2, 40, 10 }, { 2, 16, 40, 20 } } << 38;
        QTest::newRow("an oversized item keeps its own row")
            << Sizes{ { 20, 10 }, { 200, 10 }, { 20, 10 } } << 100
            << Rects{ { 2, 2, 20, 10 }, { 2, 16, 200, 10 }, { 2, 30, 20, 10 } } << 42;
        // Two items need 64 of the 68 pixels; a third would need 98. The taller item sets the
        // row's height, so the next row starts at 2 + 12 + 4 = 18.
        QTest::newRow("gaps between items and rows, none at the ends")
            << Sizes{ { 30, 10 }, { 30, 12 }, { 30, 8 } } << 72
            << Rects{ { 2, 2, 30, 10 }, { 36, 2, 30, 12 }, { 2, 18, 30, 8 } } << 28;
        QTest::newRow("an oversized first item")
            << Sizes{ { 500, 10 } } << 100 << Rects{ { 2, 2, 500, 10 } } << 14;
    }

    void rows()
    {
        QFETCH(Sizes, sizes);
        QFETCH(int, width);
        QFETCH(Rects, rects);
        QFETCH(int, height);
        QWidget parent;
        QCOMPARE(place(parent, sizes, width, QMargins(2, 2, 2, 2), 4), rects);
        auto* layout = static_cast<FlowLayout*>(parent.layout());
        QCOMPARE(layout->heightForWidth(width), height);
        // Measured without a width, every item takes a row of its own.
        int stacked = 4 + 4 * (int(sizes.size()) - 1);
        for (const QSize& size : std::as_const(sizes))
            stacked += size.height();
        // The minimum width is the side margins alone. Heights of 10, 12 and 8 give 30 + 2 x 4 + 4
        // = 42.
        QCOMPARE(layout->minimumSize(), QSize(4, stacked));
    }

    void rightToLeftRowsAreTheExactMirror_data()
    {
        rows_data();
    }

    void rightToLeftRowsAreTheExactMirror()
    {
        QFETCH(Sizes, sizes);
        QFETCH(int, width);
        // Uneven side margins, the same room for the rows as above.
        const QMargins margins(3, 2, 9, 2);
        // The side margins take 3 + 9 = 12 instead of 4, so the width grows by the difference.
        width += 8;
        QWidget leftToRight;
        const Rects expected = place(leftToRight, sizes, width, margins, 4);
        QWidget rightToLeft;
        rightToLeft.setLayoutDirection(Qt::RightToLeft);
        const Rects mirrored = place(rightToLeft, sizes, width, margins, 4);

        const QRect effective = QRect(0, 0, width, 1000).marginsRemoved(margins);
        for (int i = 0; i < expected.size(); ++i) {
            const QRect& rect = expected.at(i);
            // An item wider than the row overflows; Qt keeps a widget's left
            // edge at 0, so only its right edge can be compared.
            if (rect.width() > effective.width()) {
                QCOMPARE(mirrored.at(i).right(), effective.right());
                continue;
            }
            // The old right edge is reflected into the new left one; the margins are not swapped.
            // At width 96 the row spans 3 to 86, so a box from 3 to 42 moves to 3 + 86 - 42 = 47.
            const int mirroredLeft = effective.left() + effective.right() - rect.right();
            QCOMPARE(mirrored.at(i), QRect(mirroredLeft, rect.top(), rect.width(), rect.height()));
        }
        // A full row ends at the right edge and starts exactly at the left.
        if (QTest::currentDataTag() == QByteArray("exact fit stays one row")) {
            QCOMPARE(mirrored.first().right(), effective.right());
            QCOMPARE(mirrored.last().left(), effective.left());
        }
    }

    void spacingFromTheParentsStyleWhenNoneIsGiven()
    {
        QWidget parent;
        // A negative metric means that the style has no uniform spacing and gives it per pair of
        // control types instead.
        const int gap = parent.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &parent);
        const int fallback = parent.style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                           Qt::Horizontal);
        const int expected = gap >= 0 ? gap : fallback;
        const Rects rects = place(parent, Sizes{ { 10, 10 }, { 10, 10 } }, 200, QMargins(), -1);
        QCOMPARE(rects.at(1).left(), 10 + expected);
    }

    void takeAtHandsTheItemOver()
    {
        QWidget parent;
        auto* layout = new FlowLayout(&parent, QMargins(), 0);
        auto* first = new Box(&parent, QSize(10, 10));
        auto* second = new Box(&parent, QSize(20, 10));
        layout->addWidget(first);
        layout->addWidget(second);
        QCOMPARE(layout->count(), 2);
        QVERIFY(!layout->takeAt(2));
        QVERIFY(!layout->takeAt(-1));
        QLayoutItem* taken = layout->takeAt(0);
        QCOMPARE(taken->widget(), first);
        // A taken item belongs to the caller. Deleting it leaves the widget alone, which stays a
        // child of the parent.
        delete taken;
        QCOMPARE(layout->count(), 1);
        QCOMPARE(layout->itemAt(0)->widget(), second);
    }

    void addingAnItemLaysTheParentOutAgain()
    {
        QWidget parent;
        auto* layout = new FlowLayout(&parent, QMargins(), 0);
        layout->addWidget(new Box(&parent, QSize(50, 10)));
        parent.resize(80, 100);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Added after the window is exposed, so its place comes from the layout pass that adding
        // it requests; that pass runs in the event loop, hence the retrying check.
        auto* added = new Box(&parent, QSize(50, 10));
        layout->addWidget(added);
        // No room beside the first: the new box goes to a second row.
        QTRY_COMPARE(added->geometry(), QRect(0, 10, 50, 10));
    }
};

ORBEL_TEST_MAIN(TestFlowLayout)
#include "tst_flowlayout.moc"
