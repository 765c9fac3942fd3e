// Inserting, removing and swapping rows and columns with their cells.
#include "tables/model/table.h"

#include "tables/model/tablecell.h"
#include "tables/model/tablecellops.h"
#include "tables/model/tableformula.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/model/tablestructureops.h"
#include "tables/tableslog.h"

#include <QUndoStack>

#include <algorithm>
#include <memory>

namespace Orbel::TableLib {

namespace {

// The index along the structure's direction, and across it.
int along(const TableCell* cell, bool rows)
{
    return rows ? cell->row() : cell->column();
}

int across(const TableCell* cell, bool rows)
{
    return rows ? cell->column() : cell->row();
}

} // namespace

// A valid parent would ask for rows beneath a cell, which a table does not have.
bool Table::insertRows(int at, int count, const QModelIndex& parent)
{
    if (parent.isValid())
        return false;
    insertRowsOrColumns(at, count, true);
    return true;
}

bool Table::insertColumns(int at, int count, const QModelIndex& parent)
{
    if (parent.isValid())
        return false;
    insertRowsOrColumns(at, count, false);
    return true;
}

bool Table::removeRows(int at, int count, const QModelIndex& parent)
{
    if (parent.isValid())
        return false;
    removeRowsOrColumns(at, count, true);
    return true;
}

bool Table::removeColumns(int at, int count, const QModelIndex& parent)
{
    if (parent.isValid())
        return false;
    removeRowsOrColumns(at, count, false);
    return true;
}

// Makes room first and fills it afterwards: cells at or past the place move outwards, the new
// items go in, then formulas are rewritten to the new addresses. Inserting 2 rows at index 3 takes
// a cell from row 5 to row 7 and leaves one in row 2 alone. The macro groups the many steps into
// one.
void Table::insertRowsOrColumns(int at, int count, bool rows)
{
    const int limit = rows ? MaxTableRows : MaxTableColumns;
    const int present = rows ? rowCount() : columnCount();
    // Compared by subtraction, because present + count could overflow for a huge count. With a
    // limit of 100 and 98 present, a count of 5 is cut to 2.
    if (count > limit - present) {
        qCWarning(lcTables, "Table: %d %s would make more than %d; %d are inserted", count,
                  rows ? "rows" : "columns", limit, std::max(0, limit - present));
        count = std::max(0, limit - present);
    }
    if (rows)
        beginMacro(count == 1 ? tr("insert row") : tr("insert rows"));
    else
        beginMacro(count == 1 ? tr("insert column") : tr("insert columns"));

    if (count > 0 && at >= 0 && at <= present) {
        // Both counters stay raised through the moves and the rewriting, so the value and formula
        // handlers only note work as pending. They must be lowered again before settleFormulas(),
        // which returns at once while m_deferFormulas is above zero.
        ++m_remapDepth;
        ++m_deferFormulas;
        // From the far end towards the place, so that no cell lands on one
        // not moved yet; across in order.
        QList<TableCell*> moving;
        for (TableCell* cell : std::as_const(m_cells)) {
            if (cell && along(cell, rows) >= at)
                moving.append(cell);
        }
        // Inserting one row at 2 with cells in rows 2, 3 and 4 moves 4 to 5, then 3 to 4, then 2
        // to 3, each into a place already vacated.
        std::stable_sort(moving.begin(), moving.end(), [rows](const TableCell* a, const TableCell* b) {
            if (along(a, rows) != along(b, rows))
                return along(a, rows) > along(b, rows);
            return across(a, rows) < across(b, rows);
        });
        for (TableCell* cell : std::as_const(moving)) {
            // Added in 64 bits and capped, so that a cell near the largest index does not wrap
            // round to a negative one.
            if (rows)
                cell->moveTo(int(std::min<qint64>(qint64(cell->row()) + count, INT_MAX)), cell->column());
            else
                cell->moveTo(cell->row(), int(std::min<qint64>(qint64(cell->column()) + count, INT_MAX)));
        }
        // Each new item after the one before it: growing a table appends.
        for (int k = 0; k < count; ++k) {
            if (rows)
                insertRow(at + k);
            else
                insertColumn(at + k);
        }
        // Runs after the moves with the count really inserted, so that references shift by the
        // same distance as the cells.
        remapFormulas(at, count, rows, true);
        --m_remapDepth;
        --m_deferFormulas;
        settleFormulas();
    }
    endMacro();
    if (rows)
        emit tableRowsInserted(at, count);
    else
        emit tableColsInserted(at, count);
}

// Clears the block before closing the gap: cells inside it are deleted, those beyond it move back
// by count, then the row or column items go and the formulas are rewritten. The macro is opened
// before the range check and closed after it, so begin and end match even when nothing is removed.
void Table::removeRowsOrColumns(int at, int count, bool rows)
{
    const int present = rows ? rowCount() : columnCount();
    if (rows)
        beginMacro(count == 1 ? tr("remove row") : tr("remove rows"));
    else
        beginMacro(count == 1 ? tr("remove column") : tr("remove columns"));
    if (at >= 0 && at < present && count > 0) {
        // Cut to what is there: with 10 rows, removing 5 at index 8 removes 2. The signal at the
        // end carries the reduced count.
        count = std::min(count, present - at);
        ++m_remapDepth;
        ++m_deferFormulas;
        const qint64 end = qint64(at) + count;
        // A cell is judged by its own place only: one whose span reaches
        // into the block from outside stays, unshortened.
        const QList<TableCell*> all = cells();
        // Walks a separate list, so that deleting cells does not disturb the iteration.
        for (TableCell* cell : all) {
            const int index = along(cell, rows);
            if (index >= at && index < end)
                deleteCellItem(cell);
        }
        QList<TableCell*> moving;
        for (TableCell* cell : std::as_const(m_cells)) {
            if (cell && along(cell, rows) >= end)
                moving.append(cell);
        }
        // Nearest to the block first, the reverse of inserting: with row 2 removed, the cell in
        // row 3 moves to 2 before the one in row 4 moves to 3. The other direction would put cells
        // on places still taken.
        std::stable_sort(moving.begin(), moving.end(), [rows](const TableCell* a, const TableCell* b) {
            if (along(a, rows) != along(b, rows))
                return along(a, rows) < along(b, rows);
            return across(a, rows) < across(b, rows);
        });
        for (TableCell* cell : std::as_const(moving)) {
            if (rows)
                cell->moveTo(cell->row() - count, cell->column());
            else
                cell->moveTo(cell->row(), cell->column() - count);
        }
        // From the end of the block, so that no item after it shifts more
        // than once.
        for (int k = count - 1; k >= 0; --k) {
            if (rows)
                deleteRow(at + k);
            else
                deleteColumn(at + k);
        }
        remapFormulas(at, count, rows, false);
        --m_remapDepth;
        --m_deferFormulas;
        settleFormulas();
    }
    endMacro();
    if (rows)
        emit tableRowsRemoved(at, count);
    else
        emit tableColsRemoved(at, count);
}

// Rewrites the references of every formula cell for a block of rows or columns that came or went.
// mapIndex shifts one index, mapping applies it to the row or the column of an address and leaves
// the other part alone, and rewriteFormulaReferences() puts the results into the text.
void Table::remapFormulas(int at, int count, bool rows, bool inserted)
{
    const qint64 end = qint64(at) + count;
    const auto mapIndex = [at, count, end, inserted](qint64 index, CornerRole role) -> qint64 {
        // Inserting 3 at index 2 leaves index 1 alone and turns 2 into 5. The sum is kept in 64
        // bits until mapping has checked it against the limit.
        if (inserted)
            return index >= at ? index + count : index;
        // Removing 3 at index 2 takes out 2 to 4, so index 5 becomes 2.
        if (index >= end)
            return index - count;
        if (index < at)
            return index;
        // Inside the removed block: a range's corners close onto its
        // edges, a single reference keeps its address.
        if (role == CornerRole::First)
            return at;
        // With 2 to 4 removed, a range from 3 to 7 becomes 2 to 4, its first corner closing onto
        // the block's start. A range from 0 to 3 becomes 0 to 1, its second corner closing onto
        // the index before the block.
        if (role == CornerRole::Second)
            return at - 1;
        return index;
    };
    const AddressMapping mapping = [rows, &mapIndex](const CellCoords& address, CornerRole role,
                                                     const CellCoords& other) {
        const int index = rows ? address.row : address.column;
        const int otherIndex = rows ? other.row : other.column;
        // The corner nearer the start of the sheet takes the first role.
        CornerRole effective = role;
        if (role != CornerRole::Single) {
            // A range may be written backwards, as in A5:A2, so the indexes decide which corner is
            // first; only when they are equal does the written order count.
            const bool isFirst = index < otherIndex || (index == otherIndex && role == CornerRole::First);
            effective = isFirst ? CornerRole::First : CornerRole::Second;
        }
        const qint64 mapped = mapIndex(index, effective);
        const qint64 limit = rows ? MaxAddressRows : MaxAddressColumns;
        // An address pushed off the sheet is returned with its valid flag false instead of being
        // clamped to some other cell.
        if (mapped < 0 || mapped >= limit)
            return CellCoords(-1, -1, false);
        return rows ? CellCoords(int(mapped), address.column) : CellCoords(address.row, int(mapped));
    };
    const QList<TableCell*> all = cells();
    for (TableCell* cell : all) {
        if (cell->valueType() != TableCell::ValueFormula || cell->formula().isEmpty())
            continue;
        const QString expression = cell->tableFormula().expression();
        const QString rewritten = rewriteFormulaReferences(expression, cell->tableFormula().references(), mapping);
        // Formulas whose text comes out the same are not set again. The expression carries no
        // leading equals sign, so it is put back here.
        if (rewritten != expression)
            cell->setFormula(QLatin1Char('=') + rewritten);
    }
    // Set even if no text changed: the cells have moved, so settleFormulas() has to build the
    // order anew.
    m_formulasPending = true;
}

// The cells change places one by one and each tells of its change: the
// macro makes the swap one step of the owner's history, as inserting and
// removing are (an undo took back one cell of the swap at a time).
void Table::swapRows(int a, int b)
{
    if (a == b)
        return;
    beginMacro(tr("swap rows"));
    execute(new TableSwapTableRowsOp(this, a, b));
    endMacro();
}

void Table::swapColumns(int a, int b)
{
    if (a == b)
        return;
    beginMacro(tr("swap columns"));
    execute(new TableSwapTableColumnsOp(this, a, b));
    endMacro();
}

TableRow* Table::insertRow(int at)
{
    TableRowColumn* item = insertRowOrColumn(at, true);
    return item ? item->row() : nullptr;
}

TableColumn* Table::insertColumn(int at)
{
    TableRowColumn* item = insertRowOrColumn(at, false);
    return item ? item->column() : nullptr;
}

// Accepts a place from 0 to the present count, the count itself meaning append. With an undo stack
// the item is made by an operation, so its id is chosen beforehand and used afterwards to find the
// new item; without one it is added directly.
TableRowColumn* Table::insertRowOrColumn(int at, bool rows)
{
    const int count = rows ? rowCount() : columnCount();
    if (at < 0 || at > count || count >= (rows ? MaxTableRows : MaxTableColumns))
        return nullptr;
    const QUuid id = newItemId();
    if (!m_undoStack)
        return addRowOrColumnItem(id, at, rows);
    if (rows)
        execute(new TableInsertTableRowOp(this, id, at));
    else
        execute(new TableInsertTableColumnOp(this, id, at));
    TableItem* item = itemById(id);
    return item ? item->asRowColumn() : nullptr;
}

bool Table::deleteRow(int index)
{
    return deleteRowOrColumn(index, true);
}

bool Table::deleteColumn(int index)
{
    return deleteRowOrColumn(index, false);
}

// Returns false when no item stands at the index. The operation is given both the id and the index
// of the item.
bool Table::deleteRowOrColumn(int index, bool rows)
{
    TableRowColumn* item = rows ? static_cast<TableRowColumn*>(rowAt(index))
                                : static_cast<TableRowColumn*>(columnAt(index));
    if (!item)
        return false;
    if (!m_undoStack)
        removeRowOrColumnItem(item->id(), index, rows);
    else if (rows)
        execute(new TableDeleteTableRowOp(this, item->id(), index));
    else
        execute(new TableDeleteTableColumnOp(this, item->id(), index));
    return true;
}

TableRow* Table::addRowItem(const QUuid& id, int at)
{
    TableRowColumn* item = addRowOrColumnItem(id, at, true);
    return item ? item->row() : nullptr;
}

TableColumn* Table::addColumnItem(const QUuid& id, int at)
{
    TableRowColumn* item = addRowOrColumnItem(id, at, false);
    return item ? item->column() : nullptr;
}

// Puts the item into the list without recording anything on the undo stack. Views are told by a
// model reset, and only while the table is Active; otherwise the list changes silently.
TableRowColumn* Table::addRowOrColumnItem(const QUuid& id, int at, bool rows)
{
    if (at < 0 || at > (rows ? rowCount() : columnCount()))
        return nullptr;
    const bool active = isActive();
    if (active)
        beginResetModel();
    TableRowColumn* item = nullptr;
    if (rows) {
        auto* row = new TableRow(this, id);
        m_rows.insert(at, row);
        item = row;
    } else {
        auto* column = new TableColumn(this, id);
        m_columns.insert(at, column);
        item = column;
    }
    // An id already in the index keeps its first holder.
    if (!m_rowColumnIds.contains(id))
        m_rowColumnIds.insert(id, item);
    if (active) {
        endResetModel();
        // Announced after the reset has ended, so that receivers find the finished model. The text
        // counts from 1: index 0 reads as row 1.
        announceStructure(rows ? QT_TR_NOOP("Row %1 inserted") : QT_TR_NOOP("Column %1 inserted"), qint64(at) + 1);
    }
    return item;
}

void Table::removeRowItem(const QUuid& id, int index)
{
    removeRowOrColumnItem(id, index, true);
}

void Table::removeColumnItem(const QUuid& id, int index)
{
    removeRowOrColumnItem(id, index, false);
}

// The id decides which object goes; the index serves as a quick way to its place in the list and
// as the number in the announcement.
void Table::removeRowOrColumnItem(const QUuid& id, int index, bool rows)
{
    TableItem* item = itemById(id);
    if (!item)
        return;
    const bool active = isActive();
    if (active)
        beginResetModel();
    TableRowColumn* gone = rows ? static_cast<TableRowColumn*>(item->asRow())
                                : static_cast<TableRowColumn*>(item->asColumn());
    if (gone) {
        // The object normally stands at the given place; found by id
        // otherwise.
        if (rows) {
            if (index >= 0 && index < m_rows.size() && m_rows.at(index) == gone)
                m_rows.remove(index);
            else
                m_rows.removeAll(gone->row());
        } else {
            if (index >= 0 && index < m_columns.size() && m_columns.at(index) == gone)
                m_columns.remove(index);
            else
                m_columns.removeAll(gone->column());
        }
        // The entry is dropped only if it points to this very object, as another item may hold the
        // same id in the index. List and index both let go of the object before it is deleted, so
        // neither keeps a dangling pointer.
        if (m_rowColumnIds.value(id) == gone)
            m_rowColumnIds.remove(id);
        delete gone;
    }
    if (active) {
        endResetModel();
        announceStructure(rows ? QT_TR_NOOP("Row %1 removed") : QT_TR_NOOP("Column %1 deleted"), qint64(index) + 1);
    }
}

// The texts arrive marked by QT_TR_NOOP and are translated here. The numeric signal is sent for
// each structure change, the described one only when describesChanges() holds.
void Table::announceStructure(const char* text, qint64 number)
{
    emit sizeChanged(QSize(columnCount(), rowCount()));
    emit contentsChanged();
    emit tableChanged(1);
    if (describesChanges())
        emit tableChanged(tr(text).arg(number));
}

void Table::exchangeColumns(int a, int b)
{
    exchangeRowsOrColumns(a, b, false);
}

void Table::exchangeRows(int a, int b)
{
    exchangeRowsOrColumns(a, b, true);
}

// Swaps the cells pair by pair across the table, then the properties of the two row or column
// objects. The objects themselves keep their places and ids. Either may be null, in which case
// only the steps that have a source and a target are done.
void Table::exchangeRowsOrColumns(int a, int b, bool rows)
{
    if (a == b)
        return;
    TableRowColumn* first = rows ? static_cast<TableRowColumn*>(rowAt(a)) : static_cast<TableRowColumn*>(columnAt(a));
    TableRowColumn* second = rows ? static_cast<TableRowColumn*>(rowAt(b)) : static_cast<TableRowColumn*>(columnAt(b));
    // The count is read again before each step: nothing here changes it.
    for (int i = 0; i < (rows ? columnCount() : rowCount()); ++i) {
        if (rows)
            exchangeCells(CellCoords(a, i), CellCoords(b, i));
        else
            exchangeCells(CellCoords(i, a), CellCoords(i, b));
    }
    // Sizes and visibility change places.
    QList<QUndoCommand*> firstOps;
    QList<QUndoCommand*> secondOps;
    // Both sets of properties are read before either is applied; otherwise the second would be
    // read after it had been overwritten by the first.
    if (first)
        first->appendPropertyOps(firstOps);
    if (second)
        second->appendPropertyOps(secondOps);
    if (second) {
        // Each operation describes a property of one item; given the other item's id and redone,
        // it writes that property there. The cast relies on appendPropertyOps() supplying only
        // TableOp objects.
        for (QUndoCommand* op : std::as_const(firstOps)) {
            static_cast<TableOp*>(op)->setItemId(second->id());
            op->redo();
        }
    }
    if (first) {
        for (QUndoCommand* op : std::as_const(secondOps)) {
            static_cast<TableOp*>(op)->setItemId(first->id());
            op->redo();
        }
    }
    // These operations were run directly and never handed to an undo stack, so they are still
    // owned here.
    qDeleteAll(firstOps);
    qDeleteAll(secondOps);
    emit contentsChanged();
    emit tableChanged(1);
    if (describesChanges()) {
        emit tableChanged(tr(rows ? QT_TR_NOOP("Row %1 and %2 swapped") : QT_TR_NOOP("Column %1 and %2 swapped"))
                              .arg(qint64(a) + 1)
                              .arg(qint64(b) + 1));
    }
}

// A lone cell moves to the other place. Two cells stay where they are, with their ids, and trade
// properties instead, so neither ever has to enter an occupied place.
void Table::exchangeCells(const CellCoords& first, const CellCoords& second)
{
    if (!first.valid || !second.valid || first.samePlace(second))
        return;
    TableCell* a = cellAt(first);
    TableCell* b = cellAt(second);
    if (a && !b) {
        a->applyCoords(second);
    } else if (b && !a) {
        b->applyCoords(first);
    } else if (a && b) {
        QList<QUndoCommand*> aOps;
        QList<QUndoCommand*> bOps;
        a->appendPropertyOps(aOps);
        b->appendPropertyOps(bOps);
        const QUuid aId = a->id();
        const QUuid bId = b->id();
        for (QUndoCommand* op : std::as_const(aOps)) {
            auto* tableOp = static_cast<TableOp*>(op);
            // The operation for the coordinates is left out: applied to the other cell, it would
            // move that cell onto this one's place.
            if (tableOp->operationId() == TableCellCoordsOp::Id)
                continue;
            tableOp->setItemId(bId);
            op->redo();
        }
        for (QUndoCommand* op : std::as_const(bOps)) {
            auto* tableOp = static_cast<TableOp*>(op);
            if (tableOp->operationId() == TableCellCoordsOp::Id)
                continue;
            tableOp->setItemId(aId);
            op->redo();
        }
        qDeleteAll(aOps);
        qDeleteAll(bOps);
    }
    emit contentsChanged();
    emit tableChanged(1);
    if (describesChanges())
        emit tableChanged(tr("Cell %1 and %2 swapped").arg(first.toString(), second.toString()));
}

void Table::emitRowColumnSizeChanged(TableRowColumn* item)
{
    if (!item)
        return;
    const int index = item->index();
    if (item->isRow())
        emit tableRowHeightChanged(index, item->size());
    else
        emit tableColWidthChanged(index, item->size());
    // Sizes belong to the stored table: the owner records them too.
    announceText(tableOperationText(TableRowColumnSizeOp::Text));
}

void Table::emitRowColumnVisibilityChanged(TableRowColumn* item)
{
    if (!item)
        return;
    const int index = item->index();
    // Each change goes out in two signals of opposite sense: a row that becomes visible reports
    // visibility true and hidden false.
    if (item->isRow()) {
        emit tableRowVisibilityChanged(index, item->visible());
        emit tableRowHiddenChanged(index, !item->visible());
    } else {
        emit tableColVisibilityChanged(index, item->visible());
        emit tableColHiddenChanged(index, !item->visible());
    }
    announceText(tableOperationText(TableRowColumnVisibilityOp::Text));
}

} // namespace Orbel::TableLib
