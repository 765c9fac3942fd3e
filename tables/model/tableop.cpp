/*
 * Routes undo and redo to undoOn and redoOn with an item looked up afresh for each run. When the
 * item or its table is gone, the run does nothing.
 */
#include "tables/model/tableop.h"

#include "tables/model/table.h"
#include "tables/model/tableitem.h"

#include <QCoreApplication>

namespace Orbel::TableLib {

TableOp::TableOp(TableItem* item, const QString& text)
    : QUndoCommand(text)
{
    if (!item)
        return;
    m_itemId = item->id();
    Table* owner = item->table();
    m_table = owner;
    // m_table turns null when the table is destroyed; this flag still tells a lost table from an
    // item that never had one.
    m_hadTable = owner != nullptr;
    if (!owner)
        m_item = item;
}

TableOp::~TableOp() = default;

Table* TableOp::table() const
{
    return m_table.data();
}

TableItem* TableOp::findItem() const
{
    if (m_hadTable) {
        Table* owner = m_table.data();
        return owner ? owner->itemById(m_itemId) : nullptr;
    }
    return m_item;
}

void TableOp::undo()
{
    if (TableItem* item = findItem())
        undoOn(item);
}

void TableOp::redo()
{
    if (TableItem* item = findItem())
        redoOn(item);
}

int TableOp::id() const
{
    return operationId();
}

QString tableOperationText(const char* text)
{
    // Must equal the context the texts were marked with, or the translation is not found.
    return QCoreApplication::translate("Orbel::TableLib::TableOperations", text);
}

QString nodeOperationText(const char* text)
{
    return QCoreApplication::translate("Orbel::Document::NodeOperations", text);
}

} // namespace Orbel::TableLib
