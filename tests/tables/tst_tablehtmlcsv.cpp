// A table as HTML, as a grid of texts and as CSV, and filled from CSV and
// from texts; the HTML read by a browser, the CSV by Python's csv module.
#include "core/util/exception.h"
#include "tables/io/tablehtml.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tablefixture.h"
#include "tests/tables/helper_tablerecorder.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Orbel::TableLib;
using Orbel::Test::TableRecorder;

namespace {

// Compared character by character with the start of toHtml(), including the blank before the line
// break, so a change in the writer has to be repeated here.
const QString openingTag = QStringLiteral(
    "<table cellspacing=\"0\" cellpadding=\"4\" border=\"1\" style=\"border-style:solid; border-color:#c0c0c0;\" "
    "width=\"100%\"> \n");

// Runs a program to its end, waiting at most two minutes. The ok flag, which must not be null, is
// true only for a normal exit with code 0; a program that cannot start or runs out of time sets it
// to false.
QByteArray runProgram(const QString& program, const QStringList& arguments, bool* ok)
{
    QProcess process;
    process.start(program, arguments);
    *ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!*ok)
        qWarning() << program << process.readAllStandardError().left(2000);
    // Output is returned after a failure too, so callers check ok before they use it.
    return process.readAllStandardOutput();
}

// The columns each row of an HTML table fills, spans counted, from the
// browser's own serialisation; -1 when cells overlap or leave a hole.
int filledWidth(const QString& dom)
{
    // Cell texts may contain line breaks, hence the option letting the dot match them. The match
    // ends at the first closing tag, so a table nested in a cell would not be understood.
    static const QRegularExpression rowPattern(QStringLiteral("<tr>(.*?)</tr>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellPattern(QStringLiteral("<td([^>]*)>"));
    // Spans are matched with quotes, as a browser writes attributes back. The table's own HTML has
    // them unquoted, as in colspan=2, and would be read here as if it had no spans.
    static const QRegularExpression spanPattern(QStringLiteral("(rowspan|colspan)=\"(\\d+)\""));
    // Marks each place a cell covers. A row span marks places in later rows before those rows are
    // read.
    QList<QList<bool>> grid;
    int row = 0;
    auto rows = rowPattern.globalMatch(dom);
    while (rows.hasNext()) {
        const QString inner = rows.next().captured(1);
        int column = 0;
        auto cells = cellPattern.globalMatch(inner);
        while (cells.hasNext()) {
            const QString attributes = cells.next().captured(1);
            int rowSpan = 1;
            int colSpan = 1;
            auto spans = spanPattern.globalMatch(attributes);
            while (spans.hasNext()) {
                const auto span = spans.next();
                (span.captured(1) == QLatin1String("rowspan") ? rowSpan : colSpan) = span.captured(2).toInt();
            }
            // Makes sure every row the span reaches exists before it is marked. This adds one row
            // more than needed, which does no harm because the final check stops at the number of
            // rows read.
            while (grid.size() <= row + rowSpan)
                grid.append(QList<bool>());
            // Places taken by a row span from above are skipped, as a browser does. Under a cell
            // in column 0 spanning three rows, the first cell of the next row lands in column 1.
            while (column < grid[row].size() && grid[row][column])
                ++column;
            for (int r = row; r < row + rowSpan; ++r) {
                for (int c = column; c < column + colSpan; ++c) {
                    // Places passed over are filled with false, so a gap left of a cell remains
                    // visible to the final check.
                    while (grid[r].size() <= c)
                        grid[r].append(false);
                    // The skip above tests only the first column, so a wide cell can still run
                    // into a place that is already taken.
                    if (grid[r][c])
                        return -1;
                    grid[r][c] = true;
                }
            }
            column += colSpan;
        }
        ++row;
    }
    // Stands for no row measured yet, and is also the result when the page has no rows at all.
    int width = -2;
    for (int r = 0; r < row; ++r) {
        // A false entry is a hole, and a width different from the previous row's means a ragged
        // edge. Either one makes the table invalid.
        if (grid[r].contains(false) || (width != -2 && grid[r].size() != width))
            return -1;
        width = int(grid[r].size());
    }
    return width;
}

} // namespace

// Fills a table, writes or reads it in one format and compares the result with exact text, or with
// what another program makes of it. The tests that need Python or a browser are skipped where the
// program is not installed.
class TestTableHtmlCsv : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Orbel::Test::TableFixture> m_fixture;
    // All files written by a test go here, including the browser's profile. The folder is deleted
    // with its contents when cleanup resets the pointer.
    std::unique_ptr<QTemporaryDir> m_folder;

    Table* table() const { return m_fixture->table.get(); }
    TableCell* put(const QString& address, const QString& input) { return m_fixture->put(address, input); }

private slots:
    void init()
    {
        m_fixture = std::make_unique<Orbel::Test::TableFixture>();
        m_folder = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        m_fixture.reset();
        m_folder.reset();
    }

    void startsAtTheFirstCell()
    {
        TableCell* cell = table()->createCell(1, 1);
        cell->setDisplayType(TableCell::DisplayNumber);
        cell->setValue(5);
        // The only cell is B2, and the page begins with it: no empty first row or column is
        // written. The text grid differs and pads from A1.
        QCOMPARE(table()->toHtml(), openingTag + QStringLiteral("<tr>\n") + cell->toHtml()
                                        + QStringLiteral("\n</tr>\n</table>\n"));
        // Only the first family of a comma-separated list is written, and its quotation marks
        // appear as &quot; because the style attribute itself is quoted.
        QCOMPARE(cell->toHtml(),
                 QStringLiteral("<td style=\"color:#000000; background-color:#ffffff; font-size:%1pt; "
                                "font-family:&quot;%2&quot;; border-style:none\" align=left valign=middle>5</td>")
                     .arg(cell->font().pointSize())
                     .arg(cell->font().family().section(QLatin1Char(','), 0, 0)));
    }

    void spansCoverTheirPlaces()
    {
        // A1 now covers B1, so B1's text must not be written. Two cells remain, A1 and C1; a third
        // would push C1 one column to the right.
        TableCell* wide = put(QStringLiteral("A1"), QStringLiteral("wide"));
        wide->setColSpan(2);
        put(QStringLiteral("B1"), QStringLiteral("hidden under"));
        put(QStringLiteral("C1"), QStringLiteral("after"));
        const QString html = table()->toHtml();
        QVERIFY(!html.contains(QStringLiteral("hidden under")));
        QVERIFY(html.contains(QStringLiteral(" colspan=2")));
        QCOMPARE(html.count(QStringLiteral("<td")), 2);
    }

    void cellTexts()
    {
        put(QStringLiteral("A1"), QStringLiteral("a<b"));
        TableCell* hidden = put(QStringLiteral("B1"), QStringLiteral("secret"));
        // A hidden cell between two visible ones leaves a blank cell behind, so C1 keeps its
        // column while the hidden text stays out of the page.
        hidden->setHidden(true);
        put(QStringLiteral("C1"), QStringLiteral("end"));
        const QString html = table()->toHtml();
        QVERIFY(html.contains(QStringLiteral(">a&lt;b</td>")));
        QVERIFY(html.contains(QStringLiteral("<td>&nbsp;</td>")));
        QVERIFY(!html.contains(QStringLiteral("secret")));
    }

    void blankCellsWriteAnEmptyTable()
    {
        // Both cells exist, one without a value and one holding only spaces. Neither counts as
        // content, so not even an empty row is written.
        table()->createCell(0, 0);
        table()->createCell(3, 3)->setValue(QStringLiteral("   "));
        QCOMPARE(table()->toHtml(), openingTag + QStringLiteral("</table>\n"));
    }

    // A family name cannot end the style or the attribute.
    void hostileFontFamilyStaysText()
    {
        TableCell* cell = put(QStringLiteral("A1"), QStringLiteral("x"));
        QFont font = cell->font();
        // The name contains what could end the CSS string, the attribute or the tag: a quotation
        // mark, a semicolon, angle brackets and a backslash.
        font.setFamily(QStringLiteral("x;\"><script>alert(1)</script>\\"));
        cell->setFont(font);
        const QString html = cell->toHtml();
        QVERIFY(!html.contains(QStringLiteral("<script")));
        // Two layers of escaping apply. The quotation mark first gets a backslash for CSS and then
        // becomes &quot; for HTML.
        QVERIFY(html.contains(QStringLiteral("font-family:&quot;x;\\&quot;&gt;&lt;script&gt;")));
        // The two remaining quotation marks open and close the style attribute. A third would mean
        // that part of the name had left it.
        QCOMPARE(html.count(u'"'), 2);
    }

    // Two cells far apart: the empty runs between them are one cell each,
    // not billions.
    void farApartStaysSmall()
    {
        put(QStringLiteral("A1"), QStringLiteral("first"));
        // XFD is column 16384, so the area spans 9000 rows of 16384 places, about 147 million.
        // After A1, the rest of the first row is one run of 16383 columns.
        put(QStringLiteral("XFD9000"), QStringLiteral("last"));
        Orbel::Test::ProcessorTimer timer;
        timer.start();
        const QString html = table()->toHtml();
        QVERIFY(html.size() < 2000000);
        QVERIFY(html.contains(QStringLiteral("<td colspan=16383>&nbsp;</td>")));
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
        // A grid of texts has no short form for empty runs, so an area of this size is refused
        // with an exception. CSV is refused likewise, with its own message.
        try {
            table()->toTextGrid();
            QFAIL("no exception");
        } catch (const Orbel::Util::Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("The table is too large to save as text"));
        }
        try {
            table()->saveCsv(m_folder->filePath(QStringLiteral("big.csv")));
            QFAIL("no exception");
        } catch (const Orbel::Util::Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("The table is too large to save as CSV"));
        }
        // The size has to be checked before the file is opened, or a refused save would leave an
        // empty file behind.
        QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("big.csv"))));
    }

    void textGrid()
    {
        put(QStringLiteral("C3"), QStringLiteral("x"));
        const QList<QStringList> grid = table()->toTextGrid();
        // The grid always starts at A1, so one cell at C3 gives three rows of three texts. A table
        // without cells gives a single empty text, not an empty list.
        QCOMPARE(grid, (QList<QStringList>{ { "", "", "" }, { "", "", "" }, { "", "", "x" } }));
        Table empty(QUuid(), nullptr, QSize(2, 2));
        QCOMPARE(empty.toTextGrid(), QList<QStringList>{ QStringList{ QString() } });
    }

    void csvQuotesLeadingSigns()
    {
        put(QStringLiteral("A1"), QStringLiteral("-minus"));
        put(QStringLiteral("B1"), QStringLiteral("+plus"));
        put(QStringLiteral("C1"), QStringLiteral("'=text"));
        // Set directly as a value, because put would treat text beginning with an equals sign as a
        // formula.
        table()->createCell(0, 3)->setValue(QStringLiteral("=not a formula"));
        const QString path = m_folder->filePath(QStringLiteral("t.csv"));
        QVERIFY(table()->saveCsv(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xef\xbb\xbf"));
        // Fields beginning with a minus, plus or equals sign are quoted although they contain no
        // comma. The field that begins with an apostrophe is not. The three bytes skipped are the
        // byte-order mark.
        QCOMPARE(bytes.mid(3), QByteArray("\"-minus\",\"+plus\",'=text,\"=not a formula\"\n"));
    }

    // Python's csv module reads back the grid of texts.
    void csvReadByPython()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        put(QStringLiteral("A1"), QStringLiteral("plain"));
        // This value and the next ones cover what CSV must quote or encode: commas, doubled
        // quotation marks, a line break inside a field, and text outside ASCII.
        table()->createCell(0, 1)->setValue(QStringLiteral("comma, and \"quotes\""));
        table()->createCell(1, 0)->setValue(QStringLiteral("two\nlines"));
        put(QStringLiteral("C2"), QStringLiteral("=1/4"));
        table()->createCell(2, 2)->setValue(QStringLiteral("Gr\u00f6\u00dfe \u65e5\u672c"));
        const QString path = m_folder->filePath(QStringLiteral("t.csv"));
        QVERIFY(table()->saveCsv(path));
        bool ok = false;
        // The utf-8-sig encoding drops the byte-order mark, and newline='' leaves line breaks
        // inside fields to the csv module. JSON brings the rows back as plain ASCII, whatever
        // encoding the console uses.
        const QByteArray json = runProgram(
            python,
            { QStringLiteral("-c"),
              QStringLiteral("import csv,json,sys; print(json.dumps(list(csv.reader(open(sys.argv[1], "
                             "encoding='utf-8-sig', newline='')))))"),
              path },
            &ok);
        QVERIFY(ok);
        QList<QStringList> read;
        for (const QJsonValue& row : QJsonDocument::fromJson(json).array()) {
            QStringList fields;
            for (const QJsonValue& field : row.toArray())
                fields.append(field.toString());
            read.append(fields);
        }
        // Formulas are compared by their shown result, since both the file and the grid hold texts
        // and not formulas.
        QCOMPARE(read, table()->toTextGrid());
    }

    void csvWrittenByLibreOffice_data()
    {
        QTest::addColumn<bool>("withMark");
        QTest::newRow("as written") << false;
        QTest::newRow("with a byte-order mark") << true;
    }

    // What LibreOffice wrote (7.4 writes no byte-order mark; other programs
    // do, so the file is read with one too).
    void csvWrittenByLibreOffice()
    {
        QFETCH(bool, withMark);
        QFile source(Orbel::Test::testDataFolder() + QStringLiteral("/tables/libreoffice.csv"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        // The same content is loaded with and without the mark. If the mark were not removed, the
        // first field would start with it and the check on A1 would fail.
        if (withMark)
            bytes.prepend("\xef\xbb\xbf");
        const QString path = m_folder->filePath(QStringLiteral("lo.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed before loading, so that the bytes have left the buffer and the table reads the
        // whole file.
        file.close();

        // Old cells and types go.
        TableCell* old = put(QStringLiteral("F10"), QStringLiteral("12"));
        Q_UNUSED(old)
        put(QStringLiteral("A1"), QStringLiteral("3.5"));
        table()->loadCsv(path);
        // F10 lies outside the loaded data, so its absence shows that the old cells were removed
        // and not merely overwritten.
        QCOMPARE(table()->cellAt(9, 5), nullptr);
        QCOMPARE(table()->cellAt(0, 0)->editText(), QStringLiteral("Gr\u00f6\u00dfe"));
        // A1 held the number 3.5 before. Its type must follow the new text and not stay numeric.
        QCOMPARE(table()->cellAt(0, 0)->valueType(), int(TableCell::ValueString));
        QCOMPARE(table()->cellAt(0, 1)->editText(), QStringLiteral("say \"hi\", then go"));
        QCOMPARE(table()->cellAt(0, 2)->editText(), QStringLiteral("first line\nsecond line"));
        QCOMPARE(table()->cellAt(1, 0)->editText(), QStringLiteral("\u65e5\u672c\u8a9e"));
        // An empty field creates no cell.
        QCOMPARE(table()->cellAt(1, 1), nullptr);
        QCOMPARE(table()->cellAt(1, 2)->editText(), QStringLiteral("1.5"));
        // Loaded text starting with an equals sign stays text; it is not turned into a formula.
        QCOMPARE(table()->cellAt(1, 3)->editText(), QStringLiteral("=not a formula"));
    }

    void csvGrowsTheGrid()
    {
        QStringList fields;
        for (int i = 0; i < 200; ++i)
            fields.append(QStringLiteral("c%1").arg(i));
        const QString path = m_folder->filePath(QStringLiteral("wide.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int r = 0; r < 30; ++r)
            file.write(fields.join(QLatin1Char(',')).toUtf8() + '\n');
        file.close();
        TableRecorder recorder(table());
        table()->loadCsv(path);
        // The file has 30 rows of 200 fields, and the grid ends up at exactly that size. That
        // makes 6000 cells, the number checked again at the end.
        QCOMPARE(table()->columnCount(), 200);
        QCOMPARE(table()->rowCount(), 30);
        QCOMPARE(table()->cellAt(29, 199)->editText(), QStringLiteral("c199"));
        // The whole load lies within one macro, so it forms a single step for whoever records it.
        QCOMPARE(recorder.events.first(), QStringLiteral("beginMacro(open CSV file)"));
        QCOMPARE(recorder.events.last(), QStringLiteral("endMacro"));

        const int rows = table()->rowCount();
        // A missing file throws nothing and changes nothing: rows and cells are as they were. The
        // old contents must therefore not be cleared before the file has been opened.
        table()->loadCsv(m_folder->filePath(QStringLiteral("missing.csv")));
        QCOMPARE(table()->rowCount(), rows);
        QCOMPARE(table()->cellCount(), 6000);
    }

    // Filled as one announced change, with a model reset views follow.
    void textGridIsOneChange()
    {
        TableRecorder recorder(table());
        // The second row is shorter than the first, which is allowed. The reset and the
        // description are each expected once, not once per cell.
        table()->setTextGrid({ { QStringLiteral("a"), QStringLiteral("b") }, { QStringLiteral("c") } }, true);
        QCOMPARE(table()->cellAt(0, 0)->value(), QVariant(QStringLiteral("a")));
        QCOMPARE(table()->cellAt(0, 1)->value(), QVariant(QStringLiteral("b")));
        QCOMPARE(table()->cellAt(1, 0)->value(), QVariant(QStringLiteral("c")));
        QCOMPARE(recorder.descriptions(), QStringList{ QStringLiteral("Contents added") });
        QCOMPARE(recorder.events.count(QStringLiteral("modelReset")), 1);
        QCOMPARE(table()->wordCount(), 3);
    }

    // The browser lays the saved page out with every row filling the table's
    // width, and finds no script in it.
    void htmlReadByABrowser()
    {
        const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (browser.isEmpty())
            QSKIP("chromium is not installed (tools/install-deps.sh installs it)");
        // The block covers B2 to C3, A1 reaches down to A3, and D4 fixes the far corner. Column
        // and row spans thus meet in the same rows, where a miscounted cell would shift its
        // neighbours.
        TableCell* block = put(QStringLiteral("B2"), QStringLiteral("block"));
        block->setRowSpan(2);
        block->setColSpan(2);
        TableCell* tall = put(QStringLiteral("A1"), QStringLiteral("tall"));
        tall->setRowSpan(3);
        put(QStringLiteral("C1"), QStringLiteral("top"));
        // C2 lies under the block, so its text must be missing from the page the browser reports.
        put(QStringLiteral("C2"), QStringLiteral("under the block"));
        put(QStringLiteral("D4"), QStringLiteral("corner"));
        QFont font = block->font();
        font.setFamily(QStringLiteral("x;\"><script>document.title='owned'</script>"));
        block->setFont(font);
        const QString path = m_folder->filePath(QStringLiteral("table.html"));
        QVERIFY(table()->saveHtml(path));
        bool ok = false;
        // The page is parsed by the browser and its document printed back, so the checks see the
        // elements it really built and not the text that was saved.
        const QString dom = QString::fromUtf8(runProgram(
            browser,
            { QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
              QStringLiteral("--no-first-run"),
              QStringLiteral("--user-data-dir=") + m_folder->filePath(QStringLiteral("profile")),
              QStringLiteral("--dump-dom"), QUrl::fromLocalFile(path).toString() },
            &ok));
        QVERIFY(ok);
        QVERIFY2(dom.contains(QStringLiteral("corner")), qPrintable(dom.left(2000)));
        QVERIFY(!dom.contains(QStringLiteral("<script")));
        QVERIFY(!dom.contains(QStringLiteral("under the block")));
        // Four columns, A to D, filled in every row. In row 3, for example, A1 and the block cover
        // three places and a single cell is left for D.
        QCOMPARE(filledWidth(dom), 4);
    }

    void saveErrors()
    {
        // The parent folders do not exist, so opening fails for each of the three writers, which
        // must all report it with the same wording.
        const QString path = m_folder->filePath(QStringLiteral("no/folder/t.html"));
        for (int kind = 0; kind < 3; ++kind) {
            try {
                if (kind == 0)
                    table()->saveHtml(path);
                else if (kind == 1)
                    table()->saveHtmlTable(path);
                else
                    table()->saveCsv(path);
                QFAIL("no exception");
            } catch (const Orbel::Util::Exception& e) {
                // Only the start of the message is compared, up to the path; what follows it is
                // left open.
                QVERIFY(e.message().startsWith(QStringLiteral("Failed to open file '%1' for writing").arg(path)));
            }
        }
    }

    void cellsToCsvLeavesOutHiddenRowsAndColumns()
    {
        put(QStringLiteral("A1"), QStringLiteral("a"));
        put(QStringLiteral("B1"), QStringLiteral("b"));
        put(QStringLiteral("A2"), QStringLiteral("c"));
        table()->setRowVisibility(1, false);
        table()->setColumnVisibility(0, false);
        // The lists hold every row and column in index order, and each object carries its own
        // visibility.
        QList<TableRow*> rows;
        QList<TableColumn*> columns;
        for (int r = 0; r < table()->rowCount(); ++r)
            rows.append(table()->rowAt(r));
        for (int c = 0; c < table()->columnCount(); ++c)
            columns.append(table()->columnAt(c));
        // Row 2 and column A are hidden, which leaves B1 alone.
        QCOMPARE(cellsToCsv(table()->cells(), rows, columns), QStringLiteral("b\n"));
        // Without row and column lists nothing is left out, even though the table still has them
        // hidden. B2 has no cell and becomes the empty field after the comma.
        QCOMPARE(cellsToCsv(table()->cells(), {}, {}), QStringLiteral("a,b\nc,\n"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTableHtmlCsv)
#include "tst_tablehtmlcsv.moc"
