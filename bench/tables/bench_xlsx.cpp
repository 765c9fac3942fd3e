// Importing one worksheet of a workbook at three sizes (texts, numbers, a
// tenth formulas, a few cell formats), beside a baseline that opens the same
// package, reads the same parts and scans every element of them. The
// package is written by LibreOffice when it is installed, else by the
// archive layer's writer.
#include "bench/tables/tablebench.h"
#include "core/util/exception.h"
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archivefileentry.h"
#include "platform/archive/ziparchive.h"
#include "tests/support/libreoffice.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QXmlStreamReader>

#include <memory>

using namespace Orbel::TableLib;
using namespace Orbel::Bench;

namespace {

// The sheet width for both package writers. They split the columns at 4 and 9 and sum E to I, so a
// change here has to be carried into both of them and into the row names of importSheet_data().
constexpr int columns = 10;

// Every position gives a different text, counted from one: row 0, column 0 is "Item 1-1". The
// shared strings therefore hold as many entries as the sheet has text cells.
QString cellText(int row, int column)
{
    return QStringLiteral("Item %1-%2").arg(row + 1).arg(column + 1);
}

// Columns 0-3 texts, 4-8 numbers, 9 a formula over the numbers.
QString fodsOf(int rows)
{
    QString body;
    for (int r = 0; r < rows; ++r) {
        body += QStringLiteral("<table:table-row>");
        for (int c = 0; c < columns; ++c) {
            // Rows 0, 50, 100 and so on are bold, except for their formula cell. The leading space
            // belongs to the attribute, so an empty style leaves the tag well formed.
            const QString style = r % 50 == 0 ? QStringLiteral(" table:style-name=\"bold\"") : QString();
            if (c < 4)
                body += QStringLiteral("<table:table-cell office:value-type=\"string\"%1><text:p>%2</text:p></table:table-cell>")
                            .arg(style, cellText(r, c));
            else if (c < 9)
                body += QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"%1\"%2/>")
                            .arg(r * 0.5 + c)
                            .arg(style);
            else
                body += QStringLiteral("<table:table-cell table:formula=\"of:=SUM([.E%1:.I%1])\" office:value-type=\"float\"/>")
                            .arg(r + 1);
        }
        body += QStringLiteral("</table:table-row>\n");
    }
    return Orbel::Test::flatSpreadsheet(
        QStringLiteral("<office:automatic-styles><style:style style:name=\"bold\" style:family=\"table-cell\">"
                       "<style:text-properties fo:font-weight=\"bold\"/></style:style></office:automatic-styles>\n"),
        QStringLiteral("<table:table table:name=\"Data\">\n") + body + QStringLiteral("</table:table>"));
}

// Every failure, from a missing program to an unreadable result, comes back as an empty array,
// which importSheet() takes as the sign to use byHand() instead.
QByteArray byLibreOffice(int rows)
{
    if (Orbel::Test::sofficeProgram().isEmpty())
        return QByteArray();
    // The folder is removed on return, so the result has to be read into memory before that.
    QTemporaryDir folder;
    QFile source(folder.filePath(QStringLiteral("book.fods")));
    if (!source.open(QIODevice::WriteOnly))
        return QByteArray();
    source.write(fodsOf(rows).toUtf8());
    // Closing flushes the text to disk, where the converter, a separate process, will read it.
    source.close();
    QString error;
    if (!Orbel::Test::convertWithLibreOffice(source.fileName(), QStringLiteral("xlsx"), folder.path(), &error))
        return QByteArray();
    QFile result(folder.filePath(QStringLiteral("book.xlsx")));
    return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
}

// Both arguments are inner XML: strings holds the si elements and sheet the row elements. The
// enclosing sst, worksheet and sheetData elements are added by packageOf().
QByteArray packageOf(const QString& strings, const QString& sheet);

// The same sheet written part by part.
QByteArray byHand(int rows)
{
    QString strings;
    QString sheet;
    int stringCount = 0;
    for (int r = 0; r < rows; ++r) {
        sheet += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        // Style 1 is the second entry of cellXfs in packageOf(), counted from zero, and that entry
        // uses the bold font. Reordering the formats there would change which rows are bold.
        const QString style = r % 50 == 0 ? QStringLiteral(" s=\"1\"") : QString();
        for (int c = 0; c < columns; ++c) {
            const QString address = CellCoords(r, c).toString();
            if (c < 4) {
                strings += QStringLiteral("<si><t>%1</t></si>").arg(cellText(r, c));
                // A text cell stores the index of its shared string, not the text. The index is
                // right only because each cell appends exactly one si just before counting up: row
                // 1, column 2 gets 1 * 4 + 2 = 6.
                sheet += QStringLiteral("<c r=\"%1\" t=\"s\"%2><v>%3</v></c>").arg(address, style).arg(stringCount++);
            } else if (c < 9) {
                sheet += QStringLiteral("<c r=\"%1\"%2><v>%3</v></c>").arg(address, style).arg(r * 0.5 + c);
            } else {
                // The formula's stored result is written as 0, whatever the sum really is. In row
                // 0 the formula reads SUM(E1:I1), the five number columns.
                sheet += QStringLiteral("<c r=\"%1\"><f>SUM(E%2:I%2)</f><v>0</v></c>").arg(address).arg(r + 1);
            }
        }
        sheet += QStringLiteral("</row>");
    }
    return packageOf(strings, sheet);
}

// A one-sheet workbook with these shared strings and this sheet data.
QByteArray packageOf(const QString& strings, const QString& sheet)
{
    const QString ns = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    // A QMap is walked in key order, so the parts enter the archive sorted by path and not in the
    // order listed here.
    const QMap<QString, QString> parts{
        { QStringLiteral("xl/workbook.xml"),
          QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                         "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
              .arg(ns) },
        { QStringLiteral("xl/_rels/workbook.xml.rels"),
          QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                         "Target=\"worksheets/sheet1.xml\"/></Relationships>") },
        { QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("<sst xmlns=\"%1\">%2</sst>").arg(ns, strings) },
        { QStringLiteral("xl/styles.xml"),
          QStringLiteral("<styleSheet xmlns=\"%1\"><fonts><font><sz val=\"10\"/><name val=\"Arial\"/></font><font><b/>"
                         "<sz val=\"10\"/><name val=\"Arial\"/></font></fonts><fills><fill><patternFill patternType=\"none\"/></fill>"
                         "</fills><cellXfs><xf fontId=\"0\" fillId=\"0\"/><xf fontId=\"1\" fillId=\"0\" applyFont=\"1\"/></cellXfs></styleSheet>")
              .arg(ns) },
        { QStringLiteral("xl/worksheets/sheet1.xml"),
          QStringLiteral("<worksheet xmlns=\"%1\"><sheetData>%2</sheetData></worksheet>").arg(ns, sheet) },
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    Orbel::Archive::ZipArchive zip(&buffer);
    zip.open(QIODevice::WriteOnly);
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        zip.writeFile(it.key(), it.value().toUtf8());
    // The archive has to be closed before bytes is returned, since a zip file ends with its
    // central directory.
    zip.close();
    return bytes;
}

// Opening the package, reading the parts an import reads and scanning
// every element of them: what any reader of the sheet has to do.
int scanPackage(const QByteArray& package)
{
    // Returns the number of start elements in all parts together, or -1 if the package cannot be
    // opened. A part that is absent or unreadable adds nothing, so the caller compares the count
    // with the number of cells to know that the sheet was really scanned.
    QBuffer buffer;
    buffer.setData(package);
    Orbel::Archive::ZipArchive zip(&buffer);
    if (!zip.open(QIODevice::ReadOnly))
        return -1;
    int elements = 0;
    for (const char* part : { "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml",
                              "xl/worksheets/sheet1.xml" }) {
        const Orbel::Archive::ArchiveFileEntry* file = zip.directory()->file(QString::fromLatin1(part));
        QByteArray bytes;
        if (!file || !file->readData(&bytes))
            continue;
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd()) {
            // Only start elements are counted, but the reader still has to tokenise everything
            // between them.
            if (reader.readNext() == QXmlStreamReader::StartElement)
                ++elements;
        }
    }
    return elements;
}

} // namespace

class BenchXlsx : public QObject
{
    Q_OBJECT

private slots:
    void importSheet_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("2500 cells") << 250;
        QTest::newRow("10000 cells") << 1000;
        QTest::newRow("40000 cells") << 4000;
    }

    void importSheet()
    {
        QFETCH(int, rows);
        QByteArray package = byLibreOffice(rows);
        const char* producer = "LibreOffice";
        // The producer becomes part of the row name, as the two packages differ in content and
        // their times should not be compared with each other.
        if (package.isEmpty()) {
            package = byHand(rows);
            producer = "the archive writer";
        }
        // The stack is declared before the table, so on leaving the function the table goes first
        // and never outlives the stack it points to.
        std::unique_ptr<QUndoStack> stack;
        std::unique_ptr<Table> table;
        const auto fresh = [&] {
            // The old table has to go before the stack is replaced, because it still holds a
            // pointer to the old one.
            table.reset();
            stack = std::make_unique<QUndoStack>();
            table = std::make_unique<Table>(QUuid(), nullptr, QSize(26, 100));
            table->setUndoStack(stack.get());
        };
        // Each pass opens a buffer of its own, so every import starts at the beginning of the
        // package.
        const auto import = [&] {
            QBuffer buffer;
            buffer.setData(package);
            table->importXlsxSheet(&buffer, QStringLiteral("book.xlsx"), 0);
        };
        fresh();
        QBENCHMARK_ONCE {
            import();
        }
        const QString row = QStringLiteral("import %1 cells (package by %2)").arg(rows * columns).arg(QLatin1String(producer));
        if (!firstRun(row))
            return;
        const double own = medianMs(5, fresh, import);
        // Checked on the table of the last pass: each position of the sheet has become a cell, and
        // the import is a single undo step on its fresh stack.
        QCOMPARE(table->cellCount(), rows * columns);
        QCOMPARE(stack->count(), 1);
        // The cells alone give rows * columns elements, and the row elements come on top: 250 rows
        // have at least 2500 + 250. The count must therefore be greater, and -1 from a package
        // that did not open fails as well.
        const double baseline = medianMs(5, nullptr, [&] { QVERIFY(scanPackage(package) > rows * columns); });
        reportRatio(row, own, baseline, 4.0);
    }

    // The two hostile packages that must be read to their limit before they
    // are refused; every other damaged package is refused on its first part.
    void refuseHostile_data()
    {
        QTest::addColumn<QString>("strings");
        QTest::addColumn<QString>("sheet");
        // One string more than a million, each as short as an element can be, while the sheet has
        // only a single cell: the size lies entirely in the shared strings.
        QTest::newRow("1,000,001 shared strings")
            << QString(QStringLiteral("<si/>")).repeated(1000001)
            << QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
        // Here the size lies in the sheet: 2000 rows of 1000 empty cells, with no shared strings.
        // The cells carry no address.
        const QString rowOfCells = QStringLiteral("<row>") + QString(QStringLiteral("<c/>")).repeated(1000) + QStringLiteral("</row>");
        QTest::newRow("2,000,000 cells") << QString() << rowOfCells.repeated(2000);
    }

    void refuseHostile()
    {
        QFETCH(QString, strings);
        QFETCH(QString, sheet);
        // Packing these texts is slow in itself and stays outside the measured time.
        const QByteArray package = packageOf(strings, sheet);
        QUndoStack stack;
        Table table(QUuid(), nullptr, QSize(26, 100));
        table.setUndoStack(&stack);
        bool refused = false;
        const double ms = medianMs(3, nullptr, [&] {
            QBuffer buffer;
            buffer.setData(package);
            // The exception is caught inside the measured work, so that all three passes run and
            // the time includes the unwinding. The table and the stack are shared by the passes.
            try {
                table.importXlsxSheet(&buffer, QStringLiteral("book.xlsx"), 0);
            } catch (const Orbel::Util::Exception&) {
                refused = true;
            }
        });
        QVERIFY(refused);
        // A refused import must leave no undo step behind, after any of the passes.
        QCOMPARE(stack.count(), 0);
        // The time goal is only reported: a slow refusal prints MISSED, but the test still passes.
        qInfo("%s refused in %.0f ms of processor time (goal < 1000 ms): %s", QTest::currentDataTag(), ms,
              ms < 1000 ? "met" : "MISSED");
    }
};

ORBEL_TEST_GUILESS_MAIN(BenchXlsx)
#include "bench_xlsx.moc"
