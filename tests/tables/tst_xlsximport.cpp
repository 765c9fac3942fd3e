// Workbooks into tables: sheets written by LibreOffice compared with
// LibreOffice's own reading of them, the shapes other programs write, and
// hostile packages, each refused with a clear message and no change.
#include "core/util/textcsv.h"
#include "core/util/exception.h"
#include "platform/archive/ziparchive.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tests/support/libreoffice.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_xlsxpackage.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <cmath>
#include <memory>

using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;
using Orbel::Test::XlsxBook;

namespace {

// A table with an undo stack of its own, so a test can count the steps an import adds and take
// them back. The stack is declared first and so destroyed last: the table, which was given a plain
// pointer to it, goes while the stack still exists.
struct Imported
{
    std::unique_ptr<QUndoStack> stack = std::make_unique<QUndoStack>();
    std::unique_ptr<Table> table = std::make_unique<Table>(QUuid(), nullptr, QSize(26, 100));
    Imported() { table->setUndoStack(stack.get()); }
    // Null when the address has no cell. Tests that call through the result directly count on the
    // import having made that cell.
    const TableCell* at(const char* address) const { return table->cellAt(CellCoords::fromString(QLatin1String(address))); }
    QString text(const char* address) const
    {
        // A position without a cell reads as empty text, so callers need no check of their own.
        const TableCell* cell = at(address);
        return cell ? cell->displayText() : QString();
    }
};

// Imports from memory. The name given here is the one that error messages quote, which is why the
// hostile packages look for "book.xlsx". Sheets count from zero in workbook order. Failures arrive
// as exceptions and pass through to the caller.
void import(Imported& into, const QByteArray& package, int sheet = 0)
{
    QBuffer buffer;
    buffer.setData(package);
    into.table->importXlsxSheet(&buffer, QStringLiteral("book.xlsx"), sheet);
}

// The smallest book for a test: one sheet with the given row elements. Shared strings are set only
// when some are given. Tests that need an odd part take this book and replace the field
// afterwards.
XlsxBook oneSheet(const QString& rows, const QStringList& strings = {}, const QString& styles = {})
{
    XlsxBook book;
    book.sheetNames = QStringList{ QStringLiteral("Sheet1") };
    book.sheetXml = QStringList{ Orbel::Test::sheetXml(rows) };
    if (!strings.isEmpty())
        book.sharedStrings = Orbel::Test::sharedStringsXml(strings);
    book.styles = styles;
    return book;
}

// Cell formats point into the fonts and fills by position, counted from zero, and cells point into
// the formats the same way through "s". All four texts go in with one arg() call, so a percent
// sign inside one of them is not taken for a marker.
QString stylesXml(const QString& fonts, const QString& fills, const QString& formats)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="%1"><fonts>%2</fonts><fills>%3</fills><cellXfs>%4</cellXfs></styleSheet>)")
        .arg(Orbel::Test::spreadsheetNamespace(), fonts, fills, formats);
}

// One sheet of a flat OpenDocument spreadsheet, cells as given.
QString fodsSheet(const QString& name, const QString& rows)
{
    return QStringLiteral("<table:table table:name=\"%1\">%2</table:table>").arg(name, rows);
}

// Wraps the sheets into one flat document along with the styles their cells name. A style used in
// textCell() must be declared here under the same name: "bold", "italic", "yellow", "centre",
// "right", "open", and "T1" for a span within a cell.
QString fods(const QString& sheets)
{
    return Orbel::Test::flatSpreadsheet(
        QStringLiteral(
            "<office:font-face-decls><style:font-face style:name=\"DejaVu Sans\" svg:font-family=\"'DejaVu Sans'\"/>"
            "</office:font-face-decls>\n"
            "<office:automatic-styles>\n"
            "<style:style style:name=\"bold\" style:family=\"table-cell\"><style:text-properties fo:font-weight=\"bold\" "
            "fo:font-size=\"14pt\" style:font-name=\"DejaVu Sans\"/></style:style>\n"
            "<style:style style:name=\"italic\" style:family=\"table-cell\"><style:text-properties fo:font-style=\"italic\" "
            "style:text-underline-style=\"solid\" style:text-underline-width=\"auto\" style:text-underline-color=\"font-color\"/></style:style>\n"
            "<style:style style:name=\"yellow\" style:family=\"table-cell\"><style:table-cell-properties fo:background-color=\"#ffff00\"/></style:style>\n"
            "<style:style style:name=\"centre\" style:family=\"table-cell\"><style:table-cell-properties style:vertical-align=\"top\"/>"
            "<style:paragraph-properties fo:text-align=\"center\"/></style:style>\n"
            "<style:style style:name=\"right\" style:family=\"table-cell\"><style:table-cell-properties style:vertical-align=\"middle\"/>"
            "<style:paragraph-properties fo:text-align=\"end\"/></style:style>\n"
            "<style:style style:name=\"open\" style:family=\"table-cell\"><style:table-cell-properties style:cell-protect=\"none\"/></style:style>\n"
            "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/></style:style>\n"
            "</office:automatic-styles>\n"),
        sheets);
}

QString textCell(const QString& text, const QString& style = {})
{
    const QString styled = style.isEmpty() ? QString() : QStringLiteral(" table:style-name=\"%1\"").arg(style);
    // The text is escaped because it becomes XML content. Both values go in with a single arg()
    // call, so a "%1" within the text would stay as it is.
    return QStringLiteral("<table:table-cell office:value-type=\"string\"%1><text:p>%2</text:p></table:table-cell>")
        .arg(styled, text.toHtmlEscaped());
}

QString numberCell(double value, const QString& style = {})
{
    const QString styled = style.isEmpty() ? QString() : QStringLiteral(" table:style-name=\"%1\"").arg(style);
    return QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"%1\"%2/>").arg(value).arg(styled);
}

// Takes the formula in OpenDocument notation, such as [.B1]*2. No office:value is written beside
// it, so a result found later was computed and not copied from this source.
QString formulaCell(const QString& formula)
{
    return QStringLiteral("<table:table-cell table:formula=\"of:=%1\" office:value-type=\"float\"/>").arg(formula.toHtmlEscaped());
}

QString row(const QString& cells)
{
    return QStringLiteral("<table:table-row>%1</table:table-row>\n").arg(cells);
}

} // namespace

// Tests the xlsx import against two kinds of source. initTestCase() has LibreOffice turn a flat
// spreadsheet into a workbook and that workbook into CSV files; the libreOffice tests import the
// same workbook and compare. The others build small packages in memory and need no LibreOffice.
// Accepted packages must give the listed cells, in one undo step where otherProducers() looks;
// refused ones must throw and leave both the table and its undo stack as they were.
class TestXlsxImport : public QObject
{
    Q_OBJECT

private:
    // Holds the source, the workbook and the CSV files, and removes them when the test object
    // goes.
    QTemporaryDir m_folder;
    QString m_workbook;
    // Filled with the reason when LibreOffice cannot be found. The tests that need its files look
    // here first, since m_workbook and m_csv are empty in that case.
    QString m_skip;
    // One entry per sheet, in workbook order, so the sheet number used for the import is also the
    // index here.
    QList<QList<QStringList>> m_csv;

private slots:
    // The workbook LibreOffice writes from a flat spreadsheet, and its own
    // reading of each sheet as CSV.
    void initTestCase()
    {
        // Returns instead of skipping: QSKIP in initTestCase() would skip the whole class,
        // including the tests that build their own packages.
        if (Orbel::Test::sofficeProgram(&m_skip).isEmpty())
            return;
        QString data;
        // Column B gets 1.5, 3, 4.5 and 6, and C doubles the cell beside it. Row 3 therefore ends
        // in 4.5 * 2 = 9, and the sum placed below in B5 is 15. libreOfficeFormats() expects these
        // numbers and addresses, so rows cannot be moved without changing it.
        for (int r = 1; r <= 4; ++r)
            data += row(textCell(QStringLiteral("Item %1").arg(r)) + numberCell(r * 1.5) + formulaCell(QStringLiteral("[.B%1]*2").arg(r)));
        data += row(textCell(QStringLiteral("Sum")) + formulaCell(QStringLiteral("SUM([.B1:.B4])")));
        // Row 6, with one kind of formatting per cell; row 7 follows in the same way with
        // alignments and the unlocked cell.
        data += row(textCell(QStringLiteral("Bold"), QStringLiteral("bold")) + textCell(QStringLiteral("Slanted"), QStringLiteral("italic"))
                    + textCell(QStringLiteral("Yellow"), QStringLiteral("yellow")));
        data += row(textCell(QStringLiteral("Middle"), QStringLiteral("centre")) + textCell(QStringLiteral("Right"), QStringLiteral("right"))
                    + textCell(QStringLiteral("Open"), QStringLiteral("open")));
        // Row 8: a cell with bold in the middle of its text, written by hand because textCell()
        // would escape the span.
        data += row(QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>partly "
                                   "<text:span text:style-name=\"T1\">bold</text:span> text</text:p></table:table-cell>"));
        const QString second = row(textCell(QStringLiteral("Zweite")) + numberCell(-42.25) + textCell(QStringLiteral("Größe")));
        // A large number, and a letter outside Latin-1 that is also the sheet's name and so ends
        // up in a CSV file name.
        const QString third = row(numberCell(1e6) + textCell(QStringLiteral("Ω")));
        QFile file(m_folder.filePath(QStringLiteral("book.fods")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fods(fodsSheet(QStringLiteral("Data"), data) + fodsSheet(QStringLiteral("Zweite Tabelle"), second)
                        + fodsSheet(QStringLiteral("Ω"), third))
                       .toUtf8());
        // The file must be complete on disk before LibreOffice opens it.
        file.close();
        QString error;
        QVERIFY2(Orbel::Test::convertWithLibreOffice(file.fileName(), QStringLiteral("xlsx"), m_folder.path(), &error),
                 qPrintable(error));
        m_workbook = m_folder.filePath(QStringLiteral("book.xlsx"));
        QVERIFY(QFile::exists(m_workbook));
        // Converted from the workbook, not from the flat source, so LibreOffice and the import
        // read the very same file.
        QVERIFY2(Orbel::Test::convertWithLibreOffice(
                     m_workbook, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
                     m_folder.path(), &error),
                 qPrintable(error));
        // The listing serves to count the files. They are then read by sheet name, because their
        // alphabetical order need not be that of the workbook.
        const QStringList csvFiles = QDir(m_folder.path()).entryList({ QStringLiteral("book-*.csv") }, QDir::Files, QDir::Name);
        QCOMPARE(csvFiles.size(), 3);
        for (const QString& sheet : { QStringLiteral("Data"), QStringLiteral("Zweite Tabelle"), QStringLiteral("Ω") })
            m_csv.append(Orbel::Util::readCsvFile(m_folder.filePath(QStringLiteral("book-%1.csv").arg(sheet)), -1));
    }

    void libreOfficeSheets_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::newRow("Data") << 0;
        QTest::newRow("Zweite Tabelle") << 1;
        QTest::newRow("Ω") << 2;
    }

    // Each sheet's texts and numbers are LibreOffice's own.
    void libreOfficeSheets()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        QFETCH(int, sheet);
        // Checks the order of the sheets too, on which the sheet numbers and the indexes into
        // m_csv rest.
        QCOMPARE(Table::xlsxSheetNames(m_workbook),
                 (QStringList{ QStringLiteral("Data"), QStringLiteral("Zweite Tabelle"), QStringLiteral("Ω") }));
        Imported imported;
        QVERIFY(imported.table->importXlsxSheet(m_workbook, sheet));
        const QList<QStringList>& theirs = m_csv.at(sheet);
        // Walks the positions in the CSV data, so content the import put outside that area would
        // not be noticed here.
        for (int r = 0; r < theirs.size(); ++r) {
            for (int c = 0; c < theirs.at(r).size(); ++c) {
                const QString expected = theirs.at(r).at(c);
                const TableCell* cell = imported.table->cellAt(r, c);
                const QString where = CellCoords(r, c).toString();
                // CSV cannot tell an empty cell from none, so both a missing cell and one that
                // displays nothing are accepted.
                if (expected.isEmpty()) {
                    QVERIFY2(!cell || cell->displayText().isEmpty(), qPrintable(where));
                    continue;
                }
                QVERIFY2(cell, qPrintable(where));
                bool number = false;
                const double value = expected.toDouble(&number);
                // Numbers are compared by value, as the two programs may write the same number
                // differently. The tolerance grows with the size: 1000000 may be off by 0.001,
                // while anything of magnitude 1 or less may be off by 1e-9.
                if (number)
                    QVERIFY2(std::fabs(cell->value().toDouble() - value) < 1e-9 * std::max(1.0, std::fabs(value)),
                             qPrintable(QStringLiteral("%1: %2, LibreOffice %3").arg(where, cell->value().toString(), expected)));
                else
                    QCOMPARE(cell->displayText(), expected);
            }
        }
    }

    // Formulas filled down and a sum compute what LibreOffice computed;
    // fonts, fills, alignments and locks are as written.
    void libreOfficeFormats()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        Imported imported;
        imported.table->importXlsxSheet(m_workbook, 0);
        // Written as [.B3]*2 in the source, so the notation has been translated on the way. B3
        // holds 4.5, which makes the result 9.
        QCOMPARE(imported.at("C3")->formula(), QStringLiteral("=B3*2"));
        QCOMPARE(imported.at("C3")->value().toDouble(), 9.0);
        QCOMPARE(imported.at("B5")->value().toDouble(), 15.0);
        const QFont bold = imported.at("A6")->font();
        QCOMPARE(bold.weight(), int(QFont::Bold));
        QCOMPARE(bold.pointSizeF(), 14.0);
        QCOMPARE(bold.family(), QStringLiteral("DejaVu Sans"));
        QVERIFY(imported.at("B6")->font().italic());
        QVERIFY(imported.at("B6")->font().underline());
        QCOMPARE(imported.at("C6")->backgroundColor(), QColor(Qt::yellow));
        // Masks out the two bits in question, so others in the alignment do not matter. 8 goes
        // with centred text and 32 with the top edge; below, 4 goes with the right side and 128
        // with the middle.
        QCOMPARE(imported.at("A7")->alignment() & (8 | 32), 8 | 32);
        QCOMPARE(imported.at("B7")->alignment() & (4 | 128), 4 | 128);
        QVERIFY(!imported.at("C7")->isLocked());
        QCOMPARE(imported.at("A8")->displayText(), QStringLiteral("partly bold text"));
    }

    // Packages as other programs write them, each against its cells.
    void otherProducers_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<int>("sheet");
        // Each entry is an address and what to find there: "A1=2" is the displayed text,
        // "A1:=B1*2" the formula, and "A1=" an empty or absent cell.
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("inline strings, no shared strings")
            << Orbel::Test::xlsxPackage(oneSheet(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Hello</t></is></c><c r="B1"><v>2.5</v></c></row>)"))
            << 0 << QStringList{ "A1=Hello", "B1=2.5" };
        // Places follow from what came before. The first row and cell are A1, then B1. After the
        // explicit C4 the next cell is D4, and the row after row 4 is row 5, so its cell is A5.
        QTest::newRow("c and row without r")
            << Orbel::Test::xlsxPackage(oneSheet(R"(<row><c><v>1</v></c><c><v>2</v></c></row><row r="4"><c r="C4"><v>3</v></c><c><v>4</v></c></row><row><c><v>5</v></c></row>)"))
            << 0 << QStringList{ "A1=1", "B1=2", "C4=3", "D4=4", "A5=5" };
        {
            XlsxBook book;
            book.sheetNames = QStringList{ "First", "Second", "Third" };
            book.sheetXml = QStringList{ Orbel::Test::sheetXml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"),
                                         Orbel::Test::sheetXml(R"(<row r="1"><c r="A1"><v>2</v></c></row>)"),
                                         Orbel::Test::sheetXml(R"(<row r="1"><c r="A1"><v>3</v></c></row>)") };
            // The file names run against the sheet order. "Second" is stored in sheet1.xml and
            // holds 2; choosing the second file by name would open sheet3.xml and give 1.
            book.sheetParts = QStringList{ "sheet3.xml", "sheet1.xml", "sheet7.xml" };
            QTest::newRow("sheets out of order, second") << Orbel::Test::xlsxPackage(book) << 1 << QStringList{ "A1=2" };
            QTest::newRow("sheets out of order, third") << Orbel::Test::xlsxPackage(book) << 2 << QStringList{ "A1=3" };
        }
        {
            // The strings given here serve no purpose but to fill the field; both parts are
            // replaced below with versions that carry a namespace prefix. The elements have to be
            // recognised by namespace and local name, not by the literal tag.
            XlsxBook book = oneSheet({}, { "unused" });
            book.sheetXml = QStringList{ QStringLiteral(
                R"(<x:worksheet xmlns:x="%1"><x:sheetData><x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1"><x:v>7</x:v></x:c></x:row></x:sheetData></x:worksheet>)")
                                             .arg(Orbel::Test::spreadsheetNamespace()) };
            book.sharedStrings = QStringLiteral(R"(<x:sst xmlns:x="%1"><x:si><x:t>prefixed</x:t></x:si></x:sst>)").arg(Orbel::Test::spreadsheetNamespace());
            QTest::newRow("x: prefixes") << Orbel::Test::xlsxPackage(book) << 0 << QStringList{ "A1=prefixed", "B1=7" };
        }
        {
            // The first string is split into runs, which must be joined with the leading space of
            // the second kept. The other has a phonetic reading in rPh whose text must not be
            // added to the cell.
            XlsxBook book = oneSheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)");
            book.sharedStrings = QStringLiteral(
                R"(<sst xmlns="%1"><si><r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space="preserve"> plain</t></r></si><si><t>漢字</t><rPh sb="0" eb="2"><t>かんじ</t></rPh></si></sst>)")
                                     .arg(Orbel::Test::spreadsheetNamespace());
            QTest::newRow("rich runs and readings") << Orbel::Test::xlsxPackage(book) << 0 << QStringList{ "A1=Bold plain", "B1=漢字" };
        }
        QTest::newRow("str and e")
            << Orbel::Test::xlsxPackage(oneSheet(R"(<row r="1"><c r="A1" t="str"><v>computed text</v></c><c r="B1" t="e"><v>#DIV/0!</v></c></row>)"))
            << 0 << QStringList{ "A1=computed text", "B1=#DIV/0!" };
        // A1 holds the formula and its group number, while A2 and A3 name just the group. The text
        // moves with the row, so B1*2 becomes B2*2 and B3*2, with results 2, 4 and 6.
        QTest::newRow("shared formula")
            << Orbel::Test::xlsxPackage(oneSheet(
                   R"(<row r="1"><c r="A1"><f t="shared" ref="A1:A3" si="0">B1*2</f><v>2</v></c><c r="B1"><v>1</v></c></row>)"
                   R"(<row r="2"><c r="A2"><f t="shared" si="0"/><v>4</v></c><c r="B2"><v>2</v></c></row>)"
                   R"(<row r="3"><c r="A3"><f t="shared" si="0"/><v>6</v></c><c r="B3"><v>3</v></c></row>)"))
            << 0 << QStringList{ "A1:=B1*2", "A2:=B2*2", "A3:=B3*2", "A1=2", "A2=4", "A3=6" };
        // A format alone puts no text into A1, whereas a stored 0 in B1 must show as "0" and not
        // as nothing.
        QTest::newRow("a styled cell without a value stays empty")
            << Orbel::Test::xlsxPackage(oneSheet(R"(<row r="1"><c r="A1" s="0"/><c r="B1"><v>0</v></c></row>)", {},
                                                 stylesXml("<font/>", "<fill/>", R"(<xf fontId="0" fillId="0"/>)")))
            << 0 << QStringList{ "A1=", "B1=0" };
    }

    void otherProducers()
    {
        QFETCH(QByteArray, package);
        QFETCH(int, sheet);
        QFETCH(QStringList, expected);
        QVERIFY(!package.isEmpty());
        Imported imported;
        import(imported, package, sheet);
        for (const QString& check : expected) {
            const bool formula = check.contains(QLatin1String(":="));
            // For "A1:=B1*2" the address ends at the colon. Skipping that one character leaves
            // "=B1*2", with the equals sign that formula() returns. For "A1=2" the same steps give
            // "A1" and "2".
            const QString address = check.section(formula ? QLatin1Char(':') : QLatin1Char('='), 0, 0);
            const QString value = check.mid(address.size() + 1);
            const TableCell* cell = imported.table->cellAt(CellCoords::fromString(address));
            // A missing cell passes only where the expected value is empty.
            QVERIFY2(cell || value.isEmpty(), qPrintable(check));
            QCOMPARE(cell ? (formula ? cell->formula() : cell->displayText()) : QString(), value);
        }
        // One step, which undo takes back whole.
        QCOMPARE(imported.stack->count(), 1);
        imported.stack->undo();
        // The table had no cells before, so undoing must leave none, including cells that carry a
        // format alone.
        QCOMPARE(imported.table->cellCount(), 0);
    }

    // The file stores 1 and 0. The type must come through as Boolean, or the cells would display
    // digits instead of "True" and "False".
    void booleans()
    {
        Imported imported;
        import(imported, Orbel::Test::xlsxPackage(oneSheet(R"(<row r="1"><c r="A1" t="b"><v>1</v></c><c r="B1" t="b"><v>0</v></c></row>)")));
        QCOMPARE(imported.at("A1")->valueType(), int(TableCell::ValueBool));
        QCOMPARE(imported.at("A1")->value().toBool(), true);
        QCOMPARE(imported.at("B1")->value().toBool(), false);
        QCOMPARE(imported.text("A1"), QStringLiteral("True"));
        QCOMPARE(imported.text("B1"), QStringLiteral("False"));
    }

    // Fonts, indexed and ARGB fills, alignment and protection of the cell
    // formats.
    void cellFormats()
    {
        // Positions decide what belongs together. Format 1 takes font 1 and fill 2, format 2 takes
        // font 2 and fill 3, and format 3 takes font 0 and fill 0 with alignment and a lock. The
        // flags appear both as "1" and as "true", and both spellings have to work.
        const QString styles = stylesXml(
            R"(<font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="14"/></font><font><i val="true"/><u/><name val="DejaVu Serif"/></font>)",
            R"(<fill><patternFill patternType="none"/></fill><fill><gradientFill/></fill>)"
            R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill>)"
            R"(<fill><patternFill patternType="solid"><fgColor indexed="10"/></patternFill></fill>)",
            R"(<xf fontId="0" fillId="0"/>)"
            R"(<xf fontId="1" fillId="2" applyFont="1" applyFill="1" applyAlignment="1"><alignment horizontal="center" vertical="top"/></xf>)"
            R"(<xf fontId="2" fillId="3" applyFont="true" applyFill="true" applyProtection="1"><protection locked="0"/></xf>)"
            R"(<xf fontId="0" fillId="0" applyProtection="1" applyAlignment="1"><alignment horizontal="right" vertical="center"/><protection locked="1"/></xf>)");
        Imported imported;
        import(imported, Orbel::Test::xlsxPackage(oneSheet(
                             R"(<row r="1"><c r="A1" s="1"><v>1</v></c><c r="B1" s="2"><v>2</v></c><c r="C1" s="3"><v>3</v></c><c r="D1" s="0"><v>4</v></c></row>)",
                             {}, styles)));
        const QFont a1 = imported.at("A1")->font();
        // Font 1 gives no name. The family must not be carried over from font 0, which says
        // Calibri.
        QCOMPARE(a1.family(), QStringLiteral("Arial"));
        QCOMPARE(a1.pointSizeF(), 14.0);
        QCOMPARE(a1.weight(), int(QFont::Bold));
        // The colour FFFFFF00 has alpha first, so it is opaque red plus green. It comes from
        // fgColor; the bgColor beside it must not be used for a solid fill.
        QCOMPARE(imported.at("A1")->backgroundColor(), QColor(Qt::yellow));
        QCOMPARE(imported.at("A1")->alignment(), 8 | 32);
        const QFont b1 = imported.at("B1")->font();
        QVERIFY(b1.italic());
        QVERIFY(b1.underline());
        QCOMPARE(b1.family(), QStringLiteral("DejaVu Serif"));
        // Here the fill gives a palette index, 10, instead of a colour, and it has to come out as
        // pure red.
        QCOMPARE(imported.at("B1")->backgroundColor(), QColor(255, 0, 0));
        QVERIFY(!imported.at("B1")->isLocked());
        QVERIFY(imported.at("C1")->isLocked());
        QCOMPARE(imported.at("C1")->alignment(), 4 | 128);
    }

    // Damaged and hostile packages: a clear message within a second, the
    // table and its history as they were.
    void hostile_data()
    {
        QTest::addColumn<QByteArray>("package");
        // A fragment that the exception's message has to contain, usually the part that tells the
        // user what is wrong or where.
        QTest::addColumn<QString>("message");

        const QByteArray good = Orbel::Test::xlsxPackage(oneSheet(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"));
        QTest::newRow("not a zip") << QByteArray("PK\x03\x04 this is no archive at all") << "Failed to open file 'book.xlsx' for reading";
        // A zip file keeps its directory at the end, so half of the bytes means the directory is
        // gone.
        QTest::newRow("truncated") << good.left(good.size() / 2) << "book.xlsx";
        {
            // The encryption flag of every entry set, in the local and the
            // central headers.
            QByteArray encrypted = good;
            for (const QByteArray& signature : { QByteArray("PK\x03\x04", 4), QByteArray("PK\x01\x02", 4) }) {
                // The flags sit at a different place in the two headers: byte 6 of a local one,
                // byte 8 of a central one. The third signature byte tells which is being searched,
                // and the lowest bit of the flags means encrypted.
                const int offset = signature.at(2) == '\x03' ? 6 : 8;
                for (qsizetype at = encrypted.indexOf(signature); at >= 0; at = encrypted.indexOf(signature, at + 4))
                    encrypted[at + offset] = char(encrypted.at(at + offset) | 1);
            }
            QTest::newRow("encrypted entries") << encrypted << "book.xlsx";
        }
        {
            // The sheet's local and central headers declare 300 MiB.
            QByteArray declared = good;
            const quint32 size = 300u * 1024 * 1024;
            // Overwrites the uncompressed size of the sheet in one kind of header. It looks for
            // the part's name after the first such signature, then goes back to the signature just
            // before the name, which starts the header of that entry. Capturing by reference makes
            // both calls change the same copy.
            const auto declare = [&declared](const QByteArray& signature, int sizeOffset) {
                const qsizetype name = declared.indexOf("xl/worksheets/sheet1.xml", declared.indexOf(signature));
                const qsizetype header = declared.lastIndexOf(signature, name);
                // Zip numbers are little-endian. 300 MiB is 0x12C00000, so the bytes written are
                // 00, 00, C0 and 12.
                for (int i = 0; i < 4; ++i)
                    declared[header + sizeOffset + i] = char((size >> (8 * i)) & 0xff);
            };
            // The size is at byte 22 of a local header and byte 24 of a central one. Both are
            // changed, so the two agree on the false size.
            declare(QByteArray("PK\x03\x04", 4), 22);
            declare(QByteArray("PK\x01\x02", 4), 24);
            QTest::newRow("a part declaring 300 MiB") << declared << "book.xlsx";
        }
        {
            XlsxBook book = oneSheet({});
            // Takes the place of the sheet's part. Unlike the package above, which merely claims a
            // large size, this one really unpacks to 60 MiB.
            book.parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"), QByteArray(60 * 1024 * 1024, '0'));
            QTest::newRow("60 MiB of zeros") << Orbel::Test::xlsxPackage(book) << "too large to import";
        }
        {
            XlsxBook book = oneSheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
            // One more than the limit of 1000000. The items are empty, so it is their number that
            // counts, not their text.
            book.sharedStrings = QStringLiteral(R"(<sst xmlns="%1">%2</sst>)").arg(Orbel::Test::spreadsheetNamespace(), QString(QStringLiteral("<si/>")).repeated(1000001));
            QTest::newRow("1,000,001 shared strings") << Orbel::Test::xlsxPackage(book) << "more than 1000000 shared strings";
        }
        {
            // 1000 cells in each of 2000 rows, twice the limit. They have neither value nor
            // address, so cells count towards the limit even when they would leave nothing in the
            // table.
            const QString rowOfCells = QStringLiteral("<row>") + QString(QStringLiteral("<c/>")).repeated(1000) + QStringLiteral("</row>");
            QTest::newRow("2,000,000 cells") << Orbel::Test::xlsxPackage(oneSheet(rowOfCells.repeated(2000))) << "more than 1000000 cells";
        }
        // XFD is the last column an xlsx sheet can have and XFE the one after it. The message
        // names the address.
        QTest::newRow("past XFD1048576") << Orbel::Test::xlsxPackage(oneSheet(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")) << "XFE1";
        // Row 70000 is within the 1048576 rows of the file format but over the 65536 the message
        // names.
        QTest::newRow("beyond the rows") << Orbel::Test::xlsxPackage(oneSheet(R"(<row r="70000"><c r="A70000"><v>1</v></c></row>)")) << "65536";
        // The list has one string, so 0 is the only valid number. A1 is sound and comes first,
        // which shows that cells read before the error are not left in the table.
        QTest::newRow("shared string out of the list")
            << Orbel::Test::xlsxPackage(oneSheet(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1" t="s"><v>5</v></c></row>)", { "only" }))
            << "shared string 5";
        QTest::newRow("style out of the list")
            << Orbel::Test::xlsxPackage(oneSheet(R"(<row r="1"><c r="A1" s="9"><v>1</v></c></row>)", {},
                                                 stylesXml("<font/>", "<fill/>", R"(<xf fontId="0" fillId="0"/>)")))
            << "s 9";
        // The cell's own format number is valid; it is the format that points to font 7 in a list
        // of one.
        QTest::newRow("font out of the list")
            << Orbel::Test::xlsxPackage(oneSheet(R"(<row r="1"><c r="A1" s="0"><v>1</v></c></row>)", {},
                                                 stylesXml("<font/>", "<fill/>", R"(<xf fontId="7" fillId="0" applyFont="1"/>)")))
            << "fontId 7";
        // The package is sound. hostile() recognises this tag and asks for a sheet that does not
        // exist, so the tag must not be renamed here alone.
        QTest::newRow("no such sheet") << good << "no sheet";
        QTest::newRow("malformed sheet")
            << Orbel::Test::xlsxPackage([] {
                   XlsxBook book = oneSheet({});
                   // The elements are left open, so the parser fails inside the part, and the
                   // message has to name that part.
                   book.sheetXml = QStringList{ QStringLiteral("<worksheet><sheetData><row>") };
                   return book;
               }())
            << "when parsing xl/worksheets/sheet1.xml";
    }

    void hostile()
    {
        QFETCH(QByteArray, package);
        QFETCH(QString, message);
        Imported imported;
        // Gives the table content, so that an import that cleared or overwrote it before failing
        // would change the text compared at the end.
        imported.table->createCell(0, 0)->setValueFromText(QStringLiteral("kept"));
        const QString before = imported.table->toXmlString();
        // Taken after the cell is made, so whatever that adds to the stack is not counted against
        // the import.
        const int steps = imported.stack->count();
        // The book has one sheet, number 0, so 3 is out of range. The other packages ask for the
        // sheet that exists.
        const int sheet = QByteArray(QTest::currentDataTag()) == "no such sheet" ? 3 : 0;
        QElapsedTimer timer;
        timer.start();
        // Stays empty when nothing is thrown. The check for the message then fails, so an import
        // that wrongly succeeds is caught as well.
        QString caught;
        try {
            import(imported, package, sheet);
        } catch (const Orbel::Util::Exception& error) {
            caught = error.message();
        }
        // A million items are read before their limit is met: some seconds
        // under the sanitizers, a fraction of one in a release build.
        const QByteArray tag(QTest::currentDataTag());
        // Matches the beginnings of two tags from hostile_data(). If those tags are renamed, their
        // packages fall back to the limit of 1000 milliseconds.
        const qint64 budget = tag.startsWith("1,000,001") || tag.startsWith("2,000,000") ? 60000 : 1000;
        QVERIFY2(timer.elapsed() < budget, qPrintable(QString::number(timer.elapsed())));
        QVERIFY2(caught.contains(message), qPrintable(caught));
        QCOMPARE(imported.table->toXmlString(), before);
        QCOMPARE(imported.stack->count(), steps);
    }

    void sheetNames()
    {
        XlsxBook book;
        // The ampersand has to be escaped in the workbook part and must come back as a plain
        // character.
        book.sheetNames = QStringList{ "One", "Zwei & Drei" };
        book.sheetXml = QStringList{ Orbel::Test::sheetXml({}), Orbel::Test::sheetXml({}) };
        QBuffer buffer;
        buffer.setData(Orbel::Test::xlsxPackage(book));
        QCOMPARE(Table::xlsxSheetNames(&buffer, QStringLiteral("book.xlsx")), (QStringList{ "One", "Zwei & Drei" }));
        // A package without sheets has no names; one without a workbook
        // part says what is missing.
        book.sheetNames.clear();
        // QBuffer ignores setData() while it is open, so without this line the second call would
        // read the first package again.
        buffer.close();
        buffer.setData(Orbel::Test::xlsxPackage(book));
        QVERIFY(Table::xlsxSheetNames(&buffer, QStringLiteral("book.xlsx")).isEmpty());
        QBuffer noWorkbook;
        // Builds an archive by hand that is valid but has no workbook part. It is closed before
        // the bytes are returned, so that they hold a finished archive.
        noWorkbook.setData([] {
            QByteArray bytes;
            QBuffer out(&bytes);
            Orbel::Archive::ZipArchive zip(&out);
            zip.open(QIODevice::WriteOnly);
            zip.writeFile(QStringLiteral("xl/styles.xml"), "<styleSheet/>");
            zip.close();
            return bytes;
        }());
        try {
            Table::xlsxSheetNames(&noWorkbook, QStringLiteral("book.xlsx"));
            QFAIL("no error");
        } catch (const Orbel::Util::Exception& error) {
            // Compared in full, unlike the fragments in hostile_data(): the message names the part
            // that is absent.
            QCOMPARE(error.message(), QStringLiteral("Failed to find 'xl/workbook.xml'"));
        }
    }
};

ORBEL_TEST_MAIN(TestXlsxImport)
#include "tst_xlsximport.moc"
