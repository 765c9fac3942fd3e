// What a table says when one of its cells changes: the item model's
// notification, its own signals and the described change, in order; and
// nothing while it is loading.
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tablerecorder.h"

#include <QGuiApplication>
#include <QTest>

#include <functional>
#include <memory>

using namespace Orbel::TableLib;
using Orbel::Test::TableRecorder;

namespace {

using Change = std::function<void(TableCell*)>;

} // namespace

// Lets addColumn and QFETCH carry the std::function through Qt's meta-type system. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace and after the alias.
Q_DECLARE_METATYPE(Change)

class TestTableHandlers : public QObject
{
    Q_OBJECT

private:
    // Built directly, without the fixture the formula tests use: eight columns by twenty rows, no
    // parent, and recreated for each data row.
    std::unique_ptr<Table> m_table;

private slots:
    void init() { m_table = std::make_unique<Table>(QUuid(), nullptr, QSize(8, 20)); }
    void cleanup() { m_table.reset(); }

    // Each row pairs one change to cell B2 with the complete list of events it causes. The lists
    // are compared whole, so an additional, missing or reordered event fails the row.
    void cellChanges_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");

        // Builds the six events of a change in appearance. The number is the Qt item role that
        // views are asked to refresh, such as 6 for the font and 9 for the foreground, and it
        // occurs both in the cell's notification and in the model's.
        const auto decoration = [](int role, const QString& own, const QString& text) {
            return QStringList{ QStringLiteral("cellChanged(B2,%1)").arg(role),
                                QStringLiteral("dataChanged(B2,[%1])").arg(role),
                                own,
                                QStringLiteral("decorationChanged"),
                                QStringLiteral("tableChanged(2)"),
                                QStringLiteral("tableChanged(%1)").arg(text) };
        };
        // The general change of a cell, refreshing the display role 0. It stands alone for
        // properties without a signal of their own, and is the first part of the list for spans
        // and values.
        const QStringList changed{ QStringLiteral("cellChanged(B2,0)"), QStringLiteral("dataChanged(B2,[0])"),
                                   QStringLiteral("cellContentsChanged(B2)"), QStringLiteral("contentsChanged"),
                                   QStringLiteral("tableChanged(1)"), QStringLiteral("tableChanged(Cell B2 change)") };
        // Puts the specific events first and closes with the three that report changed contents.
        // Where the first part already includes the general change, contentsChanged appears twice,
        // once with "Cell B2 change" and once with the specific description.
        const auto contents = [](const QStringList& own, const QString& text) {
            return own
                   + QStringList{ QStringLiteral("contentsChanged"), QStringLiteral("tableChanged(1)"),
                                  QStringLiteral("tableChanged(%1)").arg(text) };
        };

        // The font is taken from the cell, altered and set back, so bold is the only difference
        // and the setter sees a real change.
        QTest::newRow("font") << Change([](TableCell* c) {
            QFont font = c->font();
            font.setBold(true);
            c->setFont(font);
        }) << decoration(6, QStringLiteral("cellFontChanged(B2)"), QStringLiteral("Cell B2 font change"));
        QTest::newRow("colour") << Change([](TableCell* c) { c->setColor(Qt::red); })
                                << decoration(9, QStringLiteral("cellColorChanged(B2)"),
                                              QStringLiteral("Cell B2 color change"));
        QTest::newRow("background") << Change([](TableCell* c) { c->setBackgroundColor(Qt::yellow); })
                                    << decoration(8, QStringLiteral("cellBackgroundColorChanged(B2)"),
                                                  QStringLiteral("Cell B2 background color change"));
        // The signal carries the new alignment, and the description speaks of a decoration change,
        // unlike font and colour, which are named in theirs.
        QTest::newRow("alignment") << Change([](TableCell* c) { c->setAlignment(36); })
                                   << decoration(7, QStringLiteral("cellAlignmentChanged(B2,36)"),
                                                 QStringLiteral("Cell B2 decoration change"));
        QTest::newRow("format string") << Change([](TableCell* c) { c->setFormatString(QStringLiteral("0.00")); })
                                       << changed;
        // Two signals of the same name are expected: one gives the cell and the span, the other
        // row, column and span, so B2 appears as 1,1. The row span below follows the same pattern.
        QTest::newRow("column span")
            << Change([](TableCell* c) { c->setColSpan(2); })
            << contents(changed + QStringList{ QStringLiteral("cellColSpanChanged(B2,2)"),
                                               QStringLiteral("cellColSpanChanged(1,1,2)") },
                        QStringLiteral("Cell B2 column span change"));
        QTest::newRow("row span")
            << Change([](TableCell* c) { c->setRowSpan(3); })
            << contents(changed + QStringList{ QStringLiteral("cellRowSpanChanged(B2,3)"),
                                               QStringLiteral("cellRowSpanChanged(1,1,3)") },
                        QStringLiteral("Cell B2 row span change"));
        // No item-model notification for the display type.
        QTest::newRow("display type") << Change([](TableCell* c) { c->setDisplayType(TableCell::DisplayInteger); })
                                      << contents({ QStringLiteral("cellDisplayTypeChanged(B2)") },
                                                  QStringLiteral("Cell B2 display type change"));
        // As with the display type, no dataChanged is expected, only the cell's own signal and the
        // closing contents events.
        QTest::newRow("value type") << Change([](TableCell* c) { c->setValueType(TableCell::ValueInt); })
                                    << contents({ QStringLiteral("cellValueTypeChanged(B2)") },
                                                QStringLiteral("Cell B2 value type change"));
        // The reference is completely filled in before it is handed over, so the cell reports one
        // change and not one per field.
        QTest::newRow("reference") << Change([](TableCell* c) {
            Orbel::BibRefLib::BibRefStruct bibRef;
            bibRef.setRefType(Orbel::BibRefLib::BibUtils::RefBook);
            bibRef.setFieldValue(Orbel::BibRefLib::BibUtils::FieldTitle, QStringLiteral("Title"), true);
            c->setBibRef(bibRef);
        }) << contents({ QStringLiteral("cellBibRefChanged(B2)") },
                       QStringLiteral("Cell B2 bibliographic reference change"));
        // A text cell's value is words: "5" is one.
        QTest::newRow("value") << Change([](TableCell* c) { c->setValue(5); })
                               << contents(changed + QStringList{ QStringLiteral("cellValueChanged(B2,5)") },
                                           QStringLiteral("Cell B2 value change"))
                                      + QStringList{ QStringLiteral("wordCountChanged") };
        // The signal carries the name as stored. It is the requested one here because no other
        // cell holds it.
        QTest::newRow("name") << Change([](TableCell* c) { c->setName(QStringLiteral("total")); })
                              << contents({ QStringLiteral("cellNameChanged(B2,total)") },
                                          QStringLiteral("Cell B2 name change"));
        // Display role 0 and tooltip role 3 are refreshed together, since a formula affects both
        // the shown text and the text explaining an error. The list contains no value change.
        QTest::newRow("formula") << Change([](TableCell* c) { c->setFormula(QStringLiteral("=1+1")); })
                                 << contents({ QStringLiteral("cellChanged(B2,0)"),
                                               QStringLiteral("dataChanged(B2,[0,3])"),
                                               QStringLiteral("cellFormulaChanged(B2,=1+1)") },
                                             QStringLiteral("Cell B2 formula change"));
        // The target is row 2, column 3, so D3. Views must refresh both the place left and the
        // place entered, in all five roles. The coordinates signal gives the new place before the
        // old one, and the description uses the new one.
        QTest::newRow("place")
            << Change([](TableCell* c) { c->moveTo(2, 3); })
            << contents({ QStringLiteral("dataChanged(B2,[0,6,9,8,7])"), QStringLiteral("dataChanged(D3,[0,6,9,8,7])"),
                          QStringLiteral("cellCoordsChanged(D3,B2)") },
                        QStringLiteral("Cell D3 change"));
        // Told like the format string, so that the document records them.
        QTest::newRow("lock") << Change([](TableCell* c) { c->setLocked(true); }) << changed;
        QTest::newRow("hide") << Change([](TableCell* c) { c->setHidden(true); }) << changed;
        QTest::newRow("input mask") << Change([](TableCell* c) { c->setInputMask(QStringLiteral("999")); })
                                    << changed;
        // Like the lock, the frame has no signal of its own, so the general change is all a
        // listener gets.
        QTest::newRow("frame") << Change([](TableCell* c) { c->setFrameStyle(3); }) << changed;
    }

    void cellChanges()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        // The cell is created before the recorder is attached, which keeps its creation out of the
        // compared list.
        TableCell* cell = m_table->createCell(1, 1);
        TableRecorder recorder(m_table.get());
        change(cell);
        QCOMPARE(recorder.events, expected);
    }

    void nothingWhileLoading()
    {
        QFETCH(Change, change);
        TableCell* cell = m_table->createCell(1, 1);
        TableRecorder recorder(m_table.get());
        // The state changes after the recorder is attached, so the switch to loading has to be
        // silent as well. The expected column goes unused, because every row must end with no
        // events.
        m_table->setItemState(TableItem::Loading);
        change(cell);
        QCOMPARE(recorder.events, QStringList());
    }

    // Qt Test finds the rows by the test's name with _data added, so the shared rows need this
    // second entry point.
    void nothingWhileLoading_data() { cellChanges_data(); }

    // A formula reading the changed cell is recalculated before the change
    // itself is announced.
    void referencedValueRecalculatesFirst()
    {
        TableCell* a1 = m_table->createCell(0, 0);
        a1->setValueFromText(QStringLiteral("2"));
        TableCell* b1 = m_table->createCell(0, 1);
        b1->setValueFromText(QStringLiteral("=A1*2"));
        // Checked before the recorder exists, to make sure B1 already depends on A1: 2 * 2 = 4.
        // After the change it reads 5 * 2 = 10.
        QCOMPARE(b1->value().toDouble(), 4.0);
        TableRecorder recorder(m_table.get());
        a1->setValue(5);
        QCOMPARE(b1->value().toDouble(), 10.0);
        const QStringList texts = recorder.descriptions();
        // B1's general change comes first, then its new value, and only afterwards A1's own
        // change. A listener told about A1 therefore already finds B1 up to date.
        QCOMPARE(texts.first(), QStringLiteral("Cell B1 change"));
        QVERIFY(texts.indexOf(QStringLiteral("Cell B1 value change")) < texts.indexOf(QStringLiteral("Cell A1 change")));
        // The macro opens before any other event, so the recalculated values are grouped under it.
        QCOMPARE(recorder.events.first(), QStringLiteral("beginMacro(recalculate)"));

        // A value no formula reads recalculates nothing.
        TableCell* c5 = m_table->createCell(4, 2);
        // Clearing after C5 is created leaves only the events of its new value in the recorder.
        recorder.clear();
        c5->setValue(1);
        QVERIFY(!recorder.descriptions().contains(QStringLiteral("Cell B1 value change")));
    }

    // A formula that makes a loop is still a change its owner must record.
    void loopingFormulaIsAnnounced()
    {
        TableCell* a1 = m_table->createCell(0, 0);
        a1->setValueFromText(QStringLiteral("=B1"));
        // A1 reads an empty place at first, which is no error. The loop closes only when B1
        // receives "=A1".
        TableCell* b1 = m_table->createCell(0, 1);
        TableRecorder recorder(m_table.get());
        b1->setValueFromText(QStringLiteral("=A1"));
        // The formula is stored and announced even though no order can be calculated. Dropping the
        // announcement would leave the owner with an outdated formula for B1.
        QVERIFY(recorder.descriptions().contains(QStringLiteral("Cell B1 formula change")));
        QVERIFY(recorder.events.contains(QStringLiteral("dataChanged(B1,[0,3])")));
    }

    void tableDefaults()
    {
        TableRecorder recorder(m_table.get());
        // Setting the colour already in force must be silent.
        m_table->setDefaultColor(m_table->defaultColor());
        QCOMPARE(recorder.events, QStringList());
        // Three different channel values make a swapped channel visible in the text form #123456.
        m_table->setDefaultColor(QColor(0x12, 0x34, 0x56));
        QCOMPARE(recorder.events, (QStringList{ QStringLiteral("defaultColorChanged(#123456)"),
                                                QStringLiteral("tableChanged(set default color)") }));
        recorder.clear();
        // While loading, the colour is stored but not announced, so both the getter and the empty
        // event list are checked.
        m_table->setItemState(TableItem::Loading);
        m_table->setDefaultColor(Qt::red);
        QCOMPARE(m_table->defaultColor(), QColor(Qt::red));
        QCOMPARE(recorder.events, QStringList());
    }

    // Sizes and visibility belong to the stored table: they are described
    // too, so that an owner records them.
    void rowAndColumnChanges()
    {
        TableRecorder recorder(m_table.get());
        m_table->setRowHeight(3, 40);
        QCOMPARE(recorder.events, (QStringList{ QStringLiteral("tableRowHeightChanged(3,40)"),
                                                QStringLiteral("tableChanged(set row/column size)") }));
        recorder.clear();
        // Both signals describe the same step in opposite terms: visible is false, hidden is true.
        m_table->setColumnVisibility(2, false);
        QCOMPARE(recorder.events, (QStringList{ QStringLiteral("tableColVisibilityChanged(2,false)"),
                                                QStringLiteral("tableColHiddenChanged(2,true)"),
                                                QStringLiteral("tableChanged(set row/column visibility)") }));
        recorder.clear();
        // Row 99 lies outside the twenty rows and is ignored. The second call repeats the height
        // of 40 set above, so neither produces an event.
        m_table->setRowHeight(99, 40);
        m_table->setRowHeight(3, 40);
        QCOMPARE(recorder.events, QStringList());
    }

    void hiddenWordsAreNotCounted()
    {
        TableCell* cell = m_table->createCell(0, 0);
        cell->setValueFromText(QStringLiteral("one two three"));
        QCOMPARE(m_table->wordCount(), 3);
        TableRecorder recorder(m_table.get());
        // Hiding takes all three words out of the count. The new count is signalled first, and the
        // described change of the cell comes last.
        cell->setHidden(true);
        QCOMPARE(m_table->wordCount(), 0);
        QCOMPARE(recorder.events.first(), QStringLiteral("wordCountChanged"));
        QCOMPARE(recorder.events.last(), QStringLiteral("tableChanged(Cell A1 change)"));
    }

    // A name another cell holds is made unique; names never hide addresses.
    void namesStayApart()
    {
        TableCell* a1 = m_table->createCell(0, 0);
        TableCell* b2 = m_table->createCell(1, 1);
        TableCell* c3 = m_table->createCell(2, 2);
        a1->setName(QStringLiteral("total"));
        TableRecorder recorder(m_table.get());
        // The taken name gets a counter, "total (1)". One description is expected, so the name
        // must be made unique before it is announced, not corrected by a second change.
        c3->setName(QStringLiteral("total"));
        QCOMPARE(c3->name(), QStringLiteral("total (1)"));
        QCOMPARE(recorder.descriptions(), QStringList{ QStringLiteral("Cell C3 name change") });
        QCOMPARE(m_table->cellByReference(QStringLiteral("total")), a1);
        QCOMPARE(m_table->cellByReference(QStringLiteral("total (1)")), c3);
        // The name is accepted, but looking up "B2" still finds the cell at that address and not
        // the one now called so.
        a1->setName(QStringLiteral("B2"));
        QCOMPARE(m_table->cellByReference(QStringLiteral("B2")), b2);
        // A rename lets the old name go.
        c3->setName(QStringLiteral("sum"));
        // Names are resolved through the table, so a rename has to remove the old entry as well as
        // add the new one.
        QCOMPARE(m_table->cellByReference(QStringLiteral("total (1)")), nullptr);
        QCOMPARE(m_table->cellByReference(QStringLiteral("sum")), c3);
    }

    // Deleting a named cell leaves no entry behind (run under ASan).
    void deletedCellsLeaveNoNames()
    {
        TableCell* cell = m_table->createCell(3, 3);
        cell->setName(QStringLiteral("first"));
        // The rename before the deletion matters: both the replaced name and the current one have
        // to be gone afterwards. An entry left behind would give out a pointer to a deleted cell.
        cell->setName(QStringLiteral("second"));
        QVERIFY(m_table->deleteCell(3, 3));
        QCOMPARE(m_table->cellByReference(QStringLiteral("first")), nullptr);
        QCOMPARE(m_table->cellByReference(QStringLiteral("second")), nullptr);
        // The address is looked up too. The place still exists in the grid, but no cell stands
        // there any more.
        QCOMPARE(m_table->cellByReference(QStringLiteral("D4")), nullptr);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTableHandlers)
#include "tst_tablehandlers.moc"
