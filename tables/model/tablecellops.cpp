/*
 * Exchanges a cell's coordinates with the held ones, on redo and undo alike, moving the formula
 * too unless the table was remapping formulas when the operation was made.
 */
#include "tables/model/tablecellops.h"

#include "tables/model/table.h"

namespace Orbel::TableLib {

TableCellCoordsOp::TableCellCoordsOp(TableItem* cell, const CellCoords& coords)
    : TableOp(cell, tableOperationText(Text))
    , m_value(coords)
{
    // Without a cell or a table the formula moves.
    const Table* owner = cell ? cell->table() : nullptr;
    m_shiftFormula = !(owner && owner->isRemappingFormulas());
}

void TableCellCoordsOp::undoOn(TableItem* item)
{
    TableCell* cell = item->asCell();
    if (!cell)
        return;
    const CellCoords kept = cell->coords();
    if (kept != m_value)
        cell->moveCoords(m_value, m_shiftFormula);
    m_value = kept;
}

} // namespace Orbel::TableLib
