// Making and deleting cells, and the indexes that find them by place, id
// and name.
#include "tables/model/table.h"

#include "tables/model/tablecell.h"
#include "tables/model/tablestructureops.h"
#include "tables/tableslog.h"

#include <QUndoStack>

namespace Orbel::TableLib {

namespace {

// The slot stored in the cell answers this in constant time, without searching the list. The cell
// must still be alive, since its slot is read; one whose slot is -1, as forgetCell leaves it, is
// not held.
bool holds(const QList<TableCell*>& cells, const TableCell* cell)
{
    const qsizetype slot = cell->slot();
    return slot >= 0 && slot < cells.size() && cells.at(slot) == cell;
}

} // namespace

TableCell* Table::createCell(int row, int column)
{
    if (TableCell* existing = cellAt(row, column))
        return existing;
    // The id is chosen here because execute returns nothing: once the operation has run, the new
    // cell is found by this id, and the result is null when none was added.
    const QUuid id = newItemId();
    if (!m_undoStack) {
        // What the operation's redo does, without an operation that would
        // be deleted at once.
        return addCell(id, row, column);
    }
    execute(new TableCreateTableCellOp(this, id, row, column));
    TableItem* item = itemById(id);
    return item ? item->asCell() : nullptr;
}

bool Table::deleteCell(int row, int column)
{
    TableCell* cell = cellAt(row, column);
    if (!cell)
        return false;
    deleteCellItem(cell);
    return true;
}

void Table::deleteCellItem(TableCell* cell)
{
    if (!m_undoStack) {
        // What the operation's redo does; its record of the cell would go
        // with it at once.
        removeCell(cell->id());
        return;
    }
    execute(new TableDeleteTableCellOp(this, cell->id()));
}

void Table::deleteAllCells()
{
    if (!m_undoStack && !isActive()) {
        // Nothing listens and nothing is recorded: all go at once.
        const QList<TableCell*> all = m_cells;
        // The list and the indexes are emptied before the first delete, so a forgetCell call
        // during a deletion finds the cell not held and returns at once.
        m_cells.clear();
        m_liveCells = 0;
        m_cellAt.clear();
        m_sharedPlaces = 0;
        m_cellIds.clear();
        m_sharedIds = 0;
        m_names.clear();
        m_looks.clear();
        m_cellsPerRow.clear();
        m_cellsPerColumn.clear();
        ++m_lookupGeneration;
        for (TableCell* cell : all)
            delete cell;
        m_orderDirty = true;
        return;
    }
    // Formulas are settled once, after the last cell.
    ++m_deferFormulas;
    // A copy is walked because removals leave holes in m_cells and may compact it.
    const QList<TableCell*> all = cells();
    for (TableCell* cell : all) {
        if (holds(m_cells, cell))
            deleteCellItem(cell);
    }
    --m_deferFormulas;
    // Outside the Active state, cells the operations left behind are unindexed and deleted
    // directly.
    if (m_liveCells > 0 && !isActive()) {
        const QList<TableCell*> rest = cells();
        for (TableCell* cell : rest) {
            forgetCell(cell);
            delete cell;
        }
    }
    settleFormulas();
}

TableCell* Table::addCell(const QUuid& id, int row, int column)
{
    // The limit counts living cells, so holes in the list do not use it up.
    if (m_liveCells >= MaxTableCells) {
        qCWarning(lcTables, "Table::addCell(): the table holds %d cells already; no cell is added", MaxTableCells);
        return nullptr;
    }
    auto* cell = new TableCell(this, id, row, column);
    // This is the position the append below gives the cell. It must be set before indexCell,
    // because enter compares slots to decide which of several cells under one key comes first.
    cell->setSlot(m_cells.size());
    m_cells.append(cell);
    ++m_liveCells;
    indexCell(cell);
    if (isActive()) {
        emit contentsChanged();
        emit tableChanged(1);
        if (describesChanges())
            emit tableChanged(tr("Cell %1 added").arg(cell->coords().toString()));
    }
    return cell;
}

void Table::removeCell(const QUuid& id)
{
    TableItem* item = itemById(id);
    TableCell* cell = item ? item->asCell() : nullptr;
    if (!cell)
        return;
    // The address, the references and the words are read now, because the cell is gone by the time
    // the signals are sent.
    const QString address = cell->coords().toString();
    const bool active = isActive();
    // A formula that read the cell reads 0 from now on. While many cells go
    // at once the formulas are settled after the last.
    const bool deferred = m_deferFormulas > 0;
    const bool referenced = active && !deferred && isCellReferenced(cell);
    // Words of a hidden cell are not part of the sum, so losing them needs no new count.
    const bool hadWords = cell->wordCount() != 0 && !cell->isHidden();
    if (active)
        beginResetModel();
    forgetCell(cell);
    delete cell;
    if (active)
        endResetModel();
    // The stored order is a list of places and may still name the one just emptied.
    m_orderDirty = true;
    if (deferred)
        m_formulasPending = true;
    if (!active)
        return;
    emit contentsChanged();
    emit tableChanged(1);
    if (describesChanges())
        emit tableChanged(tr("Cell %1 removed").arg(address));
    if (hadWords && updateWordCount())
        emit wordCountChanged();
    if (referenced)
        recalculate();
}

// Takes the cell out of the lookups and the list but leaves deleting it to the caller. Its slot
// becomes a hole, so the slots of the other cells still match their positions until compactCells
// renumbers them.
void Table::forgetCell(TableCell* cell)
{
    if (!cell || !holds(m_cells, cell))
        return;
    unindexCell(cell);
    m_cells[cell->slot()] = nullptr;
    cell->setSlot(-1);
    --m_liveCells;
    compactCells();
}

// Closes the holes once there are at least 64 and at least as many as living cells: 10 cells wait
// for 64 holes, 100 cells for 100. The cost of a walk over the list is thus spread over many
// removals.
void Table::compactCells()
{
    const qsizetype holes = m_cells.size() - m_liveCells;
    if (holes < 64 || holes < m_liveCells)
        return;
    qsizetype kept = 0;
    for (TableCell* cell : std::as_const(m_cells)) {
        if (!cell)
            continue;
        // The write position is never ahead of the read position, so the list can be packed in
        // place, and the cells keep their relative order.
        cell->setSlot(kept);
        m_cells[kept++] = cell;
    }
    m_cells.resize(kept);
}

// The index of places and ids holds each key's first cell in cell order.
// Cells rarely share a place or an id; only then does a cell leaving its key
// need a search for the next one.
namespace {

// The shared count grows by one for each cell that joins a key already taken, so three cells at
// one place add 2. Entering a key's first cell again changes nothing.
template <typename Key>
void enter(QHash<Key, TableCell*>& index, qsizetype& shared, const Key& key, TableCell* cell)
{
    auto it = index.find(key);
    if (it == index.end()) {
        index.insert(key, cell);
        return;
    }
    if (it.value() == cell)
        return;
    ++shared;
    // A moved cell can have a lower slot than the one already there, and then becomes the key's
    // first.
    if (cell->slot() < it.value()->slot())
        it.value() = cell;
}

// The cell must have been entered under this key, or the shared count goes wrong. Example: slots
// 2, 5 and 9 share a place and the count is 2. When slot 2 leaves, the search finds slot 5 and the
// count is 1; when 5 leaves, 9 takes over and it is 0; when 9 leaves, the key is erased without a
// search.
template <typename Key, typename KeyOf>
void leave(QHash<Key, TableCell*>& index, qsizetype& shared, const Key& key, TableCell* cell,
           const QList<TableCell*>& cells, KeyOf keyOf)
{
    auto it = index.find(key);
    if (it == index.end())
        return;
    if (it.value() != cell) {
        --shared;
        return;
    }
    // The count covers the whole index, not this key, so the search may find nothing; the key is
    // then erased.
    if (shared > 0) {
        for (TableCell* other : cells) {
            if (other && other != cell && keyOf(other) == key) {
                it.value() = other;
                --shared;
                return;
            }
        }
    }
    index.erase(it);
}

} // namespace

void Table::indexCell(TableCell* cell)
{
    ++m_lookupGeneration;
    enter(m_cellAt, m_sharedPlaces, placeKey(cell->row(), cell->column()), cell);
    enter(m_cellIds, m_sharedIds, cell->id(), cell);
    // A name belongs to the cell that took it first; a later cell with the same name is not
    // entered.
    if (!cell->name().isEmpty() && !m_names.contains(cell->name()))
        m_names.insert(cell->name(), cell);
    countCell(cell);
}

void Table::unindexCell(TableCell* cell)
{
    ++m_lookupGeneration;
    const auto placeOf = [](const TableCell* c) { return placeKey(c->row(), c->column()); };
    const auto idOf = [](const TableCell* c) { return c->id(); };
    leave(m_cellAt, m_sharedPlaces, placeOf(cell), cell, m_cells, placeOf);
    leave(m_cellIds, m_sharedIds, cell->id(), cell, m_cells, idOf);
    // The entry may belong to another cell of the same name, which must stay findable.
    if (!cell->name().isEmpty() && m_names.value(cell->name()) == cell)
        m_names.remove(cell->name());
    uncountCell(cell);
}

namespace {

void enterCount(QMap<int, int>& counts, int key)
{
    ++counts[key];
}

// A count that reaches zero loses its key, so that the first and last keys are rows or columns in
// use. With counts of 3 in row 2 and 1 in row 7, losing the cell in row 7 makes 2 the last key.
void leaveCount(QMap<int, int>& counts, int key)
{
    auto it = counts.find(key);
    if (it != counts.end() && --it.value() <= 0)
        counts.erase(it);
}

} // namespace

void Table::countCell(TableCell* cell)
{
    cell->setLookSlot(m_looks.add(cell->look()));
    enterCount(m_cellsPerRow, cell->row());
    enterCount(m_cellsPerColumn, cell->column());
}

// Must run while the cell still reports the row and column it was counted under. The look goes by
// its stored slot, and -1 then marks the cell as not counted.
void Table::uncountCell(TableCell* cell)
{
    m_looks.remove(cell->lookSlot());
    cell->setLookSlot(-1);
    leaveCount(m_cellsPerRow, cell->row());
    leaveCount(m_cellsPerColumn, cell->column());
}

void Table::cellLookChanged(TableCell* cell)
{
    if (!cell || cell->lookSlot() < 0)
        return;
    // The cell already has its new look, so the old one can be found by the stored slot alone.
    m_looks.remove(cell->lookSlot());
    if (m_looks.isSparse()) {
        // Counted afresh, every cell in a slot of the new numbering.
        m_looks.clear();
        // The changed cell still has its old slot number, which is enough to include it here, so
        // it is not added again below.
        for (TableCell* each : std::as_const(m_cells)) {
            if (each && each->lookSlot() >= 0)
                each->setLookSlot(m_looks.add(each->look()));
        }
        return;
    }
    cell->setLookSlot(m_looks.add(cell->look()));
}

bool Table::visitLooksInRanges(const QList<CellRange>& ranges,
                               const std::function<bool(const CellLook&)>& visit) const
{
    if (m_liveCells == 0 || m_cellsPerRow.isEmpty() || m_cellsPerColumn.isEmpty())
        return false;
    // The smallest range around all cells. One of the given ranges must contain it alone; two that
    // cover it together do not count.
    const CellRange everyCell(CellCoords(m_cellsPerRow.firstKey(), m_cellsPerColumn.firstKey()),
                              CellCoords(m_cellsPerRow.lastKey(), m_cellsPerColumn.lastKey()));
    const bool holdsAll = std::any_of(ranges.cbegin(), ranges.cend(),
                                      [&everyCell](const CellRange& range) { return range.contains(everyCell); });
    if (!holdsAll)
        return false;
    m_looks.visit(visit);
    return true;
}

// Called when the cell already reports its new place, so the old one has to be passed in to find
// its index entry and its counts.
void Table::cellPlaceChanged(TableCell* cell, const CellCoords& oldCoords)
{
    if (!cell || !holds(m_cells, cell))
        return;
    ++m_lookupGeneration;
    // The cell still stands in the index under its old place.
    const quint64 oldKey = placeKey(oldCoords.row, oldCoords.column);
    const auto placeOf = [cell, oldKey](const TableCell* c) {
        return c == cell ? oldKey : placeKey(c->row(), c->column());
    };
    leave(m_cellAt, m_sharedPlaces, oldKey, cell, m_cells, placeOf);
    enter(m_cellAt, m_sharedPlaces, placeKey(cell->row(), cell->column()), cell);
    if (cell->lookSlot() >= 0) {
        leaveCount(m_cellsPerRow, oldCoords.row);
        leaveCount(m_cellsPerColumn, oldCoords.column);
        enterCount(m_cellsPerRow, cell->row());
        enterCount(m_cellsPerColumn, cell->column());
    }
    m_orderDirty = true;
}

// The lookup number stays as it is, since it stands for places and names, not ids.
void Table::cellIdChanged(TableCell* cell, const QUuid& oldId)
{
    if (!cell || !holds(m_cells, cell))
        return;
    const auto idOf = [cell, &oldId](const TableCell* c) { return c == cell ? oldId : c->id(); };
    leave(m_cellIds, m_sharedIds, oldId, cell, m_cells, idOf);
    enter(m_cellIds, m_sharedIds, cell->id(), cell);
}

void Table::cellNameStored(TableCell* cell, const QString& oldName)
{
    if (!cell || !holds(m_cells, cell))
        return;
    ++m_lookupGeneration;
    if (!oldName.isEmpty() && m_names.value(oldName) == cell)
        m_names.remove(oldName);
    // A name that another cell holds stays with that cell.
    if (!cell->name().isEmpty() && !m_names.contains(cell->name()))
        m_names.insert(cell->name(), cell);
}

} // namespace Orbel::TableLib
