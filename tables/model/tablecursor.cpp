/*
 * Reads and edits the cells of a table through a selection of ranges. The reading half reduces a
 * property of the selected cells to one answer and can report whether they agree. The editing half
 * sends most property changes through editCells, which makes the missing cells, groups the work
 * into one macro and calls the undoable setter of each cell, so that a user's action is one step
 * in the history. Row and column changes are handed to the table, and only when the selection
 * covers whole rows or columns. Every access tests the table pointer first, since a cursor may
 * have no table.
 */
#include "tables/model/tablecursor.h"

#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"
#include "tables/tableslog.h"

#include <algorithm>
#include <utility>

namespace Orbel::TableLib {

namespace {

// The two frame-style bits of each side, counted from bit 1.
constexpr int LeftShift = 1;
// Each shift is two above the last, so the sides never share a bit: the right side uses bits 3 and
// 4, mask 24.
constexpr int RightShift = 3;
constexpr int TopShift = 5;
constexpr int BottomShift = 7;

int sideValue(const TableCell* cell, int shift)
{
    // Gives 0 to 3. For a style of 18, the left side is (18 >> 1) & 3 = 1 and the right side is
    // (18 >> 3) & 3 = 2.
    return (cell->frameStyle() >> shift) & 3;
}

// The style with one side's two bits replaced by the line style's: 1 plain,
// 2 bold, 3 both; anything else clears the side and marks the cell framed
// by nothing.
int withSide(int style, int shift, int lineStyle)
{
    style &= ~(3 << shift);
    if (lineStyle >= 1 && lineStyle <= 3)
        return style | (lineStyle << shift);
    return style | TableCell::FrameNone;
}

// The common value of a field over the cells, or the start value with
// uniform false at the first cell that differs.
template <typename Value, typename Read>
Value commonValue(const QList<TableCell*>& cells, const Value& start, bool* uniform, Read read)
{
    // The start value is the answer in two cases only: no cells, or cells that disagree.
    // Alignments 2, 2 and 4 with a start of 130 give 130 and uniform false, while 2 and 2 give 2
    // and uniform true.
    Value value = start;
    bool first = true;
    for (const TableCell* cell : cells) {
        const Value field = read(cell);
        if (first) {
            value = field;
            first = false;
        } else if (!(field == value)) {
            if (uniform)
                *uniform = false;
            // One difference settles the answer, so the remaining cells are not read.
            return start;
        }
    }
    // Also reached when there are no cells: an empty selection counts as uniform, with the start
    // value.
    if (uniform)
        *uniform = true;
    return value;
}

} // namespace

// --- TableCursorConst ---------------------------------------------------------

TableCursorConst::TableCursorConst(Table* table, const TableSelection& selection)
    : TableSelection(selection)
    , m_table(table)
{
}

TableCursorConst::~TableCursorConst() = default;

Table* TableCursorConst::table() const
{
    return m_table.data();
}

int TableCursorConst::alignment(bool* uniform) const
{
    const Table* t = table();
    // Without a table there is no default to ask for, so a fixed value is returned and reported as
    // uniform. The readers below follow the same pattern.
    if (!t) {
        if (uniform)
            *uniform = true;
        return 130;
    }
    // The start value decides the template's Value type, so the cast makes the comparison one of
    // plain ints.
    return commonValue(t->cellsIn(*this), int(t->defaultAlignment()), uniform,
                       [](const TableCell* cell) { return cell->alignment(); });
}

QColor TableCursorConst::backgroundColor(bool* uniform) const
{
    const Table* t = table();
    if (!t) {
        if (uniform)
            *uniform = true;
        return QColor(Qt::black);
    }
    return commonValue(t->cellsIn(*this), t->defaultBackgroundColor(), uniform,
                       [](const TableCell* cell) { return cell->backgroundColor(); });
}

QColor TableCursorConst::color(bool* uniform) const
{
    const Table* t = table();
    if (!t) {
        if (uniform)
            *uniform = true;
        return QColor(Qt::black);
    }
    return commonValue(t->cellsIn(*this), t->defaultColor(), uniform, [](const TableCell* cell) { return cell->color(); });
}

QFont TableCursorConst::font(bool* uniform) const
{
    const Table* t = table();
    if (!t) {
        if (uniform)
            *uniform = true;
        return QFont();
    }
    return commonValue(t->cellsIn(*this), t->defaultFont(), uniform, [](const TableCell* cell) { return cell->font(); });
}

int TableCursorConst::colSpan(bool* uniform) const
{
    const Table* t = table();
    if (!t) {
        if (uniform)
            *uniform = true;
        return 1;
    }
    // Spans have no table default; 1, a cell that covers only its own place, stands in for an
    // empty or mixed selection.
    return commonValue(t->cellsIn(*this), 1, uniform, [](const TableCell* cell) { return cell->colSpan(); });
}

int TableCursorConst::rowSpan(bool* uniform) const
{
    const Table* t = table();
    if (!t) {
        if (uniform)
            *uniform = true;
        return 1;
    }
    return commonValue(t->cellsIn(*this), 1, uniform, [](const TableCell* cell) { return cell->rowSpan(); });
}

int TableCursorConst::displayType(bool* uniform) const
{
    const Table* t = table();
    if (!t) {
        if (uniform)
            *uniform = true;
        return TableCell::DisplayText;
    }
    return commonValue(t->cellsIn(*this), int(TableCell::DisplayText), uniform,
                       [](const TableCell* cell) { return cell->displayType(); });
}

// Gathers font, colours and alignment together. There is no uniform flag here: a property on which
// the cells differ comes back as the table's default, just as it does when no cell is selected.
TableCursorConst::Formatting TableCursorConst::formatting() const
{
    Formatting answer;
    const Table* t = table();
    if (!t) {
        answer.color = QColor(Qt::black);
        answer.backgroundColor = QColor(Qt::black);
        return answer;
    }
    // One walk for the four, ended once each has met a cell that differs:
    // selecting a whole sheet of mixed cells then reads only a few.
    const TableCell* first = t->firstCellInRanges(ranges());
    // Each flag can only go from true to false, because it is combined with its own earlier value.
    // Both walks below share the flags.
    bool fontAgrees = true;
    bool colorAgrees = true;
    bool backgroundAgrees = true;
    bool alignmentAgrees = true;
    const auto compare = [&](const QFont& font, const QColor& color, const QColor& backgroundColor, int alignment) {
        // isCopyOf is true for fonts that share their data, which spares the full comparison for
        // the common case of cells with one font. The lambda reads through first, so it may run
        // only when a first cell exists.
        fontAgrees = fontAgrees && (font.isCopyOf(first->font()) || font == first->font());
        colorAgrees = colorAgrees && color == first->color();
        backgroundAgrees = backgroundAgrees && backgroundColor == first->backgroundColor();
        alignmentAgrees = alignmentAgrees && alignment == first->alignment();
        // True asks the walk to go on. It turns false once all four properties have differed, as
        // no later cell could change the answer.
        return fontAgrees || colorAgrees || backgroundAgrees || alignmentAgrees;
    };
    // A selection of every cell asks the table's few looks: on a sheet of
    // one look the walk would read every cell.
    if (first
        && !t->visitLooksInRanges(ranges(), [&compare](const CellLook& look) {
               return compare(look.font, look.color, look.backgroundColor, look.alignment);
           })) {
        // Reached only when visitLooksInRanges returned false; the cells themselves are then
        // compared one by one.
        t->visitCellsInRanges(ranges(), [&compare](const TableCell* cell) {
            return compare(cell->font(), cell->color(), cell->backgroundColor(), cell->alignment());
        });
    }
    // Each property is decided alone: if the fonts agree and the colours do not, the answer has
    // the first cell's font and the table's default colour. A missing first cell gives the
    // defaults throughout.
    answer.font = first && fontAgrees ? first->font() : t->defaultFont();
    answer.color = first && colorAgrees ? first->color() : t->defaultColor();
    answer.backgroundColor = first && backgroundAgrees ? first->backgroundColor() : t->defaultBackgroundColor();
    answer.alignment = first && alignmentAgrees ? first->alignment() : int(t->defaultAlignment());
    return answer;
}

bool TableCursorConst::locked(bool* uniform) const
{
    const Table* t = table();
    if (!t) {
        if (uniform)
            *uniform = true;
        return false;
    }
    return commonValue(t->cellsIn(*this), false, uniform, [](const TableCell* cell) { return cell->isLocked(); });
}

bool TableCursorConst::hidden(bool* uniform) const
{
    const Table* t = table();
    if (!t) {
        if (uniform)
            *uniform = true;
        return false;
    }
    return commonValue(t->cellsIn(*this), false, uniform, [](const TableCell* cell) { return cell->isHidden(); });
}

// The line style on one side or inner line of a rectangular selection: 0 to 3 as sideValue reads
// it, or -1 without a table or rectangle, in which case uniform is not written.
int TableCursorConst::frameStyle(int position, bool* uniform) const
{
    const Table* t = table();
    if (!t || !isRectangular())
        return -1;
    const int top = topLeft().row;
    const int left = topLeft().column;
    const int bottom = bottomRight().row;
    const int right = bottomRight().column;

    int result = 0;
    bool found = false;
    bool differs = false;
    // Keeps the first value and returns false at the first one that differs, which ends the walk.
    // A mixed line therefore reports its first cell's value together with uniform false, where
    // commonValue would return a default.
    auto take = [&](int value) {
        if (!found) {
            result = value;
            found = true;
        } else if (value != result) {
            differs = true;
        }
        return !differs;
    };
    // An edge is a rectangle one cell wide or high, so the same two loops serve all four edges.
    // Places without a cell have no say in the result.
    auto visitLine = [&](int fromRow, int fromColumn, int toRow, int toColumn, int shift) {
        for (int r = fromRow; r <= toRow; ++r) {
            for (int c = fromColumn; c <= toColumn; ++c) {
                if (const TableCell* cell = t->cellAt(r, c); cell && !take(sideValue(cell, shift)))
                    return;
            }
        }
    };
    // Only positions with cells answer, so a walk over the table's cells
    // costs no more than one over the rectangle and stops at a difference.
    auto visitInner = [&](bool vertical) {
        for (int r = top; r <= bottom; ++r) {
            for (int c = left; c <= right; ++c) {
                const TableCell* cell = t->cellAt(r, c);
                if (!cell)
                    continue;
                // An inner line is read from one side for each cell: the cell's left side, except
                // in the first column, which has only its right side on an inner line. For columns
                // 2 to 4 that is the right side of column 2 and the left sides of 3 and 4. Rows
                // work alike with top and bottom. A single column or row has no inner line and
                // gives 0.
                int value = 0;
                if (vertical && left != right)
                    value = sideValue(cell, c > left ? LeftShift : RightShift);
                else if (!vertical && top != bottom)
                    value = sideValue(cell, r > top ? TopShift : BottomShift);
                if (!take(value))
                    return;
            }
        }
    };

    switch (position) {
    case LeftEdge:
        visitLine(top, left, bottom, left, LeftShift);
        break;
    case RightEdge:
        visitLine(top, right, bottom, right, RightShift);
        break;
    case TopEdge:
        visitLine(top, left, top, right, TopShift);
        break;
    case BottomEdge:
        visitLine(bottom, left, bottom, right, BottomShift);
        break;
    case InnerVertical:
        visitInner(true);
        break;
    case InnerHorizontal:
        visitInner(false);
        break;
    // An unknown position returns 0 and leaves uniform unwritten.
    default:
        return 0;
    }
    // With no cell on the line, differs is still false, so the answer is 0 and uniform.
    if (uniform)
        *uniform = !differs;
    return result;
}

TableCell* TableCursorConst::currentCell() const
{
    const Table* t = table();
    if (!t || isEmpty())
        return nullptr;
    // The cell at the top left corner of the selection, or null when that place is empty.
    return t->cellAt(topLeft().row, topLeft().column);
}

QList<TableCell*> TableCursorConst::cells() const
{
    QList<TableCell*> found;
    const Table* t = table();
    if (!t)
        return found;
    // Goes range by range, each row from left to right, so the result follows the order of the
    // ranges. A cell that lies in two ranges is listed twice.
    for (const CellRange& range : ranges()) {
        for (int r = range.topLeft.row; r <= range.bottomRight.row; ++r) {
            for (int c = range.topLeft.column; c <= range.bottomRight.column; ++c) {
                if (TableCell* cell = t->cellAt(r, c))
                    found.append(cell);
            }
        }
    }
    return found;
}

bool TableCursorConst::spansAllRows() const
{
    const Table* t = table();
    // Rows count from 0, so the last row plus one has to equal the row count: in a table of 10
    // rows the selection must run from row 0 to row 9.
    return t && isRectangular() && topLeft().row == 0 && t->rowCount() == bottomRight().row + 1;
}

bool TableCursorConst::spansAllColumns() const
{
    const Table* t = table();
    return t && isRectangular() && topLeft().column == 0 && t->columnCount() == bottomRight().column + 1;
}

QList<TableRow*> TableCursorConst::rows() const
{
    QList<TableRow*> list;
    // Whole rows are selected only when the selection spans all columns; otherwise the list is
    // empty. Passing this test also proves that the table exists, so the loop can use it without
    // asking again.
    if (!spansAllColumns())
        return list;
    for (int r = topLeft().row; r <= bottomRight().row; ++r) {
        if (TableRow* row = table()->rowAt(r))
            list.append(row);
    }
    return list;
}

QList<TableColumn*> TableCursorConst::columns() const
{
    QList<TableColumn*> list;
    // The mirror of rows: whole columns need a selection that spans all rows.
    if (!spansAllColumns())
        return list;
    for (int c = topLeft().column; c <= bottomRight().column; ++c) {
        if (TableColumn* column = table()->columnAt(c))
            list.append(column);
    }
    return list;
}

// --- TableCursor ----------------------------------------------------------------

QString TableCursor::describe(const char* text) const
{
    // The callers mark their texts with QT_TR_NOOP, so the translation happens here. Only some
    // texts have a place for the selection, and QString::arg warns when there is no marker to
    // replace, hence the test for %1.
    const QString translated = tr(text);
    return translated.contains(QLatin1String("%1")) ? translated.arg(toString()) : translated;
}

TableCursor::TableCursor(Table* table)
    : TableCursorConst(table, TableSelection())
    , m_editTable(table)
{
}

TableCursor::TableCursor(Table* table, const TableSelection& selection)
    : TableCursorConst(table, selection)
    , m_editTable(table)
{
}

TableCursor::~TableCursor() = default;

Table* TableCursor::editTable() const
{
    // Null when the cursor has no table to edit; the editing methods then do nothing.
    return m_editTable.data();
}

void TableCursor::setTable(Table* table)
{
    m_editTable = table;
}

bool TableCursor::liesWithinTable() const
{
    const Table* t = editTable();
    if (!t)
        return false;
    const CellRange grid(CellCoords(0, 0), CellCoords(t->rowCount(), t->columnCount()));
    return std::all_of(ranges().cbegin(), ranges().cend(), [&grid](const CellRange& range) { return grid.contains(range); });
}

qint64 TableCursor::missingCellCount(const Table* table) const
{
    // Counts the places first and takes off the cells that exist: a range of 3 rows and 4 columns
    // with 5 cells has 12 - 5 = 7 missing.
    qint64 positions = 0;
    for (const CellRange& range : ranges())
        positions += range.positionCount();
    // Overlapping ranges count their shared positions twice: an upper
    // bound, exact for the selections a view makes.
    return std::max<qint64>(0, positions - table->cellsIn(*this).size());
}

bool TableCursor::createMissingCells(Table* table) const
{
    const qint64 missing = missingCellCount(table);
    if (missing == 0)
        return true;
    // All or nothing: with room for 100 more cells, 101 missing ones make none at all and the
    // answer is false. This is decided before the first cell is made, so the table is not left
    // partly filled.
    if (missing > qint64(MaxTableCells) - table->cellCount()) {
        qCWarning(lcTables, "TableCursor: %lld empty positions would not fit into the table; only its cells are changed",
                  missing);
        return false;
    }
    for (const CellRange& range : ranges()) {
        for (int r = range.topLeft.row; r <= range.bottomRight.row; ++r) {
            for (int c = range.topLeft.column; c <= range.bottomRight.column; ++c) {
                // Tested at each place just before making a cell, which also covers a place that
                // an earlier, overlapping range has already filled.
                if (!table->cellAt(r, c))
                    table->createCell(r, c);
            }
        }
    }
    return true;
}

// The common path of the property setters. The differs function only decides whether the edit is
// worth starting; apply then runs on every cell, and the cell's undoable setter makes no operation
// where the value is already right.
void TableCursor::editCells(const QString& text, bool createMissing, const std::function<bool(const TableCell*)>& differs,
                            const std::function<void(TableCell*)>& apply)
{
    Table* t = editTable();
    if (!t || isEmpty())
        return;
    // Made cells and the change are one step: the macro opens before the
    // first cell is made, whenever more than one operation may result. An
    // edit that changes nothing opens none, which would stand in the
    // history as an empty step.
    QList<TableCell*> existing = t->cellsIn(*this);
    const bool missing = createMissing && missingCellCount(t) > 0;
    // Missing cells alone are enough to go on, even if all existing cells already have the value.
    if (!missing && std::none_of(existing.cbegin(), existing.cend(), differs))
        return;
    // A single existing cell needs no macro, because the one operation from its setter is already
    // one step.
    const bool macro = existing.size() > 1 || missing;
    if (macro)
        t->beginMacro(text);
    if (missing) {
        // The result is not needed: if the table has no room, no cells are made and the edit still
        // reaches those that exist. The list is read again because the first one was taken before
        // the new cells were made.
        createMissingCells(t);
        existing = t->cellsIn(*this);
    }
    for (TableCell* cell : std::as_const(existing))
        apply(cell);
    // Has to mirror the test that opened the macro, and no return may come between the two, or the
    // macro would stay open.
    if (macro)
        t->endMacro();
}

void TableCursor::setAlignment(int alignment)
{
    editCells(
        describe(QT_TR_NOOP("change cell alignment")), true,
        [alignment](const TableCell* cell) { return cell->alignment() != alignment; },
        [alignment](TableCell* cell) { cell->setAlignment(alignment); });
}

void TableCursor::setBackgroundColor(const QColor& color)
{
    // The lambdas may hold the colour by reference, since editCells calls them before it returns
    // and keeps neither.
    editCells(
        describe(QT_TR_NOOP("change background color")), true,
        [&color](const TableCell* cell) { return cell->backgroundColor() != color; },
        [&color](TableCell* cell) { cell->setBackgroundColor(color); });
}

void TableCursor::setColor(const QColor& color)
{
    editCells(
        describe(QT_TR_NOOP("change color")), true, [&color](const TableCell* cell) { return cell->color() != color; },
        [&color](TableCell* cell) { cell->setColor(color); });
}

void TableCursor::setDisplayType(int type)
{
    editCells(
        describe(QT_TR_NOOP("change cell format")), true,
        [type](const TableCell* cell) { return cell->displayType() != type; },
        [type](TableCell* cell) { cell->setDisplayType(type); });
}

void TableCursor::setFont(const QFont& font)
{
    // Gives all cells the same complete font; the setters below change one attribute and keep the
    // rest of each cell's own font.
    editCells(
        describe(QT_TR_NOOP("change font for cells %1")), true,
        [&font](const TableCell* cell) { return cell->font() != font; },
        [&font](TableCell* cell) { cell->setFont(font); });
}

void TableCursor::setFontFamily(const QString& family)
{
    // Works on a copy of the cell's font, and the same function serves the test and the change, so
    // both agree on the result.
    const auto changed = [&family](const TableCell* cell) {
        QFont font = cell->font();
        font.setFamily(family);
        return font;
    };
    editCells(
        describe(QT_TR_NOOP("change font family")), true,
        [&changed](const TableCell* cell) { return changed(cell) != cell->font(); },
        [&changed](TableCell* cell) { cell->setFont(changed(cell)); });
}

void TableCursor::setFontPointSize(int points)
{
    // Cells of 10 points bold and 12 points italic set to 14 become 14 bold and 14 italic. QFont
    // needs a size above zero.
    const auto changed = [points](const TableCell* cell) {
        QFont font = cell->font();
        font.setPointSize(points);
        return font;
    };
    editCells(
        describe(QT_TR_NOOP("change font point size")), true,
        [&changed](const TableCell* cell) { return changed(cell) != cell->font(); },
        [&changed](TableCell* cell) { cell->setFont(changed(cell)); });
}

void TableCursor::setFontItalic(bool italic)
{
    // Compares only the italic attribute and leaves the rest of the font to the cell's own setter.
    editCells(
        describe(QT_TR_NOOP("change font italic for cells %1")), true,
        [italic](const TableCell* cell) { return cell->font().italic() != italic; },
        [italic](TableCell* cell) { cell->setFontItalic(italic); });
}

void TableCursor::setFontUnderline(bool underline)
{
    editCells(
        describe(QT_TR_NOOP("change font underline for cells %1")), true,
        [underline](const TableCell* cell) { return cell->font().underline() != underline; },
        [underline](TableCell* cell) { cell->setFontUnderline(underline); });
}

void TableCursor::setFontWeight(int weight)
{
    editCells(
        describe(QT_TR_NOOP("change font weight for cells %1")), true,
        [weight](const TableCell* cell) { return cell->font().weight() != weight; },
        [weight](TableCell* cell) { cell->setFontWeight(weight); });
}

void TableCursor::setHidden(bool hidden)
{
    editCells(
        describe(QT_TR_NOOP("hide/show cells")), true, [hidden](const TableCell* cell) { return cell->isHidden() != hidden; },
        [hidden](TableCell* cell) { cell->setHidden(hidden); });
}

void TableCursor::setLocked(bool locked)
{
    editCells(
        describe(QT_TR_NOOP("lock/unlock cells")), true, [locked](const TableCell* cell) { return cell->isLocked() != locked; },
        [locked](TableCell* cell) { cell->setLocked(locked); });
}

void TableCursor::setColSpan(int span)
{
    // With a span of 0 or less no cell counts as different, so a selection whose places all have
    // cells is left as it is.
    editCells(
        tr("set column span"), true, [span](const TableCell* cell) { return span > 0 && cell->colSpan() != span; },
        [span](TableCell* cell) { cell->setColSpan(span); });
}

void TableCursor::setRowSpan(int span)
{
    editCells(
        tr("set row span"), true, [span](const TableCell* cell) { return span > 0 && cell->rowSpan() != span; },
        [span](TableCell* cell) { cell->setRowSpan(span); });
}

void TableCursor::deleteCells()
{
    Table* t = editTable();
    if (!t || isEmpty())
        return;
    // Only existing cells are collected. Empty places stay empty, and a selection without cells
    // returns before a macro is opened.
    const QList<TableCell*> cells = t->cellsIn(*this);
    if (cells.isEmpty())
        return;
    // Always one macro: the formulas that read a deleted cell are
    // recalculated after it goes, and belong to the same step.
    t->beginMacro(tr("delete cells"));
    for (TableCell* cell : cells)
        t->deleteCell(cell->coords());
    t->endMacro();
}

void TableCursor::setFrameStyle(int position, int lineStyle)
{
    Table* t = editTable();
    if (!t || !isRectangular())
        return;
    // Positions outside the range are turned away here, which lets the default branches below
    // stand for InnerHorizontal.
    if (position < LeftEdge || position > BottomEdge)
        return;
    const int top = topLeft().row;
    const int left = topLeft().column;
    const int bottom = bottomRight().row;
    const int right = bottomRight().column;
    // Every position of the rectangle the line touches, and its new style.
    auto styled = [&](const TableCell* cell) {
        const int r = cell->row();
        const int c = cell->column();
        // Starts from the cell's present style, so the sides the line does not touch keep theirs.
        // A cell off the line gets its own style back and so counts as unchanged.
        int style = cell->frameStyle();
        switch (position) {
        case LeftEdge:
            return c == left ? withSide(style, LeftShift, lineStyle) : style;
        case RightEdge:
            return c == right ? withSide(style, RightShift, lineStyle) : style;
        case TopEdge:
            return r == top ? withSide(style, TopShift, lineStyle) : style;
        case BottomEdge:
            return r == bottom ? withSide(style, BottomShift, lineStyle) : style;
        case InnerVertical:
            // An inner line is stored in both neighbours. For columns 2 to 4, column 2 gets its
            // right side, column 3 both sides and column 4 its left side; the outer edges of the
            // rectangle are not touched.
            if (c > left)
                style = withSide(style, LeftShift, lineStyle);
            if (c < right)
                style = withSide(style, RightShift, lineStyle);
            return style;
        default: // InnerHorizontal
            // The same for rows: all but the first get the top side, all but the last the bottom
            // side.
            if (r > top)
                style = withSide(style, TopShift, lineStyle);
            if (r < bottom)
                style = withSide(style, BottomShift, lineStyle);
            return style;
        }
    };
    // Only the cells the line touches get made: an inner line of a single
    // column or row touches none.
    CellRange area(topLeft(), bottomRight());
    switch (position) {
    case LeftEdge:
        area = CellRange(CellCoords(top, left), CellCoords(bottom, left));
        break;
    case RightEdge:
        area = CellRange(CellCoords(top, right), CellCoords(bottom, right));
        break;
    case TopEdge:
        area = CellRange(CellCoords(top, left), CellCoords(top, right));
        break;
    case BottomEdge:
        area = CellRange(CellCoords(bottom, left), CellCoords(bottom, right));
        break;
    case InnerVertical:
        // Returning here, before editCells, also keeps missing cells from being made for a line
        // that does not exist.
        if (left == right)
            return;
        // With two or more columns every cell of the rectangle lies on an inner line, so the area
        // stays whole.
        break;
    default:
        if (top == bottom)
            return;
        break;
    }
    // A second cursor limited to the area makes editCells fill gaps along the line only. The
    // styles are still worked out against the full rectangle, whose bounds the lambda holds.
    TableCursor touched(t);
    touched.addRange(area);
    touched.editCells(
        tr("change frame style"), true, [&styled](const TableCell* cell) { return styled(cell) != cell->frameStyle(); },
        [&styled](TableCell* cell) { cell->setFrameStyle(styled(cell)); });
}

TableCursor TableCursor::insertColumn() const
{
    Table* t = editTable();
    // Needs a selection of full height. One column is asked for at the left edge, however wide the
    // selection is, and the returned cursor keeps the same coordinates.
    if (t && !isEmpty() && spansAllRows())
        t->insertColumns(topLeft().column, 1);
    return *this;
}

TableCursor TableCursor::insertRow() const
{
    Table* t = editTable();
    if (t && !isEmpty() && spansAllColumns())
        t->insertRows(topLeft().row, 1);
    return *this;
}

TableCursor TableCursor::removeColumns() const
{
    Table* t = editTable();
    // Both ends are included in the count: columns 2 to 4 give 4 - 2 + 1 = 3.
    if (t && !isEmpty() && spansAllRows())
        t->removeColumns(topLeft().column, bottomRight().column - topLeft().column + 1);
    return *this;
}

TableCursor TableCursor::removeRows() const
{
    Table* t = editTable();
    if (t && !isEmpty() && spansAllColumns())
        t->removeRows(topLeft().row, bottomRight().row - topLeft().row + 1);
    return *this;
}

TableCursor TableCursor::moveColumnLeft() const
{
    Table* t = editTable();
    // The first column has no left neighbour to change places with, so the cursor comes back
    // unchanged.
    if (!t || isEmpty() || !spansAllRows() || topLeft().column <= 0)
        return *this;
    t->swapColumns(topLeft().column, topLeft().column - 1);
    TableCursor moved(*this);
    // The cast assigns only the selection part, so the copy keeps its table. After column 3 has
    // changed places with 2, the returned cursor selects 2 and follows the moved column; the
    // cursor it was called on stays put.
    static_cast<TableSelection&>(moved) = translated(0, -1);
    return moved;
}

TableCursor TableCursor::moveColumnRight() const
{
    Table* t = editTable();
    // Stops at the last column: with 5 columns, column 4 gives 4 + 1 >= 5 and nothing moves.
    if (!t || isEmpty() || !spansAllRows() || topLeft().column + 1 >= t->columnCount())
        return *this;
    t->swapColumns(topLeft().column, topLeft().column + 1);
    TableCursor moved(*this);
    static_cast<TableSelection&>(moved) = translated(0, 1);
    return moved;
}

TableCursor TableCursor::moveRowUp() const
{
    Table* t = editTable();
    // Moving rows needs a selection across all columns, and row 0 cannot go higher.
    if (!t || isEmpty() || !spansAllColumns() || topLeft().row <= 0)
        return *this;
    t->swapRows(topLeft().row, topLeft().row - 1);
    TableCursor moved(*this);
    static_cast<TableSelection&>(moved) = translated(-1, 0);
    return moved;
}

TableCursor TableCursor::moveRowDown() const
{
    Table* t = editTable();
    if (!t || isEmpty() || !spansAllColumns() || topLeft().row + 1 >= t->rowCount())
        return *this;
    t->swapRows(topLeft().row, topLeft().row + 1);
    TableCursor moved(*this);
    // The first argument of translated moves rows and the second columns, so the selection goes
    // one row down with the row it follows.
    static_cast<TableSelection&>(moved) = translated(1, 0);
    return moved;
}

} // namespace Orbel::TableLib
