/*
 * Tests a checkable list model and the delegates that edit its kind of cells. The first half calls
 * the model directly and watches its signals with spies. The second half puts a model into a shown
 * QTableView and sends mouse and key events or opens editors, then reads the result back from the
 * model. In CheckListModel the check columns come first and the text columns after them, so a text
 * column's index in the view is its own number plus the number of check columns. A row is
 * identified by its first text.
 */
#include "tests/support/testenvironment.h"
#include "widgets/controls/checkboxdelegate.h"
#include "widgets/controls/checklistmodel.h"
#include "widgets/controls/comboboxdelegate.h"
#include "widgets/controls/radiobuttondelegate.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using Orbel::UIUtil::CheckBoxDelegate;
using Orbel::UIUtil::CheckListModel;
using Orbel::UIUtil::ComboBoxDelegate;
using Orbel::UIUtil::RadioButtonDelegate;

namespace {

// The texts of the spy's signals: "text/column".
QStringList signalled(const QSignalSpy& spy)
{
    // The first signal argument is the row's text and the second the column, so checking "B" in
    // column 0 reads "B/0".
    QStringList texts;
    for (const QList<QVariant>& arguments : spy)
        texts << arguments.at(0).toString() + QLatin1Char('/') + arguments.at(1).toString();
    return texts;
}

// A shown table over the model, its cells large enough to click beside an
// indicator.
void showTable(QTableView& view, QAbstractItemModel* model)
{
    view.setModel(model);
    view.horizontalHeader()->setDefaultSectionSize(80);
    view.verticalHeader()->setDefaultSectionSize(30);
    view.resize(400, 200);
    // Only exposure is waited for here. A test that sends keys has to wait for the window to
    // become active itself.
    view.show();
    // On an X server the window is activated once it is mapped.
    if (QTest::qWaitForWindowExposed(&view))
        view.activateWindow();
}

} // namespace

// Each slot builds its own model, so the tests can run in any order and share no state.
class TestCheckList : public QObject
{
    Q_OBJECT

private slots:
    void modelPassesQtsChecks()
    {
        CheckListModel model(nullptr, 1, 2);
        // The tester listens to the model's signals and repeats its consistency checks on changes,
        // so it has to be attached before the first row is added. In QtTest mode a violation fails
        // the running test, which is why the calls below need no comparisons.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.userCheckable = true;
        model.addItem(QStringLiteral("en_US"), true);
        model.addItem(false, { QStringLiteral("de_DE"), QStringLiteral("German") });
        model.setCheckState(1, true, 0);
        model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
        model.setItems({ QStringLiteral("a"), QStringLiteral("b") }, { QStringLiteral("b") });
        model.clear();
        model.addItem(QStringLiteral("c"), false);
    }

    void columnsHeadersAndData()
    {
        CheckListModel model(nullptr, 1, 2);
        model.setCheckColumnHeader(0, QStringLiteral("Selected?"), QStringLiteral("Select the dictionary to be used."));
        model.setTextColumnHeader(0, QStringLiteral("Language"), QString());
        // The header setters count within their own kind of column: with one check column, text
        // column 1 is section 1 + 1 = 2.
        model.setTextColumnHeader(1, QStringLiteral("Comment"), QStringLiteral("Where it came from"));
        // There are only text columns 0 and 1, and no check column -1. Both calls have to be
        // ignored, leaving the headers set above as they are.
        model.setTextColumnHeader(2, QStringLiteral("ignored"), QString());
        model.setCheckColumnHeader(-1, QStringLiteral("ignored"), QString());
        model.addItem(true, { QStringLiteral("en_US"), QStringLiteral("installed") });
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.rowCount(), 1);
        // The list is flat: an item has no child rows, so a valid parent gives 0.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Selected?"));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Select the dictionary to be used."));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Comment"));
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());

        // A check cell gives its state twice, as a bool for display and as a Qt::CheckState. Text
        // cells answer the check state role with an invalid value, so that a view draws no check
        // box in them.
        QCOMPARE(model.data(model.index(0, 0)), QVariant(true));
        QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole), QVariant(Qt::Checked));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("en_US"));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("installed"));
        QVERIFY(!model.data(model.index(0, 1), Qt::CheckStateRole).isValid());
        QCOMPARE(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
        QCOMPARE(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));

        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable));
        // The flag is a plain member that takes effect the next time flags() is asked. It concerns
        // check columns only; text cells stay uncheckable.
        model.userCheckable = true;
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable));
    }

    void addingTwiceKeepsOneRow()
    {
        CheckListModel model(nullptr, 1, 1);
        QSignalSpy added(&model, &CheckListModel::itemAdded);
        QSignalSpy resets(&model, &CheckListModel::modelReset);
        model.addItem(QStringLiteral("en_US"), false);
        // The text is already in the list, so the call adds no row, emits nothing and leaves the
        // row unchecked despite the true. The single addition is reported to views as one model
        // reset.
        model.addItem(QStringLiteral("en_US"), true);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(added.size(), 1);
        QCOMPARE(resets.size(), 1);
        QVERIFY(model.checkedItems(0).isEmpty());
        QCOMPARE(model.rowOf(QStringLiteral("en_US")), 0);
        // rowOf() answers -1 for a text that is not in the list, so callers have to test for it
        // before building an index.
        QCOMPARE(model.rowOf(QStringLiteral("de_DE")), -1);

        // An existing row takes the further texts.
        model.addItem(true, { QStringLiteral("en_US"), QStringLiteral("ignored") });
        QCOMPARE(model.rowCount(), 1);
    }

    void setItemsIsOneReset()
    {
        CheckListModel model(nullptr, 2, 1);
        QSignalSpy resets(&model, &CheckListModel::modelReset);
        QSignalSpy aboutToReset(&model, &CheckListModel::modelAboutToBeReset);
        QStringList texts;
        for (int i = 0; i < 50; ++i)
            texts << QStringLiteral("item %1").arg(i);
        // The second list names the texts to check in column 0. "absent" matches no item; it is
        // passed over and adds no row, so the count stays 50.
        model.setItems(texts, { QStringLiteral("item 3"), QStringLiteral("item 40"), QStringLiteral("absent") });
        QCOMPARE(resets.size(), 1);
        QCOMPARE(aboutToReset.size(), 1);
        QCOMPARE(model.rowCount(), 50);
        // Checked texts come back in row order, and the second check column stays empty. Columns 2
        // and -1 are no check columns and give an empty list.
        QCOMPARE(model.checkedItems(0), QStringList({ "item 3", "item 40" }));
        QVERIFY(model.checkedItems(1).isEmpty());
        QVERIFY(model.checkedItems(2).isEmpty());
        QVERIFY(model.checkedItems(-1).isEmpty());
    }

    void exclusiveFirstColumn()
    {
        CheckListModel model(nullptr, 2, 1);
        model.exclusiveFirstColumn = true;
        model.addItem(QStringLiteral("A"), true);
        model.addItem(QStringLiteral("B"), false);
        // Adding a checked row does not apply the exclusivity.
        model.addItem(QStringLiteral("C"), true);
        QCOMPARE(model.checkedItems(0), QStringList({ "A", "C" }));

        QSignalSpy checked(&model, &CheckListModel::itemChecked);
        QSignalSpy unchecked(&model, &CheckListModel::itemUnchecked);
        // Any state but Qt::Unchecked counts as checked, so a partial check selects the row.
        QVERIFY(model.setData(model.index(1, 0), Qt::PartiallyChecked, Qt::CheckStateRole));
        // Exclusivity first unchecks the whole column and then checks the one row. The signal is
        // sent for each row, even for "B", which was not checked before and is about to be. A
        // listener must therefore not take itemUnchecked as proof that a row was checked.
        QCOMPARE(signalled(unchecked), QStringList({ "A/0", "B/0", "C/0" }));
        QCOMPARE(signalled(checked), QStringList({ "B/0" }));
        QCOMPARE(model.checkedItems(0), QStringList({ "B" }));

        // The second check column is not exclusive.
        QVERIFY(model.setData(model.index(0, 1), true, Qt::EditRole));
        QVERIFY(model.setData(model.index(2, 1), true, Qt::EditRole));
        QCOMPARE(model.checkedItems(1), QStringList({ "A", "C" }));
        // Text columns can't be set this way, and neither can a check cell through the display
        // role; false tells the caller that nothing was written.
        QVERIFY(!model.setData(model.index(0, 2), true, Qt::EditRole));
        QVERIFY(!model.setData(model.index(0, 0), true, Qt::DisplayRole));
    }

    void noTextColumns()
    {
        CheckListModel model(nullptr, 1, 0);
        // The text is kept although no column shows it, so checkedItems() can still name the row.
        model.addItem(QStringLiteral("only"), true);
        QCOMPARE(model.columnCount(), 1);
        QCOMPARE(model.data(model.index(0, 0)), QVariant(true));
        QCOMPARE(model.checkedItems(0), QStringList({ "only" }));
    }

    void dictionariesListed()
    {
        // As the spelling page lists them: the installed Hunspell
        // dictionaries, the system's first.
        const QDir folder(QStringLiteral("/usr/share/hunspell"));
        const QStringList files = folder.entryList({ QStringLiteral("*.dic") }, QDir::Files, QDir::Name);
        if (files.isEmpty())
            QSKIP("no Hunspell dictionary is installed (hunspell-en-us)");
        CheckListModel model(nullptr, 1, 2);
        model.exclusiveFirstColumn = true;
        QStringList names;
        for (const QString& file : files)
            names << QFileInfo(file).completeBaseName();
        model.setItems(names, { names.first() });
        QVERIFY(names.contains(QStringLiteral("en_US")));
        QCOMPARE(model.rowCount(), int(names.size()));
        QCOMPARE(model.checkedItems(0), QStringList({ names.first() }));
        // With one check column, column 1 is the first text column.
        QCOMPARE(model.data(model.index(model.rowOf(QStringLiteral("en_US")), 1)).toString(), QStringLiteral("en_US"));
    }

    void buttonCellsToggle_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::newRow("check box") << false;
        QTest::newRow("radio button") << true;
    }

    void buttonCellsToggle()
    {
        QFETCH(bool, radio);
        CheckListModel model(nullptr, 1, 1);
        // The radio delegate is paired with an exclusive first column. The model, not the
        // delegate, unchecks the other rows.
        model.exclusiveFirstColumn = radio;
        model.addItem(QStringLiteral("A"), true);
        model.addItem(QStringLiteral("B"), false);
        QTableView view;
        std::unique_ptr<QStyledItemDelegate> delegate;
        if (radio)
            delegate = std::make_unique<RadioButtonDelegate>();
        else
            delegate = std::make_unique<CheckBoxDelegate>();
        // Both delegates share this base, which offers the column choice and the indicator's
        // position. Column 0 is the only check column, so the text column keeps its usual look.
        auto* buttons = static_cast<Orbel::UIUtil::ButtonCellDelegate*>(delegate.get());
        buttons->setColumns({ 0 });
        view.setItemDelegate(delegate.get());
        showTable(view, &model);
        QVERIFY(QTest::qWaitForWindowActive(&view));

        // Row 1 is "B", which starts unchecked. The rectangles are in viewport coordinates, so the
        // events below go to the viewport rather than to the view.
        const QRect cell = view.visualRect(model.index(1, 0));
        const QRect indicator = buttons->indicatorRect(cell);
        QVERIFY(cell.contains(indicator));
        QCOMPARE(indicator.center().x() - cell.center().x() <= 1, true);

        // Outside the indicator, and with the right button: nothing.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(2, 2));
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, indicator.center());
        QCOMPARE(model.checkedItems(0), QStringList({ "A" }));

        // On the indicator the press toggles.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, indicator.center());
        // From "A" alone, checking "B" gives "B" with radio buttons, where "A" is cleared, and
        // "A", "B" with check boxes.
        QCOMPARE(model.checkedItems(0), radio ? QStringList({ "B" }) : QStringList({ "A", "B" }));

        // Space toggles the current cell: activating a checked radio
        // unchecks it.
        view.setCurrentIndex(model.index(1, 0));
        QTest::keyClick(view.viewport(), Qt::Key_Space);
        // "B" is the current row and checked in both cases, so Space leaves nothing checked for
        // radio buttons and "A" for check boxes. The X key then has to leave this unchanged.
        QCOMPARE(model.checkedItems(0), radio ? QStringList() : QStringList({ "A" }));
        QTest::keyClick(view.viewport(), Qt::Key_X);
        QCOMPARE(model.checkedItems(0), radio ? QStringList() : QStringList({ "A" }));

        // The painted indicator follows the value.
        const QImage before = view.viewport()->grab(cell).toImage();
        model.setCheckState(1, true, 0);
        view.viewport()->repaint();
        QVERIFY(view.viewport()->grab(cell).toImage() != before);
    }

    void comboCellsHoldTheEntriesData_data()
    {
        QTest::addColumn<bool>("withData");
        QTest::newRow("positions as data") << false;
        QTest::newRow("the entries' own data") << true;
    }

    void comboCellsHoldTheEntriesData()
    {
        QFETCH(bool, withData);
        QStandardItemModel model(2, 1);
        ComboBoxDelegate delegate;
        const QStringList texts = { QStringLiteral("normal"), QStringLiteral("presentation"),
                                    QStringLiteral("all references") };
        QList<QVariant> data;
        for (int i = 0; i < texts.size(); ++i) {
            const QVariant value = withData ? QVariant(QStringLiteral("kind-%1").arg(i)) : QVariant();
            // An entry added with an invalid value gets its position as data, so entry 1 holds 1
            // in one run and "kind-1" in the other.
            data << (withData ? value : QVariant(i));
            // One entry goes through the overload with an icon, which has to number its entry in
            // line with the others.
            if (i == 1)
                delegate.addItem(QIcon(), texts.at(i), value);
            else
                delegate.addItem(texts.at(i), value);
        }
        // The cell holds the data of entry 1, so the editor has to open with index 1 selected.
        model.setData(model.index(0, 0), data.at(1), Qt::EditRole);
        QTableView view;
        view.setItemDelegate(&delegate);
        showTable(view, &model);

        QSignalSpy indexChanged(&delegate, &ComboBoxDelegate::currentIndexChanged);
        // A persistent editor makes the view ask the delegate to create, fill and place the combo
        // box without any user input.
        view.openPersistentEditor(model.index(0, 0));
        auto* box = qobject_cast<QComboBox*>(view.indexWidget(model.index(0, 0)));
        QVERIFY(box);
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(box->geometry(), view.visualRect(model.index(0, 0)));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(box->itemData(i), data.at(i));

        box->setCurrentIndex(2);
        QVERIFY(!indexChanged.isEmpty());
        QCOMPARE(indexChanged.last().at(0).toInt(), 2);
        // Called directly, as a view would to commit the editor. What reaches the model is the
        // entry's data, neither its text nor, when the entry has data of its own, its position.
        delegate.setModelData(box, &model, model.index(0, 0));
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole), data.at(2));
        view.closePersistentEditor(model.index(0, 0));

        // A value no entry holds selects nothing.
        model.setData(model.index(1, 0), QStringLiteral("unknown"), Qt::EditRole);
        view.openPersistentEditor(model.index(1, 0));
        box = qobject_cast<QComboBox*>(view.indexWidget(model.index(1, 0)));
        QVERIFY(box);
        // Index -1 leaves the box without a selection instead of falling back to the first entry,
        // which would show a value the cell doesn't hold.
        QCOMPARE(box->currentIndex(), -1);
    }
};

ORBEL_TEST_MAIN(TestCheckList)
#include "tst_checklist.moc"
