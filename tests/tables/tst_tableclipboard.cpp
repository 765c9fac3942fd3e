// Cells leaving and entering tables as MIME data: copies and moves inside a
// table and between tables, drops that are refused whole, the four forms a
// copy writes, HTML from other programs (LibreOffice's among them) and data
// that does not read.
#include "model/ops/documentundostack.h"
#include "tables/io/tableclipboard.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "tables/model/tablerowcolumn.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"

#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;
using Orbel::TableLib::TableColumn;
using Orbel::TableLib::TableCursor;
using Orbel::TableLib::TableProperties;
using Orbel::TableLib::TableRow;
using Orbel::TableLib::TableSelection;

namespace {

// The tests use the result straight away, so the address must name a cell that exists.
TableCell* cellAt(const Table* table, const QString& address)
{
    return table->cellAt(CellCoords::fromString(address));
}

// Creates the cell and enters the text as if typed, so "1" becomes a number and "=B2*2" a formula.
void put(Table* table, const QString& address, const QString& input)
{
    table->createCell(CellCoords::fromString(address))->setValueFromText(input);
}

// "A1=x B2==A1*2": every cell's address and edit text, by place.
QString contents(const Table* table)
{
    // A formula's edit text begins with an equals sign of its own, hence two in a row; an existing
    // cell without content gives "G10=", which tells it from a position with no cell.
    QStringList parts;
    for (const TableCell* cell : table->cells(true))
        parts << QStringLiteral("%1=%2").arg(cell->coords().toString(), cell->editText());
    return parts.join(QLatin1Char(' '));
}

// An empty address gives the invalid index, which stands for a drop on the empty area outside the
// cells.
QModelIndex indexAt(const Table* table, const QString& address)
{
    if (address.isEmpty())
        return QModelIndex();
    const CellCoords coords = CellCoords::fromString(address);
    return table->index(coords.row, coords.column);
}

// Offers a single format, unlike a table's own copy, which carries four.
std::unique_ptr<QMimeData> mimeOf(const QString& type, const QByteArray& bytes)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(type, bytes);
    return data;
}

// Frees what a reader handed out.
struct ReadLists
{
    TableProperties properties;
    QList<TableCell*> cells;
    QList<TableRow*> rows;
    QList<TableColumn*> columns;
    // The readers leave their objects to the caller. A failed QVERIFY returns from the test at
    // once, and the destructor frees them on that way out too. The struct must not be copied, or
    // the same objects would be deleted twice.
    ~ReadLists()
    {
        qDeleteAll(cells);
        qDeleteAll(rows);
        qDeleteAll(columns);
    }
};

// The opening part of a flat ODF sheet with the styles bold, italic and top. It leaves the table,
// spreadsheet, body and document elements open; whoever appends the rows has to close them in that
// order.
const char* const fodsHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
    "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
    "<office:automatic-styles>"
    "<style:style style:name=\"bold\" style:family=\"table-cell\"><style:text-properties fo:font-weight=\"bold\"/></style:style>"
    "<style:style style:name=\"italic\" style:family=\"table-cell\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
    "<style:style style:name=\"top\" style:family=\"table-cell\"><style:table-cell-properties style:vertical-align=\"top\"/></style:style>"
    "</office:automatic-styles>\n"
    "<office:body><office:spreadsheet><table:table table:name=\"Sheet1\">\n";

// One string cell; a null style leaves the attribute out. A digit such as "3" is written as a
// string too. Style and text go in unescaped and must be plain words.
QString fodsCell(const char* style, const char* text)
{
    const QString styled = style ? QStringLiteral(" table:style-name=\"%1\"").arg(QLatin1String(style)) : QString();
    return QStringLiteral("<table:table-cell%1 office:value-type=\"string\"><text:p>%2</text:p></table:table-cell>")
        .arg(styled, QLatin1String(text));
}

} // namespace

// Tests that count history steps use a TableDocument, whose history records them; the others make
// do with a bare Table. Places are given as addresses where they can be, and where an index is
// used it counts from 0, so index(5, 5) is F6.
class TestTableClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Test::startTableDocumentServices(); }
    void cleanupTestCase() { Orbel::Test::stopTableDocumentServices(); }

    // Blocks copied and moved inside one table: (source, target, action)
    // -> the cells after and the history steps.
    void dropsInsideATable_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("steps");

        // From B2 to E5 is three rows down and three columns right. The formula follows: B2*2 in
        // C3 becomes E5*2 in F6, while the original still points at B2.
        QTest::newRow("copy with a formula")
            << "B2:C3" << "E5" << int(Qt::CopyAction)
            << "B2=1 C2=2 B3=3 C3==B2*2 E5=1 F5=2 E6=3 F6==E5*2" << 1;
        // C2 and C3 are source and target at once, so the block must be taken up whole before
        // anything is written. B2 and B3 end without a cell, and the whole move is one step.
        QTest::newRow("move one cell right, overlapping")
            << "B2:C3" << "C2" << int(Qt::MoveAction) << "C2=1 D2=2 C3=3 D3==C2*2" << 1;
        QTest::newRow("move away") << "B2:C3" << "E5" << int(Qt::MoveAction) << "E5=1 F5=2 E6=3 F6==E5*2" << 1;
        // Without a target index the drop is refused and leaves no step.
        QTest::newRow("on the empty area") << "B2:C3" << "" << int(Qt::CopyAction) << "B2=1 C2=2 B3=3 C3==B2*2" << 0;
        // The block would cover F9 to G10, and its last cell meets the locked one; the other three
        // are then not written either.
        QTest::newRow("onto a locked cell") << "B2:C3" << "F9" << int(Qt::CopyAction) << "B2=1 C2=2 B3=3 C3==B2*2 G10=" << 0;
        // Starting at H10 the block passes the locked cell by, so a lock nearby does not refuse a
        // drop.
        QTest::newRow("beside the locked cell") << "B2:C3" << "H10" << int(Qt::CopyAction)
                                                << "B2=1 C2=2 B3=3 C3==B2*2 G10= H10=1 I10=2 H11=3 I11==H10*2" << 1;
    }

    void dropsInsideATable()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(int, action);
        QFETCH(QString, after);
        QFETCH(int, steps);

        Orbel::Test::TableDocument doc(100, 26);
        Table* table = doc.table();
        put(table, QStringLiteral("B2"), QStringLiteral("1"));
        put(table, QStringLiteral("C2"), QStringLiteral("2"));
        put(table, QStringLiteral("B3"), QStringLiteral("3"));
        put(table, QStringLiteral("C3"), QStringLiteral("=B2*2"));
        // Just these two cases have the cell G10, which is why it appears as "G10=" in their
        // expected contents alone.
        if (QTest::currentDataTag() == QByteArrayLiteral("onto a locked cell")
            || QTest::currentDataTag() == QByteArrayLiteral("beside the locked cell"))
            table->createCell(CellCoords::fromString(QStringLiteral("G10")))->setLocked(true);
        // Drops the steps of the setup, so that the count below is that of the drop.
        doc.history()->clear();
        const QString before = table->toXmlString();

        std::unique_ptr<QMimeData> data(table->mimeDataOf(TableSelection(source)));
        QVERIFY(data);
        const auto dropAction = Qt::DropAction(action);
        const QModelIndex at = indexAt(table, target);
        // The question names row and column, while the drop below passes -1, -1 and the index, as
        // Qt does for a drop onto an item. Both ways must lead to the same target and the same
        // answer.
        const bool allowed = table->canDropMimeData(data.get(), dropAction, at.row(), at.column(), at);
        QCOMPARE(table->dropMimeData(data.get(), dropAction, -1, -1, at), allowed);
        QCOMPARE(allowed, steps > 0);
        QCOMPARE(contents(table), after);
        QCOMPARE(doc.history()->count(), steps);
        if (steps == 0) {
            // Compares the whole table as XML, so a refused drop may not leave a change that the
            // cell texts would not show, such as a look or a size.
            QCOMPARE(table->toXmlString(), before);
            return;
        }
        // True after a move inside the same table, where the drop has already cleared the source,
        // and false after a copy.
        QCOMPARE(table->takeOwnMoveDropped(), dropAction == Qt::MoveAction);
        // One undo must bring back the source cells and remove the new ones together.
        doc.history()->undo();
        QCOMPARE(table->toXmlString(), before);
    }

    // A move from another table lands here and leaves this table's cells at
    // the source's places alone; the source removes its own cells.
    void aMoveBetweenTables()
    {
        Orbel::Test::TableDocument sourceDoc;
        Orbel::Test::TableDocument targetDoc;
        Table* source = sourceDoc.table();
        Table* target = targetDoc.table();
        // Both tables have cells at B2 and C3. If the target took the move for its own, it would
        // clear its cells there.
        put(source, QStringLiteral("B2"), QStringLiteral("moved"));
        put(source, QStringLiteral("C3"), QStringLiteral("too"));
        put(target, QStringLiteral("B2"), QStringLiteral("mine"));
        put(target, QStringLiteral("C3"), QStringLiteral("also mine"));
        sourceDoc.history()->clear();
        targetDoc.history()->clear();

        const TableSelection dragged(QStringLiteral("B2:C3"));
        std::unique_ptr<QMimeData> data(source->mimeDataOf(dragged));
        QVERIFY(target->dropMimeData(data.get(), Qt::MoveAction, -1, -1, target->index(5, 5)));
        QCOMPARE(contents(target), QStringLiteral("B2=mine C3=also mine F6=moved G7=too"));
        QCOMPARE(targetDoc.history()->count(), 1);
        // The data came from another table, so the target does not report a move of its own and
        // the source still has its cells to remove.
        QVERIFY(!target->takeOwnMoveDropped());
        QCOMPARE(sourceDoc.history()->count(), 0);
        // Plays the source's part at the end of a drag; the removal is one step in the source's
        // own history.
        TableCursor(source, dragged).deleteCells();
        QCOMPARE(contents(source), QString());
        QCOMPARE(sourceDoc.history()->count(), 1);
    }

    // A locked cell is not moved; a block that would reach beyond the
    // largest grid is refused whole.
    void dropsAtTheEdges()
    {
        Table table(QUuid(), nullptr, QSize(8, 20));
        put(&table, QStringLiteral("A1"), QStringLiteral("fixed"));
        cellAt(&table, QStringLiteral("A1"))->setLocked(true);
        std::unique_ptr<QMimeData> data(table.mimeDataOf(TableSelection(QStringLiteral("A1"))));
        QVERIFY(data);
        // The lock refuses the move because it would empty A1; the same data may be copied, as the
        // next drop shows.
        QVERIFY(!table.canDropMimeData(data.get(), Qt::MoveAction, 4, 4, table.index(4, 4)));
        QVERIFY(!table.dropMimeData(data.get(), Qt::MoveAction, -1, -1, table.index(4, 4)));
        QVERIFY(table.dropMimeData(data.get(), Qt::CopyAction, -1, -1, table.index(4, 4)));
        QCOMPARE(contents(&table), QStringLiteral("A1=fixed E5=fixed"));

        put(&table, QStringLiteral("A2"), QStringLiteral("below"));
        std::unique_ptr<QMimeData> block(table.mimeDataOf(TableSelection(QStringLiteral("A1:A2"))));
        // The block is two rows high and one column wide, so starting at the last row but one it
        // just fits. The limit is the largest grid, not this table's 20 rows.
        QVERIFY(table.canDropMimeData(block.get(), Qt::CopyAction, Orbel::TableLib::MaxTableRows - 2,
                                      Orbel::TableLib::MaxTableColumns - 1, QModelIndex()));
        // The first row would fit but the second would fall one past the end, so the whole block
        // is refused.
        QVERIFY(!table.canDropMimeData(block.get(), Qt::CopyAction, Orbel::TableLib::MaxTableRows - 1, 0, QModelIndex()));
        // Columns count from 0, so MaxTableColumns is itself the first one too far.
        QVERIFY(!table.canDropMimeData(block.get(), Qt::CopyAction, 0, Orbel::TableLib::MaxTableColumns, QModelIndex()));
    }

    // A copy offers the four forms; the text forms show the whole rows of
    // a whole-row selection, an empty position leaving an empty field.
    void aCopyWritesFourForms()
    {
        // Three columns by four rows: A1:C4 takes in whole rows, while A2:B3 further down does
        // not.
        Table table(QUuid(), nullptr, QSize(3, 4));
        put(&table, QStringLiteral("A2"), QStringLiteral("A"));
        put(&table, QStringLiteral("C2"), QStringLiteral("B"));
        put(&table, QStringLiteral("A3"), QStringLiteral("x,y"));
        std::unique_ptr<QMimeData> rows(table.mimeDataOf(TableSelection(QStringLiteral("A1:C4"))));
        QVERIFY(rows);
        QCOMPARE(rows->formats(), table.mimeTypes());
        QCOMPARE(table.mimeTypes(), QStringList({ QStringLiteral("application/orbel-space-table"),
                                                  QStringLiteral("text/html"), QStringLiteral("text/csv"),
                                                  QStringLiteral("text/plain") }));
        // Every field ends with a tab, the last one too. The empty position B2 gives an empty
        // field, and rows 1 and 4, which have no cells, give no line.
        QCOMPARE(QString::fromUtf8(rows->data(QStringLiteral("text/plain"))), QStringLiteral("A\t\tB\t\nx,y\t\t\t\n"));
        // The comma inside the text is also the CSV separator, so the field has to be quoted; the
        // tab-separated form leaves it bare.
        QVERIFY(QString::fromUtf8(rows->data(QStringLiteral("text/csv"))).contains(QStringLiteral("\"x,y\"")));
        QVERIFY(QString::fromUtf8(rows->data(QStringLiteral("text/html"))).startsWith(QStringLiteral("<html>")));
        const QString native = QString::fromUtf8(rows->data(QStringLiteral("application/orbel-space-table")));
        // The id lets a reader find out which table the cells came from.
        QVERIFY(native.contains(QStringLiteral("table=\"%1\"").arg(table.id().toString())));
        QVERIFY(native.contains(QStringLiteral("<Rows")));

        std::unique_ptr<QMimeData> block(table.mimeDataOf(TableSelection(QStringLiteral("A2:B3"))));
        QVERIFY(block);
        // Column C is missing, so these are no whole rows and the plain text is empty, though the
        // data itself exists.
        QCOMPARE(block->data(QStringLiteral("text/plain")), QByteArray());
        // A selection without a single cell gives no data at all, and neither does an empty
        // selection.
        QVERIFY(!table.mimeDataOf(TableSelection(QStringLiteral("B3:C4"))));
        QVERIFY(!table.mimeDataOf(TableSelection()));
    }

    // Data that does not read is refused by the test and by the drop, and
    // the table stays as it was.
    void dataThatIsRefused_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("malformed table XML") << "application/orbel-space-table" << QByteArray("<NativeTable><Cells>")
                                             << int(Qt::CopyAction) << false;
        QTest::newRow("table XML nested too deep")
            << "application/orbel-space-table" << QByteArray("<a>").repeated(500) << int(Qt::CopyAction) << false;
        // A copy writes CSV and plain text for other programs, but neither is read back when it
        // comes alone.
        QTest::newRow("CSV alone") << "text/csv" << QByteArray("1,2\n3,4\n") << int(Qt::CopyAction) << false;
        QTest::newRow("plain text alone") << "text/plain" << QByteArray("1\t2\n") << int(Qt::CopyAction) << false;
        // The HTML would read; the action alone is the reason for the refusal.
        QTest::newRow("a link action") << "text/html" << QByteArray("<table><tr><td>1</td></tr></table>")
                                       << int(Qt::LinkAction) << false;
        // Accepted here means taken without effect: the format is one that is read, but with no
        // table in it there is nothing to place.
        QTest::newRow("HTML without a table") << "text/html" << QByteArray("<p>words</p>") << int(Qt::CopyAction) << true;
        // The filler alone is as long as the limit, so the tags around it push the data over.
        QTest::newRow("HTML over the size limit")
            << "text/html"
            << QByteArray("<table><tr><td>") + QByteArray(Orbel::TableLib::MaxHtmlClipboardBytes, 'x')
                   + QByteArray("</td></tr></table>")
            << int(Qt::CopyAction) << false;
        // Well-formed XML with an empty cell list is accepted and changes nothing.
        QTest::newRow("table XML of no cells") << "application/orbel-space-table"
                                               << QByteArray("<NativeTable><Cells/></NativeTable>") << int(Qt::CopyAction)
                                               << true;
    }

    void dataThatIsRefused()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(int, action);
        QFETCH(bool, accepted);
        Table table(QUuid(), nullptr, QSize(26, 100));
        put(&table, QStringLiteral("B2"), QStringLiteral("here"));
        const QString before = table.toXmlString();
        std::unique_ptr<QMimeData> data = mimeOf(type, bytes);
        const auto dropAction = Qt::DropAction(action);
        // The test before the drop and the drop itself must agree, or a view would offer a drop
        // that then fails.
        QCOMPARE(table.canDropMimeData(data.get(), dropAction, 1, 1, table.index(1, 1)), accepted);
        QCOMPARE(table.dropMimeData(data.get(), dropAction, -1, -1, table.index(1, 1)), accepted);
        // Holds for the accepted cases too, since these carry no cells.
        QCOMPARE(table.toXmlString(), before);
    }

    // HTML from another program: every table of the page lands at the
    // target, the second over the first; nothing the page names is
    // fetched.
    void htmlFromAnotherProgram()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        // Two tables: the first fills a 2 x 2 block, the second has one bold cell that falls on
        // the block's first place.
        const QByteArray page = "<html><body><p>before</p>"
                                "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"
                                "<p><img src=\"http://127.0.0.1:9/x.png\"></p>"
                                "<table><tr><td><b>X</b></td></tr></table></body></html>";
        std::unique_ptr<QMimeData> data = mimeOf(QStringLiteral("text/html"), page);
        QVERIFY(table->dropMimeData(data.get(), Qt::CopyAction, -1, -1, table->index(1, 1)));
        // X has replaced a at B2; the other three cells of the first table stay.
        QCOMPARE(contents(table), QStringLiteral("B2=X C2=b B3=c C3=d"));
        QVERIFY(cellAt(table, QStringLiteral("B2"))->font().bold());
        // The bold of the second table stays with its own cell.
        QVERIFY(!cellAt(table, QStringLiteral("C2"))->font().bold());
        // Both tables together make one step, so a single undo would take back the whole paste.
        QCOMPARE(doc.history()->count(), 1);
        QCOMPARE(doc.history()->undoText(), QStringLiteral("Copy Cells"));
    }

    // LibreOffice's HTML of a 3 x 3 sheet with bold, italic and a top
    // alignment reads with those texts and looks.
    void htmlFromLibreOffice()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("soffice is not installed (tools/install-deps.sh installs libreoffice-calc-nogui)");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The marks sit on chosen cells: the first row is bold, "fruit" in B2 italic and "leek" in
        // A3 top aligned. Their neighbours have no style and serve as the counter-check.
        QString rows;
        rows += QStringLiteral("<table:table-row>") + fodsCell("bold", "Name") + fodsCell("bold", "Kind")
                + fodsCell("bold", "Count") + QStringLiteral("</table:table-row>\n");
        rows += QStringLiteral("<table:table-row>") + fodsCell(nullptr, "apple") + fodsCell("italic", "fruit")
                + fodsCell(nullptr, "3") + QStringLiteral("</table:table-row>\n");
        rows += QStringLiteral("<table:table-row>") + fodsCell("top", "leek") + fodsCell(nullptr, "vegetable")
                + fodsCell(nullptr, "7") + QStringLiteral("</table:table-row>\n");
        QFile file(folder.filePath(QStringLiteral("sheet.fods")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Closes the elements that fodsHead left open.
        file.write(QByteArray(fodsHead) + rows.toUtf8()
                   + QByteArray("</table:table></office:spreadsheet></office:body></office:document>\n"));
        // The file has to be complete on disk before the other process opens it.
        file.close();
        QProcess convert;
        convert.setWorkingDirectory(folder.path());
        // A profile of its own keeps the conversion apart from the user's settings and from a
        // LibreOffice already running.
        convert.start(soffice, { QStringLiteral("--headless"),
                                 QStringLiteral("-env:UserInstallation=")
                                     + QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString(),
                                 QStringLiteral("--convert-to"), QStringLiteral("html"), QStringLiteral("--outdir"),
                                 folder.path(), file.fileName() });
        QVERIFY(convert.waitForFinished(240000));
        QVERIFY2(convert.exitCode() == 0, convert.readAllStandardError().constData());
        QFile html(folder.filePath(QStringLiteral("sheet.html")));
        QVERIFY(html.open(QIODevice::ReadOnly));
        std::unique_ptr<QMimeData> data = mimeOf(QStringLiteral("text/html"), html.readAll());

        ReadLists read;
        // No list for columns is passed, so that one stays empty.
        QVERIFY(Orbel::TableLib::readHtmlTableData(data.get(), &read.properties, &read.cells, &read.rows));
        // Looked up by address so that the checks do not depend on the order in which the reader
        // lists the cells; the first cell of the HTML table counts as A1.
        QMap<QString, const TableCell*> byAddress;
        for (const TableCell* cell : std::as_const(read.cells))
            byAddress.insert(cell->coords().toString(), cell);
        QCOMPARE(byAddress.value(QStringLiteral("A1"))->value().toString(), QStringLiteral("Name"));
        QCOMPARE(byAddress.value(QStringLiteral("B2"))->value().toString(), QStringLiteral("fruit"));
        // Compared as text, so it does not matter whether the reader made a number of it.
        QCOMPARE(byAddress.value(QStringLiteral("C3"))->value().toString(), QStringLiteral("7"));
        QVERIFY(byAddress.value(QStringLiteral("C1"))->font().bold());
        QVERIFY(!byAddress.value(QStringLiteral("A2"))->font().bold());
        QVERIFY(byAddress.value(QStringLiteral("B2"))->font().italic());
        QVERIFY(!byAddress.value(QStringLiteral("C2"))->font().italic());
        // 0xe0 is 128 + 64 + 32, the vertical part of an alignment. The mask leaves out the
        // horizontal part, which this test does not care about, and 32 is what top must give.
        QCOMPARE(byAddress.value(QStringLiteral("A3"))->alignment() & 0xe0, 32);
    }

    // The table's own form read back: cells with their coordinates, rows
    // and columns, and the table they came from.
    void theOwnFormReadsBack()
    {
        Table table(QUuid(), nullptr, QSize(3, 4));
        put(&table, QStringLiteral("A2"), QStringLiteral("one"));
        put(&table, QStringLiteral("C2"), QStringLiteral("=1+1"));
        // Row index 1 is row 2, the one copied, so its height must travel with the cells.
        table.setRowHeight(1, 40);
        // A2 to C2 is the full width of the table, so this is a whole row.
        std::unique_ptr<QMimeData> data(table.mimeDataOf(TableSelection(QStringLiteral("A2:C2"))));
        QVERIFY(data);
        ReadLists read;
        QUuid from;
        QVERIFY(Orbel::TableLib::readNativeTableData(data.get(), &read.properties, &read.cells, &read.rows,
                                                     &read.columns, &from));
        QCOMPARE(from, table.id());
        // B2 has no cell and is not carried as an empty one; C2 is therefore the second in the
        // list.
        QCOMPARE(read.cells.size(), 2);
        QCOMPARE(read.cells.at(1)->formula(), QStringLiteral("=1+1"));
        QCOMPARE(read.rows.size(), 1);
        QCOMPARE(read.rows.first()->size(), 40);
        // The columns come along for the full width, also for B, which has no cell.
        QCOMPARE(read.columns.size(), 3);
        // Missing data is answered with false and not followed as a pointer, for the native form
        // as for HTML.
        QVERIFY(!Orbel::TableLib::readNativeTableData(nullptr, &read.properties, &read.cells, &read.rows,
                                                      &read.columns));
        QVERIFY(!Orbel::TableLib::hasHtmlData(nullptr));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTableClipboard)
#include "tst_tableclipboard.moc"
