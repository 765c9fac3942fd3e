// Selections of ranges: what they keep, what they collapse to, their
// counts and texts, checked against the cell-by-cell rules on a small grid
// and decided from the edges on the whole sheet.
#include "tables/model/tableselection.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QRect>
#include <QTest>

#include <algorithm>
#include <climits>

using namespace Orbel::TableLib;

namespace {

// The selection rules done the slow way, cell by cell, with QRect's idea of
// containment.
struct ReferenceSelection
{
    // In the order they were added, until they fill their common box. From then on the list holds
    // that box as its single range.
    QList<CellRange> ranges;
    // The corners of the smallest box around the ranges. They have no meaning before the first
    // addRange().
    CellCoords topLeft;
    CellCoords bottomRight;

    // Columns become x and rows become y. A QRect made from two points includes both, so A1:B2
    // gives the points (0,0) and (1,1) and a width and height of 2.
    static QRect rect(const CellRange& r)
    {
        return QRect(QPoint(r.topLeft.column, r.topLeft.row), QPoint(r.bottomRight.column, r.bottomRight.row));
    }

    // A cell counts as contained when its rectangle of one by one lies in a stored range. Cells on
    // the edge of a range belong to it.
    bool contains(const CellCoords& cell) const
    {
        const QRect single = rect(CellRange(cell));
        return std::any_of(ranges.begin(), ranges.end(), [&single](const CellRange& r) { return rect(r).contains(single); });
    }

    // Walks through the whole box and stops at the first cell that no range contains. The cost
    // grows with the area, which is why this is used on the small grid. It needs at least one
    // stored range.
    bool coversBox() const
    {
        for (int r = topLeft.row; r <= bottomRight.row; ++r) {
            for (int c = topLeft.column; c <= bottomRight.column; ++c) {
                if (!contains(CellCoords(r, c)))
                    return false;
            }
        }
        return true;
    }

    void addRange(const CellRange& range)
    {
        // A range inside a single stored range changes nothing. Ranges are not taken together
        // here: with A1:B2 and C1 stored, A1:C1 is still appended, although the two cover it
        // between them.
        for (const CellRange& stored : std::as_const(ranges)) {
            if (rect(stored).contains(rect(range)))
                return;
        }
        ranges.append(range);
        // The limits start at the opposite extremes, so the first range replaces all four.
        int top = INT_MAX, left = INT_MAX, bottom = INT_MIN, right = INT_MIN;
        for (const CellRange& r : std::as_const(ranges)) {
            top = std::min(top, r.topLeft.row);
            left = std::min(left, r.topLeft.column);
            bottom = std::max(bottom, r.bottomRight.row);
            right = std::max(right, r.bottomRight.column);
        }
        topLeft = CellCoords(top, left);
        bottomRight = CellCoords(bottom, right);
        // While a cell of the box is missing, the ranges stay as they were added, overlaps
        // included.
        if (!coversBox())
            return;
        // The box is full, so it replaces the ranges that built it. A1 followed by B1 ends here as
        // the single range A1:B1.
        ranges.clear();
        ranges.append(CellRange(topLeft, bottomRight));
    }
};

} // namespace

class TestTableSelection : public QObject
{
    Q_OBJECT

private slots:
    void fromText()
    {
        // The box is A1:C3 with nine cells, of which 4 + 1 = 5 are selected. It is not full, so
        // both ranges stay and the text comes back unchanged.
        const TableSelection selection(QStringLiteral("A1:B2,C3"));
        QCOMPARE(selection.ranges().size(), 2);
        QCOMPARE(selection.topLeft(), CellCoords(0, 0));
        QCOMPARE(selection.bottomRight(), CellCoords(2, 2));
        QVERIFY(!selection.isRectangular());
        QCOMPARE(selection.cellCount(), 5u);
        QCOMPARE(selection.rowCount(), 3);
        QCOMPARE(selection.columnCount(), 3);
        QCOMPARE(selection.toString(), QStringLiteral("A1:B2,C3"));

        // The empty part between the two commas is skipped. A1 and B1 then fill their box and
        // become one range.
        const TableSelection skipped(QStringLiteral("A1,,B1"));
        QCOMPARE(skipped.ranges().size(), 1);
        QCOMPARE(skipped.toString(), QStringLiteral("A1:B1"));
    }

    // The ranges are added in the order listed. In "swallowed" the larger one comes second and
    // makes the first disappear, in "inside" it comes first and the second is not stored. In
    // "overlap" 4 + 4 - 1 = 7 of nine cells are covered, so A3 and C1 keep the two ranges apart.
    void collapses_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("result");
        QTest::newRow("two cells") << QStringList{ "A1", "B1" } << "A1:B1";
        QTest::newRow("two columns") << QStringList{ "A1:A2", "B1:B2" } << "A1:B2";
        QTest::newRow("swallowed") << QStringList{ "B2", "A1:C3" } << "A1:C3";
        QTest::newRow("gap") << QStringList{ "A1", "C1" } << "A1,C1";
        QTest::newRow("overlap") << QStringList{ "A1:B2", "B2:C3" } << "A1:B2,B2:C3";
        QTest::newRow("inside") << QStringList{ "A1:C3", "B2" } << "A1:C3";
    }

    void collapses()
    {
        QFETCH(QStringList, added);
        QFETCH(QString, result);
        TableSelection selection;
        for (const QString& text : added)
            selection.addRange(CellRange::fromString(text));
        QCOMPARE(selection.toString(), result);
    }

    void overlapsCountTwice()
    {
        TableSelection selection(QStringLiteral("A1:B2"));
        selection.addRange(CellRange::fromString(QStringLiteral("B2:C3")));
        // The count is the sum over the ranges, 4 + 4, though there are seven different cells. B2,
        // at (1,1), lies in both and is listed twice.
        QCOMPARE(selection.cellCount(), 8u);
        QCOMPARE(selection.cellCoords().count(CellCoords(1, 1)), 2);
        const unsigned before = selection.cellCount();
        // Neither addition is stored, as A1:B2 contains both, so the sum stays the same.
        selection.addRange(CellRange::fromString(QStringLiteral("A1:B2")));
        selection.addCell(CellCoords(0, 0));
        QCOMPARE(selection.cellCount(), before);
    }

    void emptySelection()
    {
        const TableSelection selection;
        QVERIFY(selection.isEmpty());
        // With no range there is no box to fill, so an empty selection does not count as
        // rectangular. Its corner is marked invalid.
        QVERIFY(!selection.isRectangular());
        QCOMPARE(selection.rowCount(), 0);
        QCOMPARE(selection.columnCount(), 0);
        QCOMPARE(selection.toString(), QString());
        QVERIFY(!selection.topLeft().valid);
    }

    void movedAndCopied()
    {
        // Rows come first: (1,0) moves one row down and (0,-1) moves one column to the left.
        QCOMPARE(TableSelection(QStringLiteral("A1:A2")).translated(1, 0).toString(), QStringLiteral("A2:A3"));
        QCOMPARE(TableSelection(QStringLiteral("B1")).translated(0, -1).toString(), QStringLiteral("A1"));
        const TableSelection first(QStringLiteral("A1"));
        TableSelection copy = first;
        // Adding F6, at (5,5), to the copy must leave the first selection alone.
        copy.addCell(CellCoords(5, 5));
        QCOMPARE(first.toString(), QStringLiteral("A1"));
        QCOMPARE(copy.toString(), QStringLiteral("A1,F6"));
    }

    void containsRange()
    {
        const TableSelection selection(QStringLiteral("A1:B2,C1:C2"));
        // The two ranges fill A1:C2 and collapse to it. B1:C2 is therefore contained, although it
        // reaches across both ranges as they were written.
        QVERIFY(selection.isRectangular());
        QVERIFY(selection.containsRange(CellRange::fromString(QStringLiteral("B1:C2"))));
        QVERIFY(!selection.containsRange(CellRange::fromString(QStringLiteral("B1:D2"))));
        // A range without cells is contained.
        QVERIFY(selection.containsRange(CellRange(CellCoords(5, 5), CellCoords(4, 4))));
    }

    // Random additions on a 6 x 6 grid give what the cell-by-cell rules
    // give, addition by addition.
    void agreesWithCellByCellRules()
    {
        // The seed is fixed, so a failing round comes up again in the next run.
        QRandomGenerator random(76);
        for (int round = 0; round < 300; ++round) {
            TableSelection selection;
            ReferenceSelection reference;
            const int additions = 1 + int(random.bounded(8));
            for (int i = 0; i < additions; ++i) {
                const int r1 = int(random.bounded(6));
                const int c1 = int(random.bounded(6));
                const bool single = random.bounded(3) == 0;
                // The second corner is drawn from the first one up to the edge: with r1 = 4 the
                // draw is 0 or 1 and r2 is 4 or 5. The bound is at least 1, so the range is in
                // order and stays on the grid.
                const int r2 = single ? r1 : r1 + int(random.bounded(6 - r1));
                const int c2 = single ? c1 : c1 + int(random.bounded(6 - c1));
                CellRange range(CellCoords(r1, c1), CellCoords(r2, c2));
                // About a third of the additions are single cells and go through addCell(), so
                // both ways of adding are held against the one reference.
                if (single) {
                    selection.addCell(CellCoords(r1, c1));
                    range = CellRange(CellCoords(r1, c1));
                } else {
                    selection.addRange(range);
                }
                reference.addRange(range);
                // Compared after each addition, not just at the end, and including the order of
                // the ranges. A wrong intermediate state cannot be hidden by a later collapse.
                QCOMPARE(selection.ranges(), reference.ranges);
                QCOMPARE(selection.topLeft(), reference.topLeft);
                QCOMPARE(selection.bottomRight(), reference.bottomRight);
            }
            QCOMPARE(selection.isRectangular(), reference.coversBox());
            // Looks at the full grid, so cells outside the box are checked for not being contained
            // as well.
            for (int r = 0; r < 6; ++r) {
                for (int c = 0; c < 6; ++c)
                    QCOMPARE(selection.contains(CellCoords(r, c)), reference.contains(CellCoords(r, c)));
            }
        }
    }

    // The whole sheet and one cell inside it: decided from the edges at once.
    void wholeSheetAtOnce()
    {
        Orbel::Test::ProcessorTimer timer;
        timer.start();
        TableSelection selection(QStringLiteral("A1:XFD1048576"));
        // B2 and the last two columns lie inside the sheet already, so the single range stays as
        // it is.
        selection.addCell(CellCoords(1, 1));
        selection.addRange(CellRange::fromString(QStringLiteral("XFC1:XFD1048576")));
        QVERIFY(selection.isRectangular());
        QCOMPARE(selection.ranges().size(), 1);
        QVERIFY(selection.containsRange(CellRange::fromString(QStringLiteral("B2:XFD1048576"))));
        // The sheet without its last column, which then gets all its rows but the last. One cell
        // of the box is missing, the hardest case for a decision made without visiting the cells.
        TableSelection split(QStringLiteral("A1:XFC1048576"));
        split.addRange(CellRange::fromString(QStringLiteral("XFD1:XFD1048575")));
        QVERIFY(!split.isRectangular());
        // Counting from 0 this is XFD1048576, the missing corner. With it the three ranges fill
        // the box and become one.
        split.addCell(CellCoords(1048575, 16383));
        QVERIFY(split.isRectangular());
        QCOMPARE(split.toString(), QStringLiteral("A1:XFD1048576"));
        // The sheet has 16384 x 1048576 cells, more than 17 billion, so a walk through them could
        // not stay below this limit.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTableSelection)
#include "tst_tableselection.moc"
