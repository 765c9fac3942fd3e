// One cell: its defaults, typed input, display and edit texts, the
// alignment merge, copying, and what its own setters record.
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableselection.h"
#include "tests/support/testenvironment.h"

#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QSet>
#include <QTest>
#include <QTime>
#include <QUndoStack>

#include <memory>

using namespace Orbel::TableLib;

// Most checks go through one cell of a small table. The table records undo steps on m_stack only
// in the tests that hand it over with setUndoStack(); the others work without a history.
class TestTableCell : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Table> m_table;
    QUndoStack m_stack;

    // Makes the cell through the table, at B2 unless told otherwise, so it starts with the table's
    // defaults.
    TableCell* cell(int row = 1, int column = 1) { return m_table->createCell(row, column); }

private slots:
    // A fresh table for every test, 8 columns by 20 rows, so A1:H20 is the whole grid.
    void init()
    {
        m_table = std::make_unique<Table>(QUuid(), nullptr, QSize(8, 20));
        m_stack.clear();
    }

    // The table goes while the stack it may point to still exists; the steps are dropped after it,
    // so none reaches the next test.
    void cleanup()
    {
        m_table.reset();
        m_stack.clear();
    }

    // A cell made without a table has to bring its own defaults. Its alignment is 2, where a cell
    // made in a table with untouched defaults has 130.
    void freeCellDefaults()
    {
        TableCell free(QUuid::createUuid(), 2, 3);
        QCOMPARE(free.displayText(), QString());
        QCOMPARE(free.colSpan(), 1);
        QCOMPARE(free.rowSpan(), 1);
        QCOMPARE(free.valueType(), int(TableCell::ValueString));
        QCOMPARE(free.displayType(), int(TableCell::DisplayText));
        QCOMPARE(free.alignment(), 2);
        QCOMPARE(free.frameStyle(), 1);
        QCOMPARE(free.color(), QColor(Qt::black));
        QCOMPARE(free.backgroundColor(), QColor(Qt::transparent));
        QCOMPARE(free.font().family(), QStringLiteral("Arial"));
        QCOMPARE(free.font().pointSize(), 12);
        QCOMPARE(free.table(), nullptr);
    }

    void tableCellTakesTheTableDefaults()
    {
        m_table->setDefaultColor(QColor(1, 2, 3));
        m_table->setDefaultBackgroundColor(QColor(4, 5, 6));
        m_table->setDefaultAlignment(36);
        // Made after the defaults were changed: the test covers what a new cell picks up, not what
        // happens to cells already there.
        TableCell* c = cell();
        QCOMPARE(c->color(), QColor(1, 2, 3));
        QCOMPARE(c->backgroundColor(), QColor(4, 5, 6));
        QCOMPARE(c->alignment(), 36);
        QCOMPARE(c->font(), m_table->defaultFont());
    }

    void spansBelowOneAreIgnored()
    {
        m_table->setUndoStack(&m_stack);
        TableCell* c = cell();
        // Counted once the cell exists, so a step for creating it cannot be taken for one from the
        // setters.
        const int steps = m_stack.count();
        c->setColSpan(0);
        c->setRowSpan(-3);
        QCOMPARE(c->colSpan(), 1);
        QCOMPARE(c->rowSpan(), 1);
        QCOMPARE(m_stack.count(), steps);
    }

    // The numbers are the values of TableCell's type enums. Numbers and formulas come out with
    // alignment 132, the other inputs keep the 130 a table cell starts with.
    void typedInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("valueType");
        QTest::addColumn<int>("displayType");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("formula");

        QTest::newRow("double") << "3.5" << 0 << 0 << 132 << QVariant(3.5) << QString();
        QTest::newRow("int") << "42" << 1 << 1 << 132 << QVariant(42) << QString();
        // The comma is no decimal sign, so this stays text.
        QTest::newRow("comma is text") << "1,5" << 6 << 5 << 130 << QVariant(QStringLiteral("1,5")) << QString();
        // The input is written by the same Qt format the cell has to recognise, so the case does
        // not depend on a spelled-out date.
        QTest::newRow("date") << QDate(2024, 2, 29).toString(Qt::TextDate) << 3 << 2 << 130
                              << QVariant(QDate(2024, 2, 29)) << QString();
        // The input leaves the value to the formula, which A1 (empty) makes 1.
        QTest::newRow("formula") << "=A1+1" << 7 << 0 << 132 << QVariant(1.0) << "=A1+1";
        QTest::newRow("text") << "one two" << 6 << 5 << 130 << QVariant(QStringLiteral("one two")) << QString();
    }

    void typedInput()
    {
        QFETCH(QString, input);
        QFETCH(int, valueType);
        QFETCH(int, displayType);
        QFETCH(int, alignment);
        QFETCH(QVariant, value);
        QFETCH(QString, formula);
        m_table->setUndoStack(&m_stack);
        TableCell* c = cell();
        // Taken after the cell was made, so the difference below belongs to the input alone.
        const int steps = m_stack.count();
        c->setValueFromText(input);
        QCOMPARE(c->valueType(), valueType);
        QCOMPARE(c->displayType(), displayType);
        QCOMPARE(c->alignment(), alignment);
        QCOMPARE(c->value(), value);
        QCOMPARE(c->formula(), formula);
        // The whole input is one step.
        QCOMPARE(m_stack.count(), steps + 1);
        // One undo takes back type and value together, down to the invalid QVariant of an
        // untouched cell.
        m_stack.undo();
        QCOMPARE(c->valueType(), int(TableCell::ValueString));
        QCOMPARE(c->value(), QVariant());
    }

    // The formula lacks its right operand. The message must go on after its fixed beginning, so a
    // bare "Formula error " fails.
    void failedFormulaShowsError()
    {
        TableCell* c = cell();
        c->setValueFromText(QStringLiteral("=1+"));
        QCOMPARE(c->displayText(), QStringLiteral("#ERR"));
        QVERIFY(c->errorText().startsWith(QStringLiteral("Formula error ")));
        QVERIFY(c->errorText().size() > QStringLiteral("Formula error ").size());
    }

    // Hiding empties both texts of a text cell, but a formula cell still hands its formula to the
    // editor.
    void hiddenCells()
    {
        TableCell* text = cell(0, 0);
        text->setValueFromText(QStringLiteral("secret"));
        text->setHidden(true);
        QCOMPARE(text->displayText(), QString());
        QCOMPARE(text->editText(), QString());
        TableCell* formula = cell(0, 1);
        formula->setValueFromText(QStringLiteral("=2*3"));
        formula->setHidden(true);
        QCOMPARE(formula->displayText(), QString());
        QCOMPARE(formula->editText(), QStringLiteral("=2*3"));
    }

    // Expected texts for dates, times and currency come from Qt itself, so they fit the locale the
    // test runs in.
    void displayTypes_data()
    {
        QTest::addColumn<int>("displayType");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("numeric");

        // The display keeps six significant digits, which rounds 1234567.89 to 1.23457e+06; the
        // numeric value keeps them all.
        QTest::newRow("number") << 0 << QVariant(1234567.89) << QStringLiteral("1.23457e+06") << 1234567.89;
        QTest::newRow("integer") << 1 << QVariant(42) << QStringLiteral("42") << 42.0;
        QTest::newRow("date") << 2 << QVariant(QDate(2024, 2, 29)) << QDate(2024, 2, 29).toString(Qt::TextDate)
                              << 0.0;
        QTest::newRow("time") << 3 << QVariant(QTime(13, 14, 15)) << QTime(13, 14, 15).toString(Qt::TextDate) << 0.0;
        const QDateTime when(QDate(2024, 2, 29), QTime(13, 14, 15));
        QTest::newRow("date and time") << 4 << QVariant(when) << when.toString(Qt::TextDate) << 0.0;
        QTest::newRow("text") << 5 << QVariant(QStringLiteral("a")) << QStringLiteral("a") << 0.0;
        // The same bool counts differently by display type: shown as Yes its numeric value is 0,
        // shown as True it is 1.
        QTest::newRow("yes") << 6 << QVariant(true) << QStringLiteral("Yes") << 0.0;
        QTest::newRow("no") << 6 << QVariant(false) << QStringLiteral("No") << 0.0;
        QTest::newRow("true") << 7 << QVariant(true) << QStringLiteral("True") << 1.0;
        QTest::newRow("false") << 7 << QVariant(false) << QStringLiteral("False") << 0.0;
        QTest::newRow("currency") << 8 << QVariant(12.5) << QLocale().toCurrencyString(12.5) << 12.5;
    }

    void displayTypes()
    {
        QFETCH(int, displayType);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QFETCH(double, numeric);
        TableCell* c = cell();
        // setValue() is not typed input: the display type chosen here has to survive it, or the
        // text below would be that of another type.
        c->setDisplayType(displayType);
        c->setValue(value);
        QCOMPARE(c->displayText(), shown);
        QCOMPARE(c->numericValue(), numeric);
        // Several expected texts are built by Qt; if one came out empty, the comparison above
        // would pass on a cell that shows nothing.
        QVERIFY(!shown.isEmpty());
    }

    // An editor opened and closed on a number keeps every digit.
    void editTextOfANumberIsExact()
    {
        TableCell* c = cell();
        c->setValueFromText(QStringLiteral("1234567.89"));
        QCOMPARE(c->displayText(), QStringLiteral("1.23457e+06"));
        QCOMPARE(c->editText(), QStringLiteral("1234567.89"));
        // Typing the display text back in would give 1234570; the edit text has to bring the full
        // number through.
        c->setValueFromText(c->editText());
        QCOMPARE(c->value().toDouble(), 1234567.89);
    }

    // An alignment has a horizontal and a vertical part, added together: 130 is 2 + 128. A single
    // flag replaces its own part: 4 gives 4 + 128 = 132, and 32 gives 32 + 2 = 34. A value with
    // both parts, 36 = 32 + 4, replaces everything. So does 1, which gives 1 and not 129.
    void alignmentMerge_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("result");
        QTest::newRow("horizontal keeps vertical") << 130 << 4 << 132;
        QTest::newRow("vertical keeps horizontal") << 130 << 32 << 34;
        QTest::newRow("combination replaces") << 130 << 36 << 36;
        QTest::newRow("none replaces") << 130 << 1 << 1;
    }

    void alignmentMerge()
    {
        QFETCH(int, start);
        QFETCH(int, set);
        QFETCH(int, result);
        m_table->setUndoStack(&m_stack);
        TableCell* c = cell();
        c->setAlignment(start);
        c->setAlignment(set);
        QCOMPARE(c->alignment(), result);
        // Takes back the second call alone, so the merged value must return to the whole start
        // value, not to one part of it.
        m_stack.undo();
        QCOMPARE(c->alignment(), start);
    }

    // Setting the flag a cell has still records a step, though the value
    // stays.
    void alignmentFlagAlreadySetStillRecords()
    {
        m_table->setUndoStack(&m_stack);
        TableCell* c = cell();
        QCOMPARE(c->alignment(), 130);
        const int steps = m_stack.count();
        // 2 is the horizontal part of 130; merged with the 128 that stays it gives 130 again.
        c->setAlignment(2);
        QCOMPARE(m_stack.count(), steps + 1);
        QCOMPARE(c->alignment(), 130);
    }

    // A move shifts the references by the same distance: one row down turns A1 into A2 and B2 into
    // B3. It leaves two steps on the stack, the move and then the formula, so the undos come in
    // the opposite order.
    void movingAFormulaCellMovesItsReferences()
    {
        m_table->setUndoStack(&m_stack);
        TableCell* c = cell(2, 2);
        c->setValueFromText(QStringLiteral("=A1+B2"));
        c->moveTo(3, 2);
        QCOMPARE(c->formula(), QStringLiteral("=A2+B3"));
        m_stack.undo(); // the formula change
        m_stack.undo(); // the move
        QCOMPARE(c->coords(), CellCoords(2, 2));
        QCOMPARE(c->formula(), QStringLiteral("=A1+B2"));

        // A cell without a formula must not gain one by moving.
        TableCell* plain = cell(5, 5);
        plain->setValueFromText(QStringLiteral("text"));
        plain->moveTo(6, 5);
        QCOMPARE(plain->formula(), QString());
    }

    // With true as the second argument the target keeps its place and its spans: the source's
    // column span of 3 is not taken over and the target's row span of 2 stays. Value and value
    // type are copied.
    void copyFromKeepingCoordinates()
    {
        TableCell* source = cell(0, 0);
        source->setValueFromText(QStringLiteral("7"));
        source->setColSpan(3);
        source->setName(QStringLiteral("seven"));
        TableCell* target = cell(4, 4);
        target->setRowSpan(2);
        target->copyFrom(source, true);
        QCOMPARE(target->coords(), CellCoords(4, 4));
        QCOMPARE(target->rowSpan(), 2);
        QCOMPARE(target->colSpan(), 1);
        QCOMPARE(target->value(), QVariant(7));
        QCOMPARE(target->valueType(), int(TableCell::ValueInt));
    }

    // Keys are matched by case, an unknown key gives -1 and an unknown number an empty text.
    void keysBothWays()
    {
        QCOMPARE(TableCell::valueTypeFromString(QStringLiteral("formula")), 7);
        QCOMPARE(TableCell::valueTypeFromString(QStringLiteral("Formula")), -1);
        QCOMPARE(TableCell::valueTypeToString(9), QString());
        QCOMPARE(TableCell::displayTypeFromString(QStringLiteral("currency")), 8);
        QCOMPARE(TableCell::displayTypeToString(6), QStringLiteral("yesno"));
        // The list has an order of its own, with currency (8) right after the number types, so it
        // must not be sorted or built by counting.
        QCOMPARE(TableCell::displayTypes(), (QList<int>{ 0, 1, 8, 2, 3, 4, 5, 6, 7 }));
        QCOMPARE(TableCell::displayTypeName(4), QStringLiteral("Date & Time"));
    }

    void wordsOfTextCellsOnly()
    {
        TableCell* c = cell();
        c->setValueFromText(QStringLiteral("one two three"));
        QCOMPARE(c->wordCount(), 3);
        QCOMPARE(m_table->wordCount(), 3);
        // A text replaced by a number leaves no words behind.
        c->setValueFromText(QStringLiteral("42"));
        QCOMPARE(c->wordCount(), 0);
        QCOMPARE(m_table->wordCount(), 0);
    }

    // The looks a select-all reads are the looks the cells have, through
    // changes, undo, moves, deletions and a recount after many looks came
    // and went; ranges that leave a cell out get no answer.
    void looksFollowTheCells()
    {
        m_table->setUndoStack(&m_stack);
        // The reference answer: walks the cells one by one and gathers their looks as text, each
        // once.
        const auto looksOfCells = [this] {
            QSet<QString> seen;
            for (const TableCell* each : m_table->cells())
                seen.insert(describe(each->look()));
            return seen;
        };
        // The answer under test, from the table's own record of looks. When answered comes back
        // false, the set says nothing and must not be compared.
        const auto looksOfTable = [this](const QString& ranges, bool* answered) {
            QSet<QString> seen;
            *answered = m_table->visitLooksInRanges(TableSelection(ranges).ranges(), [&seen](const CellLook& look) {
                seen.insert(describe(look));
                return true;
            });
            return seen;
        };
        bool answered = false;
        // A table without cells gives no answer, even for the whole grid.
        QVERIFY(!m_table->visitLooksInRanges(TableSelection(QStringLiteral("A1:H20")).ranges(),
                                             [](const CellLook&) { return true; }));

        // The three cells lie at B2, D3 and C5, so B2:D5 is the smallest range that holds them
        // all. New cells share one look.
        TableCell* a = cell(1, 1);
        TableCell* b = cell(2, 3);
        cell(4, 2);
        QCOMPARE(looksOfTable(QStringLiteral("A1:H20"), &answered).size(), 1);
        QVERIFY(answered);
        QFont bold = a->font();
        bold.setBold(true);
        a->setFont(bold);
        b->setColor(Qt::red);
        QCOMPARE(looksOfTable(QStringLiteral("B2:D5"), &answered), looksOfCells());
        QVERIFY(answered);
        // Bold B2, red D3 and the unchanged C5.
        QCOMPARE(looksOfCells().size(), 3);
        // Takes back the red, the last change; D3 shares its look with C5 again.
        m_stack.undo();
        QCOMPARE(looksOfTable(QStringLiteral("A1:H20"), &answered), looksOfCells());
        QCOMPARE(looksOfCells().size(), 2);

        // B2 leaves the range once it moves to G10; ranges that hold every
        // cell only together are walked cell by cell.
        a->moveTo(9, 6);
        // G10 is now outside, so the looks of the whole table would be the wrong answer for this
        // range.
        looksOfTable(QStringLiteral("B2:D5"), &answered);
        QVERIFY(!answered);
        looksOfTable(QStringLiteral("B2:D5,G10"), &answered);
        QVERIFY(!answered);
        // One range around D3, C5 and G10 is enough for an answer, though it no longer starts at
        // B2.
        QCOMPARE(looksOfTable(QStringLiteral("B3:G10"), &answered), looksOfCells());
        QVERIFY(answered);
        // D3 had the same look as C5, so its look must outlive it: bold and plain remain.
        QVERIFY(m_table->deleteCell(2, 3));
        QCOMPARE(looksOfTable(QStringLiteral("A1:H20"), &answered), looksOfCells());
        QCOMPARE(looksOfCells().size(), 2);
        // C5 was the last plain cell, and its look has to go with it.
        QVERIFY(m_table->deleteCell(4, 2));
        QCOMPARE(looksOfTable(QStringLiteral("A1:H20"), &answered), looksOfCells());
        QCOMPARE(looksOfCells().size(), 1);
        // Gives the table a plain cell again, so that two looks are expected after the colours.
        cell(4, 2);

        // Two hundred colours come and go on one cell: the table counts its
        // cells afresh on the way and still agrees with them.
        for (int i = 0; i < 200; ++i)
            a->setColor(QColor(i, 255 - i, 7));
        QCOMPARE(looksOfTable(QStringLiteral("A1:H20"), &answered), looksOfCells());
        QCOMPARE(looksOfCells().size(), 2);
    }

private:
    // Makes a look comparable as text in a QSet. HexArgb matters: without the alpha, the
    // transparent default background and an opaque black would both read #000000.
    static QString describe(const CellLook& look)
    {
        return look.font.toString() + QLatin1Char('|') + look.color.name(QColor::HexArgb) + QLatin1Char('|')
               + look.backgroundColor.name(QColor::HexArgb) + QLatin1Char('|') + QString::number(look.alignment);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTableCell)
#include "tst_tablecell.moc"
