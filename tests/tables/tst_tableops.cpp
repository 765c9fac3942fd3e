// Every change of a table is an operation that undoes and redoes, with an
// undo stack attached or run at once without one.
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecellops.h"
#include "tables/model/tablerowcolumn.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tablefixture.h"
#include "tests/tables/helper_tablerecorder.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include <functional>
#include <memory>

using namespace Orbel::TableLib;
using Orbel::Test::TableRecorder;

namespace {

using Change = std::function<void(TableCell*)>;
using Read = std::function<QVariant(const TableCell*)>;

// The font comes in by value, so the font of the cell stays as it is and the caller gets a changed
// copy to hand to setFont().
QFont boldFont(QFont font)
{
    // Bold is the one attribute that differs from the font passed in, so family and size stay
    // equal in the comparison before and after.
    font.setBold(true);
    return font;
}

// Everything a cell keeps, as one text, to compare a cell before and after.
QString snapshot(const TableCell* c)
{
    // The parts stand in a fixed order with a bar between them, so two snapshots are equal when
    // all these parts are. The id is among them, which means a cell rebuilt under another id would
    // not match. The background is written with its alpha value, the text colour without, and of
    // the reference the title alone is compared.
    return QStringList{ c->id().toString(), c->coords().toString(), QString::number(c->colSpan()),
                        QString::number(c->rowSpan()), c->value().toString(), QString::number(c->valueType()),
                        QString::number(c->displayType()), c->formula(), c->name(),
                        QString::number(c->isLocked()), QString::number(c->isHidden()), c->color().name(),
                        c->backgroundColor().name(QColor::HexArgb), c->font().toString(), c->formatString(),
                        c->inputMask(), QString::number(c->alignment()), QString::number(c->frameStyle()),
                        c->bibRef().fieldValue(Orbel::BibRefLib::BibUtils::FieldTitle).toString() }
        .join(QLatin1Char('|'));
}

} // namespace

// QTest carries column values through the meta type system, so both function types are declared to
// it. The macro has to stand at global scope, which is why it follows the end of the unnamed
// namespace.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Read)

class TestTableOps : public QObject
{
    Q_OBJECT

private:
    // Owns the table and the undo stack of the running test. init() makes it anew before a test
    // function and before each of its data rows, so no cell or undo step carries over from one row
    // to the next.
    std::unique_ptr<Orbel::Test::TableFixture> m_fixture;

    // The fixture keeps ownership. The pointer holds until cleanup() resets the fixture.
    Table* table() const { return m_fixture->table.get(); }
    QUndoStack* stack() const { return m_fixture->stack.get(); }
    // Tests that count steps call this before their first change, because changes made earlier run
    // at once and leave no step. Tests that leave it out cover the way without a stack.
    void attachStack() { m_fixture->attachStack(); }

private slots:
    void init() { m_fixture = std::make_unique<Orbel::Test::TableFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // A row pairs a change with the getter that shows it. Both cellOperations() and
    // cellOperations_withoutStack() use the rows, the first on a cell holding "old", the second on
    // a cell without a value. A new row must therefore give a result that differs from both
    // starting points, or the check for a difference fails.
    void cellOperations_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Read>("read");

        // The cell starts at row 1, column 1. The getter reads the coordinates from the same cell
        // pointer after the move, so moving must keep the object and not put a new cell in its
        // place.
        QTest::newRow("coordinates") << Change([](TableCell* c) { c->moveTo(4, 4); })
                                     << Read([](const TableCell* c) { return QVariant(c->coords().toString()); });
        QTest::newRow("column span") << Change([](TableCell* c) { c->setColSpan(3); })
                                     << Read([](const TableCell* c) { return QVariant(c->colSpan()); });
        QTest::newRow("row span") << Change([](TableCell* c) { c->setRowSpan(2); })
                                  << Read([](const TableCell* c) { return QVariant(c->rowSpan()); });
        QTest::newRow("value") << Change([](TableCell* c) { c->setValue(QStringLiteral("new")); })
                               << Read([](const TableCell* c) { return c->value(); });
        QTest::newRow("formula") << Change([](TableCell* c) { c->setFormula(QStringLiteral("=1+2")); })
                                 << Read([](const TableCell* c) { return QVariant(c->formula()); });
        QTest::newRow("name") << Change([](TableCell* c) { c->setName(QStringLiteral("n")); })
                              << Read([](const TableCell* c) { return QVariant(c->name()); });
        QTest::newRow("lock") << Change([](TableCell* c) { c->setLocked(true); })
                              << Read([](const TableCell* c) { return QVariant(c->isLocked()); });
        QTest::newRow("hide") << Change([](TableCell* c) { c->setHidden(true); })
                              << Read([](const TableCell* c) { return QVariant(c->isHidden()); });
        QTest::newRow("colour") << Change([](TableCell* c) { c->setColor(Qt::red); })
                                << Read([](const TableCell* c) { return QVariant(c->color()); });
        QTest::newRow("background") << Change([](TableCell* c) { c->setBackgroundColor(Qt::blue); })
                                    << Read([](const TableCell* c) { return QVariant(c->backgroundColor()); });
        // This row and the next three read the whole font, not one attribute, so any difference
        // between the two QFont objects counts as the change and undo has to bring back an equal
        // font.
        QTest::newRow("font") << Change([](TableCell* c) { c->setFont(boldFont(c->font())); })
                              << Read([](const TableCell* c) { return QVariant(c->font()); });
        QTest::newRow("italic") << Change([](TableCell* c) { c->setFontItalic(true); })
                                << Read([](const TableCell* c) { return QVariant(c->font()); });
        QTest::newRow("underline") << Change([](TableCell* c) { c->setFontUnderline(true); })
                                   << Read([](const TableCell* c) { return QVariant(c->font()); });
        QTest::newRow("weight") << Change([](TableCell* c) { c->setFontWeight(QFont::Black); })
                                << Read([](const TableCell* c) { return QVariant(c->font()); });
        QTest::newRow("format string") << Change([](TableCell* c) { c->setFormatString(QStringLiteral("0.0")); })
                                       << Read([](const TableCell* c) { return QVariant(c->formatString()); });
        QTest::newRow("input mask") << Change([](TableCell* c) { c->setInputMask(QStringLiteral("99")); })
                                    << Read([](const TableCell* c) { return QVariant(c->inputMask()); });
        QTest::newRow("alignment") << Change([](TableCell* c) { c->setAlignment(4); })
                                   << Read([](const TableCell* c) { return QVariant(c->alignment()); });
        // The style is a combination of bits, here 1 + 2 + 32 = 35, and is read back as one
        // number.
        QTest::newRow("frame") << Change([](TableCell* c) { c->setFrameStyle(1 | 2 | 32); })
                               << Read([](const TableCell* c) { return QVariant(c->frameStyle()); });
        // The whole reference goes to the cell in one call, while the getter looks at its title
        // alone. The title is enough to tell the new reference from the empty one the cell had.
        QTest::newRow("reference") << Change([](TableCell* c) {
            Orbel::BibRefLib::BibRefStruct bibRef;
            bibRef.setFieldValue(Orbel::BibRefLib::BibUtils::FieldTitle, QStringLiteral("A title"), true);
            c->setBibRef(bibRef);
        }) << Read([](const TableCell* c) { return c->bibRef().fieldValue(Orbel::BibRefLib::BibUtils::FieldTitle); });
        QTest::newRow("display type") << Change([](TableCell* c) { c->setDisplayType(TableCell::DisplayYesNo); })
                                      << Read([](const TableCell* c) { return QVariant(c->displayType()); });
        // With the stack the cell holds the text "old" when its type changes, without the stack it
        // has no value, so the setter is run in both situations.
        QTest::newRow("value type") << Change([](TableCell* c) { c->setValueType(TableCell::ValueBool); })
                                    << Read([](const TableCell* c) { return QVariant(c->valueType()); });
    }

    // Each is one step that undo and redo exchange, with the same table
    // signals as the change itself.
    void cellOperations()
    {
        // The order of the setup matters: first the stack, then the cell and its value, then the
        // count and the recorder. What is compared afterwards belongs to the tested change alone.
        QFETCH(Change, change);
        QFETCH(Read, read);
        attachStack();
        TableCell* cell = table()->createCell(1, 1);
        cell->setValue(QStringLiteral("old"));
        const QVariant before = read(cell);
        // Creating the cell and giving it a value are steps themselves, so the count is 2 here and
        // has to be 3 after the change.
        const int steps = stack()->count();
        // Made after the setup, so the recorder does not hold the signals of creating the cell and
        // setting "old".
        TableRecorder recorder(table());
        change(cell);
        // A copy, because the recorder goes on collecting during undo and is cleared before redo.
        const QStringList changeEvents = recorder.events;
        const QVariant after = read(cell);
        // Without this check a setter that does nothing would pass the comparisons after undo and
        // redo.
        QVERIFY(after != before);
        QCOMPARE(stack()->count(), steps + 1);
        stack()->undo();
        QCOMPARE(read(cell), before);
        // Drops the events of the undo, so that the list compared at the end holds those of the
        // redo alone.
        recorder.clear();
        stack()->redo();
        QCOMPARE(read(cell), after);
        // The lists are compared as a whole: the same events with the same arguments in the same
        // order. A redo that sends one signal more or less than the first run fails here.
        QCOMPARE(recorder.events, changeEvents);
    }

    // Shares the rows, so an operation added there is tested with and without a stack.
    void cellOperations_withoutStack_data() { cellOperations_data(); }

    // Without a stack every setter takes effect at once and nothing is kept.
    void cellOperations_withoutStack()
    {
        QFETCH(Change, change);
        QFETCH(Read, read);
        // No stack is attached, so the cell is created at once and the value read next is that of
        // a new, empty cell.
        TableCell* cell = table()->createCell(1, 1);
        const QVariant before = read(cell);
        change(cell);
        QVERIFY(read(cell) != before);
        // The change above must not leave anything to undo. The texts then fall back to fixed
        // sentences and do not name a step.
        QVERIFY(!table()->canUndo());
        QCOMPARE(table()->undoText(), QStringLiteral("Nothing to undo"));
        QCOMPARE(table()->redoText(), QStringLiteral("Nothing to redo"));
        // Without a stack of its own the table passes undo and redo on as requests. The spies
        // start after the change and count one request for one call.
        QSignalSpy undoRequests(table(), &Table::requestUndo);
        QSignalSpy redoRequests(table(), &Table::requestRedo);
        table()->undo();
        table()->redo();
        QCOMPARE(undoRequests.count(), 1);
        QCOMPARE(redoRequests.count(), 1);
    }

    // A QUndoStack can merge commands that follow each other. Two values set in a row on the same
    // cell must not be merged, so that undo returns to 1 before it returns to the empty cell.
    void valueChangesStayTwoSteps()
    {
        attachStack();
        TableCell* cell = table()->createCell(0, 0);
        const int steps = stack()->count();
        cell->setValue(1);
        cell->setValue(2);
        QCOMPARE(stack()->count(), steps + 2);
    }

    // The cell gets a value in many of its properties first, since a property left at its default
    // would look restored even if the delete operation had not kept it.
    void deleteAndUndoRestoresEverything()
    {
        attachStack();
        TableCell* cell = table()->createCell(2, 3);
        // Entered as text, the leading equals sign makes this a formula. The display text 3
        // checked after the undo shows that the restored cell still has its result.
        cell->setValueFromText(QStringLiteral("=1+2"));
        cell->setName(QStringLiteral("three"));
        cell->setColor(Qt::darkGreen);
        cell->setBackgroundColor(Qt::yellow);
        cell->setFont(boldFont(cell->font()));
        cell->setAlignment(36);
        cell->setFrameStyle(3);
        cell->setLocked(true);
        cell->setFormatString(QStringLiteral("0.00"));
        cell->setColSpan(2);
        Orbel::BibRefLib::BibRefStruct bibRef;
        bibRef.setFieldValue(Orbel::BibRefLib::BibUtils::FieldTitle, QStringLiteral("Title"), true);
        cell->setBibRef(bibRef);
        // Text and id are taken before the deletion because the old pointer must not be used after
        // it.
        const QString before = snapshot(cell);
        const QUuid id = cell->id();

        QVERIFY(table()->deleteCell(2, 3));
        // The cell has to vanish from both ways of finding it, by position and by id.
        QCOMPARE(table()->cellAt(2, 3), nullptr);
        QCOMPARE(table()->itemById(id), nullptr);
        stack()->undo();
        // Looked up again and not taken from the old pointer, since undo may build a new object.
        // The snapshot contains the id, so the object must come back under the old one.
        TableCell* restored = table()->cellAt(2, 3);
        QVERIFY(restored);
        QCOMPARE(snapshot(restored), before);
        // The lookup by name must work again too, which a cell merely put back at its position
        // would not ensure.
        QCOMPARE(table()->cellByReference(QStringLiteral("three")), restored);
        QCOMPARE(restored->displayText(), QStringLiteral("3"));
        // The redo has to find the restored cell, not the object that was deleted first.
        stack()->redo();
        QCOMPARE(table()->cellAt(2, 3), nullptr);
    }

    void createCellIsOneStep()
    {
        attachStack();
        TableRecorder recorder(table());
        TableCell* cell = table()->createCell(4, 1);
        const QUuid id = cell->id();
        // The fixture's stack is empty when attached, so creating the cell is the first step.
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("create cell"));
        // Coordinates are row first and count from 0: row 4, column 1 is B5.
        QCOMPARE(recorder.descriptions(), QStringList{ QStringLiteral("Cell B5 added") });
        // Creating a cell where one exists returns the existing one and adds no step, so callers
        // may use it to get or create.
        QCOMPARE(table()->createCell(4, 1), cell);
        QCOMPARE(stack()->count(), 1);
        stack()->undo();
        QCOMPARE(table()->cellAt(4, 1), nullptr);
        stack()->redo();
        // Redo must give the cell its first id again. Later operations find their cell by id and
        // would miss a cell created under a new one.
        QCOMPARE(table()->cellAt(4, 1)->id(), id);
    }

    // The second deletion finds no cell, returns false and sends nothing, so the recorder ends
    // with two entries for three calls.
    void withoutStackCellsComeAndGoAtOnce()
    {
        TableRecorder recorder(table());
        QVERIFY(table()->createCell(0, 0));
        QVERIFY(table()->deleteCell(0, 0));
        QVERIFY(!table()->deleteCell(0, 0));
        QCOMPARE(recorder.descriptions(),
                 (QStringList{ QStringLiteral("Cell A1 added"), QStringLiteral("Cell A1 removed") }));
    }

    // An operation finds its cell by id: after the cell is gone it does
    // nothing, once a cell of that id is back it works on that one.
    void operationsFollowTheId()
    {
        // No stack is attached and the operation is not pushed anywhere. The test calls redo() and
        // undo() by hand, which lets it run them while the cell is missing.
        TableCell* cell = table()->createCell(0, 0);
        const QUuid id = cell->id();
        TableCellValueOp op(cell, QVariant(QStringLiteral("held")));
        table()->deleteCell(0, 0);
        // The cell of the operation is deleted by now. Both calls must return without touching the
        // pointer given to the constructor.
        op.redo();
        op.undo();
        // The id is the old one but the position is not, (3,3) in place of (0,0). The operation
        // reaching this cell proves that it searches by id and not by position.
        TableCell* again = table()->addCell(id, 3, 3);
        op.redo();
        QCOMPARE(again->value(), QVariant(QStringLiteral("held")));
        op.undo();
        // Undo gives back the empty value, as neither the first cell nor this one had a value
        // before the operation ran.
        QCOMPARE(again->value(), QVariant());
    }

    void macrosAreAnnounced()
    {
        // Both passes use the same table, the one without a stack first, and the second attaches
        // the stack before anything is recorded.
        for (bool withStack : { false, true }) {
            if (withStack)
                attachStack();
            TableRecorder recorder(table());
            table()->beginMacro(QStringLiteral("group"));
            // Two changes, which would be two steps on their own. Within the macro they count as
            // one, and their events lie between the begin and the end recorded below.
            table()->createCell(0, 0)->setValue(1);
            table()->endMacro();
            QCOMPARE(recorder.events.first(), QStringLiteral("beginMacro(group)"));
            QCOMPARE(recorder.events.last(), QStringLiteral("endMacro"));
            if (withStack)
                QCOMPARE(stack()->count(), 1);
            // Removes the cell so that the second pass creates it again and does not just find it.
            // It comes after the count, because with a stack the deletion is a step of its own.
            table()->deleteCell(0, 0);
        }
    }

    void tablePropertyOperations()
    {
        attachStack();
        QSignalSpy undoAvailable(table(), &Table::undoAvailableChanged);
        // Kept for the end, where the undone table must have this font again. The other defaults
        // are compared with fixed values.
        const QFont font = table()->defaultFont();
        table()->setDefaultFont(boldFont(font));
        table()->setDefaultColor(Qt::red);
        table()->setDefaultBackgroundColor(Qt::black);
        table()->setDefaultAlignment(36);
        table()->setBorderLineWidth(3);
        table()->setCellPadding(7);
        table()->setBorderColor(Qt::green);
        // Seven setters, seven steps. The values were chosen to differ from the defaults checked
        // at the end, since setting an equal value adds no step.
        QCOMPARE(stack()->count(), 7);
        QCOMPARE(stack()->text(0), QStringLiteral("change default font"));
        QVERIFY(undoAvailable.count() >= 1);
        // The width is 3 already, so the setter leaves the stack alone.
        table()->setBorderLineWidth(3);
        QCOMPARE(stack()->count(), 7);
        // Undoes from the newest step to the oldest. The table is then back at its starting
        // values, which shows that the operations kept the old value and not just the new one.
        while (stack()->canUndo())
            stack()->undo();
        QCOMPARE(table()->defaultFont(), font);
        QCOMPARE(table()->defaultColor(), QColor(Qt::black));
        QCOMPARE(table()->defaultBackgroundColor(), QColor(Qt::white));
        QCOMPARE(table()->defaultAlignment(), 130);
        QCOMPARE(table()->borderLineWidth(), 1);
        QCOMPARE(table()->cellPadding(), 4);
        QCOMPARE(table()->borderColor(), QColor(Qt::lightGray));
    }

    void rowAndColumnItems()
    {
        // A row without a table has no index and no parent, yet it must keep a size. Here
        // setSize() has no table to send a signal through and no stack to push on.
        TableRow detached(nullptr, QUuid::createUuid());
        QCOMPARE(detached.index(), -1);
        QCOMPARE(detached.parentItem(), nullptr);
        detached.setSize(40);
        QCOMPARE(detached.size(), 40);

        attachStack();
        TableRow* row = table()->rowAt(3);
        // A row nobody has sized reports -1, so this sets the value it has and must not add a
        // step.
        row->setSize(-1);
        QCOMPARE(stack()->count(), 0);
        TableRecorder recorder(table());
        row->setSize(40);
        QCOMPARE(recorder.events.first(), QStringLiteral("tableRowHeightChanged(3,40)"));
        recorder.clear();
        stack()->undo();
        // Undo returns to -1, the mark of a row without a height of its own, and announces that
        // value as any other height.
        QCOMPARE(row->size(), -1);
        QCOMPARE(recorder.events.first(), QStringLiteral("tableRowHeightChanged(3,-1)"));
        // The casts answer null for an item of another kind: a column is not a row, and a cell is
        // neither row nor column.
        QCOMPARE(TableItem(TableItem::TypeColumn, QUuid(), nullptr).asRow(), nullptr);
        QCOMPARE(table()->createCell(0, 0)->asRowColumn(), nullptr);
    }

    void stateReachesEveryItem()
    {
        TableCell* cell = table()->createCell(0, 0);
        // The state is set on the table alone. A cell, a row and a column are then asked, to show
        // that it is passed down to all three kinds of item.
        table()->setItemState(TableItem::Loading);
        QCOMPARE(cell->itemState(), int(TableItem::Loading));
        QCOMPARE(table()->rowAt(19)->itemState(), int(TableItem::Loading));
        QCOMPARE(table()->columnAt(7)->itemState(), int(TableItem::Loading));
        table()->setItemState(TableItem::Active);
        QCOMPARE(cell->itemState(), int(TableItem::Active));
    }

    void lookups()
    {
        // A table of its own, not the fixture's. The QSize gives columns as width and rows as
        // height, so this is 8 columns by 20 rows. The null id passed in is replaced by a new one.
        Table table(QUuid(), nullptr, QSize(8, 20));
        QVERIFY(!table.id().isNull());
        QCOMPARE(table.rowCount(), 20);
        QCOMPARE(table.columnCount(), 8);
        QCOMPARE(table.cellCount(), 0);
        // A table with rows and columns counts as not empty even while it has no cells.
        QVERIFY(!table.isEmpty());
        // Beyond the table the two answers differ: a missing row has height 0, a missing column
        // has width -1.
        QCOMPARE(table.rowHeight(99), 0);
        QCOMPARE(table.columnWidth(99), -1);
        QVERIFY(!table.isRowVisible(-1));
        QVERIFY(!table.lastUsedCoords().valid);
        // The top left corner of no cells is the largest value in both directions, where a search
        // for a minimum starts. It is marked valid, so a caller cannot recognise the empty list by
        // the flag.
        QCOMPARE(table.topLeftOf({}), CellCoords(INT_MAX, INT_MAX));
        QVERIFY(table.topLeftOf({}).valid);

        TableCell* cell = table.createCell(1, 1);
        cell->setRowSpan(2);
        cell->setColSpan(3);
        // Spans count as used area: row 1 with span 2 ends at row 2, column 1 with span 3 ends at
        // column 3. The spanned position itself still has no cell, as the next check shows.
        QCOMPARE(table.lastUsedCoords(), CellCoords(2, 3));
        QCOMPARE(table.cellAt(2, 3), nullptr);
        // The id lookup covers more than cells: the table finds itself and its rows as well.
        QCOMPARE(table.itemById(table.id()), static_cast<TableItem*>(&table));
        QCOMPARE(table.itemById(table.rowAt(4)->id()), static_cast<TableItem*>(table.rowAt(4)));
        QCOMPARE(table.rowIndex(table.rowAt(4)->id()), 4);

        // Texts that are no coordinates go to this list and leave no gap in the result. B2 becomes
        // (1,1) and C10 becomes (9,2), in the order given.
        QStringList unreadable;
        const QList<CellCoords> coords =
            table.coordsFromTexts({ QStringLiteral("B2"), QStringLiteral("x"), QStringLiteral("C10") }, unreadable);
        QCOMPARE(coords, (QList<CellCoords>{ CellCoords(1, 1), CellCoords(9, 2) }));
        QCOMPARE(unreadable, QStringList{ QStringLiteral("x") });

        Table standard;
        QCOMPARE(standard.rowCount(), 100);
        QCOMPARE(standard.columnCount(), 26);
    }

    void setSizeIsOneMacro()
    {
        TableRecorder recorder(table());
        // Width is columns, height is rows, so 3 columns and 2 rows are left.
        table()->setSize(QSize(3, 2));
        QCOMPARE(table()->rowCount(), 2);
        QCOMPARE(table()->columnCount(), 3);
        QCOMPARE(recorder.events.first(), QStringLiteral("beginMacro(set size)"));
        QCOMPARE(recorder.events.last(), QStringLiteral("endMacro"));
        // The rows go in one group and the columns in another, both inside the outer macro. A
        // group for each removed row would raise the count above 1.
        QCOMPARE(recorder.events.count(QStringLiteral("beginMacro(remove rows)")), 1);
        QCOMPARE(recorder.events.count(QStringLiteral("beginMacro(remove columns)")), 1);
    }
};

// The class with Q_OBJECT is declared in this source file, so the generated moc file has to be
// included after it.
ORBEL_TEST_GUILESS_MAIN(TestTableOps)
#include "tst_tableops.moc"
