/*
 * Checks a table model that splits a name-list text into author rows of last name, first names and
 * initials, and joins the rows back into text. Each test builds its own model and fills it through
 * setAuthorsString, so the tests share no state and need no order. Results are read back through
 * the flattening helper, authorsString, or the model's signals and return values. Where rows are
 * reset, inserted, removed or moved under a QAbstractItemModelTester, it is attached before the
 * fill, so Qt's own model rules are checked during the changes. A slot ending in _data feeds its
 * rows one by one to the slot of the same name.
 */
#include "model/bibref/bibrefauthorsmodel.h"
#include "tests/support/testenvironment.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using Orbel::BibRefLib::BibRefAuthorsModel;

namespace {

// "last|first|initials" per row, joined by ";".
QString rows(const BibRefAuthorsModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        // Three parts are taken even when cells are empty, so a bare "Doe" shows as "Doe||" and a
        // row of empty cells as "||". A model without rows gives an empty text, which keeps the
        // two cases apart.
        QStringList parts;
        for (int column = 0; column < 3; ++column)
            parts << model.data(model.index(row, column)).toString();
        names << parts.join('|');
    }
    return names.join(';');
}

} // namespace

class TestAuthorsModel : public QObject
{
    Q_OBJECT

private slots:
    void fillsFromNameListText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Two semicolons in a row leave a piece of no length, which makes no row: two authors come
        // out, not three.
        QTest::newRow("empty name skipped") << "Smith, John;;Doe" << "Smith|John|;Doe||";
        // A single space between the semicolons is enough to make a row, here one with three empty
        // cells.
        QTest::newRow("blank name kept") << "A; ;B" << "A||;||;B||";
        // Just the commas divide the parts, so the spaces inside "Kim Ann" and "K. A." stay while
        // those after the commas go.
        QTest::newRow("three parts") << "Lee, Kim Ann, K. A." << "Lee|Kim Ann|K. A.";
        QTest::newRow("nothing") << "" << "";
    }
    void fillsFromNameListText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        BibRefAuthorsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Created after the model and before the fill, so the count belongs to setAuthorsString
        // alone.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setAuthorsString(text);
        QCOMPARE(rows(model), expected);
        // One reset is expected for the empty text too, although no rows appear.
        QCOMPARE(resets.count(), 1);
    }

    // The text reads back through the parser to the same rows.
    void writesNameListText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Text is written without spaces after the separators, and trailing empty parts are left
        // off: "Doe", not "Doe,,".
        QTest::newRow("full and bare") << "Smith, John, J.;Doe" << "Smith,John,J.;Doe";
        // The empty middle part has to be written, because position tells the parts apart:
        // "Lee,K." would read back with K. as the first name.
        QTest::newRow("initials without first names") << "Lee,,K." << "Lee,,K.";
        QTest::newRow("first names only") << "Ng, Ann" << "Ng,Ann";
        QTest::newRow("empty") << "" << "";
    }
    void writesNameListText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        BibRefAuthorsModel model;
        model.setAuthorsString(text);
        QCOMPARE(model.authorsString(), expected);
        BibRefAuthorsModel reread;
        reread.setAuthorsString(model.authorsString());
        // Rows are compared instead of texts, since the spacing of the input is not kept.
        QCOMPARE(rows(reread), rows(model));
    }

    // First names make initials only while the initials are empty; the
    // change then reaches the initials column.
    void firstNamesFillEmptyInitials()
    {
        BibRefAuthorsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setAuthorsString(QStringLiteral("Smith"));
        // Starts after the fill, so entry 0 is the first edit below and entry 1 the second.
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("mary ann")));
        // Each word of the first names gives its capitalised first letter and a dot: "mary ann"
        // becomes "M. A.".
        QCOMPARE(rows(model), QStringLiteral("Smith|mary ann|M. A."));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>(), model.index(0, 1));
        // Arguments 0 and 1 of dataChanged are the corners of the changed range. It runs from
        // column 1 to 2 because the initials changed as well; a view told about column 1 alone
        // could keep showing them empty.
        QCOMPARE(changes.at(0).at(1).value<QModelIndex>(), model.index(0, 2));

        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("Jo")));
        QCOMPARE(rows(model), QStringLiteral("Smith|Jo|M. A."));
        // The initials are already filled, so "Jo" leaves them alone and the range shrinks to the
        // edited cell.
        QCOMPARE(changes.at(1).at(1).value<QModelIndex>(), model.index(0, 1));
    }

    // Separators would split the name when it is written back.
    void editsDropSeparators_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("last name") << 0;
        QTest::newRow("first names") << 1;
        QTest::newRow("initials") << 2;
    }
    void editsDropSeparators()
    {
        QFETCH(int, column);
        BibRefAuthorsModel model;
        model.setAuthorsString(QStringLiteral("X, Y, Z"));
        // The comma and semicolon are dropped, the double space becomes one and the end is
        // trimmed, which gives "Smith Jr. X".
        QVERIFY(model.setData(model.index(0, column), QStringLiteral("Smith, Jr.;  X ")));
        QCOMPARE(model.data(model.index(0, column)).toString(), QStringLiteral("Smith Jr. X"));
        QCOMPARE(model.authorsString().count(';'), 0);
    }

    // A refused edit returns false and leaves the text as it was. The three cases are a role other
    // than the default edit role, an invalid index, and a row past the single author.
    void refusedEdits()
    {
        BibRefAuthorsModel model;
        model.setAuthorsString(QStringLiteral("Smith"));
        QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("Doe"), Qt::DisplayRole));
        QVERIFY(!model.setData(QModelIndex(), QStringLiteral("Doe")));
        QVERIFY(!model.setData(model.index(1, 0), QStringLiteral("Doe")));
        QCOMPARE(model.authorsString(), QStringLiteral("Smith"));
    }

    void insertsAndRemovesRows()
    {
        BibRefAuthorsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setAuthorsString(QStringLiteral("A;B"));
        // Row 2 equals the row count, so the new empty rows go at the end.
        QVERIFY(model.insertRows(2, 2));
        QCOMPARE(rows(model), QStringLiteral("A||;B||;||;||"));
        QVERIFY(!model.insertRows(5, 1));
        QVERIFY(!model.insertRows(-1, 1));
        // Inserting no rows is refused, whereas removing none from a valid row is accepted further
        // down.
        QVERIFY(!model.insertRows(0, 0));

        // Takes B and the two empty rows out of the four, leaving A.
        QVERIFY(model.removeRows(1, 3));
        QCOMPARE(rows(model), QStringLiteral("A||"));
        // A removal of zero rows may start at the row count, here 1, but not beyond it, as the
        // start at 2 shows.
        QVERIFY(model.removeRows(1, 0));
        // Two rows are asked for and one exists: the call fails as a whole and A stays.
        QVERIFY(!model.removeRows(0, 2));
        QVERIFY(!model.removeRows(2, 0));
        QVERIFY(!model.removeRows(0, -1));
        QCOMPARE(rows(model), QStringLiteral("A||"));
    }

    // The destination is where the moved author ends up.
    void movesRows_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("destination");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("expected");
        // A ends at final row 2. Under the rule of beginMoveRows, where the destination is the row
        // to insert before, 2 would mean before C and give "B;A;C".
        QTest::newRow("first to last") << 0 << 1 << 2 << true << "B;C;A";
        QTest::newRow("down one") << 0 << 1 << 1 << true << "B;A;C";
        QTest::newRow("up one") << 2 << 1 << 1 << true << "A;C;B";
        // The row count itself is accepted as a destination but changes nothing, unlike 2, which
        // puts A last.
        QTest::newRow("to the end moves nothing") << 0 << 1 << 3 << true << "A;B;C";
        QTest::newRow("block up keeps its order") << 1 << 2 << 0 << true << "B;C;A";
        // Destination 1 lies inside the moved block 0 to 2, so there is no place to put it.
        QTest::newRow("into itself") << 0 << 3 << 1 << false << "A;B;C";
        // The block would cover rows 2 and 3, and row 3 does not exist.
        QTest::newRow("past the end") << 2 << 2 << 0 << false << "A;B;C";
        QTest::newRow("negative source") << -1 << 1 << 0 << false << "A;B;C";
        QTest::newRow("destination too far") << 0 << 1 << 4 << false << "A;B;C";
    }
    void movesRows()
    {
        QFETCH(int, source);
        QFETCH(int, count);
        QFETCH(int, destination);
        QFETCH(bool, accepted);
        QFETCH(QString, expected);
        BibRefAuthorsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setAuthorsString(QStringLiteral("A;B;C"));
        QCOMPARE(model.moveRows(QModelIndex(), source, count, QModelIndex(), destination), accepted);
        QCOMPARE(model.authorsString(), expected);
    }

    void headersAndFlags()
    {
        BibRefAuthorsModel model;
        model.setAuthorsString(QStringLiteral("A"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Last Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("First Name"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Initials"));
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::EditRole).isValid());
        QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
        // A cell's tooltip repeats the heading of its column.
        QCOMPARE(model.data(model.index(0, 2), Qt::ToolTipRole).toString(), QStringLiteral("Initials"));
        QVERIFY(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
        QVERIFY(!model.flags(QModelIndex()).testFlag(Qt::ItemIsEditable));
        // The table is flat: a valid index used as parent has neither rows nor columns below it.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(model.columnCount(model.index(0, 0)), 0);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
ORBEL_TEST_GUILESS_MAIN(TestAuthorsModel)

#include "tst_authorsmodel.moc"
