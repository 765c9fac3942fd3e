// The table itself: construction, lookups, undo and the table-wide
// properties.
#include "tables/model/table.h"

#include "core/global/alignmentenum.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablepropertyops.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/model/tableselection.h"
#include "tables/tableslog.h"

#include <QMetaMethod>
#include <QUndoStack>

#include <algorithm>
#include <climits>
#include <memory>

namespace Orbel::TableLib {

namespace {

// Each side is clamped by itself: QSize(20000, 10) becomes 16384 by 10, and the invalid QSize(-1,
// -1) becomes 0 by 0, so the insert calls never get a negative count.
QSize limitedSize(const QSize& size)
{
    return QSize(std::clamp(size.width(), 0, MaxTableColumns), std::clamp(size.height(), 0, MaxTableRows));
}

} // namespace

Table::Table(const QUuid& id, QObject* parent, const QSize& size)
    : TableInterface(parent)
    , TableItem(TypeTable, id.isNull() ? newItemId() : id, nullptr)
{
    const QSize grid = limitedSize(size);
    insertRows(0, grid.height());
    insertColumns(0, grid.width());
    // Set last, so the starting rows and columns go in before the table is Active; the apply
    // functions below, too, emit nothing until then.
    setItemState(Active);
}

// QSize is width by height, so this makes 26 columns, A to Z, and 100 rows.
Table::Table()
    : Table(QUuid(), nullptr, QSize(26, 100))
{
}

Table::~Table()
{
    // Every cell, row and column goes at once: none of them is looked up
    // again, and removing them one by one from the lists would cost the
    // square of their number.
    const QList<TableCell*> cells = m_cells;
    // The members are emptied before the first delete, so a cellAt() or cellByName() call made
    // while cells are being destroyed finds nothing instead of a pointer already freed.
    m_cells.clear();
    m_cellAt.clear();
    m_cellIds.clear();
    m_names.clear();
    m_looks.clear();
    for (TableCell* cell : cells)
        delete cell;
    const QList<TableRow*> rows = m_rows;
    m_rows.clear();
    qDeleteAll(rows);
    const QList<TableColumn*> columns = m_columns;
    m_columns.clear();
    qDeleteAll(columns);
    m_rowColumnIds.clear();
}

// --- Grid and lookups --------------------------------------------------------

int Table::rowCount(const QModelIndex& parent) const
{
    // Qt asks this for every index as a possible parent. Cells have no children, so a valid parent
    // gets 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int Table::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant Table::data(const QModelIndex& index, int role) const
{
    // An index of another model is turned away, since its row and column would otherwise read an
    // unrelated cell here.
    if (!index.isValid() || index.model() != this)
        return QVariant();
    // The grid is sparse: a place inside the row and column counts may have no cell, and then
    // every role answers with an empty QVariant.
    const TableCell* cell = cellAt(index.row(), index.column());
    if (!cell)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return cell->displayText();
    case Qt::EditRole:
        return cell->editText();
    case Qt::ToolTipRole:
        return cell->errorText();
    case Qt::FontRole:
        return cell->font();
    case Qt::TextAlignmentRole:
        return int(UIUtil::alignmentToQt(cell->alignment()));
    case Qt::BackgroundRole:
        return cell->backgroundColor();
    case Qt::ForegroundRole:
        return cell->color();
    default:
        return QVariant();
    }
}

TableRow* Table::rowAt(int index) const
{
    // Null has two meanings here: the index lies outside the list, or the list holds a null entry
    // at it. Code that walks m_rows has to check for the second case itself.
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

TableColumn* Table::columnAt(int index) const
{
    return index >= 0 && index < m_columns.size() ? m_columns.at(index) : nullptr;
}

int Table::rowIndex(const QUuid& id) const
{
    // The hash settles first whether the id belongs to a row at all, so an unknown id or a
    // column's id costs no walk. Finding the position still takes time in proportion to the number
    // of rows.
    const TableRowColumn* item = m_rowColumnIds.value(id);
    if (!item || !item->isRow())
        return -1;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i) && m_rows.at(i)->id() == id)
            return int(i);
    }
    return -1;
}

int Table::columnIndex(const QUuid& id) const
{
    const TableRowColumn* item = m_rowColumnIds.value(id);
    if (!item || !item->isColumn())
        return -1;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i) && m_columns.at(i)->id() == id)
            return int(i);
    }
    return -1;
}

int Table::rowHeight(int row) const
{
    const TableRow* item = rowAt(row);
    return item ? item->size() : 0;
}

int Table::columnWidth(int column) const
{
    const TableColumn* item = columnAt(column);
    // An absent column gives -1, which keeps it apart from a column of width 0; rowHeight() makes
    // no such distinction.
    return item ? item->size() : -1;
}

bool Table::isRowVisible(int row) const
{
    const TableRow* item = rowAt(row);
    return item && item->visible();
}

bool Table::isColumnVisible(int column) const
{
    const TableColumn* item = columnAt(column);
    return item && item->visible();
}

TableCell* Table::cellAt(int row, int column) const
{
    // Row and column are packed into one number, so row 1, column 2 is looked up as (1 << 32) | 2
    // = 4294967298. Where several cells share a place only one of them comes back, which is why
    // the range searches check m_sharedPlaces before relying on this.
    return m_cellAt.value(placeKey(row, column));
}

TableCell* Table::cellByReference(const QString& reference) const
{
    // Names are held apart from addresses: a cell named B2 never hides the
    // cell at B2.
    if (isAddressText(reference)) {
        const CellCoords coords = CellCoords::fromString(reference);
        if (coords.valid) {
            if (TableCell* cell = cellAt(coords))
                return cell;
        }
    }
    // Also reached for an address with no cell at it: "B2" finds a cell named B2 only while the
    // place B2 is empty. "$B$2" is not a plain address text and is tried as a name only.
    return cellByName(reference);
}

TableCell* Table::cellByName(const QString& name) const
{
    return name.isEmpty() ? nullptr : m_names.value(name);
}

bool Table::hasReference(const CellCoords& coords) const
{
    return m_cellAt.contains(placeKey(coords.row, coords.column));
}

TableItem* Table::itemById(const QUuid& id) const
{
    // The table is itself an item and may be the answer, so this const method has to hand out a
    // non-const pointer to it.
    auto* self = const_cast<Table*>(this);
    if (id == this->id())
        return self;
    if (TableCell* cell = m_cellIds.value(id))
        return cell;
    if (TableRowColumn* item = m_rowColumnIds.value(id))
        return item;
    return nullptr;
}

bool Table::isEmpty() const
{
    // Rows and columns count as well: a new table of 26 by 100 without a single cell is not empty.
    return m_liveCells == 0 && m_rows.isEmpty() && m_columns.isEmpty();
}

QList<TableCell*> Table::cells(bool sorted) const
{
    QList<TableCell*> list;
    list.reserve(m_liveCells);
    // m_cells can hold null entries, so its size may exceed the number of cells; m_liveCells is
    // the figure to reserve by.
    for (TableCell* cell : m_cells) {
        if (cell)
            list.append(cell);
    }
    if (sorted) {
        // Stable, so cells that share an address keep their order in m_cells and repeated calls
        // give the same list.
        std::stable_sort(list.begin(), list.end(),
                         [](const TableCell* a, const TableCell* b) { return a->coords() < b->coords(); });
    }
    return list;
}

QList<TableCell*> Table::cellsIn(const TableSelection& selection) const
{
    return cellsInRanges(selection.ranges());
}

namespace {

// A range as contains() reads it, worked out once for many questions.
struct RangeBounds
{
    qint64 top = 0;
    qint64 left = 0;
    qint64 bottom = 0;
    qint64 right = 0;
    bool empty = false;

    // Taking the minimum and maximum turns swapped corners round: (4, 1) to (2, 3) covers rows 2
    // to 4 and columns 1 to 3. Only a bottom-right exactly one row above and one column left of
    // the top-left, such as (3, 3) to (2, 2), is empty. The 64-bit numbers keep the subtraction of
    // 1 from overflowing at the lowest int.
    explicit RangeBounds(const CellRange& range)
        : top(std::min<qint64>(range.topLeft.row, range.bottomRight.row))
        , left(std::min<qint64>(range.topLeft.column, range.bottomRight.column))
        , bottom(std::max<qint64>(range.topLeft.row, range.bottomRight.row))
        , right(std::max<qint64>(range.topLeft.column, range.bottomRight.column))
        , empty(qint64(range.bottomRight.column) == qint64(range.topLeft.column) - 1
                && qint64(range.bottomRight.row) == qint64(range.topLeft.row) - 1)
    {
    }

    bool contains(qint64 row, qint64 column) const
    {
        return !empty && row >= top && row <= bottom && column >= left && column <= right;
    }
};

QList<RangeBounds> boundsOf(const QList<CellRange>& ranges)
{
    QList<RangeBounds> bounds;
    bounds.reserve(ranges.size());
    for (const CellRange& range : ranges)
        bounds.append(RangeBounds(range));
    return bounds;
}

bool anyContains(const QList<RangeBounds>& bounds, qint64 row, qint64 column)
{
    return std::any_of(bounds.cbegin(), bounds.cend(),
                       [row, column](const RangeBounds& each) { return each.contains(row, column); });
}

// Whether the ranges cover fewer positions than there are cells, so that a
// look-up place by place costs less than a walk over the cells.
bool fewerPositionsThan(const QList<CellRange>& ranges, qint64 cells)
{
    qint64 area = 0;
    for (const CellRange& range : ranges) {
        // Both edges belong to the range, hence the + 1: A1:C4 is 4 * 3 = 12 positions.
        // Overlapping ranges are counted in full each, and an empty rectangle counts as 2 * 2 = 4,
        // so the total may be too high and favour the walk.
        const qint64 rows = qAbs(qint64(range.bottomRight.row) - range.topLeft.row) + 1;
        const qint64 columns = qAbs(qint64(range.bottomRight.column) - range.topLeft.column) + 1;
        area += rows * columns;
        // An equal count still passes: 12 positions against 12 cells are looked up place by place.
        if (area > cells)
            return false;
    }
    return true;
}

} // namespace

// Calls visit for the cells in the ranges until it returns false. The order depends on the path
// taken: place by place it follows the ranges, and a cell in two overlapping ranges is visited
// twice; the walk follows m_cells and visits each cell once. The walk iterates over the member
// list itself, so visit must not change that list.
void Table::visitCellsInRanges(const QList<CellRange>& ranges, const std::function<bool(TableCell*)>& visit) const
{
    if (ranges.isEmpty() || m_liveCells == 0)
        return;
    // A look-up by place yields one cell per place, so a single shared place anywhere in the table
    // forces the walk, which sees them all.
    if (m_sharedPlaces == 0 && fewerPositionsThan(ranges, m_liveCells)) {
        for (const CellRange& range : ranges) {
            // A rectangle with swapped corners still contains its corners and goes on; an empty
            // one contains nothing. Without this test RangeBounds would turn (3, 3) to (2, 2) into
            // a block of four places, and their cells would be visited.
            if (!range.contains(CellRange(range.topLeft)) && !range.contains(CellRange(range.bottomRight)))
                continue; // an empty rectangle
            const RangeBounds bounds(range);
            for (qint64 r = bounds.top; r <= bounds.bottom; ++r) {
                for (qint64 c = bounds.left; c <= bounds.right; ++c) {
                    if (TableCell* cell = cellAt(int(r), int(c))) {
                        if (!visit(cell))
                            return;
                    }
                }
            }
        }
        return;
    }
    const QList<RangeBounds> bounds = boundsOf(ranges);
    for (TableCell* cell : m_cells) {
        if (cell && anyContains(bounds, cell->row(), cell->column()) && !visit(cell))
            return;
    }
}

QList<TableCell*> Table::cellsInRanges(const QList<CellRange>& ranges) const
{
    QList<TableCell*> found;
    visitCellsInRanges(ranges, [&found](TableCell* cell) {
        found.append(cell);
        return true;
    });
    // Looked up place by place, the cells come in the ranges' order.
    if (m_sharedPlaces == 0 && fewerPositionsThan(ranges, m_liveCells)) {
        // The ranges A1:B2 and B2:C3 give B2 twice, and unique() drops only neighbours, so the
        // sort has to come first. The condition must stay the same as in visitCellsInRanges(),
        // whose other path gives no repeats.
        std::sort(found.begin(), found.end(), [](const TableCell* a, const TableCell* b) { return a->slot() < b->slot(); });
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    return found;
}

// Finds the cell with the smallest row and, within it, the smallest column, whatever the order of
// the ranges. It tries a limited number of places first and falls back to a walk over all cells.
TableCell* Table::firstCellInRanges(const QList<CellRange>& ranges) const
{
    if (ranges.isEmpty() || m_liveCells == 0)
        return nullptr;
    const QList<RangeBounds> bounds = boundsOf(ranges);
    // Place by place from the top-left corner of all the ranges, for as
    // many places as there are cells: where several cells share a place,
    // the place alone cannot tell which came first.
    if (m_sharedPlaces == 0) {
        // The limits start inverted, so if every range is empty the loops below do not run, the
        // budget stays whole and the result is null.
        qint64 top = LLONG_MAX;
        qint64 left = LLONG_MAX;
        qint64 bottom = LLONG_MIN;
        qint64 right = LLONG_MIN;
        for (const RangeBounds& each : bounds) {
            if (each.empty)
                continue;
            top = std::min(top, each.top);
            left = std::min(left, each.left);
            bottom = std::max(bottom, each.bottom);
            right = std::max(right, each.right);
        }
        // One unit is spent per place, including places between the ranges. With 5 cells and the
        // range A1:C4, the search looks at A1, B1, C1, A2 and B2 and then gives way to the walk,
        // so it never takes more steps than there are cells.
        qint64 budget = m_liveCells;
        for (qint64 r = top; r <= bottom && budget > 0; ++r) {
            for (qint64 c = left; c <= right && budget > 0; ++c, --budget) {
                if (!anyContains(bounds, r, c))
                    continue;
                if (TableCell* cell = cellAt(int(r), int(c)))
                    return cell;
            }
        }
        // Budget left over proves that the loops ended at the last place. If it ran out exactly
        // there, the walk below repeats the search and comes to the same answer.
        if (budget > 0)
            return nullptr; // every place looked at
    }
    TableCell* first = nullptr;
    for (TableCell* cell : m_cells) {
        // The strict comparison keeps the earliest entry of m_cells among cells that share the
        // first place.
        if (cell && anyContains(bounds, cell->row(), cell->column()) && (!first || cell->coords() < first->coords()))
            first = cell;
    }
    return first;
}

// Gives the corner of the box around the cells, which need not hold a cell itself: B1 and A3 give
// A1. With no cells both numbers stay INT_MAX and the address still counts as valid, so the flag
// does not reveal an empty list.
CellCoords Table::topLeftOf(const QList<TableCell*>& cells) const
{
    int top = INT_MAX;
    int left = INT_MAX;
    for (const TableCell* cell : cells) {
        if (!cell)
            continue;
        top = std::min(top, cell->row());
        left = std::min(left, cell->column());
    }
    return CellCoords(top, left);
}

// Spans count: a cell at row 2 with a row span of 3 reaches row 2 + 3 - 1 = 4. The bottom and the
// right may come from different cells. Without cells both stay INT_MIN, which makes the address
// invalid.
CellCoords Table::lastUsedCoords() const
{
    qint64 bottom = INT_MIN;
    qint64 right = INT_MIN;
    for (const TableCell* cell : m_cells) {
        if (!cell)
            continue;
        bottom = std::max<qint64>(bottom, qint64(cell->row()) + cell->rowSpan() - 1);
        right = std::max<qint64>(right, qint64(cell->column()) + cell->colSpan() - 1);
    }
    // The sums are made in 64 bits because a row plus its span may exceed an int; clamping makes
    // the cast back keep its meaning.
    return CellCoords(int(std::clamp<qint64>(bottom, INT_MIN, INT_MAX)),
                      int(std::clamp<qint64>(right, INT_MIN, INT_MAX)));
}

// Measures from the first to the last entry that is not null, gaps included: null, row, null, row
// gives 3 - 1 + 1 = 3. It can therefore be less than rowCount().
int Table::usedRowCount() const
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (!m_rows.at(i))
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    return first < 0 ? 0 : int(last - first + 1);
}

int Table::usedColumnCount() const
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (!m_columns.at(i))
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    return first < 0 ? 0 : int(last - first + 1);
}

// Order and repeats are kept in both lists, and whatever unreadable held before is dropped. A0
// reads as row -1, which is valid, so it lands among the addresses.
QList<CellCoords> Table::coordsFromTexts(const QStringList& texts, QStringList& unreadable) const
{
    unreadable.clear();
    QList<CellCoords> list;
    for (const QString& text : texts) {
        const CellCoords coords = CellCoords::fromString(text);
        if (coords.valid)
            list.append(coords);
        else
            unreadable.append(text);
    }
    return list;
}

QModelIndex Table::modelIndex(const CellCoords& coords) const
{
    // createIndex() checks no bounds: a place beyond the last row still gives a valid index, for
    // which data() finds no cell unless one lies there. A row or column of -1 gives an invalid
    // index.
    return createIndex(coords.row, coords.column);
}

void Table::destroyColumn(TableColumn* column)
{
    if (!column)
        return;
    // Taking the entry out moves the later columns down by one index; cells are not touched here.
    m_columns.removeAll(column);
    // The id is dropped only if it leads to this very column, so another item registered under the
    // same id stays findable. It must happen before the delete, which ends the use of
    // column->id().
    if (m_rowColumnIds.value(column->id()) == column)
        m_rowColumnIds.remove(column->id());
    delete column;
}

void Table::destroyRow(TableRow* row)
{
    if (!row)
        return;
    if (m_rowColumnIds.value(row->id()) == row)
        m_rowColumnIds.remove(row->id());
    m_rows.removeAll(row);
    delete row;
}

TableRowColumn* Table::rowColumnById(const QUuid& id) const
{
    return m_rowColumnIds.value(id);
}

// --- Undo ----------------------------------------------------------------------

void Table::execute(QUndoCommand* command)
{
    if (!command)
        return;
    if (QUndoStack* stack = m_undoStack.data()) {
        // push() takes ownership and runs redo() at once. It may also merge the command into the
        // one before and delete it, so the pointer must not be used afterwards.
        stack->push(command);
        return;
    }
    // Without a stack the command still takes effect, once, and is then deleted; the change cannot
    // be undone.
    std::unique_ptr<QUndoCommand> owned(command);
    owned->redo();
}

void Table::beginMacro(const QString& text)
{
    // The signal goes out with or without a stack. Each call needs its endMacro(), since a
    // QUndoStack refuses to undo while a macro is open.
    emit beginMacroSignal(text);
    if (QUndoStack* stack = m_undoStack.data())
        stack->beginMacro(text);
}

void Table::endMacro()
{
    emit endMacroSignal();
    if (QUndoStack* stack = m_undoStack.data())
        stack->endMacro();
}

bool Table::canUndo() const
{
    const QUndoStack* stack = m_undoStack.data();
    // False without a stack, even though undo() then passes the wish on through requestUndo().
    return stack && stack->canUndo();
}

bool Table::canRedo() const
{
    const QUndoStack* stack = m_undoStack.data();
    return stack && stack->canRedo();
}

QString Table::undoText() const
{
    const QUndoStack* stack = m_undoStack.data();
    return stack ? stack->undoText() : tr("Nothing to undo");
}

QString Table::redoText() const
{
    const QUndoStack* stack = m_undoStack.data();
    return stack ? stack->redoText() : tr("Nothing to redo");
}

void Table::setUndoStack(QUndoStack* stack)
{
    // Without this the old stack would go on reporting its state through this table, and setting
    // the same stack twice would send every change twice.
    if (QUndoStack* old = m_undoStack.data())
        disconnect(old, nullptr, this, nullptr);
    m_undoStack = stack;
    if (stack) {
        // Only later changes are relayed; the new stack's present state is not announced, so a
        // listener has to ask canUndo() and canRedo().
        connect(stack, &QUndoStack::canRedoChanged, this, &Table::redoAvailableChanged);
        connect(stack, &QUndoStack::canUndoChanged, this, &Table::undoAvailableChanged);
    }
}

void Table::undo()
{
    if (QUndoStack* stack = m_undoStack.data())
        stack->undo();
    else
        emit requestUndo();
}

void Table::redo()
{
    if (QUndoStack* stack = m_undoStack.data())
        stack->redo();
    else
        emit requestRedo();
}

// --- Size, rows and columns (slots) ---------------------------------------------

void Table::setSize(const QSize& size)
{
    const QSize grid = limitedSize(size);
    // Rows and columns change inside one macro, so a single undo takes back both. Growth is added
    // at the end and shrinking cuts from the end: going from 100 to 80 rows removes 20 from index
    // 80 on. No early return may come before endMacro().
    beginMacro(tr("set size"));
    const int rows = rowCount();
    if (grid.height() > rows)
        insertRows(rows, grid.height() - rows);
    else if (grid.height() < rows)
        removeRows(grid.height(), rows - grid.height());
    const int columns = columnCount();
    if (grid.width() > columns)
        insertColumns(columns, grid.width() - columns);
    else if (grid.width() < columns)
        removeColumns(grid.width(), columns - grid.width());
    endMacro();
}

void Table::setRowHeight(int row, int, int newHeight)
{
    // The form with old and new size fits QHeaderView::sectionResized; the old size is not needed.
    setRowHeight(row, newHeight);
}

void Table::setColumnWidth(int column, int, int newWidth)
{
    setColumnWidth(column, newWidth);
}

void Table::setRowHeight(int row, int height)
{
    // A row that does not exist is passed over silently, as in the three setters that follow.
    if (TableRow* item = rowAt(row))
        item->setSize(height);
}

void Table::setColumnWidth(int column, int width)
{
    if (TableColumn* item = columnAt(column))
        item->setSize(width);
}

void Table::setRowVisibility(int row, bool visible)
{
    if (TableRow* item = rowAt(row))
        item->setVisible(visible);
}

void Table::setColumnVisibility(int column, bool visible)
{
    if (TableColumn* item = columnAt(column))
        item->setVisible(visible);
}

// --- Table-wide properties -----------------------------------------------------

void Table::setDefaultFont(const QFont& font)
{
    // Setting the present value makes no command, which keeps steps without effect out of the undo
    // history. The other set functions of this group do the same, while the apply functions store
    // the value directly and record nothing.
    if (font != defaultFont())
        execute(new TableDefaultFontOp(this, font));
}

void Table::setDefaultColor(const QColor& color)
{
    if (color != defaultColor())
        execute(new TableDefaultColorOp(this, color));
}

void Table::setDefaultBackgroundColor(const QColor& color)
{
    if (color != defaultBackgroundColor())
        execute(new TableDefaultBackgroundColorOp(this, color));
}

void Table::setDefaultAlignment(UIUtil::AlignmentEnum::Alignment alignment)
{
    if (alignment != defaultAlignment())
        execute(new TableDefaultAlignmentOp(this, alignment));
}

void Table::setBorderLineWidth(int width)
{
    if (width != borderLineWidth())
        execute(new TableBorderLineWidthOp(this, width));
}

void Table::setCellPadding(int padding)
{
    if (padding != cellPadding())
        execute(new TableCellPaddingOp(this, padding));
}

void Table::setBorderColor(const QColor& color)
{
    if (color != borderColor())
        execute(new TableBorderColorOp(this, color));
}

// The texts of these changes are fixed and not translated: the owner
// records them as they are.
void Table::applyDefaultFont(const QFont& font)
{
    if (font == defaultFont())
        return;
    // Stored before the check, so a table that is not active takes the value quietly, and before
    // the signals, so a listener that reads defaultFont() gets the new font. The apply functions
    // below keep the same order.
    storeDefaultFont(font);
    if (!isActive())
        return;
    emit defaultFontChanged(font);
    announceText(QStringLiteral("set default font"));
}

void Table::applyDefaultColor(const QColor& color)
{
    if (color == defaultColor())
        return;
    storeDefaultColor(color);
    if (!isActive())
        return;
    emit defaultColorChanged(color);
    announceText(QStringLiteral("set default color"));
}

void Table::applyDefaultBackgroundColor(const QColor& color)
{
    if (color == defaultBackgroundColor())
        return;
    storeDefaultBackgroundColor(color);
    if (!isActive())
        return;
    emit defaultBackgroundColorChanged(color);
    announceText(QStringLiteral("set default background color"));
}

void Table::applyDefaultAlignment(int alignment)
{
    if (alignment == defaultAlignment())
        return;
    storeDefaultAlignment(alignment);
    if (!isActive())
        return;
    emit defaultAlignmentChanged(alignment);
    announceText(QStringLiteral("set default alignment"));
}

void Table::applyBorderLineWidth(int width)
{
    if (width == borderLineWidth())
        return;
    storeBorderLineWidth(width);
    if (!isActive())
        return;
    emit borderLineWidthChanged(width);
    announceText(QStringLiteral("set border line width"));
}

void Table::applyCellPadding(int padding)
{
    if (padding == cellPadding())
        return;
    storeCellPadding(padding);
    if (!isActive())
        return;
    emit cellPaddingChanged(padding);
    announceText(QStringLiteral("set cell padding"));
}

void Table::applyBorderColor(const QColor& color)
{
    if (color == borderColor())
        return;
    storeBorderColor(color);
    if (!isActive())
        return;
    emit borderColorChanged(color);
    announceText(QStringLiteral("set border color"));
}

// --- Announcements --------------------------------------------------------------

bool Table::describesChanges() const
{
    // Building the text costs more than the rest of a small change; nobody
    // listening, nobody reads it.
    static const QMetaMethod signal =
        QMetaMethod::fromSignal(qOverload<const QString&>(&Orbel::Document::TableInterface::tableChanged));
    // Only the overload carrying a text counts; a listener to tableChanged(int) alone does not
    // cause texts to be built.
    return isSignalConnected(signal);
}

void Table::announceText(const QString& text)
{
    emit tableChanged(text);
}

void Table::announce(int kind, const char* text, const TableCell* cell)
{
    // Kind 1 stands for contents and any other number for decoration. The specific signal goes
    // first, then the number, then the text.
    if (kind == 1)
        emit contentsChanged();
    else
        emit decorationChanged();
    emit tableChanged(kind);
    // The text is a source string with %1 for the address, such as B3, and is translated only
    // here, so lupdate cannot find it at this call. The cell is read only if somebody listens for
    // texts, but must not be null then.
    if (describesChanges())
        emit tableChanged(tr(text).arg(cell->coords().toString()));
}

TableCell* findCell(const QList<TableCell*>& cells, const CellCoords& coords)
{
    for (TableCell* cell : cells) {
        // The comparison includes the valid flag, so an address with equal numbers but another
        // flag does not match. The first match wins, and null entries are skipped.
        if (cell && cell->coords() == coords)
            return cell;
    }
    return nullptr;
}

} // namespace Orbel::TableLib
