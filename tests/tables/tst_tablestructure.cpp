// Rows and columns inserted, removed and swapped with their cells, and the
// formulas that follow them.
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tablefixture.h"
#include "tests/tables/helper_tablerecorder.h"

#include <QGuiApplication>
#include <QTest>
#include <QUndoStack>

#include <memory>

using namespace Orbel::TableLib;
using Orbel::Test::TableRecorder;

// Drives a table through row and column insertion, removal and swapping, then checks cell text,
// sizes, visibility, formulas and undo steps. Every test works on a fixture built just before it
// and dropped just after, reached through the small forwarding helpers, so no test sees another's
// cells. Tests that count or undo steps call attachStack() before their first edit; the others
// check the table alone. Addresses such as "B3" are one-based with the column first, while
// CellCoords and the table's calls take zero-based row, then column, so B3 is (2, 1).
class TestTableStructure : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Orbel::Test::TableFixture> m_fixture;

    // The fixture keeps ownership; this pointer and the stack's are good only until cleanup()
    // resets it.
    Table* table() const { return m_fixture->table.get(); }
    QUndoStack* stack() const { return m_fixture->stack.get(); }
    void attachStack() { m_fixture->attachStack(); }
    TableCell* put(const QString& address, const QString& input) { return m_fixture->put(address, input); }
    QString textAt(const QString& address) const { return m_fixture->textAt(address); }

private slots:
    // Qt Test calls init() and cleanup() around each test function and around each row of a
    // data-driven one, so every formula row also starts on a new table.
    void init() { m_fixture = std::make_unique<Orbel::Test::TableFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void insertColumnsMovesTheCellsRight()
    {
        attachStack();
        for (int c = 0; c < 4; ++c)
            put(CellCoords(0, c).toString(), QStringLiteral("v%1").arg(c));
        // The four puts may have left steps of their own, so the count is taken here and compared
        // relatively.
        const int steps = stack()->count();
        TableRecorder recorder(table());
        // Two columns go in before index 1: v0 in A1 stays, v1 moves from B1 to D1 and v3 from D1
        // to F1, and the 8 columns become 10.
        table()->insertColumns(1, 2);
        QCOMPARE(stack()->count(), steps + 1);
        QCOMPARE(stack()->text(stack()->count() - 1), QStringLiteral("insert columns"));
        QCOMPARE(textAt(QStringLiteral("A1")), QStringLiteral("v0"));
        QCOMPARE(textAt(QStringLiteral("B1")), QString());
        QCOMPARE(textAt(QStringLiteral("D1")), QStringLiteral("v1"));
        QCOMPARE(textAt(QStringLiteral("F1")), QStringLiteral("v3"));
        QCOMPARE(table()->columnCount(), 10);
        // Announced after the macro closes.
        QCOMPARE(recorder.events.last(), QStringLiteral("tableColsInserted(1,2)"));
        // A listener that reacts to the insertion thus finds the undo step already complete.
        QCOMPARE(recorder.events.at(recorder.events.size() - 2), QStringLiteral("endMacro"));
        stack()->undo();
        QCOMPARE(table()->columnCount(), 8);
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("v1"));
    }

    void removeRowsIsOneStep()
    {
        attachStack();
        for (int r = 0; r < 5; ++r)
            put(CellCoords(r, 0).toString(), QStringLiteral("r%1").arg(r));
        // The height belongs to the row about to be removed; undo has to bring it back along with
        // the cells.
        table()->rowAt(2)->setSize(33);
        const int steps = stack()->count();
        // Index 2 is the row shown as 3, so r2 goes, r3 moves from A4 up to A3 and r4 from A5 to
        // A4.
        table()->removeRows(2, 1);
        QCOMPARE(stack()->count(), steps + 1);
        QCOMPARE(table()->rowCount(), 19);
        QCOMPARE(textAt(QStringLiteral("A3")), QStringLiteral("r3"));
        QCOMPARE(textAt(QStringLiteral("A4")), QStringLiteral("r4"));
        stack()->undo();
        QCOMPARE(table()->rowCount(), 20);
        QCOMPARE(textAt(QStringLiteral("A3")), QStringLiteral("r2"));
        QCOMPARE(textAt(QStringLiteral("A5")), QStringLiteral("r4"));
        QCOMPARE(table()->rowHeight(2), 33);
    }

    void swapRowsExchangesContents()
    {
        attachStack();
        TableCell* a1 = put(QStringLiteral("A1"), QStringLiteral("first"));
        TableCell* a4 = put(QStringLiteral("A4"), QStringLiteral("fourth"));
        // B4 has no cell, so this covers a swap where one side is missing: the text moves to B4
        // and B1 reads as empty.
        put(QStringLiteral("B1"), QStringLiteral("alone"));
        table()->rowAt(0)->setSize(10);
        table()->rowAt(3)->setVisible(false);
        // Row attributes travel with the contents: height 10 goes from row index 0 to 3, and the
        // hidden state from 3 to 0.
        table()->swapRows(0, 3);
        // The cell objects stay; their contents change places.
        QCOMPARE(table()->cellAt(0, 0), a1);
        QCOMPARE(a1->editText(), QStringLiteral("fourth"));
        QCOMPARE(a4->editText(), QStringLiteral("first"));
        QCOMPARE(textAt(QStringLiteral("B4")), QStringLiteral("alone"));
        QCOMPARE(textAt(QStringLiteral("B1")), QString());
        QCOMPARE(table()->rowHeight(3), 10);
        QVERIFY(!table()->isRowVisible(0));
        stack()->undo();
        QCOMPARE(a1->editText(), QStringLiteral("first"));
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("alone"));
        QVERIFY(table()->isRowVisible(0));
        // Swapping a row with itself must leave no step, or the user would have an undo that
        // changes nothing.
        const int steps = stack()->count();
        table()->swapRows(2, 2);
        QCOMPARE(stack()->count(), steps);
    }

    void swapColumnsExchangesWidths()
    {
        table()->columnAt(1)->setSize(90);
        table()->setColumnVisibility(4, false);
        table()->swapColumns(1, 4);
        QCOMPARE(table()->columnWidth(4), 90);
        // Column 4 never had a width set, and -1 is how that reads; the swap carries the unset
        // state over to column 1 as well.
        QCOMPARE(table()->columnWidth(1), -1);
        QVERIFY(!table()->isColumnVisible(1));
        QVERIFY(table()->isColumnVisible(4));
    }

    // The calls take index 0, yet the descriptions shown to people say 1.
    void messagesCountFromOne()
    {
        TableRecorder recorder(table());
        table()->removeColumns(0, 1);
        QVERIFY(recorder.descriptions().contains(QStringLiteral("Column 1 deleted")));
        recorder.clear();
        table()->insertRows(0, 1);
        QVERIFY(recorder.descriptions().contains(QStringLiteral("Row 1 inserted")));
    }

    void spansReachingIntoTheBlockStay()
    {
        TableCell* wide = put(QStringLiteral("A1"), QStringLiteral("wide"));
        // A1 now covers A to D. Removing B and C takes out two covered columns, but the span stays
        // 4 and is not cut to 2.
        wide->setColSpan(4);
        table()->removeColumns(1, 2);
        QCOMPARE(table()->cellAt(0, 0), wide);
        QCOMPARE(wide->colSpan(), 4);
    }

    // With 20 rows, insertion accepts 20, which appends, and refuses -1 and 21; deletion ends at
    // 19, the last row there is. Column 9 is likewise past the end of 8 columns. A refusal returns
    // null or false and must leave the stack empty.
    void refusedSteps()
    {
        attachStack();
        QCOMPARE(table()->insertRow(-1), nullptr);
        QCOMPARE(table()->insertRow(21), nullptr);
        QCOMPARE(table()->insertColumn(9), nullptr);
        QVERIFY(!table()->deleteRow(20));
        QVERIFY(!table()->deleteColumn(-1));
        QCOMPARE(stack()->count(), 0);
        QVERIFY(table()->insertRow(20));
        QCOMPARE(table()->rowCount(), 21);
    }

    // References follow the rows: those at or past the inserted row move,
    // those before stay, ranges stretch; removing the row brings all back.
    void formulasFollowInsertedAndRemovedRows()
    {
        attachStack();
        put(QStringLiteral("A1"), QStringLiteral("1"));
        put(QStringLiteral("A5"), QStringLiteral("=A1"));
        put(QStringLiteral("B1"), QStringLiteral("=A5"));
        put(QStringLiteral("C1"), QStringLiteral("=SUM(A1:A10)"));
        // A7 lies inside the summed range but no formula names it singly, so it shows that the
        // stretched range still finds moved values.
        put(QStringLiteral("A7"), QStringLiteral("5"));

        table()->insertRows(1, 1);
        QCOMPARE(textAt(QStringLiteral("A6")), QStringLiteral("=A1"));
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("=A6"));
        QCOMPARE(textAt(QStringLiteral("C1")), QStringLiteral("=SUM(A1:A11)"));
        // A1 gives 1, the formula now in A6 gives 1 and the 5 now in A8 completes 7.
        QCOMPARE(table()->cellAt(0, 2)->value().toDouble(), 7.0);

        table()->removeRows(1, 1);
        QCOMPARE(textAt(QStringLiteral("A5")), QStringLiteral("=A1"));
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("=A5"));
        QCOMPARE(textAt(QStringLiteral("C1")), QStringLiteral("=SUM(A1:A10)"));

        // Undo runs backwards: the first one takes back the removal, so B1 reads =A6 again, and
        // the second takes back the insertion.
        stack()->undo();
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("=A6"));
        stack()->undo();
        QCOMPARE(textAt(QStringLiteral("A5")), QStringLiteral("=A1"));
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("=A5"));
        QCOMPARE(textAt(QStringLiteral("C1")), QStringLiteral("=SUM(A1:A10)"));
    }

    void removedBlocksCloseRanges_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("after");
        // Rows 2 and 3 go, so what was in A4 and A5 lands in A2 and A3, and the range closes
        // around those.
        QTest::newRow("corner inside") << "=SUM(A2:A5)" << 1 << 2 << "=SUM(A2:A3)";
        QTest::newRow("last corner inside") << "=SUM(A1:A3)" << 2 << 2 << "=SUM(A1:A2)";
        // A single reference into the removed block has no remaining corner to close on, so its
        // address is kept.
        QTest::newRow("single inside stays") << "=A3+1" << 1 << 3 << "=A3+1";
        QTest::newRow("after the block") << "=A9*2" << 1 << 3 << "=A6*2";
        // LOG10 and ATAN2 look like cell addresses; a rewrite that matched letters plus digits
        // alone would shift them too.
        QTest::newRow("function names stay") << "=LOG10(A9)+ATAN2(A9,A1)" << 1 << 3 << "=LOG10(A6)+ATAN2(A6,A1)";
    }

    void removedBlocksCloseRanges()
    {
        QFETCH(QString, formula);
        QFETCH(int, at);
        QFETCH(int, count);
        QFETCH(QString, after);
        put(QStringLiteral("H20"), formula);
        table()->removeRows(at, count);
        // The formula sits in H20, row index 19, below every removed block, so it moves up by
        // count itself: removing 3 rows puts it at row 16.
        const CellCoords moved(19 - count, 7);
        QCOMPARE(table()->cellAt(moved)->formula(), after);
    }

    void formulasFollowColumns()
    {
        put(QStringLiteral("A1"), QStringLiteral("2"));
        put(QStringLiteral("C1"), QStringLiteral("3"));
        TableCell* sum = put(QStringLiteral("B3"), QStringLiteral("=A1+C1+SUM(A1:C1)"));
        table()->insertColumns(1, 1);
        QCOMPARE(sum->coords(), CellCoords(2, 2));
        QCOMPARE(sum->formula(), QStringLiteral("=A1+D1+SUM(A1:D1)"));
        // 2 + 3 + SUM(A1:D1), which is 5 as the new column B is empty, gives 10.
        QCOMPARE(sum->value().toDouble(), 10.0);
        table()->removeColumns(1, 1);
        QCOMPARE(sum->coords(), CellCoords(2, 1));
        QCOMPARE(sum->formula(), QStringLiteral("=A1+C1+SUM(A1:C1)"));
        // Removing the column of A1 keeps the single reference's address.
        table()->removeColumns(0, 1);
        // The old C1 is now B1 and the kept A1 points at an empty place, so the result is 0 + 3 +
        // 3 = 6.
        QCOMPARE(table()->cellAt(2, 0)->formula(), QStringLiteral("=A1+B1+SUM(A1:B1)"));
        QCOMPARE(table()->cellAt(2, 0)->value().toDouble(), 6.0);
    }

    // A table grows and shrinks to the limits without a cost per row squared.
    void growingToTheLimit()
    {
        Orbel::Test::ProcessorTimer timer;
        timer.start();
        // QSize takes columns as width and rows as height. Both exceed the limits by 5 and are cut
        // to them rather than refused.
        table()->setSize(QSize(MaxTableColumns + 5, MaxTableRows + 5));
        QCOMPARE(table()->rowCount(), MaxTableRows);
        QCOMPARE(table()->columnCount(), MaxTableColumns);
        // A full table refuses another row even at a valid index.
        QVERIFY(!table()->insertRow(0));
        table()->setSize(QSize(8, 20));
        QCOMPARE(table()->rowCount(), 20);
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below
// it.
ORBEL_TEST_GUILESS_MAIN(TestTableStructure)
#include "tst_tablestructure.moc"
