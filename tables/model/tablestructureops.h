/*
 * Describes undoable changes to a table as objects that hold only what is needed to go forwards
 * and back. For rows and columns the work sits in shared base classes, and small final classes
 * supply the number, class name, text and the choice between the two. Size and visibility are
 * exchanged with the object, swaps repeat themselves, and the others name their item by id,
 * because it goes away and is made again. A deletion also owns a list of property operations,
 * filled when it is done and run when it is undone, so its undo has to follow its redo.
 */
#pragma once

#include "tables/model/table.h"
#include "tables/model/tableop.h"
#include "tables/model/tablerowcolumn.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QtGlobal>

namespace Orbel::TableLib {

// Operations on a table's structure: making and deleting cells, rows and
// columns, swapping rows and columns, and the size and visibility of rows
// and columns. All but the last two are built for the table itself.

// A row's or column's size or visibility, exchanged like a cell's property:
// the held value goes into the object and the object's value is held; an
// Active table announces the change.
template <typename Derived, typename Value, auto Getter, auto Store, auto Notify>
class TableRowColumnPropertyOp : public TableOp
{
public:
    // Derived is the class that inherits from this template, and it must offer Id, ClassName and
    // Text as static constants. The value is what the first redo puts into the item.
    TableRowColumnPropertyOp(TableRowColumn* item, Value value)
        : TableOp(item, tableOperationText(Derived::Text))
        , m_value(value)
    {
    }

    // Both directions are the same exchange, so they have to alternate: a second redo without an
    // undo between would put the old value back.
    void redoOn(TableItem* item) override { undoOn(item); }
    void undoOn(TableItem* item) override
    {
        TableRowColumn* rowColumn = item->asRowColumn();
        if (!rowColumn)
            return;
        // Read before the store, which would otherwise overwrite the only copy of the old value.
        // With a size of 20 and 35 held, redo stores 35 and holds 20; undo then stores 20 and
        // holds 35.
        const Value kept = (rowColumn->*Getter)();
        if (kept != m_value) {
            (rowColumn->*Store)(m_value);
            // Announced after the store, so that a receiver reading the item sees the new value.
            // An equal value gets neither store nor announcement, and an item without a table is
            // changed silently.
            Table* owner = rowColumn->table();
            if (owner && owner->itemState() == TableItem::Active)
                (owner->*Notify)(rowColumn);
        }
        m_value = kept;
    }
    int operationId() const override { return Derived::Id; }
    QString className() const override { return QString::fromLatin1(Derived::ClassName); }
    QString operationText() const override { return tableOperationText(Derived::Text); }

private:
    // The value that is not in the item at the moment: the new one before redo, the old one after
    // it.
    Value m_value;
};

// The getter and the store are member functions of TableRowColumn and the notifier is one of
// Table, all bound at compile time, so a mismatch in their types fails to compile.
class TableRowColumnSizeOp final
    : public TableRowColumnPropertyOp<TableRowColumnSizeOp, int, &TableRowColumn::size, &TableRowColumn::storeSize,
                                      &Table::emitRowColumnSizeChanged>
{
public:
    static constexpr int Id = 65;
    static constexpr char ClassName[] = "TableRowColumnSizeOp";
    // QT_TRANSLATE_NOOP only marks the literal for the translation tools; the string stays as
    // written until tableOperationText() is called with it. The context differs from that of the
    // cell, row and column operations below, whose texts go through nodeOperationText().
    static constexpr char Text[] = QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "set row/column size");
    using TableRowColumnPropertyOp::TableRowColumnPropertyOp;
};

class TableRowColumnVisibilityOp final
    : public TableRowColumnPropertyOp<TableRowColumnVisibilityOp, bool, &TableRowColumn::visible,
                                      &TableRowColumn::storeVisible, &Table::emitRowColumnVisibilityChanged>
{
public:
    static constexpr int Id = 66;
    static constexpr char ClassName[] = "TableRowColumnVisibilityOp";
    static constexpr char Text[] = QT_TRANSLATE_NOOP("Orbel::TableLib::TableOperations", "set row/column visibility");
    using TableRowColumnPropertyOp::TableRowColumnPropertyOp;
};

// An operation that makes or removes one item, named by its id.
class TableTargetOp : public TableOp
{
public:
    TableTargetOp(Table* table, const QString& text, const QUuid& target);
    virtual QUuid targetId() const { return m_targetId; }

protected:
    // An id rather than a pointer, since the object under it is removed and another may take its
    // place on undo.
    QUuid m_targetId;
};

// A deletion that keeps the deleted item's properties as the operations
// that give them back to an item of the same id.
class TableDeletionOp : public TableTargetOp
{
public:
    using TableTargetOp::TableTargetOp;
    ~TableDeletionOp() override;

protected:
    // Keeps the target's properties, in place of any kept before.
    void keepProperties(const Table* table);
    // Gives them back to the target, once it is there again.
    void restoreProperties(const Table* table) const;

private:
    void dropKept();
    // Owned here. Empty until keepProperties() has run, in which case a restore gives nothing
    // back.
    QList<QUndoCommand*> m_kept;
};

class TableCreateTableCellOp final : public TableTargetOp
{
public:
    static constexpr int Id = 1;
    static constexpr char Text[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "create cell");

    // Row and column say where the cell is placed on each redo; undo needs the id alone.
    TableCreateTableCellOp(Table* table, const QUuid& target, int row, int column);
    void redoOn(TableItem* item) override;
    void undoOn(TableItem* item) override;
    int operationId() const override { return Id; }
    QString className() const override { return QStringLiteral("TableCreateTableCellOp"); }
    QString operationText() const override { return nodeOperationText(Text); }

private:
    int m_row;
    int m_column;
};

// Keeps the deleted cell's properties as its 18 cell operations.
class TableDeleteTableCellOp final : public TableDeletionOp
{
public:
    static constexpr int Id = 2;
    static constexpr char Text[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "delete cell");

    TableDeleteTableCellOp(Table* table, const QUuid& target);
    void redoOn(TableItem* item) override;
    void undoOn(TableItem* item) override;
    int operationId() const override { return Id; }
    QString className() const override { return QStringLiteral("TableDeleteTableCellOp"); }
    QString operationText() const override { return nodeOperationText(Text); }
};

// Inserting and deleting a row or a column: one class for both, the kind
// chosen at construction.
class TableInsertRowColumnOp : public TableTargetOp
{
public:
    TableInsertRowColumnOp(Table* table, const QString& text, const QUuid& target, int index, bool rows);
    void redoOn(TableItem* item) override;
    void undoOn(TableItem* item) override;

private:
    int m_index;
    // True for rows, false for columns. It picks the Table calls in both directions, so it must be
    // the same for redo and undo.
    bool m_rows;
};

class TableDeleteRowColumnOp : public TableDeletionOp
{
public:
    TableDeleteRowColumnOp(Table* table, const QString& text, const QUuid& target, int index, bool rows);
    void redoOn(TableItem* item) override;
    void undoOn(TableItem* item) override;

private:
    int m_index;
    bool m_rows;
};

// The text goes to the base through the static Text, because the virtual operationText() of this
// class cannot be reached while its base is under construction.
class TableInsertTableRowOp final : public TableInsertRowColumnOp
{
public:
    static constexpr int Id = 4;
    static constexpr char Text[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "create row");
    TableInsertTableRowOp(Table* table, const QUuid& target, int index)
        : TableInsertRowColumnOp(table, nodeOperationText(Text), target, index, true)
    {
    }
    int operationId() const override { return Id; }
    QString className() const override { return QStringLiteral("TableInsertTableRowOp"); }
    QString operationText() const override { return nodeOperationText(Text); }
};

class TableDeleteTableRowOp final : public TableDeleteRowColumnOp
{
public:
    static constexpr int Id = 5;
    static constexpr char Text[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "delete row");
    TableDeleteTableRowOp(Table* table, const QUuid& target, int index)
        : TableDeleteRowColumnOp(table, nodeOperationText(Text), target, index, true)
    {
    }
    int operationId() const override { return Id; }
    QString className() const override { return QStringLiteral("TableDeleteTableRowOp"); }
    QString operationText() const override { return nodeOperationText(Text); }
};

class TableInsertTableColumnOp final : public TableInsertRowColumnOp
{
public:
    static constexpr int Id = 7;
    static constexpr char Text[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "create column");
    TableInsertTableColumnOp(Table* table, const QUuid& target, int index)
        : TableInsertRowColumnOp(table, nodeOperationText(Text), target, index, false)
    {
    }
    int operationId() const override { return Id; }
    QString className() const override { return QStringLiteral("TableInsertTableColumnOp"); }
    QString operationText() const override { return nodeOperationText(Text); }
};

// Passing false as the last argument makes the shared base call removeColumnItem() on redo and
// addColumnItem() on undo.
class TableDeleteTableColumnOp final : public TableDeleteRowColumnOp
{
public:
    static constexpr int Id = 8;
    static constexpr char Text[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "delete column");
    TableDeleteTableColumnOp(Table* table, const QUuid& target, int index)
        : TableDeleteRowColumnOp(table, nodeOperationText(Text), target, index, false)
    {
    }
    int operationId() const override { return Id; }
    QString className() const override { return QStringLiteral("TableDeleteTableColumnOp"); }
    QString operationText() const override { return nodeOperationText(Text); }
};

// Swapping is its own inverse: redo and undo exchange the two again.
class TableSwapOp : public TableOp
{
public:
    TableSwapOp(Table* table, const QString& text, int first, int second, bool rows);
    void redoOn(TableItem* item) override;
    void undoOn(TableItem* item) override { redoOn(item); }

private:
    // Indexes, not ids: the exchange is by position, so it undoes itself only if both positions
    // still hold what redo left there.
    int m_first;
    int m_second;
    bool m_rows;
};

class TableSwapTableRowsOp final : public TableSwapOp
{
public:
    static constexpr int Id = 6;
    static constexpr char Text[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "swap rows");
    TableSwapTableRowsOp(Table* table, int first, int second)
        : TableSwapOp(table, nodeOperationText(Text), first, second, true)
    {
    }
    int operationId() const override { return Id; }
    QString className() const override { return QStringLiteral("TableSwapTableRowsOp"); }
    QString operationText() const override { return nodeOperationText(Text); }
};

// Passes false, so exchangeColumns() runs: with 1 and 4, redo exchanges columns 1 and 4 and undo
// exchanges the same two again.
class TableSwapTableColumnsOp final : public TableSwapOp
{
public:
    static constexpr int Id = 9;
    static constexpr char Text[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "swap columns");
    TableSwapTableColumnsOp(Table* table, int first, int second)
        : TableSwapOp(table, nodeOperationText(Text), first, second, false)
    {
    }
    int operationId() const override { return Id; }
    QString className() const override { return QStringLiteral("TableSwapTableColumnsOp"); }
    QString operationText() const override { return nodeOperationText(Text); }
};

} // namespace Orbel::TableLib
