#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace Orbel::TableLib {
class Table;
}

namespace Orbel::TableEditUI {

// Paints a cell inside its frame: the item in a rectangle shrunk by the
// frame's width, then the cell's frame lines (thin or bold), or light grid
// lines where a side has none or the position has no cell.
class TableCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TableCellDelegate(Orbel::TableLib::Table* table, QObject* parent = nullptr);
    ~TableCellDelegate() override;

    void setTable(Orbel::TableLib::Table* table);
    Orbel::TableLib::Table* table() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPointer<Orbel::TableLib::Table> m_table;
};

} // namespace Orbel::TableEditUI
