#pragma once

#include "tables/model/tableselection.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

namespace Orbel::TableLib {

class Table;
class TableCell;
class TableColumn;
class TableRow;

// A selection bound to a table for reading: what the selected cells have in
// common, in the form tool bars and dialogs show it (a value and whether
// every selected cell agrees). A value type; the table is held guarded, so a
// cursor whose table is gone answers as if it had none.
class TableCursorConst : public TableSelection
{
public:
    // The six frame lines of a rectangular selection.
    enum FramePosition {
        LeftEdge = 1,
        InnerVertical = 2,
        RightEdge = 3,
        TopEdge = 4,
        InnerHorizontal = 5,
        BottomEdge = 6,
    };

    TableCursorConst(Table* table, const TableSelection& selection);
    TableCursorConst(const TableCursorConst&) = default;
    TableCursorConst& operator=(const TableCursorConst&) = default;
    ~TableCursorConst() override;

    Table* table() const;

    // Where the cells differ, the table's default with uniform false; with
    // no cell, the default with uniform true.
    int alignment(bool* uniform = nullptr) const;
    QColor backgroundColor(bool* uniform = nullptr) const;
    QColor color(bool* uniform = nullptr) const;
    QFont font(bool* uniform = nullptr) const;
    int colSpan(bool* uniform = nullptr) const;
    int rowSpan(bool* uniform = nullptr) const;
    int displayType(bool* uniform = nullptr) const;
    // Where the cells differ, false with uniform false.
    bool locked(bool* uniform = nullptr) const;
    // font, color, backgroundColor and alignment at once, from one look-up
    // of the cells: a view reports all four on every selection.
    struct Formatting
    {
        QFont font;
        QColor color;
        QColor backgroundColor;
        int alignment = 130;
    };
    Formatting formatting() const;
    bool hidden(bool* uniform = nullptr) const;
    // The line style (0 none, 1 plain, 2 bold, 3 both) of a frame line: the
    // first cell's where the cells differ; -1 for a selection that is not
    // rectangular (uniform then left as it was).
    int frameStyle(int position, bool* uniform = nullptr) const;

    // The cell at the selection's top-left corner.
    TableCell* currentCell() const;
    // The cell at each selected position that has one, positions in
    // cellCoords order (a cell twice where ranges overlap).
    QList<TableCell*> cells() const;
    // Whole columns, or whole rows, are selected.
    bool spansAllRows() const;
    bool spansAllColumns() const;
    // The row items of a whole-row selection, and then every column item;
    // empty otherwise.
    QList<TableRow*> rows() const;
    QList<TableColumn*> columns() const;

protected:
    QPointer<Table> m_table;
};

// A cursor that edits: every formatting change over the selection is one
// undo step of the table, and the structure commands on whole rows and
// columns return the cursor to select next.
class TableCursor : public TableCursorConst
{
    Q_DECLARE_TR_FUNCTIONS(Orbel::TableLib::TableCursor)

public:
    explicit TableCursor(Table* table);
    TableCursor(Table* table, const TableSelection& selection);
    TableCursor(const TableCursor&) = default;
    TableCursor& operator=(const TableCursor&) = default;
    ~TableCursor() override;

    Table* editTable() const;
    // The table edits go to from now on; queries keep reading the former
    // one until the cursor is assigned again.
    void setTable(Table* table);

    // Every range lies within the table's rows and columns, one row below
    // and one column right of them included; false without a table.
    bool liesWithinTable() const;

    void setAlignment(int alignment);
    void setBackgroundColor(const QColor& color);
    void setColor(const QColor& color);
    void setDisplayType(int type);
    void setFont(const QFont& font);
    void setFontFamily(const QString& family);
    void setFontPointSize(int points);
    void setFontItalic(bool italic);
    void setFontUnderline(bool underline);
    void setFontWeight(int weight);
    void setHidden(bool hidden);
    void setLocked(bool locked);
    void setColSpan(int span);
    void setRowSpan(int span);
    // Deletes the cells there are; an empty position needs nothing.
    void deleteCells();
    // Sets one frame line of a rectangular selection to a line style.
    void setFrameStyle(int position, int lineStyle);

    TableCursor insertColumn() const;
    TableCursor insertRow() const;
    TableCursor removeColumns() const;
    TableCursor removeRows() const;
    TableCursor moveColumnLeft() const;
    TableCursor moveColumnRight() const;
    TableCursor moveRowUp() const;
    TableCursor moveRowDown() const;

private:
    // Gives every empty position a cell and applies the change to every
    // cell, all inside one macro of the table whenever more than one
    // operation may result, so that the change is one undo step.
    void editCells(const QString& text, bool createMissing, const std::function<bool(const TableCell*)>& differs,
                   const std::function<void(TableCell*)>& apply);
    // The translated text, given the selection where it has a place for it.
    QString describe(const char* text) const;
    // The empty positions of the selection get cells; false (nothing made)
    // when they would not fit into the table.
    bool createMissingCells(Table* table) const;
    qint64 missingCellCount(const Table* table) const;

    QPointer<Table> m_editTable;
};

} // namespace Orbel::TableLib
