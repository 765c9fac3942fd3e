/*
 * Draws boolean cells as style buttons and flips them on a click or key press, but only in the
 * registered columns; other columns go to the base delegate. Painting and hit testing both take
 * the button's place from indicatorRect(), so the clickable spot matches the drawn one. The
 * delegate keeps no cell state: it reads the value from the model and writes the opposite back.
 */
#include "widgets/controls/buttoncelldelegate.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>

namespace Orbel::UIUtil {

ButtonCellDelegate::ButtonCellDelegate(QObject* parent, QStyle::SubElement indicator,
                                       QStyle::ControlElement control)
    : QStyledItemDelegate(parent)
    , m_indicator(indicator)
    , m_control(control)
{
}

ButtonCellDelegate::~ButtonCellDelegate() = default;

void ButtonCellDelegate::addColumn(int column)
{
    m_columns.append(column);
}

void ButtonCellDelegate::setColumns(const QList<int>& columns)
{
    m_columns = columns;
}

QRect ButtonCellDelegate::indicatorRect(const QRect& cell) const
{
    const QStyleOptionButton button;
    const QSize size = QApplication::style()->subElementRect(m_indicator, &button).size();
    // Example: a 16x16 indicator in a 100x30 cell at (0, 0) lands at x = 50 - 8 = 42, y = 15 - 8 =
    // 7.
    return QRect(cell.x() + cell.width() / 2 - size.width() / 2, cell.y() + cell.height() / 2 - size.height() / 2,
                 size.width(), size.height());
}

void ButtonCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    if (!m_columns.contains(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton button;
    button.rect = indicatorRect(option.rect);
    button.state = QStyle::State_Enabled
        | (index.data(Qt::DisplayRole).toBool() ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawControl(m_control, &button, painter);
}

bool ButtonCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (!m_columns.contains(index.column()))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton
            || !indicatorRect(option.rect).contains(mouse->position().toPoint()))
            return false;
        // The press does the toggling; the release is only consumed, or one click would toggle
        // twice.
        if (event->type() == QEvent::MouseButtonRelease)
            return true;
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    // The old value comes from the display role and the new one goes out as a bool under the edit
    // role, a pair CheckListModel supports for its check columns. The model's answer tells the
    // view whether the event was handled.
    return model->setData(index, !index.data(Qt::DisplayRole).toBool(), Qt::EditRole);
}

} // namespace Orbel::UIUtil
