#pragma once

#include "tables/model/cellcoords.h"

#include <QList>
#include <QString>

namespace Orbel::TableLib {

class TableCell;
class TableColumn;
class TableProperties;
class TableRow;

// The HTML table of the cells over the range their non-blank texts cover:
// one "tr" per row, one "td" per place not covered by another cell's span.
// Places under a span are found from the spanning cells' rectangles, never
// listed one by one. A range of more than MaxTextGridPositions places writes
// each run of empty places as one cell spanning the run, so that two cells
// far apart do not make a text of gigabytes.
QString tableToHtml(const TableProperties* properties, const QList<TableCell*>& cells);

// The CSV text of the cells from A1 to the last cell, leaving out the rows
// and columns the lists give as hidden (looked up by table row and column
// number). Throws Util::Exception for more than MaxTextGridPositions
// places.
QString cellsToCsv(const QList<TableCell*>& cells, const QList<TableRow*>& rows, const QList<TableColumn*>& columns);

// The range the cells' non-blank texts cover, spans included.
CellRange contentRangeOf(const QList<TableCell*>& cells);

} // namespace Orbel::TableLib
