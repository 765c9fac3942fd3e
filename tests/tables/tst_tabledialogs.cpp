// The cell and table properties dialogs: what they show of the selection or
// the table, the marks of changed pages, what Apply writes (and leaves
// alone), and the history steps it makes.
#include "model/ops/documentundostack.h"
#include "tables/editor/tablecellpropertiesdialog.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tablepropertiesdialog.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using Orbel::TableEditUI::TableCellPropertiesDialog;
using Orbel::TableEditUI::TableEdit;
using Orbel::TableEditUI::TablePropertiesDialog;
using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;
using Orbel::TableLib::TableCursor;
using Orbel::TableLib::TableSelection;

namespace {

// Returns the raw tab texts in tab order, so comparisons have to include the mnemonic ampersands
// and the " *" that marks a changed page.
QStringList tabTitles(const QTabWidget* tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// Takes an address such as "B1" and gives the cell itself, not a copy. The callers dereference the
// result at once, so use it only for positions where a cell exists.
TableCell* cellAt(const Table* table, const QString& address)
{
    return table->cellAt(CellCoords::fromString(address));
}

} // namespace

// Qt Test runs the private slots as test functions, with initTestCase before the first and
// cleanupTestCase after the last. Each test builds its own table and dialog, so no state passes
// between them except the services started once for the whole class.
class TestTableDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Test::startTableDocumentServices(); }
    void cleanupTestCase() { Orbel::Test::stopTableDocumentServices(); }

    // The dialog shows what the selected cells share; a changed page is
    // marked until the dialog is filled again.
    void theCellDialogShowsTheSelection()
    {
        // The size is columns by rows, while createCell takes the row first: createCell(1, 0) is
        // A2. This table stands alone, without a document, so the test looks at the dialog only
        // and counts no history steps.
        Table table(QUuid(), nullptr, QSize(8, 20));
        TableCell* a1 = table.createCell(0, 0);
        a1->setValueFromText(QStringLiteral("1.5"));
        a1->setAlignment(4 | 32);
        TableCell* a2 = table.createCell(1, 0);
        a2->setValueFromText(QStringLiteral("2.5"));
        a2->setAlignment(4 | 32);
        // Only A2 gets a span, so the two cells agree on alignment but not on row span. The span
        // box is expected to show 1 for this mix.
        a2->setRowSpan(2);

        TableCellPropertiesDialog dialog;
        QCOMPARE(tabTitles(dialog.propertiesTW),
                 QStringList({ "&General", "A&lignment", "F&ont", "&Color", "Row/Column &Span", "&Protection" }));
        dialog.setTableCursor(TableCursor(&table, TableSelection(QStringLiteral("A1:A2"))));
        QCOMPARE(dialog.selectedCellsLE->text(), QStringLiteral("A1:A2"));
        QCOMPARE(dialog.displayTypeCB->currentData().toInt(), int(TableCell::DisplayNumber));
        // The cells hold one combined number, 4 | 32 = 36, which the dialog splits: 4 selects the
        // horizontal entry and 32 the vertical one.
        QCOMPARE(dialog.horizontalAlignmentCB->currentData().toInt(), 4);
        QCOMPARE(dialog.verticalAlignmentCB->currentData().toInt(), 32);
        QCOMPARE(dialog.rowSpanSB->value(), 1);
        QCOMPARE(dialog.cellsLockedCB->text(), QStringLiteral("Cells locked"));
        // A1:A2 is one column wide and two rows high. It has no vertical line between cells, but
        // it has one horizontal line, so only the latter box can be used.
        QVERIFY(dialog.borderVerticalInsideCB->isEnabled() == false);
        QVERIFY(dialog.borderHorizontalInsideCB->isEnabled());
        QVERIFY(!dialog.isGeneralChanged());

        dialog.setTextColor(Qt::red);
        QVERIFY(dialog.isColorChanged());
        // The list is searched for a whole title, so "&Color *" and "&Color" never match each
        // other. That makes the check after refilling a real test that the mark is gone.
        QVERIFY(tabTitles(dialog.propertiesTW).contains(QStringLiteral("&Color *")));
        // The red was never applied. Filling the dialog again drops it along with the mark, and
        // the single cell turns the box labels to the singular.
        dialog.setTableCursor(TableCursor(&table, TableSelection(QStringLiteral("A1"))));
        QVERIFY(!dialog.isColorChanged());
        QVERIFY(tabTitles(dialog.propertiesTW).contains(QStringLiteral("&Color")));
        QCOMPARE(dialog.cellsLockedCB->text(), QStringLiteral("Cell locked"));
        QCOMPARE(dialog.cellsHiddenCB->text(), QStringLiteral("Cell hidden"));
    }

    // Apply writes the changed pages only, each through the cursor; an
    // unchanged page leaves differing cells as they are.
    void applyWritesChangedPages()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        table->createCell(0, 0)->setValueFromText(QStringLiteral("1"));
        TableCell* b1 = table->createCell(0, 1);
        b1->setValueFromText(QStringLiteral("x"));
        b1->setColor(Qt::blue);
        // Clearing the history after the cells are set up makes the counts below cover only what
        // the dialog records.
        doc.history()->clear();

        TableCellPropertiesDialog dialog;
        dialog.setTableCursor(TableCursor(table, TableSelection(QStringLiteral("A1:B1"))));
        // The entry is looked up by its stored value, not its position, so reordering the box does
        // not disturb the test.
        dialog.horizontalAlignmentCB->setCurrentIndex(dialog.horizontalAlignmentCB->findData(8));
        QVERIFY(dialog.isAlignmentChanged());
        dialog.handleApplyClicked();
        // The mask 30 is 2 + 4 + 8 + 16. It drops a vertical part such as 32, so only the
        // horizontal setting is compared.
        QCOMPARE(cellAt(table, QStringLiteral("A1"))->alignment() & 30, 8);
        QCOMPARE(cellAt(table, QStringLiteral("B1"))->alignment() & 30, 8);
        // B1 alone was made blue. Had Apply written the untouched colour page too, both cells
        // would have ended with one colour.
        QCOMPARE(cellAt(table, QStringLiteral("B1"))->color(), QColor(Qt::blue));
        QCOMPARE(doc.history()->count(), 1);
        // Applying again changes nothing and records nothing.
        dialog.handleApplyClicked();
        QCOMPARE(doc.history()->count(), 1);

        // The colours differed: the table default chosen reaches both.
        dialog.setTextColor(table->defaultColor());
        dialog.handleApplyClicked();
        // Choosing the default must count as a change while the cells differ. If the dialog
        // compared the choice with the default alone, B1 would stay blue and no second step would
        // appear.
        QCOMPARE(cellAt(table, QStringLiteral("B1"))->color(), table->defaultColor());
        QCOMPARE(doc.history()->count(), 2);
    }

    // The protection boxes show what the cells hold and write only what
    // the user set: ticking "hidden" never unlocks cells.
    void protection_data()
    {
        QTest::addColumn<QString>("locked");
        QTest::addColumn<QString>("action");
        // A Qt::CheckState kept as an int, the state expected before the action is carried out.
        QTest::addColumn<int>("lockedBox");
        QTest::addColumn<QString>("lockedAfter");
        QTest::addColumn<QString>("hiddenAfter");

        QTest::newRow("locked, hidden ticked") << "A1,A2" << "hide" << int(Qt::Checked) << "A1 A2" << "A1 A2";
        QTest::newRow("unlocked, hidden ticked") << "" << "hide" << int(Qt::Unchecked) << "" << "A1 A2";
        // One locked cell of two gives a partly checked box. Hiding must leave that box unwritten,
        // so A1 stays locked and A2 stays unlocked.
        QTest::newRow("mixed, hidden ticked") << "A1" << "hide" << int(Qt::PartiallyChecked) << "A1" << "A1 A2";
        QTest::newRow("mixed, unlocked") << "A1" << "unlock" << int(Qt::PartiallyChecked) << "" << "";
        // In Qt a partly checked box already counts as checked, so going to fully checked does not
        // emit toggled(). The dialog has to notice this change by the check state itself.
        QTest::newRow("mixed, locked") << "A1" << "lock" << int(Qt::PartiallyChecked) << "A1 A2" << "";
    }

    // Runs once for each row of protection_data, which Qt Test pairs with it by the _data suffix.
    void protection()
    {
        QFETCH(QString, locked);
        QFETCH(QString, action);
        QFETCH(int, lockedBox);
        QFETCH(QString, lockedAfter);
        QFETCH(QString, hiddenAfter);

        Table table(QUuid(), nullptr, QSize(8, 20));
        table.createCell(0, 0)->setValueFromText(QStringLiteral("a"));
        table.createCell(1, 0)->setValueFromText(QStringLiteral("b"));
        // Skipping empty parts matters because splitting an empty list would otherwise yield one
        // blank address to look up.
        for (const QString& address : locked.split(QLatin1Char(','), Qt::SkipEmptyParts))
            cellAt(&table, address)->setLocked(true);

        TableCellPropertiesDialog dialog;
        dialog.setTableCursor(TableCursor(&table, TableSelection(QStringLiteral("A1:A2"))));
        QCOMPARE(int(dialog.cellsLockedCB->checkState()), lockedBox);
        QCOMPARE(dialog.cellsHiddenCB->checkState(), Qt::Unchecked);
        // The target state is set directly instead of by clicking, since a click on a partly
        // checked box would depend on how the box cycles. Any action other than "hide" or "unlock"
        // locks.
        if (action == QLatin1String("hide"))
            dialog.cellsHiddenCB->setCheckState(Qt::Checked);
        else if (action == QLatin1String("unlock"))
            dialog.cellsLockedCB->setCheckState(Qt::Unchecked);
        else
            dialog.cellsLockedCB->setCheckState(Qt::Checked);
        QVERIFY(dialog.isProtectionChanged());
        dialog.handleOkClicked();

        QStringList nowLocked;
        QStringList nowHidden;
        for (const QString& address : { QStringLiteral("A1"), QStringLiteral("A2") }) {
            if (cellAt(&table, address)->isLocked())
                nowLocked << address;
            if (cellAt(&table, address)->isHidden())
                nowHidden << address;
        }
        // The loop visits A1 before A2, so the expected text in the data rows must name them in
        // that order, separated by a space.
        QCOMPARE(nowLocked.join(QLatin1Char(' ')), lockedAfter);
        QCOMPARE(nowHidden.join(QLatin1Char(' ')), hiddenAfter);
    }

    // Opened by the editor: the defaults and the printing border, the
    // defaults first; several changed defaults are one step, an Apply
    // without a change none.
    void theTableDialog()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        TableEdit editor(doc.idea);
        editor.setTable(table);
        editor.tableProperties();
        // Finding the dialog as a child of the editor shows that tableProperties() returned with
        // the dialog still there, so the test can go on to drive it.
        auto* dialog = editor.findChild<TablePropertiesDialog*>();
        QVERIFY(dialog);
        QCOMPARE(tabTitles(dialog->propertiesTW), QStringList({ "&Defaults", "Printing B&order" }));
        QCOMPARE(dialog->propertiesTW->currentWidget(), dialog->defaultsTab);
        QCOMPARE(dialog->borderWidthSB->value(), table->borderLineWidth());
        doc.history()->clear();

        dialog->handleApplyClicked();
        QCOMPARE(doc.history()->count(), 0);

        dialog->setTextColor(Qt::darkGreen);
        dialog->setBackgroundColor(Qt::yellow);
        // The new padding is relative to the current one, so it is a change whatever the table
        // starts with.
        dialog->cellPaddingSB->setValue(table->cellPadding() + 3);
        QVERIFY(tabTitles(dialog->propertiesTW).contains(QStringLiteral("&Defaults *")));
        QVERIFY(tabTitles(dialog->propertiesTW).contains(QStringLiteral("Printing B&order *")));
        // Read before Apply, because the table keeps its old value until then. Afterwards it
        // serves both the check for padding + 3 and the check after undo.
        const int padding = table->cellPadding();
        dialog->handleApplyClicked();
        // Three values from two marked pages make one step, so the single undo below is enough to
        // bring the padding back.
        QCOMPARE(doc.history()->count(), 1);
        QCOMPARE(doc.history()->undoText(), QStringLiteral("Change settings"));
        QCOMPARE(table->defaultColor(), QColor(Qt::darkGreen));
        QCOMPARE(table->defaultBackgroundColor(), QColor(Qt::yellow));
        QCOMPARE(table->cellPadding(), padding + 3);
        QCOMPARE(tabTitles(dialog->propertiesTW), QStringList({ "&Defaults", "Printing B&order" }));
        dialog->handleApplyClicked();
        QCOMPARE(doc.history()->count(), 1);
        doc.history()->undo();
        QCOMPARE(table->cellPadding(), padding);
        dialog->close();

        TablePropertiesDialog withTitle(nullptr, true);
        withTitle.setTable(table, QStringLiteral("Prices"), QStringLiteral("per kilo"));
        // The flag given to the constructor brings a third page, yet the dialog still opens on the
        // defaults page.
        QCOMPARE(withTitle.propertiesTW->count(), 3);
        QCOMPARE(withTitle.propertiesTW->currentWidget(), withTitle.defaultsTab);
        QVERIFY(!withTitle.isGeneralChanged());
        QTest::keyClicks(withTitle.tableTitleLE, QStringLiteral("!"));
        QVERIFY(withTitle.isGeneralChanged());
        withTitle.handleApplyClicked();
        // The title was handed in through setTable, and the edited text is read back from the
        // dialog. The typed mark lands after the existing text.
        QCOMPARE(withTitle.title(), QStringLiteral("Prices!"));
    }

    // The editor opens the cell dialog over its selection.
    void theEditorOpensTheCellDialog()
    {
        Orbel::Test::TableDocument doc;
        TableEdit editor(doc.idea);
        editor.setTable(doc.table());
        editor.setSelection(TableSelection(QStringLiteral("B2:C4")));
        editor.cellProperties();
        auto* dialog = editor.findChild<TableCellPropertiesDialog*>();
        QVERIFY(dialog);
        // With this attribute Qt deletes the dialog once it is closed, so the pointer must not be
        // used after close().
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(dialog->selectedCellsLE->text(), QStringLiteral("B2:C4"));
        // This test creates no cells in B2:C4, so the plural label follows from the size of the
        // selection.
        QCOMPARE(dialog->cellsLockedCB->text(), QStringLiteral("Cells locked"));
        dialog->close();
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included here,
// after the class.
ORBEL_TEST_MAIN(TestTableDialogs)
#include "tst_tabledialogs.moc"
