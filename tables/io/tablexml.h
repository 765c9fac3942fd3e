#pragma once

#include <QList>

#include <memory>

class QByteArray;
class QDomDocument;
class QDomNode;
class QString;
class QXmlStreamWriter;

namespace Orbel::TableLib {

class Table;
class TableCell;
class TableColumn;
class TableRow;

// The parts of the "SpreadSheet" format on their own, as the clipboard
// uses them. Readers search the node and below it for their element; what
// they make belongs to the caller. Input from outside is kept within the
// table limits (cellcoords.h).

// "Rows" / "Columns" with one child per object, its place in the list as
// index.
void writeRows(const QList<TableRow*>& rows, QXmlStreamWriter* writer);
void writeColumns(const QList<TableColumn*>& columns, QXmlStreamWriter* writer);
// Empties the list (deleting its objects), then appends a new object with a
// new id for each "Row" ("Column") of the element, built for the table (none
// when null).
void readRows(Table* table, const QDomNode& node, QList<TableRow*>& rows);
void readColumns(Table* table, const QDomNode& node, QList<TableColumn*>& columns);
// "Cells" with the "Cell" element of each cell.
void writeCells(const QList<TableCell*>& cells, QXmlStreamWriter* writer);
// Appends a free cell for each child of the "Cells" element that makes one.
void readCells(const QDomNode& node, QList<TableCell*>& cells);
// Parses table XML given as UTF-8 bytes when it is well-formed and nests no
// deeper than table texts do; otherwise gives the reason, line and column.
bool parseTableXml(const QByteArray& bytes, QDomDocument* document, QString* message, int* line, int* column);
// A free cell from an element named "cell" in any letter case with
// readable coordinates; none otherwise.
std::unique_ptr<TableCell> createCellFromXml(const QDomNode& node);

} // namespace Orbel::TableLib
