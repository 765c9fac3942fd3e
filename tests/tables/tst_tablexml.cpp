// The "SpreadSheet" form: what is written, what reads back, and what bad
// input does.
#include "core/util/exception.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "tables/io/tablexml.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Orbel::TableLib;

namespace {

// Text that does not parse gives a null element. Its tag name and attributes read as empty, so a
// caller's comparison fails with a readable message and nothing crashes. The returned element
// shares its data with the nodes below it and stays usable after the local document is gone.
QDomElement rootOf(const QString& xml)
{
    QDomDocument document;
    if (!document.setContent(xml))
        return QDomElement();
    return document.documentElement();
}

// The map gives its attributes in no dependable order, so the names are sorted. Expected lists
// must therefore be written alphabetically, as in "coords", "id", "value", "valuetype".
QStringList attributeNames(const QDomElement& element)
{
    QStringList names;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).nodeName());
    names.sort();
    return names;
}

// A table with every value off its default.
std::unique_ptr<Table> fullTable()
{
    // QSize takes columns first: this table has 6 columns and 9 rows. createCell() below takes the
    // row first.
    auto table = std::make_unique<Table>(QUuid(), nullptr, QSize(6, 9));
    QFont font(QStringLiteral("DejaVu Sans"), 11);
    table->setDefaultFont(font);
    table->setDefaultColor(QColor(10, 20, 30));
    table->setDefaultBackgroundColor(QColor(250, 240, 230));
    table->setDefaultAlignment(36);
    table->setBorderLineWidth(3);
    table->setCellPadding(6);
    table->setBorderColor(QColor(1, 2, 3));
    // Row 2 and column 1 are looked up by these indexes in partsOnTheirOwn(), which expects 40,
    // hidden, and 120.
    table->setRowHeight(2, 40);
    table->setRowVisibility(2, false);
    table->setColumnWidth(1, 120);

    TableCell* bold = table->createCell(0, 0);
    bold->setValueFromText(QStringLiteral("Bold & <sure>"));
    // Starts from the table's default font, so the weight is the one thing that sets this cell's
    // font apart.
    QFont boldFont = font;
    boldFont.setBold(true);
    bold->setFont(boldFont);
    // With two columns and two rows the cell covers A1:B2. The other cells start at row 3, clear
    // of the span.
    bold->setColSpan(2);
    bold->setRowSpan(2);
    bold->setName(QStringLiteral("heading"));
    bold->setColor(Qt::red);
    bold->setBackgroundColor(Qt::yellow);
    // 132 is 4 | 128, while the table default above is 36, or 4 | 32. The cell differs from the
    // default and has to carry an alignment of its own.
    bold->setAlignment(132);
    bold->setFrameStyle(1 | 2 | 32 | 256);
    bold->setLocked(true);
    bold->setFormatString(QStringLiteral("0.00"));
    bold->setInputMask(QStringLiteral("999"));
    Orbel::BibRefLib::BibRefStruct bibRef;
    bibRef.setRefType(Orbel::BibRefLib::BibUtils::RefBook);
    bibRef.setFieldValue(Orbel::BibRefLib::BibUtils::FieldTitle, QStringLiteral("A title"), true);
    bold->setBibRef(bibRef);

    table->createCell(3, 0)->setValueFromText(QStringLiteral("2.5"));
    // A4 holds 2.5 and A5 has no cell, so the result is 2.5 * 2 + 2.5 = 7.5, the number
    // everythingReadsBack() expects.
    table->createCell(3, 1)->setValueFromText(QStringLiteral("=A4*2+SUM(A4:A5)"));
    TableCell* hidden = table->createCell(4, 2);
    hidden->setValueFromText(QStringLiteral("hidden words"));
    hidden->setHidden(true);
    TableCell* yes = table->createCell(5, 3);
    yes->setValue(true);
    yes->setValueType(TableCell::ValueBool);
    yes->setDisplayType(TableCell::DisplayYesNo);
    return table;
}

} // namespace

// Checks the XML form of a table from both ends. Writing is judged by parsing the output of
// toXmlString() and looking at its attributes; reading is judged by handing text to
// readFromXmlString() and asking the table what it now holds. Round trips join the two and compare
// texts, which also covers ids, since those are part of the text. Tests share no state: each
// builds its own tables, and the ones that need a table with everything set take it from
// fullTable().
class TestTableXml : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the defaults as they appear in the text. The table's own settings are written even at
    // their defaults, while rows and columns at theirs carry nothing but an id and an index.
    void newTable()
    {
        Table table(QUuid(), nullptr, QSize(8, 20));
        const QDomElement root = rootOf(table.toXmlString());
        QCOMPARE(root.tagName(), QStringLiteral("SpreadSheet"));
        QCOMPARE(root.attribute(QStringLiteral("id")), table.id().toString(QUuid::WithoutBraces));
        QCOMPARE(root.attribute(QStringLiteral("size")), QStringLiteral("8,20"));
        QCOMPARE(root.attribute(QStringLiteral("defaultalignment")), QStringLiteral("left;vcenter"));
        QCOMPARE(root.attribute(QStringLiteral("borderwidth")), QStringLiteral("1"));
        QCOMPARE(root.attribute(QStringLiteral("cellpadding")), QStringLiteral("4"));
        QCOMPARE(root.attribute(QStringLiteral("bordercolor")), QStringLiteral("#c0c0c0"));
        QCOMPARE(root.attribute(QStringLiteral("defaultcolor")), QStringLiteral("#000000"));
        QCOMPARE(root.attribute(QStringLiteral("defaultbackgroundcolor")), QStringLiteral("#ffffff"));
        const QDomElement rows = root.firstChildElement(QStringLiteral("Rows"));
        QCOMPARE(rows.elementsByTagName(QStringLiteral("Row")).count(), 20);
        // No "height" or "visible" here: they appear once a row leaves its defaults, as
        // hiddenRowReadsBack() shows.
        QCOMPARE(attributeNames(rows.firstChildElement()), (QStringList{ "id", "row" }));
        const QDomElement columns = root.firstChildElement(QStringLiteral("Columns"));
        QCOMPARE(columns.elementsByTagName(QStringLiteral("Column")).count(), 8);
        QCOMPARE(attributeNames(columns.lastChildElement()), (QStringList{ "column", "id" }));
        // A table of 8 by 20 has 160 positions but no cell objects until createCell() is called,
        // so the element is present and empty.
        QVERIFY(!root.firstChildElement(QStringLiteral("Cells")).hasChildNodes());
    }

    void plainCellWritesLittle()
    {
        Table table(QUuid(), nullptr, QSize(8, 20));
        // Row 2, column 1, both counted from zero, is B3 in the text: the column letter comes
        // first and the row number counts from one.
        TableCell* cell = table.createCell(2, 1);
        cell->setValue(5);
        cell->setValueType(TableCell::ValueInt);
        const QDomElement element =
            rootOf(table.toXmlString()).firstChildElement(QStringLiteral("Cells")).firstChildElement();
        // The exact list matters: a font, colour, span or alignment written for a cell at its
        // defaults would show up here as an extra name.
        QCOMPARE(attributeNames(element), (QStringList{ "coords", "id", "value", "valuetype" }));
        QCOMPARE(element.attribute(QStringLiteral("coords")), QStringLiteral("B3"));
        QCOMPARE(element.attribute(QStringLiteral("value")), QStringLiteral("5"));
        QCOMPARE(element.attribute(QStringLiteral("valuetype")), QStringLiteral("int"));
    }

    void hiddenRowReadsBack()
    {
        Table table(QUuid(), nullptr, QSize(8, 20));
        table.setRowHeight(3, 40);
        table.setRowVisibility(3, false);
        // Row elements stand in index order, so item 3 is the row changed above.
        const QDomElement row = rootOf(table.toXmlString())
                                    .firstChildElement(QStringLiteral("Rows"))
                                    .elementsByTagName(QStringLiteral("Row"))
                                    .at(3)
                                    .toElement();
        QCOMPARE(row.attribute(QStringLiteral("height")), QStringLiteral("40"));
        QCOMPARE(row.attribute(QStringLiteral("visible")), QStringLiteral("false"));
        // The copy starts with row 3 visible and at its default height, so both checks below
        // depend on what was read.
        Table copy(QUuid(), nullptr, QSize(8, 20));
        copy.readFromXmlString(table.toXmlString());
        QCOMPARE(copy.rowHeight(3), 40);
        QVERIFY(!copy.isRowVisible(3));
    }

    // Every value off its default is written, read into a new table and
    // written again to the same text, which an XML checker accepts.
    void everythingReadsBack()
    {
        const std::unique_ptr<Table> table = fullTable();
        const QString first = table->toXmlString();
        // Deliberately a different size from the 6 by 9 source. The texts can match only if
        // reading replaces the size and the table's id along with the contents.
        Table copy(QUuid(), nullptr, QSize(8, 20));
        copy.readFromXmlString(first);
        const QString second = copy.toXmlString();
        // Prints the differing lines before the comparison below ends the test. Just the lines
        // both texts have are walked, so extra lines at the end of one of them show up in the
        // comparison alone.
        if (second != first) {
            const QStringList a = first.split(QLatin1Char('\n'));
            const QStringList b = second.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
                if (a.at(i) != b.at(i))
                    qWarning() << "line" << i << a.at(i) << "\n   " << b.at(i);
            }
        }
        QCOMPARE(second, first);
        QCOMPARE(copy.borderLineWidth(), 3);
        QCOMPARE(copy.cellAt(0, 0)->font().weight(), QFont::Bold);
        QCOMPARE(copy.cellAt(0, 0)->bibRef(), table->cellAt(0, 0)->bibRef());
        // The name given in fullTable() must find the cell again after reading, not merely be
        // stored on it.
        QCOMPARE(copy.cellByReference(QStringLiteral("heading")), copy.cellAt(0, 0));
        // 2.5 * 2 + 2.5, from A4 twice and the sum over A4 and the empty A5.
        QCOMPARE(copy.cellAt(3, 1)->value().toDouble(), 7.5);
        QCOMPARE(copy.wordCount(), table->wordCount());

        // Kept last because QSKIP leaves the function: by this point the round trip has already
        // been compared, and a machine without the program loses the outside check alone.
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        if (xmllint.isEmpty())
            QSKIP("xmllint is not installed");
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("table.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(first.toUtf8());
        // Closing flushes the text to disk before another process reads it.
        file.close();
        QProcess check;
        check.start(xmllint, { QStringLiteral("--noout"), file.fileName() });
        // False when the program did not start or ran longer than 30 seconds. The exit code below
        // means something only after this has succeeded.
        QVERIFY(check.waitForFinished(30000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
    }

    // Characters XML cannot hold are left out of the text, so the table
    // opens again.
    void typedControlCharactersDoNotBreakTheText()
    {
        Table table(QUuid(), nullptr, QSize(8, 20));
        // The space after each escape ends it; a hex digit there would be taken into the character
        // code. Dropping \x0b leaves the spaces on both sides of it, hence the two spaces in the
        // expected "bell and  tab".
        table.createCell(0, 0)->setValue(QStringLiteral("bell\x07 and \x0b tab"));
        // The name is written to the text as well, so a control character in it would spoil the
        // document just as one in a value would.
        table.cellAt(0, 0)->setName(QStringLiteral("n\x01"));
        Table copy(QUuid(), nullptr, QSize(8, 20));
        copy.readFromXmlString(table.toXmlString());
        QVERIFY(copy.cellAt(0, 0));
        QCOMPARE(copy.cellAt(0, 0)->value().toString(), QStringLiteral("bell and  tab"));
    }

    // The writer uses "borderwidth", as newTable() shows. The reader also takes "borderlinewidth",
    // and "borderwidth" wins when both are given: 2, not 7.
    void theWidthUnderEitherName()
    {
        Table table(QUuid(), nullptr, QSize(8, 20));
        table.readFromXmlString(QStringLiteral("<SpreadSheet borderlinewidth=\"5\"/>"));
        QCOMPARE(table.borderLineWidth(), 5);
        table.readFromXmlString(QStringLiteral("<SpreadSheet borderwidth=\"2\" borderlinewidth=\"7\"/>"));
        QCOMPARE(table.borderLineWidth(), 2);
    }

    void foundAtAnyDepth()
    {
        Table table(QUuid(), nullptr, QSize(8, 20));
        // The size is columns, then rows, so "3,4" gives 4 rows. The value has no "valuetype" and
        // reads as a string.
        table.readFromXmlString(QStringLiteral("<a><b><SpreadSheet size=\"3,4\"><Cells><Cell coords=\"B2\" "
                                               "value=\"x\"/></Cells></SpreadSheet></b></a>"));
        QCOMPARE(table.rowCount(), 4);
        QCOMPARE(table.cellAt(1, 1)->value(), QVariant(QStringLiteral("x")));
        // Of two tables side by side the last one read stays. Its C3 is the single cell left, and
        // A1 of the first is gone.
        table.readFromXmlString(QStringLiteral("<a><SpreadSheet><Cells><Cell coords=\"A1\" value=\"1\"/></Cells>"
                                               "</SpreadSheet><SpreadSheet><Cells><Cell coords=\"C3\" value=\"2\"/>"
                                               "</Cells></SpreadSheet></a>"));
        QCOMPARE(table.cellCount(), 1);
        QVERIFY(table.cellAt(2, 2));
    }

    // "BC" has no row number and the other address lies far beyond the rows, so neither makes a
    // cell. Rows 0 to 19 exist at the start: 25 and -1 are passed over, while 20 follows directly
    // on the last row and is added, which gives 21 rows.
    void unreadableCellsAreSkipped()
    {
        Table table(QUuid(), nullptr, QSize(8, 20));
        table.readFromXmlString(QStringLiteral(
            "<SpreadSheet><Cells><Cell coords=\"BC\" value=\"x\"/><Cell coords=\"A99999999999\"/></Cells>"
            "<Rows><Row row=\"25\" height=\"7\"/><Row row=\"-1\" height=\"7\"/><Row row=\"20\" height=\"9\"/>"
            "</Rows></SpreadSheet>"));
        QCOMPARE(table.cellCount(), 0);
        QCOMPARE(table.rowCount(), 21);
        QCOMPARE(table.rowHeight(20), 9);
    }

    // Neither text parses. readFromXmlString() reports nothing and changes nothing, where
    // loadFromFile() throws for a broken file, as files() checks.
    void emptyTextLeavesTheTable()
    {
        Table table(QUuid(), nullptr, QSize(8, 20));
        table.createCell(0, 0)->setValue(1);
        const QString before = table.toXmlString();
        table.readFromXmlString(QString());
        table.readFromXmlString(QStringLiteral("<SpreadSheet"));
        QCOMPARE(table.toXmlString(), before);
    }

    // Bad input of every kind is read within the limits, quickly.
    void malformedInput_data()
    {
        QTest::addColumn<QString>("xml");
        // Columns by rows expected after reading; 8 by 20 means the starting size was kept.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("cells");
        // Looked at only when "cells" is above zero. Entries without cells give 1 to fill the
        // column.
        QTest::addColumn<int>("rowSpan");
        // An unreadable size is ignored on its own; the cells beside it are still read.
        QTest::newRow("size x") << "<SpreadSheet size=\"x\"><Cells><Cell coords=\"A1\"/></Cells></SpreadSheet>"
                                << QSize(8, 20) << 1 << 1;
        // The pair is refused as a whole. The 5 would be usable alone, yet the table keeps its 20
        // rows.
        QTest::newRow("size too large")
            << "<SpreadSheet size=\"100000000,5\"><Cells><Cell coords=\"A1\"/></Cells></SpreadSheet>" << QSize(8, 20)
            << 1 << 1;
        QTest::newRow("size negative") << "<SpreadSheet size=\"-1,5\"/>" << QSize(8, 20) << 0 << 1;
        QTest::newRow("size three parts") << "<SpreadSheet size=\"1,2,3\"/>" << QSize(8, 20) << 0 << 1;
        // A span below 1 is read as 1, so a cell covers at least itself.
        QTest::newRow("rowspan 0") << "<SpreadSheet><Cells><Cell coords=\"A1\" rowspan=\"0\"/></Cells></SpreadSheet>"
                                   << QSize(8, 20) << 1 << 1;
        QTest::newRow("rowspan -3") << "<SpreadSheet><Cells><Cell coords=\"A1\" rowspan=\"-3\"/></Cells></SpreadSheet>"
                                    << QSize(8, 20) << 1 << 1;
        // The largest 32-bit int; adding a row index to it would overflow. The span is cut to
        // MaxTableRows, not to the 20 rows the table has, and the table does not grow.
        QTest::newRow("rowspan huge")
            << "<SpreadSheet><Cells><Cell coords=\"A1\" rowspan=\"2147483647\"/></Cells></SpreadSheet>" << QSize(8, 20)
            << 1 << MaxTableRows;
        QTest::newRow("coords beyond") << "<SpreadSheet><Cells><Cell coords=\"A99999999999\"/></Cells></SpreadSheet>"
                                       << QSize(8, 20) << 0 << 1;
        // Side by side, the later table wins.
        QTest::newRow("two") << "<x><SpreadSheet size=\"2,2\"/><SpreadSheet size=\"3,3\"/></x>" << QSize(3, 3) << 0
                             << 1;
        // Inside one another, the outer table wins, unlike the pair above.
        QTest::newRow("nested") << "<SpreadSheet size=\"2,2\"><SpreadSheet size=\"5,5\"/></SpreadSheet>"
                                << QSize(2, 2) << 0 << 1;
        QTest::newRow("empty") << "" << QSize(8, 20) << 0 << 1;
        // The DOM parser takes time that grows with the square of the
        // nesting; such texts are refused before it sees them.
        QString deep;
        for (int i = 0; i < 20000; ++i)
            deep += QStringLiteral("<a>");
        // This text is also malformed, having no closing tags. The closed variant below is well
        // formed, so there the depth alone must cause the refusal.
        QTest::newRow("deep") << deep << QSize(8, 20) << 0 << 1;
        QString closed = deep;
        for (int i = 0; i < 20000; ++i)
            closed += QStringLiteral("</a>");
        QTest::newRow("deep and closed") << closed << QSize(8, 20) << 0 << 1;
    }

    void malformedInput()
    {
        QFETCH(QString, xml);
        QFETCH(QSize, size);
        QFETCH(int, cells);
        QFETCH(int, rowSpan);
        Orbel::Test::ProcessorTimer timer;
        // Started before the table is built, so the limit covers construction and reading
        // together.
        timer.start();
        Table table(QUuid(), nullptr, QSize(8, 20));
        table.readFromXmlString(xml);
        QCOMPARE(QSize(table.columnCount(), table.rowCount()), size);
        QCOMPARE(table.cellCount(), cells);
        if (cells > 0)
            QCOMPARE(table.cellAt(0, 0)->rowSpan(), rowSpan);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    }

    // Ids are what operations find cells by: every cell read gets its own.
    void cellsGetIdsOfTheirOwn()
    {
        Table table(QUuid(), nullptr, QSize(8, 20));
        // The three cases are no id, an id, and the same id again. A1 gets a new one, B1 keeps
        // what is written, and C1, coming second, gets another.
        table.readFromXmlString(QStringLiteral(
            "<SpreadSheet><Cells><Cell coords=\"A1\"/><Cell coords=\"B1\" id=\"11111111-2222-3333-4444-555555555555\"/>"
            "<Cell coords=\"C1\" id=\"11111111-2222-3333-4444-555555555555\"/></Cells></SpreadSheet>"));
        QCOMPARE(table.cellCount(), 3);
        QVERIFY(!table.cellAt(0, 0)->id().isNull());
        QCOMPARE(table.cellAt(0, 1)->id(), QUuid(QStringLiteral("11111111-2222-3333-4444-555555555555")));
        QVERIFY(table.cellAt(0, 2)->id() != table.cellAt(0, 1)->id());
        // Sets a value through the cell that had to take a new id and finds it on that same cell,
        // not on B1, which holds the id from the text.
        table.cellAt(0, 2)->setValue(3);
        QCOMPARE(table.cellAt(0, 2)->value(), QVariant(3));
    }

    // Loading says nothing cell by cell: one reset, one announcement.
    void loadingAnnouncesOnce()
    {
        const std::unique_ptr<Table> source = fullTable();
        const QString xml = source->toXmlString();
        Table table(QUuid(), nullptr, QSize(8, 20));
        // Column 7 does not exist in the 6 columns being loaded, so the load has old content to
        // replace. The cell is made before the spies below, which therefore do not count it.
        table.createCell(7, 7)->setValue(1);
        // tableChanged has two overloads, one with a text and one with a number; qOverload picks
        // which one a spy listens to.
        QSignalSpy texts(&table, qOverload<const QString&>(&Table::tableChanged));
        QSignalSpy kinds(&table, qOverload<int>(&Table::tableChanged));
        QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
        table.readFromXmlString(xml);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(kinds.count(), 1);
        QCOMPARE(kinds.first().first().toInt(), 3);
        QCOMPARE(texts.count(), 0);
    }

    // Takes one table through a save and a load, then through three failures. These are reported
    // by exception, not by a false return, and the two failed loads must leave the loaded contents
    // alone.
    void files()
    {
        QTemporaryDir dir;
        const std::unique_ptr<Table> source = fullTable();
        const QString path = dir.filePath(QStringLiteral("table.xml"));
        QVERIFY(source->saveToFile(path));
        Table table(QUuid(), nullptr, QSize(8, 20));
        QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
        QVERIFY(table.loadFromFile(path));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(table.toXmlString(), source->toXmlString());

        // Taken after the successful load and compared after both failed ones, so a load that
        // cleared the table before noticing the error would be caught.
        const QString before = table.toXmlString();
        const QString missing = dir.filePath(QStringLiteral("missing.xml"));
        try {
            table.loadFromFile(missing);
            // Reached only when the call above returns normally. QFAIL records the failure and
            // returns; it throws nothing the handler below could swallow.
            QFAIL("no exception");
        } catch (const Orbel::Util::Exception& e) {
            // Just the beginning is compared, which leaves the reason after the path free to vary.
            QVERIFY(e.message().startsWith(QStringLiteral("Failed to open file '%1' for reading").arg(missing)));
        }
        const QString broken = dir.filePath(QStringLiteral("broken.xml"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Readable but cut off in the middle of an element, so the file opens and the failure
        // comes from the parser.
        file.write("<SpreadSheet><Cells>");
        file.close();
        try {
            table.loadFromFile(broken);
            QFAIL("no exception");
        } catch (const Orbel::Util::Exception& e) {
            QVERIFY(e.message().startsWith(QStringLiteral("Failed to parse file '%1' for (reason: ").arg(broken)));
        }
        QCOMPARE(table.toXmlString(), before);
        try {
            table.saveToFile(dir.filePath(QStringLiteral("no/such/folder/t.xml")));
            QFAIL("no exception");
        } catch (const Orbel::Util::Exception& e) {
            QVERIFY(e.message().startsWith(QStringLiteral("Failed to open file '")));
        }
    }

    void partsOnTheirOwn()
    {
        // Calls the readers for cells, rows and columns directly on a document, without a table to
        // put the results in.
        const std::unique_ptr<Table> source = fullTable();
        QDomDocument document;
        QVERIFY(document.setContent(source->toXmlString()));
        QList<TableCell*> cells;
        readCells(document, cells);
        QCOMPARE(cells.size(), source->cellCount());
        QCOMPARE(cells.first()->table(), nullptr);
        QCOMPARE(cells.first()->name(), QStringLiteral("heading"));
        // The readers fill the lists with plain pointers and no table has taken them over, so the
        // caller deletes them.
        qDeleteAll(cells);

        QList<TableRow*> rows;
        // The null pointer stands in the place of the table: rows can be read with no owner.
        readRows(nullptr, document, rows);
        QCOMPARE(rows.size(), 9);
        QCOMPARE(rows.at(2)->size(), 40);
        QVERIFY(!rows.at(2)->visible());
        qDeleteAll(rows);
        QList<TableColumn*> columns;
        readColumns(nullptr, document, columns);
        QCOMPARE(columns.at(1)->size(), 120);
        qDeleteAll(columns);

        // The cell reader itself reads only "Cell".
        QDomDocument upper;
        // The tag differs from "Cell" in case only. A cell still comes back with its id and
        // coords, C2 being row 1, column 2, but the value stays unset.
        QVERIFY(upper.setContent(QStringLiteral("<CELL id=\"11111111-2222-3333-4444-555555555555\" coords=\"C2\" "
                                                "value=\"lost\"/>")));
        const std::unique_ptr<TableCell> cell = createCellFromXml(upper.documentElement());
        QVERIFY(cell);
        QCOMPARE(cell->coords(), CellCoords(1, 2));
        QCOMPARE(cell->id(), QUuid(QStringLiteral("11111111-2222-3333-4444-555555555555")));
        QCOMPARE(cell->value(), QVariant());
    }
};

// The .moc file is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit.
ORBEL_TEST_GUILESS_MAIN(TestTableXml)
#include "tst_tablexml.moc"
