// The table editor: the input bar turns typed texts into cell values as one
// step each and writes to one cell only; names in the name box; the table
// set box follows the idea; the formatting signals fire on change only; the
// arrow signals leave the table at its ends; an editor without an idea.
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/tableset.h"
#include "model/style/tablestyle.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::TableEditUI::TableEdit;
using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;
using Orbel::TableLib::TableSelection;

namespace {

TableCell* cellAt(const Table* table, const QString& address)
{
    return table->cellAt(CellCoords::fromString(address));
}

void typeIntoBar(TableEdit& editor, const QString& text)
{
    editor.cellValueEdit()->setText(text);
    QTest::keyClick(editor.cellValueEdit(), Qt::Key_Return);
}

} // namespace

class TestTableEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Test::startTableDocumentServices(); }
    void cleanupTestCase() { Orbel::Test::stopTableDocumentServices(); }

    void aNewEditor()
    {
        TableEdit editor(nullptr);
        QVERIFY(editor.table());
        QCOMPARE(editor.table()->rowCount(), 100);
        QCOMPARE(editor.table()->columnCount(), 26);
        QCOMPARE(editor.view()->model(), editor.table());
        QVERIFY(editor.currentCursor().isEmpty());
        QCOMPARE(editor.undoText(), editor.table()->undoText());
    }

    // Typed texts become typed values, each one step of the document.
    void theInputBar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("valueType");
        QTest::addColumn<int>("displayType");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("editText");

        const QString date = QDate(2024, 3, 5).toString(Qt::TextDate);
        QTest::newRow("a decimal") << "3.5" << int(TableCell::ValueDouble) << int(TableCell::DisplayNumber) << 132 << "3.5";
        QTest::newRow("an integer") << "42" << int(TableCell::ValueInt) << int(TableCell::DisplayInteger) << 132 << "42";
        QTest::newRow("a comma") << "1,5" << int(TableCell::ValueString) << int(TableCell::DisplayText) << 130 << "1,5";
        QTest::newRow("a formula") << "=A1+1" << int(TableCell::ValueFormula) << int(TableCell::DisplayNumber) << 132
                                   << "=A1+1";
        QTest::newRow("a date") << date << int(TableCell::ValueDate) << int(TableCell::DisplayDate) << 130 << "";
        QTest::newRow("over a hidden formula") << "=A1+5" << int(TableCell::ValueFormula) << int(TableCell::DisplayNumber)
                                               << 132 << "=A1+5";
    }

    void theInputBar()
    {
        QFETCH(QString, text);
        QFETCH(int, valueType);
        QFETCH(int, displayType);
        QFETCH(int, alignment);
        QFETCH(QString, editText);

        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        if (QTest::currentDataTag() == QByteArrayLiteral("over a hidden formula")) {
            TableCell* hidden = table->createCell(1, 1);
            hidden->setValueFromText(QStringLiteral("=1+1"));
            hidden->setHidden(true);
        }
        doc.history()->clear();
        TableEdit editor(doc.idea);
        editor.setTable(table);
        editor.setSelection(TableSelection(QStringLiteral("B2")));
        QCOMPARE(editor.cellNameCombo()->currentText(), QStringLiteral("B2"));
        typeIntoBar(editor, text);

        const TableCell* cell = cellAt(table, QStringLiteral("B2"));
        QVERIFY(cell);
        QCOMPARE(cell->valueType(), valueType);
        QCOMPARE(cell->displayType(), displayType);
        QCOMPARE(cell->alignment(), alignment);
        if (!editText.isEmpty())
            QCOMPARE(cell->editText(), editText);
        if (valueType == TableCell::ValueDate)
            QCOMPARE(cell->value().toDate(), QDate(2024, 3, 5));
        QCOMPARE(doc.history()->count(), 1);
        QCOMPARE(table->cellCount(), 1);
        // Leaving the bar without a change records nothing more.
        emit editor.cellValueEdit()->editingFinished();
        QCOMPARE(doc.history()->count(), 1);
    }

    // The text goes to the cell the name box names, and only there.
    void returnWritesOnce()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        table->createCell(3, 3)->setValueFromText(QStringLiteral("1"));
        doc.history()->clear();
        TableEdit editor(doc.idea);
        editor.setTable(table);
        editor.setSelection(TableSelection(QStringLiteral("B2")));
        editor.cellNameCombo()->setCurrentText(QStringLiteral("D4"));
        typeIntoBar(editor, QStringLiteral("7"));
        QCOMPARE(cellAt(table, QStringLiteral("D4"))->value(), QVariant(7));
        QVERIFY(!cellAt(table, QStringLiteral("B2")));
        QCOMPARE(doc.history()->count(), 1);

        // A block in the box: the text goes to its first cell, never to a
        // cell the block's text happens to spell (A1:B2 read as A12).
        table->createCell(11, 0)->setValueFromText(QStringLiteral("keep"));
        editor.setSelection(TableSelection(QStringLiteral("A1:B2")));
        QCOMPARE(editor.cellNameCombo()->currentText(), QStringLiteral("A1:B2"));
        typeIntoBar(editor, QStringLiteral("8"));
        QCOMPARE(cellAt(table, QStringLiteral("A1"))->value(), QVariant(8));
        QCOMPARE(cellAt(table, QStringLiteral("A12"))->displayText(), QStringLiteral("keep"));
    }

    // A named cell: the name box lists its name, then its address.
    void namingACell()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        TableEdit editor(doc.idea);
        editor.setTable(table);
        editor.setSelection(TableSelection(QStringLiteral("B3")));
        doc.history()->clear();
        editor.setSelectedCellName(QStringLiteral("total"));
        QCOMPARE(cellAt(table, QStringLiteral("B3"))->name(), QStringLiteral("total"));
        QCOMPARE(doc.history()->count(), 1);
        QCOMPARE(editor.cellNameCombo()->count(), 2);
        QCOMPARE(editor.cellNameCombo()->itemText(0), QStringLiteral("total"));
        QCOMPARE(editor.cellNameCombo()->itemText(1), QStringLiteral("B3"));
        QCOMPARE(editor.cellNameCombo()->currentText(), QStringLiteral("total"));
        // An empty name for a position without a cell makes nothing.
        editor.setSelection(TableSelection(QStringLiteral("C3")));
        editor.setSelectedCellName(QString());
        QVERIFY(!cellAt(table, QStringLiteral("C3")));
        // The name reaches the cell through the bar as well.
        editor.setSelection(TableSelection(QStringLiteral("A1")));
        editor.cellNameCombo()->setCurrentText(QStringLiteral("total"));
        typeIntoBar(editor, QStringLiteral("9"));
        QCOMPARE(cellAt(table, QStringLiteral("B3"))->value(), QVariant(9));
    }

    // The set box lists the document's table sets, follows the idea and
    // changes it as one step.
    void theTableSetBox()
    {
        Orbel::Test::TableDocument doc;
        Orbel::Document::TableStyle* style = doc.idea->documentSettings()->tableStyle();
        QVERIFY(style);
        while (style->styleSetNames().size() < 3) {
            Orbel::Document::TableSet set;
            set.setName(QStringLiteral("Set %1").arg(style->styleSetNames().size() + 1));
            style->addTableSet(set);
        }
        doc.history()->clear();
        TableEdit editor(doc.idea);
        editor.setTable(doc.table());
        QCOMPARE(editor.tableSetCombo()->count(), int(style->styleSetNames().size()));
        QCOMPARE(editor.tableSetCombo()->currentIndex(), doc.idea->tableSetIndex());
        QCOMPARE(doc.history()->count(), 0);
        editor.tableSetCombo()->setCurrentIndex(2);
        QCOMPARE(doc.idea->tableSetIndex(), 2);
        QCOMPARE(doc.history()->count(), 1);
        doc.history()->undo();
        QCOMPARE(editor.tableSetCombo()->currentIndex(), doc.idea->tableSetIndex());
    }

    // The nine formatting signals fire when what they report changes, and
    // a selection of empty positions leaves them quiet.
    void formattingSignals()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        TableCell* bold = table->createCell(0, 0);
        bold->setValueFromText(QStringLiteral("bold"));
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
        table->createCell(0, 1)->setValueFromText(QStringLiteral("plain"));
        TableEdit editor(doc.idea);
        editor.setTable(table);
        editor.setSelection(TableSelection(QStringLiteral("B1")));

        QSignalSpy fontSpy(&editor, &TableEdit::editFontChanged);
        QSignalSpy boldSpy(&editor, &TableEdit::editFontBoldChanged);
        QSignalSpy colorSpy(&editor, &TableEdit::editTextColorChanged);
        QSignalSpy sizeSpy(&editor, &TableEdit::editFontSizeChanged);
        editor.setSelection(TableSelection(QStringLiteral("A1:B1")));
        QCOMPARE(fontSpy.count(), 1);
        QCOMPARE(fontSpy.last().at(1).toBool(), false);
        QCOMPARE(fontSpy.last().at(0).value<QFont>(), font);
        QCOMPARE(boldSpy.count(), 1);
        QCOMPARE(boldSpy.last().at(1).toBool(), false);
        QCOMPARE(colorSpy.count(), 0);
        QCOMPARE(sizeSpy.count(), 0);
        QVERIFY(!editor.fontUniform());
        QVERIFY(editor.textColorUniform());

        // The same again, then empty positions only: nothing changes.
        editor.setSelection(TableSelection(QStringLiteral("A1:B1")));
        editor.setSelection(TableSelection(QStringLiteral("D5:E6")));
        QCOMPARE(fontSpy.count(), 1);
        QCOMPARE(boldSpy.count(), 1);

        // Bold through the editor: every cell bold, one step.
        editor.setSelection(TableSelection(QStringLiteral("A1:B1")));
        doc.history()->clear();
        editor.setFontWeight(QFont::Bold);
        QCOMPARE(doc.history()->count(), 1);
        QVERIFY(editor.cachedBold());
        QVERIFY(editor.boldUniform());
        QCOMPARE(boldSpy.last().at(0).toBool(), true);
        QCOMPARE(boldSpy.last().at(1).toBool(), true);
    }

    // What the bar reports for a selection is read from its cell nearest the
    // top-left, agreeing only where every selected cell agrees, however the
    // selection is laid out and however many empty positions it spans.
    void formattingOfSelections_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("boldUniform");
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("colorUniform");
        QTest::addColumn<QString>("cursorColor");
        // The table: B2 bold red, C2 and B3 red, E4 blue, in the order made
        // E4, C2, B3, B2.
        QTest::newRow("whole table") << "A1:F40" << true << false << "#ff0000" << false << "#000000";
        QTest::newRow("block of the red cells") << "A1:C3" << true << false << "#ff0000" << true << "#ff0000";
        QTest::newRow("one cell, looked up") << "C2" << false << true << "#ff0000" << true << "#ff0000";
        QTest::newRow("two ranges, first in the upper") << "B3,C2:C3" << false << true << "#ff0000" << true
                                                        << "#ff0000";
        QTest::newRow("corners given the wrong way") << "F40:C2" << false << true << "#ff0000" << false
                                                     << "#000000";
        QTest::newRow("overlapping ranges") << "A1:C3,B2:E4" << true << false << "#ff0000" << false << "#000000";
        QTest::newRow("far column") << "E1:E40" << false << true << "#0000ff" << true << "#0000ff";
        QTest::newRow("farther than there are cells") << "D1:D40,E4" << false << true << "#0000ff" << true
                                                      << "#0000ff";
    }

    void formattingOfSelections()
    {
        QFETCH(QString, selection);
        QFETCH(bool, bold);
        QFETCH(bool, boldUniform);
        QFETCH(QString, color);
        QFETCH(bool, colorUniform);
        QFETCH(QString, cursorColor);
        Table table(QUuid(), nullptr, QSize(6, 40));
        table.setDefaultColor(QColor(Qt::black));
        const auto make = [&table](const QString& at, const QColor& colour, bool isBold) {
            const CellCoords coords = CellCoords::fromString(at);
            TableCell* cell = table.createCell(coords.row, coords.column);
            cell->setValueFromText(at);
            cell->setColor(colour);
            QFont font = table.defaultFont();
            font.setBold(isBold);
            cell->setFont(font);
        };
        make(QStringLiteral("E4"), QColor(Qt::blue), false);
        make(QStringLiteral("C2"), QColor(Qt::red), false);
        make(QStringLiteral("B3"), QColor(Qt::red), false);
        make(QStringLiteral("B2"), QColor(Qt::red), true);
        TableEdit editor(nullptr);
        editor.setTable(&table);
        editor.setSelection(TableSelection(selection));
        QCOMPARE(editor.cachedBold(), bold);
        QCOMPARE(editor.boldUniform(), boldUniform);
        QCOMPARE(editor.cachedTextColor().name(), color);
        QCOMPARE(editor.textColorUniform(), colorUniform);
        QVERIFY(editor.fontFamilyUniform());
        QVERIFY(editor.pointSizeUniform());
        QCOMPARE(editor.currentCursor().formatting().color.name(), cursorColor);
    }

    // Up in the first row and Down in the last leave the editor while the
    // switch is on, with the current column; otherwise the view moves.
    void arrowSignals_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("up");
        QTest::addColumn<int>("down");
        QTest::newRow("up at the top") << true << 0 << int(Qt::Key_Up) << 1 << 0;
        QTest::newRow("down at the bottom") << true << 2 << int(Qt::Key_Down) << 0 << 1;
        QTest::newRow("up inside") << true << 1 << int(Qt::Key_Up) << 0 << 0;
        QTest::newRow("switched off") << false << 0 << int(Qt::Key_Up) << 0 << 0;
    }

    void arrowSignals()
    {
        QFETCH(bool, on);
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(int, up);
        QFETCH(int, down);
        TableEdit editor(nullptr);
        Table table(QUuid(), nullptr, QSize(4, 3));
        editor.setTable(&table);
        QVERIFY(!editor.emitsArrowSignals());
        editor.setEmitArrowSignals(on);
        editor.view()->setCurrentIndex(table.index(row, 2));
        QSignalSpy upSpy(&editor, &TableEdit::arrowUpHitAtTop);
        QSignalSpy downSpy(&editor, &TableEdit::arrowDownHitAtBottom);
        QTest::keyClick(editor.view(), Qt::Key(key));
        QCOMPARE(upSpy.count(), up);
        QCOMPARE(downSpy.count(), down);
        const QSignalSpy& fired = up ? upSpy : downSpy;
        if (up || down)
            QCOMPARE(fired.first().at(0).toInt(), 2);
    }

    // Without an idea the set box is empty and editing works.
    void anEditorWithoutAnIdea()
    {
        TableEdit editor(nullptr);
        QCOMPARE(editor.tableSetCombo()->count(), 0);
        Table table(QUuid(), nullptr, QSize(4, 3));
        editor.setTable(&table);
        editor.setSelection(TableSelection(QStringLiteral("A1")));
        typeIntoBar(editor, QStringLiteral("5"));
        QCOMPARE(table.cellAt(0, 0)->value(), QVariant(5));
        editor.tableSetCombo()->addItem(QStringLiteral("x"));
        editor.handleTableSetChanged(QUuid(), 0);
    }

    // A table that goes leaves an editor that does nothing.
    void aTableThatGoes()
    {
        TableEdit editor(nullptr);
        auto table = std::make_unique<Table>(QUuid(), nullptr, QSize(4, 3));
        editor.setTable(table.get());
        editor.setSelection(TableSelection(QStringLiteral("A1")));
        table.reset();
        QCOMPARE(editor.undoText(), QStringLiteral("Nothing to undo"));
        QVERIFY(!editor.canUndo());
        editor.editCopy();
        editor.editDelete();
        editor.setFontWeight(QFont::Bold);
        QVERIFY(!editor.canPaste());
    }
};

ORBEL_TEST_MAIN(TestTableEdit)
#include "tst_tableedit.moc"
