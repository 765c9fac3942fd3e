#pragma once

#include "tables/model/tableitem.h"

#include <QList>
#include <QString>

namespace Orbel::TableLib {

// The common part of a table's row and column objects: a size (a row's
// height or a column's width in pixels, -1 when not set) and a visibility,
// each changed through an undoable operation.
class TableRowColumn : public TableItem
{
public:
    ~TableRowColumn() override;

    virtual TableRow* row();
    virtual TableColumn* column();
    virtual bool isRow() const;
    virtual bool isColumn() const;
    // Reads the attributes of a "Row" or "Column" element; returns the index
    // attribute, -1 when absent.
    virtual int readXml(const QDomNode& node);
    virtual void writeXml(int index, QXmlStreamWriter* writer) const;
    virtual QString elementName() const = 0;
    virtual QString indexAttributeName() const = 0;
    virtual QString sizeAttributeName() const = 0;

    bool visible() const { return m_visible; }
    int size() const { return m_size; }
    // The position in the table's list, -1 without a table.
    int index() const;

    // Undoable; nothing when the value is the current one.
    void setSize(int size);
    void setVisible(bool visible);
    // A size and then a visibility operation holding the current values.
    void appendPropertyOps(QList<QUndoCommand*>& ops);

    // The stores the operations use.
    void storeSize(int size) { m_size = size; }
    void storeVisible(bool visible) { m_visible = visible; }

protected:
    TableRowColumn(int itemType, Table* table, const QUuid& id);

private:
    friend class Table;

    bool m_visible = true;
    int m_size = -1;
};

class TableRow : public TableRowColumn
{
public:
    // A row of the table (none for a detached row).
    TableRow(Table* table, const QUuid& id);
    ~TableRow() override;

    TableRow* row() override { return this; }
    bool isRow() const override { return true; }
    QString elementName() const override;
    QString indexAttributeName() const override;
    QString sizeAttributeName() const override;
};

class TableColumn : public TableRowColumn
{
public:
    TableColumn(Table* table, const QUuid& id);
    ~TableColumn() override;

    TableColumn* column() override { return this; }
    bool isColumn() const override { return true; }
    QString elementName() const override;
    QString indexAttributeName() const override;
    QString sizeAttributeName() const override;
};

} // namespace Orbel::TableLib
