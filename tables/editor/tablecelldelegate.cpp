/*
 * Paints a cell in two passes: the standard item in a reduced rectangle, then the four sides along
 * the full one. The cell's style flags decide both the room left for each side and the pen that
 * draws it. The table is looked up at each paint, so setTable takes effect with the next one.
 */
#include "tables/editor/tablecelldelegate.h"

#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPen>

namespace Orbel::TableEditUI {

using Orbel::TableLib::TableCell;

namespace {

QPen linePen(int width, Qt::PenCapStyle cap, QPalette::ColorRole role)
{
    // The pen starts with an empty brush, which draws nothing; setColor puts a solid one in its
    // place.
    QPen pen(QBrush(Qt::NoBrush), width, Qt::SolidLine, cap, Qt::BevelJoin);
    pen.setColor(QApplication::palette().color(role));
    return pen;
}

} // namespace

TableCellDelegate::TableCellDelegate(Orbel::TableLib::Table* table, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_table(table)
{
}

TableCellDelegate::~TableCellDelegate() = default;

Orbel::TableLib::Table* TableCellDelegate::table() const
{
    return m_table.data();
}

void TableCellDelegate::setTable(Orbel::TableLib::Table* table)
{
    m_table = table;
}

void TableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The guarded pointer turns null when the table is destroyed, and painting then goes on as for
    // a position without a cell.
    const TableCell* cell = m_table ? m_table->cellAt(index.row(), index.column()) : nullptr;
    const int style = cell ? cell->frameStyle() : 0;
    const auto inset = [style](int boldFlag) { return (style & boldFlag) ? 3 : 1; };

    QStyleOptionViewItem inner(option);
    const QRect outer = option.rect;
    // QRect's right and bottom are the last pixels inside. For x from 0 to 99, a bold left and a
    // thin right side leave the item 3 to 98.
    inner.rect = QRect(QPoint(outer.left() + inset(TableCell::FrameLeftBold), outer.top() + inset(TableCell::FrameTopBold)),
                       QPoint(outer.right() - inset(TableCell::FrameRightBold),
                              outer.bottom() - inset(TableCell::FrameBottomBold)));
    QStyledItemDelegate::paint(painter, inner, index);

    const QPen thin = linePen(1, Qt::RoundCap, QPalette::WindowText);
    const QPen bold = linePen(3, Qt::RoundCap, QPalette::WindowText);
    const QPen grid = linePen(1, Qt::SquareCap, QPalette::Window);
    painter->save();
    if (cell) {
        // Bold wins where a side has both flags set.
        const auto pen = [&](int boldFlag, int thinFlag) -> const QPen& {
            if (style & boldFlag)
                return bold;
            return (style & thinFlag) ? thin : grid;
        };
        // Sides share their corner points, so a later line covers an earlier one there: the top,
        // drawn last, lies over both upper corners.
        painter->setPen(pen(TableCell::FrameLeftBold, TableCell::FrameLeft));
        painter->drawLine(outer.topLeft(), outer.bottomLeft());
        painter->setPen(pen(TableCell::FrameBottomBold, TableCell::FrameBottom));
        painter->drawLine(outer.bottomLeft(), outer.bottomRight());
        painter->setPen(pen(TableCell::FrameRightBold, TableCell::FrameRight));
        painter->drawLine(outer.bottomRight(), outer.topRight());
        painter->setPen(pen(TableCell::FrameTopBold, TableCell::FrameTop));
        painter->drawLine(outer.topRight(), outer.topLeft());
    } else {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(grid);
        painter->drawRect(outer);
    }
    painter->restore();
}

} // namespace Orbel::TableEditUI
