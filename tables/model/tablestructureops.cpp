/*
 * Carries out the redo and undo of a table's structural changes by calling the Table handed in; an
 * item that is not a table leaves everything as it is. Creating and inserting are undone by
 * removing the item of the same id, and deleting by adding it again under that id. A deletion
 * first collects the item's property operations and runs them once the item is back, so its undo
 * relies on redo having filled that list.
 */
#include "tables/model/tablestructureops.h"

#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"

#include <utility>

namespace Orbel::TableLib {

TableTargetOp::TableTargetOp(Table* table, const QString& text, const QUuid& target)
    : TableOp(table, text)
    , m_targetId(target)
{
}

TableCreateTableCellOp::TableCreateTableCellOp(Table* table, const QUuid& target, int row, int column)
    : TableTargetOp(table, nodeOperationText(Text), target)
    , m_row(row)
    , m_column(column)
{
}

void TableCreateTableCellOp::redoOn(TableItem* item)
{
    if (Table* table = item->asTable())
        table->addCell(m_targetId, m_row, m_column);
}

void TableCreateTableCellOp::undoOn(TableItem* item)
{
    if (Table* table = item->asTable())
        table->removeCell(m_targetId);
}

TableDeletionOp::~TableDeletionOp()
{
    dropKept();
}

void TableDeletionOp::dropKept()
{
    // qDeleteAll() deletes the operations but leaves their pointers in the list, so without
    // clear() the next call would delete them again.
    qDeleteAll(m_kept);
    m_kept.clear();
}

void TableDeletionOp::keepProperties(const Table* table)
{
    // Operations that exchange values hold the new item's values after a restore, so a second redo
    // has to collect afresh.
    dropKept();
    if (TableItem* target = table->itemById(m_targetId)) {
        if (const TableCell* cell = target->asCell())
            cell->appendPropertyOps(m_kept);
        else if (TableRowColumn* rowColumn = target->asRowColumn())
            rowColumn->appendPropertyOps(m_kept);
    }
}

void TableDeletionOp::restoreProperties(const Table* table) const
{
    // The kept operations act on the item of this id, so they are left alone when it did not come
    // back.
    if (!table->itemById(m_targetId))
        return;
    for (QUndoCommand* op : std::as_const(m_kept))
        op->redo();
}

TableDeleteTableCellOp::TableDeleteTableCellOp(Table* table, const QUuid& target)
    : TableDeletionOp(table, nodeOperationText(Text), target)
{
}

void TableDeleteTableCellOp::redoOn(TableItem* item)
{
    Table* table = item->asTable();
    if (!table)
        return;
    // Must precede the removal, since the target is looked up by id in the table.
    keepProperties(table);
    table->removeCell(m_targetId);
}

void TableDeleteTableCellOp::undoOn(TableItem* item)
{
    Table* table = item->asTable();
    if (!table)
        return;
    // This operation holds no position, so the cell is added at -1, -1 and anything more can only
    // come from the kept operations.
    table->addCell(m_targetId, -1, -1);
    restoreProperties(table);
}

TableInsertRowColumnOp::TableInsertRowColumnOp(Table* table, const QString& text, const QUuid& target, int index,
                                               bool rows)
    : TableTargetOp(table, text, target)
    , m_index(index)
    , m_rows(rows)
{
}

void TableInsertRowColumnOp::redoOn(TableItem* item)
{
    Table* table = item->asTable();
    if (!table)
        return;
    if (m_rows)
        table->addRowItem(m_targetId, m_index);
    else
        table->addColumnItem(m_targetId, m_index);
}

void TableInsertRowColumnOp::undoOn(TableItem* item)
{
    Table* table = item->asTable();
    if (!table)
        return;
    // The index given at insertion is used again, so operations that moved rows or columns since
    // must be undone first.
    if (m_rows)
        table->removeRowItem(m_targetId, m_index);
    else
        table->removeColumnItem(m_targetId, m_index);
}

TableDeleteRowColumnOp::TableDeleteRowColumnOp(Table* table, const QString& text, const QUuid& target, int index,
                                               bool rows)
    : TableDeletionOp(table, text, target)
    , m_index(index)
    , m_rows(rows)
{
}

void TableDeleteRowColumnOp::redoOn(TableItem* item)
{
    Table* table = item->asTable();
    if (!table)
        return;
    keepProperties(table);
    if (m_rows)
        table->removeRowItem(m_targetId, m_index);
    else
        table->removeColumnItem(m_targetId, m_index);
}

void TableDeleteRowColumnOp::undoOn(TableItem* item)
{
    Table* table = item->asTable();
    if (!table)
        return;
    if (m_rows)
        table->addRowItem(m_targetId, m_index);
    else
        table->addColumnItem(m_targetId, m_index);
    restoreProperties(table);
}

TableSwapOp::TableSwapOp(Table* table, const QString& text, int first, int second, bool rows)
    : TableOp(table, text)
    , m_first(first)
    , m_second(second)
    , m_rows(rows)
{
}

// undoOn() forwards here too, so whatever is done must cancel itself when run twice.
void TableSwapOp::redoOn(TableItem* item)
{
    Table* table = item->asTable();
    if (!table)
        return;
    if (m_rows)
        table->exchangeRows(m_first, m_second);
    else
        table->exchangeColumns(m_first, m_second);
}

} // namespace Orbel::TableLib
