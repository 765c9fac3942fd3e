// Formulas of a table: what they read, the order they are evaluated in,
// the failures they report, references moved with cells, and values that
// are not numbers.
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableformula.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tablefixture.h"
#include "tests/tables/helper_tablerecorder.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Orbel::TableLib;
using Orbel::Test::TableRecorder;

namespace {

// The calculation order as the step-by-step rules give it: repeatedly the
// first cell in cell order whose read places are all placed.
QList<CellCoords> orderByTheRules(const Table& table)
{
    // A node's list holds the places its cell still waits for, followed by the cell's own place. A
    // list of length one therefore means the cell is ready, and an empty list means it has been
    // placed and can leave the graph.
    struct Node
    {
        CellCoords coords;
        QList<CellCoords> list;
    };
    QList<Node> graph;
    // Nodes keep the sequence of table.cells(). The scan for a ready cell below starts from the
    // front each time, so this sequence decides between cells that are ready together.
    for (TableCell* cell : table.cells()) {
        Node node{ cell->coords(), {} };
        if (cell->valueType() == TableCell::ValueFormula) {
            for (const QString& text : cell->referencedCells()) {
                const CellCoords c = CellCoords::fromString(text);
                if (table.hasReference(c))
                    node.list.append(c);
            }
        }
        node.list.append(cell->coords());
        graph.append(node);
    }
    QList<CellCoords> order;
    while (!graph.isEmpty()) {
        qsizetype chosen = -1;
        for (qsizetype i = 0; i < graph.size(); ++i) {
            // With A1 "=B1+1" and B1 "5" the lists are [B1, A1] and [B1]. B1 is chosen first, and
            // removing it leaves [A1], so A1 comes next. A cell reading itself holds its own place
            // twice and never gets down to one entry.
            if (graph.at(i).list.size() == 1) {
                chosen = i;
                break;
            }
        }
        // Nodes are left but none is ready, so they wait on each other. The empty result looks the
        // same as that of a table without formulas, which is why the caller checks for it.
        if (chosen < 0)
            return {};
        const CellCoords c = graph.at(chosen).coords;
        const TableCell* cell = table.cellAt(c);
        // Plain values take part in the graph because formulas wait for them, but only formulas
        // enter the order.
        if (cell && cell->valueType() == TableCell::ValueFormula && !order.contains(c))
            order.append(c);
        for (Node& node : graph)
            node.list.removeAll(c);
        // Walking backwards keeps the indexes still to be visited valid after a removal.
        for (qsizetype i = graph.size() - 1; i >= 0; --i) {
            if (graph.at(i).list.isEmpty())
                graph.removeAt(i);
        }
    }
    return order;
}

} // namespace

// Cells are entered as typed text through the fixture, then the table's order, values and error
// texts are compared. Functions ending in _data supply rows to the test of the same name, and the
// remaining tests stand alone.
class TestTableFormulas : public QObject
{
    Q_OBJECT

private:
    // Replaced before every test function and every data row, so no cell carries over from one
    // case to the next.
    std::unique_ptr<Orbel::Test::TableFixture> m_fixture;

    Table* table() const { return m_fixture->table.get(); }
    TableCell* put(const QString& address, const QString& input) { return m_fixture->put(address, input); }
    double valueAt(const QString& address) const { return m_fixture->valueAt(address); }

private slots:
    void init() { m_fixture = std::make_unique<Orbel::Test::TableFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void referencedCellsExpandRanges()
    {
        // A range is expanded row by row, A1, B1, A2, B2, and the single A1 before it stays in the
        // list as a duplicate. In refersTo below, createCell(1, 1) is B2, inside the range, and
        // createCell(5, 5) is F6, outside it.
        TableCell* cell = put(QStringLiteral("D4"), QStringLiteral("=A1+SUM(A1:B2)"));
        QCOMPARE(cell->referencedCells(), (QStringList{ "A1", "A1", "B1", "A2", "B2" }));
        QVERIFY(cell->refersTo(table()->createCell(1, 1)));
        QVERIFY(!cell->refersTo(table()->createCell(5, 5)));
    }

    void emptyReferenceReadsZero()
    {
        TableCell* cell = put(QStringLiteral("A1"), QStringLiteral("=B1"));
        // B1 has no cell, yet the formula is still ordered and evaluated. The order names A1
        // alone, since a place without a formula is not part of it.
        QCOMPARE(table()->calculationOrder(), QList<CellCoords>{ CellCoords(0, 0) });
        QCOMPARE(cell->value().toDouble(), 0.0);
        QCOMPARE(cell->displayText(), QStringLiteral("0"));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("marked");
        // The cells column is a flat list of address and input pairs. The marked column names the
        // cell that must show the error, and is empty where no single cell is to blame, as with
        // the loop.
        QTest::newRow("itself") << QStringList{ "A1", "=A1" }
                                << "Formula in cell A1 depends on itself. Cannot continue." << "A1";
        QTest::newRow("loop") << QStringList{ "A1", "=B1", "B1", "=A1" }
                              << "Formulas on this table are creating a logical loop. Cannot continue." << QString();
        QTest::newRow("undefined") << QStringList{ "C1", "=AAAA1+1" }
                                   << "Formula in cell C1 depends on undefined cell AAAA1. Cannot continue." << "C1";
        // XFD is the last column, so XFE1 lies just past the edge. A2 is empty but inside the
        // sheet, and is therefore not listed among the undefined cells.
        QTest::newRow("undefined two") << QStringList{ "C1", "=AAAA1+SUM(XFE1,A2)" }
                                       << "Formula in cell C1 depends on undefined cells AAAA1,XFE1. Cannot continue."
                                       << "C1";
    }

    void failures()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, message);
        QFETCH(QString, marked);
        for (qsizetype i = 0; i < cells.size(); i += 2)
            put(cells.at(i), cells.at(i + 1));
        const auto [ok, text] = table()->buildCalculationOrder();
        QVERIFY(!ok);
        QCOMPARE(text, message);
        // The returned message and the cell's own error text differ only by the prefix "Formula
        // error ".
        if (!marked.isEmpty()) {
            const TableCell* cell = table()->cellAt(CellCoords::fromString(marked));
            QCOMPARE(cell->displayText(), QStringLiteral("#ERR"));
            QCOMPARE(cell->errorText(), QStringLiteral("Formula error ") + message);
        }
    }

    void orderIndependentOfCellOrder()
    {
        put(QStringLiteral("A1"), QStringLiteral("=B1+1"));
        put(QStringLiteral("B1"), QStringLiteral("=C1+1"));
        put(QStringLiteral("C1"), QStringLiteral("=5"));
        // Coordinates are row, then column, so this reads C1, B1, A1: the reverse of the sequence
        // in which the cells were entered. A1 then gives 5 + 1 + 1 = 7.
        QCOMPARE(table()->calculationOrder(), (QList<CellCoords>{ { 0, 2 }, { 0, 1 }, { 0, 0 } }));
        QCOMPARE(valueAt(QStringLiteral("A1")), 7.0);
    }

    void averages()
    {
        put(QStringLiteral("D1"), QStringLiteral("=AVERAGE(E1:E3)"));
        // An average over a range without cells is 0, not a division by zero.
        QCOMPARE(valueAt(QStringLiteral("D1")), 0.0);
        put(QStringLiteral("A1"), QStringLiteral("3"));
        put(QStringLiteral("A2"), QStringLiteral("text"));
        put(QStringLiteral("A3"), QStringLiteral("6"));
        put(QStringLiteral("B1"), QStringLiteral("=AVERAGE(A1:A3)"));
        // The text in A2 adds 0 but still counts in the divisor: (3 + 0 + 6) / 3 = 3. Leaving it
        // out would give 4.5.
        QCOMPARE(valueAt(QStringLiteral("B1")), 3.0);
        // A cell named by two ranges counts once.
        put(QStringLiteral("C1"), QStringLiteral("=SUM(A1:A3,A3)"));
        QCOMPARE(valueAt(QStringLiteral("C1")), 9.0);
    }

    void movedReferences_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("moved");
        // A10 must become A11 as a whole reference. Replacing the text "A1" wherever it occurs
        // would spoil it.
        QTest::newRow("rows") << "A1+A10" << 1 << 0 << "A2+A11";
        QTest::newRow("columns") << "SUM(A1:A3)+A1" << 0 << 1 << "SUM(B1:B3)+B1";
        QTest::newRow("lists") << "SUM(A1,C3)*2" << 2 << 0 << "SUM(A3,C5)*2";
        // LOG10 has the shape of an address but is a function name, and the quoted "A1" is a
        // string. Only B2 moves, one row down and one column right.
        QTest::newRow("not inside names") << "LOG10(B2)+\"A1\"" << 1 << 1 << "LOG10(C3)+\"A1\"";
        QTest::newRow("above row 1") << "A1+1" << -1 << 0 << "#REF+1";
        // Each end of a range is moved by itself. A1 falls off the left edge and becomes #REF,
        // while B2 still has a place to go to, A2.
        QTest::newRow("left of A") << "SUM(A1:B2)" << 0 << -1 << "SUM(#REF:A2)";
        QTest::newRow("no references") << "1+2" << 3 << 3 << "1+2";
    }

    void movedReferences()
    {
        QFETCH(QString, expression);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QString, moved);
        QCOMPARE(shiftFormulaReferences(expression, rows, columns), moved);
    }

    void movedOffTheSheetFails()
    {
        TableCell* cell = put(QStringLiteral("B2"), QStringLiteral("=A1*2"));
        // The move takes the cell from B2 to B1, one row up. Its reference shifts by the same
        // distance, and A1 has no row above it.
        cell->moveTo(0, 1);
        QCOMPARE(cell->formula(), QStringLiteral("=#REF*2"));
        QCOMPARE(cell->displayText(), QStringLiteral("#ERR"));
    }

    // A formula that does not compile, and one whose result is no number,
    // end their passes and store nothing; readers of them read 0.
    void notANumber_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("does not compile") << "=1+";
        QTest::newRow("power of a negative") << "=POW(0-1,0.5)";
        // The largest double is about 1.8e308, so this result is infinite.
        QTest::newRow("overflow") << "=10^400";
    }

    void notANumber()
    {
        QFETCH(QString, first);
        TableCell* a1 = put(QStringLiteral("A1"), first);
        TableCell* b1 = put(QStringLiteral("B1"), QStringLiteral("=A1*2"));
        QCOMPARE(b1->value().toDouble(), 0.0);
        // The value is an invalid QVariant, not 0 or the last good result, so a failed formula can
        // be told apart from one that yields zero.
        QVERIFY(!a1->value().isValid());
        QCOMPARE(a1->displayText(), QStringLiteral("#ERR"));
        QVERIFY(a1->errorText().startsWith(QStringLiteral("Formula error ")));
        // A second full pass meets the same failure in A1 and must leave B1 at 0.
        table()->recalculate();
        QCOMPARE(b1->value().toDouble(), 0.0);
        // Fixed, it is a number again and so is its reader.
        a1->setFormula(QStringLiteral("=21"));
        QCOMPARE(a1->displayText(), QStringLiteral("21"));
        QCOMPARE(b1->value().toDouble(), 42.0);
    }

    void storedNanEqualsNan()
    {
        const QVariant nan(std::numeric_limits<double>::quiet_NaN());
        // NaN compares unequal to itself in floating-point arithmetic. Without a special case in
        // sameValue, storing NaN over NaN would be announced as a change each time.
        QVERIFY(TableCell::sameValue(nan, nan));
        QVERIFY(!TableCell::sameValue(nan, QVariant(0.0)));
        TableCell* cell = table()->createCell(0, 0);
        cell->setValue(nan);
        // Attached after the first NaN is stored, so that only the second assignment could be
        // recorded.
        TableRecorder recorder(table());
        cell->setValue(QVariant(std::numeric_limits<double>::quiet_NaN()));
        QCOMPARE(recorder.events, QStringList());
    }

    void negativeResultOfASquareRootFunction()
    {
        put(QStringLiteral("A1"), QStringLiteral("-4"));
        TableCell* b1 = put(QStringLiteral("B1"), QStringLiteral("=POW(A1,0.5)"));
        QCOMPARE(b1->displayText(), QStringLiteral("#ERR"));
        // Changing the input clears the error without touching the formula: 4 to the power 0.5 is
        // 2. With no error left, errorText gives the plain display text.
        table()->cellAt(0, 0)->setValueFromText(QStringLiteral("4"));
        QCOMPARE(b1->displayText(), QStringLiteral("2"));
        QCOMPARE(b1->errorText(), QStringLiteral("2"));
    }

    void rangeTooLargeFailsAtOnce()
    {
        Orbel::Test::ProcessorTimer timer;
        timer.start();
        // This range spans 16383 columns by 1048576 rows, about 17 billion places. It has to be
        // refused by its size, before it is expanded into a list.
        TableCell* cell = put(QStringLiteral("A1"), QStringLiteral("=SUM(B1:XFD1048576)"));
        QCOMPARE(cell->displayText(), QStringLiteral("#ERR"));
        QCOMPARE(cell->errorText(), QStringLiteral("Formula error Range too large"));
        // A hundred thousand places are still accepted, and the time limit below covers both
        // formulas.
        TableCell* fine = put(QStringLiteral("A2"), QStringLiteral("=SUM(B1:B100000)"));
        QCOMPARE(fine->displayText(), QStringLiteral("0"));
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    }

    // A name with the shape of an address never hides that address.
    void namesDoNotShadowAddresses()
    {
        put(QStringLiteral("B2"), QStringLiteral("10"));
        TableCell* other = put(QStringLiteral("C3"), QStringLiteral("99"));
        other->setName(QStringLiteral("B2"));
        TableCell* formula = put(QStringLiteral("A1"), QStringLiteral("=B2+1"));
        // B2 holds 10 and the cell named "B2" holds 99, so 11 shows that the address won. The name
        // would have given 100.
        QCOMPARE(formula->value().toDouble(), 11.0);
    }

    void checkFormulasStopsAtTheFirstFailure()
    {
        put(QStringLiteral("A1"), QStringLiteral("=1+1"));
        TableCell* bad = put(QStringLiteral("A2"), QStringLiteral("=1+"));
        // A1 compiles, so the false result comes from A2, which keeps a non-zero error code for
        // the caller to look up.
        QVERIFY(!table()->checkFormulas());
        QVERIFY(bad->formulaErrorCode() != 0);
    }

    // One pass: each formula of a chain changes once per change of its
    // start, however long the chain.
    void onePassPerChange()
    {
        put(QStringLiteral("A1"), QStringLiteral("1"));
        // Row index r is written as r + 1 in an address, so the cell at index r reads the one
        // directly above it. A20 is nineteen steps from A1: 1 + 19 = 20, and later 11 + 19 = 30.
        for (int r = 1; r < 20; ++r)
            put(CellCoords(r, 0).toString(), QStringLiteral("=A%1+1").arg(r));
        QCOMPARE(valueAt(QStringLiteral("A20")), 20.0);
        TableRecorder recorder(table());
        table()->cellAt(0, 0)->setValueFromText(QStringLiteral("11"));
        QCOMPARE(valueAt(QStringLiteral("A20")), 30.0);
        // Recalculating once per link instead of once per pass would announce A20 repeatedly.
        QCOMPARE(recorder.descriptions().count(QStringLiteral("Cell A20 value change")), 1);
        QCOMPARE(recorder.events.count(QStringLiteral("beginMacro(recalculate)")), 1);
    }

    // A chain of ten thousand is evaluated without exhausting the stack.
    void longChain()
    {
        Table table(QUuid(), nullptr, QSize(1, 10000));
        // The cells are filled in while the table is loading, and the order and values are read
        // only once it is active again.
        table.setItemState(TableItem::Loading);
        table.createCell(0, 0)->setValueFromText(QStringLiteral("1"));
        for (int r = 1; r < 10000; ++r)
            table.createCell(r, 0)->setValueFromText(QStringLiteral("=A%1+1").arg(r));
        table.setItemState(TableItem::Active);
        QCOMPARE(table.calculationOrder().size(), 9999);
        QCOMPARE(table.cellAt(9999, 0)->value().toDouble(), 10000.0);
        // A change at the head has to travel through all 9999 formulas, which a recursive
        // evaluation would do at that depth.
        table.cellAt(0, 0)->setValue(2);
        QCOMPARE(table.cellAt(9999, 0)->value().toDouble(), 10001.0);
    }

    // Random graphs of thirty cells: the order is the one the step-by-step
    // rules give.
    void orderAgreesWithTheRules()
    {
        // A fixed seed gives the same graphs on each run, so a failing round can be repeated.
        QRandomGenerator random(2076);
        for (int round = 0; round < 60; ++round) {
            // QSize is columns by rows here: six columns and five rows, matching the factor 6 used
            // for the index below.
            Table table(QUuid(), nullptr, QSize(6, 5));
            table.setItemState(TableItem::Loading);
            QList<CellCoords> places;
            for (int r = 0; r < 5; ++r) {
                for (int c = 0; c < 6; ++c)
                    places.append(CellCoords(r, c));
            }
            // Cells come in a random order.
            for (qsizetype i = places.size() - 1; i > 0; --i)
                places.swapItemsAt(i, qsizetype(random.bounded(int(i + 1))));
            for (const CellCoords& place : std::as_const(places)) {
                TableCell* cell = table.createCell(place);
                if (random.bounded(3) == 0) {
                    cell->setValueFromText(QString::number(random.bounded(10)));
                    continue;
                }
                // Reads only places earlier in row order, so there is no loop.
                QStringList terms;
                // Places are numbered in row order. C2 is 1 * 6 + 2 = 8 and may read 0 to 7; a
                // drawn 7 turns back into row 1, column 1, which is B2.
                const int index = place.row * 6 + place.column;
                // A1 has index 0 and nothing before it to read, so the loop must not ask for a
                // number below zero. The same place may be drawn twice, which also tests duplicate
                // reads.
                for (int k = 0; k < 3 && index > 0; ++k) {
                    const int other = int(random.bounded(index));
                    terms.append(CellCoords(other / 6, other % 6).toString());
                }
                // Reached for A1 alone, which then becomes the formula "=1".
                if (terms.isEmpty())
                    terms.append(QStringLiteral("1"));
                cell->setValueFromText(QLatin1Char('=') + terms.join(QLatin1Char('+')));
            }
            table.setItemState(TableItem::Active);
            const QList<CellCoords> expected = orderByTheRules(table);
            // An empty result is what orderByTheRules returns when it gets stuck, so comparing it
            // with the table's order would prove nothing.
            QVERIFY(!expected.isEmpty());
            QCOMPARE(table.calculationOrder(), expected);
        }
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file,
// not in a header.
ORBEL_TEST_GUILESS_MAIN(TestTableFormulas)
#include "tst_tableformulas.moc"
