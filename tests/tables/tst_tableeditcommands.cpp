// The editor's commands and menus: what the cell menu offers for each kind
// of selection, fitting a column, structure commands that select the row or
// column they moved, header menus that keep a whole-column selection, and
// copy and paste through the clipboard as one step.
#include "model/ops/documentundostack.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QTest>

using Orbel::TableEditUI::TableEdit;
using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;
using Orbel::TableLib::TableSelection;

namespace {

// The texts of the menu the editor shows now, separators left out; the
// menu is closed again.
QStringList menuTexts(TableEdit& editor)
{
    // A menu from an earlier call can still be a child of the editor, since menuTexts is called
    // several times on one editor. The children are listed before the new menu is asked for, and
    // only a menu missing from that list counts as the one now shown.
    const QList<QMenu*> before = editor.findChildren<QMenu*>();
    editor.showContextMenu(QPoint(10, 10));
    QMenu* shown = nullptr;
    for (QMenu* menu : editor.findChildren<QMenu*>()) {
        if (!before.contains(menu))
            shown = menu;
    }
    QStringList texts;
    // An empty list matches no row of theCellMenu, so a menu that did not come fails the
    // comparison there and does not crash the test.
    if (!shown)
        return texts;
    for (const QAction* action : shown->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    // The texts are copied out before the menu is closed, because its actions may go with it.
    shown->close();
    return texts;
}

} // namespace

// Every test function builds its own document and editor, so undo counts and selections do not
// carry over. The clipboard is shared by the whole process and is reset in init().
class TestTableEditCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Test::startTableDocumentServices(); }
    void cleanupTestCase() { Orbel::Test::stopTableDocumentServices(); }
    // Runs before each test function and each data row. The exact lists in theCellMenu hold no
    // "&Paste", so table cells left on the clipboard by another test would break them.
    void init() { QGuiApplication::clipboard()->clear(); }

    void theCellMenu_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("texts");

        // The entries shared by every selection that has cells. Texts are compared with their &
        // marks and in menu order, so a changed shortcut letter or a moved entry fails too.
        const QStringList cells = { "Cu&t", "&Copy", "&Delete", "&Format Cells..." };
        // Sizes are written columns first: "8x20" has the columns A to H and the rows 1 to 20.
        QTest::newRow("nothing") << "8x20" << "" << QStringList{ "&Table Properties..." };
        QTest::newRow("one cell") << "8x20" << "B3"
                                  << cells + QStringList{ "Define &Name for cell B3", "&Table Properties..." };
        QTest::newRow("one whole row")
            << "8x20" << "A2:H2"
            << cells + QStringList{ "&Table Properties...", "Fit row to contents", "&Add Row", "&Remove Row",
                                    "&Move Row Up", "M&ove Row Down" };
        QTest::newRow("two whole rows") << "8x20" << "A2:H3"
                                        << cells + QStringList{ "&Table Properties...", "Fit rows to contents",
                                                                "&Remove Rows" };
        // A1:H20 covers every row and every column at once, so both fit entries appear in the
        // plural, while adding, removing and moving are not offered.
        QTest::newRow("every row") << "8x20" << "A1:H20"
                                   << cells + QStringList{ "&Table Properties...", "Fit rows to contents",
                                                           "Fit columns to contents" };
        QTest::newRow("one whole column")
            << "8x20" << "B1:B20"
            << cells + QStringList{ "&Table Properties...", "Fit column to contents", "&Add Column", "&Remove Column",
                                    "&Move Column Left", "M&ove Column Right" };
        // In a table of one row, A1:H1 is a whole row and also all the columns, so a row entry and
        // a columns entry to fit stand together. "&Remove Row" is absent, as it would take the
        // last row.
        QTest::newRow("the row of a one-row table")
            << "8x1" << "A1:H1"
            << cells + QStringList{ "&Table Properties...", "Fit row to contents", "Fit columns to contents",
                                    "&Add Row", "&Move Row Up", "M&ove Row Down" };
    }

    void theCellMenu()
    {
        QFETCH(QString, size);
        QFETCH(QString, selection);
        QFETCH(QStringList, texts);
        // TableDocument takes rows first, the reverse of the size text: "8x1" becomes 1 row and 8
        // columns.
        Orbel::Test::TableDocument doc(size.section(QLatin1Char('x'), 1).toInt(), size.section(QLatin1Char('x'), 0, 0).toInt());
        TableEdit editor(doc.idea);
        editor.setTable(doc.table());
        if (!selection.isEmpty())
            editor.setSelection(TableSelection(selection));
        QCOMPARE(menuTexts(editor), texts);
    }

    // A named cell's entry names it; copied cells make "&Paste" appear.
    void menuEntriesThatFollowState()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        TableEdit editor(doc.idea);
        editor.setTable(table);
        editor.setSelection(TableSelection(QStringLiteral("B3")));
        editor.setSelectedCellName(QStringLiteral("total"));
        QVERIFY(menuTexts(editor).contains(QStringLiteral("Edit cell &name (currently 'total')")));
        QVERIFY(!menuTexts(editor).contains(QStringLiteral("&Paste")));
        // cellAt(2, 1) is B3. The document starts without cells, so the cell used here exists only
        // because naming it above created it.
        table->cellAt(2, 1)->setValueFromText(QStringLiteral("12"));
        editor.editCopy();
        QVERIFY(editor.canPaste());
        QVERIFY(menuTexts(editor).contains(QStringLiteral("&Paste")));
    }

    // Copy, paste elsewhere and cut: each a single step; the cut empties
    // the cells even where nothing could be copied.
    void clipboardCommands()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        table->createCell(1, 1)->setValueFromText(QStringLiteral("1"));
        table->createCell(2, 2)->setValueFromText(QStringLiteral("=B2*2"));
        // Dropping the setup's steps lets count() below count the clipboard commands alone.
        doc.history()->clear();
        TableEdit editor(doc.idea);
        editor.setTable(table);
        editor.setSelection(TableSelection(QStringLiteral("B2:C3")));
        editor.editCopy();
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/orbel-space-table")));
        QCOMPARE(doc.history()->count(), 0);
        editor.setSelection(TableSelection(QStringLiteral("E5")));
        editor.editPaste();
        QCOMPARE(doc.history()->count(), 1);
        // The corner B2 lands on E5, three columns right and three rows down. C3 therefore lands
        // on F6, which is cellAt(5, 5), and its =B2*2 becomes =E5*2. E5 holds the pasted 1, so the
        // value is 2.
        QCOMPARE(table->cellAt(5, 5)->formula(), QStringLiteral("=E5*2"));
        QCOMPARE(table->cellAt(5, 5)->value().toDouble(), 2.0);

        editor.setSelection(TableSelection(QStringLiteral("B2:C3")));
        editor.editCut();
        QCOMPARE(doc.history()->count(), 2);
        QVERIFY(!table->cellAt(1, 1));
        // G10:H11 lies clear of the pasted block E5:F6 and holds no cells, so this cut has nothing
        // to change and must not add a third step.
        editor.setSelection(TableSelection(QStringLiteral("G10:H11")));
        editor.editCut();
        QCOMPARE(doc.history()->count(), 2);
    }

    // Fitting a column to its contents leaves it 3 pixels wider than the
    // contents, in one step; a double-click on the divider does the same.
    void fittingAColumn()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        table->createCell(4, 1)->setValueFromText(QStringLiteral("a text much wider than a column"));
        doc.history()->clear();
        TableEdit editor(doc.idea, nullptr, true);
        editor.setTable(table);
        editor.resize(900, 600);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTableView* view = editor.view();
        // The expected width is the larger of what the cells and the header need.
        // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, hence the
        // cast; the call is virtual, so the table view's own version still runs.
        const int contents = qMax(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(1), view->horizontalHeader()->sectionSizeHint(1));
        editor.setSelection(TableSelection(QStringLiteral("B1:B20")));
        QVERIFY(editor.canAdjustColumnToContents());
        editor.adjustColumnToContents();
        QCOMPARE(view->columnWidth(1), contents + 3);
        QCOMPARE(table->columnWidth(1), contents + 3);
        QCOMPARE(doc.history()->count(), 1);

        doc.history()->undo();
        // The column is made narrow again so that the second fit has something to change. The
        // history is cleared afterwards, which leaves the fit as the only step counted.
        view->setColumnWidth(1, 40);
        doc.history()->clear();
        // The handler is called directly in place of a real double-click on the divider.
        editor.onColumnDoubleClicked(1);
        QCOMPARE(table->columnWidth(1), contents + 3);
        QCOMPARE(doc.history()->count(), 1);

        // Rows fit to their contents without a margin.
        editor.setSelection(TableSelection(QStringLiteral("A5:H5")));
        // Row 5 has the index 4 and holds the long text from the setup.
        const int rowContents = qMax(static_cast<QAbstractItemView*>(view)->sizeHintForRow(4), view->verticalHeader()->sectionSizeHint(4));
        editor.adjustRowToContents();
        QCOMPARE(view->rowHeight(4), rowContents);
    }

    // Structure commands select what they return; a command whose guard
    // says no does nothing.
    void structureCommandsSelect_data()
    {
        // Each row gives the selection, the command run on it, the selection expected afterwards
        // and the address where the cell "mark", which starts in B3, must end up.
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selectedAfter");
        QTest::addColumn<QString>("markAfter");
        QTest::newRow("row up") << "A3:H3" << "moveRowUp" << "A2:H2" << "B2";
        QTest::newRow("row down") << "A3:H3" << "moveRowDown" << "A4:H4" << "B4";
        QTest::newRow("column right") << "B1:B20" << "moveColumnRight" << "C1:C20" << "C3";
        // The new row goes in above the selected one: the mark slides from B3 to B4 while the
        // selection stays at row 3, which is now the new row.
        QTest::newRow("add row") << "A3:H3" << "addRow" << "A3:H3" << "B4";
        QTest::newRow("add column") << "B1:B20" << "addColumn" << "B1:B20" << "C3";
        // With rows 1 and 2 gone the mark rises from B3 to B1, and the same two row positions stay
        // selected.
        QTest::newRow("remove rows") << "A1:H2" << "removeRow" << "A1:H2" << "B1";
        QTest::newRow("not a whole row") << "A3:C3" << "moveRowUp" << "A3:C3" << "B3";
    }

    void structureCommandsSelect()
    {
        QFETCH(QString, selection);
        QFETCH(QString, command);
        QFETCH(QString, selectedAfter);
        QFETCH(QString, markAfter);
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        table->createCell(2, 1)->setValueFromText(QStringLiteral("mark"));
        doc.history()->clear();
        TableEdit editor(doc.idea);
        editor.setTable(table);
        editor.setSelection(TableSelection(selection));
        // Commands are called by name through the meta-object. invokeMethod returns false for a
        // name the editor does not have, so a misspelt command fails here.
        QVERIFY(QMetaObject::invokeMethod(&editor, command.toLatin1().constData()));
        QCOMPARE(editor.currentCursor().toString(), selectedAfter);
        // The editor's own cursor and the view's selection model are checked separately, as one
        // could move without the other.
        QCOMPARE(Table::selectionFromRanges(editor.view()->selectionModel()->selection()).toString(), selectedAfter);
        const TableCell* mark = nullptr;
        // The mark is looked up by its text, since its address is what the command changes.
        for (const TableCell* cell : table->cells()) {
            if (cell->displayText() == QLatin1String("mark"))
                mark = cell;
        }
        QVERIFY(mark);
        QCOMPARE(mark->coords().toString(), markAfter);
        // No step is expected only when both the selection and the mark stayed put, as for A3:C3.
        // "add row" also keeps its selection, but its mark moves to B4, so it counts one step.
        QCOMPARE(doc.history()->count(), selection == selectedAfter && markAfter == QLatin1String("B3") ? 0 : 1);
    }

    // A right click on a header inside a whole-column selection keeps it;
    // on another column it selects that column alone.
    void headerMenus()
    {
        Orbel::Test::TableDocument doc;
        TableEdit editor(doc.idea, nullptr, true);
        editor.setTable(doc.table());
        editor.resize(900, 600);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QHeaderView* columns = editor.view()->horizontalHeader();
        editor.setSelection(TableSelection(QStringLiteral("B1:D20")));
        // A point 5 pixels inside column C, in the header's viewport coordinates. The editor is
        // shown beforehand so that the sections have real positions.
        const QPoint onC(columns->sectionViewportPosition(2) + 5, columns->height() / 2);
        editor.handleHorizontalHeaderContextMenuRequested(onC);
        QCOMPARE(editor.currentCursor().toString(), QStringLiteral("B1:D20"));
        const QPoint onF(columns->sectionViewportPosition(5) + 5, columns->height() / 2);
        editor.handleHorizontalHeaderContextMenuRequested(onF);
        QCOMPARE(editor.currentCursor().toString(), QStringLiteral("F1:F20"));
        QHeaderView* rows = editor.view()->verticalHeader();
        // The same rule for rows: the selection is F1:F20 at this point, row 3 is not selected as
        // a row, and so it replaces the column.
        const QPoint onRow3(rows->width() / 2, rows->sectionViewportPosition(2) + 3);
        editor.handleVerticalHeaderContextMenuRequested(onRow3);
        QCOMPARE(editor.currentCursor().toString(), QStringLiteral("A3:H3"));
        for (QMenu* menu : editor.findChildren<QMenu*>())
            menu->close();
    }
};

ORBEL_TEST_MAIN(TestTableEditCommands)
#include "tst_tableeditcommands.moc"
