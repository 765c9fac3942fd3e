/*
 * Gives rows and columns their shared behaviour and the names that tell them apart in XML. A
 * changed size or visibility is not stored by the setter; it is wrapped in an operation and sent
 * through execute, which passes it up to the table.
 */
#include "tables/model/tablerowcolumn.h"

#include "tables/model/table.h"
#include "tables/model/tablestructureops.h"

namespace Orbel::TableLib {

namespace {

// The upcast needs the complete Table class, which the header only declares.
TableItem* tableItemOf(Table* table)
{
    return table ? static_cast<TableItem*>(table) : nullptr;
}

} // namespace

TableRowColumn::TableRowColumn(int itemType, Table* table, const QUuid& id)
    : TableItem(itemType, id, tableItemOf(table))
{
}

TableRowColumn::~TableRowColumn() = default;

TableRow* TableRowColumn::row()
{
    return nullptr;
}

TableColumn* TableRowColumn::column()
{
    return nullptr;
}

bool TableRowColumn::isRow() const
{
    return false;
}

bool TableRowColumn::isColumn() const
{
    return false;
}

int TableRowColumn::index() const
{
    const Table* owner = table();
    if (!owner)
        return -1;
    // Looked up by id at each call and not stored, so there is no number to update when rows or
    // columns move.
    return isRow() ? owner->rowIndex(id()) : owner->columnIndex(id());
}

void TableRowColumn::setSize(int size)
{
    if (size == m_size)
        return;
    // A detached row or column has no parent, so execute runs the operation at once and deletes
    // it.
    execute(new TableRowColumnSizeOp(this, size));
}

void TableRowColumn::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    execute(new TableRowColumnVisibilityOp(this, visible));
}

void TableRowColumn::appendPropertyOps(QList<QUndoCommand*>& ops)
{
    // The operations are only created, not run; whoever holds the list has to run or delete them.
    ops.append(new TableRowColumnSizeOp(this, m_size));
    ops.append(new TableRowColumnVisibilityOp(this, m_visible));
}

TableRow::TableRow(Table* table, const QUuid& id)
    : TableRowColumn(TypeRow, table, id)
{
}

TableRow::~TableRow() = default;

QString TableRow::elementName() const
{
    return QStringLiteral("Row");
}

QString TableRow::indexAttributeName() const
{
    return QStringLiteral("row");
}

QString TableRow::sizeAttributeName() const
{
    return QStringLiteral("height");
}

TableColumn::TableColumn(Table* table, const QUuid& id)
    : TableRowColumn(TypeColumn, table, id)
{
}

TableColumn::~TableColumn() = default;

QString TableColumn::elementName() const
{
    return QStringLiteral("Column");
}

QString TableColumn::indexAttributeName() const
{
    return QStringLiteral("column");
}

QString TableColumn::sizeAttributeName() const
{
    return QStringLiteral("width");
}

} // namespace Orbel::TableLib
