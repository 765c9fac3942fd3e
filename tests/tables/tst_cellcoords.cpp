// Cell addresses and ranges as text, within the reach of addresses.
#include "tables/model/cellcoords.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QTest>

#include <limits>

using namespace Orbel::TableLib;

// Each pair of slots feeds one conversion from a table of cases; the last two slots check ordering
// and ranges by hand. Rows and columns count from 0 in the code and from 1 or A in the text.
class TestCellCoords : public QObject
{
    Q_OBJECT

private slots:
    // A case marked not valid still lists a row and a column, but addresses() returns before it
    // compares them.
    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("written");

        QTest::newRow("A1") << "A1" << 0 << 0 << true << "A1";
        QTest::newRow("Z1") << "Z1" << 0 << 25 << true << "Z1";
        QTest::newRow("AA1") << "AA1" << 0 << 26 << true << "AA1";
        QTest::newRow("AZ1") << "AZ1" << 0 << 51 << true << "AZ1";
        QTest::newRow("BA1") << "BA1" << 0 << 52 << true << "BA1";
        // Letters count as base 26 with A as 1: ZZ is 26*26 + 26 = 702, less one gives column 701,
        // and AAA follows at 702.
        QTest::newRow("ZZ1") << "ZZ1" << 0 << 701 << true << "ZZ1";
        QTest::newRow("AAA1") << "AAA1" << 0 << 702 << true << "AAA1";
        // The last column: X, F, D are 24, 6, 4, so 24*676 + 6*26 + 4 = 16384, less one.
        QTest::newRow("XFD1") << "XFD1" << 0 << 16383 << true << "XFD1";
        QTest::newRow("AB10") << "AB10" << 9 << 27 << true << "AB10";
        QTest::newRow("last") << "XFD1048576" << 1048575 << 16383 << true << "XFD1048576";
        QTest::newRow("lower case") << "a1" << 0 << 0 << true << "A1";
        QTest::newRow("dollars") << "$A$1" << 0 << 0 << true << "A1";
        // The letter after the first digit is dropped and the digits on both sides join: 1 and 2
        // make 12, hence row 11 and the text A12.
        QTest::newRow("letters after digits") << "A1B2" << 11 << 0 << true << "A12";
        // Row -1 counts as valid, so A0 reads and is written back as A0.
        QTest::newRow("row 0") << "A0" << -1 << 0 << true << "A0";
        QTest::newRow("letters only") << "A" << -1 << 0 << false << QString();
        QTest::newRow("digits only") << "12" << -1 << 0 << false << QString();
        QTest::newRow("four letters") << "AAAA1" << -1 << 0 << false << QString();
        QTest::newRow("many letters") << "AAAAAAAAAAAAA1" << -1 << 0 << false << QString();
        // One column past XFD; 16384 is the first index out of reach.
        QTest::newRow("column beyond") << "XFE1" << 0 << 16384 << false << QString();
        QTest::newRow("row beyond") << "A1048577" << -1 << 0 << false << QString();
        QTest::newRow("row far beyond") << "A99999999999" << -1 << 0 << false << QString();
        QTest::newRow("empty") << "" << -1 << 0 << false << QString();
    }

    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, valid);
        QFETCH(QString, written);
        const CellCoords coords = CellCoords::fromString(text);
        QCOMPARE(coords.valid, valid);
        if (!valid)
            return;
        QCOMPARE(coords.row, row);
        QCOMPARE(coords.column, column);
        QCOMPARE(coords.toString(), written);
        QCOMPARE(CellCoords::fromString(coords.toString()), coords);
    }

    void columnNames_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "A";
        QTest::newRow("25") << 25 << "Z";
        QTest::newRow("26") << 26 << "AA";
        QTest::newRow("27") << 27 << "AB";
        QTest::newRow("51") << 51 << "AZ";
        QTest::newRow("52") << 52 << "BA";
        QTest::newRow("701") << 701 << "ZZ";
        QTest::newRow("702") << 702 << "AAA";
        QTest::newRow("16383") << 16383 << "XFD";
        // The one-based number of this column is 2147483648, which no int holds, so a plain column
        // + 1 would overflow here.
        QTest::newRow("largest") << std::numeric_limits<int>::max() << "FXSHRXX";
        // The character before A in ASCII; column -1 is a valid position and so has a name.
        QTest::newRow("below A") << -1 << "@";
    }

    void columnNames()
    {
        QFETCH(int, column);
        QFETCH(QString, name);
        QCOMPARE(columnName(column), name);
        QCOMPARE(CellCoords(41, column).toString(), name + QStringLiteral("42"));
    }

    void numbersAndOrder()
    {
        QVERIFY(CellCoords(-1, -1).valid);
        QVERIFY(!CellCoords(-2, 0).valid);
        // The row decides before the column: F1 sorts before A2.
        QVERIFY(CellCoords(0, 5) < CellCoords(1, 0));
        // Validity counts for equality, but an invalid position does not sort ahead of the valid
        // one at the same place.
        QVERIFY(!(CellCoords(1, 0, false) < CellCoords(1, 0, true)));
        QVERIFY(CellCoords(1, 0, false) != CellCoords(1, 0, true));
    }

    void ranges()
    {
        const CellRange one = CellRange::fromString(QStringLiteral("B2"));
        QCOMPARE(one.topLeft, CellCoords(1, 1));
        QCOMPARE(one.bottomRight, CellCoords(1, 1));
        QVERIFY(one.valid);
        QCOMPARE(one.toString(), QStringLiteral("B2"));

        // Corners given the wrong way round are not swapped; the range is invalid and lists no
        // cells.
        const CellRange backwards = CellRange::fromString(QStringLiteral("C3:A1"));
        QVERIFY(!backwards.valid);
        QVERIFY(backwards.cells().isEmpty());

        const CellRange three = CellRange::fromString(QStringLiteral("A1:B2:C3"));
        QVERIFY(!three.valid);
        // CellCoords equality includes the valid flag, so the corners must be marked invalid as
        // well as lie at 0, 0.
        QCOMPARE(three.topLeft, CellCoords(0, 0, false));
        QCOMPARE(three.bottomRight, CellCoords(0, 0, false));

        const CellRange block = CellRange::fromString(QStringLiteral("A1:B2"));
        QCOMPARE(block.toString(), QStringLiteral("A1:B2"));
        // Cells come row by row. The outer parentheses keep the commas of the braces from
        // splitting the macro's arguments.
        QCOMPARE(block.cells(), (QList<CellCoords>{ { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } }));
        QVERIFY(block.contains(CellRange::fromString(QStringLiteral("B2"))));
        // An overlap is not enough: C2 lies outside A1:B2.
        QVERIFY(!block.contains(CellRange::fromString(QStringLiteral("B2:C2"))));
        // Rows come first: one down and two to the right takes A1 to C2 and B2 to D3.
        QCOMPARE(block.translated(1, 2).toString(), QStringLiteral("C2:D3"));
        // Row 0 moved by -2 lands on -2, below the -1 that is still valid.
        QVERIFY(!block.translated(-2, 0).valid);

        // The whole sheet is one range, counted without listing it.
        const CellRange sheet = CellRange::fromString(QStringLiteral("A1:XFD1048576"));
        QVERIFY(sheet.valid);
        // The product is 2 to the power 34, so one factor must be qint64 before multiplying; an
        // int would overflow.
        QCOMPARE(sheet.positionCount(), qint64(16384) * 1048576);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestCellCoords)
#include "tst_cellcoords.moc"
