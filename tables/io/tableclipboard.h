#pragma once

#include <QList>
#include <QString>
#include <QUuid>

class QMimeData;

namespace Orbel::TableLib {

class TableCell;
class TableColumn;
class TableProperties;
class TableRow;

// The four forms in which cells leave a table, in the order a reader tries
// them: the table's own, HTML, CSV and tab-separated text.
inline constexpr char NativeTableMimeType[] = "application/orbel-space-table";
inline constexpr char HtmlMimeType[] = "text/html";
inline constexpr char CsvMimeType[] = "text/csv";
inline constexpr char PlainTextMimeType[] = "text/plain";

// Clipboard and drag data come from other programs: the readers keep to
// these bounds, and to the table limits of cellcoords.h.
constexpr qsizetype MaxHtmlClipboardBytes = 8 * 1024 * 1024;
constexpr int MaxHtmlClipboardCells = 100000;

// Every function answers false for null data. The readers hand their
// caller free cells, rows and columns, which the caller deletes.
bool hasNativeTableData(const QMimeData* data);
bool hasHtmlData(const QMimeData* data);
bool hasCsvData(const QMimeData* data);

// The "NativeTable" document: the properties, the cells with their own
// coordinates, and the rows and columns when given; the source table's id
// (when not null) tells a drop whether the cells came from its own table.
// False (nothing stored) without properties or cells.
bool writeNativeTableData(QMimeData* data, const TableProperties* properties, const QList<TableCell*>& cells,
                          const QList<TableRow*>& rows, const QList<TableColumn*>& columns,
                          const QUuid& sourceTable = QUuid());
// Empties the lists, then fills them from the table format. False when the
// data lacks it or there are no properties; throws Util::Exception when the
// text is no well-formed table XML. The source table's id goes to
// sourceTable when asked (null when the data names none).
bool readNativeTableData(const QMimeData* data, TableProperties* properties, QList<TableCell*>* cells,
                         QList<TableRow*>* rows, QList<TableColumn*>* columns, QUuid* sourceTable = nullptr);

bool writeHtmlTableData(QMimeData* data, const TableProperties* properties, const QList<TableCell*>& cells,
                        const QList<TableRow*>& rows, const QList<TableColumn*>& columns);
// The cells of every top-level table of the page as texts, each table from
// A1, with the fonts and vertical alignment of the cells. Nothing outside
// the page is loaded. A page of more than MaxHtmlClipboardBytes is refused;
// reading stops at MaxHtmlClipboardCells cells.
bool readHtmlTableData(const QMimeData* data, TableProperties* properties, QList<TableCell*>* cells,
                       QList<TableRow*>* rows);

// Throws Util::Exception for a block of more than MaxTextGridPositions.
bool writeCsvData(QMimeData* data, const TableProperties* properties, const QList<TableCell*>& cells,
                  const QList<TableRow*>& rows, const QList<TableColumn*>& columns);
// Reads no cells: true only when another reader filled all three lists.
bool readCsvData(const QMimeData* data, TableProperties* properties, QList<TableCell*>* cells, QList<TableRow*>* rows,
                 QList<TableColumn*>* columns);

// Throws Util::Exception for a block of more than MaxTextGridPositions.
bool writePlainTextData(QMimeData* data, const TableProperties* properties, const QList<TableCell*>& cells,
                        const QList<TableRow*>& rows, const QList<TableColumn*>& columns);
// The display texts of whole rows, each followed by a tab, each row by a
// line feed; positions under a span leave no column. Empty unless rows and
// columns are given. Throws Util::Exception for a block of more than
// MaxTextGridPositions.
QString cellsToTabText(const QList<TableCell*>& cells, const QList<TableRow*>& rows, const QList<TableColumn*>& columns);

} // namespace Orbel::TableLib
