#include "widgets/controls/flowlayout.h"

#include <QLayoutItem>
#include <QSizePolicy>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace Orbel::UIUtil {

namespace {

// The gaps between items as the layout's parent gives them (a negative
// value: none given there), asked once per pass.
int parentSpacing(const QLayout& layout, QStyle::PixelMetric metric)
{
    QObject* parent = layout.parent();
    if (!parent)
        return -1;
    if (parent->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(parent);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout*>(parent)->spacing();
}

// The gap after an item when neither the layout nor its parent gives one:
// the item widget's style's gap between two push buttons. An item without a
// widget has no style to ask and gets no gap.
int itemSpacing(QLayoutItem* item, Qt::Orientation orientation)
{
    QWidget* widget = item->widget();
    if (!widget)
        return 0;
    return widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation);
}

} // namespace

FlowLayout::FlowLayout(QWidget* parent, const QMargins& margins, int spacing)
    : QLayout(parent)
{
    setContentsMargins(margins);
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    while (!m_items.isEmpty()) {
        QLayoutItem* item = m_items.takeFirst();
        if (!item)
            break;
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return Qt::Vertical;
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return layoutItems(QRect(0, 0, width, 0), true).height();
}

QSize FlowLayout::minimumSize() const
{
    return layoutItems(QRect(0, 0, 0, 0), true);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    layoutItems(rect, false);
}

void FlowLayout::invalidate()
{
    QLayout::invalidate();
    if (QWidget* widget = parentWidget())
        widget->updateGeometry();
}

QSize FlowLayout::layoutItems(const QRect& rect, bool measureOnly) const
{
    const QWidget* widget = parentWidget();
    const bool rightToLeft = widget && widget->layoutDirection() == Qt::RightToLeft;
    const QMargins margins = contentsMargins();
    const QRect effective = rect.marginsRemoved(margins);

    // The layout's own spacing, else its parent's; the per-item fallback
    // only when both are missing.
    int horizontalGap = spacing();
    int verticalGap = horizontalGap;
    if (horizontalGap < 0) {
        horizontalGap = parentSpacing(*this, QStyle::PM_LayoutHorizontalSpacing);
        verticalGap = parentSpacing(*this, QStyle::PM_LayoutVerticalSpacing);
    }

    // Rows are laid out as offsets from the effective left edge; a
    // right-to-left row is their exact mirror inside the effective rectangle.
    int x = 0;
    int y = effective.y();
    int rowHeight = 0;
    int finishedHeight = 0;
    int width = 0;
    for (QLayoutItem* item : m_items) {
        const int itemHorizontalGap = horizontalGap >= 0 ? horizontalGap : itemSpacing(item, Qt::Horizontal);
        const int itemVerticalGap = verticalGap >= 0 ? verticalGap : itemSpacing(item, Qt::Vertical);
        const QSize hint = item->sizeHint();
        if (x + hint.width() > effective.width() && rowHeight > 0) {
            y += rowHeight + itemVerticalGap;
            finishedHeight += rowHeight + itemVerticalGap;
            rowHeight = 0;
            x = 0;
        }
        if (!measureOnly) {
            const int left = rightToLeft ? effective.x() + effective.width() - x - hint.width()
                                         : effective.x() + x;
            item->setGeometry(QRect(QPoint(left, y), hint));
        }
        x += hint.width() + itemHorizontalGap;
        rowHeight = std::max(rowHeight, hint.height());
        width = std::max(width, effective.width());
    }
    return QSize(margins.left() + width + margins.right(),
                 finishedHeight + rowHeight + margins.top() + margins.bottom());
}

} // namespace Orbel::UIUtil
