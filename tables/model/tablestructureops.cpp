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

TableDeleteTableCellOp::TableDeleteTableCellOp(Table* table, const QUuid& target)
    : TableTargetOp(table, nodeOperationText(Text), target)
{
}

TableDeleteTableCellOp::~TableDeleteTableCellOp()
{
    clearSaved();
}

void TableDeleteTableCellOp::clearSaved()
{
    qDeleteAll(m_saved);
    m_saved.clear();
}

void TableDeleteTableCellOp::redoOn(TableItem* item)
{
    Table* table = item->asTable();
    if (!table)
        return;
    clearSaved();
    if (TableItem* target = table->itemById(m_targetId)) {
        if (const TableCell* cell = target->asCell())
            cell->appendPropertyOps(m_saved);
    }
    table->removeCell(m_targetId);
}

void TableDeleteTableCellOp::undoOn(TableItem* item)
{
    Table* table = item->asTable();
    if (!table)
        return;
    table->addCell(m_targetId, -1, -1);
    TableItem* target = table->itemById(m_targetId);
    if (!target || !target->asCell())
        return;
    for (QUndoCommand* op : std::as_const(m_saved))
        op->redo();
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
    if (m_rows)
        table->removeRowItem(m_targetId, m_index);
    else
        table->removeColumnItem(m_targetId, m_index);
}

TableDeleteRowColumnOp::TableDeleteRowColumnOp(Table* table, const QString& text, const QUuid& target, int index,
                                               bool rows)
    : TableTargetOp(table, text, target)
    , m_index(index)
    , m_rows(rows)
{
}

TableDeleteRowColumnOp::~TableDeleteRowColumnOp()
{
    clearSaved();
}

void TableDeleteRowColumnOp::clearSaved()
{
    qDeleteAll(m_saved);
    m_saved.clear();
}

void TableDeleteRowColumnOp::redoOn(TableItem* item)
{
    Table* table = item->asTable();
    if (!table)
        return;
    clearSaved();
    if (TableItem* target = table->itemById(m_targetId)) {
        if (TableRowColumn* rowColumn = target->asRowColumn())
            rowColumn->appendPropertyOps(m_saved);
    }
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
    if (!table->itemById(m_targetId))
        return;
    for (QUndoCommand* op : std::as_const(m_saved))
        op->redo();
}

TableSwapOp::TableSwapOp(Table* table, const QString& text, int first, int second, bool rows)
    : TableOp(table, text)
    , m_first(first)
    , m_second(second)
    , m_rows(rows)
{
}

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
