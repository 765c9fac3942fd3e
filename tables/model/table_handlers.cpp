// What the table makes of a changed cell: the item model's notification,
// its own signals, the described change for its owner, and its indexes,
// formulas and word count.
#include "tables/model/table.h"

#include "tables/model/tablecell.h"

namespace Orbel::TableLib {

namespace {

const QList<int> placeRoles{ Qt::DisplayRole, Qt::FontRole, Qt::ForegroundRole, Qt::BackgroundRole,
                             Qt::TextAlignmentRole };

} // namespace

void Table::emitCellDataChanged(TableCell* cell, int role)
{
    const CellCoords coords = cell->coords();
    emit cellChanged(coords, role);
    // Places left of column A or above row 1 have no model index.
    if (coords.row >= 0 && coords.column >= 0) {
        const QModelIndex index = createIndex(coords.row, coords.column);
        emit dataChanged(index, index, { role });
    }
}

void Table::handleCellChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    emitCellDataChanged(cell, Qt::DisplayRole);
    emit cellContentsChanged(cell->coords());
    announce(1, QT_TR_NOOP("Cell %1 change"), cell);
}

void Table::handleCellAlignmentChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    emitCellDataChanged(cell, Qt::TextAlignmentRole);
    emit cellAlignmentChanged(cell->coords(), cell->alignment());
    announce(2, QT_TR_NOOP("Cell %1 decoration change"), cell);
}

void Table::handleCellBackgroundColorChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    emitCellDataChanged(cell, Qt::BackgroundRole);
    emit cellBackgroundColorChanged(cell->coords(), cell->backgroundColor());
    announce(2, QT_TR_NOOP("Cell %1 background color change"), cell);
}

void Table::handleCellColorChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    emitCellDataChanged(cell, Qt::ForegroundRole);
    emit cellColorChanged(cell->coords(), cell->color());
    announce(2, QT_TR_NOOP("Cell %1 color change"), cell);
}

void Table::handleCellFontChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    emitCellDataChanged(cell, Qt::FontRole);
    emit cellFontChanged(cell->coords(), cell->font());
    announce(2, QT_TR_NOOP("Cell %1 font change"), cell);
}

void Table::handleCellBibRefChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    emit cellBibRefChanged(cell->coords());
    announce(1, QT_TR_NOOP("Cell %1 bibliographic reference change"), cell);
}

void Table::handleCellDisplayTypeChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    emit cellDisplayTypeChanged(cell->coords());
    announce(1, QT_TR_NOOP("Cell %1 display type change"), cell);
}

void Table::handleCellValueTypeChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    emit cellValueTypeChanged(cell->coords());
    announce(1, QT_TR_NOOP("Cell %1 value type change"), cell);
}

void Table::handleCellColSpanChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    handleCellChanged(cell);
    emit cellColSpanChanged(cell->coords(), cell->colSpan());
    emit cellColSpanChanged(cell->row(), cell->column(), cell->colSpan());
    announce(1, QT_TR_NOOP("Cell %1 column span change"), cell);
}

void Table::handleCellRowSpanChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    handleCellChanged(cell);
    emit cellRowSpanChanged(cell->coords(), cell->rowSpan());
    emit cellRowSpanChanged(cell->row(), cell->column(), cell->rowSpan());
    announce(1, QT_TR_NOOP("Cell %1 row span change"), cell);
}

void Table::handleCellValueChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    // Inside a pass, or while many cells change at once, no pass of its own.
    if (m_deferFormulas > 0)
        m_formulasPending = true;
    else if (!m_recalculating && isCellReferenced(cell))
        recalculate();
    handleCellChanged(cell);
    emit cellValueChanged(cell->coords(), cell->value());
    announce(1, QT_TR_NOOP("Cell %1 value change"), cell);
}

void Table::handleCellFormulaChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    // Cells becoming Active with the table are entered in one order when it
    // is Active; the load announces itself.
    if (isPassingOnState()) {
        m_formulasPending = true;
        return;
    }
    if (m_deferFormulas > 0) {
        m_formulasPending = true;
    } else if (buildCalculationOrder().first) {
        recalculate();
    }
    // Announced whether the order holds or not: a formula that makes a loop
    // is a change of the table all the same, which its owner records.
    const CellCoords coords = cell->coords();
    if (coords.row >= 0 && coords.column >= 0) {
        const QModelIndex index = createIndex(coords.row, coords.column);
        emit cellChanged(coords, Qt::DisplayRole);
        emit dataChanged(index, index, { Qt::DisplayRole, Qt::ToolTipRole });
    }
    emit cellFormulaChanged(coords, cell->formula());
    announce(1, QT_TR_NOOP("Cell %1 formula change"), cell);
}

void Table::handleCellErrorChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    const CellCoords coords = cell->coords();
    emit cellChanged(coords, Qt::DisplayRole);
    if (coords.row >= 0 && coords.column >= 0) {
        const QModelIndex index = createIndex(coords.row, coords.column);
        emit dataChanged(index, index, { Qt::DisplayRole, Qt::ToolTipRole });
    }
}

void Table::handleCellCoordsChanged(TableCell* cell, const CellCoords& oldCoords)
{
    if (!cell || !isActive())
        return;
    // The index of places followed the cell when it stored its place.
    if (oldCoords.row >= 0 && oldCoords.column >= 0) {
        const QModelIndex index = createIndex(oldCoords.row, oldCoords.column);
        emit dataChanged(index, index, placeRoles);
    }
    const CellCoords coords = cell->coords();
    if (coords.row >= 0 && coords.column >= 0) {
        const QModelIndex index = createIndex(coords.row, coords.column);
        emit dataChanged(index, index, placeRoles);
    }
    emit cellCoordsChanged(coords, oldCoords);
    announce(1, QT_TR_NOOP("Cell %1 change"), cell);
}

void Table::handleCellNameChanged(TableCell* cell, const QString& previousName, const QString& newName)
{
    if (!cell)
        return;
    Q_UNUSED(previousName)
    // The name index already follows the stored name. A name another cell
    // holds is made unique with " (1)", " (2)" ...; applying that name
    // comes back here and announces it.
    if (!newName.isEmpty()) {
        const TableCell* holder = m_names.value(newName);
        if (holder && holder != cell) {
            QString unique;
            for (int n = 1;; ++n) {
                unique = newName + QStringLiteral(" (%1)").arg(n);
                if (!m_names.contains(unique))
                    break;
            }
            cell->setName(unique);
            return;
        }
    }
    emit cellNameChanged(cell->coords(), newName);
    announce(1, QT_TR_NOOP("Cell %1 name change"), cell);
}

void Table::handleCellWordCountChanged(TableCell* cell)
{
    if (!cell || !isActive())
        return;
    if (updateWordCount())
        emit wordCountChanged();
}

} // namespace Orbel::TableLib
