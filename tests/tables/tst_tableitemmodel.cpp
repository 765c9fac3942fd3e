// The table as an item model: Qt's model tester watches it through edits,
// structure changes, a drop and the document's undo and redo; what views
// read of cells and headers, and what they may do with each position.
#include "model/ops/documentundostack.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QItemSelection>
#include <QMimeData>
#include <QTest>

#include <memory>

using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;
using Orbel::TableLib::TableCursorConst;
using Orbel::TableLib::TableSelection;

namespace {

// "A1=12 B2==A1*2 (10x5)": every cell by place with its edit text, and the
// grid's size.
QString contents(const Table* table)
{
    // The edit text is used and not the shown value, so a formula that was shifted wrongly differs
    // even if its result is the same. The size goes last, as rows by columns, so a lost empty row
    // shows too.
    QStringList parts;
    for (const TableCell* cell : table->cells(true))
        parts << QStringLiteral("%1=%2").arg(cell->coords().toString(), cell->editText());
    parts << QStringLiteral("(%1x%2)").arg(table->rowCount()).arg(table->columnCount());
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestTableItemModel : public QObject
{
    Q_OBJECT

private slots:
    // Started once for all tests here; each test then builds its own table, in a document where
    // steps are counted and free-standing where they are not.
    void initTestCase() { Orbel::Test::startTableDocumentServices(); }
    void cleanupTestCase() { Orbel::Test::stopTableDocumentServices(); }

    void theModelHoldsThroughEveryChange()
    {
        Orbel::Test::TableDocument doc(10, 5);
        Table* table = doc.table();
        QVERIFY(table);
        // Made before the first edit so that it sees every signal, and after doc so that it is
        // destroyed while the table still exists. In QtTest mode a broken model rule fails the
        // test.
        QAbstractItemModelTester tester(table, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // setData() works in the edit role by default, so text that starts with = becomes a
        // formula: B2 shows 12 * 2 = 24 and gives its formula back in the edit role.
        QVERIFY(table->setData(table->index(0, 0), QStringLiteral("12")));
        QVERIFY(table->setData(table->index(1, 1), QStringLiteral("=A1*2")));
        QCOMPARE(table->data(table->index(1, 1)).toString(), QStringLiteral("24"));
        QCOMPARE(table->data(table->index(1, 1), Qt::EditRole).toString(), QStringLiteral("=A1*2"));
        // Two rows at the top move A1 to A3 and B2 to B4; the new column at 1 then moves B4 to C4.
        // The formula is therefore found at (3, 2) and must now read A3.
        QVERIFY(table->insertRows(0, 2));
        QVERIFY(table->insertColumns(1, 1));
        QCOMPARE(table->data(table->index(3, 2), Qt::EditRole).toString(), QStringLiteral("=A3*2"));
        // Swaps the two filled rows, so the value lands in A4 and the formula in C3. The column
        // and the rows removed next are empty, which brings the grid back to 10 by 5.
        table->swapRows(2, 3);
        QVERIFY(table->removeColumns(3, 1));
        QVERIFY(table->removeRows(5, 2));

        // The caller owns the copied data, and the drop only reads it. A3:C4 is the block with
        // both filled cells.
        std::unique_ptr<QMimeData> copied(table->mimeDataOf(TableSelection(QStringLiteral("A3:C4"))));
        QVERIFY(copied);
        // Row and column -1 with a valid parent is how Qt reports a drop right on an item, here
        // A6.
        QVERIFY(table->dropMimeData(copied.get(), Qt::CopyAction, -1, -1, table->index(5, 0)));
        const QString after = contents(table);
        const int steps = doc.history()->count();
        // Eight edits were made above. The lower bound leaves the exact number of steps open but
        // makes sure there is a real history to walk.
        QVERIFY(steps >= 7);
        // Undo and redo read the whole table back, under the tester's eyes.
        while (doc.history()->canUndo())
            doc.history()->undo();
        // All the way back means the table as it was made: no cells and 10 rows.
        QCOMPARE(table->cellCount(), 0);
        QCOMPARE(table->rowCount(), 10);
        while (doc.history()->canRedo())
            doc.history()->redo();
        QCOMPARE(contents(table), after);
    }

    void cellsAsViewsReadThem_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("text shown") << "A1" << int(Qt::DisplayRole) << QVariant(QStringLiteral("hello"));
        QTest::newRow("text tip") << "A1" << int(Qt::ToolTipRole) << QVariant(QStringLiteral("hello"));
        QTest::newRow("formula shown") << "B1" << int(Qt::DisplayRole) << QVariant(QStringLiteral("4"));
        QTest::newRow("formula edited") << "B1" << int(Qt::EditRole) << QVariant(QStringLiteral("=2*2"));
        // The expected value is a plain int, since that is the form in which the role's value is
        // compared.
        QTest::newRow("alignment") << "C1" << int(Qt::TextAlignmentRole)
                                   << QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        QTest::newRow("background") << "C1" << int(Qt::BackgroundRole) << QVariant(QColor(Qt::yellow));
        QTest::newRow("text colour") << "C1" << int(Qt::ForegroundRole) << QVariant(QColor(Qt::blue));
        // A role the table does not serve gives an invalid QVariant, which lets the view fall back
        // to its own default. An empty position does the same for every role asked here.
        QTest::newRow("another role") << "A1" << int(Qt::UserRole) << QVariant();
        QTest::newRow("empty position shown") << "D4" << int(Qt::DisplayRole) << QVariant();
        QTest::newRow("empty position font") << "D4" << int(Qt::FontRole) << QVariant();
    }

    void cellsAsViewsReadThem()
    {
        QFETCH(QString, address);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        // The size is given as columns by rows, so this grid has 8 columns and 20 rows. D4 lies
        // inside it but has no cell.
        Table table(QUuid(), nullptr, QSize(8, 20));
        table.createCell(0, 0)->setValueFromText(QStringLiteral("hello"));
        table.createCell(0, 1)->setValueFromText(QStringLiteral("=2*2"));
        TableCell* c1 = table.createCell(0, 2);
        // These are the cell's own alignment numbers, not Qt's: 4 is AlignHCenter in Qt, yet the
        // data row expects AlignRight with AlignVCenter, so data() has to translate.
        c1->setAlignment(4 | 128);
        c1->setBackgroundColor(Qt::yellow);
        c1->setColor(Qt::blue);
        const CellCoords coords = CellCoords::fromString(address);
        QCOMPARE(table.data(table.index(coords.row, coords.column), role), expected);
    }

    void headers_data()
    {
        QTest::addColumn<int>("section");
        // Orientation and role travel as int, so the columns need no metatype of their own, and
        // are cast back at the call.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("first column") << 0 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant(QStringLiteral("A"));
        QTest::newRow("first row") << 0 << int(Qt::Vertical) << int(Qt::DisplayRole) << QVariant(QStringLiteral("1"));
        // Sections count from 0: 0 to 25 are A to Z, 26 is AA and 27 is AB. Rows show the section
        // plus one, so 27 reads 28.
        QTest::newRow("column 27") << 27 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant(QStringLiteral("AB"));
        QTest::newRow("row 27") << 27 << int(Qt::Vertical) << int(Qt::DisplayRole) << QVariant(QStringLiteral("28"));
        QTest::newRow("another role") << 0 << int(Qt::Horizontal) << int(Qt::FontRole) << QVariant();
    }

    void headers()
    {
        QFETCH(int, section);
        QFETCH(int, orientation);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        // 30 by 30, so that section 27 exists in both directions.
        Table table(QUuid(), nullptr, QSize(30, 30));
        QCOMPARE(table.headerData(section, Qt::Orientation(orientation), role), expected);
    }

    void flags_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("expected");
        // What each real position has. The table is flat, so views are told not to look for
        // children.
        const int base = int(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
        QTest::newRow("cell") << "A1" << (base | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        // A lock takes away editing and dropping, which would change the cell, but leaves
        // dragging, which can copy it.
        QTest::newRow("locked cell") << "B1" << (base | Qt::ItemIsDragEnabled);
        // An empty position can be typed into or dropped on, but has nothing to drag.
        QTest::newRow("empty position") << "C1" << (base | Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
        QTest::newRow("no position") << "" << 0;
    }

    void flags()
    {
        QFETCH(QString, address);
        QFETCH(int, expected);
        Table table(QUuid(), nullptr, QSize(8, 20));
        table.createCell(0, 0);
        table.createCell(0, 1)->setLocked(true);
        const CellCoords coords = CellCoords::fromString(address);
        // An empty address stands for the invalid index, which must get no flags at all.
        const QModelIndex index = address.isEmpty() ? QModelIndex() : table.index(coords.row, coords.column);
        QCOMPARE(int(table.flags(index)), expected);
        QCOMPARE(table.supportedDropActions(), Qt::CopyAction | Qt::MoveAction);
        QCOMPARE(table.supportedDragActions(), Qt::CopyAction | Qt::MoveAction);
    }

    // An edit through a view is one step; an index that is not this
    // table's is refused, not reported as done.
    void editsThroughTheModel()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        // C3 has no cell yet, so the edit both makes the cell and sets its value, and still counts
        // as one step.
        QVERIFY(table->setData(table->index(2, 2), QStringLiteral("3.5")));
        QCOMPARE(doc.history()->count(), 1);
        QCOMPARE(table->cellAt(2, 2)->value().toDouble(), 3.5);
        Table other(QUuid(), nullptr, QSize(8, 20));
        // The position (1, 1) exists in both tables, so only the index's model tells that it
        // belongs elsewhere. Going by row and column alone would write x into the wrong table.
        QVERIFY(!table->setData(other.index(1, 1), QStringLiteral("x")));
        QVERIFY(!table->setData(QModelIndex(), QStringLiteral("x")));
        // A refused edit must leave no trace: no blank cell made on the way and no extra step.
        QVERIFY(!table->cellAt(1, 1));
        QCOMPARE(doc.history()->count(), 1);
    }

    // A view's ranges give the selection its indexes give, one range for a
    // whole sheet.
    void selectionsFromViews()
    {
        Table table(QUuid(), nullptr, QSize(26, 1000));
        QItemSelection ranges;
        // Rows 1 to 2 and columns 1 to 3 are B2:D3, 2 * 3 = 6 positions. With A6 added the cursor
        // below covers 7.
        ranges.select(table.index(1, 1), table.index(2, 3));
        ranges.select(table.index(5, 0), table.index(5, 0));
        const TableSelection fromRanges = Table::selectionFromRanges(ranges);
        // The same selection given as single indexes must fold back into the same ranges, in the
        // same order.
        QCOMPARE(fromRanges.toString(), Table::selectionFromIndexes(ranges.indexes()).toString());
        QCOMPARE(fromRanges.toString(), QStringLiteral("B2:D3,A6"));
        const TableCursorConst cursor(&table, fromRanges);
        QCOMPARE(table.modelIndexes(cursor).size(), 7);
        // The indexes follow the order of the ranges, so A6, selected second, comes last.
        QCOMPARE(table.modelIndexes(cursor).last(), table.index(5, 0));

        // The sheet has 26 * 1000 = 26000 positions. Taken as a range it stays one entry, with no
        // need to list them.
        QItemSelection all(table.index(0, 0), table.index(999, 25));
        const TableSelection everything = Table::selectionFromRanges(all);
        QCOMPARE(everything.ranges().size(), 1);
        QCOMPARE(everything.toString(), QStringLiteral("A1:Z1000"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTableItemModel)
#include "tst_tableitemmodel.moc"
