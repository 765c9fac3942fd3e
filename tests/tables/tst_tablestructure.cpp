// Rows and columns inserted, removed and swapped with their cells, and the
// formulas that follow them.
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tablerecorder.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QUndoStack>

#include <memory>

using namespace Orbel::TableLib;
using Orbel::Test::TableRecorder;

class TestTableStructure : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QUndoStack> m_stack;
    std::unique_ptr<Table> m_table;

    TableCell* put(const QString& address, const QString& input)
    {
        const CellCoords coords = CellCoords::fromString(address);
        TableCell* cell = m_table->createCell(coords);
        cell->setValueFromText(input);
        return cell;
    }

    QString textAt(const QString& address) const
    {
        const TableCell* cell = m_table->cellAt(CellCoords::fromString(address));
        return cell ? cell->editText() : QString();
    }

    void attachStack()
    {
        m_stack = std::make_unique<QUndoStack>();
        m_table->setUndoStack(m_stack.get());
    }

private slots:
    void init() { m_table = std::make_unique<Table>(QUuid(), nullptr, QSize(8, 20)); }
    void cleanup()
    {
        m_table.reset();
        m_stack.reset();
    }

    void insertColumnsMovesTheCellsRight()
    {
        attachStack();
        for (int c = 0; c < 4; ++c)
            put(CellCoords(0, c).toString(), QStringLiteral("v%1").arg(c));
        const int steps = m_stack->count();
        TableRecorder recorder(m_table.get());
        m_table->insertColumns(1, 2);
        QCOMPARE(m_stack->count(), steps + 1);
        QCOMPARE(m_stack->text(m_stack->count() - 1), QStringLiteral("insert columns"));
        QCOMPARE(textAt(QStringLiteral("A1")), QStringLiteral("v0"));
        QCOMPARE(textAt(QStringLiteral("B1")), QString());
        QCOMPARE(textAt(QStringLiteral("D1")), QStringLiteral("v1"));
        QCOMPARE(textAt(QStringLiteral("F1")), QStringLiteral("v3"));
        QCOMPARE(m_table->columnCount(), 10);
        // Announced after the macro closes.
        QCOMPARE(recorder.events.last(), QStringLiteral("tableColsInserted(1,2)"));
        QCOMPARE(recorder.events.at(recorder.events.size() - 2), QStringLiteral("endMacro"));
        m_stack->undo();
        QCOMPARE(m_table->columnCount(), 8);
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("v1"));
    }

    void removeRowsIsOneStep()
    {
        attachStack();
        for (int r = 0; r < 5; ++r)
            put(CellCoords(r, 0).toString(), QStringLiteral("r%1").arg(r));
        m_table->rowAt(2)->setSize(33);
        const int steps = m_stack->count();
        m_table->removeRows(2, 1);
        QCOMPARE(m_stack->count(), steps + 1);
        QCOMPARE(m_table->rowCount(), 19);
        QCOMPARE(textAt(QStringLiteral("A3")), QStringLiteral("r3"));
        QCOMPARE(textAt(QStringLiteral("A4")), QStringLiteral("r4"));
        m_stack->undo();
        QCOMPARE(m_table->rowCount(), 20);
        QCOMPARE(textAt(QStringLiteral("A3")), QStringLiteral("r2"));
        QCOMPARE(textAt(QStringLiteral("A5")), QStringLiteral("r4"));
        QCOMPARE(m_table->rowHeight(2), 33);
    }

    void swapRowsExchangesContents()
    {
        attachStack();
        TableCell* a1 = put(QStringLiteral("A1"), QStringLiteral("first"));
        TableCell* a4 = put(QStringLiteral("A4"), QStringLiteral("fourth"));
        put(QStringLiteral("B1"), QStringLiteral("alone"));
        m_table->rowAt(0)->setSize(10);
        m_table->rowAt(3)->setVisible(false);
        m_table->swapRows(0, 3);
        // The cell objects stay; their contents change places.
        QCOMPARE(m_table->cellAt(0, 0), a1);
        QCOMPARE(a1->editText(), QStringLiteral("fourth"));
        QCOMPARE(a4->editText(), QStringLiteral("first"));
        QCOMPARE(textAt(QStringLiteral("B4")), QStringLiteral("alone"));
        QCOMPARE(textAt(QStringLiteral("B1")), QString());
        QCOMPARE(m_table->rowHeight(3), 10);
        QVERIFY(!m_table->isRowVisible(0));
        m_stack->undo();
        QCOMPARE(a1->editText(), QStringLiteral("first"));
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("alone"));
        QVERIFY(m_table->isRowVisible(0));
        const int steps = m_stack->count();
        m_table->swapRows(2, 2);
        QCOMPARE(m_stack->count(), steps);
    }

    void swapColumnsExchangesWidths()
    {
        m_table->columnAt(1)->setSize(90);
        m_table->setColumnVisibility(4, false);
        m_table->swapColumns(1, 4);
        QCOMPARE(m_table->columnWidth(4), 90);
        QCOMPARE(m_table->columnWidth(1), -1);
        QVERIFY(!m_table->isColumnVisible(1));
        QVERIFY(m_table->isColumnVisible(4));
    }

    void messagesCountFromOne()
    {
        TableRecorder recorder(m_table.get());
        m_table->removeColumns(0, 1);
        QVERIFY(recorder.descriptions().contains(QStringLiteral("Column 1 deleted")));
        recorder.clear();
        m_table->insertRows(0, 1);
        QVERIFY(recorder.descriptions().contains(QStringLiteral("Row 1 inserted")));
    }

    void spansReachingIntoTheBlockStay()
    {
        TableCell* wide = put(QStringLiteral("A1"), QStringLiteral("wide"));
        wide->setColSpan(4);
        m_table->removeColumns(1, 2);
        QCOMPARE(m_table->cellAt(0, 0), wide);
        QCOMPARE(wide->colSpan(), 4);
    }

    void refusedSteps()
    {
        attachStack();
        QCOMPARE(m_table->insertRow(-1), nullptr);
        QCOMPARE(m_table->insertRow(21), nullptr);
        QCOMPARE(m_table->insertColumn(9), nullptr);
        QVERIFY(!m_table->deleteRow(20));
        QVERIFY(!m_table->deleteColumn(-1));
        QCOMPARE(m_stack->count(), 0);
        QVERIFY(m_table->insertRow(20));
        QCOMPARE(m_table->rowCount(), 21);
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
        put(QStringLiteral("A7"), QStringLiteral("5"));

        m_table->insertRows(1, 1);
        QCOMPARE(textAt(QStringLiteral("A6")), QStringLiteral("=A1"));
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("=A6"));
        QCOMPARE(textAt(QStringLiteral("C1")), QStringLiteral("=SUM(A1:A11)"));
        QCOMPARE(m_table->cellAt(0, 2)->value().toDouble(), 7.0);

        m_table->removeRows(1, 1);
        QCOMPARE(textAt(QStringLiteral("A5")), QStringLiteral("=A1"));
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("=A5"));
        QCOMPARE(textAt(QStringLiteral("C1")), QStringLiteral("=SUM(A1:A10)"));

        m_stack->undo();
        QCOMPARE(textAt(QStringLiteral("B1")), QStringLiteral("=A6"));
        m_stack->undo();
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
        QTest::newRow("corner inside") << "=SUM(A2:A5)" << 1 << 2 << "=SUM(A2:A3)";
        QTest::newRow("last corner inside") << "=SUM(A1:A3)" << 2 << 2 << "=SUM(A1:A2)";
        QTest::newRow("single inside stays") << "=A3+1" << 1 << 3 << "=A3+1";
        QTest::newRow("after the block") << "=A9*2" << 1 << 3 << "=A6*2";
        QTest::newRow("function names stay") << "=LOG10(A9)+ATAN2(A9,A1)" << 1 << 3 << "=LOG10(A6)+ATAN2(A6,A1)";
    }

    void removedBlocksCloseRanges()
    {
        QFETCH(QString, formula);
        QFETCH(int, at);
        QFETCH(int, count);
        QFETCH(QString, after);
        put(QStringLiteral("H20"), formula);
        m_table->removeRows(at, count);
        const CellCoords moved(19 - count, 7);
        QCOMPARE(m_table->cellAt(moved)->formula(), after);
    }

    void formulasFollowColumns()
    {
        put(QStringLiteral("A1"), QStringLiteral("2"));
        put(QStringLiteral("C1"), QStringLiteral("3"));
        TableCell* sum = put(QStringLiteral("B3"), QStringLiteral("=A1+C1+SUM(A1:C1)"));
        m_table->insertColumns(1, 1);
        QCOMPARE(sum->coords(), CellCoords(2, 2));
        QCOMPARE(sum->formula(), QStringLiteral("=A1+D1+SUM(A1:D1)"));
        QCOMPARE(sum->value().toDouble(), 10.0);
        m_table->removeColumns(1, 1);
        QCOMPARE(sum->coords(), CellCoords(2, 1));
        QCOMPARE(sum->formula(), QStringLiteral("=A1+C1+SUM(A1:C1)"));
        // Removing the column of A1 keeps the single reference's address.
        m_table->removeColumns(0, 1);
        QCOMPARE(m_table->cellAt(2, 0)->formula(), QStringLiteral("=A1+B1+SUM(A1:B1)"));
        QCOMPARE(m_table->cellAt(2, 0)->value().toDouble(), 6.0);
    }

    // A table grows and shrinks to the limits without a cost per row squared.
    void growingToTheLimit()
    {
        QElapsedTimer timer;
        timer.start();
        m_table->setSize(QSize(MaxTableColumns + 5, MaxTableRows + 5));
        QCOMPARE(m_table->rowCount(), MaxTableRows);
        QCOMPARE(m_table->columnCount(), MaxTableColumns);
        QVERIFY(!m_table->insertRow(0));
        m_table->setSize(QSize(8, 20));
        QCOMPARE(m_table->rowCount(), 20);
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTableStructure)
#include "tst_tablestructure.moc"
