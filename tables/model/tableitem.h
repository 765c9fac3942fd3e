#pragma once

#include <QList>
#include <QUuid>

class QDomNode;
class QUndoCommand;
class QXmlStreamWriter;

namespace Orbel::TableLib {

// A new random id for an item of a table. Ids only tell a table's items
// apart; drawn from the fast generator rather than the system's, which
// costs a system call each and made a table of a hundred rows slow to build.
QUuid newItemId();

class Table;
class TableCell;
class TableColumn;
class TableRow;
class TableRowColumn;

// What lives in a table: the table itself, its cells, rows and columns. An
// item has an identity that operations find it by again after undo and redo,
// a parent and children, a life-cycle state, and one path (execute) along
// which undoable commands travel up to the table.
class TableItem
{
public:
    enum ItemType { TypeTable = 0, TypeCell = 1, TypeRow = 2, TypeColumn = 3 };
    enum ItemState { Constructing = 0, Active = 1, Loading = 2 };

    // The new item takes the parent's state (the parent's addChild).
    TableItem(int itemType, const QUuid& id, TableItem* parent);
    // Copies the type and the state; the id and the family stay.
    TableItem& operator=(const TableItem& other);
    TableItem(const TableItem&) = delete;
    // Leaves the parent's children; its own children are not deleted.
    virtual ~TableItem();

    // Called by setItemState after the children took the new state.
    virtual void itemStateChanged(int oldState, int newState);
    // A child takes this item's state.
    virtual void addChild(TableItem* child);
    virtual void removeChild(TableItem* child);
    // Runs the command, or hands it to the parent; without a parent it runs
    // and is deleted.
    virtual void execute(QUndoCommand* command);
    virtual const Table* table() const;
    virtual Table* table();

    int itemType() const { return m_itemType; }
    QUuid id() const { return m_id; }
    TableItem* parentItem() const { return m_parent; }
    // The children in the order they were added.
    QList<TableItem*> children() const;
    int itemState() const { return m_itemState; }
    // Stores the state, hands it to every child first, then tells this
    // item (itemStateChanged); nothing when unchanged.
    void setItemState(int state);
    // Whether setItemState is handing a new state to the children right now.
    bool isPassingOnState() const { return m_passingOnState; }

    Table* asTable();
    const Table* asTable() const;
    TableCell* asCell();
    const TableCell* asCell() const;
    TableRow* asRow();
    TableColumn* asColumn();
    TableRowColumn* asRowColumn();
    const TableRowColumn* asRowColumn() const;

    // The "id" attribute of the node, the null id when absent or unreadable.
    void readIdAttribute(const QDomNode& node);
    void writeIdAttribute(QXmlStreamWriter* writer) const;

protected:
    // A cell's id changes when it reads an element; the table keeps its
    // index of ids in step.
    virtual void setId(const QUuid& id) { m_id = id; }

private:
    int m_itemType = TypeTable;
    QUuid m_id;
    TableItem* m_parent = nullptr;
    // Removed children leave a null behind, so that a table losing many of
    // its cells does not shift the list for each; the list is compacted
    // when the holes are many.
    QList<TableItem*> m_children;
    qsizetype m_holes = 0;
    qsizetype m_slotInParent = -1;
    int m_itemState = Constructing;
    bool m_passingOnState = false;
};

} // namespace Orbel::TableLib
