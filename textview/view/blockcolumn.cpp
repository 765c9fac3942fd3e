#include "textview/view/blockcolumn.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayoutItem>

#include <algorithm>
#include <limits>
#include <utility>

namespace Orbel::TView {

namespace {

// The height a vertical box layout gives the block in a column taller than
// its view: a block of fixed height keeps it, others their smallest size.
int wantedHeight(QWidget* block, int width, int* minimumWidth)
{
    const int fixed = block->minimumHeight();
    if (fixed == block->maximumHeight())
        return fixed;
    const QWidgetItem item(block);
    const QSize smallest = item.minimumSize();
    *minimumWidth = std::max(*minimumWidth, smallest.width());
    if (item.hasHeightForWidth())
        return std::max(item.heightForWidth(width), smallest.height());
    return smallest.height();
}

} // namespace

BlockColumn::BlockColumn(QWidget* parent)
    : QWidget(parent)
{
}

void BlockColumn::blockHeightChanged()
{
    if (std::exchange(m_placeQueued, true))
        return;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void BlockColumn::setBlocks(const QList<QWidget*>& blocks)
{
    const qsizetype common = std::min(blocks.size(), m_blocks.size());
    qsizetype first = 0;
    while (first < common && blocks.at(first) == m_blocks.at(first))
        ++first;
    m_blocks = blocks;
    m_tops.resize(blocks.size());
    m_heights.resize(blocks.size());
    m_firstUnplaced = std::min(m_firstUnplaced, first);
    m_indexesValid = false;
    for (auto it = m_raised.begin(); it != m_raised.end();) {
        if (indexOf(*it) < 0)
            it = m_raised.erase(it);
        else
            ++it;
    }
}

void BlockColumn::removeBlock(QWidget* block)
{
    const qsizetype index = m_blocks.indexOf(block);
    if (index < 0)
        return;
    m_blocks.removeAt(index);
    m_tops.removeAt(index);
    m_heights.removeAt(index);
    m_raised.remove(block);
    m_firstUnplaced = std::min(m_firstUnplaced, index);
    m_indexesValid = false;
}

qsizetype BlockColumn::indexOf(const QWidget* block) const
{
    if (!m_indexesValid) {
        m_indexes.clear();
        m_indexes.reserve(m_blocks.size());
        for (qsizetype index = 0; index < m_blocks.size(); ++index)
            m_indexes.insert(m_blocks.at(index), index);
        m_indexesValid = true;
    }
    return m_indexes.value(block, -1);
}

QRect BlockColumn::placeOf(const QWidget* block) const
{
    const qsizetype index = indexOf(block);
    if (index < 0 || block->isHidden())
        return {};
    return {0, m_tops.at(index), width(), m_heights.at(index)};
}

qsizetype BlockColumn::blockIndexAt(int y) const
{
    // Tops grow with the index; the first block ending below y.
    qsizetype low = 0;
    qsizetype high = m_blocks.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (m_tops.at(middle) + m_heights.at(middle) <= y)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void BlockColumn::place()
{
    // Moving a block can resize it and the column, which asks for a place
    // again: that runs after this one, not inside it.
    if (m_placing) {
        m_placeAgain = true;
        return;
    }
    m_placing = true;
    do {
        m_placeAgain = false;
        placeOnce();
    } while (m_placeAgain);
    m_placing = false;
}

void BlockColumn::placeOnce()
{
    const int columnWidth = width();
    qsizetype first = columnWidth == m_placedWidth ? m_firstUnplaced : 0;
    m_placedWidth = columnWidth;
    const qsizetype count = m_blocks.size();
    int minimumWidth = 0;
    // Reading every height is cheap (most blocks have a fixed one); the
    // first that changed decides where the moving starts.
    for (qsizetype index = 0; index < count; ++index) {
        QWidget* block = m_blocks.at(index);
        int height = 0;
        if (!block->isHidden()) {
            height = m_heightOf ? m_heightOf(block, columnWidth) : -1;
            if (height < 0)
                height = wantedHeight(block, columnWidth, &minimumWidth);
        }
        if (height != m_heights.at(index)) {
            m_heights[index] = height;
            first = std::min(first, index);
        }
    }
    int top = first > 0 ? m_tops.at(first - 1) + m_heights.at(first - 1) : 0;
    for (qsizetype index = first; index < count; ++index) {
        m_tops[index] = top;
        top += m_heights.at(index);
    }
    m_firstUnplaced = count;
    m_contentHeight = count > 0 ? m_tops.last() + m_heights.last() : 0;
    // The scroll area sizes the column to its view, and no smaller than this;
    // it learns of a change only on its next turn, so the height is set now
    // as well: whoever scrolls to a block right after finds the range.
    if (minimumSize() != QSize(minimumWidth, m_contentHeight))
        setMinimumSize(minimumWidth, m_contentHeight);
    const int viewHeight = parentWidget() ? parentWidget()->height() : 0;
    const int columnHeight = std::max(m_contentHeight, viewHeight);
    if (height() != columnHeight)
        resize(width(), columnHeight);
    // Last: the resize may have scrolled the column.
    placeNearBlocks();
}

void BlockColumn::placeNearBlocks()
{
    // Near: the visible part and one of its heights above and below, where
    // the view makes the blocks' parts. Every scroll moves the column and
    // places anew before anything is painted. A column outside a view
    // places every block.
    int nearTop = std::numeric_limits<int>::min();
    int nearBottom = std::numeric_limits<int>::max();
    const QWidget* view = parentWidget();
    const bool inView = view && view->height() > 0;
    if (inView) {
        nearTop = -y() - view->height();
        nearBottom = -y() + 2 * view->height();
    }
    auto isNear = [nearTop, nearBottom](const QRect& rect) {
        return rect.top() < nearBottom && rect.top() + rect.height() > nearTop;
    };
    const int columnWidth = width();
    const qsizetype count = m_blocks.size();
    // Blocks that went away from the band may be passed over by those that
    // come into it later.
    for (auto it = m_raised.begin(); it != m_raised.end();) {
        const qsizetype index = indexOf(*it);
        if (index < 0 || !isNear(QRect(0, m_tops.at(index), columnWidth, m_heights.at(index))))
            it = m_raised.erase(it);
        else
            ++it;
    }
    for (qsizetype index = 0; index < count; ++index) {
        QWidget* block = m_blocks.at(index);
        if (block->isHidden())
            continue;
        const QRect target(0, m_tops.at(index), columnWidth, m_heights.at(index));
        const QRect& now = block->geometry();
        if (inView && isNear(target))
            raiseNearBlock(block);
        // A block far from both its place and the visible part waits there.
        if (now == target || (!isNear(target) && !isNear(now)))
            continue;
        block->setGeometry(target);
        ++m_blocksPlaced;
    }
}

void BlockColumn::raiseNearBlock(QWidget* block)
{
    // Blocks do not overlap: their order on top of each other shows nowhere.
    if (!m_raised.contains(block)) {
        m_raised.insert(block);
        block->raise();
    }
}

bool BlockColumn::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        m_placeQueued = false;
        place();
    }
    return QWidget::event(event);
}

void BlockColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (width() != m_placedWidth)
        place();
}

void BlockColumn::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // While placing, the placing ends with the blocks near the new place.
    if (!m_placing)
        placeNearBlocks();
}

} // namespace Orbel::TView
