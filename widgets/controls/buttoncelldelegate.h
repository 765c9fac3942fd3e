// The common part of the check-box and radio-button cell delegates: a
// boolean cell drawn as a centred button and toggled by the mouse on its
// indicator or by Space.
#pragma once

#include <QList>
#include <QStyle>
#include <QStyledItemDelegate>

namespace Orbel::UIUtil {

class ButtonCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ~ButtonCellDelegate() override;

    QList<int> columns() const { return m_columns; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The style's indicator rectangle, its size kept, centred in the cell.
    QRect indicatorRect(const QRect& cell) const;

public slots:
    // Duplicates are allowed.
    void addColumn(int column);
    void setColumns(const QList<int>& columns);

protected:
    ButtonCellDelegate(QObject* parent, QStyle::SubElement indicator, QStyle::ControlElement control);

private:
    QStyle::SubElement m_indicator;
    QStyle::ControlElement m_control;
    QList<int> m_columns;
};

} // namespace Orbel::UIUtil
