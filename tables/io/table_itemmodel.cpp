// The table as views see it: headers, flags and edits of cells, and cells
// leaving and entering as MIME data in drags and through the clipboard.
#include "core/util/exception.h"
#include "tables/io/tableclipboard.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/tableslog.h"

#include <QItemSelection>
#include <QMimeData>

#include <memory>

namespace Orbel::TableLib {

namespace {

// What one read of MIME data gives; the free items it holds go with it.
struct ReadCells
{
    TableProperties properties;
    QList<TableCell*> cells;
    QList<TableRow*> rows;
    QList<TableColumn*> columns;
    QUuid sourceTable;

    ReadCells() = default;
    ReadCells(const ReadCells&) = delete;
    ReadCells& operator=(const ReadCells&) = delete;
    ~ReadCells()
    {
        qDeleteAll(cells);
        qDeleteAll(rows);
        qDeleteAll(columns);
    }

    // The readers in their order, until one takes the data. Throws for
    // malformed table XML.
    bool read(const QMimeData* data)
    {
        return readNativeTableData(data, &properties, &cells, &rows, &columns, &sourceTable)
               || readHtmlTableData(data, &properties, &cells, &rows)
               || readCsvData(data, &properties, &cells, &rows, &columns);
    }
};

} // namespace

bool Table::setData(const QModelIndex& index, const QVariant& value, int)
{
    if (!index.isValid() || index.model() != this)
        return false;
    // A cell made for the input and the input are one step.
    const bool making = !cellAt(index.row(), index.column());
    if (making)
        beginMacro(tr("set cell value"));
    bool taken = false;
    if (TableCell* cell = createCell(index.row(), index.column())) {
        try {
            cell->setValueFromText(value);
            taken = true;
        } catch (const Util::Exception& error) {
            qCWarning(lcTables, "Cell %s did not take the input: %s", qPrintable(cell->coords().toString()),
                      qPrintable(error.message()));
        }
    }
    if (making)
        endMacro();
    return taken;
}

QVariant Table::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QString::number(qint64(section) + 1);
    return columnName(section);
}

Qt::ItemFlags Table::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags =
        QAbstractTableModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const TableCell* cell = cellAt(index.row(), index.column());
    if (!cell)
        return flags | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    flags |= Qt::ItemIsDragEnabled;
    if (!cell->isLocked())
        flags |= Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    return flags;
}

QStringList Table::mimeTypes() const
{
    return { QString::fromLatin1(NativeTableMimeType), QString::fromLatin1(HtmlMimeType),
             QString::fromLatin1(CsvMimeType), QString::fromLatin1(PlainTextMimeType) };
}

QMimeData* Table::mimeData(const QModelIndexList& indexes) const
{
    return mimeDataOf(selectionFromIndexes(indexes));
}

QMimeData* Table::mimeDataOf(const TableSelection& selection) const
{
    if (selection.cellCount() == 0)
        return nullptr;
    const TableCursorConst cursor(const_cast<Table*>(this), selection);
    const QList<TableCell*> cells = cursor.cells();
    if (cells.isEmpty())
        return nullptr;
    const QList<TableRow*> rows = cursor.rows();
    const QList<TableColumn*> columns = cursor.columns();
    auto data = std::make_unique<QMimeData>();
    if (!writeNativeTableData(data.get(), this, cells, rows, columns, id())
        || !writeHtmlTableData(data.get(), this, cells, rows, columns))
        return nullptr;
    // The text forms grow with the block, not with its cells: a block too
    // large for them goes in the table's own form and as HTML.
    try {
        writeCsvData(data.get(), this, cells, rows, columns);
        writePlainTextData(data.get(), this, cells, rows, columns);
    } catch (const Util::Exception& error) {
        qCWarning(lcTables, "Copy without text forms: %s", qPrintable(error.message()));
    }
    return data.release();
}

bool Table::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                            const QModelIndex& parent) const
{
    if (!data || (action != Qt::CopyAction && action != Qt::MoveAction))
        return false;
    if (!hasNativeTableData(data) && !hasHtmlData(data) && !hasCsvData(data))
        return false;
    // A drop needs a cell to land on: views name it by the parent index
    // when dropping onto a cell, by the row and column otherwise.
    if (parent.isValid() && parent.model() == this) {
        row = parent.row();
        column = parent.column();
    }
    if (row < 0 || column < 0)
        return false;
    ReadCells read;
    try {
        if (!read.read(data))
            return false;
    } catch (const Util::Exception& error) {
        qCWarning(lcTables, "Dropped table data does not read: %s", qPrintable(error.message()));
        return false;
    }
    const CellCoords topLeft = topLeftOf(read.cells);
    const qint64 dr = qint64(row) - topLeft.row;
    const qint64 dc = qint64(column) - topLeft.column;
    for (const TableCell* cell : std::as_const(read.cells)) {
        const qint64 targetRow = cell->row() + dr;
        const qint64 targetColumn = cell->column() + dc;
        // Cells that would land beyond the largest grid refuse the whole
        // drop, never a part of it.
        if (targetRow < 0 || targetColumn < 0 || targetRow >= MaxTableRows || targetColumn >= MaxTableColumns)
            return false;
        const TableCell* target = cellAt(int(targetRow), int(targetColumn));
        if (target && target->isLocked())
            return false;
        if (action == Qt::MoveAction && cell->isLocked())
            return false;
    }
    return true;
}

bool Table::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (!data)
        return false;
    const bool onCell = parent.isValid() && parent.model() == this;
    const int r = onCell ? parent.row() : row;
    const int c = onCell ? parent.column() : column;
    if (!canDropMimeData(data, action, r, c, QModelIndex()))
        return false;
    if (action == Qt::IgnoreAction)
        return true;

    ReadCells read;
    try {
        if (!read.read(data))
            return false;
    } catch (const Util::Exception&) {
        return false; // canDropMimeData read the same bytes
    }
    if (cellCount() + read.cells.size() > MaxTableCells) {
        qCWarning(lcTables, "A drop of %lld cells does not fit into the table", qlonglong(read.cells.size()));
        return false;
    }
    beginMacro(action == Qt::CopyAction ? tr("Copy Cells") : tr("Move Cells"));
    // The sources are this table's cells only when the data came from this
    // table; a move from elsewhere leaves its sources to their own table.
    const bool ownMove = action == Qt::MoveAction && !read.sourceTable.isNull() && read.sourceTable == id();
    if (ownMove) {
        for (const TableCell* cell : std::as_const(read.cells))
            deleteCell(cell->coords());
    }
    m_ownMoveDropped = ownMove;
    const CellCoords topLeft = topLeftOf(read.cells);
    const int dr = r - topLeft.row;
    const int dc = c - topLeft.column;
    beginResetModel();
    for (TableCell* cell : std::as_const(read.cells)) {
        TableCell* target = createCell(cell->row() + dr, cell->column() + dc);
        if (!target)
            continue;
        target->copyFrom(cell, true);
        target->shiftFormula(dr, dc);
        target->setItemState(Active);
    }
    endResetModel();
    // The drop is told as one change inside its step, even where every
    // target cell was there already.
    if (describesChanges())
        announceText(action == Qt::CopyAction ? tr("Copy Cells") : tr("Move Cells"));
    endMacro();
    emit tableChanged(1);
    emit contentsChanged();
    return true;
}

Qt::DropActions Table::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions Table::supportedDragActions() const
{
    return supportedDropActions();
}

bool Table::takeOwnMoveDropped()
{
    const bool dropped = m_ownMoveDropped;
    m_ownMoveDropped = false;
    return dropped;
}

QModelIndexList Table::modelIndexes(const TableCursorConst& cursor) const
{
    QModelIndexList indexes;
    for (const CellCoords& coords : cursor.cellCoords())
        indexes.append(modelIndex(coords));
    return indexes;
}

TableSelection Table::selectionFromIndexes(const QModelIndexList& indexes)
{
    TableSelection selection;
    for (const QModelIndex& index : indexes)
        selection.addCell(CellCoords(index.row(), index.column()));
    return selection;
}

TableSelection Table::selectionFromRanges(const QItemSelection& ranges)
{
    TableSelection selection;
    for (const QItemSelectionRange& range : ranges) {
        if (range.isValid())
            selection.addRange(CellRange(CellCoords(range.top(), range.left()), CellCoords(range.bottom(), range.right())));
    }
    return selection;
}

} // namespace Orbel::TableLib
