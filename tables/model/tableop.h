#pragma once

#include <QPointer>
#include <QString>
#include <QUndoCommand>
#include <QUuid>

namespace Orbel::TableLib {

class Table;
class TableItem;

// The base of every undoable table operation. An operation holds the id of
// its item and the table, and finds the item by id each time it runs, so it
// also works on a cell that was deleted and made again under the same id.
// Only an item without a table (a free cell) is held by pointer; such
// operations run at once and are not kept. Table operations never merge.
class TableOp : public QUndoCommand
{
public:
    TableOp(TableItem* item, const QString& text);
    ~TableOp() override;

    void undo() override;
    void redo() override;
    int id() const override;

    virtual void redoOn(TableItem* item) = 0;
    virtual void undoOn(TableItem* item) = 0;
    virtual int operationId() const = 0;
    virtual QString className() const = 0;
    virtual QString operationText() const = 0;

    QUuid itemId() const { return m_itemId; }
    // Points the operation at another item of the same table (the swaps
    // hand one cell's properties to another this way).
    void setItemId(const QUuid& id) { m_itemId = id; }
    Table* table() const;

protected:
    // The table's item of that id, or the held free item; null when gone.
    TableItem* findItem() const;

private:
    QUuid m_itemId;
    TableItem* m_item = nullptr;
    QPointer<Table> m_table;
    bool m_hadTable = false;
};

// The text of an operation, translated where operations keep theirs.
QString tableOperationText(const char* text);
QString nodeOperationText(const char* text);

} // namespace Orbel::TableLib
