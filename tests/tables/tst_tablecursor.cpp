// The cursor over a table: what the selected cells share, frame lines read
// and written, multi-cell edits as single steps of the document's history,
// and the structure commands with the selection they hand back.
#include "model/ops/documentundostack.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"

#include <QGuiApplication>
#include <QTest>

#include <memory>

using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;
using Orbel::TableLib::TableCursor;
using Orbel::TableLib::TableCursorConst;
using Orbel::TableLib::TableSelection;

namespace {

// Gives null where the table has no cell at the address. Only frameBits checks for that; the other
// callers use the result at once and so need a cell that was put or edited into being first.
TableCell* cellAt(const Table* table, const QString& address)
{
    return table->cellAt(CellCoords::fromString(address));
}

// Creates the cell before setting its text and hands it back, so a caller can chain a format
// setter onto it.
TableCell* put(Table* table, const QString& address, const QString& input)
{
    TableCell* cell = table->createCell(CellCoords::fromString(address));
    cell->setValueFromText(input);
    return cell;
}

// Copies the table's default font and changes the weight alone, so a cell given this font differs
// from an untouched one in boldness only.
QFont boldFont(const Table* table)
{
    QFont font = table->defaultFont();
    font.setBold(true);
    return font;
}

// The frame bits of the cells, FrameNone left out: "A1=8 B1=10".
QString frameBits(const Table* table, const QStringList& addresses)
{
    QStringList parts;
    for (const QString& address : addresses) {
        const TableCell* cell = cellAt(table, address);
        // A missing cell shows as -1, which keeps it apart from a cell that exists but has no
        // line, shown as 0.
        parts << QStringLiteral("%1=%2").arg(address).arg(cell ? cell->frameStyle() & ~TableCell::FrameNone : -1);
    }
    return parts.join(QLatin1Char(' '));
}

// One edit of the cursor, named as the rows of the history table name it.
void runEdit(TableCursor& cursor, const QString& edit, const Table* table)
{
    // The names must match the edit column of editsAreOneStep_data letter for letter. QFAIL at the
    // end of the chain returns from this helper only, so after an unknown name the calling test
    // still runs on to its own checks.
    if (edit == QLatin1String("bold"))
        cursor.setFontWeight(QFont::Bold);
    else if (edit == QLatin1String("alignment right"))
        cursor.setAlignment(4 | 128);
    else if (edit == QLatin1String("alignment default"))
        cursor.setAlignment(table->defaultAlignment());
    else if (edit == QLatin1String("font"))
        cursor.setFont(boldFont(table));
    else if (edit == QLatin1String("italic"))
        cursor.setFontItalic(true);
    else if (edit == QLatin1String("delete"))
        cursor.deleteCells();
    else if (edit == QLatin1String("lock"))
        cursor.setLocked(true);
    else if (edit == QLatin1String("frame"))
        cursor.setFrameStyle(TableCursorConst::BottomEdge, 2);
    else if (edit == QLatin1String("row down"))
        cursor.moveRowDown();
    else if (edit == QLatin1String("column right"))
        cursor.moveColumnRight();
    else
        QFAIL(qPrintable(QStringLiteral("no edit %1").arg(edit)));
}

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once per
// row. Tables and documents are built inside the test functions, so rows share no cells; only the
// services below live through the whole run.
class TestTableCursor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Test::startTableDocumentServices(); }
    void cleanupTestCase() { Orbel::Test::stopTableDocumentServices(); }

    // What a selection's cells share: the value when all agree (empty
    // positions take no part), the table default when they differ.
    void sharedFormatting_data()
    {
        // The query picks the cursor method to ask, and expected holds its answer as text, so one
        // column can serve numbers, colours and booleans. The word "default" stands for the
        // table's own default alignment or background.
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("uniform");

        // 132 is 4 | 128, the alignment given to A1. B1 has no cell, so it neither changes the
        // answer nor makes it non-uniform.
        QTest::newRow("a cell and an empty neighbour") << "A1:B1" << "alignment" << "132" << true;
        QTest::newRow("bold beside plain") << "A2:B2" << "bold" << "false" << false;
        QTest::newRow("two bold cells") << "A1:A2" << "bold" << "true" << true;
        QTest::newRow("one background") << "C1:C2" << "background" << "#ff0000" << true;
        // B2 has a cell that was never coloured, so it counts with its default background against
        // the red of C2. An existing plain cell takes part where an empty position would not.
        QTest::newRow("backgrounds differ") << "B2:C2" << "background" << "default" << false;
        QTest::newRow("a text colour") << "C1" << "color" << "#0000ff" << true;
        QTest::newRow("a column span") << "D1" << "colSpan" << "2" << true;
        // D1 spans two columns, while D3 has only a row span and so keeps a column span of 1. They
        // differ, and the answer falls back to 1.
        QTest::newRow("spans differ") << "D1,D3" << "colSpan" << "1" << false;
        QTest::newRow("a row span") << "D3" << "rowSpan" << "3" << true;
        QTest::newRow("a number format") << "F1" << "displayType" << "0" << true;
        // F1 alone would answer 0, as the row above shows; beside the text cell A1 the answer is 5
        // and not uniform.
        QTest::newRow("formats differ") << "A1,F1" << "displayType" << "5" << false;
        // With no cell in the selection there is nothing to disagree, so the flag is true and the
        // default is the answer.
        QTest::newRow("only empty positions") << "F5:G6" << "alignment" << "default" << true;
    }

    void sharedFormatting()
    {
        QFETCH(QString, selection);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QFETCH(bool, uniform);

        // QSize takes columns first: 8 columns reach H, and 20 rows hold every address used in the
        // rows above.
        Table table(QUuid(), nullptr, QSize(8, 20));
        TableCell* a1 = put(&table, QStringLiteral("A1"), QStringLiteral("right"));
        a1->setAlignment(4 | 128);
        a1->setFont(boldFont(&table));
        put(&table, QStringLiteral("A2"), QStringLiteral("bold"))->setFont(boldFont(&table));
        put(&table, QStringLiteral("B2"), QStringLiteral("plain"));
        TableCell* c1 = put(&table, QStringLiteral("C1"), QStringLiteral("red"));
        c1->setBackgroundColor(Qt::red);
        c1->setColor(Qt::blue);
        put(&table, QStringLiteral("C2"), QStringLiteral("red"))->setBackgroundColor(Qt::red);
        put(&table, QStringLiteral("D1"), QStringLiteral("wide"))->setColSpan(2);
        put(&table, QStringLiteral("D3"), QStringLiteral("tall"))->setRowSpan(3);
        TableCell* f1 = put(&table, QStringLiteral("F1"), QStringLiteral("1.5"));
        f1->setDisplayType(TableCell::DisplayNumber);

        const TableCursorConst cursor(&table, TableSelection(selection));
        // Starts as the opposite of what is expected, so a query that fails to write the flag
        // cannot pass by luck.
        bool same = !uniform;
        QString answer;
        if (query == QLatin1String("alignment")) {
            const int value = cursor.alignment(&same);
            // The default is turned into a word before comparing, so the rows need not know its
            // number. The 132 row relies on the default being some other value.
            answer = value == table.defaultAlignment() ? QStringLiteral("default") : QString::number(value);
        } else if (query == QLatin1String("bold")) {
            answer = cursor.font(&same).bold() ? QStringLiteral("true") : QStringLiteral("false");
        } else if (query == QLatin1String("background")) {
            const QColor value = cursor.backgroundColor(&same);
            answer = value == table.defaultBackgroundColor() ? QStringLiteral("default") : value.name();
        } else if (query == QLatin1String("color")) {
            answer = cursor.color(&same).name();
        } else if (query == QLatin1String("colSpan")) {
            answer = QString::number(cursor.colSpan(&same));
        } else if (query == QLatin1String("rowSpan")) {
            answer = QString::number(cursor.rowSpan(&same));
        } else if (query == QLatin1String("displayType")) {
            answer = QString::number(cursor.displayType(&same));
        }
        QCOMPARE(answer, expected);
        QCOMPARE(same, uniform);
    }

    // A cursor whose table is gone answers as one without a table and
    // changes nothing.
    void aCursorWithoutItsTable()
    {
        // Held by pointer so that the table can be destroyed while the cursor on it is still
        // alive.
        auto table = std::make_unique<Table>(QUuid(), nullptr, QSize(8, 20));
        put(table.get(), QStringLiteral("A1"), QStringLiteral("x"))->setAlignment(4);
        TableCursor cursor(table.get(), TableSelection(QStringLiteral("A1:B2")));
        table.reset();
        bool uniform = false;
        // A1 was aligned 4, so 130 cannot be a value remembered from the destroyed table.
        QCOMPARE(cursor.alignment(&uniform), 130);
        QVERIFY(uniform);
        QCOMPARE(cursor.color(), QColor(Qt::black));
        QCOMPARE(cursor.backgroundColor(), QColor(Qt::black));
        QCOMPARE(cursor.colSpan(), 1);
        QCOMPARE(cursor.displayType(), int(TableCell::DisplayText));
        // -1 means there is no frame to speak of, unlike 0, which is a frame position without a
        // line.
        QCOMPARE(cursor.frameStyle(TableCursorConst::LeftEdge), -1);
        QVERIFY(!cursor.currentCell());
        QVERIFY(cursor.cells().isEmpty());
        // These edits must return without reaching for the table. The insert below does the same
        // and hands back the selection it was given.
        cursor.setFontWeight(QFont::Bold);
        cursor.deleteCells();
        QCOMPARE(cursor.insertRow().toString(), QStringLiteral("A1:B2"));
    }

    // A frame line set over a rectangle, the bits each cell gets, and the
    // line read back from the same rectangle.
    void frameLines_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<QString>("bits");

        // An inner line is stored on both cells it separates: 8 is the right side and 2 the left.
        // B1 has a neighbour on either side, so it gets 8 + 2 = 10, while A1 and C1 get one bit
        // each.
        QTest::newRow("inner vertical of a row") << "A1:C1" << int(TableCursorConst::InnerVertical) << 1 << "A1=8 B1=10 C1=2";
        QTest::newRow("inner vertical cleared") << "A1:C1" << int(TableCursorConst::InnerVertical) << 0 << "A1=0 B1=0 C1=0";
        // Style 2 on the left edge gives bit 4 in place of the plain 2, and only column A touches
        // that edge, so B1 and B2 stay 0.
        QTest::newRow("bold left edge") << "A1:B2" << int(TableCursorConst::LeftEdge) << 2 << "A1=4 B1=0 A2=4 B2=0";
        QTest::newRow("bottom edge") << "A1:B2" << int(TableCursorConst::BottomEdge) << 1 << "A1=0 B1=0 A2=128 B2=128";
        // Bold lines between rows are 256 below a cell and 64 above it. A2 lies between two of
        // them: 256 + 64 = 320.
        QTest::newRow("inner horizontal") << "A1:A3" << int(TableCursorConst::InnerHorizontal) << 2
                                          << "A1=256 A2=320 A3=64";
        QTest::newRow("right edge") << "A1:B1" << int(TableCursorConst::RightEdge) << 1 << "A1=0 B1=8";
    }

    void frameLines()
    {
        QFETCH(QString, selection);
        QFETCH(int, position);
        QFETCH(int, lineStyle);
        QFETCH(QString, bits);

        Table table(QUuid(), nullptr, QSize(8, 20));
        const TableSelection selected(selection);
        // The cells are made beforehand because an edge edit creates only the cells on that edge.
        // Otherwise the cells off the edge would be missing and show as -1 instead of 0.
        for (const CellCoords& coords : selected.cellCoords())
            table.createCell(coords);
        // Without lines to remove, the clearing row would pass even if setting style 0 did
        // nothing.
        if (lineStyle == 0) {
            // Clearing: the lines are there first.
            TableCursor(&table, selected).setFrameStyle(position, 1);
        }
        TableCursor cursor(&table, selected);
        cursor.setFrameStyle(position, lineStyle);
        // The expected strings depend on the order in which the selection lists its positions: row
        // by row, as in A1 B1 A2 B2.
        QStringList addresses;
        for (const CellCoords& coords : selected.cellCoords())
            addresses << coords.toString();
        QCOMPARE(frameBits(&table, addresses), bits);
        bool uniform = false;
        // Reading the same position must return the style that was written, so 0 after clearing
        // and not -1.
        QCOMPARE(cursor.frameStyle(position, &uniform), lineStyle);
        QVERIFY(uniform);
    }

    void frameQueries()
    {
        Table table(QUuid(), nullptr, QSize(8, 20));
        put(&table, QStringLiteral("A1"), QStringLiteral("1"));
        put(&table, QStringLiteral("A2"), QStringLiteral("2"));
        put(&table, QStringLiteral("A3"), QStringLiteral("3"));
        bool uniform = false;
        // Two separate ranges do not form one rectangle, and the cursor answers -1 for their edge.
        QCOMPARE(TableCursorConst(&table, TableSelection(QStringLiteral("A1,C1"))).frameStyle(TableCursorConst::LeftEdge), -1);
        // A single column has no line between columns. That counts as no line everywhere, so the
        // answer is 0 and uniform rather than -1.
        QCOMPARE(TableCursorConst(&table, TableSelection(QStringLiteral("A1:A3"))).frameStyle(TableCursorConst::InnerVertical, &uniform), 0);
        QVERIFY(uniform);
        // A differing line answers the first cell's style, not uniform.
        cellAt(&table, QStringLiteral("A2"))->setFrameStyle(TableCell::FrameNone | TableCell::FrameLeftBold);
        // A1 comes first and has no left line, so the answer is 0 although A2 has a bold one.
        QCOMPARE(TableCursorConst(&table, TableSelection(QStringLiteral("A1:A3"))).frameStyle(TableCursorConst::LeftEdge, &uniform), 0);
        QVERIFY(!uniform);
        QCOMPARE(TableCursorConst(&table, TableSelection(QStringLiteral("A1:A3"))).frameStyle(9, &uniform), 0);
    }

    // Every edit over a selection is one step of the document's history,
    // the cells it had to make included; its undo leaves the table as it
    // was. An edit that changes nothing records nothing.
    void editsAreOneStep_data()
    {
        // Existing lists the cells made before the edit, separated by commas. An empty stepText
        // means the text of the step is not compared, and cellsAfter counts the cells in the whole
        // table.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("stepText");
        QTest::addColumn<int>("cellsAfter");

        // 26 columns by 100 rows make 2600 new cells, and creating and formatting them all must
        // still be a single step.
        QTest::newRow("bold on an empty sheet") << "" << "A1:Z100" << "bold" << 1
                                                << "change font weight for cells A1:Z100" << 2600;
        QTest::newRow("alignment on an empty block") << "" << "A1:B2" << "alignment right" << 1
                                                     << "change cell alignment" << 4;
        QTest::newRow("font on one empty position") << "" << "C3" << "font" << 1 << "change font for cells C3" << 1;
        QTest::newRow("font on one cell") << "C3" << "C3" << "font" << 1 << "" << 1;
        QTest::newRow("italic on three cells") << "A1,A2,A3" << "A1:A3" << "italic" << 1
                                               << "change font italic for cells A1:A3" << 3;
        // Fresh cells already have the default alignment, so setting it again must leave the
        // history empty.
        QTest::newRow("alignment that is there already") << "A1,B1" << "A1:B1" << "alignment default" << 0 << "" << 2;
        // Only A1 exists. Deleting must not create A2 first, so no cell is left afterwards.
        QTest::newRow("delete where one cell is") << "A1" << "A1:A2" << "delete" << 1 << "" << 0;
        QTest::newRow("delete two cells") << "A1,A2" << "A1:A2" << "delete" << 1 << "delete cells" << 0;
        QTest::newRow("delete on empty positions") << "" << "A1:B2" << "delete" << 0 << "" << 0;
        // B2 is there and the other three positions of the block are created by the lock, which
        // gives 4 cells.
        QTest::newRow("lock a mixed block") << "B2" << "B2:C3" << "lock" << 1 << "lock/unlock cells" << 4;
        // Only A2, B2 and C2 lie on the bottom edge, so 3 cells are created, not 6.
        QTest::newRow("a bottom edge") << "" << "A1:C2" << "frame" << 1 << "change frame style" << 3;
        // Each cell changes place on its own; the swap is one step.
        QTest::newRow("row down past a filled row") << "A1,B1,A2" << "A1:Z1" << "row down" << 1 << "swap rows" << 3;
        // A1:Z1 covers all 26 columns of the document, which a row command needs. Both cells move
        // to row 2 and nothing is created in the row left behind.
        QTest::newRow("row down into an empty row") << "A1,B1" << "A1:Z1" << "row down" << 1 << "swap rows" << 2;
        // A1 moves to the empty B1 while A2 and B2 trade places, so the count stays at 3.
        QTest::newRow("column right") << "A1,A2,B2" << "A1:A100" << "column right" << 1 << "swap columns" << 3;
    }

    void editsAreOneStep()
    {
        QFETCH(QString, existing);
        QFETCH(QString, selection);
        QFETCH(QString, edit);
        QFETCH(int, steps);
        QFETCH(QString, stepText);
        QFETCH(int, cellsAfter);

        // Rows come first here, 100 rows by 26 columns, the reverse of the QSize order used for a
        // bare Table.
        Orbel::Test::TableDocument doc(100, 26);
        Table* table = doc.table();
        QVERIFY(table);
        // Each cell holds its own address as text, so the XML shows where a moved cell came from.
        // An empty list makes no cells, because empty parts are skipped.
        for (const QString& address : existing.split(QLatin1Char(','), Qt::SkipEmptyParts))
            put(table, address, address);
        // Drops whatever the setup recorded, so the count below belongs to the edit alone. The
        // snapshots are taken after the setup for the same reason.
        doc.history()->clear();
        const QString before = table->toXmlString();
        const int cellsBefore = table->cellCount();

        TableCursor cursor(table, TableSelection(selection));
        runEdit(cursor, edit, table);
        QCOMPARE(doc.history()->count(), steps);
        QCOMPARE(table->cellCount(), cellsAfter);
        if (!stepText.isEmpty())
            QCOMPARE(doc.history()->undoText(), stepText);
        // Without a step there is nothing to undo or redo.
        if (steps == 0)
            return;
        // Taken before the undo, so that the redo can be held against the exact state the edit
        // produced.
        const QString after = table->toXmlString();
        doc.history()->undo();
        QCOMPARE(table->toXmlString(), before);
        QCOMPARE(table->cellCount(), cellsBefore);
        doc.history()->redo();
        QCOMPARE(table->toXmlString(), after);
    }

    void boldReachesEveryCell()
    {
        Orbel::Test::TableDocument doc(100, 26);
        Table* table = doc.table();
        put(table, QStringLiteral("B5"), QStringLiteral("text"));
        TableCursor cursor(table, TableSelection(QStringLiteral("A1:C10")));
        cursor.setFontWeight(QFont::Bold);
        bool uniform = false;
        // Empty positions take no part in the font query, so a uniform bold does not prove that
        // every position was reached. The count of 30 cells below, 3 columns by 10 rows, does.
        QVERIFY(cursor.font(&uniform).bold());
        QVERIFY(uniform);
        QCOMPARE(cellAt(table, QStringLiteral("B5"))->displayText(), QStringLiteral("text"));
        QCOMPARE(cursor.cells().size(), 30);
        // The current cell is the first of the selection. A1 was empty before, so it exists only
        // because the edit created it.
        QCOMPARE(cursor.currentCell(), cellAt(table, QStringLiteral("A1")));
    }

    // Structure commands on whole rows and columns of a 5-row, 4-column
    // table, and the selection each hands back.
    void structure_data()
    {
        // Where is the address at which the cell put into B2 must end up; size is columns by rows.
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("where");

        // Column A has no left neighbour, so nothing moves and the selection comes back unchanged.
        QTest::newRow("column left at the edge") << "A1:A5" << "moveColumnLeft" << "A1:A5" << "4x5" << "B2";
        // The returned selection follows the moved column to C, so a repeated command would move
        // the same column on.
        QTest::newRow("column right") << "B1:B5" << "moveColumnRight" << "C1:C5" << "4x5" << "C2";
        QTest::newRow("last column right") << "D1:D5" << "moveColumnRight" << "D1:D5" << "4x5" << "B2";
        QTest::newRow("column left") << "B1:B5" << "moveColumnLeft" << "A1:A5" << "4x5" << "A2";
        QTest::newRow("row up") << "A2:D2" << "moveRowUp" << "A1:D1" << "4x5" << "B1";
        QTest::newRow("last row down") << "A5:D5" << "moveRowDown" << "A5:D5" << "4x5" << "B2";
        QTest::newRow("row down") << "A2:D2" << "moveRowDown" << "A3:D3" << "4x5" << "B3";
        // Two columns are selected but one is inserted, taking the table from 4 to 5. It goes in
        // at C, so the mark in B stays where it is.
        QTest::newRow("insert column into two") << "C1:D5" << "insertColumn" << "C1:D5" << "5x5" << "B2";
        QTest::newRow("insert column before B") << "B1:B5" << "insertColumn" << "B1:B5" << "5x5" << "C2";
        // Again a single insertion for two selected rows: 5 rows become 6 and the mark moves down
        // by one, to B3.
        QTest::newRow("insert row") << "A1:D2" << "insertRow" << "A1:D2" << "4x6" << "B3";
        // Row 1 goes and the mark moves up to B1. The selection keeps its address and now covers
        // the row that moved into that place.
        QTest::newRow("remove rows") << "A1:D1" << "removeRows" << "A1:D1" << "4x4" << "B1";
        QTest::newRow("remove columns") << "A1:A5" << "removeColumns" << "A1:A5" << "3x5" << "A2";
        // B1:B4 leaves out row 5 and is therefore not a whole column, so the command does nothing.
        // The next row does the same with column D left out.
        QTest::newRow("part of a column") << "B1:B4" << "insertColumn" << "B1:B4" << "4x5" << "B2";
        QTest::newRow("part of a row") << "A2:C2" << "moveRowDown" << "A2:C2" << "4x5" << "B2";
    }

    void structure()
    {
        QFETCH(QString, selection);
        QFETCH(QString, command);
        QFETCH(QString, returned);
        QFETCH(QString, size);
        QFETCH(QString, where);

        Table table(QUuid(), nullptr, QSize(4, 5));
        put(&table, QStringLiteral("B2"), QStringLiteral("mark"));
        // The commands are called on a const cursor, so the new selection arrives only in the
        // cursor they return.
        const TableCursor cursor(&table, TableSelection(selection));
        TableCursor result(nullptr);
        if (command == QLatin1String("moveColumnLeft"))
            result = cursor.moveColumnLeft();
        else if (command == QLatin1String("moveColumnRight"))
            result = cursor.moveColumnRight();
        else if (command == QLatin1String("moveRowUp"))
            result = cursor.moveRowUp();
        else if (command == QLatin1String("moveRowDown"))
            result = cursor.moveRowDown();
        else if (command == QLatin1String("insertColumn"))
            result = cursor.insertColumn();
        else if (command == QLatin1String("insertRow"))
            result = cursor.insertRow();
        else if (command == QLatin1String("removeRows"))
            result = cursor.removeRows();
        else if (command == QLatin1String("removeColumns"))
            result = cursor.removeColumns();
        QCOMPARE(result.toString(), returned);
        QCOMPARE(result.editTable(), &table);
        QCOMPARE(QStringLiteral("%1x%2").arg(table.columnCount()).arg(table.rowCount()), size);
        const TableCell* mark = nullptr;
        // The mark is searched for by its text over all cells, since its address is the very thing
        // being tested.
        for (const TableCell* cell : table.cells()) {
            if (cell->displayText() == QLatin1String("mark"))
                mark = cell;
        }
        QVERIFY(mark);
        QCOMPARE(mark->coords().toString(), where);
    }

    void wholeRowsAndColumns()
    {
        Table table(QUuid(), nullptr, QSize(4, 5));
        QVERIFY(TableCursorConst(&table, TableSelection(QStringLiteral("B1:B5"))).spansAllRows());
        QVERIFY(!TableCursorConst(&table, TableSelection(QStringLiteral("B1:B4"))).spansAllRows());
        const TableCursorConst rows(&table, TableSelection(QStringLiteral("A2:D3")));
        QVERIFY(rows.spansAllColumns());
        QCOMPARE(rows.rows().size(), 2);
        // rowAt counts from zero, so index 1 is row 2, the first row of the selection.
        QCOMPARE(rows.rows().first(), table.rowAt(1));
        QCOMPARE(rows.columns().size(), 4);
        const TableCursorConst column(&table, TableSelection(QStringLiteral("B1:B5")));
        // B1:B5 covers all rows but not all columns, and then even columns() is empty. A2:D3 above
        // covers all columns and gets both lists.
        QVERIFY(column.rows().isEmpty());
        QVERIFY(column.columns().isEmpty());
    }

    void withinTheTable_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("within");
        // An empty selection has no range that could lie outside.
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("inside") << "A1:D5" << true;
        // The table ends at D5. One row and one column beyond it still count as within, so E6
        // passes while A7, two rows below, does not.
        QTest::newRow("one row below and one column right") << "E6" << true;
        QTest::newRow("two rows below") << "A7" << false;
        // F is two columns past D. One range too far out is enough to fail, although A1 is inside.
        QTest::newRow("one range outside") << "A1,F1" << false;
    }

    void withinTheTable()
    {
        QFETCH(QString, selection);
        QFETCH(bool, within);
        Table table(QUuid(), nullptr, QSize(4, 5));
        QCOMPARE(TableCursor(&table, TableSelection(selection)).liesWithinTable(), within);
    }

    // setTable moves the edits alone; the queries read the former table
    // until the cursor is assigned again.
    void anotherTableForEdits()
    {
        Table first(QUuid(), nullptr, QSize(4, 5));
        Table second(QUuid(), nullptr, QSize(4, 5));
        // The two tables get different alignments, 36 here and 72 in the second, so each
        // comparison tells which table was read.
        put(&first, QStringLiteral("A1"), QStringLiteral("x"))->setAlignment(4 | 32);
        TableCursor cursor(&first, TableSelection(QStringLiteral("A1")));
        cursor.setTable(&second);
        cursor.setAlignment(8 | 64);
        QCOMPARE(cursor.alignment(), 4 | 32);
        // The second table had no cell at A1; the edit created it there, and the first table kept
        // its 36.
        QCOMPARE(cellAt(&second, QStringLiteral("A1"))->alignment(), 8 | 64);
        // Builds a cursor from the second table and the selection of the old one. After the
        // assignment queries and edits use the same table again.
        cursor = TableCursor(&second, cursor);
        QCOMPARE(cursor.alignment(), 8 | 64);
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output has to be included after
// it; without that the meta-object code would be missing at link time.
ORBEL_TEST_GUILESS_MAIN(TestTableCursor)
#include "tst_tablecursor.moc"
