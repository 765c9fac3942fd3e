// Cells on the clipboard and in drags: the table's own XML, HTML, CSV and
// tab-separated text written together; the own format and HTML tables read.
#include "tables/io/tableclipboard.h"

#include "core/global/alignmentenum.h"
#include "core/util/exception.h"
#include "tables/io/tablehtml.h"
#include "tables/io/tablexml.h"
#include "tables/model/cellcoords.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableitem.h"
#include "tables/model/tableproperties.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/tableslog.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QMimeData>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QXmlStreamWriter>

#include <algorithm>

namespace Orbel::TableLib {

namespace {

// Puts table cells on a QMimeData in up to four forms and reads them back from two. Each writer
// passes the canWrite check, builds its whole text in memory and only then stores it under its own
// MIME type, so a refused or failed write leaves the data without that form. The native reader
// empties the caller's lists and rebuilds cells, rows and columns from XML; the HTML reader lays
// the page out in an offline text document and appends one cell for each grid position of its
// tables. The CSV reader parses nothing. The functions share no state, so the forms can be written
// in any order.
QString mimeType(const char* type)
{
    return QString::fromLatin1(type);
}

// An HTML page from another program: read for its tables' texts only, so
// nothing it names (images, style sheets) is fetched.
class OfflineTextDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    // QTextDocument asks here for images and style sheets that the page names. The invalid
    // QVariant answers each request with nothing, so laying out a pasted page opens no file and no
    // connection.
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

// The font and vertical alignment of an HTML table cell: the cell's format,
// with what its first character says over it (pages put <b> inside <td>).
void readHtmlCellLook(const QTextTableCell& htmlCell, TableCell* cell)
{
    QTextCharFormat format = htmlCell.format();
    QTextCursor first = htmlCell.firstCursorPosition();
    // A cursor's charFormat describes the character before it, so the cursor steps over the first
    // character to get that character's format. In an empty cell the first and last positions are
    // equal; a step there would leave the cell and pick up a neighbour's look.
    if (first.position() < htmlCell.lastCursorPosition().position()) {
        first.movePosition(QTextCursor::NextCharacter);
        format.merge(first.charFormat());
    }
    QFont font = cell->font();
    // A format without a family leaves the new cell's own family in place.
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        font.setFamily(families.first());
    // The size is 0 when the format has no point size, and QFont takes only sizes above 0, so the
    // cell's size then stays. Fractions are cut off: 10.5 becomes 10.
    const int points = int(format.fontPointSize());
    if (points > 0)
        font.setPointSize(points);
    // Weight, italic and underline are set even when the format says nothing of them, so the
    // cell's initial font does not show through there.
    font.setWeight(format.hasProperty(QTextFormat::FontWeight) ? QFont::Weight(format.fontWeight()) : QFont::Normal);
    font.setItalic(format.fontItalic());
    font.setUnderline(format.fontUnderline());
    cell->setFont(font);

    // Keeps only the bits 2, 4, 8 and 16, so that the vertical bit added below replaces the old
    // one instead of joining it. An alignment of 132 (4 and 128) gives 4 here, and AlignTop then
    // makes it 36.
    const int horizontal = cell->alignment() & 0x1e;
    switch (htmlCell.format().verticalAlignment()) {
    case QTextCharFormat::AlignMiddle:
        cell->setAlignment(horizontal | 128);
        break;
    case QTextCharFormat::AlignTop:
        cell->setAlignment(horizontal | 32);
        break;
    case QTextCharFormat::AlignBottom:
        cell->setAlignment(horizontal | 64);
        break;
    // Other vertical alignments, such as the normal one, leave the cell's alignment as it was.
    default:
        break;
    }
}

// The one gate of all four writers. It looks at the list, not into it: a list of null pointers
// passes, so what runs afterwards has to deal with its entries itself.
bool canWrite(const QMimeData* data, const TableProperties* properties, const QList<TableCell*>& cells)
{
    return data && properties && !cells.isEmpty();
}

} // namespace

// Tests only that the format is present, not that its content can be parsed; readNativeTableData
// may still throw after a true answer.
bool hasNativeTableData(const QMimeData* data)
{
    return data && data->hasFormat(mimeType(NativeTableMimeType));
}

bool hasHtmlData(const QMimeData* data)
{
    return data && data->hasFormat(mimeType(HtmlMimeType));
}

bool hasCsvData(const QMimeData* data)
{
    return data && data->hasFormat(mimeType(CsvMimeType));
}

// The order of calls matters, as the writer streams: the table attribute must follow the start of
// NativeTable directly, before a child element is opened. The reader compares tag names in lower
// case, so the capitals used here are free, but the names are not.
bool writeNativeTableData(QMimeData* data, const TableProperties* properties, const QList<TableCell*>& cells,
                          const QList<TableRow*>& rows, const QList<TableColumn*>& columns, const QUuid& sourceTable)
{
    if (!canWrite(data, properties, cells))
        return false;
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeStartElement(QStringLiteral("NativeTable"));
    if (!sourceTable.isNull())
        writer.writeAttribute(QStringLiteral("table"), sourceTable.toString());
    writer.writeStartElement(QStringLiteral("TableProperties"));
    properties->writeProperties(&writer);
    writer.writeEndElement();
    writeCells(cells, &writer);
    if (!rows.isEmpty())
        writeRows(rows, &writer);
    if (!columns.isEmpty())
        writeColumns(columns, &writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    // Stored only now that the document is closed, since the writer fills the byte array as it
    // goes.
    data->setData(mimeType(NativeTableMimeType), bytes);
    return true;
}

// Takes over the lists' old contents: what they point to is deleted, so no table or other list may
// still hold those objects.
bool readNativeTableData(const QMimeData* data, TableProperties* properties, QList<TableCell*>* cells,
                         QList<TableRow*>* rows, QList<TableColumn*>* columns, QUuid* sourceTable)
{
    if (!hasNativeTableData(data) || !properties || !cells || !rows || !columns)
        return false;
    // Happens after the checks and before the parsing. A false answer therefore leaves the lists
    // untouched, while a parsing error leaves them empty and the source id null.
    qDeleteAll(*cells);
    cells->clear();
    qDeleteAll(*rows);
    rows->clear();
    qDeleteAll(*columns);
    columns->clear();
    if (sourceTable)
        *sourceTable = QUuid();

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!parseTableXml(data->data(mimeType(NativeTableMimeType)), &document, &message, &line, &column)) {
        throw Util::Exception(QStringLiteral("parsing error %1 at line %2 column %3").arg(message).arg(line).arg(column),
                              -2147483647);
    }
    // The document's children include the XML declaration, which is no element and is passed over
    // on the way to the root.
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull() || element.tagName().toLower() != QLatin1String("nativetable"))
            continue;
        if (sourceTable && sourceTable->isNull())
            *sourceTable = QUuid::fromString(element.attribute(QStringLiteral("table")));
        // The sections may come in any order. Children that are no elements have no tag name and
        // match nothing, and unknown sections are ignored. Once the list holds MaxTableCells cells
        // a further cells section is skipped, but rows and columns are still read.
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            const QString name = child.toElement().tagName().toLower();
            if (name == QLatin1String("tableproperties"))
                properties->readProperties(child);
            else if (name == QLatin1String("cells") && cells->size() < MaxTableCells)
                readCells(child, *cells);
            else if (name == QLatin1String("rows"))
                readRows(nullptr, child, *rows);
            else if (name == QLatin1String("columns"))
                readColumns(nullptr, child, *columns);
        }
    }
    return true;
}

// Rows and columns are not used, so hidden ones are written too, unlike in the CSV form, which
// leaves them out.
bool writeHtmlTableData(QMimeData* data, const TableProperties* properties, const QList<TableCell*>& cells,
                        const QList<TableRow*>&, const QList<TableColumn*>&)
{
    if (!canWrite(data, properties, cells))
        return false;
    const QString html = QStringLiteral("<html>") + tableToHtml(properties, cells) + QStringLiteral("</html>");
    data->setData(mimeType(HtmlMimeType), html.toUtf8());
    return true;
}

// Unlike the native reader this one appends: cells already in the list stay and count towards the
// limit. True means that the page was read, not that it had a table; the rows are never filled.
bool readHtmlTableData(const QMimeData* data, TableProperties* properties, QList<TableCell*>* cells,
                       QList<TableRow*>*)
{
    if (!hasHtmlData(data) || !properties || !cells)
        return false;
    const QByteArray bytes = data->data(mimeType(HtmlMimeType));
    // Checked before setHtml, because the layout of the whole page is the costly part and cannot
    // be stopped halfway from here.
    if (bytes.size() > MaxHtmlClipboardBytes) {
        qCWarning(lcTables, "HTML data of %lld bytes is more than a table paste takes", qlonglong(bytes.size()));
        return false;
    }
    OfflineTextDocument document;
    document.setHtml(QString::fromUtf8(bytes));
    const QTextFrame* root = document.rootFrame();
    if (!root)
        return true;
    // Only the root's direct child frames are visited, and those that are no tables are skipped by
    // the cast.
    for (QTextFrame* frame : root->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        // Each table overwrites the properties of the one before, so with several tables on a page
        // the last one read decides.
        const QTextTableFormat format = table->format();
        properties->setCellPadding(int(format.cellPadding()));
        properties->setDefaultBackgroundColor(format.background().color());
        properties->setDefaultAlignment(UIUtil::alignmentFromQt(format.alignment()));
        for (int i = 0; i < table->rows(); ++i) {
            for (int j = 0; j < table->columns(); ++j) {
                // The count runs over all tables together. Reaching the limit still answers true,
                // and the caller keeps the cells read so far.
                if (cells->size() >= MaxHtmlClipboardCells) {
                    qCWarning(lcTables, "An HTML paste reads at most %d cells", MaxHtmlClipboardCells);
                    return true;
                }
                const QTextTableCell htmlCell = table->cellAt(i, j);
                auto* cell = new TableCell(newItemId(), i, j);
                // Appended before it is filled, so the caller's list owns the cell from the start.
                cells->append(cell);
                QTextCursor text = htmlCell.firstCursorPosition();
                // Moving only the position and keeping the anchor selects everything from the
                // cell's first to its last position, which gives its text without markup.
                text.setPosition(htmlCell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                cell->setValueType(TableCell::ValueString);
                cell->setValue(text.selectedText());
                readHtmlCellLook(htmlCell, cell);
            }
        }
    }
    return true;
}

bool writeCsvData(QMimeData* data, const TableProperties* properties, const QList<TableCell*>& cells,
                  const QList<TableRow*>& rows, const QList<TableColumn*>& columns)
{
    if (!canWrite(data, properties, cells))
        return false;
    data->setData(mimeType(CsvMimeType), cellsToCsv(cells, rows, columns).toUtf8());
    return true;
}

bool readCsvData(const QMimeData* data, TableProperties* properties, QList<TableCell*>* cells, QList<TableRow*>* rows,
                 QList<TableColumn*>* columns)
{
    return properties && hasCsvData(data) && cells && rows && columns && !cells->isEmpty() && !rows->isEmpty()
           && !columns->isEmpty();
}

// Without rows or columns, or without content, the text is empty; it is stored all the same and
// the answer is true.
bool writePlainTextData(QMimeData* data, const TableProperties* properties, const QList<TableCell*>& cells,
                        const QList<TableRow*>& rows, const QList<TableColumn*>& columns)
{
    if (!canWrite(data, properties, cells))
        return false;
    data->setData(mimeType(PlainTextMimeType), cellsToTabText(cells, rows, columns).toUtf8());
    return true;
}

QString cellsToTabText(const QList<TableCell*>& cells, const QList<TableRow*>& rows, const QList<TableColumn*>& columns)
{
    QString text;
    // The two lists serve only as a condition here. Their visibility is not looked at, so hidden
    // rows and columns are written too.
    if (rows.isEmpty() || columns.isEmpty())
        return text;
    // The block starts at the first used row and column, not at A1: cells in C3 and D3 alone give
    // one line with two texts.
    const CellRange range = contentRangeOf(cells);
    if (!range.valid)
        return text;
    if (range.positionCount() > MaxTextGridPositions) {
        throw Util::Exception(QCoreApplication::translate("Orbel::TableLib::Table", "The table is too large to save as %1")
                                  .arg(QStringLiteral("text")));
    }
    // The first cell of the list at each place, and the places spans cover.
    QHash<quint64, const TableCell*> atPlace;
    QSet<quint64> covered;
    for (const TableCell* cell : cells) {
        if (!cell || !cell->coords().valid)
            continue;
        const quint64 key = placeKey(cell->row(), cell->column());
        if (!atPlace.contains(key))
            atPlace.insert(key, cell);
    }
    // Goes in list order: a cell that an earlier span covers adds no cover of its own, so the
    // result depends on the order of the list.
    for (const TableCell* cell : cells) {
        if (!cell || covered.contains(placeKey(cell->row(), cell->column())))
            continue;
        if ((cell->rowSpan() > 1 || cell->colSpan() > 1) && cell->rowSpan() > 0) {
            // Only places inside the block matter; a span reaching beyond
            // it covers nothing written.
            const int lastRow = std::min(range.bottomRight.row, cell->row() + cell->rowSpan() - 1);
            // Cutting the span at the block's edge also bounds the loops below, whatever span a
            // cell claims.
            const int lastColumn = std::min(range.bottomRight.column, cell->column() + cell->colSpan() - 1);
            for (int r = cell->row(); r <= lastRow; ++r) {
                for (int c = cell->column(); c <= lastColumn; ++c) {
                    // The spanning cell's own place stays uncovered, or its text would be lost.
                    if (r != cell->row() || c != cell->column())
                        covered.insert(placeKey(r, c));
                }
            }
        }
    }
    for (int r = range.topLeft.row; r <= range.bottomRight.row; ++r) {
        for (int c = range.topLeft.column; c <= range.bottomRight.column; ++c) {
            const quint64 key = placeKey(r, c);
            // A covered place writes neither text nor tab, so later texts move left. With "x" in
            // A1 spanning two columns and "y" in C1 the line is x, tab, y, tab, line feed.
            if (covered.contains(key))
                continue;
            // A place without a cell gives a null pointer and so only its tab, which keeps the
            // columns in line.
            if (const TableCell* cell = atPlace.value(key))
                text += cell->displayText();
            text += u'\t';
        }
        text += u'\n';
    }
    return text;
}

} // namespace Orbel::TableLib
